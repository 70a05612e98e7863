// The printing service on Qt: a context that keeps its printer, turning it
// to landscape, and names the print system does not know.
#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>

#include "platform/core/testing/test_env.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_printing.h"

namespace {

using namespace pm::platform;
using namespace pm::platform::ui;

TEST(QtPrintingTest, AnOwnedPrinterContextTurnsToLandscapeAndBack) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(QString::fromStdString((pm::test::TempDir() / "p.pdf").string()));
  printer->setPageSize(QPageSize(QPageSize::A4));
  HDC dc = CreateOwnedPrinterDC(std::move(printer));
  ASSERT_NE(dc, nullptr);
  const int width = GetDeviceCaps(dc, PHYSICALWIDTH);
  const int height = GetDeviceCaps(dc, PHYSICALHEIGHT);
  ASSERT_LT(width, height);
  QtPrintingService service;
  PrinterMode mode;
  mode.fields = DM_ORIENTATION;
  mode.orientation = DMORIENT_LANDSCAPE;
  ASSERT_TRUE(service.ResetContext(dc, mode));
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), height);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), width);
  EXPECT_GT(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES));
  mode.orientation = DMORIENT_PORTRAIT;
  ASSERT_TRUE(service.ResetContext(dc, mode));
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), width);
  DeleteDC(dc);  // deletes the printer with it
}

TEST(QtPrintingTest, UnknownPrintersAndForeignContextsFail) {
  QtPrintingService service;
  PrinterDefaults printer{kQtPrinterDriver, "No Such Printer Here", "", {}};
  EXPECT_EQ(service.CreatePrinterContext(printer), nullptr);
  HDC measuring = pm::platform::gdi::CreateMeasuringDC();
  PrinterMode mode;
  mode.fields = DM_ORIENTATION;
  mode.orientation = DMORIENT_LANDSCAPE;
  EXPECT_FALSE(service.ResetContext(measuring, mode));
  DeleteDC(measuring);
  // Whatever the print system holds, its default answers with the service's driver.
  PrinterDefaults defaults;
  if (service.GetDefaults(defaults)) {
    EXPECT_EQ(defaults.driver, kQtPrinterDriver);
    EXPECT_FALSE(defaults.device.empty());
  }
}

}  // namespace
