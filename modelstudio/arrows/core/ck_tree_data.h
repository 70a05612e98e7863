#pragma once
// The data interface of the check-box tree, and the tree as its data sees
// it. The check-box tree control (grid cells) implements XVCkTree over its
// window; tests fake it. Items are flat positions with a level, a text, one
// data value, a picture and a check state (0 to 3 on root items, 0 or 1
// below).
#include <string>

#include "platform/core/wintypes.h"

class XVCkTree {
 public:
  virtual ~XVCkTree() = default;
  virtual void DeleteAllItems() = 0;
  // Appends an item under `parent` (-1: a root item) with the picture of
  // bitmap `picture` (0: none); -1 when the tree refuses it.
  virtual int AddItem(int parent, const std::string& text, LONG data, UINT picture) = 0;
  virtual void DeleteChildren(int item) = 0;
  virtual int GetCount() const = 0;
  virtual int GetItemLevel(int item) const = 0;
  virtual LONG GetItemData(int item) const = 0;
  virtual std::string GetItemText(int item) const = 0;
  // -1 for a root item.
  virtual int GetParentItem(int item) const = 0;
  // Sets the state and reports it to the data (OnCheckStateChanged).
  virtual void SetCheckState(int item, int state) = 0;
  virtual int GetCheckState(int item) const = 0;
};

// Operations in slot order; the last is the destructor.
class XVAbstractCkTreeData {
 public:
  // Fill the empty tree with its items and their states.
  virtual void FillTree(XVCkTree* tree) = 0;
  // The user asked to expand a collapsed item; FALSE keeps it collapsed.
  virtual BOOL OnExpanding(XVCkTree* tree, int item, BOOL controlDown) = 0;
  virtual void OnCollapsed(XVCkTree* tree, int item, BOOL controlDown) = 0;
  // Whether an item checked by itself has children the next click checks.
  virtual BOOL HasChildItems(XVCkTree* tree, int item, int level) = 0;
  virtual void BeginChildUpdate(XVCkTree* tree, int item, int level) = 0;
  virtual void EndChildUpdate(XVCkTree* tree, int item, int level) = 0;
  virtual void OnCheckStateChanged(XVCkTree* tree, int item, int level, int state) = 0;
  virtual void Refill(XVCkTree* tree) = 0;
  // The owner's OK or apply.
  virtual void StoreData(XVCkTree* tree) = 0;
  // The owner's Cancel.
  virtual void RevertData(XVCkTree* tree) = 0;
  virtual ~XVAbstractCkTreeData() = default;
};
