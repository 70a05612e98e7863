#pragma once
// The marks at arrow segment ends: tunnel marks (rounded or square), the
// off-page reference mark with its label at the diagram border, and on
// IDEF0 decomposition diagrams the ICOM code beside a border arrow's end;
// with the two label builders of the off-page reference.
#include "platform/core/wintypes.h"

class DrawAt;

// orientation 1 horizontal, 2 vertical; segment of g_cww's page.
void draw_seg_end_marks(HDC dc, int orientation, int segment, COLORREF colour, BYTE width,
                        DrawAt* target);
void draw_icom_code(HDC dc, int orientation, int segment, COLORREF colour, DrawAt* target);
// New heap texts (farzfree), or null.
char* mk_offpage_label(int activity);
char* mk_referent_label(int activity);
