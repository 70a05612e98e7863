/*
 * Breaks property values into display lines, parses stored column widths and keeps property values
 * by id. WrapValue copies no text but returns start and length pairs into the value, while the set
 * finds a value directly or through the line it is shown on.
 */
#include "reports/reportnav/controls/core/prop_values.h"

#include <cctype>
#include <cstdlib>

namespace pm::reportnav::controls {

namespace {
// The cast matters: isspace is undefined for negative char values.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
// Bytes from 0x80 up are never breaks, so a lead byte cannot be taken for punctuation.
bool IsBreak(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x80 && (std::isspace(u) || std::ispunct(u));
}
}  // namespace

std::vector<WrappedLine> WrapValue(const std::string& value, int availableWidth,
                                   const MeasureTextFn& measure) {
  std::vector<WrappedLine> lines;
  const int size = static_cast<int>(value.size());
  int pos = 0;
  for (;;) {
    while (pos < size && IsSpace(value[static_cast<size_t>(pos)]) &&
           value[static_cast<size_t>(pos)] != '\r' && value[static_cast<size_t>(pos)] != '\n')
      ++pos;
    // A line break that ends the previous line starts the next after it.
    if (pos < size &&
        (value[static_cast<size_t>(pos)] == '\r' || value[static_cast<size_t>(pos)] == '\n')) {
      if (value[static_cast<size_t>(pos)] == '\r' && pos + 1 < size &&
          value[static_cast<size_t>(pos) + 1] == '\n')
        ++pos;
      ++pos;
      continue;
    }
    const int start = pos;
    int i = start;
    int breakAt = -1;
    bool endedByLine = false;
    while (i < size) {
      const char c = value[static_cast<size_t>(i)];
      if (c == '\r' || c == '\n') {
        endedByLine = true;
        break;
      }
      if (i > start && measure(value, start, i - start) >= availableWidth) break;
      // The break character itself stays off the line. With unit-wide characters and a width of 4,
      // "ab cd" yields {0, 2} and then {3, 2}.
      if (IsBreak(c)) breakAt = i;
      // A lead byte and its trail count as one character.
      i += (static_cast<unsigned char>(c) >= 0x80 && i + 1 < size) ? 2 : 1;
    }
    const int scanned = i - start;
    // The first character is taken without measuring, so an empty scan means the text has ended,
    // for instance after trailing spaces.
    if (scanned == 0) break;
    if (i >= size || endedByLine) breakAt = i;
    if (breakAt < 0) breakAt = i - 1;
    if (breakAt <= start) {
      // Only break opportunity at the line's start: the value is cut here.
      break;
    }
    lines.push_back({start, breakAt - start});
    // The next line starts at the break character: a space is skipped there, punctuation is kept.
    pos = breakAt;
    if (pos >= size) break;
  }
  return lines;
}

bool ParseStoredWidth(const char* text, int* width) {
  if (!text) return false;
  while (*text == ' ') ++text;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Without a number *width stays untouched. Text after the digits is ignored, so "120px" gives
  // 120.
  if (end == text) return false;
  *width = static_cast<int>(v);
  return true;
}

CPropValue* CPropValueSet::Add(CPropValue value) {
  auto p = std::make_unique<CPropValue>(std::move(value));
  CPropValue* raw = p.get();
  // An existing value with the same id is replaced, so pointers to it from earlier calls must not
  // be used any more.
  m_map[raw->id] = std::move(p);
  return raw;
}

CPropValue* CPropValueSet::Find(WORD id) const {
  const auto it = m_map.find(id);
  return it == m_map.end() ? nullptr : it->second.get();
}

// Answers null for a line out of range and also when the line's id is not in the set.
CPropValue* CPropValueSet::PropertyOfLine(int line) const {
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return nullptr;
  return Find(m_lines[static_cast<size_t>(line)].id);
}

void CPropValueSet::Clear() {
  m_map.clear();
  m_lines.clear();
}

}  // namespace pm::reportnav::controls
