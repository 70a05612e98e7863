#pragma once
// The arithmetic of name tips, free of windows: which line a point is on,
// whether a line needs a tip, where the tip goes and how long to wait.
#include "platform/core/wintypes.h"
#include "uicontrols_export.h"

namespace pm::uicontrols::tips {

inline constexpr int kNoLine = -2;

// What the list tells of itself for the line lookup.
struct ListGeometry {
  int topIndex = -1;  // -1: the list has no top line
  int count = 0;      // lines in the list
  RECT client{};      // client area
  int lineHeight = 0;
  int windowHeight = 0;  // height of the list window
};

// The line under a client point, or kNoLine. `lineBottom` answers the
// bottom of a line's rectangle, or a negative value when the list cannot
// report it.
template <class LineBottom>
int LineAtPoint(POINT pt, const ListGeometry& g, LineBottom lineBottom) {
  if (g.topIndex < 0 || g.count <= 0) return kNoLine;
  // Strictly inside the client area, shrunk by 5 pixels at the right.
  if (!(pt.x > g.client.left && pt.x < g.client.right - 5 && pt.y > g.client.top &&
        pt.y < g.client.bottom)) {
    return kNoLine;
  }
  if (g.lineHeight <= 0 || pt.y <= 0) return kNoLine;
  const int line = g.topIndex + pt.y / g.lineHeight;
  if (line >= g.count) return kNoLine;
  const int bottom = lineBottom(line);
  if (bottom < 0 || bottom > g.windowHeight + 1) return kNoLine;
  return line;
}

// The show delay: at once next to the line shown last, else the list's delay.
inline UINT DelayFor(int line, int tipLine, UINT delay) {
  return (line == tipLine - 1 || line == tipLine + 1) ? 0 : delay;
}

// A tip shows when the text does not fit the list's client width, or always.
inline bool TipNeeded(int clientWidth, int extraWidth, int textWidth, int leftMargin,
                      bool alwaysTip) {
  if (textWidth == 0) return false;
  return clientWidth < extraWidth + textWidth + leftMargin || alwaysTip;
}

struct TipMargins {
  int left = 0;
  int top = 3;
  int extraWidth = 6;
  int extraHeight = -1;
};

// The tip's screen rectangle from the list window's screen rectangle, the
// line's client rectangle, the line's text start and the text size.
inline RECT TipRect(const RECT& listWindow, const RECT& line, int textStart, SIZE text,
                    const TipMargins& m) {
  RECT r;
  r.left = listWindow.left + line.left + m.left - 1 + textStart;
  r.top = listWindow.top + line.top + m.top - 1;
  r.right = r.left + text.cx + m.extraWidth;
  r.bottom = r.top + text.cy + m.extraHeight;
  return r;
}

// The margin of TTSetLeftMargin and its kin for a platform: Windows NT 3
// takes the third value (minus `nt3Adjust`), later NT versions the second,
// the Windows 95 family the fourth. This platform counts as NT 4.
enum class Platform { Nt3, Nt, Win9x };
inline int MarginFor(Platform p, int valueNew, int valueNt3, int value9x, int nt3Adjust) {
  switch (p) {
    case Platform::Nt3:
      return valueNt3 - nt3Adjust;
    case Platform::Win9x:
      return value9x;
    default:
      return valueNew;
  }
}

}  // namespace pm::uicontrols::tips
