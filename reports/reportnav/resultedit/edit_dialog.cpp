/*
 * Edits one text in a resizable form, either modeless for a grid cell or modal. The text waits in
 * m_text until the form is initialised. After that the field holds the newer text whenever
 * m_bModified is set, and reading it back clears the flag. OK and Cancel both store the window's
 * rectangle, which the next form reads when it opens. A modal form then ends itself, while a
 * modeless one only posts a message with its editor id to the grid and leaves the rest to it.
 */
#include "reports/reportnav/resultedit/edit_dialog.h"

#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/resultedit/core/editor_rules.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav::resultedit {

namespace {
constexpr const char* kPositionKey = "edit dialog position";
}  // namespace

CEditDlg::CEditDlg(CWnd* grid, UINT editorId)
    : CDialog(IDD_EDIT_FIELD, nullptr), m_pGrid(grid), m_editorId(editorId) {}

const pm::platform::ui::MessageMap* CEditDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_EDIT_FIELD_TEXT, EN_CHANGE, &CEditDlg::OnTextChange)}};
  return &map;
}

BOOL CEditDlg::Create(CWnd* parent) { return CDialog::Create(IDD_EDIT_FIELD, parent); }

INT_PTR CModalEditDlg::DoModal() {
  // The modal form belongs to the window it serves.
  (void)m_pParent;
  return CDialog::DoModal();
}

void CEditDlg::SetText(const char* text) {
  m_text = text ? text : "";
  // Before the form is initialised only m_text changes, and OnInitDialog copies it into the field
  // later.
  if (m_bInitialised) {
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_EDIT_FIELD_TEXT))) {
      edit->SetText(m_text);
      edit->SetSel(-1, 0);
    }
    // Text set by the program is no edit, so the flag is cleared after the field was filled, when
    // a change notice may already have set it.
    m_bModified = FALSE;
  }
}

BOOL CEditDlg::GetText(std::string& text) {
  // The field is read only after a change. Otherwise m_text is current, also before the form
  // exists.
  if (m_bModified && m_bInitialised) {
    m_text = GetDlgItemText(IDC_EDIT_FIELD_TEXT);
    m_bModified = FALSE;
  }
  text = m_text;
  return TRUE;
}

void CEditDlg::SetHighlight(const char* text) {
  m_highlight = text ? text : "";
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  std::transform(m_highlight.begin(), m_highlight.end(), m_highlight.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

BOOL CEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_caption.empty()) SetWindowText(m_caption.c_str());
  auto* edit = static_cast<CEdit*>(GetDlgItem(IDC_EDIT_FIELD_TEXT));
  if (edit) {
    edit->SetText(m_text);
    if (!m_bEditable) edit->SetReadOnly(TRUE);
    int start = 0, end = 0;
    if (!m_highlight.empty() && FindHighlight(edit->GetText(), m_highlight, &start, &end))
      edit->SetSel(start, end);
    else
      edit->SetSel(-1, 0);
  }
  RECT dlg{}, ok{}, field{};
  GetWindowRect(&dlg);
  if (CWnd* b = GetDlgItem(IDOK)) b->GetWindowRect(&ok);
  if (edit) edit->GetWindowRect(&field);
  // Both margins come from the layout as created, before a stored rectangle can change the size.
  // OnSize subtracts them from each new size.
  m_widthMargin = dlg.right - ok.right;
  m_heightMargin = dlg.bottom - field.bottom;
  // A stored rectangle counts only with exactly four numbers and when valid.
  RECT stored{};
  const std::string text = BrowserApp().GetProfileString(kPositionKey);
  if (ParseDialogRect(text.c_str(), &stored) && ::KWIsValidWindowRect(&stored))
    MoveWindow(stored.left, stored.top, stored.right - stored.left, stored.bottom - stored.top);
  // Change and size notices are ignored up to here, so filling the field above does not count as
  // an edit.
  m_bInitialised = TRUE;
  m_bModified = FALSE;
  return TRUE;
}

void CEditDlg::OnTextChange() {
  if (!m_bInitialised) return;
  m_bModified = TRUE;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
}

void CEditDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_bInitialised) return;
  CWnd* edit = GetDlgItem(IDC_EDIT_FIELD_TEXT);
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!edit || !ok || !cancel) return;
  RECT e{}, o{}, c{};
  edit->GetWindowRect(&e);
  ok->GetWindowRect(&o);
  cancel->GetWindowRect(&c);
  ScreenToClient(&e);
  ScreenToClient(&o);
  ScreenToClient(&c);
  const int okWidth = o.right - o.left;
  const int newOkLeft = cx - m_widthMargin - okWidth;
  // The field's right edge moves by as much as OK does: if OK goes from 300 to 350, an edge at 290
  // goes to 340.
  const int fieldRight = e.right + (newOkLeft - o.left);
  const int fieldBottom = cy - m_heightMargin;
  // When the field would shrink to 3 pixels or less either way, nothing is moved at all.
  if (fieldRight - e.left <= 3 || fieldBottom - e.top <= 3) return;
  ok->MoveWindow(newOkLeft, o.top, okWidth, o.bottom - o.top);
  cancel->MoveWindow(newOkLeft, c.top, c.right - c.left, c.bottom - c.top);
  edit->MoveWindow(e.left, e.top, fieldRight - e.left, fieldBottom - e.top);
}

void CEditDlg::SaveRect() {
  RECT r{};
  GetWindowRect(&r);
  BrowserApp().WriteProfileString(kPositionKey, FormatDialogRect(r).c_str());
}

void CEditDlg::OnOK() {
  SaveRect();
  if (m_bModified) {
    // The text is fetched while the field still exists. With the flag cleared, a later GetText
    // answers from m_text.
    m_text = GetDlgItemText(IDC_EDIT_FIELD_TEXT);
    m_bModified = FALSE;
  }
  if (IsModal()) {
    EndDialog(IDOK);
    return;
  }
  // Posting lets this handler return before the grid reacts, which matters because the grid's side
  // may close this form.
  if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->PostMessage(0x2B11, m_editorId, 0);
}

void CEditDlg::OnCancel() {
  SaveRect();
  if (IsModal()) {
    EndDialog(IDCANCEL);
    return;
  }
  if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->PostMessage(0x2B12, m_editorId, 0);
}

// The modeless form goes with its window.
void CEditDlg::PostNcDestroy() { delete this; }

}  // namespace pm::reportnav::resultedit
