/*
 * Puts a PDF file in the place of a printer for the print engine. The defaults name the file as
 * the port and carry the paper size, and the context is then created on that same file. Path,
 * resolution and paper are fixed at construction, so a mode handed in later decides the
 * orientation and nothing else.
 */
#include "reports/reportnav/print/pdf_printer.h"

#include <utility>

#include "platform/qt/qt_gdi.h"

namespace pm::reportnav::print {

namespace {
constexpr const char* kPdfDriver = "pdf";
}

PdfPrinter::PdfPrinter(std::string path, int dpi, int paperWidth, int paperLength)
    : path_(std::move(path)), dpi_(dpi), paperWidth_(paperWidth), paperLength_(paperLength) {}

bool PdfPrinter::GetDefaults(platform::PrinterDefaults& out) {
  out.driver = kPdfDriver;
  out.device = "PDF file";
  out.port = path_;
  out.mode = platform::PrinterMode{};
  out.mode.fields = platform::DM_ORIENTATION;
  // 21000 hundredths become 2100 tenths of a millimetre, the unit a printer mode counts in.
  out.mode.paperWidth = paperWidth_ / 10;
  out.mode.paperLength = paperLength_ / 10;
  return true;
}

HDC PdfPrinter::CreatePrinterContext(const platform::PrinterDefaults& printer) {
  const bool landscape = (printer.mode.fields & platform::DM_ORIENTATION) != 0 &&
                         printer.mode.orientation == platform::DMORIENT_LANDSCAPE;
  // Here the unit is whole millimetres: A4 gives 210.0 by 297.0, and landscape swaps the two
  // sides.
  const double width = paperWidth_ / 100.0, length = paperLength_ / 100.0;
  // Each print is a file of its own, finished when its document ends.
  return platform::ui::CreatePdfDC(path_, landscape ? length : width, landscape ? width : length,
                                   dpi_, false);
}

bool PdfPrinter::ResetContext(HDC dc, const platform::PrinterMode& mode) {
  // A mode that does not mention orientation asks for nothing here, so it succeeds without
  // touching the context.
  if ((mode.fields & platform::DM_ORIENTATION) == 0) return true;
  return platform::ui::ResetPdfDC(dc, mode.orientation == platform::DMORIENT_LANDSCAPE);
}

}  // namespace pm::reportnav::print
