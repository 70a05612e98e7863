// The activity name list and the placement bit maps on a model of n
// activities spread over n / 10 decomposition diagrams of ten boxes each.
// The name list and the unassigned-activity map are linear in activities
// plus boxes; the IDEF3 map walks activities times diagrams.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/propframework/core/name_lists.h"

namespace {

using pm::test::ChartModel;

// n activities placed ten to a diagram (n / 10 decompositions of the
// context diagram's activity), and n / 20 more that stand on none.
void Fill(ChartModel& cm, int n) {
  char name[32];
  const int root = cm.Act("Root");
  cm.Box(0, root);
  int made = 1;
  while (made + 10 <= n) {
    std::vector<int> acts;
    for (int k = 0; k < 10; ++k) {
      std::snprintf(name, sizeof name, "Activity %06d", (made * 7919) % n);
      acts.push_back(cm.Act(name));
    }
    cm.Decompose(root, 0, acts);
    made += 10;
  }
  while (made < n + n / 20) {
    std::snprintf(name, sizeof name, "Unplaced %06d", made);
    cm.Act(name);
    ++made;
  }
}

template <typename Body>
void OnModel(benchmark::State& state, Body body) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    Fill(cm, static_cast<int>(state.range(0)));
    for (auto _ : state) body(cm.m);
    state.SetComplexityN(state.range(0));
    state.counters["diagrams"] = cm.m->ndgrs;
  }
  pm::test::StopChartLibrary();
}

void BM_ActivityNameList(benchmark::State& state) {
  OnModel(state, [](sModel* m) {
    XVUnassignedActivityBitMap bits(m);
    XVActivityNameListIter names(m, &bits);
    names.Reset();
    int listed = 0;
    while (++names) ++listed;
    benchmark::DoNotOptimize(listed);
  });
}

void BM_UnassignedActivityBitMap(benchmark::State& state) {
  OnModel(state,
          [](sModel* m) { benchmark::DoNotOptimize(XVUnassignedActivityBitMap(m).Count()); });
}

void BM_UnassignedIDEF3BitMap(benchmark::State& state) {
  OnModel(state,
          [](sModel* m) { benchmark::DoNotOptimize(XVUnassignedIDEF3BitMap(m, 1).Count()); });
}

BENCHMARK(BM_ActivityNameList)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnassignedActivityBitMap)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnassignedIDEF3BitMap)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oNSquared)
    ->Unit(benchmark::kMillisecond);

}  // namespace
