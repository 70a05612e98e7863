// The started program hands the navigation commands and the activity move
// their window parts' hosts, not the defaults that answer without windows.
#include <gtest/gtest.h>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/core/diagram_navigation.h"

namespace pm::test {
namespace {

template <class Default, class Host>
bool IsDefault(Host& host) {
  return dynamic_cast<Default*>(&host) != nullptr;
}

class NavigationAndMoveHostsTest : public ProgramTest {};

TEST_F(NavigationAndMoveHostsTest, TheProgramInstallsTheNavigationHosts) {
  ASSERT_TRUE(started_);
  EXPECT_FALSE(IsDefault<pm::shell::NoDiagramOpen>(pm::shell::CurrentDiagramOpenHost()))
      << "a diagram without a window gets one from the model load";
  EXPECT_FALSE(IsDefault<pm::shell::NoChildDiagram>(pm::shell::CurrentChildDiagramHost()))
      << "Go to Child Diagram decomposes the box";
  EXPECT_FALSE(
      IsDefault<pm::shell::NoNewDiagramDialog>(pm::shell::CurrentNewDiagramDialogHost()))
      << "Add FEO and Add Scenario run the new-diagram dialog";
}

}  // namespace
}  // namespace pm::test
