// The Links dialog's rows and properties over a page on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/testing/test_env.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/web/core/web_page.h"
#include "reports/reportnav/web/dialogs/core/link_choices.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::web;
namespace fs = std::filesystem;

class LinkChoicesTest : public ::testing::Test {
 protected:
  std::unique_ptr<CWebPage> Load(const std::string& body) {
    const fs::path folder = fs::path(pm::test::TempDir()) / "site";
    fs::create_directories(folder);
    std::ofstream(folder / "there.htm") << "<HTML></HTML>";
    const fs::path path = folder / "page.htm";
    std::ofstream(path, std::ios::binary) << "<HTML><BODY>" << body << "</BODY></HTML>";
    return std::unique_ptr<CWebPage>(CWebPage::LoadFromFile(path.c_str(), true));
  }
};

TEST_F(LinkChoicesTest, RowsAndPropertiesOfEachKindOfLink) {
  auto resolved = Load("<A NAME=\"top\">t</A><A HREF=\"#top\">up</A><A HREF=\"there.htm\">x</A>");
  ASSERT_NE(resolved, nullptr);
  CLinkChoices all(*resolved);
  all.Fill(false);
  EXPECT_TRUE(all.Rows().empty());
  all.Fill(true);
  EXPECT_EQ(all.Rows().size(), 2u);

  auto page = Load(
      "<A HREF=\"#nowhere\">a</A><A HREF=\"mailto:ann@example.com\">m</A>"
      "<IMG SRC=\"missing.gif\"><A HREF=\"there.htm\">ok</A>");
  ASSERT_NE(page, nullptr);
  CLinkChoices c(*page);
  c.Fill(true);
  ASSERT_EQ(c.Rows().size(), 4u);
  EXPECT_NE(c.Rows()[0].text.find("   HREF = \"#nowhere\""), std::string::npos) << c.Rows()[0].text;
  c.Fill(false);
  ASSERT_EQ(c.Rows().size(), 2u);
  struct Expect {
    int row;
    const char* type;
    const char* status;  // null: no status line
  };
  c.Fill(true);
  for (const Expect& e :
       {Expect{0, "Anchor Id", "The anchor identifier was not found"},
        Expect{1, "Full URL", nullptr}, Expect{2, "Relative", "The file does not exist"},
        Expect{3, "Relative", nullptr}}) {
    const auto props = c.Properties(c.Rows()[static_cast<size_t>(e.row)].element);
    ASSERT_GE(props.size(), 2u);
    EXPECT_EQ(props[0].label, "URL");
    EXPECT_EQ(props[1].label, "Type");
    EXPECT_EQ(props[1].value, e.type) << e.row;
    const bool hasStatus = props.back().id == 9;
    EXPECT_EQ(hasStatus, e.status != nullptr) << e.row;
    if (e.status != nullptr && hasStatus) {
      EXPECT_EQ(props.back().value, e.status);
      EXPECT_TRUE(props.back().red);
    }
  }
  EXPECT_EQ(c.IndexOfElement(c.Rows()[2].element), 2);
  EXPECT_EQ(c.IndexOfElement(nullptr), -1);
  WORD action = 0;
  std::string text;
  EXPECT_FALSE(c.GetDisposition(c.Rows()[0].element, action, text));
  c.SetDisposition(c.Rows()[0].element, 4, "new.htm");
  EXPECT_TRUE(c.GetDisposition(c.Rows()[0].element, action, text));
  EXPECT_EQ(action, 4);
  EXPECT_EQ(text, "new.htm");

  // The stored position: two numbers move, a third decides "All".
  BrowserApp().InitInstance();
  BrowserApp().SetDataFolder(pm::test::TempDir().string());
  POINT at{};
  bool on = false;
  for (const auto& [stored, moves, all] : std::vector<std::tuple<const char*, bool, bool>>{
           {"", false, true}, {"5", false, true}, {"5,6", true, true}, {"5,6,0", true, false}}) {
    BrowserApp().WriteProfileString(kLinkDialogPositionKey, stored);
    EXPECT_EQ(CLinkChoices::ReadPosition(at, on), moves) << stored;
    EXPECT_EQ(on, all) << stored;
  }
  CLinkChoices::StorePosition(POINT{10, 20}, false);
  EXPECT_EQ(BrowserApp().GetProfileString(kLinkDialogPositionKey), "10,20,0");
}

}  // namespace
