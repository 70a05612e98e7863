#include "modelstudio/diagramkinds/node_tree_wnd.h"

#include <QWidget>

#include "modelstudio/diagramkinds/core/node_tree.h"
#include "modelstudio/drawing/core/drawing_seams.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"

namespace {

constexpr UINT kRubberBandTool = 25902;
constexpr UINT kSelectionTool = 25900;

sDiagr* DiagramOf(_sCww* ww) {
  if (!ww || !ww->model || !ww->model->dgrs || ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots)
    return nullptr;
  return &ww->model->dgrs[ww->dgrid];
}

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

}  // namespace

CXVNodeTreeWnd::CXVNodeTreeWnd(_sCww* workspace) : m_pWorkspace(workspace) {}

CXVNodeTreeWnd::~CXVNodeTreeWnd() = default;

CXVNodeTreeWnd* CXVNodeTreeWnd::Open(CMDIFrameWnd* frame, _sCww* workspace) {
  if (!frame || !DiagramOf(workspace)) return nullptr;
  auto window = std::make_unique<CXVNodeTreeWnd>(workspace);
  if (window->OnCreate(frame) < 0) return nullptr;
  CXVNodeTreeWnd* made = window.get();
  frame->AddChild(std::move(window));
  made->m_hFrame = made->m_hWnd;
  DiagramOf(workspace)->hwnd = made->m_hWnd;
  made->ShowWindow(SW_SHOWMAXIMIZED);
  made->MDIActivate();
  return made;
}

int CXVNodeTreeWnd::OnCreate(CMDIFrameWnd* frame) {
  if (!CreateChild(frame, std::make_unique<CEmptyDiagramView>(), nullptr, kFrameResource)) return -1;
  SetIconResource(kIcon);
  return 0;
}

void CXVNodeTreeWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
  // The menu bar follows the active child in the frame (25102 here, the
  // frame's 25101 when no child follows); nothing else happens on
  // deactivation.
  if (!activate) return;
  CMainFrame* frame = MainFrame();
  if (g_cww) {
    // Selecting the selection tool ends the previous window's editing (its
    // rubber band, cancel_edit, unhilite_selection) before this workspace
    // becomes current.
    if (frame && frame->GetCurrentTool() == kRubberBandTool && g_digcnt > 0) g_digcnt = 0;
    if (frame && frame->m_hWnd) ::SendMessage(frame->m_hWnd, WM_COMMAND, kSelectionTool, 0);
    if (g_digcnt > 0) g_digcnt = 0;
    pm::drawing::clear_cww();
  }
  gp_cww = m_pWorkspace;
  if (gp_cww) {
    pm::drawing::activate_cww();
    pm::shell::SelectExplorerDiagram(gp_cm, gp_cww->dgrid);
  }
  g_seltyp = -1;
  g_substate = 0;
  g_sourceidx = -1;
  g_relink = -1;
  g_renetid = -1;
  g_svlabd = 0;
  g_lklabel = -1;
  layout_node_tree(gp_cww);
  Invalidate(TRUE);
  const auto calls = pm::shell::CurrentModelWindowCalls();
  if (calls.unhiliteSelection) calls.unhiliteSelection(m_hWnd);
  if (frame) {
    if (gp_cww && g_loadflg != 1) frame->UpdateToolbars(GetDiagramKind());
    frame->UpdateZoomCombo();
  }
}

void CXVNodeTreeWnd::PostNcDestroy() {
  if (sDiagr* d = DiagramOf(m_pWorkspace); d && m_hFrame && d->hwnd == m_hFrame) d->hwnd = nullptr;
  CMDIChildWnd::PostNcDestroy();
}

sModel* CXVNodeTreeWnd::GetModel() { return m_pWorkspace ? m_pWorkspace->model : nullptr; }
sDiagr* CXVNodeTreeWnd::GetDiagram() { return DiagramOf(m_pWorkspace); }
sPage* CXVNodeTreeWnd::GetPage() { return m_pWorkspace ? m_pWorkspace->page : nullptr; }

int CXVNodeTreeWnd::GetDiagramKind() {
  const sDiagr* d = GetDiagram();
  return d ? d->meth : 0;
}

sDab* CXVNodeTreeWnd::GetDab(int index) {
  sPage* p = GetPage();
  return p && p->dabs && index >= 0 && index < p->dabslots ? &p->dabs[index] : nullptr;
}

sTxt* CXVNodeTreeWnd::GetText(int index) {
  sPage* p = GetPage();
  return p && p->notes && index >= 0 && index < p->noteslots ? &p->notes[index] : nullptr;
}

void CXVNodeTreeWnd::GetDabRect(RECT& rect, int) {
  // Node tree boxes are no page boxes; the whole client area stands for one.
  GetClientRect(&rect);
}

void CXVNodeTreeWnd::SetModified() {
  if (sModel* m = GetModel()) dirty_mod(m);
}

void CXVNodeTreeWnd::InvalidateRect(const RECT& rect, BOOL erase) {
  CWnd::InvalidateRect(&rect, erase);
  CWnd::UpdateWindow();
}

BOOL CXVNodeTreeWnd::UpdateWindow() {
  CWnd::UpdateWindow();
  return TRUE;
}
