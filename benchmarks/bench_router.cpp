// route_arrow between two neighbouring boxes on a page of 4,000 x 4,000
// units with n boxes (20 x 20, 40 apart) and 20,000 segments (5-unit pieces
// at random grid points, half horizontal). Each call sorts a rank table of
// every box slot (n log n) and its lane tests read one row's or column's
// segments through the page's index plus every box; the arrow it builds is
// taken away again outside the timing, so every call sees the same page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "benchmarks/box_page.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace {

constexpr int kSide = 4000;
constexpr int kSegments = 20000;

struct Page : pm::bench::BoxPage {
  int relink = -1;
};

std::unique_ptr<Page> MakePage(int boxes) {
  auto page = pm::bench::MakeBoxPage<Page>(kSide, kDiagContext, true);
  pm::bench::AddGridBoxes(*page, boxes, 95);
  const int link = new_link(page->Dgr(), -1);
  std::mt19937 rng(11);
  const int cells = kSide / 5 - 2;
  std::vector<std::pair<int, int>> hs, vs;
  for (int i = 0; i < kSegments; ++i) {
    const int a = static_cast<int>(rng() % cells) * 5, b = static_cast<int>(rng() % cells) * 5;
    (i % 2 ? hs : vs).push_back({a, b});
  }
  std::sort(hs.begin(), hs.end());
  std::sort(vs.begin(), vs.end());
  for (auto [a, b] : hs) {
    sHseg s{a, b, b + 5, 0, link, 0, 0, -1, -1, {0, 0}, 0, 1};
    add_hseg(page->Dgr(), &s);
  }
  for (auto [a, b] : vs) {
    sVseg s{a, b, b + 5, 0, link, 0, 0, -1, -1, {0, 0}, 0, 1};
    add_vseg(page->Dgr(), &s);
  }
  page->relink = new_link(page->Dgr(), -1);
  return page;
}

// Takes the routed arrow's segments off the page again.
void RemoveArrow(Page& page) {
  sPage* p = page.P();
  g_more = 1;  // no tunnel upkeep for these ends
  for (int i = p->nhsegs - 1; i >= 0; --i)
    if (p->hsegs[i].lnk == page.relink) del_hseg(page.Dgr(), i);
  for (int i = p->nvsegs - 1; i >= 0; --i)
    if (p->vsegs[i].lnk == page.relink) del_vseg(page.Dgr(), i);
  g_more = 0;
}

void BM_RouteBetweenNeighbours(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0));
  auto page = MakePage(boxes);
  // Two neighbours in the middle of the last full row of boxes.
  const int s = boxes - 95 - 48;
  const sDab& a = page->P()->dabs[s];
  const sDab& b = page->P()->dabs[s + 1];
  const int sx = a.rect[2], sy = a.rect[1] + 10, tx = b.rect[0], ty = b.rect[1] + 10;
  int built = 0;
  for (auto _ : state) {
    g_relink = page->relink;
    const int link = route_arrow(nullptr, s, 0, 5, s + 1, 0, 3, sx, sy, tx, ty, 1, 0);
    benchmark::DoNotOptimize(link);
    built += link >= 0;
    state.PauseTiming();
    RemoveArrow(*page);
    state.ResumeTiming();
  }
  if (built != static_cast<int>(state.iterations())) state.SkipWithError("an arrow was not built");
  state.SetComplexityN(boxes);
}
BENCHMARK(BM_RouteBetweenNeighbours)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
