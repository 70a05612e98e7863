#include "modelstudio/proppages/arrow_data_page.h"

#include "modelstudio/arrows/arrow_data_editor.h"
#include "modelstudio/arrows/copy_in_arrow_data.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"

CXVArrowDataPropPage::CXVArrowDataPropPage(const XVModel& model)
    : CXVBasePropertyPage(0, IDD), m_data(model), m_tree(&m_data) {
  m_data.AttachPage(this);
}

const pm::platform::ui::MessageMap* CXVArrowDataPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                              {OnCommandEntry(IDC_CLEAR, &CXVArrowDataPropPage::OnClear),
                               OnCommandEntry(IDC_MIGRATE, &CXVArrowDataPropPage::OnMigrate),
                               OnCommandEntry(IDC_COPY_IN, &CXVArrowDataPropPage::OnCopyIn),
                               OnCommandEntry(IDC_ENT_ATT, &CXVArrowDataPropPage::OnEntAttEditor)}};
  return &map;
}

void CXVArrowDataPropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* id = dynamic_cast<XVBaseObjectIdProp*>(wrapper);
  const int arrow = id ? id->GetObjectId() : -1;
  if (arrow < 0) return;
  m_data.SetArrow(arrow);
  m_data.Refill(&m_tree);
  if (GetDlgItem(IDC_NAME)) SetDlgItemText(IDC_NAME, m_data.GetArrowName().c_str());
}

BOOL CXVArrowDataPropPage::StoreObject(XVBaseWrapper*, CXVPropertySheet*) {
  m_data.StoreData(&m_tree);
  return TRUE;
}

void CXVArrowDataPropPage::OnSheetNotify(XVBaseWrapper*) { m_data.RevertData(&m_tree); }

BOOL CXVArrowDataPropPage::OnInitDialog() {
  m_tree.Attach(this, IDC_TREE);
  CXVBasePropertyPage::OnInitDialog();
  SetDlgItemText(IDC_NAME, m_data.GetArrowName().c_str());
  return TRUE;
}

void CXVArrowDataPropPage::OnClear() {
  m_data.Clear();
  m_data.Refill(&m_tree);
  OnDataChanged();
}

void CXVArrowDataPropPage::OnMigrate() {
  pm::arrows::MigrateArrowData(m_data, m_tree, this, false);
}

void CXVArrowDataPropPage::OnCopyIn() {
  if (pm::arrows::RunCopyIn(m_data, m_tree, this)) OnDataChanged();
}

void CXVArrowDataPropPage::OnEntAttEditor() {
  pm::arrows::EditEntitiesAndAttributes(m_data, m_tree, this);
}
