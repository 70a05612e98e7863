#pragma once
// The tree control (SysTreeView32) on a Qt tree widget: items by handle
// with a text, a 32-bit item parameter, a picture of the normal image list
// (and one when selected), a state (selected, expanded, bold, the state-
// image index in bits 12 to 15, shown from the state image list) and
// children. Handles stay valid until their item is deleted; a handle that
// names no item of this tree is refused.
//
// The tree tells its parent with WM_NOTIFY: TVN_SELCHANGING (TRUE refuses)
// and TVN_SELCHANGED for the program's and the user's selections,
// TVN_ITEMEXPANDING (TRUE refuses) and TVN_ITEMEXPANDED, TVN_DELETEITEM for
// every item that goes, TVN_KEYDOWN, NM_CLICK, NM_DBLCLK and NM_RCLICK.
// Mouse presses reach WindowProc as WM_LBUTTONDOWN and friends (client
// coordinates); the default processing selects the item under the point,
// and a press on the expand button or a double click toggles the item.
#include <map>
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_imagelist.h"
#include "platform_ui_export.h"

class QTreeWidgetItem;

struct HTREEITEM__;
using HTREEITEM = HTREEITEM__*;
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST =
    reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));

inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
inline constexpr int TVSIL_NORMAL = 0;
inline constexpr int TVSIL_STATE = 2;
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;
inline constexpr UINT TVGN_ROOT = 0x0000;
inline constexpr UINT TVGN_NEXT = 0x0001;
inline constexpr UINT TVGN_PREVIOUS = 0x0002;
inline constexpr UINT TVGN_PARENT = 0x0003;
inline constexpr UINT TVGN_CHILD = 0x0004;
inline constexpr UINT TVGN_CARET = 0x0009;
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

inline constexpr UINT TVN_SELCHANGING = static_cast<UINT>(-401);
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
inline constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);
inline constexpr UINT TVN_ITEMEXPANDED = static_cast<UINT>(-406);
inline constexpr UINT TVN_DELETEITEM = static_cast<UINT>(-409);
inline constexpr UINT TVN_KEYDOWN = static_cast<UINT>(-412);
inline constexpr UINT TVN_BEGINLABELEDIT = static_cast<UINT>(-410);
inline constexpr UINT TVN_ENDLABELEDIT = static_cast<UINT>(-411);
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr UINT TVM_EDITLABEL = 0x1100 + 14;       // lParam the item; the edit's handle
inline constexpr UINT TVM_GETEDITCONTROL = 0x1100 + 15;  // the edit's handle

struct TVITEM {
  UINT mask = 0;
  HTREEITEM hItem = nullptr;
  UINT state = 0;
  UINT stateMask = 0;
  LPSTR pszText = nullptr;  // in: the text; out: a buffer of cchTextMax bytes
  int cchTextMax = 0;
  int iImage = 0;
  int iSelectedImage = 0;
  int cChildren = 0;
  LPARAM lParam = 0;
};
struct NMTREEVIEW {
  NMHDR hdr;
  UINT action = 0;  // TVC_ for selections, TVE_ for expansions
  TVITEM itemOld;
  TVITEM itemNew;
  POINT ptDrag{};
};
// TVN_BEGINLABELEDIT and TVN_ENDLABELEDIT: the item (handle, parameter,
// text; at the end the new text, null when the edit was cancelled).
struct NMTVDISPINFO {
  NMHDR hdr;
  TVITEM item;
};
struct NMTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};

namespace pm::platform::ui {
class TreeCtrlView;
class LabelEdit;
}  // namespace pm::platform::ui

class PLATFORM_UI_API CTreeCtrl : public CControlWnd {
 public:
  CTreeCtrl();
  ~CTreeCtrl() override;

  // The new item, null on failure (a parent or place that is no item).
  HTREEITEM InsertItem(LPCSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  // The item and its subtree (TVN_DELETEITEM for each, children first).
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  UINT GetCount() const;

  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  BOOL ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  // Selects an item (null: none), asking and telling the parent.
  BOOL SelectItem(HTREEITEM item);

  std::string GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCSTR text);
  DWORD_PTR GetItemData(HTREEITEM item) const;  // 0 for a bad item
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  BOOL GetItem(TVITEM* item) const;
  BOOL SetItem(const TVITEM* item);
  // Expands, collapses or toggles, asking and telling the parent.
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  // Sorts the children of `item` (TVI_ROOT: the top level) by their text.
  BOOL SortChildren(HTREEITEM item);

  // Client coordinates of the tree.
  HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
  BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL textOnly) const;

  CImageList* SetImageList(CImageList* images, int which);
  CImageList* GetImageList(int which) const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // --- Editing labels in place ---
  // Asks the parent (TVN_BEGINLABELEDIT with the item's handle, parameter
  // and text; TRUE refuses) and shows an edit over the item's text. Enter or
  // the loss of the focus ends it with TVN_ENDLABELEDIT carrying the new
  // text, Escape with a null text; the item takes the text when the parent
  // answers TRUE. Null for a bad item or a refusal.
  CEdit* EditLabel(HTREEITEM item);
  CEdit* GetEditControl() const;
  // Ends a running edit, with its text or (cancel) as Escape does; FALSE
  // without one.
  BOOL EndEditLabelNow(BOOL cancel);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  friend class pm::platform::ui::TreeCtrlView;
  pm::platform::ui::TreeCtrlView* View() const;
  QTreeWidgetItem* ItemOf(HTREEITEM item) const;
  HTREEITEM HandleOf(const QTreeWidgetItem* item) const;
  void RefreshPicture(QTreeWidgetItem* item);
  void Forget(QTreeWidgetItem* item);  // tells the parent and drops the handles of a subtree
  TVITEM Describe(QTreeWidgetItem* item) const;
  bool ChangeSelection(QTreeWidgetItem* item, UINT action);
  bool ChangeExpansion(QTreeWidgetItem* item, bool expand);

  std::map<HTREEITEM, QTreeWidgetItem*> items_;
  std::uintptr_t next_ = 0;
  CImageList* normalImages_ = nullptr;
  CImageList* stateImages_ = nullptr;
  bool quiet_ = false;
  std::unique_ptr<pm::platform::ui::LabelEdit> labels_;
};
