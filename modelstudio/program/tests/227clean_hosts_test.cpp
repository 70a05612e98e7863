// The started program's start-up host is its own layer over the repository
// integration's and the arrows' layers, each installed once by its
// library's installer: the start-up fills the drawing hooks, then the
// arrows' swim-lane hooks, then the repository's model block hooks.
#include <gtest/gtest.h>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/program/shell_hosts_install.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/startup_calls.h"
#include "procdata/geometry/hooks.h"

namespace pm::test {
namespace {

class StartupLayersTest : public ProgramTest {};

TEST_F(StartupLayersTest, TheProgramsStartupRunsTheArrowsAndRepositoryLayersBelowIt) {
  ASSERT_TRUE(started_);
  EXPECT_NE(dynamic_cast<pm::program::ProgramStartup*>(&pm::shell::CurrentStartupHost()), nullptr);
  const pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
  EXPECT_EQ(hooks.del_swimlane, &pm::arrows::del_swimlane) << "the arrows' layer";
  EXPECT_EQ(hooks.update_swimlane_locs, &pm::arrows::update_swimlane_locs);
  EXPECT_NE(hooks.utilmoddata_qnblk1, &dummy_utilmoddata_qnblk1) << "the repository's layer";
  EXPECT_NE(hooks.utilutils_qnblk1, &dummy_utilutils_qnblk1);
}

}  // namespace
}  // namespace pm::test
