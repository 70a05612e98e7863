/*
 * Installs drawing's hooks and printing window, and answers two lookups through the core
 * functions.
 */
#include "modelstudio/drawing/drawing_window_install.h"

#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/workspace_diagram.h"

namespace pm::drawing {

// The called function takes box before dgrid, so the arguments change places.
char* Idef3ActNo(sModel* model, int dgrid, int box) { return mk_idef3_actno(model, box, dgrid); }

HWND CurrentDiagramWindow() {
  const sDiagr* d = ::WorkspaceDiagram(g_cww);
  return d ? d->hwnd : nullptr;
}

void InstallPrintingWindow() {
  // Static, so the installed pointer stays valid after return.
  static DiagramPrintingWindows windows;
  SetDiagramPrintHost(&windows);
}

void InstallDrawing() {
  InstallDrawingHooks();
  InstallPrintingWindow();
}

}  // namespace pm::drawing
