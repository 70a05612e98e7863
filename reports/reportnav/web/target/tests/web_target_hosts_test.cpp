// The hosts the web page export target's parts hand over when their
// libraries load: the export dialog and the pages' style table.
#include <gtest/gtest.h>

#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace {

using namespace pm::reportnav::web;

TEST(WebTargetHostsTest, TheDialogAndTheStyleTableAreTheParts) {
  EXPECT_EQ(dynamic_cast<NoWebTargetWindows*>(&WebTargetWindows()), nullptr);
  EXPECT_EQ(dynamic_cast<NoExportStyles*>(&ExportStyles()), nullptr);
}

}  // namespace
