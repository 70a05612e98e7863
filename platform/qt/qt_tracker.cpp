#include "platform/qt/qt_tracker.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace pm::platform::ui {

void RubberBand::MoveTo(POINT pt) {
  if (!invert_) {
    pt.x = std::max(pt.x, start_.x);
    pt.y = std::max(pt.y, start_.y);
  }
  end_ = pt;
}

RECT RubberBand::Rect() const {
  return RECT{std::min(start_.x, end_.x), std::min(start_.y, end_.y), std::max(start_.x, end_.x),
              std::max(start_.y, end_.y)};
}

bool RubberBand::Empty() const {
  RECT r = Rect();
  return r.right <= r.left || r.bottom <= r.top;
}

namespace {

// Feeds the window's mouse and keys to the band until it ends.
class Tracking : public QObject {
 public:
  Tracking(QWidget* w, RubberBand& band, QRubberBand& shown, QEventLoop& loop)
      : w_(w), band_(band), shown_(shown), loop_(loop) {}
  bool accepted = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove: {
        QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        band_.MoveTo(POINT{p.x(), p.y()});
        RECT r = band_.Rect();
        shown_.setGeometry(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        QPoint p = m->position().toPoint();
        band_.MoveTo(POINT{p.x(), p.y()});
        accepted = m->button() == Qt::LeftButton;
        loop_.quit();
        return true;
      }
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) loop_.quit();
        return true;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) loop_.quit();
        return true;
      case QEvent::Hide:
      case QEvent::Close:
        loop_.quit();
        return false;
      default:
        return false;
    }
  }

 private:
  QWidget* w_;
  RubberBand& band_;
  QRubberBand& shown_;
  QEventLoop& loop_;
};

}  // namespace

BOOL TrackRubberBand(QWidget* window, POINT start, RECT* rect, bool allowInvert) {
  if (!window) return FALSE;
  RubberBand band(start, allowInvert);
  // The band is the window's child; should the window go away while
  // tracking, it takes the band with it.
  auto shown = std::make_unique<QRubberBand>(QRubberBand::Rectangle, window);
  shown->setGeometry(QRect(start.x, start.y, 0, 0));
  shown->show();
  QEventLoop loop;
  Tracking tracking(window, band, *shown, loop);
  QPointer<QWidget> guard(window);
  window->installEventFilter(&tracking);
  window->grabMouse();
  window->grabKeyboard();
  QObject::connect(window, &QObject::destroyed, &loop, [&] {
    (void)shown.release();
    loop.quit();
  });
  loop.exec();
  if (guard) {
    window->releaseKeyboard();
    window->releaseMouse();
    window->removeEventFilter(&tracking);
  }
  if (!tracking.accepted || band.Empty()) return FALSE;
  if (rect) *rect = band.Rect();
  return TRUE;
}

}  // namespace pm::platform::ui
