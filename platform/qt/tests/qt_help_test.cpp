// The help service: pages of the help folder by context, the message when
// there is none, and every call recorded.
#include "platform/qt/qt_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/testing/test_env.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {
namespace fs = std::filesystem;

// Checks a help service that maps a help call to an HTML page in a folder, then opens the page
// through a callback or shows a message box instead. SetUp writes four names' worth of setup in a
// temporary folder, three small pages in all, and builds the service with a callback that answers
// openWorks, so a test can make opening fail. One test compares PageFor over a table of calls; the
// others go through WinHelp or Show and read the recorded calls, opened pages and boxes.
class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::path(pm::test::TempDir()) / "help";
    fs::create_directories(root / "XVIEW");
    std::ofstream(root / "XVIEW" / "42.html") << "<p>42</p>";
    std::ofstream(root / "7.html") << "<p>7</p>";
    std::ofstream(root / "index.html") << "<p>index</p>";
    help =
        std::make_shared<QtHelp>(root.string(), [this](const std::string&) { return openWorks; });
  }
  fs::path root;
  bool openWorks = true;
  std::shared_ptr<QtHelp> help;
  ScopedService<ScriptedMessageBox> box;
};

}  // namespace

TEST_F(HelpTest, ContextsFindTheirPageInTheFilesFolderThenTheRoot) {
  struct Case {
    const char* name;
    const char* file;
    UINT command;
    ULONG_PTR data;
    fs::path page;  // empty: none
  };
  // The sub-folder is the file name without its folders, extension and ">" suffix, and the root is
  // tried second: XVIEW.HLP with 7 has no XVIEW/7.html and so lands on 7.html.
  const Case cases[] = {
      {"the file's folder", "C:\\PROG\\XVIEW.HLP", HELP_CONTEXT, 42, root / "XVIEW" / "42.html"},
      {"a window suffix", "XVIEW.HLP>main", HELP_CONTEXT, 42, root / "XVIEW" / "42.html"},
      {"the root folder", "XVIEW.HLP", HELP_CONTEXT, 7, root / "7.html"},
      {"no page", "XVIEW.HLP", HELP_CONTEXT, 8, {}},
      {"contents", "XVIEW.HLP", HELP_CONTENTS, 0, root / "index.html"},
      {"finder", "", HELP_FINDER, 0, root / "index.html"},
      {"a file name that climbs", "..\\..\\XVIEW.HLP", HELP_CONTEXT, 42,
       root / "XVIEW" / "42.html"},
      {"climbing stripped of dots", "../7", HELP_CONTEXT, 7, root / "7.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpCall call{nullptr, c.file, c.command, c.data};
    EXPECT_EQ(help->PageFor(call), c.page.empty() ? std::string() : c.page.string());
  }
}

TEST_F(HelpTest, WinHelpOpensThePageOrSaysNoHelpAndRecordsEitherWay) {
  // Puts the fixture's service in place for this scope, so the free WinHelp calls below reach it.
  ScopedService<HelpService> installed(help);
  EXPECT_TRUE(WinHelp(nullptr, "XVIEW.HLP", HELP_CONTEXT, pm::platform::HelpIdOfNumber(42)));
  EXPECT_FALSE(WinHelp(nullptr, "XVIEW.HLP", HELP_CONTEXT, pm::platform::HelpIdOfNumber(99)));
  EXPECT_TRUE(WinHelp(nullptr, "XVIEW.HLP", HELP_QUIT, pm::platform::kNoHelp));
  openWorks = false;  // no browser: as if there were no page
  EXPECT_FALSE(WinHelp(nullptr, "XVIEW.HLP", HELP_CONTEXT, pm::platform::HelpIdOfNumber(7)));
  // All four calls are recorded, the quit and the failures included, but only the first counts as
  // opened; the failed contexts 99 and 7 give the two boxes.
  ASSERT_EQ(help->Calls().size(), 4u);
  EXPECT_EQ(help->Calls()[1].data, 99u);
  EXPECT_EQ(help->Calls()[1].answer, FALSE);
  EXPECT_EQ(help->Opened(), std::vector<std::string>{(root / "XVIEW" / "42.html").string()});
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, kNoHelpText);
  EXPECT_EQ(box->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(HelpTest, WithoutAFolderEveryContextSaysNoHelp) {
  QtHelp none;
  EXPECT_FALSE(none.Show(HelpCall{nullptr, "XVIEW.HLP", HELP_CONTEXT, 42}));
  EXPECT_EQ(box->Calls().size(), 1u);
  EXPECT_TRUE(none.Opened().empty());
}
