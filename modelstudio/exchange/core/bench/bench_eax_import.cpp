// An update import of an entity/attribute exchange file of n entities and
// 5 n attributes into a model that already holds them all (same data model,
// ids and names): every record finds its entry through the lookups, the
// snapshots are taken and discarded. n = 10,000 is the import of 10,000
// entities and 50,000 attributes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "modelstudio/exchange/core/eax_import.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

class QuietBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall& call) override {
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT) override {}
};

// The first byte keeps the kinds apart: 1 for entities, 2 for attributes, 9 for the data model.
// The model and the file build their ids through this same function, which is what makes the
// records match.
PtUCObjectId Id(BYTE first, DWORD number) {
  BYTE guid[16] = {first, 7, 7, 7};
  return PtUCObjectId(guid, number);
}

std::string EntityName(int i) { return "Entity " + std::to_string(i); }
std::string AttributeName(int j) { return "Attribute " + std::to_string(j); }

sModel* MakeModel(int n) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  const int k = 5 * n;
  // The arrays that came with the new model are released before their pointers are overwritten,
  // then replaced by zeroed ones of exactly n and 5 n slots.
  farzfree(m->ents);
  farzfree(m->atts);
  farzfree(m->att_ids);
  m->ents = static_cast<sEnt*>(farzcalloc(n, sizeof(sEnt)));
  m->atts = static_cast<sEA*>(farzcalloc(k, sizeof(sEA)));
  m->att_ids = static_cast<PtUCObjectId**>(farzcalloc(k, sizeof(PtUCObjectId*)));
  m->entslots = m->nents = n;
  m->attslots = m->natts = k;
  m->extrecs = static_cast<sTVSource*>(farzcalloc(1, sizeof(sTVSource)));
  m->extrecs[0].qnid = new PtUCObjectId(Id(9, 9));
  m->extrecs[0].name = pm::procdata::DupText("Sales");
  m->nextrecs = m->extrecs_on = 1;
  for (int i = 0; i < n; ++i) {
    sEnt& e = m->ents[i];
    e.eflags = kEntityInUse;
    // Index into extrecs, whose one entry carries the id and name that WriteFile puts in the
    // header.
    e.tvsrc = 0;
    e.tvid = new PtUCObjectId(Id(1, static_cast<DWORD>(i + 1)));
    e.name = pm::procdata::DupText(EntityName(i).c_str());
  }
  for (int j = 0; j < k; ++j) {
    sEA& a = m->atts[j];
    a.eflags = kEntityInUse;
    // Deals the attributes out in turn, five to an entity: with n = 100, entity 5 owns attributes
    // 5, 105, 205, 305 and 405.
    a.ent = j % n;
    a.tvid = new PtUCObjectId(Id(2, static_cast<DWORD>(j + 1)));
    a.name = pm::procdata::DupText(AttributeName(j).c_str());
  }
  return m;
}

struct Out {
  std::string b;
  // Low byte first whatever the machine's own order: 500 (0x1F4) becomes F4 01 00 00.
  void Word(std::uint32_t w) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((w >> (8 * i)) & 0xFF);
  }
  void Id(const PtUCObjectId& id) {
    BYTE bytes[PtUCId::kByteSize];
    id.ToBytes(bytes);
    b.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
  }
  // A length word and then the bytes, without a terminator; an empty text is four zero bytes.
  void Text(const std::string& s) {
    Word(static_cast<std::uint32_t>(s.size()));
    b += s;
  }
};

std::string WriteFile(int n) {
  Out o;
  // The explicit length of 7 keeps the zero byte after the six letters; without it the copy would
  // stop there.
  o.b.assign("EAtoXV\0", 7);
  o.b += static_cast<char>(69);
  o.b += '\0';
  // Both counts precede the records and must agree with the two loops below.
  o.Word(static_cast<std::uint32_t>(n));
  o.Word(static_cast<std::uint32_t>(5 * n));
  o.Id(Id(9, 9));
  o.Text("Sales");
  for (int i = 0; i < n; ++i) {
    o.b += '\0';
    o.Id(Id(1, static_cast<DWORD>(i + 1)));
    o.Text(EntityName(i));
    o.Text("An entity of the benchmark model.");
  }
  for (int j = 0; j < 5 * n; ++j) {
    // The leading byte tells the record kinds apart: 0 for an entity, 1 for an attribute.
    o.b += '\1';
    o.Text("");
    o.Text(AttributeName(j));
    o.Text("");
    o.Text("CHAR(18)");
    // The owner's id comes before the attribute's own and must follow the same j % n as MakeModel.
    // With n = 100, attribute 205 names entity id 6, which is index 5, and has id 206 itself.
    o.Id(Id(1, static_cast<DWORD>(j % n + 1)));
    o.Id(Id(2, static_cast<DWORD>(j + 1)));
  }
  char dir[MAX_PATH] = {};
  GetTempPath(MAX_PATH, dir);
  const std::string path = std::string(dir) + "/bench_eax_import.eax";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(o.b.data(), 1, o.b.size(), f);
    std::fclose(f);
  }
  return path;
}

void BM_UpdateImport(benchmark::State& state) {
  // The library may call this function several times for one size, so the hooks and the message
  // box service are installed on the first call only.
  static bool started = false;
  if (!started) {
    started = true;
    pm::procdata::InstallHeapHooks();
    pm::platform::InstallService(std::make_shared<QuietBox>());
  }
  const int n = static_cast<int>(state.range(0));
  sModel* m = MakeModel(n);
  const std::string path = WriteFile(n);
  // The model and the file are made once, outside the timing; all passes read the same file into
  // the same model.
  for (auto _ : state) benchmark::DoNotOptimize(read_eax_file(m, path.c_str()));
  state.SetComplexityN(n);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  std::remove(path.c_str());
}

}  // namespace

#ifdef NDEBUG
BENCHMARK(BM_UpdateImport)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
#else
BENCHMARK(BM_UpdateImport)->Arg(100)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
