// Every test of a window-layer test binary runs under an offscreen Qt
// application (with widgets) and the Qt fonts for device contexts. The build
// adds this file to the test binaries of window-layer libraries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QThreadPool>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/core/messages.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // PM_TEST_QPA=xcb runs a binary's windows on the X server of DISPLAY,
    // for user-path checks by hand under a window manager.
    const char* platform = std::getenv("PM_TEST_QPA");
    setenv("QT_QPA_PLATFORM", platform != nullptr && *platform != '\0' ? platform : "offscreen", 1);
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    pm::platform::ui::InstallQtGdi();
  }
  // The global thread pool's idle workers (file dialogs' icon and file
  // information lookups start them) keep their thread data in thread-local
  // storage, which the leak check does not scan here (use_tls=0 below):
  // they are ended first, so a worker still alive at exit is no "leak".
  void TearDown() override {
    QThreadPool::globalInstance()->waitForDone();
    app_.reset();
  }

 private:
  std::unique_ptr<QApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Each test starts with two things of earlier tests cleared away. A quit
// that a main frame posted when an earlier test closed it ends every event
// loop started after it, so a modal dialog would return at once: running
// the application's loop for a moment takes it away. And a dialog that no
// test scripts (the start-up dialog of the main program, say) is cancelled
// instead of waiting for a user; a test that drives dialogs installs its
// own driver.
class PerTestReset : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    if (QCoreApplication::instance() == nullptr) return;
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    // A quit posted by an earlier test's frame that no loop took yet would
    // end the next loop to pump the messages: a dialog of this test.
    pm::platform::TakeQuitMessage(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& dialog) { dialog.reject(); });
  }
};

const bool kPerTestReset = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestReset);
  return true;
}();

}  // namespace

// The leak checker of this toolchain crashes while scanning the thread-local
// storage of libraries that Qt loads as image plugins; the scan of TLS is
// left out in these binaries (leaks are still found everywhere else).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "use_tls=0";
}
