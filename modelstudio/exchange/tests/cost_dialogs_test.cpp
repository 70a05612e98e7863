// The costing dialogs offscreen, driven as a user does: Export Node Tree's
// opening state, its refusals and the export it starts; the Cost Center
// Editor's list and buttons; the frame commands' handlers.
#include "modelstudio/exchange/cost_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <string>

#include "modelstudio/dictionaries/tests/dialog_driving.h"
#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/tests/model_fixture.h"
#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

namespace dlg = pm::test::dialogs;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;
using Tree = CExportNodeTreeDlg;

// File-level because the host writes and reads them while the tests check them; the fixture's
// constructor resets both before each test.
std::string g_saved;
int g_exports = 0;

// The export's save dialog counted, answering g_saved.
struct CountedExports : pm::exchange::NoCostWindows {
  std::string saveFile(HWND, sModel*, pm::uiresources::StringId,
                       pm::uiresources::StringId) override {
    // Counting here shows whether an export got as far as asking for a file, without opening a
    // real save dialog.
    ++g_exports;
    return g_saved;
  }
};

class CostDialogsTest : public ShellModelTest {
 protected:
  // Points the answer at a file in the temporary folder and installs the counting host, so an
  // export in these tests writes there.
  CostDialogsTest() {
    g_saved = (TempDir() / "tree.txt").string();
    g_exports = 0;
    pm::exchange::SetAbcHost(&exports_);
  }
  // Driver, host and frame commands are global. They are cleared here so that the next test starts
  // without them, and so that no pointer to exports_ outlives the fixture.
  ~CostDialogsTest() override {
    pm::platform::ui::SetDialogDriver({});
    pm::exchange::SetAbcHost(nullptr);
    pm::shell::ResetFrameCommands();
  }
  template <class D>
  INT_PTR Run(D& dialog, const std::function<void(QDialog&)>& drive) {
    // The driver is called for whichever dialog opens. Only the one under test is driven; any
    // other is rejected at once, so an unexpected dialog cannot leave the test waiting in a modal
    // loop.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (CWnd::FromOwnWidget(&d) == &dialog)
        drive(d);
      else
        d.reject();
    });
    const INT_PTR result = dialog.DoModal();
    // Removed straight away because the lambda holds references to this call's locals.
    pm::platform::ui::SetDialogDriver({});
    return result;
  }
  static bool Checked(QDialog& d, int id) {
    return static_cast<CButton&>(dlg::ItemOf(d, id)).GetCheck() == BST_CHECKED;
  }
  // A model "Plant" whose top activity has a decomposition with one box,
  // itself decomposed.
  sModel* Tree2() {
    sModel* m = NewModel();
    // The fixture's model comes with a name of its own, which is freed before the new one replaces
    // it.
    farzfree(m->name);
    m->name = pm::procdata::DupText("Plant");
    top_ = TopActivity(m, "Build");
    d1_ = NewDiagram(m, top_, 0);
    cut_ = Rec(m, "Cut");
    Box(m, d1_, cut_);
    // The second diagram decomposes Cut and has d1_ as its parent, so the tree runs Build, Cut,
    // Saw.
    d2_ = NewDiagram(m, cut_, d1_);
    Box(m, d2_, Rec(m, "Saw"));
    return m;
  }
  int top_ = -1, cut_ = -1, d1_ = -1, d2_ = -1;
  // Makes the program's resources available for the whole test, since the checks compare texts
  // loaded from them.
  pm::platform::ScopedResourceHandle resources_{GetRC_Handle()};
  CountedExports exports_;
};

TEST_F(CostDialogsTest, NodeTreeWithoutModelSaysSoAndCancels) {
  ScopedService<ScriptedMessageBox> box;
  // The answer is queued before the dialog runs, because the message appears while it is opening.
  box->Answer(IDOK);
  Tree dialog(nullptr, nullptr, 0);
  EXPECT_EQ(Run(dialog, [](QDialog& d) { d.reject(); }), IDCANCEL);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "No model is active.");
}

TEST_F(CostDialogsTest, NodeTreeOpensWithReplaceNonLeafAndTheWindowsDecomposition) {
  sModel* m = Tree2();
  // The second round opens a new dialog after the first one changed its options and exported. The
  // same expectations in both rounds prove that the opening state is fixed and not remembered.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Tree dialog(nullptr, m, d2_);
    bool replace = false, nonLeaf = false;
    std::string name, level, start;
    Run(dialog, [&](QDialog& d) {
      replace = Checked(d, Tree::IDC_REPLACE);
      nonLeaf = Checked(d, Tree::IDC_NONLEAF_CENTERS);
      name = dlg::TextOf(d, Tree::IDC_MODEL_NAME);
      level = dlg::TextOf(d, Tree::IDC_TOP_LEVEL);
      // The window shows d2_, the decomposition of Cut, so the start list is expected to open on
      // Cut and not on the top activity.
      const int sel = dialog.m_startList.GetCurSel();
      if (sel >= 0) dialog.m_startList.GetLBText(sel, start);
      if (round == 0) dlg::Picture(d, "exchange_export_node_tree.png");
      // Choices of this round must not carry into the next opening.
      dlg::Click(d, Tree::IDC_APPEND);
      dlg::Click(d, Tree::IDC_DEFINITIONS);
      dlg::Click(d, IDOK);
    });
    EXPECT_TRUE(replace);
    EXPECT_TRUE(nonLeaf);
    EXPECT_EQ(name, "Plant");
    EXPECT_EQ(level, "1");
    EXPECT_NE(start.find("Cut"), std::string::npos) << start;
    // Each round's OK must start exactly one export: the count is 1 after the first and 2 after
    // the second.
    EXPECT_EQ(g_exports, round + 1);
  }
  // Both rounds write to the same path, so this reads what the last one left. Append was clicked
  // before OK, hence the APPEND line.
  const std::string file = ReadFile(g_saved);
  EXPECT_NE(file.find("APPEND\r\n"), std::string::npos);
  EXPECT_NE(file.find("\t2\tCut\t\r\n"), std::string::npos) << "option 3: Cut has no definition";
}

TEST_F(CostDialogsTest, NodeTreeUnnamedModelWithoutDecompositionsRefusesOkEachTime) {
  sModel* m = NewModel();
  // Freed and overwritten with farzfree's result so that the model has no name, which the dialog
  // must show as "Unnamed".
  m->name = static_cast<char*>(farzfree(m->name));
  TopActivity(m, "Build");
  ScopedService<ScriptedMessageBox> box;
  // Two answers, one for each press of OK below.
  box->Answer(IDOK);
  box->Answer(IDOK);
  Tree dialog(nullptr, m, 0);
  std::string name;
  int entries = -1;
  bool open = false;
  const INT_PTR result = Run(dialog, [&](QDialog& d) {
    name = dlg::TextOf(d, Tree::IDC_MODEL_NAME);
    entries = dialog.m_startList.GetCount();
    // Pressed twice on purpose: the refusal must come again each time and leave the dialog open,
    // which the visibility check confirms before Cancel ends it.
    dlg::Click(d, IDOK);
    dlg::Click(d, IDOK);
    open = d.isVisible();
    dlg::Click(d, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(name, "Unnamed");
  EXPECT_EQ(entries, 0);
  EXPECT_TRUE(open);
  ASSERT_EQ(box->Calls().size(), 2u);
  for (const auto& call : box->Calls())
    EXPECT_EQ(call.text, "No root Activity was selected.\n\nNo file can be created.");
  EXPECT_EQ(g_exports, 0);
}

TEST_F(CostDialogsTest, NodeTreeTopLevelOutsideOneToNinetyNineShowsOneAgain) {
  sModel* m = Tree2();
  // The nearest values on either side of the allowed range of 1 to 99.
  for (const char* typed : {"0", "100"}) {
    SCOPED_TRACE(typed);
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    Tree dialog(nullptr, m, d1_);
    std::string shown;
    bool open = false;
    int lower = 0, upper = 0;
    Run(dialog, [&](QDialog& d) {
      dialog.m_spin.GetRange(lower, upper);
      dialog.SetDlgItemText(Tree::IDC_TOP_LEVEL, typed);
      dlg::Click(d, IDOK);
      // Read before Cancel is clicked, since afterwards the dialog would be closed in any case.
      open = d.isVisible();
      shown = dlg::TextOf(d, Tree::IDC_TOP_LEVEL);
      dlg::Click(d, IDCANCEL);
    });
    EXPECT_EQ(box->Calls().size(), 1u) << "the range message";
    EXPECT_TRUE(open);
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 99);
    EXPECT_EQ(g_exports, 0);
  }
}

TEST_F(CostDialogsTest, CostCenterEditorAddsSelectsAndDeletesThroughItsButtons) {
  sModel* m = NewModel();
  farzfree(m->name);
  m->name = pm::procdata::DupText("Plant");
  // The two centres added here take slots 0 and 1, so the Energy added through the dialog lands in
  // slot 2.
  pm::exchange::find_or_add_ccent(m, "Labour");
  pm::exchange::find_or_add_ccent(m, "Parts");
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDYES);  // the delete question
  CCostCenterEditorDlg dialog(m, nullptr);
  std::vector<std::string> lines;
  std::string shownName, shownDefinition;
  const INT_PTR result = Run(dialog, [&](QDialog& d) {
    dialog.SetDlgItemText(CCostCenterEditorDlg::IDC_NAME, "Energy");
    dialog.SetDlgItemText(CCostCenterEditorDlg::IDC_DEFINITION, "Power");
    dlg::Click(d, CCostCenterEditorDlg::IDC_ADD);
    dlg::Picture(d, "exchange_cost_center_editor.png");
    // The user picks the first line: the editor shows it.
    dialog.List().SetSelection(0);
    // The selection is set from code, so the change event is sent by hand, as a user's click would
    // cause it; the editor fills its fields from this event.
    dialog.List().OnTreeEvent({pm::platform::ui::TreeNotify::kSelChange, 0});
    shownName = dlg::TextOf(d, CCostCenterEditorDlg::IDC_NAME);
    dlg::Click(d, CCostCenterEditorDlg::IDC_DELETE);
    for (int i = 0; i < dialog.List().GetCount(); ++i)
      lines.push_back(dialog.List().GetItemText(i));
    dlg::Click(d, IDCANCEL);
  });
  // Close ends the editor with 1, not with the IDCANCEL of the button that was clicked.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(shownName, "Labour");
  // The list read Labour, Parts, Energy before the first line was deleted.
  EXPECT_EQ(lines, (std::vector<std::string>{"Parts", "Energy"}));
  // Deleting marks a slot as unused and does not move the others up: Labour's slot 0 has inuse 0
  // while Energy stays in slot 2, although it is now the list's second line.
  EXPECT_STREQ(m->costctrs[2].defn, "Power");
  EXPECT_EQ(m->costctrs[0].inuse, 0);
  ASSERT_EQ(box->Calls().size(), 1u);
  // Closed as a window manager does, it ends as Close does.
  CCostCenterEditorDlg again(m, nullptr);
  EXPECT_EQ(Run(again, [](QDialog& d) { d.close(); }), 1);
}

TEST_F(CostDialogsTest, FrameCommandsAreInstalled) {
  // Called directly, without a main window or a model; registering the handlers needs neither.
  pm::exchange::InstallCostExchange();
  for (pm::uiresources::CommandId id :
       {pm::uiresources::kCmdFileExportActivities, pm::uiresources::kCmdFileExportArrows,
        pm::uiresources::kCmdFileExportNodeTree, pm::uiresources::kCmdFileImportActivities,
        pm::uiresources::kCmdFileImportArrows}) {
    SCOPED_TRACE(NumberOf(id));
    EXPECT_NE(pm::shell::GetFrameCommandHandler(id), nullptr);
  }
  // The cast succeeds only if the current cost host is the one InstallCostExchange put in place,
  // not a default.
  EXPECT_NE(dynamic_cast<pm::exchange::CostCentreEditing*>(&pm::proppages::CurrentCostHost()),
            nullptr);
  // The fixture's destructor resets the export host and the frame commands but not this one, so
  // the test clears it itself.
  pm::proppages::SetCostHost(nullptr);
}

}  // namespace
}  // namespace pm::test
