#pragma once
// A diagram window driven as the user drives it: opened from the diagram
// tree and brought to the front, then clicked and dragged with the mouse
// (view_mouse.h) at points given in the diagram's own units.
#include <QApplication>
#include <QMouseEvent>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/tests/view_mouse.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_menu.h"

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

// A right click at a point of the view, pressed and released.
inline void RightClickAt(QWidget* view, QPoint at) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::RightButton,
                  type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(view, &e);
    QApplication::processEvents();
  }
}

// A right click at the view's point and the command chosen from the menu it
// opens; false when the menu lacks it or has it greyed.
inline bool ChooseFromMenuAt(CChildFrame* f, QPoint at, UINT command) {
  bool offered = false;
  pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
      if (menu.GetMenuItemID(i) == command)
        offered = (menu.GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) == 0;
    return offered ? command : 0u;
  });
  RightClickAt(f->GetView()->GetWidget(), at);
  pm::platform::ui::SetPopupMenuDriver(nullptr);
  return offered;
}

}  // namespace pm::test
