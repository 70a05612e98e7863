/*
 * Opens the windows of node tree diagrams and hands the editing over when one of them becomes
 * active. Both ways of opening give the window to the frame first, then create it through
 * CreateDiagramFrameFor, with global variables saying what it is made for, and end by activating
 * it. Activation closes the editing of the workspace current until then, makes this window's
 * workspace current, resets the shared edit state and lays the tree out again before repainting.
 */
#include "modelstudio/diagramkinds/node_tree_wnd.h"

#include <QWidget>

#include "modelstudio/diagramkinds/core/node_tree.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace {

constexpr CommandId kRubberBandTool = kCmdArrowTool;
constexpr CommandId kSelectionTool = kCmdPointerTool;

// Answers null unless the workspace's diagram number is a slot of its model's table: with 10
// slots, 9 passes while 10 and -1 are refused.
sDiagr* DiagramOf(_sCww* ww) {
  if (!ww || !ww->model || !ww->model->dgrs || ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots)
    return nullptr;
  return &ww->model->dgrs[ww->dgrid];
}

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

}  // namespace

CXVNodeTreeWnd::CXVNodeTreeWnd() = default;

CXVNodeTreeWnd::~CXVNodeTreeWnd() = default;

CXVNodeTreeWnd* CXVNodeTreeWnd::Open(CMDIFrameWnd* frame, _sCww* workspace) {
  if (!frame || !DiagramOf(workspace)) return nullptr;
  auto window = std::make_unique<CXVNodeTreeWnd>();
  CXVNodeTreeWnd* made = window.get();
  frame->AddChild(std::move(window));
  // Made as a window on an existing diagram: the workspace is the kept one.
  const int loadFlag = g_loadflg;
  // The two globals carry the request only during the creation call. Both are put back before the
  // result is tested, so a failed creation leaves them as they were.
  _sCww* kept = gp_oldww;
  g_loadflg = 2;
  gp_oldww = workspace;
  const bool created = made->CreateDiagramFrameFor(kIcon);
  g_loadflg = loadFlag;
  gp_oldww = kept;
  if (!created) return nullptr;
  made->MDIActivate();
  return made;
}

CXVNodeTreeWnd* CXVNodeTreeWnd::OpenNew(CMDIFrameWnd* frame) {
  if (!frame || !gp_cm) return nullptr;
  auto window = std::make_unique<CXVNodeTreeWnd>();
  CXVNodeTreeWnd* made = window.get();
  frame->AddChild(std::move(window));
  if (!made->CreateDiagramFrameFor(kIcon)) return nullptr;
  made->MDIActivate();
  return made;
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
    if (frame && frame->m_hWnd)
      ::SendMessage(frame->m_hWnd, WM_COMMAND, NumberOf(kSelectionTool), 0);
    if (g_digcnt > 0) g_digcnt = 0;
    pm::drawing::clear_cww();
  }
  // The window may have no workspace. The steps that depend on one are then skipped, while the
  // resets below still run.
  gp_cww = GetWorkspace();
  if (gp_cww) {
    pm::drawing::activate_cww();
    pm::shell::SelectExplorerDiagram(gp_cm, gp_cww->dgrid);
  }
  g_seltyp = -1;
  g_substate = pm::procdata::kSubIdle;
  g_sourceidx = -1;
  g_relink = -1;
  g_renetid = -1;
  g_svlabd = 0;
  g_lklabel = -1;
  layout_node_tree(gp_cww);
  if (CView* view = GetView()) view->Invalidate(TRUE);
  pm::shell::CurrentBoxDisplayHost().unhiliteSelection(DiagramHwnd());
  if (frame) {
    if (gp_cww && g_loadflg != 1) frame->UpdateToolbars(GetDiagramKind());
    frame->UpdateZoomCombo();
  }
}
