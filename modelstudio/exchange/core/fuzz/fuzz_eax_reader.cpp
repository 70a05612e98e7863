// Runs the entity/attribute exchange reader over outside bytes. The first
// byte chooses the header word, the merge options and the model (with or
// without a data model, an own entity, an AAtoXV flag); the rest follows the
// seven-byte header word. A refused or failed import must leave the six
// tables exactly as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "modelstudio/exchange/core/eax_import.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"

namespace {

std::string TempPath() {
  char dir[MAX_PATH] = {};
  GetTempPath(MAX_PATH, dir);
  return std::string(dir) + "/fuzz_eax_reader.eax";
}

// Puts first into byte 0 of the guid and leaves the other 15 zero, so the same pair gives the same
// id in every run.
PtUCObjectId Id(BYTE first, DWORD number) {
  BYTE guid[16] = {first};
  return PtUCObjectId(guid, number);
}

char* Text(const char* s) { return pm::procdata::DupText(s); }

// Replaces the new model's tables by small filled ones. The slot counts equal the used counts, so
// no free slot is left for an imported record.
sModel* MakeModel(std::uint8_t choice) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  farzfree(m->ents);
  farzfree(m->atts);
  farzfree(m->att_ids);
  m->ents = static_cast<sEnt*>(farzcalloc(3, sizeof(sEnt)));
  m->entslots = m->nents = 3;
  m->atts = static_cast<sEA*>(farzcalloc(4, sizeof(sEA)));
  m->att_ids = static_cast<PtUCObjectId**>(farzcalloc(4, sizeof(PtUCObjectId*)));
  m->attslots = m->natts = 4;
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    sEnt& e = m->ents[i];
    e.eflags = kEntityInUse;
    // With bit 5 set, entity A refers to source record 0, which is made further down; the others
    // keep -1, no source.
    e.tvsrc = (choice & 0x20) && i == 0 ? 0 : -1;
    e.generated = static_cast<BYTE>(i == 1);
    e.name = Text(names[i]);
    // Entity B, the one marked generated, is left without an id.
    if (i != 1) e.tvid = new PtUCObjectId(Id(1, static_cast<DWORD>(i + 1)));
  }
  for (int i = 0; i < 4; ++i) {
    sEA& a = m->atts[i];
    a.eflags = kEntityInUse;
    // Attributes 0 to 3 belong to entities 0, 1, 2 and 0, so A owns two attributes, both named A
    // but with different ids.
    a.ent = i % 3;
    a.name = Text(names[i % 3]);
    a.tvid = new PtUCObjectId(Id(1, static_cast<DWORD>(10 + i)));
    // att_ids runs parallel to atts, so both tables must have the same number of slots.
    m->att_ids[i] = new PtUCObjectId(Id(2, static_cast<DWORD>(i)));
  }
  if (choice & 0x20) {
    m->extrecs = static_cast<sTVSource*>(farzcalloc(1, sizeof(sTVSource)));
    m->extrecs[0].qnid = new PtUCObjectId(Id(9, 9));
    m->extrecs[0].name = Text("Sales");
    m->nextrecs = m->extrecs_on = 1;
  }
  if (choice & 0x40) m->mflags |= kModelDataModelLink;
  return m;
}

// Writes the id as raw bytes and a null pointer as a dash, so an id that is lost or added changes
// the dump.
std::string Id(const PtUCObjectId* id) {
  if (!id) return "-";
  BYTE b[PtUCId::kByteSize];
  id->ToBytes(b);
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}
// Closes each text with byte 1 and writes null as byte 2, so an empty text and a null pointer dump
// differently.
std::string S(const char* s) { return s ? std::string(s) + '\1' : "\2"; }

// Flattens the counts, flags and tables into one string for comparison. Entities and attributes
// are walked up to the allocated slots, not the used count, so a change left behind in an unused
// slot shows too.
std::string Dump(const sModel* m) {
  std::ostringstream o;
  o << m->nextrecs << '/' << m->extrecs_on << m->entslots << '/' << m->nents << m->attslots << '/'
    << m->natts << m->mflags << '|';
  for (int i = 0; m->extrecs && i < m->nextrecs; ++i)
    o << Id(m->extrecs[i].qnid) << S(m->extrecs[i].name);
  for (int i = 0; m->ents && i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    o << Id(e.tvid) << S(e.name) << S(e.defn) << e.tvsrc << int(e.eflags) << int(e.xvonly)
      << int(e.generated);
  }
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    o << Id(a.tvid) << S(a.parentname) << S(a.name) << S(a.defn) << S(a.datatype) << a.ent
      << int(a.eflags) << int(a.xvonly) << int(a.generated) << Id(m->att_ids[i]);
  }
  return o.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string path = TempPath();
  const std::uint8_t choice = data[0];
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    // Both words have six characters; the seventh byte written is the terminating zero of the
    // literal.
    std::fwrite(choice & 1 ? "AAtoXV" : "EAtoXV", 1, 7, f);
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  } else {
    return 0;
  }
  g_mrgasnew = (choice >> 1) & 1;
  g_upd_by_name = (choice >> 2) & 1;
  g_mrgxvonly = (choice >> 3) & 1;
  sModel* m = MakeModel(choice);
  // Has to be taken after the model is complete and before the import runs, as the later
  // comparison is against this state.
  const std::string before = Dump(m);
  // Rejects every second report to run the roll back of a whole import.
  struct Answer : pm::exchange::NoEaxDialogs {
    int answer = IDOK;
    int verifyReport(const char*) override { return answer; }
  } verify;
  verify.answer = (choice & 0x10) ? IDCANCEL : IDOK;
  pm::exchange::SetEaxHost(&verify);
  // Only a result of 0 demands unchanged tables; any other result may have altered them.
  if (read_eax_file(m, path.c_str()) == 0 && Dump(m) != before) {
    const std::string after = Dump(m);
    std::size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    std::fprintf(stderr, "tables changed at %zu of %zu/%zu\n", at, before.size(), after.size());
    for (std::size_t i = at; i < at + 40 && i < after.size(); ++i)
      std::fprintf(stderr, "%02x/%02x ", static_cast<unsigned char>(before[i]),
                   static_cast<unsigned char>(after[i]));
    std::abort();
  }
  pm::exchange::ResetEax();
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  // The merge options are globals that outlive this input, so they go back to 0 here.
  g_mrgasnew = g_upd_by_name = g_mrgxvonly = 0;
  return 0;
}
