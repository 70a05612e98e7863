// The XOR feedback memories on a fake window: border and rectangle
// highlights, drag ranges, stubs, the whole selection and the Edit queries.
#include "modelstudio/drawing/core/highlight_feedback.h"

#include "modelstudio/drawing/core/tests/object_feedback_fixture.h"
#include "procdata/geometry/draw_obj_codes.h"

using namespace pm::procdata::drawobj;

namespace pm::drawing {
namespace {

class HighlightTest : public pm::test::ObjectFeedbackFixture {};

// The four sides are 30 thick and leave out the corners: the right one spans 1010 to 1040, the
// bottom one 608 to 638. Code 2 paints no side but fills in the rectangle of the side last shown,
// so a new code replaces the old one without a removal between.
TEST_F(HighlightTest, BorderSidesAtTheBorders) {
  struct Case {
    long code;
    RECT rect;
  };
  for (const Case& c : {Case{23, {0, 30, 30, 608}}, Case{24, {30, 0, 1010, 30}},
                        Case{25, {1010, 30, 1040, 608}}, Case{26, {30, 608, 1010, 638}}}) {
    SCOPED_TRACE(c.code);
    light_border(W(), c.code, nullptr);
    RECT r{};
    ASSERT_EQ(light_border(W(), 2, &r), 1);
    EXPECT_EQ(r.left, c.rect.left);
    EXPECT_EQ(r.top, c.rect.top);
    EXPECT_EQ(r.right, c.rect.right);
    EXPECT_EQ(r.bottom, c.rect.bottom);
  }
}

TEST_F(HighlightTest, ABorderSideShownAgainDrawsNothingAndCodeZeroRemovesIt) {
  for (const BYTE block : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(block));
    d_.model.hiblock = block;
    const auto before = Pixels();
    light_border(W(), 25, nullptr);
    const auto shown = Pixels();
    EXPECT_NE(shown, before);
    // Showing a side inverts pixels, so painting it a second time would wipe it out. The
    // remembered code prevents that.
    light_border(W(), 25, nullptr);
    EXPECT_EQ(Pixels(), shown);
    light_border(W(), 0, nullptr);
    EXPECT_EQ(Pixels(), before);
  }
}

// The last argument chooses the action: 1 shows the rectangle, 0 only remembers it, 2 copies the
// remembered one out. Each change first takes down whatever is on the screen, and a null rectangle
// leaves nothing shown.
TEST_F(HighlightTest, TheHighlightRectangleRemembersShowsAndAnswers) {
  for (const BYTE block : {0, 1}) {
    SCOPED_TRACE(static_cast<int>(block));
    d_.model.hiblock = block;
    const auto before = Pixels();
    RECT a{100, 100, 200, 150}, b{300, 300, 360, 340};
    hilite_rect(W(), &a, 1);
    const auto with_a = Pixels();
    EXPECT_NE(with_a, before);
    hilite_rect(W(), &a, 1);
    EXPECT_EQ(Pixels(), with_a) << "the rectangle shown: nothing drawn";
    hilite_rect(W(), &b, 0);
    EXPECT_EQ(Pixels(), before) << "the old one removed, the new one only remembered";
    RECT asked{};
    EXPECT_EQ(hilite_rect(W(), &asked, 2), TRUE);
    EXPECT_EQ(asked.left, 300);
    EXPECT_EQ(asked.bottom, 340);
    // Rectangle b was remembered but never painted, so it must not be inverted away here; doing so
    // would leave a mark and the pixels would differ from with_a.
    hilite_rect(W(), &a, 1);
    EXPECT_EQ(Pixels(), with_a);
    hilite_rect(W(), &b, 1);
    const auto a_then_b = Pixels();
    hilite_rect(W(), nullptr, 0);
    EXPECT_EQ(Pixels(), before) << "the rectangle shown is removed";
    // Painted this time from a bare window. Equal pixels prove that nothing of a was left when b
    // replaced it.
    hilite_rect(W(), &b, 1);
    EXPECT_EQ(Pixels(), a_then_b) << "another rectangle removes the old one first";
    hilite_rect(W(), nullptr, 0);
    hilite_rect(nullptr, nullptr, -1);
  }
}

// With limits 300 and 100, y 50 is held at 100, 400 at 300, and 200 passes. When the first limit
// is -1 nothing is held: 400 stays 400 although the second limit is 300.
TEST_F(HighlightTest, ADragRangeHoldsTheLineUnlessItsLowerLimitIsNegative) {
  struct Case {
    long lim1, lim2, y, held;
  };
  // Two points, at x 100 and x 400, make the dragged line; both receive the same held y.
  g_digcnt = 2;
  for (const Case& c : {Case{300, 100, 50, 100}, Case{300, 100, 400, 300}, Case{300, 100, 200, 200},
                        Case{-1, 300, 400, 400}}) {
    SCOPED_TRACE(c.y);
    g_digstkx[0] = 100;
    g_digstkx[1] = 400;
    const auto before = Pixels();
    xor_drag_range(W(), 1, 0, c.y, 0, c.lim1, c.lim2);
    EXPECT_EQ(g_digstky[0], c.held);
    EXPECT_EQ(g_digstky[1], c.held);
    EXPECT_EQ(::GetCursor(), System(IDC_SIZENS));
    const auto shown = Pixels();
    // The move passes the raw y and zero limits, yet the line stays put: the limits given at the
    // start go on applying. For y 50 that still means 100.
    xor_drag_range(W(), 1, 0, c.y, 1, 0, 0);
    EXPECT_EQ(Pixels(), shown) << "moved to the same place";
    xor_drag_range(W(), 1, 0, c.y, 2, 0, 0);
    EXPECT_EQ(Pixels(), before) << "the end takes the line down";
  }
}

TEST_F(HighlightTest, TheRubberBandFollowsThePointerAndEndsClean) {
  // The stack counts three points but only the first two are set here; the third is the moving
  // end, which the calls fill in from the pointer.
  g_digcnt = 3;
  g_digstkx[0] = 100, g_digstky[0] = 100;
  g_digstkx[1] = 300, g_digstky[1] = 100;
  const auto before = Pixels();
  rubber_band_line(W(), 300, 300, 0);
  const auto shown = Pixels();
  EXPECT_NE(shown, before);
  rubber_band_line(W(), 300, 300, 1);
  EXPECT_EQ(Pixels(), shown);
  rubber_band_line(W(), 350, 320, 1);
  EXPECT_EQ(g_digstkx[2], 350);
  // The end removes the line from where it was last drawn, so the coordinates passed with it do
  // not matter.
  rubber_band_line(W(), 0, 0, 2);
  EXPECT_EQ(Pixels(), before);
  g_digcnt = 0;
  rubber_band_line(W(), 10, 10, 0);
  EXPECT_EQ(Pixels(), before) << "an empty stack draws nothing";
}

// The segment runs from 100 to 125; 25 / 3 = 8, on the grid 10, so the stub covers 100 to 110.
TEST_F(HighlightTest, AStubOfA25UnitSegmentIs10LongAndComesOffAgain) {
  const int link = AddLink();
  const int seg = AddHseg(300, 100, 125, link);
  const auto before = Pixels();
  draw_obj(W(), kDrawHseg, seg, kDrawSegStartStub, 0, 0);
  const auto& px = window_.Buffer();
  // Reads row 300, the segment's y, from a buffer stored row by row. Anything but white counts as
  // drawn.
  const auto dark = [&](int x) { return px.pixels[300 * px.width + x] != 0xffffffffu; };
  EXPECT_TRUE(dark(105));
  // Tested at 114 rather than just past 110, which leaves room for the thickness of the pen.
  EXPECT_FALSE(dark(114)) << "the stub ends at 110";
  hilite_link(W(), link, 3);
  EXPECT_TRUE(dark(120)) << "the whole segment once the stub is gone";
  EXPECT_EQ(d_.hsegs[seg].live, 3);
  hilite_link(W(), link, 1);
  EXPECT_EQ(Pixels(), before);
  draw_obj(W(), kDrawHseg, seg, kDrawSegStartStub, 0, 0);
  // With -1 for both arguments it covers the segments without naming one, and it must take off a
  // stub as well as a whole highlight.
  unhilite_segs(W(), -1, -1);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(d_.hsegs[seg].live, 1);
}

// States 8, and 3 for links and segments, mean selected here; 1 is the plain state all five
// objects return to. The link has no rectangle of its own, which is why five objects give four
// invalidated areas.
TEST_F(HighlightTest, UnhilitingAllSelectionsTakesTheBorderHighlightToo) {
  OneArrow("Flow");
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160, 8);
  const int net = AddNet(300, 300, 380, 320, 8);
  const int text = AddText(500, 100, 600, 140, Text("Note"), 8);
  const int link = AddLink(net);
  d_.links[link].inuse = 3;
  const int seg = AddHseg(400, 100, 400, link, 0, 3);
  // Taken before the border is lit, so equal pixels at the end show that the border was really
  // inverted back, while the objects are only invalidated for a later repaint.
  const auto before = Pixels();
  light_border(W(), 24, nullptr);
  // Stands for a selection of several objects, so the kinds must be searched one by one.
  g_seltyp = -1;
  EXPECT_TRUE(any_object_selected());
  unhilite_selection(W());
  EXPECT_EQ(d_.dabs[box].inuse, 1);
  EXPECT_EQ(d_.nets[net].inuse, 1);
  EXPECT_EQ(d_.notes[text].inuse, 1);
  EXPECT_EQ(d_.links[link].inuse, 1);
  EXPECT_EQ(d_.hsegs[seg].live, 1);
  EXPECT_EQ(Pixels(), before) << "the border highlight is gone";
  EXPECT_FALSE(any_object_selected());
  EXPECT_EQ(Invalidated().size(), 4u) << "the box, the label, the text block and the segment";
}

// A g_cutpaste of 0 allows pasting and -1 refuses it, but the node tree kind refuses even with 0.
// The kind is put back before the last check so that -1 alone decides it.
TEST_F(HighlightTest, PastingIsRefusedInNodeTreeWindowsEvenWithACutPending) {
  g_cutpaste = 0;
  EXPECT_TRUE(can_paste_here());
  d_.dgrs[0].kind = kDiagNodeTree;
  EXPECT_FALSE(can_paste_here());
  d_.dgrs[0].kind = kDiagDecomposition;
  g_cutpaste = -1;
  EXPECT_FALSE(can_paste_here());
}

// The count runs across kinds: a box and a text block, both in state 8, make two.
TEST_F(HighlightTest, SelectedObjectsAreCounted) {
  BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160, 8);
  EXPECT_EQ(count_selected_objects(), 1);
  AddText(500, 100, 600, 140, Text("Note"), 8);
  EXPECT_EQ(count_selected_objects(), 2);
}

}  // namespace
}  // namespace pm::drawing
