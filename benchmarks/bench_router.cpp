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

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  char folder[] = "/tmp/bench_router_XXXXXX";
  if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
}

struct Page {
  sModel* model = nullptr;
  _sCww ww{};
  int relink = -1;
  sDiagr* Dgr() { return &model->dgrs[0]; }
  sPage* P() { return model->dgrs[0].page; }
  ~Page() {
    g_cww = nullptr;
    g_relink = -1;
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
};

std::unique_ptr<Page> MakePage(int boxes) {
  UseOwnSettingsFolder();
  pm::procdata::InstallHeapHooks();
  auto page = std::make_unique<Page>();
  g_aawdt = g_skwdt = kSide;
  g_aahgt = g_skhgt = kSide;
  new_base_model(1, kMethDfd, 0);
  page->model = gp_cm;
  g_parentid = g_parentdiagid = -1;
  new_base_diag(gp_cm, kDiagContext, 0, kMethDfd);
  page->ww.page = page->P();
  page->ww.model = gp_cm;
  page->ww.dgrs = gp_cm->dgrs;
  page->ww.dgrid = 0;
  g_cww = &page->ww;
  g_xborder = g_yborder = kSide - 30;
  sPage* p = page->P();
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, boxes, sizeof(sDab)));
  p->dabslots = boxes;
  for (int i = 0; i < boxes; ++i) {
    const int act = new_activ(gp_cm);
    sDab& b = p->dabs[i];
    b = sDab{};
    b.inuse = 1;
    b.actid = act;
    const int x = 100 + 40 * (i % 95), y = 100 + 40 * (i / 95);
    b.rect[0] = x, b.rect[1] = y, b.rect[2] = x + 20, b.rect[3] = y + 20;
  }
  p->ndabs = boxes;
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
