// The model file command's load with "winsonload" 0 on models of n / 10
// activities, n / 100 diagrams and 5 n segments (n = 100,000 is the model of
// 10,000 activities, 1,000 diagrams and 50,000 segments), and the duplicate
// CRUD removal on n rows, a tenth of them repeated.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "modelstudio/modelfiles/core/duplicate_merges.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/shell/core/new_model.h"
#include "platform/core/services.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"

namespace {

// The heap hooks and NGInit1 run once per process, although the benchmark functions call this on
// every run and for every size in their range.
void StartLibrary() {
  static bool started = false;
  if (started) return;
  started = true;
  pm::procdata::InstallHeapHooks();
  NGInit1();
}

// Writes the model of n and answers its path.
std::string WriteModel(int n) {
  g_extype = 0;
  sModel* m = pm::shell::CreateNewModel("Bench");
  // For n = 12,500 this gives 125 diagrams, 1,250 activities and, with 50 on each page, 6,250
  // segments.
  const int diagrams = n / 100, activities = n / 10, perPage = 50;
  for (int a = 0; a < activities; ++a) new_activ(m);
  for (int d = 0; d < diagrams; ++d) {
    g_parentid = g_parentdiagid = -1;
    const int page = new_base_diag(m, kDiagDecomposition, 1, kMethIdef0);
    m->dgrs[page].actid = -1;
    sPage* p = m->dgrs[page].page;
    farzfree(p->hsegs);  // the new page's empty table
    p->hsegs = static_cast<sHseg*>(farzcalloc(perPage, sizeof(sHseg)));
    // Slot count and row count are equal, so the table is full and has no free tail.
    p->hsegslots = p->nhsegs = perPage;
    for (int s = 0; s < perPage; ++s) {
      sHseg& h = p->hsegs[s];
      h.live = 1;
      h.src_actid = h.snk_actid = -1;
      h.lnk = -1;
      // The operators apply left to right, so s = 1 gives 37 * 10 + 100 = 470 and s = 2 gives 24 *
      // 10 + 100 = 340. 37 and 50 share no factor, so the 50 segments get 50 different heights,
      // out of order.
      h.y = 100 + (s * 37) % perPage * 10;
      h.x1 = 50 + (s * 13) % perPage * 10;
      h.x2 = h.x1 + 40;
    }
  }
  const std::string path =
      pm::test::ProgramFolder("bench_model_load") + "/model_" + std::to_string(n) + ".xv1";
  pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 1);
  pm::procdata::UnlinkModel(m);
  free_model(m);
  // The globals are cleared after the free so that none still points at the model just released.
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  return path;
}

void BM_OpenModelFile(benchmark::State& state) {
  StartLibrary();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  WriteDefaultSectProfileInt("winsonload", 0);
  const int n = static_cast<int>(state.range(0));
  const std::string path = WriteModel(n);
  for (auto _ : state) {
    // SkipWithError does not leave the loop body, so the cleanup below runs after a failed open
    // too.
    if (open_model_file(path.c_str()) != 1) state.SkipWithError("the model did not open");
    state.PauseTiming();
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // Freeing stays outside the timing, and each pass starts with no current model, as the first
    // one did.
    gp_cm = nullptr;
    g_cww = gp_cww = nullptr;
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenModelFile)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_RemoveDuplicateCruds(benchmark::State& state) {
  StartLibrary();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    sModel model{};
    // The table is built anew in each pass, because the timed call removes rows from it and a
    // second call would find no duplicates left.
    model.cruds = static_cast<sCrud*>(farzcalloc(n, sizeof(sCrud)));
    model.crudslots = model.ncruds = n;
    for (int i = 0; i < n; ++i) {
      // Every tenth row repeats the one before it.
      const int k = i % 10 == 9 ? i - 1 : i;
      model.cruds[i] = sCrud{k % 997, k / 997, k % 31, static_cast<BYTE>(1 << (i % 4)), 'I'};
    }
    state.ResumeTiming();
    remove_duplicate_cruds(&model);
    state.PauseTiming();
    farzfree(model.cruds);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_RemoveDuplicateCruds)
    ->RangeMultiplier(4)
    ->Range(6250, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
