#pragma once
// What the model file code asks of the window layer when it opens a model's
// diagram windows: the frame that fits a page's type, the count of open
// diagram windows, the MDI activation of one, the model explorer and the
// main frame's palettes. The program installs the window calls at start-up;
// tests put recording doubles in. Every default does nothing.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::diagramwin {

struct PageWindowCalls {
  // Creates the MDI child of a page by its type (0 context diagram, 1
  // decomposition, 2 node tree) for the pending workspace gp_cww; the
  // creation sets gh_passwin. Other types create nothing.
  void (*createFrame)(int type) = nullptr;
  // The number of diagram windows open.
  int (*openWindowCount)() = nullptr;
  // The MDI activation of the window (WM_MDIACTIVATE to the MDI client).
  void (*activateWindow)(HWND window) = nullptr;
  // The docking explorer: whether the main frame has one, its update flag,
  // a model added, a page selected, its window repainted at once, both
  // trees refreshed.
  bool (*explorerExists)() = nullptr;
  void (*suspendExplorer)() = nullptr;
  void (*resumeExplorer)() = nullptr;
  void (*explorerAddModel)(sModel* model) = nullptr;
  void (*explorerSelectDiagram)(sModel* model, int page) = nullptr;
  void (*repaintExplorer)() = nullptr;
  void (*refreshExplorerTrees)() = nullptr;
  // CMainFrame::UpdateToolbars for a methodology.
  void (*updateToolbars)(int methodology) = nullptr;
  // Invalidates the window (with erase) and updates it at once.
  void (*repaintWindow)(HWND window) = nullptr;
};
void SetPageWindowCalls(const PageWindowCalls& calls);
const PageWindowCalls& CurrentPageWindowCalls();

}  // namespace pm::diagramwin
