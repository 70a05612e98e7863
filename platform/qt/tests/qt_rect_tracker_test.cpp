// The tracker rectangles: the bounded group-move rule of XVDragRect without
// a window, and the move tracking on a window fed with queued mouse and key
// input, with a picture of the hatched rectangle while it is dragged.
#include "platform/qt/qt_rect_tracker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_window.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void Post(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QPointF pos(at);
  QApplication::postEvent(
      w, new QMouseEvent(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier));
}

}  // namespace

TEST(XVDragRect, HoldsTheRectangleInsideTheBoundsKeepingItsSize) {
  const RECT bounds{25, 25, 1020, 620};
  struct Case {
    const char* name;
    RECT in, want;
  };
  const Case cases[] = {
      {"inside", {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"past the right", {900, 100, 1100, 200}, {820, 100, 1020, 200}},
      {"before the left", {0, 100, 200, 200}, {25, 100, 225, 200}},
      {"past the bottom", {100, 500, 300, 700}, {100, 420, 300, 620}},
      {"before the top", {100, -50, 300, 50}, {100, 25, 300, 125}},
      {"past the corner", {950, 600, 1050, 650}, {920, 570, 1020, 620}},
      // Wider than the bounds: the right edge wins, as the rule tests it first.
      {"wider than the bounds", {0, 100, 1200, 200}, {-180, 100, 1020, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XVDragRect tracker(&c.in, CRectTracker::hatchedBorder | CRectTracker::hatchInside, &bounds,
                       nullptr);
    RECT r = c.in;
    tracker.AdjustRect(0, &r);
    EXPECT_TRUE(Same(r, c.want));
    // Any handle: the rule does not look at it.
    RECT again = c.in;
    tracker.AdjustRect(5, &again);
    EXPECT_TRUE(Same(again, c.want));
  }
}

TEST(XVDragRect, TracksTheMouseInsideTheBoundsAndEscapePutsItBack) {
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  QWidget* w = wnd.GetWidget();
  w->resize(400, 300);
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, Qt::white);
  w->setPalette(pal);
  w->show();
  QApplication::processEvents();
  const RECT bounds{10, 10, 390, 290};
  const RECT start{50, 50, 150, 120};
  XVDragRect tracker(&start, CRectTracker::hatchedBorder | CRectTracker::hatchInside, &bounds,
                     nullptr);
  // Dragged far right and down: held at the bounds' corner.
  Post(w, QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::LeftButton);
  Post(w, QEvent::MouseMove, {250, 200}, Qt::NoButton, Qt::LeftButton);
  QImage during;
  QTimer::singleShot(0, [&] {
    QApplication::processEvents();
    during = w->grab().toImage();
    Post(w, QEvent::MouseButtonRelease, {600, 500}, Qt::LeftButton, Qt::NoButton);
  });
  EXPECT_TRUE(tracker.Track(&wnd, POINT{100, 80}));
  EXPECT_TRUE(Same(tracker.m_rect, RECT{290, 220, 390, 290}));

  ASSERT_FALSE(during.isNull());
  // The hatched inside: some pixels of the tracked rectangle are dark,
  // some stay white (no inverting, no solid fill).
  int dark = 0, light = 0;
  for (int y = 160; y < 230; ++y)
    for (int x = 210; x < 300; ++x) (qGray(during.pixel(x, y)) < 128 ? dark : light)++;
  EXPECT_GT(dark, 100);
  EXPECT_GT(light, 100);
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "drag_rect.png";
  EXPECT_TRUE(during.save(QString::fromStdString(path), "PNG")) << path;

  // Escape: nothing moved.
  XVDragRect again(&start, CRectTracker::hatchedBorder, &bounds, nullptr);
  Post(w, QEvent::MouseMove, {150, 120}, Qt::NoButton, Qt::LeftButton);
  QApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(again.Track(&wnd, POINT{100, 80}));
  EXPECT_TRUE(Same(again.m_rect, start));
}
