#include "modelstudio/drawing/core/drawing_seams.h"

#include "procdata/core/globals.h"

namespace pm::drawing {
namespace {

void DefaultActivateCww() {
  if (!gp_cww) return;
  g_cww = gp_cww;
  gp_cm = gp_cww->model;
}
void DefaultClearCww() { g_cww = nullptr; }
int DefaultFindLaneSeparator(sPage*, int) { return -1; }

void NoLanes(DrawAt*) {}
void NoLayer3(HDC, int, DrawAt*) {}
void NoLayer2(HDC, DrawAt*) {}
void NoNodeTree(int, DrawAt*) {}
BOOL NoHilite(HWND, RECT*, long) { return FALSE; }

WorkspaceCalls Defaults() {
  return {DefaultActivateCww, DefaultClearCww, DefaultFindLaneSeparator};
}
DiagramLayers DefaultLayers() {
  return {NoLanes,  NoLayer3, NoLayer3,   NoLayer3, NoLayer2,
          NoLayer2, NoLayer2, NoNodeTree, NoHilite};
}

WorkspaceCalls g_calls = Defaults();
DiagramLayers g_layers = DefaultLayers();

template <class F>
void Keep(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}

}  // namespace

void SetWorkspaceCalls(const WorkspaceCalls& c) {
  const WorkspaceCalls d = Defaults();
  Keep(g_calls.activate_cww, c.activate_cww, d.activate_cww);
  Keep(g_calls.clear_cww, c.clear_cww, d.clear_cww);
  Keep(g_calls.find_lane_separator, c.find_lane_separator, d.find_lane_separator);
}

void activate_cww() { g_calls.activate_cww(); }
void clear_cww() { g_calls.clear_cww(); }
int find_lane_separator(sPage* page, int net) { return g_calls.find_lane_separator(page, net); }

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
}

const DiagramLayers& CurrentDiagramLayers() { return g_layers; }

void ResetDrawingSeams() {
  g_calls = Defaults();
  g_layers = DefaultLayers();
}

}  // namespace pm::drawing
