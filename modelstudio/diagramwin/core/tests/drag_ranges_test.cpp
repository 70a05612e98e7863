// Segment drag ranges and the label box handles.
#include "modelstudio/diagramwin/core/drag_ranges.h"

#include "modelstudio/diagramwin/core/tests/end_fixture.h"

namespace pm::test {
namespace {

// The range functions return nothing to the tests but leave their result in g_dragrange1 and
// g_dragrange2. HRange runs the call and reads both at once, before another call can overwrite
// them.
class DragRangeTest : public EditorPageTest {
 protected:
  DragRangeTest() {
    NewPage(kMethDfd);
    g_sourceidx = -1;
  }
  // Sort may reorder the segments, so a test names one by its y and left end. Gives -1 when there
  // is none.
  int HIndex(int y, int x1) const {
    for (int i = 0; i < page()->nhsegs; ++i)
      if (page()->hsegs[i].y == y && page()->hsegs[i].x1 == x1) return i;
    return -1;
  }
  std::pair<int, int> HRange(int y, int x1) {
    hseg_drag_range(HIndex(y, x1), 0, 0, 0, 0);
    return {g_dragrange1, g_dragrange2};
  }
  // The walk along connected segments marks what it has visited; marks left behind would show
  // here.
  bool Unvisited() const { return NoVisitMarks(page()); }
};

using Range = std::pair<int, int>;

TEST_F(DragRangeTest, AFreeHorizontalSegmentMovesOverThePage) {
  AddH(-1, 300, 400, 600);
  Sort();
  EXPECT_EQ(HRange(300, 400), Range(5, 635));  // 129 rows
}

// The limits stay 5 units short of the far ends: 200 + 5 = 205 and 450 - 5 = 445. One nonzero end
// code is enough, at whichever end of the vertical it is; with 0 at both ends the vertical does
// not limit the segment.
TEST_F(DragRangeTest, AttachedVerticalsLimitByTheirFarEndsButInnerBendsDoNot) {
  struct Case {
    const char* name;
    int o1, o2;
    Range range;
  } cases[] = {
      {"inner bends", 0, 0, {5, 635}},
      {"ends at boxes", 1, 1, {205, 445}},
      {"one end at a junction", -1, 0, {205, 445}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    NewPage(kMethDfd);
    const int link = AddH(-1, 300, 400, 600);
    AddV(link, 400, 200, 300, c.o1, c.o2);  // from above, ends at the segment
    AddV(link, 600, 300, 450, c.o1, c.o2);  // runs down from the segment
    Sort();
    EXPECT_EQ(HRange(300, 400), c.range);
    EXPECT_TRUE(Unvisited());
  }
}

// The box lets the segment go no higher than 300 + 5 = 305, while the short vertical lets it go no
// lower than 305 - 5 = 300. The limits cross, and both become 305 instead of forming a reversed
// range.
TEST_F(DragRangeTest, CrossingLimitsBothEndAtTheLowerOne) {
  Box(100, 300, 200, 400);
  const int link = AddH(-1, 300, 200, 600, 1, 0, 0, -1);  // at the box's right side
  AddV(link, 600, 300, 305, 0, 1);
  Sort();
  EXPECT_EQ(HRange(300, 200), Range(305, 305));
}

// Again 5 units in from the corners: 250 to 350 gives 255 to 345, and 200 to 420 gives 205 to 415.
TEST_F(DragRangeTest, ASegmentAtABoxSideStaysInsideTheBox) {
  Box(100, 250, 200, 350);
  AddH(-1, 300, 200, 600, 5, 0, 0, -1);
  Sort();
  EXPECT_EQ(HRange(300, 200), Range(255, 345));
  // The box's left side the same way, for a segment ending there.
  Renew();
  NewPage(kMethDfd);
  Box(600, 200, 700, 420);
  AddH(-1, 300, 100, 600, 0, 3, -1, 0);
  Sort();
  EXPECT_EQ(HRange(300, 100), Range(205, 415));
}

// The limiting verticals hang on the outer pieces, so starting from the middle one they are found
// only by walking left as well as right. With separate links the pieces lie in the same places but
// belong to different nets, and the whole page is free.
TEST_F(DragRangeTest, ACollinearChainOfOneNetIsWalkedBothWays) {
  struct Case {
    const char* name;
    bool same_net;
    Range range;
  } cases[] = {{"same net", true, {205, 445}}, {"other net", false, {5, 635}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Renew();
    NewPage(kMethDfd);
    const int link = AddH(-1, 300, 400, 500, 0, -1);
    const int right = AddH(c.same_net ? link : -1, 300, 500, 600, -1, 0);
    AddV(right, 600, 300, 450, 0, 1);
    const int left = AddH(c.same_net ? link : -1, 300, 300, 400, 0, -1);
    AddV(left, 300, 200, 300, 1, 0);
    Sort();
    EXPECT_EQ(HRange(300, 400), c.range);
    EXPECT_TRUE(Unvisited());
  }
}

TEST_F(DragRangeTest, VerticalSegmentsTheSameWayAcross) {
  AddV(-1, 500, 200, 300);
  Sort();
  vseg_drag_range(0, 0, 0, 0, 0);
  EXPECT_EQ(Range(g_dragrange1, g_dragrange2), Range(5, 1035));  // 209 columns
  Renew();
  NewPage(kMethDfd);
  // The box's width sets both limits here, 105 and 255; the horizontal that ends at x 500 would
  // allow more.
  Box(100, 100, 260, 200);
  const int link = AddV(-1, 150, 200, 400, 6, 0, 0, -1);  // leaves the box's bottom
  AddH(link, 400, 150, 500, 0, 1);
  Sort();
  vseg_drag_range(0, 0, 0, 0, 0);
  EXPECT_EQ(Range(g_dragrange1, g_dragrange2), Range(105, 255));
  Renew();
  NewPage(kMethDfd);
  const int l2 = AddV(-1, 500, 200, 300);
  AddH(l2, 300, 500, 700, 0, 1);
  AddH(-1, 200, 350, 500, 1, 0);
  Sort();
  vseg_drag_range(0, 0, 0, 0, 0);
  EXPECT_EQ(Range(g_dragrange1, g_dragrange2), Range(355, 695));
}

// A press up to 5 units from the left or right side takes that side: the result is 9, x jumps to
// the side and the substate is 12. At 106 it is already a move, with result 11 and x unchanged. A
// label 15 wide has no side handles, so even 101 moves it.
TEST_F(DragRangeTest, LabelBoxPressMovesOrChangesTheWidth) {
  const int link = AddH(-1, 300, 400, 600);
  const int net = page()->links[link].net;
  sNet& n = page()->nets[net];
  n.lab_rect[0] = 100, n.lab_rect[1] = 100, n.lab_rect[2] = 200, n.lab_rect[3] = 120;
  struct Case {
    int right, x;
    int result, x_after, substate;
  } cases[] = {
      {200, 103, 9, 100, 12}, {200, 105, 9, 100, 12}, {200, 106, 11, 106, 3},
      {200, 197, 9, 200, 12}, {200, 150, 11, 150, 3}, {115, 101, 11, 101, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right << " " << c.x);
    n.lab_rect[2] = c.right;
    g_substate = 0;
    int x = c.x;
    EXPECT_EQ(label_box_hit(net, &x), c.result);
    EXPECT_EQ(x, c.x_after);
    EXPECT_EQ(g_substate, c.substate);
  }
  // The net that is the current source is not hit at all.
  g_sourceidx = net;
  int x = 150;
  EXPECT_EQ(label_box_hit(net, &x), -1);
}

// A start outside the label is pulled to its nearest side, 3 units out on the left (100 - 3 = 97)
// and 2 on the other sides, such as 120 + 2 = 122 below. The other coordinate stays.
TEST_F(DragRangeTest, SquiggleStartGoesJustOutsideTheNearestSide) {
  const int link = AddH(-1, 300, 400, 600);
  const int net = page()->links[link].net;
  sNet& n = page()->nets[net];
  n.lab_rect[0] = 100, n.lab_rect[1] = 100, n.lab_rect[2] = 200, n.lab_rect[3] = 120;
  struct Case {
    int x, y, ex, ey;
  } cases[] = {{90, 110, 97, 110}, {150, 90, 150, 98}, {150, 130, 150, 122}, {210, 110, 202, 110}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    int x = c.x, y = c.y;
    clamp_squiggle_start(net, &x, &y);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
  n.lab_rect[3] = 100;  // no height: left as it is
  int x = 90, y = 110;
  clamp_squiggle_start(net, &x, &y);
  EXPECT_EQ(x, 90);
}

}  // namespace
}  // namespace pm::test
