// The copy dialog run by a user: the stored format checks its button, an
// unknown one checks "&CSV"; OK writes the choices and runs the copy.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/copy_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;

// Runs the modal copy dialog through a driver, a callback that gets control inside DoModal and
// clicks the buttons. The first part stores a format name, checks which button it selects and
// cancels. The second chooses another format and presses OK against a copy host that records the
// request.
TEST(CopyDialogTest, StoredFormatChecksItsButtonAndOkRunsTheCopy) {
  pm::platform::JoinResourceChain(BrowserModule());
  BrowserApp().InitInstance();
  struct Case {
    const char* stored;
    int checked;
  } cases[] = {{"Tabbed", IDC_COPY_TABBED},
               {"Fixed Column", IDC_COPY_FIXED},
               {"CSV", IDC_COPY_CSV},
               {"Semicolons", IDC_COPY_CSV}};
  for (const Case& c : cases) {
    BrowserApp().WriteProfileString("copy format", c.stored);
    CCopyDlg dlg;
    // Starts at 0, so a driver that never ran would fail the check for 1 below.
    UINT checked = 0;
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
      checked = dlg.IsDlgButtonChecked(c.checked);
      dlg.GetWidget()->grab().save("/tmp/reportnav_copy_dialog.png");
      QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.stored;
    pm::platform::ui::SetDialogDriver(previous);
    EXPECT_EQ(checked, 1u) << c.stored;
  }

  int copiedFormat = 0;
  struct WholeCopy final : NoResultCopy {
    explicit WholeCopy(int& format) : copied(format) {}
    int copyRows(int format, bool, bool, CopyProgressFn progress, void* context) override {
      // Writes through the reference to copiedFormat, then reports 10 of 10 rows and hands the
      // progress function's answer back as the result of the copy.
      copied = format;
      return progress(10, 10, context);
    }
    int& copied;
  } copy(copiedFormat);
  SetResultCopyHost(&copy);
  CCopyDlg dlg;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    // The last case above opened on CSV, so this click is a real change of format.
    QTest::mouseClick(dlg.GetDlgItem(IDC_COPY_FIXED)->GetWidget(), Qt::LeftButton);
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(copiedFormat, kCopyFixed);
  EXPECT_EQ(BrowserApp().GetProfileString("copy format"), "Fixed Column");
  // The driver never touches this option, so TRUE is the state it had without a click.
  EXPECT_EQ(BrowserApp().GetProfileString("suppress dups"), "TRUE");
  SetResultCopyHost(nullptr);
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
