// The nested modal loop of a non-dialog window.
#include "platform/qt/qt_modal_loop.h"

#include <QEventLoop>

#include "platform/qt/qt_window.h"

CModalLoop::~CModalLoop() { End(result_); }

int CModalLoop::Run(HWND owner) {
  if (loop_ != nullptr) return -1;
  const bool disabled = owner != nullptr;
  if (disabled) ::EnableWindow(owner, FALSE);
  QEventLoop loop;
  loop_ = &loop;
  // A loop that stops without End answers 0, not the result of an earlier run.
  result_ = 0;
  loop.exec(QEventLoop::AllEvents);
  // The loop is a local of Run, so End must not reach it any more.
  loop_ = nullptr;
  if (disabled) ::EnableWindow(owner, TRUE);
  return result_;
}

void CModalLoop::End(int result) {
  if (loop_ == nullptr) return;
  result_ = result;
  loop_->quit();
}
