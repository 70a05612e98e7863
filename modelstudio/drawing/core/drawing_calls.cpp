#include "modelstudio/drawing/core/drawing_calls.h"

#include "platform/core/window_services.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"

namespace pm::drawing {
namespace {

void NoLanes(DrawAt*) {}
void NoLayer3(HDC, int, DrawAt*) {}
void NoLayer2(HDC, DrawAt*) {}
void NoNodeTree(int, DrawAt*) {}
BOOL NoHilite(HWND, RECT*, long) { return FALSE; }
int NoBorder(HWND, LONG, RECT*) { return 0; }

const sActiv* ActivityOf(const sModel* m, int a) {
  if (!m || !m->acts || a < 0 || a >= m->actslots) return nullptr;
  return &m->acts[a];
}

}  // namespace

double DefaultBoxFigures::activityCost(sModel* m, int a, int* override_flag, CActidToDgridIdx*) {
  const sActiv* act = ActivityOf(m, a);
  if (override_flag) *override_flag = act && (act->inuse & kActInuseOverrideCosts) ? 1 : 0;
  if (!act) return 0.0;
  double sum = 0.0;
  for (int i = 0; act->costs && i < act->ncosts; ++i) sum += act->costs[i].cost;
  return sum * act->aval1;
}
double DefaultBoxFigures::activityDuration(sModel* m, int a, CActidToDgridIdx*) {
  const sActiv* act = ActivityOf(m, a);
  return act ? act->aval0 : 0.0;
}
int DefaultBoxFigures::actidDgr(int a, int) {
  sModel* m = g_cww ? g_cww->model : nullptr;
  if (!ActivityOf(m, a)) return -1;
  const CActidToDgridIdx index(m);
  const LONG d = index.GetParentDgridFromActid(a);
  // The index answers 0 for an activity on no diagram: check the box.
  const LONG box = index.GetDabidFromActid(a);
  if (d < 0 || d >= m->dgrslots || !m->dgrs[d].page) return -1;
  const sPage* p = m->dgrs[d].page;
  if (!p->dabs || box < 0 || box >= p->dabslots || p->dabs[box].actid != a) return -1;
  return static_cast<int>(d);
}

void WholeWindowRepaint::invalidDab(sModel*, HWND window, int) {
  if (window) InvalidateRect(window, nullptr, TRUE);
}

namespace {

DiagramLayers DefaultLayers() {
  return {NoLanes,  NoLayer3, NoLayer3,   NoLayer3, NoLayer2,
          NoLayer2, NoLayer2, NoNodeTree, NoHilite, NoBorder};
}

DefaultWorkspaceHost g_defaultWorkspace;
WorkspaceHost* g_workspace = &g_defaultWorkspace;
DiagramLayers g_layers = DefaultLayers();
DefaultBoxFigures g_defaultFigures;
BoxFiguresHost* g_figures = &g_defaultFigures;
WholeWindowRepaint g_defaultRepaint;
BoxRepaintHost* g_repaint = &g_defaultRepaint;

template <class F>
void Keep(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}

}  // namespace

void DefaultWorkspaceHost::activateCww() {
  if (!gp_cww) return;
  g_cww = gp_cww;
  gp_cm = gp_cww->model;
}
void DefaultWorkspaceHost::clearCww() { g_cww = nullptr; }
void SetWorkspaceHost(WorkspaceHost* host) { g_workspace = host ? host : &g_defaultWorkspace; }

WorkspaceHost& CurrentWorkspaceHost() { return *g_workspace; }

void activate_cww() { g_workspace->activateCww(); }
void clear_cww() { g_workspace->clearCww(); }
int find_lane_separator(sPage* page, int net) { return g_workspace->findLaneSeparator(page, net); }

void SetDiagramLayers(const DiagramLayers& l) {
  const DiagramLayers d = DefaultLayers();
  Keep(g_layers.paint_lane_bands, l.paint_lane_bands, d.paint_lane_bands);
  Keep(g_layers.draw_frame, l.draw_frame, d.draw_frame);
  Keep(g_layers.paint_net_labels, l.paint_net_labels, d.paint_net_labels);
  Keep(g_layers.paint_boxes, l.paint_boxes, d.paint_boxes);
  Keep(g_layers.draw_hsegs_in_band, l.draw_hsegs_in_band, d.draw_hsegs_in_band);
  Keep(g_layers.draw_vsegs_in_band, l.draw_vsegs_in_band, d.draw_vsegs_in_band);
  Keep(g_layers.paint_text_blocks, l.paint_text_blocks, d.paint_text_blocks);
  Keep(g_layers.paint_node_tree, l.paint_node_tree, d.paint_node_tree);
  Keep(g_layers.hilite_rect, l.hilite_rect, d.hilite_rect);
  Keep(g_layers.light_border, l.light_border, d.light_border);
}

const DiagramLayers& CurrentDiagramLayers() { return g_layers; }

void SetBoxFiguresHost(BoxFiguresHost* host) { g_figures = host ? host : &g_defaultFigures; }
BoxFiguresHost& CurrentBoxFiguresHost() { return *g_figures; }
void SetBoxRepaintHost(BoxRepaintHost* host) { g_repaint = host ? host : &g_defaultRepaint; }
BoxRepaintHost& CurrentBoxRepaintHost() { return *g_repaint; }
double activity_cost(sModel* m, int a, int* override_flag, CActidToDgridIdx* index) {
  return g_figures->activityCost(m, a, override_flag, index);
}
double activity_duration(sModel* m, int a, CActidToDgridIdx* index) {
  return g_figures->activityDuration(m, a, index);
}
int get_actid_dgr(int a, int option) { return g_figures->actidDgr(a, option); }
void invalid_dab(sModel* m, HWND window, int box) { g_repaint->invalidDab(m, window, box); }

void ResetDrawingCalls() {
  SetWorkspaceHost(nullptr);
  g_layers = DefaultLayers();
  SetBoxFiguresHost(nullptr);
  SetBoxRepaintHost(nullptr);
}

}  // namespace pm::drawing
