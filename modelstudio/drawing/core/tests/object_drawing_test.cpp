// draw_obj on a fake window at 1/1: the drag memory, window kinds, the
// box resize and move limits, the state each take-down leaves for the
// repaint, segments, lane separators, labels, and indexes outside tables.
#include "modelstudio/drawing/core/object_drawing.h"

#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/tests/object_feedback_fixture.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/tests/arrow_fixture.h"

using namespace pm::procdata::drawobj;

namespace {

using pm::drawing::draw_obj;

// Every test gets a 60 by 60 box at 100, 100 in a window at scale 1/1, so pointer distances and
// box coordinates are in the same units.
class ObjectDrawingTest : public pm::test::ObjectFeedbackFixture {
 protected:
  ObjectDrawingTest() { box_ = BoxOf(Act(0, 1, "Run"), 100, 100, 160, 160); }
  // The rectangle is looked up anew on each call, since a pointer kept across the adding of boxes
  // could dangle when the table grows.
  const int* R() const { return d_.dabs[box_].rect; }
  int box_ = 0;
};

// A drag starts with a real index, goes on with kDragContinue and ends with kDragFinish. The box
// moves by the difference between points, so 200 to 220 takes its left side from 100 to 120. The
// late continue at 400, 400 must find no remembered drag.
TEST_F(ObjectDrawingTest, ContinuingAfterTheFinishChangesNothingUntilARealIndex) {
  draw_obj(W(), kDrawBox, box_, kDrawMove, 200, 200);
  draw_obj(W(), kDrawBox, kDragContinue, kDrawMove, 220, 200);
  EXPECT_EQ(R()[0], 120);
  draw_obj(W(), kDrawBox, kDragFinish, kDrawPlain, 0, 0);
  EXPECT_EQ(d_.dabs[box_].inuse, 1);
  const auto before = Pixels();
  draw_obj(W(), kDrawBox, kDragContinue, kDrawMove, 400, 400);
  EXPECT_EQ(R()[0], 120) << "a finished drag does not go on";
  EXPECT_EQ(d_.dabs[box_].inuse, 1);
  EXPECT_EQ(Pixels(), before);
  draw_obj(W(), kDrawBox, box_, kDrawMove, 0, 0);
  draw_obj(W(), kDrawBox, kDragContinue, kDrawMove, 0, 20);
  EXPECT_EQ(R()[1], 120) << "a real index starts a new drag";
}

// A box stays in its plain state 1 on a node tree, while a text block given the same mode goes to
// the selected state 8.
TEST_F(ObjectDrawingTest, NodeTreeWindowsActOnTextBlocksOnly) {
  d_.dgrs[0].kind = kDiagNodeTree;
  const int text = AddText(300, 300, 400, 340, Text("Note"));
  draw_obj(W(), kDrawBox, box_, kDrawSelected, 0, 0);
  EXPECT_EQ(d_.dabs[box_].inuse, 1);
  draw_obj(W(), kDrawTextBlock, text, kDrawSelected, 0, 0);
  EXPECT_EQ(d_.notes[text].inuse, 8);
}

// The pointer moves by dx, dy from a fixed start, and l, t, r, b are the rectangle expected
// afterwards. The handle matters only for resizing; the move cases pass 0.
struct DragCase {
  const char* name;
  int mode;  // kDrawResizeSide or kDrawMove
  long handle;
  long dx, dy;
  int l, t, r, b;
};

class BoxDragTest : public ObjectDrawingTest, public ::testing::WithParamInterface<DragCase> {};

// The page has 200 x 120 grid cells: moves end at right 980 and bottom 580.
TEST_P(BoxDragTest, EndsWithinTheLimits) {
  const DragCase& c = GetParam();
  // The handle is remembered outside draw_obj, so it has to be set before the call that starts the
  // resize.
  pm::drawing::cur_resize_handle(c.handle);
  // The start point lies away from the box on purpose of the arithmetic: only the distance from
  // here to the next point counts, not where the pointer stands.
  draw_obj(W(), kDrawBox, box_, c.mode, 500, 300);
  draw_obj(W(), kDrawBox, kDragContinue, c.mode, 500 + c.dx, 300 + c.dy);
  EXPECT_EQ(R()[0], c.l);
  EXPECT_EQ(R()[1], c.t);
  EXPECT_EQ(R()[2], c.r);
  EXPECT_EQ(R()[3], c.b);
}

// The left handle moved by 100 would reach 200 but stops at 130, keeping a width of 30. The top
// handle moved by -12 would reach 88 and snaps to 90. Moves keep the 60 by 60 size at either
// limit, as in 920 to 980.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxDragTest,
    ::testing::Values(
        DragCase{"LeftHandlePastTheRight", kDrawResizeSide, 33, 100, 0, 130, 100, 160, 160},
        DragCase{"LeftHandleFarLeft", kDrawResizeSide, 33, -500, 0, 15, 100, 160, 160},
        DragCase{"BottomRightCornerFar", kDrawResizeSide, 45, 2000, 2000, 100, 100, 980, 580},
        DragCase{"TopHandleSnapsToTheGrid", kDrawResizeSide, 34, 0, -12, 100, 90, 160, 160},
        DragCase{"MoveToTheTopLeft", kDrawMove, 0, -500, -500, 15, 15, 75, 75},
        DragCase{"MoveToTheBottomRight", kDrawMove, 0, 2000, 2000, 920, 520, 980, 580}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting a drag first repaints the box's place with a temporary state, then stores the mode as
// the state and draws the outline. The paint callback records the temporary state, which can no
// longer be read once draw_obj has returned.
TEST_F(ObjectDrawingTest, ABoxLeavesItsPlaceWhileItsOutlineFollows) {
  for (const int mode : {kDrawMove, kDrawResizeSide}) {
    SCOPED_TRACE(mode);
    d_.dabs[box_].inuse = 1;
    int painted_state = -1;
    pm::drawing::InstallDrawingHooks();
    onPaint = [&] { painted_state = d_.dabs[box_].inuse; };
    pm::drawing::cur_resize_handle(45);
    const auto before = Pixels();
    draw_obj(W(), kDrawBox, box_, mode, 200, 200);
    EXPECT_EQ(painted_state, mode == kDrawMove ? 0 : 12)
        << "the box painter leaves states 0 and 12 out";
    EXPECT_EQ(d_.dabs[box_].inuse, mode);
    const auto outlined = Pixels();
    EXPECT_NE(outlined, before) << "the outline is shown";
    draw_obj(W(), kDrawBox, kDragContinue, mode, 220, 220);
    EXPECT_NE(Pixels(), outlined) << "the outline follows";
    draw_obj(W(), kDrawBox, kDragFinish, kDrawPlain, 0, 0);
    EXPECT_EQ(d_.dabs[box_].inuse, 1);
    // The callback refers to painted_state, which ends with this pass of the loop, so it must be
    // removed first.
    onPaint = nullptr;
  }
}

// Mode 11 moves and mode 10 resizes. The repaint sees state 0 for the moved label and 12 for the
// resized one, and only afterwards does the net take the mode as its state.
TEST_F(ObjectDrawingTest, ALabelMovedDisappearsALabelResizedStaysPainted) {
  OneArrow("Input");
  for (const int mode : {11, 10}) {
    SCOPED_TRACE(mode);
    const int net = AddNet(300, 300, 380, 320);
    int painted_state = -1;
    onPaint = [&] { painted_state = d_.nets[net].inuse; };
    draw_obj(W(), kDrawLabel, net, mode, 310, 310);
    EXPECT_EQ(painted_state, mode == 11 ? 0 : 12);
    EXPECT_EQ(d_.nets[net].inuse, mode);
    onPaint = nullptr;
  }
}

// The points 100, 130 and 160, 130 are the middles of the left and right sides. Both handles
// resize sideways, so the cursor is the same and only the pixels show that the highlight moved.
TEST_F(ObjectDrawingTest, HandleHighlightOfABoxInModeTwoFollowsThePoint) {
  draw_obj(W(), kDrawBox, box_, kDrawHandle, 100, 130);
  const auto left = Pixels();
  draw_obj(W(), kDrawBox, box_, kDrawHandle, 100, 130);
  EXPECT_EQ(Pixels(), left) << "the same point: nothing redrawn";
  draw_obj(W(), kDrawBox, box_, kDrawHandle, 160, 130);
  EXPECT_NE(Pixels(), left) << "another handle: the highlight moves";
  EXPECT_EQ(::GetCursor(), System(IDC_SIZEWE));
}

// The state 3 of a selected segment must survive mode 2. The cursor points across the segment: up
// and down for a horizontal one, sideways for a vertical one.
TEST_F(ObjectDrawingTest, ASelectedSegmentGivenModeTwoOnlyGetsTheResizeCursor) {
  const int seg = AddHseg(300, 100, 400, AddLink(), 0, 3);
  const int vseg = AddVseg(500, 100, 400, 0, 0, 3);
  const auto before = Pixels();
  draw_obj(W(), kDrawHseg, seg, kDrawHandle, 0, 0);
  EXPECT_EQ(d_.hsegs[seg].live, 3);
  EXPECT_EQ(::GetCursor(), System(IDC_SIZENS));
  draw_obj(W(), kDrawVseg, vseg, kDrawHandle, 0, 0);
  EXPECT_EQ(d_.vsegs[vseg].live, 3);
  EXPECT_EQ(::GetCursor(), System(IDC_SIZEWE));
  EXPECT_EQ(Pixels(), before);
}

// A lane here is a label net and a horizontal separator joined by a link. Selecting either one has
// to reach the other, and the tests check both directions.
class LaneTest : public ObjectDrawingTest {
 protected:
  LaneTest() {
    d_.dgrs[0].meth = kMethSwimLane;
    d_.page.lanes_by_udf = 2;
    OneArrow("Lane");
    net_ = AddNet(10, 110, 90, 130, 1, 0x08 | 0x10);
    sep_ = AddHseg(200, 0, 1040, AddLink(net_), 0x60);
    // The separator of a net: its segment marked 0x60.
    struct MarkedSeparators : pm::drawing::DefaultWorkspaceHost {
      // Both bits of 0x60 must be set, and the segment's link must lead to the net asked for. The
      // first match wins, and -1 means that the net has no separator.
      int findLaneSeparator(sPage* p, int net) override {
        for (int i = 0; i < p->nhsegs; ++i)
          if ((p->hsegs[i].labd & 0x60) == 0x60 && p->links[p->hsegs[i].lnk].net == net) return i;
        return -1;
      }
    };
    // The host is installed by address, so it is static and outlives the fixture. It adds no state
    // of its own, so sharing it between tests carries nothing over.
    static MarkedSeparators separators;
    pm::drawing::SetWorkspaceHost(&separators);
  }
  int net_ = 0, sep_ = 0;
};

// Selecting the separator puts the segment in state 3 and also the label in state 8. The selection
// type becomes -1 for the pair.
TEST_F(LaneTest, SelectingALaneSeparatorSelectsItsLaneLabel) {
  draw_obj(W(), kDrawHseg, sep_, kDrawSegSelected, 0, 0);
  EXPECT_EQ(d_.hsegs[sep_].live, 3);
  EXPECT_EQ(d_.nets[net_].inuse, 8);
  EXPECT_EQ(g_seltyp, -1);
}

TEST_F(LaneTest, SelectingALaneLabelSelectsItsSeparator) {
  draw_obj(W(), kDrawLabel, net_, kDrawSelected, 0, 0);
  EXPECT_EQ(d_.hsegs[sep_].live, 3);
  EXPECT_EQ(g_seltyp, -1);
}

// Erasing a lane label used to go on into the selection (a following
// Delete then removed the lane).
TEST_F(LaneTest, ErasingALaneLabelSelectsNothing) {
  // The label is taken down to state 0, but the separator keeps its plain state 1 and the
  // selection type stays 0.
  draw_obj(W(), kDrawLabel, net_, kDrawRepaint, 0, 0);
  EXPECT_EQ(d_.nets[net_].inuse, 0);
  EXPECT_EQ(d_.hsegs[sep_].live, 1);
  EXPECT_EQ(g_seltyp, 0);
}

// The library calls the hook with indexes it does not check.
TEST_F(ObjectDrawingTest, AnIndexOutsideItsTableDrawsNothing) {
  const auto before = Pixels();
  for (const long kind : {0L, 1L, 2L, 3L, 4L, 5L, 7L}) {
    SCOPED_TRACE(kind);
    // The fixture makes one box and no other objects, so index 7 lies past the end of the tables
    // these kinds use.
    draw_obj(W(), kind, 7, kDrawSelected, 0, 0);
    // The rejected index must not be remembered either, or this continue would act on it.
    draw_obj(W(), kind, kDragContinue, 11, 50, 50);
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(Invalidated().empty());
  }
}

// This one builds on the arrow fixture instead, because the arrow has to be made by the library
// itself and not by a direct call to draw_obj.
class BorderArrowDrawingTest : public pm::test::ArrowTest {};

// The arrow engine draws the link of a border arrow it made through the
// draw_obj hook (kind 7, mode 1) in the child diagram's window.
TEST_F(BorderArrowDrawingTest, ABorderArrowMadeByTheLibraryIsDrawnThroughTheHook) {
  pm::platform::gdi::FakeWindow window(1100, 800);
  // The library reaches draw_obj through the hook, so without this the new link would not appear
  // in the window.
  pm::drawing::InstallDrawingHooks();
  int act = -1;
  const int child = NewChild(0, &act);
  AddBox(0, act, 200, 100, 400, 300);
  _sCww* ww = Open(child, false);
  ww->sclnum = ww->sclden = 1;
  Dgr(child)->hwnd = window.Handle();
  MakeCurrent(0);
  const auto before = window.Buffer().pixels;
  // Diagram 0 is current, and the child's window is handed over through this global and then
  // locked before the arrow is made.
  gp_pww = ww;
  lock_pwin();
  mk_border_icom(kConnInLeft, 0.3f, new_icom(m_));
  ASSERT_EQ(Page(child)->nhsegs, 1);
  EXPECT_NE(window.Buffer().pixels, before);
  // Each device context taken from the window for the drawing must have been given back.
  EXPECT_EQ(window.OpenContexts(), 0);
}

// Every mode drawn twice in both highlight styles changes the pixels once.
struct TwiceCase {
  const char* name;
  long kind;
  int mode;
  // When false, the first call is not required to change the pixels; the second call must still
  // leave them as they are.
  bool draws;
};

// The fixture puts one object of each tested kind on the page, and the test addresses them all by
// index 0.
class DrawTwiceTest : public ObjectDrawingTest, public ::testing::WithParamInterface<TwiceCase> {
 protected:
  DrawTwiceTest() {
    OneArrow("Flow");
    const int link = AddLink();
    AddHseg(400, 100, 400, link);
    AddVseg(600, 100, 400, link);
    AddNet(300, 500, 380, 520);
    AddText(700, 100, 800, 140, Text("Note"));
    pm::drawing::cur_resize_handle(45);
  }
};

// A highlight drawn by inverting pixels would vanish if it were drawn twice, so a repeated call
// with the same mode must be recognised and leave the picture alone.
TEST_P(DrawTwiceTest, ChangesThePixelsOnceThenLeavesThem) {
  const TwiceCase& c = GetParam();
  for (const BYTE block : {0, 1}) {
    SCOPED_TRACE(block);
    // The option chooses between the two highlight styles, and the picture to compare with is
    // taken afresh for each.
    d_.model.hiblock = block;
    const auto before = Pixels();
    draw_obj(W(), c.kind, 0, c.mode, 150, 130);
    const auto once = Pixels();
    if (c.draws) {
      EXPECT_NE(once, before);
    }
    draw_obj(W(), c.kind, 0, c.mode, 150, 130);
    EXPECT_EQ(Pixels(), once);
    // Going back to the plain state takes the highlight off. Otherwise the second style would
    // start on an object already in the mode, and its first call would change nothing.
    draw_obj(W(), c.kind, 0, kDrawPlain, 0, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DrawTwiceTest,
    ::testing::Values(TwiceCase{"BoxHandle", kDrawBox, kDrawHandle, true},
                      TwiceCase{"BoxLeft", kDrawBox, kDrawSideLeft, true},
                      TwiceCase{"BoxTop", kDrawBox, kDrawSideTop, true},
                      TwiceCase{"BoxRight", kDrawBox, kDrawSideRight, true},
                      TwiceCase{"BoxBottom", kDrawBox, kDrawSideBottom, true},
                      TwiceCase{"BoxInner", kDrawBox, kDrawInside, true},
                      TwiceCase{"BoxSelected", kDrawBox, kDrawSelected, true},
                      TwiceCase{"BoxResizeSide", kDrawBox, kDrawResizeSide, true},
                      TwiceCase{"BoxResizeTopBottom", kDrawBox, kDrawResizeTopBottom, true},
                      TwiceCase{"BoxMove", kDrawBox, kDrawMove, true},
                      TwiceCase{"BoxMarker", kDrawBox, kDrawMarker, true},
                      TwiceCase{"BoxErase", kDrawBox, kDrawRepaint, false},
                      TwiceCase{"HsegDragged", kDrawHseg, kDrawHandle, true},
                      TwiceCase{"HsegSelected", kDrawHseg, kDrawSegSelected, false},
                      TwiceCase{"HsegStartStub", kDrawHseg, kDrawSegStartStub, true},
                      TwiceCase{"HsegEndStub", kDrawHseg, kDrawSegEndStub, true},
                      TwiceCase{"VsegDragged", kDrawVseg, kDrawHandle, true},
                      TwiceCase{"VsegEndStub", kDrawVseg, kDrawSegEndStub, true},
                      TwiceCase{"LabelOutline", kDrawLabel, kDrawHandle, true},
                      TwiceCase{"LabelInverted", kDrawLabel, kDrawInside, true},
                      TwiceCase{"LabelSelected", kDrawLabel, kDrawSelected, true},
                      TwiceCase{"LabelWidth", kDrawLabel, kDrawResizeSide, true},
                      TwiceCase{"LabelMove", kDrawLabel, kDrawMove, true},
                      TwiceCase{"TextOutline", kDrawTextBlock, kDrawHandle, true},
                      TwiceCase{"TextInverted", kDrawTextBlock, kDrawInside, true},
                      TwiceCase{"TextSelected", kDrawTextBlock, kDrawSelected, true},
                      TwiceCase{"TextMove", kDrawTextBlock, kDrawMove, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
