// The program's drawing install fills the activity tree's IDEF3 numbers
// with the box's unit-of-work number and keeps the tree's other calls.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "modelstudio/drawing/drawing_window_install.h"
#include "modelstudio/shell/activity_explorer.h"

namespace {

class DrawingWindowInstallTest : public pm::test::DrawingTest {
 protected:
  ~DrawingWindowInstallTest() override { pm::shell::SetActivityExplorerCalls({}); }
};

TEST_F(DrawingWindowInstallTest, ActivityTreeGetsUnitOfWorkNumbersAndKeepsItsOtherCalls) {
  pm::shell::ActivityExplorerCalls calls;
  calls.unhiliteSelection = [] {};
  pm::shell::SetActivityExplorerCalls(calls);
  pm::drawing::InstallDrawing();
  const auto& now = pm::shell::CurrentActivityExplorerCalls();
  EXPECT_EQ(now.unhiliteSelection, calls.unhiliteSelection);
  ASSERT_NE(now.idef3ActNo, nullptr);
  pm::test::HandDiagram d;
  d.Box(10, 10, 50, 50).boxnum = 1;
  d.Box(60, 10, 90, 50).boxnum = 7;
  d.model.dgrs[0].meth = kMethIdef3;
  char* text = now.idef3ActNo(&d.model, 0, 1);  // (model, diagram, box)
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), "7");
  farzfree(text);
}

}  // namespace
