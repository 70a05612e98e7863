#pragma once
// A tab window, as the docking kit has it: a strip of tabs along its bottom
// edge and one window per tab. The active tab's window fills the rest of
// the tab window; the windows of the other tabs are hidden. The tab windows
// belong to the caller; they are made as children of the tab window.
//
// A tab chosen by the user reaches the tab window as TWM_TABSELECTED
// (wParam the tab's index; lParam kTabReselected when the user clicked the
// tab that was already shown, else 0); the default handling activates that
// tab, so a derived window that adds to it calls the base first.
// ActivateTab by the program sends nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

inline constexpr UINT TWM_TABSELECTED = WM_USER + 1000;
inline constexpr LPARAM kTabReselected = 1;

class PLATFORM_UI_API CTabWnd : public CWnd {
 public:
  CTabWnd();
  ~CTabWnd() override;

  // Makes the window as a child of `parent` with the control id, and its
  // tab strip. FALSE when the parent has no window or this one has one.
  virtual BOOL Create(CWnd* parent, UINT id);

  // Adds a tab at the end for `window` (which must have a window that is a
  // child of this one), labelled `label`, with icon resource `iconId` shown
  // at 16 by 16 pixels (0: none). The first tab becomes the active one.
  // The tab's index, -1 on failure.
  int AddTab(CWnd* window, LPCSTR label, UINT iconId = 0);
  // Removes a tab; its window is hidden, not destroyed. When the active
  // tab goes, the first remaining tab becomes active. FALSE for a bad index.
  BOOL RemoveTab(int index);
  // Makes a tab the active one: its window is shown and the others hidden.
  void ActivateTab(int index);
  // The active tab's index; FALSE when there is none.
  BOOL GetActiveTab(int& index) const;
  CWnd* GetActiveWnd() const;
  int GetTabCount() const { return static_cast<int>(tabs_.size()); }
  CWnd* GetTabWnd(int index) const;
  std::string GetTabLabel(int index) const;
  // The width the strip needs to show every label whole with its icon.
  int StripWidth() const;

  // The tab strip's window; null before Create and after DestroyTabStrip.
  CWnd* GetTabStrip() const;
  // The fonts of the labels: the active tab's label and the others'.
  void SetTabFonts(HFONT normal, HFONT active);
  HFONT GetTabFont(BOOL active) const { return active ? activeFont_ : normalFont_; }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;

 protected:
  // Destroys and deletes the tab strip (a derived window does so when it
  // is destroyed).
  void DestroyTabStrip();
  void OnDestroy() override;

 private:
  class Strip;
  struct Tab {
    CWnd* window = nullptr;
    std::string label;
  };
  void Place();
  void ShowActive();
  std::vector<Tab> tabs_;
  int active_ = -1;
  std::unique_ptr<Strip> strip_;
  HFONT normalFont_ = nullptr;
  HFONT activeFont_ = nullptr;
};
