// The in-place editors with real keys: growth of a single-line box, the
// messages of Tab, Esc and Enter, and the choice list's height.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <vector>

#include "platform/core/messages.h"
#include "reports/reportnav/resultedit/inplace_edit.h"

namespace {

using namespace pm::reportnav::resultedit;

// Stands in for the window that holds the cell and keeps the editor messages in the order they
// arrive, each with its wParam, which the tests compare with the control id.
class Owner : public CWnd {
 public:
  std::vector<std::pair<UINT, WPARAM>> posted;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only 0x2B11 to 0x2B15 are recorded; recorded or not, the message still goes on to the base
    // class.
    if (message >= 0x2B11 && message <= 0x2B15) posted.push_back({message, wParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Works off both queues, Qt's events and the platform's posted messages. It goes round three times
// because handling one message can post another.
void Pump() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    pm::platform::DispatchPostedMessages();
  }
}

class InplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // owner's widget.
    ASSERT_TRUE(owner.Attach(new QWidget));
    owner.GetWidget()->resize(400, 200);
    owner.GetWidget()->show();
  }
  Owner owner;
};

TEST_F(InplaceTest, GrowingBoxWidensInStepsAndKeysPostTheirMessages) {
  CInplaceEditBox box;
  box.SetMinWidth(60);
  // The rectangle is 70 - 10 = 60 pixels wide, the same as the minimum width, so growth starts
  // from 60.
  ASSERT_TRUE(box.Create(&owner, 501, RECT{10, 10, 70, 30}, nullptr, INPLACE_GROWS, ""));
  EXPECT_EQ(box.CurrentWidth(), 60);
  std::vector<int> widths{box.CurrentWidth()};
  for (char c : std::string("a longer text typed in the cell")) {
    QTest::keyClick(box.GetWidget(), c);
    // A width is noted only when it changes. Each difference must exceed 2 pixels, which shows
    // that the box grows in steps and never shrinks while text is added.
    if (box.CurrentWidth() != widths.back()) widths.push_back(box.CurrentWidth());
  }
  ASSERT_GT(widths.size(), 1u);
  for (size_t i = 1; i < widths.size(); ++i) EXPECT_GT(widths[i] - widths[i - 1], 2);
  EXPECT_EQ(box.GetWidget()->width(), box.CurrentWidth());
  std::string text;
  ASSERT_TRUE(box.GetText(text));
  EXPECT_EQ(text, "a longer text typed in the cell");

  // Tab, Esc and Return must arrive as 0x2B14, 0x2B12 and 0x2B11, in the order of the keys.
  QTest::keyClick(box.GetWidget(), Qt::Key_Tab);
  QTest::keyClick(box.GetWidget(), Qt::Key_Escape);
  QTest::keyClick(box.GetWidget(), Qt::Key_Return);
  Pump();
  const std::vector<std::pair<UINT, WPARAM>> expected = {
      {0x2B14, 501}, {0x2B12, 501}, {0x2B11, 501}};
  std::vector<std::pair<UINT, WPARAM>> keys;
  // 0x2B13 messages may come in between and are left out, so that only the order of the three keys
  // is compared.
  for (auto& p : owner.posted)
    if (p.first != 0x2B13) keys.push_back(p);
  EXPECT_EQ(keys, expected);
  box.GetText(text);
  EXPECT_EQ(text.find('\t'), std::string::npos);
  owner.GetWidget()->grab().save("/tmp/reportnav_inplace_edit.png");
}

TEST_F(InplaceTest, MultiLineCtrlEnterPostsAndEnterInsertsALine) {
  CInplaceEditBox box;
  ASSERT_TRUE(box.Create(&owner, 502, RECT{10, 10, 200, 80}, nullptr, INPLACE_MULTILINE, "first"));
  // Puts the caret behind the five characters of "first", so the new line and "second" are added
  // at the end.
  box.SetSel(5, 5);
  QTest::keyClick(box.GetWidget(), Qt::Key_Return, Qt::ControlModifier);
  Pump();
  std::string text;
  box.GetText(text);
  // Ctrl+Enter has only posted its message; the text is unchanged.
  EXPECT_EQ(text, "first");
  ASSERT_FALSE(owner.posted.empty());
  EXPECT_EQ(owner.posted.back(), (std::pair<UINT, WPARAM>{0x2B15, 502}));
  QTest::keyClick(box.GetWidget(), Qt::Key_Return);
  QTest::keyClicks(box.GetWidget(), "second");
  box.GetText(text);
  EXPECT_EQ(text, "first\r\nsecond");
}

TEST_F(InplaceTest, ChoiceListDropsDownAtMostFiveEntries) {
  std::vector<int> heights;
  // 12 rows exceed the limit of five, 3 stay below it, and 1 row gives the height of a single
  // entry.
  for (DWORD rows : {12u, 3u, 1u}) {
    HRTM t = rtm_create("Choices", rows, 2);
    rtm_col_add(t, RTM_COL_LONG, "Id");
    rtm_col_add(t, RTM_COL_STRING, "Name");
    for (DWORD i = 0; i < rows; ++i) {
      HRTMROW r = rtm_row_add(t);
      rtm_row_set(t, r, 0, RtmValue::Number(static_cast<LONG>(100 + i)));
      const std::string name = "choice " + std::to_string(i);
      // Column 0 holds the number that GetItemData reads and column 1 the text that GetText reads.
      rtm_row_set(t, r, 1, RtmValue::Text(name.c_str()));
    }
    CInplaceComboBox combo;
    ASSERT_TRUE(combo.Create(&owner, 503, RECT{10, 10, 150, 30}, nullptr, t));
    heights.push_back(combo.DropHeight());
    EXPECT_EQ(combo.GetCount(), static_cast<int>(rows));
    std::string text;
    LONG number = 0;
    // With nothing selected both getters must answer FALSE.
    combo.SetCurSel(-1);
    EXPECT_FALSE(combo.GetText(text));
    EXPECT_FALSE(combo.GetItemData(number));
    const int last = static_cast<int>(rows) - 1;
    combo.SetCurSel(last);
    ASSERT_TRUE(combo.GetText(text));
    EXPECT_EQ(text, "choice " + std::to_string(last));
    ASSERT_TRUE(combo.GetItemData(number));
    EXPECT_EQ(number, 100 + last);
    // The combo box was created on this table, so its window goes before the table does.
    combo.DestroyWindow();
    rtm_delete(t);
  }
  // The cell (20 pixels) plus 5, 3 and 1 entries of one item height.
  const int item = heights[2] - 20;
  // With an item height of 16, for example, the three heights would be 100, 68 and 36.
  ASSERT_GT(item, 0);
  EXPECT_EQ(heights[0], 20 + 5 * item);
  EXPECT_EQ(heights[1], 20 + 3 * item);
  HRTM numbers = rtm_create("Numbers", 1, 1);
  rtm_col_add(numbers, RTM_COL_LONG, "Id");
  CInplaceComboBox bad;
  // A table with a lone number column has no text to show, and Create refuses it.
  EXPECT_FALSE(bad.Create(&owner, 504, RECT{10, 10, 150, 30}, nullptr, numbers));
  rtm_delete(numbers);
}

}  // namespace
