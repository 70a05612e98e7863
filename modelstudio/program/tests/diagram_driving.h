#pragma once
// A diagram window driven as the user drives it: opened from the diagram
// tree and brought to the front, clicked and dragged with the mouse at
// points given in the diagram's own units.
#include <QApplication>
#include <QMouseEvent>
#include <QPoint>

#include "modelstudio/diagramwin/child_frame.h"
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

// A point of the diagram, in its own units, in the view's pixels.
inline QPoint ViewPoint(CChildFrame* f, int x, int y) {
  const _sCww* ww = f->GetWorkspace();
  return QPoint((x - ww->dispoff[0]) * ww->sclnum / ww->sclden,
                (y - ww->dispoff[1]) * ww->sclnum / ww->sclden);
}

// A press, move or release of the left button at a point of the widget.
inline void MouseAt(QWidget* w, QEvent::Type type, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
  QApplication::processEvents();
}

inline void LeftClickAt(QWidget* w, QPoint at) {
  MouseAt(w, QEvent::MouseButtonPress, at);
  MouseAt(w, QEvent::MouseButtonRelease, at);
}

inline void DragWith(QWidget* w, QPoint from, QPoint to) {
  MouseAt(w, QEvent::MouseButtonPress, from);
  for (int step = 1; step <= 5; ++step)
    MouseAt(w, QEvent::MouseMove, from + (to - from) * step / 5);
  MouseAt(w, QEvent::MouseButtonRelease, to);
}

}  // namespace pm::test
