// The Log Select dialog run by a user through LogFilterCallback: one user
// chosen narrows the log to that user's entries (the repository's
// filtering stands in here), OK with nothing chosen passes no selection,
// Cancel answers FALSE, another parameter name shows nothing.
#include "reports/reportnav/folders/log_filter_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/controls/core/control_messages.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {
namespace {

// The tests drive the dialog from inside the call that shows it. A test first installs a driver
// with SetDialogDriver and then calls LogFilterCallback; the driver gets the dialog's widget,
// works its controls and ends it with a click on OK or Cancel. After the call returns, the test
// reads block_.selection and the table of remembered choices. The fixture supplies the log's time
// span and two users, and clears the state that lives outside the block, so that one test's
// choices do not reach the next.
class LogSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::resulttable::ResetForTests();
    ResetBrowserStateForTests();
    pm::platform::JoinResourceChain(BrowserModule());
    BrowserApp().InitInstance();
    // The span is counted from the clock, so the log has the same age in each run: 70 * 86400
    // seconds back, which is longer than the longest period offered.
    block_.earliest = std::time(nullptr) - 70 * 86400;
    block_.latest = std::time(nullptr) - 60;
    // The writes below address the columns by index, so the order of adding counts: 0 is UserId, 1
    // is ObjectName. The ids 7 and 8 differ from the list positions 0 and 1, which exposes a
    // mix-up of the two.
    block_.users = rtm_create("users", 4, 2);
    rtm_col_add(block_.users, RTM_COL_LONG, "UserId");
    rtm_col_add(block_.users, RTM_COL_STRING, "ObjectName");
    for (auto [id, name] : {std::pair{7, "ann"}, std::pair{8, "bob"}}) {
      const HRTMROW r = rtm_row_add(block_.users);
      rtm_row_set(block_.users, r, 0, RtmValue::Number(id));
      rtm_row_set(block_.users, r, 1, RtmValue::Text(name));
    }
  }
  void TearDown() override {
    // The drivers capture locals of the test body by reference, and those are gone by now.
    pm::platform::ui::SetDialogDriver(nullptr);
    FreeLogFilterSelection(&block_);
    rtm_delete(block_.users);
    // The remembered choices are found by a lookup of their own, not through block_, and a handle
    // of 0 means there are none. A table left here would break the test that expects none after an
    // empty OK.
    if (const HRTM t = FindRememberedLogChoices()) rtm_delete(t);
    pm::platform::LeaveResourceChain(BrowserModule());
    pm::resulttable::ResetForTests();
  }
  LOG_FILTER_PARAMS block_;
};

TEST_F(LogSelectTest, OneUserChosenKeepsOnlyThatUsersEntries) {
  std::vector<std::string> periods;
  // The driver runs within LogFilterCallback, so a failed ASSERT in it leaves the lambda, not the
  // test.
  pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
    auto* dlg = dynamic_cast<CLogFilterDlg*>(CWnd::FromWidget(&widget));
    ASSERT_NE(dlg, nullptr);
    auto* combo = static_cast<CComboBox*>(dlg->GetDlgItem(IDC_LOG_PERIOD));
    for (int i = 0; i < combo->GetCount(); ++i) {
      std::string text;
      combo->GetLBText(i, text);
      periods.push_back(text);
    }
    dlg->Categories().SetCurSel(0);  // "User"
    // The handler is called by hand because the row was set from code, which in a Win32 list box
    // sends no notification.
    dlg->OnCategoryChange();
    auto* values = static_cast<CListBox*>(dlg->GetDlgItem(IDC_LOG_VALUES));
    ASSERT_EQ(values->GetCount(), 2);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_LOG_VALUES_LABEL), "&User:");
    values->SetSel(1, TRUE);  // bob
    dlg->OnValueSelChange();
    EXPECT_TRUE(dlg->Categories().IsChecked(0)) << "a chosen value checks its category";
    widget.grab().save("/tmp/reportnav_log_select.png");
    QTest::mouseClick(dlg->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(LogFilterCallback(nullptr, "Filter", &block_, 0), TRUE);
  // A log from seventy days back to a minute ago offers every period, from code 7 down.
  ASSERT_FALSE(periods.empty());
  EXPECT_EQ(periods.front(), "Last month");
  EXPECT_EQ(periods.back(), "Last hour");
  EXPECT_EQ(periods.size(), 7u);
  ASSERT_NE(block_.selection, nullptr);
  EXPECT_EQ(SelectionIds(*block_.selection, kLogCategoryUser), std::vector<DWORD>{8});
  // The repository applies the selection to the log entries.
  const std::pair<DWORD, std::time_t> log[] = {{7, block_.latest - 100},
                                               {8, block_.latest - 90},
                                               {8, block_.latest - 80},
                                               {7, block_.latest - 70}};
  // Two of the four entries belong to user 8, so two are kept. Their times lie 70 to 100 seconds
  // before the log's end, inside its span, which leaves the user to decide.
  int kept = 0;
  for (const auto& [user, time] : log) {
    if (!LogEntryPasses(block_.selection, time, user, 0, 0, 0, 0, 0)) continue;
    EXPECT_EQ(user, 8u);
    ++kept;
  }
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(LogFilterCallback(nullptr, "Filter", &block_, 1), FALSE);
  EXPECT_EQ(block_.selection, nullptr) << "the second call frees the selection";
}

TEST_F(LogSelectTest, AChangedStartTimeClearsThePeriodAndOkStoresNone) {
  // Both start values are the opposite of what is expected, so a driver that never ran would fail
  // both checks.
  int afterChoice = -1, afterChange = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
    auto* dlg = dynamic_cast<CLogFilterDlg*>(CWnd::FromWidget(&widget));
    auto* combo = static_cast<CComboBox*>(dlg->GetDlgItem(IDC_LOG_PERIOD));
    combo->Choose(0);  // "Last month"
    afterChoice = combo->GetCurSel();
    // A month back is later than the log's start of seventy days ago, so the period must have
    // moved the start box.
    EXPECT_NE(dlg->StartBox().GetTime(), static_cast<LONG>(block_.earliest));
    dlg->StartBox().SetTime(dlg->StartBox().GetTime() + 3600);
    // The hour was added from code, so the message that reports a changed time box is sent by
    // hand; the period is cleared in answer to it.
    dlg->SendMessage(controls::WM_TIMEBOX_CHANGED, IDC_LOG_START, 0);
    afterChange = combo->GetCurSel();
    QTest::mouseClick(dlg->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(LogFilterCallback(nullptr, "Filter", &block_, 0), TRUE);
  EXPECT_EQ(afterChoice, 0);
  EXPECT_EQ(afterChange, -1);
  ASSERT_NE(block_.selection, nullptr) << "a start of its own narrows the log";
  const HRTM remembered = FindRememberedLogChoices();
  ASSERT_NE(remembered, 0u);
  EXPECT_TRUE(rtm_is_null(rtm_col_index(remembered, "Period"), rtm_nth_row(remembered, 0)));
}

TEST_F(LogSelectTest, OkWithNothingChosenPassesNoSelectionCancelAndOtherNames) {
  pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
    QTest::mouseClick(CWnd::FromWidget(&widget)->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(LogFilterCallback(nullptr, "Filter", &block_, 0), TRUE);
  EXPECT_EQ(block_.selection, nullptr);
  EXPECT_EQ(FindRememberedLogChoices(), 0u);
  pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
    QTest::mouseClick(CWnd::FromWidget(&widget)->GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(LogFilterCallback(nullptr, "Filter", &block_, 0), FALSE);
  EXPECT_EQ(block_.selection, nullptr);
  int shown = 0;
  // This driver only counts the dialogs shown, so a count of 0 means the name was turned down
  // before one opened.
  pm::platform::ui::SetDialogDriver([&](QDialog&) { ++shown; });
  EXPECT_EQ(LogFilterCallback(nullptr, "Other", &block_, 0), FALSE);
  EXPECT_EQ(shown, 0);
}

}  // namespace
}  // namespace pm::reportnav
