// The shared library as its users see it: loaded with the program, its
// strings are found through the resource chain, and its interface classes
// and process-wide objects come from it.
#include <gtest/gtest.h>

#include "platform/core/resources.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/jxr_interface.h"

namespace {

TEST(RptDesignerLibraryTest, StringsAreFoundThroughTheResourceChain) {
  EXPECT_EQ(pm::platform::LoadResourceString(nullptr, 32928).value_or(""),
            "Serialization Error! Preferences not loaded.");
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(214), RT_GROUP_ICON),
            pm::rptdesigner::DesignerModule());
}

TEST(RptDesignerLibraryTest, ProcessWideObjectsComeFromTheLibrary) {
  GetJXRPreferences()->SetDefaults();
  EXPECT_EQ(GetJXRPreferences()->GetAuthorName(), "Your Name");
  EXPECT_EQ(GetJXRReportRunner()->GetInterface(), nullptr);
  ResetDesignerState();
  EXPECT_EQ(GetJXRPreferences()->GetAuthorName(), "");
}

}  // namespace
