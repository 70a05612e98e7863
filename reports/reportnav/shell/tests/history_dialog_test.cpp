// The result history: results with rows, latest first; deleting the last
// listed result closes the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/browser_lists.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/history_dialog.h"

namespace {

using namespace pm::reportnav;

// Builds results from small in-memory tables, adds them to the shared list of open results and
// drives the history dialog over them with mouse events. The dialog is created on an owner and
// shown without a modal loop, so the tests pump events themselves. One test deletes results until
// the dialog closes; the other installs frame hosts to see which result is displayed, then resizes
// the window. Results that the dialog has not deleted are deleted by the tests.
report::CReport* MakeResult(const char* name, int rows) {
  HRTM t = rtm_create(name, 2, 1);
  rtm_col_add(t, RTM_COL_STRING, "Name");
  for (int i = 0; i < rows; ++i) rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Text("x"));
  auto* r = new report::CReport(nullptr, new report::CReportRowSet(t));
  report::OpenReports().push_back(r);
  return r;
}

// Three results are open, but the one without rows is not listed, so two deletions empty the
// dialog while that result stays open.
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
  // Opened as First, Empty, Second; reversed and without the empty one this gives Second, First.
  ASSERT_EQ(dlg.Listed(), (std::vector<report::CReport*>{second, first}));
  dlg.SelectResult(first);
  dlg.GetWidget()->show();
  dlg.GetWidget()->grab().save("/tmp/reportnav_history_dialog.png");
  // Row 0 is clicked in both passes because the next result moves up after a deletion: the first
  // pass removes Second, the next one First. The list control is looked up again each time.
  for (int i = 0; i < 2; ++i) {
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_HISTORY_LIST)->GetWidget());
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(dlg.GetDlgItem(IDC_HISTORY_DELETE)->GetWidget(), Qt::LeftButton);
    QApplication::processEvents();
    // Qt events and the platform's posted messages are drained separately, and both must be
    // handled before the next pass or the checks on the closed dialog.
    pm::platform::DispatchPostedMessages();
  }
  EXPECT_TRUE(dlg.Listed().empty());
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);  // closed
  EXPECT_EQ(report::OpenReports(), (std::vector<report::CReport*>{empty}));
  EXPECT_FALSE(BrowserApp().GetProfileString("query history position").empty());
  // The other two left the open list through the Delete button, so this is the one result still to
  // be deleted here.
  delete empty;
  pm::platform::LeaveResourceChain(BrowserModule());
}

// GetWindowRect gives screen coordinates; converting them to the dialog's client area makes them
// comparable with its client rectangle, wherever the window stands.
RECT ChildRect(CWnd* child, CWnd* dialog) {
  RECT r{};
  child->GetWindowRect(&r);
  dialog->ScreenToClient(&r);
  return r;
}

// Display shows a listed result that is not the current one (button and
// double click); the frame's current result is selected when listed; a
// resize keeps the buttons at the right edge and the list a whole number
// of lines high, and a size that would squeeze the list is ignored.
TEST(HistoryDialogTest, DisplayShowsAnotherResultAndResizingKeepsTheLayout) {
  pm::platform::JoinResourceChain(BrowserModule());
  BrowserApp().InitInstance();
  report::CReport* first = MakeResult("First", 2);
  report::CReport* second = MakeResult("Second", 1);
  second->SetOutputNode(first);  // shown by an output node: the other picture
  struct Frame final : report::NoResultFrame {
    report::CReport* current = nullptr;
    bool isCurrentReport(const report::CReport* r) override { return r == current; }
  } frame;
  // Second was opened last and is therefore row 0, which is the row expected to be selected at the
  // start.
  frame.current = second;
  report::ResultFrameHost* saved = report::SetResultFrameHost(&frame);
  struct Shown final : NoBrowserFrame {
    std::vector<report::CReport*> reports;
    // Records the request without changing frame.current, so First never becomes current and can
    // be displayed twice in a row.
    void showReport(report::CReport* r) override { reports.push_back(r); }
  } shownFrame;
  BrowserFrameHost* previous = SetBrowserFrameHost(&shownFrame);
  std::vector<report::CReport*>& shown = shownFrame.reports;

  CWnd owner;
  ASSERT_TRUE(owner.Attach(new QWidget));
  CQueryHistoryDlg dlg;
  ASSERT_TRUE(dlg.Create(&owner));
  dlg.GetWidget()->show();
  auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(IDC_HISTORY_LIST)->GetWidget());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentRow(), 0);  // the current result
  QTest::mouseClick(dlg.GetDlgItem(IDC_HISTORY_DISPLAY)->GetWidget(), Qt::LeftButton);
  EXPECT_TRUE(shown.empty());  // already current
  const QPoint line1 = list->visualItemRect(list->item(1)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line1);
  // The double click accounts for the first recorded entry and the Display button below for the
  // second, hence {first, first}.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, line1);
  QTest::mouseClick(dlg.GetDlgItem(IDC_HISTORY_DISPLAY)->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(shown, (std::vector<report::CReport*>{first, first}));

  CWnd* display = dlg.GetDlgItem(IDC_HISTORY_DISPLAY);
  RECT client{};
  dlg.GetClientRect(&client);
  const RECT before = ChildRect(display, &dlg);
  const RECT listBefore = ChildRect(dlg.GetDlgItem(IDC_HISTORY_LIST), &dlg);
  // Taken before the resize; the button has to keep this distance when the dialog becomes 60
  // pixels wider.
  const int rightGap = client.right - before.right;
  dlg.GetWidget()->resize(dlg.GetWidget()->width() + 60, dlg.GetWidget()->height() + 47);
  QApplication::processEvents();
  dlg.GetClientRect(&client);
  const RECT after = ChildRect(display, &dlg);
  EXPECT_EQ(client.right - after.right, rightGap);
  EXPECT_EQ(after.top, before.top);
  const RECT listAfter = ChildRect(dlg.GetDlgItem(IDC_HISTORY_LIST), &dlg);
  EXPECT_EQ(listAfter.right - listBefore.right, after.right - before.right);
  RECT listClient{};
  dlg.GetDlgItem(IDC_HISTORY_LIST)->GetClientRect(&listClient);
  // The extra 47 pixels are not passed on blindly: the list's client height must still divide by
  // the item height without a remainder.
  EXPECT_EQ((listClient.bottom - listClient.top) % PictureListItemHeight(), 0);
  dlg.GetWidget()->grab().save("/tmp/reportnav_history_resized.png");
  // Too small for the list: nothing moves.
  dlg.GetWidget()->resize(40, 30);
  QApplication::processEvents();
  // Compared with the layout after the first resize, the last one that was applied, and not with
  // the initial one.
  EXPECT_EQ(ChildRect(display, &dlg).left, after.left);

  // The dialog goes first, while its results and hosts still exist; the saved hosts return before
  // the local ones go out of scope.
  dlg.DestroyWindow();
  SetBrowserFrameHost(previous);
  report::SetResultFrameHost(saved);
  delete first;
  delete second;
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
