/*
 * Runs context-help mode as an event filter on the whole application, held by the one slot that
 * Mode returns. BeginContextHelp fills the slot and sets the cursor; a click, Escape or
 * EndContextHelp empties it through TakeMode, so that filter and cursor go together. The click's
 * callback runs after the mode is already off.
 */
#include "platform/qt/qt_context_help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>

namespace pm::platform::ui {

namespace {

class ContextHelpFilter : public QObject {
 public:
  explicit ContextHelpFilter(ContextHelpClick onClick) : onClick_(std::move(onClick)) {}

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ContextHelpClick onClick_;
};

std::unique_ptr<ContextHelpFilter>& Mode() {
  static std::unique_ptr<ContextHelpFilter> mode;
  return mode;
}

// Takes the mode down: the filter and the cursor go, the filter object is
// handed back so that the caller may finish with it.
std::unique_ptr<ContextHelpFilter> TakeMode() {
  std::unique_ptr<ContextHelpFilter> mode = std::move(Mode());
  if (mode != nullptr) {
    qApp->removeEventFilter(mode.get());
    QApplication::restoreOverrideCursor();
  }
  return mode;
}

bool ContextHelpFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // A press that reaches a non-widget object first, such as the native window, passes on; the
      // mode ends when it arrives at a widget.
      if (!watched->isWidgetType()) return false;
      const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      QPointer<QWidget> target = QApplication::widgetAt(global);
      if (target == nullptr) target = static_cast<QWidget*>(watched);
      // The callback is taken out before the mode goes, so it may itself call BeginContextHelp and
      // find the slot empty.
      ContextHelpClick onClick = std::move(onClick_);
      // Keeps the filter alive until this method, which runs on it, has returned.
      const std::unique_ptr<ContextHelpFilter> self = TakeMode();
      if (onClick) onClick(target.data(), global);
      return true;
    }
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        const std::unique_ptr<ContextHelpFilter> self = TakeMode();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

void BeginContextHelp(ContextHelpClick onClick) {
  EndContextHelp();
  if (qApp == nullptr) return;
  Mode() = std::make_unique<ContextHelpFilter>(std::move(onClick));
  qApp->installEventFilter(Mode().get());
  QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void EndContextHelp() { TakeMode(); }

bool InContextHelp() { return Mode() != nullptr; }

}  // namespace pm::platform::ui
