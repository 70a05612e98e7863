// The activity dictionary with UDP columns: loading every row of a grid of
// activities that each hold a value of every one of 20 UDPs.
#include <benchmark/benchmark.h>

#include <string>

#include "modelstudio/dictionaries/bench/dictionary_bench_model.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "procdata/core/udp.h"

namespace {

// Figures come from a release build; sanitised test builds run the sizes
// divided by 100 as a smoke test.
#ifdef NDEBUG
constexpr int kScale = 1;
#else
constexpr int kScale = 100;
#endif
constexpr int kUdps = 20;

void BM_LoadActivityRowsWithUdpColumns(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DictionaryBenchModel m(n, "Activity ");
  pm::dictionaries::InstallUdpColumns();
  for (int u = 0; u < kUdps; ++u) {
    const std::string name = "Measure " + std::to_string(u);
    insert_udf(-1, name.c_str(), XVUdpDataType::kInteger, 0, nullptr, nullptr, nullptr);
  }
  for (int a = 0; a < m.model->actslots; ++a) {
    if (!m.model->acts[a].inuse) continue;
    for (int u = 0; u < kUdps; ++u) {
      sIudf v{};
      v.udf = u;
      v.val.ival = a + u;
      add_audf(m.model, a, &v, 0);
    }
  }
  XVAllActivitiesListIter names(m.model);
  ActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  for (auto _ : state) {
    CDictionaryCore core(&rows, 1, nullptr);
    core.Initialize();
    core.LoadDictionary();
    core.LoadAllRowCells();
    const ROWCOL last = core.GetColCount();
    if (core.GetColumnDescription(last) == nullptr ||
        !core.GetColumnDescription(last)->IsUdpColumn() || core.GetValueRowCol(1, last).empty())
      state.SkipWithError("UDP cells not loaded");
    benchmark::DoNotOptimize(core.GetRowCount());
  }
  state.SetComplexityN(static_cast<benchmark::IterationCount>(n) * kUdps);
}
BENCHMARK(BM_LoadActivityRowsWithUdpColumns)
    ->Arg(2500 / kScale)
    ->Arg(5000 / kScale)
    ->Arg(10000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
