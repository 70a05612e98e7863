// The hosts the web dialogs' part hands over when its library loads: each
// one is the part's own, not the empty default, and handing one over
// leaves the others as they were.
#include <gtest/gtest.h>

#include <string>

#include "reports/reportnav/shell/core/web_commands.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/dialogs/web_dialogs_install.h"

namespace {

using namespace pm::reportnav;

TEST(WebHostsTest, EachPartHandsOverItsHostWhenTheLibraryLoads) {
  EXPECT_EQ(dynamic_cast<NoWebCommands*>(&WebCommands()), nullptr);
  EXPECT_EQ(dynamic_cast<web::NoWebPageDialogs*>(&web::WebDialogs()), nullptr);
}

// The style table and the page dialogs are two hosts: handing over the
// dialogs leaves the style table the target gave, and the other way round.
TEST(WebHostsTest, InstallingTheDialogsKeepsTheStyleTable) {
  struct OneStyle final : web::ExportStyleHost {
    bool exportStyleText(const std::string& label, std::string& text) override {
      text = "Bold";
      return label == "Heading";
    }
  } styles;
  web::ExportStyleHost* const before = web::SetExportStyleHost(&styles);
  web::InstallWebDialogs();
  std::string text;
  EXPECT_TRUE(web::ExportStyles().exportStyleText("Heading", text));
  EXPECT_EQ(text, "Bold");
  EXPECT_EQ(dynamic_cast<web::NoWebPageDialogs*>(&web::WebDialogs()), nullptr);
  web::SetExportStyleHost(before);
}

}  // namespace
