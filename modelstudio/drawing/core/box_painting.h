#pragma once
// The box layer of the paint cycle: every box of the current page inside
// the visible band's horizontal range, with its outline or custom shape and
// bitmap, fill, the marks of its diagram kind, the selection highlight on
// screen, and its texts.
#include "platform/core/wintypes.h"

class DrawAt;

void paint_boxes(HDC dc, int unused, DrawAt* target);
