/*
 * Moves the draw style between a property wrapper and the dialog's buttons. LoadObject splits the
 * wrapper's two stored styles into one choice kept in the members, DoDataExchange carries the
 * members to and from the controls, and StoreObject joins them into two styles again. A wrapper
 * that fails the cast leaves the members as they were.
 */
#include "modelstudio/shell/model_draw_style_page.h"

#include <string>

CModelDrawStylePropPage::CModelDrawStylePropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {}

const pm::platform::ui::MessageMap* CModelDrawStylePropPage::GetMessageMap() const {
  // One entry covers the consecutive ids 46302 to 46313, both radio groups and the three check
  // boxes; a button numbered outside that range would not reach OnChoice.
  static const pm::platform::ui::MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {pm::platform::ui::OnCommandRangeEntry(IDC_DIAGRAM_STYLE, IDC_SHOW_ABC,
                                             &CModelDrawStylePropPage::OnChoice)}};
  return &map;
}

void CModelDrawStylePropPage::OnChoice(UINT) { OnDataChanged(); }

void CModelDrawStylePropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* prop = dynamic_cast<XVDrawStyleProp*>(wrapper);
  if (!prop) return;
  const auto choice =
      pm::shell::DrawStyleToChoice(prop->GetDiagramDrawStyle(), prop->GetModelDrawStyle());
  m_nDiagramStyle = choice.diagramStyle;
  m_nOrgChartStyle = choice.orgChartStyle;
  m_bShowName = choice.showName;
  m_bShowNumber = choice.showNumber;
  m_bShowAbc = choice.showAbc;
}

BOOL CModelDrawStylePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* prop = dynamic_cast<XVDrawStyleProp*>(wrapper);
  if (!prop) return FALSE;
  pm::shell::DrawStyleChoice choice;
  choice.diagramStyle = m_nDiagramStyle;
  choice.orgChartStyle = m_nOrgChartStyle;
  choice.showName = m_bShowName != 0;
  choice.showNumber = m_bShowNumber != 0;
  choice.showAbc = m_bShowAbc != 0;
  prop->SetDiagramDrawStyle(pm::shell::ChoiceToDrawStyle(choice));
  prop->SetModelDrawStyle(pm::shell::ChoiceToOrgChartStyle(choice));
  return TRUE;
}

void CModelDrawStylePropPage::DoDataExchange(CDataExchange* dx) {
  CXVBasePropertyPage::DoDataExchange(dx);
  // The id names the first button of its group and the member takes a zero-based position, so
  // 46304 checked gives 2.
  DDX_Radio(dx, IDC_DIAGRAM_STYLE, m_nDiagramStyle);
  DDX_Radio(dx, IDC_ORGCHART_STYLE, m_nOrgChartStyle);
  DDX_Check(dx, IDC_SHOW_NAME, m_bShowName);
  DDX_Check(dx, IDC_SHOW_NUMBER, m_bShowNumber);
  DDX_Check(dx, IDC_SHOW_ABC, m_bShowAbc);
}

BOOL CModelDrawStylePropPage::OnInitDialog() {
  const BOOL result = CXVBasePropertyPage::OnInitDialog();
  ShowModelName();
  return result;
}

// The name without carriage returns; the label only when the wrapper has one.
void CModelDrawStylePropPage::ShowModelName() {
  // The cast yields null for a null m_pWrapper too; the label below calls through the pointer and
  // so tests it itself.
  if (auto* model = dynamic_cast<XVModel*>(m_pWrapper)) {
    std::string name;
    model->GetName(name);
    SetDlgItemText(IDC_NAME, pm::proppages::WithoutCRs(name).c_str());
  }
  if (m_pWrapper && !m_pWrapper->GetNameLabel().empty())
    SetDlgItemText(IDC_NAME_LABEL, m_pWrapper->GetNameLabel().c_str());
}
