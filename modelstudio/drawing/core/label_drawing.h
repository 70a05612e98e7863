#pragma once
// One arrow or lane label, one lane picture or one text block of the
// current diagram window drawn outside the paint cycle in a drawing mode:
// the normal look (with a fresh layout of the label and its squiggle), the
// repaint through invalidation (modes 0 and 12) and the XOR outlines and
// inversions of the editor.
#include "platform/core/wintypes.h"

namespace pm::drawing {

void draw_net_label(HWND window, long net, int mode);
// (x, y): the probe point of the handle highlight (mode 20).
void draw_net_picture(HWND window, long net, int mode, long x, long y);
void draw_txt_block(HWND window, long text, int mode);
// Moves the squiggle's label end onto the label after a new layout and
// anchors the label's text again.
void adj_net_squiggle(long net);

// Tests: forget the remembered frame handle highlight.
void ResetLabelDrawingState();

}  // namespace pm::drawing
