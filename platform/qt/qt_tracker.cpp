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

// Feeds the window's mouse and keys to the band until it ends. The band
// ends at once: the grabs and the filter go before the loop returns, so
// that input already queued behind the release (the second click of a
// double click, which may open a modal dialog) reaches its windows.
class Tracking : public QObject {
 public:
  Tracking(QWidget* w, RubberBand& band, QRubberBand& shown, QEventLoop& loop)
      : w_(w), band_(band), shown_(shown), loop_(loop) {}
  bool accepted = false;
  bool ended = false;

  void End() {
    if (ended) return;
    ended = true;
    if (w_) {
      w_->releaseKeyboard();
      w_->releaseMouse();
      w_->removeEventFilter(this);
    }
    shown_.hide();
    loop_.quit();
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (ended) return false;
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
        End();
        return true;
      }
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) End();
        return true;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) End();
        return true;
      case QEvent::Hide:
      case QEvent::Close:
        End();
        return false;
      default:
        return false;
    }
  }

 private:
  QPointer<QWidget> w_;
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
    tracking.ended = true;  // the window and its band are gone
    loop.quit();
  });
  loop.exec();
  if (guard) tracking.End();
  if (!tracking.accepted || band.Empty()) return FALSE;
  if (rect) *rect = band.Rect();
  return TRUE;
}

}  // namespace pm::platform::ui
