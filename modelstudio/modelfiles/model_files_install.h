#pragma once
// The start-up install of the model file code: the page window host on the
// real diagram windows, explorer and main frame, and the shell's call tables that
// open model files, XML files and diagram windows.
#include "modelstudio/diagramwin/core/page_window_host.h"

namespace pm::modelfiles {

// The page window host of the program's windows: the program hands one to
// pm::diagramwin::SetPageWindowHost at start-up.
class DiagramPageWindows final : public pm::diagramwin::PageWindowHost {
 public:
  HWND createFrame(int type) override;
  int openWindowCount() override;
  void activateWindow(HWND window) override;
  bool explorerExists() override;
  void suspendExplorer() override;
  void resumeExplorer() override;
  void explorerSelectDiagram(sModel* model, int page) override;
  void refreshExplorerTrees() override;
  void updateToolbars(int methodology) override;
  void repaintWindow(HWND window) override;
};

// The shell's openers; the page window host is set apart from this.
void InstallModelFiles();

}  // namespace pm::modelfiles
