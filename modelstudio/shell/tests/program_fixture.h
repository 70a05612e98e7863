#pragma once
// Starting and ending the program's application object inside a test as
// the program does, without its message loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <functional>
#include <optional>

#include "base/metaregistry/metadata.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/help_routing.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/splash.h"
#include "modelstudio/shell/startup_calls.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/hooks.h"

namespace pm::test {

// What the start-up fills, back to its defaults: the library's hooks, the
// settings, the start-up argument and call tables, help routing, the repository
// side, the main frame's call tables, the meta-data registry and the splash.
inline void ResetProgramState() {
  pm::procdata::ResetHooks();
  pm::shell::ResetSettingsState();
  pm::shell::ResetStartupArgs();
  pm::shell::SetStartupHost(nullptr);
  pm::shell::ResetHelpRouting();
  pm::shell::SetRepositoryBaseHost(nullptr);
  pm::shell::ResetMainFrameCalls();
  pm::metaregistry::ResetMetaRegistry();
  CSplashWnd::Reset();
}

// InitApplication, then `services` (where the test's message box and help
// doubles replace the ones the application put in), then InitInstance with
// an empty command line.
inline bool StartProgram(CArdel2App& app, const std::function<void()>& services) {
  app.InitApplication();
  if (services) services();
  app.m_lpCmdLine = "";
  return app.InitInstance() != FALSE;
}

// Closes the main frame (its close sequence runs) and ends the instance.
inline void CloseProgram(CArdel2App& app, CMainFrame* frame) {
  if (frame != nullptr) {
    frame->SendMessage(WM_CLOSE, 0, 0);
    QApplication::processEvents();
  }
  app.ExitInstance();
}

// A test with the program started (File New's start-up dialog cancelled)
// and scripted message boxes and help; the program is closed at the end
// unless the test closed its frame already.
class StartedProgramTest : public ::testing::Test {
 protected:
  StartedProgramTest() {
    pm::procdata::ResetProcData();
    ResetProgramState();
    // No modifier stays held from an earlier test whose window closed
    // before its keys were released (Alt+F4).
    pm::platform::ui::SetKeyModifiers(false, false, false);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    started_ = StartProgram(app_, [this] {
      boxes_.emplace();
      help_.emplace();
    });
    frame_ = app_.MainFrame();
  }
  ~StartedProgramTest() override {
    g_cww = nullptr;
    CloseProgram(app_, frame_ != nullptr && ::IsWindow(frame_->m_hWnd) ? frame_ : nullptr);
    pm::platform::ui::ResetCommonDialogs();
    ResetProgramState();
    pm::procdata::ResetProcData();
  }
  CArdel2App app_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes_;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help_;
  bool started_ = false;
  CMainFrame* frame_ = nullptr;
};

}  // namespace pm::test
