/*
 * Turns the requests of the editor core and of cancel_edit's clean-up into calls on the drawing
 * routines. The editor host passes highlight and repaint requests straight on and keeps no state
 * of its own but the box number test. The current tool and the swim-lane page come from the
 * application object and the global g_cww, not from a window argument.
 */
#include "modelstudio/diagramwin/drawing_calls.h"

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/box_stretch.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/window_services.h"
#include "procdata/core/globals.h"

namespace pm::diagramwin {

void DiagramEditorHost::hiliteLink(HWND w, int link, int state) {
  pm::drawing::hilite_link(w, link, state);
}
void DiagramEditorHost::unhiliteNets(HWND w, int keep, int mode) {
  pm::drawing::unhilite_nets(w, keep, mode);
}
void DiagramEditorHost::unhiliteTxts(HWND w, int keep, int mode) {
  pm::drawing::unhilite_txts(w, keep, mode);
}
void DiagramEditorHost::unhiliteDabs(HWND w, int keep, int mode) {
  pm::drawing::unhilite_dabs(w, keep, mode);
}
void DiagramEditorHost::unhiliteSegs(HWND w, int kind, int keep) {
  pm::drawing::unhilite_segs(w, kind, keep);
}
// Mode and rectangle change places in the call. The routine gets a local copy, so the caller's
// const rectangle cannot change through it; a null rect is passed on as null, not as an empty
// rectangle.
int DiagramEditorHost::hiliteRect(HWND w, int mode, const RECT* rect) {
  RECT copy = rect ? *rect : RECT{};
  return static_cast<int>(pm::drawing::hilite_rect(w, rect ? &copy : nullptr, mode));
}
void DiagramEditorHost::invalidTxt(HWND w, int block) { pm::drawing::invalid_txt(w, block); }
int DiagramEditorHost::i3BoxnumInUse(sModel* model, int number, int activity) {
  return boxnumInUse_ ? boxnumInUse_(model, number, activity) : 0;
}
// Falls back to the base class's tool while the application object or its main frame does not
// exist.
pm::uiresources::CommandId DiagramEditorHost::currentTool() {
  CArdel2App* app = ArdelApp();
  CMainFrame* frame = app ? app->MainFrame() : nullptr;
  return frame ? frame->GetCurrentTool() : DefaultEditorHost::currentTool();
}

void DiagramEditCleanupHost::eraseRubberBand(HWND w) { pm::drawing::rubber_band_line(w, 0, 0, 2); }
void DiagramEditCleanupHost::eraseDragRange(HWND w) {
  pm::drawing::xor_drag_range(w, 0, 0, 0, 2, 0, 0);
}
void DiagramEditCleanupHost::stretchBoxArrowEnds(HWND w) { ::stretch_box_arrow_ends(w); }
void DiagramEditCleanupHost::refreshLanes(HWND) {
  // The page is taken from g_cww, so that must already stand on the diagram meant. A negative
  // dgrid is turned away before it can index dgrs.
  if (g_cww && g_cww->model && g_cww->model->dgrs && g_cww->dgrid >= 0)
    ::refresh_swimlane_page(&g_cww->model->dgrs[g_cww->dgrid]);
}
void DiagramEditCleanupHost::updateWindow(HWND w) { ::UpdateWindow(w); }

}  // namespace pm::diagramwin
