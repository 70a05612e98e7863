/*
 * Lets the user remove a report that sits in several folders, either everywhere or only from the
 * selected ones. OnInitDialog fills the list from DeleteReportEntries and stores each entry's node
 * as item data. Both buttons end in Remove, which turns the list entries back into nodes, removes
 * their reports and closes the dialog.
 */
#include "reports/reportnav/folders/delete_report_dialog.h"

#include <vector>

#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/report_deletion.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav {

const pm::platform::ui::MessageMap* CDeleteReportDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  // Chains to the map of CDialog, so the standard buttons keep working.
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_DELETE_ALL, BN_CLICKED, &CDeleteReportDlg::OnRemoveAll),
       OnControlEntry(IDC_DELETE_SELECTED, BN_CLICKED, &CDeleteReportDlg::OnRemoveSelected)}};
  return &map;
}

BOOL CDeleteReportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_pNode == nullptr) return FALSE;
  CReportDef* definition = m_pNode->GetReportDef();
  const report::ReportGraphics& g = report::Graphics();
  if (CWnd* title = GetDlgItem(IDC_DELETE_TITLE); title != nullptr && g.bold != nullptr)
    title->SetFont(g.bold);
  SetDlgItemText(IDC_DELETE_TITLE, definition != nullptr ? definition->GetTitle().c_str() : "");
  SetDlgItemText(IDC_DELETE_TEXT, LoadBrowserString(kStrManyFolders).c_str());
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_DELETE_FOLDERS));
  if (list == nullptr) return FALSE;
  for (const DeleteEntry& entry : DeleteReportEntries(m_pNode)) {
    const int index = list->AddString(entry.text.c_str());
    // Uses the index AddString returned, because a sorted list box may insert the text anywhere.
    list->SetItemData(index, reinterpret_cast<DWORD_PTR>(entry.node));
    // The folder the command came from is selected at the start.
    if (entry.node == m_pNode) list->SetSel(index, TRUE);
  }
  return TRUE;
}

void CDeleteReportDlg::Remove(bool selectedOnly) {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_DELETE_FOLDERS));
  std::vector<CBrowseNode*> nodes;
  // With no list control the loop does not run and the dialog just closes.
  for (int i = 0; list != nullptr && i < list->GetCount(); ++i)
    if (!selectedOnly || list->GetSel(i) > 0)
      nodes.push_back(reinterpret_cast<CBrowseNode*>(list->GetItemData(i)));
  // The nodes were gathered first, so removal does not depend on the list.
  for (CBrowseNode* node : nodes)
    if (node->IsReportNode()) static_cast<CReportBrowseNode*>(node)->RemoveReport();
  EndDialog(IDOK);
}

void CDeleteReportDlg::OnRemoveAll() { Remove(false); }
void CDeleteReportDlg::OnRemoveSelected() { Remove(true); }

}  // namespace pm::reportnav
