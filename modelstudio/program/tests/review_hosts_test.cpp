// After the program's start-up the review's change manager and its
// repository layer are the built ones (nothing stands in for them), and the
// Qt layer's printing and fonts are the platform's.
#include <gtest/gtest.h>

#include <memory>

#include "modelstudio/program/tests/started_program.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/printing.h"
#include "platform/qt/qt_printing.h"
#include "repository/repochanges/layer_calls.h"
#include "repository/repodialogs/qn_update_callback.h"

namespace {

class ReviewHostsTest : public pm::test::ProgramTest {};

TEST_F(ReviewHostsTest, TheStartUpLeavesTheChangeManagerAndTheLayerTheirOwn) {
  ASSERT_TRUE(started_);
  // Handing back the built ones answers what stood before: none.
  EXPECT_EQ(pm::repodialogs::SetChangeManagerHost(nullptr), nullptr);
  EXPECT_EQ(pm::repochanges::SetLayerHost(nullptr), nullptr);
}

TEST_F(ReviewHostsTest, TheStartUpInstallsTheQtPrintingAndFonts) {
  ASSERT_TRUE(started_);
  EXPECT_NE(std::dynamic_pointer_cast<pm::platform::ui::QtPrintingService>(
                pm::platform::CurrentPrintingService()),
            nullptr);
  const std::shared_ptr<pm::platform::gdi::FontCatalogue> fonts =
      pm::platform::gdi::CurrentFontCatalogue();
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<pm::platform::gdi::FixedFontCatalogue>(fonts), nullptr);
}

}  // namespace
