// Branches off and joins onto existing arrows: the segment tables and nets
// after each route, and the page left byte for byte as it was whenever a
// case gives up.
#include "modelstudio/arrows/core/tests/seg_route_fixture.h"

namespace pm::test {
namespace {

class SegRouteTest : public SegRoutePage {
 public:
  // The give-up table's set-up functions build through these.
  using RouterPageTest::Blocker;
  using RouterPageTest::Box;
  using RouterPageTest::page;
  using SegRoutePage::HIdx;
  using SegRoutePage::SetPoints;
  using SegRoutePage::VIdx;
};

// Two stubs in two nets; the connector leaves the first stub's right end
// and joins the second, whose net merges into the first's.
TEST_F(SegRouteTest, HsegToHsegExtendsTheSourcePastItsEnd) {
  NewPage(kMethDfd);
  const int a = mk_hseg(100, 100, 200, 0, 0, -1, -1);
  const int b = mk_hseg(200, 300, 400, 0, 0, -1, -1);
  const int na = PNetOfLink(a);
  ASSERT_NE(PNetOfLink(b), na);
  const int link = route(HIdx(100, 100), 1, -1, HIdx(200, 300), 1, -1, 150, 100, 350, 200);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Sorted(Path(link)), Sorted({H(100, 200, 350, -1, 0), V(350, 100, 200, 0, -1)}));
  EXPECT_EQ(Sorted(Path(a)), Sorted({H(100, 100, 200, 0, -1)}));
  EXPECT_EQ(Sorted(Path(-1)),
            Sorted({H(100, 100, 200, 0, -1), H(100, 200, 350, -1, 0), V(350, 100, 200, 0, -1),
                    H(200, 300, 350, 0, -1), H(200, 350, 400, -1, 0)}));
  EXPECT_EQ(PNetOfLink(link), na);
  EXPECT_TRUE(OneGroup());
}

// Branches to a box: the lanes the left and bottom cases settle on.
TEST_F(SegRouteTest, HsegToLeftLaneBelowTheBoxesStartingLeftOfTheBranch) {
  NewPage(kMethDfd);
  Box(100, 280, 200, 340);  // K
  Box(250, 330, 330, 380);  // later, starts left of the branch: counts
  Box(550, 400, 650, 450);  // later, starts right of it: does not
  const int s = mk_hseg(300, 400, 600, 0, 0, -1, -1);
  const int link = route(HIdx(300, 400), 1, -1, 0, 0, 3, 500, 300, 100, 310);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Sorted(Path(link)), Sorted({V(500, 300, 395, -1, 0), H(395, 500, 85), V(85, 395, 310),
                                        H(310, 85, 100, 0, 5000)}));
  EXPECT_EQ(PNetOfLink(link), PNetOfLink(s));
}

// The lane stays on S's row; columns 285 and 280 are blocked below it, so
// the branch moves to S's left end and the first segment leaves from there.
TEST_F(SegRouteTest, HsegToLeftOnTheSourceRowBranchesAtTheLeftEnd) {
  NewPage(kMethDfd);
  Box(300, 400, 550, 460);
  mk_hseg(300, 400, 600, 0, 0, -1, -1);
  Blocker(false, 285, 320, 350);
  Blocker(false, 280, 320, 350);
  const int link = route(HIdx(300, 400), 1, -1, 0, 0, 3, 500, 300, 300, 430);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Sorted(Path(link)),
            Sorted({H(300, 400, 280, -1, 0), V(280, 300, 430), H(430, 280, 300, 0, 5000)}));
  EXPECT_EQ(Path(page()->hsegs[HIdx(300, 400)].lnk), std::vector<SegRow>{H(300, 400, 600, -1, 0)});
}

// The zig-zag of the bottom case would lift the lane above ty + 15: it
// tests ty + 10 next, then moves down in steps of 5.
TEST_F(SegRouteTest, HsegToBottomZigZagTurnsDownBelowTheBox) {
  struct Case {
    const char* name;
    std::vector<int> blocked_rows;
    int row;
  };
  const Case cases[] = {{"TenBelowIsFree", {275}, 270}, {"TenBelowBlockedToo", {275, 270}, 280}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    next_box_ = 0;
    Box(300, 200, 400, 260);
    mk_hseg(150, 250, 450, 0, 0, -1, -1);
    for (int y : c.blocked_rows) Blocker(true, y, 300, 400);
    const int link = route(HIdx(150, 250), 1, -1, 0, 0, 6, 350, 150, 350, 260);
    ASSERT_GE(link, 0);
    EXPECT_EQ(Sorted(Path(link)),
              Sorted({V(415, 150, c.row, -1, 0), H(c.row, 415, 350), V(350, c.row, 260, 0, 5000)}));
  }
}

// Joins from a right side of (100,100,200,160) at (200,130).
TEST_F(SegRouteTest, RightToVsegLevelWithTheSourceIsOneRun) {
  NewPage(kMethDfd);
  Box(100, 100, 200, 160);
  const int v = mk_vseg(400, 50, 250, 0, 0, -1, -1);
  const int link = route(0, 0, 5, VIdx(400, 50), 2, -1, 200, 130, 400, 200);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Path(link), std::vector<SegRow>{H(130, 200, 400, 2000, -1)});
  EXPECT_EQ(Sorted(Path(-1)),
            Sorted({H(130, 200, 400, 2000, -1), V(400, 50, 130, 0, -1), V(400, 130, 250, -1, 0)}));
  EXPECT_EQ(PNetOfLink(link), PNetOfLink(v));
  EXPECT_TRUE(OneGroup());
}

TEST_F(SegRouteTest, RightToHsegAheadAtABoxRowMovesTheStartToItsHeight) {
  NewPage(kMethDfd);
  Box(100, 100, 200, 160);
  const int t = mk_hseg(140, 300, 500, 0, 0, -1, -1);
  const int link = route(0, 0, 5, HIdx(140, 300), 1, -1, 200, 120, 400, 140);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Path(link), std::vector<SegRow>{H(140, 200, 300, 2000, -1)});
  EXPECT_EQ(PNetOfLink(link), PNetOfLink(t));
}

// A segment behind the source box: joined at its right end, 5 inside when
// that end sits at a box, by a path that drops below the source box.
TEST_F(SegRouteTest, RightToHsegBehindTheBoxJoinsAtItsRightEnd) {
  struct Case {
    const char* name;
    bool end_at_box;
    int join;
  };
  const Case cases[] = {{"OpenEnd", false, 200}, {"EndAtABox", true, 195}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    next_box_ = 0;
    Box(600, 400, 700, 460);  // the box the stub's end may sit at
    Box(300, 100, 400, 160);  // source
    mk_hseg(250, 50, 200, 0, 0, -1, -1);
    if (c.end_at_box) page()->hsegs[HIdx(250, 50)].snk_actid = 0;
    const int link = route(1, 0, 5, HIdx(250, 50), 1, -1, 400, 130, 120, 250);
    ASSERT_GE(link, 0);
    EXPECT_EQ(Sorted(Path(link)),
              Sorted({H(130, 400, 410, 2000, 0), V(410, 130, 250), H(250, 410, c.join, 0, -1)}));
    EXPECT_TRUE(OneGroup());
  }
}

// Cases that give up: nothing built, no split made, the page byte for byte
// as before, and the link given comes back.
TEST_F(SegRouteTest, CasesThatGiveUpLeaveThePageAsItWas) {
  struct Case {
    const char* name;
    void (*setup)(SegRouteTest&);
    int (*call)(SegRouteTest&);
  };
  const Case cases[] = {
      {"BranchOnABoxAttachedEnd",
       [](SegRouteTest& t) {
         t.Box(250, 150, 350, 200);
         t.Box(600, 400, 700, 460);
         mk_hseg(300, 100, 300, 0, 0, -1, -1);
         t.page()->hsegs[t.HIdx(300, 100)].snk_actid = 1;
         t.SetPoints(250, 300, 300, 200);
       },
       [](SegRouteTest& t) {
         return route_hseg_to_bottom(g_cww, t.HIdx(300, 100), 0, 5000, 7, -1);
       }},
      {"JoinOnABoxAttachedEnd",
       [](SegRouteTest& t) {
         t.Box(100, 100, 200, 160);
         t.Box(600, 400, 700, 460);
         mk_vseg(400, 50, 130, 0, 0, -1, -1);
         t.page()->vsegs[t.VIdx(400, 50)].snk_actid = 1;
         t.SetPoints(200, 130, 400, 100);
       },
       [](SegRouteTest& t) { return route_right_to_vseg(g_cww, 0, t.VIdx(400, 50), 2000, 7, -1); }},
      {"VsegToTopRunDownBlockedPastFiveThousandPasses",
       [](SegRouteTest& t) {
         t.Box(400, 300, 500, 360);
         mk_vseg(200, 100, 400, 0, 0, -1, -1);
         t.Blocker(true, 150, 300, 350);
         t.SetPoints(200, 150, 450, 300);
       },
       [](SegRouteTest& t) { return route_vseg_to_top(g_cww, t.VIdx(200, 100), 0, 5000, 7, -1); }},
      {"HsegToVsegAlreadyCrossing",
       [](SegRouteTest& t) {
         mk_hseg(300, 100, 500, 0, 0, -1, -1);
         mk_vseg(300, 100, 500, 0, 0, -1, -1);
         t.SetPoints(300, 300, 300, 300);
       },
       [](SegRouteTest& t) {
         return route_hseg_to_vseg(g_cww, t.HIdx(300, 100), t.VIdx(300, 100), 7, -1);
       }},
      {"HsegToHsegSameSegment",
       [](SegRouteTest& t) {
         mk_hseg(300, 100, 500, 0, 0, -1, -1);
         t.SetPoints(200, 300, 400, 300);
       },
       [](SegRouteTest&) { return route_hseg_to_hseg(g_cww, 0, 0, 7, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    next_box_ = 0;
    c.setup(*this);
    const std::vector<unsigned char> before = PageBytes();
    g_made = 0;
    EXPECT_EQ(c.call(*this), 7);
    EXPECT_EQ(g_made, 0);
    EXPECT_EQ(PageBytes(), before);
    EXPECT_EQ(pm::diagramwin::CurrentPendingSplit().kind, 0);
  }
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Routes from vertical segments and between segments, each through
// route_arrow: the new link's path and the net it joins.
struct SegCase {
  const char* name;
  void (*setup)(SegRouteTest&);
  // Source and sink segments by their line and first end; kind 0 on the
  // sink: box 0's side snkside.
  int srckind, sfixed, se1, snkkind, kfixed, ke1, snkside;
  int sx, sy, tx, ty;
  std::vector<SegRow> path;
};

class SegCaseTest : public SegRouteTest, public ::testing::WithParamInterface<SegCase> {};

TEST_P(SegCaseTest, PathAndNet) {
  const SegCase& c = GetParam();
  NewPage(kMethDfd);
  c.setup(*this);
  auto index = [&](int kind, int fixed, int e1) {
    return kind == 1 ? HIdx(fixed, e1) : kind == 2 ? VIdx(fixed, e1) : 0;
  };
  auto link_of = [&](int kind, int i) {
    return kind == 1 ? page()->hsegs[i].lnk : kind == 2 ? page()->vsegs[i].lnk : -1;
  };
  const int src = index(c.srckind, c.sfixed, c.se1), snk = index(c.snkkind, c.kfixed, c.ke1);
  const int src_link = link_of(c.srckind, src), snk_link = link_of(c.snkkind, snk);
  const int link = route(src, c.srckind, -1, snk, c.snkkind, c.snkside, c.sx, c.sy, c.tx, c.ty);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Sorted(Path(link)), Sorted(c.path));
  EXPECT_EQ(PNetOfLink(link), PNetOfLink(src_link));
  if (snk_link >= 0) {
    EXPECT_EQ(PNetOfLink(link), PNetOfLink(snk_link));
  }
}

const SegCase kSegCases[] = {
    {"VsegToLeftDirectAtTheSinkRow",
     [](SegRouteTest& t) {
       t.Box(400, 200, 500, 300);
       mk_vseg(200, 100, 400, 0, 0, -1, -1);
     },
     2,
     200,
     100,
     0,
     0,
     0,
     3,
     200,
     250,
     400,
     250,
     {H(250, 200, 400, -1, 5000)}},
    {"VsegToLeftBesideLeavesTheLowerEnd",
     [](SegRouteTest& t) {
       t.Box(400, 250, 500, 320);
       mk_vseg(200, 100, 200, 0, 0, -1, -1);
     },
     2,
     200,
     100,
     0,
     0,
     0,
     3,
     200,
     150,
     400,
     280,
     {V(200, 200, 280, -1, 0), H(280, 200, 400, 0, 5000)}},
    {"VsegToBottomAroundTheBoxRight",
     [](SegRouteTest& t) {
       t.Box(250, 200, 350, 260);
       mk_vseg(300, 50, 150, 0, 0, -1, -1);
     },
     2,
     300,
     50,
     0,
     0,
     0,
     6,
     300,
     100,
     300,
     260,
     {H(100, 300, 365, -1, 0), V(365, 100, 275), H(275, 365, 300), V(300, 275, 260, 0, 5000)}},
    {"VsegToVsegExtendsTheSourceDown",
     [](SegRouteTest&) {
       mk_vseg(100, 100, 300, 0, 0, -1, -1);
       mk_vseg(300, 200, 400, 0, 0, -1, -1);
     },
     2,
     100,
     100,
     2,
     300,
     200,
     -1,
     100,
     150,
     300,
     350,
     {V(100, 300, 350, -1, 0), H(350, 100, 300, 0, -1)}},
    {"VsegToHsegExtendsBothUntilTheyMeet",
     [](SegRouteTest&) {
       mk_vseg(200, 100, 300, 0, 0, -1, -1);
       mk_hseg(400, 100, 300, 0, 0, -1, -1);
     },
     2,
     200,
     100,
     1,
     400,
     100,
     -1,
     200,
     150,
     250,
     400,
     {V(200, 300, 400, -1, -1)}},
    {"HsegToVsegExtensions",
     [](SegRouteTest&) {
       mk_hseg(100, 100, 300, 0, 0, -1, -1);
       mk_vseg(500, 200, 400, 0, 0, -1, -1);
     },
     1,
     100,
     100,
     2,
     500,
     200,
     -1,
     200,
     100,
     500,
     300,
     {H(100, 300, 500, -1, 0), V(500, 100, 200, 0, -1)}},
    // The row of S is blocked short of T's column: an L whose column
    // zig-zags around the branch point (+5, then -10).
    {"HsegToVsegLFree",
     [](SegRouteTest& t) {
       mk_hseg(100, 100, 300, 0, 0, -1, -1);
       mk_vseg(500, 200, 400, 0, 0, -1, -1);
       t.Blocker(true, 100, 400, 450);
     },
     1,
     100,
     100,
     2,
     500,
     200,
     -1,
     200,
     100,
     500,
     300,
     {V(200, 100, 300, -1, 0), H(300, 200, 500, 0, -1)}},
    {"HsegToVsegLPlusFive",
     [](SegRouteTest& t) {
       mk_hseg(100, 100, 300, 0, 0, -1, -1);
       mk_vseg(500, 200, 400, 0, 0, -1, -1);
       t.Blocker(true, 100, 400, 450);
       t.Blocker(false, 200, 150, 250);
     },
     1,
     100,
     100,
     2,
     500,
     200,
     -1,
     200,
     100,
     500,
     300,
     {V(205, 100, 300, -1, 0), H(300, 205, 500, 0, -1)}},
    {"HsegToVsegLMinusFive",
     [](SegRouteTest& t) {
       mk_hseg(100, 100, 300, 0, 0, -1, -1);
       mk_vseg(500, 200, 400, 0, 0, -1, -1);
       t.Blocker(true, 100, 400, 450);
       t.Blocker(false, 200, 150, 250);
       t.Blocker(false, 205, 150, 250);
     },
     1,
     100,
     100,
     2,
     500,
     200,
     -1,
     200,
     100,
     500,
     300,
     {V(195, 100, 300, -1, 0), H(300, 195, 500, 0, -1)}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SegCaseTest, ::testing::ValuesIn(kSegCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pm::test
