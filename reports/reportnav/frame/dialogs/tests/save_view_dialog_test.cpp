// The save-view dialog run by a user on a result of a report without views
// or parameters: an empty combo, OK enabled only by a typed name, the
// parameter label and list hidden.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/frame/dialogs/save_view_dialog.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;

// Needs no report graphics, since the dialog skips its font when none is loaded; the resources are
// joined before InitInstance.
class SaveViewDialogTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
    pm::reportnav::BrowserApp().InitInstance();
  }
  void TearDown() override {
    pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
    ReportTest::TearDown();
  }
};

// The plain report has no views to list and no parameters to check, so the dialog shows its
// emptiest form.
TEST_F(SaveViewDialogTest, WithoutViewsOkWaitsForANameAndParametersAreHidden) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Name"}});
  AddTextRow(t, {"a"});
  CReport* r = MakeReport(t);
  CQuerySaveViewDlg dlg;
  dlg.m_report = r;
  int items = -1;
  // Each starts as the opposite of what is expected, so a driver that does not run makes the
  // checks fail.
  bool okBefore = true, okAfter = false, labelShown = true, listShown = true;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    // Goes down to the Qt combo because the typing below needs its line edit, which exists only
    // for an editable combo.
    auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_SAVE_VIEW_NAME)->GetWidget());
    ASSERT_NE(combo, nullptr);
    items = combo->count();
    okBefore = dlg.GetDlgItem(IDOK)->GetWidget()->isEnabled();
    labelShown = dlg.GetDlgItem(IDC_SAVE_VIEW_PARAMS_LABEL)->GetWidget()->isVisible();
    listShown = dlg.GetDlgItem(IDC_SAVE_VIEW_PARAMS)->GetWidget()->isVisible();
    ASSERT_NE(combo->lineEdit(), nullptr);
    // Typed key by key, so the edit change reaches OnCommand and UpdateOk, which enables OK.
    QTest::keyClicks(combo->lineEdit(), "Compact");
    okAfter = dlg.GetDlgItem(IDOK)->GetWidget()->isEnabled();
    dlg.GetWidget()->grab().save("/tmp/reportnav_save_view_dialog.png");
    // Cancel ends the loop without saving a view.
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(items, 0);
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  EXPECT_FALSE(labelShown);
  EXPECT_FALSE(listShown);
}

}  // namespace
}  // namespace report_test
