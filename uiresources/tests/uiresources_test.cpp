/*
 * Checks that the library's handle is non-null, the same on repeated calls, and registered under
 * its module name.
 */
#include "uiresources/uiresources.h"

#include <gtest/gtest.h>

#include "platform/core/module.h"

namespace {

TEST(UiResources, HandleIsTheLibrarysModule) {
  HINSTANCE h = GetRC_Handle();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h, GetRC_Handle());
  EXPECT_EQ(pm::platform::ModuleName(h), "uiresources");
}

}  // namespace
