#pragma once
// The print commands of diagrams: Print (the diagram print dialog, then the
// print of the chosen diagrams on the printer chosen) and Print Setup
// (25207, the diagram printer's paper and orientation), the report
// designer's diagram selection dialog, and the clipboard of Copy Picture.
#include "modelstudio/diagramwin/core/diagram_metafiles.h"
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "platform/core/wintypes.h"

void print_setup_command(HWND window);
void print_diagrams_command(HWND window);

namespace pm::diagramwin {

// The metafile recordings of a diagram window: the platform's metafile and
// the picture put on the clipboard as SVG and as an image.
class ClipboardMetafiles : public DefaultMetafileHost {
 public:
  int putOnClipboard(HWND window, METAFILEPICT* picture) override;
};

// The report designer's diagram selection (the diagram print dialog in
// mode `mode` on the main frame); the chosen diagrams in *list.
bool RunDiagramSelectionDialog(int mode, int** list);

// The report designer's diagrams in a diagram window: the selection of
// RunDiagramSelectionDialog and the dictionaries' activity display names.
class WindowReportDiagrams : public DefaultReportDiagrams {
 public:
  bool runSelectionDialog(int mode, int** list) override;
  char* actDisplayName(sModel* model, int activity) override;
};

// Print Setup on the main frame (25207), the selection dialog of
// GetDgrSelList and the clipboard of the metafile pictures.
void InstallPrintCommands();

}  // namespace pm::diagramwin
