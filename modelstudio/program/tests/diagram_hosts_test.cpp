// The diagram window's cores reach their window part through the hosts the
// program installs at start-up, not through the cores' defaults: the copy of
// a diagram page is the model files', the painted box rectangle drawing's,
// the deletion's rebinding and method tree are the windows', and each
// subsystem answers the window commands it opens.
#include <gtest/gtest.h>

#include <QApplication>

#include <typeinfo>

#include "modelstudio/arrows/arrows_install.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/diagramwin/diagram_pictures_window.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/drawing_calls.h"
#include "modelstudio/diagramwin/editing_install.h"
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
  frame_->SelectTool(pm::uiresources::kCmdArrowTool);
  ASSERT_EQ(NumberOf(frame_->GetCurrentTool()), 25902u);
  EXPECT_EQ(NumberOf(current_drawing_tool()), 25902u);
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

namespace pm::test {
namespace {

class DiagramWindowHostsTest : public ProgramTest {};

TEST_F(DiagramWindowHostsTest, TheProgramInstallsTheDiagramWindowsCopyingHost) {
  ASSERT_TRUE(started_);
  pm::diagramwin::DiagramWindowHost& window = pm::diagramwin::CurrentDiagramWindowHost();
  EXPECT_NE(dynamic_cast<pm::diagramwin::EditorDiagramWindows*>(&window), nullptr)
      << "drawing's box rectangle";
  EXPECT_NE(dynamic_cast<pm::diagramwin::ExplorerDeletionWindows*>(
                &pm::diagramwin::CurrentDeletionHost()),
            nullptr);
  // The model files' copy of the context page of a new model is a new entry.
  frame_->CreateNewModel("Copied");
  QApplication::processEvents();
  sModel* m = gp_cm;
  ASSERT_NE(m, nullptr);
  ASSERT_NE(gp_cww, nullptr);
  const int source = gp_cww->dgrid;
  const int copy = window.copyDiagram(m, source, "Copy");
  ASSERT_GE(copy, 0);
  EXPECT_NE(copy, source);
  EXPECT_NE(m->dgrs[copy].page, m->dgrs[source].page);
  EXPECT_EQ(window.copyDiagram(m, -1, "Copy"), -1) << "no such page";
}

TEST_F(DiagramWindowHostsTest, EverySubsystemAnswersTheWindowCommandsItOpens) {
  ASSERT_TRUE(started_);
  namespace dw = pm::diagramwin;
  EXPECT_EQ(dynamic_cast<dw::NoDataUsageDialog*>(&dw::CurrentDataUsageDialogHost()), nullptr);
  EXPECT_EQ(dynamic_cast<dw::NoBoxCountDialog*>(&dw::CurrentBoxCountDialogHost()), nullptr);
  EXPECT_EQ(dynamic_cast<dw::NoDictionaryEditors*>(&dw::CurrentDictionaryEditorHost()), nullptr);
  EXPECT_EQ(dynamic_cast<dw::NoCostCenterEditor*>(&dw::CurrentCostCenterEditorHost()), nullptr);
  EXPECT_EQ(dynamic_cast<dw::NoArrowDataEditor*>(&dw::CurrentArrowDataEditorHost()), nullptr);
  EXPECT_EQ(dynamic_cast<dw::NoDiagramWizards*>(&dw::CurrentDiagramWizardHost()), nullptr);
  EXPECT_EQ(dynamic_cast<dw::NoChartCommands*>(&dw::CurrentChartCommandHost()), nullptr);
  EXPECT_EQ(dynamic_cast<dw::NoModelCommands*>(&dw::CurrentModelCommandHost()), nullptr);
  // The release's chart move and border dialogs are the property pages'.
  EXPECT_EQ(dynamic_cast<dw::NoCompletionDialogs*>(&dw::CurrentCompletionHost()), nullptr);
  // The release's dialogs are the window part's, the new text block the
  // methodology objects'.
  dw::ReleaseHost& release = dw::CurrentReleaseHost();
  EXPECT_NE(typeid(release), typeid(dw::DefaultReleaseHost));
  EXPECT_EQ(dynamic_cast<dw::NoTextBlocks*>(&dw::CurrentTextBlockHost()), nullptr);
  // The designer reports' diagram selection and names are the window's, the
  // output type the designer's.
  dw::ReportDiagramHost& reports = dw::CurrentReportDiagramHost();
  EXPECT_NE(typeid(reports), typeid(dw::DefaultReportDiagrams));
  EXPECT_EQ(dynamic_cast<dw::TextReportOutput*>(&dw::CurrentReportOutputHost()), nullptr);
}

}  // namespace
}  // namespace pm::test
