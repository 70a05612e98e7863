/*
 * Declares two linked controls that keep their rules in plain value classes, CSpinRepeat and
 * CTimeValue, and add the window side: messages, timer, capture and painting. SetSpinButton on the
 * time box makes the link in both directions; calling SetBuddy alone gives the button a target but
 * leaves the time value unaware of the button.
 */
#pragma once
// The spin button (a pair of arrow buttons that repeat while held) and the
// time box (a date and time shown as parts, changed by the arrow keys or a
// linked spin button).
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/controls/core/time_parts.h"

namespace pm::reportnav::controls {

class CTvrSpinButton : public CButton {
 public:
  CTvrSpinButton();
  void SetBuddy(CWnd* buddy) { m_pBuddy = buddy; }
  void EnableUp(BOOL enable);
  void EnableDown(BOOL enable);
  // Handed out by reference so that the linked time value can change the state directly; such a
  // change does not repaint the button.
  CSpinRepeat& Repeat() { return m_repeat; }
  const RECT& UpRect() const { return m_upRect; }
  const RECT& DownRect() const { return m_downRect; }

  void DrawItem(DRAWITEMSTRUCT* item) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  LRESULT OnLButtonDown(WPARAM, LPARAM);
  LRESULT OnLButtonUp(WPARAM, LPARAM);
  LRESULT OnTimer(WPARAM, LPARAM);
  void Apply(const CSpinRepeat::Action& a);
  void Layout();

  // Not owned; may be null, and the steps then go nowhere.
  CWnd* m_pBuddy = nullptr;
  RECT m_upRect{}, m_downRect{};
  CSpinRepeat m_repeat;
  // 0 while no repeat timer runs.
  UINT_PTR m_timer = 0;
};

class CTimeBox : public CEdit {
 public:
  CTimeBox();
  void SetTime(LONG time);
  void SetMinTime(LONG time);
  void SetMaxTime(LONG time);
  LONG GetTime() const { return m_value.Time(); }
  void SetSpinButton(CTvrSpinButton* spin);
  const CTimeValue& Value() const { return m_value; }
  const RECT& PartRect(int i) const { return m_parts[i]; }

  void OnPaint() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  bool PaintsItself() const override { return true; }

 private:
  LRESULT OnKeyDown(WPARAM, LPARAM);
  LRESULT OnLButtonDown(WPARAM, LPARAM);
  LRESULT OnSetFocus(WPARAM, LPARAM);
  LRESULT OnKillFocus(WPARAM, LPARAM);
  LRESULT OnSpinUp(WPARAM, LPARAM);
  LRESULT OnSpinDown(WPARAM, LPARAM);
  void Changed();

  CTimeValue m_value;
  // Client coordinates from the last paint, all zero before it or when no time is shown.
  RECT m_parts[6]{};
  int m_hMargin = 2, m_vMargin = 2;
  CTvrSpinButton* m_pSpin = nullptr;
};

}  // namespace pm::reportnav::controls
