// The master-detail print layout: the line layout of the columns and the
// record tree of a block of rows.
#include <algorithm>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/report_tree.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::report {

namespace {
constexpr UINT kStrNoMasterDetail = 6206;
}

// --- nodes ------------------------------------------------------------------------

CReportTreeNode::CReportTreeNode(CReportTree* tree, const CReportRow& row, LONG column, int group)
    : row_(row), column_(column), group_(group), tree_(tree) {
  // Column -1 marks the root and the placeholder that AddRow makes for a group; both count as
  // master fields.
  if (column < 0 || (tree != nullptr && tree->HasLinesBelow(column))) flags_ |= kMasterField;
}

CReportTreeNode::~CReportTreeNode() = default;

CReportTreeNode* CReportTreeNode::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[index];
}

// Walks depth first: the first child, then the next node of the chain, then the parent's next
// child, then the same from the parent upward. With children A and B, where A2 is chained after A,
// a childless A2 leads to B because A2 shares index 0 with A.
CReportTreeNode* CReportTreeNode::GetNext() const {
  if (!children_.empty()) return children_.front();
  for (const CReportTreeNode* node = this; node != nullptr; node = node->parent_) {
    if (node->next_ != nullptr) return node->next_;
    const CReportTreeNode* parent = node->parent_;
    if (parent == nullptr) return nullptr;
    // The node's chain is the parent's child at the chain head's index.
    if (node->index_ + 1 < static_cast<int>(parent->children_.size()))
      return parent->children_[node->index_ + 1];
  }
  return nullptr;
}

// children_ lists only the chain heads, while owned_ also holds the nodes chained to them. The
// returned pointer is valid until DeleteChildren or the destruction of this node.
CReportTreeNode* CReportTreeNode::AddChild(std::unique_ptr<CReportTreeNode> node) {
  CReportTreeNode* raw = node.get();
  raw->parent_ = this;
  raw->level_ = level_ + 1;
  raw->previous_ = raw->next_ = nullptr;
  owned_.push_back(std::move(node));
  children_.push_back(raw);
  Renumber();
  return raw;
}

// Chains a node on the same line, directly after this one: A, C becomes A, B, C. It is not added
// to children_, so it takes over the index and level from here, and GetNext can step from it to
// the parent's next child.
CReportTreeNode* CReportTreeNode::InsertAfter(std::unique_ptr<CReportTreeNode> node) {
  CReportTreeNode* raw = node.get();
  raw->parent_ = parent_;
  raw->level_ = level_;
  raw->index_ = index_;
  raw->previous_ = this;
  raw->next_ = next_;
  if (next_ != nullptr) next_->previous_ = raw;
  next_ = raw;
  // The parent owns every node of its chains; the root's chains have one.
  if (parent_ != nullptr) parent_->owned_.push_back(std::move(node));
  return raw;
}

void CReportTreeNode::Renumber() {
  for (size_t i = 0; i < children_.size(); ++i) {
    for (CReportTreeNode* n = children_[i]; n != nullptr; n = n->next_) {
      n->index_ = static_cast<int>(i);
      n->Renumber();
    }
  }
}

void CReportTreeNode::DeleteChildren() {
  children_.clear();
  owned_.clear();
}

// A width of 0 means not measured yet. Once measured, the width is kept, so a later dc with
// another font does not change it.
LONG CReportTreeNode::GetTitleWidth(HDC dc) {
  if (titleWidth_ == 0 && column_ >= 0 && tree_ != nullptr && dc != nullptr) {
    const char* title = tree_->Report()->GetColumnTitle(column_);
    SIZE size{};
    if (title != nullptr &&
        GetTextExtentPoint32(dc, title, static_cast<int>(std::strlen(title)), &size))
      titleWidth_ = size.cx;
  }
  return titleWidth_;
}

// Looks both ways along the chain, so each node of it gives the same answer: widths 40, 65 and 50
// give 65.
LONG CReportTreeNode::GetLineTitleWidth(HDC dc) {
  LONG widest = GetTitleWidth(dc);
  for (CReportTreeNode* n = previous_; n != nullptr; n = n->previous_)
    widest = std::max(widest, n->GetTitleWidth(dc));
  for (CReportTreeNode* n = next_; n != nullptr; n = n->next_)
    widest = std::max(widest, n->GetTitleWidth(dc));
  return widest;
}

// --- the tree ---------------------------------------------------------------------

CReportTree::CReportTree(CReport* report, std::vector<LONG> lines)
    : report_(report), lines_(std::move(lines)) {
  root_ = std::make_unique<CReportTreeNode>(this, CReportRow(), -1, 0);
}

LONG CReportTree::LineNumber(LONG position) const {
  if (position < 0 || static_cast<size_t>(position) >= lines_.size()) return -1;
  return lines_[position];
}

// Works out which columns are details of which and gives each display position a line. Returns
// null without a row set, without columns, or when no column conflicts with another, so no
// master-detail layout is needed.
std::unique_ptr<CReportTree> CReportTree::Build(CReport* report) {
  CReportRowSet* set = report != nullptr ? report->RowSet() : nullptr;
  if (set == nullptr) return nullptr;
  const LONG n = static_cast<LONG>(report->GetColumnCount());
  if (n == 0) return nullptr;
  const LONG depth = report->GetGroupDepth();
  // m[i][j] tells how column j behaves while column i stays the same: 1 lets j share the line of
  // i, 0 puts it on a lower one, and 0xFF is left undecided by the groups. At the first level
  // where the groups differ, an i with index 0 gives 0, any other 0xFF.
  std::vector<BYTE> m(static_cast<size_t>(n) * n, 0);
  auto at = [&](LONG i, LONG j) -> BYTE& { return m[static_cast<size_t>(i) * n + j]; };
  LONG conflicts = 0;
  for (LONG i = 0; i < n; ++i) {
    for (LONG j = 0; j < n; ++j) {
      BYTE value = 1;
      for (LONG level = 0; level <= depth; ++level) {
        const int gi = report->GetColumnGroupIndex(i, static_cast<int>(level));
        if (gi != report->GetColumnGroupIndex(j, static_cast<int>(level))) {
          value = gi != 0 ? 0xFF : 0;
          break;
        }
      }
      at(i, j) = value;
      if (value == 0) ++conflicts;
    }
  }

  std::vector<char> visible(n);
  std::vector<int> top(n);
  for (LONG c = 0; c < n; ++c) {
    visible[c] = report->IsColumnVisible(c) ? 1 : 0;
    top[c] = report->GetColumnGroupIndex(c, 0);
  }
  const LONG groups = report->GetGroupCount();
  for (LONG s = 0; s <= groups; ++s) {
    CReportRow previous;
    CReportRow row;
    for (bool more = set->GetFirstRow(row) != FALSE; more;
         previous = row, more = row.GetNextRow(row) != FALSE) {
      if (!previous.IsValid()) continue;
      for (LONG p = 0; p < n; ++p) {
        const LONG c = static_cast<LONG>(report->ColumnAtPosition(p));
        if (!visible[c] || (top[c] != s && top[c] != 0)) continue;
        if (row.CompareWithRow(c, previous) == 2) break;
        for (LONG mcol = 0; mcol < n; ++mcol) {
          // A 0 is final: later rows cannot turn it back into 1.
          if (mcol == c || top[mcol] != s || at(c, mcol) == 0 || !visible[mcol]) continue;
          if (row.IsNull(mcol) || row.IsEmptyText(mcol)) continue;
          if (row.CompareWithRow(mcol, previous) == 2) {
            at(c, mcol) = 0;
            ++conflicts;
            break;
          }
          at(c, mcol) = 1;
        }
      }
    }
  }
  if (conflicts == 0) return nullptr;

  std::vector<LONG> lines(n, -1);
  LONG first = -1;
  for (LONG p = 0; p < n; ++p) {
    const LONG c = static_cast<LONG>(report->ColumnAtPosition(p));
    if (!visible[c]) continue;
    if (first < 0) {
      first = p;
      lines[p] = 1;
      continue;
    }
    // A column joins the line of the leftmost column it agrees with. Failing that it goes one line
    // below the nearest column on its left that it is a detail of, and failing both, one line
    // below the first visible column. Both searches stay within its top-level group.
    LONG line = -1;
    for (LONG q = 0; q < p && line < 0; ++q) {
      const LONG qc = static_cast<LONG>(report->ColumnAtPosition(q));
      if (visible[qc] && top[qc] == top[c] && at(qc, c) == 1) line = lines[q];
    }
    for (LONG q = p - 1; q >= 0 && line < 0; --q) {
      const LONG qc = static_cast<LONG>(report->ColumnAtPosition(q));
      if (visible[qc] && top[qc] == top[c] && at(qc, c) == 0) line = lines[q] + 1;
    }
    lines[p] = line >= 0 ? line : lines[first] + 1;
  }
  return std::make_unique<CReportTree>(report, std::move(lines));
}

bool CReportTree::HasLinesBelow(LONG column) const {
  if (report_ == nullptr || column < 0 || static_cast<DWORD>(column) >= report_->GetColumnCount())
    return false;
  const LONG line = LineNumber(static_cast<LONG>(report_->PositionOfColumn(column)));
  const int group = report_->GetColumnGroupIndex(column, 0);
  if (line == 1 && group == 0) return true;
  for (size_t p = 0; p < lines_.size(); ++p) {
    if (lines_[p] > line &&
        report_->GetColumnGroupIndex(static_cast<LONG>(report_->ColumnAtPosition(p)), 0) == group)
      return true;
  }
  return false;
}

void CReportTree::Reset() {
  root_->DeleteChildren();
  rowsAdded_ = 0;
}

// Merges the row into the tree, one visible column at a time in display order; current is the node
// on which the previous column ended.
BOOL CReportTree::AddRow(const CReportRow& row) {
  CReportTreeNode* current = root_.get();
  for (size_t p = 0; p < lines_.size(); ++p) {
    const LONG line = lines_[p];
    if (line == -1) continue;
    const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
    const int group = report_->GetColumnGroupIndex(c, 0);

    CReportTreeNode* found = nullptr;
    // A value already in the tree for this column is reused wherever it stands, so repeated master
    // values share one node.
    for (CReportTreeNode* node = root_->GetChild(0); node != nullptr; node = node->GetNext()) {
      if (node->column_ == c && row.CompareWithRow(c, node->row_) == 1) {
        found = node;
        break;
      }
    }
    if (found != nullptr) {
      current = found;
      continue;
    }

    // Top-level groups hang side by side in the chain of the root's first child. A group seen for
    // the first time gets a placeholder at the end of that chain.
    if (group != current->group_ && root_->ChildCount() > 0) {
      CReportTreeNode* last = root_->GetChild(0);
      CReportTreeNode* noted = nullptr;
      for (CReportTreeNode* n = last; n != nullptr; n = n->next_) {
        last = n;
        if (n->group_ == group) noted = n;
      }
      if (group == 0) {
        current = last;
      } else if (noted != nullptr) {
        current = noted;
      } else {
        current =
            last->InsertAfter(std::make_unique<CReportTreeNode>(this, CReportRow(), -1, group));
      }
    }

    // candidate is the existing node that this value would meet: the next one in the chain, after
    // climbing if the line is higher, or the last child if the line is deeper.
    CReportTreeNode* candidate = nullptr;
    if (line < current->level_) {
      while (current->parent_ != nullptr && current->level_ > line) current = current->parent_;
      candidate = current->next_;
    } else if (line == current->level_) {
      candidate = current->next_;
    } else if (current->ChildCount() > 0) {
      candidate = current->children_.back();
    }

    if (candidate == nullptr) {
      auto node = std::make_unique<CReportTreeNode>(this, row, c, group);
      current = current->level_ == line && current->parent_ != nullptr
                    ? current->InsertAfter(std::move(node))
                    : current->AddChild(std::move(node));
      continue;
    }
    if (row.CompareWithRow(c, candidate->row_) == 2) {
      // Only a chain head can get a sibling record. If candidate sits further along its chain, the
      // row does not fit the layout and is refused; nodes added for its earlier columns stay.
      CReportTreeNode* parent = candidate->parent_;
      if (parent == nullptr || candidate->index_ >= parent->ChildCount() ||
          parent->children_[candidate->index_] != candidate) {
        auto* message = new CMessage(kStrNoMasterDetail, kMessageError, kStyleOk);
        message->Log();
        message->Display();
        return FALSE;
      }
      current = parent->AddChild(std::make_unique<CReportTreeNode>(this, row, c, group));
      continue;
    }
    current = candidate;
  }
  ++rowsAdded_;
  return TRUE;
}

// --- the report's tree ------------------------------------------------------------

CReportTree* CReport::GetPrintTree() {
  // Build may return null as a valid answer, so a separate flag records that it ran. Without it
  // each call for such a report would scan the rows again.
  if (!printTreeMade_) {
    printTree_ = CReportTree::Build(this);
    printTreeMade_ = true;
  }
  return printTree_.get();
}

void CReport::FreePrintTree() {
  printTree_.reset();
  printTreeMade_ = false;
}

}  // namespace pm::reportnav::report
