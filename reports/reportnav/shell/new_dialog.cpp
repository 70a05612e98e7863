/*
 * Lets the user pick what kind of object to create from an owner-drawn list. OnInitDialog builds
 * m_entries once, and the list draws from that vector by index. OnSelChange copies the selected
 * entry's kind and server into members, which the caller can read after the dialog has ended.
 */
#include "reports/reportnav/shell/new_dialog.h"

#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/browser_lists.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "uikits/uicontrols/kw_syscolors.h"

namespace pm::reportnav {

namespace {
constexpr UINT kBitmaps[3] = {118, 6107, 6023};  // folder, SQL query, server report
}  // namespace

void CNewList::MeasureItem(MEASUREITEMSTRUCT* item) { item->itemHeight = PictureListItemHeight(); }

void CNewList::DrawItem(DRAWITEMSTRUCT* d) {
  if (!entries || d->itemID >= entries->size()) return;
  const NewObjectEntry& e = (*entries)[d->itemID];
  // Kinds count from 1 and the bitmap array from 0, so kind 2 draws bitmaps[1]. A kind outside 1
  // to 3 is drawn without a picture.
  const HBITMAP bitmap = e.kind >= 1 && e.kind <= 3 ? bitmaps[e.kind - 1] : nullptr;
  DrawPictureListItem(*d, bitmap, 5, e.text);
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
  // The address of the member vector stays good when m_entries is assigned below.
  m_list.entries = &m_entries;
  for (int i = 0; i < 3; ++i) {
    m_bitmaps[i].Attach(LoadBitmap(BrowserModule(), MAKEINTRESOURCE(kBitmaps[i])));
    m_list.bitmaps[i] = m_bitmaps[i].Handle();
  }
  // "SQL Query" only while the session call-back gives a session.
  const bool session = RefreshSession() != 0 && Browser().session.session != 0;
  m_entries = NewObjectEntries(session);
  for (const NewObjectEntry& e : m_entries) m_list.AddString(e.text.c_str());
  if (!m_entries.empty()) {
    m_list.SetCurSel(0);
    // SetCurSel sends no LBN_SELCHANGE, so the choice is recorded by hand; otherwise pressing OK
    // at once would return kind -1.
    OnSelChange();
  }
  return TRUE;
}

void CNewDlg::OnSelChange() {
  const int sel = m_list.GetCurSel();
  // With no valid selection the last recorded choice stays.
  if (sel < 0 || sel >= static_cast<int>(m_entries.size())) return;
  m_kind = m_entries[static_cast<size_t>(sel)].kind;
  m_pServer = m_entries[static_cast<size_t>(sel)].server;
}

void CNewDlg::OnDblClk() { OnOK(); }

void CNewDlg::OnOK() { EndDialog(IDOK); }

}  // namespace pm::reportnav
