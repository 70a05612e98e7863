/*
 * Keeps the sheet, margins, drawing area, header and footer of a page setup consistent while they
 * are edited. Typed text is filtered, read into a length and applied to one field, after which the
 * neighbouring lengths give way or the sheet grows. Choosing a standard sheet lays the whole page
 * out anew, and so does switching the header or footer while such a sheet is chosen. Lengths are
 * held in hundredths of an inch whatever the units; these only affect text, the table of sheets
 * and its labels.
 */
#include "modelstudio/proppages/core/page_setup_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace pm::proppages {
namespace {

struct SheetRow {
  int button;
  SheetSize inches;
  const char* inchLabel;
  // Hundredths of an inch too, despite the name: 1109 is shown as 282 millimetres.
  SheetSize mm;
  const char* mmLabel;
};

// The inch sizes are 60 hundredths below the label each way: 11" is 1040 and 8.5" is 790.
constexpr SheetRow kSheets[] = {
    {56309, {1040, 790}, "11\" x 8.5\"", {1109, 767}, "A4: 297 x 210"},
    {56310, {790, 1040}, "8.5\" x 11\"", {767, 1109}, "A4: 210 x 297"},
    {56311, {1340, 790}, "14\" x 8.5\"", {1534, 1109}, "A3: 420 x 297"},
    {56312, {790, 1340}, "8.5\" x 14\"", {1109, 1534}, "A3: 297 x 420"},
    {56313, {1640, 1040}, "17\" x 11\"", {2218, 1534}, "A2: 594 x 420"},
    {56314, {1040, 1640}, "11\" x 17\"", {1534, 2218}, "A2: 420 x 594"},
    {56315, {2140, 1640}, "22\" x 17\"", {3068, 2218}, "A1: 840 x 594"},
    {56316, {1640, 2140}, "17\" x 22\"", {2218, 3068}, "A1: 594 x 840"},
};

// Lengths beyond this are no sheet; reading stops there instead of
// overflowing.
constexpr long long kLongestLength = 10'000'000;

const SheetRow* RowOf(int button) {
  for (const SheetRow& row : kSheets) {
    if (row.button == button) return &row;
  }
  return nullptr;
}

// Top margin + area height + footer kept within the sheet: the top margin
// gives way down to the header height, then the sheet grows.
void FitHeight(PageSetupValues& v) {
  // With sheet 790, area 700, footer 40, header 60 and top margin 100, 840 is too much: the margin
  // falls to 60, not 50, and the sheet grows to 800.
  int* l = v.len;
  const int needed = l[kAreaHeight] + v.footerHeight;
  if (l[kTopMargin] + needed > l[kSheetHeight]) {
    l[kTopMargin] = std::max(l[kSheetHeight] - needed, v.headerHeight);
    if (l[kTopMargin] + needed > l[kSheetHeight]) l[kSheetHeight] = l[kTopMargin] + needed;
  }
}

// The order matters: the sheet is widened first so that the left margin's limit can't be negative,
// and the top margin reaches the header height before FitHeight, which may lower it no further.
void RestoreInvariants(PageSetupValues& v) {
  int* l = v.len;
  l[kSheetWidth] = std::max(l[kSheetWidth], l[kAreaWidth]);
  l[kTopMargin] = std::max(l[kTopMargin], v.headerHeight);
  l[kLeftMargin] = std::min(l[kLeftMargin], l[kSheetWidth] - l[kAreaWidth]);
  FitHeight(v);
}

// ChooseSheetSize reads the header and footer heights, so callers set them first. For any other
// button the caller's own shifts stand.
void ReapplySheet(PageSetupValues& v) {
  if (v.sheetButton >= kFirstSheetButton && v.sheetButton <= kLastSheetButton) {
    ChooseSheetSize(v, v.sheetButton);
  }
}

}  // namespace

std::string FormatLength(int value, int units) {
  char text[32];
  if (units == kMillimetres) {
    // Rounds to the nearest millimetre, in 64 bits so the product can't overflow: 1040 gives 264.
    std::snprintf(text, sizeof text, "%d", static_cast<int>((value * 254LL + 500) / 1000));
  } else {
    std::snprintf(text, sizeof text, "%d.%02d", value / 100, value % 100);
  }
  return text;
}

int ReadLength(const std::string& full, int units, char decimal) {
  const std::string text = full.substr(0, 38);
  if (units == kMillimetres) {
    // A whole number; a minus sign reads as nothing rather than wrapping.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    long long n = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
      // Capped at each digit, so n never grows past what the next step can hold, however many
      // digits follow.
      n = std::min(n * 10 + (text[i] - '0'), kLongestLength);
    }
    // Adding 128 rounds to about the nearest hundredth. Whole millimetres are coarser, so a shown
    // length may not read back the same: 1040 shows 264, which reads as 1039.
    return static_cast<int>((n * 1000 + 128) / 254);
  }
  std::string c = text;
  std::replace(c.begin(), c.end(), decimal, '.');
  char* end = nullptr;
  const double x = std::strtod(c.c_str(), &end);
  // Written as a negation so that NaN gives 0 as well, like zero, negative values and text without
  // a number.
  if (end == c.c_str() || !(x > 0)) return 0;
  // Limited before the cast, since converting a double beyond int's range is undefined; "inf" ends
  // at the limit too.
  const double hundredths = std::min(x * 100 + 0.5, static_cast<double>(kLongestLength));
  return static_cast<int>(hundredths);
}

// Drops what isn't a digit or the first separator, and anything past 60 characters. When something
// was dropped the caret steps back one, as for a single refused key: "12a" with the caret at 3
// becomes "12" with it at 2. Unchanged text leaves the caret alone.
bool FilterTypedLength(std::string& text, int& caret, char decimal) {
  const std::string typed = text.substr(0, 60);
  std::string kept;
  bool leading = true, separatorSeen = false;
  for (char ch : typed) {
    if (leading && ch == ' ') continue;
    leading = false;
    if (std::isdigit(static_cast<unsigned char>(ch))) {
      kept += ch;
    } else if (ch == decimal && !separatorSeen) {
      separatorSeen = true;
      kept += ch;
    }
  }
  if (kept == text) return false;
  text = kept;
  caret = std::clamp(caret - 1, 0, static_cast<int>(text.size()));
  return true;
}

SheetSize StandardSheetSize(int button, int units) {
  const SheetRow* row = RowOf(button);
  // A zero width tells ChooseSheetSize that the button has no standard size.
  if (!row) return {};
  return units == kMillimetres ? row->mm : row->inches;
}

std::string SheetButtonLabel(int button, int units) {
  if (button == kCustomSheet) return "  Custom";
  const SheetRow* row = RowOf(button);
  if (!row) return {};
  return units == kMillimetres ? row->mmLabel : row->inchLabel;
}

int MatchingSheetButton(const PageSetupValues& v) {
  for (const SheetRow& row : kSheets) {
    const SheetSize s = v.units == kMillimetres ? row.mm : row.inches;
    // Both sides must match exactly, so 1040 by 790 finds the first row in inches but is custom in
    // millimetres.
    if (s.width == v.len[kSheetWidth] && s.height == v.len[kSheetHeight]) return row.button;
  }
  return kCustomSheet;
}

int HeaderHeightOf(int mode) {
  return mode == 1 ? kKitHeaderHeight : mode == 2 ? kCustomHeaderHeight : 0;
}

int FooterHeightOf(int mode) {
  return mode == 1 ? kTitleFooterHeight : mode == 2 ? kCustomFooterHeight : 0;
}

// Margins and area set by hand are lost: the area takes the full width and the height left by
// header and footer. An unknown button changes nothing.
void ChooseSheetSize(PageSetupValues& v, int button) {
  const SheetSize size = StandardSheetSize(button, v.units);
  if (size.width == 0) return;
  int* l = v.len;
  l[kSheetWidth] = size.width;
  l[kSheetHeight] = size.height;
  v.sheetButton = button;
  l[kAreaWidth] = l[kSheetWidth];
  l[kLeftMargin] = 0;
  l[kAreaHeight] = l[kSheetHeight] - v.headerHeight - v.footerHeight;
  l[kTopMargin] = v.headerHeight;
  RestoreInvariants(v);
}

void SetHeaderOn(PageSetupValues& v, bool on, bool kit) {
  const int old = v.headerHeight;
  v.headerMode = on ? (kit ? 1 : 2) : 0;
  v.headerHeight = HeaderHeightOf(v.headerMode);
  // Only the difference from the old header counts. The area loses what the top margin gains, so
  // its lower edge stays where it was.
  v.len[kAreaHeight] -= v.headerHeight - old;
  v.len[kTopMargin] += v.headerHeight - old;
  ReapplySheet(v);
}

void SetHeaderKind(PageSetupValues& v, bool kit) {
  if (v.headerMode == 0) return;
  SetHeaderOn(v, true, kit);
}

void SetFooterOn(PageSetupValues& v, bool on, bool title) {
  const int old = v.footerHeight;
  v.footerMode = on ? (title ? 1 : 2) : 0;
  v.footerHeight = FooterHeightOf(v.footerMode);
  // The area gives up the footer's height and the top margin stays, so the two together still end
  // at the same place.
  v.len[kAreaHeight] -= v.footerHeight - old;
  ReapplySheet(v);
}

void SetFooterKind(PageSetupValues& v, bool title) {
  if (v.footerMode == 0) return;
  SetFooterOn(v, true, title);
}

bool ApplyEditedLength(PageSetupValues& v, int editId, int value) {
  if (editId < kEditLeftMargin || editId > kEditAreaHeight) return false;
  int before[6];
  std::copy(std::begin(v.len), std::end(v.len), before);
  int* l = v.len;
  // The edit ids must run in the same order as the indexes of len. The raw value goes in first and
  // the case below corrects it.
  l[editId - kEditLeftMargin] = value;
  switch (editId) {
    case kEditLeftMargin:
      l[kLeftMargin] = std::max(l[kLeftMargin], 0);
      // The sheet grows rather than the area shrinking: on a full 1040 sheet, a left margin of 50
      // makes it 1090.
      l[kSheetWidth] = std::max(l[kSheetWidth], l[kLeftMargin] + l[kAreaWidth]);
      break;
    case kEditTopMargin:
      l[kTopMargin] = std::max(l[kTopMargin], 0);
      if (v.headerMode != 0) l[kTopMargin] = std::max(l[kTopMargin], v.headerHeight);
      l[kSheetHeight] = std::max(l[kSheetHeight], l[kTopMargin] + l[kAreaHeight] + v.footerHeight);
      break;
    case kEditSheetWidth:
      // The area sets the lower limit and the margin gives way: with area 800 and margin 200, a
      // sheet of 900 leaves a margin of 100.
      l[kSheetWidth] = std::max(l[kSheetWidth], l[kAreaWidth]);
      l[kLeftMargin] = std::min(l[kLeftMargin], l[kSheetWidth] - l[kAreaWidth]);
      break;
    case kEditSheetHeight:
      l[kSheetHeight] = std::max(l[kSheetHeight], l[kAreaHeight] + v.footerHeight);
      FitHeight(v);
      break;
    case kEditAreaWidth:
      l[kAreaWidth] = std::max(l[kAreaWidth], kMinAreaWidth);
      // An area wider than the sheet widens it and clears the margin; one that fits only without
      // the full margin just reduces the margin.
      if (l[kAreaWidth] > l[kSheetWidth]) {
        l[kSheetWidth] = l[kAreaWidth];
        l[kLeftMargin] = 0;
      }
      if (l[kAreaWidth] + l[kLeftMargin] > l[kSheetWidth]) {
        l[kLeftMargin] = l[kSheetWidth] - l[kAreaWidth];
      }
      break;
    case kEditAreaHeight:
      // Kept within the sheet counting the top margin actually set, as the
      // sheet-height rule does (not only the header's height).
      l[kAreaHeight] = std::max(l[kAreaHeight], kMinAreaHeight);
      FitHeight(v);
      break;
    default:
      break;
  }
  // Compares all six lengths, so a value corrected back to the old one answers false unless a
  // neighbour moved. sheetButton isn't updated here.
  return !std::equal(std::begin(v.len), std::end(v.len), before);
}

}  // namespace pm::proppages
