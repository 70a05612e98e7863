#pragma once
// Every designer test starts from the state of a freshly loaded library and
// records the message boxes it shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "reports/rptdesigner/core/jxr_interface.h"

class DesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDesignerState();
    boxes_ = std::make_shared<pm::platform::ScriptedMessageBox>();
    previous_ = pm::platform::InstallService(boxes_);
  }
  void TearDown() override {
    pm::platform::InstallService(previous_);
    ResetDesignerState();
  }
  // The texts of the boxes shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : boxes_->Calls()) out.push_back(c.text);
    return out;
  }
  // The next n boxes are answered OK.
  void ExpectBoxes(int n) {
    for (int i = 0; i < n; ++i) boxes_->Answer(IDOK);
  }

  std::shared_ptr<pm::platform::ScriptedMessageBox> boxes_;
  std::shared_ptr<pm::platform::MessageBoxService> previous_;
};
