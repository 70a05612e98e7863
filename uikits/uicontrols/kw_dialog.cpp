/*
 * Builds dialog behaviour in three levels, each message map naming its base's map as parent so
 * that unhandled messages fall through to it. The dual-mode level measures its layout once in
 * OnInitDialog, and ToggleMode then switches between the two stored rectangles. Leaving the
 * advanced mode records which lower controls were enabled, and entering it puts those states back.
 */
#include "uikits/uicontrols/kw_dialog.h"

#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"

namespace {

// A null pointer gives false, since the cast of null is null.
bool Static(CWnd* w) { return dynamic_cast<CStatic*>(w) != nullptr; }

void MoveTo(CWnd* w, const RECT& r) {
  w->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// The right and bottom edges lie outside: a rectangle from 0 to 10 holds 9 but not 10.
bool Inside(const RECT& r, LONG x, LONG y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

CWnd* CKWParentDialog::SetDlgItemFocus(CWnd* control) {
  if (!control || !control->m_hWnd) return nullptr;
  CWnd* previous = CWnd::FromHandle(GetFocus());
  // If the search below finds no sibling that can take the focus, the request still goes to
  // control itself.
  CWnd* target = control;
  if (!control->IsWindowEnabled() || Static(control)) {
    CWnd* w = control;
    for (;;) {
      CWnd* next = w->GetWindow(GW_HWNDNEXT);
      if (!next) next = GetWindow(GW_CHILD);  // wrap to the first child
      // Coming back round to control ends the search, so control must be a child of this dialog.
      if (!next || next == control) break;
      if (next->IsWindowEnabled() && !Static(next)) {
        target = next;
        break;
      }
      w = next;
    }
  }
  // The 1 says that the first parameter is a window handle, not a direction. The previous focus
  // was read earlier because this message changes it.
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target->m_hWnd), 1);
  return previous;
}

void CKWParentDialog::OnSysCommand(UINT id, LPARAM lParam) {
  DefWindowProc(WM_SYSCOMMAND, id, lParam);
}

// The class library's help handler: the application's help command.
void CKWParentDialog::OnHelpCommand() {
  if (CWinApp* app = AfxGetApp()) app->OnCmdMsg(ID_HELP, CN_COMMAND, nullptr);
}

// Goes through the virtual OnSysCommand, so a derived dialog can intercept the command; one that
// does not call the base keeps the default action from running.
LRESULT CKWParentDialog::OnSysCommandMessage(WPARAM id, LPARAM lParam) {
  OnSysCommand(static_cast<UINT>(id), lParam);
  return 0;
}

const pm::platform::ui::MessageMap* CKWParentDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The base map is asked for by qualified name; an unqualified call would be virtual and come
  // back here.
  static const MessageMap map{
      CDialog::GetMessageMap(),
      {
          OnCommandEntry(ID_HELP, &CKWParentDialog::OnHelpCommand),
          OnCommandEntry(20004, &CKWParentDialog::OnHelpCommand),
          OnMessageEntry(WM_SYSCOMMAND, &CKWParentDialog::OnSysCommandMessage),
      }};
  return &map;
}

BOOL CKWDialog::OnInitDialog() {
  CKWParentDialog::OnInitDialog();
  if (m_nFlags & 1) {
    RECT r{};
    GetWindowRect(&r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // On a screen 1024 wide, a dialog of width 400 gets its left edge at (1024 - 400) / 2 = 312.
    SetWindowPos(nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  }
  SetProp(m_hWnd, "_TVRDLGID", reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(m_nDialogId)));
  return TRUE;
}

LRESULT CKWDialog::OnBrowserExit(WPARAM, LPARAM) {
  SetActiveWindow();
  BringWindowToTop();
  return 0;
}

const pm::platform::ui::MessageMap* CKWDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CKWParentDialog::GetMessageMap(),
                              {
                                  OnMessageEntry(WM_USER + 15000, &CKWDialog::OnBrowserExit),
                              }};
  return &map;
}

BOOL CKWDualModeDialog::OnInitDialog() {
  const BOOL result = CKWDialog::OnInitDialog();
  m_btnAdvanced = GetDlgItem(20003);
  m_btnBasic = GetDlgItem(20005);
  m_bHasAdvancedButton = m_btnAdvanced != nullptr;
  m_bHasBasicButton = m_btnBasic != nullptr;
  if (m_bOneButtonPlace && m_bHasAdvancedButton && m_bHasBasicButton) {
    RECT r{};
    m_btnAdvanced->GetWindowRect(&r);
    // Moving a child window takes the parent's client coordinates, while GetWindowRect answers in
    // screen coordinates.
    ScreenToClient(&r);
    MoveTo(m_btnBasic, r);
  }
  GetWindowRect(&m_rectAdvanced);
  // Without a divider both modes keep the full size and the advanced area stays empty, so no
  // control is counted as advanced.
  m_rectBasic = m_rectAdvanced;
  if (CWnd* divider = GetDlgItem(20001)) {
    RECT d{};
    divider->GetWindowRect(&d);
    // For a dialog from 100 to 500 with its divider from 300 to 302, the basic mode ends at 300
    // and the advanced area runs from 302 to 500.
    m_rectBasic.bottom = d.top;
    m_rectAdvancedArea = m_rectAdvanced;
    m_rectAdvancedArea.top = d.bottom;
  }
  // m_bAdvanced starts as TRUE, so this first toggle opens the dialog in basic mode. It needs the
  // buttons and rectangles found above.
  ToggleMode();
  return result;
}

void CKWDualModeDialog::ToggleMode() {
  m_bAdvanced = !m_bAdvanced;
  if (!m_bAdvanced) {
    // The enabled states must be recorded before the loop below disables the controls, or they
    // would all be restored as disabled.
    GetAdvancedControls();
    MoveTo(this, m_rectBasic);
    if (m_bHasBasicButton) {
      m_btnBasic->EnableWindow(FALSE);
      if (m_bOneButtonPlace && m_bHasAdvancedButton) m_btnBasic->ShowWindow(SW_HIDE);
    }
    if (m_bHasAdvancedButton) {
      m_btnAdvanced->EnableWindow(TRUE);
      m_btnAdvanced->ShowWindow(SW_SHOW);
    }
    for (CWnd* w : m_advancedWindows) w->EnableWindow(FALSE);
  } else {
    MoveTo(this, m_rectAdvanced);
    if (m_bHasAdvancedButton) {
      m_btnAdvanced->EnableWindow(FALSE);
      if (m_bOneButtonPlace && m_bHasBasicButton) m_btnAdvanced->ShowWindow(SW_HIDE);
    }
    if (m_bHasBasicButton) {
      m_btnBasic->EnableWindow(TRUE);
      m_btnBasic->ShowWindow(SW_SHOW);
    }
    // A control that was already disabled on leaving the advanced mode stays disabled on return.
    for (size_t i = 0; i < m_advancedWindows.size() && i < m_advancedEnabled.size(); ++i)
      m_advancedWindows[i]->EnableWindow(m_advancedEnabled[i]);
  }
}

void CKWDualModeDialog::GetAdvancedControls() {
  m_advancedWindows.clear();
  m_advancedEnabled.clear();
  for (CWnd* w = GetWindow(GW_CHILD); w != nullptr; w = w->GetWindow(GW_HWNDNEXT)) {
    RECT r{};
    w->GetWindowRect(&r);
    // Only the top left corner decides: a control that starts above the area and reaches into it
    // is not collected.
    if (Inside(m_rectAdvancedArea, r.left, r.top)) {
      m_advancedWindows.push_back(w);
      m_advancedEnabled.push_back(static_cast<WORD>(w->IsWindowEnabled() ? 1 : 0));
    }
  }
}

// The mode check makes a repeated command harmless, as ToggleMode itself would flip back.
void CKWDualModeDialog::OnAdvanced() {
  if (!m_bAdvanced) ToggleMode();
}
void CKWDualModeDialog::OnNovice() {
  if (m_bAdvanced) ToggleMode();
}

const pm::platform::ui::MessageMap* CKWDualModeDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CKWDialog::GetMessageMap(),
                              {
                                  OnCommandEntry(20003, &CKWDualModeDialog::OnAdvanced),
                                  OnCommandEntry(20005, &CKWDualModeDialog::OnNovice),
                              }};
  return &map;
}
