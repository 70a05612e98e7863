#pragma once
// How the frame's diagram windows stand (each one's state and place, and
// the current one), taken before a command that opens or closes windows of
// one model and given back afterwards to the windows that are left, so
// that the command leaves the other models' windows as they were. The MDI
// area keeps its current window while the frame is not the active window
// (activeSubWindow() is then null), so the current one is taken from it.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRect>
#include <vector>

namespace pm::shell {

class ChildWindowStates {
 public:
  static ChildWindowStates Of(QMdiArea* area) {
    ChildWindowStates s;
    s.area_ = area;
    if (area == nullptr) return s;
    s.current_ = area->currentSubWindow();
    for (QMdiSubWindow* c : area->subWindowList())
      s.children_.push_back(
          {c, c->windowState(), c->isMaximized() ? c->normalGeometry() : c->geometry()});
    return s;
  }

  // Every window still there back in its state and place; the current one
  // current again when it is still there.
  void Restore() const {
    if (!area_) return;
    for (const Child& c : children_) {
      if (!c.window) continue;
      const Qt::WindowStates now = c.window->windowState();
      if (c.state.testFlag(Qt::WindowMaximized)) {
        if (!now.testFlag(Qt::WindowMaximized)) c.window->showMaximized();
      } else if (c.state.testFlag(Qt::WindowMinimized)) {
        if (!now.testFlag(Qt::WindowMinimized)) c.window->showMinimized();
      } else {
        if (now.testFlag(Qt::WindowMaximized) || now.testFlag(Qt::WindowMinimized))
          c.window->showNormal();
        if (c.window->geometry() != c.geometry) c.window->setGeometry(c.geometry);
      }
    }
    if (current_ && area_->currentSubWindow() != current_) area_->setActiveSubWindow(current_);
  }

 private:
  struct Child {
    QPointer<QMdiSubWindow> window;
    Qt::WindowStates state;
    QRect geometry;
  };
  QPointer<QMdiArea> area_;
  QPointer<QMdiSubWindow> current_;
  std::vector<Child> children_;
};

}  // namespace pm::shell
