/*
 * Turns mouse presses, timer ticks and arrow keys into steps of a date and time, and paints both
 * controls. The button passes each event to its CSpinRepeat, which sends the spin messages through
 * a callback and returns an Action for Apply to carry out on the window. The time box routes those
 * messages into its own key handler, so a spin step and an arrow key take the same path through
 * CTimeValue::Step and Changed. The two are tied by SetSpinButton, which also gives the value the
 * button's repeat state. Painting fills the part rectangles that mouse clicks are tested against.
 */
#include "reports/reportnav/controls/time_box.h"

#include <QWidget>

#include <algorithm>

#include "platform/core/services.h"
#include "platform/core/virtual_keys.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/controls/control_metrics.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav::controls {

namespace {

// The casts to short keep the sign. While the mouse is captured, a point left of or above the
// window is negative: 0xFFFB has to read as -5, not 65531.
POINT PointOf(LPARAM l) {
  return POINT{static_cast<short>(l & 0xFFFF), static_cast<short>((l >> 16) & 0xFFFF)};
}
// Right and bottom are outside, so a point on the line shared by the two halves belongs to the
// lower one only.
bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
// LineTo leaves out the end point, so callers pass one past the last pixel. The old pen is
// selected again first, because a pen must not be deleted while a DC holds it.
void Line(HDC dc, COLORREF c, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}
}  // namespace

CTvrSpinButton::CTvrSpinButton() {
  // The buddy is looked up at each send, as it is set later and its window may not exist.
  // SendMessage returns only after the buddy has handled the step, so a step at a limit can change
  // this repeat state before Press or Timer returns.
  m_repeat.SetSend([this](UINT message) {
    if (m_pBuddy && m_pBuddy->GetSafeHwnd()) m_pBuddy->SendMessage(message, 0, 0);
  });
}

const pm::platform::ui::MessageMap* CTvrSpinButton::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  // A second quick press arrives as a double click instead of a button-down, so both go to the
  // same handler; otherwise fast clicking would lose steps.
  static const pm::platform::ui::MessageMap map{
      CButton::GetMessageMap(),
      {OnMessageEntry(WM_LBUTTONDOWN, &CTvrSpinButton::OnLButtonDown),
       OnMessageEntry(WM_LBUTTONDBLCLK, &CTvrSpinButton::OnLButtonDown),
       OnMessageEntry(WM_LBUTTONUP, &CTvrSpinButton::OnLButtonUp),
       OnMessageEntry(WM_TIMER, &CTvrSpinButton::OnTimer)}};
  return &map;
}

// Splits the client area into the two halves. A 16 x 24 button is cut to 15 x 23 and half is 11,
// so up covers y 0 to 10 and down takes the remaining 12 rows, 11 to 22.
void CTvrSpinButton::Layout() {
  RECT r{};
  GetClientRect(&r);
  // Odd-sized, so the halves and arrows centre.
  if ((r.right - r.left) % 2 == 0) --r.right;
  if ((r.bottom - r.top) % 2 == 0) --r.bottom;
  const int half = (r.bottom - r.top) / 2;
  m_upRect = RECT{r.left, r.top, r.right, r.top + half};
  m_downRect = RECT{r.left, r.top + half, r.right, r.bottom};
}

// Carries out what the repeat logic asks of the window. m_timer is nonzero only while a timer
// runs, and the capture is released only if this window holds it, so a capture taken by another
// window is left alone.
void CTvrSpinButton::Apply(const CSpinRepeat::Action& a) {
  if (a.startTimer) m_timer = SetTimer(CSpinRepeat::TIMER_ID, a.startTimer);
  if (a.killTimer && m_timer) {
    KillTimer(CSpinRepeat::TIMER_ID);
    m_timer = 0;
  }
  if (a.capture) SetCapture();
  if (a.releaseCapture && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate(FALSE);
}

LRESULT CTvrSpinButton::OnLButtonDown(WPARAM, LPARAM l) {
  // A press can come before the first paint or after a resize, so the halves are worked out anew.
  Layout();
  const POINT p = PointOf(l);
  if (Inside(m_upRect, p))
    Apply(m_repeat.Press(true));
  else if (Inside(m_downRect, p))
    Apply(m_repeat.Press(false));
  return 0;
}

LRESULT CTvrSpinButton::OnLButtonUp(WPARAM, LPARAM) {
  // The position doesn't matter: wherever the button is let go, the repeat ends.
  Apply(m_repeat.Release());
  return 0;
}

LRESULT CTvrSpinButton::OnTimer(WPARAM id, LPARAM) {
  if (id == CSpinRepeat::TIMER_ID) Apply(m_repeat.Timer());
  return 0;
}

void CTvrSpinButton::EnableUp(BOOL enable) {
  // Read before EnableUp changes the state. A half disabled while held must also stop its timer
  // and give up the capture, or it would go on repeating.
  const bool pressed = m_repeat.UpState() == SPIN_PRESSED;
  m_repeat.EnableUp(enable != 0);
  if (!enable && pressed) Apply({0, true, false, true});
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTvrSpinButton::EnableDown(BOOL enable) {
  const bool pressed = m_repeat.DownState() == SPIN_PRESSED;
  m_repeat.EnableDown(enable != 0);
  if (!enable && pressed) Apply({0, true, false, true});
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CTvrSpinButton::DrawItem(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  Layout();
  RECT client{};
  GetClientRect(&client);
  HBRUSH face = CreateSolidBrush(SysColor(COLOR_BTNFACE));
  FillRect(dc, &client, face);
  DeleteObject(face);
  const RECT all{m_upRect.left, m_upRect.top, m_downRect.right, m_downRect.bottom};
  FrameRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  Line(dc, RGB(0, 0, 0), all.left, m_downRect.top, all.right, m_downRect.top);
  const int width = all.right - all.left;
  const int halfHeight = m_upRect.bottom - m_upRect.top;
  // The arrow starts 6 pixels narrower than the button and loses 2 pixels a row. Width 15 gives a
  // base of 9 and 5 rows: 9, 7, 5, 3, 1. The odd width from Layout is what makes the tip a single
  // pixel. The loop takes rows off until they fit the half height less 4, but keeps at least one.
  int base = width - 6;
  int rows = base / 2 + 1;
  while (rows > halfHeight - 4 && rows > 1) {
    --rows;
    base -= 2;
  }
  for (int half = 0; half < 2; ++half) {
    const RECT& r = half == 0 ? m_upRect : m_downRect;
    const int state = half == 0 ? m_repeat.UpState() : m_repeat.DownState();
    // A pressed arrow moves one pixel right and down, along with the sunken edge.
    const int shift = state == SPIN_PRESSED ? 1 : 0;
    if (state == SPIN_PRESSED) {
      Line(dc, SysColor(COLOR_BTNSHADOW), r.left + 1, r.top + 1, r.right - 1, r.top + 1);
      Line(dc, SysColor(COLOR_BTNSHADOW), r.left + 1, r.top + 1, r.left + 1, r.bottom - 1);
    } else {
      Line(dc, SysColor(COLOR_BTNHIGHLIGHT), r.left + 1, r.top + 1, r.right - 1, r.top + 1);
      Line(dc, SysColor(COLOR_BTNHIGHLIGHT), r.left + 1, r.top + 1, r.left + 1, r.bottom - 1);
      Line(dc, SysColor(COLOR_BTNSHADOW), r.left + 1, r.bottom - 1, r.right - 1, r.bottom - 1);
      Line(dc, SysColor(COLOR_BTNSHADOW), r.right - 2, r.top + 1, r.right - 2, r.bottom);
    }
    const COLORREF arrow = state == SPIN_DISABLED ? SysColor(COLOR_BTNSHADOW) : RGB(0, 0, 0);
    const int x0 = r.left + (width - base) / 2 + shift;
    const int y0 = r.top + ((halfHeight - rows) + 1) / 2 + shift;
    for (int i = 0; i < rows; ++i) {
      // The up arrow narrows upwards, the down arrow downwards.
      const int row = half == 0 ? rows - 1 - i : i;
      const int inset = row;
      const int y = y0 + i;
      // A very narrow button has no room for an arrow: width 5 gives a base of -1, and nothing is
      // drawn.
      if (base - 2 * inset <= 0) continue;
      Line(dc, arrow, x0 + inset, y, x0 + base - inset, y);
      // The line stops short of its end point, so this light pixel sits just right of the row and
      // gives the disabled arrow its etched look.
      if (state == SPIN_DISABLED) SetPixel(dc, x0 + base - inset, y, SysColor(COLOR_BTNHIGHLIGHT));
    }
  }
}

CTimeBox::CTimeBox() = default;

const pm::platform::ui::MessageMap* CTimeBox::GetMessageMap() const {
  using pm::platform::ui::OnMessageEntry;
  static const pm::platform::ui::MessageMap map{
      CEdit::GetMessageMap(),
      {OnMessageEntry(WM_KEYDOWN, &CTimeBox::OnKeyDown),
       OnMessageEntry(WM_LBUTTONDOWN, &CTimeBox::OnLButtonDown),
       OnMessageEntry(WM_SETFOCUS, &CTimeBox::OnSetFocus),
       OnMessageEntry(WM_KILLFOCUS, &CTimeBox::OnKillFocus),
       OnMessageEntry(WM_SPIN_UP, &CTimeBox::OnSpinUp),
       OnMessageEntry(WM_SPIN_DOWN, &CTimeBox::OnSpinDown)}};
  return &map;
}

// Setting the time from code only repaints; the parent is told of steps alone, through Changed.
void CTimeBox::SetTime(LONG time) {
  m_value.SetTime(time);
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CTimeBox::SetMinTime(LONG time) {
  m_value.SetMinTime(time);
  // A new limit can enable or disable a half of the button, so the button is redrawn.
  if (m_pSpin) m_pSpin->Invalidate(FALSE);
}

void CTimeBox::SetMaxTime(LONG time) {
  m_value.SetMaxTime(time);
  if (m_pSpin) m_pSpin->Invalidate(FALSE);
}

// Links both ways without owning: the button sends its steps here, and the value disables a half
// when a limit is reached. Both objects must outlive their use of each other.
void CTimeBox::SetSpinButton(CTvrSpinButton* spin) {
  m_pSpin = spin;
  m_value.SetSpin(spin ? &spin->Repeat() : nullptr);
  if (spin) spin->SetBuddy(this);
}

// Runs after the value has changed. The parent gets the message at once, with this control's id in
// wParam, and can already read the new time with GetTime.
void CTimeBox::Changed() {
  if (m_pSpin && m_pSpin->GetSafeHwnd()) m_pSpin->Invalidate(FALSE);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_TIMEBOX_CHANGED, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  Invalidate(TRUE);
}

LRESULT CTimeBox::OnKeyDown(WPARAM key, LPARAM) {
  // Nothing is passed on to CEdit, so other keys have no effect here. A Step that returns false
  // tells the parent nothing.
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
      const bool moved = key == VK_LEFT ? m_value.PreviousPart() : m_value.NextPart();
      if (!moved) MessageBeep(0);
      Invalidate(TRUE);
      break;
    }
    case VK_UP:
    case VK_DOWN:
      if (m_value.Step(key == VK_UP ? 1 : -1)) Changed();
      break;
    default:
      break;
  }
  return 0;
}

LRESULT CTimeBox::OnLButtonDown(WPARAM, LPARAM l) {
  // The focus comes first because gaining it selects the month; the part under the mouse then
  // replaces that choice. The other way round, the first click would always end on the month.
  SetFocus();
  const POINT p = PointOf(l);
  // Six parts are drawn but only the first five can be picked. Part numbers start at 1, hence i +
  // 1.
  for (int i = 0; i < 5; ++i) {
    if (Inside(m_parts[i], p)) {
      m_value.SetCurrentPart(i + 1);
      Invalidate(TRUE);
      break;
    }
  }
  return 0;
}

LRESULT CTimeBox::OnSetFocus(WPARAM, LPARAM) {
  m_value.SetCurrentPart(PART_MONTH);
  Invalidate(TRUE);
  return 0;
}

LRESULT CTimeBox::OnKillFocus(WPARAM, LPARAM) {
  m_value.SetCurrentPart(PART_NONE);
  Invalidate(TRUE);
  return 0;
}

LRESULT CTimeBox::OnSpinUp(WPARAM, LPARAM) {
  // Pressing the button must work without clicking the box first: it takes the focus and starts at
  // the month. A box that already has the focus keeps its current part.
  if (QWidget* w = GetWidget(); w && !w->hasFocus()) {
    SetFocus();
    if (m_value.CurrentPart() == PART_NONE) m_value.SetCurrentPart(PART_MONTH);
  }
  OnKeyDown(VK_UP, 0);
  return 0;
}

LRESULT CTimeBox::OnSpinDown(WPARAM, LPARAM) {
  if (QWidget* w = GetWidget(); w && !w->hasFocus()) {
    SetFocus();
    if (m_value.CurrentPart() == PART_NONE) m_value.SetCurrentPart(PART_MONTH);
  }
  OnKeyDown(VK_DOWN, 0);
  return 0;
}

void CTimeBox::OnPaint() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  HBRUSH white = CreateSolidBrush(SysColor(COLOR_WINDOW));
  FillRect(dc, &client, white);
  DeleteObject(white);
  HBRUSH frame = CreateSolidBrush(SysColor(COLOR_BTNSHADOW));
  FrameRect(dc, &client, frame);
  DeleteObject(frame);
  // Cleared before the early return below, so that an empty box has no stale rectangles for a
  // click to hit.
  for (RECT& r : m_parts) r = RECT{};
  const TimePartTexts texts = FormatTimeParts(m_value.Time());
  if (texts.empty) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, SysColor(COLOR_WINDOWTEXT));
  // The font has to be selected before any measuring, since the row height and each part's width
  // depend on it.
  HGDIOBJ old = SelectObject(dc, StandardFont());
  const int rowHeight = TextHeight(dc) + 2 * m_vMargin;
  const int top = std::max(0, static_cast<int>(client.bottom - client.top - rowHeight) / 2);
  int x = TextGap(dc);
  SelectObject(dc, StandardFont());
  for (int i = 0; i < 6; ++i) {
    const std::string& t = texts.text[i];
    const int w = TextWidth(dc, t.c_str());
    // Each part starts where the last one ended. With margins of 2, a text 12 pixels wide takes
    // 16, so a part at x = 5 is followed by one at 21.
    m_parts[i] = RECT{x, top, x + w + 2 * m_hMargin, top + rowHeight};
    TextOut(dc, x + m_hMargin, top + m_vMargin, t.c_str(), static_cast<int>(t.size()));
    if (m_value.CurrentPart() == i + 1) {
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FrameRect(dc, &m_parts[i], red);
      DeleteObject(red);
    }
    x = m_parts[i].right;
  }
  SelectObject(dc, old);
}

}  // namespace pm::reportnav::controls
