#pragma once
// Two decorations: the squiggle that ties an arrow label to its arrow, and
// the miniature of the parent diagram's boxes in the context box of the
// IDEF0 frame.
#include "platform/core/wintypes.h"

class DrawAt;

// (x1, y1) the label end, (x2, y2) the arrow end.
void draw_squiggle(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, DrawAt* target);
void draw_parent_miniature(HDC dc, DrawAt* target);
