#pragma once
// What the sheets and name pages call in the dictionary editors, which sit
// above them: centring a window on the work area, the arrow of a name, and
// the tree item of a name. Until the dictionary editors install theirs, the
// defaults answer "none".
#include "platform/core/wintypes.h"

class CWnd;
class CSftTree;
struct sModel;

namespace pm::proppages {

struct SheetCalls {
  // center_window (window). Null: the sheet stays where the platform puts it.
  void (*centerWindow)(CWnd* window) = nullptr;
  // find_icom_by_name (model, name, 0): the arrow of that name, case ignored.
  // Null: -1 (none).
  int (*findIcomByName)(sModel* model, const char* name) = nullptr;
  // find_tree_item_by_name (tree, name): the first item of that text, case
  // ignored. Null: -1 (none).
  int (*findTreeItemByName)(CSftTree* tree, const char* name) = nullptr;
};
void SetSheetCalls(const SheetCalls& calls);
const SheetCalls& CurrentSheetCalls();
void ResetSheetCalls();

}  // namespace pm::proppages
