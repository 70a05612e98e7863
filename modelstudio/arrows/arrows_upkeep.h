#pragma once
// The arrow upkeep's host of the running program: drawing's repaints and
// net labels, the diagram editor's explorer refresh, and the main frame's
// menu checks, window repaints and explorer (the UDP lookups are the
// default's, read from the model).
#include "modelstudio/arrows/core/upkeep_calls.h"

namespace pm::arrows {

class ArrowsUpkeep final : public DefaultUpkeep {
 public:
  void invalidLrect(HWND window, LONG left, LONG top, LONG right, LONG bottom) override;
  void invalidDab(sModel* model, HWND window, LONG box) override;
  void updateExplorerTrees() override;
  // The net's label text; empty for none.
  std::string getNetName(_sCww* ww, LONG net) override;
  // The check mark of the command's item in the main frame's menu bar;
  // nothing when there is no such item.
  void setMenuCheck(pm::uiresources::CommandId command, BOOL check) override;
  void invalidateWindow(HWND window, BOOL erase) override;
  void updateWindow(HWND window) override;
  bool explorerHasTrees() override;
};

}  // namespace pm::arrows
