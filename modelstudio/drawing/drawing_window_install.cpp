#include "modelstudio/drawing/drawing_window_install.h"

#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/drawing/drawing_feedback.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "modelstudio/shell/method_trees.h"
#include "procdata/core/globals.h"

namespace pm::drawing {

char* Idef3ActNo(sModel* model, int dgrid, int box) { return mk_idef3_actno(model, box, dgrid); }

HWND CurrentDiagramWindow() {
  const sDiagr* d = pm::shell::WorkspaceDiagram(g_cww);
  return d ? d->hwnd : nullptr;
}

namespace {

void InstallShellCalls() {

  pm::shell::DrawingQueries queries;
  queries.canCutOrDelete = [] { return any_object_selected() != FALSE; };
  queries.canPaste = [] { return can_paste_here() != FALSE; };
  queries.selectedOnPage = count_selected_objects;
  pm::shell::SetDrawingQueries(queries);

  pm::shell::MethodTreeCalls trees = pm::shell::CurrentMethodTreeCalls();
  trees.invalidateAllBoxes = [](HWND window) {
    const sPage* p = g_cww ? g_cww->page : nullptr;
    for (int i = 0; p && p->dabs && i < p->dabslots; ++i)
      if (p->dabs[i].inuse) invalid_dab(g_cww->model, window, static_cast<long>(i));
    invalid_frame_corners(window);
  };
  trees.invalidateBox = [](HWND window, int box) {
    invalid_dab(g_cww ? g_cww->model : nullptr, window, static_cast<long>(box));
  };
  trees.eraseHighlight = [](HWND tree) { hilite_rect(tree, nullptr, 0); };
  trees.setAppCursor = [] { set_app_cursor(nullptr); };
  pm::shell::SetMethodTreeCalls(trees);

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
  pm::shell::PrinterOrientationHost& before = pm::shell::SetPrinterOrientationHost(&orientations);
  if (&before != &orientations) orientations.chain(before);
}

void InstallDrawing() {
  InstallDrawingHooks();
  InstallShellCalls();
  InstallPrintingWindow();
  InstallDefaultDiagramPrinter();
}

}  // namespace pm::drawing
