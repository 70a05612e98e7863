/*
 * Makes a window's workspace current and derives the globals that depend on it: model, border
 * extents, menu checks and cut state. The cut state is worked out first from the workspace's own
 * model and then, for the current workspace only, from the other models in the list.
 */
#include "modelstudio/arrows/core/workspace.h"

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

void activate_cww() {
  if (!gp_cww) return;
  g_cww = gp_cww;
  // A cut state never survives a change of model.
  if (g_cww->model != gp_cm) g_cutpaste = kCutNothing;
  gp_cm = g_cww->model;
  set_border_extents(pm::procdata::WorkspaceDiagram(g_cww));
  if (gp_cm) {
    pm::arrows::SetMenuCheck(kDisplayArrowNameCmd, gp_cm->showarrnames ? TRUE : FALSE);
    pm::arrows::SetMenuCheck(kDisplayActivityCostCmd, gp_cm->showactcosts ? TRUE : FALSE);
    pm::arrows::SetMenuCheck(kDisplayTunnelCmd, gp_cm->showtunnel ? TRUE : FALSE);
  }
  update_cutpaste_state(g_cww);
}

void clear_cww() { g_cww = nullptr; }

void update_cutpaste_state(_sCww* ww) {
  if (!ww) return;
  const sDiagr* current = pm::procdata::WorkspaceDiagram(ww);
  const int k = current ? current->meth : 0;
  sModel* m = ww->model;
  // Negative states are derived afresh, while a pending activity index is kept unless the loop
  // finds a cut decomposition in this model.
  if (g_cutpaste < 0) g_cutpaste = kCutNothing;
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (d.kind == kCutDecompositionType && d.meth >= k) g_cutpaste = kCutInThisModel;
    if (d.kind != kDiagNodeTree && d.page && d.page->ndabs > 9) m->dianumconv = 1;
  }
  if (ww == g_cww) find_cut_in_other_models();
}

void find_cut_in_other_models() {
  // Without a current diagram there is nothing to paste into.
  const sDiagr* current = pm::procdata::WorkspaceDiagram(g_cww);
  // An own cut or a pending activity index takes precedence over other models.
  if (!current || g_cutpaste != kCutNothing) return;
  const int k = current->meth;
  for (sModel* m = gp_modelhead; m; m = m->next) {
    if (m == g_cww->model) continue;
    for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
      const sDiagr& d = m->dgrs[i];
      if (DiagSlotInUse(d) && d.kind == kCutDecompositionType && d.meth >= k) {
        g_cutpaste = kCutInOtherModel;
        return;
      }
    }
  }
}

void set_border_extents(sDiagr* diagram) {
  if (!diagram || !diagram->page) return;
  const sPage* p = diagram->page;
  if (diagram->kind == kDiagNodeTree) {
    // Rounds up to a multiple of 5 and adds 5 before the margin: 1001 becomes 1010, then 980.
    g_xborder = ((p->aawdt + 9) / 5) * 5 - 30;
    g_yborder = ((p->aahgt + 9) / 5) * 5 - 30;
  } else {
    g_xborder = p->xcells * 5 - 30;
    g_yborder = p->ycells * 5 - 30;
  }
}

int get_free_system_resources() { return 200; }

int check_system_resources() { return get_free_system_resources(); }
