#pragma once
// The label of a named net: placing its rectangle at a segment, pushing it
// off boxes and back onto the diagram, choosing the ends of its squiggle,
// re-placing it after a link changed, and generated names for unnamed arrows.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata_export.h"

// Lays out the label of `net` on the page of g_cww from g_lbd_mx, g_lbd_my,
// g_edittype, g_editidx and g_relink; repaints through invalid_zag when a
// window is given and g_supupdateflg is 0.
PROCDATA_API void set_icom_txtorg(HWND window, int net);
PROCDATA_API void adj_lab_txt_org(int net);
PROCDATA_API void adj_lab_avoid_boxes(sNet* net, const sPage* page);
PROCDATA_API void adj_lab_onto_dgr(sNet* net, int xborder, int yborder);
PROCDATA_API void adj_zag_text_end(sNet* net);
PROCDATA_API void relabel_link(HWND window, int link);
PROCDATA_API void relabel_sinklink(HWND window, int link);
// A new ICOM of gp_cm named "Unnamed Arrow / n" (message 10147); its index,
// -1 without a current model.
PROCDATA_API int gen_lab();
