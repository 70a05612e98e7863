#pragma once
// CUICheckedTreeCtrl: a tree whose items carry check boxes drawn as state
// images (unchecked, checked, partly checked, or a dotted line for no box).
// Setting an item's state passes it down to its descendants and recomputes
// every ancestor, so a parent shows checked, unchecked or partial by its
// children. The rules live in pm::uikit::checktree, free of windows, over
// any tree that answers parent, first child, next sibling and the state
// image index of an item.
//
// The layer has no tree-control wrapper yet; the control keeps a small one
// of its own on a Qt tree widget: items by opaque TREEITEM handles, their
// state bits (the state-image index in bits 12 to 15), texts, hit tests and
// the click notification NM_CLICK reflected to the control.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_imagelist.h"
#include "uikit_export.h"

struct TREEITEM;  // an item of the tree; never dereferenced outside the control
inline TREEITEM* const TVI_ROOT = reinterpret_cast<TREEITEM*>(~static_cast<uintptr_t>(0) - 1);
inline TREEITEM* const TVI_LAST = reinterpret_cast<TREEITEM*>(~static_cast<uintptr_t>(0) - 2);

inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
inline constexpr int TVSIL_NORMAL = 0;
inline constexpr int TVSIL_STATE = 2;
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;

namespace pm::uikit::checktree {

// State-image indexes of the boxes.
inline constexpr int kIndexNoState = 0;
inline constexpr int kIndexNoBox = 1;
inline constexpr int kIndexUnchecked = 2;
inline constexpr int kIndexChecked = 3;
inline constexpr int kIndexPartial = 4;

enum State { kUnchecked = 0, kChecked = 1, kPartial = 2, kNoCheckBox = -1, kNoState = -2 };

// The state shown by a state-image index.
constexpr State StateOfIndex(int index) {
  switch (index) {
    case kIndexNoState:
      return kNoState;
    case kIndexUnchecked:
      return kUnchecked;
    case kIndexChecked:
      return kChecked;
    case kIndexPartial:
      return kPartial;
    default:
      return kNoCheckBox;
  }
}

// Tree access: H is an item handle (null: none); T answers
//   H Parent(H), H FirstChild(H), int Index(H), void SetIndex(H, int), and
//   ForEachChild(H, f) calling bool f(H) for the children in order until f
//   answers false (so wide trees are walked in one pass).
template <class T, class H>
State StateOf(T& tree, H item) {
  return StateOfIndex(tree.Index(item));
}

// Every descendant with a check box takes the index; items without one keep
// their state and their subtrees are left alone.
template <class T, class H>
void PropagateDownward(T& tree, H item, int index) {
  std::vector<H> stack{item};
  while (!stack.empty()) {
    const H at = stack.back();
    stack.pop_back();
    tree.ForEachChild(at, [&](H child) {
      if (StateOf(tree, child) != kNoCheckBox) {
        tree.SetIndex(child, index);
        stack.push_back(child);
      }
      return true;
    });
  }
}

// Recomputes each ancestor from its children, from the parent upwards,
// stopping below an ancestor without state.
template <class T, class H>
void PropagateUpward(T& tree, H item, int index) {
  for (H parent = tree.Parent(item); parent && StateOf(tree, parent) != kNoState;
       parent = tree.Parent(parent)) {
    int result = -1;
    if (index == kIndexPartial) {
      result = kIndexPartial;
    } else {
      int reference = index;
      tree.ForEachChild(parent, [&](H child) {
        const State s = StateOf(tree, child);
        if (s == kNoCheckBox) return true;
        if (s == kPartial) {
          result = kIndexPartial;
        } else if (reference == kIndexNoBox) {
          reference = s == kUnchecked ? kIndexUnchecked : kIndexChecked;
        } else if (reference == kIndexUnchecked) {
          if (s != kUnchecked) result = kIndexPartial;
        } else if (s == kUnchecked) {
          result = kIndexPartial;
        }
        return result < 0;
      });
      if (result < 0) result = reference;
    }
    tree.SetIndex(parent, result);
    index = result;
  }
}

// SetState's rule; answers whether the state was applied.
template <class T, class H>
bool SetState(T& tree, H item, int state, bool leavesOnly) {
  int index = 0;
  switch (state) {
    case kUnchecked:
      index = kIndexUnchecked;
      break;
    case kChecked:
      index = kIndexChecked;
      break;
    case kPartial:
      index = kIndexPartial;
      break;
    case kNoState:
      return !tree.Parent(item);
    case kNoCheckBox:
      if (leavesOnly && tree.FirstChild(item)) return false;
      index = kIndexNoBox;
      break;
    default:
      index = 0;
      break;
  }
  tree.SetIndex(item, index);
  if (!(state == kNoCheckBox && leavesOnly)) PropagateDownward(tree, item, index);
  PropagateUpward(tree, item, index);
  return true;
}

}  // namespace pm::uikit::checktree

namespace pm::uikit {
class CheckedTreeWidget;
struct ControlAccess;
}  // namespace pm::uikit

class UIKIT_API CUICheckedTreeCtrl : public CControlWnd {
 public:
  enum States_e { Unchecked = 0, Checked = 1, Partial = 2, NoCheckBox = -1, NoState = -2 };

  CUICheckedTreeCtrl();
  ~CUICheckedTreeCtrl() override;

  // Takes the place of the dialog's control `id`, makes the state pictures
  // (16 by 16, white transparent) from uikit's bitmaps and shows them.
  bool Initialize(int controlId, CWnd* parent, bool leavesOnly);

  States_e State(TREEITEM* item) const;
  bool SetState(TREEITEM* item, States_e state);
  void SetSelection(TREEITEM* item, bool selected);

  // --- The tree ---
  TREEITEM* InsertItem(const std::string& text, TREEITEM* parent = TVI_ROOT,
                       TREEITEM* after = TVI_LAST);
  BOOL DeleteItem(TREEITEM* item);
  BOOL DeleteAllItems();
  TREEITEM* GetRootItem() const;
  TREEITEM* GetParentItem(TREEITEM* item) const;
  TREEITEM* GetChildItem(TREEITEM* item) const;
  TREEITEM* GetNextSiblingItem(TREEITEM* item) const;
  BOOL ItemHasChildren(TREEITEM* item) const;
  std::string GetItemText(TREEITEM* item) const;
  UINT GetItemState(TREEITEM* item, UINT mask) const;
  BOOL SetItemState(TREEITEM* item, UINT state, UINT mask);
  BOOL Expand(TREEITEM* item, bool expand);
  CImageList* SetImageList(CImageList* list, int which);
  CImageList* GetImageList(int which) const;
  // The item at a client point and where on it (TVHT_ flags).
  TREEITEM* HitTest(POINT point, UINT* flags = nullptr) const;
  // The client rectangle of the item's state picture; false when the item
  // is not shown.
  bool StateIconRect(TREEITEM* item, RECT* rect) const;

  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
  void OnClick(NMHDR* header, LRESULT* result);

 private:
  friend class pm::uikit::CheckedTreeWidget;
  friend struct pm::uikit::ControlAccess;
  UINT ItemState(TREEITEM* item) const;
  void PropagateDownward(TREEITEM* item, int index);
  void PropagateUpward(TREEITEM* item, int index);
  pm::uikit::CheckedTreeWidget* Tree() const;
  void ShowStateImage(TREEITEM* item);

  std::unique_ptr<CImageList> m_pStateImages;
  bool m_bLeavesOnly = true;
  CImageList* stateList_ = nullptr;  // the list shown (ours after Initialize)
  POINT lastClick_{};                // screen position of the latest press
};
