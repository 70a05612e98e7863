// Node tree and organization chart layout, and the role usage repair, on
// large hand-built models.
#include <benchmark/benchmark.h>

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramkinds/core/role_usage.h"
#include "modelstudio/diagramkinds/core/tests/chart_models.h"

namespace {

using pm::test::ChartModel;

// Levels below the root with their branching; deeper levels hold further
// activities that the level count leaves out.
int AddLevels(ChartModel& cm, int act, int parentDgr, const std::vector<int>& fan, std::size_t k) {
  if (k >= fan.size()) return 0;
  std::vector<int> kids;
  for (int i = 0; i < fan[k]; ++i) kids.push_back(cm.Act("Activity name"));
  const int d = cm.Decompose(act, parentDgr, kids);
  int made = fan[k];
  for (int c : kids) made += AddLevels(cm, c, d, fan, k + 1);
  return made;
}

void BM_LayoutActivityTree(benchmark::State& state) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    const int root = cm.Act("Root");
    cm.Box(0, root);
    // 1 + 10 + 140 + 1820 boxes shown, 7280 more below them.
    int acts = 1 + AddLevels(cm, root, 0, {10, 14, 13, 4}, 0);
    while (acts < 10000) acts += cm.Act("Unplaced") >= 0;
    const int d = cm.TreeDiagram(root, kMethIdef0);
    cm.Tree(d)->numlevels = 4;
    for (auto _ : state) layout_node_tree(cm.Ww(d));
    state.counters["boxes"] = cm.Tree(d)->nboxes;
  }
  pm::test::StopChartLibrary();
}
BENCHMARK(BM_LayoutActivityTree)->Unit(benchmark::kMillisecond);

void BM_LayoutOrgChart(benchmark::State& state) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm(kMethOrgChart);
    const int d = cm.TreeDiagram(-1, kMethOrgChart);
    cm.Tree(d)->defboxwdt = 100;
    cm.Tree(d)->numlevels = 99;
    COrgChart chart(cm.Ww(d));
    chart.AddChildBox(-1, -1, 0);
    chart.SetChildBoxCount(0, 20);
    for (int level = 1; level <= 2; ++level) {
      const int first = cm.Tree(d)->rows[level].firstbox;
      const int count = cm.Tree(d)->rows[level].nrowboxes;
      for (int b = first + count - 1; b >= first; --b)
        chart.SetChildBoxCount(b, level == 1 ? 10 : 9);
    }
    for (auto _ : state) layout_node_tree(cm.Ww(d));
    state.counters["boxes"] = cm.Tree(d)->nboxes;
  }
  pm::test::StopChartLibrary();
}
BENCHMARK(BM_LayoutOrgChart)->Unit(benchmark::kMillisecond);

// Activities with two roles each and 50 lanes per 1,000 activities.
void BM_FixOrgchartRoles(benchmark::State& state) {
  pm::test::StartChartLibrary();
  {
    const int n = static_cast<int>(state.range(0));
    ChartModel cm;
    cm.Dictionary(10, 200, 10);
    std::vector<long> assocs;
    for (int r = 0; r < 200; ++r) assocs.push_back(cm.Assoc(r, r % 10, r % 3 ? -1 : r % 10));
    for (int a = 0; a < n; ++a)
      cm.SetRoles(cm.Act("Work"), {assocs[a % 200], assocs[(a * 7) % 200]});
    std::vector<int> lanes;
    for (int k = 0; k < 50; ++k) lanes.push_back(k % 200);
    for (int p = 0; p < n / 1000; ++p) cm.LanePage(p % 10, lanes);
    for (auto _ : state) fix_orgchart_roles(cm.m);
    state.SetComplexityN(n);
  }
  pm::test::StopChartLibrary();
}
BENCHMARK(BM_FixOrgchartRoles)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
