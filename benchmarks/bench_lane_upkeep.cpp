// The page upkeep of swim-lane diagrams and arrow segment moves.
//
// refresh_swimlane_page: b boxes on a page of l lanes, every box already in
// the lane its activity names (the steady state after an edit): each box
// looks up its lane's band, a scan of the page's separators, so the cost
// grows with b x l.
//
// move_hseg_to: one horizontal segment between two bends, moved down and
// back up again on a page of n segments of other arrows. A move clears the
// walk marks of both segment tables and scans the row and the two columns
// of its ends, so its cost grows with n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/segment_moves.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/segstore.h"

namespace {

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_lane_upkeep");
}

struct Model {
  sModel* model = nullptr;
  _sCww ww{};
  sDiagr* Dgr() { return &model->dgrs[0]; }
  sPage* P() { return model->dgrs[0].page; }
  ~Model() {
    model->dgrs[0].ww = nullptr;
    g_cww = nullptr;
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
};

// A swim-lane page of the given size with its window workspace current.
std::unique_ptr<Model> MakeModel(int width, int height) {
  UseOwnSettingsFolder();
  pm::procdata::InstallHeapHooks();
  auto m = std::make_unique<Model>();
  g_aawdt = g_skwdt = width;
  g_aahgt = g_skhgt = height;
  new_base_model(1, kMethSwimLane, 0);
  m->model = gp_cm;
  g_parentid = g_parentdiagid = -1;
  new_base_diag(gp_cm, kDiagContext, 0, kMethSwimLane);
  m->ww.page = m->P();
  m->ww.model = gp_cm;
  m->ww.dgrs = gp_cm->dgrs;
  m->ww.dgrid = 0;
  gp_cm->dgrs[0].ww = &m->ww;
  g_cww = &m->ww;
  g_xborder = width - 30;
  g_yborder = height - 30;
  return m;
}

void BM_RefreshSwimlanePage(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  const int lanes = static_cast<int>(state.range(1));
  auto m = MakeModel(1040, 100 * (lanes + 1) + 50);
  sModel* model = m->model;
  sPage* p = m->P();
  // A text list of `lanes` members drives the lanes.
  const int udf = model->udfslots;
  model->udfs = static_cast<sUdf*>(farzrecalloc(model->udfs, udf, udf + 1, sizeof(sUdf)));
  model->udfslots = udf + 1;
  ++model->nudfs;
  sUdf& u = model->udfs[udf];
  u.type = XVUdpDataType::kTextList;
  u.catbits = new RWBitVec(32);
  u.list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
  u.list->nstr = lanes;
  u.list->ids = static_cast<PtUCObjectId**>(farzcalloc(lanes, sizeof(PtUCObjectId*)));
  char** texts = static_cast<char**>(farzcalloc(lanes, sizeof(char*)));
  for (int i = 0; i < lanes; ++i) {
    u.list->ids[i] = new PtUCObjectId();
    texts[i] = pm::procdata::DupText(("Lane " + std::to_string(i)).c_str());
  }
  u.list->vals = texts;
  p->lanes_by_udf = 1;
  p->lane_udf = udf;
  create_swimlanes(m->Dgr(), {}, 0);
  // Lanes are 100 high from y 125 on; each box sits inside its own.
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, boxes, sizeof(sDab)));
  p->dabslots = p->ndabs = boxes;
  for (int i = 0; i < boxes; ++i) {
    const int a = new_activ(model);
    const int lane = i % lanes;
    sIudf v{};
    v.udf = udf;
    v.val.sel.one = static_cast<short>(lane);
    v.val.sel.count = 1;
    add_audf(model, a, &v, 2);
    sDab& b = p->dabs[i];
    b.inuse = 1;
    b.actid = a;
    b.rect[0] = 40 + (i % 20) * 45;
    b.rect[2] = b.rect[0] + 40;
    b.rect[1] = 25 + lane * 100 + 30;
    b.rect[3] = b.rect[1] + 40;
  }
  refresh_swimlane_page(m->Dgr());
  for (auto _ : state) refresh_swimlane_page(m->Dgr());
  state.SetComplexityN(static_cast<int64_t>(boxes) * lanes);
  state.SetItemsProcessed(state.iterations() * boxes);
}
BENCHMARK(BM_RefreshSwimlanePage)
    ->Args({500, 40})
    ->Args({1000, 40})
    ->Args({2000, 10})
    ->Args({2000, 20})
    ->Args({2000, 40})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_MoveHsegTo(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto m = MakeModel(5000, 5000);
  sDiagr* d = m->Dgr();
  const int link = new_link(d, -1);
  const int others = new_link(d, -1);
  // Other arrows: n - 3 short segments spread over the page, in sorted order.
  const int hs = (n - 3) * 9 / 10, vs = n - 3 - hs;
  for (int i = 0; i < hs; ++i) {
    const int y = 5 * static_cast<int>(static_cast<long long>(i) * 990 / hs);
    sHseg s{y, 100 + (i % 40) * 100, 150 + (i % 40) * 100, 0, others, 5000, 5000, -1, -1, {0, 0}, 0,
            1};
    add_hseg(d, &s);
  }
  for (int i = 0; i < vs; ++i) {
    const int x = 5 * static_cast<int>(static_cast<long long>(i) * 990 / vs);
    sVseg s{x, 100 + (i % 40) * 100, 150 + (i % 40) * 100, 0, others, 5000, 5000, -1, -1, {0, 0}, 0,
            1};
    add_vseg(d, &s);
  }
  sVseg v1{2500, 1900, 2000, 0, link, 5000, 0, -1, -1, {0, 0}, 0, 1};
  sVseg v2{2600, 2000, 2100, 0, link, 0, 5000, -1, -1, {0, 0}, 0, 1};
  sHseg h{2000, 2500, 2600, 0, link, 0, 0, -1, -1, {0, 0}, 0, 1};
  add_vseg(d, &v1);
  add_vseg(d, &v2);
  const int seg = add_hseg(d, &h);
  int y = 2000;
  for (auto _ : state) {
    move_hseg_to(nullptr, seg, y, y == 2000 ? 2005 : 2000);
    y = y == 2000 ? 2005 : 2000;
  }
  if (m->P()->hsegs[seg].y != y) state.SkipWithError("the segment did not move");
  state.SetComplexityN(n);
}
BENCHMARK(BM_MoveHsegTo)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
