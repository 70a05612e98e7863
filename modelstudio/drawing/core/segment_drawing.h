#pragma once
// The arrow segment layers: one horizontal or vertical segment of the
// current workspace at a time (after an edit) or every segment in the
// painting range (the paint cycle and printing), with the line in the
// arrow's width and colour, dashes, crossing breaks, rounded corners,
// arrowheads, the extra arrowhead, and then the end marks and ICOM code.
#include "platform/core/wintypes.h"

class DrawAt;

void draw_hseg(HDC dc, int segment, DrawAt* target);
void draw_vseg(HDC dc, int segment, DrawAt* target);
void draw_hsegs_in_band(HDC dc, DrawAt* target);
void draw_vsegs_in_band(HDC dc, DrawAt* target);
// A filled head with its tip at (tx, ty) pointing away from (fx, fy);
// orientation 1 horizontal, 2 vertical, else from the two points.
void draw_arrowhead(HDC dc, int fx, int fy, int tx, int ty, int orientation, COLORREF colour,
                    BYTE style, int width, DrawAt* target);
// A quarter circle of radius r at a corner point (codes 0 to 7).
void draw_corner_arc(HDC dc, int x, int y, int code, int r, DrawAt* target);
