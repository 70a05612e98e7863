#pragma once
// What the frame's menu commands ask of the docking model explorer: rebuild
// its trees from the open models, select an activity in the activity tree,
// and give its active tab's window the keyboard focus after a command that
// came from one of its context menus.
struct sModel;

namespace pm::shell {

struct ExplorerCalls {
  // RefreshTrees, when the explorer exists.
  void (*refreshTrees)() = nullptr;
  // SelectActivity of the activity tree, when the explorer and its tree exist.
  void (*selectActivity)(sModel* model, int actid) = nullptr;
  // When the explorer has trees and its tab window has an active tab whose
  // window does not have the focus: FocusActiveTab.
  void (*focusActiveTab)() = nullptr;
};
void SetExplorerCalls(const ExplorerCalls& calls);
const ExplorerCalls& CurrentExplorerCalls();

}  // namespace pm::shell
