/*
 * Asks for one parameter value, either picked from a list of choices or typed. m_pCell holds the
 * state between the handlers: it points to the chosen entry's cell, and is null when the combo's
 * text is to be used. Each change of selection or text updates it and then the OK button, and OnOK
 * reads the value from whichever source it names.
 */
#include "reports/reportnav/shell/parameter_dialog.h"

#include <cstdio>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav {

namespace {
constexpr UINT kStrPrompt = 6419;
}  // namespace

const pm::platform::ui::MessageMap* CQueryParameterDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_PARAMETER_VALUE, CBN_SELCHANGE, &CQueryParameterDlg::OnSelChange),
       OnControlEntry(IDC_PARAMETER_VALUE, CBN_EDITCHANGE, &CQueryParameterDlg::OnEditChange)}};
  return &map;
}

BOOL CQueryParameterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const std::string format = LoadBrowserString(kStrPrompt);
  char prompt[512];
  // A long parameter name is cut so that the prompt fits the buffer, at most 511 characters and
  // the terminator.
  std::snprintf(prompt, sizeof prompt, format.c_str(), m_name.c_str());
  SetDlgItemText(IDC_PARAMETER_PROMPT, prompt);
  FillChoices();
  return TRUE;
}

void CQueryParameterDlg::FillChoices() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETER_VALUE));
  if (!combo) return;
  combo->ResetContent();
  m_choices = report::ParameterChoices(m_name.c_str(), m_session);
  for (const report::ParameterChoice& c : m_choices) combo->AddString(c.text.c_str());
  if (!m_choices.empty()) {
    combo->SetCurSel(0);
    // SetCurSel sends no CBN_SELCHANGE, so the first choice's cell is set here as OnSelChange
    // would do.
    m_pCell = m_choices[0].cell;
  }
  UpdateOk();
}

void CQueryParameterDlg::OnSelChange() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETER_VALUE));
  const int sel = combo ? combo->GetCurSel() : -1;
  m_pCell = sel >= 0 && sel < static_cast<int>(m_choices.size()) ? m_choices[sel].cell : nullptr;
  UpdateOk();
}

void CQueryParameterDlg::OnEditChange() {
  // Typing replaces the picked choice, so OnOK must take the text and not the cell picked earlier.
  m_pCell = nullptr;
  UpdateOk();
}

void CQueryParameterDlg::UpdateOk() {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETER_VALUE));
  // The selection is tested as well as the text, because during CBN_SELCHANGE the edit part does
  // not yet show the new choice.
  const bool any = combo && (combo->GetCurSel() >= 0 || !combo->GetText().empty());
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(any ? TRUE : FALSE);
}

void CQueryParameterDlg::OnOK() {
  if (m_pCell) {
    // A cell whose text can no longer be read keeps the dialog open.
    if (!report::ReadSelectedCellText(*m_pCell, m_value)) return;
  } else {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_PARAMETER_VALUE));
    m_value = combo ? combo->GetText() : std::string();
  }
  EndDialog(IDOK);
}

}  // namespace pm::reportnav
