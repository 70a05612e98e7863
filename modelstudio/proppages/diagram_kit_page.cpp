/*
 * Moves up to five frame texts between a wrapped diagram and the page's edit fields. LoadObject
 * asks the wrapper by dynamic_cast which texts it offers, copies them into the string members, and
 * hides or disables fields that do not apply. DoDataExchange carries the strings to and from the
 * controls. StoreObject offers them back to the same interfaces and joins their answers into one.
 */
#include "modelstudio/proppages/diagram_kit_page.h"

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/page_controls.h"

namespace {
// The order pairs each id with m_edits by index in OnInitDialog, so the table, the array and the
// loop bound of 5 must change together.
constexpr int kKitEdits[5] = {
    CXVDiagramKitPropPage::IDC_CNUMBER, CXVDiagramKitPropPage::IDC_USED_AT,
    CXVDiagramKitPropPage::IDC_PAGE_NUMBER, CXVDiagramKitPropPage::IDC_NODE_NUMBER,
    CXVDiagramKitPropPage::IDC_SCENARIO};
}  // namespace

CXVDiagramKitPropPage::CXVDiagramKitPropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {
  for (CXVEdit& edit : m_edits) RegisterControl(&edit);
}

BOOL CXVDiagramKitPropPage::OnInitDialog() {
  for (int i = 0; i < 5; ++i) m_edits[i].SubclassDlgItem(kKitEdits[i], this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVDiagramKitPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_CNUMBER, m_strCNumber);
  DDX_Text(dx, IDC_USED_AT, m_strUsedAt);
  DDX_Text(dx, IDC_PAGE_NUMBER, m_strPageNumber);
  DDX_Text(dx, IDC_NODE_NUMBER, m_strNodeNumber);
  DDX_Text(dx, IDC_SCENARIO, m_strScenario);
}

void CXVDiagramKitPropPage::LoadObject(XVBaseWrapper* wrapper) {
  // An interface the wrapper does not offer gives null, and the member keeps its present text.
  if (auto* p = dynamic_cast<XVDiagramCNumberProp*>(wrapper)) p->GetCNumber(m_strCNumber);
  if (auto* p = dynamic_cast<XVDiagramUsedAtProp*>(wrapper)) p->GetUsedAt(m_strUsedAt);
  if (auto* p = dynamic_cast<XVDiagramPageNumProp*>(wrapper)) p->GetPageNumber(m_strPageNumber);
  if (auto* node = dynamic_cast<XVDiagramNodeNumProp*>(wrapper)) {
    // A hidden node number is not read at all. One that is shown but not editable is read, then
    // disabled together with its label.
    if (!node->IsNodeNumberShown()) {
      pm::proppages::ShowItems(*this, {IDC_NODE_NUMBER, IDC_NODE_LABEL}, false);
    } else {
      node->GetNodeNumber(m_strNodeNumber);
      if (!node->IsNodeNumberEditable()) {
        pm::proppages::EnableItems(*this, {IDC_NODE_NUMBER, IDC_NODE_LABEL}, false);
      }
    }
  }
  if (auto* scenario = dynamic_cast<XVDiagramScenarioProp*>(wrapper)) {
    if (!scenario->IsScenario()) {
      pm::proppages::ShowItems(*this, {IDC_SCENARIO, IDC_SCENARIO_LABEL}, false);
      // The text is cleared so that nothing from an earlier load stays behind the hidden field.
      m_strScenario.clear();
    } else {
      scenario->GetScenario(m_strScenario);
    }
  }
}

BOOL CXVDiagramKitPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  // A refused text must keep the sheet open even when a later one is
  // taken, so every answer counts, not only the last.
  bool called = false, refused = false;
  auto count = [&](BOOL answer) {
    called = true;
    if (!answer) refused = true;
  };
  // If the C-number is refused and the used-at text is accepted, called and refused are both true
  // and the result is FALSE. The accepted text is not taken back.
  if (auto* p = dynamic_cast<XVDiagramCNumberProp*>(wrapper)) count(p->SetCNumber(m_strCNumber));
  if (auto* p = dynamic_cast<XVDiagramUsedAtProp*>(wrapper)) count(p->SetUsedAt(m_strUsedAt));
  if (auto* p = dynamic_cast<XVDiagramPageNumProp*>(wrapper)) {
    count(p->SetPageNumber(m_strPageNumber));
  }
  // The same question that disables the field on load keeps a fixed node number from being set. A
  // skipped setter does not count as an answer.
  if (auto* node = dynamic_cast<XVDiagramNodeNumProp*>(wrapper);
      node != nullptr && node->IsNodeNumberEditable()) {
    count(node->SetNodeNumber(m_strNodeNumber));
  }
  if (auto* scenario = dynamic_cast<XVDiagramScenarioProp*>(wrapper);
      scenario != nullptr && scenario->IsScenario()) {
    count(scenario->SetScenario(m_strScenario));
  }
  // A null wrapper, or one that offers none of these interfaces, makes no call and so gives FALSE.
  return called && !refused ? TRUE : FALSE;
}
