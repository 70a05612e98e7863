// The print job's device objects: metrics, pens, margins and the printable
// area on the virtual printer, jobs bound to an export target, the printer's
// failures, and a printer chosen for the job.
#include "reports/reportnav/print/core/tests/print_fixture.h"

#include "platform/gdi/gdi_contexts.h"

namespace print_test {
namespace {

using pm::reportnav::CExportTarget;

// The tests prepare the virtual printer and the message box through the base fixture before they
// call CreateDeviceObjects, because that call is where the job meets the printer and may put up a
// message.
class DeviceObjectsTest : public PrintTest {
 protected:
  CReport* Report() { return MakeReport(MakeTable({"A"}, {{"x"}})); }
};

TEST_F(DeviceObjectsTest, ResolutionGivesPixelsPerCentimetreAndPenWidths) {
  struct Case {
    int dpi;
    LONG perCm;
    int light, normal, heavy;
  };
  // Pixels per centimetre are dpi / 2.54 rounded to the nearest whole number: 96 / 2.54 = 37.8
  // gives 38, and 600 / 2.54 = 236.2 gives 236. At 96 dpi the light and normal pens share a width
  // of one pixel.
  const Case cases[] = {{600, 236, 3, 5, 9}, {96, 38, 1, 1, 2}, {300, 118, 1, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    Printer().Setup().dpi = c.dpi;
    CPrintJob job(Report(), nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    EXPECT_EQ(job.PixelsPerCmX(), c.perCm);
    EXPECT_EQ(job.PixelsPerCmY(), c.perCm);
    EXPECT_EQ(job.PenWidth(kPenLight), c.light);
    EXPECT_EQ(job.PenWidth(kPenNormal), c.normal);
    EXPECT_EQ(job.PenWidth(kPenHeavy), c.heavy);
    // The line gap has no column of its own, because it must equal the normal pen's width at each
    // resolution.
    EXPECT_EQ(job.LineGap(), c.normal);
    for (int weight = 1; weight <= 3; ++weight) {
      LOGPEN pen{};
      ASSERT_NE(job.Pen(weight), nullptr);
      // The width is read back from the GDI object, so a pen made with another width than PenWidth
      // reports is caught. LOGPEN keeps the width in x and does not use y.
      GetObject(job.Pen(weight), sizeof pen, &pen);
      EXPECT_EQ(pen.lopnWidth.x, job.PenWidth(weight));
    }
  }
}

TEST_F(DeviceObjectsTest, MarginsFromThePaperEdgeMoveThePrintableAreaInPastTheUnprintableEdge) {
  Printer().Setup().dpi = 600;
  Printer().Setup().unprintableEdge = 635;  // 6.35 mm: 150 pixels
  CPrintJob job(Report(), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const int horzRes = GetDeviceCaps(job.DeviceContext(), HORZRES);
  const int vertRes = GetDeviceCaps(job.DeviceContext(), VERTRES);
  // The margin of 25.40 mm counts from the paper's edge, but pixel 0 lies where the printer can
  // start printing, 6.35 mm in. The inset is the difference, 25.40 - 6.35 = 19.05 mm, or about 450
  // pixels.
  const double inset = 19.05 * 23.6;  // 19.05 mm at 236 pixels per centimetre
  const RECT& area = job.PrintableArea();
  EXPECT_NEAR(area.left, inset, 1.0);
  EXPECT_NEAR(area.top, inset, 1.0);
  // HORZRES and VERTRES measure the region the printer can reach, not the sheet, so the right and
  // bottom insets are taken from them.
  EXPECT_NEAR(horzRes - area.right, inset, 1.0);
  EXPECT_NEAR(vertRes - area.bottom, inset, 1.0);
  for (int side = 0; side < 4; ++side) {
    // Margins are in hundredths of a millimetre, so 2540 is one inch.
    EXPECT_EQ(job.Margin(side), 2540);
    EXPECT_NEAR(job.UnprintableMargin(side), 635, 1);
  }
  EXPECT_GT(job.TextHeight(), 0);
  EXPECT_EQ(job.CellMargin(), 20);  // two blanks of the fixed metrics
  EXPECT_EQ(job.IndentStep(), 80);
}

TEST_F(DeviceObjectsTest, AJobBoundToAnExportTargetHasNoDeviceContextAndScreenFonts) {
  // The pointer is only a non-null marker with no object behind it, so the calls below must not
  // dereference the target.
  auto* target = reinterpret_cast<CExportTarget*>(0x2000);
  CPrintJob job(Report(), nullptr);
  job.SetExportTarget(target);
  ASSERT_TRUE(job.CreateDeviceObjects());
  EXPECT_EQ(job.DeviceContext(), nullptr);
  EXPECT_EQ(Printer().ContextsMade(), 0);
  // Without a context the pixel measures stay zero and the pen is null, so code shared with
  // exports must not divide by the resolution or count on a pen.
  EXPECT_EQ(job.PixelsPerCmX(), 0);
  EXPECT_EQ(job.Pen(kPenLight), nullptr);
  EXPECT_EQ(job.PrintableArea().right, 0);
  EXPECT_EQ(job.CellMargin(), 0);
  ASSERT_NE(job.NormalFont(), nullptr);
  LOGFONT lf{};
  GetObject(job.NormalFont(), sizeof lf, &lf);
  // 8 * 96 / 72 = 10.67 rounds to 11, and the minus sign makes GDI take it as the character height
  // instead of the cell height.
  EXPECT_EQ(lf.lfHeight, -11);  // 8 points on a 96-dpi screen
  EXPECT_STREQ(lf.lfFaceName, "Arial");
  EXPECT_NE(job.BoldFont(), nullptr);
  EXPECT_NE(job.TitleFont(), nullptr);
  EXPECT_TRUE(job.LayoutPages(0));                // exports need no fitting
  EXPECT_EQ(job.SendTargetEvent(1, 0, 0, 0), 3);  // the targets' side is not there yet
}

TEST_F(DeviceObjectsTest, PrinterFailuresShowTheirMessageAndFail) {
  struct Case {
    const char* what;
    bool hasDefault;
    bool contextFails;
    std::string message;
  };
  // The cases fail at different steps: the first has no default printer, the second has one but
  // gets no context from it.
  const Case cases[] = {
      {"no default printer", false, false, "No printer selected"},
      {"no printer context", true, true, "No default printer information"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Printer().Setup().hasDefault = c.hasDefault;
    Printer().Setup().contextFails = c.contextFails;
    // The box keeps its calls from one case to the next, so the count is taken anew to prove that
    // each failure shows exactly one message.
    const size_t before = Box().Calls().size();
    Box().Answer(IDOK);
    CPrintJob job(Report(), nullptr);
    EXPECT_FALSE(job.CreateDeviceObjects());
    ASSERT_EQ(Box().Calls().size(), before + 1);
    EXPECT_EQ(Box().Calls().back().text, c.message);
    EXPECT_EQ(job.DeviceContext(), nullptr);
  }
}

TEST_F(DeviceObjectsTest, ARefusedLandscapeAsksAndOkPrintsInPortrait) {
  {
    // This job only stores the landscape option in the profile, while the printer still accepts
    // it. The later jobs find it there.
    CPrintJob job(Report(), nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    job.SetOption(kOptLandscape, true);
  }
  Printer().Setup().refusesLandscape = true;
  {
    // The answer must be in place before CreateDeviceObjects, which asks the question itself.
    // Cancel makes the whole call fail.
    Box().Answer(IDCANCEL);
    CPrintJob job(Report(), nullptr);
    EXPECT_FALSE(job.CreateDeviceObjects());
    EXPECT_EQ(Shown().back(), "Unable to set page orientation to landscape. Print anyway?");
  }
  Box().Answer(IDOK);
  CPrintJob job(Report(), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  EXPECT_EQ(job.Options() & kOptLandscape, 0u);
  pm::platform::VirtualPrinterCounts counts;
  ASSERT_TRUE(pm::platform::VirtualPrinterCountsOf(job.DeviceContext(), counts));
  EXPECT_FALSE(counts.landscape);
  EXPECT_LT(GetDeviceCaps(job.DeviceContext(), HORZRES),
            GetDeviceCaps(job.DeviceContext(), VERTRES));
  // Only the job prints in portrait: the profile still asks for landscape.
  RtmValue options;
  ASSERT_TRUE(job.GetProfileValue(kProfileOptions, options));
  EXPECT_NE(options.low & kOptLandscape, 0u);
}

TEST_F(DeviceObjectsTest, LandscapeTurnsThePage) {
  Printer().Setup().dpi = 100;
  CPrintJob job(Report(), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const int portraitWidth = GetDeviceCaps(job.DeviceContext(), HORZRES);
  job.SetOption(kOptLandscape, true);
  // The second call on the same job must take up the new orientation instead of keeping the
  // portrait page.
  ASSERT_TRUE(job.CreateDeviceObjects());
  EXPECT_GT(GetDeviceCaps(job.DeviceContext(), HORZRES), portraitWidth);
  EXPECT_EQ(job.Printer().mode.orientation, pm::platform::DMORIENT_LANDSCAPE);
}

TEST_F(DeviceObjectsTest, APrinterChosenForTheJobStaysWhenTheDeviceObjectsAreMadeAgain) {
  CPrintJob job(Report(), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  pm::platform::PrinterDefaults chosen{"virtual", "Second Printer", "lpt2:", {}};
  chosen.mode.fields = pm::platform::DM_ORIENTATION;
  job.ChoosePrinter(chosen);
  // The second round proves that making the objects again does not fall back to the default
  // printer.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(job.CreateDeviceObjects());
    EXPECT_EQ(Printer().LastContextPrinter().device, "Second Printer");
    EXPECT_EQ(job.Printer().device, "Second Printer");
    std::string name;
    ASSERT_TRUE(job.GetPrinterName(name));
    EXPECT_EQ(name, "Second Printer");
  }
  RtmValue stored;
  ASSERT_TRUE(job.GetProfileValue(kProfilePrinter, stored));
  // The profile keeps driver, device and port joined by carets.
  EXPECT_STREQ(stored.AsText(), "virtual^Second Printer^lpt2:");
  // A later job of the profile prints on it too.
  CPrintJob next(Report(), nullptr);
  ASSERT_TRUE(next.CreateDeviceObjects());
  EXPECT_EQ(Printer().LastContextPrinter().device, "Second Printer");
}

TEST_F(DeviceObjectsTest, APrinterValueWithoutTwoCaretsSelectsTheDefaultPrinter) {
  // The values have no caret, one caret, and two carets with nothing around them. The last shows
  // that empty parts count as no choice too.
  for (const char* value : {"Second Printer", "virtual^Second Printer", "^^"}) {
    SCOPED_TRACE(value);
    CPrintJob job(Report(), nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    // The text goes straight into the profile row, past ChoosePrinter, so the job meets it when it
    // makes its objects again.
    rtm_row_set(job.ProfileTable(), job.CurrentProfileRow(),
                rtm_col_index(job.ProfileTable(), kProfilePrinter), RtmValue::Text(value));
    ASSERT_TRUE(job.CreateDeviceObjects());
    EXPECT_EQ(Printer().LastContextPrinter().device, "Virtual Printer");
  }
}

TEST_F(DeviceObjectsTest, SubJobsShareTheRootsObjectsAndOnlyTheRootDeletesThem) {
  // The count is taken before the root job exists and compared after it is gone, so a GDI object
  // left behind by either job shows up.
  const size_t objects = pm::platform::gdi::LiveObjectCount();
  {
    CPrintJob job(Report(), nullptr);
    ASSERT_TRUE(job.CreateDeviceObjects());
    // The presentation bits are alternatives under one mask, so the mask is cleared before one of
    // them is set.
    job.SetOption(kOptPresentations, false);
    job.SetOption(kOptMasterDetail, true);
    {
      CPrintJob sub(job.Report(), &job);
      ASSERT_TRUE(sub.CreateDeviceObjects());
      EXPECT_EQ(sub.DeviceContext(), job.DeviceContext());
      EXPECT_EQ(sub.NormalFont(), job.NormalFont());
      EXPECT_EQ(sub.Pen(kPenHeavy), job.Pen(kPenHeavy));
      EXPECT_EQ(sub.Options() & kOptPresentations, kOptTabular);
    }
    // The detail table's tabular switch stays in the sub-job.
    EXPECT_NE(job.Options() & kOptMasterDetail, 0u);
    RtmValue options;
    ASSERT_TRUE(job.GetProfileValue(kProfileOptions, options));
    EXPECT_NE(options.low & kOptMasterDetail, 0u);
    // The sub-job is gone here, and a readable resolution shows that its destructor left the
    // root's context alive.
    EXPECT_NE(GetDeviceCaps(job.DeviceContext(), LOGPIXELSX), 0);
  }
  EXPECT_EQ(pm::platform::gdi::LiveObjectCount(), objects);
}

TEST_F(DeviceObjectsTest, PageRangesTargetPagesAndPreviewState) {
  CPrintJob job(Report(), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  job.SetPageRange(3, 4);
  EXPECT_NE(job.Options() & kOptPageRange, 0u);
  job.SetPageRange(0, 0);
  EXPECT_EQ(job.Options() & kOptPageRange, 0u);
  job.SetPreviewPage(5);
  EXPECT_EQ(job.TargetPage(), 5);
  EXPECT_NE(job.State() & kStatePreviewPage, 0u);
  job.SetPreviewPage(0);
  EXPECT_EQ(job.State() & (kStatePreviewPage | kStateSinglePage), 0u);
  job.EndPreview(true);  // never begun: nothing happens
  EXPECT_EQ(job.DeviceContext(), job.PrinterContext());
  HDC preview = pm::platform::gdi::CreateMeasuringDC();
  // DeviceContext switches to the lent context while PrinterContext stays the same, and EndPreview
  // switches back. The test still owns the preview context and deletes it once the job has let go
  // of it.
  job.BeginPreview(preview);
  EXPECT_EQ(job.DeviceContext(), preview);
  job.EndPreview(true);
  EXPECT_EQ(job.DeviceContext(), job.PrinterContext());
  DeleteDC(preview);
  // Pagination measures pages and prints none.
  EXPECT_TRUE(job.Paginate());
  EXPECT_NE(job.State() & kStatePaginated, 0u);
  EXPECT_TRUE(job.Paginate());
  pm::platform::VirtualPrinterCounts counts;
  ASSERT_TRUE(pm::platform::VirtualPrinterCountsOf(job.DeviceContext(), counts));
  EXPECT_EQ(counts.documents, 0);
  EXPECT_EQ(counts.pages, 0);
}

// A preview page is a picture of the printable area at screen resolution:
// the job's printer-pixel page is mapped onto it whole, and printing keeps
// plain printer pixels.
TEST_F(DeviceObjectsTest, PreviewPagesMapThePrinterPageOntoThePreviewPage) {
  CPrintJob job(Report(), nullptr);
  ASSERT_TRUE(job.CreateDeviceObjects());
  const POINT printer{GetDeviceCaps(job.PrinterContext(), HORZRES),
                      GetDeviceCaps(job.PrinterContext(), VERTRES)};
  HDC page = pm::platform::gdi::CreateRecordingDC(nullptr);
  ASSERT_NE(page, nullptr);
  const int width = GetDeviceCaps(page, HORZRES), height = GetDeviceCaps(page, VERTRES);
  // With equal widths an unscaled page could pass the corner check below, so the sizes must
  // differ.
  ASSERT_NE(width, printer.x);
  job.BeginPreview(page);
  job.SetPreviewContext(page);
  EXPECT_EQ(GetMapMode(page), MM_ANISOTROPIC);
  // The far corner of the printer page, in logical units, must land on the far corner of the
  // preview page, give or take a pixel of rounding.
  POINT corner = printer;
  LPtoDP(page, &corner, 1);
  EXPECT_NEAR(corner.x, width, 1);
  EXPECT_NEAR(corner.y, height, 1);
  job.EndPreview(false);
  EXPECT_EQ(job.DeviceContext(), job.PrinterContext());
  job.ApplyPageMapping();
  EXPECT_EQ(GetMapMode(job.DeviceContext()), MM_TEXT);
  DeleteDC(page);
}

}  // namespace
}  // namespace print_test
