// The export dialog run by a user: the targets' presentations and media,
// the remembered target and medium, and the export command end to end.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QTest>

#include "platform/core/resources.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/export/core/export_command.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/export/export_dialog.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/print/core/tests/print_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;
using CReport = pm::reportnav::report::CReport;

// Gives each test a fresh set of export targets, with the real dialogs and node printing
// installed. Tests that need a scripted answer put their own window host in place and restore the
// earlier one at the end.
class ExportDialogTest : public print_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The browser module joins the chain before the targets and dialogs are made, and TearDown
    // leaves it only after the targets are deleted.
    pm::platform::JoinResourceChain(BrowserModule());
    InstallExportTargets();
    InstallExportWindows();
    print::InstallNodePrinting();
    CreateExportTargets(0);
  }
  void TearDown() override {
    DeleteExportTargets();
    pm::platform::LeaveResourceChain(BrowserModule());
    PrintTest::TearDown();
  }
  static bool Enabled(CDialog& d, int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  // The checks after a call read the controls at once, so the dialog has to react to the choice
  // before this returns.
  static void Choose(CDialog& d, int index) {
    static_cast<CComboBox*>(d.GetDlgItem(IDC_EXPORT_TARGETS))->Choose(index);
  }
};

// The indexes given to Choose follow the order of the built-in targets: 0 HTML, 1 DDE, 2 CSV, 3
// the report writer and 4 the result-set file.
TEST_F(ExportDialogTest, TargetsSetThePresentationsAndMedia) {
  CReport* report = MakeReport(MakeTable({"Name"}, {{"a"}}));
  auto node = std::make_unique<COutputBrowseNode>(report);
  print::CPrintJob job(report, nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  ASSERT_TRUE(job.LayoutPages(kPresentTabular));
  // Written before the dialog is constructed, because the dialog is expected to open on this
  // remembered target, index 2.
  BrowserApp().WriteProfileString("export target", "CSV");
  CExportDlg dlg(node.get(), &job);
  // The driver plays the user while DoModal runs further down. It holds dlg by reference, and the
  // earlier driver is put back as soon as DoModal returns.
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    // The remembered target is selected; tabular with headings, to a file.
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_EXPORT_TARGETS))->GetCurSel(), 2);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_EXPORT_TABULAR));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_EXPORT_FILE));
    EXPECT_FALSE(Enabled(dlg, IDC_EXPORT_MASTER_DETAIL));
    EXPECT_TRUE(Enabled(dlg, IDOK));
    dlg.GetWidget()->grab().save("/tmp/reportnav_export_dialog.png");
    // The report writer allows no suppression: with duplicates, Tabular off.
    Choose(dlg, 3);
    EXPECT_FALSE(Enabled(dlg, IDC_EXPORT_TABULAR));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_EXPORT_DUPLICATES));
    EXPECT_FALSE(Enabled(dlg, IDC_EXPORT_CLIPBOARD));
    // DDE: no medium, Export still allowed.
    Choose(dlg, 1);
    EXPECT_FALSE(Enabled(dlg, IDC_EXPORT_FILE));
    EXPECT_FALSE(Enabled(dlg, IDC_EXPORT_CLIPBOARD));
    // Disabled buttons are not enough here: neither medium may stay checked from the target chosen
    // before.
    EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_EXPORT_FILE));
    EXPECT_FALSE(dlg.IsDlgButtonChecked(IDC_EXPORT_CLIPBOARD));
    EXPECT_TRUE(Enabled(dlg, IDOK));
    // The result-set file needs no presentation.
    Choose(dlg, 4);
    EXPECT_TRUE(Enabled(dlg, IDOK));
    // HTML on the clipboard, item per line.
    Choose(dlg, 0);
    // Real clicks run the dialog's own handlers, so OK stores what a user would have chosen.
    QTest::mouseClick(dlg.GetDlgItem(IDC_EXPORT_CLIPBOARD)->GetWidget(), Qt::LeftButton);
    QTest::mouseClick(dlg.GetDlgItem(IDC_EXPORT_ITEM_PER_LINE)->GetWidget(), Qt::LeftButton);
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_EXPORT_CLIPBOARD));
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_EXPORT_ITEM_PER_LINE));
    EXPECT_FALSE(Enabled(dlg, IDC_EXPORT_HEADINGS));
    dlg.GetWidget()->grab().save("/tmp/reportnav_export_dialog_html.png");
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(previous);
  // OK leaves its result in four places: the dialog's run flag, the job's target and option bits,
  // the target's medium and the browser profile.
  EXPECT_TRUE(dlg.RunFollows());
  EXPECT_EQ(job.GetExportTarget(), FindExportTarget("HTML"));
  EXPECT_TRUE(FindExportTarget("HTML")->ToClipboard());
  EXPECT_EQ(job.Options() & kPresentationBits, kPresentItemPerLine);
  EXPECT_EQ(BrowserApp().GetProfileString("export target"), "HTML");
  EXPECT_EQ(BrowserApp().GetProfileString("export medium"), "clipboard");
  // With no target on the job, the second dialog cannot take its selection from there.
  job.SetExportTarget(nullptr);

  // Reopened: the clipboard stays checked.
  CExportDlg again(node.get(), &job);
  bool clipboard = false;
  previous = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    clipboard = again.IsDlgButtonChecked(IDC_EXPORT_CLIPBOARD) != 0;
    QTest::mouseClick(again.GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
  });
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(previous);
  EXPECT_TRUE(clipboard);
}

// Registered for its place in the list; no export runs through it in these tests.
KWBRRC HostTarget(unsigned, void*, void*, void*) { return KWBR_OK; }

TEST_F(ExportDialogTest, AHostTargetIsSelectableButNotExportedAndTheResultSetFileEndsTheDialog) {
  CReport* report = MakeReport(MakeTable({"Name"}, {{"a"}}));
  auto node = std::make_unique<COutputBrowseNode>(report);
  print::CPrintJob job(report, nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  ASSERT_TRUE(job.LayoutPages(kPresentTabular));
  // The frame flag is raised just for the registration, which is expected to answer 1, and lowered
  // again before the dialog runs.
  Browser().frame = true;
  ASSERT_EQ(RegisterExportTarget("Host Page", &HostTarget), 1);
  Browser().frame = false;
  // The save dialog is cancelled: the export dialog closes, nothing written.
  struct CountedSaves final : NoExportWindows {
    int saves = 0;
    bool chooseSaveFile(const std::string&, const std::string&, const std::string&,
                        std::string&) override {
      ++saves;
      return false;
    }
  } exports;
  // The counting host takes the place of the real save dialog, which would open a window of its
  // own and wait for a user.
  ExportWindowHost* const previous = SetExportWindowHost(&exports);
  CExportDlg dlg(node.get(), &job);
  auto driver = pm::platform::ui::SetDialogDriver([&](QDialog&) {
    // The built-in targets take 0 to 4, so the newly registered one is 5.
    Choose(dlg, 5);
    EXPECT_FALSE(Enabled(dlg, IDOK));
    Choose(dlg, 4);
    ASSERT_TRUE(Enabled(dlg, IDOK));
    QTest::mouseClick(dlg.GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  // OK was clicked, yet the dialog answers IDCANCEL because the save was refused. The job is left
  // without a target and no run follows.
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  pm::platform::ui::SetDialogDriver(driver);
  EXPECT_FALSE(dlg.RunFollows());
  EXPECT_EQ(exports.saves, 1);
  EXPECT_EQ(job.GetExportTarget(), nullptr);
  SetExportWindowHost(previous);
}

TEST_F(ExportDialogTest, TheCommandPreparesTheJobAndAProfileWithoutItsTargetDoesNothing) {
  CReport* report = MakeReport(MakeTable({"Name"}, {{"a"}}));
  auto node = std::make_unique<COutputBrowseNode>(report);
  struct CheckedDialog final : NoExportWindows {
    int shown = 0;
    bool exportDialog(CBrowseNode*, print::CPrintJob* job, bool* run) override {
      ++shown;
      // Prepared with HTML; the target is the job's only after OK.
      RtmValue value;
      EXPECT_TRUE(job->GetProfileValue(print::kProfileExportTarget, value));
      EXPECT_STREQ(value.AsText(), "HTML");
      EXPECT_EQ(job->GetExportTarget(), nullptr);
      *run = false;
      return false;
    }
  } exports;
  ExportWindowHost* const previous = SetExportWindowHost(&exports);
  // A cancelled dialog makes the command answer false, but the job prepared for it stays on the
  // node.
  EXPECT_FALSE(ExportResult(node.get()));
  EXPECT_EQ(exports.shown, 1);
  ASSERT_NE(node->GetPrintJob(), nullptr);
  // A profile naming no target: nothing happens.
  node->ReleasePrintJob();
  {
    // This job is gone before the command runs, so the name Nowhere has to reach the command
    // through what jobs of the same report share.
    print::CPrintJob job(report, nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    job.SetProfileValue(print::kProfileExportTarget, RtmValue::Text("Nowhere"));
  }
  EXPECT_FALSE(ExportResult(node.get()));
  // The count is still 1: an unknown target ends the command before the dialog, and no job is left
  // on the node.
  EXPECT_EQ(exports.shown, 1);
  EXPECT_EQ(node->GetPrintJob(), nullptr);
  SetExportWindowHost(previous);
}

}  // namespace
