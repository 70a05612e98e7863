// route_arrow from a segment of an existing arrow: a branch to a box's left
// side (route_hseg_to_left) and a join between two arrows
// (route_hseg_to_hseg), on a page of 4,000 x 4,000 units with 200 boxes
// and n other segments (5-unit pieces at random grid points, half
// horizontal). Each lane test reads one row's or column's segments through
// the page's index plus the boxes; the split walks the split arrow. The
// page is built again outside the timing before every call, so each call
// sees the same page.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "benchmarks/box_page.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/diagramwin/core/link_split.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace {

constexpr int kSide = 4000;
constexpr int kBoxes = 200;

using Page = pm::bench::BoxPage;

// Boxes 20 x 20 in a grid from (100,100), 40 apart; the other segments
// avoid the rows 2000..2100 where the stubs lie.
std::unique_ptr<Page> MakePage(int segments) {
  auto page = pm::bench::MakeBoxPage(kSide, kDiagContext, true);
  pm::bench::AddGridBoxes(*page, kBoxes, 20);
  sPage* p = page->P();
  const int link = new_link(page->Dgr(), -1);
  std::mt19937 rng(17);
  const int cells = kSide / 5 - 2;
  std::vector<std::pair<int, int>> hs, vs;
  while (static_cast<int>(hs.size() + vs.size()) < segments) {
    const int a = static_cast<int>(rng() % cells) * 5, b = static_cast<int>(rng() % cells) * 5;
    const bool h = (hs.size() + vs.size()) % 2;
    if ((h ? a : b) >= 1990 && (h ? a : b) <= 2110) continue;
    (h ? hs : vs).push_back({a, b});
  }
  // The tables are filled in one go and sorted once (with their row and
  // column indexes): inserting 20,000 segments one by one would cost more
  // than the calls measured.
  p->hsegs = static_cast<sHseg*>(farzrecalloc(p->hsegs, p->hsegslots, hs.size(), sizeof(sHseg)));
  p->hsegslots = static_cast<int>(hs.size());
  p->nhsegs = 0;
  for (auto [a, b] : hs)
    p->hsegs[p->nhsegs++] = sHseg{a, b, b + 5, 0, link, 0, 0, -1, -1, {0, 0}, 0, 1};
  p->vsegs = static_cast<sVseg*>(farzrecalloc(p->vsegs, p->vsegslots, vs.size(), sizeof(sVseg)));
  p->vsegslots = static_cast<int>(vs.size());
  p->nvsegs = 0;
  for (auto [a, b] : vs)
    p->vsegs[p->nvsegs++] = sVseg{a, b, b + 5, 0, link, 0, 0, -1, -1, {0, 0}, 0, 1};
  sort_hsegs(page->Dgr());
  sort_vsegs(page->Dgr());
  return page;
}

int HIndex(const sPage* p, int y, int x1) {
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].y == y && p->hsegs[i].x1 == x1) return i;
  return -1;
}

void ResetEnds() {
  g_netsource = g_netsink = -1;
  g_sourcestate = g_sinkstate = -1;
  g_borderlink = -1;
  g_relink = -1;
  pm::diagramwin::ResetPendingSplit();
}

// Branch off H(2000: 1500 -> 2500) at x 2000 to the left side of box 0 at
// (100,110): the box lies wholly left, so the lanes are searched.
void BM_BranchToABox(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  int built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = MakePage(segments);
    mk_hseg(2000, 1500, 2500, 0, 0, -1, -1);
    const int s = HIndex(page->P(), 2000, 1500);
    ResetEnds();
    state.ResumeTiming();
    const int link = route_arrow(nullptr, s, 1, -1, 0, 0, 3, 2000, 2000, 100, 110, 1, 0);
    benchmark::DoNotOptimize(link);
    built += link >= 0;
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  if (built != static_cast<int>(state.iterations())) state.SkipWithError("no arrow was built");
  state.SetComplexityN(segments);
}
BENCHMARK(BM_BranchToABox)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A connector between H(2000: 1500 -> 1800) and H(2100: 2200 -> 2500).
void BM_JoinTwoArrows(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  int built = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = MakePage(segments);
    mk_hseg(2000, 1500, 1800, 0, 0, -1, -1);
    mk_hseg(2100, 2200, 2500, 0, 0, -1, -1);
    const int s = HIndex(page->P(), 2000, 1500), t = HIndex(page->P(), 2100, 2200);
    ResetEnds();
    state.ResumeTiming();
    const int link = route_arrow(nullptr, s, 1, -1, t, 1, -1, 1600, 2000, 2300, 2100, 1, 0);
    benchmark::DoNotOptimize(link);
    built += link >= 0;
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  if (built != static_cast<int>(state.iterations())) state.SkipWithError("no arrow was built");
  state.SetComplexityN(segments);
}
BENCHMARK(BM_JoinTwoArrows)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
