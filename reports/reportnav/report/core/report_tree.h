#pragma once
// The master-detail print layout of a report: on which line of a printed
// record each visible column goes (columns whose values change together
// share a line, a column varying under a constant one goes below it), and
// the record tree that one block of rows fills, one node per distinct value
// under its master value.
#include <memory>
#include <vector>

#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::report {

class CReportTree;

class CReportTreeNode {
 public:
  CReportTreeNode(CReportTree* tree, const CReportRow& row, LONG column, int group);
  ~CReportTreeNode();
  CReportTreeNode(const CReportTreeNode&) = delete;
  CReportTreeNode& operator=(const CReportTreeNode&) = delete;

  // The first node of child chain `index`, or none.
  CReportTreeNode* GetChild(int index) const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // The next node in print order: children first, then the chain, then up.
  CReportTreeNode* GetNext() const;
  int GetLevel() const { return column_ < 0 ? 0 : level_; }
  int GetGroup() const { return column_ < 0 ? 0 : group_; }
  int Level() const { return level_; }
  int Group() const { return group_; }
  int Index() const { return index_; }
  LONG Column() const { return column_; }
  const CReportRow& Row() const { return row_; }
  CReportTreeNode* Parent() const { return parent_; }
  CReportTreeNode* Previous() const { return previous_; }
  CReportTreeNode* Next() const { return next_; }
  WORD Flags() const { return flags_; }
  bool IsMasterField() const { return (flags_ & kMasterField) != 0; }

  // Appends the node as a new child chain of this node.
  CReportTreeNode* AddChild(std::unique_ptr<CReportTreeNode> node);
  // Links the node into this node's chain right after it.
  CReportTreeNode* InsertAfter(std::unique_ptr<CReportTreeNode> node);
  void Renumber();
  void DeleteChildren();
  LONG GetTitleWidth(HDC dc);
  LONG GetLineTitleWidth(HDC dc);

  static constexpr WORD kMasterField = 0x0001;

 private:
  friend class CReportTree;
  CReportRow row_;
  LONG column_ = -1;
  int level_ = 0;
  int index_ = 0;
  int group_ = 0;
  CReportTree* tree_ = nullptr;
  CReportTreeNode* parent_ = nullptr;
  std::vector<CReportTreeNode*> children_;  // the first node of each chain
  // Every node of every child chain.
  std::vector<std::unique_ptr<CReportTreeNode>> owned_;
  CReportTreeNode* previous_ = nullptr;
  CReportTreeNode* next_ = nullptr;
  WORD flags_ = 0;
  LONG titleWidth_ = 0;
};

class CReportTree {
 public:
  // The tree of the report with the line layout of its display positions.
  CReportTree(CReport* report, std::vector<LONG> lines);
  CReportTree(const CReportTree&) = delete;
  CReportTree& operator=(const CReportTree&) = delete;

  // Computes the line layout; none when no column conflicts with another.
  static std::unique_ptr<CReportTree> Build(CReport* report);

  BOOL AddRow(const CReportRow& row);
  void Reset();
  // Whether the column is a master field: something of its group prints
  // on a line below it.
  bool HasLinesBelow(LONG column) const;

  CReport* Report() const { return report_; }
  // The line of a display position; -1 for one that is not printed.
  LONG LineNumber(LONG position) const;
  const std::vector<LONG>& LineNumbers() const { return lines_; }
  CReportTreeNode& Root() { return *root_; }
  LONG RowsAdded() const { return rowsAdded_; }

 private:
  CReport* report_;
  std::vector<LONG> lines_;
  std::unique_ptr<CReportTreeNode> root_;
  LONG rowsAdded_ = 0;
};

}  // namespace pm::reportnav::report
