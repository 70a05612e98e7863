#pragma once
// The check-box tree: a tree of the tree kit whose every item shows a check
// picture. Root items (level 0) show four states, deeper items two:
//   0 unchecked, 1 checked with all its children, 2 partly checked (some
//   children checked), 3 checked by itself.
// The state lives only in the item's picture and is read back from it.
// Clicks on a picture and the space bar cycle the current item; a root's
// new state can be carried down to its children, and a child's change can
// recompute its parent. An owner with data of its own plugs in an
// XVAbstractCkTreeData (not owned), which fills the tree, grows it when an
// item is expanded, hears every state change and stores or discards.
#include "modelstudio/arrows/core/ck_tree_data.h"
#include "platform/qt/qt_sfttree.h"

class CCkTreeCtl : public CSftTree, public XVCkTree {
 public:
  // Pictures of the resource library (16 x 11).
  enum {
    kUncheckedPicture = 13044,
    kCheckedPicture = 13045,
    kPartlyPicture = 13046,
    kCheckedAllPicture = 13047,
  };

  CCkTreeCtl(BOOL fourState, BOOL propagateDown, BOOL recomputeParents, XVAbstractCkTreeData* data);
  ~CCkTreeCtl() override;
  CCkTreeCtl(const CCkTreeCtl&) = delete;
  CCkTreeCtl& operator=(const CCkTreeCtl&) = delete;

  // Takes the place of the dialog's tree control `id`, sets the tree up and
  // lets the data fill it. FALSE when the dialog has no such control.
  BOOL Attach(CWnd* parent, UINT id);

  // --- XVCkTree ---
  void DeleteAllItems() override { CSftTree::DeleteAllItems(); }
  // A new item starts unchecked; `picture` (the owner's kind picture) is
  // not shown, the check picture takes its place.
  int AddItem(int parent, const std::string& text, LONG data, UINT picture) override;
  void DeleteChildren(int item) override { CSftTree::DeleteChildren(item); }
  int GetCount() const override { return CSftTree::GetCount(); }
  int GetItemLevel(int item) const override { return CSftTree::GetItemLevel(item); }
  LONG GetItemData(int item) const override { return CSftTree::GetItemData(item); }
  std::string GetItemText(int item) const override { return CSftTree::GetItemText(item); }
  int GetParentItem(int item) const override { return Model().Parent(item); }
  // Shows the state's picture, tells the data, and for a deeper item with
  // parent recomputation on sets the parent from its children.
  void SetCheckState(int item, int state) override;
  // 0 to 3 for a root item, 0 or 1 for a deeper one.
  int GetCheckState(int item) const override;

  // The data's Refill with parent recomputation off; StoreData and
  // RevertData forward. Nothing without data.
  void Refill();
  void StoreData();
  void RevertData();

  // What a picture click or the space bar does to the current item.
  void ToggleCurrentItem();
  // What the expand button does to the current item.
  void ExpandCurrentItem(bool controlDown);

  BOOL OnTreeEvent(const pm::platform::ui::TreeEvent& event) override;

  HBITMAP StatePicture(int state) const;

 protected:
  int OnCreate() override;
  // The default pictures, the "Option" column, then the data's FillTree.
  void SetUp();

 private:
  HBITMAP PictureFor(int level, int state) const;
  void SetChildrenStates(int root, int state);

  BOOL m_bFourState;
  BOOL m_bPropagateDown;
  BOOL m_bRecomputeParents;
  XVAbstractCkTreeData* m_pData;
  // Given to the kit as the default item pictures: 13046, 13044, 13045.
  HBITMAP m_hDefaults[3] = {nullptr, nullptr, nullptr};
  HBITMAP m_hUnchecked = nullptr;
  HBITMAP m_hChecked = nullptr;
  HBITMAP m_hPartly = nullptr;
  HBITMAP m_hCheckedAll = nullptr;
  bool m_bSetUp = false;
};
