// The modal Edit Field dialog run by a user: the highlight, the stored
// position, typing enables OK, and the edited text comes back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/resultedit/edit_dialog.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav::resultedit;

// The driver acts as the user while DoModal has the dialog open. It stores what it sees in locals,
// which are checked after the dialog has closed.
TEST(EditDialogTest, HighlightSelectsTypingEnablesOkAndOkGivesTheText) {
  pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
  pm::reportnav::BrowserApp().InitInstance();
  // Three numbers: ignored.
  pm::reportnav::BrowserApp().WriteProfileString("edit dialog position", "10,10,300");
  CWnd owner;
  ASSERT_TRUE(owner.Attach(new QWidget));
  CModalEditDlg dlg(&owner);
  dlg.SetCaption("Description");
  dlg.SetText("Select the SELECT clause");
  dlg.SetHighlight("select");
  int start = -1, end = -1;
  bool okEnabledBefore = true;
  bool okAfterTyping = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    auto* edit = static_cast<CEdit*>(dlg.GetDlgItem(IDC_EDIT_FIELD_TEXT));
    ASSERT_NE(edit, nullptr);
    edit->GetSel(start, end);
    okEnabledBefore = dlg.GetDlgItem(IDOK)->IsWindowEnabled();
    dlg.GetWidget()->grab().save("/tmp/reportnav_edit_field.png");
    // Drops the highlight first; otherwise the typed text would replace the selected word.
    edit->SetSel(-1, -1);
    QTest::keyClicks(edit->GetWidget(), " here");
    okAfterTyping = dlg.GetDlgItem(IDOK)->IsWindowEnabled();
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The driver refers to this test's locals, so the previous one is put back before they go away.
  pm::platform::ui::SetDialogDriver(previous);
  // The highlight "select" is found without regard to case and at its first place: "Select" spans
  // 0 to 6, while "SELECT" would give 11 to 17.
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 6);
  EXPECT_FALSE(okEnabledBefore);
  EXPECT_TRUE(okAfterTyping);
  std::string text;
  ASSERT_TRUE(dlg.GetText(text));
  EXPECT_NE(text.find("here"), std::string::npos);
  // The rectangle was saved as four numbers.
  const std::string stored = pm::reportnav::BrowserApp().GetProfileString("edit dialog position");
  // Four numbers have three commas. The value written at the start has two, so a count of 3 shows
  // that the dialog replaced it.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), ','), 3);
  pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
}

}  // namespace
