#pragma once
// The list control (SysListView32) in its report view on a Qt tree widget:
// columns with a header, lines (items) with a text per column (sub-items),
// a 32-bit item parameter, a picture from the small image list, a state
// (selected, focused, the state-image index in bits 12 to 15) and sorting
// by a comparison call-back. Rows are addressed by index, as the platform
// does.
//
// The list tells its parent what happens with WM_NOTIFY (wParam the id,
// lParam an NMHDR-headed record): NM_CLICK, NM_DBLCLK, NM_RCLICK,
// LVN_ITEMCHANGING / LVN_ITEMCHANGED for state changes (the program's as
// well as the user's), LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS,
// LVN_COLUMNCLICK, LVN_KEYDOWN and, while it paints, NM_CUSTOMDRAW. The
// parent's window first offers each to the list's own reflected entries
// (OnNotifyReflectEntry), as the class library does.
//
// Custom draw: the paint stage (CDDS_PREPAINT) answers whether item stages
// follow (CDRF_NOTIFYITEMDRAW). Item pre-paint carries a context over the
// line (client coordinates, the list's font selected) and the text colours;
// CDRF_NEWFONT draws the line with the font then selected into the context
// and the colours set in the record, CDRF_SKIPDEFAULT leaves the line to the
// handler, CDRF_NOTIFYPOSTPAINT asks for item post-paint on the same
// context after the default drawing. What handlers draw into the item
// context shows; the context of the paint stage carries the list's font only.
//
// Mouse clicks in the lines reach WindowProc as WM_LBUTTONDOWN and friends
// (client coordinates of the list, the header included); the default
// processing selects and focuses the line under the point.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_imagelist.h"
#include "platform_ui_export.h"

// List styles.
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_SORTASCENDING = 0x0010;
inline constexpr DWORD LVS_SORTDESCENDING = 0x0020;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr DWORD LVS_NOSORTHEADER = 0x8000;
// Extended styles (kept; full-row selection is how the lines always show).
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

// Item fields and states.
inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;
inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_CUT = 0x0004;
inline constexpr UINT LVIS_DROPHILITED = 0x0008;
inline constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
inline constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Column fields and formats.
inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
inline constexpr int LVSCW_AUTOSIZE = -1;
inline constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;
// GetNextItem, GetItemRect, image lists, FindItem and hit tests.
inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVNI_BELOW = 0x0200;
inline constexpr UINT LVIR_BOUNDS = 0;
inline constexpr UINT LVIR_ICON = 1;
inline constexpr UINT LVIR_LABEL = 2;
inline constexpr int LVSIL_NORMAL = 0;
inline constexpr int LVSIL_SMALL = 1;
inline constexpr int LVSIL_STATE = 2;
inline constexpr UINT LVFI_PARAM = 0x0001;
inline constexpr UINT LVFI_STRING = 0x0002;
inline constexpr UINT LVFI_PARTIAL = 0x0008;
inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
inline constexpr UINT LVHT_ONITEM = 0x000E;

// Messages the list takes by number.
inline constexpr UINT LVM_FIRST = 0x1000;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;  // wParam dx, lParam dy (pixels)
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_EDITLABEL = LVM_FIRST + 23;       // wParam the line; the edit's handle
inline constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 24;  // the edit's handle
inline constexpr UINT HDM_GETITEMCOUNT = 0x1200;

// Notification codes.
inline constexpr UINT LVN_ITEMCHANGING = static_cast<UINT>(-100);
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
inline constexpr UINT LVN_INSERTITEM = static_cast<UINT>(-102);
inline constexpr UINT LVN_DELETEITEM = static_cast<UINT>(-103);
inline constexpr UINT LVN_DELETEALLITEMS = static_cast<UINT>(-104);
inline constexpr UINT LVN_BEGINLABELEDIT = static_cast<UINT>(-105);
inline constexpr UINT LVN_ENDLABELEDIT = static_cast<UINT>(-106);
inline constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
inline constexpr UINT LVN_KEYDOWN = static_cast<UINT>(-155);

// Custom draw stages and answers.
inline constexpr DWORD CDDS_PREPAINT = 0x00000001;
inline constexpr DWORD CDDS_POSTPAINT = 0x00000002;
inline constexpr DWORD CDDS_ITEM = 0x00010000;
inline constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
inline constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
inline constexpr DWORD CDDS_SUBITEM = 0x00020000;
inline constexpr LRESULT CDRF_DODEFAULT = 0x00;
inline constexpr LRESULT CDRF_NEWFONT = 0x02;
inline constexpr LRESULT CDRF_SKIPDEFAULT = 0x04;
inline constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x10;
inline constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x20;
inline constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x20;
inline constexpr UINT CDIS_SELECTED = 0x0001;
inline constexpr UINT CDIS_DISABLED = 0x0004;
inline constexpr UINT CDIS_FOCUS = 0x0010;
inline constexpr UINT ODT_LISTVIEW = 102;

struct LVITEM {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  UINT state = 0;
  UINT stateMask = 0;
  LPSTR pszText = nullptr;  // in: the text; out: the buffer of cchTextMax bytes
  int cchTextMax = 0;
  int iImage = 0;
  LPARAM lParam = 0;
  int iIndent = 0;
};
struct LVCOLUMN {
  UINT mask = 0;
  int fmt = LVCFMT_LEFT;
  int cx = 0;
  LPSTR pszText = nullptr;
  int cchTextMax = 0;
  int iSubItem = 0;
};
struct LVFINDINFO {
  UINT flags = 0;
  LPCSTR psz = nullptr;
  LPARAM lParam = 0;
};
struct LVHITTESTINFO {
  POINT pt{};
  UINT flags = 0;
  int iItem = -1;
  int iSubItem = -1;
};
// LVN_ITEMCHANGING, LVN_ITEMCHANGED, LVN_INSERTITEM, LVN_DELETEITEM,
// LVN_DELETEALLITEMS, LVN_COLUMNCLICK (iSubItem the column).
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = 0;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction{};
  LPARAM lParam = 0;
};
// NM_CLICK, NM_DBLCLK, NM_RCLICK.
struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem = -1;
  int iSubItem = -1;
  UINT uNewState = 0;
  UINT uOldState = 0;
  UINT uChanged = 0;
  POINT ptAction{};
  LPARAM lParam = 0;
  UINT uKeyFlags = 0;
};
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey = 0;
  UINT flags = 0;
};
struct NMCUSTOMDRAW {
  NMHDR hdr;
  DWORD dwDrawStage = 0;
  HDC hdc = nullptr;
  RECT rc{};
  DWORD_PTR dwItemSpec = 0;  // the row
  UINT uItemState = 0;
  LPARAM lItemlParam = 0;
};
struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText = CLR_DEFAULT;
  COLORREF clrTextBk = CLR_DEFAULT;
  int iSubItem = 0;
};

using PFNLVCOMPARE = int (*)(LPARAM, LPARAM, LPARAM);
// An opaque iterator over the selected lines (null: none left).
using POSITION = struct PositionTag*;

namespace pm::platform::ui {
class ListView;
class LabelEdit;
}  // namespace pm::platform::ui

// The header of a report list (child window 0 of the list).
class PLATFORM_UI_API CHeaderCtrl : public CWnd {
 public:
  int GetItemCount() const;
  BOOL GetItemRect(int index, RECT* rect) const;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class PLATFORM_UI_API CListCtrl : public CControlWnd {
 public:
  CListCtrl();
  ~CListCtrl() override;

  // --- Columns ---
  // Answers the index of the new column, -1 on failure.
  int InsertColumn(int column, const LVCOLUMN* info);
  int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1,
                   int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL GetColumn(int column, LVCOLUMN* info) const;
  BOOL SetColumn(int column, const LVCOLUMN* info);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int cx);
  CHeaderCtrl* GetHeaderCtrl();

  // --- Items ---
  int GetItemCount() const;
  // The index of the new line (placed by the sort style when there is one),
  // -1 on failure.
  int InsertItem(const LVITEM* item);
  // The same with the texts of sub-items 1 to `count` given at once (null or
  // empty ones stay empty): a line filled before it joins the list costs no
  // change notice per cell.
  int InsertItem(const LVITEM* item, const char* const* subItemTexts, int count);
  int InsertItem(int index, LPCSTR text);
  int InsertItem(int index, LPCSTR text, int image);
  int InsertItem(UINT mask, int index, LPCSTR text, UINT state, UINT stateMask, int image,
                 LPARAM lParam);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItem(const LVITEM* item);
  BOOL SetItem(int index, int subItem, UINT mask, LPCSTR text, int image, UINT state,
               UINT stateMask, LPARAM lParam);
  std::string GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPSTR text, int length) const;
  BOOL SetItemText(int index, int subItem, LPCSTR text);
  DWORD_PTR GetItemData(int index) const;  // 0 for a missing line
  BOOL SetItemData(int index, DWORD_PTR data);
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  BOOL SetItemState(int index, LVITEM* item);

  // --- Selection and searching ---
  UINT GetSelectedCount() const;
  // The next line after `start` (-1: from the first) with all the flags'
  // states; LVNI_ALL any line; -1 when none.
  int GetNextItem(int start, UINT flags) const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& position) const;
  int FindItem(const LVFINDINFO* find, int start = -1) const;
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

  // --- Geometry and scrolling (client coordinates of the list) ---
  BOOL GetItemRect(int index, RECT* rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, UINT code, RECT* rect) const;
  int HitTest(POINT point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LVHITTESTINFO* info) const;
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL EnsureVisible(int index, BOOL partialOK);
  // Scrolls by size.cx pixels across and size.cy pixels down.
  BOOL Scroll(SIZE size);
  BOOL RedrawItems(int first, int last);
  BOOL Update(int index);

  // --- Pictures and styles ---
  CImageList* SetImageList(CImageList* list, int which);
  CImageList* GetImageList(int which) const;
  DWORD GetExtendedStyle() const { return extendedStyle_; }
  // The view: LVS_REPORT (columns under a header) or LVS_LIST (the first
  // column's texts and pictures only, no header); other types show as the
  // report view. Answers FALSE before the window exists.
  BOOL SetViewType(DWORD type);
  DWORD GetViewType() const;
  DWORD SetExtendedStyle(DWORD style);

  // Owner-drawn lists (LVS_OWNERDRAWFIXED): each line is drawn by DrawItem
  // into a context over it; the default sends WM_DRAWITEM to the parent.
  virtual void DrawItem(DRAWITEMSTRUCT* item);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // --- Editing labels in place ---
  // Asks the parent (LVN_BEGINLABELEDIT with the line's text and parameter;
  // TRUE refuses) and shows an edit over the line's label. Enter or the loss
  // of the focus ends it with LVN_ENDLABELEDIT carrying the new text, Escape
  // with a null text; the line takes the text when the parent answers TRUE.
  // Null for a missing line or a refusal.
  CEdit* EditLabel(int index);
  CEdit* GetEditControl() const;
  // Ends a running edit as Escape does; FALSE without one.
  BOOL CancelEditLabel();

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
  int OnCreate() override;

 private:
  friend class pm::platform::ui::ListView;
  pm::platform::ui::ListView* View() const;
  void RefreshPicture(int index);
  // Changes the state bits of `mask`, telling the parent; FALSE when the
  // parent refused the change or the line is missing.
  bool ChangeState(int index, UINT state, UINT mask);
  LRESULT NotifyList(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed,
                     LPARAM lParam);
  int PlaceForSort(const std::string& text) const;

  std::unique_ptr<CHeaderCtrl> header_;
  CImageList* smallImages_ = nullptr;
  CImageList* stateImages_ = nullptr;
  CImageList* normalImages_ = nullptr;
  DWORD extendedStyle_ = 0;
  bool quiet_ = false;  // the list changes the selection itself
  std::unique_ptr<pm::platform::ui::LabelEdit> labels_;
};
