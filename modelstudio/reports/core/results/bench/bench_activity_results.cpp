// The activity results with every property ticked on a model of n
// activities in a row on one diagram, each met by its own input arrow and
// sending an output arrow to the next: expected to grow as n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "modelstudio/reports/core/results/activity_results.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/startup.h"

namespace {

void StartLibrary() {
  // The benchmark body runs once or more for each model size, but the library must be started a
  // single time per process.
  static bool started = false;
  if (started) return;
  started = true;
  pm::procdata::InstallHeapHooks();
  NGInit1();
}

char* Name(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %05d", prefix, i);
  return pm::procdata::DupText(text);
}

sModel* ActivityModel(int n) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  g_parentid = -1;
  g_parentdiagid = -1;
  new_base_diag(m, kDiagContext, 0, kMethIdef0);
  sDiagr* d = &m->dgrs[0];
  sPage* p = d->page;
  // The loop below writes straight into dabs[i], so the box table is grown to n slots first.
  p->dabs =
      static_cast<sDab*>(farzrecalloc(p->dabs, static_cast<DWORD>(p->dabslots), n, sizeof(sDab)));
  p->dabslots = n;
  for (int i = 0; i < n; ++i) {
    const int a = new_activ(m);
    // 7919 is prime and shares no factor with the sizes used, so each number from 0 to n - 1 turns
    // up once, in scattered order. With n = 1000 the names begin 0, 919, 838, which leaves the
    // name sorting real work to do.
    m->acts[a].name = Name("Activity", (i * 7919) % n);
    m->acts[a].xref = -1;
    m->acts[a].orig = -1;
    if (i == 0) d->actid = a;
    sDab& b = p->dabs[i];
    b = sDab{};
    b.inuse = 1;
    b.actid = a;
    // Boxes are 100 wide and start 150 apart, leaving gaps of 50. Box 1 spans 250 to 350, and its
    // input segment runs from 200, the right edge of box 0, to 250.
    b.rect[0] = 100 + 150 * i, b.rect[1] = 100, b.rect[2] = b.rect[0] + 100, b.rect[3] = 160;
    ++p->ndabs;
    const int c = new_icom(m);
    m->icoms[c].name = Name("Arrow", i);
    const int link = new_link(d, -1);
    p->nets[p->links[link].net].icom = c;
    sHseg s{};
    s.y = 130, s.x1 = b.rect[0] - 50, s.x2 = b.rect[0], s.lnk = link;
    // Naming a - 1 as the source relies on new_activ handing out consecutive ids. The first arrow
    // has no source activity.
    s.src_actid = i > 0 ? a - 1 : -1, s.snk_actid = a;
    s.src_conn = i > 0 ? 5 : 5000, s.snk_conn = 3, s.live = 1;
    add_hseg(d, &s);
  }
  return m;
}

void BM_ActivityResults(benchmark::State& state) {
  StartLibrary();
  const int n = static_cast<int>(state.range(0));
  // Built before the timed loop, so only the making of the results is measured.
  ActivityModel(n);  // the current model the results are built from
  CArdelTree tree;
  CArdelTreeNode* root = tree.AddNode(STreeNodeInfo("Activity", 51, 0, 1));
  for (int id :
       {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 127, 128, 129, 130, 132, 133})
    tree.AddNode(STreeNodeInfo("Leaf", id, 0, 1), root);
  for (int group : {112, 115, 118, 121, 124}) {
    CArdelTreeNode* g = tree.AddNode(STreeNodeInfo("Group", group, 0, 1), root);
    tree.AddNode(STreeNodeInfo("Name", group + 1, 0, 1), g);
    tree.AddNode(STreeNodeInfo("Definition", group + 2, 0, 1), g);
  }
  CArdelTreeNode* roles = tree.AddNode(STreeNodeInfo("Role", 70, 0, 1), root);
  tree.AddNode(STreeNodeInfo("Role", 1701, 0, 1), roles);
  g_report_output_type = 1;
  for (auto _ : state) {
    pm::reports::Results r = pm::reports::build_activity_results(root, -1);
    if (!r || r->GetRowCount() != n) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(r);
  }
  state.SetComplexityN(n);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // The models are freed by now; clearing the pointer keeps it from dangling into the next run.
  gp_cm = nullptr;
}
BENCHMARK(BM_ActivityResults)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
