/*
 * Shows an IDEF3 junction's type as five radio buttons and stores the chosen one. m_nType holds
 * the choice: LoadObject and button clicks both go through ChooseType, which updates it together
 * with the buttons, and StoreObject passes it on without reading the controls.
 */
#include "modelstudio/proppages/junction_type_page.h"

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"

namespace {
// Types 5 to 9 in order.
constexpr int kTypeButtons[] = {
    CXVJunctionTypePropPage::IDC_ASYNC_AND, CXVJunctionTypePropPage::IDC_SYNC_AND,
    CXVJunctionTypePropPage::IDC_ASYNC_OR, CXVJunctionTypePropPage::IDC_SYNC_OR,
    CXVJunctionTypePropPage::IDC_XOR};
}  // namespace

CXVJunctionTypePropPage::CXVJunctionTypePropPage() : CXVBasePropertyPage(0, IDD) {}

int CXVJunctionTypePropPage::ButtonOfType(int type) {
  // The table follows type order, not id order: type 7 gives index 2, which is IDC_ASYNC_OR. A new
  // type has to extend both the enum and the table.
  return type >= kAsyncAnd && type <= kXor ? kTypeButtons[type - kAsyncAnd] : 0;
}

BOOL CXVJunctionTypePropPage::OnInitDialog() {
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  const BOOL result = CXVBasePropertyPage::OnInitDialog();
  // A loaded type counts as chosen: the base's load clears the mark the
  // choice made, so it is made again.
  if (ButtonOfType(m_nType) != 0) OnDataChanged();
  return result;
}

void CXVJunctionTypePropPage::ChooseType(int type) {
  m_nType = type;
  // For a type without a button this is 0, which matches no id, so the loop clears all five.
  const int chosen = ButtonOfType(type);
  for (int id : kTypeButtons) {
    if (auto* button = static_cast<CButton*>(GetDlgItem(id))) {
      button->SetCheck(id == chosen ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  OnDataChanged();
}

void CXVJunctionTypePropPage::OnTypeButton(UINT id) {
  // Finds the type by trying each one's button, so ButtonOfType remains the only mapping between
  // the two.
  for (int type = kAsyncAnd; type <= kXor; ++type) {
    if (ButtonOfType(type) == static_cast<int>(id)) ChooseType(type);
  }
}

void CXVJunctionTypePropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* junction = dynamic_cast<XVBaseJunctionTypeProp*>(wrapper);
  if (junction == nullptr) return;
  junction->GetJunctionType(m_nType);
  if (ButtonOfType(m_nType) != 0) ChooseType(m_nType);
}

BOOL CXVJunctionTypePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* junction = dynamic_cast<XVBaseJunctionTypeProp*>(wrapper);
  return junction != nullptr ? junction->SetJunctionType(m_nType) : FALSE;
}

const pm::platform::ui::MessageMap* CXVJunctionTypePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The range runs over ids 55400 to 55404 and so takes in exclusive OR, whose id lies between its
  // two ends.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(IDC_ASYNC_AND, IDC_SYNC_OR, &CXVJunctionTypePropPage::OnTypeButton)}};
  return &map;
}
