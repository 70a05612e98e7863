/*
 * Runs the page where an arrow gets its name and author, by typing or by picking a row of the name
 * tree. Loading copies the wrapper's name into the edit, fills the tree and selects the matching
 * row; picking a row hands its name and tag to the wrapper and may reload the sheet's pages.
 * Accepting goes through ValidateObject, which may drop the replace-all choice, and then
 * StoreObject, which trims the name, stores it and brings the tree in line. m_bReloading keeps the
 * tree's rows in place while the page causes its own reload.
 */
#include "modelstudio/proppages/arrow_name_page.h"

#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/sheet_calls.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

int FindIcom(sModel* model, const std::string& name) {
  return pm::proppages::CurrentSheetHost().findIcomByName(model, name.c_str());
}

}  // namespace

BOOL CXVArrowNameTree::OnTreeEvent(const pm::platform::ui::TreeEvent& event) {
  if (event.code == pm::platform::ui::TreeNotify::kSelChange && selectionChanged) {
    selectionChanged();
  }
  return FALSE;
}

CXVArrowNamePropPage::CXVArrowNamePropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_nameEdit);
  RegisterControl(&m_authorEdit);
  m_tree.selectionChanged = [this] { OnTreeSelection(); };
}

void CXVArrowNamePropPage::SetLabelText(pm::uiresources::StringId stringId) {
  m_strLabel = LoadMsgStr(stringId);
}

BOOL CXVArrowNamePropPage::OnInitDialog() {
  m_nameEdit.SubclassDlgItem(IDC_NAME, this);
  m_authorEdit.SubclassDlgItem(IDC_AUTHOR, this);
  m_replaceAll.SubclassDlgItem(IDC_REPLACE_ALL, this);
  m_tree.SubclassDlgItem(IDC_TREE, this);
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVArrowNamePropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NAME, m_strName);
  // An empty label is not exchanged, so the template's own label text stays until SetLabelText has
  // been called.
  if (!m_strLabel.empty()) DDX_Text(dx, IDC_NAME_LABEL, m_strLabel);
  DDX_Text(dx, IDC_AUTHOR, m_strAuthor);
}

// Reads the edit, not m_strName, so it follows what the user sees; a name without a row leaves the
// selection as it is.
void CXVArrowNamePropPage::SyncTree() {
  const int item = pm::proppages::FindTreeText(m_tree, m_nameEdit.GetText());
  if (item >= 0) {
    m_tree.SetSelection(item);
    m_tree.EnsureVisible(item);
  }
}

void CXVArrowNamePropPage::FillTree() {
  // During the reload started by OnTreeSelection the rows stay, so the row index in
  // m_nLastSelection still points at the chosen name.
  if (!m_bReloading) {
    XVArrowNameListIter iter(gp_cm, 0);
    m_tree.DeleteAllItems();
    iter.Reset();
    while (++iter) {
      const int item =
          m_tree.InsertItem(m_tree.GetCount(), 0, pm::proppages::WithoutCRs(iter.GetCurrent()));
      if (item >= 0) m_tree.SetItemData(item, static_cast<LONG>(iter.GetTag()));
    }
  }
  SyncTree();
}

void CXVArrowNamePropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* names = dynamic_cast<XVBaseArrowNameProp*>(wrapper)) {
    names->GetName(m_strName);
    m_nameEdit.SetText(m_strName);
    // A rename scope of 0 offers no choice, so box and flag are both cleared; StoreObject enables
    // the box again once a name is stored.
    if (names->GetRenameScope() == 0) {
      m_replaceAll.EnableWindow(FALSE);
      m_replaceAll.SetCheck(BST_UNCHECKED);
      m_bReplaceAll = FALSE;
    }
  }
  FillTree();
  if (auto* authors = dynamic_cast<XVBaseAuthorProp*>(wrapper)) authors->GetAuthor(m_strAuthor);
}

void CXVArrowNamePropPage::OnTreeSelection() {
  const int sel = m_tree.GetSelection();
  auto* lists = dynamic_cast<XVBaseNameListProp*>(m_pWrapper);
  if (lists == nullptr || sel < 0) return;
  const int tag = static_cast<int>(m_tree.GetItemData(sel));
  const std::string text = m_tree.GetItemText(sel);
  if (text == LoadMsgStr1d(kStrUntitledArrow, tag)) return;  // an arrow without a name
  m_nameEdit.SetText(text);
  const BOOL changed = lists->AcceptListName(text, tag);
  if (sel == m_nLastSelection) return;
  m_nLastSelection = sel;
  if (changed) {
    m_bReloading = TRUE;
    ReloadSheetPages();
    OnDataChanged();
    m_bReloading = FALSE;
    if (m_nLastSelection >= 0) {
      m_tree.SetSelection(m_nLastSelection);
      m_tree.EnsureVisible(m_nLastSelection);
      m_nameEdit.SetText(m_tree.GetItemText(m_nLastSelection));
    }
  }
}

void CXVArrowNamePropPage::OnReplaceAll() {
  UpdateData(TRUE);
  const int sel = m_tree.GetSelection();
  // Clicking the box counts as a change only when the edit differs from the selected row: with row
  // "Order" and edit "Order" nothing is marked, with edit "Orders" the page is.
  if (sel >= 0 && m_tree.GetItemText(sel) != m_strName) OnDataChanged();
  m_bReplaceAll = m_replaceAll.IsWindowEnabled() && m_replaceAll.GetCheck() == BST_CHECKED;
}

BOOL CXVArrowNamePropPage::ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) {
  auto* names = dynamic_cast<XVBaseArrowNameProp*>(wrapper);
  if (names == nullptr) return FALSE;
  // mode is read back after the call: a zero there clears the flag and unticks the box before
  // StoreObject uses it.
  int mode = m_bReplaceAll;
  const BOOL result = names->ValidateArrowName(m_strName, mode, sheet);
  m_bReplaceAll = mode != 0;
  if (!m_bReplaceAll) m_replaceAll.SetCheck(BST_UNCHECKED);
  return result;
}

BOOL CXVArrowNamePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  BOOL result = FALSE;
  if (auto* names = dynamic_cast<XVBaseArrowNameProp*>(wrapper)) {
    while (!m_strName.empty() && std::isspace(static_cast<unsigned char>(m_strName.back()))) {
      m_strName.pop_back();
    }
    // Looked up before the store: -1 here and an index afterwards means the name is new to the
    // model, and its row then gets that index as its tag.
    const int old = FindIcom(gp_cm, m_strName);
    result = names->SetArrowName(m_strName, m_bReplaceAll);
    if (result) {
      m_replaceAll.EnableWindow(TRUE);
      const int now = old == -1 ? FindIcom(gp_cm, m_strName) : -1;
      if (now >= 0) {
        const int item =
            pm::proppages::CurrentSheetHost().findTreeItemByName(&m_tree, m_strName.c_str());
        if (item >= 0) m_tree.SetItemData(item, now);
      }
    } else {
      // A refused name falls back to the selected row's text, in the member and through UpdateData
      // in the edit.
      const int sel = m_tree.GetSelection();
      if (sel < 0) return FALSE;
      m_strName = m_tree.GetItemText(sel);
      UpdateData(FALSE);
    }
    SyncTree();
  } else {
    SyncTree();
  }
  if (result) {
    if (auto* authors = dynamic_cast<XVBaseAuthorProp*>(wrapper)) {
      result = authors->SetAuthor(m_strAuthor);
    }
  }
  return result;
}

const pm::platform::ui::MessageMap* CXVArrowNamePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_REPLACE_ALL, &CXVArrowNamePropPage::OnReplaceAll)}};
  return &map;
}
