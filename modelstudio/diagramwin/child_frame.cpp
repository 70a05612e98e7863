/*
 * Runs the MDI child window of one diagram: it binds a workspace to a diagram entry of the model,
 * paints it, scrolls and zooms it, and releases the binding on closing. The view inside the frame
 * receives paint, mouse and window messages and hands them to the frame, which holds the state.
 * Creation takes its orders from library globals such as g_loadflg, g_copyidx and gp_cm, so
 * callers set these first. The frame has its own workspace pointer, while g_cww and gp_cww name
 * the current one; activation cleans up the previous window before switching them. A workspace
 * belongs either to the frame or to a diagram entry, and closing detaches it before the window is
 * destroyed.
 */
#include "modelstudio/diagramwin/child_frame.h"

#include <QColor>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/new_diagram.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/border_icoms.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/drawing/core/diagram_painting.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/propframework/core/methodology_registry.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/zoom_dialog.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/window_class.h"
#include "platform/core/window_scroll.h"
#include "platform/core/window_services.h"
#include "platform/qt/qt_window_scroll.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/object_kinds.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace pm::diagramwin {
namespace {
DefaultDiagramWindowHost g_defaultWindowHost;
// Never null, because setting a null host brings back the default. The pointer is not owned, so a
// host must outlive its installation.
DiagramWindowHost* g_windowHost = &g_defaultWindowHost;
}  // namespace
void SetDiagramWindowHost(DiagramWindowHost* host) {
  g_windowHost = host ? host : &g_defaultWindowHost;
}
DiagramWindowHost& CurrentDiagramWindowHost() { return *g_windowHost; }
}  // namespace pm::diagramwin

namespace {

// Raised at the end of a successful OnCreateDiagram and lowered in OnClose.
int g_openWindows = 0;
// One flag for each window kind from 0 to 2, since the background brush belongs to the window
// class and not to a single window.
bool g_bkBrushSet[3] = {false, false, false};
// Set when the pointer is over the frame's own parts and cleared by the next cursor message from
// the client area.
bool g_leftClient = false;
constexpr int kMaxWindows = 128;
constexpr int kZoomCursorSlot = 4;  // cursor 304 among the application's tool cursors

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

// Serves as the test for whether a workspace is bound to a diagram. A new workspace has dgrid -1
// and gives null here, as does an index beyond the model's slots.
sDiagr* EntryOf(const _sCww* ww) {
  if (ww == nullptr || ww->dgrs == nullptr || ww->model == nullptr) return nullptr;
  if (ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots) return nullptr;
  return &ww->dgrs[ww->dgrid];
}

// Tools that can leave XOR feedback on the screen while g_digcnt is above 0; painting and the
// middle button both ask this before they touch the feedback.
bool IsPaintTool(pm::uiresources::CommandId tool) {
  return tool == kToolArrow || tool == kToolPointer || tool == kToolTunnel ||
         tool == kToolOffPage || tool == kToolText;
}

// Scroll ranges of the workspace's page into the library's globals.
void ComputeRanges(const _sCww* ww) {
  // Without a page the globals keep the ranges of whichever workspace was computed last, so
  // callers check for the page before using them.
  if (ww == nullptr || ww->page == nullptr) return;
  const auto h = pm::diagramwin::HorizontalScrollRange(*ww->page, ww->fsclden);
  const auto v = pm::diagramwin::VerticalScrollRange(*ww->page, ww->fsclden);
  g_hscrollmin = h.minimum, g_hscrollmax = h.maximum;
  g_vscrollmin = v.minimum, g_vscrollmax = v.maximum;
}

// A fresh workspace on a page: fitted to the border, below the header,
// its scroll ranges into the globals.
void FitFresh(_sCww* ww) {
  sPage* page = ww->page;
  page->zoom = pm::diagramwin::ZoomToBorderPercent(*page);
  ww->dispoff[0] = ww->dispoff[1] = 0;
  // The scale comes before the header offset and the ranges, because both are worked out from
  // ww->fsclden.
  set_scl(ww, page->zoom);
  ww->zoom = page->zoom;
  ww->dispoff[1] = pm::diagramwin::BelowHeader(ww->dispoff[1], *page, ww->fsclden);
  ComputeRanges(ww);
}

}  // namespace

// --- CArdel2View ----------------------------------------------------------------

CChildFrame* CArdel2View::Frame() const { return dynamic_cast<CChildFrame*>(GetParentFrame()); }

// The plain view painting covers the case where the parent is not a diagram frame.
void CArdel2View::OnPaint() {
  if (CChildFrame* frame = Frame()) {
    frame->Paint();
  } else {
    CView::OnPaint();
  }
}

const pm::platform::ui::MessageMap* CArdel2View::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once and shared by every view. It is chained to CView's map, so messages not listed here
  // are still found there.
  static const MessageMap map{
      CView::GetMessageMap(),
      {OnMessageEntry(WM_SETCURSOR, &CArdel2View::OnSetCursorMessage),
       OnMessageEntry(WM_MBUTTONDOWN, &CArdel2View::OnMButtonDownMessage),
       OnMessageEntry(WM_LBUTTONDOWN, &CArdel2View::OnLButtonDownMessage),
       OnMessageEntry(WM_MOUSEMOVE, &CArdel2View::OnMouseMoveMessage),
       OnMessageEntry(WM_LBUTTONUP, &CArdel2View::OnLButtonUpMessage),
       OnMessageEntry(WM_RBUTTONDOWN, &CArdel2View::OnRButtonDownMessage),
       OnMessageEntry(WM_LBUTTONDBLCLK, &CArdel2View::OnLButtonDblClkMessage)}};
  return &map;
}

LRESULT CArdel2View::OnSetCursorMessage(WPARAM, LPARAM lParam) {
  CChildFrame* frame = Frame();
  return frame ? frame->OnSetCursor(LOWORD(lParam) == HTCLIENT) : FALSE;
}

LRESULT CArdel2View::OnMButtonDownMessage(WPARAM, LPARAM lParam) {
  if (CChildFrame* frame = Frame()) {
    // The words are read as signed shorts because a position can lie left of or above the client
    // area: 0xFFFB must give -5, not 65531.
    frame->OnMButtonDown(
        POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
  }
  return 0;
}

// Diagram entries store the view's handle, so messages meant for the diagram window arrive here.
// Title, closing, detaching, commands and scrolling belong to the frame and are passed on; the
// rest stays with the view.
LRESULT CArdel2View::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CChildFrame* frame = Frame();
  if (frame != nullptr) {
    switch (message) {
      case WM_SETTEXT:
        frame->SetWindowText(reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
      case WM_DIAGRAM_DETACH:
      case WM_CLOSE:
      case WM_COMMAND:
      case WM_HSCROLL_MSG:
      case WM_VSCROLL:
        return frame->SendMessage(message, wParam, lParam);
      default:
        break;
    }
  }
  return CView::WindowProc(message, wParam, lParam);
}

// --- CChildFrame: state ---------------------------------------------------------

CChildFrame::CChildFrame() = default;

// Frees the workspace only while no diagram entry has taken it over. The two globals are cleared
// first if they point to it, so that neither is left with a freed address.
CChildFrame::~CChildFrame() {
  if (m_ownsWorkspace && m_pWorkspace != nullptr) {
    if (g_cww == m_pWorkspace) g_cww = nullptr;
    if (gp_cww == m_pWorkspace) gp_cww = nullptr;
    farzfree(m_pWorkspace);
  }
}

int CChildFrame::OpenWindowCount() { return g_openWindows; }
bool CChildFrame::BackgroundBrushSet(int kind) {
  return kind >= 0 && kind < 3 && g_bkBrushSet[kind];
}
void CChildFrame::ResetClassState() {
  g_openWindows = 0;
  std::fill(std::begin(g_bkBrushSet), std::end(g_bkBrushSet), false);
  g_leftClient = false;
}

sModel* CChildFrame::GetModel() const { return m_pWorkspace ? m_pWorkspace->model : nullptr; }
sDiagr* CChildFrame::GetDiagram() const { return EntryOf(m_pWorkspace); }
sPage* CChildFrame::GetPage() const { return m_pWorkspace ? m_pWorkspace->page : nullptr; }
int CChildFrame::GetDiagramKind() const {
  const sDiagr* d = GetDiagram();
  return d ? d->meth : 0;
}
// Checks the index against the slot count but not whether the slot is in use; callers that need a
// live box test inuse themselves.
sDab* CChildFrame::GetDab(int index) const {
  sPage* p = GetPage();
  return p && p->dabs && index >= 0 && index < p->dabslots ? &p->dabs[index] : nullptr;
}
sTxt* CChildFrame::GetText(int index) const {
  sPage* p = GetPage();
  return p && p->notes && index >= 0 && index < p->noteslots ? &p->notes[index] : nullptr;
}
sNet* CChildFrame::GetLabel(int index) const {
  sPage* p = GetPage();
  return p && p->nets && index >= 0 && index < p->netslots ? &p->nets[index] : nullptr;
}
// Returns the first box in use for the activity, or -1. GetDab answers -1 with null, so the result
// can be passed on unchecked.
int CChildFrame::FindDabOfActivity(int activity) const {
  sPage* p = GetPage();
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i) {
    if (p->dabs[i].inuse && p->dabs[i].actid == activity) return i;
  }
  return -1;
}
BOOL CChildFrame::IsContextWindowOf(const sModel* model) const {
  const sDiagr* d = GetDiagram();
  return model != nullptr && model == GetModel() && d && d->kind == kDiagContext;
}
// Compares against the workspace's dgrid, so a window that was detached or never bound shows no
// diagram.
BOOL CChildFrame::ShowsDiagram(const sModel* model, int diagram) const {
  return model != nullptr && m_pWorkspace != nullptr && model == GetModel() && diagram >= 0 &&
         diagram < model->dgrslots && diagram == m_pWorkspace->dgrid;
}
sActiv* CChildFrame::GetActivity(int activity) const {
  sModel* m = GetModel();
  return m && m->acts && activity >= 0 && activity < m->actslots ? &m->acts[activity] : nullptr;
}
void CChildFrame::SetModified() {
  if (sModel* m = GetModel()) dirty_mod(m);
}
// This is the handle written to a diagram entry's hwnd and given to the drawing calls. The frame's
// own handle is used only when there is no view.
HWND CChildFrame::DiagramHwnd() const {
  CView* view = GetView();
  return view ? view->m_hWnd : m_hWnd;
}

// The reverse of DiagramHwnd. It accepts the frame's handle as well as the view's, and gives null
// for a window of another type.
CChildFrame* CChildFrame::FromDiagramHwnd(HWND window) {
  CWnd* wnd = window != nullptr ? CWnd::FromHandle(window) : nullptr;
  if (auto* frame = dynamic_cast<CChildFrame*>(wnd)) return frame;
  auto* view = dynamic_cast<CArdel2View*>(wnd);
  return view != nullptr ? view->Frame() : nullptr;
}

// --- the diagram window of hit handlers and property sheets ---------------------------

void CChildFrame::GetDabRect(RECT& rect, int index) {
  // Node trees and organization charts: the whole window stands for a box
  // (it is invalidated, the rectangle is not written).
  if (const sDiagr* d = GetDiagram(); d != nullptr && d->kind == kDiagNodeTree) {
    if (CView* v = GetView()) v->Invalidate();
    return;
  }
  // Cleared up front, so a missing or unused box, or a workspace without a scale, leaves an empty
  // rectangle and not the caller's old values.
  rect = RECT{};
  const sDab* dab = GetDab(index);
  _sCww* ww = m_pWorkspace;
  if (dab == nullptr || !dab->inuse || ww == nullptr) return;
  // A rectangle reported by the window host takes precedence; the scaled model rectangle is used
  // only when the host has none.
  if (const std::optional<RECT> painted = pm::diagramwin::CurrentDiagramWindowHost().paintedDabRect(
          GetModel(), DiagramHwnd(), index)) {
    rect = *painted;
    return;
  }
  if (ww->sclnum <= 0 || ww->sclden <= 0) return;
  // Multiplies before dividing, so the integer division loses as little as possible. With the
  // scale 1/2 and the origin at 100, a model x of 300 becomes (300 - 100) * 1 / 2 = 100 pixels.
  const auto device = [ww](int v, int origin) { return (v - origin) * ww->sclnum / ww->sclden; };
  rect.left = device(dab->rect[0], ww->dispoff[0]);
  rect.top = device(dab->rect[1], ww->dispoff[1]);
  rect.right = device(dab->rect[2], ww->dispoff[0]);
  rect.bottom = device(dab->rect[3], ww->dispoff[1]);
}

void CChildFrame::InvalidateRect(const RECT& rect, BOOL erase) {
  if (CView* v = GetView()) {
    // Both calls go to the view, and UpdateWindow paints the area now instead of when the message
    // queue runs empty.
    v->InvalidateRect(&rect, erase);
    v->UpdateWindow();
  }
}

BOOL CChildFrame::UpdateWindow() {
  if (CView* v = GetView()) v->UpdateWindow();
  CWnd::UpdateWindow();
  return TRUE;
}

namespace {
// A text that could not be loaded shows as an empty message, so the box still appears.
int ShowReport(char* text, pm::platform::HelpId helpId) {
  return AfxMessageBox(text != nullptr ? text : "", MB_OK, helpId);
}
}  // namespace

int CChildFrame::ReportMessage(pm::uiresources::StringId messageId, pm::platform::HelpId helpId) {
  return ShowReport(LoadMsgStr(messageId), helpId);
}
int CChildFrame::ReportMessage(pm::uiresources::StringId messageId, const char* text,
                               pm::platform::HelpId helpId) {
  return ShowReport(LoadMsgStr1(messageId, text != nullptr ? text : ""), helpId);
}
int CChildFrame::ReportMessage(pm::uiresources::StringId messageId, const char* text1,
                               const char* text2, pm::platform::HelpId helpId) {
  return ShowReport(
      LoadMsgStr2(messageId, text1 != nullptr ? text1 : "", text2 != nullptr ? text2 : ""), helpId);
}

int CChildFrame::DispatchHit(int diagramKind, int objectKind, int startPage, int index,
                             POINT point) {
  return DispatchMethodologyHit(diagramKind, objectKind, startPage, index, point.x, point.y, this);
}

// Node trees have a property sheet of their own, but an organization chart, though also of the
// node tree kind, uses the ordinary diagram sheet. Index -1 says that no single object was hit.
int CChildFrame::OpenDiagramProperties() {
  const sDiagr* d = GetDiagram();
  const int kind = d != nullptr && d->kind == kDiagNodeTree && d->meth != kMethOrgChart
                       ? pm::procdata::kObjNodeTree
                       : pm::procdata::kObjDiagram;
  return DispatchHit(GetDiagramKind(), kind, 0, -1, POINT{0, 0});
}

int CChildFrame::OpenActivitySheet(int activity, int startPage) {
  const int box = FindDabOfActivity(activity);
  const sDab* dab = GetDab(box);
  if (dab == nullptr) return 0;
  // The hit is placed at the middle of the box in model units: edges at 100 and 300 give 200. An
  // activity without a box in this diagram has already returned 0.
  const POINT centre{(dab->rect[0] + dab->rect[2]) / 2, (dab->rect[1] + dab->rect[3]) / 2};
  return DispatchHit(GetDiagramKind(), pm::procdata::kObjActivity, startPage, box, centre);
}

// Counts the entries that have a window handle, not the frames. Detaching clears that handle, so a
// window on its way out no longer counts for its model.
int CChildFrame::CountModelWindows(const sModel* model) {
  if (model == nullptr || model->dgrs == nullptr) return 0;
  int n = 0;
  for (int i = 0; i < model->dgrslots; ++i) {
    if (DiagSlotInUse(model->dgrs[i]) && model->dgrs[i].hwnd != nullptr) ++n;
  }
  return n;
}

// --- creation ---------------------------------------------------------------------

bool CChildFrame::CreateDiagramFrame(UINT iconId) {
  CMainFrame* main = MainFrame();
  if (main == nullptr || !CreateChild(main, std::make_unique<CArdel2View>(), nullptr, 25102)) {
    return false;
  }
  auto* sub = qobject_cast<QMdiSubWindow*>(GetWidget());
  QWidget* viewWidget = GetView()->GetWidget();
  // The client: the view with its two scroll bars.
  auto* client = new QWidget;
  auto* grid = new QGridLayout(client);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  // The view is taken out of the subwindow before the new client becomes its content; by then the
  // grid holds the view beside the bars.
  sub->setWidget(nullptr);
  grid->addWidget(viewWidget, 0, 0);
  m_bars[SB_HORZ_BAR] = new QScrollBar(Qt::Horizontal, client);
  m_bars[SB_VERT_BAR] = new QScrollBar(Qt::Vertical, client);
  grid->addWidget(m_bars[SB_VERT_BAR], 0, 1);
  grid->addWidget(m_bars[SB_HORZ_BAR], 1, 0);
  sub->setWidget(client);
  // The bars are the frame's own: scroll messages come to it.
  pm::platform::ui::AttachWindowScrollBars(m_hWnd, m_bars[SB_HORZ_BAR], m_bars[SB_VERT_BAR]);
  viewWidget->setMouseTracking(true);  // WM_SETCURSOR as the mouse moves
  // Runs once the bars are attached, because it sets their ranges and positions. On -1 the
  // half-built window is destroyed and the caller gets false.
  if (OnCreateDiagram() == -1) {
    DestroyWindow();
    return false;
  }
  SendMessage(WM_SETICON, ICON_BIG,
              reinterpret_cast<LPARAM>(::LoadIcon(nullptr, MAKEINTRESOURCE(iconId))));
  sub->showMaximized();
  return true;
}

// With g_loadflg 0 a diagram is made or copied in a new workspace. With 2 the workspace in
// gp_oldww is taken up again if there is one, otherwise a new one is allocated. With 1 the current
// gp_cww is used as it stands. A failed allocation or a missing workspace returns -1 before the
// window is counted.
int CChildFrame::OnCreateDiagram() {
  if (gp_cww != nullptr) clear_cww();
  if (g_loadflg == 1) g_cutpaste = -1;
  const bool kept = g_loadflg == 2 && gp_oldww != nullptr;
  if (kept) {
    gp_cww = gp_oldww;
  } else if (g_loadflg != 1) {
    gp_cww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
    if (gp_cww == nullptr) return -1;
    m_ownsWorkspace = true;  // until a diagram entry keeps it
    gp_cww->dgrid = -1;      // no diagram until one is made or bound
  }
  // Both globals must name this workspace before the diagram is made, because new_app_diagram and
  // activate_cww are not passed one.
  g_cww = gp_cww;
  m_pWorkspace = gp_cww;
  _sCww* ww = m_pWorkspace;
  if (ww == nullptr) return -1;
  ww->model = gp_cm;
  // A kept workspace retains its scroll origin, so its diagram reopens where it was left.
  if (!kept && g_loadflg != 1) ww->dispoff[0] = ww->dispoff[1] = 0;
  // A new diagram starts with the scale in g_sclk. An existing one uses its page's own zoom, or
  // 100 while there is no page.
  if (g_loadflg == 0) {
    set_scl(ww, g_sclk);
    ww->zoom = g_sclk;
  } else {
    set_scl(ww, ww->page ? ww->page->zoom : 100);
    ww->zoom = ww->page ? ww->page->zoom : 100;
  }
  // Takes the table pointer from the model again, so that EntryOf indexes the table the model has
  // now.
  if (gp_cm != nullptr && ww->dgrid >= 0) ww->dgrs = gp_cm->dgrs;
  const HWND self = DiagramHwnd();
  if (g_loadflg == 0) {
    if (g_copyidx == -1) {
      const int index = new_app_diagram(gp_cm, g_newdiagtype, g_newdiagfeoflg, g_extype);
      if (index >= 0) {
        sDiagr& entry = gp_cm->dgrs[index];
        entry.hwnd = self;
        entry.ww = gp_cww;
        // From here the entry keeps the workspace, and the destructor must not free it; the copy
        // branch hands it over in the same way.
        m_ownsWorkspace = false;
        activate_cww();
        const int meth = entry.meth;
        if (g_newdiagtype == kDiagDecomposition) {
          // Zero requested boxes leaves a new decomposition empty.
          if (g_newdiagboxes != 0) init_new_diagram(g_newdiagboxes);
        } else if (g_newdiagtype == kDiagContext) {
          gp_pww = nullptr;
          // A context diagram gets one box, except in IDEF3 with the FEO flag, where the requested
          // number applies.
          init_new_diagram(meth == kMethIdef3 && g_newdiagfeoflg ? g_newdiagboxes : 1);
        }
        // The entry is looked up again through dgrid and not through the reference taken before
        // init_new_diagram ran.
        if (g_extype == 3) gp_cm->dgrs[ww->dgrid].meth = 3;
      }
    } else {
      const int index =
          pm::diagramwin::CurrentDiagramWindowHost().copyDiagram(gp_cm, g_copyidx, gs_newdiagname);
      if (index >= 0 && gp_cm != nullptr && index < gp_cm->dgrslots) {
        sDiagr& entry = gp_cm->dgrs[index];
        // A copy is bound by hand: table, index and page are set here before activate_cww works
        // with the workspace.
        ww->dgrs = gp_cm->dgrs;
        ww->dgrid = index;
        ww->page = entry.page;
        entry.hwnd = self;
        entry.ww = gp_cww;
        m_ownsWorkspace = false;
        activate_cww();
        if (g_extype == 3) {
          entry.meth = 3;
          entry.kind = kDiagDecomposition;
        }
      }
    }
    // Frees the name and stores the return value of farzfree back into the global, so the name
    // serves one creation only.
    gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
    // A failed copy leaves no page: the window paints and edits nothing.
    if (ww->page != nullptr && EntryOf(ww) != nullptr) FitFresh(ww);
  } else {
    // Opened for an entry that keeps no workspace: bound to no diagram, the
    // window paints and edits nothing (no path reads a missing page).
    if (g_loadflg == 2 && !kept && ww->page != nullptr && EntryOf(ww) != nullptr) FitFresh(ww);
  }
  SetScrollRangePos(SB_HORZ_BAR, g_hscrollmin, g_hscrollmax, ww->dispoff[0]);
  SetScrollRangePos(SB_VERT_BAR, g_vscrollmin, g_vscrollmax, ww->dispoff[1]);
  sDiagr* entry = EntryOf(ww);
  if (entry != nullptr) {
    const int kind = entry->kind;
    // One window class per window kind: its background brush is installed
    // once per kind, while the diagram background is the default one, and
    // is then the background of every window of the kind.
    if (kind >= 0 && kind < 3) {
      static const char* const kClasses[3] = {"XVContextView", "XVDecompView", "XVNodeTreeView"};
      // The class is registered by the first window of its kind; later windows find it and only
      // attach to it.
      if (!GetClassInfo(nullptr, kClasses[kind], nullptr)) {
        WNDCLASS wc;
        wc.style = 0x0008 | 0x0001 | 0x0002;  // CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW
        wc.lpszClassName = kClasses[kind];
        RegisterClass(&wc);
      }
      pm::platform::SetWindowClass(self, kClasses[kind]);
      if (g_drbkcolor == g_xvbkgrnd && !g_bkBrushSet[kind]) {
        SetClassLongPtr(self, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(gh_bkbrush));
        g_bkBrushSet[kind] = true;
      }
    }
    entry->hwnd = self;
    // Remembered so that PostNcDestroy can tell whether the entry still refers to this window.
    m_hShown = self;
    nonfeo_win_title(ww->model, ww->dgrid);
  }
  if (entry == nullptr) {
    // Bound to no diagram: the window belongs to no model, and no other
    // code finds a current workspace without a page.
    ww->model = nullptr;
    ww->dgrs = nullptr;
    // The globals let go of the unbound workspace, but m_pWorkspace keeps it, so the destructor
    // still frees one that this frame allocated.
    if (g_cww == ww) g_cww = nullptr;
    if (gp_cww == ww) gp_cww = nullptr;
  }
  Invalidate();
  UpdateWindow();
  ++g_openWindows;
  // The window is already counted here, so the 129th one triggers the closing of another.
  if (g_openWindows > kMaxWindows) CloseOldestWindow();
  return 0;
}

// --- painting, cursor, buttons ---------------------------------------------------

void CChildFrame::Paint() {
  CView* view = GetView();
  if (view == nullptr) return;
  // A nonzero g_loadflg holds back the drawing while diagrams are being opened. The other branch
  // still calls BeginPaint and EndPaint, because these validate the update region; without them
  // WM_PAINT would keep coming back.
  if (g_loadflg == 0 && m_pWorkspace != nullptr && m_pWorkspace->page != nullptr) {
    paint_diagram_window(view->m_hWnd, m_pWorkspace);
  } else {
    // Nothing of a diagram to show (yet): the background only.
    PAINTSTRUCT ps;
    ::BeginPaint(view->m_hWnd, &ps);
    ::EndPaint(view->m_hWnd, &ps);
  }
  // The XOR feedback the paint wiped: the segment drag in edit state 4,
  // else the rubber band.
  if (IsPaintTool(current_drawing_tool()) && g_digcnt > 0) {
    if (g_substate == pm::procdata::kSubSegmentDrag) {
      // XOR drawing uses the same operation to draw and to erase, so on freshly painted ground the
      // erase call puts the feedback back.
      pm::diagramwin::CurrentEditCleanupHost().eraseDragRange(view->m_hWnd);
    } else {
      pm::diagramwin::CurrentEditCleanupHost().eraseRubberBand(view->m_hWnd);
    }
  }
}

BOOL CChildFrame::OnSetCursor(bool inClient) {
  auto* app = dynamic_cast<CArdel2App*>(AfxGetApp());
  if (!inClient) {
    // The frame's own parts (its scroll bars) show the standard arrow.
    ::SetCursor(app ? app->m_hcurArrow : ::LoadCursor(nullptr, IDC_ARROW));
    // Noted for the next message from the client area, where it decides whether a cursor that is
    // neither arrow nor zoom is replaced.
    g_leftClient = true;
    return TRUE;
  }
  const pm::uiresources::CommandId tool = current_drawing_tool();
  HCURSOR arrow = app ? app->m_hcurArrow : ::LoadCursor(nullptr, IDC_ARROW);
  HCURSOR zoom = app ? app->m_hcurTool[kZoomCursorSlot] : nullptr;
  // The zoom rectangle mode goes before the cursor of any tool.
  if (zoom != nullptr && m_zoomRect) {
    ::SetCursor(zoom);
  } else if (tool >= kFirstTool && tool <= kLastTool) {
    // Coming back from the scroll bars the cursor is the arrow, so the tool's cursor is put back.
    // Any other cursor is left alone, since editing may have set it, unless the pointer has just
    // been outside the client area.
    if (::GetCursor() == arrow) {
      if (app != nullptr && app->m_hcurCurrent != nullptr && ::GetCursor() != app->m_hcurCurrent) {
        ::SetCursor(app->m_hcurCurrent);
      }
    } else if (g_leftClient) {
      ::SetCursor(arrow);
    }
  } else {
    ::SetCursor(arrow);
  }
  g_leftClient = false;
  return TRUE;
}

void CChildFrame::OnMButtonDown(POINT point) {
  CMDIFrameWnd* main = GetMDIFrame();
  if (main != nullptr && main->MDIGetActive() != this) {
    MDIActivate();
    // Activation can fail to make this the active window; the click then ends here, and the other
    // window's edit is left as it is.
    if (main->MDIGetActive() != this) return;
  }
  const sDiagr* entry = EntryOf(g_cww);
  if (entry != nullptr && entry->kind < 0) return;
  // Only the result matters at this point: without a workspace and a valid scale there is no edit
  // to cancel.
  if (!ClientToModel(&point)) return;
  if (IsPaintTool(current_drawing_tool()) && g_digcnt > 0) {
    // The band is erased while g_digcnt still holds the number of points. Only then do the edit
    // globals return to idle, with -1 standing for no index.
    pm::diagramwin::CurrentEditCleanupHost().eraseRubberBand(DiagramHwnd());
    g_digcnt = 0, g_substate = pm::procdata::kSubIdle, g_sourceidx = -1, g_relink = -1,
    g_reslabd = 0, g_reklabd = 0;
    g_relink_saved = -1, g_renetid = -1, g_svlabd = 0, g_lklabel = -1;
  }
}

// The inverse of the scaling in GetDabRect, followed by snapping. With the scale 1/2 and the
// origin at 100, pixel 100 becomes 100 * 2 / 1 + 100 = 300 before the snap. On FALSE the point is
// unchanged.
BOOL CChildFrame::ClientToModel(POINT* point) {
  _sCww* ww = m_pWorkspace;
  if (point == nullptr || ww == nullptr || ww->sclnum <= 0 || ww->sclden <= 0) return FALSE;
  point->x = point->x * ww->sclden / ww->sclnum + ww->dispoff[0];
  point->y = point->y * ww->sclden / ww->sclnum + ww->dispoff[1];
  snap_point(point);
  return TRUE;
}

void CChildFrame::FinishCommand(bool invalidate) {
  CMainFrame* main = MainFrame();
  // A command from the model explorer gives it the focus back.
  if (g_fromrbut == 2 && main != nullptr && main->GetDockExplorer() != nullptr) {
    main->GetDockExplorer()->FocusActiveTab();
  }
  // Reset after each command, so that one started elsewhere does not send the focus to the
  // explorer.
  g_fromrbut = 0;
  if (main != nullptr) main->UpdateWindow();
  // Invalidation has to come before the view's UpdateWindow, which paints only what is already
  // marked.
  if (invalidate) {
    if (CView* v = GetView()) v->Invalidate();
  }
  if (CView* v = GetView()) v->UpdateWindow();
}

// --- closing ------------------------------------------------------------------------

// Whether a workspace the frame does not own is still kept by a diagram
// entry of an open model: a model freed while its window stays takes its
// workspaces with it, and the frame must then not read them. Compares
// pointers only.
bool CChildFrame::WorkspaceKept() const {
  if (m_pWorkspace == nullptr) return false;
  // An owned workspace is in no entry's keeping, so the search below would miss it although it is
  // still valid.
  if (m_ownsWorkspace) return true;
  for (const sModel* m = gp_modelhead; m != nullptr; m = m->next)
    for (int i = 0; m->dgrs != nullptr && i < m->dgrslots; ++i)
      if (m->dgrs[i].ww == m_pWorkspace) return true;
  return false;
}

// There are three outcomes. A workspace that no entry keeps any more is forgotten without being
// read. One kept by an entry stays with it, and only the entry's window handle is cleared. One the
// frame owns stays in m_pWorkspace for the destructor to free.
LRESULT CChildFrame::OnDetachWorkspace() {
  if (m_pWorkspace == nullptr) return 0;
  if (!WorkspaceKept()) {
    if (gp_cww == m_pWorkspace) gp_cww = nullptr;
    if (g_cww == m_pWorkspace) g_cww = nullptr;
    m_pWorkspace = nullptr;
    return 0;
  }
  // Clearing the entry's hwnd is what takes this window out of CountModelWindows.
  if (gp_cww != nullptr && m_pWorkspace == gp_cww) {
    if (sDiagr* e = EntryOf(gp_cww)) e->hwnd = nullptr;
    gp_cww = nullptr;
  } else if (sDiagr* e = EntryOf(m_pWorkspace)) {
    e->hwnd = nullptr;
  }
  if (g_cww == m_pWorkspace && !m_ownsWorkspace) g_cww = nullptr;
  if (!m_ownsWorkspace) m_pWorkspace = nullptr;
  return 0;
}

void CChildFrame::OnClose() {
  if (g_undo_page != nullptr) free_page_snapshot();
  // Closing the last window of a model means closing the model, so the main frame gets the File
  // Close command and this window stays for now. With two windows open the count is 2 and just
  // this one goes. A nonzero g_closemodel skips the detour and closes the window directly.
  if (g_closemodel == 0 && GetDiagram() != nullptr && CountModelWindows(GetModel()) < 2) {
    if (CMainFrame* main = MainFrame()) main->SendMessage(WM_COMMAND, NumberOf(kCmdFileClose), 0);
    return;
  }
  // Detaching comes first, so the entry has already lost its handle when the window is destroyed.
  OnDetachWorkspace();
  DestroyWindow();
  // The test keeps the counter from going negative after ResetClassState has set it to zero.
  if (g_openWindows > 0) --g_openWindows;
}

void CChildFrame::PostNcDestroy() {
  // Covers a window destroyed without OnClose. WorkspaceKept is asked before EntryOf reads the
  // workspace, and the handle is cleared only if it is still the one this frame entered, so a
  // newer window of the same diagram keeps its entry.
  if (sDiagr* e = WorkspaceKept() ? EntryOf(m_pWorkspace) : nullptr;
      e != nullptr && m_hShown != nullptr && e->hwnd == m_hShown) {
    e->hwnd = nullptr;
  }
  CMDIChildWnd::PostNcDestroy();
}

void CChildFrame::CloseOldestWindow() {
  CMDIFrameWnd* main = GetMDIFrame();
  if (main == nullptr) return;
  const std::vector<CMDIChildWnd*> order = main->ChildrenInZOrder();  // top first
  if (order.empty()) return;
  auto self = std::find(order.begin(), order.end(), this);
  // Start just above this frame, or at the bottom when it is the top one
  // or not among them.
  std::ptrdiff_t start = static_cast<std::ptrdiff_t>(order.size()) - 1;
  // The list runs from top to bottom and is walked upwards. With this frame at index 3 of 5 the
  // search visits 2, 1 and 0; with it at index 0 the search runs from 4 to 1 and stops at the
  // frame itself.
  if (self != order.end() && self != order.begin()) start = (self - order.begin()) - 1;
  for (std::ptrdiff_t i = start; i >= 0; --i) {
    auto* frame = dynamic_cast<CChildFrame*>(order[static_cast<std::size_t>(i)]);
    if (frame == this) break;
    // Only a model with a second window qualifies, because OnClose would otherwise turn the
    // message into closing the whole model. At most one window is closed, and none if no candidate
    // fits.
    if (frame != nullptr && frame->m_pWorkspace != nullptr &&
        CountModelWindows(frame->GetModel()) >= 2) {
      frame->SendMessage(WM_CLOSE);
      return;
    }
  }
}

// --- zoom and scrolling -------------------------------------------------------------

void CChildFrame::SetScrollRangePos(int bar, int minimum, int maximum, int position) {
  // Works on the by-value parameters, so the range globals passed in stay in model units while the
  // bar receives the reduced values. The range is set without redrawing, and the position then
  // draws the bar once.
  pm::diagramwin::HalveScrollRange(&minimum, &maximum, &position);
  ::SetScrollRange(m_hWnd, bar, minimum, maximum, FALSE);
  ::SetScrollPos(m_hWnd, bar, position, TRUE);
}

// Gives the values as the bar holds them; ScrollFactorH and ScrollFactorV turn the range back into
// model units. Each output pointer may be null.
void CChildFrame::GetScrollBar(int bar, int* minimum, int* maximum, int* position) const {
  int mn = 0, mx = 0;
  ::GetScrollRange(m_hWnd, bar, &mn, &mx);
  if (minimum) *minimum = mn;
  if (maximum) *maximum = mx;
  if (position) *position = ::GetScrollPos(m_hWnd, bar);
}

// The factor follows from the page's present range, and the bar's limits are multiplied by it: 0
// to 500 with a factor of 2 reads as 0 to 1000. Without a page the factor is 1 and the outputs are
// not written.
int CChildFrame::ScrollFactorH(_sCww* ww, int* minimum, int* maximum) {
  if (ww == nullptr || ww->page == nullptr) return 1;
  const int factor =
      pm::diagramwin::ScrollFactor(pm::diagramwin::HorizontalScrollRange(*ww->page, ww->fsclden));
  GetScrollBar(SB_HORZ_BAR, minimum, maximum, nullptr);
  if (minimum) *minimum *= factor;
  if (maximum) *maximum *= factor;
  return factor;
}
int CChildFrame::ScrollFactorV(_sCww* ww, int* minimum, int* maximum) {
  if (ww == nullptr || ww->page == nullptr) return 1;
  const int factor =
      pm::diagramwin::ScrollFactor(pm::diagramwin::VerticalScrollRange(*ww->page, ww->fsclden));
  GetScrollBar(SB_VERT_BAR, minimum, maximum, nullptr);
  if (minimum) *minimum *= factor;
  if (maximum) *maximum *= factor;
  return factor;
}
// Turns a thumb position into model units: 150 with a factor of 2 is 300.
int CChildFrame::ScaleHThumb(_sCww* ww, int thumb) {
  return thumb * ScrollFactorH(ww, nullptr, nullptr);
}
int CChildFrame::ScaleVThumb(_sCww* ww, int thumb) {
  return thumb * ScrollFactorV(ww, nullptr, nullptr);
}

int CChildFrame::ScrollHTo(_sCww* ww, int x) {
  if (ww == nullptr || ww->page == nullptr) return 0;
  ComputeRanges(ww);
  // std::clamp needs its lower bound not to exceed the upper one. When the range is empty, as with
  // 0 and -20, the upper bound is raised to the minimum and the origin stays at 0.
  x = std::clamp(x, g_hscrollmin, std::max(g_hscrollmin, g_hscrollmax));
  // Computed before the origin is overwritten, since it depends on both the old and the new one.
  // The caller passes it to ScrollWindow.
  const int distance = pm::diagramwin::ScrollDistance(ww->dispoff[0], x, ww->sclnum, ww->sclden);
  ww->dispoff[0] = x;
  SetScrollRangePos(SB_HORZ_BAR, g_hscrollmin, g_hscrollmax, x);
  return distance;
}
int CChildFrame::ScrollVTo(_sCww* ww, int y) {
  if (ww == nullptr || ww->page == nullptr) return 0;
  ComputeRanges(ww);
  y = std::clamp(y, g_vscrollmin, std::max(g_vscrollmin, g_vscrollmax));
  const int distance = pm::diagramwin::ScrollDistance(ww->dispoff[1], y, ww->sclnum, ww->sclden);
  ww->dispoff[1] = y;
  SetScrollRangePos(SB_VERT_BAR, g_vscrollmin, g_vscrollmax, y);
  return distance;
}

int CChildFrame::ClientExtent(int bar) const {
  RECT r{};
  if (CView* v = GetView()) v->GetClientRect(&r);
  return bar == SB_HORZ_BAR ? r.right - r.left : r.bottom - r.top;
}

void CChildFrame::OnHScroll(int code, int thumb) {
  _sCww* ww = m_pWorkspace;
  if (ww == nullptr || ww->page == nullptr) return;
  int x = 0;
  // The thumb is brought to model units first, so it can be compared with the origin. A false
  // result means there is nothing to scroll, and no feedback is disturbed.
  if (!pm::diagramwin::ScrolledOrigin(code, ww->dispoff[0], ScaleHThumb(ww, thumb),
                                      ClientExtent(SB_HORZ_BAR), ww->sclnum, ww->sclden,
                                      ww->fsclden, &x)) {
    return;
  }
  // Highlight and rubber band go before the scroll. ScrollWindow would carry their pixels along,
  // and a later erase at the old place would no longer match them.
  pm::drawing::light_border(DiagramHwnd(), 0, nullptr);
  pm::diagramwin::CurrentEditCleanupHost().eraseRubberBand(DiagramHwnd());
  const int distance = ScrollHTo(ww, x);
  if (CView* v = GetView()) {
    v->ScrollWindow(distance, 0);
    v->UpdateWindow();
  }
}

void CChildFrame::OnVScroll(int code, int thumb) {
  _sCww* ww = m_pWorkspace;
  if (ww == nullptr || ww->page == nullptr) return;
  int y = 0;
  if (!pm::diagramwin::ScrolledOrigin(code, ww->dispoff[1], ScaleVThumb(ww, thumb),
                                      ClientExtent(SB_VERT_BAR), ww->sclnum, ww->sclden,
                                      ww->fsclden, &y)) {
    return;
  }
  pm::drawing::light_border(DiagramHwnd(), 0, nullptr);
  pm::diagramwin::CurrentEditCleanupHost().eraseRubberBand(DiagramHwnd());
  // ScrollVTo has already moved the origin when the view scrolls, so the strip that UpdateWindow
  // paints shows the new position.
  const int distance = ScrollVTo(ww, y);
  if (CView* v = GetView()) {
    v->ScrollWindow(0, distance);
    v->UpdateWindow();
  }
}

void CChildFrame::ApplyZoom(int mode) {
  _sCww* ww = g_cww;
  if (ww == nullptr || ww->page == nullptr) return;
  pm::diagramwin::ApplyZoomOrigin(ww, static_cast<pm::diagramwin::ZoomMode>(mode));
  // The zoom applies to the current workspace, which may belong to another window; the bars here
  // are this frame's and follow only its own workspace.
  if (ww == m_pWorkspace) UpdateScrollBars();
  if (CMainFrame* main = MainFrame()) main->UpdateZoomCombo();
  FinishCommand(true);
}

void CChildFrame::UpdateScrollBars() {
  _sCww* ww = m_pWorkspace;
  if (ww == nullptr || ww->page == nullptr) return;
  ComputeRanges(ww);
  SetScrollRangePos(SB_HORZ_BAR, g_hscrollmin, g_hscrollmax, ww->dispoff[0]);
  SetScrollRangePos(SB_VERT_BAR, g_vscrollmin, g_vscrollmax, ww->dispoff[1]);
}

void CChildFrame::SetZoom(int percent) {
  if (g_cww == nullptr || g_cww->page == nullptr) return;
  // The lower limit of 1 keeps the zoom usable as a divisor. Page and workspace each hold a zoom,
  // and the two are set together.
  g_cww->page->zoom = std::max(1, percent);
  g_cww->zoom = g_cww->page->zoom;
  ApplyZoom(0);
}

void CChildFrame::ZoomToBorder() {
  if (g_cww == nullptr || g_cww->page == nullptr) return;
  g_cww->page->zoom = pm::diagramwin::ZoomToBorderPercent(*g_cww->page);
  // Choosing a fixed fit ends the zoom rectangle mode, so the cursor and the menu check go back to
  // normal.
  m_zoomRect = 0;
  ApplyZoom(2);
}
void CChildFrame::FitPage() {
  if (g_cww == nullptr || g_cww->page == nullptr) return;
  g_cww->page->zoom = pm::diagramwin::FitPagePercent(*g_cww->page);
  m_zoomRect = 0;
  ApplyZoom(1);
}
void CChildFrame::FitDrawing() {
  if (g_cww == nullptr || g_cww->page == nullptr) return;
  g_cww->page->zoom = pm::diagramwin::FitDrawingPercent(*g_cww->page);
  ApplyZoom(3);
}

// --- commands and messages ----------------------------------------------------------

namespace {
// The tool a tool window command selects in the main frame (the id of
// number 0: none).
CommandId ToolOfCommand(CommandId id) {
  // Indexed by the distance from kCmdToolWindowFirst, so the order must follow the command numbers
  // and the table must reach kCmdToolWindowLast. An offset of 2, for example, selects the arrow
  // tool.
  static constexpr CommandId kTools[] = {kCmdPointerTool,
                                         kCmdActivityBoxTool,
                                         kCmdArrowTool,
                                         kCmdTunnelTool,
                                         kCmdSquiggleTool,
                                         kCmdTextTool,
                                         kCmdGoToSiblingDiagram,
                                         kCmdDiagramDictionaryEditor,
                                         kCmdGoToParentDiagram,
                                         kCmdGoToChildDiagram,
                                         kCmdActivityBoxTool2,
                                         kCmdDataStoreTool,
                                         kCmdJunctionTool,
                                         kCmdExternalReferenceTool,
                                         kCmdOffPageReferenceTool,
                                         kCmdReferentTool,
                                         kCmdActivityBoxTool3};
  return id >= kCmdToolWindowFirst && id <= kCmdToolWindowLast
             ? kTools[OffsetIn(kCmdToolWindowFirst, id)]
             : CommandId{};
}
}  // namespace

BOOL CChildFrame::OnCmdMsg(UINT number, int code, CCmdUI* ui) {
  // Diagram commands have the first claim. After them come paste, the tool window with the Zoom
  // dialog, and the zoom and scroll commands; whatever is left goes to the base class.
  if (OnDiagramCommand(number, code, ui)) return TRUE;
  const CommandId id = CommandIdOfNumber(number);
  // Paste digitises the place of the cut activity with the box tool; its
  // enabling stays the main frame's.
  if (id == kCmdEditPaste && code == CN_COMMAND) {
    if (CMainFrame* main = MainFrame())
      main->SendMessage(WM_COMMAND, NumberOf(kCmdActivityBoxTool), 0);
    FinishCommand(false);
    return TRUE;
  }
  if (const CommandId tool = ToolOfCommand(id); tool != CommandId{} || id == kCmdViewZoom) {
    if (code == CN_UPDATE_COMMAND_UI && ui != nullptr) {
      ui->Enable(TRUE);
      return TRUE;
    }
    // A probe only asks whether the command is handled here, so it is answered without running
    // anything.
    if (code == CN_COMMAND_PROBE) return TRUE;
    if (code != CN_COMMAND) return CMDIChildWnd::OnCmdMsg(number, code, ui);
    if (tool != CommandId{}) {
      if (CMainFrame* main = MainFrame()) main->SendMessage(WM_COMMAND, NumberOf(tool), 0);
      FinishCommand(false);
    } else if (g_cww != nullptr) {
      // The Zoom dialog; a changed zoom or origin repaints the whole client.
      bool accepted = false;
      const bool changed = RunZoomDialog(this, &accepted);
      if (accepted) {
        if (changed) {
          if (CView* v = GetView()) v->Invalidate();
        }
        FinishCommand(false);
        if (CMainFrame* main = MainFrame()) main->UpdateZoomCombo();
      }
    }
    return TRUE;
  }
  // The range tests rely on the zoom commands and the scroll commands each being numbered without
  // a foreign command in between.
  const bool zoomOrKey = (id >= kCmdZoomFitDrawing && id <= kCmdZoom200) ||
                         id == kCmdZoomToBorder || id == kCmdZoomToRectangle ||
                         (id >= kCmdScrollHome && id <= kCmdScrollEndFooter);
  if (zoomOrKey && code == CN_UPDATE_COMMAND_UI && ui != nullptr) {
    if (id == kCmdZoomToRectangle) ui->SetCheck(m_zoomRect ? 1 : 0);
    ui->Enable(TRUE);
    return TRUE;
  }
  if (zoomOrKey && code == CN_COMMAND_PROBE) return TRUE;
  if (!zoomOrKey || code != CN_COMMAND) return CMDIChildWnd::OnCmdMsg(number, code, ui);
  _sCww* ww = m_pWorkspace;
  using namespace pm::diagramwin;
  switch (id) {
    case kCmdZoomFitDrawing:
      FitDrawing();
      return TRUE;
    case kCmdZoomBorder:
    case kCmdZoomToBorder:
      ZoomToBorder();
      return TRUE;
    case kCmdZoomFitPage:
      FitPage();
      return TRUE;
    case kCmdZoom100:
      SetZoom(100);
      return TRUE;
    case kCmdZoom200:
      SetZoom(200);
      return TRUE;
    case kCmdZoomToRectangle:
      if (g_cww != nullptr) m_zoomRect = m_zoomRect ? 0 : 1;
      return TRUE;
    default:
      break;
  }
  // Scrolling needs this frame's own page, unlike the zoom commands above. TRUE is still returned,
  // so the command does not travel on to other handlers.
  if (ww == nullptr || ww->page == nullptr) return TRUE;
  // Sends the frame the message that a scroll bar would send, so keyboard scrolling takes the same
  // route through OnHScroll or OnVScroll, with the same limits and erasing.
  const auto line = [this](UINT message, int code2) {
    SendMessage(message, MAKEWPARAM(static_cast<WORD>(code2), 0), 0);
    FinishCommand(false);
  };
  switch (id) {
    case kCmdScrollHome:
      ww->dispoff[0] = ww->dispoff[1] = 0;
      ::SetScrollPos(m_hWnd, SB_HORZ, 0, TRUE);
      ::SetScrollPos(m_hWnd, SB_VERT, 0, TRUE);
      FinishCommand(true);
      break;
    case kCmdScrollHomeFooter: {
      ww->dispoff[0] = 0;
      ww->dispoff[1] = -90;
      // The origin keeps the full -90 while the bar gets its own units: -45 with a factor of 2.
      const int factor = ScrollFactorV(ww, nullptr, nullptr);
      ::SetScrollPos(m_hWnd, SB_HORZ, 0, TRUE);
      ::SetScrollPos(m_hWnd, SB_VERT, -90 / factor, TRUE);  // the bar clamps it
      FinishCommand(true);
      break;
    }
    case kCmdScrollLineDown:
      line(WM_VSCROLL, kSbLineDown);
      break;
    case kCmdScrollLineUp:
      line(WM_VSCROLL, kSbLineUp);
      break;
    case kCmdScrollLineLeft:
      // Left and right use the up and down codes, which have the same values in Windows; the
      // message decides the axis.
      line(WM_HSCROLL_MSG, kSbLineUp);
      break;
    case kCmdScrollLineRight:
      line(WM_HSCROLL_MSG, kSbLineDown);
      break;
    case kCmdScrollPageDown:
      line(WM_VSCROLL, kSbPageDown);
      break;
    case kCmdScrollPageUp:
      line(WM_VSCROLL, kSbPageUp);
      break;
    case kCmdScrollPageLeft:
      line(WM_HSCROLL_MSG, kSbPageUp);
      break;
    case kCmdScrollPageRight:
      line(WM_HSCROLL_MSG, kSbPageDown);
      break;
    case kCmdScrollEnd:
    case kCmdScrollEndFooter: {
      const bool footer = id == kCmdScrollEndFooter;
      // Keeps the divisions by z below valid. They convert pixels to model units: 800 pixels at 50
      // percent are 800 * 100 / 50 = 1600.
      const int z = std::max(1, ww->page->zoom);
      const int cw = ClientExtent(SB_HORZ_BAR), ch = ClientExtent(SB_VERT_BAR);
      const POINT end = EndOrigin(cw, ch, z, footer);
      int mn = 0, mx = 0;
      const int fh = ScrollFactorH(ww, &mn, &mx);
      ww->dispoff[0] = ClampEndOrigin(end.x, {mn, mx}, cw * 100 / z, footer);
      ::SetScrollPos(m_hWnd, SB_HORZ, ww->dispoff[0] / fh, TRUE);
      // Overwrites mn and mx with the vertical limits, so the horizontal origin has to be finished
      // before this call.
      const int fv = ScrollFactorV(ww, &mn, &mx);
      ww->dispoff[1] = ClampEndOrigin(end.y, {mn, mx}, ch * 100 / z, footer);
      ::SetScrollPos(m_hWnd, SB_VERT, ww->dispoff[1] / fv, TRUE);
      FinishCommand(true);
      break;
    }
    default:
      break;
  }
  return TRUE;
}

LRESULT CChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DIAGRAM_DETACH:
      return OnDetachWorkspace();
    case WM_HSCROLL_MSG:
      // Both halves are signed 16-bit values. The thumb arrives in bar units, and OnHScroll
      // multiplies it back to model units.
      OnHScroll(static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_VSCROLL:
      OnVScroll(static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_SIZE:
      // The border highlight is removed before the base class handles the new size.
      pm::drawing::light_border(DiagramHwnd(), 0, nullptr);
      break;
    case WM_SETCURSOR:
      return OnSetCursor(LOWORD(lParam) == HTCLIENT);
    default:
      break;
  }
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

void CChildFrame::ActivateDiagram(BOOL activate, CWnd* activated, bool decomposition) {
  CMainFrame* main = MainFrame();
  // Losing activation does nothing here; the window left behind is cleaned up when the next one
  // becomes active.
  if (!activate) return;
  (void)activated;
  if (g_cww != nullptr) {
    sDiagr* previous = EntryOf(g_cww);
    HWND window = previous ? previous->hwnd : nullptr;
    if (main != nullptr && main->GetCurrentTool() == kToolArrow) {
      if (g_digcnt > 0) {
        // The band is erased on the previous window before its point count is dropped, and only
        // then is the pointer tool selected.
        if (window) pm::diagramwin::CurrentEditCleanupHost().eraseRubberBand(window);
        g_digcnt = 0;
      }
      main->SendMessage(WM_COMMAND, NumberOf(kToolPointer), 0);
    }
    // The edit and the highlights are cleared while g_cww still names the previous workspace;
    // clear_cww has to come last.
    cancel_edit(window);
    unhilite_dabs(window, -1, 0);
    unhilite_nets(window, -1, 0);
    unhilite_txts(window, -1, 0);
    unhilite_segs(window, -1, -1);
    clear_cww();
  }
  // A window without a diagram (detached, or opened for an entry that kept
  // no workspace) does no activation work.
  gp_cww = EntryOf(m_pWorkspace) != nullptr ? m_pWorkspace : nullptr;
  if (gp_cww == nullptr) return;
  // Needs gp_cww to be set to this frame's workspace, which the line above the test has just done.
  // The explorer selection that follows then uses gp_cm and the workspace's diagram index.
  activate_cww();
  if (main != nullptr && main->GetDockExplorer() != nullptr && EntryOf(gp_cww) != nullptr) {
    main->GetDockExplorer()->SelectDiagram(gp_cm, gp_cww->dgrid);
  }
  cancel_edit(DiagramHwnd());
  // -1 stands for nothing selected, so a selection from the previous window does not carry over.
  g_seltyp = -1;
  if (decomposition) {
    set_border_icom_codes(DiagramHwnd());
    // Renumbered ICOM codes show at once.
    if (GetModel() != nullptr && GetModel()->icomflg == 1) UpdateWindow();
  }
  if (main != nullptr) {
    // Skipped while g_loadflg is 1, whereas the zoom box is refreshed in any case.
    if (g_loadflg != 1) main->UpdateToolbars(GetDiagramKind());
    main->UpdateZoomCombo();
  }
}
