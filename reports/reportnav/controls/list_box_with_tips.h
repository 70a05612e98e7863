#pragma once
// The owner-drawn list box of the browser's lists: an item whose content is
// cut off at the right edge shows whole in a tip window laid exactly over
// it, drawn by the list's own DrawItem.
#include <memory>

#include "platform/qt/qt_controls.h"
#include "reports/reportnav/controls/core/tip_records.h"

class QObject;

namespace pm::reportnav::controls {

class CListBoxWithTips;

class CTipWindow : public CWnd {
 public:
  explicit CTipWindow(CListBoxWithTips* owner) : m_pOwner(owner) {}
  BOOL CreateTip();
  void SetXOffset(int x) { m_xOffset = x; }
  void OnPaint() override;

 protected:
  bool PaintsItself() const override { return true; }

 private:
  CListBoxWithTips* m_pOwner;
  DRAWITEMSTRUCT m_draw{};
  int m_xOffset = 0;
};

class CListBoxWithTips : public CListBox {
 public:
  CListBoxWithTips();
  ~CListBoxWithTips() override;

  void SetItemTipInfo(int item, WORD contentLeft, WORD contentWidth, WORD itemHeight);
  void SetTipOverhang(int overhang) { m_records.SetTipOverhang(overhang); }
  void InvalidateItems(const RECT* rect, BOOL erase);
  void ResetContent();
  BOOL ShowTip(int item, int itemTop);
  void HideTip(CWnd* gainingFocus);
  void ShowTipForSelection();

  BOOL IsTipShowing() const { return m_bTipShowing; }
  int TipItem() const { return m_nTipItem; }
  CTipWindow* TipWindow() { return &m_tip; }
  const RECT& TipRect() const { return m_tipRect; }
  const CTipRecords& Records() const { return m_records; }

  // Mouse input in list client coordinates (the tip window forwards its own).
  virtual void OnMouseMove(UINT flags, POINT point);
  virtual void OnLButtonDown(UINT flags, POINT point);
  virtual void OnLButtonUp(UINT flags, POINT point);
  virtual void OnRButtonDown(UINT flags, POINT point);
  void OnKillFocus(CWnd* gaining);
  void OnVScroll();

  // A character typed into the list; true when the list took it.
  virtual bool OnChar(UINT) { return false; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  int OnCreate() override;
  void OnDestroy() override;
  // Runs the list's own handling of the mouse event being filtered.
  void RunDefault();

 private:
  friend class TipListFilter;
  void Capture(bool on);

  CTipRecords m_records;
  CTipWindow m_tip;
  BOOL m_bTipCreated = FALSE;
  BOOL m_bTipShowing = FALSE;
  BOOL m_bCaptured = FALSE;
  BOOL m_bLButtonDown = FALSE;
  RECT m_tipRect{};
  int m_nTipItem = -1;
  std::unique_ptr<QObject> m_filter;
  // The toolkit event being handled, for the default processing.
  void* m_pending = nullptr;
  bool m_inDefault = false;
};

}  // namespace pm::reportnav::controls
