#pragma once
// What the frame's menu commands ask of the docking model explorer: rebuild
// its trees from the open models, select an activity in the activity tree,
// and give its active tab's window the keyboard focus after a command that
// came from one of its context menus.
struct sModel;

namespace pm::shell {

class ExplorerCommandHost {
 public:
  virtual ~ExplorerCommandHost() = default;
  // RefreshTrees, when the explorer exists.
  virtual void refreshTrees() = 0;
  // SelectActivity of the activity tree, when the explorer and its tree exist.
  virtual void selectActivity(sModel* model, int actid) = 0;
  // When the explorer has trees and its tab window has an active tab whose
  // window does not have the focus: FocusActiveTab.
  virtual void focusActiveTab() = 0;
};

// The host without an explorer: every call does nothing.
class NoExplorerCommands : public ExplorerCommandHost {
 public:
  void refreshTrees() override {}
  void selectActivity(sModel*, int) override {}
  void focusActiveTab() override {}
};

// The caller keeps the host; null puts the host without an explorer back.
void SetExplorerCommandHost(ExplorerCommandHost* host);
ExplorerCommandHost& CurrentExplorerCommandHost();

}  // namespace pm::shell
