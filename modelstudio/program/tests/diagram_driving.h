#pragma once
// A diagram window driven as the user drives it: opened from the diagram
// tree and brought to the front, then clicked and dragged with the mouse
// (view_mouse.h) at points given in the diagram's own units.
#include <QApplication>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/tests/view_mouse.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"

namespace pm::test {

// The window of the diagram brought to the front, opened from the diagram
// tree when it has none; null when none opens.
inline CChildFrame* ActivateDiagram(CMainFrame* frame, sModel* m, int dgrid) {
  if (m->dgrs[dgrid].hwnd == nullptr) {
    CDgrExplorer* tree = frame->GetDockExplorer()->GetDiagramExplorer();
    tree->OpenItem(tree->FindDiagramItem(m, dgrid));
    QApplication::processEvents();
  }
  CChildFrame* f = CChildFrame::FromDiagramHwnd(m->dgrs[dgrid].hwnd);
  if (f == nullptr) return nullptr;
  f->MDIActivate();
  QApplication::processEvents();
  return f;
}

}  // namespace pm::test
