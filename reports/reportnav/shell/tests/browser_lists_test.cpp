// The browser's lists take whole rows, with the half-row threshold of the
// browser's own row height.
#include <gtest/gtest.h>

#include <QWidget>

#include "platform/qt/qt_window.h"
#include "reports/reportnav/shell/browser_lists.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace {

using namespace pm::reportnav;

TEST(BrowserIntegralHeight, ListsTakeWholeRowsByTheBrowsersRowHeight) {
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  struct Rows final : NoBrowserResults {
    int rowHeight = 16;
    int listItemHeight() override { return rowHeight; }
  } results;
  SetBrowserResultsHost(&results);
  int& rowHeight = results.rowHeight;
  struct Case {
    int row;
    int height;
    int item;
    int expected;
  };
  const Case cases[] = {
      {16, 100, 18, 108},                     // rest 10 > 8: one row more
      {24, 100, 18, 90},                      // rest 10 <= 12: one row less
      {16, 90, 18, 90},                       // already whole
      {16, 100, 0, 100},                      // no item height
      {16, 100, -4, 100}, {0, 100, 18, 108},  // no browser row height yet: the item's own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height * 100 + c.item);
    rowHeight = c.row;
    wnd.MoveWindow(30, 40, 150, c.height, FALSE);
    BrowserIntegralHeight(&wnd, c.item);
    EXPECT_EQ(wnd.GetWidget()->geometry(), QRect(30, 40, 150, c.expected));
  }
  BrowserIntegralHeight(nullptr, 18);
  SetBrowserResultsHost(nullptr);
}

}  // namespace
