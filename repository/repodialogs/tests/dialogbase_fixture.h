#pragma once
// What the dialog base's tests share: the test host's application on the
// repository base, a class factory whose kind of model is set by the test,
// the test templates joined to the resource chain and a scripted message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <string>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/tests/test_host.h"

namespace dialogbase_test {

// The test host's application: its pure operations record their calls.
using TestApp = repodialogs_test::CTestHostApp;

// The host's kind of model as the class factory names it.
class KindFactory : public CQNClassFactory {
 public:
  const char* GetPersistenceUnitName() override { return kind.c_str(); }
  std::string kind = "Process Model";
};

class DialogBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::JoinResourceChain(pm::platform::GetOrCreateModule("repodialogs_dialogbase_test"));
    CQNObject::SetCurrentClassFactory(&factory);
  }
  void TearDown() override {
    pm::platform::ui::SetDialogDriver(nullptr);
    CQNObject::SetCurrentClassFactory(nullptr);
    pm::platform::LeaveResourceChain(
        pm::platform::GetOrCreateModule("repodialogs_dialogbase_test"));
    pm::repodialogs::ResetBaseApp();
    CMessage::ClearEventLog();
    EXPECT_TRUE(box->Errors().empty()) << box->Errors().front();
  }
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  KindFactory factory;
};

// Saves what a window shows now, for looking at.
inline void Grab(CWnd* window, const std::string& name) {
  window->GetWidget()->grab().save(QString::fromStdString("/tmp/repodialogs_" + name + ".png"));
}

}  // namespace dialogbase_test
