/*
 * Runs the two-step wizard that makes a swim lane diagram. The first page chooses what the lanes
 * are based on, an optional diagram to copy and the name; the second offers the matching lanes for
 * selection. Both pages share one wrapper: the first stores the lane kind and source in it when it
 * is left, and the second reads them back to fill its tree. The pages must therefore be visited in
 * this order.
 */
#include "modelstudio/diagramkinds/new_swim_lane_wizard.h"

#include <memory>
#include <vector>

#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/diagramkinds/core/wrappers/new_swim_lane_wrapper.h"
#include "modelstudio/diagramkinds/list_rows.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/string_ids.h"

using pm::platform::ui::OnCommandEntry;
using pm::platform::ui::OnControlEntry;

namespace {

using pm::diagramkinds::AddRow;

long DataOf(const CComboBox& box, int row) { return pm::diagramkinds::RowData(box, row); }

}  // namespace

// ---- CNewSwimLaneDgmTypeWizPage ---------------------------------------------

CNewSwimLaneDgmTypeWizPage::CNewSwimLaneDgmTypeWizPage() : CXVBasePropertyPage(0, IDD, 0) {}

const pm::platform::ui::MessageMap* CNewSwimLaneDgmTypeWizPage::GetMessageMap() const {
  using Page = CNewSwimLaneDgmTypeWizPage;
  static const pm::platform::ui::MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_ROLE_GROUP, &Page::OnRoleGroupBasis),
       OnCommandEntry(IDC_UDP, &Page::OnUdpBasis), OnCommandEntry(IDC_YES, &Page::OnYes),
       OnCommandEntry(IDC_NO, &Page::OnNo),
       OnControlEntry(IDC_BASIS, CBN_SELCHANGE, &Page::OnListChanged),
       OnControlEntry(IDC_SOURCE, CBN_SELCHANGE, &Page::OnListChanged)}};
  return &map;
}

BOOL CNewSwimLaneDgmTypeWizPage::OnInitDialog() {
  // Both lists must be attached before LoadObject fills them.
  m_basis.SubclassDlgItem(IDC_BASIS, this);
  m_sources.SubclassDlgItem(IDC_SOURCE, this);
  return CXVBasePropertyPage::OnInitDialog();
}

void CNewSwimLaneDgmTypeWizPage::DoDataExchange(CDataExchange* dx) {
  // The radio members are positions within their group: m_nBasis is 0 for role groups and 1 for
  // UDPs, m_nCopyChoice is 0 for yes and 1 for no.
  DDX_Radio(dx, IDC_ROLE_GROUP, m_nBasis);
  DDX_Radio(dx, IDC_YES, m_nCopyChoice);
  DDX_CBIndex(dx, IDC_BASIS, m_nBasisRow);
  DDX_CBIndex(dx, IDC_SOURCE, m_nSourceRow);
  DDX_Text(dx, IDC_NAME, m_strName);
}

XVBaseWrapper* CNewSwimLaneDgmTypeWizPage::Wrapper() const {
  // The sheet's wrapper takes precedence; the page's own serves when there is no sheet.
  return GetSheet() ? GetSheet()->GetWrapper() : GetWrapper();
}

void CNewSwimLaneDgmTypeWizPage::LoadObject(XVBaseWrapper* wrapper) {
  if (FillSourceDiagrams(wrapper) > 0) {
    GetDlgItem(IDC_YES)->EnableWindow(TRUE);
    GetDlgItem(IDC_NO)->EnableWindow(TRUE);
  } else {
    // With nothing to copy from, the answer is fixed to no and the copy controls are disabled.
    m_nCopyChoice = 1;
    GetDlgItem(IDC_YES)->EnableWindow(FALSE);
    m_sources.EnableWindow(FALSE);
    GetDlgItem(IDC_NO)->EnableWindow(FALSE);
  }
  // Role groups are preferred, and UDPs fill the list only when there are none. The basis buttons
  // stay usable only if both kinds exist: three role groups and no UDPs, for example, leave
  // nothing to choose. With neither kind the wizard ends after a message.
  if (FillRoleGroups() == 0) {
    if (FillUdps() > 0) {
      m_nBasis = 1;
    } else {
      AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrSwimLaneDiagramMust), MB_OK);
      if (CXVPropertySheet* sheet = GetSheet()) sheet->EndDialog(IDCANCEL);
    }
    GetDlgItem(IDC_ROLE_GROUP)->EnableWindow(FALSE);
    GetDlgItem(IDC_UDP)->EnableWindow(FALSE);
  } else if (!HasUdps()) {
    GetDlgItem(IDC_ROLE_GROUP)->EnableWindow(FALSE);
    GetDlgItem(IDC_UDP)->EnableWindow(FALSE);
  }
  // The members reach the radio buttons when the base moves them into the
  // controls after the load.
}

int CNewSwimLaneDgmTypeWizPage::FillSourceDiagrams(XVBaseWrapper* wrapper) {
  auto* names = dynamic_cast<XVBaseNameListProp*>(wrapper);
  XVBaseNameListIter* list = names ? names->GetNameList() : nullptr;
  m_sources.ResetContent();
  if (!list) return 0;
  list->Reset();
  while (++*list)
    AddRow(m_sources, pm::proppages::WithoutCRs(list->GetCurrent()),
           static_cast<long>(static_cast<LONG>(list->GetTag())));
  const sModel* m = g_cww ? g_cww->model : nullptr;
  const int shown = g_cww ? g_cww->dgrid : -1;
  // An IDEF3 diagram in the current window is preselected as the copy source. Only the row index
  // is set here; data exchange carries it to the list.
  if (m && m->dgrs && shown >= 0 && shown < m->dgrslots && m->dgrs[shown].meth == kMethIdef3) {
    for (int i = 0; i < m_sources.GetCount(); ++i)
      if (DataOf(m_sources, i) == shown) m_nSourceRow = i;
  }
  return m_sources.GetCount();
}

int CNewSwimLaneDgmTypeWizPage::FillRoleGroups() {
  sModel* m = gp_cm;
  // A model without a role dictionary counts as having no role groups, which sends LoadObject on
  // to the UDPs.
  if (!m || !m->role_dict) return 0;
  m_basis.ResetContent();
  RoleTypeDictionaryListIter types(m->role_dict->GetRoleTypeList());
  types.Reset();
  while (++types) AddRow(m_basis, types.GetCurrent(), static_cast<long>(types.GetTag()));
  m_basis.SetCurSel(0);
  m_nBasisRow = 0;
  return m_basis.GetCount();
}

int CNewSwimLaneDgmTypeWizPage::FillUdps() {
  m_basis.ResetContent();
  auto* udps = dynamic_cast<XVBaseUdpListProp*>(Wrapper());
  XVBaseObjectUdpIter* iter = udps ? udps->GetUdpIter() : nullptr;
  if (iter) {
    iter->Reset();
    while (iter->Next()) {
      std::string name;
      iter->GetName(name);
      AddRow(m_basis, name, iter->GetIndex());
    }
  }
  m_basis.SetCurSel(0);
  // The row is set to 0 even for an empty list; StoreObject then refuses it, because 0 is not
  // below a count of 0.
  m_nBasisRow = 0;
  return m_basis.GetCount();
}

// Looks only for a first entry and leaves the basis list alone, whereas FillUdps would replace the
// role groups already in it.
int CNewSwimLaneDgmTypeWizPage::HasUdps() {
  auto* udps = dynamic_cast<XVBaseUdpListProp*>(Wrapper());
  XVBaseObjectUdpIter* iter = udps ? udps->GetUdpIter() : nullptr;
  if (!iter) return 0;
  iter->Reset();
  return iter->Next() ? 1 : 0;
}

BOOL CNewSwimLaneDgmTypeWizPage::OnKillActive() {
  if (!CXVBasePropertyPage::OnKillActive()) return FALSE;
  // The lane page that follows reads the lane kind and source stored here.
  return StoreObject(Wrapper(), GetSheet());
}

// The diagram comes into being when the lane page stores its lanes, and a
// sheet stores only the pages it has shown: a Finish on this first step
// would close the wizard having made nothing. The lane page is shown first,
// so that the wizard finishes with the lanes it offers (all of them checked).
BOOL CNewSwimLaneDgmTypeWizPage::OnWizardFinish() {
  CXVPropertySheet* sheet = GetSheet();
  if (sheet == nullptr) return CXVBasePropertyPage::OnWizardFinish();
  const std::vector<CXVBasePropertyPage*>& pages = sheet->GetObjectPages();
  CXVBasePropertyPage* lanes = nullptr;
  // Picks the first other page that has not been shown yet. Once every other page has been
  // initialised, none is found and the base class finishes as usual.
  for (CXVBasePropertyPage* page : pages)
    if (page != this && !page->IsInitialised()) {
      lanes = page;
      break;
    }
  if (lanes == nullptr) return CXVBasePropertyPage::OnWizardFinish();
  // If the switch to the lane page is refused, FALSE keeps the wizard open. Otherwise that page
  // completes the finish.
  if (!sheet->SetActivePage(lanes)) return FALSE;
  return lanes->OnWizardFinish();
}

BOOL CNewSwimLaneDgmTypeWizPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* type = dynamic_cast<XVBaseSwimLaneTypeProp*>(wrapper);
  if (!type) return FALSE;
  // Lane type 2 stands for role groups and 1 for UDPs, so m_nBasis 0 stores 2. The type is set
  // before the row check, so it stays in the wrapper even when the row is refused.
  type->SetLaneType(m_nBasis == 0 ? 2 : 1);
  if (m_nBasisRow < 0 || m_nBasisRow >= m_basis.GetCount()) return FALSE;
  type->SetLaneSourceId(static_cast<int>(DataOf(m_basis, m_nBasisRow)));
  // Copying needs both the yes answer and a valid row; in all other cases the copy flag is cleared
  // and no source diagram is set.
  if (m_nCopyChoice == 0 && m_nSourceRow >= 0 && m_nSourceRow < m_sources.GetCount()) {
    type->SetSourceDiagram(static_cast<int>(DataOf(m_sources, m_nSourceRow)));
    type->SetCopy(1);
  } else {
    type->SetCopy(0);
  }
  auto* name = dynamic_cast<XVBaseNameProp*>(wrapper);
  if (!name) return FALSE;
  std::string text = m_strName;
  // An empty name takes the text of the chosen basis row, whose index was checked above.
  if (text.empty()) m_basis.GetLBText(m_nBasisRow, text);
  return name->SetName(text);
}

// ---- CSwimSelectionWizPage --------------------------------------------------

void CSwimSelectionWizPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* type = dynamic_cast<XVBaseSwimLaneTypeProp*>(wrapper);
  if (!dynamic_cast<CNewSwimLaneDgmWrapper*>(wrapper) || !type) return;
  // Column 1 is collapsed to width 0 for UDP lanes and shown for role groups. This runs on each
  // load, even when the tree is not refilled.
  m_tree.SetColumnWidth(1, type->GetLaneType() == 1 ? 0 : 50);
  auto* list = dynamic_cast<XVBaseSwimLaneListProp*>(wrapper);
  if (!list) return;
  const int kind = type->GetLaneType();
  const int source = type->GetLaneSourceId();
  // Returning to this page with the same kind and source keeps the tree, and with it the user's
  // check marks; only a changed choice refills it.
  if (kind == m_nFilledType && source == m_nFilledSource) return;
  m_tree.SetRedraw(false);
  list->FillLaneCandidates(&m_tree, kind, source);
  m_tree.SetRedraw(true);
  m_nFilledType = kind;
  m_nFilledSource = source;
  const int count = m_tree.GetCount();
  // The select and clear buttons are hidden when there is no lane to act on.
  const int shown = count > 0 ? SW_SHOW : SW_HIDE;
  m_selectAll.ShowWindow(shown);
  m_clearAll.ShowWindow(shown);
  // A freshly filled tree starts with both cells of each row checked, including column 1 while it
  // is collapsed.
  for (int i = 0; i < count; ++i) {
    SetCellState(i, 0, true);
    SetCellState(i, 1, true);
  }
}

// ---- CNewSwimLaneDgmHitHandler ----------------------------------------------

void CNewSwimLaneDgmHitHandler::DoAction(int startPage, int, int, int,
                                         pm::propframework::DiagramWindow* window) {
  sModel* model = window ? window->GetModel() : nullptr;
  sDiagr* diagram = window ? window->GetDiagram() : nullptr;
  _sCww* workspace = diagram ? diagram->ww : nullptr;
  // A window without a model, or a diagram without a workspace, starts no wizard.
  if (!model || !workspace) return;
  // The wrapper is declared before the pages and the sheet so that it is destroyed after them,
  // since the sheet holds its address.
  CNewSwimLaneDgmWrapper wrapper(this, 14235, model, workspace);
  CNewSwimLaneDgmTypeWizPage type;
  CSwimSelectionWizPage lanes;
  CXVWizardSheet sheet(&wrapper, 14128, 44000, dynamic_cast<CWnd*>(window), 0);
  // The order of these calls gives the order of the steps: the type page has to come before the
  // lane page that depends on its answers.
  sheet.AddObjectPage(&type);
  sheet.AddObjectPage(&lanes);
  RunSheet(sheet, startPage);
}
