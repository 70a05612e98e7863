// The column heading dialog run by a user: the title without codes, the
// codes box under the browser's flag, OK refused for codes that do not
// parse, and the place it was cancelled at kept for the next run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/frame/core/edit_rules.h"
#include "reports/reportnav/frame/dialogs/heading_dialog.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;
using pm::reportnav::BrowserApp;

// Joins the browser's resources before InitInstance, as the dialog's template and strings come
// from that module, and leaves the chain before the report fixture is torn down.
class HeadingDialogTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
    BrowserApp().InitInstance();
  }
  void TearDown() override {
    pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
    ReportTest::TearDown();
  }
  // The first column's title carries the code prefix "~" and the second has none, so the tests can
  // choose a heading with or without codes.
  CReport* Amounts() {
    const HRTM t = MakeTable("T", {{RTM_COL_STRING, "~Amount"}, {RTM_COL_STRING, "Name"}});
    AddTextRow(t, {"1", "a"});
    return MakeReport(t);
  }
  // Replaces the text by key events rather than by setting it, so the edit reports its changes as
  // it does for a user.
  static void Type(CWnd* edit, const char* text) {
    auto* line = qobject_cast<QLineEdit*>(edit->GetWidget());
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QTest::keyClicks(line, text);
  }
};

// The prefix is taken off for display and put back on OK: "~Amount" is shown as "Amount", and
// typing "Total" gives "~Total".
TEST_F(HeadingDialogTest, TitleWithoutCodesAndTheirPrefixKept) {
  CReport* r = Amounts();
  CQueryEditHeadingDlg dlg;
  dlg.m_report = r;
  dlg.m_column = 0;
  dlg.m_heading = "~Amount";
  std::string shown;
  // Starts as the opposite of the expected value, so the check fails if the driver never runs.
  bool boxVisible = true;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    shown = dlg.GetDlgItemText(IDC_HEADING_EDIT);
    boxVisible = dlg.GetDlgItem(IDC_HEADING_CODES)->GetWidget()->isVisible();
    dlg.GetWidget()->grab().save("/tmp/reportnav_heading_dialog.png");
    Type(dlg.GetDlgItem(IDC_HEADING_EDIT), "Total");
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(shown, "Amount");
  EXPECT_FALSE(boxVisible) << "codes only under the browser's flag 0x0001";
  EXPECT_EQ(dlg.m_heading, "~Total");
}

TEST_F(HeadingDialogTest, CodesThatDoNotParseKeepItOpenAndCancelKeepsThePlace) {
  // This flag makes the codes box available; the test above runs without it and finds the box
  // hidden.
  pm::reportnav::Browser().flags |= KWBR_SYSTEM_FOLDERS;
  CReport* r = Amounts();
  std::string bad = "`unclosed";
  std::string out;
  // Makes sure first that the rule itself refuses this text; otherwise a dialog that stays open
  // would prove nothing about parsing.
  ASSERT_FALSE(HeadingFromEdit(r, 1, "", bad, true, out)) << "a heading that does not parse";
  {
    CQueryEditHeadingDlg dlg;
    dlg.m_report = r;
    dlg.m_column = 1;
    dlg.m_heading = "Name";
    bool stayed = false;
    std::string withCodes;
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      // Clicks near the left edge, where the check mark is; the middle of a wide check box can lie
      // beyond its label and would not toggle it.
      QTest::mouseClick(dlg.GetDlgItem(IDC_HEADING_CODES)->GetWidget(), Qt::LeftButton,
                        Qt::NoModifier, QPoint(4, 4));
      Type(dlg.GetDlgItem(IDC_HEADING_EDIT), bad.c_str());
      QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
      // Read right after OK: a refused heading leaves the window visible, and the later Cancel is
      // what ends DoModal.
      stayed = q.isVisible();
      q.move(123, 77);
      // Lets the move be delivered before Cancel, which stores the position.
      QApplication::processEvents();
      QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    pm::platform::ui::SetDialogDriver(previous);
    EXPECT_TRUE(stayed);
    // Cancel leaves the caller's heading as it was, though other text had been typed.
    EXPECT_EQ(dlg.m_heading, "Name");
  }
  const std::string stored = BrowserApp().GetProfileString("column heading dialog position");
  ASSERT_FALSE(stored.empty());
  // A second dialog object, so the place and the codes state can only come from the stored profile
  // string.
  CQueryEditHeadingDlg again;
  again.m_report = r;
  again.m_column = 1;
  again.m_heading = "Name";
  RECT at{};
  bool codes = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    again.GetWindowRect(&at);
    codes = again.IsDlgButtonChecked(IDC_HEADING_CODES) == BST_CHECKED;
    QTest::mouseClick(again.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  again.DoModal();
  pm::platform::ui::SetDialogDriver(previous);
  // Left, top and the codes box: moved to 123, 77 with the box checked gives "123,77,1".
  EXPECT_EQ(stored, "123,77,1");
  // Placed where it was left (within the frame border the platform adds
  // once the window is shown).
  EXPECT_NEAR(at.left, 123, 3);
  EXPECT_NEAR(at.top, 77, 3);
  EXPECT_TRUE(codes) << "the codes box as it was left";
}

}  // namespace
}  // namespace report_test
