#pragma once
// One box of the current diagram window drawn outside the paint cycle in a
// drawing mode: its normal look and the XOR feedback of the editor (handle
// highlights, side triangles, selection marks, move and resize outlines);
// the drop shadow and the UDP marker the box painter shares; and the
// resize-handle finder that chooses the mouse cursor.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class DrawAt;

void draw_dab(HWND window, long box, int mode, long x, long y);
void draw_dab_shadow(HDC dc, long box, DrawAt* target);
void draw_udp_marker(DrawAt* target, const sDab* box, COLORREF colour, int pen_width, int rounded);
// The handle code (33-36 sides, 43-46 corners) of the rectangle under
// (x, y); shows its cursor and draws its mark through target unless null.
char edge_handle_at(long x, long y, long left, long top, long right, long bottom, DrawAt* target);
char dab_edge_handle_at(const sDab* box, long x, long y, DrawAt* target);

namespace pm::drawing {
// Tests: forget the remembered handle highlight.
void ResetBoxDrawingState();
}  // namespace pm::drawing
