// The execute dialog driven as the frame's idle processing drives it: the
// run, the row count, and Cancel during a long run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/execute_dialog.h"

namespace {

using namespace pm::reportnav;

CExecuteDlg* g_dialog = nullptr;
int g_reports = 0;

// The frame's parameter call-back as the run sees it: progress reports
// (mode 2) stop the query once Cancel was pressed, and mark the dialog.
int Progress(void*, const char*, void* value, int mode) {
  if (mode != 2) return 0;
  ++g_reports;
  g_dialog->ShowRowCount(*static_cast<LONG*>(value));
  if (g_reports == 3)
    QTest::mouseClick(g_dialog->GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  if (g_dialog->CancelRequested()) {
    g_dialog->MarkCancelled();
    return 0;
  }
  return 1;
}

// A long query: a report per 100 rows until the call-back says stop.
HRTM LongQuery(LONG_PTR, const char* title, const char*, KWQUERYPARAMPROC callback) {
  HRTM t = rtm_create(title, 10, 1);
  rtm_col_add(t, RTM_COL_LONG, "N");
  for (LONG n = 1; n <= 1000; ++n) {
    rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Number(n));
    if (n % 100 == 0 && callback) {
      LONG rows = n;
      if (!callback(nullptr, title, &rows, 2)) {
        rtm_delete(t);
        return 0;
      }
    }
  }
  return t;
}

class ExecuteDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::JoinResourceChain(BrowserModule());
    BrowserApp().InitInstance();
    saved_ = Repository();
    FlatRepositoryCalls calls = saved_;
    calls.queryExecuteText = &LongQuery;
    SetFlatRepositoryCalls(calls);
    g_reports = 0;
  }
  void TearDown() override {
    SetFlatRepositoryCalls(saved_);
    pm::platform::LeaveResourceChain(BrowserModule());
  }
  FlatRepositoryCalls saved_;
};

TEST_F(ExecuteDialogTest, IdleRunReturnsTheTableAndCancelStopsAtTheNextReport) {
  for (bool cancel : {false, true}) {
    CExecuteDlg dlg("Numbers", "SELECT n FROM numbers");
    g_dialog = &dlg;
    g_reports = cancel ? 0 : -1000;
    std::string rows;
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
      // The frame's idle processing while the dialog is ready.
      ASSERT_TRUE(dlg.IsReady());
      dlg.Run(0, &Progress);
      rows = dlg.GetDlgItemText(IDC_EXECUTE_ROWS);
      if (!cancel) dlg.GetWidget()->grab().save("/tmp/reportnav_execute_dialog.png");
    });
    const INT_PTR result = dlg.DoModal();
    pm::platform::ui::SetDialogDriver(previous);
    if (cancel) {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_TRUE(dlg.IsCancelled());
      EXPECT_EQ(g_reports, 3);
      EXPECT_EQ(dlg.ResultTable(), 0u);
      EXPECT_EQ(rows, "300 rows returned");
    } else {
      EXPECT_EQ(result, IDOK);
      ASSERT_NE(dlg.ResultTable(), 0u);
      EXPECT_EQ(rtm_get_nrows(dlg.ResultTable()), 1000u);
      EXPECT_EQ(rows, "1000 rows returned");
      rtm_delete(dlg.ResultTable());
    }
  }
  g_dialog = nullptr;
}

}  // namespace
