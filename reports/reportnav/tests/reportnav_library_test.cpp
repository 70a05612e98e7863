// The shared library as its hosts see it: the exports are found by their
// plain names, and KwBrowse over the library's own state.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "reports/reportnav/reportnav.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace {

TEST(ReportNavLibraryTest, TheSevenExportsHaveTheirPlainNames) {
  for (const char* name : {"KwBrowseInitDll", "KwBrowse", "KwBrowseClearDll", "KwBrowseExecuteReport",
                           "KwBrowseActivateWindow", "KwBrowseFilterMsg", "KwBrowseProcessIdle"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr);
  }
}

TEST(ReportNavLibraryTest, WithoutAFrameKwBrowseAnswersZero) {
  KwBrowseInitDll(nullptr);
  EXPECT_EQ(KwBrowse(nullptr, nullptr, nullptr, nullptr, 0, 0x10, "."), 0);
  EXPECT_EQ(KwBrowseExecuteReport("x"), 0);
  EXPECT_EQ(KwBrowseFilterMsg(nullptr), 0);
  KwBrowseClearDll();
}

}  // namespace
