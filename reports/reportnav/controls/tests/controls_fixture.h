#pragma once
// Window tests of the controls: a parent window that records the commands
// and private messages it receives, real mouse and key input, and grabs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"

namespace controls_test {

struct Received {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level parent that records what its children tell it.
class RecordingParent : public CWnd {
 public:
  std::vector<Received> received;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND || (message >= 0x2B11 && message <= 0x2B15) ||
        (message >= 0x2EF8 && message <= 0x2EFC))
      received.push_back({message, wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  size_t Count(UINT message) const {
    size_t n = 0;
    for (const Received& r : received) n += r.message == message;
    return n;
  }
};

inline void Pump() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    pm::platform::DispatchPostedMessages();
  }
}

// Saves a grab under the test output folder and answers its path.
inline std::string SaveGrab(QWidget* w, const char* name) {
  const char* dir = std::getenv("PM_GRAB_DIR");
  const std::string path = std::string(dir ? dir : "/tmp") + "/" + name + ".png";
  w->grab().toImage().save(QString::fromStdString(path));
  return path;
}

}  // namespace controls_test
