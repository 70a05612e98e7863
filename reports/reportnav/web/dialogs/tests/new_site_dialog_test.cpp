// The New Web Site dialog run by a user: OK waits for a name and a folder;
// an existing site file keeps the dialog open.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/core/web_site.h"
#include "reports/reportnav/web/dialogs/new_site_dialog.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
namespace fs = std::filesystem;

// Takes the New Web Site dialog through a refused and an accepted OK in one run. A file is first
// put where the site "Taken" would be stored, so the first OK meets it, brings up a message and
// leaves the dialog open. The name is then changed to "Fresh" and the second OK closes the dialog.
// Name, folder and path are read from the dialog's fields after DoModal.
TEST(NewSiteDialogTest, OkNeedsANameAndAFolderAndAnExistingSiteKeepsTheDialog) {
  pm::platform::JoinResourceChain(BrowserModule());
  BrowserApp().InitInstance();
  const fs::path dir = pm::test::TempDir() / "newsite";
  fs::create_directories(dir);
  BrowserApp().SetDataFolder(dir.string());
  BrowserApp().WriteProfileString("web-site folder", "");
  std::string taken;
  // The same function gives the expected path at the end, so the test doesn't depend on how a site
  // file is named.
  BuildSitePath(dir.string(), "Taken", taken);
  // The content is no real site: that the file exists is enough to refuse the name.
  std::ofstream(taken) << "x";
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  CNewWebSiteDlg dlg;
  // Stands in for the folder dialog and gives the test folder whatever folder it is asked to start
  // from.
  dlg.SetFolderPicker([&](const std::string&) { return dir.string(); });
  bool stayed = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    QWidget* folder = dlg.GetDlgItem(IDC_SITE_FOLDER)->GetWidget();
    QWidget* name = dlg.GetDlgItem(IDC_SITE_NAME)->GetWidget();
    // Emptied by hand, so the check doesn't depend on what the dialog put there itself.
    static_cast<QLineEdit*>(folder)->clear();
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    QTest::keyClicks(name, "Taken");
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled()) << "no folder yet";
    QTest::mouseClick(dlg.GetDlgItem(IDC_SITE_FOLDER_BROWSE)->GetWidget(), Qt::LeftButton);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    // The answer has to be ready before the click, because the message comes up while OK is being
    // handled.
    box->Answer(IDOK);
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    // Noted while the dialog is still running; after DoModal it would be closed in either case.
    stayed = dlg.GetWidget()->isVisible();
    static_cast<QLineEdit*>(name)->clear();
    QTest::keyClicks(name, "Fresh");
    dlg.GetWidget()->grab().save("/tmp/web_new_site_dialog.png");
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_TRUE(stayed);
  ASSERT_FALSE(box->Calls().empty());
  EXPECT_NE(box->Calls().front().text.find("already exists"), std::string::npos);
  EXPECT_EQ(dlg.name, "Fresh");
  EXPECT_EQ(dlg.folder, dir.string());
  std::string expected;
  BuildSitePath(dir.string(), "Fresh", expected);
  EXPECT_EQ(dlg.path, expected);
  EXPECT_TRUE(box->Errors().empty());
  pm::platform::LeaveResourceChain(BrowserModule());
}

}  // namespace
