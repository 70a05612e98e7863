// The started program hands the explorer trees their host: the model
// utilities' renames with the diagram windows, drawing and the dictionaries
// behind the rest, not the default without windows.
#include <gtest/gtest.h>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/interaction_install.h"

namespace pm::test {
namespace {

class ShellTreeHostsTest : public ProgramTest {};

TEST_F(ShellTreeHostsTest, TheProgramInstallsTheExplorerTreesHosts) {
  ASSERT_TRUE(started_);
  pm::shell::ActivityExplorerHost& trees = pm::shell::CurrentActivityExplorerHost();
  EXPECT_NE(dynamic_cast<pm::shell::ModelUtilityActivityExplorer*>(&trees), nullptr)
      << "the model utilities' renames, with the windows' calls over them";
  EXPECT_EQ(trees.findActidByName(nullptr, "x", 0), -1) << "no model: no activity";
  EXPECT_NE(dynamic_cast<pm::shell::ModelUtilityDgrInteraction*>(
                &pm::shell::CurrentDgrInteractionHost()),
            nullptr)
      << "the diagram tree's renames go to the model utilities";
}

}  // namespace
}  // namespace pm::test
