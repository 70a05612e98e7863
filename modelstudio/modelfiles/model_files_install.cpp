#include "modelstudio/modelfiles/model_files_install.h"

#include "modelstudio/diagramkinds/node_tree_wnd.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/modelfiles/core/xml_exchange.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"

namespace {

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }
CDockExplorer* Explorer() {
  CMainFrame* main = MainFrame();
  return main ? main->GetDockExplorer() : nullptr;
}

// The MDI child behind a diagram's window handle: the frame itself (node
// trees) or the frame of its view.
CMDIChildWnd* ChildOf(HWND window) {
  CWnd* wnd = CWnd::FromHandle(window);
  if (auto* child = dynamic_cast<CMDIChildWnd*>(wnd)) return child;
  if (auto* view = dynamic_cast<CView*>(wnd))
    return dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
  return nullptr;
}

}  // namespace

namespace pm::modelfiles {

HWND DiagramPageWindows::createFrame(int type) {
  CChildFrame* frame = nullptr;
  switch (type) {
    case kDiagContext:
      frame = CXVContextWnd::Open();
      break;
    case kDiagDecomposition:
      frame = CXVDecompWnd::Open();
      break;
    case kDiagNodeTree:
      // A node tree is its own diagram window.
      if (CXVNodeTreeWnd* tree = CXVNodeTreeWnd::Open(MainFrame(), gp_cww)) return tree->m_hWnd;
      return nullptr;
    default:
      return nullptr;
  }
  return frame ? frame->DiagramHwnd() : nullptr;
}

int DiagramPageWindows::openWindowCount() { return CChildFrame::OpenWindowCount(); }

void DiagramPageWindows::activateWindow(HWND window) {
  if (_hWndMDIClient != nullptr) {
    ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
  } else if (CMDIChildWnd* child = ChildOf(window)) {
    child->MDIActivate();
  }
}

bool DiagramPageWindows::explorerExists() { return Explorer() != nullptr; }

void DiagramPageWindows::suspendExplorer() {
  if (CDockExplorer* e = Explorer()) e->SuspendUpdates();
}

void DiagramPageWindows::resumeExplorer() {
  if (CDockExplorer* e = Explorer()) e->ResumeUpdates();
}

void DiagramPageWindows::explorerSelectDiagram(sModel* model, int page) {
  if (CDockExplorer* e = Explorer()) e->SelectDiagram(model, page);
}

void DiagramPageWindows::refreshExplorerTrees() {
  if (CDockExplorer* e = Explorer()) e->RefreshTrees();
}

void DiagramPageWindows::updateToolbars(int methodology) {
  if (CMainFrame* main = MainFrame()) main->UpdateToolbars(methodology);
}

void DiagramPageWindows::repaintWindow(HWND window) {
  if (CWnd* wnd = CWnd::FromHandle(window)) {
    wnd->Invalidate(TRUE);
    wnd->UpdateWindow();
  }
}

void InstallModelFiles() {
  InstallModelFileOpeners();
  InstallXmlExchange();
  InstallModelMerge();
}

}  // namespace pm::modelfiles
