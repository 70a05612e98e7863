/*
 * Edits arrow data through one XVArrowAssocData object and the tree that displays it: choosing a
 * list row stores the checks of the arrow loaded before, then loads the new one. Migration and
 * entity editing are free functions that work on whatever data and tree the caller passes. The
 * network code works on the global gp_cm, so migration and list filling make the edited model
 * current and put the previous one back afterwards. OK stores the tree's checks, while Cancel
 * reverts the data.
 */
#include "modelstudio/arrows/arrow_data_editor.h"

#include "modelstudio/arrows/copy_in_arrow_data.h"
#include "modelstudio/arrows/core/arrow_network.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/help_scope.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/ui/text_editor.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::arrows {
namespace {
NoEntityEditor g_noEditor;
// Never null, so CurrentArrowDataWindowHost can dereference it unchecked; a host set here must
// stay alive until it is replaced.
ArrowDataWindowHost* g_windows = &g_noEditor;
using pm::procdata::HelpIdScope;
}  // namespace

void SetArrowDataWindowHost(ArrowDataWindowHost* host) { g_windows = host ? host : &g_noEditor; }
ArrowDataWindowHost& CurrentArrowDataWindowHost() { return *g_windows; }

// The network lives only within this call: it is built, summarised, stored on IDOK and freed on
// every path.
int MigrateArrowData(XVArrowAssocData& data, XVCkTree& tree, CWnd* parent, bool showEmpty) {
  // The checks must be in the model before the network is built from it.
  data.Commit();
  sModel* const previous = gp_cm;
  gp_cm = data.GetModel();
  build_arrow_network();
  dirty_mod(gp_cm);
  char* summary = commit_arrow_network();
  // Stays IDCANCEL when there is nothing to migrate, which skips both the store and the reload
  // below.
  int result = IDCANCEL;
  if (!summary && !showEmpty) {
    AfxMessageBox(pm::uiresources::NumberOf(kStrNothingMigrate), MB_ICONEXCLAMATION);
  } else {
    const char* title = LoadMsgStr(kStrChangesArrowDataAssociations);
    XVTextFieldEditorDlg viewer(parent, summary ? summary : "", "", title ? title : "", 0, 1);
    {
      // The inner block ends the help scope as soon as the viewer closes.
      HelpIdScope help(kHelpArrowDataChanges);
      result = static_cast<int>(viewer.DoModal());
    }
    if (result == IDOK) store_arrow_network();
  }
  free_arrow_network();
  // The reload runs while gp_cm still points to the data's model.
  if (result == IDOK) {
    data.RenewSnapshot();
    data.Load();
    data.Refill(&tree);
  }
  // The viewer was given this text, so it is released only after the dialog is done.
  farzfree(summary);
  gp_cm = previous;
  return result;
}

// The store and the reload also run when the host opens no editor.
void EditEntitiesAndAttributes(XVArrowAssocData& data, XVCkTree& tree, CWnd* parent) {
  data.StoreData(&tree);
  {
    HelpIdScope help(kHelpEntityAttributeEditor);
    g_windows->entAttEditor(parent, data.GetModel());
  }
  data.ResetAfterEntityEdit();
  // The editor may have changed the dictionary, so the items are rebuilt before Refill applies the
  // arrow's data to them.
  data.FillTree(&tree);
  data.Load();
  data.Refill(&tree);
}

}  // namespace pm::arrows

// m_tree receives the address of m_data, so m_data has to stay declared before m_tree in the
// class.
CXVArrowDataDlg::CXVArrowDataDlg(const XVModel& model, const std::string& name, CWnd* parent)
    : CXVBaseDialog(IDD, parent),
      m_data(model),
      m_tree(&m_data),
      m_pModel(model.GetModel()),
      m_strName(name) {}

const pm::platform::ui::MessageMap* CXVArrowDataDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_ARROWS, SFTBOXN_SELCHANGE, &CXVArrowDataDlg::OnSelChange),
       OnCommandEntry(IDC_LEAF_ONLY, &CXVArrowDataDlg::OnLeafOnly),
       OnCommandEntry(IDC_CLEAR, &CXVArrowDataDlg::OnClear),
       OnCommandEntry(IDC_MIGRATE, &CXVArrowDataDlg::OnMigrate),
       OnCommandEntry(IDC_COPY_IN, &CXVArrowDataDlg::OnCopyIn),
       OnCommandEntry(IDC_COMMIT, &CXVArrowDataDlg::OnCommit),
       OnCommandEntry(IDC_ENT_ATT, &CXVArrowDataDlg::OnEntAttEditor)}};
  return &map;
}

BOOL CXVArrowDataDlg::OnInitDialog() {
  // This test comes first because the next one reads through the pointer.
  if (!m_pModel) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Entities are tested first: with nents 0 and nicoms 0 the user is told only about the entity
  // dictionary.
  if (m_pModel->nents <= 0 || m_pModel->nicoms <= 0) {
    AfxMessageBox(
        pm::uiresources::NumberOf(m_pModel->nents <= 0 ? kStrEntityAttributeDictionaryEmpty
                                                       : kStrArrowDictionaryEmpty),
        MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_tree.Attach(this, IDC_TREE);
  CXVBaseDialog::OnInitDialog();
  FillList(false);
  CSftBox* list = ArrowList();
  if (m_strName.empty() && list && list->GetCount() > 0) m_strName = list->GetItemText(0);
  if (!m_strName.empty() && list) list->SetCurSel(list->FindItem(m_strName));
  // Loads the arrow selected above into m_data and the tree.
  OnSelChange();
  return TRUE;
}

void CXVArrowDataDlg::FillList(bool originOnly) {
  CSftBox* list = ArrowList();
  if (!list) return;
  list->ResetContent();
  // The leaf-level walk builds the arrow data network of the current model:
  // the dialog's model is current while the list is filled.
  sModel* const previous = gp_cm;
  // Every path from here must reach the line that restores gp_cm; the inner block destroys the
  // iterator before that happens.
  gp_cm = m_pModel;
  {
    XVArrowNameListIter names(m_pModel, originOnly ? 1 : 0);
    while (++names) {
      const int item = list->AddString(names.GetCurrent());
      // The tag is kept as item data because OnSelChange uses it as an index into icoms.
      list->SetItemData(item, static_cast<DWORD_PTR>(names.GetTag()));
    }
  }
  gp_cm = previous;
}

void CXVArrowDataDlg::OnSelChange() {
  CSftBox* list = ArrowList();
  const int sel = list ? list->GetCurSel() : LB_ERR;
  if (sel == LB_ERR) return;
  // -1 means no arrow is loaded yet. The checks belong to the arrow still loaded, so they are
  // stored before SetArrow replaces it.
  if (m_data.GetArrow() != -1) m_data.StoreChecks();
  const int arrow = static_cast<int>(list->GetItemData(sel));
  // With icomslots 10, tags 0 to 9 pass the range test, and the slot must also be in use.
  if (arrow >= 0 && arrow < m_pModel->icomslots && m_pModel->icoms[arrow].inuse) {
    m_data.SetArrow(arrow);
    m_data.Refill(&m_tree);
  }
  m_strName = list->GetItemText(sel);
}

void CXVArrowDataDlg::OnLeafOnly() {
  // If the new list is empty, the name stays empty and OnSelChange returns without a selection.
  m_strName.clear();
  FillList(IsDlgButtonChecked(IDC_LEAF_ONLY) != 0);
  CSftBox* list = ArrowList();
  if (list && list->GetCount() > 0) {
    m_strName = list->GetItemText(0);
    list->SetCurSel(0);
  }
  OnSelChange();
}

void CXVArrowDataDlg::OnClear() {
  m_data.Clear();
  m_data.Refill(&m_tree);
}

// Stores the migrated data when the summary is accepted, as the page does.
void CXVArrowDataDlg::OnMigrate() { pm::arrows::MigrateArrowData(m_data, m_tree, this, true); }

void CXVArrowDataDlg::OnCopyIn() { pm::arrows::RunCopyIn(m_data, m_tree, this); }

void CXVArrowDataDlg::OnCommit() { m_data.StoreData(&m_tree); }

void CXVArrowDataDlg::OnEntAttEditor() {
  pm::arrows::EditEntitiesAndAttributes(m_data, m_tree, this);
}

void CXVArrowDataDlg::OnOK() {
  m_data.StoreData(&m_tree);
  EndDialog(IDOK);
}

void CXVArrowDataDlg::OnCancel() {
  m_data.RevertData(&m_tree);
  EndDialog(IDCANCEL);
}

void CXVArrowDataDlg::CancelEdits() { m_data.RevertData(&m_tree); }
