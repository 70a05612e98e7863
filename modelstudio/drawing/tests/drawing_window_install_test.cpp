// Drawing's window install: the IDEF3 number of a box, as the activity tree
// shows it (the box's unit-of-work number), and the hosts it hands over.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/drawing/drawing_feedback.h"
#include "modelstudio/drawing/drawing_window_install.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"

namespace {

class DrawingWindowInstallTest : public pm::test::DrawingTest {
 protected:
  ~DrawingWindowInstallTest() override {
    pm::shell::SetDrawingQueryHost(nullptr);
    pm::drawing::SetFeedbackHost(nullptr);
    pm::drawing::SetDiagramPrintHost(nullptr);
    pm::shell::SetDefaultPrinterQuery(nullptr);
    pm::shell::SetPrinterOrientationHost(nullptr);
  }
};

TEST_F(DrawingWindowInstallTest, ActivityTreeGetsUnitOfWorkNumbers) {
  pm::drawing::InstallDrawing();
  pm::test::HandDiagram d;
  d.Box(10, 10, 50, 50).boxnum = 1;
  d.Box(60, 10, 90, 50).boxnum = 7;
  d.model.dgrs[0].meth = kMethIdef3;
  char* text = pm::drawing::Idef3ActNo(&d.model, 0, 1);  // (model, diagram, box)
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), "7");
  farzfree(text);
}

// The install hands the core the window part's hosts: the feedback (the
// tool cursor, the arrow ends of a refitted box, the joined links'
// highlight) and the print job's abort dialog; and the shell's Edit
// updates the drawing's selection and paste queries.
TEST_F(DrawingWindowInstallTest, InstallHandsOverTheFeedbackAndPrintHosts) {
  using namespace pm::drawing;
  ASSERT_EQ(dynamic_cast<DrawingFeedback*>(&CurrentFeedbackHost()), nullptr);
  ASSERT_EQ(dynamic_cast<DiagramPrintingWindows*>(&CurrentDiagramPrintHost()), nullptr);
  InstallDrawing();
  EXPECT_NE(dynamic_cast<DrawingFeedback*>(&CurrentFeedbackHost()), nullptr);
  EXPECT_NE(dynamic_cast<DiagramPrintingWindows*>(&CurrentDiagramPrintHost()), nullptr);
  EXPECT_EQ(dynamic_cast<pm::shell::NoDrawingQueries*>(&pm::shell::CurrentDrawingQueryHost()),
            nullptr);
}

}  // namespace
