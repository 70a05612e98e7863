/*
 * Lets the user tie one end of an arrow segment to another diagram and marks the segment and its
 * link as an off-page reference. Opening the dialog finds the segment's net and fills the diagram
 * list through a replaceable host; OK and Go share one routine that applies the choice, and Go
 * then also shows the target diagram. The dialog works on globals set outside it, above all
 * g_editend for the end being edited, and leaves the arrow's name index in g_icomid between
 * opening and applying.
 */
#include "modelstudio/arrows/offpage_ref_dlg.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace pm::arrows {
namespace {

NoDictionaryOffPageRefs g_noDictionary;
OffPageRefHost* g_refs = &g_noDictionary;

}  // namespace

// The default list: every diagram in use in index order.
int ListDiagramsInOrder(HWND dialog, int id, sModel* model, int, int, int) {
  CWnd* owner = CWnd::FromHandle(dialog);
  auto* combo = dynamic_cast<CComboBox*>(owner ? owner->GetDlgItem(id) : nullptr);
  // -1 tells a missing list or model apart from 0, a model without diagrams in use.
  if (combo == nullptr || model == nullptr || model->dgrs == nullptr) return -1;
  combo->ResetContent();
  int count = 0;
  for (int i = 0; i < model->dgrslots; ++i) {
    if (!DiagSlotInUse(model->dgrs[i])) continue;
    char* name = mk_dgr_name(&model->dgrs[i]);
    const int item = combo->AddString(name ? name : "");
    // The name is heap memory handed to this caller; it is freed once the combo box has its own
    // copy.
    farzfree(name);
    // The item carries the diagram's index because unused slots are skipped: with slots 0 and 2 in
    // use, item 1 stands for diagram 2.
    combo->SetItemData(item, static_cast<DWORD_PTR>(i));
    ++count;
  }
  return count;
}

int NoDictionaryOffPageRefs::fillDgrListbox(HWND dialog, int id, sModel* model, int filter,
                                            int includeFeo, int combo) {
  return ListDiagramsInOrder(dialog, id, model, filter, includeFeo, combo);
}
void SetOffPageRefHost(OffPageRefHost* host) { g_refs = host ? host : &g_noDictionary; }
OffPageRefHost& CurrentOffPageRefHost() { return *g_refs; }

INT_PTR RunOffPageRefDlg(_sCww* workspace, int segment, int horizontal, HWND parent) {
  OffPageRefDlg dialog(workspace, segment, horizontal, CWnd::FromHandle(parent));
  const pm::platform::HelpId help = g_helpid;
  // The help id is global, so the caller's value is saved and put back when the modal loop ends.
  g_helpid = pm::uiresources::kHelpOffPageReference;
  const INT_PTR result = dialog.DoModal();
  g_helpid = help;
  return result;
}

}  // namespace pm::arrows

namespace {

constexpr BYTE kLabelSegment = 0x01;
constexpr BYTE kFirstEndReference = 0x26, kSecondEndReference = 0x58;
constexpr BYTE kOffPageKind = 1;
// The destination sides: an output, or input, control and mechanism.
constexpr int kOutput = 5;
// Indexed by the radio button's position: the second button, m_nBorder 1, gives side 4.
constexpr int kBorderSides[] = {3, 4, 6};

}  // namespace

OffPageRefDlg::OffPageRefDlg(_sCww* workspace, int segment, int horizontal, CWnd* parent)
    : CXVBaseDialog(IDD, parent),
      m_pWorkspace(workspace),
      m_pModel(workspace ? workspace->model : nullptr),
      m_nSegment(segment),
      m_nHorizontal(horizontal) {}

const pm::platform::ui::MessageMap* OffPageRefDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_GO, &OffPageRefDlg::OnGo)}};
  return &map;
}

void OffPageRefDlg::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Radio(dx, IDC_INPUT, m_nBorder);
}

// Looked up afresh on each call instead of being kept, with the index checked against the model's
// slot count. The other helpers build on its null result.
sDiagr* OffPageRefDlg::Current() const {
  if (!m_pWorkspace || !m_pModel || !m_pWorkspace->dgrs) return nullptr;
  const int i = m_pWorkspace->dgrid;
  if (i < 0 || i >= m_pModel->dgrslots) return nullptr;
  sDiagr* d = &m_pWorkspace->dgrs[i];
  return d->page ? d : nullptr;
}

// Points into the page's own segment array, so writing through it changes the diagram. Null means
// the index does not fit the array of the chosen direction.
BYTE* OffPageRefDlg::SegmentFlags() const {
  const sDiagr* d = Current();
  sPage* p = d ? d->page : nullptr;
  if (!p || m_nSegment < 0) return nullptr;
  if (m_nHorizontal)
    return p->hsegs && m_nSegment < p->nhsegs ? &p->hsegs[m_nSegment].labd : nullptr;
  return p->vsegs && m_nSegment < p->nvsegs ? &p->vsegs[m_nSegment].labd : nullptr;
}

int OffPageRefDlg::SegmentLink() const {
  const sDiagr* d = Current();
  const sPage* p = d ? d->page : nullptr;
  // Also proves that the page exists and the segment index is in range, which the next line relies
  // on.
  if (!SegmentFlags()) return -1;
  const int l = m_nHorizontal ? p->hsegs[m_nSegment].lnk : p->vsegs[m_nSegment].lnk;
  return p->links && l >= 0 && l < p->linkslots ? l : -1;
}

void OffPageRefDlg::InvalidateSegment() const {
  const sDiagr* d = Current();
  if (!d) return;
  if (m_nHorizontal)
    pm::drawing::invalid_hseg(d->hwnd, m_nSegment);
  else
    pm::drawing::invalid_vseg(d->hwnd, m_nSegment);
}

BOOL OffPageRefDlg::OnInitDialog() {
  // Without a workspace, its model, a usable segment and a diagram with a
  // page the dialog closes as cancelled before it shows.
  if (!Current() || SegmentLink() < 0) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CXVBaseDialog::OnInitDialog();
  InvalidateSegment();
  const sDiagr* d = Current();
  const sPage* p = d->page;
  const int net = p->links[SegmentLink()].net;
  // -1 stands for an arrow without a name; applying then creates one.
  g_icomid = p->nets && net >= 0 && net < p->netslots ? p->nets[net].icom : -1;
  const bool feo = d->sub != 0;
  // The border side is asked for only when the second end is edited on a diagram whose sub is 0.
  // The loop needs the control ids from the group to the last button to be consecutive.
  if (g_editend == 0 || feo) {
    for (int id = IDC_BORDER_GROUP; id <= IDC_MECHANISM; ++id)
      if (CWnd* c = GetDlgItem(id)) c->ShowWindow(SW_HIDE);
  }
  if (g_editend != 0) CheckRadioButton(IDC_INPUT, IDC_MECHANISM, IDC_INPUT);
  pm::arrows::CurrentOffPageRefHost().fillDgrListbox(GetSafeHwnd(), IDC_DIAGRAM, m_pModel, -4,
                                                     feo ? 1 : 0, 1);
  // With an empty list no item gets selected, and OK or Go then closes the dialog as cancelled.
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DIAGRAM))) combo->SetCurSel(0);
  // FALSE keeps the dialog manager from setting the default focus.
  return FALSE;
}

void OffPageRefDlg::OnOK() { apply_offpage_ref(0); }
void OffPageRefDlg::OnGo() { apply_offpage_ref(1); }

void OffPageRefDlg::apply_offpage_ref(int go) {
  if (!UpdateData(TRUE)) return;
  // The first end always counts as an output. Otherwise the radio button decides, and with none
  // checked the first side, 3, is used.
  const int side = g_editend == 0                     ? kOutput
                   : m_nBorder >= 0 && m_nBorder <= 2 ? kBorderSides[m_nBorder]
                                                      : kBorderSides[0];
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DIAGRAM));
  const int sel = combo ? combo->GetCurSel() : -1;
  sDiagr* d = Current();
  const int link = SegmentLink();
  const int target = sel >= 0 ? static_cast<int>(combo->GetItemData(sel)) : -1;
  if (sel < 0 || !d || link < 0 || target < 0 || target >= m_pModel->dgrslots) {
    EndDialog(IDCANCEL);
    return;
  }
  sPage* p = d->page;
  sNlink& l = p->links[link];
  const sDiagr& t = m_pModel->dgrs[target];
  // set_arrtyp_from_link is called for its effect on this global, so both later ways out put the
  // old value back.
  const BYTE savedArrtyp = g_arrtyp;
  set_arrtyp_from_link(&l);
  if (g_icomid == -1) {
    // The arrow gets a name of its own, carried by this segment.
    const int icom = new_icom(m_pModel);
    if (icom >= 0 && p->nets && l.net >= 0 && l.net < p->netslots) {
      p->nets[l.net].icom = icom;
      g_icomid = icom;
      m_pModel->icoms[icom].name = CopyStr(LoadMsgStr1d(pm::uiresources::kStrUnnamedArrow, icom));
      *SegmentFlags() |= kLabelSegment;
      int x = 0, y = 0;
      if (m_nHorizontal) {
        // The label goes to the middle of the segment: from x 100 to 200 it lands at 150, before
        // snapping to the grid.
        const sHseg& s = p->hsegs[m_nSegment];
        x = (s.x1 + s.x2) / 2, y = s.y;
      } else {
        const sVseg& s = p->vsegs[m_nSegment];
        x = s.x, y = (s.y1 + s.y2) / 2;
      }
      snapgrid(m_pWorkspace, &x, &y);
      // The position travels in these globals; the call below is passed only the window and the
      // net, so they must be set first.
      g_lbd_mx = x;
      g_lbd_my = y;
      set_icom_txtorg(d->hwnd, l.net);
    }
  } else {
    // Asked only for an arrow that already had a name, as a newly made one cannot be referenced
    // yet. Nothing on the page has been changed at this point, so the dialog can stay open.
    if (pm::arrows::CurrentOffPageRefHost().hasOffpageRef(p, t.actid, g_icomid, g_editend)) {
      AfxMessageBox(LoadMsgStr(pm::uiresources::kStrOffPageReferenceAlready),
                    MB_OK | MB_ICONEXCLAMATION);
      g_arrtyp = savedArrtyp;
      return;  // another diagram may be chosen
    }
  }
  float ratio = 0;
  // The segment's position as a fraction of the border extent, so the stub can be placed on a page
  // of another size: y 123 with a border of 615 gives 0.2. The cast avoids integer division, and a
  // zero extent gives 0.
  if (m_nHorizontal)
    ratio = g_yborder != 0 ? static_cast<float>(p->hsegs[m_nSegment].y) / g_yborder : 0.0f;
  else
    ratio = g_xborder != 0 ? static_cast<float>(p->vsegs[m_nSegment].x) / g_xborder : 0.0f;
  *SegmentFlags() |= g_editend == 0 ? kFirstEndReference : kSecondEndReference;
  // Replaces only the two low bits and keeps the rest: 0x07 becomes 0x05.
  l.lkflags = static_cast<BYTE>((l.lkflags & ~0x03) | kOffPageKind);
  // The reference stores the target's activity id, not its diagram index; the duplicate check
  // above asks by the same id.
  l.labref = t.actid;
  InvalidateSegment();
  // Paints at once, before the dialog closes or another window comes to the front.
  if (d->hwnd) ::UpdateWindow(d->hwnd);
  const int current = m_pWorkspace->dgrid;
  // Diagrams with a non-zero sub get the mark on the segment but no stub on the target.
  if (d->sub == 0) {
    pm::arrows::CurrentOffPageRefHost().addOffpageBorderStub(m_pModel, target, current, side, ratio,
                                                             g_icomid);
  }
  dirty_cdgr();
  g_arrtyp = savedArrtyp;
  if (go) {
    const sDiagr& dest = m_pModel->dgrs[target];
    // A diagram that already has a window is brought forward instead of being opened again.
    if (dest.hwnd != nullptr) {
      pm::diagramwin::CurrentPageWindowHost().activateWindow(dest.hwnd);
    } else {
      pm::shell::CurrentDiagramOpenHost().openDiagramWindow(m_pModel, target);
    }
  }
  EndDialog(IDOK);
}
