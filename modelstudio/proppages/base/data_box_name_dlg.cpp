/*
 * Asks which of three kinds a reference object refers to and keeps the answer as a code in
 * m_nSelection. Opening sets the title from the object kind, disables the kinds the caller rules
 * out and checks the starting choice; every later click goes through Choose, so buttons and code
 * change together.
 */
#include "modelstudio/proppages/base/data_box_name_dlg.h"

#include "procdata/core/message_strings.h"

CDataBoxNameDlg::CDataBoxNameDlg(int objectKind, BOOL arrowAllowed, BOOL entityAllowed,
                                 UINT selection, CWnd* parent)
    : CXVBaseDialog(IDD, parent),
      m_nObjectKind(objectKind),
      m_bArrowAllowed(arrowAllowed),
      m_bEntityAllowed(entityAllowed),
      m_nSelection(selection) {}

pm::uiresources::StringId CDataBoxNameDlg::TitleMessage(int objectKind) {
  switch (objectKind) {
    case 6:
      return pm::uiresources::kStrExternalTypes;  // "External Types"
    case 7:
      return pm::uiresources::kStrDatastoreTypes;  // "Datastore Types"
    // Kind 5 arrives here, as does any other code.
    default:
      return pm::uiresources::kStrReferentTypes;  // "Referent Types"
  }
}

BOOL CDataBoxNameDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  SetWindowText(LoadMsgStr(TitleMessage(m_nObjectKind)));
  if (CWnd* arrow = GetDlgItem(IDC_TYPE_ARROW)) arrow->EnableWindow(m_bArrowAllowed != FALSE);
  if (CWnd* entity = GetDlgItem(IDC_TYPE_ENTITY)) entity->EnableWindow(m_bEntityAllowed != FALSE);
  Choose(m_nSelection);
  return TRUE;
}

// Each button is set from its own comparison: 14268 checks the arrow button and clears the other
// two. A code outside the three clears all of them but is still kept.
void CDataBoxNameDlg::Choose(UINT selection) {
  CheckDlgButton(IDC_TYPE_OTHER, selection == kOther ? 1 : 0);
  CheckDlgButton(IDC_TYPE_ARROW, selection == kArrow ? 1 : 0);
  CheckDlgButton(IDC_TYPE_ENTITY, selection == kEntity ? 1 : 0);
  m_nSelection = selection;
}

const pm::platform::ui::MessageMap* CDataBoxNameDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_TYPE_ENTITY, &CDataBoxNameDlg::OnEntity),
                               OnCommandEntry(IDC_TYPE_ARROW, &CDataBoxNameDlg::OnArrow),
                               OnCommandEntry(IDC_TYPE_OTHER, &CDataBoxNameDlg::OnOther)}};
  return &map;
}
