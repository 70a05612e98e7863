/*
 * Supplies fonts, text sizes and colours, taking the shared host's font or item height when it has
 * one and a fallback otherwise.
 */
#include "reports/reportnav/controls/control_metrics.h"

#include <cstring>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::controls {

HFONT StandardFont() {
  HFONT f = ResultsHost().font(0);
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HFONT BoldFont() {
  // Without a bold font, bold items look like standard ones.
  HFONT f = ResultsHost().font(1);
  return f ? f : StandardFont();
}

int TextWidth(HDC dc, const char* text, int count) {
  if (!text) return 0;
  if (count < 0) count = static_cast<int>(std::strlen(text));
  SIZE s{};
  GetTextExtentPoint32(dc, text, count, &s);
  return s.cx;
}

int TextHeight(HDC dc) {
  SIZE s{};
  GetTextExtentPoint32(dc, "X", 1, &s);
  return s.cy;
}

// Rounds the average width, then halves it, with 1 as the least: 52 letters of 340 pixels give
// (340 + 26) / 52 = 7, so the gap is 3.
int TextGap(HDC dc) {
  static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int n = static_cast<int>(sizeof kAlphabet - 1);
  HGDIOBJ old = SelectObject(dc, StandardFont());
  const int average = (TextWidth(dc, kAlphabet, n) + n / 2) / n;
  SelectObject(dc, old);
  return average / 2 > 0 ? average / 2 : 1;
}

int StandardItemHeight(HDC dc) {
  // A height of 0 or less means none is set; the text height plus 2 pixels serves instead.
  const int h = ResultsHost().listItemHeight();
  if (h > 0) return h;
  HGDIOBJ old = SelectObject(dc, StandardFont());
  const int text = TextHeight(dc);
  SelectObject(dc, old);
  return text + 2;
}

COLORREF SysColor(int index) { return pm::uicontrols::KWSysColor(index); }

}  // namespace pm::reportnav::controls
