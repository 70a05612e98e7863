#pragma once
// The main program's text routines behind the library hooks of the same
// names: drawtxt lays text out in a rectangle (breaking it into lines,
// drawing or measuring them; the library's own layout, shared), drawlinetxt
// draws one line with its horizontal alignment. All drawing code calls them
// through the hooks ::drawtxt and ::drawlinetxt, never directly.
#include "platform/core/wintypes.h"

class DrawAt;

namespace pm::drawing {

char* drawtxt(HDC dc, HFONT font, char* text, int length, RECT* rect, int align, int mode,
              DrawAt* target);
void drawlinetxt(HDC dc, HFONT font, char* text, int length, int align, int x, int y,
                 int available_width, int line_width, DrawAt* target);

}  // namespace pm::drawing
