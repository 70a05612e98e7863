// The started program hands the shell's and the dictionaries' remaining hosts
// their window parts: the explorer trees', the cost dialog, the dictionary
// text wizard, the zoom combo's and File Open's, not the defaults without windows.
#include <gtest/gtest.h>

#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/interaction_install.h"
#include "modelstudio/shell/main_frame.h"

namespace pm::test {
namespace {

// The tests on this fixture check hosts in two ways: a cast to the wanted class must succeed, or a
// cast to the default class must fail. The first breaks when another class is installed, the
// second only when the default or a class derived from it is still there.
class ShellAndDictionaryHostsTest : public ProgramTest {};

TEST_F(ShellAndDictionaryHostsTest, TheProgramInstallsTheExplorerTreesHosts) {
  // A failed start ends the test here, before a host is read.
  ASSERT_TRUE(started_);
  pm::shell::ActivityExplorerHost& trees = pm::shell::CurrentActivityExplorerHost();
  // Names the wanted class, so a different host fails even if it is not a default; a class derived
  // from ModelUtilityActivityExplorer still passes.
  EXPECT_NE(dynamic_cast<pm::shell::ModelUtilityActivityExplorer*>(&trees), nullptr)
      << "the model utilities' renames, with the windows' calls over them";
  // Asks the installed host itself through the reference taken above: with a null model the search
  // for "x" must answer -1 and not touch a model.
  EXPECT_EQ(trees.findActidByName(nullptr, "x", 0), -1) << "no model: no activity";
  EXPECT_NE(
      dynamic_cast<pm::shell::ModelUtilityDgrInteraction*>(&pm::shell::CurrentDgrInteractionHost()),
      nullptr)
      << "the diagram tree's renames go to the model utilities";
}

TEST_F(ShellAndDictionaryHostsTest, TheProgramInstallsTheCostDialogAndDictionaryTextHosts) {
  ASSERT_TRUE(started_);
  // Only the default is ruled out here, so replacing the dialog's host with another real one keeps
  // this test passing.
  EXPECT_EQ(
      dynamic_cast<pm::dictionaries::NoCostDialog*>(&pm::dictionaries::CurrentCostDialogHost()),
      nullptr)
      << "the object dictionary's Costs button opens the property pages' dialog";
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
