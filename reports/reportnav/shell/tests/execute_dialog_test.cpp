// The execute dialog driven as the frame's idle processing drives it: the
// run, the row count, and Cancel during a long run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPushButton>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/report_defs.h"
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

// The frame's side: its idle notice runs the dialog while it is ready.
class IdleOwner : public CWnd {
 public:
  CExecuteDlg* dialog = nullptr;
  int notices = 0;
  int runs = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_ENTERIDLE) return CWnd::WindowProc(message, wParam, lParam);
    ++notices;
    if (ExecuteDialogIdle(dialog, 0, &Progress)) ++runs;
    return 0;
  }
};

int GoOn(void*, const char*, void*, int mode) { return mode == 2 ? 1 : 0; }

// Progress that lets a queued click on Cancel through the pump, as the
// frame's parameter call-back does.
int PumpingProgress(void*, const char*, void*, int mode) {
  if (mode == 2 && g_reports == 2) {
    auto* cancel = qobject_cast<QPushButton*>(g_dialog->GetDlgItem(IDCANCEL)->GetWidget());
    QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);
  }
  if (mode == 2) pm::platform::ui::PumpWaitingMessages();
  if (mode != 2) return 0;
  ++g_reports;
  if (g_dialog->CancelRequested()) {
    g_dialog->MarkCancelled();
    return 0;
  }
  return 1;
}

// The whole road: the modal loop's idle notice reaches the owner, which
// starts the run once; a definition runs through its own Execute (here a
// query text definition with the frame's parameter call-back), and a click
// on Cancel let through by the pump stops it at the next report.
TEST_F(ExecuteDialogTest, OwnersIdleNoticeRunsADefinitionOnceAndThePumpLetsCancelThrough) {
  for (bool cancel : {false, true}) {
    CReportDef definition(nullptr, "Numbers by definition", "SELECT n FROM numbers", "");
    struct Frame final : NoBrowserFrame {
      KWQUERYPARAMPROC callback = nullptr;
      KWQUERYPARAMPROC queryParameterCallback() override { return callback; }
    } frame;
    frame.callback = cancel ? &PumpingProgress : &GoOn;
    BrowserFrameHost* savedFrame = SetBrowserFrameHost(&frame);
    IdleOwner owner;
    ASSERT_TRUE(owner.Attach(new QWidget));
    CExecuteDlg dlg(&definition, "", "", &owner);
    owner.dialog = &dlg;
    g_dialog = &dlg;
    g_reports = 0;
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (!cancel) d.grab().save("/tmp/reportnav_execute_definition.png");
      QEventLoop loop;
      QObject::connect(&d, &QDialog::finished, &loop, &QEventLoop::quit);
      if (d.isVisible()) loop.exec();
    });
    const INT_PTR result = dlg.DoModal();
    pm::platform::ui::SetDialogDriver(previous);
    SetBrowserFrameHost(savedFrame);
    EXPECT_EQ(dlg.Title(), "Numbers by definition");
    EXPECT_EQ(owner.runs, 1);
    EXPECT_GE(owner.notices, 1);
    if (cancel) {
      EXPECT_EQ(result, IDCANCEL);
      EXPECT_TRUE(dlg.IsCancelled());
      EXPECT_EQ(g_reports, 3);
      EXPECT_EQ(dlg.ResultTable(), 0u);
    } else {
      EXPECT_EQ(result, IDOK);
      ASSERT_NE(dlg.ResultTable(), 0u);
      EXPECT_EQ(rtm_get_nrows(dlg.ResultTable()), 1000u);
      rtm_delete(dlg.ResultTable());
    }
    owner.DestroyWindow();
  }
  g_dialog = nullptr;
}

// Titles: the given one, the definition's row name or title, the node's
// name, "[unnamed]".
TEST_F(ExecuteDialogTest, TitleFallsBackToTheDefinitionThenTheNodeThenUnnamed) {
  CReportDef titled(nullptr, "Report title", "SELECT 1", "");
  CReportDef untitled(nullptr, "", "SELECT 1", "");
  EXPECT_EQ(CExecuteRun::ExecuteTitle(&titled, "Given", "Node"), "Given");
  EXPECT_EQ(CExecuteRun::ExecuteTitle(&titled, "", "Node"), "Report title");
  EXPECT_EQ(CExecuteRun::ExecuteTitle(&untitled, "", "Node"), "Node");
  EXPECT_EQ(CExecuteRun::ExecuteTitle(&untitled, "", ""), "[unnamed]");
  EXPECT_EQ(CExecuteRun::ExecuteTitle(nullptr, "", ""), "[unnamed]");
}

}  // namespace
