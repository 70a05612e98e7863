// The tip list's decisions and the heading bar's layout and mouse rules.
#include <gtest/gtest.h>

#include <vector>

#include "reports/reportnav/controls/core/heading_layout.h"
#include "reports/reportnav/controls/core/tip_records.h"

namespace pm::reportnav::controls {
namespace {

const RECT kClient{0, 0, 100, 80};

// A content width equal to the client width of 100 still fits; 101 is the first that needs a tip.
TEST(TipRecordsTest, ContentOnePixelPastTheEdgeShowsAnExactTip) {
  struct Case {
    int width;
    bool shows;
  } cases[] = {{100, false}, {99, false}, {101, true}};
  for (const Case& c : cases) {
    CTipRecords r;
    r.SetItemTipInfo(0, 0, static_cast<WORD>(c.width), 16, nullptr);
    CTipRecords::TipPlace place;
    EXPECT_EQ(r.PlaceTip(0, 0, 0, kClient, &place), c.shows) << c.width;
  }
  CTipRecords r;
  r.SetItemTipInfo(0, 4, 120, 16, nullptr);
  r.SetItemTipInfo(1, 4, 130, 16, nullptr);
  CTipRecords::TipPlace place;
  // No top is passed (-1), so it comes from the height of item 0: 16, less the one pixel of
  // border, gives 15.
  ASSERT_TRUE(r.PlaceTip(1, -1, 0, kClient, &place));
  // One pixel left of the content, one above and below the item.
  EXPECT_EQ(place.window.left, 3);
  EXPECT_EQ(place.window.top, 15);
  EXPECT_EQ(place.window.right, 3 + 1 + 130);
  EXPECT_EQ(place.window.bottom, 16 + 1 + 16);
  // The window may run past the client area to 134, but the hit rectangle ends at the client's
  // right edge.
  EXPECT_EQ(place.hit.left, 3);
  EXPECT_EQ(place.hit.right, 100);
  EXPECT_EQ(place.xOffset, -4);
  // An item above the top index or below the client area gets no tip.
  EXPECT_FALSE(r.PlaceTip(0, -1, 1, kClient, &place));
  // Item 1 starts at y 16, just where this client area ends.
  EXPECT_FALSE(r.PlaceTip(1, -1, 0, RECT{0, 0, 100, 16}, &place));
}

TEST(TipRecordsTest, SkippedItemsAreMeasuredAndOnlyDrawnItemsAreCandidates) {
  CTipRecords r;
  std::vector<int> measured;
  // Item 3 is recorded first, so the callback is asked for the heights of items 0 to 2. They count
  // towards positions but have no content width.
  r.SetItemTipInfo(3, 0, 150, 10, [&](int i) {
    measured.push_back(i);
    return WORD{20};
  });
  EXPECT_EQ(measured, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(r.Count(), 4);
  EXPECT_EQ(r.ContentWidth(1), 0);
  const RECT none{};
  // Never-drawn item 1: its content is empty (x 0 only), so x 6 shows nothing.
  r.OnMouseMove({5, 25}, false, false, none, 0, 10);
  // With heights of 20, y 25 lies in item 1. The move before it sets the last point, so this
  // one-pixel move is slow and the missing content alone decides the result.
  EXPECT_EQ(r.OnMouseMove({6, 25}, false, false, none, 0, 10).kind,
            CTipRecords::MoveDecision::Nothing);
  // Item 3 starts at 60 = three measured heights.
  r.OnMouseMove({9, 56}, false, false, none, 0, 10);
  const auto d = r.OnMouseMove({9, 62}, false, false, none, 0, 10);
  EXPECT_EQ(d.kind, CTipRecords::MoveDecision::TryShow);
  EXPECT_EQ(d.item, 3);
  EXPECT_EQ(d.itemTop, 60);
  r.Clear();
  EXPECT_EQ(r.OnMouseMove({10, 63}, false, false, none, 0, 10).kind,
            CTipRecords::MoveDecision::Nothing);
  CTipRecords::TipPlace place;
  EXPECT_FALSE(r.PlaceTip(3, 60, 0, kClient, &place));
}

// The calls form one path: speed is measured from the point of the previous call, so adding or
// removing a move changes the results after it.
TEST(TipRecordsTest, FastMovesAndTheLeftButtonDecideNothing) {
  CTipRecords r;
  r.SetItemTipInfo(0, 0, 150, 16, nullptr);
  const RECT none{};
  // From (-1,-1) the first move is fast.
  EXPECT_EQ(r.OnMouseMove({10, 5}, false, false, none, 0, 1).kind,
            CTipRecords::MoveDecision::Nothing);
  EXPECT_EQ(r.OnMouseMove({15, 5}, false, false, none, 0, 1).kind,
            CTipRecords::MoveDecision::TryShow);
  EXPECT_EQ(r.OnMouseMove({20, 5}, true, false, none, 0, 1).kind,
            CTipRecords::MoveDecision::Nothing);
  const RECT tip{0, -1, 100, 17};
  // A fast move out of a showing tip leaves it up; a slow one hides it.
  EXPECT_EQ(r.OnMouseMove({20, 40}, false, true, tip, 0, 1).kind,
            CTipRecords::MoveDecision::Nothing);
  // Five pixels from the fast move's end point, so a fast move is remembered as the last point
  // even though it decides nothing.
  EXPECT_EQ(r.OnMouseMove({20, 45}, false, true, tip, 0, 1).kind, CTipRecords::MoveDecision::Hide);
  // Exactly 10 pixels is slow; the same point again is nothing.
  EXPECT_EQ(r.OnMouseMove({20, 5}, false, false, none, 0, 1).kind,
            CTipRecords::MoveDecision::Nothing);
  EXPECT_EQ(r.OnMouseMove({20, 15}, false, false, none, 0, 1).kind,
            CTipRecords::MoveDecision::TryShow);
  EXPECT_EQ(r.OnMouseMove({20, 15}, false, false, none, 0, 1).kind,
            CTipRecords::MoveDecision::Nothing);
}

// Collects what a heading bar reports: posted messages in posts, resize callbacks as column and
// width pairs in resized.
struct HeadingFixture : ::testing::Test {
  std::vector<PostedMessage> posts;
  std::vector<std::pair<int, int>> resized;
  // Static because the bar takes a plain function pointer; the fixture comes back through the
  // context that Make passes.
  static void OnResize(int column, int width, void* context) {
    static_cast<HeadingFixture*>(context)->resized.push_back({column, width});
  }
  // Heights are calculated here, so tests can read TitleRowHeight and CachedHeight at once. The
  // post sink captures the fixture and not the local bar, so it stays valid after the return.
  CHeadingLayout Make(bool title, bool heading, bool resize = true) {
    CHeadingLayout bar(title, heading, resize ? &OnResize : nullptr, this);
    bar.SetPostSink([this](const PostedMessage& m) { posts.push_back(m); });
    CHeadingLayout::Metrics m;
    m.textHeight = 13;
    bar.CalcHeight(m, true, true);
    bar.SetScrollOffset(0);
    return bar;
  }
};

TEST_F(HeadingFixture, HeightsSharesHitsAndBoundaries) {
  CHeadingLayout::Metrics m;
  m.textHeight = 13;
  m.titleBitmapHeight = 16;
  struct HCase {
    bool title, heading;
    int height, titleHeight;
  } hcases[] = {
      {false, false, 0, 0}, {true, false, 22, 22}, {false, true, 16, 0}, {true, true, 38, 22}};
  for (const HCase& c : hcases) {
    CHeadingLayout bar(c.title, c.heading, nullptr, nullptr);
    EXPECT_EQ(bar.CalcHeight(m, false, true), c.height);
    EXPECT_EQ(bar.TitleRowHeight(), c.titleHeight);
  }
  CHeadingLayout none(true, true, nullptr, nullptr);
  // With the last argument false the bar takes no height, even with both rows present.
  EXPECT_EQ(none.CalcHeight(m, false, false), 0);

  CHeadingLayout bar = Make(false, true);
  bar.SetColumn(0, "A", 30);
  bar.SetColumn(1, "B", -1);
  bar.SetColumn(2, "C", 20);
  bar.SetColumn(3, "D", -1);
  bar.Layout(151);
  // The fixed widths 30 and 20 leave 101 of 151 for the two -1 columns, 50 each, so the last
  // boundary is at 150.
  EXPECT_EQ(bar.Positions(), (std::vector<int>{0, 30, 80, 100, 150}));
  bar.Layout(40);
  // 40 - 50 leaves -10 to share, so each flexible column gets -5: the width is not cut off at
  // zero, and drawing code has to expect a negative one.
  EXPECT_EQ(bar.DrawnWidth(1), -5);

  bar.Layout(151);
  int column = -1, offset = -1;
  RECT cell{};
  // A point exactly on a boundary belongs to the column on its left, at offset 30; column 1 begins
  // at 31. The cell rectangle is optional, as the null in the next call shows.
  ASSERT_TRUE(bar.HitTest(30, &column, &offset, &cell));
  EXPECT_EQ(column, 0);
  EXPECT_EQ(offset, 30);
  EXPECT_EQ(cell.top, 0);
  EXPECT_EQ(cell.bottom, 16);
  ASSERT_TRUE(bar.HitTest(31, &column, &offset, nullptr));
  EXPECT_EQ(column, 1);
  EXPECT_FALSE(bar.HitTest(-1, &column, &offset, nullptr));
  EXPECT_FALSE(bar.HitTest(151, &column, &offset, nullptr));

  // Boundary 2 (x 80) hovers from 78 to 81; column 1 hidden disables it.
  EXPECT_EQ(bar.FindBoundary(78), 2);
  EXPECT_EQ(bar.FindBoundary(81), 2);
  // 0 means no boundary; boundary n is the right edge of column n - 1.
  EXPECT_EQ(bar.FindBoundary(82), 0);
  bar.SetColumnHidden(1, true);
  EXPECT_EQ(bar.FindBoundary(80), 0);
  // Coinciding boundaries: a zero-width column 2 puts boundaries 2 and 3 at
  // the same x; the rightmost is taken.
  bar.SetColumnHidden(1, false);
  bar.SetColumnWidth(2, 0);
  bar.Layout(151);
  EXPECT_EQ(bar.Positions(), (std::vector<int>{0, 30, 90, 90, 150}));
  // Boundary 3 resizes column 2, so taking the rightmost lets a column of zero width be pulled
  // open again.
  EXPECT_EQ(bar.FindBoundary(90), 3);
  // The visible index counts hidden columns out but keeps the zero-width column 2. A hidden column
  // itself has index -1.
  EXPECT_EQ(bar.GetVisibleIndex(3), 3);
  bar.SetColumnHidden(0, true);
  EXPECT_EQ(bar.GetVisibleIndex(3), 2);
  EXPECT_EQ(bar.GetVisibleIndex(0), -1);
  EXPECT_FALSE(bar.IsColumnHidden(40));
  // Giving a hidden column a width shows it again.
  bar.SetColumnWidth(0, 5);
  EXPECT_FALSE(bar.IsColumnHidden(0));

  EXPECT_EQ(CHeadingLayout::CalcColumnWidth(0, 0, false, 3), 0);
  // 20 plus 3 on both sides is 26. With a 16 wide first part, another 3 separates the two: 16 + 3
  // + 20 + 6 = 45.
  EXPECT_EQ(CHeadingLayout::CalcColumnWidth(0, 20, true, 3), 26);
  EXPECT_EQ(CHeadingLayout::CalcColumnWidth(16, 20, true, 3), 16 + 3 + 20 + 6);
}

TEST_F(HeadingFixture, ResizeClickAndMoveMessages) {
  CHeadingLayout bar = Make(true, true);
  // All y values below are offset by the title row, since headings start under it.
  const int top = bar.TitleRowHeight();
  const int height = bar.CachedHeight();
  bar.SetListAttached(true);
  bar.SetPressable(true);
  bar.SetColumn(0, "A", 40);
  bar.SetColumn(1, "B", 40);
  bar.SetColumn(2, "C", 40);
  bar.Layout(200);

  // Resize column 1 by dragging boundary 2 (x 80) left past its left edge.
  bar.OnMouseMove(80, top + 2, height);
  ASSERT_TRUE(bar.OverBoundary());
  EXPECT_TRUE(bar.OnLButtonDown(80, top + 2).capture);
  // The track line stops at 40, the left edge of column 1, so the release at x 10 reports width 0
  // and not a negative one.
  EXPECT_EQ(bar.OnMouseMove(10, top + 2, height).trackLine, 40);
  bar.OnLButtonUp(10, top + 2);
  EXPECT_EQ(resized, (std::vector<std::pair<int, int>>{{1, 0}}));
  // Each message goes to the parent first and then to the list, and the resize carries the column
  // number.
  const std::vector<PostedMessage> resize = {{PostTarget::Parent, WM_HEADING_LBUTTONDOWN, 0, 0},
                                             {PostTarget::List, WM_HEADING_LBUTTONDOWN, 0, 0},
                                             {PostTarget::Parent, WM_HEADING_RESIZED, 1, 0},
                                             {PostTarget::List, WM_HEADING_RESIZED, 1, 0}};
  EXPECT_EQ(posts, resize);
  // Puts the boundaries back at 40, 80 and 120 for the steps that follow.
  bar.SetColumnWidth(1, 40);
  bar.Layout(200);

  // Moved within 3 pixels (and inside the cell): a click.
  posts.clear();
  bar.OnMouseMove(100, top + 4, height);
  bar.OnLButtonDown(100, top + 4);
  bar.OnMouseMove(103, top + 5, height);
  bar.OnLButtonUp(103, top + 5);
  EXPECT_EQ(posts.back(), (PostedMessage{PostTarget::Parent, WM_HEADING_CLICKED, 2, 0}));

  // Leaving the cell before the drag starts cancels the click.
  posts.clear();
  bar.OnLButtonDown(100, top + 4);
  EXPECT_TRUE(bar.OnMouseMove(101, height + 5, height).releaseCapture);
  bar.OnLButtonUp(101, height + 5);
  // The two posts are the button-down pair for parent and list; no click follows.
  EXPECT_EQ(posts.size(), 2u);

  // Dragging heading 2 onto column 0: dropped after the nearest visible
  // column left of it, here none (-1).
  posts.clear();
  bar.OnLButtonDown(100, top + 4);
  // Ten pixels from the press is beyond the click tolerance, so the drag begins.
  bar.OnMouseMove(90, top + 4, height);
  EXPECT_TRUE(bar.Dragging());
  bar.OnMouseMove(10, top + 4, height);
  EXPECT_TRUE(bar.MarkerVisible());
  EXPECT_EQ(bar.DropIndex(), -1);
  EXPECT_EQ(bar.MarkerX(), 0);
  bar.OnLButtonUp(10, top + 4);
  // The target -1 travels in the LPARAM, so a receiver has to read it as a signed value.
  EXPECT_EQ(posts.back(),
            (PostedMessage{PostTarget::Parent, WM_HEADING_MOVED, 2, static_cast<LPARAM>(-1)}));

  // Dropped outside the row, or on itself: nothing is posted.
  for (int dropY : {top - 2, height}) {
    // The y values are the title row above the headings and the first line below them. Both drags
    // really start at x 60 before leaving the row, and again just the button-down pair is posted.
    posts.clear();
    bar.OnLButtonDown(100, top + 4);
    bar.OnMouseMove(60, top + 4, height);
    EXPECT_EQ(bar.OnMouseMove(60, dropY, height).cursor, CHeadingLayout::Cursor::NoDrop);
    bar.OnLButtonUp(60, dropY);
    EXPECT_EQ(posts.size(), 2u) << dropY;
  }
  posts.clear();
  bar.OnLButtonDown(100, top + 4);
  bar.OnMouseMove(60, top + 4, height);
  // Back over column 2, the one being dragged, the marker disappears and the release moves
  // nothing.
  bar.OnMouseMove(110, top + 4, height);
  EXPECT_FALSE(bar.MarkerVisible());
  bar.OnLButtonUp(110, top + 4);
  EXPECT_EQ(posts.size(), 2u);

  // Right button: the column and the point.
  posts.clear();
  bar.OnRButtonDown(50, top + 3);
  // y 2 is in the title row, so no column is hit and -1 is sent. The point is packed with y in the
  // high word and x in the low word.
  bar.OnRButtonDown(50, 2);
  const LPARAM in = static_cast<LPARAM>(((top + 3) << 16) | 50);
  const LPARAM above = static_cast<LPARAM>((2 << 16) | 50);
  const std::vector<PostedMessage> right = {
      {PostTarget::Parent, WM_HEADING_RBUTTONDOWN, 1, in},
      {PostTarget::List, WM_HEADING_RBUTTONDOWN, 1, in},
      {PostTarget::Parent, WM_HEADING_RBUTTONDOWN, static_cast<WPARAM>(-1), above},
      {PostTarget::List, WM_HEADING_RBUTTONDOWN, static_cast<WPARAM>(-1), above}};
  EXPECT_EQ(posts, right);
}

// x 40 is a real boundary here, so the missing callback is the one reason it does not react.
TEST_F(HeadingFixture, WithoutCallbackNoBoundaryReacts) {
  CHeadingLayout bar = Make(false, true, false);
  bar.SetColumn(0, "A", 40);
  bar.SetColumn(1, "B", 40);
  bar.Layout(200);
  bar.OnMouseMove(40, 3, 16);
  EXPECT_FALSE(bar.OverBoundary());
  bar.OnLButtonDown(40, 3);
  bar.OnLButtonUp(20, 3);
  EXPECT_TRUE(resized.empty());
  for (const PostedMessage& m : posts) EXPECT_NE(m.message, WM_HEADING_RESIZED);
  // Not pressable: a press is neither click nor drag.
  EXPECT_FALSE(bar.Pressed());
}

}  // namespace
}  // namespace pm::reportnav::controls
