#pragma once
// The print commands of diagrams: Print (the diagram print dialog, then the
// print of the chosen diagrams on the printer chosen) and Print Setup
// (25207, the diagram printer's paper and orientation), the report
// designer's diagram selection dialog, and the clipboard of Copy Picture.
#include "platform/core/wintypes.h"

void print_setup_command(HWND window);
void print_diagrams_command(HWND window);

namespace pm::diagramwin {

// Print Setup on the main frame (25207), the selection dialog of
// GetDgrSelList and the clipboard of the metafile pictures.
void InstallPrintCommands();

}  // namespace pm::diagramwin
