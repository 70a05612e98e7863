#include "reports/reportnav/shell/new_dialog.h"

#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav {

void CNewList::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = 18; }

void CNewList::DrawItem(DRAWITEMSTRUCT* d) {
  if (!entries || d->itemID >= entries->size()) return;
  const bool selected = (d->itemState & ODS_SELECTED) != 0;
  HBRUSH b =
      CreateSolidBrush(pm::uicontrols::KWSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  FillRect(d->hDC, &d->rcItem, b);
  DeleteObject(b);
  SetBkMode(d->hDC, TRANSPARENT);
  SetTextColor(d->hDC,
               pm::uicontrols::KWSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(d->hDC, GetStockObject(DEFAULT_GUI_FONT));
  // The kind's bitmap (16 pixels) sits before the text.
  const std::string& text = (*entries)[d->itemID].text;
  TextOut(d->hDC, d->rcItem.left + 2 + 16 + 5, d->rcItem.top + 1, text.c_str(),
          static_cast<int>(text.size()));
  SelectObject(d->hDC, old);
}

const pm::platform::ui::MessageMap* CNewDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_NEW_LIST, LBN_SELCHANGE, &CNewDlg::OnSelChange),
       OnControlEntry(IDC_NEW_LIST, LBN_DBLCLK, &CNewDlg::OnDblClk)}};
  return &map;
}

BOOL CNewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_NEW_LIST, this);
  m_list.entries = &m_entries;
  // "SQL Query" only while the session call-back gives a session.
  const bool session = RefreshSession() != 0 && Browser().session.session != 0;
  m_entries = NewObjectEntries(session);
  for (const NewObjectEntry& e : m_entries) m_list.AddString(e.text.c_str());
  if (!m_entries.empty()) {
    m_list.SetCurSel(0);
    OnSelChange();
  }
  return TRUE;
}

void CNewDlg::OnSelChange() {
  const int sel = m_list.GetCurSel();
  if (sel < 0 || sel >= static_cast<int>(m_entries.size())) return;
  m_kind = m_entries[static_cast<size_t>(sel)].kind;
  m_pServer = m_entries[static_cast<size_t>(sel)].server;
}

void CNewDlg::OnDblClk() { OnOK(); }

void CNewDlg::OnOK() { EndDialog(IDOK); }

}  // namespace pm::reportnav
