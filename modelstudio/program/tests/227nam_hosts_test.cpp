// The started program hands the navigation commands and the activity move
// their window parts' hosts, not the defaults that answer without windows.
#include <gtest/gtest.h>

#include "modelstudio/program/tests/started_program.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/core/diagram_navigation.h"

namespace pm::test {
namespace {

// Casts the host's address because the pointer form of dynamic_cast gives null on a mismatch,
// where the reference form would throw. Default stands first so that callers name it alone and
// Host is deduced from the argument. A class derived from Default counts as the default too.
template <class Default, class Host>
bool IsDefault(Host& host) {
  return dynamic_cast<Default*>(&host) != nullptr;
}

class NavigationAndMoveHostsTest : public ProgramTest {};

TEST_F(NavigationAndMoveHostsTest, TheProgramInstallsTheNavigationHosts) {
  ASSERT_TRUE(started_);
  // This passes for whatever host is neither NoDiagramOpen nor derived from it, so it does not pin
  // down which class was installed.
  EXPECT_FALSE(IsDefault<pm::shell::NoDiagramOpen>(pm::shell::CurrentDiagramOpenHost()))
      << "a diagram without a window gets one from the model load";
  EXPECT_FALSE(IsDefault<pm::shell::NoChildDiagram>(pm::shell::CurrentChildDiagramHost()))
      << "Go to Child Diagram decomposes the box";
  EXPECT_FALSE(IsDefault<pm::shell::NoNewDiagramDialog>(pm::shell::CurrentNewDiagramDialogHost()))
      << "Add FEO and Add Scenario run the new-diagram dialog";
}

TEST_F(NavigationAndMoveHostsTest, TheProgramInstallsTheActivityMoveHosts) {
  ASSERT_TRUE(started_);
  // These are EXPECTs, so one host left at its default fails the test without hiding the results
  // for the other three.
  EXPECT_FALSE(IsDefault<pm::shell::NoCutPasteConfirm>(pm::shell::CurrentCutPasteConfirmHost()))
      << "a move asks the Confirm Cut and Paste dialog";
  EXPECT_FALSE(IsDefault<pm::shell::NoMovePaste>(pm::shell::CurrentMovePasteHost()))
      << "a move pastes through the editor's new box";
  EXPECT_FALSE(IsDefault<pm::shell::NoMoveCut>(pm::shell::CurrentMoveCutHost()))
      << "a move cuts the source box through the editor";
  EXPECT_FALSE(IsDefault<pm::shell::NoMoveWindows>(pm::shell::CurrentMoveWindowHost()))
      << "a move activates and redraws the diagram windows";
}

}  // namespace
}  // namespace pm::test
