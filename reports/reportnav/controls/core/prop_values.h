#pragma once
// The property/value list without its window: the properties by id, the
// list lines each one takes, the value wrapping and the stored width of the
// name column.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

namespace pm::reportnav::controls {

struct CPropValue {
  WORD id = 0;
  std::string name;
  std::string value;
  bool editable = false;
  bool wrap = false;
  COLORREF textColour = 0;
  int firstLine = -1;
  int lineCount = 0;
};

// Item data of one list line.
struct PropValueLine {
  WORD id = 0;
  int offset = 0;
  int length = -1;  // -1: to the end of the value
};

// A line of a wrapped value: start and length in the value text.
struct WrappedLine {
  int offset;
  int length;
  bool operator==(const WrappedLine&) const = default;
};
// Width of the first n characters starting at offset, in the list's font.
using MeasureTextFn = std::function<int(const std::string& text, int offset, int count)>;
// Splits a value into lines no wider than the available width, breaking at
// white space or punctuation, and at every carriage return or line feed.
std::vector<WrappedLine> WrapValue(const std::string& value, int availableWidth,
                                   const MeasureTextFn& measure);

// The name column's stored width: the first number of a comma-separated
// list; false when the text holds no number.
bool ParseStoredWidth(const char* text, int* width);

class CPropValueSet {
 public:
  // A property given again replaces the map entry; the lines of the earlier
  // one stay in the list. Answers the property now stored.
  CPropValue* Add(CPropValue value);
  CPropValue* Find(WORD id) const;
  void AddLine(const PropValueLine& line) { m_lines.push_back(line); }
  const std::vector<PropValueLine>& Lines() const { return m_lines; }
  // The property of a list line (null for lines of a replaced property id
  // that no longer maps, or out of range).
  CPropValue* PropertyOfLine(int line) const;
  void Clear();
  size_t Size() const { return m_map.size(); }

 private:
  std::map<WORD, std::unique_ptr<CPropValue>> m_map;
  std::vector<PropValueLine> m_lines;
};

}  // namespace pm::reportnav::controls
