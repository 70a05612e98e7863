// The mouse move: the idle highlight, the drag feedback, the borders an
// arrow end may take and the organization chart drop cursors.
#include <gtest/gtest.h>

#include <set>

#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"

namespace pm::test {
namespace {

using pm::diagramwin::kMouseControl;

// The fixture adds nothing of its own. Each test sets the page and the editor globals by hand, so
// a test that sends several moves must put back any state that an earlier move may have changed.
class MouseFeedbackTest : public MouseTest {};

TEST_F(MouseFeedbackTest, MovesInsideThePressPointsCellAreIgnored) {
  Page(kMethIdef0);
  Box(100, 100, 200, 180);
  Press(115, 115);
  ASSERT_EQ(g_substate, 8);
  ASSERT_EQ(Drawn(0), (DrawCall{0, 0, 1, 115, 115}));
  Move(116, 117);  // snaps to the press point
  EXPECT_EQ(Drawn(0), (DrawCall{0, 0, 1, 115, 115})) << "nothing drawn";
  EXPECT_EQ(g_press_pending, 1);
  // Pointer positions are rounded to steps of 5: (116, 117) gives the press point (115, 115)
  // again, while (121, 115) gives (120, 115). That is 5 to the right of the press, so the box's
  // left side goes from 100 to 105.
  Move(121, 115);
  EXPECT_EQ(g_press_pending, 0);
  EXPECT_EQ(Drawn(0), (DrawCall{0, 0, 11, 120, 115})) << "the box is being moved";
  EXPECT_EQ(page()->dabs[0].rect[0], 105) << "the first move out of the cell takes the box along";
  // Box movement off: the box stays put.
  ForgetDrawing();
  // The option is switched off in the middle of the drag, so it has to be obeyed by the move
  // itself and not just at the press. A box still following from 120 to 130 would end with its
  // left side at 115.
  m_->movable = 0;
  Move(130, 115);
  EXPECT_TRUE(NothingDrawn());
  EXPECT_EQ(page()->dabs[0].rect[0], 105);
}

TEST_F(MouseFeedbackTest, IdleBoxFeedbackByPlaceAndOptions) {
  struct Case {
    const char* name;
    POINT at;
    BYTE growable;
    BYTE state;
    std::vector<DrawCall> drawn;  // what is drawn, if anything
    BYTE otherAfter;              // the state of the box lit before
  };
  // Box 0 has its left side at 100, so x 150 is well inside, 105 is 5 from the edge and 103 is 3
  // from it. Box 1 starts lit (7): drawing mode 7 on box 0 puts it back to 1, and in the other
  // cases it stays lit.
  const Case cases[] = {
      {"inside", {150, 140}, 1, 1, {{0, 0, 7, 150, 140}}, 1},
      // Mode 2 leaves the other boxes as they are.
      {"near the edge", {105, 140}, 1, 1, {{0, 0, 2, 105, 140}}, 7},
      {"3 from the edge without resizing: nothing at all", {103, 140}, 0, 1, {}, 7},
      {"a selected box: only the cursor", {150, 140}, 1, 8, {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethIdef0);
    Box(100, 100, 200, 180);
    Box(400, 100, 500, 180);
    page()->dabs[1].inuse = 7;  // the last highlight
    page()->dabs[0].inuse = c.state;
    m_->growable = c.growable;
    Move(c.at.x, c.at.y);
    if (c.drawn.empty()) {
      EXPECT_TRUE(NothingDrawn());
    } else {
      EXPECT_EQ(Drawn(0), c.drawn.back());
    }
    EXPECT_EQ(page()->dabs[1].inuse, c.otherAfter);
  }
}

// The segment runs from 300 to 360. At 15 from either end the modes are 6 (first end) and 7
// (second end), and the middle at 330 gives 2. Once the segment is selected, 5 from its first end
// gives mode 3.
TEST_F(MouseFeedbackTest, SegmentEndsAndLabelsShowWhatAPressWouldDo) {
  Page(kMethDfd);
  AddH(-1, 400, 300, 360, 1, 1);
  Sort();
  struct Case {
    int x;
    int mode;
  };
  for (const Case& c : {Case{315, 6}, Case{330, 2}, Case{345, 7}}) {
    SCOPED_TRACE(c.x);
    Move(c.x, 400);
    EXPECT_EQ(Drawn(1), (DrawCall{1, 0, c.mode, c.x, 400}));
  }
  // Selected segments show their end zones as well.
  page()->hsegs[0].live = 3;
  // (the drawing code keeps the selection and shows the resize cursor).
  Move(305, 400);
  EXPECT_EQ(Drawn(1), (DrawCall{1, 0, 3, 305, 400}));
}

TEST_F(MouseFeedbackTest, ALabelNarrowerThan20IsAlwaysMovedAndAWideOneResizedAtItsEnd) {
  struct Case {
    const char* name;
    int right;
    int pressX;
    int state;
    int mode;
  };
  const Case cases[] = {{"15 wide, at its end", 215, 200, 3, 11},
                        {"15 wide, in the middle", 215, 205, 3, 11},
                        {"60 wide, at its end", 260, 200, 12, 9},
                        {"60 wide, in the middle", 260, 230, 3, 11}};
  // The label is 20 high and starts at (200, 250). The pointer goes from the press point 20 right
  // and 20 down, so a moved label shifts on both axes. A resized one ignores the vertical part:
  // 200 to 260 becomes 220 to 260.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethDfd);
    const int link = AddH(-1, 400, 100, 400);
    Sort();
    const int net = page()->links[link].net;
    sNet& n = page()->nets[net];
    n.labflags = 1;
    n.lab_rect[0] = 200, n.lab_rect[1] = 250, n.lab_rect[2] = c.right, n.lab_rect[3] = 270;
    // The globals stand in for a press that has already landed on the label. State 3 is where such
    // a drag begins; the first move decides between staying in 3 to move and going over to 12 to
    // resize.
    g_substate = 3, g_edittype = 3, g_editidx = net;
    g_lbd_mx = c.pressX, g_lbd_my = 260;
    Move(c.pressX + 20, 280);
    EXPECT_EQ(g_substate, c.state);
    // Taken from the press point, then moved or resized by the motion.
    EXPECT_EQ(Drawn(3), (DrawCall{3, net, c.mode, c.pressX + 20, 280}));
    EXPECT_EQ(n.lab_rect[0], 220);
    if (c.mode == 11) {
      EXPECT_EQ(n.lab_rect[1], 270) << "moved along";
      EXPECT_EQ(n.lab_rect[2], c.right + 20);
    } else {
      EXPECT_EQ(n.lab_rect[1], 250) << "only its left end follows";
      EXPECT_EQ(n.lab_rect[2], c.right);
    }
  }
}

TEST_F(MouseFeedbackTest, ArrowEndBordersFollowTheTableOfStatesAndKinds) {
  // Border points: left, top, right, bottom.
  const POINT at[4] = {{15, 300}, {500, 15}, {1025, 300}, {500, 625}};
  struct Case {
    const char* name;
    BYTE meth;
    int state;
    int S;           // the start side of an arrow from a box (-1: not at a box)
    // Sides are coded 3 left, 4 top, 5 right and 6 bottom, the borders 23 to 26 in the same order.
    // In states 1 and 2 this is the side at which the end that stays is attached; with -1 the sink
    // or source type counts instead.
    int F;           // g_relink_fixed_side
    int sinkType;    // g_sinktype
    int sourceType;  // g_sourcetype
    // This makes a difference for a branch on IDEF0, where a link given here takes away the right
    // border. The DFD row with the same link 3 still lights 25.
    int borderLink;
    std::set<int> lit;
  };
  const Case cases[] = {
      {"idle IDEF0: never the right", kMethIdef0, 0, -1, -1, -1, -1, -1, {23, 24, 26}},
      {"idle DFD: all four", kMethDfd, 0, -1, -1, -1, -1, -1, {23, 24, 25, 26}},
      {"from a right side on IDEF0", kMethIdef0, 9, 5, -1, -1, 0, -1, {25}},
      {"from a bottom side on IDEF0", kMethIdef0, 9, 6, -1, -1, 0, -1, {26}},
      {"from a left side on DFD: not the right", kMethDfd, 9, 3, -1, -1, 0, -1, {23, 24, 26}},
      {"from a top side on DFD: not the bottom", kMethDfd, 9, 4, -1, -1, 0, -1, {23, 24, 25}},
      {"start re-attached, fixed at a top on IDEF0", kMethIdef0, 1, -1, 4, -1, -1, -1, {23, 24}},
      {"start re-attached, fixed at a bottom on IDEF0", kMethIdef0, 1, -1, 6, -1, -1, -1, {26}},
      {"start re-attached, fixed on a horizontal on DFD", kMethDfd, 1, -1, -1, 1, -1, -1, {24, 26}},
      {"start re-attached, fixed at a right on DFD", kMethDfd, 1, -1, 5, -1, -1, -1, {24, 25, 26}},
      {"end re-attached from a segment on IDEF0", kMethIdef0, 2, -1, -1, -1, 1, -1, {25}},
      {"end re-attached, fixed at a left on IDEF0", kMethIdef0, 2, -1, 3, -1, 0, -1, {}},
      {"end re-attached, fixed at a top on DFD", kMethDfd, 2, -1, 4, -1, 0, -1, {23, 24, 25}},
      {"a branch on IDEF0 without a border link", kMethIdef0, 10, -1, -1, -1, 1, -1, {25}},
      {"a branch on IDEF0 with a border link", kMethIdef0, 10, -1, -1, -1, 1, 3, {}},
      {"a branch on DFD", kMethDfd, 10, -1, -1, -1, 1, 3, {25}},
      {"from a border: none", kMethDfd, 11, -1, -1, -1, 23, -1, {}},
  };
  SetTool(25902);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.meth);
    const int box = Box(400, 200, 500, 260);
    std::set<int> lit;
    // The four borders are tried one after another on one page. The globals are set again before
    // each move, since a move may change them and the next border would then be tried from another
    // state.
    for (int b = 0; b < 4; ++b) {
      g_substate = c.state;
      g_sourcetype = c.S >= 0 ? 0 : c.sourceType;
      g_sourcestate = c.S;
      g_sourceidx = c.S >= 0 ? box : -1;
      g_relink_fixed_side = c.F;
      g_sinktype = c.sinkType;
      g_borderlink = c.borderLink;
      Move(at[b].x, at[b].y);
      if (const int code = LitBorder()) lit.insert(code);
    }
    // The whole set is compared, so a border that lights without being allowed fails the case just
    // as a missing one does.
    EXPECT_EQ(lit, c.lit);
  }
}

class OrgChartDropTest : public MouseTest {
 protected:
  // Root 0 with subordinates 1 and 2; 3 under 1. Rows 100 units apart.
  sNtree* Tree() {
    // The numbers 10 to 13 are the boxes' associations. They all differ, so nothing conflicts
    // until a case gives box 2 the 13 of box 3. The value after them is the parent's index, -1 for
    // the root.
    Page(kMethOrgChart);
    sNtree* t = Chart(4);
    t->boxes[0] = sNbox{nullptr, 10, -1, {300, 100, 400, 150}, 1, {}};
    t->boxes[1] = sNbox{nullptr, 11, 0, {200, 200, 300, 250}, 1, {}};
    t->boxes[2] = sNbox{nullptr, 12, 0, {400, 200, 500, 250}, 0, {}};
    t->boxes[3] = sNbox{nullptr, 13, 1, {200, 300, 300, 350}, 0, {}};
    return t;
  }
};

TEST_F(OrgChartDropTest, CursorsTellWhereTheDraggedBoxWouldGo) {
  struct Case {
    const char* name;
    int dragged;
    POINT at;
    bool copy;
    int assoc2 = -2;  // a new association for box 2 (-2: keep)
    UINT cursor;
  };
  // The lower half of a box offers a place below it, the upper half one beside it, and the left or
  // right half picks the side. Box 2 spans 400 to 500 by 200 to 250, so (410, 210) is upper left
  // and gives 321. If box 2 also has association 13, box 3 may not stand beside it and the place
  // below, 322, is taken. Cursor 302 means refused.
  const Case cases[] = {
      {"over its own descendant", 1, {250, 325}, false, -2, 302},
      {"over itself", 3, {250, 325}, false, -2, 302},
      {"the root's lower half, left", 3, {310, 140}, false, -2, 323},
      {"the root's lower half, right", 3, {390, 140}, false, -2, 324},
      {"the root's upper half: also subordinates", 3, {390, 110}, false, -2, 324},
      {"a box without subordinates, lower half", 3, {450, 240}, false, -2, 322},
      {"beside a sibling, left", 3, {410, 210}, false, -2, 321},
      {"beside a sibling, right", 3, {490, 210}, false, -2, 320},
      {"away from the boxes", 3, {700, 500}, false, -2, 325},
      {"a conflicting sibling falls back to the subordinate place", 3, {410, 210}, false, 13, 322},
      {"a moved box does not conflict with itself", 3, {240, 240}, false, -2, 323},
      {"a copy conflicts with itself: falls back to a sibling place", 3, {240, 240}, true, -2, 321},
      {"a copy refused in both places", 3, {240, 240}, true, 13, 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sNtree* t = Tree();
    if (c.assoc2 != -2) t->boxes[2].rrgref = c.assoc2;
    // Put back for every case, because the first move of the drag turns 17 into 18.
    g_substate = 17;
    g_editidx = c.dragged;
    Move(c.at.x, c.at.y, c.copy ? kMouseControl : 0);
    EXPECT_EQ(g_substate, 18);
    EXPECT_EQ(CursorShown(), c.cursor);
  }
}

TEST_F(OrgChartDropTest, TheAncestorWalkOfADamagedChartEnds) {
  sNtree* t = Tree();
  EXPECT_TRUE(pm::diagramwin::OrgChartIsAncestor(t, 0, 3));
  EXPECT_TRUE(pm::diagramwin::OrgChartIsAncestor(t, 1, 3));
  EXPECT_FALSE(pm::diagramwin::OrgChartIsAncestor(t, 2, 3));
  // The order of the arguments matters: the possible ancestor comes first, and a descendant is not
  // an ancestor of its parent.
  EXPECT_FALSE(pm::diagramwin::OrgChartIsAncestor(t, 3, 1));
  // 1 and 3 each other's parent: a cycle that never reaches box 2.
  t->boxes[1].parent = 3;
  // Climbing from box 3 goes 1, 3, 1 and so on, meeting neither box 2 nor a parent of -1, so a
  // climb that stopped only at those two would never return.
  EXPECT_FALSE(pm::diagramwin::OrgChartIsAncestor(t, 2, 3));
  // The drop cursor must also come back with an answer on this chart. The point (250, 340) is in
  // the lower half of box 3, so box 2 is offered the place below it.
  EXPECT_EQ(
      pm::diagramwin::OrgChartDropCursor(t, 2, 3, RECT{200, 300, 300, 350}, {250, 340}, false),
      322u);
}

}  // namespace
}  // namespace pm::test
