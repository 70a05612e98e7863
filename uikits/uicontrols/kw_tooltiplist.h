#pragma once
// A list box that shows the full text of a line in a pop-up, the name tip,
// when the mouse rests on a line whose text does not fit (or on every line
// when the list always shows tips). The tip paints the text in the line's
// selection colours so that it looks like a continuation of the line. A
// context menu switches name tips on and off for the whole application.
//
// The list box of the platform layer offers no top line, line rectangles or
// mouse messages of its viewport; this class adds them from its widget and
// gives derived lists (the tree, the bitmap list) mouse handlers that answer
// whether they consumed the event.
#include <functional>
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "uicontrols_export.h"
#include "uikits/uicontrols/kw_tiparith.h"

class QObject;

class UICONTROLS_API CKWTTEdit : public CStatic {
 public:
  void SetItemSelection(BOOL selected);
  // Makes the tip: a pop-up tool window with a border at a screen rectangle.
  BOOL CreateTip(const RECT& screen, const std::string& text, QObject* fontOf);

  BOOL m_bSelected = FALSE;
};

inline constexpr UINT ID_NAMETIPS_ENABLE = 60000;
inline constexpr UINT IDS_SHOW_NAME_TIPS = 19034;

class UICONTROLS_API CKWToolTipList : public CListBox {
 public:
  explicit CKWToolTipList(BOOL enabled);
  CKWToolTipList(BOOL enabled, int leftMargin);
  CKWToolTipList(BOOL enabled, BOOL alwaysTip, int leftMargin);
  CKWToolTipList(BOOL enabled, UINT delay, BOOL alwaysTip, int leftMargin, int topMargin,
                 int extraWidth, int extraHeight);
  ~CKWToolTipList() override;

  // The text of a line's tip (base: the line's text) and the pixels from
  // the line's left edge to the start of its text (base 0).
  virtual void TTGetText(int line, std::string& text);
  virtual int TTExtraWidth(int line);

  void TTSetLeftMargin(int value1, int valueNew, int valueNt3, int value9x);
  void TTSetTopMargin(int value1, int valueNew, int valueNt3, int value9x);
  void TTSetBottomMargin(int value1, int valueNew, int valueNt3, int value9x);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Lines as the list shows them.
  int GetTopIndex() const;
  int SetTopIndex(int line);
  // A line's rectangle in client coordinates; FALSE when it has none.
  BOOL GetItemRect(int line, RECT* rect) const;
  // The client area (the list's viewport).
  void GetListClientRect(RECT* rect) const;
  int GetListLineHeight() const;
  // The line under a client point, or -2.
  int LineFromPoint(POINT pt) const;
  CKWTTEdit& Tip() { return m_wndTip; }
  BOOL TipShown() const;

  // Shows the context menu at a screen point with the item checked or not;
  // answers whether the item was chosen. Tests replace it.
  using MenuRunner = std::function<bool(POINT screen, bool checked, const std::string& item)>;
  static MenuRunner SetMenuRunner(MenuRunner runner);

  UINT m_nTrackTimer = 11;
  UINT m_nDelayTimer = 0;
  UINT m_nDelay = 100;
  int m_nTipLine = -1;
  POINT m_ptLast{-1, -1};
  CKWTTEdit m_wndTip;
  BOOL m_bAlwaysTip = FALSE;
  BOOL m_bEnabled = TRUE;
  int m_nLeftMargin = 0;
  int m_nTopMargin = 3;
  int m_nExtraWidth = 6;
  int m_nExtraHeight = -1;

  // Mouse messages of the list's lines (client coordinates). The list box's
  // own handling runs only where a handler calls Default(), as the bases do.
  virtual void OnMouseMove(UINT flags, POINT pt);
  virtual void OnLButtonDown(UINT flags, POINT pt);
  virtual void OnLButtonUp(UINT flags, POINT pt);
  virtual void OnLButtonDblClk(UINT flags, POINT pt);
  virtual void OnRButtonDown(UINT flags, POINT pt);
  // The list box's own handling of the mouse message being handled (once).
  void Default();
  // After the list scrolled vertically.
  virtual void OnVScroll() {}
  void OnNameTipsEnable();
  void OnTimer(UINT_PTR id);
  void OnKillFocus();

 protected:
  int OnCreate() override;
  // The list box handled a press: the tip takes over the new selection.
  void AfterLButtonDown();
  void DestroyTip();
  void StopDelayTimer();
  // Width of a text in the list's font (the tip is drawn with it).
  virtual int TipTextWidth(const std::string& text) const;

 private:
  class ViewportFilter;
  void ShowTip();
  std::unique_ptr<ViewportFilter> filter_;
};
