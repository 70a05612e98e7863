#pragma once
// The printing service on the system's printers: the default printer of the
// print system, printer contexts over the printers it knows by name, and
// changing a context's orientation.
#include "platform/gdi/printing.h"
#include "platform_ui_export.h"

namespace pm::platform::ui {

class PLATFORM_UI_API QtPrintingService : public PrintingService {
 public:
  bool GetDefaults(PrinterDefaults& out) override;
  HDC CreatePrinterContext(const PrinterDefaults& printer) override;
  bool ResetContext(HDC dc, const PrinterMode& mode) override;
};

// The driver name every printer of this service carries.
inline constexpr const char* kQtPrinterDriver = "qtprint";

// Makes the service current; window programs call it at start-up.
PLATFORM_UI_API void InstallQtPrinting();

}  // namespace pm::platform::ui
