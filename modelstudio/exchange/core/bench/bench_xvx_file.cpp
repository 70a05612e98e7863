// The exchange file on a model of n entities and 5 n attributes, every one
// pending: the newer-layout export, then the re-read of the answered file
// (its header word changed to the partner's answer). n = 10,000 is the
// model of 10,000 entities and 50,000 attributes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "modelstudio/exchange/core/xvx_file.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

// Message boxes are answered without a word on the terminal.
class QuietBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall& call) override {
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT) override {}
};

sModel* MakeModel(int n) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  const int k = 5 * n;
  // The new model's own arrays are released first, because the next lines overwrite the pointers
  // with arrays of exactly n and 5 n zeroed slots.
  farzfree(m->ents);
  farzfree(m->atts);
  farzfree(m->att_ids);
  m->ents = static_cast<sEnt*>(farzcalloc(n, sizeof(sEnt)));
  m->atts = static_cast<sEA*>(farzcalloc(k, sizeof(sEA)));
  m->att_ids = static_cast<PtUCObjectId**>(farzcalloc(k, sizeof(PtUCObjectId*)));
  m->entslots = m->nents = n;
  m->attslots = m->natts = k;
  for (int i = 0; i < n; ++i) {
    sEnt& e = m->ents[i];
    e.eflags = kEntityInUse;
    // No external source, and no id is set either, unlike a model that has already been matched
    // with its partner.
    e.tvsrc = -1;
    // This mark, set on the attributes too, is what makes the object pending for the export.
    e.generated = 1;
    e.name = pm::procdata::DupText(("Entity " + std::to_string(i)).c_str());
    e.defn = pm::procdata::DupText("An entity of the benchmark model.");
  }
  for (int j = 0; j < k; ++j) {
    sEA& a = m->atts[j];
    a.eflags = kEntityInUse;
    // Five attributes to an entity, dealt out in turn: with n = 1250, attribute 1250 is back at
    // entity 0.
    a.ent = j % n;
    a.generated = 1;
    a.name = pm::procdata::DupText(("Attribute " + std::to_string(j)).c_str());
    a.datatype = pm::procdata::DupText("CHAR(18)");
  }
  return m;
}

std::string TempPath() {
  char dir[MAX_PATH] = {};
  GetTempPath(MAX_PATH, dir);
  return std::string(dir) + "/bench_xvx_file.xvx";
}

void BM_ExportAndReread(benchmark::State& state) {
  // Kept across calls, since the library may run this function more than once for a size.
  static bool started = false;
  if (!started) {
    started = true;
    pm::procdata::InstallHeapHooks();
    pm::platform::InstallService(std::make_shared<QuietBox>());
  }
  const int n = static_cast<int>(state.range(0));
  sModel* m = MakeModel(n);
  const std::string path = TempPath();
  for (auto _ : state) {
    write_xvx_file(m, path.c_str(), 0);
    // Update mode keeps the contents, so the six bytes replace the start of the header and the
    // exported records behind it stay. Opening with "wb" would empty the file.
    if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
      std::fwrite("TVtoXV", 1, 6, f);
      std::fclose(f);
    }
    // The next pass writes the file anew before it is patched and read again. Export, patch and
    // re-read are all inside the measured time.
    benchmark::DoNotOptimize(read_xvx_file(m, path.c_str()));
  }
  state.SetComplexityN(n);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  // Removed after the last pass, so no file is left in the temporary directory.
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_ExportAndReread)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
