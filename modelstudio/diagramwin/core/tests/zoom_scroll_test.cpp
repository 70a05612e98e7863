/*
 * Checks the arithmetic that turns scroll messages and zoom modes into the logical origin of a
 * diagram window. A page's drawing area gives the scroll ranges, wide ranges are halved to fit a
 * 16-bit bar, and a thumb position is multiplied by the same factor to get back to logical units.
 * Origins are kept on multiples of a step, and the rounding direction differs between functions,
 * which is what many of the numbers pin down. No real window is opened; tests that change the
 * screen or border globals save them first and restore them at the end.
 */
#include "modelstudio/diagramwin/core/zoom_scroll.h"

#include <gtest/gtest.h>

#include "procdata/core/globals.h"

namespace pm::diagramwin {
namespace {

struct HalvingCase {
  const char* name;
  int minimum, maximum, position;
  int wantMin, wantMax, wantPos, wantFactor;
};

TEST(ScrollBarHalving, SqueezesWideRangesIntoSixteenBits) {
  // Minimum, maximum and position are halved together until both ends lie within 32000 either way.
  // 70000 needs two halvings, to 17500, so -1000 becomes -250, 100 becomes 25 and the factor is 4.
  // Odd values lose their half toward zero: -3 becomes -1. Exactly 32000 is left alone.
  const HalvingCase cases[] = {
      {"twice", -1000, 70000, 100, -250, 17500, 25, 4},
      {"fits", -32000, 32000, 7, -32000, 32000, 7, 1},
      {"min one below", -32001, 0, -3, -16000, 0, -1, 2},
      {"max at limit", 0, 32001, 5, 0, 16000, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int mn = c.minimum, mx = c.maximum, pos = c.position;
    EXPECT_EQ(HalveScrollRange(&mn, &mx, &pos), c.wantFactor);
    EXPECT_EQ(mn, c.wantMin);
    EXPECT_EQ(mx, c.wantMax);
    EXPECT_EQ(pos, c.wantPos);
    // Works the factor out again from the full range, so a thumb handler need not store it, but it
    // must not be given the halved range.
    EXPECT_EQ(ScrollFactor({c.minimum, c.maximum}), c.wantFactor);
  }
  // A thumb message at 100 on the halved bar is the logical 400.
  EXPECT_EQ(100 * ScrollFactor({-1000, 70000}), 400);
}

TEST(ScrollCodes, MoveByStepHalfPageOrThumbAndNeverByZero) {
  int out = 0;
  // 100 %: scale 1/1, step 5; a client of 8 pixels is shorter than two steps.
  ASSERT_TRUE(ScrolledOrigin(kSbPageDown, 20, 0, 8, 1, 1, 5, &out));
  // Half of 8 pixels is 4, less than one step of 5, and would truncate to no movement. The move is
  // raised to one step, so 20 becomes 25, or 15 going up.
  EXPECT_EQ(out, 25);
  ASSERT_TRUE(ScrolledOrigin(kSbPageUp, 20, 0, 8, 1, 1, 5, &out));
  EXPECT_EQ(out, 15);
  // 600 pixels at 50 % (1/2): 1200 logical, half 600.
  ASSERT_TRUE(ScrolledOrigin(kSbPageDown, 0, 0, 600, 1, 2, 10, &out));
  EXPECT_EQ(out, 600);
  // 603 pixels at 100 % with step 10: half is 301, truncated to 300.
  ASSERT_TRUE(ScrolledOrigin(kSbPageUp, 0, 0, 603, 1, 1, 10, &out));
  EXPECT_EQ(out, -300);
  ASSERT_TRUE(ScrolledOrigin(kSbLineDown, 0, 0, 100, 1, 1, 5, &out));
  EXPECT_EQ(out, 5);
  ASSERT_TRUE(ScrolledOrigin(kSbLineUp, 0, 0, 100, 1, 1, 5, &out));
  EXPECT_EQ(out, -5);
  ASSERT_TRUE(ScrolledOrigin(kSbThumbPosition, 0, 403, 100, 1, 1, 5, &out));
  // The thumb position replaces the origin and is not added to it; 403 is cut down to the step
  // multiple 400.
  EXPECT_EQ(out, 400);
  for (int code : {kSbThumbTrack, kSbTop, kSbBottom, kSbEndScroll}) {
    SCOPED_TRACE(code);
    // A marker value: codes that do not move the origin return false and must leave the output
    // alone.
    out = 77;
    EXPECT_FALSE(ScrolledOrigin(code, 10, 400, 100, 1, 1, 5, &out));
    EXPECT_EQ(out, 77);
  }
  // Distance: origin 10 -> 30 at 3/2 moves the content 30 pixels up.
  EXPECT_EQ(ScrollDistance(10, 30, 3, 2), -30);
  EXPECT_EQ(ScrollDistance(30, 10, 1, 1), 20);
}

// The header and footer arguments are the style numbers stored in the page, not heights.
sPage PageOf(int skoffx, int skoffy, int skwdt, int skhgt, int aawdt, int aahgt, BYTE header,
             BYTE footer) {
  sPage p{};
  p.skoffx = skoffx, p.skoffy = skoffy, p.skwdt = skwdt, p.skhgt = skhgt;
  p.aawdt = aawdt, p.aahgt = aahgt;
  p.idefkit = header, p.ideftitle = footer;
  p.zoom = 100;
  return p;
}

TEST(ScrollRanges, FollowTheDrawingAreaWithOneStepOfMargin) {
  const sPage p = PageOf(10, 95, 1000, 600, 1100, 850, 1, 1);
  const ScrollRange h = HorizontalScrollRange(p, 5);
  // Here both ends divide evenly: (-10 - 5) / 5 * 5 = -15 and (1000 - 10 + 5) / 5 * 5 = 995. With
  // step 7 below, truncation eats into the margin: -102 becomes -98, only 3 units beyond -95.
  EXPECT_EQ(h.minimum, -15);
  EXPECT_EQ(h.maximum, 995);
  const ScrollRange v = VerticalScrollRange(p, 7);
  EXPECT_EQ(v.minimum, -98);  // (-95 - 7) / 7 * 7, toward zero
  EXPECT_EQ(v.maximum, 511);  // (600 - 95 + 7) / 7 * 7
}

TEST(FitZooms, AreNeverZeroAndMeasureTheRightArea) {
  // The checks below are EXPECTs, which carry on after a failure, so the line that restores the
  // screen size is reached.
  const int sx = g_scrnsx, sy = g_scrnsy;
  g_scrnsx = 1000, g_scrnsy = 800;
  const sPage huge = PageOf(0, 0, 9000000, 9000000, 9000000, 9000000, 1, 1);
  // 1000 * 100 / 9000000 truncates to 0, so the result is raised to 1.
  EXPECT_EQ(ZoomToBorderPercent(huge), 1);
  EXPECT_EQ(FitPagePercent(huge), 1);
  EXPECT_EQ(FitDrawingPercent(huge), 1);
  // Page 1000 x 800: the page fits at 100; with header 88 and footer 64
  // the border fit is 800 / 952 -> 84; the drawing area 500 x 400 at 200.
  const sPage p = PageOf(0, 0, 500, 400, 1000, 800, 1, 1);
  EXPECT_EQ(FitPagePercent(p), 100);
  EXPECT_EQ(ZoomToBorderPercent(p), 84);
  EXPECT_EQ(FitDrawingPercent(p), 200);
  g_scrnsx = sx, g_scrnsy = sy;
}

TEST(BelowHeader, StartsAtTheFirstStepMultipleAtOrBelowTheHeader) {
  const struct {
    BYTE header;
    int step, want;
  } cases[] = {{1, 5, -90}, {1, 8, -88}, {1, 7, -91}, {2, 5, -25}, {0, 5, 0}};
  // Rounds away from zero, unlike the scroll ranges: with step 5, truncating -88 would give -85
  // and hide the top 3 units of the header, so the origin becomes -90.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.header) << "/" << c.step);
    const sPage p = PageOf(0, 0, 10, 10, 10, 10, c.header, 0);
    EXPECT_EQ(BelowHeader(0, p, c.step), c.want);
  }
}

TEST(ZoomModes, PlaceTheOriginAsEachModeSays) {
  sPage p = PageOf(40, 30, 500, 400, 1000, 800, 1, 0);
  _sCww ww{};
  ww.page = &p;
  p.zoom = 100;  // set_scl gives a fine denominator: the step
  ww.dispoff[0] = 12, ww.dispoff[1] = -13;
  ApplyZoomOrigin(&ww, ZoomMode::Keep);
  const int d = ww.fsclden;
  // The step is the divisor in the checks that follow, so the test stops here if it is not
  // positive.
  ASSERT_GT(d, 0);
  EXPECT_EQ(ww.zoom, 100);
  EXPECT_EQ(ww.dispoff[0] % d, 0);
  EXPECT_EQ(ww.dispoff[1] % d, 0);
  ApplyZoomOrigin(&ww, ZoomMode::Page);
  EXPECT_EQ(ww.dispoff[0], 0);
  EXPECT_EQ(ww.dispoff[1], 0);
  ApplyZoomOrigin(&ww, ZoomMode::Border);
  EXPECT_EQ(ww.dispoff[0], 0);
  // The origin lies at the header's top or less than one step above it; the exact value depends on
  // the step.
  EXPECT_LE(ww.dispoff[1], -88);
  EXPECT_GT(ww.dispoff[1], -88 - d);
  ApplyZoomOrigin(&ww, ZoomMode::Drawing);
  EXPECT_EQ(ww.dispoff[0], (-40 - d) / d * d);
  EXPECT_LE(ww.dispoff[1], -88);
}

TEST(EndKeys, BringTheBorderCornerIntoView) {
  const int xb = g_xborder, yb = g_yborder;
  g_xborder = 1015, g_yborder = 615;
  const POINT end = EndOrigin(800, 600, 100, false);
  EXPECT_EQ(end.x, 250);
  EXPECT_EQ(end.y, 40);
  const POINT footer = EndOrigin(800, 600, 100, true);
  EXPECT_EQ(footer.y, 110);  // (615 + 87 - 600 + 10) / 10 * 10
  // At 200 % the client shows half as much.
  EXPECT_EQ(EndOrigin(800, 600, 200, false).x, 650);
  EXPECT_EQ(ClampEndOrigin(250, {-10, 200}, 800, false), 200);
  // With the flag set, an origin past the maximum also gives up the client size: 200 - 800 = -600.
  EXPECT_EQ(ClampEndOrigin(250, {-10, 200}, 800, true), -600);
  EXPECT_EQ(ClampEndOrigin(-50, {-10, 200}, 800, true), -10);
  EXPECT_EQ(ClampEndOrigin(50, {-10, 200}, 800, false), 50);
  g_xborder = xb, g_yborder = yb;
}

}  // namespace
}  // namespace pm::diagramwin
