// The heading bar with real mouse input: resizing by a boundary, clicking
// and moving a heading, and what it posts.
#include "reports/reportnav/controls/heading_bar.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"

namespace controls_test {
namespace {

using pm::reportnav::controls::CHeadingBar;
using pm::reportnav::controls::WM_HEADING_CLICKED;
using pm::reportnav::controls::WM_HEADING_LBUTTONDOWN;
using pm::reportnav::controls::WM_HEADING_MOVED;
using pm::reportnav::controls::WM_HEADING_RESIZED;

// The bar takes a plain function pointer, which can't capture the fixture, so the results go
// through a global. SetUp clears it, or one test would see the resizes of another.
std::vector<std::pair<int, int>> g_resized;
void OnResized(int column, int width, void*) { g_resized.push_back({column, width}); }

class HeadingBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_resized.clear();
    ASSERT_TRUE(parent.Attach(new QWidget));
    parent.GetWidget()->resize(300, 120);
    parent.GetWidget()->show();
    ASSERT_TRUE(bar.Create("", WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 300, 40}, &parent, 0xFFFF));
    bar.SetLayoutParent(&parent);
    bar.SetHeadingsPressable(TRUE);
    bar.SetScrollOffset(0);
    bar.SetTitle("Results");
    bar.SetActive(TRUE);
    bar.SetColumn(0, "Name");
    bar.SetColumnWidth(0, 80, FALSE);
    bar.SetColumn(1, "Type");
    bar.SetColumnWidth(1, 60, FALSE);
    bar.SetColumn(2, "Rows");
    // A width of -1 gives the column what the others leave: 80 and 60 end at 140, so column 2 runs
    // from 140 to 300.
    bar.SetColumnWidth(2, -1, FALSE);
    bar.SetColumnAlign(2, 1);
    bar.RecalcLayout(nullptr);
    Pump();
    bar.GetWidget()->repaint();
    // A y position just below the title row, so that the mouse events hit the headings and not the
    // title.
    row = bar.GetTitleRowHeight() + 4;
  }
  QWidget* W() { return bar.GetWidget(); }

  // Declared before the bar, so it is destroyed after it: the bar keeps pointers to this window.
  RecordingParent parent;
  CHeadingBar bar{TRUE, TRUE, &OnResized, nullptr};
  int row = 0;
};

TEST_F(HeadingBarTest, BoundaryDragResizesAndPostsResized) {
  EXPECT_EQ(W()->height(), bar.CalcHeight(FALSE));
  EXPECT_EQ(bar.Layout().Positions(), (std::vector<int>{0, 80, 140, 300}));
  SaveGrab(W(), "reportnav_heading_bar");
  // The boundary between columns 0 and 1 is at x = 80. The move without a button lets the layout
  // find it before the press.
  QTest::mouseMove(W(), QPoint(80, row));
  EXPECT_TRUE(bar.Layout().OverBoundary());
  QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, QPoint(80, row));
  QTest::mouseMove(W(), QPoint(120, row));
  QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, QPoint(120, row));
  // The messages to the parent are posted, so they are counted only after the queue has run.
  Pump();
  // Dragging from 80 to 120 adds 40 to column 0's width of 80, which gives 120.
  EXPECT_EQ(g_resized, (std::vector<std::pair<int, int>>{{0, 120}}));
  EXPECT_EQ(parent.Count(WM_HEADING_LBUTTONDOWN), 1u);
  ASSERT_EQ(parent.Count(WM_HEADING_RESIZED), 1u);
  EXPECT_EQ(parent.received.back().wParam, 0u);
}

TEST_F(HeadingBarTest, ClickAndMoveOfAHeading) {
  QTest::mouseMove(W(), QPoint(170, row));
  QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, QPoint(170, row));
  // Two pixels across and one down are still a click, not the start of a move.
  QTest::mouseMove(W(), QPoint(172, row + 1));
  QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, QPoint(172, row + 1));
  Pump();
  ASSERT_EQ(parent.Count(WM_HEADING_CLICKED), 1u);
  EXPECT_EQ(parent.received.back().wParam, 2u);

  // Column 2 dragged onto column 0: placed before the first column.
  QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, QPoint(170, row));
  // The drag goes in two steps: 20 pixels while still inside column 2, then on to x = 30, which
  // lies in column 0 (0 to 80).
  QTest::mouseMove(W(), QPoint(150, row));
  QTest::mouseMove(W(), QPoint(30, row));
  EXPECT_TRUE(bar.Layout().Dragging());
  W()->repaint();
  SaveGrab(W(), "reportnav_heading_drag");
  QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, QPoint(30, row));
  Pump();
  ASSERT_EQ(parent.Count(WM_HEADING_MOVED), 1u);
  EXPECT_EQ(parent.received.back().wParam, 2u);
  // wParam names the moved column and lParam the one it now follows; -1 means that none stands
  // before it.
  EXPECT_EQ(parent.received.back().lParam, -1);
  // Still the one click from the first half: a release that ends a move must not count as a click
  // too.
  EXPECT_EQ(parent.Count(WM_HEADING_CLICKED), 1u);
}

}  // namespace
}  // namespace controls_test
