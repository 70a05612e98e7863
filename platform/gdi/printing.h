#pragma once
// The printing service: the application's printer defaults (device names
// and device mode), printer device contexts made from them, and resetting a
// context with a changed mode. One process-wide current implementation, as
// for the services of platform_core: the window layer installs one on the
// system's printers, headless programs and tests a virtual printer whose
// resolution, paper, unprintable edge and failures are settable.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/gdi/gdi_device.h"
#include "platform_gdi_export.h"

namespace pm::platform {

// Orientation values of a device mode.
inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
// Field bits of a device mode.
inline constexpr DWORD DM_ORIENTATION = 0x00000001;

// The printer's device mode, as far as printing code reads or sets it.
struct PrinterMode {
  DWORD fields = 0;  // DM_ORIENTATION: orientation is valid
  short orientation = DMORIENT_PORTRAIT;
  int paperWidth = 2100;  // portrait paper, tenths of a millimetre
  int paperLength = 2970;
  short copies = 1;
};

// The device-names record and the mode of a printer.
struct PrinterDefaults {
  std::string driver;
  std::string device;
  std::string port;
  PrinterMode mode;
};

class PLATFORM_GDI_API PrintingService {
 public:
  virtual ~PrintingService();
  // The default printer; false when the application has none.
  virtual bool GetDefaults(PrinterDefaults& out) = 0;
  // A printer context for the names and mode; null when it cannot be made
  // (an unknown device, a printer that is gone).
  virtual HDC CreatePrinterContext(const PrinterDefaults& printer) = 0;
  // Applies a changed mode (the orientation) to a context this service made;
  // false when the driver refuses it, the context then stays as it was.
  virtual bool ResetContext(HDC dc, const PrinterMode& mode) = 0;
};

// A printer that exists only in memory: pages of the paper size at the
// resolution, with an unprintable edge on every side. Its contexts draw
// nothing, measure text with fixed metrics and count documents and pages.
struct VirtualPrinterSetup {
  std::string driver = "virtual";
  std::string device = "Virtual Printer";
  std::string port = "none:";
  int dpi = 600;
  int paperWidth = 21000;  // portrait paper, hundredths of a millimetre
  int paperLength = 29700;
  int unprintableEdge = 635;  // hundredths of a millimetre on every side
  gdi::FixedMetrics metrics{};
  bool hasDefault = true;         // false: GetDefaults answers false
  bool contextFails = false;      // true: CreatePrinterContext answers null
  bool refusesLandscape = false;  // true: ResetContext refuses landscape
  // Device calls that fail (answer SP_ERROR), for tests of the error paths.
  bool failStartDoc = false;
  bool failEndDoc = false;
  bool failStartPage = false;
  bool failEndPage = false;
};

class PLATFORM_GDI_API VirtualPrinter : public PrintingService {
 public:
  explicit VirtualPrinter(const VirtualPrinterSetup& setup = VirtualPrinterSetup{})
      : setup_(setup) {}
  VirtualPrinterSetup& Setup() { return setup_; }
  bool GetDefaults(PrinterDefaults& out) override;
  HDC CreatePrinterContext(const PrinterDefaults& printer) override;
  bool ResetContext(HDC dc, const PrinterMode& mode) override;
  // The device names of the last context made (what a job printed on).
  const PrinterDefaults& LastContextPrinter() const { return last_; }
  int ContextsMade() const { return made_; }

 private:
  VirtualPrinterSetup setup_;
  PrinterDefaults last_;
  int made_ = 0;
};

// What a virtual printer context was given: documents, pages (ended), and
// the texts and lines drawn, each on the page it went to (counted from 1)
// in device pixels; false for other contexts.
struct PrintedText {
  int page = 0;
  int x = 0;  // where the text starts
  int y = 0;  // the reference point's y
  std::string text;
  RECT clip{};     // the clip box, empty without one
  int weight = 0;  // the font's weight (FW_BOLD for bold text)
};
struct PrintedLine {
  int page = 0;
  POINT from{}, to{};
  int width = 0;
};
struct VirtualPrinterCounts {
  int documents = 0;
  int pages = 0;
  int aborted = 0;
  bool landscape = false;
  std::string documentName;
  std::vector<PrintedText> texts;
  std::vector<PrintedLine> lines;
};
PLATFORM_GDI_API bool VirtualPrinterCountsOf(HDC dc, VirtualPrinterCounts& out);

// A virtual printer is current from the start.
PLATFORM_GDI_API std::shared_ptr<PrintingService> InstallService(
    std::shared_ptr<PrintingService> service);
PLATFORM_GDI_API std::shared_ptr<PrintingService> CurrentPrintingService();

// Joins driver, device and port with '^' (the stored form of a printer).
PLATFORM_GDI_API std::string JoinPrinterNames(const PrinterDefaults& printer);
// Splits a stored printer; false unless it holds two '^' (the default
// printer is meant then).
PLATFORM_GDI_API bool SplitPrinterNames(const std::string& text, PrinterDefaults& printer);

}  // namespace pm::platform
