// Sorting the diagrams of a model with the diagram list's five keys: the
// time per n log n comparisons stays flat, a comparison building at most
// the two IDEF3 number texts it compares.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/diagram_sorting.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/text_output.h"

namespace {

void BM_SortDiagramList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  sModel model{};
  std::vector<sDiagr> dgrs(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    sDiagr& d = dgrs[static_cast<std::size_t>(i)];
    d = sDiagr{};
    d.inuse = 1;
    d.model = &model;
    d.kind = i == 0 ? 0 : 1;
    d.meth = static_cast<BYTE>(i % 3);
    // IDEF3 diagrams hang under the one before them, so their numbers grow.
    d.parent = i > 0 && d.meth == kMethIdef3 ? i - 1 : -1;
    d.actid = -1;
    d.dgrno = AppendStr(nullptr, ("A" + std::to_string((i * 7919) % n)).c_str());
    d.title = AppendStr(nullptr, ("Diagram " + std::to_string(n - i)).c_str());
  }
  model.dgrs = dgrs.data();
  model.dgrslots = n;
  std::vector<int> order(static_cast<std::size_t>(n));
  for (auto _ : state) {
    std::iota(order.begin(), order.end(), 0);
    pm::diagramwin::SortDiagramList(&model, order.data(), n, 0);
    benchmark::DoNotOptimize(order.data());
  }
  state.SetComplexityN(n);
  for (sDiagr& d : dgrs) {
    farzfree(d.dgrno);
    farzfree(d.title);
  }
}
#ifdef NDEBUG
BENCHMARK(BM_SortDiagramList)->Arg(1000)->Arg(10000)->Complexity(benchmark::oNLogN);
#else
BENCHMARK(BM_SortDiagramList)->Arg(200);
#endif

}  // namespace
