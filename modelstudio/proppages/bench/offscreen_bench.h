#pragma once
// What the page and dialog benchmarks start from: an offscreen application
// with its own settings folder, made once per program, and numbered names.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/testing/program_folder.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_gdi.h"

namespace pm::bench {

// `name` is the program's argument 0 and its settings folder's stem.
inline void StartOffscreenProgram(const char* name, const char* title) {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings(name);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static std::string arg0 = name;
  static char* argv[] = {arg0.data(), nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  pm::platform::ui::EnsureOffscreenApplication();
  static CWinApp app(title);
}

inline std::string NameOf(const char* stem, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %06d", stem, i);
  return text;
}

}  // namespace pm::bench
