#pragma once
// The program as main() starts it, inside a test: its installers, then the
// application object's start-up (File New's start-up dialog cancelled),
// with scripted message boxes and help; closed at the end unless the test
// closed its frame already.
#include <gtest/gtest.h>

#include <optional>

#include "modelstudio/program/program_install.h"
#include "modelstudio/shell/tests/program_fixture.h"

namespace pm::test {

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    pm::procdata::ResetProcData();
    ResetProgramState();
    pm::platform::ui::SetKeyModifiers(false, false, false);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    pm::program::InstallProgram();
    started_ = StartProgram(app_, [this] {
      pm::program::InstallLibraryDialogs();
      boxes_.emplace();
      help_.emplace();
    });
    frame_ = app_.MainFrame();
  }
  ~ProgramTest() override {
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
