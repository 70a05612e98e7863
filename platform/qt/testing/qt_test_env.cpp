// Every test of a window-layer test binary runs under an offscreen Qt
// application (with widgets) and the Qt fonts for device contexts. The build
// adds this file to the test binaries of window-layer libraries.
#include <gtest/gtest.h>

#include <QApplication>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/qt/qt_gdi.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    pm::platform::ui::InstallQtGdi();
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

// The leak checker of this toolchain crashes while scanning the thread-local
// storage of libraries that Qt loads as image plugins; the scan of TLS is
// left out in these binaries (leaks are still found everywhere else).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "use_tls=0";
}
