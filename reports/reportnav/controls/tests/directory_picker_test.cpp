// The folder chooser: its file parts are hidden, OK gives the folder
// followed by "Junk", and the caller's folder is that path cut.
#include <filesystem>
#include <fstream>

#include <QDialog>

#include "platform/core/file_paths.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "reports/reportnav/controls/directory_picker.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace controls_test {
namespace {

using namespace pm::reportnav::controls;

TEST(DirectoryPickerTest, NeverShowsFilesAndGivesTheFolderFollowedByJunk) {
  // Paired with the LeaveResourceChain call at the end. The dialog template handed over below
  // comes from this same module.
  pm::platform::JoinResourceChain(pm::reportnav::BrowserModule());
  const std::filesystem::path folder = pm::test::TempDir() / "pages";
  std::filesystem::create_directories(folder / "sub");
  std::ofstream(folder / "file.txt") << "x";
  CDirectoryPicker picker(
      FALSE, nullptr, nullptr,
      OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLETEMPLATE, nullptr, nullptr);
  picker.SetTemplate(IDD_SELECT_FOLDER, pm::reportnav::BrowserModule());
  picker.m_ofn.flags &= ~OFN_EXPLORER;
  picker.m_ofn.initialDir = folder.string();
  bool filesHidden = false, nameJunk = false;
  // DoModal calls the driver while the dialog's controls exist, so both checks are kept in bools
  // and asserted once the dialog has closed. The OK click has to come last: it is what ends
  // DoModal with IDOK.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    filesHidden =
        !picker.GetDlgItem(1120)->IsWindowVisible() && !picker.GetDlgItem(1152)->IsWindowVisible();
    nameJunk = picker.GetDlgItemText(1152) == "Junk";
    picker.GetWidget()->grab().save("/tmp/reportnav_select_folder.png");
    QTest::mouseClick(picker.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(picker.DoModal(), IDOK);
  // The driver captures locals of this test by reference, so it is replaced before they go out of
  // scope.
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_TRUE(filesHidden);
  EXPECT_TRUE(nameJunk);
  // With the temporary folder T, the picker gives T/pages/Junk: the last part is "Junk", and
  // cutting it off leaves T/pages, the folder the dialog began in.
  EXPECT_EQ(std::filesystem::path(picker.GetPathName()).filename(), "Junk");
  EXPECT_EQ(pm::platform::FolderOf(picker.GetPathName()), folder.string());
  pm::platform::LeaveResourceChain(pm::reportnav::BrowserModule());
}

}  // namespace
}  // namespace controls_test
