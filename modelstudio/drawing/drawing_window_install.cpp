#include "modelstudio/drawing/drawing_window_install.h"

#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/drawing/drawing_feedback.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "procdata/core/globals.h"

namespace pm::drawing {

char* Idef3ActNo(sModel* model, int dgrid, int box) { return mk_idef3_actno(model, box, dgrid); }

HWND CurrentDiagramWindow() {
  const sDiagr* d = pm::shell::WorkspaceDiagram(g_cww);
  return d ? d->hwnd : nullptr;
}

namespace {

// The Edit updates ask the current diagram's selection and paste state.
class DrawingSelectionQueries final : public pm::shell::DrawingQueryHost {
 public:
  bool canCutOrDelete() override { return any_object_selected() != FALSE; }
  bool canPaste() override { return can_paste_here() != FALSE; }
  int selectedOnPage() override { return count_selected_objects(); }
};

void InstallShellCalls() {
  static DrawingSelectionQueries queries;
  pm::shell::SetDrawingQueryHost(&queries);

  static DrawingFeedback feedback;
  SetFeedbackHost(&feedback);
}

}  // namespace

void InstallPrintingWindow() {
  static DiagramPrintingWindows windows;
  SetDiagramPrintHost(&windows);
}

void InstallDefaultDiagramPrinter() {
  const pm::shell::DefaultPrinterQuery query =
      pm::shell::SetDefaultPrinterQuery(QueryDefaultPrinters);
  KeepReportPrinterQuery(query);
  static DiagramPrinterOrientations orientations;
  orientations.chain(pm::shell::SetPrinterOrientationHost(&orientations));
}

void InstallDrawing() {
  InstallDrawingHooks();
  InstallShellCalls();
  InstallPrintingWindow();
  InstallDefaultDiagramPrinter();
}

}  // namespace pm::drawing
