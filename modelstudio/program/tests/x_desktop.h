#pragma once
// An X server of its own (Xvfb) with a window manager (openbox), for the
// program tests that need real windows: how they stack, which is active, a
// drag from another program. Not started when a tool is missing.
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/testing/child_process.h"

namespace pm::test {

class XDesktop {
 public:
  XDesktop() {
    for (const char* program : {kXvfb, kOpenbox, "/usr/bin/xdotool", "/usr/bin/xprop"})
      if (!std::filesystem::exists(program)) return;
    // The server writes the number of the display it took to its output.
    xvfb_ = pm::test::SpawnWithPipes(
        kXvfb, {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"}, &xvfbIn_,
        &xvfbOut_);
    char line[32] = {};
    if (xvfb_ <= 0 || std::fgets(line, sizeof line, xvfbOut_) == nullptr) return;
    display_ = ":" + std::string(line, std::strcspn(line, "\r\n"));
    if (const char* was = std::getenv("DISPLAY")) was_ = was;
    setenv("DISPLAY", display_.c_str(), 1);
    wm_ = pm::test::SpawnWithPipes(kOpenbox, {}, &wmIn_, &wmOut_);
    // Running once it names itself on the root window.
    for (int i = 0; i < 100 && wm_ > 0; ++i) {
      QProcess xprop;
      xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
      xprop.waitForFinished(5000);
      if (xprop.readAllStandardOutput().contains("window id")) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    display_.clear();
  }
  ~XDesktop() {
    if (!was_.empty())
      setenv("DISPLAY", was_.c_str(), 1);
    else
      unsetenv("DISPLAY");
    for (int pid : {wm_, xvfb_})
      if (pid > 0) pm::test::KillChild(pid);
    for (std::FILE* f : {wmIn_, wmOut_, xvfbIn_, xvfbOut_})
      if (f != nullptr) std::fclose(f);
  }
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;
  // The display's name, empty when there is none.
  const std::string& Display() const { return display_; }

 private:
  static constexpr const char* kXvfb = "/usr/bin/Xvfb";
  static constexpr const char* kOpenbox = "/usr/bin/openbox";
  int xvfb_ = 0, wm_ = 0;
  std::FILE *xvfbIn_ = nullptr, *xvfbOut_ = nullptr, *wmIn_ = nullptr, *wmOut_ = nullptr;
  std::string display_, was_;
};

}  // namespace pm::test
