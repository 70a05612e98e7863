#pragma once
// The check-box tree of the arrow data dialog and page. The program puts
// the check-box tree control of the grid cells in (SetArrowCheckTreeFactory):
// it shows the check pictures, cycles them on clicks and asks the data
// before it expands an item. Without one the kit's plain tree on the
// template's control stands in: filled and asked by the data as that
// control would be, it shows the items, but clicks do not cycle check
// states and the expand button does not ask the data.
#include <functional>
#include <memory>
#include <vector>

#include "modelstudio/arrows/core/ck_tree_data.h"
#include "platform/qt/qt_sfttree.h"

namespace pm::arrows {

// The control that takes the tree's place on the template.
class ArrowCheckTree : public XVCkTree {
 public:
  // Takes the dialog's control `id` and lets the data fill the tree.
  virtual BOOL Attach(CWnd* parent, UINT id) = 0;
  virtual CSftTree& Control() = 0;
};
using ArrowCheckTreeFactory =
    std::function<std::unique_ptr<ArrowCheckTree>(XVAbstractCkTreeData* data)>;
// Null goes back to the plain tree.
void SetArrowCheckTreeFactory(ArrowCheckTreeFactory factory);

class ArrowDataTree : public XVCkTree {
 public:
  explicit ArrowDataTree(XVAbstractCkTreeData* data);
  ~ArrowDataTree() override;

  // Takes the dialog's control `id` and lets the data fill the tree.
  BOOL Attach(CWnd* parent, UINT id);
  CSftTree& Control() { return control_ ? control_->Control() : tree_; }

  void DeleteAllItems() override;
  int AddItem(int parent, const std::string& text, LONG data, UINT picture) override;
  void DeleteChildren(int item) override;
  int GetCount() const override;
  int GetItemLevel(int item) const override;
  LONG GetItemData(int item) const override;
  std::string GetItemText(int item) const override;
  int GetParentItem(int item) const override;
  void SetCheckState(int item, int state) override;
  int GetCheckState(int item) const override;

 private:
  XVAbstractCkTreeData* data_;
  std::unique_ptr<ArrowCheckTree> control_;  // the check-box tree, when the program gave one
  CSftTree tree_;
  std::vector<int> states_;  // per item
};

}  // namespace pm::arrows
