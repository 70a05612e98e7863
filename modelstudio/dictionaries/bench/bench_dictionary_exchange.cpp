// The import and export bridge of the activity dictionary: exporting every
// row, and importing one record per row by name into a loaded grid (each
// record finds its row through the name set and the row index).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "modelstudio/dictionaries/bench/dictionary_bench_model.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"

namespace {

// Figures come from a release build; sanitised test builds run the sizes
// divided by 100 as a smoke test.
#ifdef NDEBUG
constexpr int kScale = 1;
#else
constexpr int kScale = 100;
#endif

struct ActivityGrid {
  explicit ActivityGrid(int n)
      : m(n, "Activity "), names(m.model), wrapper(m.model), rows(m.model, &names, &wrapper) {
    core.Initialize();
    core.LoadDictionary();
    core.LoadAllRowCells();
  }
  DictionaryBenchModel m;
  XVAllActivitiesListIter names;
  ActivityDTWrapper wrapper;
  XVWrapperDictionaryIter rows;
  CDictionaryCore core{&rows, 1, nullptr};
};

void BM_ExportActivityDictionary(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ActivityGrid grid(n);
  for (auto _ : state) {
    int exported = 0;
    grid.core.Reset();
    while (++grid.core) ++exported;
    if (exported != n) state.SkipWithError("rows missing");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ExportActivityDictionary)
    ->Arg(2500 / kScale)
    ->Arg(5000 / kScale)
    ->Arg(10000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ImportByNameIntoActivityDictionary(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ActivityGrid grid(n);
  std::vector<CAllInOneData> records;
  grid.core.Reset();
  while (++grid.core) {
    CAllInOneData r = *grid.core.GetCurrentRecord();
    r.m_nUpdateExisting = 1;
    r.m_strDefinition = "imported";
    records.push_back(r);
  }
  for (auto _ : state) {
    int applied = 0;
    for (const CAllInOneData& r : records) applied += grid.core.ApplyImportRecord(r) ? 1 : 0;
    if (applied != n) state.SkipWithError("records refused");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ImportByNameIntoActivityDictionary)
    ->Arg(2500 / kScale)
    ->Arg(5000 / kScale)
    ->Arg(10000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
