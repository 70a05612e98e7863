/*
 * Keeps a process-wide table of 31 system colours that callers read, override and reset by index,
 * independent of the desktop's real settings. Reads and writes go through one static array, filled
 * with the defaults on first use.
 */
#include "uikits/uicontrols/kw_syscolors.h"

#include <array>

namespace pm::uicontrols {
namespace {

constexpr int kCount = 31;

std::array<COLORREF, kCount> Defaults() {
  std::array<COLORREF, kCount> c{};
  // Indexes without a line of their own below, such as 30, keep this grey.
  c.fill(RGB(192, 192, 192));
  c[0] = RGB(192, 192, 192);  // scroll bar
  c[1] = RGB(0, 128, 128);    // desktop
  c[2] = RGB(0, 0, 128);      // active caption
  c[3] = RGB(128, 128, 128);  // inactive caption
  c[4] = RGB(192, 192, 192);  // menu
  c[COLOR_WINDOW] = RGB(255, 255, 255);
  c[COLOR_WINDOWFRAME] = RGB(0, 0, 0);
  c[7] = RGB(0, 0, 0);  // menu text
  c[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
  c[9] = RGB(255, 255, 255);  // caption text
  c[COLOR_HIGHLIGHT] = RGB(0, 0, 128);
  c[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
  c[COLOR_BTNFACE] = RGB(192, 192, 192);
  c[COLOR_BTNSHADOW] = RGB(128, 128, 128);
  c[COLOR_GRAYTEXT] = RGB(128, 128, 128);
  c[COLOR_BTNTEXT] = RGB(0, 0, 0);
  c[19] = RGB(192, 192, 192);  // inactive caption text
  c[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
  c[21] = RGB(0, 0, 0);        // dark shadow
  c[22] = RGB(223, 223, 223);  // light
  c[23] = RGB(0, 0, 0);        // info text
  c[24] = RGB(255, 255, 225);  // info background
  return c;
}

std::array<COLORREF, kCount>& Table() {
  static std::array<COLORREF, kCount> table = Defaults();
  return table;
}

}  // namespace

COLORREF KWSysColor(int index) {
  // An index outside 0 to 30 gives black, which a caller cannot tell from an entry that is black.
  return index >= 0 && index < kCount ? Table()[static_cast<size_t>(index)] : RGB(0, 0, 0);
}

void SetKWSysColor(int index, COLORREF color) {
  // The mask keeps the three colour bytes, so 0xFF0000FF is stored as 0x0000FF. An index out of
  // range changes nothing.
  if (index >= 0 && index < kCount) Table()[static_cast<size_t>(index)] = color & 0xFFFFFF;
}

void ResetKWSysColors() { Table() = Defaults(); }

}  // namespace pm::uicontrols
