// The ICOM codes of a decomposition's border arrows (every parent arrow at
// the parent box searched over the child's segments), and the first content
// of a new decomposition under a parent page of n segments.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "benchmarks/box_page.h"
#include "modelstudio/arrows/core/new_diagram.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace {

constexpr int kSide = 4000;

// An IDEF0 parent diagram (index 0) with one box, shown in a window, and an
// empty decomposition of its box (index 1).
struct TwoLevels {
  sModel* model = nullptr;
  _sCww parent{}, child{};
  int box_act = -1;
  TwoLevels() {
    pm::bench::UseOwnSettingsFolder();
    pm::procdata::InstallHeapHooks();
    g_aawdt = g_skwdt = kSide;
    g_aahgt = g_skhgt = kSide;
    g_xborder = g_yborder = kSide - 30;
    new_base_model(1, kMethIdef0, 0);
    model = gp_cm;
    g_parentid = g_parentdiagid = -1;
    new_base_diag(model, kDiagContext, 0, kMethIdef0);
    sPage* p = model->dgrs[0].page;
    box_act = new_activ(model);
    p->dabs[0] = sDab{};
    p->dabs[0].inuse = 1;
    p->dabs[0].actid = box_act;
    p->dabs[0].rect[0] = 1000, p->dabs[0].rect[1] = 500;
    p->dabs[0].rect[2] = 3000, p->dabs[0].rect[3] = 3500;
    p->ndabs = 1;
    model->dgrs[0].actid = box_act;
    Bind(parent, 0);
  }
  ~TwoLevels() {
    g_cww = nullptr;
    gp_pww = g_pww = nullptr;
    for (int i = 0; i < model->dgrslots; ++i) model->dgrs[i].ww = nullptr;  // ours, not the model's
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
  void Bind(_sCww& ww, int i) {
    ww = _sCww{};
    ww.page = model->dgrs[i].page;
    ww.model = model;
    ww.dgrs = model->dgrs;
    ww.dgrid = i;
    model->dgrs[i].ww = &ww;
    parent.dgrs = model->dgrs;
    g_cww = &ww;
  }
  int NewChild() {
    g_parentid = box_act;
    g_parentdiagid = 0;
    g_parentbox = 0;
    const int i = new_base_diag(model, kDiagDecomposition, 0, kMethIdef0);
    Bind(child, i);
    return i;
  }
  // A segment on the current page with the given ends and an ICOM.
  static void Seg(bool h, int fixed, int a, int b, int a1, int a2, BYTE labd, int icom) {
    const int l = h ? mk_hseg(fixed, a, b, 0, 0, -1, -1) : mk_vseg(fixed, a, b, 0, 0, -1, -1);
    sPage* p = g_cww->page;
    auto set = [&](auto& s) {
      s.src_conn = a1 >= 0 ? 1 : 5000, s.snk_conn = a2 >= 0 ? 1 : 5000;
      s.src_actid = a1, s.snk_actid = a2, s.labd = labd;
    };
    if (h)
      set(p->hsegs[g_newidx]);
    else
      set(p->vsegs[g_newidx]);
    p->nets[p->links[l].net].icom = icom;
  }
  void Sort() {
    sort_hsegs(pm::procdata::WorkspaceDiagram(g_cww));
    sort_vsegs(pm::procdata::WorkspaceDiagram(g_cww));
  }
};

// n parent arrows (half inputs, half outputs, each its own ICOM) over a child
// of 2,000 segments, of which n are their border arrows.
void BM_SetBorderIcomCodes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TwoLevels t;
  g_cww = &t.parent;
  int icoms[1000];
  for (int i = 0; i < n; ++i) {
    icoms[i] = new_icom(t.model);
    if (i % 2)
      TwoLevels::Seg(true, 600 + 5 * i, 20, 1000, -1, t.box_act, 0, icoms[i]);
    else
      TwoLevels::Seg(true, 600 + 5 * i, 3000, kSide - 30, t.box_act, -1, 0, icoms[i]);
  }
  t.Sort();
  t.NewChild();
  for (int i = 0; i < 2000 - n; ++i)
    TwoLevels::Seg(true, 100 + 5 * (i / 4), 100 + 200 * (i % 4), 150 + 200 * (i % 4), -1, -1, 0,
                   -1);
  for (int i = 0; i < n; ++i) {
    if (i % 2)
      TwoLevels::Seg(true, 3000 + 5 * i, 20, 200, -1, -1, kLabdSrcBorder, icoms[i]);
    else
      TwoLevels::Seg(true, 3000 + 5 * i, 3500, kSide - 30, -1, -1, kLabdSnkBorder, icoms[i]);
  }
  t.Sort();
  for (auto _ : state) set_border_icom_codes(nullptr);
  state.SetComplexityN(n);
}
BENCHMARK(BM_SetBorderIcomCodes)->Arg(50)->Arg(100)->Arg(200)->Complexity();

// A new decomposition of three boxes under a parent page of n segments, 20
// of them arrows at the parent box.
void BM_InitNewDiagram(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TwoLevels t;
  g_cww = &t.parent;
  for (int i = 0; i < 20; ++i)
    TwoLevels::Seg(true, 600 + 100 * i, 20, 1000, -1, t.box_act, 0, new_icom(t.model));
  for (int i = 0; i < n - 20; ++i)
    TwoLevels::Seg(i % 2 == 0, 100 + 5 * (i / 20 % 700), 3100 + 40 * (i % 20), 3120 + 40 * (i % 20),
                   -1, -1, 0, -1);
  t.Sort();
  for (auto _ : state) {
    state.PauseTiming();
    const int i = t.NewChild();
    gp_pww = &t.parent;
    state.ResumeTiming();
    init_new_diagram(3);
    state.PauseTiming();
    const sPage* p = t.model->dgrs[i].page;
    for (int b = 0; b < p->ndabs; ++b) zq_del_activ(t.model, p->dabs[b].actid);
    t.model->dgrs[i].ww = nullptr;
    del_diagri(t.model, i);
    g_cww = &t.parent;
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_InitNewDiagram)->Arg(2000)->Arg(20000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
