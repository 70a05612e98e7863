// The dialog bases of uicontrols as the main program's dialogs use them.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_window.h"
#include "uikits/uicontrols/kw_dialog.h"

namespace {

// Builds the dialog bases on template 30001 and checks which controls they enable and where they
// put the focus. The fixture holds the resource handle of the module "shell_test" for the length
// of a test, so it is in place before Create runs. Each test creates its own window and destroys
// it at the end.
class DialogBaseTest : public ::testing::Test {
 protected:
  DialogBaseTest() : resources_(pm::platform::GetOrCreateModule("shell_test")) {}
  pm::platform::ScopedResourceHandle resources_;
};

TEST_F(DialogBaseTest, DualModeOpensBasicAndKeepsDisabledAdvancedControlsDisabled) {
  CKWDualModeDialog dialog(30001, nullptr, 1, 1);
  ASSERT_TRUE(dialog.Create(30001, nullptr));
  EXPECT_FALSE(dialog.m_bAdvanced) << "a dual-mode dialog opens in basic mode";
  ASSERT_TRUE(dialog.m_bHasAdvancedButton);
  ASSERT_TRUE(dialog.m_bHasBasicButton);
  CWnd* edit102 = dialog.GetDlgItem(102);
  CWnd* edit104 = dialog.GetDlgItem(104);
  ASSERT_NE(edit102, nullptr);
  EXPECT_FALSE(edit102->IsWindowEnabled());
  EXPECT_FALSE(edit104->IsWindowEnabled());
  EXPECT_EQ(dialog.m_advancedWindows.size(), 2u);

  // Both edits start disabled, and only 102 may come alive with the switch. An OnAdvanced that
  // enabled each of the two advanced windows would pass for 102 and fail for 104.
  dialog.OnAdvanced();
  EXPECT_TRUE(dialog.m_bAdvanced);
  EXPECT_TRUE(edit102->IsWindowEnabled());
  EXPECT_FALSE(edit104->IsWindowEnabled()) << "disabled before the switch, disabled after";
  dialog.OnAdvanced();
  EXPECT_TRUE(dialog.m_bAdvanced) << "OnAdvanced in advanced mode does nothing";
  dialog.OnNovice();
  EXPECT_FALSE(dialog.m_bAdvanced);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(GetProp(dialog.m_hWnd, "_TVRDLGID")), 30001u);
  dialog.DestroyWindow();
}

TEST_F(DialogBaseTest, FocusSkipsDisabledAndStaticControls) {
  CKWDialog dialog(30001, nullptr, 0);
  ASSERT_TRUE(dialog.Create(30001, nullptr));
  EXPECT_EQ(dialog.SetDlgItemFocus(nullptr), nullptr);
  dialog.SetDlgItemFocus(dialog.GetDlgItem(101));
  QApplication::processEvents();
  EXPECT_EQ(CWnd::FromHandle(GetFocus()), dialog.GetDlgItem(103))
      << "the disabled edit hands the focus to the next enabled one";
  dialog.DestroyWindow();
}

}  // namespace
