// The shared library as its hosts see it: the exports are found by their
// plain names, and KwBrowse over the library's own state.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/core/dynlib.h"
#include "reports/reportnav/reportnav.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace {

TEST(ReportNavLibraryTest, TheSevenExportsHaveTheirPlainNames) {
  // The program module finds the symbols of the libraries it was linked with.
  const HMODULE library = GetModuleHandle(nullptr);
  ASSERT_NE(library, nullptr) << pm::platform::LastLoadError();
  for (const char* name :
       {"KwBrowseInitDll", "KwBrowse", "KwBrowseClearDll", "KwBrowseExecuteReport",
        "KwBrowseActivateWindow", "KwBrowseFilterMsg", "KwBrowseProcessIdle"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(GetProcAddress(library, name), nullptr) << pm::platform::LastLoadError();
  }
}

TEST(ReportNavLibraryTest, KwBrowseOpensTheFrameAndClearDllClosesIt) {
  // The browser keeps its folder script in its data folder: a scratch one, so
  // nothing is left in the test's working folder.
  std::random_device random;
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() /
      ("reportnav-library-" + std::to_string(random()) + "-" + std::to_string(random()));
  ASSERT_TRUE(std::filesystem::create_directory(data));
  KwBrowseInitDll(nullptr);
  // The library's own frame opens (no repository: the default session).
  EXPECT_EQ(KwBrowse(nullptr, nullptr, nullptr, nullptr, 0, 0x10, data.c_str()), 1);
  EXPECT_EQ(KwBrowseExecuteReport("x"), 0);  // no report of that path
  EXPECT_EQ(KwBrowseFilterMsg(nullptr), 0);
  KwBrowseClearDll();
  EXPECT_EQ(KwBrowseExecuteReport("x"), 0);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
