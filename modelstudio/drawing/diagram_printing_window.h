#pragma once
// The window side of diagram printing: the modeless abort dialog
// ("PrintDlgBox") with its Cancel button, enabling the owner and the main
// frame, the abort procedure that keeps messages flowing between pages, and
// the diagram printer, whose blocks gh_devnames and gh_devmode have the
// report printer's format.
#include <string>

#include "platform/core/wintypes.h"

struct PMDEVMODE;

namespace pm::drawing {

// Fills the print calls of the core with the window forms.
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

}  // namespace pm::drawing
