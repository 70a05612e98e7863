/*
 * Walks a cell value once from left to right, splits it into codes and runs of plain text, and
 * feeds both to a Scanner that holds the state of the walk. Codes push and pop a stack of open
 * groups and switch font or colour; runs are drawn, measured, copied or diverted according to the
 * groups open at that moment. Each output is optional and is left out when its pointer is null.
 * The device context gets its font and text colour back at the end.
 */
#include "reports/reportnav/shell/core/marked_text.h"

#include <cstring>

#include "platform/core/strcompare.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav {
namespace {

enum Group : char {
  kBold = 'b',
  kGray = 'g',
  kRed = 'r',
  kBlue = 'u',
  kHot = 'h',
  kLink = 'l',
  kData = 'd'
};

bool IsGroupLetter(char c) {
  return c == kBold || c == kGray || c == kRed || c == kBlue || c == kHot || c == kLink ||
         c == kData;
}

// An opener needs three characters and a closer two, so "{\" at the very end of the value counts
// as text. The third character is not checked here, so a run can end before something the main
// loop then takes as text.
bool AtCode(const char* p, const char* end) {
  const ptrdiff_t left = end - p;
  return (left >= 3 && p[0] == '{' && p[1] == '\\') || (left >= 2 && p[0] == '\\' && p[1] == '}');
}

struct Scanner {
  Scanner(HDC d, const RECT* c, std::string* s, std::vector<MAP_CHANGE>* m,
          std::vector<FONT_CHANGE>* f, std::string* h, std::vector<CHotSpot>* hs, HFONT n, HFONT b,
          HFONT ht)
      : dc(d),
        cell(c),
        stripped(s),
        maps(m),
        fonts(f),
        hidden(h),
        hotSpots(hs),
        normal(n),
        bold(b),
        hot(ht) {}
  HDC dc;
  const RECT* cell;
  std::string* stripped;
  std::vector<MAP_CHANGE>* maps;
  std::vector<FONT_CHANGE>* fonts;
  std::string* hidden;
  std::vector<CHotSpot>* hotSpots;
  HFONT normal, bold, hot;
  COLORREF startColour = 0;
  int x = 0;
  // Raw characters from the text start onwards that did not go into the stripped text.
  LONG skipped = 0;
  LONG lastSkipped = 0;
  HFONT current = nullptr;
  std::vector<char> groups;
  std::string linkText;
  // Set only when hotSpots and cell are both present, which is why Closer uses them without a
  // check.
  bool hotOpen = false;
  CHotSpot pending;

  LONG StrippedLength() const {
    return stripped != nullptr ? static_cast<LONG>(stripped->size()) : 0;
  }

  bool Open(char g) const {
    for (char c : groups)
      if (c == g) return true;
    return false;
  }

  // The change is recorded at the current end of the stripped text, so it applies from the next
  // character appended. Fonts switched by codes before the text start are recorded at position 0.
  void Select(HFONT font) {
    current = font;
    if (dc != nullptr && font != nullptr) SelectObject(dc, font);
    if (stripped != nullptr && fonts != nullptr) fonts->push_back({StrippedLength(), font});
  }

  void Colour(COLORREF c) const {
    if (dc != nullptr) SetTextColor(dc, c);
  }

  // A run of ordinary text; `visible` holds its part at or after the text start.
  void Run(const char* run, int length, int beforeStart) {
    const int counted = length - beforeStart;
    // Link is tested before data, so text inside both groups goes to the link only. The link takes
    // the whole run, including any part before the text start.
    if (Open(kLink)) {
      if (hotSpots != nullptr) linkText.append(run, static_cast<size_t>(length));
      if (counted > 0) skipped += counted;
      return;
    }
    if (Open(kData)) {
      if (hidden != nullptr && counted > 0)
        hidden->append(run + beforeStart, static_cast<size_t>(counted));
      if (counted > 0) skipped += counted;
      return;
    }
    if (counted <= 0) return;
    const char* shown = run + beforeStart;
    if (dc != nullptr) {
      if (cell != nullptr)
        ExtTextOut(dc, cell->left + x, cell->top, ETO_CLIPPED, cell, shown,
                   static_cast<UINT>(counted), nullptr);
      SIZE extent{};
      if (GetTextExtentPoint32(dc, shown, counted, &extent)) x += extent.cx;
    }
    if (stripped != nullptr) {
      // An entry is written only when visible text follows, so adjacent codes share one. For
      // "ab{\bcd\}e" the stripped text is "abcde" and the entries are {2,3} and {4,5}: 'e' at
      // stripped position 4 is raw position 4 + 5 = 9.
      if (maps != nullptr && skipped > lastSkipped) {
        maps->push_back({StrippedLength(), skipped});
        lastSkipped = skipped;
      }
      stripped->append(shown, static_cast<size_t>(counted));
    }
  }

  void Opener(char letter) {
    // An unknown letter opens no group, though the caller still drops its three characters from
    // the output.
    if (!IsGroupLetter(letter)) return;
    groups.push_back(letter);
    switch (letter) {
      case kBold:
        Select(bold);
        break;
      case kGray:
        Colour(kMarkedGray);
        break;
      case kRed:
        Colour(kMarkedRed);
        break;
      case kBlue:
        Colour(kMarkedBlue);
        break;
      case kHot:
        Colour(kMarkedBlue);
        Select(hot);
        if (hotSpots != nullptr && cell != nullptr) {
          pending = CHotSpot();
          // The right edge is provisional; Closer sets it to the pen position. A hot group that is
          // never closed yields no hot spot.
          pending.rect = {cell->left + x, cell->top, cell->right, cell->bottom};
          hotOpen = true;
        }
        break;
      default:
        break;
    }
  }

  void Closer() {
    if (groups.empty()) return;
    const char letter = groups.back();
    groups.pop_back();
    switch (letter) {
      case kBold:
        Select(normal);
        break;
      case kGray:
      case kRed:
      case kBlue:
        Colour(startColour);
        break;
      case kHot:
        if (hotOpen) {
          pending.rect.right = cell->left + x;
          hotSpots->push_back(pending);
          hotOpen = false;
        }
        Colour(startColour);
        Select(normal);
        break;
      case kLink:
        // The link goes to the hot spot closed last, so a link group has to follow its hot group.
        // A link of 256 characters or more is dropped, since the terminating null must fit too.
        if (hotSpots != nullptr && !hotSpots->empty() && linkText.size() < kHotSpotLinkSize) {
          std::memcpy(hotSpots->back().link, linkText.c_str(), linkText.size() + 1);
        }
        linkText.clear();
        break;
      default:
        break;
    }
  }
};

}  // namespace

int DrawMarkedUpText(HDC dc, const char* text, const char* origin, int length, const RECT* cell,
                     int startX, std::string* stripped, std::vector<MAP_CHANGE>* maps,
                     std::vector<FONT_CHANGE>* fonts, std::string* hidden,
                     std::vector<CHotSpot>* hotSpots, HFONT normal, HFONT bold, HFONT hot) {
  if (length <= 0 || text == nullptr) return 0;
  if (stripped != nullptr) stripped->clear();
  if (maps != nullptr) maps->clear();
  if (fonts != nullptr) fonts->clear();
  if (hidden != nullptr) hidden->clear();
  if (hotSpots != nullptr) hotSpots->clear();
  BrowserResultsHost& results = ResultsHost();
  if (normal == nullptr) normal = results.font(0);
  if (bold == nullptr) bold = results.font(1);
  if (hot == nullptr) hot = results.font(2);

  Scanner s{dc, cell, stripped, maps, fonts, hidden, hotSpots, normal, bold, hot};
  s.x = startX;
  s.current = normal;
  HGDIOBJ previousFont = nullptr;
  if (dc != nullptr) {
    if (normal != nullptr) previousFont = SelectObject(dc, normal);
    // Read before any code is handled, because closing a colour group returns to this value.
    s.startColour = GetTextColor(dc);
  }

  const char* scan = (origin != nullptr && origin < text) ? origin : text;
  const char* end = text + length;
  const char* p = scan;
  while (p < end) {
    const size_t left = static_cast<size_t>(end - p);
    if (left >= 3 && p[0] == '{' && p[1] == '\\' && !IsDBCSLeadByte(static_cast<BYTE>(p[2]))) {
      s.Opener(p[2]);
      if (p >= text)
        s.skipped += 3;
      else if (p + 3 > text)
        s.skipped += static_cast<LONG>(p + 3 - text);
      p += 3;
      continue;
    }
    if (left >= 2 && p[0] == '\\' && p[1] == '}') {
      s.Closer();
      if (p >= text)
        s.skipped += 2;
      else if (p + 2 > text)
        s.skipped += 1;
      p += 2;
      continue;
    }
    // A run up to the next code; a lead byte takes its trail byte along.
    const char* q = p;
    // At least one character is taken before AtCode is asked. Without that, "{\" followed by a
    // lead byte, which is no opener but looks like a code to AtCode, would keep the loop from
    // advancing.
    do {
      if (IsDBCSLeadByte(static_cast<BYTE>(*q)) && end - q >= 2)
        q += 2;
      else
        ++q;
    } while (q < end && !AtCode(q, end));
    const int runLength = static_cast<int>(q - p);
    // The part of the run before the text start: with text at offset 4, a run from 2 to 7 has 2
    // characters before it and 3 that count.
    const int beforeStart = p < text ? static_cast<int>((q < text ? q : text) - p) : 0;
    s.Run(p, runLength, beforeStart);
    p = q;
  }

  if (dc != nullptr) {
    if (previousFont != nullptr) SelectObject(dc, previousFont);
    SetTextColor(dc, s.startColour);
  }
  return s.x;
}

}  // namespace pm::reportnav
