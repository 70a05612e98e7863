#pragma once
// Two layers of the paint cycle: the free text blocks of the current page
// (drawn after boxes and arrows) and the coloured bands between the lane
// dividers of a swim lane diagram (drawn first of all).
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

class DrawAt;

// target may be null: the selection is then inverted with dc's Rectangle.
void paint_text_blocks(HDC dc, DrawAt* target);
void paint_lane_bands(DrawAt* target);
void fill_lane_band(DrawAt* target, sModel* model, BYTE colour, long left, long top, long right,
                    long bottom);
