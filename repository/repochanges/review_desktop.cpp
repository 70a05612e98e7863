// The review driver's pointer and keys on a real X server.
#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>

#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"

namespace pm::repochanges {

namespace {

// Runs xdotool with its arguments (no shell), bounded in time.
bool Xdo(const QStringList& args) {
  // Without a shell the arguments reach xdotool as they are, so spaces and quotes in typed text
  // need no escaping.
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), args);
  bool done = xdotool.waitForFinished(10000);
  // After ten seconds the process is killed and given one more second to end, so that the QProcess
  // is not destroyed while it still runs. The answer stays false even when that second wait
  // succeeds.
  if (!done) {
    xdotool.kill();
    xdotool.waitForFinished(1000);
  }
  // xdotool has ended by now, but its input may still be queued for this program; the events run
  // here, before the caller looks at the result.
  ReviewSettle(250);
  return done && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// Without --sync: it waits for a motion that never comes when the pointer
// already stands there.
bool ClickAt(QPoint at) {
  // The pause of 0.1 seconds lets the pointer arrive before button 1 is pressed, all in one
  // xdotool run.
  return Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
              QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
              QStringLiteral("1")});
}

QAbstractItemView* ActiveList(CUpdateFrame* frame) {
  CScriptView* view = frame != nullptr ? frame->ActiveScriptView() : nullptr;
  return view != nullptr ? qobject_cast<QAbstractItemView*>(view->ListBox().GetWidget()) : nullptr;
}

}  // namespace

bool ReviewOnTheDesktop() {
  const char* platform = std::getenv("PM_TEST_QPA");
  return platform != nullptr && std::string(platform) == "xcb" && std::getenv("DISPLAY") != nullptr;
}

void ReviewSettle(int ms) {
  // Each pass handles events for about 20 ms at most, so the time is checked often; a handler that
  // opens a modal loop can still hold this call longer. With 0 ms no event is run.
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool ReviewClickButton(CUpdateFrame* frame, CommandId command) {
  if (frame == nullptr) return false;
  CToolBar& bar = frame->ToolBar();
  const int index = bar.CommandToIndex(NumberOf(command));
  if (index < 0 || bar.Bar() == nullptr) return false;
  // An action without a widget on the bar gives null. True means that the click was sent, not that
  // the command ran: a disabled button is clicked just the same.
  QWidget* button = bar.Bar()->widgetForAction(bar.ButtonAction(index));
  return button != nullptr && ClickAt(button->mapToGlobal(button->rect().center()));
}

bool ReviewClickRow(CUpdateFrame* frame, int row) {
  QAbstractItemView* view = ActiveList(frame);
  if (view == nullptr || view->model() == nullptr || row < 0 || row >= view->model()->rowCount())
    return false;
  // The rectangle is in viewport coordinates and the row is not scrolled to, so it must already be
  // visible. For a row starting at 0 the click lands at x = 60, halfway down the row.
  const QRect rect = view->visualRect(view->model()->index(row, 0));
  return ClickAt(view->viewport()->mapToGlobal(QPoint(rect.left() + 60, rect.center().y())));
}

bool ReviewClickScreen(int x, int y, bool control) {
  if (!control) return ClickAt(QPoint(x, y));
  // Ctrl goes down and up within the same run, so the key is not left held for the next call.
  return Xdo({QStringLiteral("keydown"), QStringLiteral("ctrl"), QStringLiteral("mousemove"),
              QString::number(x), QString::number(y), QStringLiteral("sleep"),
              QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1"),
              QStringLiteral("keyup"), QStringLiteral("ctrl")});
}

bool ReviewMovePointer(int x, int y) {
  return Xdo({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

bool ReviewTypeText(const std::string& text) {
  // The text is typed only when Ctrl+A was sent; otherwise it would be added to the old text
  // instead of replacing it.
  return Xdo({QStringLiteral("key"), QStringLiteral("ctrl+a")}) &&
         Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
              QString::fromStdString(text)});
}

bool ReviewPressKey(const std::string& key) {
  return Xdo({QStringLiteral("key"), QString::fromStdString(key)});
}

bool ReviewRowSelected(CUpdateFrame* frame, int row) {
  CScriptView* view = frame != nullptr ? frame->ActiveScriptView() : nullptr;
  // A negative answer from GetSel counts as not selected.
  return view != nullptr && view->ListBox().GetSel(row) > 0;
}

void ReviewGrabScreen(const std::string& path) {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    screen->grabWindow(0).save(QString::fromStdString(path));
}

void ReviewGuard(CUpdateFrame* frame, int ms) {
  if (frame == nullptr || frame->MainWindow() == nullptr) return;
  // The main window owns the timer, so the timer goes with it and cannot fire on the captured
  // frame afterwards.
  auto* timer = new QTimer(frame->MainWindow());
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, timer, [frame] { ReviewCommand(frame, kCmdCancel); });
  timer->start(ms);
}

}  // namespace pm::repochanges
