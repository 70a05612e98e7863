/*
 * Works out sizes, key messages and text positions for the cell editors from values passed in, and
 * converts a stored dialog rectangle to and from text. The functions keep no state between calls,
 * so callers may use them in any order.
 */
#include "reports/reportnav/resultedit/core/editor_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace pm::reportnav::resultedit {

int WantedEditWidth(WORD style, int clientWidth, int textWidth, int blankWidth, int threeXWidth,
                    int minWidth) {
  int width = clientWidth;
  if (style & INPLACE_GROWS) width = textWidth + blankWidth + threeXWidth;
  return std::max(width, minWidth);
}

bool EditWidthChanges(int currentWidth, int wantedWidth, int blankWidth) {
  // With a blank of 4, a box of 100 stays as it is for a wanted 104 or 96 and is resized for 105
  // or 95.
  return std::abs(wantedWidth - currentWidth) > blankWidth;
}

EditKeyResult EditBoxKey(EditKey key, WORD style, bool ctrlDown) {
  const bool multi = (style & INPLACE_MULTILINE) != 0;
  switch (key) {
    case EditKey::Tab:
      return {0x2B14, false};
    case EditKey::Escape:
      return {0x2B12, false};
    case EditKey::Enter:
      if (!multi) return {0x2B11, false};
      // Plain Enter in a multi-line box goes on to become part of the text; Ctrl+Enter posts its
      // message instead.
      if (ctrlDown) return {0x2B15, false};
      return {0, true};
    case EditKey::Other:
      break;
  }
  return {0, true};
}

UINT ComboBoxKey(EditKey key) {
  switch (key) {
    case EditKey::Tab:
      return 0x2B14;
    case EditKey::Enter:
      return 0x2B11;
    case EditKey::Escape:
      return 0x2B12;
    case EditKey::Other:
      break;
  }
  return 0;
}

int ComboDropHeight(int cellHeight, DWORD rows, int itemHeight) {
  // With a cell of 20 and items of 16, 3 rows give 68, while 12 rows count as 5 and give 100.
  return cellHeight + static_cast<int>(std::min<DWORD>(rows, 5)) * itemHeight;
}

bool ParseDialogRect(const char* text, RECT* rect) {
  if (!text) return false;
  std::vector<long> values;
  const char* p = text;
  while (*p) {
    while (*p == ' ') ++p;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // Text without a number here, such as the gap in "1,,3,4", leaves end at p; without this check
    // it would be stored as 0.
    if (end == p) return false;
    values.push_back(v);
    p = end;
    while (*p == ' ') ++p;
    if (*p == ',') {
      ++p;
    } else if (*p) {
      return false;
    }
  }
  if (values.size() != 4) return false;
  rect->left = static_cast<LONG>(values[0]);
  rect->top = static_cast<LONG>(values[1]);
  rect->right = static_cast<LONG>(values[2]);
  rect->bottom = static_cast<LONG>(values[3]);
  return true;
}

std::string FormatDialogRect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

bool FindHighlight(const std::string& text, const std::string& highlight, int* start, int* end) {
  if (highlight.empty() || highlight.size() > text.size()) return false;
  // The parameter is unsigned char because toupper is undefined for negative values other than
  // EOF, which a plain char can hold.
  auto upper = [](unsigned char c) { return static_cast<char>(std::toupper(c)); };
  std::string t(text.size(), 0), h(highlight.size(), 0);
  std::transform(text.begin(), text.end(), t.begin(), upper);
  std::transform(highlight.begin(), highlight.end(), h.begin(), upper);
  const size_t at = t.find(h);
  if (at == std::string::npos) return false;
  *start = static_cast<int>(at);
  *end = static_cast<int>(at + h.size());
  return true;
}

}  // namespace pm::reportnav::resultedit
