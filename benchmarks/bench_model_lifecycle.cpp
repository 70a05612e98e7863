// Creating a model with n activities on n / 10 diagrams (one decomposition
// per ten activities, a link with its net per activity) and freeing it.
// Reported with a complexity fit over n. The diagram table grows by four
// slots at a time; up to 1,000 diagrams that copying stays below the cost of
// the activities and the fit stays linear.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/core/testing/program_folder.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"

namespace {

// Settings are read from a folder of the benchmark's own, never the user's.
void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_model_lifecycle");
}

sModel* BuildModel(int activities) {
  g_skwdt = 1000;
  g_skhgt = 800;
  g_aawdt = 900;
  g_aahgt = 700;
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  g_parentid = -1;
  g_parentdiagid = -1;
  new_base_diag(m, kDiagContext, 0, kMethIdef0);
  int diagram = 0;
  for (int i = 0; i < activities; ++i) {
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText("Activity");
    if (i % 10 == 0 && i > 0) {
      g_parentid = a;
      g_parentdiagid = 0;
      diagram = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
    }
    new_link(&m->dgrs[diagram], -1);
  }
  return m;
}

void BM_CreateAndFreeModel(benchmark::State& state) {
  UseOwnSettingsFolder();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    sModel* m = BuildModel(n);
    benchmark::DoNotOptimize(m->nacts);
    gp_modelhead = free_model(m);
    gp_cm = nullptr;
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CreateAndFreeModel)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
