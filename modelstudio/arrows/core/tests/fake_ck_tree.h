/*
 * Keeps the tree as one vector in display order: an item's descendants are the deeper items right
 * after it, so parents and subtrees are found by comparing levels. An item's handle is its index,
 * so an insertion or deletion shifts the handles of the items behind it. Check states go into the
 * vector and then to the attached data object, if there is one.
 */
#pragma once
// A check-box tree for the data's tests: flat items with a level, and a
// limit after which it refuses items. Setting a state reports it to the
// data, as the tree control does.
#include <string>
#include <vector>

#include "modelstudio/arrows/core/ck_tree_data.h"

namespace pm::test {

class FakeCkTree : public XVCkTree {
 public:
  struct Item {
    int level;
    std::string text;
    LONG data;
    UINT picture;
    int state;
  };
  explicit FakeCkTree(XVAbstractCkTreeData* data = nullptr) : data_(data) {}
  void SetData(XVAbstractCkTreeData* data) { data_ = data; }
  // A negative limit means none; 0 refuses even the first item.
  void SetLimit(int limit) { limit_ = limit; }

  void DeleteAllItems() override { items_.clear(); }
  int AddItem(int parent, const std::string& text, LONG data, UINT picture) override {
    if (limit_ >= 0 && static_cast<int>(items_.size()) >= limit_) return -1;
    int at = static_cast<int>(items_.size());
    int level = 0;
    if (parent >= 0) {
      level = items_[parent].level + 1;
      // A new child goes behind the parent's last descendant: with levels 0, 1, 2, 0 and parent 0
      // the scan passes indexes 1 and 2 and inserts at 3.
      at = parent + 1;
      while (at < static_cast<int>(items_.size()) && items_[at].level >= level) ++at;
    }
    items_.insert(items_.begin() + at, Item{level, text, data, picture, 0});
    return at;
  }
  void DeleteChildren(int item) override {
    const int level = items_[item].level;
    int end = item + 1;
    while (end < static_cast<int>(items_.size()) && items_[end].level > level) ++end;
    items_.erase(items_.begin() + item + 1, items_.begin() + end);
  }
  int GetCount() const override { return static_cast<int>(items_.size()); }
  int GetItemLevel(int item) const override { return items_[item].level; }
  LONG GetItemData(int item) const override { return items_[item].data; }
  std::string GetItemText(int item) const override { return items_[item].text; }
  int GetParentItem(int item) const override {
    for (int i = item - 1; i >= 0; --i)
      if (items_[i].level < items_[item].level) return i;
    return -1;
  }
  void SetCheckState(int item, int state) override {
    // Stored before the report, so the data reads the new state if it asks back.
    items_[item].state = state;
    if (data_) data_->OnCheckStateChanged(this, item, items_[item].level, state);
  }
  int GetCheckState(int item) const override { return items_[item].state; }

  // The item with this text, -1 when none.
  int Find(const std::string& text) const {
    for (int i = 0; i < GetCount(); ++i)
      if (items_[i].text == text) return i;
    return -1;
  }
  const std::vector<Item>& Items() const { return items_; }

 private:
  // Not owned: the tree never deletes it.
  XVAbstractCkTreeData* data_;
  std::vector<Item> items_;
  int limit_ = -1;
};

}  // namespace pm::test
