// A model file is outside input: whatever its bytes, open_model and the body
// reader answer without reading past the file, leaking or crashing, a file
// they accept counts no records of a page table that is not there, and it
// saves to bytes that read back and save again the same.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "base/basicutil/status_strings.h"
#include "fuzz/procdata_fuzz.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

namespace {

sModel* Load(const std::filesystem::path& p) {
  std::string path = p.string();
  HANDLE file = INVALID_HANDLE_VALUE;
  short revision = 0;
  int allocated = 0;
  sModel* m = open_model(path.data(), &file, &revision, &allocated, kOpenByProgram);
  if (!m) return nullptr;
  const int ok = revision >= kFirstRevisionReadHere ? post_load_model1(file, m, revision) : 0;
  CloseHandle(file);
  end_decurse();
  if (!ok) {
    free_model(m);
    return nullptr;
  }
  return m;
}

// Every page table read is there or counts nothing in use and no slots.
bool CountsMatchTables(const sModel* m) {
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sPage* p = m->dgrs[i].page;
    if (!DiagSlotInUse(m->dgrs[i]) || !p) continue;
    const std::pair<const void*, std::pair<int, int>> tables[] = {
        {p->notes, {p->notesused, p->noteslots}}, {p->links, {p->nlinks, p->linkslots}},
        {p->hsegs, {p->nhsegs, p->hsegslots}},    {p->vsegs, {p->nvsegs, p->vsegslots}},
        {p->nets, {p->nnets, p->netslots}},       {p->dabs, {p->ndabs, p->dabslots}}};
    for (const auto& [table, counts] : tables)
      if (counts.first < 0 || counts.first > counts.second ||
          (!table && (counts.first != 0 || counts.second != 0)))
        return false;
  }
  return true;
}

std::string Save(sModel* m, const std::filesystem::path& p) {
  pm::fuzz::SaveModelOrAbort(m, p);
  return pm::fuzz::Contents(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::PrepareProcdata();
  const auto input = pm::fuzz::InputFile("input.xv1", data, size);
  sModel* m = Load(input);
  if (!m) return 0;
  if (!CountsMatchTables(m)) std::abort();
  const std::string first = Save(m, pm::fuzz::ScratchDir() / "first.xv1");
  free_model(m);
  sModel* again = Load(pm::fuzz::ScratchDir() / "first.xv1");
  if (!again) std::abort();
  if (Save(again, pm::fuzz::ScratchDir() / "second.xv1") != first) std::abort();
  free_model(again);
  gp_cm = nullptr;
  return 0;
}
