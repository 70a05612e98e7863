/*
 * Lets the user pick a source diagram and creates an FEO diagram or an IDEF3 scenario from it. The
 * radio buttons decide whether the source list shows the context diagram or the decompositions,
 * and OnOK resolves that choice to a diagram index. The request then travels through globals such
 * as g_newdiagtype, g_copyidx and gs_newdiagname, which must be set before OpenNewDiagramWindow
 * runs. Whether a diagram was made is found by comparing the diagrams in use before and after, and
 * request flags are cleared afterwards so that they do not leak into a later creation.
 */
#include "modelstudio/diagramkinds/new_diagram_dlg.h"

#include <memory>
#include <vector>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "modelstudio/propframework/core/name_list_calls.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/node_tree_wrappers.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace {

// Returns null for any index outside the slots, including the -1 that stands for no diagram, so
// callers can pass an unchecked index. The pointer refers into the model's own array.
sDiagr* DiagramOf(sModel* m, int index) {
  return m && m->dgrs && index >= 0 && index < m->dgrslots ? &m->dgrs[index] : nullptr;
}

// An empty name gives null just like a missing one, so callers need a single test before falling
// back. The text still belongs to the model and must not be freed.
const char* ActivityName(const sModel* m, int actid) {
  if (!m || !m->acts || actid < 0 || actid >= m->actslots) return nullptr;
  const char* name = m->acts[actid].name;
  return name && *name ? name : nullptr;
}

// The new diagram of a creation: the current workspace's, but only when a
// diagram entry came into being; after a failed opening the workspace is
// still the caller's, whose number text and title must stay.
int NewDiagramIndex(const std::vector<bool>& before, sModel* modelBefore) {
  _sCww* ww = pm::propframework::NewDiagramWorkspace(before, modelBefore);
  return ww && DiagramOf(gp_cm, ww->dgrid) ? ww->dgrid : -1;
}

}  // namespace

CNewDiagramDlg::CNewDiagramDlg(CWnd* parent, sModel* model, int currentDiagram, int scenario)
    : CXVBaseDialog(IDD, parent),
      m_pParentWnd(parent),
      m_pModel(model),
      m_nCurrentDiagram(currentDiagram),
      m_nScenario(scenario) {}

const pm::platform::ui::MessageMap* CNewDiagramDlg::GetMessageMap() const {
  using pm::platform::ui::OnCommandEntry;
  static const pm::platform::ui::MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandEntry(IDC_CONTEXT, &CNewDiagramDlg::OnContextDiagram),
       OnCommandEntry(IDC_DECOMPOSITION, &CNewDiagramDlg::OnDecompositionClicked)}};
  return &map;
}

// Only the name passes through data exchange; the radio buttons and the copy box are read straight
// from their controls by Checked.
void CNewDiagramDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_NAME, m_strName);
}

BOOL CNewDiagramDlg::OnInitDialog() {
  // The list has to be attached before the code below fills it.
  m_sources.SubclassDlgItem(IDC_SOURCE, this);
  CXVBaseDialog::OnInitDialog();
  const sDiagr* current = DiagramOf(m_pModel, m_nCurrentDiagram);
  if (!m_pModel || m_nCurrentDiagram < 0) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CheckDlgButton(IDC_CONTEXT, BST_UNCHECKED);
  CheckDlgButton(IDC_DECOMPOSITION, BST_UNCHECKED);
  // Starts on the button that matches the current diagram's kind. An index beyond the slots leaves
  // current null and takes the context branch, which may itself switch to the decompositions.
  if (current && current->kind == kDiagDecomposition) {
    CheckDlgButton(IDC_DECOMPOSITION, BST_CHECKED);
    OnDecompositionDiagram();
  } else {
    CheckDlgButton(IDC_CONTEXT, BST_CHECKED);
    OnContextDiagram();
  }
  if (m_nScenario) {
    SetWindowText(LoadMsgStr(pm::uiresources::kStrAddNewIDEF3Scenario));
    SetDlgItemText(IDC_GROUP, LoadMsgStr(pm::uiresources::kStrIDEF3Scenario));
    g_helpid = pm::uiresources::kHelpAddIdef3Scenario;
    // OnContextDiagram already rules out an unsuitable context, but it has not run when the dialog
    // started on a decomposition, so the button is disabled here as well.
    const sDiagr* context = DiagramOf(m_pModel, get_context_dgrid(m_pModel));
    if (context && context->meth != kMethIdef3) {
      GetDlgItem(IDC_CONTEXT)->EnableWindow(FALSE);
      CheckDlgButton(IDC_CONTEXT, BST_UNCHECKED);
      CheckDlgButton(IDC_DECOMPOSITION, BST_CHECKED);
    }
  } else {
    // An FEO diagram always copies its source.
    CheckDlgButton(IDC_COPY, BST_CHECKED);
    GetDlgItem(IDC_COPY)->EnableWindow(FALSE);
  }
  return TRUE;
}

void CNewDiagramDlg::OnContextDiagram() {
  m_sources.ResetContent();
  const int contextIndex = get_context_dgrid(m_pModel);
  const sDiagr* context = DiagramOf(m_pModel, contextIndex);
  std::string text;
  if (context) {
    // The name is a heap string owned by this method: it is copied into text and then freed.
    char* name = pm::propframework::MkDgrListName(m_pModel, contextIndex);
    text = name ? pm::proppages::WithoutCRs(name) : "";
    farzfree(name);
  }
  const bool unsuitable = !context || (m_nScenario && context->meth != kMethIdef3) ||
                          (!m_nScenario && context->meth == kMethIdef3);
  // The context must match the request: a scenario needs an IDEF3 context, an FEO diagram one of
  // another method. With m_nScenario 1 and an IDEF0 context, for example, the context button is
  // disabled and the list is filled with decompositions instead.
  if (unsuitable) {
    m_sources.EnableWindow(TRUE);
    GetDlgItem(IDC_CONTEXT)->EnableWindow(FALSE);
    CheckDlgButton(IDC_CONTEXT, BST_UNCHECKED);
    CheckDlgButton(IDC_DECOMPOSITION, BST_CHECKED);
    OnDecompositionDiagram();
    return;
  }
  // This row is for display only and carries no identifier; ResolveSource asks the model for the
  // context index instead.
  if (!text.empty()) {
    m_sources.AddString(text.c_str());
    m_sources.SetCurSel(0);
  }
}

// The two iterators split the decompositions by method, IDEF3 for a scenario and the rest for an
// FEO diagram. ResolveSource relies on each row's item data being a diagram index.
int CNewDiagramDlg::OnDecompositionDiagram() {
  std::unique_ptr<XVDiagramListIter> list;
  if (m_nScenario) {
    list = std::make_unique<XVDecomposedDgrOnlyIDEF3ListIter>(m_pModel, m_nCurrentDiagram);
  } else {
    list = std::make_unique<XVDecomposedDgrNonIDEF3ListIter>(m_pModel, m_nCurrentDiagram);
  }
  FillComboBox(list.get(), &m_sources);
  if (list->GetRememberedPosition() != -1) m_sources.SetCurSel(list->GetRememberedPosition());
  return m_sources.GetCount();
}

// A decomposition without a selected row keeps the dialog open after a message. With neither
// source button checked it cancels, and a failed creation also ends in IDCANCEL, so IDOK means
// that a diagram was made.
void CNewDiagramDlg::OnOK() {
  UpdateData(TRUE);
  const bool decomposition = Checked(IDC_DECOMPOSITION);
  if (decomposition && m_sources.GetCurSel() < 0) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrNoDiagramSelectedCopy),
                  MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (!decomposition && !Checked(IDC_CONTEXT)) {
    EndDialog(IDCANCEL);
    return;
  }
  const bool made = m_nScenario ? CreateScenarioDiagram() : CreateFeoDiagram();
  EndDialog(made ? IDOK : IDCANCEL);
}

int CNewDiagramDlg::ResolveSource() {
  int source = -1;
  if (Checked(IDC_DECOMPOSITION)) {
    const int row = m_sources.GetCurSel();
    // The cast through LONG restores the sign of the stored identifier: item data 0xFFFFFFFF
    // becomes -1 and is rejected by the range check below.
    source = row < 0 ? -1 : static_cast<int>(static_cast<LONG>(m_sources.GetItemData(row)));
  } else if (Checked(IDC_CONTEXT)) {
    source = get_context_dgrid(m_pModel);
  } else {
    return -1;
  }
  if (source < 0 || !DiagramOf(m_pModel, source)) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrBadDiagramIndexCopy),
                  MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  return source;
}

// The name falls back in steps: the typed text, then the source activity's name unless the source
// is a context diagram, then the untitled text.
bool CNewDiagramDlg::CreateFeoDiagram() {
  const int source = ResolveSource();
  if (source < 0) return false;
  const sDiagr& src = m_pModel->dgrs[source];
  std::string name = m_strName;
  // A context diagram decomposes no activity: its activity is the one it
  // shows.
  if (name.empty() && src.kind != kDiagContext) {
    if (const char* parent = ActivityName(m_pModel, src.actid)) name = parent;
  }
  if (name.empty()) name = LoadMsgStr(pm::uiresources::kStrUntitledFEO);
  const bool context = Checked(IDC_CONTEXT);
  g_newdiagtype = context ? kDiagContext : kDiagDecomposition;
  g_newdiagfeoflg = 1;
  // The global owns its string, so the previous name is freed before the copy replaces it.
  farzfree(gs_newdiagname);
  gs_newdiagname = CopyStr(name.c_str());
  g_copyidx = source;
  // The parent is the diagram the dialog was opened on, which can differ from the copied source.
  g_parentdiagid = m_nCurrentDiagram;
  g_loadflg = 0;

  // The snapshot must be taken before the window opens, as NewDiagramIndex detects the new diagram
  // by its difference from this state.
  const std::vector<bool> before = pm::propframework::DiagramsInUse(gp_cm);
  sModel* const modelBefore = gp_cm;
  pm::propframework::OpenNewDiagramWindow();
  // Both values are reset before the result is checked, so a failed creation leaves no copy source
  // or FEO flag behind.
  g_copyidx = -1;
  g_newdiagfeoflg = 0;

  const int made = NewDiagramIndex(before, modelBefore);
  if (made < 0) return false;
  if (gp_cm->dgrs[made].meth == kMethIdef3) pm::procdata::GiveUniqueIdef3Number(gp_cm, made);
  nonfeo_win_title(gp_cm, made);
  check_system_resources();
  return true;
}

bool CNewDiagramDlg::CreateScenarioDiagram() {
  const int source = ResolveSource();
  if (source < 0) return false;
  const sDiagr src = m_pModel->dgrs[source];
  int parentActivity = -1;
  if (src.kind == kDiagContext || src.actid < 0) {
    // A context-level scenario has no parent.
    g_newdiagtype = kDiagContext;
    g_parentid = -1;
    g_parentdiagid = -1;
  } else {
    parentActivity = src.actid;
    g_parentid = src.actid;
    g_parentdiagid = src.parent;
    g_newdiagtype = kDiagDecomposition;
    // The box lookup runs with g_cww pointing at the workspace of the activity's diagram when it
    // has one. The caller's workspace must be put back straight after.
    _sCww* const saved = g_cww;
    if (const sDiagr* d = DiagramOf(m_pModel, get_dgr_of_actid(src.actid)); d && d->ww)
      g_cww = d->ww;
    g_parentbox = get_dab_of_actid(DiagramOf(m_pModel, get_dgr_of_actid(src.actid)), src.actid);
    g_cww = saved;
  }
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  if (!m_strName.empty()) gs_newdiagname = CopyStr(m_strName.c_str());
  // An unnamed scenario takes its parent activity's name. At context level parentActivity is still
  // -1, for which ActivityName returns null, so the empty text is used.
  if (!gs_newdiagname || !*gs_newdiagname) {
    farzfree(gs_newdiagname);
    const char* parent = ActivityName(m_pModel, parentActivity);
    gs_newdiagname = parent ? CopyStr(parent) : EmptyString();
  }
  g_extype = kMethIdef3;
  g_newdiagdecomp = m_sources.GetCount();
  g_newdiagfeoflg = 1;
  // The box count is forced to 0 for this request only; the caller's setting is restored at the
  // end, whether or not a diagram was made.
  const int savedBoxes = g_newdiagboxes;
  g_newdiagboxes = 0;
  // Copying is optional for a scenario, unlike an FEO diagram; -1 requests a diagram without a
  // copy source.
  g_copyidx = Checked(IDC_COPY) ? source : -1;
  g_loadflg = 0;

  const std::vector<bool> before = pm::propframework::DiagramsInUse(gp_cm);
  sModel* const modelBefore = gp_cm;
  pm::propframework::OpenNewDiagramWindow();
  g_copyidx = -1;
  const int made = NewDiagramIndex(before, modelBefore);
  if (made >= 0) {
    pm::procdata::GiveUniqueIdef3Number(gp_cm, made);
    nonfeo_win_title(gp_cm, made);
    check_system_resources();
  }
  g_newdiagboxes = savedBoxes;
  g_newdiagfeoflg = 0;
  g_newdiagdecomp = 0;
  g_extype = 0;
  return made >= 0;
}
