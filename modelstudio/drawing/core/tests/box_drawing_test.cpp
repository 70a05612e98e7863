// One box drawn outside the paint cycle: the resize handles, the handle
// highlight memory, DFD shadows and markers, organization charts, and the
// colours without colour drawing.
#include "modelstudio/drawing/core/box_drawing.h"

#include "modelstudio/drawing/core/tests/box_fixture.h"
#include "platform/gdi/fake_window.h"

#include <algorithm>

namespace {

using pm::platform::gdi::FakeWindow;
using pm::test::BoxFixture;

// Codes 33 to 36 stand for the left, top, right and bottom edges, and 43 to 46 for the corners
// clockwise from the top left.
struct HandleCase {
  const char* name;
  long x, y;
  char code;
};

class EdgeHandleTest : public ::testing::TestWithParam<HandleCase> {};

// The box (100, 100)-(200, 160).
TEST_P(EdgeHandleTest, CodeOfThePoint) {
  const HandleCase& c = GetParam();
  EXPECT_EQ(edge_handle_at(c.x, c.y, 100, 100, 200, 160, nullptr), c.code);
}

// The box's middle height is (100 + 160) / 2 = 130. A point at y 129 therefore gets the top handle
// 34, while y 130 already counts as the lower half and gets 36. The point (116, 120) is 16 units
// from the left edge, too far for the left handle, so it falls back to its half and gets 34.
INSTANTIATE_TEST_SUITE_P(Points, EdgeHandleTest,
                         ::testing::Values(HandleCase{"MidLeft", 100, 130, 33},
                                           HandleCase{"MidRight", 200, 130, 35},
                                           HandleCase{"BelowTopLeftCorner", 105, 110, 43},
                                           HandleCase{"TopRight", 195, 105, 44},
                                           HandleCase{"BottomRight", 195, 155, 45},
                                           HandleCase{"BottomLeft", 105, 155, 46},
                                           HandleCase{"CentreUpperHalf", 150, 129, 34},
                                           HandleCase{"CentreLowerHalf", 150, 130, 36},
                                           HandleCase{"LeftButFartherThan15", 116, 120, 34}),
                         [](const auto& info) { return std::string(info.param.name); });

// Output goes to two places here. draw_dab draws into the fake window, checked through its pixels,
// while draw_dab_shadow and draw_udp_marker get the capture device and are checked through
// cap_.ops.
class BoxDrawingTest : public BoxFixture {
 protected:
  BoxDrawingTest() : window_(400, 300) {
    d_.dgrs[0].hwnd = window_.Handle();
    // Shadows are on for every test unless it turns them off, so a missing shadow has to come from
    // the diagram's method.
    d_.model.boxshadows = 1;
  }
  // Lines and shapes that reached the window's pixels since the last call:
  // the count of pixels that differ from the given buffer.
  int Changed(const std::vector<uint32_t>& before) const {
    // The buffer passed in must be at least as large as the window's, since it is indexed by the
    // window's pixel count.
    int n = 0;
    const auto& now = window_.Buffer().pixels;
    for (size_t i = 0; i < now.size(); ++i) n += now[i] != before[i] ? 1 : 0;
    return n;
  }
  FakeWindow window_;
};

TEST_F(BoxDrawingTest, HandleHighlightTwiceAtOnePointDrawsNothingTheSecondTime) {
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160);
  auto before = window_.Buffer().pixels;
  draw_dab(window_.Handle(), box, 2, 100, 130);
  EXPECT_GT(Changed(before), 0);
  // A new copy is taken with the highlight in place, so the next two checks measure only what the
  // repeated calls add.
  before = window_.Buffer().pixels;
  draw_dab(window_.Handle(), box, 2, 100, 130);
  EXPECT_EQ(Changed(before), 0);
  // Within the same handle area: still nothing.
  draw_dab(window_.Handle(), box, 2, 100, 131);
  EXPECT_EQ(Changed(before), 0);
  // Removing it puts the pixels back.
  const auto clean = std::vector<uint32_t>(before.size(), 0xffffffffu);
  // The point (-1, -1) asks for removal. Mode 2 draws the highlight and not the box, so the window
  // must be entirely white afterwards.
  draw_dab(window_.Handle(), box, 2, -1, -1);
  EXPECT_EQ(Changed(clean), 0);
}

TEST_F(BoxDrawingTest, RemovalOnlyWhenTheHandleIsStillTheSame) {
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160);
  draw_dab(window_.Handle(), box, 2, 100, 130);
  const auto marked = window_.Buffer().pixels;
  // The remembered point (100, 130) was on the left edge and had handle 33. With the edge at 0 it
  // lies 100 units inside, so the handle found there differs and the removal must leave the pixels
  // alone.
  d_.dabs[box].rect[0] = 0;  // the remembered point now lies inside the box
  draw_dab(window_.Handle(), box, 2, -1, -1);
  EXPECT_EQ(Changed(marked), 0);
}

TEST_F(BoxDrawingTest, DfdActivityRoundedWithRoundedShadowAndMarkerBottomRight) {
  d_.model.dgrs[0].meth = kMethDfd;
  const int a = Act(0, 2, "Run");
  // The activity will point at this local value, so udis is cleared at the end of the test, before
  // the value goes out of scope.
  sIudf value{};
  d_.acts[a].udis = &value;
  d_.acts[a].nudis = 1;
  const int box = BoxOf(a, 100, 100, 200, 160);
  draw_dab_shadow(cap_.dc, box, &Target());
  // The rounded shadow arrives as one region, where other boxes give a polygon.
  ASSERT_EQ(cap_.Of("region").size(), 1u);
  EXPECT_EQ(cap_.Of("polygon").size(), 0u);
  cap_.ops.clear();
  draw_udp_marker(&Target(), &d_.dabs[box], RGB(0, 0, 0), 0, 1);
  // The bottom variant: its solid column at R - 6 runs from B - 5 up.
  EXPECT_TRUE(HasLine(194, 155, 194, 145));
  for (const auto& op : cap_.Of("line"))
    for (const POINT& p : op.points) EXPECT_GE(p.y, 140);
  d_.acts[a].udis = nullptr;
}

TEST_F(BoxDrawingTest, OtherBoxesHaveAPolygonShadowAndTheMarkerAtTheTop) {
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160);
  draw_dab_shadow(cap_.dc, box, &Target());
  const auto polys = cap_.Of("polygon");
  ASSERT_EQ(polys.size(), 1u);
  // The shadow starts 10 units right of the box's left edge, at its bottom: 100 + 10 = 110 and
  // 160.
  EXPECT_EQ(polys[0].points.front().x, 110);
  EXPECT_EQ(polys[0].points.front().y, 160);
  // R2_MASKPEN combines the shadow with what is already there instead of painting over it.
  EXPECT_EQ(polys[0].rop, R2_MASKPEN);
  cap_.ops.clear();
  draw_udp_marker(&Target(), &d_.dabs[box], RGB(0, 0, 0), 0, 0);
  for (const auto& op : cap_.Of("line"))
    for (const POINT& p : op.points) EXPECT_LE(p.y, 120);
}

TEST_F(BoxDrawingTest, OrganizationChartBoxHasNoOutlineOrShadow) {
  d_.model.dgrs[0].meth = kMethOrgChart;
  // The activity has no name, so no text can account for a captured call or a changed pixel.
  const int box = BoxOf(Act(0, 1, nullptr), 100, 100, 200, 160);
  draw_dab_shadow(cap_.dc, box, &Target());
  EXPECT_TRUE(cap_.ops.empty());
  const auto before = window_.Buffer().pixels;
  draw_dab(window_.Handle(), box, 1, 0, 0);
  EXPECT_EQ(Changed(before), 0);
}

TEST_F(BoxDrawingTest, WithoutColourOutlineLeafCornerAndMarkerUseTheTextColour) {
  // Blue shows a mix-up of byte order: a COLORREF keeps blue in its high byte, while the window's
  // pixels keep it in the low one, hence 0x0000ff below.
  g_drtxtcolor = RGB(0, 0, 255);
  d_.model.ping = 1;
  // The grey shadow would otherwise be counted among the other colours.
  d_.model.boxshadows = 0;
  const int a = Act(0, 1, nullptr);
  sIudf value{};
  d_.acts[a].udis = &value;
  d_.acts[a].nudis = 1;
  d_.acts[a].clr[0] = 3;  // a line colour that colour drawing would use
  const int box = BoxOf(a, 100, 100, 200, 160);
  draw_dab(window_.Handle(), box, 1, 0, 0);
  int blue = 0, other = 0;
  for (uint32_t px : window_.Buffer().pixels) {
    if (px == 0xffffffffu) continue;
    ((px & 0xffffffu) == 0x0000ffu ? blue : other)++;
  }
  EXPECT_GT(blue, 0);
  EXPECT_EQ(other, 0);
  // The leaf corner (100, 110)-(110, 100) is among them.
  const auto& b = window_.Buffer();
  // Points on that diagonal have x + y = 210, so (105, 105) is its middle.
  EXPECT_EQ(b.pixels[105 * b.width + 105] & 0xffffffu, 0x0000ffu);
  d_.acts[a].udis = nullptr;
}

TEST_F(BoxDrawingTest, ModeEightAsksTheExplorerToSelectTheActivity) {
  struct Selection : pm::drawing::DefaultFeedbackHost {
    int selected = -1;
    void selectActivity(sModel*, int actid) override { selected = actid; }
  } explorer;
  pm::drawing::SetFeedbackHost(&explorer);
  const int& selected = explorer.selected;
  // This activity takes index 0, so the expected 1 can only belong to the second one and not to a
  // first or default index.
  Act(0, 1, "Other");
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160);
  draw_dab(window_.Handle(), box, 8, 0, 0);
  // The host is a local object, so it is unregistered before the test returns.
  pm::drawing::SetFeedbackHost(nullptr);
  EXPECT_EQ(selected, 1);
}

TEST_F(BoxDrawingTest, EraseModeRepaintsThroughTheInvalidationAndPutsTheStateBack) {
  // A local struct's methods cannot use the function's automatic variables, but they can use
  // statics. Statics keep their values between runs, so both are set again below.
  static BYTE state_seen = 0;
  static int invalidated = -1;
  state_seen = 0;
  invalidated = -1;
  // The box invalidated and the state it was drawn in at that moment.
  struct SeenRepaint : pm::drawing::BoxRepaintHost {
    void invalidDab(sModel*, HWND, int box) override {
      invalidated = box;
      // The state is read during the call because it is only temporary: the box goes from 8 to 12
      // for the repaint and back to 8. The box layer paints nothing for state 12, which is what
      // erases the box.
      state_seen = g_cww->page->dabs[box].inuse;
    }
  } seen;
  pm::drawing::SetBoxRepaintHost(&seen);
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 200, 160, 8);
  draw_dab(window_.Handle(), box, 12, 0, 0);
  EXPECT_EQ(invalidated, box);
  EXPECT_EQ(state_seen, 12);
  EXPECT_EQ(d_.dabs[box].inuse, 8);
  // The default invalidates the whole window.
  pm::drawing::ResetDrawingCalls();
  window_.ClearLog();
  draw_dab(window_.Handle(), box, 0, 0, 0);
  bool whole = false;
  for (const std::string& call : window_.Log()) whole |= call.rfind("InvalidateRect all", 0) == 0;
  EXPECT_TRUE(whole);
  // Each device context taken from the window must have been given back.
  EXPECT_EQ(window_.OpenContexts(), 0);
}

TEST_F(BoxDrawingTest, MarkerAreaAtTheBottomOfDfdActivitiesElseAtTheTop) {
  struct Case {
    BYTE meth;
    int activity_boxes;
    int top, bottom;
  };
  // The marker area is probed by pixel at x 190, near the box's right edge.
  d_.model.hiblock = 1;
  const int box = BoxOf(Act(0, 2, nullptr), 100, 100, 200, 160);
  for (const Case c :
       {Case{kMethDfd, 1, 135, 155}, Case{kMethDfd, 0, 105, 125}, Case{kMethIdef0, 1, 105, 125}}) {
    SCOPED_TRACE(c.top);
    d_.model.dgrs[0].meth = c.meth;
    // The box has index 0, so with ndabs at 0 it no longer counts as an activity box, and the area
    // moves to the top even on a DFD diagram.
    d_.page.ndabs = c.activity_boxes;
    // Earlier cases leave their pixels in the window, so it is made white again.
    std::fill(window_.Buffer().pixels.begin(), window_.Buffer().pixels.end(), 0xffffffffu);
    draw_dab(window_.Handle(), box, 17, 0, 0);
    const auto& b = window_.Buffer();
    // The first probe lies 5 units inside the area and the other two 5 units outside it. For the
    // DFD activity these are y 140, 130 and 160.
    EXPECT_NE(b.pixels[static_cast<size_t>(c.top + 5) * b.width + 190], 0xffffffffu);
    EXPECT_EQ(b.pixels[static_cast<size_t>(c.top - 5) * b.width + 190], 0xffffffffu);
    EXPECT_EQ(b.pixels[static_cast<size_t>(c.bottom + 5) * b.width + 190], 0xffffffffu);
  }
}

}  // namespace
