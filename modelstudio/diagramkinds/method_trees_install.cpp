/*
 * Connects drops from the explorer's object tree to the diagram editor by forwarding each request
 * to the editor's box, drawing, dialog or chart code. Some calls act on the window they are given,
 * others on the workspace in the global g_cww, which may be null. toLogical produces the diagram
 * units that placeBoxAt takes. InstallMethodTrees registers the one object that serves these
 * calls.
 */
#include "modelstudio/diagramkinds/method_trees_install.h"

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramkinds/core/node_tree.h"
#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/new_boxes.h"
#include "modelstudio/diagramwin/junction_type_dlg.h"
#include "modelstudio/dictionaries/external_reference_dialog.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace pm::diagramkinds {

// Fails when the window has no diagram frame, workspace or view. The snapped position is
// discarded, so the caller receives only the logical point.
bool DiagramMethodTrees::toLogical(HWND window, POINT screen, POINT* logical) {
  CChildFrame* frame = CChildFrame::FromDiagramHwnd(window);
  _sCww* ww = frame ? frame->GetWorkspace() : nullptr;
  if (!ww || !logical) return false;
  CWnd* view = CWnd::FromHandle(window);
  if (!view) return false;
  POINT client = screen;
  view->ScreenToClient(&client);
  POINT snapped{};
  return pm::diagramwin::ClientToModelPoints(window, ww, client, logical, &snapped);
}

int DiagramMethodTrees::placeBoxAt(POINT at, int source) {
  const HWND window = currentDiagramWindow();
  if (source == 200 || source == 250) return new_dab_at(window, at.x, at.y, source, 0, -1);
  return new_dab_at(window, at.x, at.y, source, g_atyp, -1);
}

// Compares the model's dianumconv before and after the update, so the result is true only when
// that value changed. The update itself works on g_cww and runs even for a null model, which
// yields false.
bool DiagramMethodTrees::updateCutPasteState(sModel* model) {
  const int before = model ? model->dianumconv : 0;
  update_cutpaste_state(g_cww);
  return model && model->dianumconv != before;
}

void DiagramMethodTrees::invalidateAllBoxes(HWND window) {
  const sPage* p = g_cww ? g_cww->page : nullptr;
  // dabslots counts slots, not boxes, so free slots are skipped. Without a page the loop ends at
  // once and only the frame corners are invalidated.
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse) pm::drawing::invalid_dab(g_cww->model, window, static_cast<long>(i));
  pm::drawing::invalid_frame_corners(window);
}

void DiagramMethodTrees::invalidateBox(HWND window, int box) {
  pm::drawing::invalid_dab(g_cww ? g_cww->model : nullptr, window, static_cast<long>(box));
}

void DiagramMethodTrees::refreshSwimlanePage() {
  refresh_swimlane_page(pm::procdata::WorkspaceDiagram(g_cww));
}

bool DiagramMethodTrees::externalReferenceDialog(HWND window) {
  return pm::dictionaries::RunExternalReferenceDialog(window);
}

bool DiagramMethodTrees::junctionTypeDialog(HWND, int* code) {
  return pm::diagramwin::RunJunctionTypeDialog(code);
}

void DiagramMethodTrees::layoutOrgChart() { layout_node_tree(g_cww); }

void DiagramMethodTrees::setChildBoxes(int box, const std::vector<long>& associations) {
  if (g_cww) COrgChart(g_cww).SetChildBoxes(box, associations);
}

int DiagramMethodTrees::insertBox(int box, bool before, bool asChild, long association) {
  if (!g_cww) return -1;
  COrgChart chart(g_cww);
  const long added = chart.InsertBox(box, before, asChild);
  // The association needs an existing box, so a negative index from InsertBox skips it and is
  // returned as it is.
  if (added >= 0) chart.SetBoxAssociation(added, association);
  return static_cast<int>(added);
}

void DiagramMethodTrees::setOnlyChild(int box, long association) {
  if (!g_cww) return;
  COrgChart chart(g_cww);
  // The count is set first and then read back: the association is written only if the chart now
  // reports exactly one child.
  chart.SetChildBoxCount(box, 1);
  std::vector<long> children;
  chart.GetChildAssociations(box, children);
  if (children.size() == 1) {
    // The one child stands first in the row below the box.
    for (long b = 0; g_cww->page->ntree && b < g_cww->page->ntree->nboxes; ++b)
      if (chart.GetParent(b) == box && b != box) {
        chart.SetBoxAssociation(b, association);
        break;
      }
  }
}

void DiagramMethodTrees::eraseHighlight(HWND tree) { pm::drawing::hilite_rect(tree, nullptr, 0); }

void DiagramMethodTrees::setAppCursor() { pm::drawing::set_app_cursor(nullptr); }

void InstallMethodTrees() {
  // The static object lives until the program ends, so the pointer handed to the shell stays
  // valid.
  static DiagramMethodTrees trees;
  pm::shell::SetMethodTreeHost(&trees);
}

}  // namespace pm::diagramkinds
