#pragma once
// The mouse on a diagram window's view, as the user moves it: points given
// in the diagram's own units, presses, moves and releases of the left button.
#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

#include "modelstudio/diagramwin/child_frame.h"

namespace pm::test {

// A point of the diagram, in its own units, in the view's pixels.
inline QPoint ViewPoint(CChildFrame* f, int x, int y) {
  const _sCww* ww = f->GetWorkspace();
  return QPoint((x - ww->dispoff[0]) * ww->sclnum / ww->sclden,
                (y - ww->dispoff[1]) * ww->sclnum / ww->sclden);
}

// A press, move or release of the left button at a point of the widget,
// with the keys held.
inline void MouseAt(QWidget* w, QEvent::Type type, QPoint at,
                    Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, keys);
  QApplication::sendEvent(w, &e);
  QApplication::processEvents();
}

inline void LeftClickAt(QWidget* w, QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  MouseAt(w, QEvent::MouseButtonPress, at, keys);
  MouseAt(w, QEvent::MouseButtonRelease, at, keys);
}

inline void DragWith(QWidget* w, QPoint from, QPoint to) {
  MouseAt(w, QEvent::MouseButtonPress, from);
  for (int step = 1; step <= 5; ++step)
    MouseAt(w, QEvent::MouseMove, from + (to - from) * step / 5);
  MouseAt(w, QEvent::MouseButtonRelease, to);
}

}  // namespace pm::test
