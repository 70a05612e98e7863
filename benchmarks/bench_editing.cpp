// The editor's page-wide passes on pages of a given size: spreading 100 arrow
// ends along one box side, the rubber-band selection and the loop removal
// over n segments (5-unit pieces at random grid points, half horizontal,
// each its own link), and a new activity box on a page of n boxes (the box
// is taken away again outside the timing). Each pass scans its tables once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>

#include "benchmarks/box_page.h"
#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/diagramwin/core/new_boxes.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace {

constexpr int kSide = 4000;

using Page = pm::bench::BoxPage;

std::unique_ptr<Page> MakePage() {
  auto page = pm::bench::MakeBoxPage(kSide, kDiagDecomposition, false);
  gp_cm->dgrs[0].hwnd = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x4711));
  return page;
}

void AddBoxes(Page& page, int boxes) { pm::bench::AddGridBoxes(page, boxes, 95); }

void AddSegments(int n) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> cell(8, kSide / 5 - 10);
  for (int i = 0; i < n; ++i) {
    const int a = cell(rng) * 5, b = cell(rng) * 5;
    if (i % 2)
      mk_hseg(b, a, a + 5, 5000, 5000, -1, -1);
    else
      mk_vseg(a, b, b + 5, 5000, 5000, -1, -1);
  }
  sort_hsegs(&gp_cm->dgrs[0]);
  sort_vsegs(&gp_cm->dgrs[0]);
}

void BM_SpreadDabSide(benchmark::State& state) {
  auto page = MakePage();
  AddBoxes(*page, 1);
  sDab& b = page->P()->dabs[0];
  b.rect[0] = 1000, b.rect[1] = 1000, b.rect[2] = 1100, b.rect[3] = 1100;
  for (int i = 0; i < state.range(0); ++i) {
    mk_hseg(700 + 5 * i, 20, 1000, 5000, 3, -1, -1);
    sHseg& s = page->P()->hsegs[g_newidx];
    s.snk_actid = b.actid;
    s.labd = kLabdSrcBorder;
  }
  sort_hsegs(&gp_cm->dgrs[0]);
  for (auto _ : state) spread_dab_side(nullptr, 0, 3, 0);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SpreadDabSide)->Arg(25)->Arg(50)->Arg(100)->Complexity();

void BM_ToggleSelectInRect(benchmark::State& state) {
  auto page = MakePage();
  AddSegments(static_cast<int>(state.range(0)));
  RECT r{1000, 1000, 3000, 3000};
  for (auto _ : state) toggle_select_in_rect(1, 1, 1, 1, 1, &r);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ToggleSelectInRect)->Arg(2000)->Arg(20000)->Complexity();

void BM_RemoveLinkLoops(benchmark::State& state) {
  auto page = MakePage();
  AddSegments(static_cast<int>(state.range(0)));
  for (auto _ : state) remove_link_loops(nullptr);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoveLinkLoops)->Arg(2000)->Arg(20000)->Complexity();

void BM_NewDabAt(benchmark::State& state) {
  auto page = MakePage();
  AddBoxes(*page, static_cast<int>(state.range(0)) - 1);
  g_activid = -1;
  g_cutpaste = -1;
  for (auto _ : state) {
    const int b = new_dab_at(nullptr, 2000, 3800, 0, 0, -1);
    state.PauseTiming();
    // The new box out again: the boxes after it move back down.
    sPage* p = page->P();
    const int act = p->dabs[b].actid;
    for (int i = b; i + 1 < p->ndabs; ++i) p->dabs[i] = p->dabs[i + 1];
    p->ndabs -= 1;
    p->dabs[p->ndabs] = sDab{};
    zq_del_activ(page->model, act);
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NewDabAt)->Arg(500)->Arg(5000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
