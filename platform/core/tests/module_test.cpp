/*
 * Checks that spellings of one library name reduce to one key and one handle, and that unknown
 * names or foreign pointers answer null, false or an empty name.
 */
#include "platform/core/module.h"

#include <gtest/gtest.h>

namespace {
using namespace pm::platform;

TEST(Module, NamesOfOneLibraryInEveryFormAreOneModule) {
  const char* forms[] = {"uiresources", "UIRESOURCES.DLL", "libuiresources.so",
                         "/opt/x/libuiresources.so.1.2", "C:\\Program Files\\App\\UiResources.dll"};
  HINSTANCE first = GetOrCreateModule(forms[0]);
  for (const char* f : forms) {
    SCOPED_TRACE(f);
    EXPECT_EQ(ModuleKey(f), "uiresources");
    EXPECT_EQ(GetOrCreateModule(f), first);
  }
  EXPECT_EQ(ModuleName(first), "uiresources");
  // "lib" is part of the name unless a .so says it's the prefix.
  EXPECT_EQ(ModuleKey("libfoo.dll"), "libfoo");
}

TEST(Module, UnknownNamesAndHandlesAreNotModules) {
  EXPECT_EQ(FindModule("never-made-module"), nullptr);
  int x = 0;
  // The address of a local int is not null, so a mere null test in IsModule would fail here.
  EXPECT_FALSE(IsModule(reinterpret_cast<HINSTANCE>(&x)));
  EXPECT_EQ(ModuleName(reinterpret_cast<HINSTANCE>(&x)), "");
  EXPECT_TRUE(IsModule(ProgramModule()));
}

}  // namespace
