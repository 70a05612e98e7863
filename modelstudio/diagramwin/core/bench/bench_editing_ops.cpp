// Deleting and moving many objects of a big diagram.
// BM_DeleteSelectedBoxes: an IDEF0 decomposition of `boxes` boxes with
// positional numbering in a model of `diagrams` diagrams (each of the first
// boxes decomposed); every tenth box selected up to `deleted` and deleted
// quietly. The bound is (deleted boxes) x (boxes + diagrams): the counter
// `ns_per_unit` is the time divided by that product and stays flat.
// BM_GroupMove: 500 selected boxes and `links` three-segment arrows from
// them to boxes outside the selection (stretched at one end), one move that
// routes nothing anew: along the arrows' first segments by (5, 0), or
// across them by (0, 5) (`across` 1), which moves each such segment to
// another row through the arrow engine. `ns_per_link` stays flat when the
// move is linear in the links.
// BM_CoveredArrows: after a box was moved or resized, the arrows it now
// covers are looked up in the page's segment tables: `links` three-segment
// arrows on a page of 1000 boxes; the box looked at has arrows of its own
// (left out) and covers no other, so nothing is routed: the scan a move pays
// on every page. BM_SegmentTablesFloor walks the same tables
// reading the same fields and nothing else, the floor beside it.
// BM_BoxMove and BM_SelectionMove: a page at real size, 10,000 boxes on a
// 100 x 100 grid with a straight arrow from each box's right side into its
// right neighbour and one from its bottom into the box below (19,800
// arrows), and the drag of one box in the middle by 20 to the right as the
// window completes it (the box's arrows follow, the bent ones are routed
// anew, then the arrows the box covers), or of a selection of that box and
// its right neighbour (`BM_SelectionMove`). BM_SortRowsFloor sorts a copy
// of the page's segment rows with the standard library, the floor beside
// them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/box_stretch.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace {

void Folder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_editing");
  pm::procdata::InstallHeapHooks();
}

// A model whose diagram 1 is an IDEF0 decomposition with `boxes` boxes
// (box i shows activity i + 1) on a grid; diagrams 2 and on decompose its
// first boxes. The workspace `ww` shows diagram 1.
struct BigModel {
  BigModel(int boxes, int diagrams) {
    Folder();
    g_aawdt = g_skwdt = 20000;
    g_aahgt = g_skhgt = 20000;
    g_xborder = g_yborder = 19970;
    new_base_model(1, kMethIdef0, 0);
    model = gp_cm;
    g_parentid = g_parentdiagid = -1;
    new_base_diag(model, kDiagContext, 0, kMethIdef0);
    const int top = new_activ(model);
    g_parentid = top;
    g_parentdiagid = 0;
    const int page = new_base_diag(model, kDiagDecomposition, 0, kMethIdef0);
    model->dgrs[page].actid = top;
    model->dgrs[page].parent = 0;
    sPage* p = model->dgrs[page].page;
    farzfree(p->dabs);
    p->dabs = static_cast<sDab*>(farzmalloc(sizeof(sDab) * boxes));
    p->dabslots = p->ndabs = boxes;
    for (int i = 0; i < boxes; ++i) {
      const int a = new_activ(model);
      model->acts[a].kind = 0;
      sDab& d = p->dabs[i];
      d = sDab{};
      d.inuse = 1;
      d.actid = a;
      d.boxnum = i + 1;
      const int x = 100 + (i % 100) * 190, y = 100 + (i / 100) * 190;
      d.rect[0] = x, d.rect[1] = y, d.rect[2] = x + 100, d.rect[3] = y + 60;
    }
    for (int k = 0; k + 2 < diagrams; ++k) {
      g_parentid = p->dabs[k % boxes].actid;
      g_parentdiagid = page;
      g_parentbox = k % boxes;
      const int d = new_base_diag(model, kDiagDecomposition, 0, kMethIdef0);
      model->dgrs[d].actid = g_parentid;
      model->dgrs[d].parent = page;
      p = model->dgrs[page].page;
    }
    ww.page = model->dgrs[page].page;
    ww.model = model;
    ww.dgrs = model->dgrs;
    ww.dgrid = page;
    g_cww = &ww;
  }
  ~BigModel() {
    g_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }
  sPage* Page() const { return ww.page; }
  sModel* model = nullptr;
  _sCww ww{};
};

void BM_DeleteSelectedBoxes(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  const int diagrams = static_cast<int>(state.range(1));
  const int deleted = static_cast<int>(state.range(2));
  for (auto _ : state) {
    state.PauseTiming();
    {
      BigModel m(boxes, diagrams);
      for (int i = 0, n = 0; i < boxes && n < deleted; i += 10, ++n) m.Page()->dabs[i].inuse = 8;
      g_cutpaste = -8;  // the quiet delete of the explorer: nothing asked
      state.ResumeTiming();
      pm::diagramwin::delete_selected_objects(nullptr, 0, 1);
      state.PauseTiming();
      g_cutpaste = -1;
    }
    state.ResumeTiming();
  }
  const double units = static_cast<double>(deleted) * (boxes + diagrams);
  state.counters["ns_per_unit"] = benchmark::Counter(
      units * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
#ifdef NDEBUG
BENCHMARK(BM_DeleteSelectedBoxes)
    ->Args({2000, 2000, 200})
    ->Args({1000, 2000, 200})
    ->Args({2000, 1000, 200})
    ->Args({2000, 2000, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
#else
BENCHMARK(BM_DeleteSelectedBoxes)
    ->Args({100, 60, 10})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
#endif

// Arrow k from the right side of box 2 * (k % 500) over a bend in the gap
// to the left side of the box right of it, each arrow of a box on rows and
// a column of its own.
void ArrowsBetweenColumns(BigModel& m, int links) {
  sPage* p = m.Page();
  for (int k = 0; k < links; ++k) {
    const int from = 2 * (k % 500), to = from + 1, j = k / 500;
    const int* a = p->dabs[from].rect;
    const int y1 = a[1] + 5 + 5 * j, y2 = y1 + 10, mid = a[2] + 10 + 10 * j;
    const int right = p->dabs[to].rect[0];
    const int l = mk_hseg(y1, a[2], mid, 0, 0, -1, -1);
    p = m.Page();
    p->hsegs[g_newidx].src_conn = 5, p->hsegs[g_newidx].src_actid = p->dabs[from].actid;
    mk_vseg(mid, y1, y2, 0, 0, l, -1);
    mk_hseg(y2, mid, right, 0, 0, l, -1);
    p = m.Page();
    p->hsegs[g_newidx].snk_conn = 3, p->hsegs[g_newidx].snk_actid = p->dabs[to].actid;
  }
  sDiagr* d = &m.model->dgrs[m.ww.dgrid];
  sort_hsegs(d);
  sort_vsegs(d);
}

void BM_GroupMove(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  const bool across = state.range(1) != 0;
  constexpr int kSelected = 500;
  BigModel m(2 * kSelected, 2);
  // The selected boxes are those in the even columns.
  ArrowsBetweenColumns(m, links);
  for (auto _ : state) {
    state.PauseTiming();
    sPage* p = m.Page();
    for (int b = 0; b < 2 * kSelected; b += 2) p->dabs[b].inuse = 8;
    for (int l = 0; l < p->linkslots; ++l)
      if (p->links[l].inuse) hilite_link(nullptr, l, 3);
    state.ResumeTiming();
    move_selected_objects(&m.ww, across ? 0 : 5, across ? 5 : 0);
    state.PauseTiming();
    benchmark::DoNotOptimize(g_lkstkcnt);
    state.ResumeTiming();
  }
  state.counters["ns_per_link"] = benchmark::Counter(
      links * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
#ifdef NDEBUG
BENCHMARK(BM_GroupMove)
    ->ArgsProduct({{500, 1000, 2000, 4000}, {0, 1}})
    ->ArgNames({"links", "across"})
    ->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_GroupMove)->Args({100, 1})->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

void BM_CoveredArrows(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  BigModel m(1000, 2);
  ArrowsBetweenColumns(m, links);
  const int box = 999;
  for (auto _ : state) reroute_arrows_under_box(nullptr, box, true);
  benchmark::DoNotOptimize(g_lkstkcnt);
  state.counters["ns_per_link"] = benchmark::Counter(
      links * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SegmentTablesFloor(benchmark::State& state) {
  const int links = static_cast<int>(state.range(0));
  BigModel m(1000, 2);
  ArrowsBetweenColumns(m, links);
  const sPage* p = m.Page();
  for (auto _ : state) {
    long sum = 0;
    for (int i = 0; i < p->nhsegs; ++i) {
      const sHseg& s = p->hsegs[i];
      if (s.live) sum += s.lnk + s.y + s.x1 + s.x2 + s.snk_conn + s.src_actid;
    }
    for (int i = 0; i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      if (s.live) sum += s.lnk + s.x + s.y1 + s.y2 + s.snk_conn + s.src_actid;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_link"] = benchmark::Counter(
      links * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
#ifdef NDEBUG
BENCHMARK(BM_CoveredArrows)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SegmentTablesFloor)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);
#else
BENCHMARK(BM_CoveredArrows)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(BM_SegmentTablesFloor)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(1);
#endif

// Box i's right side into box i + 1's left side, straight across the gap
// on the boxes' middle row, and its bottom into the top of the box below,
// straight down at its middle column.
void ArrowsToNeighbours(BigModel& m) {
  sPage* p = m.Page();
  const int boxes = p->ndabs;
  for (int i = 0; i < boxes; ++i) {
    const int* a = p->dabs[i].rect;
    if (i % 100 != 99 && i + 1 < boxes) {
      const int* b = p->dabs[i + 1].rect;
      const int y = (a[1] + a[3]) / 2 / 5 * 5;
      mk_hseg(y, a[2], b[0], 5, 3, -1, -1);
      p = m.Page();
      p->hsegs[g_newidx].src_actid = p->dabs[i].actid;
      p->hsegs[g_newidx].snk_actid = p->dabs[i + 1].actid;
    }
    a = p->dabs[i].rect;
    if (i + 100 < boxes) {
      const int* b = p->dabs[i + 100].rect;
      const int x = (a[0] + a[2]) / 2 / 5 * 5;
      mk_vseg(x, a[3], b[1], 6, 4, -1, -1);
      p = m.Page();
      p->vsegs[g_newidx].src_actid = p->dabs[i].actid;
      p->vsegs[g_newidx].snk_actid = p->dabs[i + 100].actid;
    }
  }
  sDiagr* d = &m.model->dgrs[m.ww.dgrid];
  sort_hsegs(d);
  sort_vsegs(d);
}

constexpr int kRealBoxes = 10000;
constexpr int kMovedBox = 5050;  // row 50, column 50

// The box's arrows and the box selected, as a click on the box leaves them.
void SelectWithArrows(sPage* p, int box) {
  p->dabs[box].inuse = 8;
  const int act = p->dabs[box].actid;
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].src_actid == act || p->hsegs[i].snk_actid == act)
      hilite_link(nullptr, p->hsegs[i].lnk, 3);
  for (int i = 0; i < p->nvsegs; ++i)
    if (p->vsegs[i].src_actid == act || p->vsegs[i].snk_actid == act)
      hilite_link(nullptr, p->vsegs[i].lnk, 3);
}

void BM_BoxMove(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      BigModel m(kRealBoxes, 2);
      ArrowsToNeighbours(m);
      sPage* p = m.Page();
      g_editidx = kMovedBox;
      g_svdab = p->dabs[kMovedBox];
      int* r = p->dabs[kMovedBox].rect;
      r[0] += 20, r[2] += 20;
      state.ResumeTiming();
      // As the window completes the drag of a box.
      const int act = p->dabs[kMovedBox].actid;
      move_dab_with_arrows(nullptr);
      p = m.Page();
      int box = -1;
      for (int b = 0; b < p->dabslots && box < 0; ++b)
        if (p->dabs[b].inuse && p->dabs[b].actid == act) box = b;
      reroute_arrows_under_box(nullptr, box, true);
      state.PauseTiming();
      benchmark::DoNotOptimize(g_lkstkcnt);
      g_editidx = -1;
    }
    state.ResumeTiming();
  }
}

void BM_SelectionMove(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      BigModel m(kRealBoxes, 2);
      ArrowsToNeighbours(m);
      SelectWithArrows(m.Page(), kMovedBox);
      SelectWithArrows(m.Page(), kMovedBox + 1);
      state.ResumeTiming();
      move_selected_objects(&m.ww, 20, 0);
      state.PauseTiming();
      benchmark::DoNotOptimize(g_lkstkcnt);
    }
    state.ResumeTiming();
  }
}

void BM_SortRowsFloor(benchmark::State& state) {
  BigModel m(kRealBoxes, 2);
  ArrowsToNeighbours(m);
  const sPage* p = m.Page();
  std::vector<int> rows;
  for (int i = 0; i < p->nhsegs; ++i) rows.push_back(p->hsegs[i].y * 65536 + p->hsegs[i].x1);
  for (int i = 0; i < p->nvsegs; ++i) rows.push_back(p->vsegs[i].x * 65536 + p->vsegs[i].y1);
  std::reverse(rows.begin(), rows.end());
  for (auto _ : state) {
    std::vector<int> copy = rows;
    std::sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
}
#ifdef NDEBUG
BENCHMARK(BM_BoxMove)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SelectionMove)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SortRowsFloor)->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_BoxMove)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SelectionMove)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortRowsFloor)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
