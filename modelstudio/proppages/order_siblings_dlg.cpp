/*
 * Lists the IDEF3 diagrams that share one activity id and reorders them by exchanging their slots
 * in the model's diagram table. Moves take effect in the table at once, so a snapshot taken when
 * the dialog opens is what lets Cancel undo them, while OK merely drops it. List entries carry
 * their slot number as item data, and the list is rebuilt from the table after a move.
 */
#include "modelstudio/proppages/order_siblings_dlg.h"

#include "platform/core/services.h"

#include "modelstudio/dictionaries/core/scenario_order.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"

namespace {

using Dlg = CXVOrderSiblingsDlg;
const XVHelpTopic kTopics[] = {{Dlg::IDC_UP, Dlg::IDC_UP},
                               {Dlg::IDC_DOWN, Dlg::IDC_DOWN},
                               {Dlg::IDC_LIST, Dlg::IDC_LIST},
                               {Dlg::IDC_BODY, Dlg::IDC_BODY},
                               {IDOK, Dlg::IDD},
                               {IDCANCEL, Dlg::IDD},
                               {0, 0}};

// The name comes in a buffer that must be released here, so it is copied into the string first; a
// null name gives an empty string.
std::string DisplayName(sModel* model, int page) {
  char* name = mk_dgr_display_name(model, page);
  std::string s = name ? name : "";
  farzfree(name);
  return s;
}

bool ValidPage(const sModel* m, int page) {
  return m && m->dgrs && page >= 0 && page < m->dgrslots;
}

}  // namespace

CXVOrderSiblingsDlg::CXVOrderSiblingsDlg(CWnd* parent, sModel* model, _sCww*, int page)
    : CXVBaseDialog(IDD, parent, kTopics), m_pModel(model), m_nPage(page) {}

CXVOrderSiblingsDlg::~CXVOrderSiblingsDlg() = default;

bool CXVOrderSiblingsDlg::IsSiblingCandidate(const sModel* m, int page) {
  if (!ValidPage(m, page)) return false;
  const sDiagr& d = m->dgrs[page];
  return DiagSlotInUse(d) && (d.kind == kDiagContext || d.kind == kDiagDecomposition) &&
         d.meth == kMethIdef3;
}

int CXVOrderSiblingsDlg::ModelBodyDiagram(const sModel* m, int page) {
  if (!ValidPage(m, page)) return -1;
  const sDiagr& d = m->dgrs[page];
  if (d.kind == kDiagContext && d.sub == 0) return get_context_dgrid(m);
  // A negative activity id names no activity, so there is no decomposition to look up.
  if (d.actid < 0) return -1;
  return tc_get_dgr_of_actid(m, d.actid);
}

BOOL CXVOrderSiblingsDlg::OnInitDialog() {
  m_up.AutoLoad(IDC_UP, this);
  m_down.AutoLoad(IDC_DOWN, this);
  CXVBaseDialog::OnInitDialog();
  // Has to come before the first move, or Cancel would bring back an order that was already
  // changed.
  snapshot_dgr_table(m_pModel, kSnapshotTake);
  ShowModelBody();
  FillList(m_nPage);
  return TRUE;
}

void CXVOrderSiblingsDlg::ShowModelBody() {
  const int body = ModelBodyDiagram(m_pModel, m_nPage);
  SetDlgItemText(IDC_BODY, body >= 0 ? DisplayName(m_pModel, body).c_str() : "");
}

// Selects the entry of slot selectPage, or the first entry when that slot is not listed. If the
// dialog's own page is no candidate, the list stays empty and m_nChosen stays -1.
void CXVOrderSiblingsDlg::FillList(int selectPage) {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
  if (!list) return;
  list->ResetContent();
  m_nChosen = -1;
  if (!IsSiblingCandidate(m_pModel, m_nPage)) return;
  const int actid = m_pModel->dgrs[m_nPage].actid;
  int select = 0;
  for (int i = 0; i < m_pModel->dgrslots; ++i) {
    if (!IsSiblingCandidate(m_pModel, i) || m_pModel->dgrs[i].actid != actid) continue;
    const int at = list->AddString(DisplayName(m_pModel, i).c_str());
    if (at < 0) continue;
    // Positions and slots differ because unrelated slots are skipped: siblings in slots 3, 7 and 9
    // are only three entries, so Move reads the slot from here.
    list->SetItemData(at, static_cast<DWORD_PTR>(i));
    if (i == selectPage) select = at;
  }
  if (list->GetCount() > 0) {
    list->SetCurSel(select);
    m_nChosen = select;
  }
}

// With siblings in slots 3, 7 and 9 and slot 7 selected, a step of 1 gives a = 7 and b = 9. The
// two are exchanged and slot 9 is selected, so repeated clicks carry the same diagram along.
void CXVOrderSiblingsDlg::Move(int step) {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(IDC_LIST));
  if (!list) return;
  m_nChosen = list->GetCurSel();
  m_nTarget = m_nChosen + step;
  // The first test is needed for a step down without a selection: -1 + 1 is 0, which would pass as
  // a valid target.
  if (m_nChosen < 0 || m_nTarget < 0 || m_nTarget >= list->GetCount()) return;
  const int a = static_cast<int>(list->GetItemData(m_nChosen));
  const int b = static_cast<int>(list->GetItemData(m_nTarget));
  swap_scenario_diagrams(m_pModel, a, b);
  nonfeo_win_title(m_pModel, a);
  nonfeo_win_title(m_pModel, b);
  // The moved diagram now sits in b's slot; the page opened for followed it
  // when it was one of the two.
  if (m_nPage == a)
    m_nPage = b;
  else if (m_nPage == b)
    m_nPage = a;
  FillList(b);
  ShowModelBody();
}

void CXVOrderSiblingsDlg::OnUp() { Move(-1); }
void CXVOrderSiblingsDlg::OnDown() { Move(1); }

void CXVOrderSiblingsDlg::OnOK() {
  // The table already has the new order, so only the snapshot has to go.
  snapshot_dgr_table(m_pModel, kSnapshotDiscard);
  CXVBaseDialog::OnOK();
}

void CXVOrderSiblingsDlg::OnCancel() {
  snapshot_dgr_table(m_pModel, kSnapshotRestore);
  CXVBaseDialog::OnCancel();
}

const pm::platform::ui::MessageMap* CXVOrderSiblingsDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_UP, &CXVOrderSiblingsDlg::OnUp),
                               OnCommandEntry(IDC_DOWN, &CXVOrderSiblingsDlg::OnDown)}};
  return &map;
}
