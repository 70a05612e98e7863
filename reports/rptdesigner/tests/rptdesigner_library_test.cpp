// The shared library as its users see it: loaded with the program, its
// strings are found through the resource chain, and its interface classes
// and process-wide objects come from it.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "platform/core/resources.h"
#include "platform/core/testing/test_env.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/designer_windows.h"
#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/run_dialogs.h"
#include "reports/rptdesigner/ui/editor/entry_points.h"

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

TEST(RptDesignerLibraryTest, TheWindowPartIsInPlaceOnceLoaded) {
  // The library's load installs the window part's host, not the default.
  EXPECT_EQ(dynamic_cast<pm::rptdesigner::NoDesignerWindows*>(&pm::rptdesigner::DesignerWindows()),
            nullptr);
  // The run's dialogs are the window part's, not the headless ones.
  std::unique_ptr<CJXRRunProgressBase> progress = pm::rptdesigner::MakeRunProgress();
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(dynamic_cast<CJXRHeadlessProgress*>(progress.get()), nullptr);
  EXPECT_EQ(progress->GetState(), JXR_RUN_RUNNING);
  std::unique_ptr<CJXRErrorsBase> errors = pm::rptdesigner::MakeRunErrors();
  ASSERT_NE(errors, nullptr);
  EXPECT_NE(typeid(*errors), typeid(CJXRErrorList));
  // And the icons come from the resources.
  EXPECT_NE(pm::rptdesigner::LoadDesignerIcon(pm::rptdesigner::IDI_DOC_PROPERTIES), nullptr);
  // The HTML report's images are written as JPEG files.
  const std::string path = (pm::test::TempDir() / "link.jpeg").string();
  ASSERT_TRUE(pm::rptdesigner::WriteImage(220, path));
  EXPECT_EQ(pm::test::ReadFile(path).substr(0, 3), "\xFF\xD8\xFF");
}

TEST(RptDesignerLibraryTest, TheQueriesAnswerNothingOutsideARun) {
  EXPECT_EQ(JXROutputType(), 0);
  EXPECT_EQ(JXRDups(), 0);
  EXPECT_EQ(StartJXR(nullptr, 0, "", "/nowhere"), 0);
}

}  // namespace
