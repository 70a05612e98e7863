// The started program hands drawing's cores their window parts' hosts, not
// the defaults that answer without windows.
#include <gtest/gtest.h>

#include "modelstudio/drawing/drawing_feedback.h"
#include "modelstudio/program/tests/started_program.h"

namespace pm::test {
namespace {

template <class Installed, class Host>
bool Is(Host& host) {
  return dynamic_cast<Installed*>(&host) != nullptr;
}

class DrawingHostsTest : public ProgramTest {};

TEST_F(DrawingHostsTest, TheProgramInstallsDrawingsHosts) {
  ASSERT_TRUE(started_);
  EXPECT_TRUE(Is<pm::drawing::DrawingFeedback>(pm::drawing::CurrentFeedbackHost()));
}

}  // namespace
}  // namespace pm::test
