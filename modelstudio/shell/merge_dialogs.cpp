/*
 * Fills two source-picking dialogs, one from the open models and one from a model's data model
 * list, and hands the choice on when OK is pressed. Each row carries its model pointer or record
 * index as item data, so the answer depends neither on row order nor on unique names. The merge
 * dialog starts its check boxes from MergeOptionsOf and passes them, as the user leaves them, to
 * MergeModelDictionaries; the other dialog writes its choice through the caller's int pointer.
 * Both close themselves with IDCANCEL during initialisation when there is nothing to choose from.
 */
#include "modelstudio/shell/merge_dialogs.h"

#include <string>

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

CListBox* ListOf(CDialog& dialog, int id) { return dynamic_cast<CListBox*>(dialog.GetDlgItem(id)); }

// A null text gives an empty string. Line feeds stay: "Sales\r\nOrders" becomes "Sales\nOrders".
std::string WithoutCarriageReturns(const char* text) {
  std::string s;
  for (const char* p = text; p && *p; ++p)
    if (*p != '\r') s += *p;
  return s;
}

}  // namespace

namespace pm::shell {

int fill_open_models_list(CDialog& dialog, int listId, const sModel* target) {
  if (!gp_modelhead) {
    AfxMessageBox(LoadMsgStr(kStrNoModelsExist), MB_ICONEXCLAMATION);
    return 0;
  }
  CListBox* list = ListOf(dialog, listId);
  if (!list) return 0;
  list->ResetContent();
  for (sModel* m = gp_modelhead; m; m = m->next) {
    // The current model is skipped even when the target is another one: with A current, B the
    // target and C also open, only C is listed.
    if (m == gp_cm || m == target) continue;
    const int at = list->AddString(WithoutCarriageReturns(m->name).c_str());
    if (at >= 0) list->SetItemData(at, reinterpret_cast<DWORD_PTR>(m));
  }
  return list->GetCount();
}

}  // namespace pm::shell

// --- MergeModelDictionariesDlg ---

MergeModelDictionariesDlg::MergeModelDictionariesDlg(CWnd* parent, sModel* target)
    : CXVBaseDialog(388, parent), m_pTarget(target) {}

BOOL MergeModelDictionariesDlg::OnInitDialog() {
  const BOOL result = CXVBaseDialog::OnInitDialog();
  // Checked before the fill, whose own message for an empty model list would otherwise be followed
  // by the second message below.
  if (!gp_modelhead || !m_pTarget) {
    AfxMessageBox(LoadMsgStr(kStrNoModelsExist), MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  SetDlgItemText(IDC_MERGE_TARGET, WithoutCarriageReturns(m_pTarget->name).c_str());
  const pm::shell::DictionaryMergeOptions o = pm::shell::MergeOptionsOf(m_pTarget);
  if (pm::shell::fill_open_models_list(*this, IDC_MERGE_SOURCES, m_pTarget) == 0) {
    AfxMessageBox(LoadMsgStr(kStrNoSourceModelsAvailable), MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  CheckDlgButton(IDC_MERGE_OVERWRITE, o.overwrite ? 1 : 0);
  CheckDlgButton(IDC_MERGE_RENAME_ARROWS, o.renameArrows ? 1 : 0);
  CheckDlgButton(IDC_MERGE_RENAME_DATA_STORES, o.renameDataStores ? 1 : 0);
  CheckDlgButton(IDC_MERGE_RENAME_EXTERNALS, o.renameExternals ? 1 : 0);
  return result;
}

void MergeModelDictionariesDlg::OnOK() {
  CListBox* list = ListOf(*this, IDC_MERGE_SOURCES);
  const int sel = list ? list->GetCurSel() : -1;
  if (sel < 0) {
    AfxMessageBox(LoadMsgStr(kStrNoSourceModelSelected), MB_ICONEXCLAMATION);
    // The dialog stays open, so the user can select a source and press OK again.
    return;
  }
  auto* source = reinterpret_cast<sModel*>(list->GetItemData(sel));
  pm::shell::DictionaryMergeOptions o;
  o.overwrite = IsDlgButtonChecked(IDC_MERGE_OVERWRITE) != 0;
  o.renameArrows = IsDlgButtonChecked(IDC_MERGE_RENAME_ARROWS) != 0;
  o.renameDataStores = IsDlgButtonChecked(IDC_MERGE_RENAME_DATA_STORES) != 0;
  o.renameExternals = IsDlgButtonChecked(IDC_MERGE_RENAME_EXTERNALS) != 0;
  pm::shell::MergeModelDictionaries(m_pTarget, source, o);
  EndDialog(IDOK);
}

// --- XVXTargetDlg ---

XVXTargetDlg::XVXTargetDlg(int* index, CWnd* parent, sModel* model)
    : CXVBaseDialog(458, parent), m_pIndex(index), m_pModel(model) {
  // The int must outlive the dialog, because OnOK writes it again; a cancelled dialog leaves it at
  // -1.
  if (m_pIndex) *m_pIndex = -1;
}

BOOL XVXTargetDlg::OnInitDialog() {
  const BOOL result = CXVBaseDialog::OnInitDialog();
  CListBox* list = ListOf(*this, IDC_XVX_TARGETS);
  int added = 0;
  for (int i = 0; list && m_pModel && m_pModel->extrecs && i < m_pModel->nextrecs; ++i) {
    const char* name = m_pModel->extrecs[i].name;
    // Unnamed records get no row, so rows and record indexes differ: three records with record 1
    // unnamed give two rows, with item data 0 and 2.
    if (!name || !name[0]) continue;
    const int at = list->AddString(WithoutCarriageReturns(name).c_str());
    if (at < 0) continue;
    list->SetItemData(at, static_cast<DWORD_PTR>(i));
    ++added;
  }
  // A missing list control ends here too, since the loop then adds nothing; the SetCurSel below
  // relies on that.
  if (added == 0) {
    AfxMessageBox(LoadMsgStr(kStrNoSourceModelsAvailable), MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return FALSE;
  }
  list->SetCurSel(0);
  return result;
}

void XVXTargetDlg::OnOK() {
  CListBox* list = ListOf(*this, IDC_XVX_TARGETS);
  const int sel = list ? list->GetCurSel() : -1;
  const int index = sel >= 0 ? static_cast<int>(list->GetItemData(sel)) : -1;
  if (index < 0) AfxMessageBox(LoadMsgStr(kStrNoSourceModelSelected), MB_ICONEXCLAMATION);
  if (m_pIndex) *m_pIndex = index;
  EndDialog(IDOK);
}
