#include "modelstudio/arrows/arrow_data_tree.h"

namespace pm::arrows {

BOOL ArrowDataTree::Attach(CWnd* parent, UINT id) {
  if (!tree_.SubclassDlgItem(id, parent)) return FALSE;
  if (data_) data_->FillTree(this);
  return TRUE;
}

void ArrowDataTree::DeleteAllItems() {
  tree_.DeleteAllItems();
  states_.clear();
}

int ArrowDataTree::AddItem(int parent, const std::string& text, LONG data, UINT) {
  int pos = tree_.GetCount();
  int level = 0;
  if (parent >= 0) {
    level = tree_.GetItemLevel(parent) + 1;
    pos = parent + 1;
    while (pos < tree_.GetCount() && tree_.GetItemLevel(pos) >= level) ++pos;
  }
  const int at = tree_.InsertItem(pos, level, text, data);
  if (at >= 0) states_.insert(states_.begin() + at, 0);
  return at;
}

void ArrowDataTree::DeleteChildren(int item) {
  const int before = tree_.GetCount();
  if (!tree_.DeleteChildren(item)) return;
  const int gone = before - tree_.GetCount();
  states_.erase(states_.begin() + item + 1, states_.begin() + item + 1 + gone);
}

int ArrowDataTree::GetParentItem(int item) const {
  const int level = tree_.GetItemLevel(item);
  for (int i = item - 1; i >= 0; --i)
    if (tree_.GetItemLevel(i) < level) return i;
  return -1;
}

void ArrowDataTree::SetCheckState(int item, int state) {
  if (item < 0 || item >= static_cast<int>(states_.size())) return;
  states_[item] = state;
  if (data_) data_->OnCheckStateChanged(this, item, tree_.GetItemLevel(item), state);
}

int ArrowDataTree::GetCheckState(int item) const {
  return item >= 0 && item < static_cast<int>(states_.size()) ? states_[item] : 0;
}

}  // namespace pm::arrows
