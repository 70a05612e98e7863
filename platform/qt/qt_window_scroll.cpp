/*
 * Ties window handles to Qt scroll bars in both directions. Range, state and position calls look
 * the bar up through BarOf and go to the headless base class when it finds none. User actions on
 * attached bars travel the other way, as scroll messages sent synchronously to the window, which
 * may answer by setting a position on the same bar. The table filled by AttachWindowScrollBars is
 * the state both directions share, so a bar must be attached before calls can reach it.
 */
#include "platform/qt/qt_window_scroll.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <map>
#include <utility>

#include "platform/core/messages.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_window.h"

namespace pm::platform::ui {
namespace {

// The bars attached to windows (AttachWindowScrollBars).
std::map<std::pair<HWND, int>, QPointer<QScrollBar>>& Attached() {
  // QPointer turns null when Qt deletes a bar, so a stale entry is passed over in BarOf instead of
  // dangling.
  static std::map<std::pair<HWND, int>, QPointer<QScrollBar>> bars;
  return bars;
}

// The Qt bar of a window's bar, null when its widget has none.
QScrollBar* BarOf(HWND window, int bar) {
  // An attached bar wins over the bars of the window's own widget.
  if (const auto it = Attached().find({window, bar}); it != Attached().end()) {
    if (it->second) return it->second.data();
  }
  CWnd* wnd = CWnd::FromHandle(window);
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (!w) return nullptr;
  if (bar == SB_CTL) return qobject_cast<QScrollBar*>(w);
  auto* area = qobject_cast<QAbstractScrollArea*>(w);
  if (!area) return nullptr;
  return bar == SB_HORZ ? area->horizontalScrollBar() : area->verticalScrollBar();
}

// The mouse over an attached bar: the window's cursor for that hit test.
class BarCursorFilter : public QObject {
 public:
  // The parent is the bar being watched, so the filter is deleted with it.
  BarCursorFilter(HWND window, WORD hit, QObject* parent)
      : QObject(parent), window_(window), hit_(hit) {}
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type t = event->type();
    if (t == QEvent::Enter || t == QEvent::MouseMove || t == QEvent::HoverMove) {
      if (::IsWindow(window_)) {
        ::SendMessage(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_),
                      MAKELPARAM(hit_, WM_MOUSEMOVE));
      }
    }
    // False lets the bar handle the event as usual.
    return false;
  }

 private:
  HWND window_;
  WORD hit_;
};

WORD CodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      return SB_LINEUP;
    case QAbstractSlider::SliderSingleStepAdd:
      return SB_LINEDOWN;
    case QAbstractSlider::SliderPageStepSub:
      return SB_PAGEUP;
    case QAbstractSlider::SliderPageStepAdd:
      return SB_PAGEDOWN;
    case QAbstractSlider::SliderToMinimum:
      return SB_TOP;
    case QAbstractSlider::SliderToMaximum:
      return SB_BOTTOM;
    case QAbstractSlider::SliderMove:
      return SB_THUMBTRACK;
    default:
      // Marks actions without a scroll code; the caller sends nothing for them.
      return 0xFFFF;
  }
}

// Negative positions survive as 16-bit two's complement: -5 travels as 0xFFFB and reads back as -5
// through a short.
WPARAM ScrollParam(WORD code, int position) {
  return MAKEWPARAM(code, static_cast<WORD>(static_cast<short>(position)));
}

}  // namespace

void AttachWindowScrollBars(HWND window, QScrollBar* horizontal, QScrollBar* vertical) {
  const std::pair<int, QScrollBar*> bars[] = {{SB_HORZ, horizontal}, {SB_VERT, vertical}};
  for (const auto& entry : bars) {
    // Plain names, not a structured binding: the lambdas below capture them.
    const int bar = entry.first;
    QScrollBar* b = entry.second;
    if (b == nullptr) continue;
    Attached()[{window, bar}] = b;
    const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
    // Without tracking, Qt reports mouse moves only while a button is held.
    b->setMouseTracking(true);
    b->installEventFilter(new BarCursorFilter(window, bar == SB_HORZ ? HTHSCROLL : HTVSCROLL, b));
    QObject::connect(b, &QScrollBar::actionTriggered, b, [window, b, message](int action) {
      const WORD code = CodeOfAction(action);
      if (code == 0xFFFF || !::IsWindow(window)) return;
      // Qt emits this signal with sliderPosition already moved but value still old. A drag reports
      // the new place; a step from 10 to 11 is put back to 10 first.
      if (code == SB_THUMBTRACK) {
        ::SendMessage(window, message, ScrollParam(code, b->sliderPosition()), 0);
        return;
      }
      // Qt has stepped the bar already: back to the window's position; the
      // window sets the new one.
      b->setSliderPosition(b->value());
      ::SendMessage(window, message, ScrollParam(code, b->value()), 0);
    });
    QObject::connect(b, &QScrollBar::sliderReleased, b, [window, b, message] {
      if (!::IsWindow(window)) return;
      ::SendMessage(window, message, ScrollParam(SB_THUMBPOSITION, b->sliderPosition()), 0);
      // The window may be destroyed while handling the previous message, so it is checked again.
      if (::IsWindow(window)) ::SendMessage(window, message, ScrollParam(SB_ENDSCROLL, 0), 0);
    });
  }
}

bool QtWindowScroll::SetRange(HWND window, int bar, int minimum, int maximum, bool redraw) {
  QScrollBar* b = BarOf(window, bar);
  if (!b) return HeadlessWindowScroll::SetRange(window, bar, minimum, maximum, redraw);
  // Reversed bounds are put in order: 100, 0 gives 0 to 100, where Qt alone would collapse them to
  // 100 to 100.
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
  // Qt clamps the value to the range and triggers no slider action, so the window gets no scroll
  // message back.
  b->setValue(position);
  return true;
}

RECT QtWindowScroll::WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return HeadlessWindowScroll::WorkArea();
  const QRect r = screen->availableGeometry();
  // RECT's right and bottom are exclusive, while QRect::right() is one less: left 0 and width 1920
  // must give 1920, not 1919.
  return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

}  // namespace pm::platform::ui
