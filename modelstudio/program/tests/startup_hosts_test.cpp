// The started program's start-up host is its own layer over the repository
// integration's and the arrows' layers, each installed once by its
// library's installer (the drawing hooks, then the arrows' swim-lane hooks,
// then the repository's model block hooks), and it hands the drawing and
// arrow cores their window parts' hosts, not the defaults that answer
// without windows.
#include <gtest/gtest.h>

#include "modelstudio/arrows/arrows_upkeep.h"
#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/program/drawing_hosts_install.h"
#include "modelstudio/program/program_hosts.h"
#include "modelstudio/program/shell_hosts_install.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/proppages/ent_att_editor_dlg.h"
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

namespace pm::test {
namespace {

template <class Installed, class Host>
bool Is(Host& host) {
  return dynamic_cast<Installed*>(&host) != nullptr;
}

class DrawingAndArrowHostsTest : public ProgramTest {};

TEST_F(DrawingAndArrowHostsTest, TheProgramInstallsTheDrawingAndArrowHosts) {
  ASSERT_TRUE(started_);
  EXPECT_TRUE(Is<pm::program::DrawingFeedback>(pm::drawing::CurrentFeedbackHost()));
  EXPECT_TRUE(Is<pm::drawing::DiagramPrintingWindows>(pm::drawing::CurrentDiagramPrintHost()));
  EXPECT_TRUE(Is<pm::program::PrintedDiagramExtras>(pm::drawing::CurrentPrintedPagesHost()));
  EXPECT_TRUE(Is<pm::exchange::RolledUpBoxFigures>(pm::drawing::CurrentBoxFiguresHost()));
  EXPECT_TRUE(Is<pm::drawing::DrawnBoxRepaint>(pm::drawing::CurrentBoxRepaintHost()));
  EXPECT_TRUE(Is<pm::arrows::ArrowsUpkeep>(pm::arrows::CurrentUpkeepHost()));
  EXPECT_TRUE(Is<pm::proppages::EntityAttributeEditing>(pm::arrows::CurrentArrowDataWindowHost()));
}

}  // namespace
}  // namespace pm::test
