// adjust_next_uow_number over one IDEF3 diagram whose boxes carry the
// numbers 1..n in a shuffled order, from next number 1: the answer is n + 1,
// in n log n (one sort) where repeated passes would be quadratic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "benchmarks/box_page.h"
#include "modelstudio/diagramwin/core/edit_state.h"

namespace {

void BM_AdjustNextUowNumber(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto page = pm::bench::MakeBoxPage(2000, kDiagContext, false);
  sPage* p = page->P();
  page->Dgr()->meth = kMethIdef3;
  farzfree(p->dabs);
  p->dabs = static_cast<sDab*>(farzmalloc(static_cast<DWORD>(sizeof(sDab) * n)));
  p->dabslots = p->ndabs = n;
  std::vector<int> numbers(static_cast<std::size_t>(n));
  std::iota(numbers.begin(), numbers.end(), 1);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
  for (int i = 0; i < n; ++i) {
    p->dabs[i].inuse = 1;
    p->dabs[i].boxnum = numbers[static_cast<std::size_t>(i)];
    p->dabs[i].actid = -1;
  }
  for (auto _ : state) {
    page->model->nextuow = 1;
    adjust_next_uow_number(page->model);
    benchmark::DoNotOptimize(page->model->nextuow);
  }
  if (page->model->nextuow != n + 1) state.SkipWithError("wrong next number");
  state.SetComplexityN(n);
}
BENCHMARK(BM_AdjustNextUowNumber)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Complexity(benchmark::oNLogN);

}  // namespace
