/*
 * Places rows and columns of arrow segments straight into a page's tables, moves one with
 * move_hseg_to or move_vseg_to, and checks what followed. A moved segment drags the ends that meet
 * it, the label it or a stretched neighbour carries, and on a lane page the boxes of the lane.
 * Segments are found by link and first end, so a lookup after a move must use the new coordinate.
 * Repainting is read from the window's invalidations and, for lanes, from the paint log. The last
 * test asks the joint queries directly, without moving anything.
 */
#include "modelstudio/arrows/core/segment_moves.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "modelstudio/arrows/core/tests/lane_fixture.h"
#include "modelstudio/diagramwin/core/tests/window_log.h"
#include "procdata/core/model_create.h"
#include "procdata/core/segrecords.h"

namespace pm::test {
namespace {

class SegmentMoveTest : public LaneTest {
 protected:
  // The current window and the two borders are globals, so they are set for each test once the
  // base fixture has built the page.
  SegmentMoveTest() {
    g_cww = Open(m, d);
    g_xborder = 1015;
    g_yborder = 615;
  }
  // One test leaves g_spreading at 1, and the flag changes what a move does, so it must not reach
  // the next test.
  ~SegmentMoveTest() override { g_spreading = 0; }

  int NewLink(int net = -1) {
    const int l = new_link(Dgr(), net);
    Page()->links[l].lkflags = 0;
    return l;
  }
  int NetOf(int link) { return Page()->links[link].net; }
  // Adds the record directly, without routing. The end orders decide how a segment is joined: 0 is
  // a bend within its link, -1 a junction with other links of the net, 5000 an end at the page
  // border. A live value of 1 is the unmarked state the tests expect back after a move.
  void H(int y, int x1, int x2, int link, int src, int snk, BYTE labd = 0) {
    sHseg s{};
    s.y = y, s.x1 = x1, s.x2 = x2, s.lnk = link, s.src_conn = src, s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.labd = labd;
    s.live = 1;
    add_hseg(Dgr(), &s);
  }
  void V(int x, int y1, int y2, int link, int src, int snk, BYTE labd = 0) {
    sVseg s{};
    s.x = x, s.y1 = y1, s.y2 = y2, s.lnk = link, s.src_conn = src, s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.labd = labd;
    s.live = 1;
    add_vseg(Dgr(), &s);
  }
  // The segment of the link whose first end is (x1 of a row y) or (y1 of a column x).
  int HAt(int link, int x1) {
    for (int i = 0; i < Page()->nhsegs; ++i)
      if (Page()->hsegs[i].lnk == link && Page()->hsegs[i].x1 == x1) return i;
    return -1;
  }
  int VAt(int link, int y1) {
    for (int i = 0; i < Page()->nvsegs; ++i)
      if (Page()->vsegs[i].lnk == link && Page()->vsegs[i].y1 == y1) return i;
    return -1;
  }
  // The segment must exist, as the -1 of a failed search would become the index. Each call
  // searches again, so a changed first end needs a new key.
  sHseg& Hs(int link, int x1) { return Page()->hsegs[HAt(link, x1)]; }
  sVseg& Vs(int link, int y1) { return Page()->vsegs[VAt(link, y1)]; }
  bool Painted(const Paint& p) {
    return std::find(Paints().begin(), Paints().end(), p) != Paints().end();
  }
  // A point of the window the drawing code invalidated.
  bool Repainted(POINT p) const {
    for (const Invalidation& i : Invalidations(window_))
      if (i.Covers(p.x, p.y)) return true;
    return false;
  }
  // A label on the segments of the link's net: rectangle, text end and anchor.
  sNet& Label(int link, int l, int t, int r, int b, int ax, int ay, bool by_hand) {
    // The label belongs to the net, so links sharing a net share it. The text end is put at the
    // middle of the bottom edge, and bit 0x08 marks a label placed by hand.
    sNet& n = Page()->nets[NetOf(link)];
    n.lab_rect[0] = l, n.lab_rect[1] = t, n.lab_rect[2] = r, n.lab_rect[3] = b;
    n.zag_tx = (l + r) / 2, n.zag_ty = b;
    n.zag_ax = ax, n.zag_ay = ay;
    if (by_hand) n.labflags |= 0x08;
    return n;
  }
};

// Moving the row from 100 to 120 lengthens the first vertical at its second end and shortens the
// other at its first end, so that one is found under 120 afterwards.
TEST_F(SegmentMoveTest, SegmentBetweenTwoBendsDragsBothVerticalsAlong) {
  const int l = NewLink();
  V(100, 50, 100, l, 5000, 0);
  H(100, 100, 200, l, 0, 0);
  V(200, 100, 150, l, 0, 5000);
  const int other = NewLink();  // another arrow ending at the same bend point
  V(200, 60, 100, other, 5000, 0);
  Paints().clear();
  move_hseg_to(Window(), HAt(l, 100), 100, 120);
  EXPECT_EQ(Hs(l, 100).y, 120);
  EXPECT_EQ(Vs(l, 50).y2, 120);
  EXPECT_EQ(Page()->vsegs[VAt(l, 120)].y2, 150) << "the second vertical starts at 120";
  EXPECT_EQ(Vs(other, 60).y2, 100) << "not of this arrow";
  // Each moved segment is repainted where it was and where it is now.
  EXPECT_EQ(Invalidations(window_).size(), 6u);
  // Some points lie in just one of the two places: (100,118) is only on the lengthened first
  // vertical, (200,105) only on the second before it was shortened.
  for (const POINT p : {POINT{150, 100}, POINT{150, 120}, POINT{100, 55}, POINT{100, 118},
                        POINT{200, 105}, POINT{200, 145}})
    EXPECT_TRUE(Repainted(p)) << p.x << "," << p.y;
  EXPECT_FALSE(Repainted(POINT{200, 65})) << "the other arrow stays";
  for (int i = 0; i < Page()->nhsegs; ++i) EXPECT_EQ(Page()->hsegs[i].live, 1) << "marks cleared";
  for (int i = 0; i < Page()->nvsegs; ++i) EXPECT_EQ(Page()->vsegs[i].live, 1);
}

// The three links of one net meet at (150,300) with order -1. The stranger touches the moved row
// at (250,300), but sharing a point is not enough without sharing the net.
TEST_F(SegmentMoveTest, CollinearSegmentsSharingTheJunctionComeAlong) {
  const int l1 = NewLink();
  const int net = NetOf(l1);
  const int l2 = NewLink(net);
  const int l3 = NewLink(net);
  const int stranger = NewLink();
  H(300, 50, 150, l1, 5000, -1);
  H(300, 150, 250, l2, -1, 5000);
  V(150, 300, 400, l3, -1, 5000);  // a branch of the same net at the junction
  H(300, 250, 350, stranger, -1, 5000);
  move_hseg_to(Window(), HAt(l2, 150), 300, 330);
  EXPECT_EQ(Hs(l2, 150).y, 330);
  EXPECT_EQ(Hs(l1, 50).y, 330) << "collinear through the junction";
  EXPECT_EQ(Vs(l3, 330).y2, 400) << "the branch is stretched";
  EXPECT_EQ(Hs(stranger, 250).y, 300) << "another net stays";
}

TEST_F(SegmentMoveTest, LabelPlacedByHandKeepsItsTextOnlyItsAnchorFollows) {
  struct Case {
    const char* what;
    bool by_hand;
    BYTE labd;  // of the segment that carries the label
    int top, bottom;
  };
  // On this page without lanes an arrow from border to border carries both
  // border bits, as a lane separator does, and is still no lane.
  const Case cases[] = {
      {"automatic label moves along", false, 0x01, 110, 130},
      {"label placed by hand stays", true, 0x01, 60, 80},
      {"label placed by hand on an arrow from border to border stays", true, 0x61, 60, 80},
  };
  // Steps of 300 keep the 200 long arrows of the cases apart: 100 to 300, 400 to 600, 700 to 900.
  int x1 = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int l = NewLink();
    H(100, x1, x1 + 200, l, 5000, 5000, c.labd);
    sNet& n = Label(l, 150, 60, 250, 80, 200, 100, c.by_hand);
    n.icom = Icom(m, "Orders");  // a label with a text to draw
    set_scl(g_cww, 100);         // shown at 100 %, where labels can be laid out
    // Cleared after the label and scale are set up, so that only repaints caused by the move are
    // counted.
    window_.ClearLog();
    move_hseg_to(Window(), HAt(l, x1), 100, 150);
    EXPECT_EQ(n.zag_ay, 150);
    // The move is 50 down: an automatic label goes from 60..80 to 110..130, one placed by hand
    // stays at 60..80, while the anchor goes to 150 in each case.
    EXPECT_EQ(n.lab_rect[1], c.top);
    EXPECT_EQ(n.lab_rect[3], c.bottom);
    // The label is repainted where it is now (and an automatic one where it was).
    EXPECT_TRUE(Repainted(POINT{200, (c.top + c.bottom) / 2})) << "the label where it is now";
    if (!c.by_hand) {
      EXPECT_TRUE(Repainted(POINT{200, 70})) << "the label where it was";
    }
    x1 += 300;
  }
}

// The label sits on the vertical, which is not moved but shortened from 100..300 to 200..300. The
// anchor still takes the row's shift of 100, giving 350, and is then held at 300.
TEST_F(SegmentMoveTest, AnchorOfAStretchedSegmentIsHeldOnTheSegment) {
  const int l = NewLink();
  H(100, 100, 200, l, 5000, 0);
  V(200, 100, 300, l, 0, 5000, 0x01);
  sNet& n = Label(l, 210, 240, 300, 260, 200, 250, true);
  move_hseg_to(Window(), HAt(l, 100), 100, 200);
  EXPECT_EQ(Vs(l, 200).y2, 300);
  EXPECT_EQ(n.zag_ay, 300) << "250 + 100 held at the segment's end";
  EXPECT_EQ(n.lab_rect[1], 240) << "placed by hand";
}

// With g_spreading set, the marks of a move outlive the call, and a later call skips whatever is
// already marked. Without them the second move would take the row on to 140.
TEST_F(SegmentMoveTest, WhileSpreadingASecondCallLeavesMovedSegmentsAndEndsAlone) {
  const int l = NewLink();
  V(100, 50, 100, l, 5000, 0);
  H(100, 100, 200, l, 0, 0);
  V(200, 100, 150, l, 0, 5000);
  g_spreading = 1;
  move_hseg_to(Window(), HAt(l, 100), 100, 120);
  // Bit 0x80 marks a segment moved as a whole, 0x40 one whose second end was moved and 0x20 one
  // whose first end was.
  EXPECT_NE(Hs(l, 100).live & 0x80, 0);
  EXPECT_NE(Vs(l, 50).live & 0x40, 0) << "end 2 moved";
  EXPECT_NE(Vs(l, 120).live & 0x20, 0) << "end 1 moved";
  Paints().clear();
  window_.ClearLog();
  move_hseg_to(Window(), HAt(l, 100), 120, 140);
  EXPECT_EQ(Hs(l, 100).y, 120);
  EXPECT_EQ(Vs(l, 50).y2, 120);
  EXPECT_EQ(Vs(l, 120).y2, 150);
  EXPECT_TRUE(Paints().empty());
  EXPECT_TRUE(Invalidations(window_).empty());
}

// The row that carries the label shrinks to 130..150. A full shift of 30 would put the label's
// 105..145 at 135..175, past the box side at 150, so it stops at 110..150 with its width of 40
// kept.
TEST_F(SegmentMoveTest, VerticalMoveStretchesTheRowsAndKeepsALabelOffTheBoxEnd) {
  const int l = NewLink();
  H(100, 50, 100, l, 5000, 0);
  V(100, 100, 200, l, 0, 0);
  H(200, 100, 150, l, 0, 5, 0x01);  // ends at a box side (order 5)
  sNet& n = Label(l, 105, 170, 145, 190, 120, 200, false);
  move_vseg_to(Window(), VAt(l, 100), 100, 130);
  EXPECT_EQ(Page()->vsegs[VAt(l, 100)].x, 130);
  EXPECT_EQ(Hs(l, 50).x2, 130);
  EXPECT_EQ(Hs(l, 130).x2, 150);
  EXPECT_EQ(n.zag_ax, 150) << "120 + 30 held on the segment";
  EXPECT_EQ(n.lab_rect[0], 110) << "shifted 5, not 30: its right edge stays at the box end";
  EXPECT_EQ(n.lab_rect[2], 150);
}

// Segment 1 is the separator at 325, the lower edge of lane b. Raising it to 300 leaves the box's
// bottom at 320 outside its lane, so the box goes up by 25 to 255..295, one cell of 5 above the
// separator, and keeps its height of 40.
TEST_F(SegmentMoveTest, MovedSeparatorRepaintsTheLanesAroundItAndRefitsTheBoxes) {
  const int u = UdpLanes({"a", "b", "c"}, {});  // 175, 325, 475
  Dgr()->hwnd = Window();
  const int box = LaneBox(100, 280, 200, 320);
  SetMember(ActOf(box), u, 1);
  Paints().clear();
  move_hseg_to(Window(), 1, 325, 300);
  EXPECT_EQ(Separators(), (std::vector<std::pair<int, int>>{{175, 0}, {300, 1}, {475, 2}}));
  // The repainted band runs from the separator above the moved one to the one below, 175 to 475,
  // since both lanes changed height.
  EXPECT_TRUE(Painted({"lrect", 0, 175, 520, 475})) << "both lanes next to it";
  EXPECT_EQ(BoxAt(box).rect[1], 255);
  EXPECT_EQ(BoxAt(box).rect[3], 295);
  EXPECT_TRUE(Painted({"lrect", 100, 280, 200, 320})) << "its arrows followed from the old place";
}

// The page has 129 rows of 5 units, so the last one lies at 640. Both calls pass no window, and an
// index beyond the table must leave it as it is.
TEST_F(SegmentMoveTest, NewPositionIsClampedToThePage) {
  const int l = NewLink();
  H(100, 100, 200, l, 5000, 5000);
  move_hseg_to(nullptr, 0, 100, 5000);
  EXPECT_EQ(Page()->hsegs[0].y, (129 - 1) * 5);
  move_vseg_to(nullptr, 3, 0, 10);  // no such segment
  EXPECT_EQ(Page()->nvsegs, 0);
}

// The row has a bend at its first end and a junction at its second, the column the reverse. The
// end argument is 0 for the first end and 1 for the second.
TEST_F(SegmentMoveTest, JointQueriesSeeBendsAndForAnyLinkJunctions) {
  const int l = NewLink();
  H(100, 100, 200, l, 0, -1);
  V(300, 50, 100, l, -1, 0);
  struct Case {
    int (*query)(int, int, int, int);
    int x, y, link, end, expected;
  };
  // Asked for link l, a query reports bends but not junctions: the row's end at (200,100) gives 0.
  // With -1 the same end gives 1, and -2 still finds the bend at (100,100).
  for (const Case& c :
       {Case{hseg_joint_at, 100, 100, l, 0, 1}, Case{hseg_joint_at, 200, 100, l, 1, 0},
        Case{hseg_joint_at, 200, 100, -1, 1, 1}, Case{hseg_joint_at, 100, 100, -2, 0, 1},
        Case{vseg_joint_at, 300, 100, l, 1, 1}, Case{vseg_joint_at, 300, 50, l, 0, 0},
        Case{vseg_joint_at, 300, 50, -1, 0, 1}, Case{vseg_joint_at, 300, 50, l + 1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " link " << c.link << " end " << c.end);
    EXPECT_EQ(c.query(c.x, c.y, c.link, c.end), c.expected);
  }
}

}  // namespace
}  // namespace pm::test
