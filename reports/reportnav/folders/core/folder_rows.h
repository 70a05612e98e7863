#pragma once
// The rows of the folder list: the shown nodes in depth-first order, the
// list's top row, how many rows it shows, the top it is to scroll to, and
// the selected rows. The nodes insert and remove their rows here; the list
// window draws them and hears of every change through the folder calls.
#include <vector>

#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

struct FolderRows {
  std::vector<CBrowseNode*> rows;
  std::vector<CBrowseNode*> selected;
  // The displayed root (null: the whole tree below the display folder).
  CBrowseNode* root = nullptr;
  int top = 0;
  int visibleRows = 20;
  // A top index to scroll to (-1: none), set when an insertion ran past the
  // visible rows.
  int pendingTop = -1;

  // The row of the node, -1 when it has none (the node's index is a hint).
  int FindRow(const CBrowseNode* node) const;
  bool IsSelected(const CBrowseNode* node) const;
  // The level drawn at depth 0: the displayed root's, else 2.
  DWORD BaseLevel() const { return root != nullptr ? root->Level() : 2; }
  // Every row goes (through its node) and the displayed root is forgotten.
  void Clear();
};
FolderRows& Rows();

}  // namespace pm::reportnav
