// The result-table viewer: cell texts by column type, the virtual list over
// a large table, and switching between the table list and its tables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>
#include <string>

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window.h"
#include "reportdata/resulttable/resulttable.h"
#include "uikits/uicontrols/kw_rtmviewer.h"

namespace {

// Counts the live tables other than the list made for counting (which
// lists itself only when it took a free slot).
DWORD LiveTables() {
  const HRTM list = rtm_rtm_list();
  DWORD n = 0;
  for (DWORD i = 0; i < rtm_get_nrows(list); ++i) {
    if (static_cast<HRTM>(rtm_row_val(0, rtm_nth_row(list, i)).low) != list) ++n;
  }
  rtm_delete(list);
  return n;
}

// Runs KWShowRtm with `drive` called on the open viewer, then closes it.
void ShowAndDrive(HRTM table, std::function<void(CKWRtmDlg&)> drive) {
  auto old = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* dlg = dynamic_cast<CKWRtmDlg*>(CWnd::FromWidget(&d));
    ASSERT_NE(dlg, nullptr);
    drive(*dlg);
    dlg->EndDialog(IDOK);
  });
  KWShowRtm(static_cast<int>(table));
  pm::platform::ui::SetDialogDriver(old);
}

class RtmViewerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (table_) rtm_delete(table_);
  }
  HRTM table_ = 0;
};

TEST_F(RtmViewerTest, CellsAreWrittenByTheirColumnType) {
  table_ = rtm_create("viewer cells", 0, 5);
  rtm_col_add(table_, RTM_COL_SHORT, "Short");
  rtm_col_add(table_, RTM_COL_LONG, "Long");
  rtm_col_add(table_, RTM_COL_STRING, "Text");
  rtm_col_add(table_, RTM_COL_TIME, "When");
  rtm_col_add(table_, RTM_COL_BYTES, "Bytes");
  const HRTMROW row = rtm_row_add(table_);
  rtm_row_set(table_, row, 0, RtmValue::Number(-7));
  rtm_row_set(table_, row, 1, RtmValue::Number(123456789));
  rtm_row_set(table_, row, 2, RtmValue::Text("name"));
  RtmTime when;
  when.tm_mon = 11;
  when.tm_mday = 21;
  when.tm_year = 126;
  when.tm_hour = 20;
  when.tm_min = 45;
  when.tm_sec = 7;
  rtm_row_set(table_, row, 3, RtmValue::Time(&when));
  const char bytes[] = "xyz";
  rtm_row_set_size(table_, row, 4, RtmValue::Bytes(bytes, 3), 3);
  const char* expected[] = {"-7", "123456789", "name", "11/21/126:20:45:7", ""};
  for (int c = 0; c < 5; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(pm::uicontrols::RtmCellText(table_, c, row), expected[c]);
  }
}

TEST_F(RtmViewerTest, LargeTableOpensWithoutTurningEveryCellIntoText) {
  table_ = rtm_create("viewer large", 0, 2);
  rtm_col_add(table_, RTM_COL_LONG, "Number");
  rtm_col_add(table_, RTM_COL_STRING, "Text");
  for (int i = 0; i < 100000; ++i) {
    const HRTMROW row = rtm_row_add(table_);
    rtm_row_set(table_, row, 0, RtmValue::Number(i));
    rtm_row_set(table_, row, 1, RtmValue::Text("row"));
  }
  const long long before = pm::uicontrols::RtmCellsFormatted();
  ShowAndDrive(table_, [&](CKWRtmDlg& dlg) {
    EXPECT_EQ(dlg.m_list.GetItemCount(), 100000);
    EXPECT_EQ(dlg.m_list.GetColumnText(0), "Number");
    dlg.GetWidget()->grab();  // paints what is on screen
    QApplication::processEvents();
    EXPECT_EQ(dlg.m_list.GetItemText(99999, 0), "99999");
  });
  const long long formatted = pm::uicontrols::RtmCellsFormatted() - before;
  EXPECT_GT(formatted, 0);
  EXPECT_LT(formatted, 5000);
  EXPECT_EQ(rtm_get_nrows(table_), 100000u);  // the caller's table lives on
}

TEST_F(RtmViewerTest, TableWithoutRowsShowsOnlyItsHeadings) {
  table_ = rtm_create("viewer empty", 0, 2);
  rtm_col_add(table_, RTM_COL_LONG, "A");
  rtm_col_add(table_, RTM_COL_STRING, nullptr);
  ShowAndDrive(table_, [&](CKWRtmDlg& dlg) {
    EXPECT_EQ(dlg.m_list.GetItemCount(), 0);
    ASSERT_EQ(dlg.m_list.GetColumnCount(), 2);
    EXPECT_EQ(dlg.m_list.GetColumnText(0), "A");
  });
}

TEST_F(RtmViewerTest, TableListIsOwnedOnceAndSwitchingLeavesOtherTablesAlone) {
  table_ = rtm_create("viewer shown", 0, 1);
  rtm_col_add(table_, RTM_COL_LONG, "N");
  const DWORD before = LiveTables();
  ShowAndDrive(table_, [&](CKWRtmDlg& dlg) {
    ::SendMessage(dlg.GetSafeHwnd(), WM_COMMAND, IDC_KW_TOP_RTM, 0);
    ::SendMessage(dlg.GetSafeHwnd(), WM_COMMAND, IDC_KW_TOP_RTM, 0);
    EXPECT_TRUE(dlg.m_bOwnsTable);
    EXPECT_EQ(LiveTables(), before + 1);
    // The line of the list itself changes nothing.
    const HRTM list = dlg.m_hTable;
    int self = -1, shown = -1;
    for (int i = 0; i < dlg.m_list.GetItemCount(); ++i) {
      const unsigned long h = std::stoul(dlg.m_list.GetItemText(i, 0));
      if (h == list) self = i;
      if (h == table_) shown = i;
    }
    ASSERT_GE(self, 0);
    ASSERT_GE(shown, 0);
    dlg.m_list.DoubleClick(self);
    EXPECT_EQ(dlg.m_hTable, list);
    EXPECT_TRUE(dlg.m_bOwnsTable);
    // Another table's line shows that table; the list is deleted.
    dlg.m_list.DoubleClick(shown);
    EXPECT_EQ(dlg.m_hTable, table_);
    EXPECT_FALSE(dlg.m_bOwnsTable);
    EXPECT_EQ(LiveTables(), before);
    ::SendMessage(dlg.GetSafeHwnd(), WM_COMMAND, IDC_KW_TOP_RTM, 0);
  });
  // Closing deletes the list table it owned, and only that.
  EXPECT_EQ(LiveTables(), before);
  EXPECT_EQ(rtm_get_ncols(table_), 1);
}

}  // namespace
