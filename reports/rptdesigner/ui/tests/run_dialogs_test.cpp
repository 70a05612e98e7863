// The dialogs of a report run driven as a user drives them: real clicks and
// keys on the offscreen widgets, and whole runs of the engine with them.
#include "reports/rptdesigner/ui/run_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/process.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/designer_windows.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/core/tests/template_fixture.h"
#include "reports/rptdesigner/ui/install.h"

namespace {

using pm::rptdesigner::testing::FakeRecordSet;
using pm::rptdesigner::testing::FakeValue;
using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;

// The top-level widgets that are still shown.
int VisibleWindows() {
  // Hidden windows are not counted, so 0 after a run means that each dialog it opened has been
  // closed or hidden.
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible() ? 1 : 0;
  return n;
}

// Puts the window part in place of the current window host for one test and restores that host
// afterwards. The dialogs are then the real ones, while message boxes are still answered by the
// base fixture.
class RunDialogsTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    // The address has to be taken before InstallWindowPart(), which replaces the host.
    previous_ = &pm::rptdesigner::DesignerWindows();
    pm::rptdesigner::ui::InstallWindowPart();
  }
  void TearDown() override {
    // The drivers capture locals of the test, so they are removed before anything else.
    pm::platform::ui::SetDialogDriver(nullptr);
    pm::rptdesigner::SetDesignerWindowHost(previous_);
    TemplateTest::TearDown();
  }
  static QWidget* Item(CDialog& d, int id) { return d.GetDlgItem(id)->GetWidget(); }

  pm::rptdesigner::DesignerWindowHost* previous_ = nullptr;
};

TEST_F(RunDialogsTest, TheProgressShowsEachTextAndFillsTheBarExactly) {
  CJXRRunProgress progress;
  ASSERT_TRUE(progress.Create());
  QWidget* w = progress.GetWidget();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle().toStdString(), "JXR Running");
  // Seven steps of 1 from 0 end exactly at 7, so a bar that lagged or overshot by one step would
  // fail the check after the loop.
  progress.SetRange(0, 7, 1);
  auto* bar = qobject_cast<QProgressBar*>(Item(progress, IDC_RUN_PROGRESS));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 7);
  for (int i = 1; i <= 7; ++i) {
    progress.StepText("Generating section: " + std::to_string(i));
    progress.PumpMessages();
    EXPECT_EQ(progress.GetPos(), i);
    EXPECT_EQ(progress.GetState(), JXR_RUN_RUNNING);
  }
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(progress.GetStatusText(), "Generating section: 7");
  // The status edit is for reading only.
  QTest::keyClicks(Item(progress, IDC_RUN_STATUS), "typed");
  // The typed keys must not reach the text, which still holds the last step.
  EXPECT_EQ(progress.GetStatusText(), "Generating section: 7");
}

TEST_F(RunDialogsTest, CancelAndEscapeCancelTheRunAndCloseTheDialog) {
  for (bool escape : {false, true}) {
    // Names the way of cancelling in a failure message, since both passes run the same checks.
    SCOPED_TRACE(escape ? "Escape" : "Cancel");
    CJXRRunProgress progress;
    ASSERT_TRUE(progress.Create());
    progress.SetRange(0, 3, 1);
    progress.StepText("Getting data for section: 'A' section");
    if (escape) {
      QTest::keyClick(progress.GetWidget(), Qt::Key_Escape);
    } else {
      QTest::mouseClick(Item(progress, IDCANCEL), Qt::LeftButton);
    }
    // The state changes with the click or key itself, before the next pump.
    EXPECT_EQ(progress.GetState(), JXR_RUN_CANCELLED);
    EXPECT_FALSE(progress.GetWidget()->isVisible());
    progress.PumpMessages();
    EXPECT_EQ(progress.GetState(), JXR_RUN_CANCELLED);  // no way back
  }
}

TEST_F(RunDialogsTest, APumpFromWithinAPumpDeliversNothing) {
  CJXRRunProgress progress;
  ASSERT_TRUE(progress.Create());
  bool firstDone = false;
  bool secondBeforeFirstDone = false;
  int seconds = 0;
  // Both timers are due at the first pump. If the inner call delivered events, the second handler
  // would run while firstDone is still false and secondBeforeFirstDone would become true.
  QTimer::singleShot(0, [&] {
    progress.PumpMessages();  // from a handler: must not deliver the next event
    firstDone = true;
  });
  QTimer::singleShot(0, [&] {
    secondBeforeFirstDone = !firstDone;
    ++seconds;
  });
  progress.PumpMessages();
  EXPECT_TRUE(firstDone);
  // The second event is held back and not lost: the outer pump delivers it once after the first
  // handler returns.
  EXPECT_EQ(seconds, 1);
  EXPECT_FALSE(secondBeforeFirstDone);
}

TEST_F(RunDialogsTest, TheErrorsAreOfferedOnlyWhenThereAreAnyAndShownInOrder) {
  {
    CJXRErrorsDlg none;
    // With no error added, not even the question may appear.
    none.ShowIfErrors();
    EXPECT_TRUE(boxes_->Calls().empty());
  }
  std::string shown;
  std::string caption;
  bool readOnly = false;
  // The driver receives only the Qt dialog, so each case stores its own dialog object here before
  // showing it.
  CJXRErrorsDlg* current = nullptr;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    shown = current->GetDlgItemText(IDC_ERRORS_TEXT);
    readOnly =
        (dynamic_cast<CEdit*>(current->GetDlgItem(IDC_ERRORS_TEXT))->GetStyle() & ES_READONLY) != 0;
    QTest::mouseClick(current->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  struct Case {
    std::vector<std::string> lines;
    int answer;
    std::string shown;
  };
  // Each error is followed by CR LF, so three lines give three line ends. "No" opens no dialog and
  // shown stays empty. An empty text still counts as an error and gives a lone line end.
  for (const Case& c : {Case{{"first", "second", "third"}, IDYES, "first\r\nsecond\r\nthird\r\n"},
                        Case{{"first"}, IDNO, ""}, Case{{""}, IDYES, "\r\n"}}) {
    SCOPED_TRACE(c.shown);
    CJXRErrorsDlg errors;
    current = &errors;
    for (const auto& l : c.lines) errors.AddError(l);
    // Text left from the case before could hide a dialog that was not opened.
    shown.clear();
    boxes_->Answer(c.answer);
    // The recorded calls add up over the cases, so each case counts from here.
    const std::size_t before = boxes_->Calls().size();
    errors.ShowIfErrors();
    ASSERT_EQ(boxes_->Calls().size(), before + 1);
    EXPECT_EQ(boxes_->Calls().back().text, "There are some errors. Do you want to see the errors?");
    // The low four bits hold the set of buttons, so the icon and other flags do not matter here.
    EXPECT_EQ(boxes_->Calls().back().requestedType & 0xF, MB_YESNO);
    EXPECT_EQ(shown, c.shown);
    if (c.answer == IDYES) {
      EXPECT_EQ(caption, "JXR Errors");
      EXPECT_TRUE(readOnly);
    }
  }
}

// A whole run of the engine with the window part's dialogs.
class RunWithDialogsTest : public RunDialogsTest {
 protected:
  void SetUp() override {
    RunDialogsTest::SetUp();
    GetJXRTemplate()->AddDocumentElement();
    GetJXRTemplate()->SetOutputType(JXR_OUTPUT_TEXT);
    model_.propertyTrees[100] = Table("Activity", 100, true, {Leaf("Name", 101, true)});
    // Each call makes a new set with a single row, since both sections use table 100 and each
    // needs to read the row from the start.
    model_.recordSets[100] = [] {
      auto* set = new FakeRecordSet({JXR_COLUMN_TEXT}, {FakeId(101)});
      FakeValue v;
      v.type = JXR_COLUMN_TEXT;
      v.text = "A0";
      set->AddRow({v});
      return set;
    };
    t_->AddSection(FakeId(100), "Activities");
    t_->AddSection(FakeId(100), "Later");
    pm::platform::SetDocumentOpener("");  // nothing is opened in these runs
  }
  void TearDown() override {
    pm::platform::ResetDocumentOpener();
    RunDialogsTest::TearDown();
  }
  std::filesystem::path Csv() const { return folder_ / "T" / "T.csv"; }
};

TEST_F(RunWithDialogsTest, ACancelClickedWhileDataIsReadEndsTheRunWithNothingWritten) {
  Section(100, "Lacking");  // an error, which is not offered after a cancel
  // Run() does not return until the run has ended, so the click is queued beforehand and is
  // delivered when the run first handles its events.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && w->windowTitle() == "JXR Running") {
        // The dialog belongs to the runner, so the button is found by its text among the children
        // of the visible window.
        for (auto* b : w->findChildren<QWidget*>()) {
          if (b->property("text").toString() == "Cancel") QTest::mouseClick(b, Qt::LeftButton);
        }
      }
    }
  });
  // A run that writes its file returns 0 as well, so it is the checks below that show the cancel:
  // no data requested, no file and no message.
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  EXPECT_TRUE(model_.dataRequests.empty());
  EXPECT_FALSE(std::filesystem::exists(Csv()));
  EXPECT_TRUE(boxes_->Calls().empty());
  EXPECT_EQ(VisibleWindows(), 0);
}

TEST_F(RunWithDialogsTest, AFailingClientLeavesNoDialogOpen) {
  model_.throwOnRecordSet = true;
  ExpectBoxes(1);
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  // Only the start of the message is compared, since the rest depends on the failure.
  EXPECT_EQ(boxes_->Calls()[0].text.rfind("JXR Runtime Error! ", 0), 0u);
  EXPECT_EQ(VisibleWindows(), 0);
}

TEST_F(RunWithDialogsTest, ARunWritesTheFileAndOffersItsErrors) {
  Section(100, "Lacking");
  std::string shown;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    for (auto* w : d.findChildren<QWidget*>()) {
      // The errors dialog is made inside the run, so its text is read from the edit found by its
      // class name.
      if (w->inherits("QPlainTextEdit")) shown = w->property("plainText").toString().toStdString();
    }
    d.reject();
  });
  boxes_->Answer(IDYES);  // see the errors
  ExpectBoxes(1);         // the reader cannot be started
  EXPECT_EQ(GetJXRReportRunner()->Run(), 0);
  // Each of the two sections with a selection writes its heading, its one row and two empty lines.
  // "Lacking" adds nothing to the file and appears only among the errors.
  EXPECT_EQ(pm::test::ReadFile(Csv()),
            "\"Activity Name\"\r\nA0\r\n\r\n\r\n\"Activity Name\"\r\nA0\r\n\r\n\r\n");
  // The edit's plainText property uses a bare LF, while GetDlgItemText() in the errors test gives
  // CR LF.
  EXPECT_EQ(shown, "No selection for section: 'Lacking' section(3)\n");
  EXPECT_EQ(VisibleWindows(), 0);
}

}  // namespace
