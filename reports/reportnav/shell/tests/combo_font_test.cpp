// Combo boxes take the browser's row height for their field and items.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "reports/reportnav/shell/combo_font.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace {

using namespace pm::reportnav;

// Creates a drop-down list combo box and sizes it with InitComboBoxFont under a host that reports
// 19, then with no host, then for a null combo.
TEST(InitComboBoxFont, FieldAndItemsTakeTheBrowsersRowHeight) {
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(nullptr, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 150, 24},
                           &parent, 90));
  combo.AddString("one");
  combo.AddString("two");
  struct Rows final : NoBrowserResults {
    int listItemHeight() override { return 19; }
  } results;
  // The host is a local object registered by address, so it has to be unregistered before this
  // test returns.
  SetBrowserResultsHost(&results);
  EXPECT_EQ(InitComboBoxFont(&combo), 19);
  auto* box = qobject_cast<QComboBox*>(combo.GetWidget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->height(), 19);
  // Row 1 is "two", which shows that the height reaches the items and not just the field.
  EXPECT_EQ(box->view()->sizeHintForRow(1), 19);

  // Without a list item height yet: the font's line height and 6.
  SetBrowserResultsHost(nullptr);
  // Computed from the box's own font, so the expectation holds whatever font the machine uses.
  const int expected = box->fontMetrics().height() + 6;
  EXPECT_EQ(InitComboBoxFont(&combo), expected);
  EXPECT_EQ(box->height(), expected);
  EXPECT_EQ(InitComboBoxFont(nullptr), 0);
  combo.DestroyWindow();
}

}  // namespace
