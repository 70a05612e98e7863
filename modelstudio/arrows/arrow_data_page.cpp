/*
 * Edits one arrow's data on a property sheet, using the same migrate, copy-in and entity editing
 * steps as the dialog. The wrapper only tells which arrow to load; changes go back through m_data
 * and not through the wrapper.
 */
#include "modelstudio/arrows/arrow_data_page.h"

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/arrows/copy_in_arrow_data.h"

CXVArrowDataPropPage::CXVArrowDataPropPage(const XVModel& model)
    : CPropertyPage(IDD), m_data(model), m_tree(&m_data) {
  m_data.AttachPage(this);
}

const pm::platform::ui::MessageMap* CXVArrowDataPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CPropertyPage::GetMessageMap(),
                              {OnCommandEntry(IDC_CLEAR, &CXVArrowDataPropPage::OnClear),
                               OnCommandEntry(IDC_MIGRATE, &CXVArrowDataPropPage::OnMigrate),
                               OnCommandEntry(IDC_COPY_IN, &CXVArrowDataPropPage::OnCopyIn),
                               OnCommandEntry(IDC_ENT_ATT, &CXVArrowDataPropPage::OnEntAttEditor)}};
  return &map;
}

void CXVArrowDataPropPage::LoadFromWrapper(XVBaseWrapper* wrapper) {
  const auto calls = pm::arrows::CurrentArrowDataWindowCalls();
  // Without a wrapperObjectId callback the id becomes -1, and the page keeps what it already
  // shows.
  const int arrow = calls.wrapperObjectId ? calls.wrapperObjectId(wrapper) : -1;
  if (arrow < 0) return;
  m_data.SetArrow(arrow);
  m_data.Refill(&m_tree);
  // The name control may not exist yet when the page is loaded; OnInitDialog then fills it in from
  // m_data.
  if (GetDlgItem(IDC_NAME)) SetDlgItemText(IDC_NAME, m_data.GetArrowName().c_str());
}

BOOL CXVArrowDataPropPage::StoreToWrapper(XVBaseWrapper*) {
  m_data.StoreData(&m_tree);
  return TRUE;
}

void CXVArrowDataPropPage::OnSheetNotify() { m_data.RevertData(&m_tree); }

BOOL CXVArrowDataPropPage::OnInitDialog() {
  m_tree.Attach(this, IDC_TREE);
  CPropertyPage::OnInitDialog();
  SetDlgItemText(IDC_NAME, m_data.GetArrowName().c_str());
  return TRUE;
}

void CXVArrowDataPropPage::OnClear() {
  m_data.Clear();
  m_data.Refill(&m_tree);
  SetModified(TRUE);
}

void CXVArrowDataPropPage::OnMigrate() {
  // False replaces an empty summary with a message. Accepted data are stored inside this call,
  // without waiting for StoreToWrapper.
  pm::arrows::MigrateArrowData(m_data, m_tree, this, false);
}

void CXVArrowDataPropPage::OnCopyIn() {
  // The page is marked as modified only when RunCopyIn reports a nonzero result.
  if (pm::arrows::RunCopyIn(m_data, m_tree, this)) SetModified(TRUE);
}

void CXVArrowDataPropPage::OnEntAttEditor() {
  pm::arrows::EditEntitiesAndAttributes(m_data, m_tree, this);
}
