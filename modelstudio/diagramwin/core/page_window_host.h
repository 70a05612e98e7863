#pragma once
// What the model file code asks of the window layer when it opens a model's
// diagram windows: the frame that fits a page's type, the count of open
// diagram windows, the MDI activation of one, the model explorer and the
// main frame's palettes. The window layer implements the host and the
// program hands its instance over at start-up; tests derive a small double
// from NoPageWindows. Until a host is set, NoPageWindows answers.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::diagramwin {

class PageWindowHost {
 public:
  virtual ~PageWindowHost() = default;
  // Creates the MDI child of a page by its type (0 context diagram, 1
  // decomposition, 2 node tree) for the pending workspace gp_cww and
  // answers its diagram window; other types create nothing (null).
  virtual HWND createFrame(int type) = 0;
  // The number of diagram windows open.
  virtual int openWindowCount() = 0;
  // The MDI activation of the window (WM_MDIACTIVATE to the MDI client).
  virtual void activateWindow(HWND window) = 0;
  // The docking explorer: whether the main frame has one, its update flag,
  // a page selected, both trees refreshed. A model added and the repaint
  // after a load reach it through the model-change notifier.
  virtual bool explorerExists() = 0;
  virtual void suspendExplorer() = 0;
  virtual void resumeExplorer() = 0;
  virtual void explorerSelectDiagram(sModel* model, int page) = 0;
  virtual void refreshExplorerTrees() = 0;
  // CMainFrame::UpdateToolbars for a methodology.
  virtual void updateToolbars(int methodology) = 0;
  // Invalidates the window (with erase) and updates it at once.
  virtual void repaintWindow(HWND window) = 0;
};

// No windows: no frame is made, none is open, there is no explorer and
// every other member does nothing.
class NoPageWindows : public PageWindowHost {
 public:
  HWND createFrame(int) override { return nullptr; }
  int openWindowCount() override { return 0; }
  void activateWindow(HWND) override {}
  bool explorerExists() override { return false; }
  void suspendExplorer() override {}
  void resumeExplorer() override {}
  void explorerSelectDiagram(sModel*, int) override {}
  void refreshExplorerTrees() override {}
  void updateToolbars(int) override {}
  void repaintWindow(HWND) override {}
};

// The host is not owned; null puts NoPageWindows back.
void SetPageWindowHost(PageWindowHost* host);
PageWindowHost& CurrentPageWindowHost();

}  // namespace pm::diagramwin
