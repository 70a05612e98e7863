// The rubber-band tracker: the rule without a window and the tracking loop
// on one, fed with queued mouse and key input.
#include "platform/qt/qt_tracker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

using namespace pm::platform::ui;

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

TEST(RubberBand, NormalisesAndStopsAtTheStartUnlessInverting) {
  struct Case {
    const char* name;
    bool invert;
    POINT to;
    RECT want;
    bool empty;
  };
  const Case cases[] = {
      {"down right", false, {30, 40}, {10, 10, 30, 40}, false},
      {"up left inverted", true, {2, 3}, {2, 3, 10, 10}, false},
      {"up left not inverted", false, {2, 3}, {10, 10, 10, 10}, true},
      {"flat", true, {50, 10}, {10, 10, 50, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RubberBand band({10, 10}, c.invert);
    band.MoveTo(c.to);
    EXPECT_TRUE(Same(band.Rect(), c.want));
    EXPECT_EQ(band.Empty(), c.empty);
  }
}

TEST(TrackRubberBand, ReleaseEndsWithTheRectangleAndEscapeCancels) {
  QWidget w;
  w.resize(200, 200);
  w.show();
  QApplication::processEvents();
  Post(&w, QEvent::MouseMove, {60, 50}, Qt::NoButton, Qt::LeftButton);
  Post(&w, QEvent::MouseMove, {5, 80}, Qt::NoButton, Qt::LeftButton);
  Post(&w, QEvent::MouseButtonRelease, {5, 90}, Qt::LeftButton, Qt::NoButton);
  RECT r{};
  EXPECT_TRUE(TrackRubberBand(&w, {20, 30}, &r));
  EXPECT_TRUE(Same(r, RECT{5, 30, 20, 90}));

  Post(&w, QEvent::MouseMove, {60, 50}, Qt::NoButton, Qt::LeftButton);
  QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  RECT untouched{1, 2, 3, 4};
  EXPECT_FALSE(TrackRubberBand(&w, {20, 30}, &untouched));
  EXPECT_TRUE(Same(untouched, RECT{1, 2, 3, 4}));

  // Released where it started: an empty rectangle does not count as a rubber band.
  Post(&w, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(TrackRubberBand(&w, {20, 30}, &r));
}

namespace {

// A window that tracks a band from a press and opens a modal dialog on a
// double click, as the diagram windows do.
class BandWindow : public QWidget {
 public:
  bool dialogShown = false;
  QWidget* mouseGrabberInDialog = reinterpret_cast<QWidget*>(1);
  QWidget* keyboardGrabberInDialog = reinterpret_cast<QWidget*>(1);
  int bands = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    ++bands;
    RECT r{};
    const QPoint p = e->position().toPoint();
    TrackRubberBand(this, POINT{p.x(), p.y()}, &r);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    QDialog dialog(this);
    QTimer::singleShot(0, &dialog, [&] {
      dialogShown = true;
      mouseGrabberInDialog = QWidget::mouseGrabber();
      keyboardGrabberInDialog = QWidget::keyboardGrabber();
      dialog.reject();
    });
    dialog.exec();
  }
};

}  // namespace

// A fast double click on the window: the band of the first press ends with
// its release, so the dialog the double click opens holds no grab of the
// window's and gets its input.
TEST(TrackRubberBand, ADoubleClickQueuedBehindTheReleaseOpensItsDialogWithoutTheGrabs) {
  BandWindow w;
  w.resize(200, 200);
  w.show();
  QApplication::processEvents();
  Post(&w, QEvent::MouseButtonPress, {20, 30}, Qt::LeftButton, Qt::LeftButton);
  Post(&w, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
  Post(&w, QEvent::MouseButtonDblClick, {20, 30}, Qt::LeftButton, Qt::LeftButton);
  Post(&w, QEvent::MouseButtonRelease, {20, 30}, Qt::LeftButton, Qt::NoButton);
  QApplication::processEvents();
  EXPECT_EQ(w.bands, 1);
  ASSERT_TRUE(w.dialogShown);
  EXPECT_EQ(w.mouseGrabberInDialog, nullptr);
  EXPECT_EQ(w.keyboardGrabberInDialog, nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}
