/*
 * Connects drawing and the shell in both directions through host objects and function pointers.
 * InstallDrawingHosts registers them all; afterwards each call is forwarded to the other side,
 * with little decided here beyond fallbacks and fixed arguments. The printer settings are the
 * exception: they are shared with a report half installed earlier, which is kept in g_reportQuery
 * for the query and chained behind the orientation host. That earlier half therefore has to be in
 * place before the install runs.
 */
#include "modelstudio/program/drawing_hosts_install.h"

#include "modelstudio/diagramwin/core/box_stretch.h"
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/text_fitting.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/drawing/print_dialog.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/explorer_calls.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"

namespace pm::program {
namespace {

// The boxes as the model commands and the property wrappers redraw, refit
// and unselect them.
class DrawnBoxDisplay final : public pm::shell::BoxDisplayHost {
 public:
  void invalidDab(sModel* model, HWND window, int box) override {
    pm::drawing::invalid_dab(model, window, static_cast<long>(box));
  }
  void fitDabToText(HWND window, int box) override { pm::drawing::fit_dab_to_text(window, box); }
  void unhiliteSelection(HWND window) override { pm::drawing::unhilite_selection(window); }
};

// The Edit updates ask the current diagram's selection and paste state.
class DrawingSelectionQueries final : public pm::shell::DrawingQueryHost {
 public:
  bool canCutOrDelete() override { return pm::drawing::any_object_selected() != FALSE; }
  bool canPaste() override { return pm::drawing::can_paste_here() != FALSE; }
  int selectedOnPage() override { return pm::drawing::count_selected_objects(); }
};

// The report printer's half, as installed before the diagram half.
pm::shell::DefaultPrinterQuery g_reportQuery = nullptr;

// The print dialog's "Fields..." runs the diagram report's dialog.
void RunReportFieldsDialog() { pm::shell::RunTemplateDialog(476); }

}  // namespace

// Falls back to the system arrow both when there is no application object and when it has no
// current cursor, so drawing need not test for either.
HCURSOR DrawingFeedback::toolCursor() {
  const CArdel2App* app = ArdelApp();
  if (app && app->m_hcurCurrent) return app->m_hcurCurrent;
  return LoadCursor(nullptr, IDC_ARROW);
}
void DrawingFeedback::stretchBoxArrowEnds(HWND window) { ::stretch_box_arrow_ends(window); }
// The mode is left unnamed because it is ignored: the joined links are always passed 1.
void DrawingFeedback::hiliteLinkBranches(HWND window, long link, int) {
  hilite_joined_links(window, static_cast<int>(link), 1);
}
void DrawingFeedback::selectActivity(sModel* model, int actid) {
  pm::shell::CurrentExplorerCommandHost().selectActivity(model, actid);
}

// An empty diagram orientation means no change, so the printer is turned only when a value is
// present.
void DiagramPrinterOrientations::applyOwn(const pm::shell::PrinterOrientations& o) {
  if (o.diagram) pm::drawing::TurnDiagramPrinter(*o.diagram);
}
void DiagramPrinterOrientations::currentOwn(pm::shell::PrinterOrientations& o) {
  o.diagram = pm::drawing::DiagramPrinterOrientation();
}

// The report half is asked first, or starts empty if none was installed; the diagram field is then
// overwritten, so the order keeps the drawing value.
pm::shell::PrinterOrientations QueryDefaultPrinters() {
  pm::shell::PrinterOrientations o =
      g_reportQuery ? g_reportQuery() : pm::shell::PrinterOrientations{};
  o.diagram = pm::drawing::TakeDefaultDiagramPrinter(pm::platform::ui::DefaultPrinterSettings());
  return o;
}

void InstallDefaultDiagramPrinter() {
  const pm::shell::DefaultPrinterQuery before =
      pm::shell::SetDefaultPrinterQuery(QueryDefaultPrinters);
  // On a repeated install the previous query is this very function. Saving it would make
  // QueryDefaultPrinters call itself without end, so the report query saved the first time is
  // kept.
  if (before != QueryDefaultPrinters) g_reportQuery = before;
  static DiagramPrinterOrientations orientations;
  orientations.chain(pm::shell::SetPrinterOrientationHost(&orientations));
}

void InstallDrawingHosts() {
  static DrawingFeedback feedback;
  pm::drawing::SetFeedbackHost(&feedback);
  pm::drawing::SetReportFieldsCall(RunReportFieldsDialog);
  static DrawnBoxDisplay boxDisplay;
  pm::shell::SetBoxDisplayHost(&boxDisplay);
  static DrawingSelectionQueries queries;
  pm::shell::SetDrawingQueryHost(&queries);
  InstallDefaultDiagramPrinter();
}

}  // namespace pm::program
