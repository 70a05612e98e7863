/*
 * Lists the diagrams of one model by type and lets the user open, order or delete the selected
 * one. ChooseType is the centre: it sets the type, refills the list, and from the result decides
 * which buttons are available, so the handlers for ordering and deleting end by calling it. List
 * rows carry the page index as item data, which SelectedPage hands to the actions. Switching
 * models changes m_pModel and starts again with the Context type. The page of the calling window
 * guides the lists only while its own model is shown.
 */
#include "modelstudio/proppages/diagram_mgr_dlg.h"

#include <memory>
#include <string>

#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/proppages/order_siblings_dlg.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using Dlg = CXVDiagramMgrDlg;
// Each pair gives a control and its help topic. IDCANCEL uses the topic of the dialog itself, and
// the zero pair closes the table.
const XVHelpTopic kTopics[] = {{Dlg::IDC_MODEL, Dlg::IDC_MODEL},
                               {Dlg::IDC_ORDER, Dlg::IDC_ORDER},
                               {Dlg::IDC_LIST, Dlg::IDC_LIST},
                               {Dlg::IDC_DECOMPOSITION, Dlg::IDC_DECOMPOSITION},
                               {Dlg::IDC_CONTEXT, Dlg::IDC_CONTEXT},
                               {Dlg::IDC_NODE_TREE, Dlg::IDC_NODE_TREE},
                               {Dlg::IDC_FEO, Dlg::IDC_FEO},
                               {Dlg::IDC_SWIM_LANE, Dlg::IDC_SWIM_LANE},
                               {Dlg::IDC_ORG_CHART, Dlg::IDC_ORG_CHART},
                               {Dlg::IDC_SCENARIO, Dlg::IDC_SCENARIO},
                               {Dlg::IDC_GOTO, Dlg::IDC_GOTO},
                               {Dlg::IDC_DELETE, Dlg::IDC_DELETE},
                               {IDCANCEL, Dlg::IDD},
                               {0, 0}};

// End marks of a segment that starts (0x02, 0x04) or ends (0x08, 0x10) at a box.
constexpr BYTE kStartMarks = 0x06, kEndMarks = 0x18;

// Tests the range only. A slot that passes can still be unused, so callers that need a live
// diagram also ask DiagSlotInUse.
bool ValidPage(const sModel* m, int page) {
  return m && m->dgrs && page >= 0 && page < m->dgrslots;
}

// Copies the string and frees the original, so it may be given only strings the caller owns, such
// as the result of mk_dgr_display_name. Null gives an empty text.
std::string Take(char* heap) {
  std::string s = heap ? heap : "";
  farzfree(heap);
  return s;
}

// The page's own name, else the name of the activity it decomposes.
std::string PageName(const sModel* m, const sDiagr& d) {
  if (d.title && d.title[0]) return d.title;
  if (m->acts && d.actid >= 0 && d.actid < m->actslots && m->acts[d.actid].name)
    return m->acts[d.actid].name;
  return "";
}

// The diagram list of a type over (model, page).
std::unique_ptr<XVDiagramListIter> ListOf(UINT type, sModel* m, int page) {
  // Context has no iterator here and ends in nullptr, because FillList walks the page slots itself
  // for that type.
  switch (type) {
    case Dlg::IDC_DECOMPOSITION:
      return std::make_unique<XVDecomposedDgrListIter>(m, page);
    case Dlg::IDC_NODE_TREE:
      return std::make_unique<XVNodeTreeListIter>(m, page);
    case Dlg::IDC_FEO:
      return std::make_unique<XVFEODiagramListIter>(m, page);
    case Dlg::IDC_SWIM_LANE:
      return std::make_unique<XVSwimDiagramListIter>(m, page);
    case Dlg::IDC_ORG_CHART:
      return std::make_unique<XVOrgChartListIter>(m, page);
    case Dlg::IDC_SCENARIO:
      return std::make_unique<XVIDEF3SiblingDgrListIter>(m, page);
    default:
      return nullptr;
  }
}

}  // namespace

CXVDiagramMgrDlg::CXVDiagramMgrDlg(CWnd* parent, sModel* model, sModel* modelList, _sCww* workspace)
    : CXVBaseDialog(IDD, parent, kTopics),
      m_pModel(model),
      m_pModelList(modelList),
      m_pWorkspace(workspace),
      m_nWindowPage(workspace ? workspace->dgrid : -1) {}

bool CXVDiagramMgrDlg::IsIdef3Page(const sModel* m, int page) {
  if (!ValidPage(m, page)) return false;
  const sDiagr& d = m->dgrs[page];
  // The slot is tested first, since kind and method count only for a slot in use.
  return DiagSlotInUse(d) && (d.kind == kDiagContext || d.kind == kDiagDecomposition) &&
         d.meth == kMethIdef3;
}

UINT CXVDiagramMgrDlg::InitialType(const sModel* m, int page) {
  if (!ValidPage(m, page)) return IDC_CONTEXT;
  const sDiagr& d = m->dgrs[page];
  // This test must come before the switch: a sub diagram also has a kind, and an IDEF0
  // decomposition with sub set would otherwise open under Decomposition instead of FEO.
  if (d.sub && (d.meth == kMethIdef0 || d.meth == kMethDfd)) return IDC_FEO;
  switch (d.kind) {
    case kDiagContext:
      return IDC_CONTEXT;
    case kDiagDecomposition:
      if (d.meth == kMethSwimLane) return IDC_SWIM_LANE;
      if (d.meth == kMethIdef3) return IDC_SCENARIO;
      return IDC_DECOMPOSITION;
    case kDiagNodeTree:
      return d.meth == kMethOrgChart ? IDC_ORG_CHART : IDC_NODE_TREE;
    default:
      return IDC_CONTEXT;
  }
}

CListBox* CXVDiagramMgrDlg::List() const { return dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST)); }

BOOL CXVDiagramMgrDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MODEL))) {
    XVModelListIter models(m_pModelList, m_pModel);
    // The list is filled before the iterator is asked for the position of the current model.
    FillComboBox(&models, combo);
    combo->SetCurSel(models.GetCurrentModelPosition());
  }
  ChooseType(InitialType(m_pModel, m_nWindowPage));
  if (CWnd* button = GetDlgItem(static_cast<int>(m_nType))) GotoDlgCtrl(button);
  // FALSE tells the dialog manager that the focus has already been set, here to the button of the
  // starting type. TRUE would move it to the first control.
  return FALSE;
}

// Gives -1 both without a list and without a selected row, so callers need a single test.
int CXVDiagramMgrDlg::SelectedPage() const {
  CListBox* list = List();
  if (!list) return -1;
  const int at = list->GetCurSel();
  return at >= 0 ? static_cast<int>(list->GetItemData(at)) : -1;
}

void CXVDiagramMgrDlg::ShowOrderButton(bool show) {
  if (CWnd* w = GetDlgItem(IDC_ORDER)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CXVDiagramMgrDlg::FillList() {
  CListBox* list = List();
  if (!list) return;
  list->ResetContent();
  // The page of the window counts only in the window's own model.
  const int page = m_pWorkspace && m_pWorkspace->model == m_pModel ? m_nWindowPage : -1;
  int select = 0;
  if (m_nType == IDC_CONTEXT) {
    for (int i = 0; m_pModel && m_pModel->dgrs && i < m_pModel->dgrslots; ++i) {
      const sDiagr& d = m_pModel->dgrs[i];
      // Sub diagrams of the context kind are left out, as are unused slots.
      if (!DiagSlotInUse(d) || d.kind != kDiagContext || d.sub) continue;
      const int at = list->AddString(Take(mk_dgr_display_name(m_pModel, i)).c_str());
      // The page is stored at the index AddString returned, because a sorted list box may insert
      // the row anywhere.
      if (at >= 0) list->SetItemData(at, static_cast<DWORD_PTR>(i));
    }
  } else if (auto iter = ListOf(m_nType, m_pModel, page)) {
    FillListBox(iter.get(), list);
    // A negative position means the iterator remembers no row, and the first row stays selected.
    if (iter->GetRememberedPosition() >= 0) select = iter->GetRememberedPosition();
  }
  m_nSelection = list->GetCount() > 0 ? select : -1;
  // Selecting from code sends no LBN_SELCHANGE, so OnListChange does not run and the callers must
  // set the Order button themselves.
  if (m_nSelection >= 0) list->SetCurSel(m_nSelection);
}

void CXVDiagramMgrDlg::ChooseType(UINT id) {
  m_nType = id;
  CheckRadioButton(IDC_DECOMPOSITION, IDC_SCENARIO, static_cast<int>(id));
  // The list is filled before the buttons are set, since they depend on the row count and on the
  // page now selected.
  FillList();
  const bool any = List() && List()->GetCount() > 0;
  bool order = false;
  if (any && id == IDC_SCENARIO) order = true;
  // In the Scenario list a single row is enough to show Order. A decomposition must be an IDEF3
  // page, and so the button can change from row to row.
  if (any && id == IDC_DECOMPOSITION) order = IsIdef3Page(m_pModel, SelectedPage());
  ShowOrderButton(order);
  if (CWnd* w = GetDlgItem(IDC_GOTO)) w->EnableWindow(any ? TRUE : FALSE);
  // The Context type never allows deleting, even when rows are listed.
  if (CWnd* w = GetDlgItem(IDC_DELETE)) w->EnableWindow(any && id != IDC_CONTEXT ? TRUE : FALSE);
}

void CXVDiagramMgrDlg::OnType(UINT id) { ChooseType(id); }

void CXVDiagramMgrDlg::OnListChange() {
  m_nSelection = List() ? List()->GetCurSel() : -1;
  ShowOrderButton(IsIdef3Page(m_pModel, SelectedPage()));
}

void CXVDiagramMgrDlg::OnModelChange() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_MODEL));
  if (!combo) return;
  const int at = combo->GetCurSel();
  if (at < 0) return;
  // The tag is the model's place in the open-model list.
  const auto place = static_cast<int>(combo->GetItemData(at));
  sModel* chosen = m_pModelList;
  // Place 2 follows next twice from the head of the list. A place beyond the end leaves chosen
  // null, and the switch is dropped.
  for (int i = 0; chosen && i < place; ++i) chosen = chosen->next;
  if (!chosen || chosen == m_pModel) return;
  m_pPreviousModel = m_pModel;
  m_pModel = chosen;
  // The type is set before FillList, which reads it to choose what to list.
  m_nType = IDC_CONTEXT;
  CheckRadioButton(IDC_DECOMPOSITION, IDC_SCENARIO, IDC_CONTEXT);
  // Go To needs no selected row here, because OnGoTo asks the model for its context page under
  // this type.
  if (CWnd* w = GetDlgItem(IDC_GOTO)) w->EnableWindow(TRUE);
  if (CWnd* w = GetDlgItem(IDC_DELETE)) w->EnableWindow(FALSE);
  FillList();
  ShowOrderButton(false);
}

void CXVDiagramMgrDlg::OpenDiagram(int page) {
  if (!ValidPage(m_pModel, page)) return;
  const sDiagr& d = m_pModel->dgrs[page];
  // A diagram that already has a window is brought forward instead of being opened a second time.
  if (d.hwnd) {
    pm::diagramwin::CurrentPageWindowHost().activateWindow(d.hwnd);
    return;
  }
  // The model becomes the current one before the window is opened, as the chosen model may differ
  // from the one that was current.
  gp_cm = m_pModel;
  pm::shell::CurrentDiagramOpenHost().openDiagramWindow(m_pModel, page);
}

void CXVDiagramMgrDlg::OnGoTo() {
  // Under Context the selected row is ignored, and the page get_context_dgrid names is opened.
  const int page = m_nType == IDC_CONTEXT ? get_context_dgrid(m_pModel) : SelectedPage();
  // Without a page the dialog shows the message and stays open, so the user can still select one.
  if (page < 0) {
    AfxMessageBox(LoadMsgStr(kStrPleaseSelectDiagram), MB_ICONEXCLAMATION);
    return;
  }
  OpenDiagram(page);
  EndDialog(IDOK);
}

// Unlike OnGoTo, this opens the selected row under the Context type too, and it leaves the dialog
// open.
void CXVDiagramMgrDlg::OnListDoubleClick() {
  const int page = SelectedPage();
  if (page >= 0) OpenDiagram(page);
}

void CXVDiagramMgrDlg::OnOrder() {
  const int page = SelectedPage();
  if (page < 0) return;
  const pm::platform::HelpId saved = g_helpid;
  g_helpid = pm::platform::HelpIdOfNumber(CXVOrderSiblingsDlg::IDD);
  CXVOrderSiblingsDlg order(this, m_pModel, m_pWorkspace, page);
  order.DoModal();
  g_helpid = saved;
  // The list is rebuilt whatever the order dialog answered, and the selection is chosen afresh by
  // FillList.
  ChooseType(m_nType);
}

// Asks for confirmation, deletes, and returns false only when the user declines, in which case
// nothing has changed. The caller must have checked the page, as the slot is read at once.
bool CXVDiagramMgrDlg::DeletePage(int page) {
  sModel* m = m_pModel;
  // The copy keeps actid, parent and sub readable after the slot is deleted. It copies pointers,
  // not the texts behind them, so the title is used only before del_diagri.
  const sDiagr before = m->dgrs[page];
  const int actid = before.actid;
  // These four types end right after the deletion. The parent box, the numbering and the arrow
  // marks are handled only for decompositions and scenarios.
  const bool tree = m_nType == IDC_NODE_TREE || m_nType == IDC_FEO || m_nType == IDC_SWIM_LANE ||
                    m_nType == IDC_ORG_CHART;
  if (tree) {
    const pm::uiresources::StringId message =
        m_nType == IDC_NODE_TREE   ? kStrYouSureYouWantDeleteNode
        : m_nType == IDC_FEO       ? kStrYouSureYouWantDeleteFEO
        : m_nType == IDC_SWIM_LANE ? kStrYouSureYouWantDeleteSwim
                                   : kStrYouSureYouWantDeleteOrganization;
    const std::string name = PageName(m, before);
    if (AfxMessageBox(LoadMsgStr1(message, name.c_str()), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return false;
    del_diagri(m, page);
    return true;
  }
  const std::string display = Take(mk_dgr_display_name(m, page));
  const char* text = m_nType == IDC_SCENARIO
                         ? LoadMsgStr1(kStrYouSureYouWantDeleteIDEF3, display.c_str())
                         : LoadMsgStr2(kStrSelectedDiagramDecompositionsIf, display.c_str(),
                                       m->name ? m->name : "");
  if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  del_diagri(m, page);
  const int parent = before.parent;
  // A page without a usable parent skips the redraw but is still followed by the renumbering
  // below.
  if (ValidPage(m, parent) && DiagSlotInUse(m->dgrs[parent])) {
    sDiagr& p = m->dgrs[parent];
    // The box of the activity is drawn again without its decomposition mark.
    if (p.hwnd && p.ww) {
      // The activity may have no box in the parent's window, and then there is nothing to draw
      // again.
      const int box = get_dabid_of_actid(p.ww, actid);
      if (box >= 0) {
        _sCww* const saved = g_cww;
        // The parent's workspace stands in as the current one just for this call, and the previous
        // one is put back straight after.
        g_cww = p.ww;
        pm::shell::CurrentBoxDisplayHost().invalidDab(m, p.hwnd, box);
        g_cww = saved;
        ::UpdateWindow(p.hwnd);
      }
    }
  }
  renum_dgrs(m);
  nonfeo_win_titles(m);
  // The parent's arrows at the activity's box lose their tunnel marks.
  if (!before.sub && ValidPage(m, parent) && m->dgrs[parent].page) {
    sPage* pg = m->dgrs[parent].page;
    for (int i = 0; pg->hsegs && i < pg->nhsegs; ++i) {
      // Only the end that touches the activity is cleared. With labd 0x0A and the activity as
      // source alone, 0x0A & ~0x06 leaves 0x08, so the mark at the other end stays. A segment with
      // both ends at the activity loses both sets.
      if (pg->hsegs[i].src_actid == actid) pg->hsegs[i].labd &= static_cast<BYTE>(~kStartMarks);
      if (pg->hsegs[i].snk_actid == actid) pg->hsegs[i].labd &= static_cast<BYTE>(~kEndMarks);
    }
    // Vertical segments live in an array of their own and need the same treatment.
    for (int i = 0; pg->vsegs && i < pg->nvsegs; ++i) {
      if (pg->vsegs[i].src_actid == actid) pg->vsegs[i].labd &= static_cast<BYTE>(~kStartMarks);
      if (pg->vsegs[i].snk_actid == actid) pg->vsegs[i].labd &= static_cast<BYTE>(~kEndMarks);
    }
  }
  return true;
}

void CXVDiagramMgrDlg::OnDelete() {
  const int page = SelectedPage();
  // Context is refused here as well as by the disabled button, so the rule does not rest on the
  // button's state.
  if (!ValidPage(m_pModel, page) || m_nType == IDC_CONTEXT) return;
  // A declined question leaves the list and its selection as they were.
  if (!DeletePage(page)) return;
  // Activities are reset only after the page is gone, and the list is then rebuilt because the
  // deleted page's row is out of date.
  reset_unused_activities(m_pModel);
  ChooseType(m_nType);
}

const pm::platform::ui::MessageMap* CXVDiagramMgrDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The map is built once and links to the base map, which handles what is not listed here. The
  // range entry sends the type buttons to OnType with their id, so those ids must stay in one
  // unbroken run, the same one CheckRadioButton uses.
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_MODEL, CBN_SELCHANGE, &CXVDiagramMgrDlg::OnModelChange),
       OnControlEntry(IDC_LIST, LBN_SELCHANGE, &CXVDiagramMgrDlg::OnListChange),
       OnControlEntry(IDC_LIST, LBN_DBLCLK, &CXVDiagramMgrDlg::OnListDoubleClick),
       OnCommandRangeEntry(IDC_DECOMPOSITION, IDC_SCENARIO, &CXVDiagramMgrDlg::OnType),
       OnCommandEntry(IDC_GOTO, &CXVDiagramMgrDlg::OnGoTo),
       OnCommandEntry(IDC_DELETE, &CXVDiagramMgrDlg::OnDelete),
       OnCommandEntry(IDC_ORDER, &CXVDiagramMgrDlg::OnOrder)}};
  return &map;
}
