// Storing a page setup into the current diagram: borders, grid counts and
// what moves with the diagram area.
#include "modelstudio/proppages/core/page_setup_store.h"

#include <gtest/gtest.h>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "procdata/geometry/segstore.h"

using namespace pm::proppages;

namespace {

class PageSetupStoreTest : public pm::test::ShellModelTest {
 protected:
  // NewModel and TopActivity build the diagram first. MakeCurrent then makes page 0 current,
  // because the store under test works on the current diagram, and page_ points at that same page.
  PageSetupStoreTest() {
    m_ = NewModel();
    top_ = TopActivity(m_, "Top");
    MakeCurrent(m_, 0);
    page_ = m_->dgrs[0].page;
  }
  sModel* m_ = nullptr;
  int top_ = -1;
  sPage* page_ = nullptr;
};

}  // namespace

TEST_F(PageSetupStoreTest, MarginsAloneMoveNothing) {
  const int box = page_->dabs[0].rect[2];
  // The old area is read before the store, which changes the page in place.
  const OldPageArea old = CurrentPageArea(*page_);
  PageSetupValues v = PageSetupOfPage(*page_);
  v.len[kLeftMargin] += 20;
  // The sheet grows by the same 20 as the left margin, so the area keeps its width. The store
  // answers FALSE, and the box stays put although scaling is on.
  v.len[kSheetWidth] += 20;
  EXPECT_FALSE(StoreCurrentPageSetup(&ww_, v, true, old));
  EXPECT_EQ(page_->skoffx, v.len[kLeftMargin]);
  EXPECT_EQ(page_->dabs[0].rect[2], box);
}

TEST_F(PageSetupStoreTest, WidthSetsTheRightBorder) {
  PageSetupValues v = PageSetupOfPage(*page_);
  const OldPageArea old = CurrentPageArea(*page_);
  v.len[kAreaWidth] = 1040;
  // The sheet is widened only when it is narrower than the new area of 1040.
  v.len[kSheetWidth] = std::max(v.len[kSheetWidth], 1040);
  EXPECT_TRUE(StoreCurrentPageSetup(&ww_, v, false, old));
  // (1040 + 9) / 5 gives 209 cells in whole numbers, and 209 * 5 - 30 puts the border at 1015.
  EXPECT_EQ(g_xborder, 1015);
  EXPECT_EQ(page_->xcells, 209);
}

TEST_F(PageSetupStoreTest, LargerAreaWithoutScalingMovesOnlyMarkedBorderEnds) {
  const int link = Link(m_, 0, -1, 0);
  // The border is put where the present width places it. Since 200 is a multiple of the grid step
  // 5, widening by 200 must move it by exactly 200.
  g_xborder = (page_->aawdt + 9) / 5 * 5 - 30;
  const int border = g_xborder;
  // Both segments end on the old border and differ in the kLabdSnkBorder mark, which alone decides
  // whether x2 follows the border.
  const int marked = HSeg(m_, 0, top_, -1, link, kLabdSnkBorder);
  page_->hsegs[marked].y = 130;
  page_->hsegs[marked].x1 = 200;
  page_->hsegs[marked].x2 = border;
  const int plain = HSeg(m_, 0, top_, -1, link, 0);
  page_->hsegs[plain].y = 150;
  page_->hsegs[plain].x1 = 200;
  page_->hsegs[plain].x2 = border;
  const int boxRect[4] = {page_->dabs[0].rect[0], page_->dabs[0].rect[1], page_->dabs[0].rect[2],
                          page_->dabs[0].rect[3]};
  const OldPageArea old = CurrentPageArea(*page_);
  PageSetupValues v = PageSetupOfPage(*page_);
  v.len[kAreaWidth] += 200;
  v.len[kSheetWidth] += 200;
  ASSERT_TRUE(StoreCurrentPageSetup(&ww_, v, false, old));
  EXPECT_EQ(g_xborder, border + 200);
  bool movedMarked = false, keptPlain = false;
  // The segments are found again by their y values, 130 and 150, so the test does not depend on
  // their order after the store. A lost segment leaves its flag false and fails.
  for (int i = 0; i < page_->nhsegs; ++i) {
    const sHseg& s = page_->hsegs[i];
    if (s.y == 130) movedMarked = s.x2 == border + 200 && s.x1 == 200;
    if (s.y == 150) keptPlain = s.x2 == border;
  }
  EXPECT_TRUE(movedMarked);
  EXPECT_TRUE(keptPlain);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page_->dabs[0].rect[i], boxRect[i]);
}

TEST_F(PageSetupStoreTest, ScalingMapsBoxesOntoTheGrid) {
  page_->aawdt = 1000;
  page_->aahgt = 700;
  g_xborder = (1000 + 9) / 5 * 5 - 30;
  g_yborder = (700 + 9) / 5 * 5 - 30;
  page_->dabs[0].rect[0] = 100;
  page_->dabs[0].rect[2] = 200;
  const OldPageArea old = CurrentPageArea(*page_);
  PageSetupValues v = PageSetupOfPage(*page_);
  v.len[kAreaWidth] = 1500;
  v.len[kSheetWidth] = std::max(v.len[kSheetWidth], 1500);
  ASSERT_TRUE(StoreCurrentPageSetup(&ww_, v, true, old));
  // With scaling, 100 * 1500 / 1000 gives 150 and 200 gives 300, both already on the grid of 5.
  EXPECT_EQ(page_->dabs[0].rect[0], 150);
  EXPECT_EQ(page_->dabs[0].rect[2], 300);
}

TEST(PageSetupMapping, CoordinatesKeepTwentyBordersAndTheGrid) {
  // By proportion 20 would become 40, but the 20 edge is held. Likewise 975 is the old border and
  // goes to the new one, 1975, not to 1950.
  EXPECT_EQ(MapCoordinate(20, 1000, 2000, 975, 1975, 401), 20);
  EXPECT_EQ(MapCoordinate(975, 1000, 2000, 975, 1975, 401), 1975);
  EXPECT_EQ(MapCoordinate(101, 1000, 1500, 975, 1475, 301), 150);  // 151 -> 150
  EXPECT_EQ(MapCoordinate(104, 1000, 1500, 975, 1475, 301), 155);  // 156 -> 155
  EXPECT_EQ(MapCoordinate(900, 1000, 500, 975, 475, 101), 450);
  EXPECT_EQ(MapCoordinate(990, 1000, 500, 975, 475, 101), 495);  // kept below (cells-1)*5 = 500
  // 1100 halves to 550 and is cut to the last grid line, (101 - 1) * 5 = 500.
  EXPECT_EQ(MapCoordinate(1100, 1000, 500, 975, 475, 101), 500);
  // 25 would shrink to 12, so the lower limit of 20 applies.
  EXPECT_EQ(MapCoordinate(25, 1000, 500, 975, 475, 101), 20);
}
