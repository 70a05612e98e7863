// The spelling check as a user meets it offscreen: F7's command on an open
// model runs the progress dialog, whose timer puts each text through the
// engine's check dialog (driven by keys); the options tree and the
// language list.
#include "modelstudio/dictionaries/spell_check_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/spell.h"
#include "procdata/geometry/startup.h"
#include "procdata/ui/spell_dialog.h"
#include "uiresources/help_ids.h"

namespace {

using pm::test::dialogs::ItemOf;
using pm::test::dialogs::Key;
using pm::test::dialogs::Picture;
using pm::test::dialogs::TextOf;

// Sets up a small dictionary, the spelling commands and an empty model. Tests register a driver
// per dialog title with Drive, queue the message box answers, then run a command and check which
// dialogs came up and what the model or settings hold.
class SpellDialogsTest : public pm::test::ShellModelTest {
 protected:
  SpellDialogsTest() {
    // Settings come first, since the spelling folder is stored in them below. EXPECT is used
    // because ASSERT cannot return from a constructor.
    EXPECT_NE(InitAppSettings(), 0);
    // The spelling state outlives a test, so it is cleared before the new folder is set and again
    // in the destructor.
    pm::procdata::ResetSpellState();
    const auto dir = pm::test::TempDir() / "dict";
    std::filesystem::create_directories(dir);
    // The TRY line gives the letters to try when making suggestions. Inserting its "e" turns
    // "procss" into "process", a word of the list below.
    pm::test::WriteTempFile("dict/en_US.aff", "SET ISO8859-1\nTRY esianrtolcdugmphbyfvkw\n");
    // The first line is the number of words that follow, so it has to change with them.
    pm::test::WriteTempFile("dict/en_US.dic", "5\nthe\nprocess\nmodel\nbox\ntop\n");
    WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting, dir.c_str());
    // The engine brings up its check dialog through this function; the tests that drive "Check
    // Spelling" depend on it.
    pm::procdata::SetSpellDialog(&pm::procdata::ui::RunSpellDialog);
    EXPECT_EQ(SSCE_SetRegTreeName("SOFTWARE\\Halvane\\Norvex Quorba\\4.1\\SSCE"), 0);
    // Registers the command handlers that Command looks up.
    pm::dictionaries::InstallSpellCheck();
    m_ = NewModel();
  }
  ~SpellDialogsTest() override {
    // The driver captures this fixture, so it must not stay installed once the fixture is gone.
    pm::platform::ui::SetDialogDriver(nullptr);
    // Frame command handlers are shared by the whole process, so both are taken out again.
    pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdToolsSpelling, nullptr);
    pm::shell::SetFrameCommandHandler(pm::uiresources::kCmdToolsSpellingOptions, nullptr);
    pm::procdata::ResetSpellState();
    TerminateAppSettings();
  }
  // Calls the handler as the frame would, and returns only when the dialogs it ran have ended, so
  // the caller can check results at once.
  static void Command(pm::uiresources::CommandId id) {
    auto handler = pm::shell::GetFrameCommandHandler(id);
    ASSERT_NE(handler, nullptr);
    handler(id);
  }
  // Runs `drive` on the dialog with this title; others are left alone.
  void Drive(const char* title, std::function<void(QDialog&)> drive) {
    // The installed function searches drivers_ when a dialog appears, so drivers for several
    // titles add up and may be given in any order. Do not call Drive from inside a driver: growing
    // the vector could move the function that is running.
    drivers_.push_back({title, std::move(drive)});
    pm::platform::ui::SetDialogDriver([this](QDialog& d) {
      for (auto& [t, f] : drivers_)
        if (d.windowTitle().toStdString() == t) {
          // Recorded before the driver runs, so when one dialog opens another, the outer title
          // comes first in shown_.
          shown_.push_back(t);
          f(d);
          return;
        }
    });
  }

  // Initialised before the constructor body, so resources are in place before anything there can
  // need them.
  pm::platform::ScopedResourceHandle resources_{GetRC_Handle()};
  sModel* m_ = nullptr;
  std::vector<std::pair<std::string, std::function<void(QDialog&)>>> drivers_;
  std::vector<std::string> shown_;
  // Answers message boxes from a script and records them. A test has to queue its answer before
  // the command that brings the box up.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

TEST_F(SpellDialogsTest, F7ChecksTheOpenModelAndWritesTheChosenCorrectionBack) {
  const int top = TopActivity(m_, "Top");
  m_->acts[top].inuse = 1;
  // DupText gives the model a text of its own, which the correction then replaces.
  m_->acts[top].defn = pm::procdata::DupText("the procss model");
  // Cleared so that the flag found set at the end can only come from the correction.
  m_->mflags &= ~kModelChanged;
  MakeCurrent(m_, 0);
  // Lets the second driver read the progress dialog, which is still open while the check dialog
  // runs on top of it.
  QDialog* progress = nullptr;
  Drive("Model Spelling Checker", [&](QDialog& d) {
    progress = &d;
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpSpellCheck);
    Picture(d, "spell_progress_start.png");
    // The dialog's 300 ms timer: the run happens in it.
    SendMessage(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), WM_TIMER, kSpellCheckTimerId, 0);
  });
  Drive("Check Spelling", [&](QDialog& d) {
    // Null here would mean that the check dialog came up without the progress dialog.
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(TextOf(*progress, IDC_SPELL_KIND), "Activity");
    EXPECT_EQ(TextOf(*progress, IDC_SPELL_NAME), "Top");
    EXPECT_EQ(TextOf(*progress, IDC_SPELL_PROPERTY), "Prop:");
    EXPECT_EQ(TextOf(*progress, IDC_SPELL_LABEL), "Definition");
    // The progress dialog shows the whole text being checked, not just the misspelt word.
    EXPECT_EQ(TextOf(*progress, IDC_SPELL_TEXT), "the procss model");
    Picture(*progress, "spell_progress_running.png");
    Picture(d, "spell_check_word.png");
    auto* list = d.findChild<QListWidget*>(QStringLiteral("suggestions"));
    ASSERT_NE(list, nullptr);
    list->setFocus();
    // Home moves to the first suggestion, which Change then puts in place of the word.
    Key(list, Qt::Key_Home);
    auto* change = d.findChild<QPushButton*>(QStringLiteral("change"));
    ASSERT_NE(change, nullptr);
    // Space on the focused button presses it, as a keyboard user would.
    Key(change, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  });
  box_->Answer(IDOK);
  Command(pm::uiresources::kCmdToolsSpelling);
  EXPECT_EQ(shown_, (std::vector<std::string>{"Model Spelling Checker", "Check Spelling"}));
  EXPECT_STREQ(m_->acts[top].defn, "the process model");
  // Writing a correction back has to mark the model as changed.
  EXPECT_NE(m_->mflags & kModelChanged, 0u);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "The spelling check is complete.");
  // The help topic set while the progress dialog was open is dropped once the run is over.
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
}

TEST_F(SpellDialogsTest, F7OnAModelWithANodeTreeAndAnOrgChartReadFromItsFile) {
  // Node tree and org chart pages come back from the file with no note
  // table and no count of notes: the check passes over them to the texts after.
  const int top = TopActivity(m_, "Top");
  NewDiagram(m_, top, 0, kDiagNodeTree);
  NewDiagram(m_, top, 0, kDiagNodeTree, 0, kMethOrgChart);
  m_->acts[top].defn = pm::procdata::DupText("the procss model");
  const std::string path = (pm::test::TempDir() / "trees.xv1").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(m_, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
  // LoadModelFile takes a writable buffer, so it gets a copy of the path.
  std::string open = path;
  sModel* back = pm::procdata::LoadModelFile(open.data(), kOpenByProgram);
  ASSERT_NE(back, nullptr);
  // The loaded model is linked in at the head of the model list by hand, ahead of the one it was
  // saved from.
  back->next = gp_modelhead;
  gp_modelhead = back;
  // Proves the starting point: both pages really came back without notes. The count matters, as
  // the loop alone would also pass with no such diagram found.
  int trees = 0;
  for (int d = 0; d < back->ndgrs; ++d)
    if (DiagSlotInUse(back->dgrs[d]) && back->dgrs[d].kind == kDiagNodeTree) {
      ++trees;
      EXPECT_EQ(back->dgrs[d].page->notes, nullptr);
      EXPECT_EQ(back->dgrs[d].page->noteslots, 0);
    }
  ASSERT_EQ(trees, 2);
  MakeCurrent(back, 0);
  Drive("Model Spelling Checker", [&](QDialog& d) {
    SendMessage(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), WM_TIMER, kSpellCheckTimerId, 0);
  });
  Drive("Check Spelling", [&](QDialog& d) {
    auto* change = d.findChild<QPushButton*>(QStringLiteral("change"));
    ASSERT_NE(change, nullptr);
    // No suggestion is picked first; Change alone is enough to put in "process".
    Key(change, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  });
  box_->Answer(IDOK);
  Command(pm::uiresources::kCmdToolsSpelling);
  EXPECT_EQ(shown_, (std::vector<std::string>{"Model Spelling Checker", "Check Spelling"}));
  // Checks the loaded model, not m_, whose text is untouched. The activity keeps its index through
  // save and load.
  EXPECT_STREQ(back->acts[top].defn, "the process model");
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "The spelling check is complete.");
}

TEST_F(SpellDialogsTest, F7WithoutAWindowDoesNothing) {
  // Without a window there is no open model to check, so the command must return before showing a
  // dialog.
  g_cww = nullptr;
  Drive("Model Spelling Checker", [](QDialog&) { ADD_FAILURE() << "no dialog without a window"; });
  Command(pm::uiresources::kCmdToolsSpelling);
  EXPECT_TRUE(shown_.empty());
}

// Level 0 gives the headings and level 1 the fields under them, in tree order.
std::vector<std::string> Items(CCkTreeCtl& tree, int level) {
  std::vector<std::string> out;
  for (int i = 0; i < tree.GetCount(); ++i)
    if (tree.GetItemLevel(i) == level) out.push_back(tree.GetItemText(i));
  return out;
}

// Needed because field names repeat: "Name" stands under both "Cost Center" and "Role Group".
// Returns the row, or -1 when the heading lacks the field.
int FindItem(CCkTreeCtl& tree, const std::string& heading, const std::string& field) {
  int under = -1;
  for (int i = 0; i < tree.GetCount(); ++i) {
    // The tree is walked as a flat list, so each heading either opens the search or, with another
    // text, closes it again.
    if (tree.GetItemLevel(i) == 0) under = tree.GetItemText(i) == heading ? i : -1;
    if (under >= 0 && tree.GetItemLevel(i) == 1 && tree.GetItemText(i) == field) return i;
  }
  return -1;
}

TEST_F(SpellDialogsTest, OptionsWithoutAWindowListTheFieldsAndStoreTheTreeOnOk) {
  // Records the help topics asked for instead of opening help.
  struct HelpApp : CWinApp {
    HelpApp() : CWinApp("Spelling Dialogs Test") {}
    void WinHelp(pm::platform::HelpId context, UINT) override {
      asked.push_back(pm::platform::NumberOf(context));
    }
    std::vector<DWORD_PTR> asked;
  } app;
  g_cww = nullptr;
  // The stored form is the number of fields, then y or n for each. "2 yn" checks the first of two,
  // so its heading is partly checked; "2 yy" below checks both.
  WriteDefaultSectProfileString("RoleTypeSpellSelect", "2 yn");
  WriteDefaultSectProfileString("CCSpellSelect", "2 yy");
  Drive("Spelling Checker Options", [&](QDialog& d) {
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpSpellOptions);
    auto& dialog = static_cast<CSpellCheckOptions&>(*CWnd::FromOwnWidget(&d));
    CCkTreeCtl& tree = dialog.Tree();
    EXPECT_EQ(Items(tree, 0),
              (std::vector<std::string>{"Model", "Diagrams", "Diagram Objects", "Arrows", "Entity",
                                        "Attributes", "Cost Center", "UDP Definition", "Role Group",
                                        "Role", "Resource"}));
    // The first four headings have 7, 8, 9 and 8 fields and the other seven have 2 each, 46 in
    // all.
    EXPECT_EQ(Items(tree, 1).size(), 7u + 8 + 9 + 8 + 2 * 7) << "no UDP fields without a model";
    // With no window there is nothing to check right now, so only the options can be changed.
    EXPECT_FALSE(ItemOf(d, IDC_SPELL_CHECK_NOW).IsWindowEnabled());
    for (int i = 0; i < tree.GetCount(); ++i) {
      if (tree.GetItemLevel(i) != 0) continue;
      SCOPED_TRACE(tree.GetItemText(i));
      // State 2 is a heading with some fields checked and some not. Only those start expanded, so
      // that the mixture can be seen.
      EXPECT_EQ(tree.IsExpanded(i), tree.GetCheckState(i) == 2);
    }
    const int ccent = FindItem(tree, "Cost Center", "Name");
    ASSERT_GE(ccent, 0);
    EXPECT_FALSE(tree.IsExpanded(tree.GetParentItem(ccent))) << "all checked: collapsed";
    Picture(d, "spell_options.png");
    // Clear "Name" under "Role Group" from the keyboard.
    const int name = FindItem(tree, "Role Group", "Name");
    ASSERT_GE(name, 0);
    EXPECT_EQ(tree.GetCheckState(name), 1);
    QWidget* widget = tree.GetWidget();
    widget->setFocus();
    // Space acts on the selected row, so the row must be selected before the key is sent.
    tree.SetSelection(name);
    Key(widget, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(tree.GetCheckState(name), 0);
    // F1 (the application's help command) on the tree asks for its own
    // topic, on OK for the dialog's.
    for (int id : {IDC_SPELL_TREE, IDOK}) {
      // Help is looked up for the control with the focus, so it has to move before each request.
      dialog.GetDlgItem(id)->SetFocus();
      app.OnHelp();
    }
    static_cast<CButton&>(ItemOf(d, IDOK)).Click();
  });
  Command(pm::uiresources::kCmdToolsSpellingOptions);
  EXPECT_EQ(shown_, std::vector<std::string>{"Spelling Checker Options"});
  // Clearing the first field turns "2 yn" into "2 nn"; the untouched cost center keeps "2 yy".
  EXPECT_EQ(GetDefaultSectProfileString("RoleTypeSpellSelect", ""), "2 nn");
  EXPECT_EQ(GetDefaultSectProfileString("CCSpellSelect", ""), "2 yy");
  // In the order of the loop: the tree's own topic, then the dialog's.
  EXPECT_EQ(app.asked,
            (std::vector<DWORD_PTR>{HID_BASE_RESOURCE + 12179, HID_BASE_RESOURCE + 393}));
}

TEST_F(SpellDialogsTest, OptionsOverAModelShowTextUdpsAndCheckNowRunsTheCheck) {
  MakeCurrent(m_, 0);
  // Types 1 and 2 are expected in the tree and type 3 is not.
  for (auto [name, type] : {std::pair{"Remark", 1}, std::pair{"Count", 3}, std::pair{"Memo", 2}}) {
    const int u = m_->nudfs;
    // The table must have room before the entry is written; nudfs is raised last, once the entry
    // is complete.
    ASSERT_TRUE(pm::procdata::GrowTable(m_->udfs, m_->udfslots, u + 1));
    m_->udfslots = u + 1;
    m_->udfs[u] = sUdf{};
    m_->udfs[u].name = pm::procdata::DupText(name);
    m_->udfs[u].type = static_cast<BYTE>(type);
    m_->nudfs = u + 1;
  }
  Drive("Spelling Checker Options", [&](QDialog& d) {
    auto& dialog = static_cast<CSpellCheckOptions&>(*CWnd::FromOwnWidget(&d));
    CCkTreeCtl& tree = dialog.Tree();
    EXPECT_GE(FindItem(tree, "Diagram Objects", "Remark"), 0);
    EXPECT_GE(FindItem(tree, "Arrows", "Memo"), 0);
    EXPECT_LT(FindItem(tree, "Arrows", "Count"), 0) << "only text UDPs";
    EXPECT_TRUE(ItemOf(d, IDC_SPELL_CHECK_NOW).IsWindowEnabled());
    const int remark = FindItem(tree, "Diagram Objects", "Remark");
    tree.SetSelection(remark);
    tree.ToggleCurrentItem();
    // Stores the choices as OK does and then starts the check, so the progress dialog follows the
    // options dialog.
    static_cast<CButton&>(ItemOf(d, IDC_SPELL_CHECK_NOW)).Click();
  });
  Drive("Model Spelling Checker", [&](QDialog& d) {
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpSpellCheck);
    // The model holds no misspelt text, so the run ends without a "Check Spelling" dialog and
    // shown_ has just two titles.
    SendMessage(CWnd::FromOwnWidget(&d)->GetSafeHwnd(), WM_TIMER, kSpellCheckTimerId, 0);
  });
  box_->Answer(IDOK);
  Command(pm::uiresources::kCmdToolsSpellingOptions);
  EXPECT_EQ(shown_,
            (std::vector<std::string>{"Spelling Checker Options", "Model Spelling Checker"}));
  // Remark was toggled on and Memo left alone. The default of -1 stands for a missing entry, so
  // the 0 shows that unchecked fields are written too.
  EXPECT_EQ(GetAppSectProfileInt("ActivSpellUDPSels", "Remark", -1), 1);
  EXPECT_EQ(GetAppSectProfileInt("ActivSpellUDPSels", "Memo", -1), 0);
}

TEST_F(SpellDialogsTest, LanguagesListInstalledLexiconsSelectTheCurrentAndSetTheChoice) {
  // With en_US from the fixture this makes three installed languages.
  for (const char* d : {"en_GB", "da_DK"}) {
    pm::test::WriteTempFile(std::string("dict/") + d + ".aff", "SET UTF-8\n");
    pm::test::WriteTempFile(std::string("dict/") + d + ".dic", "1\nthe\n");
  }
  // The current language is set by lexicon file names, and the dialog has to find its row,
  // "British English", from them.
  ASSERT_EQ(SSCE_SetMainLexFiles("Sscebr.tlx,sscebr2.clx"), 0);
  std::vector<std::string> lines;
  std::string selected;
  Drive("Language", [&](QDialog& d) {
    auto& list = static_cast<CListBox&>(ItemOf(d, IDC_SPELL_LANGUAGE_LIST));
    for (int i = 0; i < list.GetCount(); ++i) {
      std::string t;
      list.GetText(i, t);
      lines.push_back(t);
    }
    // GetCurSel is -1 with no row selected; selected then stays empty and the check below fails.
    if (list.GetCurSel() >= 0) list.GetText(list.GetCurSel(), selected);
    Picture(d, "spell_languages.png");
    list.Choose(list.FindStringExact(-1, "Danish"));
    static_cast<CButton&>(ItemOf(d, IDOK)).Click();
  });
  CSpellLanguagesDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Sorted by the name shown, not by the file code, which would put da_DK first.
  EXPECT_EQ(lines, (std::vector<std::string>{"American English", "British English", "Danish"}));
  EXPECT_EQ(selected, "British English");
  char files[255] = {};
  SSCE_GetMainLexFiles(files, sizeof files);
  // OK turns the chosen row back into a pair of lexicon file names, here Danish in place of
  // British.
  EXPECT_STREQ(files, "Ssceda.tlx,ssceda2.clx");
}

TEST_F(SpellDialogsTest, LanguagesWithoutLexiconsListNothingAndOkStaysOpen) {
  // The folder is not created, so no dictionaries are found in it.
  WriteDefaultSectProfileString(pm::procdata::kSpellFolderSetting,
                                (pm::test::TempDir() / "none").c_str());
  bool stayed = false;
  Drive("Language", [&](QDialog& d) {
    EXPECT_EQ(static_cast<CListBox&>(ItemOf(d, IDC_SPELL_LANGUAGE_LIST)).GetCount(), 0);
    // With no row to choose OK must not end the dialog. Cancel then does, and DoModal answering
    // IDCANCEL confirms which button closed it.
    static_cast<CButton&>(ItemOf(d, IDOK)).Click();
    stayed = d.isVisible();
    static_cast<CButton&>(ItemOf(d, IDCANCEL)).Click();
  });
  CSpellLanguagesDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
}

}  // namespace
