#pragma once
// What a review window's list shows, for the tests that drive it.
#include <algorithm>
#include <string>
#include <vector>

#include "repository/repochanges/update_script_list.h"

namespace xvflow {

// The rows of the review's primary list and the rows that carry the marker
// of changes under them.
struct ReviewRows {
  std::vector<std::string> rows, marked;
  static ReviewRows Of(CUpdateScript& list) {
    ReviewRows r;
    for (int i = 0; i < list.RowCount(); ++i) {
      r.rows.push_back(list.RowText(i));
      if (list.HasHiddenChildren(list.RowRecord(i))) r.marked.push_back(r.rows.back());
    }
    return r;
  }
  int Row(const std::string& text) const {
    const auto at = std::find(rows.begin(), rows.end(), text);
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
  }
  bool Marked(const std::string& text) const {
    return std::find(marked.begin(), marked.end(), text) != marked.end();
  }
};

// A row of the save's own bookkeeping (a page's revision, the current
// diagram, numbering, box type): it may be listed but holds nothing.
inline bool IsBookkeepingRow(const std::string& row) {
  for (const char* kept : {"'XVVersion'", "'XVCurrentDiagram'", "'XVDiagramNumber'", "'XVBoxType'"})
    if (row.find(kept) != std::string::npos) return true;
  return false;
}

}  // namespace xvflow
