// The "Report Format" sheet run by a user: the Grayed option shows the
// grayed columns, the last column moved up twice ends third from the right
// with code 4; the sort page lists the keys in priority order and
// unchecking the first leaves the other as the only key.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/frame/dialogs/display_options_dialog.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;

// Sets up the browser around the report fixture: its resources are joined before InitInstance, the
// report graphics come last, and TearDown undoes the steps in reverse order.
class DisplayOptionsDialogTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
    pm::reportnav::BrowserApp().InitInstance();
    pm::reportnav::report::InitReportGraphics(nullptr);
  }
  void TearDown() override {
    pm::reportnav::report::FreeReportGraphics();
    pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
    ReportTest::TearDown();
  }
  // A result with columns A to D at indexes 0 to 3. The rows are added with "b" before "a", so
  // they are not in order of column A.
  CReport* Four() {
    const HRTM t = MakeTable("Out", {{RTM_COL_STRING, "A"},
                                     {RTM_COL_STRING, "B"},
                                     {RTM_COL_STRING, "C"},
                                     {RTM_COL_STRING, "D"}});
    AddTextRow(t, {"b", "2", "q", "x"});
    AddTextRow(t, {"a", "1", "p", "y"});
    return MakeReport(t);
  }
  static void Click(CWnd* w) { QTest::mouseClick(w->GetWidget(), Qt::LeftButton); }
  // Clicks the middle of the check box at a list position, not a column number; the two differ
  // once columns have been moved.
  static void ClickCheck(pm::reportnav::controls::CCheckBoxList* list, int position) {
    RECT r{};
    ASSERT_TRUE(list->GetCheckRect(&r, position));
    auto* widget = qobject_cast<QListWidget*>(list->GetWidget());
    // Qt item views receive mouse events on their viewport, so a click sent to the list widget
    // itself would miss the item.
    QWidget* target = widget != nullptr ? widget->viewport() : list->GetWidget();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  }
};

// Checks both directions: the grayed state goes from the report into the page, and the new column
// order goes back into the report on OK.
TEST_F(DisplayOptionsDialogTest, GrayedOptionAndMovingTheLastColumnUpTwice) {
  CReport* r = Four();
  r->SetColumnGrayed(1, TRUE);
  CQueryDisplayOptionsDlg sheet(nullptr, r, 0);
  std::vector<int> grayed;
  // The driver acts while DoModal runs, so it must be installed before that call; the previous
  // driver is put back afterwards.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    CQueryColDisplayPage& page = sheet.ColumnPage();
    auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(IDC_OPTION_COMBO));
    ASSERT_NE(combo, nullptr);
    // Choice 3 makes the checks show the grayed state; only column 1 was grayed, hence 0, 1, 0, 0
    // below.
    combo->Choose(3);
    for (int p = 0; p < 4; ++p)
      grayed.push_back(page.List()->GetItemState(p, pm::reportnav::controls::CHECK_COLUMN_CHECKED));
    // Column 3 starts last: the order 0, 1, 2, 3 becomes 0, 1, 3, 2 after the first click and 0,
    // 3, 1, 2 after the second, so the selection must follow the moved column.
    page.List()->Choose(3);
    Click(page.GetDlgItem(IDC_COLUMN_UP));
    Click(page.GetDlgItem(IDC_COLUMN_UP));
    sheet.GetWidget()->grab().save("/tmp/reportnav_display_options.png");
    Click(sheet.GetDlgItem(IDOK));
  });
  EXPECT_EQ(sheet.DoModal(), kSheetRelayout);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(grayed, (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(r->ColumnsInOrder(), (std::vector<DWORD>{0, 3, 1, 2}));
  // The stored tab is the zero-based index of the page the sheet was opened on, here 0 and in the
  // sort test 1.
  EXPECT_EQ(pm::reportnav::BrowserApp().GetProfileString("options dialog tab"), "0");
}

TEST_F(DisplayOptionsDialogTest, SortPageListsKeysAndUncheckingTheFirstLeavesTheOther) {
  CReport* r = Four();
  // The size of the number is the key's priority: column 2 is the first key, with a negative sign,
  // and column 0 the second.
  r->SetColumnSort(2, -1);
  r->SetColumnSort(0, 2);
  CQueryDisplayOptionsDlg sheet(nullptr, r, 1);
  std::vector<LONG> items;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    CQuerySortPage& page = sheet.SortPage();
    ASSERT_NE(page.SortList(), nullptr);
    // Item data is the column index plus one with the sign of its sort: column 2 gives -3 and
    // column 0 gives 1. The added one lets column 0 carry a sign.
    for (int i = 0; i < page.SortList()->GetCount(); ++i)
      items.push_back(static_cast<LONG>(static_cast<LONG_PTR>(page.SortList()->GetItemData(i))));
    sheet.GetWidget()->grab().save("/tmp/reportnav_sort_page.png");
    ClickCheck(page.Columns(), 2);  // C, the first key
    Click(sheet.GetDlgItem(IDOK));
  });
  sheet.DoModal();
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(items, (std::vector<LONG>{-3, 1}));
  // With the first key gone, column 0 moves up from priority 2 to 1, and column 2 reads 0 for no
  // sort.
  EXPECT_EQ(r->GetColumnSort(0), 1);
  EXPECT_EQ(r->GetColumnSort(2), 0);
  EXPECT_EQ(pm::reportnav::BrowserApp().GetProfileString("options dialog tab"), "1");
}

}  // namespace
}  // namespace report_test
