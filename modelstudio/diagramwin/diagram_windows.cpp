/*
 * Opens the context and decomposition windows and links the shell's host interfaces to them. Both
 * Open methods go through OpenWindow, which gives the window to the main frame before creating its
 * diagram frame. The host classes turn a window handle or MDI child into a CChildFrame and do
 * nothing when that fails. Opening a file or a new model also sets globals that later calls read,
 * so the order of those assignments matters.
 */
#include "modelstudio/diagramwin/diagram_windows.h"

#include "modelstudio/diagramwin/core/diagram_sorting.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/cut_paste_dialogs.h"
#include "modelstudio/diagramwin/editing_install.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/propframework/core/name_list_calls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>

#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/button_release_install.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/file_commands_ui.h"
#include "modelstudio/shell/interaction_install.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_menu.h"
#include "procdata/core/globals.h"
#include "procdata/core/object_kinds.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace {

// Null when there is no main window or it is of another class; callers test for this.
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(AfxGetMainWnd()); }

template <typename Window>
Window* OpenWindow(UINT icon) {
  // The main frame takes ownership in AddChild, so the raw pointer is kept for the later calls and
  // callers must not delete the result. Null means no main frame or a failed creation.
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
  // Looks only in the first menu of the bar for the separator, while the two commands are deleted
  // through the main frame.
  QMenuBar* bar = main->MenuBar();
  if (bar == nullptr || bar->actions().isEmpty()) return;
  QMenu* first = bar->actions().first()->menu();
  QAction* web = main->FindMenuItem(NumberOf(kCmdFileWebPublish));
  if (first != nullptr && web != nullptr) {
    const auto actions = first->actions();
    // The separator must be found before the command is deleted, because its place is known only
    // relative to it. With Open, separator, command, the index is 2 and entry 1 goes. An index of
    // 0 or -1 has no entry before it.
    const qsizetype at = actions.indexOf(web);
    if (at > 0 && actions[at - 1]->isSeparator()) first->removeAction(actions[at - 1]);
  }
  main->DeleteMenuItem(NumberOf(kCmdFileWebPublish));
  main->DeleteMenuItem(NumberOf(kCmdHelpArdelWebPublisherContents));
}

// The default arrow type items of the main frame's menu are drawn by the
// frame (their pictures and texts).
void MakeArrowTypesOwnerDrawn(CMainFrame* main) {
  QMenuBar* bar = main->MenuBar();
  if (bar == nullptr) return;
  for (UINT id : {25933u, 25935u, 25934u, 25936u, 25937u}) {
    for (QAction* top : bar->actions()) {
      CMenu* menu =
          top->menu() ? CMenu::FromHandle(pm::platform::ui::MenuHandle(top->menu())) : nullptr;
      // The first top-level menu that knows the id is changed, and the break moves on to the next
      // id. Entries without a submenu are skipped.
      if (menu != nullptr && menu->GetMenuState(id, MF_BYCOMMAND) != kMenuItemMissing) {
        menu->ModifyMenu(id, MF_BYCOMMAND | MF_OWNERDRAW, id, nullptr);
        break;
      }
    }
  }
}

}  // namespace

CXVContextWnd* CXVContextWnd::Open() {
  CMainFrame* main = MainFrame();
  // The menu is changed only after the window was made, so a failed opening leaves it alone.
  // Decomposition windows do not touch the menu.
  auto* window = OpenWindow<CXVContextWnd>(25110);
  if (window != nullptr && main != nullptr) {
    RemoveWebPublishing(main);
    MakeArrowTypesOwnerDrawn(main);
  }
  return window;
}

void CXVContextWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd*) {
  // Differs from the decomposition window only in the last argument, false here and true there.
  ActivateDiagram(activate, activated, false);
}

CXVDecompWnd* CXVDecompWnd::Open() { return OpenWindow<CXVDecompWnd>(25111); }

void CXVDecompWnd::OnMDIActivate(BOOL activate, CWnd* activated, CWnd*) {
  ActivateDiagram(activate, activated, true);
}

namespace pm::diagramwin {

void ActivateObject(HWND window, int kind, int activity) {
  CChildFrame* f = CChildFrame::FromDiagramHwnd(window);
  if (f == nullptr) return;
  // An activity opens its sheet directly; this is the only kind that uses the activity argument.
  if (kind == pm::procdata::kObjActivity) {
    f->OpenActivitySheet(activity, 0);
    return;
  }
  int meth = f->GetDiagramKind();
  // Only the model object of a swim lane diagram is redirected to IDEF3; other objects there keep
  // the swim lane kind.
  if (kind == pm::procdata::kObjModel && meth == kMethSwimLane) meth = kMethIdef3;
  // No mouse click lies behind this call, so a fixed index, -1 and the origin stand in for the
  // hit.
  f->DispatchHit(meth, kind, 0, -1, POINT{0, 0});
}

CChildFrame* ActiveDiagramFrame() {
  CMainFrame* main = MainFrame();
  // Null as well when the active child is not a diagram window or no child is active.
  return main ? dynamic_cast<CChildFrame*>(main->MDIGetActive()) : nullptr;
}

void FrameZoom::setZoomPercent(CMDIChildWnd* child, int percent) {
  // Children that are not diagram windows are ignored, here and in the other three zoom calls.
  if (auto* f = dynamic_cast<CChildFrame*>(child)) f->SetZoom(percent);
}
void FrameZoom::zoomToBorder(CMDIChildWnd* child) {
  if (auto* f = dynamic_cast<CChildFrame*>(child)) f->ZoomToBorder();
}
void FrameZoom::zoomToDiagram(CMDIChildWnd* child) {
  if (auto* f = dynamic_cast<CChildFrame*>(child)) f->FitDrawing();
}
void FrameZoom::zoomToSheet(CMDIChildWnd* child) {
  if (auto* f = dynamic_cast<CChildFrame*>(child)) f->FitPage();
}

void FileOpenActivation::activateChild(CMDIChildWnd* child) {
  auto* f = dynamic_cast<CChildFrame*>(child);
  if (f == nullptr || f->GetWorkspace() == nullptr) return;
  // activate_cww takes no argument, so the current workspace has to be set before it is called.
  // The highlights are cleared after that, on the window's own handle.
  gp_cww = f->GetWorkspace();
  activate_cww();
  const HWND w = f->DiagramHwnd();
  unhilite_dabs(w, -1, 0);
  unhilite_nets(w, -1, 0);
  unhilite_txts(w, -1, 0);
  unhilite_segs(w, -1, -1);
}

void DiagramTreeWindows::activateObject(HWND window, int objectKind) {
  // The tree supplies no activity, hence -1; kinds other than an activity ignore it.
  ActivateObject(window, objectKind, -1);
}
void DiagramTreeWindows::invalidFrameFooter(HWND window) {
  pm::drawing::invalid_frame_footer(window);
}

void DiagramMouseHost::runObjectCommand(MouseWindow& w, int x, int y, int kind, int hit) {
  // The frame is looked up from the handle at the time of the call, and a handle without a frame
  // drops the command.
  if (CChildFrame* frame = CChildFrame::FromDiagramHwnd(w.Handle()))
    frame->RunObjectCommand(x, y, kind, hit);
}

void DiagramSortedLists::sortDiagrams(sModel* model, std::vector<int>* indexes) {
  SortDictionaryDiagrams(model, indexes);
}

HWND ContextWindowNewModel::openContextWindow(sModel*) {
  // Both globals must be set before Open, which makes the window from them. The model argument is
  // not used, and a failed opening gives a null handle.
  g_loadflg = 0;
  g_copyidx = -1;
  CXVContextWnd* window = CXVContextWnd::Open();
  return window ? window->DiagramHwnd() : nullptr;
}

}  // namespace pm::diagramwin
