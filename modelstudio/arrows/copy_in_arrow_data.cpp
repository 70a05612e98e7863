/*
 * Lists the other arrows that have data and puts the chosen arrow's data in place of the edited
 * arrow's. The constructor has the data flags updated, OnInitDialog fills the list from them, and
 * OnSelChange keeps the choice that OnOK judges. RunCopyIn changes the associations only after the
 * dialog has closed with a choice.
 */
#include "modelstudio/arrows/copy_in_arrow_data.h"

#include "modelstudio/arrows/core/arrow_network.h"
#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"

CXVCopyInArrowAssocDialog::CXVCopyInArrowAssocDialog(XVArrowAssocData& data, CWnd* parent)
    : CXVBaseDialog(IDD, parent), m_data(data) {
  m_data.MarkArrowsWithData();
}

const pm::platform::ui::MessageMap* CXVCopyInArrowAssocDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_SOURCES, LBN_SELCHANGE, &CXVCopyInArrowAssocDialog::OnSelChange)}};
  return &map;
}

BOOL CXVCopyInArrowAssocDialog::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  SetDlgItemText(IDC_TARGET, m_data.GetArrowName().c_str());
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SOURCES));
  const sModel* m = m_data.GetModel();
  for (int i = 0; list && m && m->icoms && i < m->icomslots; ++i) {
    const sIcom& a = m->icoms[i];
    if (!(a.inuse & kIcomHasDataUsage) || i == m_data.GetArrow()) continue;
    const int item = list->AddString(a.name ? a.name : "");
    // Skipped slots make list rows differ from arrow slots, so each row carries its slot number.
    list->SetItemData(item, static_cast<DWORD_PTR>(i));
  }
  return TRUE;
}

void CXVCopyInArrowAssocDialog::OnSelChange() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SOURCES));
  const int sel = list ? list->GetCurSel() : LB_ERR;
  if (sel != LB_ERR) m_nChosen = static_cast<int>(list->GetItemData(sel));
}

void CXVCopyInArrowAssocDialog::OnOK() {
  // OK without a selection still ends with IDOK, so RunCopyIn asks IsAccepted instead of DoModal's
  // result.
  m_bAccepted = m_nChosen != -1;
  EndDialog(IDOK);
}

void CXVCopyInArrowAssocDialog::OnCancel() {
  m_bAccepted = FALSE;
  EndDialog(IDCANCEL);
}

namespace pm::arrows {

bool RunCopyIn(XVArrowAssocData& data, XVCkTree& tree, CWnd* parent) {
  CXVCopyInArrowAssocDialog dialog(data, parent);
  const pm::platform::HelpId help = g_helpid;
  // The help id is global, so the earlier value is put back after the modal run.
  g_helpid = pm::uiresources::kHelpCopyInArrowData;
  dialog.DoModal();
  g_helpid = help;
  if (!dialog.IsAccepted()) return false;
  data.Clear();
  // CopyIn also reloads the marks, which Refill then shows in the tree.
  data.CopyIn(dialog.GetChosenArrow());
  data.Refill(&tree);
  return true;
}

}  // namespace pm::arrows
