// The junction dictionary's reference-number column: opening the grid
// loads every row's number into the set once; afterwards a proposal and a
// check each look the set up.
#include <benchmark/benchmark.h>

#include <string>

#include "modelstudio/dictionaries/bench/dictionary_bench_model.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/dictionaries/number_strategies.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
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

// A current model of n numbered junctions; the stale counter makes every
// proposal fall back to the largest number + 1.
struct JunctionModel : DictionaryBenchModel {
  explicit JunctionModel(int n)
      : DictionaryBenchModel(n, "J", [](sActiv& a, int i) {
          a.kind = 5;
          a.num = i + 1;
        }) {
    model->nextnum = 1;
  }
};

// Opening the dictionary: the rows, and the numbers of all rows at the
// empty row's first proposal.
void BM_OpenJunctionDictionary(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JunctionModel m(n);
  XVAllJunctionListIter names(m.model);
  JunctionActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  for (auto _ : state) {
    CDictionaryCore core(&rows, 4, nullptr);
    core.Initialize();
    core.LoadDictionary();
    const ROWCOL col = core.FindColumnOfKind(38);
    if (core.GetValueRowCol(core.GetRowCount(), col) != std::to_string(n + 1))
      state.SkipWithError("the proposal is not above every number");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenJunctionDictionary)
    ->Arg(10000 / kScale)
    ->Arg(30000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// One proposal and one refused number in an open dictionary.
void BM_ProposeAndCheck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JunctionModel m(n);
  XVAllJunctionListIter names(m.model);
  JunctionActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  CDictionaryCore core(&rows, 4, nullptr);
  core.Initialize();
  core.LoadDictionary();
  const ROWCOL col = core.FindColumnOfKind(38);
  auto* numbers =
      dynamic_cast<CXVBaseReferenceNumberStrategy*>(core.GetStrategies().GetStrategy(38));
  if (!numbers) {
    state.SkipWithError("no number strategy");
    return;
  }
  const ROWCOL empty = core.GetRowCount();
  const std::string own = core.GetValueRowCol(1, col);
  const std::string taken = own == "1" ? "2" : "1";
  core.LoadAllRowCells();
  for (auto _ : state) {
    core.m_nTargetRow = empty;
    core.m_nTargetCol = col;
    numbers->OnDeleteRow();  // frees the last proposal
    numbers->SetupCell();
    // The refusal of a number another row has, as leaving a cell checks it.
    if (numbers->RenameName(own, taken, -1)) state.SkipWithError("a taken number was accepted");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ProposeAndCheck)
    ->Arg(10000 / kScale)
    ->Arg(100000 / kScale)
    ->Complexity(benchmark::oLogN);

}  // namespace

BENCHMARK_MAIN();
