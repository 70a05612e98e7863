// The printing service on Qt's printers.
#include "platform/qt/qt_printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/qt/qt_gdi.h"

namespace pm::platform::ui {

namespace {

// The default page size goes into the mode, but only the orientation is marked in the fields. A
// printer without a usable page size leaves both paper measures at their initial values.
void FillMode(const QPrinterInfo& info, PrinterMode& mode) {
  mode = PrinterMode{};
  mode.fields = DM_ORIENTATION;
  const QSizeF size = info.defaultPageSize().size(QPageSize::Millimeter);
  if (size.width() > 0 && size.height() > 0) {
    // Tenths of a millimetre, rounded to the nearest: 210 mm gives 2100.
    mode.paperWidth = static_cast<int>(size.width() * 10 + 0.5);
    mode.paperLength = static_cast<int>(size.height() * 10 + 0.5);
  }
}

}  // namespace

// Without a default printer the answer is false and `out` is left untouched.
bool QtPrintingService::GetDefaults(PrinterDefaults& out) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return false;
  out.driver = kQtPrinterDriver;
  out.device = info.printerName().toStdString();
  out.port = info.location().toStdString();
  FillMode(info, out.mode);
  return true;
}

// The printer is found again by its device name alone; driver and port are not looked at. An
// unknown name or an invalid printer gives a null context.
HDC QtPrintingService::CreatePrinterContext(const PrinterDefaults& printer) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(printer.device));
  if (info.isNull()) return nullptr;
  auto qprinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  if (!qprinter->isValid()) return nullptr;
  if ((printer.mode.fields & DM_ORIENTATION) != 0)
    qprinter->setPageOrientation(printer.mode.orientation == DMORIENT_LANDSCAPE
                                     ? QPageLayout::Landscape
                                     : QPageLayout::Portrait);
  // A count of 0 or 1 leaves the printer's own setting.
  if (printer.mode.copies > 1) qprinter->setCopyCount(printer.mode.copies);
  return CreateOwnedPrinterDC(std::move(qprinter));
}

bool QtPrintingService::ResetContext(HDC dc, const PrinterMode& mode) {
  // Nothing to change counts as success.
  if ((mode.fields & DM_ORIENTATION) == 0) return true;
  return ResetPrinterDC(dc, mode.orientation == DMORIENT_LANDSCAPE);
}

}  // namespace pm::platform::ui
