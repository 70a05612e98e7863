#pragma once
// The page ruler of a swim lane page: a band at the top, at the bottom or
// both, with minor and major ticks of an integer, date or real UDP scale,
// the value texts of the major ticks and the ruler's label.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class DrawAt;

// Draws the ruler of page (nothing when it has none).
void draw_page_ruler(HDC dc, DrawAt* target, sPage* page);
