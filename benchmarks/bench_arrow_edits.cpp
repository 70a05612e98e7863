// The whole-page arrow passes on a page of n arrows that are already in
// their normal form (what a loaded model mostly holds): one healing pass,
// the chain repair with its walks from every arrow start, the label repair,
// and renumbering a model of d decomposition diagrams. Each arrow is an L of
// a horizontal and a vertical segment of its own link and net, starting at a
// border, on a page that grows with n. Every pass should grow linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/testing/program_folder.h"
#include "procdata/core/arrow_repair.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/segstore.h"

namespace {

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_arrow_edits");
}

struct Model {
  sModel* model = nullptr;
  _sCww ww{};
  ~Model() {
    if (model->dgrs) model->dgrs[0].ww = nullptr;
    g_cww = gp_cww = nullptr;
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
};

std::unique_ptr<Model> MakeModel(int side) {
  UseOwnSettingsFolder();
  auto m = std::make_unique<Model>();
  g_aawdt = g_skwdt = side;
  g_aahgt = g_skhgt = side;
  new_base_model(1, kMethIdef0, 0);
  m->model = gp_cm;
  g_parentid = g_parentdiagid = -1;
  new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
  m->ww.page = gp_cm->dgrs[0].page;
  m->ww.model = gp_cm;
  m->ww.dgrs = gp_cm->dgrs;
  m->ww.dgrid = 0;
  gp_cm->dgrs[0].ww = &m->ww;
  g_cww = gp_cww = &m->ww;
  g_xborder = g_yborder = side - 30;
  return m;
}

// n arrows on a grid 50 units apart.
std::unique_ptr<Model> MakeArrows(int n) {
  const int per_row = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  auto m = MakeModel(per_row * 50 + 200);
  sDiagr* d = &m->model->dgrs[0];
  std::vector<int> links(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    links[static_cast<std::size_t>(k)] = new_link(d, -1);
    d->page->nets[d->page->links[links[static_cast<std::size_t>(k)]].net].icom = -1;
  }
  // Rows in ascending y, then columns in ascending x: no shifting.
  for (int k = 0; k < n; ++k) {
    sHseg h{};
    h.y = 100 + 50 * (k / per_row);
    h.x1 = 100 + 50 * (k % per_row);
    h.x2 = h.x1 + 20;
    h.lnk = links[static_cast<std::size_t>(k)];
    h.src_conn = kConnOpen;
    h.snk_conn = kConnBend;
    h.src_actid = h.snk_actid = -1;
    h.labd = kLabdSrcBorder;
    h.live = 1;
    add_hseg(d, &h);
  }
  for (int col = 0; col < per_row; ++col) {
    for (int k = col; k < n; k += per_row) {
      sVseg v{};
      v.x = 120 + 50 * (k % per_row);
      v.y1 = 100 + 50 * (k / per_row);
      v.y2 = v.y1 + 20;
      v.lnk = links[static_cast<std::size_t>(k)];
      v.src_conn = kConnBend;
      v.snk_conn = kConnOpen;
      v.src_actid = v.snk_actid = -1;
      v.live = 1;
      add_vseg(d, &v);
    }
  }
  return m;
}

void BM_HealNormalPage(benchmark::State& state) {
  auto m = MakeArrows(static_cast<int>(state.range(0)));
  for (auto _ : state) heal_segs(nullptr);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HealNormalPage)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

void BM_FixDanglingLinks(benchmark::State& state) {
  auto m = MakeArrows(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fix_dangling_links(&m->model->dgrs[0], 0);
    pr_free();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FixDanglingLinks)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

void BM_CleanupAndLabelRepair(benchmark::State& state) {
  auto m = MakeArrows(static_cast<int>(state.range(0)));
  g_relink = -1;
  for (auto _ : state) {
    cleanup_cnts();
    label_repair();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CleanupAndLabelRepair)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

// A context diagram, one decomposition of its box with d / 4 boxes, and one
// decomposition of each of those boxes with three boxes.
void BM_RenumberDiagrams(benchmark::State& state) {
  const int d = static_cast<int>(state.range(0));
  auto m = MakeModel(1000);
  sModel* model = m->model;
  auto box = [&](int dgr, int actid) {
    sPage* p = model->dgrs[dgr].page;
    if (p->ndabs >= p->dabslots) {
      p->dabs =
          static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 8, sizeof(sDab)));
      p->dabslots += 8;
    }
    sDab& b = p->dabs[p->ndabs];
    b = sDab{};
    b.inuse = 1;
    b.actid = actid;
    b.boxnum = p->ndabs++;
  };
  const int top = new_activ(model);
  model->dgrs[0].actid = top;
  box(0, top);
  g_parentid = top;
  g_parentdiagid = 0;
  const int first = new_base_diag(model, kDiagDecomposition, 0, kMethIdef0);
  for (int i = 0; i < d / 4; ++i) {
    const int a = new_activ(model);
    box(first, a);
    g_parentid = a;
    g_parentdiagid = first;
    const int child = new_base_diag(model, kDiagDecomposition, 0, kMethIdef0);
    for (int k = 0; k < 3; ++k) box(child, new_activ(model));
  }
  for (int i = 0; i < model->dgrslots; ++i)
    if (model->dgrs[i].inuse) model->dgrs[i].ww = nullptr;
  model->dgrs[0].ww = &m->ww;
  m->ww.dgrs = model->dgrs;
  for (auto _ : state) renum_dgrs(model);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenumberDiagrams)->RangeMultiplier(4)->Range(256, 16384)->Complexity();

}  // namespace
