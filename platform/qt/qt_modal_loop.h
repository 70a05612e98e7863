#pragma once
// A nested modal loop for a window that is not a dialog (a review frame):
// the owner window is disabled while it runs, and a command of the window
// ends it with a result.
#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

class QEventLoop;

class PLATFORM_UI_API CModalLoop {
 public:
  CModalLoop() = default;
  CModalLoop(const CModalLoop&) = delete;
  CModalLoop& operator=(const CModalLoop&) = delete;
  ~CModalLoop();

  // Disables `owner` (when given), runs until End and enables it again;
  // answers End's result. A second Run while one runs answers -1 at once.
  int Run(HWND owner);
  // Ends the running loop with a result; nothing when none runs.
  void End(int result);
  bool IsRunning() const { return loop_ != nullptr; }

 private:
  QEventLoop* loop_ = nullptr;
  int result_ = 0;
};
