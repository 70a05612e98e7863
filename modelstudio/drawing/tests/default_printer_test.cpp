// The diagram printer at start-up and exit: the platform's default printer
// becomes the diagram printer, takes the orientation the settings give, and
// the orientation it has at exit is what the settings keep.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/ui/report_print.h"

namespace {

class DefaultPrinterTest : public ::testing::Test {
 protected:
  DefaultPrinterTest() { pm::platform::ui::EnsureOffscreenApplication(); }
  ~DefaultPrinterTest() override {
    pm::shell::SetDefaultPrinterQuery(nullptr);
    pm::shell::SetPrinterOrientationHost(nullptr);
    gh_devnames = farzfree(gh_devnames);
    gh_devmode = farzfree(gh_devmode);
  }
  static std::optional<int> SavedOrientation(const pm::shell::CArdel2Settings& settings) {
    for (const auto& [key, value] : settings.SettingsToSave())
      if (key == "orientation") return value;
    return std::nullopt;
  }
  static short Orientation() { return static_cast<const PMDEVMODE*>(gh_devmode)->dmOrientation; }
};

TEST_F(DefaultPrinterTest, DefaultPrinterBecomesTheDiagramPrinterAndANamelessOneIsNone) {
  pm::platform::ui::PrinterSettings office;
  office.printerName = "Office";
  office.landscape = true;
  office.copies = 0;
  EXPECT_EQ(pm::drawing::TakeDefaultDiagramPrinter(office), std::optional<short>(2));
  ASSERT_NE(gh_devmode, nullptr);
  EXPECT_EQ(static_cast<const PMDEVMODE*>(gh_devmode)->dmCopies, 1);
  std::string driver, device, port;
  ASSERT_TRUE(pm::procdata::ui::ReadPrinterNames(gh_devnames, driver, device, port));
  EXPECT_EQ(device, "Office");
  EXPECT_EQ(port, "");

  EXPECT_EQ(pm::drawing::TakeDefaultDiagramPrinter({}), std::nullopt) << "no printer";
  EXPECT_EQ(gh_devmode, nullptr);
  EXPECT_EQ(gh_devnames, nullptr);
}

TEST_F(DefaultPrinterTest, SettingsApplyAndWriteTheDiagramPrintersOrientation) {
  pm::drawing::InstallDefaultDiagramPrinter();
  pm::shell::PrinterOrientationHost& calls = pm::shell::CurrentPrinterOrientationHost();
  ASSERT_EQ(dynamic_cast<pm::shell::NoPrinterOrientations*>(&calls), nullptr);
  pm::shell::CArdel2Settings settings;

  gh_devmode = farzfree(gh_devmode);
  EXPECT_EQ(SavedOrientation(settings), std::nullopt) << "without printer no key is written";

  pm::platform::ui::PrinterSettings office;
  office.printerName = "Office";
  office.landscape = true;
  pm::drawing::TakeDefaultDiagramPrinter(office);
  calls.apply(pm::shell::PrinterOrientations{short{1}, std::nullopt});  // the setting read
  EXPECT_EQ(Orientation(), 1);
  EXPECT_EQ(SavedOrientation(settings), std::optional<int>(1));
  // The print set-up turns the page: the orientation of now is written.
  PMDEVMODE landscape{};
  landscape.dmOrientation = 2;
  pm::drawing::SetDiagramPrinter("", "Office", "", &landscape);
  EXPECT_EQ(SavedOrientation(settings), std::optional<int>(2));
}

TEST_F(DefaultPrinterTest, ReportPrintersHalfInstalledBeforeIsKept) {
  pm::shell::SetDefaultPrinterQuery([] {
    return pm::shell::PrinterOrientations{std::nullopt, short{1}};
  });
  pm::drawing::InstallDefaultDiagramPrinter();
  pm::drawing::InstallDefaultDiagramPrinter();  // a second install chains nothing twice
  const pm::shell::DefaultPrinterQuery query = pm::shell::SetDefaultPrinterQuery(nullptr);
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query().report, std::optional<short>(1));
  pm::shell::PrinterOrientationHost& calls = pm::shell::SetPrinterOrientationHost(nullptr);
  calls.apply(pm::shell::PrinterOrientations{std::nullopt, short{2}});
  ASSERT_TRUE(calls.current().has_value());
  EXPECT_EQ(calls.current()->report, std::optional<short>(2)) << "what was applied for reports";
}

}  // namespace
