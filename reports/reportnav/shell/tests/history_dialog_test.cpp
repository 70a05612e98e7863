// The result history: results with rows, latest first; deleting the last
// listed result closes the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/history_dialog.h"

namespace {

using namespace pm::reportnav;

report::CReport* MakeResult(const char* name, int rows) {
  HRTM t = rtm_create(name, 2, 1);
  rtm_col_add(t, RTM_COL_STRING, "Name");
  for (int i = 0; i < rows; ++i) rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Text("x"));
  auto* r = new report::CReport(nullptr, new report::CReportRowSet(t));
  report::OpenReports().push_back(r);
  return r;
}

TEST(HistoryDialogTest, DeletingTheLastListedResultClosesTheDialog) {
  pm::platform::JoinResourceChain(BrowserModule());
  BrowserApp().InitInstance();
  report::CReport* first = MakeResult("First", 2);
  report::CReport* empty = MakeResult("Empty", 0);
  report::CReport* second = MakeResult("Second", 1);
  CWnd owner;
  ASSERT_TRUE(owner.Attach(new QWidget));
  CQueryHistoryDlg dlg;
  ASSERT_TRUE(dlg.Create(&owner));
  ASSERT_EQ(dlg.Listed(), (std::vector<report::CReport*>{second, first}));
  dlg.SelectResult(first);
  dlg.GetWidget()->show();
  dlg.GetWidget()->grab().save("/tmp/reportnav_history_dialog.png");
  for (int i = 0; i < 2; ++i) {
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_HISTORY_LIST)->GetWidget());
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(dlg.GetDlgItem(IDC_HISTORY_DELETE)->GetWidget(), Qt::LeftButton);
    QApplication::processEvents();
    pm::platform::DispatchPostedMessages();
  }
  EXPECT_TRUE(dlg.Listed().empty());
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);  // closed
  EXPECT_EQ(report::OpenReports(), (std::vector<report::CReport*>{empty}));
  EXPECT_FALSE(BrowserApp().GetProfileString("query history position").empty());
  delete empty;
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
