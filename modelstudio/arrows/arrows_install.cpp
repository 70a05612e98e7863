#include "modelstudio/arrows/arrows_install.h"

#include <QAction>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/drawing/core/drawing_seams.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/method_trees.h"
#include "modelstudio/shell/startup_seams.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace pm::arrows {
namespace {

void (*g_previousFill)() = nullptr;

void FillDrawingHooks() {
  if (g_previousFill) g_previousFill();
  FillLaneHooks();
}

CMainFrame* Frame() {
  CArdel2App* app = ArdelApp();
  return app ? app->MainFrame() : nullptr;
}

// The check mark of a command in the main frame's menu bar.
void CheckFrameMenu(UINT id, BOOL check) {
  CMainFrame* frame = Frame();
  QAction* action = frame ? frame->FindMenuItem(id) : nullptr;
  if (!action) return;
  action->setCheckable(true);
  action->setChecked(check != FALSE);
}

}  // namespace

void InstallArrows() {
  pm::shell::StartupSeams seams = pm::shell::CurrentStartupSeams();
  if (seams.fillDrawingHooks != &FillDrawingHooks) {
    g_previousFill = seams.fillDrawingHooks;
    seams.fillDrawingHooks = &FillDrawingHooks;
    pm::shell::SetStartupSeams(seams);
  }

  UpkeepCalls calls;
  calls.setMenuCheck = CheckFrameMenu;
  calls.invalidateWindow = [](HWND window, BOOL erase) {
    ::InvalidateRect(window, nullptr, erase);
  };
  calls.updateWindow = [](HWND window) { ::UpdateWindow(window); };
  calls.explorerHasTrees = [] {
    CMainFrame* frame = Frame();
    CDockExplorer* explorer = frame ? frame->GetDockExplorer() : nullptr;
    return explorer && explorer->HasTrees();
  };
  SetUpkeepCalls(calls);

  // The window paint switches workspaces and finds lane separators here.
  pm::drawing::WorkspaceCalls workspace;
  workspace.activate_cww = &::activate_cww;
  workspace.clear_cww = &::clear_cww;
  workspace.find_lane_separator = &get_lane_hseg;
  pm::drawing::SetWorkspaceCalls(workspace);

  pm::shell::XVModelWindowCalls model = pm::shell::CurrentXVModelWindowCalls();
  model.recheckCutPasteState = [] { find_cut_in_other_models(); };
  pm::shell::SetXVModelWindowCalls(model);

  pm::shell::MethodTreeCalls trees = pm::shell::CurrentMethodTreeCalls();
  trees.updateCutPasteState = [](sModel* m) {
    const int before = m ? m->dianumconv : 0;
    update_cutpaste_state(g_cww);
    return m && m->dianumconv != before;
  };
  trees.refreshSwimlanePage = [] { refresh_swimlane_page(pm::procdata::WorkspaceDiagram(g_cww)); };
  pm::shell::SetMethodTreeCalls(trees);
}

}  // namespace pm::arrows
