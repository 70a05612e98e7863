// The texts of CUIResizeInfo's profile entries, written and read without
// windows. Entries come from the user's profile, so every number is read
// with its range checked and the arithmetic on them cannot overflow.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "uikits/uikit/uiresizeinfo.h"

namespace pm::uikit {
namespace {

// One "%d" of formatted input: blanks, an optional sign and decimal digits,
// clamped to int. False when no number starts at `at`.
bool ReadDecimal(const char*& at, int& value) {
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(at, &end, 10);
  if (end == at) return false;
  value = static_cast<int>(std::clamp<long long>(parsed, INT_MIN, INT_MAX));
  at = end;
  return true;
}

}  // namespace

std::string FormatWindowCoord(const RECT& rect, UINT showCmd, UINT flags) {
  char text[96];
  std::snprintf(text, sizeof text, "%d, %d, %d, %d, %d, %d", static_cast<int>(rect.left),
                static_cast<int>(rect.top), static_cast<int>(rect.right),
                static_cast<int>(rect.bottom), static_cast<int>(showCmd), static_cast<int>(flags));
  return text;
}

void ParseWindowCoord(const std::string& text, WINDOWPLACEMENT& placement) {
  int v[6] = {static_cast<int>(placement.rcNormalPosition.left),
              static_cast<int>(placement.rcNormalPosition.top),
              static_cast<int>(placement.rcNormalPosition.right),
              static_cast<int>(placement.rcNormalPosition.bottom),
              static_cast<int>(placement.showCmd),
              static_cast<int>(placement.flags)};
  // As "%d, %d, %d, %d, %d, %d" reads: a number, a comma right after it,
  // then blanks (skipped by the next number); reading stops at the first
  // mismatch.
  const char* at = text.c_str();
  for (int i = 0; i < 6; ++i) {
    if (!ReadDecimal(at, v[i]) || *at != ',') break;
    ++at;
  }
  placement.rcNormalPosition = RECT{v[0], v[1], v[2], v[3]};
  placement.showCmd = static_cast<UINT>(v[4]);
  placement.flags = static_cast<UINT>(v[5]);
}

RECT KeepOnDesktop(const RECT& rect, const RECT& desktop) {
  // A stored size that is negative or beyond any screen is kept within what
  // a window can have, so the sums below stay in range.
  constexpr long long kLargest = 1 << 24;
  const long long w =
      std::clamp<long long>(static_cast<long long>(rect.right) - rect.left, 0, kLargest);
  const long long h =
      std::clamp<long long>(static_cast<long long>(rect.bottom) - rect.top, 0, kLargest);
  long long left = rect.left, top = rect.top;
  if (left > desktop.right || left + w < 0) left = static_cast<long long>(desktop.right) - w;
  if (top > desktop.bottom || top + h < 0) top = static_cast<long long>(desktop.bottom) - h;
  return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + w),
              static_cast<LONG>(top + h)};
}

bool ParseProfileInt(const std::string& text, int& value) {
  // strtol with base 0 is what "%i" reads; numbers beyond int are clamped.
  const char* start = text.c_str();
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(start, &end, 0);
  if (end == start) return false;
  value = static_cast<int>(std::clamp<long long>(parsed, INT_MIN, INT_MAX));
  return true;
}

std::string ColumnEntry(const std::string& name, int column) {
  char number[16];
  std::snprintf(number, sizeof number, "#%d", column);
  return name + "Column" + number;
}

}  // namespace pm::uikit
