#pragma once
// Cell values with embedded codes: "{\b", "{\g", "{\r", "{\u", "{\h",
// "{\l" and "{\d" open a bold, gray, red, blue, hot-spot, link or data
// group, "\}" closes the innermost one. DrawMarkedUpText draws or measures
// such a value in a cell, or only strips the codes, and reports the font
// changes, how stripped positions map back, the hidden data and the hot
// spots with their links.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav {

struct FONT_CHANGE {
  LONG position = 0;  // in the stripped text
  HFONT font = nullptr;
};

struct MAP_CHANGE {
  LONG position = 0;  // in the stripped text
  LONG skipped = 0;   // code and hidden characters of the raw text before it
};

inline constexpr size_t kHotSpotLinkSize = 256;

struct CHotSpot {
  RECT rect{};
  char link[kHotSpotLinkSize] = {};
  char extra[512] = {};
};

// Colours of the groups (Windows colour values).
inline constexpr COLORREF kMarkedRed = 0x0000FF;
inline constexpr COLORREF kMarkedBlue = 0xFF0000;
inline constexpr COLORREF kMarkedGray = 0x808080;

// Answers x after the last visible run (startX when nothing was measured),
// 0 for a length of 0. Scanning starts at origin when it lies before text,
// so that earlier codes set the state; what lies before text is neither
// drawn nor copied. Null fonts are the browser's normal, bold and
// underlined fonts.
int DrawMarkedUpText(HDC dc, const char* text, const char* origin, int length, const RECT* cell,
                     int startX, std::string* stripped, std::vector<MAP_CHANGE>* maps,
                     std::vector<FONT_CHANGE>* fonts, std::string* hidden,
                     std::vector<CHotSpot>* hotSpots, HFONT normal, HFONT bold, HFONT hot);

}  // namespace pm::reportnav
