// The Web Page dialog run by a user: the proposals of a first export, a
// typed file name, a read-only file, the template chooser; a result
// exported through it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "platform/core/dynlib.h"
#include "platform/core/process.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/target/web_page_export_dialog.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
using CReport = pm::reportnav::report::CReport;
namespace fs = std::filesystem;

// Binary mode hands back the bytes as written, line ends included. A file that cannot be opened
// gives an empty string, so a later search for expected text fails with an empty page printed.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the real dialog on top of the print fixture. Its helpers reach controls by their dialog ids
// and cast without checking, so an id must belong to the kind of control the helper expects.
class WebPageDialogTest : public print_test::PrintTest {
 protected:
  // The base fixture comes first, then the resources, the export targets and the dialog's host.
  // The profile entry ends in the target's name, "Web Page", and sets the folder a first export
  // proposes; the first test finds out_ in the folder box because of it.
  void SetUp() override {
    PrintTest::SetUp();
    pm::platform::JoinResourceChain(BrowserModule());
    SetDataDefaultsFolder(REPORTNAV_DEFAULTS_DIR);
    InstallExportTargets();
    InstallWebTarget();
    InstallWebTargetWindows();
    out_ = fs::path(pm::test::TempDir()) / "pages";
    fs::create_directories(out_);
    BrowserApp().WriteProfileString("Export directory Web Page", out_.c_str());
  }
  // The style table is kept process-wide, so without freeing it the next test would use styles
  // read from this test's data folder. The resource chain joined in SetUp is left before the base
  // fixture goes down.
  void TearDown() override {
    FreeExportStyleTable();
    pm::platform::LeaveResourceChain(BrowserModule());
    PrintTest::TearDown();
  }
  // One title serves the node and the report definition. The dialog's proposals come from it:
  // "Sales" gives the title "Sales" and the file "Sales.htm".
  CReport* Report(HRTM table, const char* title) {
    return MakeReport(table,
                      MakeNode(title, nullptr, new CReportDef(title, title, "select 1", "")));
  }
  // The file control is an editable combo box, so simulated keys have to go to the line edit
  // inside it.
  static QLineEdit* FileEdit(CDialog& d) {
    return static_cast<QComboBox*>(d.GetDlgItem(IDC_WEB_FILE)->GetWidget())->lineEdit();
  }
  static std::string Text(CDialog& d, int id) {
    return static_cast<CControlWnd*>(d.GetDlgItem(id))->GetText();
  }
  static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // Saves a picture of the dialog for a person to look at; no check reads it, and a failed save
  // goes unnoticed.
  static void Grab(CDialog& d, const char* name) {
    d.GetWidget()->grab().save(QString::fromStdString(std::string("/tmp/") + name));
  }
  fs::path out_;
};

// Two passes with one target. The dialog is first run alone, which records a history row, then the
// whole export runs and has to propose what that row holds.
TEST_F(WebPageDialogTest, AFirstExportThroughTheDialogWritesTheTypedFile) {
  CReport* report = Report(MakeTable({"Name", "Sum"}, {{"north", "12"}, {"south", "7"}}), "Sales");
  CWebTarget target;
  print::CPrintJob job(report, nullptr);
  // The job needs its device objects before the pages are laid out, and a wrong step here ends the
  // test, since the export would have nothing to write.
  ASSERT_TRUE(job.CreateDeviceObjects());
  ASSERT_TRUE(job.LayoutPages(kPresentTabular));
  job.SetExportTarget(&target);
  // The dialog on its own first: its proposals and what the user types.
  pm::platform::ui::DialogDriver previous;
  {
    CNewWebPageDlg dialog(target, &job);
    // The driver is called while DoModal runs, so everything in it acts on an open dialog. It
    // holds a reference to the local dialog and must be replaced before another modal dialog opens
    // after this block.
    previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
      EXPECT_EQ(Text(dialog, IDC_WEB_TITLE), "Sales");
      EXPECT_EQ(Text(dialog, IDC_WEB_FOLDER), out_.string());
      EXPECT_EQ(Text(dialog, IDC_WEB_FILE), "Sales.htm");
      EXPECT_EQ(Text(dialog, IDC_WEB_TEMPLATE), "[default]");
      EXPECT_TRUE(Enabled(dialog, IDOK));
      // The four pictures beside folder, file, template and site, each its
      // own bitmap at the height of its row.
      for (int i = 0; i < 4; ++i) {
        EXPECT_NE(dialog.Picture(i).GetBitmap(), nullptr) << i;
        EXPECT_TRUE(dialog.Picture(i).GetWidget()->isVisible()) << i;
      }
      // Qt's y grows downward: the first picture has to start above the folder box's lower edge,
      // and the last one has to end below that box's top.
      EXPECT_LT(dialog.Picture(0).GetWidget()->y(),
                dialog.GetDlgItem(IDC_WEB_FOLDER)->GetWidget()->geometry().bottom());
      EXPECT_GT(dialog.Picture(3).GetWidget()->geometry().bottom(),
                dialog.GetDlgItem(IDC_WEB_FOLDER)->GetWidget()->y());
      Grab(dialog, "web_page_dialog_first.png");
      // Emptying the title disables OK; typing it back enables it.
      QWidget* title = dialog.GetDlgItem(IDC_WEB_TITLE)->GetWidget();
      title->setFocus();
      // Select all and delete go through real key events, so the change notification that updates
      // OK is tested too, not just the resulting text.
      QTest::keyClick(title, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(title, Qt::Key_Delete);
      EXPECT_FALSE(Enabled(dialog, IDOK));
      QTest::keyClicks(title, "Sales figures");
      EXPECT_TRUE(Enabled(dialog, IDOK));
      // A file name typed without a dot.
      QLineEdit* file = FileEdit(dialog);
      file->setFocus();
      file->selectAll();
      QTest::keyClicks(file, "figures");
      QTest::keyClicks(dialog.GetDlgItem(IDC_WEB_DESCRIPTION)->GetWidget(), "Quarter one");
      Grab(dialog, "web_page_dialog_typed.png");
      QTest::mouseClick(dialog.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // "figures" was typed without an extension; confirming the dialog made it "figures.htm".
    EXPECT_EQ(dialog.Result().file, "figures.htm");
    EXPECT_EQ(dialog.Result().title, "Sales figures");
  }
  const HRTM history = target.GetExportHistory();
  // Confirming the dialog is enough to add the history row; no page has been exported yet.
  ASSERT_EQ(rtm_get_nrows(history), 1u);
  EXPECT_STREQ(
      rtm_row_val(rtm_col_index(history, kColPageDescription), rtm_nth_row(history, 0)).AsText(),
      "Quarter one");

  // The export itself: the dialog proposes the earlier export; OK writes it.
  bool proposed = false;
  // Replaces the driver that refers to the destroyed dialog. The returned driver is dropped on
  // purpose: it is that old one, while "previous" still holds the one to put back at the end.
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    // The search goes through nested children, so it also finds the line edit inside the file
    // combo box, where the proposed name stands.
    const auto edits = q.findChildren<QLineEdit*>();
    for (QLineEdit* e : edits) proposed = proposed || e->text() == "figures.htm";
    QTest::keyClick(&q, Qt::Key_Return);  // OK is the default button
  });
  // A command that does nothing stands in for the browser, so even a wrongly taken "view" answer
  // opens no window.
  pm::platform::SetDocumentOpener("/bin/true");
  // The answer has to be queued before StartOutput, because the question comes up inside that
  // call.
  Box().Answer(IDNO);  // view in the browser?
  EXPECT_EQ(job.StartOutput(1), 1);
  pm::platform::ui::SetDialogDriver(previous);
  pm::platform::ResetDocumentOpener();
  EXPECT_TRUE(proposed);
  EXPECT_TRUE(Box().Errors().empty());
  const std::string page = ReadFile(out_ / "figures.htm");
  EXPECT_NE(page.find("<TITLE>Sales figures"), std::string::npos) << page;
  EXPECT_NE(page.find("<TD>north</TD>"), std::string::npos) << page;
  EXPECT_NE(page.find("<TD>7</TD>"), std::string::npos);
  // One row came from the dialog run alone and one from this export. The handle fetched earlier
  // still shows both, as the target goes on using the same table.
  EXPECT_EQ(rtm_get_nrows(history), 2u);
}

// The default template's rows come from the export style "report_grid.etm".
// Without it anywhere the export says which file is missing; the build
// installs it where the browser looks by default ("share/reportnav" beside
// the library folder), and a data folder gets its copy at the start.
TEST_F(WebPageDialogTest, AMissingStyleFileIsNamedAndTheInstalledDefaultsServeTheExport) {
  // The same export is run twice, first with the style file nowhere to be found, then with the
  // installed copy in the data folder.
  const fs::path data = BrowserApp().GetDataFolder();
  // Goes up from the library file to its folder and then to the folder above: a library in
  // "/opt/lib" leads to "/opt/share/reportnav".
  const fs::path installed =
      fs::path(pm::platform::LibraryFile("reportnav")).parent_path().parent_path() / "share" /
      "reportnav";
  ASSERT_TRUE(fs::is_regular_file(installed / "report_grid.etm")) << installed;
  // Removing a file that is not there is no error, so this works whether or not the fixture
  // supplied a copy.
  fs::remove(data / "report_grid.etm");
  // Exports the small report under the given name and returns the page's text. The target and job
  // are new on each call, but the style table is shared between calls.
  auto exportOnce = [&](const char* file) {
    CReport* report = Report(MakeTable({"Name", "Sum"}, {{"north", "12"}}), "Sales");
    CWebTarget target;
    print::CPrintJob job(report, nullptr);
    EXPECT_TRUE(job.CreateDeviceObjects());
    EXPECT_TRUE(job.LayoutPages(kPresentTabular));
    job.SetExportTarget(&target);
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      // StartOutput creates this dialog itself, so the test has no object for it and gets it back
      // from the Qt widget. Return is sent even when the cast fails, so the dialog does not stay
      // open.
      if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q))) {
        QLineEdit* edit = FileEdit(*dialog);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, file);
      }
      QTest::keyClick(&q, Qt::Key_Return);
    });
    pm::platform::SetDocumentOpener("/bin/true");
    Box().Answer(IDNO);
    // This holds for both calls: a missing style file empties its part of the page but does not
    // make the export fail.
    EXPECT_EQ(job.StartOutput(1), 1);
    pm::platform::ui::SetDialogDriver(previous);
    pm::platform::ResetDocumentOpener();
    return ReadFile(out_ / (std::string(file) + ".htm"));
  };
  // No defaults folder and none in the data folder: the message, no rows.
  SetDataDefaultsFolder("");
  const std::string bare = exportOnce("bare");
  EXPECT_EQ(bare.find("<TD>north</TD>"), std::string::npos) << bare;
  const std::vector<std::string> shown = Shown();
  EXPECT_NE(std::find(shown.begin(), shown.end(),
                      "Export style file 'report_grid.etm' was not found. Its part of the page is "
                      "left empty."),
            shown.end());
  // The installed defaults, copied into the data folder as the program's
  // start does: the rows are there and nothing is said.
  SetDataDefaultsFolder(installed.string());
  // The result is empty here, where the file is copied, and again below, where an existing one is
  // kept, so it is not a list of copied files.
  EXPECT_TRUE(CopyDefaultDataFiles(data.string()).empty());
  EXPECT_TRUE(fs::is_regular_file(data / "report_grid.etm"));
  // Shown() also holds the messages of the first export, including the one about the missing file.
  // Only those from this position on belong to the second.
  const size_t before = Shown().size();
  // The first export left a table built without the style file. Dropping it makes the next export
  // read the data folder again.
  FreeExportStyleTable();
  const std::string page = exportOnce("styled");
  EXPECT_NE(page.find("<TD>north</TD>"), std::string::npos) << page;
  for (size_t i = before; i < Shown().size(); ++i)
    EXPECT_EQ(Shown()[i].find("was not found"), std::string::npos) << Shown()[i];
  // A copy already there (perhaps edited) is kept.
  std::ofstream(data / "report_grid.etm") << "<!-- mine -->";
  // The stream above was a temporary, closed at the end of its statement, so its text is on disk
  // before the copy runs.
  EXPECT_TRUE(CopyDefaultDataFiles(data.string()).empty());
  EXPECT_EQ(ReadFile(data / "report_grid.etm"), "<!-- mine -->");
  // Takes the stub away so that a later export cannot build its rows from it.
  fs::remove(data / "report_grid.etm");
}

// One dialog run covers both cases: OK is refused because of the read-only file, then a template
// is chosen and the dialog cancelled.
TEST_F(WebPageDialogTest, AReadOnlyFileKeepsTheDialogOpenAndTheTemplateChooserShowsItsTemplate) {
  CReport* report = Report(MakeTable({"Name"}, {{"a"}}), "Sales");
  CWebTarget target;
  print::CPrintJob job(report, nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const fs::path locked = out_ / "Sales.htm";
  std::ofstream(locked) << "<HTML></HTML>";
  // This replaces the whole permission set, leaving the owner read access only. The file bears the
  // proposed name, so pressing OK without typing runs into it.
  fs::permissions(locked, fs::perms::owner_read);
  const fs::path templ = out_ / "mine.htm";
  std::ofstream(templ) << "<HTML><BODY><!--KW_TEMPLATE NAME=\"My template\"--></BODY></HTML>";
  CNewWebPageDlg dialog(target, &job);
  // Stands in for the system's file chooser. It checks the filter, declines to save and answers an
  // open request with the template made above.
  dialog.SetFileDialog(
      [&](const std::string&, const std::string& filter, bool save, std::string& chosen) {
        EXPECT_EQ(filter, "Web page template (*.htm, *.html)|*.htm|*.html|");
        if (save) return false;
        chosen = templ.string();
        return true;
      });
  bool stayed = false;
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    // The message box about the read-only file comes up during the click, so its answer must be
    // waiting beforehand.
    Box().Answer(IDOK);
    QTest::mouseClick(dialog.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    // Noted at this moment because the dialog is cancelled further down; the IDCANCEL result alone
    // would not tell that OK had left it open.
    stayed = dialog.GetWidget()->isVisible();
    EXPECT_EQ(Shown().back(), "File '" + locked.string() + "' is read-only");
    QTest::mouseClick(dialog.GetDlgItem(IDC_WEB_TEMPLATE_BROWSE)->GetWidget(), Qt::LeftButton);
    EXPECT_EQ(Text(dialog, IDC_WEB_TEMPLATE), "My template");
    Grab(dialog, "web_page_dialog_template.png");
    QTest::mouseClick(dialog.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_TRUE(stayed);
  // Cancelling does not undo the choices object, so the template's path can still be read from it.
  // The box showed the template's name, not this path.
  EXPECT_EQ(dialog.Choices().templatePath, templ.string());
  // Neither the refused OK nor the cancel may leave a history row.
  EXPECT_EQ(rtm_get_nrows(target.GetExportHistory()), 0u);
  EXPECT_TRUE(Box().Errors().empty());
}

}  // namespace
