#pragma once
// The tab control (SysTabControl32): a row of tabs over a framed display
// area. The pages shown in the area are the program's own windows, placed
// with AdjustRect. A tab chosen by the user asks the parent first
// (TCN_SELCHANGING by WM_NOTIFY; TRUE refuses) and tells it after
// (TCN_SELCHANGE); SetCurSel tells nobody, as on the platform.
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_imagelist.h"
#include "platform_ui_export.h"

inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCN_KEYDOWN = static_cast<UINT>(-550);
inline constexpr UINT TCN_SELCHANGE = static_cast<UINT>(-551);
inline constexpr UINT TCN_SELCHANGING = static_cast<UINT>(-552);
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEM = 0x0006;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPSTR pszText = nullptr;  // in: the text; out: a buffer of cchTextMax bytes
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
struct TCHITTESTINFO {
  POINT pt{};
  UINT flags = 0;
};

class PLATFORM_UI_API CTabCtrl : public CControlWnd {
 public:
  // The index of the new tab, -1 on failure.
  int InsertItem(int index, const TCITEM* item);
  int InsertItem(int index, LPCSTR text);
  int InsertItem(int index, LPCSTR text, int image);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, const TCITEM* item);
  int GetCurSel() const { return current_; }
  // Answers the previous tab, -1 for a bad index (nothing changes then).
  int SetCurSel(int index);
  // The tab's rectangle in the control's client coordinates.
  BOOL GetItemRect(int index, RECT* rect) const;
  int HitTest(TCHITTESTINFO* info) const;
  // larger FALSE: the control's window rectangle (in) to its display area
  // (out); TRUE: the other way round.
  void AdjustRect(BOOL larger, RECT* rect) const;
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const { return images_; }
  // Chooses a tab as the user does, with both notifications.
  void Choose(int index);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  void UserChose(int index);
  CImageList* images_ = nullptr;
  int current_ = -1;
  bool quiet_ = false;
};
