// Filling the data usage check tree: every segment of every IDEF0 page is
// looked at once and every box once, so the fill grows with segments plus
// boxes. Pages of 100 activities with 5 arrow segments each, each arrow
// carrying one entity.
#include <benchmark/benchmark.h>

#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/diagramkinds/gv_ck_tree_ctl.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"

namespace {

using pm::test::ChartModel;

// `activities` boxes on pages of 100, five segments per box ending at it.
void Build(ChartModel& cm, int activities) {
  sModel* m = cm.m;
  int existed = 0;
  const int ent = new_ent(m, "Order", 0, &existed, 0, -1);
  const int root = cm.Act("Root");
  cm.Box(0, root);
  for (int first = 0; first < activities; first += 100) {
    std::vector<int> acts;
    for (int i = first; i < first + 100 && i < activities; ++i) acts.push_back(cm.Act("Step"));
    const int d = cm.Decompose(root, 0, acts);
    sDiagr* dg = &m->dgrs[d];
    for (int a : acts) {
      for (int s = 0; s < 5; ++s) {
        const int net = new_net(dg);
        const int icom = new_icom(m);
        dg->page->nets[net].icom = icom;
        add_arrow_assoc(m, 0, icom, ent, -1, nullptr, 0, 0, 0);
        sHseg seg{};
        seg.lnk = new_link(dg, net);
        seg.src_actid = -1;
        seg.snk_actid = a;
        seg.live = 1;
        add_hseg(dg, &seg);
      }
    }
  }
}

void BM_FillCheckTree(benchmark::State& state) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    const int activities = static_cast<int>(state.range(0));
    Build(cm, activities);
    CGVCkTreeCtl tree;
    for (auto _ : state) {
      tree.Fill(cm.m, -1, 0);
      tree.WriteBack(FALSE);
    }
    state.counters["items"] = tree.GetCount();
    state.SetComplexityN(activities * 6);  // five segments and one box each
  }
  pm::test::StopChartLibrary();
}
BENCHMARK(BM_FillCheckTree)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
