#pragma once
// The state every procdata_ui test starts from: the library reset, its heap
// as basicutil's allocator, the main program's string table, a scripted
// message box and no dialog driver.
#include <gtest/gtest.h>

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/install.h"
#include "uiresources/uiresources.h"

namespace pm::test {

class ProcdataUiTest : public ::testing::Test {
 protected:
  ProcdataUiTest() {
    pm::procdata::ResetProcData();
    pm::procdata::ui::ResetProcdataUi();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
  }
  ~ProcdataUiTest() override {
    pm::platform::ui::ResetCommonDialogs();
    pm::procdata::ui::ResetProcdataUi();
    pm::procdata::ResetProcData();
  }
  const std::vector<pm::platform::MessageBoxRecord>& Boxes() const { return boxes_->Calls(); }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

}  // namespace pm::test
