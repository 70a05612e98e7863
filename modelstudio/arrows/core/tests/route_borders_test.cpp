// Routes with a border end, and edits of a border arrow whose free end is
// dropped on a box side or on another arrow's segment.
#include "modelstudio/arrows/core/tests/seg_route_fixture.h"

namespace pm::test {
namespace {

class BorderRouteTest : public SegRoutePage {
 public:
  using RouterPageTest::Blocker;
  using RouterPageTest::Box;
  using RouterPageTest::page;
  using SegRoutePage::HIdx;
  using SegRoutePage::SetPoints;
  using SegRoutePage::VIdx;

 protected:
  // Starts editing border link `link` whose segment `seg` (kind 1 or 2)
  // moves its first (end 0) or second end.
  void EditBorderLink(int link, int seg, int kind, int end) {
    g_borderlink = link;
    g_bordersegidx = seg;
    g_bordersegtype = kind;
    g_bordersegend = end;
  }
};

// From (200,130) on the right side of (100,100,200,160) to the right border.
TEST_F(BorderRouteTest, RightSideToRightBorderJogsNearTheBoxOrRunsStraight) {
  struct Case {
    const char* name;
    int release_y;
    std::vector<SegRow> path;
  };
  const Case cases[] = {
      {"OtherRow", 300, {H(130, 200, 215, 5000, 0), V(215, 130, 300), H(300, 215, 1015, 0, 5000)}},
      {"SameRow", 130, {H(130, 200, 1015, 5000, 5000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethIdef0);
    next_box_ = 0;
    Box(100, 100, 200, 160);
    const int link = route(0, 0, 5, 25, 25, 25, 200, 130, 1012, c.release_y);
    ASSERT_GE(link, 0);
    EXPECT_EQ(Sorted(Path(link)), Sorted(c.path));
  }
}

// A branch from H(300: 100 -> 500) at (300,300) to the right border.
TEST_F(BorderRouteTest, HsegToRightBorder) {
  struct Case {
    const char* name;
    int o2;  // order of the source's second end: 0 inner, 5000 on the border
    std::vector<int> blocked_rows;
    int sink_y;
    std::vector<SegRow> path;
  };
  const Case cases[] = {
      // The arrow goes on from the second end: straight from there, no lane test.
      {"InnerSecondEnd", 0, {450}, 450, {H(300, 500, 1015, -1, 5000)}},
      // Already at the border: an L whose row zig-zags around the sink row.
      {"LFree", 5000, {}, 450, {V(300, 300, 450, -1, 0), H(450, 300, 1015, 0, 5000)}},
      {"LPlusFive", 5000, {450}, 450, {V(300, 300, 455, -1, 0), H(455, 300, 1015, 0, 5000)}},
      {"LMinusFive", 5000, {450, 455}, 450, {V(300, 300, 445, -1, 0), H(445, 300, 1015, 0, 5000)}},
      {"LPlusTen",
       5000,
       {450, 455, 445},
       450,
       {V(300, 300, 460, -1, 0), H(460, 300, 1015, 0, 5000)}},
      // Past the bottom line the row jumps back to the sink row and goes on.
      {"LJumpsBack", 5000, {615}, 615, {V(300, 300, 605, -1, 0), H(605, 300, 1015, 0, 5000)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    const int arrow = mk_hseg(300, 100, 500, 0, c.o2, -1, -1);
    for (int y : c.blocked_rows) Blocker(true, y, 600, 900);
    const int link = route(HIdx(300, 100), 1, -1, 25, 25, 25, 300, 300, 1012, c.sink_y);
    ASSERT_GE(link, 0);
    EXPECT_EQ(Sorted(Path(link)), Sorted(c.path));
    EXPECT_EQ(PNetOfLink(link), PNetOfLink(arrow));
  }
}

// A border arrow from the left border, H(200: 20 -> 150), dragged onto
// V(400: 100 -> 300) of another arrow at (400,250): no new link, its second
// end lies on the vertical with order -1 on row 250, and the nets are one.
TEST_F(BorderRouteTest, BorderArrowDraggedOntoAVerticalJoinsIt) {
  NewPage(kMethDfd);
  const int border = mk_hseg(200, 20, 150, 5000, 5000, -1, -1);
  const int other = mk_vseg(400, 100, 300, 0, 0, -1, -1);
  ASSERT_NE(PNetOfLink(border), PNetOfLink(other));
  ASSERT_EQ(page()->hsegs[0].labd & 0x20, 0x20);
  EditBorderLink(border, HIdx(200, 20), 1, 1);
  const int links = page()->nlinks;
  EXPECT_EQ(route(23, 23, 23, VIdx(400, 100), 2, -1, 20, 200, 400, 250), -1);
  EXPECT_EQ(page()->nlinks, links + 1);  // only the split's remainder
  EXPECT_EQ(Sorted(Segs()), Sorted({H(250, 20, 400, 5000, -1, -1, -1, 0x20),
                                    V(400, 100, 250, 0, -1), V(400, 250, 300, -1, 0)}));
  EXPECT_EQ(page()->hsegs[0].lnk, border);
  EXPECT_TRUE(OneGroup());
}

// Box sides and their own borders.
TEST_F(BorderRouteTest, LeftBorderToLeftSideWithoutAJogRunsOnTheBoxRow) {
  NewPage(kMethDfd);
  Box(300, 200, 400, 260);
  Box(25, 150, 290, 180);  // no column between the two rows is free
  const int link = route(23, 23, 23, 0, 0, 3, 20, 100, 300, 230);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Path(link), std::vector<SegRow>{H(230, 20, 300, 5000, 5000)});
}

TEST_F(BorderRouteTest, BottomSideToBottomBorderOnlyFromAnActivity) {
  NewPage(kMethDfd);
  Box(300, 200, 400, 260);
  const int link = route(0, 0, 6, 26, 26, 26, 350, 260, 500, 612);
  ASSERT_GE(link, 0);
  EXPECT_EQ(Path(link), std::vector<SegRow>{V(350, 260, 615, 5000, 5000)});

  NewPage(kMethDfd);
  next_box_ = 0;
  Box(300, 200, 400, 260);
  m_->acts[0].kind = 1;
  SetPoints(350, 260, 350, 615);
  const std::vector<unsigned char> before = PageBytes();
  g_made = 0;
  EXPECT_EQ(route_bottom_to_bborder(g_cww, 0, 5000, 5000, 7), 7);
  EXPECT_EQ(g_made, 0);
  EXPECT_EQ(PageBytes(), before);
}

// The free end of a top-border arrow V(300: 20 -> 150) dropped on the top
// side of (400,200,500,260) at x 450: the same vertical (no new segment)
// moves to column 450, ends on the top side with the box's activity and
// loses its second end's border mark.
TEST_F(BorderRouteTest, TopBorderArrowDroppedOnATopSideMovesItsVertical) {
  NewPage(kMethDfd);
  Box(400, 200, 500, 260);
  const int border = mk_vseg(300, 20, 150, 5000, 5000, -1, -1);
  ASSERT_EQ(page()->vsegs[0].labd & 0x60, 0x60);
  EditBorderLink(border, VIdx(300, 20), 2, 1);
  const int links = page()->nlinks;
  EXPECT_EQ(route(24, 24, 24, 0, 0, 4, 300, 20, 450, 200), -1);
  EXPECT_EQ(page()->nlinks, links);
  EXPECT_EQ(Segs(), std::vector<SegRow>{V(450, 20, 200, 5000, 5000, -1, 0, 0x20)});
  EXPECT_EQ(page()->vsegs[0].lnk, border);
}

// An edited border link H(280: 150 -> 20) whose first end is dropped on the
// left side of (300,250,400,310) at row 280... and another row: the whole
// segment moves to the box point's row, takes the order at that end and
// loses the first end's border mark.
TEST_F(BorderRouteTest, BorderLinkReattachedToALeftSideMovesToTheBoxRow) {
  NewPage(kMethDfd);
  Box(300, 250, 400, 310);
  const int border = mk_hseg(200, 150, 20, 5000, 5000, -1, -1);
  EditBorderLink(border, HIdx(200, 150), 1, 0);
  EXPECT_EQ(route(0, 0, 3, 23, 23, 23, 300, 280, 20, 200), -1);
  const std::vector<SegRow> segs = Segs();
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0], H(280, 300, 20, 5000, 5000, 0, -1, segs[0].borders & 0x40));
  EXPECT_EQ(segs[0].borders & 0x20, 0);
}

// A border case that gives up leaves the page as it was.
TEST_F(BorderRouteTest, BorderCasesThatGiveUpLeaveThePageAsItWas) {
  struct Case {
    const char* name;
    void (*setup)(BorderRouteTest&);
    int (*call)(BorderRouteTest&);
  };
  const Case cases[] = {
      {"UpwardVsegRowBlocked",
       [](BorderRouteTest& t) {
         mk_vseg(500, 400, 100, 0, 0, -1, -1);
         t.Blocker(true, 250, 600, 700);
         t.SetPoints(500, 250, 1015, 250);
       },
       [](BorderRouteTest& t) {
         return route_vseg_to_rborder(g_cww, t.VIdx(500, 400), -1, -1, 5000, 7, -1);
       }},
      {"VsegToBottomBorderInsideJunctions",
       [](BorderRouteTest& t) {
         mk_vseg(500, 100, 400, -1, -1, -1, -1);
         t.SetPoints(500, 250, 500, 615);
       },
       [](BorderRouteTest& t) {
         return route_vseg_to_bborder(g_cww, t.VIdx(500, 100), 5000, 7, -1);
       }},
      {"HsegToBottomBorderOnABoxEnd",
       [](BorderRouteTest& t) {
         t.Box(600, 100, 700, 160);
         mk_hseg(300, 100, 200, 0, 0, -1, -1);
         t.page()->hsegs[t.HIdx(300, 100)].src_actid = 0;
         t.Blocker(false, 105, 400, 615);
         t.Blocker(false, 110, 300, 615);
         t.SetPoints(100, 300, 100, 615);
       },
       [](BorderRouteTest& t) {
         return route_hseg_to_bborder(g_cww, t.HIdx(300, 100), 5000, 7, -1);
       }},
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
  }
}

}  // namespace
}  // namespace pm::test
