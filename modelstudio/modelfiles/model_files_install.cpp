#include "modelstudio/modelfiles/model_files_install.h"

#include "modelstudio/diagramkinds/node_tree_wnd.h"
#include "modelstudio/diagramwin/core/page_window_calls.h"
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

void CreateFrame(int type) {
  switch (type) {
    case kDiagContext:
      CXVContextWnd::Open();
      break;
    case kDiagDecomposition:
      CXVDecompWnd::Open();
      break;
    case kDiagNodeTree:
      if (CXVNodeTreeWnd* tree = CXVNodeTreeWnd::Open(MainFrame(), gp_cww))
        gh_passwin = tree->m_hWnd;
      break;
    default:
      break;
  }
}

}  // namespace

namespace pm::modelfiles {

void InstallModelFiles() {
  pm::diagramwin::PageWindowCalls w;
  w.createFrame = &CreateFrame;
  w.openWindowCount = [] { return CChildFrame::OpenWindowCount(); };
  w.activateWindow = [](HWND window) {
    if (_hWndMDIClient != nullptr) {
      ::SendMessage(_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    } else if (CMDIChildWnd* child = ChildOf(window)) {
      child->MDIActivate();
    }
  };
  w.explorerExists = [] { return Explorer() != nullptr; };
  w.suspendExplorer = [] {
    if (CDockExplorer* e = Explorer()) e->SuspendUpdates();
  };
  w.resumeExplorer = [] {
    if (CDockExplorer* e = Explorer()) e->ResumeUpdates();
  };
  w.explorerAddModel = [](sModel* model) {
    if (CDockExplorer* e = Explorer()) e->AddModel(model, FALSE);
  };
  w.explorerSelectDiagram = [](sModel* model, int page) {
    if (CDockExplorer* e = Explorer()) e->SelectDiagram(model, page);
  };
  w.repaintExplorer = [] {
    if (CDockExplorer* e = Explorer()) {
      e->Invalidate();
      e->UpdateWindow();
    }
  };
  w.refreshExplorerTrees = [] {
    if (CDockExplorer* e = Explorer()) e->RefreshTrees();
  };
  w.updateToolbars = [](int methodology) {
    if (CMainFrame* main = MainFrame()) main->UpdateToolbars(methodology);
  };
  w.repaintWindow = [](HWND window) {
    if (CWnd* wnd = CWnd::FromHandle(window)) {
      wnd->Invalidate(TRUE);
      wnd->UpdateWindow();
    }
  };
  pm::diagramwin::SetPageWindowCalls(w);

  InstallModelFileOpeners();
  InstallXmlExchange();
  InstallModelMerge();
  pm::shell::ActivityExplorerCalls explorer = pm::shell::CurrentActivityExplorerCalls();
  explorer.openDiagramWindow = &OpenDiagramWindowOf;
  pm::shell::SetActivityExplorerCalls(explorer);
}

}  // namespace pm::modelfiles
