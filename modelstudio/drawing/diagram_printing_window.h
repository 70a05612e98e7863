#pragma once
// The window side of diagram printing: the modeless abort dialog
// ("PrintDlgBox") with its Cancel button, enabling the owner and the main
// frame, the abort procedure that keeps messages flowing between pages, and
// the diagram printer, whose blocks gh_devnames and gh_devmode have the
// report printer's format.
#include <optional>
#include <string>

#include "modelstudio/drawing/core/diagram_printing.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_commondlg.h"

struct PMDEVMODE;

namespace pm::drawing {

// The abort dialog "PrintDlgBox" (the printer's device and port, Cancel
// stops the job after the current page), enabling the owner and the main
// frame, and the report printer's abort procedure, which keeps messages
// flowing between pages.
class DiagramPrintingWindows final : public DiagramPrintHost {
 public:
  HWND openAbortDialog(HWND owner) override;
  void setAbortCaption(HWND dialog, const char* text) override;
  void setAbortItem(HWND dialog, int item, const char* text) override;
  void closeAbortDialog(HWND dialog) override;
  void enableWindow(HWND window, BOOL enable) override;
  ABORTPROC abortProc() override;
};

// Hands the core DiagramPrintingWindows (drawing_window_install.cpp).
void InstallPrintingWindow();
// A new context for the diagram printer, or null without one; the caller
// deletes it with DeleteDC.
HDC DiagramPrinterContext();
// Makes the diagram printer's blocks (the old ones are freed); a port that
// names a file prints to that PDF file.
void SetDiagramPrinter(const std::string& driver, const std::string& device,
                       const std::string& port, const PMDEVMODE* settings = nullptr);
// The abort dialog of the running print, null when none (tests).
HWND PrintAbortDialog();

// The diagram printer's orientation, none without a printer; and the
// orientation the settings give it (nothing changes without a printer).
std::optional<short> DiagramPrinterOrientation();
void TurnDiagramPrinter(short orientation);
// Makes the diagram printer's blocks from the default printer's settings
// and answers their orientation; a printer without a name is none: both
// blocks null and no orientation.
std::optional<short> TakeDefaultDiagramPrinter(const pm::platform::ui::PrinterSettings& defaults);

}  // namespace pm::drawing
