#pragma once
// What the connect tests share: a host application on the repository base
// whose session hooks start or resume a session as the hosts do and which
// records the status and user texts it is shown, a scripted message box,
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
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace connect_test {

class ConnectApp : public CQNBaseApp {
 public:
  ConnectApp() : CQNBaseApp("connect_tests") {}
  int ActivateOpenUnit(DWORD, DWORD, int) override { return 0; }
  int IsReadOnlySession() override { return 0; }
  DWORD GetCurrentObject() override { return 0; }
  DWORD LoadDiagram(DWORD, const DWORD*, int, DWORD, WORD, int) override { return 0; }
  int DisplayDiagram(DWORD, DWORD, DWORD, WORD, int) override { return 0; }
  CWnd* FindDiagramWindow(DWORD, DWORD, int) override { return nullptr; }
  int CountOpenRepositoryModels() override { return 0; }
  int IsReadOnlyClient() override { return 0; }
  CQNAbstractAppCallback* CreateAppCallback() override { return nullptr; }
  void ReviewCallbackHook() override {}
  void DisplayStatus(const std::string& text) override { statuses.push_back(text); }
  void DisplayUser(const std::string& text) override { users.push_back(text); }
  // As the hosts do: a new session for session 0, else the session resumed.
  TVRRC SetCurrentRepository(DWORD repository, DWORD sessionId) override {
    CQNBaseApp::SetCurrentRepository(repository, sessionId);
    ++changes;
    if (repository == 0) {
      m_hCurrentRepository = 0;
      return 0;
    }
    TVRRC rc = 0;
    if (sessionId == 0) {
      rc = QNApplicationSessionStart(repository, GetQNApplication()) != 0 ? 0 : 10;
    } else {
      rc = QNSessionResume(repository, sessionId);
      resumed = sessionId;
    }
    m_hCurrentRepository = rc == 0 ? repository : 0;
    return rc;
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
