/*
 * Starts the whole program with the arrow package installed and checks what the installation has
 * connected: library hooks, menu checks, the cut and paste state and the pasting of activities.
 * The fixture clears the global state, installs the arrows and then starts the program, in that
 * order. Most checks go through the shell's and the library's current hosts, so they fail if a
 * default is still in place. Tests that need a diagram point the globals g_cww and gp_cm at their
 * own workspace and model, and the fixture clears these before it closes the program.
 */
#include "modelstudio/arrows/arrows_install.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <optional>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/method_trees.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

// The program started as main() starts it: the arrow upkeep installed first.
class ArrowsProgramTest : public ::testing::Test {
 protected:
  ArrowsProgramTest() {
    pm::procdata::ResetProcData();
    pm::test::ResetProgramState();
    pm::arrows::ResetArrowsState();
    // Set before the start so that a dialog opened on the way is rejected and does not wait for a
    // user.
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    pm::arrows::InstallArrows();
    // The scripted message box and help are made inside the start-up callback and not with the
    // fixture, which is why they are optionals.
    started_ = pm::test::StartProgram(app_, [this] {
      boxes_.emplace();
      help_.emplace();
    });
    frame_ = app_.MainFrame();
  }
  // The globals may still point at locals of the finished test, so they are cleared before the
  // program closes. The scripted services are members and are still in place during the closing.
  ~ArrowsProgramTest() override {
    g_cww = gp_cww = nullptr;
    gp_modelhead = gp_cm = nullptr;
    pm::test::CloseProgram(app_, frame_);
    pm::platform::ui::ResetCommonDialogs();
    pm::test::ResetProgramState();
    pm::arrows::ResetArrowsState();
    pm::shell::ResetXVModelState();
    pm::shell::SetMethodTreeHost(nullptr);
    pm::procdata::ResetProcData();
  }

  CArdel2App app_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
};

TEST_F(ArrowsProgramTest, StartUpInstallsTheLaneHooksOfTheLibrary) {
  ASSERT_TRUE(started_);
  // Comparing the function addresses shows that the start of the program has not replaced the
  // hooks installed before it.
  const pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
  EXPECT_EQ(hooks.del_swimlane, &pm::arrows::del_swimlane);
  EXPECT_EQ(hooks.update_swimlane_locs, &pm::arrows::update_swimlane_locs);
}

TEST_F(ArrowsProgramTest, MenuChecksGoToTheMainFramesMenuBar) {
  ASSERT_NE(frame_, nullptr);
  QAction* open = frame_->FindMenuItem(25201);
  ASSERT_NE(open, nullptr);
  pm::arrows::SetMenuCheck(pm::uiresources::kCmdFileOpen, TRUE);
  EXPECT_TRUE(open->isChecked());
  pm::arrows::SetMenuCheck(pm::uiresources::kCmdFileOpen, FALSE);
  EXPECT_FALSE(open->isChecked());
  pm::arrows::SetMenuCheck(pm::uiresources::CommandIdOfNumber(1),
                           TRUE);  // no such item: nothing happens
  CDockExplorer* explorer = frame_->GetDockExplorer();
  // A missing explorer and one without trees count alike as having no trees.
  EXPECT_EQ(pm::arrows::ExplorerHasTrees(), explorer != nullptr && explorer->HasTrees() != FALSE);
}

TEST_F(ArrowsProgramTest, ShellAsksTheCutStateThroughTheArrowUpkeep) {
  // Two models: the current one (an IDEF0 decomposition on screen) and
  // another that holds a cut IDEF0 decomposition.
  sPage page{};
  page.ndabs = 10;
  sDiagr mine[2]{}, theirs[1]{};
  sModel current{}, other{};
  current.dgrs = mine;
  current.dgrslots = 2;
  other.dgrs = theirs;
  other.dgrslots = 1;
  mine[1].inuse = kDiagInUse;
  mine[1].kind = kDiagDecomposition;
  mine[1].page = &page;
  mine[1].model = &current;
  theirs[0].inuse = kDiagInUse;
  theirs[0].kind = -5;
  // The cut diagram is in the second model, so the check has to follow the chain from gp_modelhead
  // past the current model.
  current.next = &other;
  gp_modelhead = &current;
  _sCww ww{};
  ww.page = &page;
  ww.model = &current;
  ww.dgrs = mine;
  ww.dgrid = 1;
  g_cww = &ww;
  gp_cm = &current;

  // Starts from another value, so that -3 can come from the recheck alone.
  g_cutpaste = -1;
  pm::shell::CurrentArrowEditingHost().recheckCutPasteState();
  EXPECT_EQ(g_cutpaste, -3);
}

// The activity move can paste onto the diagram through the new box code.
TEST_F(ArrowsProgramTest, PastesReachTheNewBoxCode) {
  ASSERT_TRUE(started_);
  new_base_model(1, kMethDfd, 0);
  sModel* m = gp_cm;
  g_parentid = g_parentdiagid = -1;
  new_base_diag(m, kDiagDecomposition, 0, kMethDfd);
  _sCww ww{};
  ww.page = m->dgrs[0].page;
  ww.model = m;
  ww.dgrs = m->dgrs;
  ww.dgrid = 0;
  g_cww = &ww;
  g_activid = -1;
  g_atyp = 0;
  pm::shell::MovePasteHost& move = pm::shell::CurrentMovePasteHost();
  // A null cast result means that the host is not the default that does nothing.
  ASSERT_EQ(dynamic_cast<pm::shell::NoMovePaste*>(&move), nullptr);
  // Diagram 0 was made above; 7 was not, and pasting onto it has to be refused.
  EXPECT_TRUE(move.canPaste(m, 0, 200, 2));
  EXPECT_FALSE(move.canPaste(m, 7, 200, 2));
  EXPECT_EQ(dynamic_cast<pm::shell::NoArrowEditing*>(&pm::shell::CurrentArrowEditingHost()),
            nullptr)
      << "the side spreading and the box's arrow selection are the arrows'";
  // The workspace points into the model, so it is withdrawn before the models are freed.
  g_cww = nullptr;
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
}

}  // namespace
