/*
 * Exercises the dialog base class, the file save dialog and the expandable message dialog, partly
 * by direct calls and partly by running them modally. For a modal run, a driver set before DoModal
 * plays the user: it reads texts and sizes into locals and then presses a button or ends the
 * dialog, and the checks follow once DoModal has returned. Message boxes are answered in advance
 * through boxes_ and read back through Boxes(). The tests that set g_cww and this_app_win_help put
 * them back at their end.
 */
#include "procdata/ui/dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/hooks.h"
#include "ui_fixture.h"

namespace {

class Dialogs : public pm::test::ProcdataUiTest {};

TEST_F(Dialogs, InaDialogCountsNestedDialogsAndNeverGoesBelowZero) {
  EXPECT_EQ(g_inadialog, 0);
  {
    // Construction alone raises the counter and destruction lowers it; neither dialog is run here.
    CXVDBaseDialog outer(IDD_EX_DIALOG);
    {
      CXVDBaseDialog inner(IDD_EX_DIALOG);
      EXPECT_EQ(g_inadialog, 2);
    }
    EXPECT_EQ(g_inadialog, 1);
    // The destructor of outer still runs after this, with the counter already at 0, and must leave
    // 0 and not -1.
    g_inadialog = 0;  // as after a stray extra destruction
  }
  EXPECT_EQ(g_inadialog, 0);
}

// The start value -1 tells "help was not called" from a recorded 0.
int g_helpContext = -1;
int g_helpCommand = -1;
// A plain function, because this_app_win_help is a function pointer and cannot hold a lambda with
// captures; the results therefore go to globals.
void RecordHelp(pm::platform::HelpId context, UINT command) {
  g_helpContext = static_cast<int>(context);
  g_helpCommand = static_cast<int>(command);
}

TEST_F(Dialogs, ActiveModelPageAndDiagramComeFromTheWorkspace) {
  CXVDBaseDialog d(IDD_EX_DIALOG);
  EXPECT_EQ(d.GetActiveModel(), nullptr);
  EXPECT_EQ(d.GetActiveDiagram(), nullptr);
  sModel model{};
  sDiagr diagrams[3]{};
  model.dgrslots = 3;
  _sCww ww{};
  ww.model = &model;
  ww.dgrs = diagrams;
  // dgrid is the index into dgrs and is valid below dgrslots: with 3 slots, 2 gives the last
  // diagram and 7 gives null.
  ww.dgrid = 2;
  g_cww = &ww;
  EXPECT_EQ(d.GetActiveModel(), &model);
  EXPECT_EQ(d.GetActiveDiagram(), &diagrams[2]);
  ww.dgrid = 7;  // outside the model's table
  EXPECT_EQ(d.GetActiveDiagram(), nullptr);
  // ww is a local, so the global must let go of it before the test returns.
  g_cww = nullptr;
}

struct CentreCase {
  const char* name;
  POINT cursor;
  POINT expected;
};

// The corner is the cursor minus half the dialog, held between 0 and work area minus dialog. For
// the 200 x 100 dialog, cursor (500, 350) gives (400, 300); cursor (1000, 700) would give (900,
// 650) and is pulled back to (800, 600); cursor (0, 0) would give (-100, -50) and becomes (0, 0).
TEST_F(Dialogs, CentringOnCursorKeepsTheDialogInsideTheWorkArea) {
  const SIZE dialog{200, 100};
  const SIZE work{1000, 700};
  const CentreCase cases[] = {
      {"middle", {500, 350}, {400, 300}},
      {"top left corner", {0, 0}, {0, 0}},
      {"bottom right corner", {1000, 700}, {800, 600}},
      {"odd sizes round down", {101, 51}, {1, 1}},
  };
  for (const CentreCase& c : cases) {
    SCOPED_TRACE(c.name);
    const POINT at = pm::procdata::ui::CenterOnCursorPosition(c.cursor, dialog, work);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
  }
  // A dialog larger than the work area starts at its corner.
  const POINT big = pm::procdata::ui::CenterOnCursorPosition({10, 10}, {2000, 900}, work);
  // Here work area minus dialog is negative (1000 - 2000 and 700 - 900), so the lower bound of 0
  // has to win over the upper one.
  EXPECT_EQ(big.x, 0);
  EXPECT_EQ(big.y, 0);
}

TEST_F(Dialogs, CentredDialogOpensAtTheCursorAndHelpButtonCallsTheHostsHelp) {
  PFN_this_app_win_help previous = this_app_win_help;
  this_app_win_help = &RecordHelp;
  g_helpid = pm::platform::HelpIdOfNumber(4711);
  // The cursor lies far outside the 800 x 600 work area, so the dialog must be pushed back to its
  // bottom-right corner.
  const POINT cursor{2000, 2000};
  const SIZE work{800, 600};
  pm::procdata::ui::SetCursorAndWorkArea(&cursor, &work);

  class Centred : public CXVDBaseDialog {
   public:
    Centred() : CXVDBaseDialog(IDD_EX_DIALOG, nullptr, nullptr, TRUE) {}
    INT_PTR DoModal() override {
      // The scoped handle stays in force until the base class's DoModal has returned, so it covers
      // the whole run.
      pm::platform::ScopedResourceHandle t(pm::procdata::ui::DialogModule());
      return CXVDBaseDialog::DoModal();
    }
  } dlg;
  RECT placed{};
  // The driver runs inside DoModal, while the window exists: the rectangle has to be read before
  // EndDialog, whose argument becomes DoModal's result.
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    dlg.GetWindowRect(&placed);
    dlg.OnHelp();
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // The bottom-right corner at the work area's (give or take the frame the
  // offscreen platform adds once the window shows).
  EXPECT_NEAR(placed.right, 800, 4);
  EXPECT_NEAR(placed.bottom, 600, 4);
  EXPECT_EQ(g_helpContext, 4711);
  EXPECT_EQ(g_helpCommand, 1);
  this_app_win_help = previous;
}

// Shares a table with the single allowed extension xv1; as a fixture member it outlives the
// dialogs that are given a pointer to it.
class SaveDialog : public Dialogs {
 protected:
  const char* const xv1_[1] = {"xv1"};
};

TEST_F(SaveDialog, RefusesWrongExtensionWithMustHaveOneAndAcceptsAllowedOnesInAnyCase) {
  CXVFileSaveDialog d("xv1", nullptr, 6, "Models (*.xv1)|*.xv1||", xv1_, 1,
                      pm::uiresources::StringId{}, nullptr);
  struct Case {
    const char* path;
    BOOL refused;
  } cases[] = {{"/m/model.txt", 1}, {"/m/model", 0}, {"/m/model.xv1", 0}, {"/m/Model.XV1", 0},
               {"/m/x.Xv1", 0},     {"/m/", 1},      {"/m/model.", 1}};  // no extension, and none
                                                                         // to be added
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Boxes() collects over all cases, so each case compares with the count before it: one more
    // for a refused name, none for an accepted one.
    const size_t before = Boxes().size();
    if (c.refused) boxes_->Answer(IDOK);
    EXPECT_EQ(d.OnFileNameOK(c.path), c.refused);
    EXPECT_EQ(Boxes().size(), before + (c.refused ? 1 : 0));
  }
  // The three boxes follow the refused cases in table order: "/m/model.txt", "/m/" and
  // "/m/model.". A path without a file name gets the message about an invalid name, while a name
  // ending in a dot gets the extension message.
  EXPECT_EQ(Boxes()[0].text,
            "Cannot save file.  It must have one of the extensions specified in File Type "
            "list.");
  EXPECT_EQ(Boxes()[0].type & MB_ICONEXCLAMATION, MB_ICONEXCLAMATION);
  EXPECT_EQ(Boxes()[1].text, "Invalid file name specified.");
  EXPECT_EQ(Boxes()[2].text, Boxes()[0].text);

  // The dialog's own message, and no table: anything goes.
  CXVFileSaveDialog own("xv1", nullptr, 6, "", xv1_, 1,
                        pm::uiresources::kStrInvalidFileNameSpecified, nullptr);
  boxes_->Answer(IDOK);
  EXPECT_EQ(own.OnFileNameOK("/m/a.doc"), 1);
  EXPECT_EQ(Boxes().back().text, "Invalid file name specified.");
  // A default-constructed dialog has no extension table, so even .doc passes and no box needs an
  // answer.
  CXVFileSaveDialog any;
  EXPECT_EQ(any.OnFileNameOK("/m/a.doc"), 0);
}

TEST_F(SaveDialog, FilterEntryExtensionNeedsStarDotAndThreeLetters) {
  std::string ext = "old";
  EXPECT_EQ(CXVFileSaveDialog::GetExtensionFromFilterString("Text Files (*.txt)", ext), 1);
  EXPECT_EQ(ext, "txt");
  // "(*.*)" counts as found but empties the extension, so callers must tell result 1 with an empty
  // string from result 0.
  EXPECT_EQ(CXVFileSaveDialog::GetExtensionFromFilterString("All Files (*.*)", ext), 1);
  EXPECT_EQ(ext, "");
  EXPECT_EQ(CXVFileSaveDialog::GetExtensionFromFilterString("No parentheses", ext), 0);
  EXPECT_EQ(CXVFileSaveDialog::GetExtensionFromFilterString("", ext), 0);
}

// The dialog keeps a toggle across calls: the first, third and fifth call here act, the second and
// fourth do nothing.
TEST_F(SaveDialog, ChosenTypeGivesTheNameItsExtensionOnEverySecondCall) {
  CXVFileSaveDialog d("txt", nullptr, 6, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|", nullptr,
                      0, pm::uiresources::StringId{}, nullptr);
  std::string name = "/home/u/report.csv";
  d.OnFileTypeChange(1, name);  // the toggle lets the first call through
  EXPECT_EQ(name, "report.txt") << "the folder is not part of the new text";
  name = "report.csv";
  d.OnFileTypeChange(1, name);  // the second notification of the same change
  EXPECT_EQ(name, "report.csv");
  d.OnFileTypeChange(2, name);  // "(*.*)" holds no three letters
  EXPECT_EQ(name, "report.");
  name = "noext";
  // Two calls are needed: this one is the fourth and is skipped by the toggle, and the next one
  // acts but finds no extension to replace.
  d.OnFileTypeChange(1, name);
  d.OnFileTypeChange(1, name);
  EXPECT_EQ(name, "noext") << "a name without extension keeps it";
}

TEST_F(SaveDialog, RunningTheDialogKeepsItOpenOnARefusedNameAndFollowsTheType) {
  const std::string dir = pm::test::TempDir().string();
  CXVFileSaveDialog d("xv1", nullptr, 6, "Models (*.xv1)|*.xv1|Text Files (*.txt)|*.txt||", xv1_, 1,
                      pm::uiresources::StringId{}, nullptr);
  // The driver selects bare file names, which resolve against this folder.
  d.m_ofn.initialDir = dir;
  boxes_->Answer(IDOK);
  // The first accept is refused with the one box answered above and leaves the dialog open; the
  // second ends it. The reference cast throws if the dialog is not a QFileDialog.
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto& f = dynamic_cast<QFileDialog&>(q);
    f.selectFile("plan.txt");
    q.accept();  // refused: .txt is not in the table
    f.selectFile("plan.xv1");
    q.accept();
  });
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.GetPathName(), dir + "/plan.xv1");
  EXPECT_EQ(d.GetFileExt(), "xv1");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].text.find("Cannot save file."), std::string::npos);
}

class ExDialog : public Dialogs {};

TEST_F(ExDialog, DetailsButtonGrowsByTheHeightAndReadsDetailsCloseThenOpen) {
  CExDialog d;
  d.m_strMessage = "Save the model now?";
  d.m_strDetails = "New object ids were made.";
  d.m_nDetailsHeight = 300;
  d.m_strCaption = "Object IDs";
  std::string message, caption, shownDetails, afterOpen, afterClose;
  int grown = 0, shrunk = 0;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    message = d.GetDlgItemText(IDC_EX_MESSAGE);
    caption = d.GetWindowText();
    RECT r0{}, r1{}, r2{};
    d.GetWindowRect(&r0);
    static_cast<CButton*>(d.GetDlgItem(IDC_EX_DETAILS))->Click();
    d.GetWindowRect(&r1);
    afterOpen = d.GetDlgItemText(IDC_EX_DETAILS);
    // The details text is read between the two clicks, while the dialog is expanded.
    shownDetails = d.GetDlgItemText(65535);
    static_cast<CButton*>(d.GetDlgItem(IDC_EX_DETAILS))->Click();
    d.GetWindowRect(&r2);
    afterClose = d.GetDlgItemText(IDC_EX_DETAILS);
    // Both differences are taken from the expanded height, so the window frame cancels out and
    // each must equal m_nDetailsHeight.
    grown = (r1.bottom - r1.top) - (r0.bottom - r0.top);
    shrunk = (r1.bottom - r1.top) - (r2.bottom - r2.top);
    static_cast<CButton*>(d.GetDlgItem(IDOK))->Click();
  });
  EXPECT_EQ(d.DoModal(), 1);
  EXPECT_EQ(message, "Save the model now?");
  EXPECT_EQ(caption, "Object IDs");
  EXPECT_EQ(afterOpen, "&Details <<");
  EXPECT_EQ(shownDetails, "New object ids were made.");
  EXPECT_EQ(afterClose, "&Details >>");
  EXPECT_EQ(grown, 300);
  EXPECT_EQ(shrunk, 300);
}

// The two buttons keep the ids IDOK and IDCANCEL whatever their texts are, and DoModal answers 1
// and 2 for them. The caption is left unset here, which gives "Warning".
TEST_F(ExDialog, SecondButtonAnswers2AndButtonTextsReplaceTheTemplates) {
  CExDialog d;
  d.m_strButton1 = "&Save";
  d.m_strButton2 = "&Later";
  std::string one, two, caption;
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    one = d.GetDlgItemText(IDOK);
    two = d.GetDlgItemText(IDCANCEL);
    caption = d.GetWindowText();
    static_cast<CButton*>(d.GetDlgItem(IDCANCEL))->Click();
  });
  EXPECT_EQ(d.DoModal(), 2);
  EXPECT_EQ(one, "&Save");
  EXPECT_EQ(two, "&Later");
  EXPECT_EQ(caption, "Warning");
}

}  // namespace
