// The Zoom dialog's arithmetic and the window edge selectors: limits of the
// custom percentage, the preselected button, the fit percentages and where
// each placement puts the view origin.
#include "modelstudio/shell/core/zoom_rules.h"

#include <gtest/gtest.h>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

using namespace pm::shell;

// Moving the left or top edge keeps the size, so the opposite edge follows: left 10 on a rectangle
// 150 wide gives right 160, and top 0 on one 60 high gives bottom 60. The width, height and right
// selectors leave the origin where it is, so width 30 gives right 130.
TEST(WindowEdgeRules, SelectorsReadAndMoveOneValue) {
  const RECT r{100, 20, 250, 80};
  EXPECT_EQ(RectEdge(r, kEdgeLeft), 100);
  EXPECT_EQ(RectEdge(r, kEdgeTop), 20);
  EXPECT_EQ(RectEdge(r, kEdgeWidth), 150);
  EXPECT_EQ(RectEdge(r, kEdgeHeight), 60);
  EXPECT_EQ(RectEdge(r, kEdgeRight), 250) << "the right edge, not the width";
  // Selector 5 names no edge, and the answer for that is -1.
  EXPECT_EQ(RectEdge(r, 5), -1);
  struct Case {
    UINT selector;
    LONG value;
    RECT expected;
  } cases[] = {
      {kEdgeLeft, 10, {10, 20, 160, 80}},    {kEdgeTop, 0, {100, 0, 250, 60}},
      {kEdgeWidth, 30, {100, 20, 130, 80}},  {kEdgeHeight, 5, {100, 20, 250, 25}},
      {kEdgeRight, 300, {100, 20, 300, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    RECT m = r;
    ASSERT_TRUE(SetRectEdge(m, c.selector, c.value));
    EXPECT_EQ(m.left, c.expected.left);
    EXPECT_EQ(m.top, c.expected.top);
    EXPECT_EQ(m.right, c.expected.right);
    EXPECT_EQ(m.bottom, c.expected.bottom);
  }
  RECT m = r;
  // An unknown selector is refused and must leave the rectangle as it was.
  EXPECT_FALSE(SetRectEdge(m, 7, 1));
  EXPECT_EQ(m.right, 250);
}

// Sets up an 800 by 600 screen and a page whose sheet, border and diagram fits all differ, so a
// test can tell from the percentage which fit was taken.
class ZoomRulesTest : public ::testing::Test {
 protected:
  ZoomRulesTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    g_scrnsx = 800;
    g_scrnsy = 600;
    page_.skoffx = 0;
    page_.skoffy = 30;
    page_.skwdt = 1600;
    page_.skhgt = 1200;
    page_.aawdt = 800;
    page_.aahgt = 452;
    page_.idefkit = 1;
    page_.ideftitle = 1;
    page_.zoom = 100;
    // PlaceViewOrigin gets just the window record and reaches the page through this pointer, so a
    // test changes page_ to change the offsets it sees.
    ww_.page = &page_;
  }
  ~ZoomRulesTest() override { pm::procdata::ResetProcData(); }
  sPage page_{};
  _sCww ww_{};
};

TEST_F(ZoomRulesTest, CustomPercentageIsLimitedTo1Through1000AndFixedLevelsHaveNoPlacement) {
  struct Case {
    ZoomLevel level;
    int custom;
    int zoom;
    ZoomPlacement placement;
  } cases[] = {
      {ZoomLevel::Custom, 0, 1, ZoomPlacement::None},
      {ZoomLevel::Custom, 5000, 1000, ZoomPlacement::None},
      {ZoomLevel::Custom, -3, 1, ZoomPlacement::None},
      {ZoomLevel::Custom, 150, 150, ZoomPlacement::None},
      {ZoomLevel::Hundred, 77, 100, ZoomPlacement::None},
      {ZoomLevel::TwoHundred, 77, 200, ZoomPlacement::None},
      // 8000/1600 = 5, 6000/1200 = 5: 50 %.
      {ZoomLevel::Sheet, 0, 50, ZoomPlacement::Sheet},
      // 8000/800 = 10, 6000/(452+88+64) = 9.93: 99 %.
      {ZoomLevel::Border, 0, 99, ZoomPlacement::Border},
      // 6000/452 = 13.27 > 10: 100 %.
      {ZoomLevel::Diagram, 0, 100, ZoomPlacement::Diagram},
  };
  for (const Case& c : cases) {
    // Packs level and custom value into one number for the failure message, so custom 150 shows as
    // the level times 10000 plus 150.
    SCOPED_TRACE(static_cast<int>(c.level) * 10000 + c.custom);
    // Starts at a value that the fixed and custom cases don't expect, so a placement left
    // unwritten shows up as a failure.
    ZoomPlacement placement = ZoomPlacement::Diagram;
    EXPECT_EQ(ZoomForLevel(c.level, page_, c.custom, &placement), c.zoom);
    EXPECT_EQ(placement, c.placement);
  }
}

// The screen counts ten times over, as in 8000/1600 = 5 for 50 %. A side of ten million brings the
// quotient to 0, which is raised to 1. A zero side drops out, so 0 by 600 leaves 6000/600 = 10, or
// 100 %.
TEST_F(ZoomRulesTest, FitPercentageIsNeverBelowOneAndSurvivesAnEmptyPage) {
  EXPECT_EQ(FitPercentage(10000000, 10000000), 1);
  EXPECT_EQ(FitPercentage(0, 600), 100) << "only the height counts";
  EXPECT_EQ(FitPercentage(0, 0), 100);
  EXPECT_EQ(HeaderHeight(2), 22);
  EXPECT_EQ(FooterHeight(2), 22);
  EXPECT_EQ(HeaderHeight(3), 0);
  EXPECT_EQ(FooterHeight(0), 0);
}

TEST_F(ZoomRulesTest, PreselectionFollowsTheMagnificationAndTheOriginAbove87) {
  // The diagram fit is 120 and the border fit 90. A y below -87 turns a match with either fit into
  // Border; from -87 up, 120 means Diagram and 90 is merely a custom value.
  g_sclk = 120;
  g_sclbk = 90;
  struct Case {
    const char* name;
    int magnification;
    int y;
    ZoomLevel level;
  } cases[] = {
      {"100", 100, -200, ZoomLevel::Hundred},
      {"200", 200, 0, ZoomLevel::TwoHundred},
      {"150 is custom", 150, 0, ZoomLevel::Custom},
      {"150 above the header is still custom", 150, -90, ZoomLevel::Custom},
      {"border fit above the header", 90, -88, ZoomLevel::Border},
      {"border fit at -87 is custom", 90, -87, ZoomLevel::Custom},
      {"diagram fit", 120, 0, ZoomLevel::Diagram},
      {"diagram fit above the header", 120, -90, ZoomLevel::Border},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PreselectedZoomLevel(c.magnification, c.y), c.level);
  }
  // The same 150 that was custom above becomes the diagram fit once g_sclk equals it.
  g_sclk = 150;
  EXPECT_EQ(PreselectedZoomLevel(150, 0), ZoomLevel::Diagram) << "150 equals g_sclk";
}

// Border and sheet placements round outward to a whole grid step, so that the edge stays in view:
// -88 on grid 10 gives -90, and offset 25 on grid 20 gives -40. Without a placement the present
// origin goes to the nearest step, 14 to 10 and 15 to 20.
TEST_F(ZoomRulesTest, PlacementsOfTheViewOrigin) {
  struct Case {
    const char* name;
    ZoomPlacement placement;
    int grid;
    int offx, offy;
    int x0, y0;
    int x, y;
  } cases[] = {
      {"border on grid 10", ZoomPlacement::Border, 10, 0, 0, 33, 7, 0, -90},
      {"border on grid 100", ZoomPlacement::Border, 100, 0, 0, 33, 7, 0, -100},
      {"border on grid 11", ZoomPlacement::Border, 11, 0, 0, 0, 0, 0, -88},
      {"sheet with offsets 0, 30 on grid 20", ZoomPlacement::Sheet, 20, 0, 30, 5, 5, 0, -40},
      {"sheet with offsets 25, 30 on grid 20", ZoomPlacement::Sheet, 20, 25, 30, 5, 5, -40, -40},
      {"diagram", ZoomPlacement::Diagram, 20, 0, 0, 55, -55, 0, 0},
      {"none rounds halves away from zero", ZoomPlacement::None, 10, 0, 0, 15, -15, 20, -20},
      {"none rounds down below the half", ZoomPlacement::None, 10, 0, 0, 14, -14, 10, -10},
      {"a grid of 0 counts as 1", ZoomPlacement::Border, 0, 0, 0, 0, 0, 0, -88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page_.skoffx = c.offx;
    page_.skoffy = c.offy;
    ww_.fsclden = c.grid;
    ww_.dispoff[0] = c.x0;
    ww_.dispoff[1] = c.y0;
    PlaceViewOrigin(&ww_, c.placement);
    EXPECT_EQ(ww_.dispoff[0], c.x);
    EXPECT_EQ(ww_.dispoff[1], c.y);
  }
  ww_.fsclden = 0;
  ww_.dispoff[0] = 13;
  // Called directly, the rounding leaves the origin alone on grid 0, whereas PlaceViewOrigin takes
  // that grid as 1.
  align_origin_to_grid(&ww_);
  EXPECT_EQ(ww_.dispoff[0], 13) << "no grid, no rounding";
}

TEST_F(ZoomRulesTest, ApplyToAllGivesEveryOpenDiagramInUseItsOwnFit) {
  sModel* m = new_bare_model(1);
  sDiagr dgrs[3]{};
  sPage pages[3]{};
  _sCww wws[3]{};
  for (int i = 0; i < 3; ++i) {
    pages[i] = page_;
    dgrs[i].page = &pages[i];
    dgrs[i].inuse = kDiagInUse;
    dgrs[i].ww = &wws[i];
    wws[i].page = &pages[i];
    wws[i].model = m;
    wws[i].dgrid = i;
    // A positive start value shows whether the origin was placed, since the sheet offset of 30
    // leads to a negative y.
    wws[i].dispoff[1] = 500;
  }
  pages[1].skwdt = 3200;  // fits at 25 %
  dgrs[2].inuse = 0;      // not in use: left alone
  pages[2].zoom = 77;
  sDiagr* keep = m->dgrs;
  int keepSlots = m->dgrslots;
  // The model borrows arrays that live on the stack. Its own table must be back before free_model
  // runs, and the checks between are EXPECTs, which don't leave the test early.
  m->dgrs = dgrs;
  m->dgrslots = 3;

  // The 50 handed in is worked out from page 0; page 1 must still come out at its own 25.
  ApplyZoom(&wws[0], ZoomForLevel(ZoomLevel::Sheet, pages[0], 0, nullptr), ZoomLevel::Sheet,
            ZoomPlacement::Sheet, true);
  EXPECT_EQ(pages[0].zoom, 50);
  EXPECT_EQ(wws[0].zoom, 50);
  EXPECT_EQ(pages[1].zoom, 25) << "its own sheet decides";
  EXPECT_EQ(wws[1].zoom, 25);
  EXPECT_GT(wws[1].sclden, 0) << "the scale follows";
  EXPECT_LT(wws[1].dispoff[1], 0) << "and the origin is placed";
  EXPECT_EQ(pages[2].zoom, 77);
  EXPECT_EQ(wws[2].dispoff[1], 500);

  // A fixed level gives every diagram the same magnification.
  ApplyZoom(&wws[0], 200, ZoomLevel::TwoHundred, ZoomPlacement::None, true);
  EXPECT_EQ(pages[1].zoom, 200);
  // Without the check box only the current diagram changes.
  ApplyZoom(&wws[0], 0, ZoomLevel::Custom, ZoomPlacement::None, false);
  EXPECT_EQ(pages[0].zoom, 1) << "raised to 1";
  EXPECT_EQ(pages[1].zoom, 200);

  m->dgrs = keep;
  m->dgrslots = keepSlots;
  free_model(m);
}

}  // namespace
