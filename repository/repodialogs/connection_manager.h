#pragma once
// The connection manager: connect the host to a repository server, pick a
// recent connection from the history, or disconnect. Connect runs the
// application base's connect flow.
#include <string>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/connect_history.h"
#include "repository/repodialogs/qn_dialog.h"

struct AppServerInfo;

class REPODIALOGS_API CQNServerConnectDlg : public CQNDialog {
 public:
  CQNServerConnectDlg(CWnd* parent, int unused);
  ~CQNServerConnectDlg() override;
  // IDOK after a connect or a disconnect; IDCANCEL after Cancel or when
  // the connect answered 55.
  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::string m_strServer;
  std::string m_strLogin;
  // Lives only in the dialog and the connect call; wiped on every way out.
  std::string m_strPassword;
  std::string m_strUJMMaster;
  AppServerInfo* m_pServerType = nullptr;
  BOOL m_bWindowsAuth = FALSE;
  // The login mode the settings hold, and the modes the last server type
  // offered (see IsOk).
  bool m_bStoredWindowsAuth = false;
  pm::repodialogs::LoginModes m_lastLoginModes = pm::repodialogs::LoginModes::kBoth;
  pm::repodialogs::ConnectHistory m_aHistory;

  void OnServerChange();
  void OnLoginChange();
  void OnPasswordChange();
  void OnUJMMasterChange();
  void OnServerTypeChange();
  void OnNoMoreStartupClick();
  void OnConnect();
  void OnDisconnect();
  void OnUseWindowsAuth();
  void OnUseDatabaseAuth();
  void OnQuillonSelect();
  void OnKillfocusLogin();

 private:
  void FillServerTypeCombo();
  void ShowConnectionInUse();
  void GetSavedQuillons();
  void LoadSavedQuillons();
  void UpdateSavedQuillons();
  void IsOk();
  void SetStatusLine(const std::string& typeName);
  std::string TypeName() const;
  CEdit* Edit(int id) const;
  CButton* Button(int id) const;
  CComboBox* Combo(int id) const;
};

namespace pm::repodialogs {
// The connection manager run modally over `parent`: its result.
REPODIALOGS_API INT_PTR RunConnectionManager(CWnd* parent, int unused);
// The same, answering 1 when the run left a connection, else 0 (what the
// host programs' start-up asks).
REPODIALOGS_API int ConnectWithManager(CWnd* parent, int unused);
}  // namespace pm::repodialogs
