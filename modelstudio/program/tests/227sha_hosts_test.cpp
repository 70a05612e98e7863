// The started program hands the shell's remaining hosts their window parts,
// not the defaults without windows: the method trees of the "Objects" tab
// place boxes through the diagram editor and follow its cut state; File New
// opens the context diagram's window.
#include <gtest/gtest.h>

#include "modelstudio/diagramkinds/method_trees_install.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/program/program_hosts.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/method_trees.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace pm::test {
namespace {

class ShellCallHostsTest : public ProgramTest {
 protected:
  ~ShellCallHostsTest() override {
    g_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
};

TEST_F(ShellCallHostsTest, TheProgramInstallsTheMethodTreesEditor) {
  ASSERT_TRUE(started_);
  EXPECT_NE(
      dynamic_cast<pm::diagramkinds::DiagramMethodTrees*>(&pm::shell::CurrentMethodTreeHost()),
      nullptr)
      << "drops from the Objects tab reach the diagram editor";
}

TEST_F(ShellCallHostsTest, TheProgramInstallsTheNewModelWindows) {
  ASSERT_TRUE(started_);
  EXPECT_NE(dynamic_cast<pm::diagramwin::ContextWindowNewModel*>(&pm::shell::CurrentNewModelHost()),
            nullptr)
      << "File New opens a context window, the frame and the explorer follow";
}

TEST_F(ShellCallHostsTest, TheProgramInstallsTheDictionaryCommands) {
  ASSERT_TRUE(started_);
  pm::shell::DictionaryCommandHost& dictionaries = pm::shell::CurrentDictionaryCommandHost();
  EXPECT_NE(dynamic_cast<pm::program::ProgramDictionaryCommands*>(&dictionaries), nullptr)
      << "the dictionary views with the exchange link check and the role repair";
  sModel unlinked{};
  EXPECT_TRUE(dictionaries.checkExchangeLink(&unlinked)) << "no exchange file: the window opens";
  EXPECT_NE(dynamic_cast<pm::program::ProgramDictionaryLists*>(
                &pm::dictionaries::CurrentDictionaryListHost()),
            nullptr)
      << "the dictionaries' lists sort diagrams and arrows, and free arrows with the arrow code";
}

TEST_F(ShellCallHostsTest, TheProgramInstallsTheSaveAsDialogAndTheRepositoryClose) {
  ASSERT_TRUE(started_);
  EXPECT_NE(dynamic_cast<pm::shell::FrameFileDialogs*>(&pm::shell::CurrentModelFileDialogHost()),
            nullptr)
      << "a model without a file is saved through the Save As dialog";
  pm::shell::ModelRepositoryHost& repository = pm::shell::CurrentModelRepositoryHost();
  EXPECT_NE(dynamic_cast<pm::repository::RepositoryModels*>(&repository), nullptr)
      << "a stored model is named, detached and closed by the repository integration";
  sModel file{};
  EXPECT_EQ(repository.repositoryModelName(&file), nullptr)
      << "a file model has no repository path";
}

// A drop of a new activity places a box on the current diagram through the
// editor's new box code; the drop's cut state switches diagram numbering on
// once the diagram holds ten boxes, and not again.
TEST_F(ShellCallHostsTest, DropsPlaceBoxesAndFollowTheCutState) {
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
  pm::shell::MethodTreeHost& trees = pm::shell::CurrentMethodTreeHost();
  EXPECT_EQ(trees.placeBoxAt(POINT{300, 300}, 250), 0);
  EXPECT_EQ(m->dgrs[0].page->ndabs, 1);
  trees.refreshSwimlanePage();  // not a swim-lane diagram: nothing to do

  sPage page{};
  page.ndabs = 10;
  sDiagr mine[2]{};
  sModel current{};
  current.dgrs = mine;
  current.dgrslots = 2;
  mine[1].inuse = kDiagInUse;
  mine[1].kind = kDiagDecomposition;
  mine[1].page = &page;
  mine[1].model = &current;
  _sCww big{};
  big.page = &page;
  big.model = &current;
  big.dgrs = mine;
  big.dgrid = 1;
  g_cww = &big;
  EXPECT_TRUE(trees.updateCutPasteState(&current)) << "ten boxes switch diagram numbering on";
  EXPECT_EQ(current.dianumconv, 1);
  EXPECT_FALSE(trees.updateCutPasteState(&current)) << "already on";
  g_cww = nullptr;
}

}  // namespace
}  // namespace pm::test
