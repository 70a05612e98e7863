/*
 * Checks the painters that mark boxes, labels, pictures, text blocks and segments while a diagram
 * is edited. The tests share one small hand-made diagram and paint it through a DisplayAt, which
 * must accept the diagram's window data with SetCww before a painter runs. Some tests paint on a
 * capture device and read back the recorded polygons, lines and rectangles, while the inversion
 * test paints on a fake window and compares its pixels. Several also check that the raster
 * operation is back at R2_COPYPEN, because a context left inverting would spoil whatever is
 * painted next.
 */
#include "modelstudio/drawing/core/edit_feedback.h"

#include "modelstudio/drawing/core/diagram_painting.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/gdi/fake_window.h"

namespace {

using pm::platform::gdi::FakeWindow;
using pm::test::HandDiagram;

// Holds one box of 100 by 60, two links of widths 1 and 3 with a horizontal segment each, one net
// and one text block. The two widths differ so that tests can tell which link a pen was made for.
class EditFeedbackTest : public pm::test::DrawingTest {
 protected:
  EditFeedbackTest() : window_(300, 200) {
    gh_dotpen = CreatePen(PS_DOT, 0, RGB(0, 0, 255));
    d_.model.showarrnames = 1;
    d_.acts.resize(1);
    d_.Box(0, 0, 100, 60).actid = 0;
    d_.links.resize(2);
    d_.links[0].width = 1;
    d_.links[1].width = 3;
    d_.hsegs.resize(2);
    // The values start with y, x1 and x2, and the fifth is the link index: this segment runs from
    // 0 to 100 at y 50 on link 0, the next from 0 to 20 at y 80 on link 1.
    d_.hsegs[0] = sHseg{50, 0, 100, 0, 0, 0, 0, -1, -1, {}, 0, 1};
    d_.hsegs[1] = sHseg{80, 0, 20, 0, 1, 0, 0, -1, -1, {}, 0, 1};
    d_.nets.resize(1);
    d_.nets[0].icom = 0;
    d_.nets[0].lab_rect[0] = 120;
    d_.nets[0].lab_rect[1] = 20;
    d_.nets[0].lab_rect[2] = 200;
    d_.nets[0].lab_rect[3] = 40;
    // The zag points (20, 100) and (120, 180) are also the corners of the net's picture, whose
    // frame a later test expects inset from 20 to 30.
    d_.nets[0].zag_tx = 20;
    d_.nets[0].zag_ty = 100;
    d_.nets[0].zag_ax = 120;
    d_.nets[0].zag_ay = 180;
    d_.notes.resize(1);
    d_.notes[0].rect[0] = 150;
    d_.notes[0].rect[1] = 100;
    d_.notes[0].rect[2] = 260;
    d_.notes[0].rect[3] = 160;
    // Binding follows the last resize, since resizing a table can move its elements.
    d_.Bind();
    // The frame painter's entry below reads the model through this global, not through the
    // DisplayAt.
    g_cww = &d_.ww;
  }
  ~EditFeedbackTest() override {
    DeleteObject(gh_dotpen);
    // The pen is global, so the handle is cleared with it and no later test finds a deleted pen.
    gh_dotpen = nullptr;
  }
  FakeWindow window_;
  HandDiagram d_;
};

// State 4 marks the top side of the box: its two upper corners joined to the centre, (100 / 2, 60
// / 2) = (50, 30). The points are compared in order, so the starting corner matters too.
TEST_F(EditFeedbackTest, BoxSideTriangleRunsFromTheCornersToTheCentre) {
  for (const BYTE block : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(static_cast<int>(block));
    d_.model.hiblock = block;
    pm::test::CaptureDC cap;
    DisplayAt at(window_.Handle(), cap.dc);
    ASSERT_EQ(at.SetCww(&d_.ww), 0);
    draw_dab_feedback(cap.dc, 0, 4, &at);
    const auto polys = cap.Of("polygon");
    ASSERT_EQ(polys.size(), 1u);
    const std::vector<POINT> expected{{100, 0}, {0, 0}, {50, 30}};
    ASSERT_EQ(polys[0].points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(polys[0].points[i].x, expected[i].x) << i;
      EXPECT_EQ(polys[0].points[i].y, expected[i].y) << i;
    }
    // The model's hiblock picks the style: 0 gives an XOR outline with the dotted pen, 1 a solid,
    // filled R2_NOT shape. Both undo themselves when repeated.
    EXPECT_EQ(polys[0].rop, block ? R2_NOT : R2_XORPEN);
    EXPECT_EQ(polys[0].penStyle, block ? PS_SOLID : PS_DOT);
    EXPECT_EQ(polys[0].brush, block != 0) << "block style fills, dotted style outlines";
    EXPECT_EQ(GetROP2(cap.dc), R2_COPYPEN);
  }
}

// Segment 0 is 100 long and a third of it, 33, is cut to 15. State 6 puts the stub at the start, 0
// to 15, and state 7 at the end, 100 - 15 = 85 to 100. The third argument is the index into hsegs.
TEST_F(EditFeedbackTest, SegmentStubsAreAThirdLimitedTo15OnTheGrid) {
  pm::test::CaptureDC cap;
  DisplayAt at(window_.Handle(), cap.dc);
  ASSERT_EQ(at.SetCww(&d_.ww), 0);
  draw_seg_feedback(cap.dc, 1, 0, 6, &at);
  draw_seg_feedback(cap.dc, 1, 1, 6, &at);
  draw_seg_feedback(cap.dc, 1, 0, 7, &at);
  draw_seg_feedback(cap.dc, 1, 0, 5, &at);
  const auto lines = cap.Of("line");
  ASSERT_EQ(lines.size(), 3u) << "state 5 draws nothing";
  EXPECT_EQ(lines[0].points.front().x, 0);
  EXPECT_EQ(lines[0].points.back().x, 15);
  EXPECT_EQ(lines[0].points.front().y, 50);
  EXPECT_EQ(lines[1].points.back().x, 5) << "20 / 3 = 6, on the grid 5";
  EXPECT_EQ(lines[2].points.front().x, 85);
  EXPECT_EQ(lines[2].points.back().x, 100);
  EXPECT_EQ(lines[0].rop, R2_NOT);
  EXPECT_EQ(lines[0].penWidth, g_pwideboxwdt + 1);
  EXPECT_EQ(lines[1].penWidth, g_pwideboxwdt + 3) << "the link's width is added";
  EXPECT_EQ(GetROP2(cap.dc), R2_COPYPEN);
}

TEST_F(EditFeedbackTest, DraggedSegmentsChangePenWithTheLinkWidth) {
  d_.hsegs[0].live = 2;
  d_.hsegs[1].live = 3;
  pm::test::CaptureDC cap;
  DisplayAt at(window_.Handle(), cap.dc);
  ASSERT_EQ(at.SetCww(&d_.ww), 0);
  // Counted after the capture context and the DisplayAt exist, so that only objects made by the
  // painter can change the number.
  const size_t live = pm::platform::gdi::LiveObjectCount();
  // The links' widths differ, so the painter needs a second pen on the way; the count below shows
  // that neither pen is left behind.
  draw_dragged_segs(cap.dc, &at);
  EXPECT_EQ(pm::platform::gdi::LiveObjectCount(), live);
  const auto lines = cap.Of("line");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points.back().x, 100) << "state 2: the whole segment";
  EXPECT_EQ(lines[0].penWidth, g_pwideboxwdt + 1);
  EXPECT_EQ(lines[1].points.back().x, 20) << "state 3: the whole segment";
  EXPECT_EQ(lines[1].penWidth, g_pwideboxwdt + 3);
  EXPECT_EQ(GetROP2(cap.dc), R2_COPYPEN);
}

// Drawing any feedback twice leaves the window as it was: every painter
// inverts, in either highlighting style.
TEST_F(EditFeedbackTest, EveryStateDrawnTwiceLeavesThePixelsAsTheyWere) {
  // Something to draw over, so that inversion shows.
  {
    HDC dc = GetDC(window_.Handle());
    HBRUSH grey = CreateSolidBrush(RGB(90, 160, 30));
    // The band covers rows 40 to 119, so marks fall on both plain and coloured ground. XOR with
    // the blue pen turns the brush's blue 30 into 225 and, the second time, back into 30.
    const RECT band{0, 40, 300, 120};
    FillRect(dc, &band, grey);
    DeleteObject(grey);
    ReleaseDC(window_.Handle(), dc);
  }
  // This is a copy, so later painting in the window cannot change what the results are compared
  // with.
  const auto before = window_.Buffer().pixels;
  // Gives painters with different parameters one shape. The lambdas capture nothing, which lets
  // them convert to a plain function pointer.
  struct Painter {
    const char* name;
    std::vector<int> states;
    void (*draw)(HDC, int, DrawAt*);
  };
  const Painter painters[] = {
      {"box",
       {3, 4, 5, 6, 7, 8, 9, 10, 11, 17},
       [](HDC dc, int s, DrawAt* t) { draw_dab_feedback(dc, 0, s, t); }},
      {"label",
       {2, 7, 9, 10, 11},
       [](HDC dc, int s, DrawAt* t) { draw_label_feedback(dc, 0, s, t); }},
      {"picture",
       {8, 17, 19, 21},
       [](HDC dc, int s, DrawAt* t) { draw_picture_feedback(dc, 0, s, t); }},
      {"text block",
       {2, 7, 9, 10, 11},
       [](HDC dc, int s, DrawAt* t) { draw_txt_feedback(dc, 0, s, t); }},
      {"segment", {2, 6, 7}, [](HDC dc, int s, DrawAt* t) { draw_seg_feedback(dc, 1, 1, s, t); }},
      {"frame",
       {0},
       [](HDC dc, int, DrawAt* t) {
         // The frame has no states; its single entry 0 only makes the loop run once.
         RECT r{30, 30, 250, 150};
         draw_highlight_frame(dc, g_cww->model, &r, t);
       }},
  };
  for (const BYTE block : {BYTE{0}, BYTE{1}}) {
    d_.model.hiblock = block;
    for (const Painter& p : painters) {
      for (const int state : p.states) {
        SCOPED_TRACE(std::string(p.name) + " state " + std::to_string(state) + " block " +
                     std::to_string(block));
        // Made anew for each state and destroyed at the end of the pass, so the count of open
        // contexts after the loops shows whether each one was released.
        DisplayAt at(window_.Handle());
        ASSERT_EQ(at.SetCww(&d_.ww), 0);
        HDC dc = at.GetDC();
        p.draw(dc, state, &at);
        // Without this check a painter that draws nothing would pass the comparison after the
        // second call.
        EXPECT_FALSE(window_.Buffer().pixels == before) << "the mark shows";
        EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
        p.draw(dc, state, &at);
        EXPECT_TRUE(window_.Buffer().pixels == before) << "drawn again, it is gone";
      }
    }
  }
  EXPECT_EQ(window_.OpenContexts(), 0);
}

// State 2 draws when both conditions hold, as the table of painters shows, so the empty capture
// here comes from showarrnames 0 in the first call and icom -1 in the second. State 7 then frames
// the label 2 inside its edge: 120 + 2 = 122.
TEST_F(EditFeedbackTest, LabelFeedbackNeedsArrowNamesAndAnArrow) {
  pm::test::CaptureDC cap;
  DisplayAt at(window_.Handle(), cap.dc);
  ASSERT_EQ(at.SetCww(&d_.ww), 0);
  d_.model.showarrnames = 0;
  draw_label_feedback(cap.dc, 0, 2, &at);
  d_.model.showarrnames = 1;
  d_.nets[0].icom = -1;
  draw_label_feedback(cap.dc, 0, 2, &at);
  EXPECT_TRUE(cap.ops.empty());
  d_.nets[0].icom = 0;
  draw_label_feedback(cap.dc, 0, 7, &at);
  const auto rects = cap.Of("rect");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].box.left, 122);
  EXPECT_EQ(rects[0].rop, R2_NOT);
}

TEST_F(EditFeedbackTest, SelectedLaneLabelsMarkTheirSeparatorAndASeveralSelection) {
  // Every net's separator is segment 1; the net asked for is kept.
  struct AskedLanes : pm::drawing::DefaultWorkspaceHost {
    // Starts at -2, which is neither a net index nor the -1 that stands for no separator, so a
    // call that never came cannot look like an answer.
    int asked = -2;
    int findLaneSeparator(sPage*, int net) override {
      asked = net;
      return 1;
    }
  } lanes;
  // The host lives on this test's stack, so ResetDrawingCalls must take it out before the test
  // ends.
  pm::drawing::SetWorkspaceHost(&lanes);
  const int& asked_net = lanes.asked;
  d_.page.lanes_by_udf = 2;
  d_.nets[0].inuse = 8;
  d_.nets[0].labflags = kNetLabelSwimLane;
  // One label is selected on entry; marking its separator as well makes it a selection of several
  // objects, which g_seltyp -1 records.
  g_seltyp = 0;
  pm::test::CaptureDC cap;
  DisplayAt at(window_.Handle(), cap.dc);
  ASSERT_EQ(at.SetCww(&d_.ww), 0);
  draw_selected_labels(cap.dc, &at);
  EXPECT_EQ(asked_net, 0);
  EXPECT_EQ(d_.hsegs[1].live, 3);
  EXPECT_EQ(g_seltyp, -1);
  const auto rects = cap.Of("rect");
  ASSERT_EQ(rects.size(), 1u) << "state 8: the picture frame, inset by 10";
  EXPECT_EQ(rects[0].box.left, 30);
  EXPECT_EQ(pm::drawing::find_lane_separator(&d_.page, 0), 1);
  pm::drawing::ResetDrawingCalls();
  EXPECT_EQ(pm::drawing::find_lane_separator(&d_.page, 0), -1);
}

// The box is (0, 0)-(100, 60). A shared edge is no overlap, so a label starting at x 100 misses it
// while one starting at (99, 59) hits it. Swim lane labels do not count on pages with lanes of
// either kind.
TEST_F(EditFeedbackTest, LabelsOverlapBoxesOnlyInsideTheirEdges) {
  struct Case {
    const char* name;
    int l, t, r, b;
    BYTE flags;
    int over;
    BYTE lanes = 0;  // the page's lane kind
  };
  const Case cases[] = {
      {"inside", 10, 10, 50, 30, 0, 1},
      {"touching the right edge", 100, 10, 150, 30, 0, 0},
      {"touching the bottom edge", 10, 60, 50, 80, 0, 0},
      {"one unit in", 99, 59, 150, 80, 0, 1},
      {"a swim lane label", 10, 10, 50, 30, kNetLabelSwimLane, 0, 1},
      {"a role lane label", 10, 10, 50, 30, kNetLabelSwimLane, 0, 2},
      {"a label placed by hand, no lanes", 10, 10, 50, 30, kNetLabelByHand, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d_.page.lanes_by_udf = c.lanes;
    sNet n{};
    n.lab_rect[0] = c.l;
    n.lab_rect[1] = c.t;
    n.lab_rect[2] = c.r;
    n.lab_rect[3] = c.b;
    n.labflags = c.flags;
    EXPECT_EQ(label_over_box(&n, &d_.page), c.over);
  }
  d_.page.lanes_by_udf = 0;
  d_.dabs[0].inuse = 0;
  sNet n{};
  // The label (0, 0)-(50, 50) lies on the box, so only the box's inuse of 0 can make the answer 0.
  n.lab_rect[2] = n.lab_rect[3] = 50;
  EXPECT_EQ(label_over_box(&n, &d_.page), 0) << "a free slot";
}

}  // namespace
