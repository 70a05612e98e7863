// route_arrow as the arrow tool uses it, filling a DFD page: boxes of
// 120 x 80 in a grid at a pitch of 240 x 200 from (100, 100), and arrows
// from the right side of one box to the left side of another, both picked
// by a seeded generator. One iteration builds every arrow of the scene on
// a fresh page; after the last iteration the page's quality is reported:
// total length, bends, crossings between arrows, arrows with a piece inside
// a box, arrows that share a lane on the page's edge with another one,
// arrows that run along a stretch of another arrow's line and the longest
// such shared stretch. BM_GridSceneFloor is the floor beside it: the
// least any router does per arrow, one test of its two end runs against
// every box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "benchmarks/box_page.h"
#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/segstore.h"

namespace {

constexpr int kW = 120, kH = 80, kPitchX = 240, kPitchY = 200;

struct Scene {
  std::unique_ptr<pm::bench::BoxPage> page;
  int side = 0;
};

int PerRow(int boxes) { return std::max(3, static_cast<int>(std::ceil(std::sqrt(boxes)))); }

Scene MakeScene(int boxes) {
  const int per_row = PerRow(boxes), rows = (boxes + per_row - 1) / per_row;
  Scene s;
  s.side = std::max(per_row * kPitchX, rows * kPitchY) + 200;
  s.page = pm::bench::MakeBoxPage(s.side, kDiagContext, true);
  sPage* p = s.page->P();
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, boxes, sizeof(sDab)));
  p->dabslots = boxes;
  for (int i = 0; i < boxes; ++i) {
    sDab& b = p->dabs[i];
    b = sDab{};
    b.inuse = 1;
    b.actid = new_activ(s.page->model);
    b.boxnum = i;
    const int x = 100 + kPitchX * (i % per_row), y = 100 + kPitchY * (i / per_row);
    b.rect[0] = x, b.rect[1] = y, b.rect[2] = x + kW, b.rect[3] = y + kH;
  }
  p->ndabs = boxes;
  return s;
}

// Builds the scene's arrows; answers how many the router refused.
int RouteAll(Scene& s, int boxes, int arrows) {
  std::mt19937 rng(20261228);
  int refused = 0;
  for (int i = 0; i < arrows; ++i) {
    const int a = static_cast<int>(rng() % boxes);
    int b = static_cast<int>(rng() % (boxes - 1));
    if (b >= a) ++b;
    const sDab& sa = s.page->P()->dabs[a];
    const sDab& sb = s.page->P()->dabs[b];
    const int sx = sa.rect[2], sy = (sa.rect[1] + sa.rect[3]) / 2;
    const int tx = sb.rect[0], ty = (sb.rect[1] + sb.rect[3]) / 2;
    g_relink = -1;
    const int link = route_arrow(nullptr, a, 0, 5, b, 0, 3, sx, sy, tx, ty, 1, 0);
    if (link < 0) {
      ++refused;
      continue;
    }
    heal_segs(nullptr);
  }
  return refused;
}

struct Quality {
  double length = 0, bends = 0, crossings = 0, in_box = 0, edge_shared = 0;
  double shared = 0, longest_shared = 0;
};

Quality Measure(Scene& s) {
  const sPage* p = s.page->P();
  Quality q;
  std::map<int, int> segs_of_link;
  std::set<int> in_box, edge_shared;
  const int edge_x = (p->xcells - 1) * 5, edge_y = (p->ycells - 1) * 5;
  auto inside = [&](bool h, int fixed, int a, int b) {
    const int lo = std::min(a, b), hi = std::max(a, b);
    for (int i = 0; i < p->dabslots; ++i) {
      const sDab& d = p->dabs[i];
      if (!d.inuse) continue;
      const int al = h ? d.rect[0] : d.rect[1], ah = h ? d.rect[2] : d.rect[3];
      const int cl = h ? d.rect[1] : d.rect[0], ch = h ? d.rect[3] : d.rect[2];
      if (cl < fixed && fixed < ch && lo < ah && al < hi) return true;
    }
    return false;
  };
  for (int i = 0; i < p->nhsegs; ++i) {
    const sHseg& h = p->hsegs[i];
    if (!h.live) continue;
    q.length += std::abs(h.x2 - h.x1);
    ++segs_of_link[h.lnk];
    if (inside(true, h.y, h.x1, h.x2)) in_box.insert(h.lnk);
  }
  for (int i = 0; i < p->nvsegs; ++i) {
    const sVseg& v = p->vsegs[i];
    if (!v.live) continue;
    q.length += std::abs(v.y2 - v.y1);
    ++segs_of_link[v.lnk];
    if (inside(false, v.x, v.y1, v.y2)) in_box.insert(v.lnk);
  }
  for (auto [link, n] : segs_of_link) q.bends += n - 1;
  for (int i = 0; i < p->nhsegs; ++i) {
    const sHseg& h = p->hsegs[i];
    const int hl = std::min(h.x1, h.x2), hh = std::max(h.x1, h.x2);
    for (int j = 0; j < p->nvsegs; ++j) {
      const sVseg& v = p->vsegs[j];
      if (v.lnk == h.lnk || !h.live || !v.live) continue;
      const int vl = std::min(v.y1, v.y2), vh = std::max(v.y1, v.y2);
      if (hl < v.x && v.x < hh && vl < h.y && h.y < vh) ++q.crossings;
    }
  }
  // Lanes on the page's edge (or beyond it) that more than one arrow uses
  // over a common stretch.
  auto edge_pairs = [&](auto* segs, int n, auto fixed_of, auto lo_of, auto hi_of, int edge) {
    for (int i = 0; i < n; ++i) {
      const int fi = fixed_of(segs[i]);
      if (fi > 0 && fi < edge) continue;
      for (int j = i + 1; j < n && fixed_of(segs[j]) == fi; ++j)
        if (segs[j].lnk != segs[i].lnk && lo_of(segs[j]) < hi_of(segs[i]) &&
            lo_of(segs[i]) < hi_of(segs[j])) {
          edge_shared.insert(segs[i].lnk);
          edge_shared.insert(segs[j].lnk);
        }
    }
  };
  edge_pairs(
      p->vsegs, p->nvsegs, [](const sVseg& v) { return v.x; },
      [](const sVseg& v) { return std::min(v.y1, v.y2); },
      [](const sVseg& v) { return std::max(v.y1, v.y2); }, edge_x);
  edge_pairs(
      p->hsegs, p->nhsegs, [](const sHseg& h) { return h.y; },
      [](const sHseg& h) { return std::min(h.x1, h.x2); },
      [](const sHseg& h) { return std::max(h.x1, h.x2); }, edge_y);
  // Stretches of one line that two arrows both run along.
  std::set<int> shared;
  int longest = 0;
  auto shared_pairs = [&](auto* segs, int n, auto fixed_of, auto lo_of, auto hi_of) {
    for (int i = 0; i < n; ++i) {
      if (!segs[i].live) continue;
      for (int j = i + 1; j < n && fixed_of(segs[j]) == fixed_of(segs[i]); ++j) {
        if (!segs[j].live || segs[j].lnk == segs[i].lnk) continue;
        const int over =
            std::min(hi_of(segs[i]), hi_of(segs[j])) - std::max(lo_of(segs[i]), lo_of(segs[j]));
        if (over <= 0) continue;
        shared.insert(segs[i].lnk);
        shared.insert(segs[j].lnk);
        longest = std::max(longest, over);
      }
    }
  };
  shared_pairs(
      p->vsegs, p->nvsegs, [](const sVseg& v) { return v.x; },
      [](const sVseg& v) { return std::min(v.y1, v.y2); },
      [](const sVseg& v) { return std::max(v.y1, v.y2); });
  shared_pairs(
      p->hsegs, p->nhsegs, [](const sHseg& h) { return h.y; },
      [](const sHseg& h) { return std::min(h.x1, h.x2); },
      [](const sHseg& h) { return std::max(h.x1, h.x2); });
  q.shared = static_cast<double>(shared.size());
  q.longest_shared = longest;
  q.in_box = static_cast<double>(in_box.size());
  q.edge_shared = static_cast<double>(edge_shared.size());
  return q;
}

void BM_RouteGridScene(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0)), arrows = static_cast<int>(state.range(1));
  Quality q;
  int refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Scene s = MakeScene(boxes);
    state.ResumeTiming();
    refused = RouteAll(s, boxes, arrows);
    state.PauseTiming();
    q = Measure(s);
    s.page.reset();
    state.ResumeTiming();
  }
  state.counters["length"] = q.length;
  state.counters["bends"] = q.bends;
  state.counters["crossings"] = q.crossings;
  state.counters["in_box"] = q.in_box;
  state.counters["edge_shared"] = q.edge_shared;
  state.counters["shared"] = q.shared;
  state.counters["longest_shared"] = q.longest_shared;
  state.counters["refused"] = refused;
}

// The floor: per arrow of the scene, its run out of the source side and its
// run into the sink side tested against every box, with nothing built.
void BM_GridSceneFloor(benchmark::State& state) {
  const int boxes = static_cast<int>(state.range(0)), arrows = static_cast<int>(state.range(1));
  Scene s = MakeScene(boxes);
  const sPage* p = s.page->P();
  for (auto _ : state) {
    std::mt19937 rng(20261228);
    int hits = 0;
    for (int i = 0; i < arrows; ++i) {
      const int a = static_cast<int>(rng() % boxes);
      int b = static_cast<int>(rng() % (boxes - 1));
      if (b >= a) ++b;
      const int sy = (p->dabs[a].rect[1] + p->dabs[a].rect[3]) / 2;
      const int ty = (p->dabs[b].rect[1] + p->dabs[b].rect[3]) / 2;
      for (int k = 0; k < p->dabslots; ++k) {
        const sDab& d = p->dabs[k];
        hits += (d.rect[1] - 5 <= sy && sy <= d.rect[3] + 5) +
                (d.rect[1] - 5 <= ty && ty <= d.rect[3] + 5);
      }
    }
    benchmark::DoNotOptimize(hits);
  }
}
// Figures come from a release build; sanitised test builds run the two
// small scenes as a smoke test.
#ifdef NDEBUG
BENCHMARK(BM_RouteGridScene)
    ->Args({8, 60})
    ->Args({30, 150})
    ->Args({100, 500})
    ->Args({500, 2000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSceneFloor)
    ->Args({8, 60})
    ->Args({30, 150})
    ->Args({100, 500})
    ->Args({500, 2000})
    ->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_RouteGridScene)->Args({8, 60})->Args({30, 150})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSceneFloor)->Args({8, 60})->Unit(benchmark::kMillisecond);
#endif

}  // namespace
