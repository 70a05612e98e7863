#pragma once
// Reading result sets as the designer does, into tables of texts: "<null>"
// for a cell without value, a nested set as its own table.
#include <memory>
#include <string>
#include <vector>

#include "procdata/core/report_result_set.h"
#include "procdata/core/report_tree.h"

namespace pm::test {

using Table = std::vector<std::vector<std::string>>;

inline Table ReadTable(const CReportResultSet* r) {
  Table t;
  for (int i = 0; r && i < r->GetRowCount(); ++i) {
    std::vector<std::string> row;
    for (int c = 0; c < r->GetColumnCount(); ++c) {
      const CReportResultCell* cell = r->GetRow(i)->GetCell(c);
      if (!cell || !cell->HasValue())
        row.emplace_back("<null>");
      else if (cell->GetSet())
        row.emplace_back("<table>");
      else
        row.emplace_back(cell->GetText() ? cell->GetText() : "<null>");
    }
    t.push_back(row);
  }
  return t;
}

inline std::vector<std::string> Headers(const CReportResultSet* r) {
  std::vector<std::string> h;
  for (int c = 0; r && c < r->GetColumnCount(); ++c) h.emplace_back(r->GetColumn(c)->GetLabel());
  return h;
}

// The nested table of a cell; empty for a cell without one.
inline Table Nested(const CReportResultSet* r, int row, int column) {
  const CReportResultCell* cell =
      r && row < r->GetRowCount() ? r->GetRow(row)->GetCell(column) : nullptr;
  return cell && cell->HasValue() ? ReadTable(cell->GetSet()) : Table{};
}

// Property trees built node by node; a root starts a tree of its own.
class TreeBuilder {
 public:
  CArdelTreeNode* Node(const char* name, int id, CArdelTreeNode* parent, bool ticked = true) {
    if (!parent) trees_.push_back(std::make_unique<CArdelTree>());
    return trees_.back()->AddNode(STreeNodeInfo(name, id, 0, ticked ? 1 : 0), parent);
  }

 private:
  std::vector<std::unique_ptr<CArdelTree>> trees_;
};

}  // namespace pm::test
