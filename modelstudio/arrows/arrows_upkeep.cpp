/*
 * Carries the arrow code's upkeep requests out to the running program. Repaints, tree refreshes
 * and label lookups are passed straight on, while menu checks and the explorer query first find
 * the main frame through the application object. Frame, menu item and explorer may each be absent;
 * the request then does nothing or answers false. No state is kept here.
 */
#include "modelstudio/arrows/arrows_upkeep.h"

#include <QAction>

#include "modelstudio/diagramwin/core/explorer_refresh.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_window.h"

namespace pm::arrows {
namespace {

CMainFrame* Frame() {
  CArdel2App* app = ArdelApp();
  return app ? app->MainFrame() : nullptr;
}

}  // namespace

void ArrowsUpkeep::invalidLrect(HWND window, LONG left, LONG top, LONG right, LONG bottom) {
  pm::drawing::invalid_lrect(window, left, top, right, bottom);
}
void ArrowsUpkeep::invalidDab(sModel* model, HWND window, LONG box) {
  pm::drawing::invalid_dab(model, window, static_cast<long>(box));
}
void ArrowsUpkeep::updateExplorerTrees() { ::update_explorer_trees(); }
// A null label becomes an empty string, since std::string must not be built from a null pointer.
std::string ArrowsUpkeep::getNetName(_sCww* ww, LONG net) {
  const char* name = ::get_net_name(ww, net);
  return std::string(name ? name : "");
}

void ArrowsUpkeep::setMenuCheck(pm::uiresources::CommandId command, BOOL check) {
  CMainFrame* frame = Frame();
  QAction* action = frame ? frame->FindMenuItem(NumberOf(command)) : nullptr;
  if (!action) return;
  // Qt shows no check mark on an action that is not checkable, so this comes before setChecked.
  action->setCheckable(true);
  action->setChecked(check != FALSE);
}
void ArrowsUpkeep::invalidateWindow(HWND window, BOOL erase) {
  ::InvalidateRect(window, nullptr, erase);
}
void ArrowsUpkeep::updateWindow(HWND window) { ::UpdateWindow(window); }
bool ArrowsUpkeep::explorerHasTrees() {
  CMainFrame* frame = Frame();
  CDockExplorer* explorer = frame ? frame->GetDockExplorer() : nullptr;
  return explorer && explorer->HasTrees();
}

}  // namespace pm::arrows
