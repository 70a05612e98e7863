/*
 * Turns the activation of an arrow segment or label into one run of the arrow's property sheet. A
 * DoAction override notes the window and index, saves the editing globals, and follows segment to
 * link to net to arrow index, leaving the result in the m_n members. RunArrowSheet then builds the
 * wrapper and sheet on the stack, adds the heap pages when the arrow has a name, runs the sheet,
 * and afterwards drops the pages and writes the saved globals back. Labels take a longer way in,
 * since their segment must first be found from the net.
 */
#include "modelstudio/propframework/arrow_hit_handlers.h"

#include <cstdlib>

#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/propframework/core/current_workspace.h"
#include "modelstudio/propframework/hit_handlers.h"
#include "modelstudio/proppages/arrow_data_page.h"
#include "modelstudio/proppages/arrow_name_page.h"
#include "modelstudio/proppages/arrow_style_page.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

using pm::propframework::CurrentWorkspace;
using pm::propframework::DiagramWindow;

namespace {

constexpr UINT kDefinition = 503, kStatus = 505, kUnitOfWork = 508, kFont = 512, kUdpValues = 514,
               kColor = 515;
constexpr int kArrowTypeKeep = 240;
constexpr BYTE kLabelOnSegment = 0x01;  // the segment carries the net's label
constexpr BYTE kLaneSeparator = 0x60;   // both bits: a lane separator

// Null when there is no window or the window has no diagram.
_sCww* WorkspaceOf(DiagramWindow* window) {
  sDiagr* d = window ? window->GetDiagram() : nullptr;
  return d ? d->ww : nullptr;
}

// An index of -1 or past the table answers null, so m_nLink and m_nNet can hold -1 for "none" and
// still be passed here. The slot's inuse flag is left to the caller.
sNlink* LinkAt(sPage* p, int link) {
  return p && p->links && link >= 0 && link < p->linkslots ? &p->links[link] : nullptr;
}

sNet* NetRecord(sPage* p, int net) {
  return p && p->nets && net >= 0 && net < p->netslots ? &p->nets[net] : nullptr;
}

// True for an arrow slot in use with a non-empty name. It decides both whether the sheet opens
// with the named-arrow pages and whether the label counts as shown.
bool Named(const sModel* m, int icom) {
  return m && m->icoms && icom >= 0 && icom < m->icomslots && m->icoms[icom].inuse &&
         m->icoms[icom].name && m->icoms[icom].name[0];
}

void Drop(std::unique_ptr<CXVBasePropertyPage>& page) { page.reset(); }

}  // namespace

XVArrowHitHandler::XVArrowHitHandler() { SaveEditState(); }

// Defined here, where the page and handler classes that the header declares forward are complete:
// unique_ptr needs that to delete them.
XVArrowHitHandler::~XVArrowHitHandler() = default;

HWND XVArrowHitHandler::Hwnd() const {
  sDiagr* d = m_pWindow ? m_pWindow->GetDiagram() : nullptr;
  return d ? d->hwnd : nullptr;
}

sPage* XVArrowHitHandler::Page() const { return m_pWindow ? m_pWindow->GetPage() : nullptr; }
sModel* XVArrowHitHandler::Model() const { return m_pWindow ? m_pWindow->GetModel() : nullptr; }
int XVArrowHitHandler::Meth() const { return m_pWindow ? m_pWindow->GetDiagramKind() : 0; }

void XVArrowHitHandler::SaveEditState() {
  m_saved.renetid = g_renetid;
  m_saved.icomid = g_icomid;
  m_saved.chgscope = g_chgscope;
  m_saved.lklabel = g_lklabel;
  m_saved.arrtyp = g_arrtyp;
  m_saved.fontow1 = g_fontow1;
}

void XVArrowHitHandler::RestoreEditState() {
  g_renetid = m_saved.renetid;
  g_icomid = m_saved.icomid;
  g_chgscope = m_saved.chgscope;
  g_lklabel = m_saved.lklabel;
  if (m_saved.arrtyp != kArrowTypeKeep) g_arrtyp = static_cast<BYTE>(m_saved.arrtyp);
  g_fontow1 = m_saved.fontow1;
}

void XVArrowHitHandler::DoAction(int, int objectIndex, int, int, DiagramWindow* window) {
  m_nObject = objectIndex;
  m_pWindow = window;
}

// Replaces one coordinate of the button-down point so that it lies on the segment: a hit at (120,
// 83) on a segment with y 80 becomes (120, 80). On a bad index nothing is changed, and the caller
// gives up the activation.
bool XVArrowHitHandler::TakeHorizontalSegment(int seg) {
  sPage* p = Page();
  if (!p || !p->hsegs || seg < 0 || seg >= p->nhsegs) return false;
  m_nSegKind = 1;
  m_nSeg = seg;
  g_lbd_my = p->hsegs[seg].y;
  m_nLink = p->hsegs[seg].lnk;
  return true;
}

bool XVArrowHitHandler::TakeVerticalSegment(int seg) {
  sPage* p = Page();
  if (!p || !p->vsegs || seg < 0 || seg >= p->nvsegs) return false;
  m_nSegKind = 2;
  m_nSeg = seg;
  g_lbd_mx = p->vsegs[seg].x;
  m_nLink = p->vsegs[seg].lnk;
  return true;
}

// With a box at either end, an IDEF0 diagram suppresses the data page at once. Elsewhere the box
// must be an activity of kind 0, the other end must have no box, both connection values must be
// 5000 and the segment longer than 100: from y 200 to 350 qualifies, from 200 to 300 does not.
bool XVArrowHitHandler::SuppressDataOnVertical(int seg) const {
  sPage* p = Page();
  sModel* m = Model();
  if (!p || !p->vsegs || seg < 0 || seg >= p->nvsegs) return false;
  const sVseg& v = p->vsegs[seg];
  // The box the segment references: its sink end's, else its source end's.
  const int box = v.snk_actid >= 0 ? v.snk_actid : v.src_actid;
  // A segment that touches no box keeps its data page, whatever the diagram kind.
  if (box < 0) return false;
  if (Meth() == kMethIdef0) return true;
  const int other = v.snk_actid >= 0 ? v.src_actid : v.snk_actid;
  const bool activity =
      m && m->acts && box < m->actslots && m->acts[box].inuse && m->acts[box].kind == 0;
  return activity && other == -1 && v.src_conn == 5000 && v.snk_conn == 5000 &&
         std::abs(v.y2 - v.y1) > 100;
}

// Expects a kind of 1 or 2 and an index taken from the page's segment tables; neither is checked
// here. Page and net are.
void XVArrowHitHandler::MoveLabelOnto(int kind, int seg) {
  sPage* p = Page();
  sNet* net = NetRecord(p, m_nNet);
  if (!p || !net) return;
  const HWND hwnd = Hwnd();
  // Invalidates the label while the net still has its old position. The caller invalidates again
  // after the move, which covers the new one.
  pm::drawing::invalid_zag(hwnd, m_nNet);
  int x = 0, y = 0;
  if (kind == 1) {
    sHseg& h = p->hsegs[seg];
    h.labd |= kLabelOnSegment;
    x = (h.x1 + h.x2) / 2;
    y = h.y;
  } else {
    sVseg& v = p->vsegs[seg];
    v.labd |= kLabelOnSegment;
    x = v.x;
    y = (v.y1 + v.y2) / 2;
  }
  // The midpoint is computed in whole units first and then put on the grid: x1 100 and x2 205 give
  // 152 before snapping.
  snapgrid(WorkspaceOf(m_pWindow), &x, &y);
  net->zag_ax = x;
  net->zag_ay = y;
  // The low two bits name the kind of segment under the label and the others are kept: 0x86 with
  // kind 1 becomes 0x85. The label handler's DoAction reads these bits back to choose its hit
  // test.
  net->labflags = static_cast<BYTE>((net->labflags & ~0x03) | kind);
  m_nSegKind = kind;
  m_nSeg = seg;
  m_nLink = kind == 1 ? p->hsegs[seg].lnk : p->vsegs[seg].lnk;
  m_bLabelMoved = TRUE;
}

void XVArrowHitHandler::AddNamedArrowPages() {
  // Works only while RunArrowSheet has a sheet in m_pSheet, and once per run. A second call would
  // replace pages the sheet already holds pointers to.
  if (m_bNamedPagesAdded || !m_pSheet || !m_pWindow) return;
  m_bNamedPagesAdded = true;
  using pm::proppages::MakePage;
  m_pUdpHandler = std::make_unique<XVArrowUdpEventHandler>(m_nIcom);
  m_pUdpPage = MakePage(kUdpValues, 0);
  m_pDefinitionPage = MakePage(kDefinition, 0);
  m_pStatusPage = MakePage(kStatus, 16109);
  // The data page is constructed on this model object, so the model is made first and is released
  // after the page in RunArrowSheet.
  m_pModel = std::make_unique<XVModel>(Model());
  m_pDataPage = std::make_unique<CXVArrowDataPropPage>(*m_pModel);
  m_pFontPage = MakePage(kFont, 16125, 11043);
  m_pColorPage = MakePage(kColor, 16126);
  m_pSheet->AddObjectPage(m_pDefinitionPage.get());
  m_pSheet->AddObjectPage(m_pStatusPage.get());
  m_pSheet->AddObjectPage(m_pFontPage.get());
  m_pSheet->AddObjectPage(m_pColorPage.get());
  m_pSheet->AddObjectPage(m_pUdpPage.get());
  // A suppressed data page is still created; it is just not handed to the sheet.
  if (!m_bSuppressData) m_pSheet->AddObjectPage(m_pDataPage.get());
  const int meth = Meth();
  if (meth == kMethIdef3 || meth == kMethSwimLane || pm::propframework::DisplayUowSetting()) {
    m_pUowPage = MakePage(kUnitOfWork, 0);
    m_pSheet->AddObjectPage(m_pUowPage.get());
  }
}

XVBaseUdpEventHandler* XVArrowHitHandler::GetArrowUdpEventHandler() { return m_pUdpHandler.get(); }

// Serves both segment and label activations. The caller must have set m_nIcom, m_nSegKind and
// m_nSeg and called SaveEditState, because the hit record and the final restore use them.
void XVArrowHitHandler::RunArrowSheet(bool suppressData, int startPage) {
  m_bSuppressData = suppressData ? TRUE : FALSE;
  sModel* m = Model();
  const bool full = Named(m, m_nIcom);
  m_nNameCopy = m_nIcom;
  {
    // The block's locals go in reverse order at its end: the sheet first, then the two pages, then
    // the wrapper that the sheet was given by address.
    pm::propframework::ArrowSegmentHit hit;
    hit.icom = m_nIcom;
    hit.kind = m_nSegKind;
    hit.seg = m_nSeg;
    hit.chgscope = m_saved.chgscope;
    XVArrowWrapper wrapper(this, 14188, m_pWindow, m, hit);
    CXVArrowNamePropPage name;
    name.SetLabelText(pm::uiresources::kStrArrowName2);
    CXVArrowStylePropPage style;
    CXVPropertySheet sheet(&wrapper, 14127, 34000, dynamic_cast<CWnd*>(m_pWindow), 0);
    sheet.AddObjectPage(&name);
    sheet.AddObjectPage(&style);
    // Set before the named pages are added, since AddNamedArrowPages returns at once without a
    // sheet, and cleared as soon as the run ends, because the sheet lives on this stack.
    m_pSheet = &sheet;
    m_bNamedPagesAdded = false;
    if (full) AddNamedArrowPages();
    pm::propframework::RunHandlerSheet(sheet, static_cast<UINT>(startPage));
    m_pSheet = nullptr;
    // The sheet goes before the pages it shows.
  }
  m_pUdpPage.reset();
  Drop(m_pDefinitionPage);
  Drop(m_pStatusPage);
  // Must come before m_pModel goes, as the page was built on that model.
  Drop(m_pDataPage);
  m_pModel.reset();
  Drop(m_pFontPage);
  Drop(m_pColorPage);
  Drop(m_pUowPage);
  m_pUdpHandler.reset();
  m_bNamedPagesAdded = false;
  // Last, so that the globals are written after the sheet and its pages are gone.
  RestoreEditState();
}

void XVArrowHitHandler::ActivateSegment(int kind, int startPage, int seg, int x, int y,
                                        DiagramWindow* window) {
  // The qualified call matters: a plain DoAction would reach the derived override, which calls
  // ActivateSegment again without end.
  XVArrowHitHandler::DoAction(startPage, seg, x, y, window);
  sPage* p = Page();
  if (!Model() || !p) return;
  // Lives until the function returns, so the sheet runs under it too.
  CurrentWorkspace current(WorkspaceOf(window));
  SaveEditState();
  pm::drawing::unhilite_nets(Hwnd(), -1, 1);
  // Both coordinates are set to the hit point first; taking the segment then overwrites one of
  // them.
  g_lbd_mx = x;
  g_lbd_my = y;
  if (!(kind == 1 ? TakeHorizontalSegment(seg) : TakeVerticalSegment(seg))) return;
  // A missing link or net leaves -1 in m_nNet and m_nIcom. The sheet still opens, but with the
  // name and style pages alone, as Named refuses -1.
  sNlink* link = LinkAt(p, m_nLink);
  m_nNet = link ? link->net : -1;
  sNet* net = NetRecord(p, m_nNet);
  m_nIcom = net ? net->icom : -1;
  m_bLabeled = link && link_labeled(m_nLink) ? TRUE : FALSE;
  pm::drawing::invalid_zag(Hwnd(), m_nNet);
  m_nOldLabelShown = m_nLabelShown;
  m_nLabelShown = Named(Model(), m_nIcom) && m_bLabeled ? TRUE : FALSE;
  RunArrowSheet(kind == 2 && SuppressDataOnVertical(seg), startPage);
}

void XVHorizontalSegArrowHitHandler::DoAction(int startPage, int seg, int x, int y,
                                              DiagramWindow* window) {
  ActivateSegment(1, startPage, seg, x, y, window);
}

void XVVerticalSegArrowHitHandler::DoAction(int startPage, int seg, int x, int y,
                                            DiagramWindow* window) {
  ActivateSegment(2, startPage, seg, x, y, window);
}

// Finds the label's segment in up to three rounds: the place the net records, then a segment
// flagged as carrying the label, then the net's first segment. Within the last two, horizontal
// segments are tried before vertical ones.
void XVLabelArrowHitHandler::DoAction(int startPage, int netIndex, int x, int y,
                                      DiagramWindow* window) {
  XVArrowHitHandler::DoAction(startPage, netIndex, x, y, window);
  sPage* p = Page();
  if (!Model() || !p) return;
  sNet* net = NetRecord(p, netIndex);
  if (!net) return;
  CurrentWorkspace current(WorkspaceOf(window));
  SaveEditState();
  m_bLabeled = TRUE;
  m_bLabelMoved = FALSE;
  m_nNet = netIndex;
  m_nIcom = net->icom;
  // Guards against segments of other arrows, which may lie at the same point as the label.
  auto ofNet = [&](int link) {
    const sNlink* l = LinkAt(p, link);
    return l && l->inuse && l->net == netIndex;
  };
  // While kind is 0 no segment has been found; the loops stop, and the later rounds are skipped,
  // once it is set.
  int kind = 0, seg = -1;
  int hitKind = kHitNone;
  switch (net->labflags & 0x03) {
    case 1:
      seg = get_hit(0, net->zag_ax, net->zag_ay, 0, 1, 0, 0, 0, 0, &hitKind, nullptr);
      if (hitKind == kHitHseg && seg >= 0 && ofNet(p->hsegs[seg].lnk)) kind = 1;
      break;
    case 2:
      seg = get_hit(0, net->zag_ax, net->zag_ay, 0, 0, 1, 0, 0, 0, &hitKind, nullptr);
      if (hitKind == kHitVseg && seg >= 0 && ofNet(p->vsegs[seg].lnk)) kind = 2;
      break;
    default:
      if (IsSwimLaneLabel(*p, *net)) {
        // Runs from the last segment down, so the separator with the highest index wins. Both lane
        // bits must be set: a labd of 0x20 does not match.
        for (int i = p->nhsegs - 1; i >= 0 && kind == 0; --i)
          if (ofNet(p->hsegs[i].lnk) && (p->hsegs[i].labd & kLaneSeparator) == kLaneSeparator) {
            kind = 1;
            seg = i;
          }
      }
      break;
  }
  if (kind == 0) {
    for (int i = 0; i < p->nhsegs && kind == 0; ++i)
      if (ofNet(p->hsegs[i].lnk) && (p->hsegs[i].labd & kLabelOnSegment)) {
        kind = 1;
        seg = i;
      }
    for (int i = 0; i < p->nvsegs && kind == 0; ++i)
      if (ofNet(p->vsegs[i].lnk) && (p->vsegs[i].labd & kLabelOnSegment)) {
        kind = 2;
        seg = i;
      }
  }
  if (kind == 0) {
    for (int i = 0; i < p->nhsegs && kind == 0; ++i)
      if (ofNet(p->hsegs[i].lnk)) {
        kind = 1;
        seg = i;
      }
    for (int i = 0; i < p->nvsegs && kind == 0; ++i)
      if (ofNet(p->vsegs[i].lnk)) {
        kind = 2;
        seg = i;
      }
    // A net without segments on the page opens no sheet.
    if (kind == 0) return;
    MoveLabelOnto(kind, seg);
  }
  const bool ok = kind == 1 ? TakeHorizontalSegment(seg) : TakeVerticalSegment(seg);
  if (!ok) return;
  pm::drawing::invalid_zag(Hwnd(), m_nNet);
  m_nOldLabelShown = m_nLabelShown;
  // No test of m_bLabeled as in ActivateSegment: it was set to TRUE above.
  m_nLabelShown = Named(Model(), m_nIcom) ? TRUE : FALSE;
  RunArrowSheet(kind == 2 && SuppressDataOnVertical(seg), startPage);
}
