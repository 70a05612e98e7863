#pragma once
// The check-box tree of the arrow data dialog and page until the check-box
// tree control of the grid cells exists: the kit's tree on the template's
// control, filled and asked by the data as that control would be. It shows
// the items; clicks do not cycle check states and the expand button does
// not ask the data (the check-box tree control does both).
#include <vector>

#include "modelstudio/arrows/core/ck_tree_data.h"
#include "platform/qt/qt_sfttree.h"

namespace pm::arrows {

class ArrowDataTree : public XVCkTree {
 public:
  explicit ArrowDataTree(XVAbstractCkTreeData* data) : data_(data) {}

  // Takes the dialog's control `id` and lets the data fill the tree.
  BOOL Attach(CWnd* parent, UINT id);
  CSftTree& Control() { return tree_; }

  void DeleteAllItems() override;
  int AddItem(int parent, const std::string& text, LONG data, UINT picture) override;
  void DeleteChildren(int item) override;
  int GetCount() const override { return tree_.GetCount(); }
  int GetItemLevel(int item) const override { return tree_.GetItemLevel(item); }
  LONG GetItemData(int item) const override { return tree_.GetItemData(item); }
  std::string GetItemText(int item) const override { return tree_.GetItemText(item); }
  int GetParentItem(int item) const override;
  void SetCheckState(int item, int state) override;
  int GetCheckState(int item) const override;

 private:
  XVAbstractCkTreeData* data_;
  CSftTree tree_;
  std::vector<int> states_;  // per item
};

}  // namespace pm::arrows
