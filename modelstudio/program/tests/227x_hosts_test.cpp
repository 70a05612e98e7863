// The started program hands the shell's and the dictionaries' hosts their
// window parts: the model explorer of the model utilities, of the frame and
// of its menu commands, the box selection of Go To Activity and a
// dictionary window's Import and Export are the program's, not the defaults
// that do nothing.
#include <gtest/gtest.h>

#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/activity_browser.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/main_frame.h"

namespace pm::test {
namespace {

class ShellHostsTest : public ProgramTest {};

TEST_F(ShellHostsTest, TheProgramInstallsTheExplorerGoToAndDictionaryExchangeHosts) {
  ASSERT_TRUE(started_);
  pm::shell::ModelExplorerHost& explorer = pm::shell::CurrentModelExplorerHost();
  EXPECT_EQ(dynamic_cast<pm::shell::NoModelExplorer*>(&explorer), nullptr);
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
