#pragma once
// What the connect tests share: the test host, which records the status
// and user texts it is shown, a scripted message box,
// and helpers that find, click and type into the controls of a dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "repository/repocore/message.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace connect_test {

// The test host, recording the status and user texts it is shown and the
// session it was asked to resume.
class ConnectApp : public repodialogs_test::CTestHostApp {
 public:
  void DisplayStatus(const std::string& text) override { statuses.push_back(text); }
  void DisplayUser(const std::string& text) override { users.push_back(text); }
  TVRRC SetCurrentRepository(DWORD repository, DWORD sessionId) override {
    ++changes;
    if (repository != 0 && sessionId != 0) resumed = sessionId;
    return CTestHostApp::SetCurrentRepository(repository, sessionId);
  }
  std::vector<std::string> statuses;
  std::vector<std::string> users;
  int changes = 0;
  DWORD resumed = 0;
};

// The control of a dialog by id, as its class.
template <class T>
T* Control(CDialog& d, int id) {
  return dynamic_cast<T*>(d.GetDlgItem(id));
}

inline void Type(CDialog& d, int id, const std::string& text) {
  CWnd* edit = d.GetDlgItem(id);
  ASSERT_NE(edit, nullptr);
  QWidget* widget = edit->GetWidget();
  widget->setFocus();
  QTest::keyClicks(widget, QString::fromStdString(text));
}

inline void Click(CDialog& d, int id) {
  CButton* button = Control<CButton>(d, id);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button->GetWidget(), Qt::LeftButton);
}

// Chooses the line of a combo box that has this text, as the user does.
inline void Choose(CDialog& d, int id, const std::string& text) {
  CComboBox* combo = Control<CComboBox>(d, id);
  ASSERT_NE(combo, nullptr);
  const int at = combo->FindStringExact(-1, text.c_str());
  ASSERT_GE(at, 0) << text;
  combo->Choose(at);
}

inline bool Enabled(CDialog& d, int id) {
  CWnd* w = d.GetDlgItem(id);
  return w != nullptr && w->GetWidget()->isEnabled();
}

inline void Grab(CWnd* window, const std::string& name) {
  window->GetWidget()->grab().save(QString::fromStdString("/tmp/repodialogs_" + name + ".png"));
}

}  // namespace connect_test
