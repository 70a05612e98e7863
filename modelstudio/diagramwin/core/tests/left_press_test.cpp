// The left press: what it starts for each tool, object, point and key.
#include <gtest/gtest.h>

#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"

namespace pm::test {
namespace {

using pm::diagramwin::kMouseShift;

// Each case builds its own page through these helpers, so nothing a former press left on a box
// carries over to the next one.
class LeftPressTest : public MouseTest {
 protected:
  // One activity box (100, 100)-(200, 180) on an IDEF0 page.
  void OneBox() {
    Page(kMethIdef0);
    Box(100, 100, 200, 180);
    // Making the page and box may itself reach the drawing record, so it is emptied last; a later
    // check that nothing was drawn then speaks of the press alone.
    ForgetDrawing();
  }
  // Gives the box's activity one entry in its value list. The entry's contents are not filled in
  // here, as the case needs just a count of 1. It looks the activity up through the page, so the
  // box has to exist first.
  void WithUdpValues(int box) {
    sActiv& a = m_->acts[page()->dabs[box].actid];
    a.udis = static_cast<sIudf*>(farzmalloc(sizeof(sIudf)));
    a.nudis = 1;
  }
};

// One press and what it must leave behind. A state of 0 means the press started nothing; the test
// then also expects no Undo Move copy, and such rows carry an edit type of -1 and an empty drawn
// list.
struct PressCase {
  const char* name;
  UINT tool;
  POINT at;
  UINT keys;
  BYTE growable;
  bool udp;
  int state;
  int editType;
  std::vector<DrawCall> drawn;  // what was last drawn, if anything
  UINT cursor;                  // 0: not checked
};

TEST_F(LeftPressTest, PressOnABoxStartsAMoveOrAResizeOrNothing) {
  // The box spans 100..200 by 100..180. The point (115, 115) is 15 from the left and top edges and
  // moves the box, while (110, 140) is 10 from the left edge and (150, 110) is 10 from the top, so
  // those resize it.
  const PressCase cases[] = {
      {"15 inside every edge: a move",
       25900,
       {115, 115},
       0,
       1,
       false,
       8,
       0,
       {{0, 0, 1, 115, 115}},
       0},
      {"10 inside the left edge: a resize by the side",
       25900,
       {110, 140},
       0,
       1,
       false,
       5,
       0,
       {{0, 0, 1, 110, 140}},
       32644},
      {"10 inside the top edge: a resize by the top",
       25900,
       {150, 110},
       0,
       1,
       false,
       6,
       0,
       {{0, 0, 1, 150, 110}},
       32645},
      {"near the edge without resizing: nothing", 25900, {110, 140}, 0, 0, false, 0, -1, {}, 0},
      {"the UDP marker's hot spot: nothing", 25900, {190, 115}, 0, 1, true, 0, -1, {}, 0},
      {"the Arrow Tool: nothing on the press", 25902, {115, 115}, 0, 1, false, 0, -1, {}, 0},
      {"the Activity Box Tool edits the box",
       25901,
       {150, 140},
       0,
       1,
       false,
       8,
       0,
       {{0, 0, 1, 150, 140}},
       0},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    OneBox();
    SetTool(c.tool);
    m_->growable = c.growable;
    if (c.udp) WithUdpValues(0);
    Press(c.at.x, c.at.y, c.keys);
    EXPECT_EQ(g_substate, c.state);
    EXPECT_EQ(g_edittype, c.editType);
    if (c.drawn.empty()) {
      EXPECT_TRUE(NothingDrawn());
    } else {
      EXPECT_EQ(Drawn(0), c.drawn.back());
    }
    // The press is noted as pending with its position even when it starts nothing, so these two
    // checks stand outside the state test.
    EXPECT_EQ(g_press_pending, 1);
    EXPECT_EQ(g_lbd_mx, c.at.x);
    if (c.state != 0) {
      EXPECT_EQ(g_editidx, 0);
      // The saved copy of the box still has its right edge at 200, the place a later move or
      // resize is measured from.
      EXPECT_EQ(g_svdab.rect[2], 200);
      EXPECT_TRUE(page_snapshot_of(&ww_)) << "the Undo Move copy is taken";
    } else {
      EXPECT_FALSE(page_snapshot_of(&ww_));
    }
    if (c.cursor != 0) {
      EXPECT_EQ(CursorShown(), c.cursor);
    }
  }
}

TEST_F(LeftPressTest, TwoSelectedBoxesMoveTogetherInsideThePageUnlessShiftIsHeld) {
  for (UINT keys : {0u, kMouseShift}) {
    SCOPED_TRACE(keys);
    Page(kMethIdef0);
    const int a = Box(100, 100, 200, 180), b = Box(300, 100, 400, 180);
    // The link runs from one selected box to the other, so both of its ends belong to the moving
    // group.
    const int link = AddH(-1, 140, 200, 300, 1, 1, a, b);
    Sort();
    page()->dabs[a].inuse = page()->dabs[b].inuse = 8;
    // Records the move and the link's state at that moment.
    struct RecordedMove : pm::diagramwin::DefaultMouseHost {
      const sNlink* watched = nullptr;
      std::vector<POINT> moved;
      int linkState = 0;
      // Takes the place of the real move, so the boxes stay put. The link's state has to be read
      // inside this call, because the highlight is already gone when the press returns.
      void moveSelectedObjects(pm::diagramwin::MouseWindow&, int dx, int dy) override {
        moved.push_back({dx, dy});
        linkState = watched->inuse;
      }
    } host;
    host.watched = &page()->links[link];
    pm::diagramwin::SetMouseHost(&host);
    std::vector<POINT>& moved = host.moved;
    const int& linkState = host.linkState;
    // The tracker reports a raw offset of (33, 12). On the grid of 5 that becomes (35, 10), the
    // nearest multiples.
    tracker_.drag = {33, 12};
    Press(150, 140, keys);
    if (keys == 0) {
      ASSERT_EQ(tracker_.drags, 1);
      EXPECT_EQ(tracker_.dragStart.left, 100);
      EXPECT_EQ(tracker_.dragStart.right, 400);
      // (25, 25) to ((209 - 5) * 5, (129 - 5) * 5).
      EXPECT_EQ(tracker_.dragBounds.left, 25);
      EXPECT_EQ(tracker_.dragBounds.top, 25);
      EXPECT_EQ(tracker_.dragBounds.right, 1020);
      EXPECT_EQ(tracker_.dragBounds.bottom, 620);
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(moved[0].x, 35) << "the offset on the grid";
      EXPECT_EQ(moved[0].y, 10);
      EXPECT_EQ(g_substate, 0);
      EXPECT_EQ(g_seltyp, -1);
      EXPECT_EQ(g_editidx, -1);
      EXPECT_EQ(linkState, 3) << "the links of the moved boxes move with them";
      EXPECT_EQ(page()->links[link].inuse, 1) << "and the highlight goes after the move";
      EXPECT_TRUE(page_snapshot_of(&ww_));
    } else {
      EXPECT_EQ(tracker_.drags, 0);
      EXPECT_TRUE(moved.empty());
      EXPECT_EQ(g_substate, 8) << "only the pressed box";
      EXPECT_EQ(g_editidx, a);
    }
    // The recording host lives for one round of the loop, so it is detached before it goes out of
    // scope.
    pm::diagramwin::SetMouseHost(nullptr);
    // A fresh tracker sets the drag count back to 0, which the Shift round relies on.
    tracker_ = ScriptedTracker{};
  }
}

TEST_F(LeftPressTest, SegmentEndZonesAreAThirdOfTheSegmentAtMost15) {
  struct Case {
    const char* name;
    int x2;
    int at;
    int state;
  };
  // A segment 30 long has end zones of 10, so 300..310 and 320..330 with 315 between them. At 60
  // long a third would be 20, so the limit of 15 applies: 300..315 and 345..360. The zone borders
  // themselves belong to the zones.
  const Case cases[] = {
      {"30 long: 10 at the start", 330, 310, 0},     {"30 long: the middle", 330, 315, 4},
      {"30 long: 10 at the end", 330, 320, 0},       {"60 long: 15 at the start", 360, 315, 0},
      {"60 long: past the start zone", 360, 320, 4}, {"60 long: 15 at the end", 360, 345, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethDfd);
    AddH(-1, 400, 300, c.x2, 1, 1);
    Sort();
    Press(c.at, 400);
    EXPECT_EQ(g_substate, c.state);
    if (c.state == 4) {
      EXPECT_EQ(g_seg_press_kind, 1);
      EXPECT_EQ(g_edittype, 1);
      EXPECT_EQ(g_digcnt, 2) << "both ends on the digitize stack";
      EXPECT_EQ(g_digstkx[1], c.x2);
      EXPECT_LE(g_dragrange1, 400);
      EXPECT_GE(g_dragrange2, 400);
      EXPECT_EQ(Drawn(1), (DrawCall{1, 0, 1, c.at, 400}));
    } else {
      EXPECT_TRUE(NothingDrawn()) << "the release re-attaches that end";
    }
  }
  // A selected segment has no end zones.
  Page(kMethDfd);
  AddH(-1, 400, 300, 330, 1, 1);
  Sort();
  page()->hsegs[0].live = 3;
  // 305 lies in what would be the start zone of 300..310, yet the selected segment is pressed as a
  // whole.
  Press(305, 400);
  EXPECT_EQ(g_substate, 4);
  EXPECT_EQ(g_seg_press_kind, 3);
}

TEST_F(LeftPressTest, ZoomRectangleOfAtMost20PixelsChangesNothingAndZoomStopsAt300) {
  Page(kMethIdef0);
  win_.zoomRect = true;
  // 15 by 18, so both sides are under the limit.
  tracker_.band = RECT{100, 100, 115, 118};
  Press(100, 100);
  EXPECT_TRUE(win_.zooms.empty());
  EXPECT_TRUE(win_.scrolls.empty());
  EXPECT_TRUE(win_.zoomRect) << "the mode stays on";

  // 30 by 25 passes the limit. Filling a window of 1100 x 800 would need a zoom far above 300, so
  // the cap decides.
  tracker_.band = RECT{100, 100, 130, 125};
  Press(100, 100);
  ASSERT_EQ(win_.zooms.size(), 1u);
  EXPECT_EQ(win_.zooms[0], 300);
  EXPECT_FALSE(win_.zoomRect);
  ASSERT_EQ(win_.scrolls.size(), 1u);
  EXPECT_EQ(win_.scrolls[0].x % ww_.fsclden, 0);

  // A wide rectangle keeps its left edge: 550 x 100 of 1100 x 800.
  win_.zoomRect = true;
  tracker_.band = RECT{200, 300, 750, 400};
  Press(200, 300);
  ASSERT_EQ(win_.zooms.size(), 2u);
  // The width allows 1100 / 550, a zoom of 200, and the height 800 / 100, a zoom of 800; the
  // smaller one keeps the whole rectangle in view.
  EXPECT_EQ(win_.zooms[1], 200);
  // The origin on the scroll step.
  EXPECT_EQ(win_.scrolls[1].x, 200 / ww_.fsclden * ww_.fsclden);
}

TEST_F(LeftPressTest, RubberBandSelectsWhatItHoldsAndA4By4BandRemovesTheHighlight) {
  Page(kMethIdef0);
  const int box = Box(100, 100, 200, 180);
  Box(500, 100, 600, 180);
  // The band encloses the first box completely, while the second starts at x 500, well outside it.
  tracker_.band = RECT{50, 50, 250, 250};
  Press(50, 50);
  EXPECT_EQ(page()->dabs[box].inuse, 8);
  EXPECT_EQ(page()->dabs[1].inuse, 1);
  EXPECT_EQ(g_seltyp, -1);

  // With Shift the selection stays while the band is drawn; 4 x 4 then
  // selects nothing and takes the highlight down.
  g_seltyp = 0, g_selidx = box;
  tracker_.band = RECT{300, 300, 304, 304};
  Press(300, 300, kMouseShift);
  EXPECT_EQ(page()->dabs[box].inuse, 1);
  EXPECT_EQ(g_seltyp, -1);

  // Other tools than the pointer draw no band.
  SetTool(25901);
  Press(300, 300);
  // Two bands came from the two presses with the pointer; the third press leaves the count as it
  // was.
  EXPECT_EQ(tracker_.bands, 2);
}

TEST_F(LeftPressTest, WithoutAModelTheMessageIsShownAndTheGuardsHold) {
  Page(kMethIdef0);
  Box(100, 100, 200, 180);
  sModel* model = gp_cm;
  gp_cm = nullptr;
  // The answer is set up before the press, since the message box comes up during it.
  box_->Answer(IDOK);
  Press(150, 140);
  gp_cm = model;
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_NE(box_->Calls()[0].text.find("No model is currently active."), std::string::npos);
  EXPECT_NE(box_->Calls()[0].type & MB_ICONEXCLAMATION, 0u);
  EXPECT_EQ(g_substate, 8) << "and goes on";

  struct Guard {
    const char* name;
    int state;
    bool active;
    int windowKind;
  };
  // Each row breaks a single condition and leaves the others met, so a row that fails names its
  // guard.
  const Guard guards[] = {{"a resize still running", 5, true, 0},
                          {"a box press not released", 8, true, 0},
                          {"not the active child", 0, false, 0},
                          {"a page marked for cut", 0, true, -5}};
  for (const Guard& g : guards) {
    SCOPED_TRACE(g.name);
    g_substate = g.state;
    // Starting from -1 shows that the press did not reach the box under (150, 140), which would
    // have set the index to 0.
    g_editidx = -1;
    win_.active = g.active;
    m_->dgrs[0].kind = g.windowKind;
    ForgetDrawing();
    Press(150, 140);
    EXPECT_TRUE(NothingDrawn());
    EXPECT_EQ(g_editidx, -1);
    win_.active = true;
    m_->dgrs[0].kind = kDiagContext;
  }
}

TEST_F(LeftPressTest, LabelTextBlockAndOrgChartPresses) {
  Page(kMethDfd);
  const int link = AddH(-1, 300, 100, 400);
  Sort();
  const int net = page()->links[link].net;
  sNet& n = page()->nets[net];
  n.labflags = 1;
  n.lab_rect[0] = 200, n.lab_rect[1] = 250, n.lab_rect[2] = 260, n.lab_rect[3] = 270;
  n.netflags |= 0x01;
  n.zag_tx = 230, n.zag_ty = 270, n.zag_ax = 240, n.zag_ay = 300;
  Press(203, 260);
  EXPECT_EQ(g_substate, 3) << "the move decides between moving and resizing";
  EXPECT_EQ(g_edittype, 3);
  EXPECT_EQ(g_editidx, net);
  EXPECT_EQ(g_lbd_mx, 200) << "within 5 of the end: moved onto it";
  // The rectangle reaches 10 beyond the squiggle's points: 230 - 10 on the left and 300 + 10 at
  // the bottom.
  EXPECT_EQ(g_press_zag_rect.left, 220);
  EXPECT_EQ(g_press_zag_rect.bottom, 310);
  EXPECT_EQ(Drawn(3), (DrawCall{3, net, 1, 200, 260}));

  // An organization chart box other than the root, while idle.
  Page(kMethOrgChart);
  sNtree* t = Chart(2);
  t->boxes[0] = sNbox{nullptr, -1, -1, {100, 100, 200, 150}, 1, {}};
  t->boxes[1] = sNbox{nullptr, -1, 0, {100, 200, 200, 250}, 0, {}};
  Press(150, 225);
  EXPECT_EQ(g_substate, 17);
  EXPECT_EQ(g_editidx, 1);
  // The former press left state 17, and a chart box is taken up when idle, so the state is
  // cleared; otherwise the root would be passed over for the wrong reason.
  g_substate = 0;
  g_editidx = -1;
  Press(150, 125);
  EXPECT_EQ(g_substate, 0) << "the root stays";
}

TEST_F(LeftPressTest, SquiggleToolPutsTheLabelOnThePressedSegment) {
  Page(kMethDfd);
  SetTool(25909);
  const int link = AddH(-1, 300, 100, 400);
  // The vertical segment belongs to the same link and starts where the horizontal one ends, so
  // both share one net and one label.
  AddV(link, 400, 300, 500);
  Sort();
  const int net = page()->links[link].net;
  // The horizontal segment holds the label mark at first. The press at (400, 420) is on the
  // vertical one, so the mark has to change segments and the squiggle's arrow end lands on the
  // pressed point.
  page()->hsegs[0].labd |= 0x01;
  Press(400, 420);
  const sNet& n = page()->nets[net];
  EXPECT_NE(n.netflags & 0x01, 0);
  EXPECT_EQ(n.zag_ax, 400);
  EXPECT_EQ(n.zag_ay, 420);
  // The mark is cleared on the old segment as well as set on the new one, so a single segment of
  // the link carries it.
  EXPECT_EQ(page()->hsegs[0].labd & 0x01, 0);
  EXPECT_EQ(page()->vsegs[0].labd & 0x01, 1);
  EXPECT_EQ(g_substate, 0);
}

}  // namespace
}  // namespace pm::test
