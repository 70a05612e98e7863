#pragma once
// The main program's text routines behind the library hooks of the same
// names: drawtxt lays text out in a rectangle (breaking it into lines,
// drawing or measuring them; the library's own layout, shared), drawlinetxt
// draws one line with its horizontal alignment. Drawing's own code lays its
// texts out through the text layout below (drawing's drawtxt unless a test
// hands over another), never back through the library's hooks.
#include "platform/core/wintypes.h"

class DrawAt;

namespace pm::drawing {

char* drawtxt(HDC dc, HFONT font, char* text, int length, RECT* rect, int align, int mode,
              DrawAt* target);
void drawlinetxt(HDC dc, HFONT font, char* text, int length, int align, int x, int y,
                 int available_width, int line_width, DrawAt* target);

// The text layout drawing's painting uses: the built one is drawtxt; a test
// derives a double that records what is drawn.
class BuiltTextLayout {
 public:
  virtual ~BuiltTextLayout() = default;
  virtual char* Lay(HDC dc, HFONT font, char* text, int length, RECT* rect, int align, int mode,
                    DrawAt* target) {
    return drawtxt(dc, font, text, length, rect, align, mode, target);
  }
};
// Hands over the layout (null puts the built one back); answers the one it
// replaces.
BuiltTextLayout* SetTextLayout(BuiltTextLayout* layout);
// Lays text out in *rect through the layout in place (the modes of drawtxt).
char* lay_text(HDC dc, HFONT font, char* text, int length, RECT* rect, int align, int mode,
               DrawAt* target);

}  // namespace pm::drawing
