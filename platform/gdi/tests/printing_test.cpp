// The virtual printer: its defaults, the page its contexts report, the
// orientation through a reset, its failures, and the stored printer form.
#include "platform/gdi/printing.h"

#include <gtest/gtest.h>

namespace {

using namespace pm::platform;

// Setup lengths are in hundredths of a millimetre and the mode's in tenths, so 21000 comes back as
// 2100. Pixels are length / 2540 * dpi, rounded: 21000 at 600 dpi is 4960.6, hence 4961, and the
// edge of 635 is exactly 150.
TEST(VirtualPrinterTest, ContextsReportThePaperTheEdgeAndTheResolution) {
  VirtualPrinterSetup setup;
  setup.dpi = 600;
  setup.paperWidth = 21000;
  setup.paperLength = 29700;
  setup.unprintableEdge = 635;
  VirtualPrinter printer(setup);
  PrinterDefaults defaults;
  ASSERT_TRUE(printer.GetDefaults(defaults));
  EXPECT_EQ(JoinPrinterNames(defaults), "virtual^Virtual Printer^none:");
  EXPECT_EQ(defaults.mode.paperWidth, 2100);
  HDC dc = printer.CreatePrinterContext(defaults);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4961);  // 210 mm
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 7016);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 150);  // 6.35 mm
  // The unprintable edge is taken off both sides, so the printable width is 2 * 150 pixels less
  // than the physical one.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4961 - 300);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 7016 - 300);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);

  PrinterMode landscape = defaults.mode;
  landscape.orientation = DMORIENT_LANDSCAPE;
  // The reset works on the same handle: width and height change places while the edge stays 150
  // pixels.
  ASSERT_TRUE(printer.ResetContext(dc, landscape));
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 7016);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 7016 - 300);

  DOCINFO doc{};
  EXPECT_GT(StartDoc(dc, &doc), 0);
  EXPECT_GT(StartPage(dc), 0);
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);
  VirtualPrinterCounts counts;
  // The counts are looked up through the context, so they must be read before DeleteDC.
  ASSERT_TRUE(VirtualPrinterCountsOf(dc, counts));
  EXPECT_EQ(counts.documents, 1);
  EXPECT_EQ(counts.pages, 1);
  EXPECT_TRUE(counts.landscape);
  DeleteDC(dc);
}

TEST(VirtualPrinterTest, FailuresAreSettable) {
  VirtualPrinterSetup setup;
  setup.hasDefault = false;
  VirtualPrinter printer(setup);
  PrinterDefaults defaults;
  EXPECT_FALSE(printer.GetDefaults(defaults));
  // Setup() gives access to the printer's own settings, so a change here acts on the next call.
  printer.Setup().contextFails = true;
  EXPECT_EQ(printer.CreatePrinterContext(defaults), nullptr);
  printer.Setup().contextFails = false;
  printer.Setup().refusesLandscape = true;
  HDC dc = printer.CreatePrinterContext(defaults);
  ASSERT_NE(dc, nullptr);
  PrinterMode landscape;
  landscape.fields = DM_ORIENTATION;
  landscape.orientation = DMORIENT_LANDSCAPE;
  EXPECT_FALSE(printer.ResetContext(dc, landscape));
  VirtualPrinterCounts counts;
  // A refused reset leaves the context alive and still portrait.
  ASSERT_TRUE(VirtualPrinterCountsOf(dc, counts));
  EXPECT_FALSE(counts.landscape);
  EXPECT_FALSE(printer.ResetContext(nullptr, landscape));
  DeleteDC(dc);
}

TEST(VirtualPrinterTest, StoredPrintersNeedTwoCaretsAndADevice) {
  struct Case {
    const char* text;
    bool ok;
    const char* device;
  };
  // The text is cut at its first carets. Driver and port may be empty but the device between them
  // may not, and a third caret does not make the text invalid.
  const Case cases[] = {{"drv^Office^lpt1:", true, "Office"},
                        {"drv^Office^", true, "Office"},
                        {"^Office^", true, "Office"},
                        {"drv^Office", false, ""},
                        {"Office", false, ""},
                        {"drv^^lpt1:", false, ""},
                        {"a^b^c^d", true, "b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PrinterDefaults printer;
    EXPECT_EQ(SplitPrinterNames(c.text, printer), c.ok);
    if (c.ok) {
      EXPECT_EQ(printer.device, c.device);
    }
  }
}

TEST(VirtualPrinterTest, TheServiceIsAVirtualPrinterUntilOneIsInstalled) {
  auto mine = std::make_shared<VirtualPrinter>();
  // InstallService hands back the service it replaces. It is reinstalled at the end so that later
  // tests in the same process find what was there before.
  auto previous = InstallService(mine);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(CurrentPrintingService(), mine);
  // Installing null drops the test's printer, and the current service is again a virtual one,
  // never null.
  InstallService(nullptr);
  EXPECT_NE(CurrentPrintingService(), mine);
  EXPECT_NE(dynamic_cast<VirtualPrinter*>(CurrentPrintingService().get()), nullptr);
  InstallService(previous);
}

}  // namespace
