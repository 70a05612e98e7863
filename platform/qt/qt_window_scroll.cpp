#include "platform/qt/qt_window_scroll.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qt_window.h"

namespace pm::platform::ui {
namespace {

// The Qt bar of a window's bar, null when its widget has none.
QScrollBar* BarOf(HWND window, int bar) {
  CWnd* wnd = CWnd::FromHandle(window);
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (!w) return nullptr;
  if (bar == SB_CTL) return qobject_cast<QScrollBar*>(w);
  auto* area = qobject_cast<QAbstractScrollArea*>(w);
  if (!area) return nullptr;
  return bar == SB_HORZ ? area->horizontalScrollBar() : area->verticalScrollBar();
}

}  // namespace

bool QtWindowScroll::SetRange(HWND window, int bar, int minimum, int maximum, bool redraw) {
  QScrollBar* b = BarOf(window, bar);
  if (!b) return HeadlessWindowScroll::SetRange(window, bar, minimum, maximum, redraw);
  b->setRange(std::min(minimum, maximum), std::max(minimum, maximum));
  return true;
}

bool QtWindowScroll::GetState(HWND window, int bar, pm::platform::ScrollBarState* state) {
  QScrollBar* b = BarOf(window, bar);
  if (!b) return HeadlessWindowScroll::GetState(window, bar, state);
  *state = {b->minimum(), b->maximum(), b->value()};
  return true;
}

bool QtWindowScroll::SetPosition(HWND window, int bar, int position, bool redraw) {
  QScrollBar* b = BarOf(window, bar);
  if (!b) return HeadlessWindowScroll::SetPosition(window, bar, position, redraw);
  b->setValue(position);
  return true;
}

RECT QtWindowScroll::WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return HeadlessWindowScroll::WorkArea();
  const QRect r = screen->availableGeometry();
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace pm::platform::ui
