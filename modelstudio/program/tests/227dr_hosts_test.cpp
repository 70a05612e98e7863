// The started program hands the drawing and arrow cores their window parts'
// hosts, not the defaults that answer without windows.
#include <gtest/gtest.h>

#include "modelstudio/arrows/arrows_upkeep.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/drawing/drawing_feedback.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/program/program_hosts.h"
#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/proppages/ent_att_editor_dlg.h"

namespace pm::test {
namespace {

// Casting the address rather than the reference makes a mismatch yield null, so the check fails
// normally instead of throwing std::bad_cast. A class derived from Installed also passes.
template <class Installed, class Host>
bool Is(Host& host) {
  return dynamic_cast<Installed*>(&host) != nullptr;
}

class DrawingAndArrowHostsTest : public ProgramTest {};

// The assertion ends the test if the program did not start, since the hosts would then mean
// nothing. The expectations after it are independent, so one run reports every wrong host. A
// failure can also mean that a later installer replaced the expected host.
TEST_F(DrawingAndArrowHostsTest, TheProgramInstallsTheDrawingAndArrowHosts) {
  ASSERT_TRUE(started_);
  EXPECT_TRUE(Is<pm::drawing::DrawingFeedback>(pm::drawing::CurrentFeedbackHost()));
  EXPECT_TRUE(Is<pm::drawing::DiagramPrintingWindows>(pm::drawing::CurrentDiagramPrintHost()));
  EXPECT_TRUE(Is<pm::program::PrintedDiagramExtras>(pm::drawing::CurrentPrintedPagesHost()));
  EXPECT_TRUE(Is<pm::exchange::RolledUpBoxFigures>(pm::drawing::CurrentBoxFiguresHost()));
  EXPECT_TRUE(Is<pm::drawing::DrawnBoxRepaint>(pm::drawing::CurrentBoxRepaintHost()));
  EXPECT_TRUE(Is<pm::arrows::ArrowsUpkeep>(pm::arrows::CurrentUpkeepHost()));
  EXPECT_TRUE(Is<pm::proppages::EntityAttributeEditing>(pm::arrows::CurrentArrowDataWindowHost()));
}

}  // namespace
}  // namespace pm::test
