// The Links dialog run by a user: All and Unresolved, the properties of
// the chosen link, Edit Web Page, and which close stores the position.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/links_dialog.h"
#include "reports/reportnav/web/dialogs/web_dialogs_install.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
namespace fs = std::filesystem;

// Runs the Links dialog on a page file with three links, of which one leads to an existing file
// and two lead nowhere. The fixture writes and loads the page for each test, and the driver plays
// the user while DoModal runs. The list is filled again when the filter changes or the page was
// edited, so row numbers hold only until the next such step. The stored position is emptied before
// each of the two runs that check it, which shows which button wrote it.
class LinksDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::JoinResourceChain(BrowserModule());
    BrowserApp().InitInstance();
    BrowserApp().SetDataFolder(pm::test::TempDir().string());
    const fs::path folder = pm::test::TempDir() / "site";
    fs::create_directories(folder);
    // The target of the one link that resolves; without this file the unresolved list would hold
    // three rows, not two.
    std::ofstream(folder / "there.htm") << "<HTML></HTML>";
    const fs::path path = folder / "page.htm";
    std::ofstream(path, std::ios::binary)
        << "<HTML><HEAD><TITLE>Links page</TITLE></HEAD><BODY><A HREF=\"there.htm\">ok</A>"
           "<A HREF=\"#nowhere\">lost</A><IMG SRC=\"missing.gif\"></BODY></HTML>";
    page_.reset(CWebPage::LoadFromFile(path.c_str(), true));
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // The page goes first, while the resources joined in SetUp are still there.
    page_.reset();
    pm::platform::LeaveResourceChain(BrowserModule());
  }
  static CListBox* List(CDialog& d) { return static_cast<CListBox*>(d.GetDlgItem(IDC_LINKS_LIST)); }
  static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  std::unique_ptr<CWebPage> page_;
};

TEST_F(LinksDialogTest, UnresolvedLinksAndTheirStatus) {
  // Emptied so that a position found after Cancel must come from this run.
  BrowserApp().WriteProfileString(kLinkDialogPositionKey, "");
  // Edit Web Page opens the page editor, here one that counts and says OK.
  struct CountingEditor final : NoWebPageDialogs {
    int edits = 0;
    bool editPage(CWebPage&, CHtmlElement*) override {
      ++edits;
      return true;
    }
  } editor;
  SetWebPageDialogHost(&editor);
  CLinkResolveDlg dlg(*page_);
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_LINKS_ALL));
    EXPECT_EQ(List(dlg)->GetCount(), 3);
    // Of the three links "there.htm" drops out, and the first of the remaining two is selected
    // without a click.
    static_cast<CButton*>(dlg.GetDlgItem(IDC_LINKS_UNRESOLVED))->Click();
    ASSERT_EQ(List(dlg)->GetCount(), 2);
    EXPECT_EQ(List(dlg)->GetCurSel(), 0);
    const auto& shown = dlg.PropertyBox().Properties();
    EXPECT_GE(shown.Size(), 3u);
    EXPECT_TRUE(Enabled(dlg, IDC_LINKS_EDIT_PAGE));
    // Unresolved rows keep the page's order: "#nowhere" is row 0 and the image is row 1.
    List(dlg)->Choose(1);
    std::string text;
    List(dlg)->GetText(1, text);
    EXPECT_NE(text.find("SRC = \"missing.gif\""), std::string::npos) << text;
    dlg.GetWidget()->grab().save("/tmp/web_links_dialog.png");
    QTest::mouseClick(dlg.GetDlgItem(IDC_LINKS_EDIT_PAGE)->GetWidget(), Qt::LeftButton);
    // Refilled with every link, the same element selected.
    EXPECT_EQ(List(dlg)->GetCount(), 3);
    // The image was row 1 of two unresolved links and is row 2 of all three, so the selection
    // follows the element and not the row number.
    EXPECT_EQ(List(dlg)->GetCurSel(), 2);
    QTest::mouseClick(dlg.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(editor.edits, 1);
  EXPECT_FALSE(BrowserApp().GetProfileString(kLinkDialogPositionKey).empty());

  // OK stores nothing; opened from the page editor Edit Web Page stays off.
  BrowserApp().WriteProfileString(kLinkDialogPositionKey, "");
  CLinkResolveDlg again(*page_);
  again.EnableEditPage(false);
  // The result is dropped here: it would be the first driver, while previous must keep the one
  // from before the test.
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    List(again)->Choose(0);
    EXPECT_FALSE(Enabled(again, IDC_LINKS_EDIT_PAGE));
    QTest::mouseClick(again.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(again.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_EQ(BrowserApp().GetProfileString(kLinkDialogPositionKey), "");
  // The page's own check reaches the dialog through its call.
  InstallWebDialogs();
  pm::platform::ui::SetDialogDriver([&](QDialog& q) { QTest::keyClick(&q, Qt::Key_Escape); });
  // Escape counts as Cancel, which the call reports as false.
  EXPECT_FALSE(WebDialogs().linksDialog(*page_));
  pm::platform::ui::SetDialogDriver(previous);
}

}  // namespace
