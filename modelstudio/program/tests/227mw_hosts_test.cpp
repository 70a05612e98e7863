// The started program hands the model commands' and the model settings'
// hosts their parts: the main frame's windows, drawing's boxes, the arrow
// editing, the node tree layout of the special diagram kinds and the
// repository's release of a closing model, not the defaults that do nothing.
#include <gtest/gtest.h>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"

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
  EXPECT_NE(
      dynamic_cast<pm::repository::RepositoryModels*>(&pm::shell::CurrentModelRepositoryHost()),
      nullptr)
      << "a closing model lets its repository objects go";
}

}  // namespace
}  // namespace pm::test
