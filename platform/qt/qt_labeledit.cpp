/*
 * Runs a small edit box inside a control, with an optional delayed start. Arm holds a start
 * function until the double-click time has passed, and Disarm drops it. Once Start has made the
 * edit, Enter, a lost focus or another Start ends it with its text, and Escape ends it with null.
 * Those endings go through Finish, which clears the state, parks the old edit for later deletion
 * and calls the end function last.
 */
#include "platform/qt/qt_labeledit.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/qt/qt_frame.h"

namespace pm::platform::ui {

namespace {
// Enter, Escape and the loss of the focus of the edit's widget.
class EditKeys : public QObject {
 public:
  explicit EditKeys(LabelEdit* owner) : owner_(owner) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        owner_->Finish(false);
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        owner_->Finish(true);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Not swallowed as the keys are: the edit still gets its own focus event.
      owner_->Finish(true);
    }
    return false;
  }

 private:
  LabelEdit* owner_;
};
}  // namespace

LabelEdit::LabelEdit(CWnd* control)
    : control_(control),
      filter_(std::make_unique<EditKeys>(this)),
      timer_(std::make_unique<QTimer>()) {
  timer_->setSingleShot(true);
  QObject::connect(timer_.get(), &QTimer::timeout, filter_.get(), [this] {
    // Taken out before the call, so a start function that arms again is not wiped afterwards.
    std::function<void()> start = std::move(armed_);
    armed_ = nullptr;
    if (start) start();
  });
}

void LabelEdit::Arm(std::function<void()> start) {
  armed_ = std::move(start);
  // Starting a running timer restarts it, so a second Arm replaces the first and waits the full
  // time.
  timer_->start(QApplication::doubleClickInterval());
}

void LabelEdit::Disarm() {
  timer_->stop();
  armed_ = nullptr;
}

LabelEdit::~LabelEdit() {
  Disarm();
  // The filter comes off first, so a focus loss during destruction does not reach Finish; the end
  // function is not called here.
  if (edit_ && edit_->GetWidget()) edit_->GetWidget()->removeEventFilter(filter_.get());
  edit_.reset();
  retired_.clear();
}

CEdit* LabelEdit::Start(const std::string& text, const RECT& rect, EndCall end) {
  // An edit still open is saved and its end function runs before the new one is made.
  Finish(true);
  QWidget* host = control_ != nullptr ? control_->GetWidget() : nullptr;
  if (host == nullptr) return nullptr;
  auto edit = std::make_unique<CEdit>();
  // At least a line high and a few characters wide, inside the control.
  RECT place = rect;
  const int lineHeight = host->fontMetrics().height() + 6;
  // With a line height of 22, a rectangle from 10 to 20 is stretched to end at 32.
  if (place.bottom - place.top < lineHeight) place.bottom = place.top + lineHeight;
  if (place.right - place.left < 40) place.right = place.left + 40;
  if (!edit->Create(text.c_str(), WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, place, control_, 1)) {
    return nullptr;
  }
  edit_ = std::move(edit);
  end_ = std::move(end);
  QWidget* widget = edit_->GetWidget();
  widget->installEventFilter(filter_.get());
  widget->raise();
  widget->show();
  edit_->SetSel(0, -1);
  widget->setFocus();
  return edit_.get();
}

void LabelEdit::Finish(bool save) {
  // Ending the edit can raise another focus loss; ending_ and the emptied edit_ make such a nested
  // call do nothing.
  if (!edit_ || ending_) return;
  ending_ = true;
  const std::string text = edit_->GetText();
  QWidget* widget = edit_->GetWidget();
  if (widget != nullptr) widget->removeEventFilter(filter_.get());
  EndCall end = std::move(end_);
  end_ = nullptr;
  // The edit goes first, so that the control's handler may start another.
  std::unique_ptr<CEdit> done = std::move(edit_);
  ending_ = false;
  done->DestroyWindowLater();
  // Finish may be running inside the edit's own event, so the object is kept until the event loop
  // turns.
  retired_.push_back(std::move(done));
  if (QWidget* host = control_ != nullptr ? control_->GetWidget() : nullptr) {
    // Freed once out of the event that ended them (the filter dies with us).
    QTimer::singleShot(0, filter_.get(), [this] { retired_.clear(); });
    host->setFocus();
  }
  // Called after the focus went back to the control, so an edit started by the handler keeps its
  // focus. The text pointer is valid only during the call.
  if (end) end(save ? &text : nullptr);
}

}  // namespace pm::platform::ui
