/*
 * Lets the user choose the field for each of six header and footer places through six combos. The
 * base page does all the control work on m_codes, while each subclass only says where the codes
 * come from and go to: the current window's page, the current model or the defaults for new
 * models. Loading therefore calls LoadCodes before it touches a combo, and storing calls
 * StoreCodes after the last one is read.
 */
#include "modelstudio/proppages/header_footer_pages.h"

#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"

using namespace pm::proppages;

namespace {

void CopyIn(HeaderFooterCodes& codes, const BYTE (&bytes)[6]) {
  for (int i = 0; i < 6; ++i) codes[i] = bytes[i];
}

void CopyOut(BYTE (&bytes)[6], const HeaderFooterCodes& codes) {
  for (int i = 0; i < 6; ++i) bytes[i] = static_cast<BYTE>(codes[i]);
}

}  // namespace

CBaseHdrFtrPPage::CBaseHdrFtrPPage(UINT captionId) : CXVBasePropertyPage(0, IDD, captionId) {}

BOOL CBaseHdrFtrPPage::OnInitDialog() {
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CBaseHdrFtrPPage::LoadObject(XVBaseWrapper*) {
  LoadCodes();
  for (int slot = 0; slot < 6; ++slot) {
    // The six combos have consecutive ids, 56400 to 56405; the next id is already the name
    // control's.
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FIRST_FIELD + slot));
    if (!combo) continue;
    combo->ResetContent();
    // A sorted list: only the item data ties an item to its code.
    for (int code = 0; code < kHeaderFooterFieldCount; ++code) {
      const int index = combo->AddString(LoadMsgStr(HeaderFooterFieldMessage(code)));
      if (index >= 0) combo->SetItemData(index, static_cast<DWORD_PTR>(code));
    }
    // Runs after the list is complete, because a later sorted insert could move the items. A code
    // that matches no item leaves the combo unselected.
    for (int i = 0; i < combo->GetCount(); ++i) {
      if (static_cast<int>(combo->GetItemData(i)) == m_codes[slot]) combo->SetCurSel(i);
    }
  }
}

BOOL CBaseHdrFtrPPage::StoreObject(XVBaseWrapper*, CXVPropertySheet*) {
  for (int slot = 0; slot < 6; ++slot) {
    // Zero is the result for a place whose combo is missing or has no selection.
    m_codes[slot] = 0;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FIRST_FIELD + slot));
    if (!combo || combo->GetCurSel() < 0) continue;
    const auto data = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    if (data >= 0) m_codes[slot] = data;
  }
  StoreCodes();
  return TRUE;
}

void CBaseHdrFtrPPage::OnSelChange() { OnDataChanged(); }

const pm::platform::ui::MessageMap* CBaseHdrFtrPPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_FIRST_FIELD, CBN_SELCHANGE, &CBaseHdrFtrPPage::OnSelChange),
       OnControlEntry(IDC_FIRST_FIELD + 1, CBN_SELCHANGE, &CBaseHdrFtrPPage::OnSelChange),
       OnControlEntry(IDC_FIRST_FIELD + 2, CBN_SELCHANGE, &CBaseHdrFtrPPage::OnSelChange),
       OnControlEntry(IDC_FIRST_FIELD + 3, CBN_SELCHANGE, &CBaseHdrFtrPPage::OnSelChange),
       OnControlEntry(IDC_FIRST_FIELD + 4, CBN_SELCHANGE, &CBaseHdrFtrPPage::OnSelChange),
       OnControlEntry(IDC_FIRST_FIELD + 5, CBN_SELCHANGE, &CBaseHdrFtrPPage::OnSelChange)}};
  return &map;
}

void CCurrentHdrFtrPPage::LoadCodes() {
  // Without a current window or page m_codes stays as it is, all zeros on a new page object.
  if (g_cww && g_cww->page) CopyIn(m_codes, g_cww->page->hdrfoot);
}
void CCurrentHdrFtrPPage::StoreCodes() {
  if (g_cww && g_cww->page) CopyOut(g_cww->page->hdrfoot, m_codes);
}

void CNewDiagramHdrFtrPPage::LoadCodes() {
  if (gp_cm) CopyIn(m_codes, gp_cm->hdrfoot);
}
void CNewDiagramHdrFtrPPage::StoreCodes() {
  if (gp_cm) CopyOut(gp_cm->hdrfoot, m_codes);
}

void CNewModelHdrFtrPPage::LoadCodes() { m_codes = NewModelHeaderFooterCodes(); }
void CNewModelHdrFtrPPage::StoreCodes() { StoreNewModelHeaderFooterCodes(m_codes); }
