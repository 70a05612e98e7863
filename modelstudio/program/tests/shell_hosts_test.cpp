// The started program hands the shell's hosts, and the dictionaries' that
// the shell reaches, their window parts, not the defaults that answer
// without windows: the explorers of the model utilities and of the frame,
// Go To Activity, a dictionary window's Import and Export, the explorer
// trees, the cost dialog, the dictionary text wizard, the zoom combo and File
// Open, the method trees of the "Objects" tab, the application object's
// start-up, the main frame's close, the repository base and commands, the
// dictionary purge and merge, the printer orientations, the model commands'
// and settings' hosts, the navigation commands and the activity move.
#include <gtest/gtest.h>

#include "modelstudio/diagramkinds/method_trees_install.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/program/program_hosts.h"
#include "modelstudio/program/shell_hosts_install.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/xv_registration.h"
#include "modelstudio/shell/activity_browser.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/dictionary_purge.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/interaction_install.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/method_trees.h"
#include "modelstudio/shell/startup_calls.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace pm::test {
namespace {

// The fixtures from here down take their program from ProgramTest, and the tests begin with
// ASSERT_TRUE(started_). A failed ASSERT leaves the test at once, so no host is asked for when the
// start-up did not succeed.
class ShellHostsTest : public ProgramTest {};

TEST_F(ShellHostsTest, TheProgramInstallsTheExplorerGoToAndDictionaryExchangeHosts) {
  ASSERT_TRUE(started_);
  pm::shell::ModelExplorerHost& explorer = pm::shell::CurrentModelExplorerHost();
  // The pointer form of dynamic_cast answers null on a mismatch, where the reference form would
  // throw. Null here only rules the default out and does not tell which class is installed. A
  // class derived from NoModelExplorer would still match and fail the check, so an installed host
  // has to implement the interface without inheriting from the default.
  EXPECT_EQ(dynamic_cast<pm::shell::NoModelExplorer*>(&explorer), nullptr);
  // The type check says nothing about a window, so the host is also asked whether its explorer is
  // there. This needs the main frame that the start-up made.
  EXPECT_TRUE(explorer.explorerExists()) << "the main frame's docking explorer";
  EXPECT_EQ(dynamic_cast<pm::shell::NoGoToActivityHost*>(&pm::shell::CurrentGoToActivityHost()),
            nullptr);
  pm::shell::FrameExplorerHost& frame = pm::shell::CurrentFrameExplorerHost();
  EXPECT_EQ(dynamic_cast<pm::shell::NoFrameExplorer*>(&frame), nullptr);
  EXPECT_TRUE(frame.exists());
  EXPECT_EQ(dynamic_cast<pm::shell::NoExplorerCommands*>(&pm::shell::CurrentExplorerCommandHost()),
            nullptr);
  EXPECT_EQ(dynamic_cast<pm::dictionaries::NoDictionaryExchange*>(
                &pm::dictionaries::CurrentDictionaryExchangeHost()),
            nullptr);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

class ShellAndDictionaryHostsTest : public ProgramTest {};

TEST_F(ShellAndDictionaryHostsTest, TheProgramInstallsTheExplorerTreesHosts) {
  ASSERT_TRUE(started_);
  pm::shell::ActivityExplorerHost& trees = pm::shell::CurrentActivityExplorerHost();
  // The opposite form of check: the cast must succeed, which names the expected class. It also
  // accepts a class derived from it, so a host that adds window calls on top of the model
  // utilities' behaviour passes.
  EXPECT_NE(dynamic_cast<pm::shell::ModelUtilityActivityExplorer*>(&trees), nullptr)
      << "the model utilities' renames, with the windows' calls over them";
  // The null model is deliberate input: the lookup has to answer -1, its "not found" value,
  // without reading through the pointer.
  EXPECT_EQ(trees.findActidByName(nullptr, "x", 0), -1) << "no model: no activity";
  EXPECT_NE(
      dynamic_cast<pm::shell::ModelUtilityDgrInteraction*>(&pm::shell::CurrentDgrInteractionHost()),
      nullptr)
      << "the diagram tree's renames go to the model utilities";
}

TEST_F(ShellAndDictionaryHostsTest, TheProgramInstallsTheCostDialogAndDictionaryTextHosts) {
  ASSERT_TRUE(started_);
  EXPECT_EQ(
      dynamic_cast<pm::dictionaries::NoCostDialog*>(&pm::dictionaries::CurrentCostDialogHost()),
      nullptr)
      << "the object dictionary's Costs button opens the property pages' dialog";
  // This host belongs to the shell and the one above to the dictionaries. They are held
  // separately, so installing one does not show that the other was installed.
  EXPECT_EQ(dynamic_cast<pm::shell::NoDictionaryText*>(&pm::shell::CurrentDictionaryTextHost()),
            nullptr)
      << "File Export and Import Dictionary run the text wizard";
}

TEST_F(ShellAndDictionaryHostsTest, TheProgramInstallsTheZoomAndFileOpenHosts) {
  ASSERT_TRUE(started_);
  EXPECT_EQ(dynamic_cast<pm::shell::NoDiagramZoom*>(&pm::shell::CurrentDiagramZoomHost()), nullptr)
      << "the zoom combo zooms the active diagram window";
  EXPECT_EQ(dynamic_cast<pm::shell::NoFileOpenWindows*>(&pm::shell::CurrentFileOpenHost()), nullptr)
      << "File Open makes the active window's workspace current";
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Unlike the fixtures above, this one cleans up global model state, because one of its tests
// creates a real model through new_base_model.
class ShellCallHostsTest : public ProgramTest {
 protected:
  // Runs before ProgramTest's destructor, so the models go while the base fixture still exists.
  // The current workspace is cleared first, so that it does not point at a model being freed.
  // free_model's result becomes the new list head, and the loop ends when that is null. Models
  // built as local variables must therefore stay out of this list, or free_model would be called
  // on stack memory.
  ~ShellCallHostsTest() override {
    g_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  }
};

TEST_F(ShellCallHostsTest, TheProgramInstallsTheMethodTreesEditor) {
  ASSERT_TRUE(started_);
  // The interface is the shell's and the class is from diagramkinds, so the cast shows that the
  // two were joined at start-up.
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
  // Value-initialised, so its pointers are null and its numbers zero: a model with no exchange
  // file. It is a local and is not linked into gp_modelhead, so the fixture's destructor does not
  // free it.
  sModel unlinked{};
  EXPECT_TRUE(dictionaries.checkExchangeLink(&unlinked)) << "no exchange file: the window opens";
  // A second host, reached through the dictionaries' own accessor and not through the shell's.
  // Both implementations come from pm::program, but each has to be installed on its own.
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
  // The answer for a blank model is a null pointer, not an empty string, so callers have to test
  // it before using it as text.
  EXPECT_EQ(repository.repositoryModelName(&file), nullptr)
      << "a file model has no repository path";
}

// A drop of a new activity places a box on the current diagram through the
// editor's new box code; the drop's cut state switches diagram numbering on
// once the diagram holds ten boxes, and not again.
TEST_F(ShellCallHostsTest, DropsPlaceBoxesAndFollowTheCutState) {
  ASSERT_TRUE(started_);
  // Leaves the new model in gp_cm, which the next line reads, so the order matters. This model is
  // freed by the fixture's destructor, not by the test.
  new_base_model(1, kMethDfd, 0);
  sModel* m = gp_cm;
  // Globals outlive a test when several run in one process, so the test sets those it depends on
  // itself instead of relying on what an earlier one left.
  g_parentid = g_parentdiagid = -1;
  new_base_diag(m, kDiagDecomposition, 0, kMethDfd);
  // A workspace put together by hand, without a window. Its page, model, dgrs and dgrid must all
  // describe the same diagram, here slot 0 of m. The page can be read only after new_base_diag has
  // made the diagram.
  _sCww ww{};
  ww.page = m->dgrs[0].page;
  ww.model = m;
  ww.dgrs = m->dgrs;
  ww.dgrid = 0;
  // placeBoxAt takes a point and a number but no diagram, so the target reaches it through this
  // global. It has to be set before the drop.
  g_cww = &ww;
  g_activid = -1;
  g_atyp = 0;
  pm::shell::MethodTreeHost& trees = pm::shell::CurrentMethodTreeHost();
  EXPECT_EQ(trees.placeBoxAt(POINT{300, 300}, 250), 0);
  // The box is counted through the model's own diagram, not through ww, which shows that the drop
  // reached the model. The new page starts with no boxes, so one drop makes the count 1.
  EXPECT_EQ(m->dgrs[0].page->ndabs, 1);
  // There is no result to compare: the call only has to return normally while a data flow diagram
  // is current.
  trees.refreshSwimlanePage();  // not a swim-lane diagram: nothing to do

  // Only the count says ten. The page has no box records and dabslots is 0, so code that walked
  // the boxes instead of reading ndabs would find none.
  sPage page{};
  page.ndabs = 10;
  // Two slots, of which only slot 1 is in use, so code that took the first slot instead of
  // following dgrid would meet an empty record. dgrslots must equal the array's length, since
  // loops over the diagrams run up to it.
  sDiagr mine[2]{};
  sModel current{};
  current.dgrs = mine;
  current.dgrslots = 2;
  mine[1].inuse = kDiagInUse;
  mine[1].kind = kDiagDecomposition;
  mine[1].page = &page;
  mine[1].model = &current;
  // As with ww, the parts must agree: dgrid 1 selects mine[1], whose page and model are the same
  // objects that are named here.
  _sCww big{};
  big.page = &page;
  big.model = &current;
  big.dgrs = mine;
  big.dgrid = 1;
  g_cww = &big;
  // The result tells whether the call changed something, not whether numbering is on. With ten
  // boxes and dianumconv 0 the first call sets it to 1 and answers true. The second finds the same
  // ten boxes but dianumconv already 1, and answers false.
  EXPECT_TRUE(trees.updateCutPasteState(&current)) << "ten boxes switch diagram numbering on";
  EXPECT_EQ(current.dianumconv, 1);
  EXPECT_FALSE(trees.updateCutPasteState(&current)) << "already on";
  // big, page, mine and current are locals that end with this function, so the global must let go
  // of them here. The model m stays in the list for the destructor.
  g_cww = nullptr;
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

class ApplicationHostsTest : public ProgramTest {};

TEST_F(ApplicationHostsTest, TheProgramInstallsTheStartupFrameCloseAndRepositoryBaseHosts) {
  ASSERT_TRUE(started_);
  EXPECT_NE(dynamic_cast<pm::program::ProgramStartup*>(&pm::shell::CurrentStartupHost()), nullptr)
      << "the methodologies, drawing hooks and connection dialog of the program";
  EXPECT_NE(
      dynamic_cast<pm::program::ProgramFrameShutdown*>(&pm::shell::CurrentFrameShutdownHost()),
      nullptr)
      << "the reports' and repository's frees at the frame's close";
  EXPECT_FALSE(pm::shell::CurrentFrameShutdownHost().gridDiscardsNcActivate())
      << "no grid list is open";
  pm::shell::RepositoryBaseHost& base = pm::shell::CurrentRepositoryBaseHost();
  // An ASSERT, where the checks above are EXPECTs: the calls below are meant for this class, so a
  // wrong host ends the test here.
  ASSERT_NE(dynamic_cast<RepositoryIntegrationBase*>(&base), nullptr)
      << "the open models' walks over the application object's base";
  // This counts open models, so it holds only as long as no earlier test in the same process
  // leaves a repository model open.
  EXPECT_EQ(base.countRepositoryModels(), 0) << "no model bound to a repository is open";
  EXPECT_FALSE(base.isRepositoryModelOpen(1, 0));
}

TEST_F(ApplicationHostsTest, TheProgramInstallsTheRepositoryCommandPurgeMergeAndPrinterHosts) {
  ASSERT_TRUE(started_);
  pm::shell::RepositoryCommandHost& commands = pm::shell::CurrentRepositoryCommandHost();
  ASSERT_NE(dynamic_cast<pm::repository::RepositoryCommands*>(&commands), nullptr)
      << "the repository integration's commands over the application object's";
  EXPECT_FALSE(commands.isUserAdmin()) << "not connected: no administrator";
  EXPECT_NE(dynamic_cast<pm::dictionaries::DictionaryPurge*>(&pm::shell::CurrentPurgeHost()),
            nullptr)
      << "the purge deletes through the arrow data code and tests arrows with icom_in_use";
  EXPECT_NE(
      dynamic_cast<pm::program::ProgramDictionaryMerge*>(&pm::shell::CurrentDictionaryMergeHost()),
      nullptr)
      << "the merge engine, then the method tree refreshed";
  EXPECT_NE(dynamic_cast<pm::shell::ChainedPrinterOrientations*>(
                &pm::shell::CurrentPrinterOrientationHost()),
            nullptr)
      << "the diagram and report printers keep their orientations";
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

class ModelWindowHostsTest : public ProgramTest {};

TEST_F(ModelWindowHostsTest, TheProgramInstallsEveryPartsHost) {
  ASSERT_TRUE(started_);
  EXPECT_EQ(dynamic_cast<pm::shell::NoMainWindow*>(&pm::shell::CurrentMainWindowHost()), nullptr)
      << "the frame's toolbars and repaint, the diagram windows' invalidation";
  EXPECT_EQ(dynamic_cast<pm::shell::NoBoxDisplay*>(&pm::shell::CurrentBoxDisplayHost()), nullptr)
      << "drawing's box repaint, refit and selection";
  EXPECT_EQ(dynamic_cast<pm::shell::NoArrowEditing*>(&pm::shell::CurrentArrowEditingHost()),
            nullptr)
      << "the arrows' side spreading, box arrow selection and cut state";
  EXPECT_EQ(dynamic_cast<pm::shell::NoNodeTreeLayout*>(&pm::shell::CurrentNodeTreeLayoutHost()),
            nullptr)
      << "the node tree and organization chart layout";
  // The same accessor that the Save As test checks: one host both names stored models and releases
  // their repository objects on closing, so replacing it affects both.
  EXPECT_NE(
      dynamic_cast<pm::repository::RepositoryModels*>(&pm::shell::CurrentModelRepositoryHost()),
      nullptr)
      << "a closing model lets its repository objects go";
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Default is written out by the caller and Host is deduced from the argument, so a call reads
// IsDefault<NoX>(CurrentX()). Host must have a virtual function, or the dynamic_cast does not
// compile.
template <class Default, class Host>
bool IsDefault(Host& host) {
  // Also true for a class derived from Default, so a host that inherits from the default to
  // override a few methods still counts as the default.
  return dynamic_cast<Default*>(&host) != nullptr;
}

class NavigationAndMoveHostsTest : public ProgramTest {};

TEST_F(NavigationAndMoveHostsTest, TheProgramInstallsTheNavigationHosts) {
  ASSERT_TRUE(started_);
  EXPECT_FALSE(IsDefault<pm::shell::NoDiagramOpen>(pm::shell::CurrentDiagramOpenHost()))
      << "a diagram without a window gets one from the model load";
  EXPECT_FALSE(IsDefault<pm::shell::NoChildDiagram>(pm::shell::CurrentChildDiagramHost()))
      << "Go to Child Diagram decomposes the box";
  EXPECT_FALSE(IsDefault<pm::shell::NoNewDiagramDialog>(pm::shell::CurrentNewDiagramDialogHost()))
      << "Add FEO and Add Scenario run the new-diagram dialog";
}

TEST_F(NavigationAndMoveHostsTest, TheProgramInstallsTheActivityMoveHosts) {
  ASSERT_TRUE(started_);
  // A move goes through four separate hosts: confirm, paste, cut and windows. They are checked one
  // by one because a single one left at its default would leave that step of the move without its
  // window part. As EXPECTs, all four are reported in one run.
  EXPECT_FALSE(IsDefault<pm::shell::NoCutPasteConfirm>(pm::shell::CurrentCutPasteConfirmHost()))
      << "a move asks the Confirm Cut and Paste dialog";
  EXPECT_FALSE(IsDefault<pm::shell::NoMovePaste>(pm::shell::CurrentMovePasteHost()))
      << "a move pastes through the editor's new box";
  EXPECT_FALSE(IsDefault<pm::shell::NoMoveCut>(pm::shell::CurrentMoveCutHost()))
      << "a move cuts the source box through the editor";
  EXPECT_FALSE(IsDefault<pm::shell::NoMoveWindows>(pm::shell::CurrentMoveWindowHost()))
      << "a move activates and redraws the diagram windows";
}

}  // namespace
}  // namespace pm::test
