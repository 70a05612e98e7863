// The diagram window's cores reach their window part through the hosts the
// program installs at start-up, not through the cores' defaults.
#include <gtest/gtest.h>

#include "modelstudio/arrows/arrows_install.h"
#include "modelstudio/diagramwin/diagram_pictures_window.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/drawing_calls.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/proppages/release_calls_install.h"
#include "modelstudio/shell/main_frame.h"

namespace pm::test {
namespace {

class DiagramHostsTest : public ProgramTest {};

TEST_F(DiagramHostsTest, TheProgramInstallsTheDiagramWindowHosts) {
  ASSERT_TRUE(started_);
  ASSERT_NE(frame_, nullptr);
  auto* editor =
      dynamic_cast<pm::diagramwin::DiagramEditorHost*>(&pm::diagramwin::CurrentEditorHost());
  ASSERT_NE(editor, nullptr);
  // The end rules see the main frame's tool, not the default pointer.
  frame_->SelectTool(25902);
  ASSERT_EQ(frame_->GetCurrentTool(), 25902u);
  EXPECT_EQ(current_drawing_tool(), 25902u);
  // A hit no methodology object takes runs the frame's object command.
  EXPECT_NE(dynamic_cast<pm::diagramwin::DiagramMouseHost*>(&pm::diagramwin::CurrentMouseHost()),
            nullptr);
  // cancel_edit's clean-up draws through drawing and updates the window.
  EXPECT_NE(dynamic_cast<pm::diagramwin::DiagramEditCleanupHost*>(
                &pm::diagramwin::CurrentEditCleanupHost()),
            nullptr);
  // Drawing switches workspaces and finds lane separators through the
  // arrow code.
  EXPECT_NE(dynamic_cast<pm::arrows::ArrowWorkspaces*>(&pm::drawing::CurrentWorkspaceHost()),
            nullptr);
  // New models take the application's status texts.
  EXPECT_EQ(pm::arrows::CurrentModelEditHost().statusStrings(), &app_.m_statusStrings);
  // The off-page reference dialog uses the dictionary editors' routines.
  EXPECT_NE(
      dynamic_cast<pm::proppages::DictionaryOffPageRefs*>(&pm::arrows::CurrentOffPageRefHost()),
      nullptr);
}

// A saved picture whose file the desktop cannot open: the pictures' host
// launches it and, when that fails, shows the launcher's reason.
TEST_F(DiagramHostsTest, APictureThatCannotBeOpenedShowsTheLaunchersReason) {
  ASSERT_TRUE(started_);
  pm::diagramwin::DiagramPictureFiles pictures;
  const std::string missing = ::testing::TempDir() + "/no-such-picture.jpg";
  EXPECT_FALSE(pictures.openDocument(missing));
  const size_t shown = (*boxes_)->Calls().size();
  pictures.reportOpenError(missing);
  EXPECT_EQ((*boxes_)->Calls().size(), shown + 1);
}

}  // namespace
}  // namespace pm::test
