#include "modelstudio/drawing/core/text_drawing.h"

#include "platform/core/host_slot.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/drawtxt.h"
#include "procdata/geometry/drawat.h"

namespace pm::drawing {

char* drawtxt(HDC dc, HFONT font, char* text, int length, RECT* rect, int align, int mode,
              DrawAt* target) {
  // One layout for the library and the program; it calls drawlinetxt
  // through its hook for every line it draws.
  return dflt_drawtxt(dc, font, text, length, rect, align, mode, target);
}

void drawlinetxt(HDC dc, HFONT font, char* text, int length, int align, int x, int y,
                 int available_width, int line_width, DrawAt* target) {
  int a = align & 7;
  if (a > 2) a -= 3;
  // Truncating toward zero: centring leaves the odd unit on the right.
  const int offset = ((available_width - line_width) * a) / 2;
  if (font) SelectObject(dc, font);
  if (!text || length <= 0) return;
  while (length > 0 && (*text == '\r' || *text == '\n')) {
    ++text;
    --length;
  }
  while (length > 0) {
    const char c = text[length - 1];
    if (c != '\r' && c != '\n' && c != '\0') break;
    --length;
  }
  if (length <= 0) return;
  if (target) {
    target->TextOutA(x + offset, y, text, length);
  } else {
    ::TextOut(dc, x + offset, y, text, length);
  }
}

BuiltTextLayout* SetTextLayout(BuiltTextLayout* layout) {
  return pm::platform::SharedHostSlot<BuiltTextLayout, BuiltTextLayout>().Set(layout);
}

char* lay_text(HDC dc, HFONT font, char* text, int length, RECT* rect, int align, int mode,
               DrawAt* target) {
  return pm::platform::SharedHostSlot<BuiltTextLayout, BuiltTextLayout>().Get().Lay(
      dc, font, text, length, rect, align, mode, target);
}

}  // namespace pm::drawing
