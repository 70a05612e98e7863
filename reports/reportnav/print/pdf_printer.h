#pragma once
// A printer that prints into a PDF file: the print engine's pages go to the
// platform's PDF context, one file per context, on the paper and at the
// resolution given. Installed as the printing service where a run's pages
// are wanted as a file (hosts without printers, and tests that read the
// pages back).
#include <string>

#include "platform/gdi/printing.h"

namespace pm::reportnav::print {

class PdfPrinter : public platform::PrintingService {
 public:
  // Portrait paper in hundredths of a millimetre.
  explicit PdfPrinter(std::string path, int dpi = 300, int paperWidth = 21000,
                      int paperLength = 29700);
  bool GetDefaults(platform::PrinterDefaults& out) override;
  HDC CreatePrinterContext(const platform::PrinterDefaults& printer) override;
  // A reset turns the pages of the context before or between documents;
  // inside one it is refused.
  bool ResetContext(HDC dc, const platform::PrinterMode& mode) override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int dpi_;
  int paperWidth_;
  int paperLength_;
};

}  // namespace pm::reportnav::print
