// The find dialogs run by a user with clicks and keys: Find All with an
// expression marks and counts, Hide Unmatched hides, an expression that
// does not compile is reported once and keeps the dialog, Cancel keeps the
// stored find.
#include "reports/reportnav/resultedit/find_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::resultedit {
namespace {

// Installs the real criteria and find dialogs, so that a find started on a report opens the dialog
// a user would see. Each test supplies a driver that clicks and types in it.
class FindDialogTest : public report_test::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    BrowserApp().InitInstance();
    InstallFindCriteria();
    InstallFindDialogs();
  }
  void TearDown() override {
    // Cleared first, since a driver refers to variables of the test that has just ended.
    pm::platform::ui::SetDialogDriver(nullptr);
    ReportTest::TearDown();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
  CReport* Orders() {
    const HRTM table =
        MakeTable("orders", {{RTM_COL_STRING, "Customer"}, {RTM_COL_LONG, "Amount"}});
    // The order matters: the tests name rows by position, from 0 for Ann to 4 for Eve. Eve's 101
    // lies just above the limit of 100 used in the number find.
    const std::pair<const char*, LONG> rows[] = {
        {"Ann", 50}, {"Bob", 150}, {"Cy", 20}, {"Dee", 300}, {"Eve", 101}};
    for (const auto& [name, amount] : rows) {
      const HRTMROW row = rtm_row_add(table);
      rtm_row_set(table, row, 0, RtmValue::Text(name));
      rtm_row_set(table, row, 1, RtmValue::Number(amount));
    }
    return MakeReport(table);
  }
  // Gives the edit the focus before typing, so that a later move to another control counts as
  // leaving it.
  static void Type(CDialog& dlg, const char* text) {
    CWnd* edit = dlg.GetDlgItem(IDC_FIND_EXPRESSION);
    edit->SetFocus();
    QTest::keyClicks(edit->GetWidget(), text);
  }
  // At the left end, where a check box's box is.
  static void Click(CDialog& dlg, int id) {
    QWidget* w = dlg.GetDlgItem(id)->GetWidget();
    // A wide check box ignores a click that falls to the right of its label, so the centre would
    // not do.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  }
  // Answers the positions of the rows whose cell in this column carries the found mark. The walk
  // ends at the first position that has no row.
  static std::vector<LONG> Marked(CReport* report, LONG column) {
    std::vector<LONG> rows;
    report::CReportRow row;
    for (LONG p = 0; report->RowSet()->GetRowAt(p, row); ++p)
      if (row.IsCellMarked(column, report::kMarkFound)) rows.push_back(p);
    return rows;
  }
};

// Runs the full find dialog on the column with the driver's actions.
int RunGlobal(CReport* report, LONG column, const std::function<void(CGlobalFindDlg&)>& act) {
  pm::platform::ui::SetDialogDriver([&act](QDialog& widget) {
    auto* dlg = dynamic_cast<CGlobalFindDlg*>(CWnd::FromWidget(&widget));
    ASSERT_NE(dlg, nullptr);
    act(*dlg);
  });
  // In these tests the answer is 0 after Cancel, 1 when rows are hidden and 2 when only the marks
  // changed.
  return report->RunGlobalFind(column, nullptr);
}

TEST_F(FindDialogTest, FindAllMarksTheMatchesAndHideUnmatchedHidesTheOthers) {
  CReport* report = Orders();
  const int result = RunGlobal(report, 1, [](CGlobalFindDlg& dlg) {
    EXPECT_EQ(dlg.SelectedColumn(), 1);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_FIND_ALL)->IsWindowEnabled()) << "nothing to find yet";
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FIND_LABEL), "Number E&xpression:");
    // The same button closes the dialog while there is nothing to clear and turns into Clear All
    // once an expression is typed.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FIND_CLEAR_ALL), "C&lose");
    Type(dlg, "> 100");
    EXPECT_TRUE(dlg.GetDlgItem(IDC_FIND_ALL)->IsWindowEnabled());
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FIND_CLEAR_ALL), "C&lear All");
    dlg.GetWidget()->grab().save("/tmp/reportnav_find_dialog.png");
    Click(dlg, IDC_FIND_ALL);
  });
  EXPECT_EQ(result, 2) << "no hiding: a repaint";
  EXPECT_EQ(report->MatchCount(), 3);
  // 150, 300 and 101 exceed 100 and stand at positions 1, 3 and 4; 50 and 20 stay unmarked.
  EXPECT_EQ(Marked(report, 1), (std::vector<LONG>{1, 3, 4}));
  WORD flags = 0;
  std::string expression;
  // The expression is read back from the report's stored criteria, not from the dialog, which is
  // gone by now.
  ASSERT_TRUE(report::Criteria().criteriaTest(report->FindCriteria(), 1, flags, expression));
  EXPECT_EQ(expression, "> 100");

  // Hide Unmatched on the same column: the grid lays out again and the
  // other rows count as unmatched.
  const int hidden = RunGlobal(report, 1, [](CGlobalFindDlg& dlg) {
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FIND_EXPRESSION), "> 100") << "the stored find comes back";
    EXPECT_TRUE(dlg.GetDlgItem(IDC_FIND_HIDE)->IsWindowEnabled());
    Click(dlg, IDC_FIND_HIDE);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_FIND_HIDE), 1u);
    // Find First goes dark as soon as hiding is checked, while the collapse option becomes
    // available.
    EXPECT_FALSE(dlg.GetDlgItem(IDC_FIND_FIRST)->IsWindowEnabled()) << "hiding: Find All only";
    EXPECT_TRUE(dlg.GetDlgItem(IDC_FIND_COLLAPSE)->IsWindowEnabled());
    Click(dlg, IDC_FIND_ALL);
  });
  EXPECT_EQ(hidden, 1);
  report::CReportRow row;
  ASSERT_TRUE(report->RowSet()->GetRowAt(0, row));
  // Ann's 50 fails the test and Bob's 150 passes it, so one row of each kind is checked.
  EXPECT_TRUE(row.HasUnmatchedTest());
  ASSERT_TRUE(report->RowSet()->GetRowAt(1, row));
  EXPECT_FALSE(row.HasUnmatchedTest());
  EXPECT_TRUE(report->IsColumnHidingUnmatched(1));
}

// The bad expression meets two chances to be reported, leaving the edit and pressing Find All, yet
// only one message may appear.
TEST_F(FindDialogTest, AnExpressionThatDoesNotCompileIsShownOnceAndKeepsTheDialog) {
  CReport* report = Orders();
  bool stayed = false;
  const int result = RunGlobal(report, 1, [&](CGlobalFindDlg& dlg) {
    Type(dlg, "> > >");
    dlg.GetDlgItem(IDC_FIND_HIDE)->SetFocus();  // leaving the edit compiles it
    QApplication::processEvents();
    Click(dlg, IDC_FIND_ALL);
    stayed = dlg.GetWidget()->isVisible();
    // The failed find leaves the dialog open, so the driver has to end it itself.
    Click(dlg, IDCANCEL);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(Messages().size(), 1u) << "reported once";
  EXPECT_FALSE(Messages()[0].empty());
  EXPECT_EQ(CMessage::Ring()[0]->Kind(), 1);
  // Nothing was stored before and the bad expression must not be stored either.
  EXPECT_EQ(report->FindCriteria(), nullptr);
}

// Clears the find and types another one before cancelling, so both kinds of change must be
// dropped.
TEST_F(FindDialogTest, CancelLeavesTheStoredFindAsItWas) {
  CReport* report = Orders();
  // Stores a find with the hide flag, so that the flag can be checked along with the expression
  // afterwards.
  ASSERT_TRUE(report->SetColumnFind(0, "B%", report::kFindHideUnmatched));
  const int result = RunGlobal(report, 0, [](CGlobalFindDlg& dlg) {
    Click(dlg, IDC_FIND_CLEAR_ALL);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_FIND_EXPRESSION), "");
    Type(dlg, "Z%");
    Click(dlg, IDCANCEL);
  });
  EXPECT_EQ(result, 0);
  // The settings table holds the flags in column 0 and the expression in column 1. It is built for
  // the caller, who deletes it after reading.
  const HRTM stored = report->BuildFindSettingsTable();
  const HRTMROW row = rtm_nth_row(stored, 0);
  EXPECT_STREQ(rtm_row_val(1, row).AsText(), "B%");
  EXPECT_EQ(rtm_row_val(0, row).AsLong(), report::kFindHideUnmatched);
  rtm_delete(stored);
}

// Runs the one-column dialog twice on the same report: the first run stores a find, and the second
// finds it there and removes it.
TEST_F(FindDialogTest, FindInColumnShowsItsHeadingAndCloseRemovesTheStoredFind) {
  CReport* report = Orders();
  std::string heading, clear;
  pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
    auto* dlg = dynamic_cast<CColumnFindDlg*>(CWnd::FromWidget(&widget));
    ASSERT_NE(dlg, nullptr);
    heading = dlg->GetDlgItemText(IDC_FIND_HEADING);
    clear = dlg->GetDlgItemText(IDC_FIND_CLEAR);
    Type(*dlg, "B%");
    // Typing changes the button's text from Close to Clear, just as in the full dialog.
    EXPECT_EQ(dlg->GetDlgItemText(IDC_FIND_CLEAR), "Cl&ear");
    widget.grab().save("/tmp/reportnav_column_find.png");
    Click(*dlg, IDC_FIND_FIRST);
  });
  report->FindInColumn(0, nullptr);
  EXPECT_EQ(heading, "Customer");
  EXPECT_EQ(clear, "C&lose") << "nothing stored: the button closes";
  // Bob, at position 1, is the only one of the five names that begins with B.
  EXPECT_EQ(Marked(report, 0), (std::vector<LONG>{1})) << "Find First marks Bob";
  // Clear empties the column; then the button reads C&lose and ends with 12.
  pm::platform::ui::SetDialogDriver([&](QDialog& widget) {
    auto* dlg = dynamic_cast<CColumnFindDlg*>(CWnd::FromWidget(&widget));
    // The stored find makes this button a Clear at first. The first click empties the column, and
    // the second, on the same control, closes the dialog.
    Click(*dlg, IDC_FIND_CLEAR);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_FIND_CLEAR), "C&lose");
    Click(*dlg, IDC_FIND_CLEAR);
  });
  report->FindInColumn(0, nullptr);
  // With its only column find removed, the report keeps no criteria at all, not an empty set.
  EXPECT_EQ(report->FindCriteria(), nullptr);
  EXPECT_FALSE(report->HasColumnFind(0));
}

}  // namespace
}  // namespace pm::reportnav::resultedit
