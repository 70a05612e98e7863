// The hosts the web page export target's parts hand over when the
// library's installers run: the export dialog and the pages' style table.
#include <gtest/gtest.h>

#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/target/core/web_target.h"
#include "reports/reportnav/web/target/web_page_export_dialog.h"

namespace {

using namespace pm::reportnav::web;

TEST(WebTargetHostsTest, TheDialogAndTheStyleTableAreTheParts) {
  InstallWebTarget();
  InstallWebTargetWindows();
  EXPECT_EQ(dynamic_cast<NoWebTargetWindows*>(&WebTargetWindows()), nullptr);
  EXPECT_EQ(dynamic_cast<NoExportStyles*>(&ExportStyles()), nullptr);
}

}  // namespace
