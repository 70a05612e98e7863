/*
 * Lets the user drag a rectangle over a window, inside a nested event loop. Track lays a
 * transparent child widget over the window and filters the window's events; mouse moves compute a
 * new rectangle, pass it through AdjustRect, show it and report it to OnChangedRect. Releasing the
 * left button accepts the result, and other endings restore the starting rectangle. XVDragRect
 * uses the AdjustRect hook to keep the rectangle within bounds.
 */
#include "platform/qt/qt_rect_tracker.h"

#include <QBrush>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/qt/qt_tracker.h"
#include "platform/qt/qt_window.h"

namespace {

// The layer that shows the tracked rectangle above the window's picture.
class TrackerLayer : public QWidget {
 public:
  TrackerLayer(QWidget* parent, UINT style, int border)
      : QWidget(parent), style_(style), border_(border) {
    // Mouse events pass through the layer to the window, where the event filter waits for them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(parent->rect());
  }
  void Show(const RECT& r) {
    // RECT's far edges are exclusive, those of this QRect inclusive: 10 to 50 becomes 10 to 49,
    // still 40 wide.
    rect_ = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    if (!isVisible()) show();
    raise();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QBrush hatch(Qt::black, Qt::BDiagPattern);
    if (style_ & CRectTracker::hatchInside) p.fillRect(rect_, hatch);
    if (style_ & CRectTracker::hatchedBorder) {
      // The border lies outside the rectangle. The top and bottom strips include the corners and
      // the side strips do not, so no corner is hatched twice: a border of 4 around a width of 40
      // gives strips of 48.
      const QRect outer = rect_.adjusted(-border_, -border_, border_, border_);
      p.fillRect(QRect(outer.left(), outer.top(), outer.width(), border_), hatch);
      p.fillRect(QRect(outer.left(), rect_.bottom() + 1, outer.width(), border_), hatch);
      p.fillRect(QRect(outer.left(), rect_.top(), border_, rect_.height()), hatch);
      p.fillRect(QRect(rect_.right() + 1, rect_.top(), border_, rect_.height()), hatch);
    }
    if (style_ & (CRectTracker::solidLine | CRectTracker::dottedLine)) {
      p.setPen(QPen(Qt::black, 1, style_ & CRectTracker::dottedLine ? Qt::DotLine : Qt::SolidLine));
      p.drawRect(rect_);
    }
  }

 private:
  UINT style_;
  int border_;
  QRect rect_;
};

// Feeds the window's mouse and keys to the tracker until it ends.
class Moving : public QObject {
 public:
  Moving(CRectTracker& tracker, CWnd* window, CWnd* clipTo, RECT from, POINT start,
         QEventLoop& loop)
      : tracker_(tracker),
        window_(window),
        clip_(clipTo),
        from_(from),
        start_(start),
        loop_(loop) {}
  // Stays false unless a left button release ends the drag.
  bool accepted = false;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint p = m->position().toPoint();
        const RECT before = tracker_.m_rect;
        // Computed from the start of the drag, not from the last step, so a rectangle held back by
        // AdjustRect follows the pointer again when it returns.
        tracker_.m_rect = tracker_.MovedRect(from_, start_, POINT{p.x(), p.y()});
        tracker_.DrawTrackerRect(&tracker_.m_rect, clip_, window_);
        tracker_.OnChangedRect(before);
        if (e->type() == QEvent::MouseButtonRelease) {
          // The release position has already been applied above, so it is part of the accepted
          // rectangle.
          accepted = m->button() == Qt::LeftButton;
          loop_.quit();
        }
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
        // The window still gets its own hide or close event, unlike the mouse and key events
        // handled above.
        return false;
      default:
        return false;
    }
  }

 private:
  CRectTracker& tracker_;
  CWnd* window_;
  CWnd* clip_;
  RECT from_;
  POINT start_;
  QEventLoop& loop_;
};

}  // namespace

CRectTracker::CRectTracker(const RECT* rect, UINT style) : m_nStyle(style) {
  if (rect != nullptr) m_rect = *rect;
}

void CRectTracker::DrawTrackerRect(const RECT* rect, CWnd*, CWnd*) {
  // The layer exists only while Track runs; at other times nothing is drawn.
  if (rect != nullptr && m_pShown != nullptr) static_cast<TrackerLayer*>(m_pShown)->Show(*rect);
}

void CRectTracker::AdjustRect(int, RECT*) {}
void CRectTracker::OnChangedRect(const RECT&) {}
UINT CRectTracker::GetHandleMask() const { return 0; }
int CRectTracker::GetHandleSize(const RECT*) const { return 4; }

RECT CRectTracker::MovedRect(const RECT& from, POINT start, POINT to) {
  const LONG dx = to.x - start.x, dy = to.y - start.y;
  // Dragging from (20, 20) to (25, 18) moves 10, 10, 50, 30 to 15, 8, 55, 28.
  RECT r{from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
  AdjustRect(8, &r);  // the middle: the whole rectangle moves
  return r;
}

BOOL CRectTracker::Track(CWnd* window, POINT point, BOOL, CWnd* clipTo) {
  QWidget* w = window != nullptr ? window->GetWidget() : nullptr;
  if (w == nullptr) return FALSE;
  const RECT from = m_rect;
  // The layer is the window's child; should the window go away while
  // tracking, it takes the layer with it.
  auto layer = std::make_unique<TrackerLayer>(w, m_nStyle, GetHandleSize(&m_rect));
  m_pShown = layer.get();
  DrawTrackerRect(&m_rect, clipTo, window);
  QEventLoop loop;
  Moving moving(*this, window, clipTo, from, point, loop);
  // Becomes null if the window is destroyed during the loop, so that the clean-up below does not
  // touch it.
  QPointer<QWidget> guard(w);
  w->installEventFilter(&moving);
  w->grabMouse();
  w->grabKeyboard();
  // A dying window deletes the layer as its child; releasing it here keeps the unique_ptr from
  // deleting it again.
  QObject::connect(w, &QObject::destroyed, &loop, [&] {
    (void)layer.release();
    loop.quit();
  });
  loop.exec();
  m_pShown = nullptr;
  if (guard) {
    w->releaseKeyboard();
    w->releaseMouse();
    w->removeEventFilter(&moving);
  }
  if (!moving.accepted) m_rect = from;
  return moving.accepted ? TRUE : FALSE;
}

// The member rectangle changes only when a band was completed.
BOOL CRectTracker::TrackRubberBand(CWnd* window, POINT point, BOOL allowInvert) {
  QWidget* w = window != nullptr ? window->GetWidget() : nullptr;
  RECT r{};
  if (w == nullptr || !pm::platform::ui::TrackRubberBand(w, point, &r, allowInvert != FALSE))
    return FALSE;
  m_rect = r;
  return TRUE;
}

XVDragRect::XVDragRect(const RECT* rect, UINT style, const RECT* bounds, DrawAt* target)
    : CRectTracker(rect, style), m_pBounds(bounds), m_pTarget(target) {}

XVDragRect::~XVDragRect() = default;

// Shifts the rectangle back inside the bounds without changing its size. With bounds of 0 to 100,
// a rectangle from 80 to 120 moves by 20 to 60 to 100. At most one edge is corrected in each
// direction, the right and bottom ones first; null bounds mean no limit.
void XVDragRect::AdjustRect(int, RECT* r) {
  if (r == nullptr || m_pBounds == nullptr) return;
  const RECT& b = *m_pBounds;
  if (r->right > b.right) {
    const LONG d = r->right - b.right;
    r->left -= d, r->right -= d;
  } else if (r->left < b.left) {
    const LONG d = b.left - r->left;
    r->left += d, r->right += d;
  }
  if (r->bottom > b.bottom) {
    const LONG d = r->bottom - b.bottom;
    r->top -= d, r->bottom -= d;
  } else if (r->top < b.top) {
    const LONG d = b.top - r->top;
    r->top += d, r->bottom += d;
  }
}
