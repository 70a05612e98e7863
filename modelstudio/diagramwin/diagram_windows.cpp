#include "modelstudio/diagramwin/diagram_windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/main_frame.h"
#include "procdata/core/globals.h"

namespace {

CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

template <typename Window>
Window* OpenWindow(UINT icon) {
  CMainFrame* main = MainFrame();
  if (main == nullptr) return nullptr;
  auto window = std::make_unique<Window>();
  Window* raw = window.get();
  main->AddChild(std::move(window));
  if (!raw->CreateDiagramFrameFor(icon)) return nullptr;
  return raw;
}

// The web publishing command and its help leave the main frame's menu (the
// separator above the command goes with it); a second window finds them gone.
void RemoveWebPublishing(CMainFrame* main) {
  QMenuBar* bar = main->MenuBar();
  if (bar == nullptr || bar->actions().isEmpty()) return;
  QMenu* first = bar->actions().first()->menu();
  QAction* web = main->FindMenuItem(25225);
  if (first != nullptr && web != nullptr) {
    const auto actions = first->actions();
    const qsizetype at = actions.indexOf(web);
    if (at > 0 && actions[at - 1]->isSeparator()) first->removeAction(actions[at - 1]);
  }
  main->DeleteMenuItem(25225);
  main->DeleteMenuItem(25604);
}

}  // namespace

CXVContextWnd* CXVContextWnd::Open() {
  CMainFrame* main = MainFrame();
  auto* window = OpenWindow<CXVContextWnd>(25110);
  if (window != nullptr && main != nullptr) RemoveWebPublishing(main);
  return window;
}

void CXVContextWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd*) {
  ActivateDiagram(activate, activated, false);
}

CXVDecompWnd* CXVDecompWnd::Open() { return OpenWindow<CXVDecompWnd>(25111); }

void CXVDecompWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd*) {
  ActivateDiagram(activate, activated, true);
}

namespace pm::diagramwin {

namespace {
CChildFrame* ActiveDiagramFrame() {
  CMainFrame* main = MainFrame();
  return main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
}
}  // namespace

void InstallDiagramWindow() {
  pm::shell::SetDiagramViewFactory([] { return std::make_unique<CArdel2View>(); });

  pm::shell::NewModelCalls newModel = pm::shell::CurrentNewModelCalls();
  newModel.openContextWindow = [](sModel*) {
    g_loadflg = 0;
    g_copyidx = -1;
    CXVContextWnd::Open();
  };
  pm::shell::SetNewModelCalls(newModel);

  pm::shell::DiagramZoomCalls zoom;
  zoom.setZoomPercent = [](CMDIChildWnd* child, int percent) {
    if (auto* f = dynamic_cast<CChildFrame*>(child)) f->SetZoom(percent);
  };
  zoom.zoomToBorder = [](CMDIChildWnd* child) {
    if (auto* f = dynamic_cast<CChildFrame*>(child)) f->ZoomToBorder();
  };
  zoom.zoomToDiagram = [](CMDIChildWnd* child) {
    if (auto* f = dynamic_cast<CChildFrame*>(child)) f->FitDrawing();
  };
  zoom.zoomToSheet = [](CMDIChildWnd* child) {
    if (auto* f = dynamic_cast<CChildFrame*>(child)) f->FitPage();
  };
  pm::shell::SetDiagramZoomCalls(zoom);

  pm::shell::FileOpenCalls open;
  open.activateChild = [](CMDIChildWnd* child) {
    auto* f = dynamic_cast<CChildFrame*>(child);
    if (f == nullptr || f->GetWorkspace() == nullptr) return;
    gp_cww = f->GetWorkspace();
    activate_cww();
    const HWND w = f->DiagramHwnd();
    unhilite_dabs(w, -1, 0);
    unhilite_nets(w, -1, 0);
    unhilite_txts(w, -1, 0);
    unhilite_segs(w, -1, -1);
  };
  pm::shell::SetFileOpenCalls(open);

  pm::shell::ExplorerHost host = pm::shell::CurrentExplorerHost();
  host.activeDiagramWindow = []() -> HWND {
    CChildFrame* f = ActiveDiagramFrame();
    return f ? f->DiagramHwnd() : nullptr;
  };
  pm::shell::SetExplorerHost(host);

  pm::shell::XVModelWindowCalls model = pm::shell::CurrentXVModelWindowCalls();
  model.adjustNextUowNumber = &::adjust_next_uow_number;
  pm::shell::SetXVModelWindowCalls(model);

  pm::shell::SetCancelEditCall([] {
    CChildFrame* f = ActiveDiagramFrame();
    const HWND w = f ? f->DiagramHwnd() : nullptr;
    cancel_edit(w);
    unhilite_dabs(w, -1, 0);
    unhilite_nets(w, -1, 0);
    unhilite_txts(w, -1, 0);
    unhilite_segs(w, -1, -1);
  });
}

}  // namespace pm::diagramwin
