#pragma once
// Everything written inside or next to one box: its number (activity,
// unit-of-work, data store and external numbers), a junction's glyph and
// number, the ABC figure with its override mark, and the name or the
// referent text. The single-box drawing and the node tree painting call it.
#include "platform/core/wintypes.h"

class DrawAt;

// box: a box of the current page, on a node tree window a node. With
// show_figures 0 the activity number, the ABC figure and its mark keep
// their place but are not drawn.
void draw_box_texts(HDC dc, long box, int show_figures, DrawAt* target);
