/*
 * Checks what InstallProcdataUi connects to the library: the report history's storage in the
 * application's profile, the error report window and the warning about new object ids. Each test
 * installs, triggers the behaviour through a library call and takes the connection out again with
 * ResetProcdataUi; two of them also check that the behaviour is then gone.
 */
#include "procdata/ui/install.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QPlainTextEdit>
#include <fstream>
#include <iterator>

#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/orphans.h"
#include "procdata/geometry/report_history.h"
#include "procdata/geometry/spell.h"
#include "procdata/objectapi/zq_connection.h"
#include "procdata/ui/dialogs.h"
#include "ui_fixture.h"

namespace {

class Install : public pm::test::ProcdataUiTest {};

TEST_F(Install, HistoryLivesInTheApplicationsProfileOnceInstalled) {
  CWinApp app("Ardel Test");
  app.SetRegistryKey("Modellers");
  // An empty history to start with puts the report added below at index 0 and makes the count
  // exactly 1.
  pm::procdata::ResetReportHistory();
  pm::procdata::ui::InstallProcdataUi();
  JXRHistory_AddReportToHistory("/r/costs.jxr");
  JXRHistory_ChangeFolderHistory("/r/");
  SaveJXRHistory();
  EXPECT_EQ(app.GetProfileString("JXR Ardel", "JXR Ardel MRUReports-0"), "/r/costs.jxr");
  EXPECT_EQ(app.GetProfileString("JXR Ardel", "JXR Ardel RUFolder"), "/r/");
  EXPECT_EQ(app.GetProfileInt("JXR Ardel", "JXR Ardel MRUReportsCount", 0), 1u);

  // Taken out again, the library has no profile and the default dialog.
  pm::procdata::ui::ResetProcdataUi();
  pm::procdata::ResetReportHistory();
  // A count of 0, not the 1 saved above, shows that the profile is no longer read.
  EXPECT_EQ(JXRHistory_GetReportHistoryCount(), 0);
}

TEST_F(Install, LibraryReportsOpenInTheErrorReportDialog) {
  pm::procdata::ui::InstallProcdataUi();
  std::string title, text;
  // The texts of all plain-text fields are joined, so the check does not depend on which one holds
  // the report. The reject ends the modal run and lets ShowErrorReport return.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    title = d.windowTitle().toStdString();
    for (auto* edit : d.findChildren<QPlainTextEdit*>()) text += edit->toPlainText().toStdString();
    d.reject();
  });
  pm::procdata::ShowErrorReport("Orphan diagrams:\r\n0 Lost", "Diagrams:", "Orphans", "TXT", "",
                                "Save Report");
  EXPECT_EQ(title, "Orphans");
  EXPECT_NE(text.find("0 Lost"), std::string::npos);

  // Without the window library the report is not shown at all.
  pm::procdata::ui::ResetProcdataUi();
  // Cleared so that the title stays empty unless a dialog opens and the driver stores "Again".
  title.clear();
  pm::procdata::ShowErrorReport("x", "", "Again", "TXT", "", "");
  EXPECT_TRUE(title.empty());
}

TEST_F(Install, NewObjectIdsAreOfferedInTheExpandableWarningInsideTheProgram) {
  pm::procdata::ui::InstallProcdataUi();
  // The known content shows afterwards whether the model file was written.
  const std::string path = pm::test::WriteTempFile("ids.xv1", "unchanged").string();
  sModel m{};
  m.filename = pm::procdata::DupText(path.c_str());
  ZQModel zq(&m);
  zq.SetIdsGenerated();
  g_bAppRunning = 1;
  g_loadflg = 0;
  std::string caption, message, yes, no;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    caption = q.windowTitle().toStdString();
    for (auto* b : q.findChildren<QAbstractButton*>()) {
      if (b->text() == "&Yes") yes = "&Yes";
      if (b->text() == "&No") no = "&No";
    }
    // Rejecting stands for the answer No, after which the file must keep its bytes.
    q.reject();
  });
  ZQAPIConnection api;
  api.CheckOIDUpdates(&zq, &m);
  g_bAppRunning = 0;
  EXPECT_EQ(caption, "Warning");
  EXPECT_EQ(yes, "&Yes");
  EXPECT_EQ(no, "&No");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "unchanged") << "No saves nothing";
  pm::procdata::ui::ResetProcdataUi();
  // The model is a local filled by hand, so its heap copy of the file name and its qnid3 are
  // released here.
  farzfree(m.filename);
  m.filename = nullptr;
  delete m.qnid3;
}

}  // namespace
