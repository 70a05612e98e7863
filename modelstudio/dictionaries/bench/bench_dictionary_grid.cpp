// The activity dictionary grid over the program's activity rows: opening
// it (one name per object read, registered in the name set and sorted) and
// saving a number of changed rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "modelstudio/dictionaries/bench/dictionary_bench_model.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "procdata/core/globals.h"

namespace {

// Figures come from a release build; sanitised test builds run the sizes
// divided by 100 as a smoke test.
#ifdef NDEBUG
constexpr int kScale = 1;
#else
constexpr int kScale = 100;
#endif

// A current model of n named activities.
struct ActivityModel : DictionaryBenchModel {
  explicit ActivityModel(int n) : DictionaryBenchModel(n, "Activity ") {}
};

void BM_OpenActivityDictionary(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ActivityModel m(n);
  XVAllActivitiesListIter names(m.model);
  ActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  for (auto _ : state) {
    CDictionaryCore core(&rows, 1, nullptr);
    core.Initialize();
    core.LoadDictionary();
    benchmark::DoNotOptimize(core.GetRowCount());
    if (core.GetRowCount() != static_cast<ROWCOL>(n) + 1) state.SkipWithError("rows missing");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenActivityDictionary)
    ->Arg(10000 / kScale)
    ->Arg(30000 / kScale)
    ->Arg(100000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// One dictionary of 100,000 activities, opened with every cell loaded, that
// the save runs share (opening it is the costly part, measured above). It
// lives to the end of the program.
struct LoadedDictionary {
  LoadedDictionary()
      : m(100000 / kScale),
        names(m.model),
        wrapper(m.model),
        rows(m.model, &names, &wrapper),
        core(&rows, 1, nullptr) {
    core.Initialize();
    core.LoadDictionary();
    core.LoadAllRowCells();
  }
  ActivityModel m;
  XVAllActivitiesListIter names;
  ActivityDTWrapper wrapper;
  XVWrapperDictionaryIter rows;
  CDictionaryCore core;
};

// k changed rows of a dictionary of 100,000 activities.
void BM_SaveChangedRows(benchmark::State& state) {
  const int changed = static_cast<int>(state.range(0));
  static LoadedDictionary* loaded = new LoadedDictionary();
  CDictionaryCore& core = loaded->core;
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= changed; ++r) core.GetRowRecord(r)->SetState(CDictionaryRecord::kChanged);
    state.ResumeTiming();
    if (!core.Save()) state.SkipWithError("save failed");
  }
  state.SetComplexityN(changed);
}
BENCHMARK(BM_SaveChangedRows)
    ->Arg(1000 / kScale)
    ->Arg(3000 / kScale)
    ->Arg(10000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

// Purge over 10,000 activities shown as boxes on 1,000 diagrams: each row
// asks whether its activity is used anywhere (every one is, so the purge
// ends with its "nothing to purge" message).
void BM_PurgeActivities(benchmark::State& state) {
  const int n = 10000 / kScale, diagrams = 1000 / kScale;
  ActivityModel m(n);
  const int perDiagram = n / diagrams;
  int next = 0;
  for (int d = 0; d < diagrams; ++d) {
    g_parentid = next;
    g_parentdiagid = 0;
    const int dg = new_base_diag(m.model, kDiagDecomposition, 0, kMethIdef0);
    sPage* page = m.model->dgrs[dg].page;
    const int first = page->dabslots;
    page->dabs = static_cast<sDab*>(
        farzrecalloc(page->dabs, page->dabslots, page->dabslots + perDiagram, sizeof(sDab)));
    page->dabslots += perDiagram;
    for (int b = 0; b < perDiagram; ++b, ++next) {
      sDab& box = page->dabs[first + b];
      box.inuse = 1;
      box.actid = next;
      box.boxnum = first + b;
      box.rect[0] = 100 * b;
      box.rect[1] = 100;
      box.rect[2] = 100 * b + 80;
      box.rect[3] = 160;
      ++page->ndabs;
    }
  }
  XVAllActivitiesListIter names(m.model);
  ActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  CDictionaryCore core(&rows, 1, nullptr);
  core.Initialize();
  core.LoadDictionary();
  for (auto _ : state) {
    if (core.Purge()) state.SkipWithError("an activity in use was offered");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PurgeActivities)->Unit(benchmark::kMillisecond);
