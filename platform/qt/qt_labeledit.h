#pragma once
// The in-place edit of an item's label, shared by the list and the tree
// controls: an edit control over the label's rectangle, a child of the
// control with id 1. Enter and the loss of the focus end it with its text,
// Escape without; the control then hears of the end once. The edit goes as
// soon as it ends; its object stays until the toolkit is out of the event
// that ended it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"

class QObject;
class QTimer;

namespace pm::platform::ui {

class LabelEdit {
 public:
  // `text`: the edit's text, null when the edit was cancelled.
  using EndCall = std::function<void(const std::string* text)>;
  explicit LabelEdit(CWnd* control);
  ~LabelEdit();
  LabelEdit(const LabelEdit&) = delete;
  LabelEdit& operator=(const LabelEdit&) = delete;

  // Shows the edit over `rect` (client coordinates of the control) with the
  // text selected and the focus; a running edit ends first, with its text.
  CEdit* Start(const std::string& text, const RECT& rect, EndCall end);
  // The running edit, null when none.
  CEdit* Edit() const { return edit_.get(); }
  // Ends the running edit with its text (save) or without; nothing without one.
  void Finish(bool save);
  // A click on the label of the item that was selected already: `start`
  // runs once the double-click time has passed without another click
  // (Disarm: a double click, another button, a deletion).
  void Arm(std::function<void()> start);
  void Disarm();

 private:
  CWnd* control_;
  std::unique_ptr<CEdit> edit_;
  std::unique_ptr<QObject> filter_;
  std::vector<std::unique_ptr<CEdit>> retired_;
  std::unique_ptr<QTimer> timer_;
  std::function<void()> armed_;
  EndCall end_;
  bool ending_ = false;
};

}  // namespace pm::platform::ui
