// The started program hands the shell's hosts their window parts: the model
// explorer of the model utilities and of the frame's commands and the box
// selection of Go To Activity are the main frame's, not the defaults that do
// nothing.
#include <gtest/gtest.h>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/activity_browser.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/main_frame.h"

namespace pm::test {
namespace {

class ShellHostsTest : public ProgramTest {};

TEST_F(ShellHostsTest, TheProgramInstallsTheExplorerAndGoToHosts) {
  ASSERT_TRUE(started_);
  pm::shell::ModelExplorerHost& explorer = pm::shell::CurrentModelExplorerHost();
  EXPECT_EQ(dynamic_cast<pm::shell::NoModelExplorer*>(&explorer), nullptr);
  EXPECT_TRUE(explorer.explorerExists()) << "the main frame's docking explorer";
  EXPECT_EQ(dynamic_cast<pm::shell::NoGoToActivityHost*>(&pm::shell::CurrentGoToActivityHost()),
            nullptr);
  pm::shell::FrameExplorerHost& frame = pm::shell::CurrentFrameExplorerHost();
  EXPECT_EQ(dynamic_cast<pm::shell::NoFrameExplorer*>(&frame), nullptr);
  EXPECT_TRUE(frame.exists());
}

}  // namespace
}  // namespace pm::test
