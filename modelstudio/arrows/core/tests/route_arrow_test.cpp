// The router end to end on a 209 x 129 page: end orders from the boxes'
// ranks, the box-to-box cases' paths, the last chance and the failures.
#include "modelstudio/arrows/core/route_arrow.h"

#include <gmock/gmock.h>

#include "modelstudio/arrows/core/route_cases.h"
#include "modelstudio/arrows/core/tests/router_fixture.h"

namespace pm::test {
namespace {

using ::testing::ElementsAre;

class RouteArrowTest : public RouterPageTest {};

// The first and the last segment's outer orders of the only arrow built.
std::pair<int, int> OuterOrders(const std::vector<SegRow>& segs) {
  int so = 0, ko = 0;
  for (const SegRow& s : segs) {
    if (s.o1 != 0) so = s.o1;
    if (s.o2 != 0) ko = s.o2;
  }
  return {so, ko};
}

struct OrderCase {
  const char* name;
  int sbox, skind, sside, kidx, kkind, kside;
  int sx, sy, tx, ty;
  int srcorder, sinkorder;
};

// Boxes 0, 1, 2 side by side: centres 152, 352, 552.
const OrderCase kOrderCases[] = {
    {"RightToLeftTwoRanksRight", 0, 0, 5, 2, 0, 3, 200, 130, 500, 130, 19996, 4998},
    {"RightToLeftOneRankLeft", 1, 0, 5, 0, 0, 3, 400, 130, 100, 130, 29999, 9999},
    {"RightToTopOfBoxBeyondTheCount", 0, 0, 5, 7, 0, 4, 200, 130, 250, 300, 1, 10000},
    {"RightSideToRightBorder", 0, 0, 5, 25, 25, 25, 200, 130, 1012, 130, 5000, 5000},
    {"LeftBorderToLeftSide", 23, 23, 23, 1, 0, 3, 22, 130, 300, 130, 5000, 5000},
};

class EndOrders : public RouteArrowTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EndOrders, OuterEndsCarryTheRankOrders) {
  const OrderCase& c = GetParam();
  NewPage(kMethDfd);
  Box(100, 100, 200, 160);
  Box(300, 100, 400, 160);
  Box(500, 100, 600, 160);
  const int link =
      route(c.sbox, c.skind, c.sside, c.kidx, c.kkind, c.kside, c.sx, c.sy, c.tx, c.ty);
  ASSERT_GE(link, 0);
  EXPECT_EQ(OuterOrders(Segs(link)), std::make_pair(c.srcorder, c.sinkorder));
  EXPECT_EQ(s_sourcetype, -1);
  EXPECT_EQ(s_sinktype, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndOrders, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RouteArrowTest, BorderEndsAreMarkedAtTheBorder) {
  NewPage(kMethDfd);
  Box(100, 100, 200, 160);
  const int link = route(0, 0, 5, 25, 25, 25, 200, 130, 1012, 130);
  EXPECT_THAT(Segs(link), ElementsAre(H(130, 200, 1015, 5000, 5000, 0, -1, 0x40)));
}

TEST_F(RouteArrowTest, ArrowTypeFromLinkKeepsAllSetTypeBits) {
  sNlink link{};
  g_arrtyp = 0x50;
  link.lkflags = 0xF3;
  set_arrtyp_from_link(&link);
  EXPECT_EQ(g_arrtyp, 0x50);
  link.lkflags = 0x23;
  set_arrtyp_from_link(&link);
  EXPECT_EQ(g_arrtyp, 0x20);
}

// DFD: S (100,40,200,100), K (300,160,400,220), bottom (150,100) to top
// (350,160).
TEST_F(RouteArrowTest, BottomToTopRunsOnTheMiddleRow) {
  NewPage(kMethDfd);
  Box(100, 40, 200, 100);
  Box(300, 160, 400, 220);
  const int link = RouteBoxes(0, 6, 150, 100, 1, 4, 350, 160);
  EXPECT_EQ(Sorted(Segs(link)), Sorted({V(150, 100, 130, 19998, 0, 0, -1), H(130, 150, 350),
                                        V(350, 130, 160, 0, 1, -1, 1)}));
}

TEST_F(RouteArrowTest, BottomToTopMiddleRowAlternatesAroundTheMiddle) {
  NewPage(kMethDfd);
  Box(100, 40, 200, 100);
  Box(300, 160, 400, 220);
  Blocker(true, 130, 140, 360);
  Blocker(true, 135, 140, 360);
  const int link = RouteBoxes(0, 6, 150, 100, 1, 4, 350, 160);
  EXPECT_EQ(Sorted(Path(link)),
            Sorted({V(150, 100, 125, 19998, 0), H(125, 150, 350), V(350, 125, 160, 0, 1)}));
}

TEST_F(RouteArrowTest, BottomToTopAroundWhenTheSinkTopIsOnlyTenBelow) {
  NewPage(kMethDfd);
  Box(100, 40, 200, 100);
  Box(300, 110, 400, 170);
  const int link = RouteBoxes(0, 6, 150, 100, 1, 4, 350, 110);
  // Beside the sink (its top is below the source point): the first row
  // starts 10 above the sink's bottom and is pushed below the sink.
  EXPECT_EQ(Sorted(Path(link)), Sorted({V(150, 100, 180, 19998, 0), H(180, 150, 410),
                                        V(410, 180, 95), H(95, 410, 350), V(350, 95, 110, 0, 1)}));
}

// IDEF0: S (100,100,200,160), K (300,100,400,160), right (200,120) to left
// (300,140), three times.
TEST_F(RouteArrowTest, RightToLeftJogsMoveToFreeColumnsAroundTheMiddle) {
  NewPage(kMethIdef0);
  Box(100, 100, 200, 160);
  Box(300, 100, 400, 160);
  const int first = RouteBoxes(0, 5, 200, 120, 1, 3, 300, 140);
  const int second = RouteBoxes(0, 5, 200, 120, 1, 3, 300, 140);
  const int third = RouteBoxes(0, 5, 200, 120, 1, 3, 300, 140);
  EXPECT_EQ(Sorted(Path(first)),
            Sorted({H(120, 200, 250, 19999, 0), V(250, 120, 140), H(140, 250, 300, 0, 4999)}));
  EXPECT_EQ(Sorted(Path(second)),
            Sorted({H(125, 200, 255, 19999, 0), V(255, 125, 145), H(145, 255, 300, 0, 4999)}));
  EXPECT_EQ(Sorted(Path(third)),
            Sorted({H(115, 200, 245, 19999, 0), V(245, 115, 135), H(135, 245, 300, 0, 4999)}));
}

TEST_F(RouteArrowTest, RightToLeftSinkFifteenRightJogsInTheGap) {
  NewPage(kMethIdef0);
  Box(100, 100, 200, 160);
  Box(215, 100, 315, 160);
  const int link = RouteBoxes(0, 5, 200, 120, 1, 3, 215, 140);
  // Not the direct jog (the gap is only 15), and not the detour whose last
  // run would come back through the source box from its left: no detour
  // keeps out of the boxes, so the last chance jogs in the gap.
  EXPECT_EQ(Sorted(Path(link)),
            Sorted({H(120, 200, 205, 19999, 0), V(205, 120, 140), H(140, 205, 215, 0, 4999)}));
}

// The smallest page: a DFD with a 3 x 3 grid of 120 x 80 boxes at a
// pitch of 240 x 200 from (100, 100).
class RouteGridTest : public RouteArrowTest {
 protected:
  void Grid() {
    NewPage(kMethDfd);
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        Box(100 + 240 * col, 100 + 200 * row, 220 + 240 * col, 180 + 200 * row);
  }
  // The boxes a segment runs through (not along an edge, not ending on it).
  std::vector<int> BoxesEntered(const std::vector<SegRow>& segs) const {
    std::vector<int> out;
    for (const SegRow& s : segs) {
      const bool h = s.dir == 'H';
      const int lo = std::min(s.e1, s.e2), hi = std::max(s.e1, s.e2);
      for (int b = 0; b < page()->dabslots; ++b) {
        const int* r = page()->dabs[b].rect;
        const int al = h ? r[0] : r[1], ah = h ? r[2] : r[3], cl = h ? r[1] : r[0],
                  ch = h ? r[3] : r[2];
        if (cl < s.fixed && s.fixed < ch && lo < ah && al < hi) out.push_back(b);
      }
    }
    return out;
  }
};

TEST_F(RouteGridTest, RightToLeftUpAcrossTheGridEntersNoBox) {
  Grid();
  // Bottom left (box 6) right side at y 540 to top right (box 2) left side at y 140: the
  // direct jog would need a first run past the bottom middle box and a last
  // one past the top middle box; the detour passes under the sink's row.
  const int link = RouteBoxes(6, 5, 220, 540, 2, 3, 580, 140);
  const std::vector<SegRow> path = Path(link);
  EXPECT_THAT(BoxesEntered(path), ::testing::IsEmpty());
  EXPECT_EQ(Sorted(path), Sorted({H(540, 220, 230, 19990, 0), V(230, 540, 190), H(190, 230, 565),
                                  V(565, 190, 140), H(140, 565, 580, 0, 4996)}));
}

TEST_F(RouteGridTest, RightToLeftAlongARowGoesRoundTheBoxBetween) {
  Grid();
  // Top left to top right: the box between them blocks the straight run,
  // so the middle run passes in the gap below the row.
  const int link = RouteBoxes(0, 5, 220, 140, 2, 3, 580, 140);
  const std::vector<SegRow> path = Path(link);
  EXPECT_THAT(BoxesEntered(path), ::testing::IsEmpty());
  EXPECT_EQ(path.size(), 5u);
}

TEST_F(RouteGridTest, EveryArrowBetweenGridBoxesKeepsOutOfTheBoxes) {
  Grid();
  // Every right side to every other box's left side, one after another.
  for (int a = 0; a < 9; ++a)
    for (int b = 0; b < 9; ++b) {
      if (a == b) continue;
      SCOPED_TRACE(testing::Message() << a << " to " << b);
      const int* s = page()->dabs[a].rect;
      const int* k = page()->dabs[b].rect;
      const int link = RouteBoxes(a, 5, s[2], s[1] + 40, b, 3, k[0], k[1] + 40);
      ASSERT_GE(link, 0);
      EXPECT_THAT(BoxesEntered(Path(link)), ::testing::IsEmpty());
    }
  // No two arrows share a stretch of one lane.
  const std::vector<SegRow> all = Segs();
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const SegRow &u = all[i], &v = all[j];
      if (u.dir != v.dir || u.fixed != v.fixed) continue;
      EXPECT_FALSE(std::max(std::min(u.e1, u.e2), std::min(v.e1, v.e2)) <
                   std::min(std::max(u.e1, u.e2), std::max(v.e1, v.e2)))
          << u << " and " << v;
    }
}

TEST_F(RouteArrowTest, LastChanceJogsOfTwoArrowsTakeTwoLanes) {
  NewPage(kMethIdef0);
  Box(100, 100, 200, 160);
  Box(215, 100, 315, 160);
  const int first = RouteBoxes(0, 5, 200, 120, 1, 3, 215, 140);
  const int second = RouteBoxes(0, 5, 200, 125, 1, 3, 215, 145);
  auto jog = [&](int link) {
    for (const SegRow& s : Path(link))
      if (s.dir == 'V') return s.fixed;
    return -1;
  };
  EXPECT_EQ(jog(first), 205);
  EXPECT_EQ(jog(second), 210);
}

// S (300,300,400,360), K (100,100,200,160), right (400,330) to left (100,130).
TEST_F(RouteArrowTest, RightToLeftUpAndLeftPassesBetweenTheBoxesOnDfd) {
  NewPage(kMethDfd);
  Box(300, 300, 400, 360);
  Box(100, 100, 200, 160);
  const int link = RouteBoxes(0, 5, 400, 330, 1, 3, 100, 130);
  EXPECT_EQ(Sorted(Path(link)),
            Sorted({H(330, 400, 410, 29999, 0), V(410, 330, 170), H(170, 410, 85), V(85, 170, 130),
                    H(130, 85, 100, 0, 9999)}));
}

TEST_F(RouteArrowTest, RightToLeftUpAndLeftPassesBelowBothOnIdef0) {
  NewPage(kMethIdef0);
  Box(300, 300, 400, 360);
  Box(100, 100, 200, 160);
  const int link = RouteBoxes(0, 5, 400, 330, 1, 3, 100, 130);
  EXPECT_EQ(Sorted(Path(link)),
            Sorted({H(330, 400, 410, 29999, 0), V(410, 330, 375), H(375, 410, 85), V(85, 375, 130),
                    H(130, 85, 100, 0, 9999)}));
}

// S right edge 100, K left edge 130 or 131; the elbow is blocked.
TEST_F(RouteArrowTest, BottomToLeftBesideOrBetweenByTheGap) {
  struct Case {
    int kleft;
    std::vector<SegRow> path;
  };
  const Case cases[] = {
      {130,
       {V(70, 160, 170, 19999, 0), H(170, 70, 115), V(115, 170, 230), H(230, 115, 130, 0, 4999)}},
      {131,
       {V(70, 160, 170, 19999, 0), H(170, 70, 110), V(110, 170, 230), H(230, 110, 130, 0, 4999)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kleft);
    NewPage(kMethDfd);
    next_box_ = 0;
    Box(40, 100, 100, 160);
    Box(c.kleft, 200, c.kleft + 100, 260);
    Blocker(false, 70, 180, 200);  // blocks the elbow's first run
    const int link = RouteBoxes(0, 6, 70, 160, 1, 3, 130, 230);
    EXPECT_EQ(Sorted(Path(link)), Sorted(c.path));
  }
}

// Left to left, the boxes apart vertically: the U's column.
TEST_F(RouteArrowTest, LeftToLeftColumnBesideTheFurtherLeftBox) {
  struct Case {
    int kleft, column;
  };
  for (const Case c : {Case{200, 90}, Case{80, 65}}) {
    SCOPED_TRACE(c.kleft);
    NewPage(kMethDfd);
    next_box_ = 0;
    Box(100, 100, 200, 160);
    Box(c.kleft, 300, c.kleft + 100, 360);
    const int link = RouteBoxes(0, 3, 100, 130, 1, 3, c.kleft, 330);
    const std::vector<SegRow> segs = Path(link);
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(Sorted(segs)[2], V(c.column, 130, 330));
  }
}

// A lane that a box keeps blocked for m columns settles on pass m + 1; the
// 5,001st pass never builds.
// The U's column starts at 290 and moves left by 5 while the wide box
// (grown by 5) covers it: past 5,000 passes the search gives up, and a
// free column off the page does not count as a column either.
TEST_F(RouteArrowTest, LaneSearchTakesNoLaneOffThePageNorPastFiveThousandPasses) {
  for (const int blocked : {10, 59, 4999, 5000}) {
    SCOPED_TRACE(blocked);
    NewPage(kMethDfd);
    next_box_ = 0;
    Box(300, 100, 400, 160);
    Box(400, 300, 500, 360);
    Box(295 - 5 * (blocked - 1), 120, 285, 340);
    s_sourcex = 300, s_sourcey = 130, s_sinkx = 400, s_sinky = 330;
    g_made = 0;
    const int link = route_left_to_left(g_cww, 30001, 10000, 0, 1, -1, -1);
    // The wide box ends at 250 or at 5 on the page; after 59 columns the first free
    // one would be -5.
    if (blocked < 59) {
      EXPECT_GE(link, 0);
      EXPECT_EQ(g_made, 1);
    } else {
      EXPECT_EQ(link, -1);
      EXPECT_EQ(g_made, 0);
      EXPECT_TRUE(Segs().empty());
    }
  }
}

// Top side (150,200) of (100,200,200,260) to the right border at (1012,400).
TEST_F(RouteArrowTest, LastChanceTopSideToRightBorderRunsAboveTheBoxOnDfd) {
  NewPage(kMethDfd);
  Box(100, 200, 200, 260);
  platform::ScopedService<platform::ScriptedMessageBox> box;
  const int link = route(0, 0, 4, 25, 25, 25, 150, 200, 1012, 400);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Segs(link), std::vector<SegRow>({H(190, 150, 1015, 0, 5000, -1, -1, 0x40),
                                             V(150, 200, 190, 5000, 0, 0, -1, 0)}));
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(RouteArrowTest, LastChanceFailureIsShownAndChangesNothingOnIdef0) {
  NewPage(kMethIdef0);
  Box(100, 200, 200, 260);
  const BYTE inuse = m_->dgrs[0].inuse;
  platform::ScopedService<platform::ScriptedMessageBox> box;
  box->Answer(IDOK);
  EXPECT_EQ(route(0, 0, 4, 25, 25, 25, 150, 200, 1012, 400), -1);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Last chance router failure.");
  EXPECT_EQ(box->Calls()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_TRUE(Segs().empty());
  EXPECT_EQ(page()->nlinks, 0);
  EXPECT_EQ(m_->dgrs[0].inuse, inuse);
  EXPECT_EQ(s_sourcetype, -1);
  EXPECT_EQ(s_sinktype, -1);
}

// An existing arrow H(300: 100 -> 500) as the source of a new arrow whose
// last chance builds nothing: the arrow stays whole.
TEST_F(RouteArrowTest, LastChanceThatBuildsNothingSplitsNoArrow) {
  struct Case {
    const char* name;
    BYTE meth;
    int kidx, kkind, kside, tx, ty;
  };
  const Case cases[] = {
      {"Idef0RightSideSink", kMethIdef0, 0, 0, 5, 700, 330},
      {"TopBorderSinkAfterAVerticalStart", kMethDfd, 24, 24, 24, 300, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(c.meth);
    next_box_ = 0;
    Box(600, 300, 700, 360);
    const int arrow = mk_hseg(300, 100, 500, 0, 0, -1, -1);
    const std::vector<SegRow> before = Segs();
    const int links = page()->nlinks;
    g_netsource = g_netsink = -1;
    g_sourcestate = g_sinkstate = -1;
    platform::ScopedService<platform::ScriptedMessageBox> box;
    box->Answer(IDOK);
    EXPECT_EQ(route(0, 1, -1, c.kidx, c.kkind, c.kside, 300, 300, c.tx, c.ty), -1);
    EXPECT_EQ(box->Calls().size(), 1u);
    EXPECT_EQ(Segs(), before);
    EXPECT_EQ(page()->nlinks, links);
    EXPECT_EQ(page()->hsegs[0].lnk, arrow);
  }
}

// A branch from an existing arrow H(300: 100 -> 500) down to a box's top
// side right of it: the arrow's own run to the box's column is free, so the
// branch leaves the arrow's right end and drops onto the top side; the
// arrow is split at that end and the branch is in its net.
TEST_F(RouteArrowTest, BranchToATopSideLeavesTheArrowsEndInItsNet) {
  NewPage(kMethDfd);
  Box(600, 400, 700, 460);
  const int arrow = mk_hseg(300, 100, 500, 0, 0, -1, -1);
  const int net = page()->links[arrow].net;
  g_netsource = g_netsink = -1;
  g_sourcestate = g_sinkstate = -1;
  platform::ScopedService<platform::ScriptedMessageBox> box;
  const int link = route(0, 1, -1, 0, 0, 4, 300, 300, 650, 400);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Sorted(Path(link)), Sorted({H(300, 500, 650, -1, 0), V(650, 300, 400, 0, 5000)}));
  EXPECT_EQ(page()->links[link].net, net);
  EXPECT_EQ(Sorted(Path(arrow)), Sorted({H(300, 100, 500, 0, -1)}));
  EXPECT_TRUE(box->Calls().empty());
}

// A branch from the same arrow to the box's right side is a pair with no
// case: the last chance splits the arrow at the branch point and drops an L
// onto the side in the arrow's net.
TEST_F(RouteArrowTest, LastChanceBranchSplitsTheArrowAndJoinsItsNet) {
  NewPage(kMethDfd);
  Box(600, 400, 700, 460);
  const int arrow = mk_hseg(300, 100, 500, 0, 0, -1, -1);
  const int net = page()->links[arrow].net;
  g_netsource = g_netsink = -1;
  g_sourcestate = g_sinkstate = -1;
  platform::ScopedService<platform::ScriptedMessageBox> box;
  const int link = route(0, 1, -1, 0, 0, 5, 300, 300, 700, 430);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Sorted(Path(link)), Sorted({V(300, 300, 430, -1, 0), H(430, 300, 700, 0, 5000)}));
  EXPECT_EQ(page()->links[link].net, net);
  EXPECT_EQ(Sorted(Path(arrow)), Sorted({H(300, 100, 300, 0, -1)}));
  EXPECT_EQ(page()->nhsegs, 3);  // the piece, the remainder and the new run
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(RouteArrowTest, UnusableEndsFailSilently) {
  struct Case {
    const char* name;
    int si, sk, ss, ki, kk, ks;
  };
  const Case cases[] = {
      {"SameKindAndIndex", 0, 0, 5, 0, 0, 3},
      {"BoxEndWithoutSide", 0, 0, -1, 1, 0, 3},
      {"OneSegmentAtBothEnds", 0, 1, -1, 0, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    next_box_ = 0;
    Box(100, 100, 200, 160);
    Box(300, 100, 400, 160);
    if (c.sk == 1) mk_hseg(300, 100, 500, 0, 0, -1, -1);
    const std::vector<SegRow> before = Segs();
    m_->dgrs[0].inuse = kDiagInUse;
    platform::ScopedService<platform::ScriptedMessageBox> box;
    EXPECT_EQ(route(c.si, c.sk, c.ss, c.ki, c.kk, c.ks, 200, 130, 300, 130), -1);
    EXPECT_TRUE(box->Calls().empty());
    EXPECT_EQ(Segs(), before);
    EXPECT_EQ(m_->dgrs[0].inuse, kDiagInUse);
    EXPECT_EQ(s_sourcetype, -1);
    EXPECT_EQ(s_sinktype, -1);
  }
}

TEST_F(RouteArrowTest, SuccessSetsWidthArrowTypeAndMarksTheDiagram) {
  NewPage(kMethIdef3);
  Box(100, 100, 200, 160);
  Box(300, 100, 400, 160);
  m_->dgrs[0].inuse = kDiagInUse;
  g_arrtyp = 0x30;
  g_relink = new_link(&m_->dgrs[0], -1);
  page()->links[g_relink].lkflags = 0x12;
  const int link = route_arrow(nullptr, 0, 0, 5, 1, 0, 3, 200, 130, 300, 130, 3, 0);
  EXPECT_EQ(link, g_relink);
  EXPECT_EQ(page()->links[link].width, 3);
  EXPECT_EQ(page()->links[link].lkflags, 0x32);
  EXPECT_TRUE(m_->dgrs[0].inuse & kDiagDrawingChanged);
}

}  // namespace
}  // namespace pm::test
