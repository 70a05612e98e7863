// The differences report of the entity/attribute import, driven as a user
// does: looked at, saved, accepted or abandoned.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <map>
#include <string>

#include "modelstudio/exchange/eax_dialogs.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

// Runs the report dialog modally while a scripted driver acts as the user, then checks its result,
// its captions and the file it writes. The fixture replaces the two global profile functions with
// lambdas over one shared map, so a setting the dialog writes can be read back by the test, and
// the destructor restores the originals. A driver has to be in place before DoModal, because the
// call does not return until the dialog has been closed.
constexpr int kSave = 38103;

// The replacement functions capture nothing, so they reach the map through this accessor. It lives
// as long as the process, which is why the constructor clears it.
std::map<std::string, std::string>& Settings() {
  static std::map<std::string, std::string> s;
  return s;
}

class EaxDialogsTest : public ::testing::Test {
 protected:
  EaxDialogsTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    Settings().clear();
    readSetting_ = get_default_sect_profile_string;
    writeSetting_ = write_default_sect_profile_string;
    get_default_sect_profile_string = [](const char* name, const char* def) -> std::string {
      auto it = Settings().find(name);
      return it == Settings().end() ? def : it->second;
    };
    write_default_sect_profile_string = [](const char* name, const char* value) {
      Settings()[name] = value;
      return 1;
    };
  }
  ~EaxDialogsTest() override {
    get_default_sect_profile_string = readSetting_;
    write_default_sect_profile_string = writeSetting_;
    pm::platform::ui::ResetCommonDialogs();
  }
  pm::platform::ScopedResourceHandle resources_;
  PFN_get_default_sect_profile_string readSetting_;
  decltype(write_default_sect_profile_string) writeSetting_;
};

TEST_F(EaxDialogsTest, ReportIsReadOnlyAcceptedAndSavedIntoReportpath) {
  CVerifyEAXImportDlg dlg(nullptr, "Entity Order: added\r\n", "Import Differences",
                          "Import Differences Preview", "TXT", "Text Files (*.TXT)|*.TXT|",
                          "Generate Import Differences Report");
  const std::string dir = TempDir().string();
  std::string okText, title, saveTitle;
  bool readOnly = false, fixed = false;
  bool first = true;
  // Entered twice: for the report and, nested inside the click on Save, for the file dialog.
  // `first` must therefore be cleared before that click, or the file dialog would be taken for the
  // report.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (!first) {
      auto& f = dynamic_cast<QFileDialog&>(d);
      saveTitle = f.windowTitle().toStdString();
      f.setDirectory(QString::fromStdString(dir));
      f.selectFile("diff.TXT");
      d.accept();
      return;
    }
    first = false;
    okText = dlg.GetDlgItemText(IDOK);
    title = d.windowTitle().toStdString();
    auto* edit = qobject_cast<QPlainTextEdit*>(dlg.EditControl()->GetWidget());
    readOnly = edit->isReadOnly();
    fixed = QFontInfo(edit->font()).fixedPitch();
    static_cast<CButton*>(dlg.GetDlgItem(kSave))->Click();
    static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(okText, "Accept");
  EXPECT_EQ(title, "Import Differences Preview");
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(fixed);
  EXPECT_EQ(saveTitle, "Generate Import Differences Report");
  EXPECT_EQ(ReadFile(TempDir() / "diff.TXT"), "Entity Order: added\r\n");
  // The folder alone is remembered, without diff.TXT.
  EXPECT_EQ(Settings()["reportpath"], dir);
}

TEST_F(EaxDialogsTest, EditorOutOfSpaceEndsWithCancelAfterEditorOutOfMemory) {
  CVerifyEAXImportDlg dlg(nullptr, "x", "", "", "TXT", "", "");
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  box->Answer(IDOK);
  // Nothing here closes the dialog, so the IDCANCEL below has to come from OnErrorInEditCtrl
  // itself.
  pm::platform::ui::SetDialogDriver([&](QDialog&) { dlg.OnErrorInEditCtrl(); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Editor out of memory.");
}

}  // namespace
}  // namespace pm::test
