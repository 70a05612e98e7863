#pragma once
// What the change manager's tests share: the in-memory layer, a scripted
// message box and clipboard, the built-in filters at their start states,
// and a review run whose frame the test drives while the modal loop runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <string>

#include "platform/core/profile.h"
#include "platform/core/services.h"
#include "repository/repochanges/change_filters.h"
#include "repository/repochanges/qn_update_scripts.h"
#include "repository/repochanges/tests/fake_layer.h"
#include "repository/repochanges/update_app.h"
#include "repository/repochanges/update_frame.h"

namespace repochanges_test {

class ChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::repochanges::ResetBuiltInFilters();
    WritePrivateProfileString("object manager", nullptr, nullptr, kProfile);
  }
  static constexpr const char* kProfile = "Quillon Change Control Manager";
  void TearDown() override { pm::repochanges::ResetBuiltInFilters(); }

  // Runs the review; `drive` runs with the open frame inside the modal loop
  // (null: no frame is expected).
  int Review(std::function<void(CUpdateFrame&)> drive, WORD cancelled = 0, int inUse = 0,
             int duplicates = 0, void* options = nullptr, bool withToggle = true,
             const char* caption = "") {
    bool driven = false;
    QTimer::singleShot(0, [&] {
      CUpdateFrame* frame = pm::repochanges::UpdateApp().m_pCurrentFrame;
      if (frame == nullptr) return;
      driven = true;
      if (drive)
        drive(*frame);
      else
        frame->RunCommand(pm::repochanges::kCmdCancel);
    });
    const int answer = QN_UpdateScripts(
        nullptr, 1, 0, 77, "", helpFile.c_str(), &layer.list1, &layer.list2, layer.Script(1),
        layer.list2.IsEmpty() && !twoScripts ? nullptr : layer.Script(2), caption, 1, 0, cancelled,
        inUse, duplicates,
        withToggle ? reinterpret_cast<void (*)(void*, void*, void*, void*, void*)>(
                         reinterpret_cast<void (*)()>(&FakeToggle))
                   : nullptr,
        nullptr, options);
    frameOpened = driven;
    QApplication::processEvents();
    return answer;
  }

  // Clicks the toolbar button of a command.
  static void Click(CUpdateFrame& frame, pm::repochanges::CommandId command) {
    CToolBar& bar = frame.ToolBar();
    const int index = bar.CommandToIndex(NumberOf(command));
    ASSERT_GE(index, 0) << NumberOf(command);
    QWidget* button = bar.Bar()->widgetForAction(bar.ButtonAction(index));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  static bool Enabled(CUpdateFrame& frame, pm::repochanges::CommandId command) {
    frame.OnIdleUpdateCmdUI();
    CToolBar& bar = frame.ToolBar();
    return bar.ButtonAction(bar.CommandToIndex(NumberOf(command)))->isEnabled();
  }
  static bool Checked(CUpdateFrame& frame, pm::repochanges::CommandId command) {
    frame.OnIdleUpdateCmdUI();
    CToolBar& bar = frame.ToolBar();
    return bar.ButtonAction(bar.CommandToIndex(NumberOf(command)))->isChecked();
  }
  static void Grab(CUpdateFrame& frame, const std::string& name) {
    frame.GetWidget()->window()->grab().save(
        QString::fromStdString("/tmp/repochanges_" + name + ".png"));
  }

  FakeLayer layer;
  bool twoScripts = false;
  std::string helpFile;
  bool frameOpened = false;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
};

}  // namespace repochanges_test
