// The diagram printer at start-up: the platform's default printer becomes
// the diagram printer, and its orientation is read and turned as the
// settings ask.
#include <gtest/gtest.h>

#include <string>

#include "modelstudio/drawing/diagram_printing_window.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/ui/report_print.h"

namespace {

// Checks how the default printer's settings reach the two global blocks gh_devmode and
// gh_devnames, and how the orientation is read back and changed there. The destructor frees both
// blocks and stores what farzfree returns in the globals, so a printer taken in one test does not
// carry into the next. Orientation() looks into the block itself, so a turn is confirmed apart
// from DiagramPrinterOrientation.
class DefaultPrinterTest : public ::testing::Test {
 protected:
  DefaultPrinterTest() { pm::platform::ui::EnsureOffscreenApplication(); }
  ~DefaultPrinterTest() override {
    gh_devnames = farzfree(gh_devnames);
    gh_devmode = farzfree(gh_devmode);
  }
  static short Orientation() { return static_cast<const PMDEVMODE*>(gh_devmode)->dmOrientation; }
};

TEST_F(DefaultPrinterTest, DefaultPrinterBecomesTheDiagramPrinterAndANamelessOneIsNone) {
  pm::platform::ui::PrinterSettings office;
  office.printerName = "Office";
  office.landscape = true;
  // Zero copies must come out as dmCopies 1, not as 0.
  office.copies = 0;
  EXPECT_EQ(pm::drawing::TakeDefaultDiagramPrinter(office), std::optional<short>(2));
  ASSERT_NE(gh_devmode, nullptr);
  EXPECT_EQ(static_cast<const PMDEVMODE*>(gh_devmode)->dmCopies, 1);
  std::string driver, device, port;
  ASSERT_TRUE(pm::procdata::ui::ReadPrinterNames(gh_devnames, driver, device, port));
  EXPECT_EQ(device, "Office");
  EXPECT_EQ(port, "");

  // The Office blocks from above are still held here, so a nameless printer must also drop them.
  EXPECT_EQ(pm::drawing::TakeDefaultDiagramPrinter({}), std::nullopt) << "no printer";
  EXPECT_EQ(gh_devmode, nullptr);
  EXPECT_EQ(gh_devnames, nullptr);
}

TEST_F(DefaultPrinterTest, TheDiagramPrintersOrientationIsReadAndTurned) {
  EXPECT_EQ(pm::drawing::DiagramPrinterOrientation(), std::nullopt) << "no printer";
  pm::drawing::TurnDiagramPrinter(2);
  EXPECT_EQ(gh_devmode, nullptr) << "turning no printer makes none";
  pm::platform::ui::PrinterSettings office;
  office.printerName = "Office";
  pm::drawing::TakeDefaultDiagramPrinter(office);
  // landscape was left at its default, which reads as 1; the first test sets it and gets 2.
  EXPECT_EQ(pm::drawing::DiagramPrinterOrientation(), std::optional<short>(1));
  pm::drawing::TurnDiagramPrinter(2);
  EXPECT_EQ(Orientation(), 2);
  EXPECT_EQ(pm::drawing::DiagramPrinterOrientation(), std::optional<short>(2));
}

}  // namespace
