// Every test of this binary runs under an offscreen Qt application with the
// Qt fonts for device contexts; the test resources join the resource chain.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_gdi.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "uikit_tests";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
    pm::platform::ui::InstallQtGdi();
    pm::platform::JoinResourceChain(pm::platform::GetOrCreateModule("uikit_test"));
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

// As in the window layer's tests: the leak checker's scan of thread-local
// storage crashes on Qt's image plugins, so it is left out here.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_options() {
  return "use_tls=0";
}
