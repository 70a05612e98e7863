// The drag of a selection: arrows inside it move whole, arrows leaving it
// stretch at the moving end, border arrows near the edge stay, labels stay
// on their segments.
#include "modelstudio/diagramwin/core/group_moves.h"

#include <algorithm>
#include <vector>

#include "modelstudio/diagramwin/core/link_reroute.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/diagramwin/core/tests/decomposition_fixture.h"
#include "modelstudio/diagramwin/core/tests/window_log.h"
#include "procdata/core/globals.h"

namespace pm::test {
namespace {

class GroupMoveTest : public DecompositionTest {
 protected:
  GroupMoveTest() {
    Parent(kMethIdef0);
    g_xborder = 1000;
    g_yborder = 600;
    Box(100, 100, 200, 160);  // 0
    Box(400, 100, 500, 160);  // 1
    Box(100, 300, 200, 360);  // 2
  }
  void Select(int box) {
    page()->dabs[box].inuse = 8;
    hilite_dab_links_of(box);
  }
  // Every link with an end at the box marked (in-use byte and segments 3).
  void hilite_dab_links_of(int box) {
    const int a = page()->dabs[box].actid;
    for (int i = 0; i < page()->nhsegs; ++i) {
      const sHseg& s = page()->hsegs[i];
      if (s.src_actid == a || s.snk_actid == a) hilite_link(nullptr, s.lnk, 3);
    }
    for (int i = 0; i < page()->nvsegs; ++i) {
      const sVseg& s = page()->vsegs[i];
      if (s.src_actid == a || s.snk_actid == a) hilite_link(nullptr, s.lnk, 3);
    }
  }
  void ExpectClean() const {
    EXPECT_EQ(g_dragrecon, 0);
    EXPECT_EQ(g_lkstkon, 0);
    EXPECT_EQ(s_noheal, 0);
    EXPECT_EQ(g_lkstkcnt, 0);
    pm::procdata::SegmentCheck check;
    check.live = false;  // the moved arrows stay selected
    EXPECT_EQ(pm::procdata::CheckSegmentTables(page(), check), "");
  }
  // The link runs from a side of the box of activity `from` to a side of
  // the box of `to` in one chain of segments that crosses no box.
  void ExpectJoins(int link, int from, int to) const {
    std::vector<POINT> ends;
    POINT src{-1, -1}, snk{-1, -1};
    auto add = [&](POINT a, POINT b, const auto& s) {
      if (s.src_conn > 0 && s.src_conn != 5000) {
        EXPECT_EQ(s.src_actid, from);
        src = a;
      } else {
        ends.push_back(a);
      }
      if (s.snk_conn > 0 && s.snk_conn != 5000) {
        EXPECT_EQ(s.snk_actid, to);
        snk = b;
      } else {
        ends.push_back(b);
      }
    };
    for (int i = 0; i < page()->nhsegs; ++i) {
      const sHseg& s = page()->hsegs[i];
      if (s.lnk == link) add(POINT{s.x1, s.y}, POINT{s.x2, s.y}, s);
    }
    for (int i = 0; i < page()->nvsegs; ++i) {
      const sVseg& s = page()->vsegs[i];
      if (s.lnk == link) add(POINT{s.x, s.y1}, POINT{s.x, s.y2}, s);
    }
    auto onSide = [&](POINT p, int a) {
      const int* r = Rect(a);
      const bool x = p.x == r[0] || p.x == r[2], y = p.y == r[1] || p.y == r[3];
      return (x && p.y >= r[1] && p.y <= r[3]) || (y && p.x >= r[0] && p.x <= r[2]);
    };
    EXPECT_TRUE(onSide(src, from)) << src.x << "," << src.y;
    EXPECT_TRUE(onSide(snk, to)) << snk.x << "," << snk.y;
    // Inner ends meet in pairs.
    for (const POINT& p : ends) {
      int n = 0;
      for (const POINT& q : ends) n += p.x == q.x && p.y == q.y;
      EXPECT_EQ(n % 2, 0) << p.x << "," << p.y;
    }
    EXPECT_EQ(link_crosses_box(page(), link), 0);
  }
  // The rectangle of the box of activity `a` (the move puts the boxes in
  // left-to-right order).
  const int* Rect(int a) const {
    for (int b = 0; b < page()->dabslots; ++b)
      if (page()->dabs[b].actid == a) return page()->dabs[b].rect;
    return nullptr;
  }
};

TEST_F(GroupMoveTest, BothEndsSelectedMovesTheArrowWhole) {
  const int l = AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  Sort();
  Select(0);
  Select(1);
  move_selected_objects(&ww_, 20, 40);
  EXPECT_EQ(Rect(0)[0], 120);
  EXPECT_EQ(Rect(1)[1], 140);
  const std::vector<SegRow> want = {{'H', 170, 220, 420, 5, 3, 0, 1, 0}};
  EXPECT_EQ(Segs(l), want);
  ExpectClean();
}

// Box 0 moves down; its arrow to box 1 (right, down, right) follows at the
// source end and the bend stretches.
TEST_F(GroupMoveTest, OneEndOutsideStretchesTheArrow) {
  const int l = AddH(-1, 130, 200, 300, 5, 0, 0, -1);
  AddV(l, 300, 130, 150, 0, 0);
  AddH(l, 150, 300, 400, 0, 3, -1, 1);
  Sort();
  Select(0);
  move_selected_objects(&ww_, 0, 10);
  EXPECT_EQ(Rect(0)[1], 110);
  const std::vector<SegRow> want = {{'H', 140, 200, 300, 5, 0, 0, -1, 0},
                                    {'H', 150, 300, 400, 0, 3, -1, 1, 0},
                                    {'V', 300, 140, 150, 0, 0, -1, -1, 0}};
  EXPECT_EQ(Segs(l), want);
  ExpectClean();
}

// A straight arrow to a box outside the selection has to bend: it is
// routed anew from box 0's right side to box 1's left side.
TEST_F(GroupMoveTest, StraightArrowThatWouldBendIsRoutedAnew) {
  const int l = AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  Sort();
  Select(0);
  move_selected_objects(&ww_, 0, 100);
  EXPECT_EQ(Rect(0)[1], 200);
  ExpectJoins(l, 0, 1);
  ExpectClean();
}

TEST_F(GroupMoveTest, ArrowAlongItsOwnLineStretches) {
  const int l = AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  Sort();
  Select(0);
  move_selected_objects(&ww_, 50, 0);
  const std::vector<SegRow> want = {{'H', 130, 250, 400, 5, 3, 0, 1, 0}};
  EXPECT_EQ(Segs(l), want);
  ExpectClean();
}

TEST_F(GroupMoveTest, MoveByNothingChangesNothing) {
  AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  Sort();
  Select(0);
  const std::vector<SegRow> before = Segs();
  move_selected_objects(&ww_, 0, 0);
  EXPECT_EQ(Segs(), before);
  EXPECT_EQ(Rect(0)[0], 100);
  ExpectClean();
}

TEST_F(GroupMoveTest, LabelMidwayOnAStretchedVerticalSegmentStaysMidway) {
  const int l = AddV(-1, 150, 100, 200, 6, 4, 0, 2, 0x01);
  Sort();
  sNet& n = page()->nets[page()->links[l].net];
  n.zag_ax = 150, n.zag_ay = 150;
  page()->vsegs[0].y2 = 300;  // the end moved down by 100
  move_segment_label(nullptr, 2, 0, 0, 100, 2);
  EXPECT_EQ(n.zag_ay, 200);
  EXPECT_EQ(n.zag_ax, 150);
}

TEST_F(GroupMoveTest, BorderArrowNearTheEdgeStays) {
  struct Case {
    int dx;
    bool stays;
  };
  // A border arrow from the left edge to a branch point at x 60 joined to
  // box 0's input; the whole network selected.
  for (const Case& c : {Case{-40, true}, Case{-30, false}, Case{950, true}}) {
    SCOPED_TRACE(c.dx);
    Parent(kMethIdef0);
    g_xborder = 1000;
    Box(100, 100, 200, 160);
    const int b = AddH(-1, 130, 0, 60, 5000, -1, -1, -1, 0x20);
    const int in = AddH(-1, 130, 60, 100, -1, 3, -1, 0);
    const int down = AddV(-1, 60, 130, 300, -1, 5000);
    page()->links[in].net = page()->links[down].net = page()->links[b].net;
    Sort();
    hilite_link(nullptr, b, 3);
    hilite_link(nullptr, in, 3);
    page()->dabs[0].inuse = 8;
    move_selected_objects(&ww_, c.dx, 0);
    EXPECT_EQ(HOf(b)->x2 == 60, c.stays);
    ExpectClean();
  }
}

TEST_F(GroupMoveTest, CompactingDropsOnlyStateZeroSegments) {
  const int a = AddH(-1, 110, 200, 300, 5, 5000, 0, -1);
  const int b = AddH(-1, 120, 200, 300, 5, 5000, 0, -1);
  const int c = AddV(-1, 300, 200, 300, 5000, 5000);
  const int d = AddV(-1, 320, 200, 300, 5000, 5000);
  Sort();
  for (int i = 0; i < page()->nhsegs; ++i)
    if (page()->hsegs[i].lnk == a) page()->hsegs[i].live = 0;
  for (int i = 0; i < page()->nvsegs; ++i)
    if (page()->vsegs[i].lnk == d) page()->vsegs[i].live = 0;
  compact_segments(nullptr);
  ASSERT_EQ(page()->nhsegs, 1);
  ASSERT_EQ(page()->nvsegs, 1);
  EXPECT_EQ(page()->hsegs[0].lnk, b);
  EXPECT_EQ(page()->vsegs[0].lnk, c);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// One box dragged from g_svdab: its attached arrow ends follow.
class BoxMoveTest : public GroupMoveTest {
 protected:
  // Box 0 dragged by (dx, dy), then reconnected.
  void Drag(int dx, int dy, HWND window = nullptr) {
    g_svdab = page()->dabs[0];
    int* r = page()->dabs[0].rect;
    r[0] += dx, r[2] += dx, r[1] += dy, r[3] += dy;
    g_editidx = 0;
    move_dab_with_arrows(window);
  }
};

TEST_F(BoxMoveTest, ByNothingChangesNothing) {
  AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  Sort();
  const std::vector<SegRow> before = Segs();
  Drag(0, 0);
  EXPECT_EQ(Segs(), before);
  ExpectClean();
}

// Box 0's output (200 .. 230 to the border) would become a point when the
// box moves right by 30: the box moves by 25.
TEST_F(BoxMoveTest, NoAttachedSegmentBecomesAPoint) {
  const int l = AddH(-1, 130, 200, 230, 5, 5000, 0, -1, 0x40);
  Sort();
  Drag(30, 0);
  EXPECT_EQ(Rect(0)[0], 125);
  EXPECT_EQ(HOf(l)->x1, 225);
  EXPECT_EQ(HOf(l)->x2, 230);
  ExpectClean();
}

TEST_F(BoxMoveTest, BentArrowFollowsAndAStraightOneBetweenBoxesIsRoutedAnew) {
  const int bent = AddH(-1, 130, 200, 300, 5, 0, 0, -1);
  AddV(bent, 300, 130, 150, 0, 0);
  AddH(bent, 150, 300, 400, 0, 3, -1, 1);
  Sort();
  Drag(0, 10);
  EXPECT_EQ(Rect(0)[1], 110);
  EXPECT_EQ(HOf(bent)->y, 140);
  ExpectClean();

  Parent(kMethIdef0);
  Box(100, 100, 200, 160);
  Box(400, 100, 500, 160);
  const int straight = AddH(-1, 130, 200, 400, 5, 3, 0, 1);
  Sort();
  Drag(0, 100);
  EXPECT_EQ(Rect(0)[1], 200);
  ExpectJoins(straight, 0, 1);
  ExpectClean();
}

// The output of box 0 leaves its right side, climbs over and enters box 1
// from the top: moved right past the arrow's first bend, the box's end
// would pass the segment's other end, so the arrow is routed anew.
TEST_F(BoxMoveTest, EndPassingTheSegmentsOtherEndIsRoutedAnew) {
  const int l = AddH(-1, 130, 200, 250, 5, 0, 0, -1);
  AddV(l, 250, 130, 80, 0, 0);
  AddH(l, 80, 250, 450, 0, 0);
  AddV(l, 450, 80, 100, 0, 4, -1, 1);
  Sort();
  Drag(100, 0);
  EXPECT_EQ(Rect(0)[0], 200);
  ExpectJoins(l, 0, 1);
  ExpectClean();
}

// A four-segment arrow whose end can follow the box: an IDEF0 diagram lets
// it follow, the other kinds route every such arrow anew.
TEST_F(BoxMoveTest, LongArrowsAreRoutedAnewOutsideIdef0) {
  struct Case {
    BYTE meth;
    bool routed;
  };
  for (const Case c : {Case{kMethIdef0, false}, Case{kMethDfd, true}}) {
    SCOPED_TRACE(static_cast<int>(c.meth));
    Parent(c.meth);
    Box(100, 100, 200, 160);
    Box(400, 100, 500, 160);
    const int l = AddV(-1, 150, 160, 200, 6, 0, 0, -1);
    AddH(l, 200, 150, 300, 0, 0);
    AddV(l, 300, 200, 130, 0, 0);
    AddH(l, 130, 300, 400, 0, 3, -1, 1);
    Sort();
    // Records the link each route is asked for and fails it (the old path
    // stays).
    struct FailingRouter : pm::diagramwin::LinkRouter {
      std::vector<int> routed;
      int route(HWND, int, int, int, int, int, int, int, int, int, int, BYTE, int) override {
        routed.push_back(g_relink);
        return -1;
      }
    } router;
    pm::diagramwin::SetLinkRouter(&router);
    Drag(10, 0);
    pm::diagramwin::ResetLinkRouter();
    const std::vector<int>& routed = router.routed;
    EXPECT_EQ(!routed.empty(), c.routed);
    if (!c.routed) {
      int x = -1;
      for (int i = 0; i < page()->nvsegs; ++i)
        if (page()->vsegs[i].lnk == l && page()->vsegs[i].src_conn == 6) x = page()->vsegs[i].x;
      EXPECT_EQ(x, 160);
      ExpectJoins(l, 0, 1);
    }
    ExpectClean();
  }
}

// Horizontal segments are visited last to first when the box moves down,
// first to last when it moves up.
TEST_F(BoxMoveTest, RowsAreVisitedAgainstTheMove) {
  for (const int dy : {20, -20}) {
    SCOPED_TRACE(dy);
    Parent(kMethIdef0);
    g_xborder = 1000;
    Box(100, 100, 200, 160);
    AddH(-1, 110, 200, 300, 5, 5000, 0, -1);
    AddH(-1, 150, 200, 300, 5, 5000, 0, -1);
    Sort();
    // The rows in the order their repaints reach the window: a horizontal
    // segment's repaint is a band a little over 20 high centred on its row
    // (the box's own repaint is taller).
    pm::platform::gdi::FakeWindow window(1100, 800);
    Drag(0, dy, window.Handle());
    std::vector<int> seen;
    for (const Invalidation& i : Invalidations(window)) {
      if (i.rect.bottom - i.rect.top > 30) continue;
      const int y = static_cast<int>((i.rect.top + i.rect.bottom) / 2);
      if (std::find(seen.begin(), seen.end(), y) == seen.end()) seen.push_back(y);
    }
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], dy > 0 ? 150 : 110);
    ExpectClean();
  }
}

}  // namespace
}  // namespace pm::test
