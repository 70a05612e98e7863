/*
 * Offers one tree interface over two backings. If the factory supplied a control, every operation
 * is forwarded to it. Otherwise tree_ holds the rows as a flat list with levels, parents before
 * their children, and states_ holds one check state per row at the same index, so insertions and
 * deletions must change both.
 */
#include "modelstudio/arrows/arrow_data_tree.h"

namespace pm::arrows {

namespace {
// The local static is constructed on first use, so a factory can be set even during static
// initialisation.
ArrowCheckTreeFactory& Factory() {
  static ArrowCheckTreeFactory factory;
  return factory;
}
}  // namespace

void SetArrowCheckTreeFactory(ArrowCheckTreeFactory factory) { Factory() = std::move(factory); }

ArrowDataTree::ArrowDataTree(XVAbstractCkTreeData* data) : data_(data) {
  // The factory is asked once, here; setting another later does not affect existing trees. A null
  // result leaves the plain tree in use.
  if (Factory()) control_ = Factory()(data);
}

ArrowDataTree::~ArrowDataTree() = default;

BOOL ArrowDataTree::Attach(CWnd* parent, UINT id) {
  if (control_) return control_->Attach(parent, id);
  if (!tree_.SubclassDlgItem(id, parent)) return FALSE;
  if (data_) data_->FillTree(this);
  return TRUE;
}

void ArrowDataTree::DeleteAllItems() {
  if (control_) return control_->DeleteAllItems();
  tree_.DeleteAllItems();
  states_.clear();
}

// A negative parent appends a top-level row; otherwise the row goes behind the parent's last
// descendant. With levels 0, 1, 2, 1, 0 and parent 0, the new row lands at position 4 with level
// 1.
int ArrowDataTree::AddItem(int parent, const std::string& text, LONG data, UINT picture) {
  if (control_) return control_->AddItem(parent, text, data, picture);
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
  if (control_) return control_->DeleteChildren(item);
  const int before = tree_.GetCount();
  if (!tree_.DeleteChildren(item)) return;
  // Descendants directly follow their item, so the drop in count gives the range to erase: 6 rows
  // shrinking to 3 under item 1 removes states 2 to 4.
  const int gone = before - tree_.GetCount();
  states_.erase(states_.begin() + item + 1, states_.begin() + item + 1 + gone);
}

int ArrowDataTree::GetCount() const { return control_ ? control_->GetCount() : tree_.GetCount(); }

int ArrowDataTree::GetItemLevel(int item) const {
  return control_ ? control_->GetItemLevel(item) : tree_.GetItemLevel(item);
}

LONG ArrowDataTree::GetItemData(int item) const {
  return control_ ? control_->GetItemData(item) : tree_.GetItemData(item);
}

std::string ArrowDataTree::GetItemText(int item) const {
  return control_ ? control_->GetItemText(item) : tree_.GetItemText(item);
}

int ArrowDataTree::GetParentItem(int item) const {
  if (control_) return control_->GetParentItem(item);
  // The nearest earlier row with a lower level is the parent; a top-level row has none and gives
  // -1.
  const int level = tree_.GetItemLevel(item);
  for (int i = item - 1; i >= 0; --i)
    if (tree_.GetItemLevel(i) < level) return i;
  return -1;
}

void ArrowDataTree::SetCheckState(int item, int state) {
  if (control_) return control_->SetCheckState(item, state);
  if (item < 0 || item >= static_cast<int>(states_.size())) return;
  // Stored before the notification, so the data reads the new state if it asks for it.
  states_[item] = state;
  if (data_) data_->OnCheckStateChanged(this, item, tree_.GetItemLevel(item), state);
}

int ArrowDataTree::GetCheckState(int item) const {
  if (control_) return control_->GetCheckState(item);
  return item >= 0 && item < static_cast<int>(states_.size()) ? states_[item] : 0;
}

}  // namespace pm::arrows
