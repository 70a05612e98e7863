// Every pair of box sides, with the sink box in several places around the
// source box: whatever route a case picks, the arrow is one unbroken chain
// from the source end point to the sink end point, starting on the source
// side and ending on the sink side, with orders only at its two outer ends.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/tests/router_fixture.h"
#include "procdata/geometry/heal.h"

namespace pm::test {
namespace {

class RoutePathsTest : public RouterPageTest {
 protected:
  // The point of a side of a box in the middle of the side.
  static void SidePoint(const int* r, int side, int* x, int* y) {
    *x = side == 3 ? r[0] : side == 5 ? r[2] : (r[0] + r[2]) / 2;
    *y = side == 4 ? r[1] : side == 6 ? r[3] : (r[1] + r[3]) / 2;
  }

  // The link's segments walked from the source point; fails when they do
  // not form one chain ending at the sink point.
  void ExpectChain(int link) {
    std::vector<SegRow> segs = Segs(link);
    ASSERT_FALSE(segs.empty());
    int x = s_sourcex, y = s_sourcey;
    std::vector<bool> used(segs.size(), false);
    for (std::size_t step = 0; step < segs.size(); ++step) {
      int pick = -1;
      for (std::size_t i = 0; i < segs.size(); ++i) {
        const SegRow& s = segs[i];
        const int sx = s.dir == 'H' ? s.e1 : s.fixed, sy = s.dir == 'H' ? s.fixed : s.e1;
        if (used[i] || sx != x || sy != y) continue;
        if (pick < 0 || s.e1 == s.e2) pick = static_cast<int>(i);
      }
      ASSERT_GE(pick, 0) << "no segment starts at " << x << "," << y;
      used[pick] = true;
      const SegRow& s = segs[pick];
      (s.dir == 'H' ? x : y) = s.e2;
      const bool first = step == 0, last = step + 1 == segs.size();
      EXPECT_EQ(s.o1 != 0, first) << s;
      EXPECT_EQ(s.o2 != 0, last) << s;
    }
    EXPECT_EQ(x, s_sinkx);
    EXPECT_EQ(y, s_sinky);
  }
};

TEST_F(RoutePathsTest, EveryPairOfSidesGivesOneChainBetweenTheEndPoints) {
  // The sink box's top-left corner; the source box is (400,250,500,310).
  const int places[][2] = {{700, 500}, {100, 50}, {700, 250}, {420, 450}, {100, 250}, {430, 80}};
  for (const BYTE meth : {kMethIdef0, kMethDfd}) {
    for (const auto& at : places) {
      for (int sside = 3; sside <= 6; ++sside) {
        for (int kside = 3; kside <= 6; ++kside) {
          SCOPED_TRACE(testing::Message() << "kind " << int{meth} << " sink at " << at[0] << ","
                                          << at[1] << " sides " << sside << "->" << kside);
          NewPage(meth);
          next_box_ = 0;
          Box(400, 250, 500, 310);
          Box(at[0], at[1], at[0] + 100, at[1] + 60);
          int sx = 0, sy = 0, tx = 0, ty = 0;
          SidePoint(page()->dabs[0].rect, sside, &sx, &sy);
          SidePoint(page()->dabs[1].rect, kside, &tx, &ty);
          platform::ScopedService<platform::ScriptedMessageBox> box;
          box->Answer(IDOK);
          const int link = RouteBoxes(0, sside, sx, sy, 1, kside, tx, ty);
          if (link < 0) {
            // Only the last chance may build nothing, and only on IDEF0 from
            // a left or top side (or into a right side).
            EXPECT_EQ(meth, kMethIdef0);
            EXPECT_EQ(box->Calls().size(), 1u);
            continue;
          }
          ExpectChain(link);
        }
      }
    }
  }
}

// Pages filled like the grid benchmark's scenes: boxes in a grid and
// seeded arrows from right sides to left sides (or between another pair of
// sides), many of which find no path of the case shapes. Every arrow is
// routed and no piece of one lies inside a box; from right to left on the
// two small pages no two arrows run along a common stretch of a lane, on
// the crowded one no common stretch is longer than two grid pitches.
struct GridScene {
  int boxes, arrows, longest_shared;
  int sside = 5, kside = 3;
};
class GridSceneTest : public RoutePathsTest, public testing::WithParamInterface<GridScene> {};

TEST_P(GridSceneTest, EveryArrowClearOfBoxesAndOfEachOther) {
  const GridScene scene = GetParam();
  const int per_row = std::max(3, static_cast<int>(std::ceil(std::sqrt(scene.boxes))));
  const int rows = (scene.boxes + per_row - 1) / per_row;
  g_aawdt = std::max(per_row * 240, rows * 200) + 200;
  g_aahgt = g_aawdt;
  NewPage(kMethDfd);
  next_box_ = 0;
  for (int i = 0; i < scene.boxes; ++i) {
    const int x = 100 + 240 * (i % per_row), y = 100 + 200 * (i / per_row);
    Box(x, y, x + 120, y + 80);
  }
  std::mt19937 rng(20261228);
  for (int i = 0; i < scene.arrows; ++i) {
    const int a = static_cast<int>(rng() % scene.boxes);
    int b = static_cast<int>(rng() % (scene.boxes - 1));
    if (b >= a) ++b;
    const int* ra = page()->dabs[a].rect;
    const int* rb = page()->dabs[b].rect;
    g_relink = -1;
    int sx = 0, sy = 0, tx = 0, ty = 0;
    SidePoint(ra, scene.sside, &sx, &sy);
    SidePoint(rb, scene.kside, &tx, &ty);
    ASSERT_GE(RouteBoxes(a, scene.sside, sx, sy, b, scene.kside, tx, ty), 0) << "arrow " << i;
    heal_segs(nullptr);
  }
  const sPage* p = page();
  struct Piece {
    bool h;
    int fixed, lo, hi, link;
  };
  std::vector<Piece> pieces;
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].live)
      pieces.push_back({true, p->hsegs[i].y, std::min(p->hsegs[i].x1, p->hsegs[i].x2),
                        std::max(p->hsegs[i].x1, p->hsegs[i].x2), p->hsegs[i].lnk});
  for (int i = 0; i < p->nvsegs; ++i)
    if (p->vsegs[i].live)
      pieces.push_back({false, p->vsegs[i].x, std::min(p->vsegs[i].y1, p->vsegs[i].y2),
                        std::max(p->vsegs[i].y1, p->vsegs[i].y2), p->vsegs[i].lnk});
  for (const Piece& s : pieces) {
    for (int b = 0; b < scene.boxes; ++b) {
      const int* r = p->dabs[b].rect;
      const bool inside = s.h ? r[1] < s.fixed && s.fixed < r[3] && s.lo < r[2] && r[0] < s.hi
                              : r[0] < s.fixed && s.fixed < r[2] && s.lo < r[3] && r[1] < s.hi;
      EXPECT_FALSE(inside) << (s.h ? 'H' : 'V') << s.fixed << ":" << s.lo << "-" << s.hi
                           << " of link " << s.link << " inside box " << b;
    }
    for (const Piece& o : pieces)
      if (&o != &s && o.h == s.h && o.fixed == s.fixed && o.link != s.link) {
        EXPECT_LE(std::min(s.hi, o.hi) - std::max(s.lo, o.lo), scene.longest_shared)
            << "links " << s.link << " and " << o.link << " share line " << s.fixed;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, GridSceneTest,
    testing::Values(GridScene{8, 60, 0}, GridScene{30, 150, 0}, GridScene{100, 500, 480},
                    // Other pairs of sides: clear of
                    // the boxes, shares as the cases
                    // leave them.
                    GridScene{30, 150, 480, 3, 5}, GridScene{30, 150, 480, 6, 4},
                    GridScene{30, 150, 480, 5, 4}, GridScene{30, 150, 480, 5, 5}));

}  // namespace
}  // namespace pm::test
