// Drawing's window install: the IDEF3 number of a box, as the activity tree
// shows it (the box's unit-of-work number), and the print host it hands over.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/drawing/drawing_window_install.h"

namespace {

class DrawingWindowInstallTest : public pm::test::DrawingTest {
 protected:
  ~DrawingWindowInstallTest() override { pm::drawing::SetDiagramPrintHost(nullptr); }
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

// The install hands the core the print job's abort dialog.
TEST_F(DrawingWindowInstallTest, InstallHandsOverThePrintHost) {
  using namespace pm::drawing;
  ASSERT_EQ(dynamic_cast<DiagramPrintingWindows*>(&CurrentDiagramPrintHost()), nullptr);
  InstallDrawing();
  EXPECT_NE(dynamic_cast<DiagramPrintingWindows*>(&CurrentDiagramPrintHost()), nullptr);
}

}  // namespace
