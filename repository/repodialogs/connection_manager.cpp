/*
 * Runs a modal dialog that gathers server, server type, master database and login, and passes them
 * to the application's connect call. On opening, the controls are filled in layers: server types,
 * then the history, then the stored profile, and last the connection in use, so that later sources
 * win. Handlers copy each edited field into its m_str member and then call IsOk, which decides the
 * login mode and which controls are enabled. OnConnect works from those members and not from the
 * controls, so code that sets a control has to keep its member in step. The history is written
 * back only after a successful connect.
 */
#include "repository/repodialogs/connection_manager.h"

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient.h"
#include "repository/repodialogs/connect_flow.h"
#include "repository/repodialogs/master_db_dialog.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

constexpr UINT kTemplate = 20307;
constexpr int kIdWindowsAuth = 30235;
constexpr int kIdDatabaseAuth = 30236;
constexpr int kIdLoginGroup = 30239;
constexpr int kIdLoginLabel = 30237;
constexpr int kIdLogin = 30030;
constexpr int kIdPasswordLabel = 30238;
constexpr int kIdPassword = 30028;
constexpr int kIdSuppress = 30064;
constexpr int kIdStatus = 30062;
constexpr int kIdConnect = 30067;
constexpr int kIdDisconnect = 30068;
constexpr int kIdServerTypes = 30054;
constexpr int kIdServer = 30029;
constexpr int kIdMasterLabel = 30063;
constexpr int kIdMaster = 30053;
constexpr int kIdHistory = 30055;

constexpr UINT kIdsStatusFormat = 20714;
constexpr UINT kIdsConnectTextRefused = 20791;
constexpr UINT kIdsHistoryWithMaster = 30154;
// The size includes the terminator, so a master name holds at most 255 characters; the edit limit
// and the copy in OnConnect both subtract one.
constexpr int kMasterBuffer = 256;

// Answers null when there is no application object; callers then fall back to built-in defaults or
// skip the write.
const pm::platform::AppProfile* Profile() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? &app->Profile() : nullptr;
}

// Cuts to kConnectTextMax bytes, the same bound as the server buffer in OnConnect, so text that
// went through here fits there whole.
std::string Limited(std::string text) {
  if (text.size() > static_cast<std::size_t>(pm::repodialogs::kConnectTextMax))
    text.resize(pm::repodialogs::kConnectTextMax);
  return text;
}

}  // namespace

CQNServerConnectDlg::CQNServerConnectDlg(CWnd* parent, int /*unused*/)
    : CQNDialog(kTemplate, parent, 3) {
  module_ = pm::repodialogs::RepoDialogsModule();
}

CQNServerConnectDlg::~CQNServerConnectDlg() { pm::repodialogs::WipeText(m_strPassword); }

INT_PTR CQNServerConnectDlg::DoModal() {
  // Held for the whole modal run, because handlers load texts while the dialog is open.
  pm::platform::ScopedResourceHandle library(pm::repodialogs::RepoDialogsModule());
  const INT_PTR result = CQNDialog::DoModal();
  // The dialog object can outlive the run, so the wipe does not wait for the destructor; a caller
  // finds the password empty after DoModal.
  pm::repodialogs::WipeText(m_strPassword);
  return result;
}

// These three lookups give null both for an absent control and for one of another class, which is
// why callers test the result.
CEdit* CQNServerConnectDlg::Edit(int id) const { return dynamic_cast<CEdit*>(GetDlgItem(id)); }
CButton* CQNServerConnectDlg::Button(int id) const {
  return dynamic_cast<CButton*>(GetDlgItem(id));
}
CComboBox* CQNServerConnectDlg::Combo(int id) const {
  return dynamic_cast<CComboBox*>(GetDlgItem(id));
}

BOOL CQNServerConnectDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr && app->m_fontNormal != nullptr) {
    for (int id :
         {kIdServer, kIdLogin, kIdPassword, kIdMaster, kIdServerTypes, kIdStatus, kIdHistory})
      if (CWnd* w = GetDlgItem(id)) w->SetFont(app->m_fontNormal);
  }
  // Texts longer than the history and the connect call keep are never typed.
  for (int id : {kIdServer, kIdLogin, kIdPassword})
    if (CEdit* e = Edit(id)) e->SetLimitText(pm::repodialogs::kConnectTextMax);
  if (CEdit* e = Edit(kIdMaster)) e->SetLimitText(kMasterBuffer - 1);
  // The order matters: choosing a history line looks its type up in the type combo, so the types
  // have to be listed before the history is loaded.
  FillServerTypeCombo();
  GetSavedQuillons();
  LoadSavedQuillons();
  const pm::platform::AppProfile* profile = Profile();
  // Only the exact text "1" selects Windows authentication; a missing profile or any other value
  // selects the database login.
  const bool windows =
      profile != nullptr && profile->GetProfileString("ujm", "windows auth", "0") == "1";
  CheckDlgButton(kIdWindowsAuth, windows ? 1 : 0);
  CheckDlgButton(kIdDatabaseAuth, windows ? 0 : 1);
  m_bStoredWindowsAuth = windows;
  if (profile != nullptr)
    SetDlgItemText(kIdLogin, profile->GetProfileString("ujm", "user", "").c_str());
  const std::string startup =
      profile != nullptr ? profile->GetProfileString("object manager", "connect on startup", "1")
                         : "1";
  // The box is the inverse of the setting: a stored "1" leaves it clear, while "0" checks it. Text
  // that is not a number also checks it, since atoi gives 0.
  CheckDlgButton(kIdSuppress, std::atoi(startup.c_str()) != 0 ? 0 : 1);
  // Comes after the history and the profile so that the live connection overrides both, and before
  // OnServerTypeChange so that its type is the one evaluated.
  if (QNIsConnected() != 0) ShowConnectionInUse();
  // Loading the history may already have run this, but the radio buttons were set after that; a
  // second pass applies the login rules of the selected type to them.
  OnServerTypeChange();
  if (CWnd* password = GetDlgItem(kIdPassword)) GotoDlgCtrl(password);
  // FALSE tells the dialog code that the focus was already placed, here on the password field.
  return FALSE;
}

void CQNServerConnectDlg::ShowConnectionInUse() {
  // While connected the dialog shows what a Disconnect would leave: the
  // connection in use, whatever this program's history holds (a program
  // started with a connection of another one has none). The password is
  // never shown.
  AppServerInfo* type = QNGetCurrentConnect();
  const char* server = QNGetCurrentServer();
  // Without a type or a server the values from the history and the profile stay as they are.
  if (type == nullptr || server == nullptr) return;
  const std::string typeName = QNGetAppServerName(type);
  const char* master = QNGetUJMMasterDB();
  const char* login = QNGetCurrentUser();
  const bool windows = std::string(QNGetCurrentWinAuth()) == "1";
  if (CComboBox* types = Combo(kIdServerTypes)) {
    for (int i = 0; i < types->GetCount(); ++i) {
      // Types are compared by address, using the pointers FillServerTypeCombo stored as item data.
      // If none matches, the earlier selection remains.
      if (reinterpret_cast<AppServerInfo*>(types->GetItemData(i)) != type) continue;
      types->SetCurSel(i);
      break;
    }
  }
  // The history line of this server when there is one, else none: a line
  // of another connection would contradict the fields.
  if (CComboBox* history = Combo(kIdHistory)) {
    int line = -1;
    for (int i = 0; i < pm::repodialogs::kHistoryEntries && i < history->GetCount(); ++i) {
      // The combo position doubles as the index into m_aHistory, so the list must keep the order
      // of the array. The loop is bounded by both sizes.
      const pm::repodialogs::HistoryEntry& entry = m_aHistory[i];
      if (entry.server == server && entry.typeName == typeName) {
        line = i;
        break;
      }
    }
    // With no match the line is still -1, which clears the selection.
    history->SetCurSel(line);
  }
  // Both members are set together with their controls, since a later Connect reads the members.
  m_strServer = Limited(server);
  m_strUJMMaster = master != nullptr ? master : "";
  SetDlgItemText(kIdServer, m_strServer.c_str());
  SetDlgItemText(kIdMaster, m_strUJMMaster.c_str());
  // Under Windows authentication the login field is left empty rather than showing the current
  // user.
  SetDlgItemText(kIdLogin, windows || login == nullptr ? "" : login);
  CheckDlgButton(kIdWindowsAuth, windows ? 1 : 0);
  CheckDlgButton(kIdDatabaseAuth, windows ? 0 : 1);
  // Replaces the mode read from the profile, so IsOk later falls back to the mode of the
  // connection in use.
  m_bStoredWindowsAuth = windows;
}

void CQNServerConnectDlg::FillServerTypeCombo() {
  CComboBox* types = Combo(kIdServerTypes);
  if (types == nullptr) return;
  types->ResetContent();
  for (WORD i = 0; i < QNGetServerTypeCount(); ++i) {
    AppServerInfo* type = QNFindServerTypeByNdx(i);
    // Types that are absent or have no name are skipped, so a combo position need not equal the
    // type index: if type 1 has no name, type 2 does not land at position 2. The pointer is
    // therefore stored with the item, at the position AddString reports.
    if (type == nullptr) continue;
    const char* name = QNGetAppServerName(type);
    if (name == nullptr || *name == '\0') continue;
    const int at = types->AddString(name);
    if (at >= 0) types->SetItemData(at, reinterpret_cast<DWORD_PTR>(type));
  }
}

void CQNServerConnectDlg::GetSavedQuillons() {
  if (const pm::platform::AppProfile* profile = Profile())
    m_aHistory = pm::repodialogs::ReadConnectHistory(*profile);
  else
    m_aHistory = {};
}

void CQNServerConnectDlg::LoadSavedQuillons() {
  CComboBox* history = Combo(kIdHistory);
  if (history == nullptr) return;
  history->ResetContent();
  for (const std::string& item : pm::repodialogs::HistoryItems(
           m_aHistory, pm::repodialogs::RepoDialogsText(kIdsHistoryWithMaster)))
    history->AddString(item.c_str());
  // A history, when there is one, also decides the initial server type; OnQuillonSelect is called
  // directly to fill the fields from the first line.
  if (history->GetCount() > 0) {
    history->SetCurSel(0);
    OnQuillonSelect();
    return;
  }
  // No earlier connection: the embedded SQLite type is offered, which
  // needs no login.
  if (CComboBox* types = Combo(kIdServerTypes)) {
    // When no SQLite type is listed, nothing is selected and OnServerTypeChange leaves
    // m_pServerType alone.
    for (int i = 0; i < types->GetCount(); ++i) {
      auto* type = reinterpret_cast<AppServerInfo*>(types->GetItemData(i));
      if (QNGetAppServerDBMS(type) != pm::repodialogs::kDbmsOdbcSqlite) continue;
      types->SetCurSel(i);
      break;
    }
  }
}

// Called after a successful connect, once m_strUJMMaster holds the name the connect call gave
// back. Without a profile nothing is saved.
void CQNServerConnectDlg::UpdateSavedQuillons() {
  const pm::platform::AppProfile* profile = Profile();
  if (profile == nullptr) return;
  const pm::repodialogs::HistoryEntry made{m_strServer, m_strUJMMaster, TypeName()};
  const bool oracle = QNGetAppServerDBMS(m_pServerType) == pm::repodialogs::kDbmsOracle;
  pm::repodialogs::SaveConnectHistory(*profile, m_aHistory, made, oracle);
}

std::string CQNServerConnectDlg::TypeName() const {
  const char* name = QNGetAppServerName(m_pServerType);
  // A null name becomes an empty string, because constructing std::string from a null pointer is
  // undefined.
  return name != nullptr ? name : "";
}

void CQNServerConnectDlg::SetStatusLine(const std::string& typeName) {
  SetDlgItemText(kIdStatus,
                 pm::repodialogs::StatusLine(pm::repodialogs::RepoDialogsText(kIdsStatusFormat),
                                             m_strServer, typeName)
                     .c_str());
}

void CQNServerConnectDlg::OnQuillonSelect() {
  CComboBox* history = Combo(kIdHistory);
  const int index = history != nullptr ? history->GetCurSel() : -1;
  // Covers a missing combo, no selection (-1) and a position beyond the history array.
  if (index < 0 || index >= pm::repodialogs::kHistoryEntries) return;
  const pm::repodialogs::HistoryEntry entry = m_aHistory[index];
  m_strUJMMaster = entry.master;
  SetDlgItemText(kIdMaster, entry.master.c_str());
  if (CComboBox* types = Combo(kIdServerTypes); types != nullptr && types->GetCount() > 0) {
    // An entry without a type name skips the lookup. Such an entry, and one whose type is no
    // longer listed, falls back to the first type.
    const int match =
        entry.typeName.empty() ? -1 : pm::repodialogs::FindPrefix(*types, entry.typeName);
    types->SetCurSel(match >= 0 ? match : 0);
  }
  // Runs before the server is taken over because it writes a status line with the old m_strServer;
  // the call to SetStatusLine below then replaces that line with the entry's own server and type.
  OnServerTypeChange();
  m_strServer = Limited(entry.server);
  SetStatusLine(entry.typeName);
  SetDlgItemText(kIdServer, entry.server.c_str());
}

void CQNServerConnectDlg::OnServerTypeChange() {
  CComboBox* types = Combo(kIdServerTypes);
  const int selected = types != nullptr ? types->GetCurSel() : -1;
  // With no type selected, m_pServerType and the master field keep their state and only IsOk runs.
  if (selected >= 0) {
    m_pServerType = reinterpret_cast<AppServerInfo*>(types->GetItemData(selected));
    SetStatusLine(TypeName());
    const WORD dbms = QNGetAppServerDBMS(m_pServerType);
    const bool oracle = dbms == pm::repodialogs::kDbmsOracle;
    // Enabling is part of every type change, so moving from Oracle to a type that uses a master
    // database makes the field available again. For Oracle and Informix it is disabled and
    // emptied.
    for (int id : {kIdMaster, kIdMasterLabel})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!oracle);
    if (dbms == pm::repodialogs::kDbmsInformix) {
      SetDlgItemText(kIdMaster, "");
      for (int id : {kIdMaster, kIdMasterLabel})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    }
    if (oracle) SetDlgItemText(kIdMaster, "");
  }
  IsOk();
}

void CQNServerConnectDlg::OnServerChange() {
  m_strServer = Limited(GetDlgItemText(kIdServer));
  CComboBox* types = Combo(kIdServerTypes);
  // The dashes take the place of the type name while no type is selected.
  SetStatusLine(types != nullptr && types->GetCurSel() >= 0 ? TypeName() : " -- ");
  IsOk();
}

void CQNServerConnectDlg::OnLoginChange() {
  m_strLogin = Limited(GetDlgItemText(kIdLogin));
  IsOk();
}

void CQNServerConnectDlg::OnPasswordChange() {
  // The old text is overwritten first, since a plain assignment could release its buffer with the
  // characters still in it.
  pm::repodialogs::WipeText(m_strPassword);
  m_strPassword = Limited(GetDlgItemText(kIdPassword));
  IsOk();
}

void CQNServerConnectDlg::OnUJMMasterChange() {
  m_strUJMMaster = GetDlgItemText(kIdMaster);
  IsOk();
}

// Neither handler passes its choice along, because IsOk reads the Windows radio button itself.
void CQNServerConnectDlg::OnUseWindowsAuth() { IsOk(); }
void CQNServerConnectDlg::OnUseDatabaseAuth() { IsOk(); }

// A lone "/" as login is a shortcut for Windows authentication, evaluated when the field loses the
// focus. "/" clears login and password and switches the radio buttons; "/x" or an empty field
// changes nothing.
void CQNServerConnectDlg::OnKillfocusLogin() {
  if (GetDlgItemText(kIdLogin) != "/") return;
  SetDlgItemText(kIdLogin, "");
  SetDlgItemText(kIdPassword, "");
  CheckDlgButton(kIdWindowsAuth, 1);
  CheckDlgButton(kIdDatabaseAuth, 0);
  IsOk();
  // IsOk may just have disabled the login fields, so the focus is moved to the radio button.
  if (CWnd* radio = GetDlgItem(kIdWindowsAuth)) GotoDlgCtrl(radio);
}

// Central state update, called after each input change. It takes type and radio state from the
// controls, lets LoginRules decide, and writes the decision back to the controls and to
// m_bWindowsAuth, which OnConnect uses.
void CQNServerConnectDlg::IsOk() {
  CComboBox* types = Combo(kIdServerTypes);
  if (types != nullptr && types->GetCurSel() >= 0)
    m_pServerType = reinterpret_cast<AppServerInfo*>(types->GetItemData(types->GetCurSel()));
  const WORD dbms = QNGetAppServerDBMS(m_pServerType), version = QNGetAppServerVers(m_pServerType);
  bool windows = IsDlgButtonChecked(kIdWindowsAuth) != 0;
  // A type that knows only one login forces the radio buttons; the next type
  // that takes both starts from the user's own choice, not from the forced
  // one (a file database's system login does not count as a choice of a server login).
  const pm::repodialogs::LoginModes modes = pm::repodialogs::LoginModesOf(dbms, version);
  // Example: the dialog opened with Windows mode and a type with only a database login forced the
  // other radio button. Choosing a type that takes both brings Windows back. Going from one such
  // type to another keeps the radio button as it is, because the modes are equal.
  if (modes == pm::repodialogs::LoginModes::kBoth && m_lastLoginModes != modes)
    windows = m_bStoredWindowsAuth;
  // Must follow the comparison above, which needs the modes of the previous call.
  m_lastLoginModes = modes;
  const pm::repodialogs::LoginControls c =
      pm::repodialogs::LoginRules(dbms, version, windows, m_strLogin);
  CheckDlgButton(kIdWindowsAuth, c.windowsChecked ? 1 : 0);
  CheckDlgButton(kIdDatabaseAuth, c.windowsChecked ? 0 : 1);
  if (CWnd* w = GetDlgItem(kIdWindowsAuth)) w->EnableWindow(c.windowsRadioEnabled);
  if (CWnd* w = GetDlgItem(kIdDatabaseAuth)) w->EnableWindow(c.databaseRadioEnabled);
  m_bWindowsAuth = c.windowsChecked ? TRUE : FALSE;
  for (int id : {kIdLoginGroup, kIdLoginLabel, kIdPasswordLabel, kIdLogin, kIdPassword})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(c.loginFieldsEnabled);
  if (CWnd* w = GetDlgItem(kIdConnect)) w->EnableWindow(c.connectEnabled);
  // Disconnect depends only on whether a connection exists, not on the fields.
  if (CWnd* w = GetDlgItem(kIdDisconnect)) w->EnableWindow(QNIsConnected() != 0);
}

void CQNServerConnectDlg::OnConnect() {
  // Checked before connecting, so that no connection is made with a server text the history could
  // not store.
  if (!pm::repodialogs::IsStorableConnectText(m_strServer)) {
    const std::string text = pm::platform::FormatMessageTextF(
        pm::repodialogs::RepoDialogsText(kIdsConnectTextRefused).c_str(), m_strServer.c_str());
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  CQNBaseApp* app = QNGetBaseApp();
  if (app == nullptr) return;
  // std::string::copy adds no terminator; the zero-filled buffers with one spare byte provide it.
  // A master name of 300 characters would be cut to 255.
  char server[pm::repodialogs::kConnectTextMax + 1] = {};
  m_strServer.copy(server, pm::repodialogs::kConnectTextMax);
  char master[kMasterBuffer] = {};
  m_strUJMMaster.copy(master, kMasterBuffer - 1);
  TVRRC rc = 0;
  {
    // The inner block ends the wait cursor as soon as the connect call returns, before the result
    // is handled.
    pm::platform::WaitCursor wait;
    // Under Windows authentication empty strings are passed even if the members still hold a login
    // or password. The master buffer is writable and is read back afterwards.
    rc = app->ConnectToQN(server, m_bWindowsAuth != 0, m_bWindowsAuth ? "" : m_strLogin.c_str(),
                          m_bWindowsAuth ? "" : m_strPassword.c_str(), master, m_pServerType);
  }
  // Has to precede UpdateSavedQuillons, so that the history records the master name left in the
  // buffer by the connect call.
  m_strUJMMaster = master;
  if (rc == 0) {
    UpdateSavedQuillons();
    pm::repodialogs::WipeText(m_strPassword);
    EndDialog(IDOK);
  } else if (rc == kTvrConnectCancelled) {
    pm::repodialogs::WipeText(m_strPassword);
    EndDialog(IDCANCEL);
  } else {
    // After any other result the dialog stays open with the password kept for another try; the
    // buttons are refreshed to match the present connection state.
    IsOk();
  }
}

void CQNServerConnectDlg::OnDisconnect() {
  CQNBaseApp* app = QNGetBaseApp();
  if (app == nullptr) return;
  // A nonzero answer abandons the disconnect: the dialog stays open and the connection is left
  // alone.
  if (pm::repodialogs::LeaveCurrentRepository(*app) != 0) return;
  app->DropRepositoryList();
  if (QNIsConnected()) {
    QNShutdown();
    m_strLogin.clear();
    app->DisplayUser("");
    // Logging is switched off only when it is reported as active, and after the shutdown.
    if (_IsSQLLoggingActivated() == 1) dbg_KWConnSetLogging(0);
  }
  pm::repodialogs::WipeText(m_strPassword);
  // A disconnect also ends with IDOK, so this result alone does not mean that a connection exists.
  EndDialog(IDOK);
}

// Written at the click, so the setting stays changed even if the dialog is cancelled afterwards. A
// checked box stores "0".
void CQNServerConnectDlg::OnNoMoreStartupClick() {
  if (const pm::platform::AppProfile* profile = Profile())
    profile->WriteProfileString("object manager", "connect on startup",
                                IsDlgButtonChecked(kIdSuppress) != 0 ? "0" : "1");
}

void CQNServerConnectDlg::OnCancel() {
  pm::repodialogs::WipeText(m_strPassword);
  EndDialog(IDCANCEL);
}

const pm::platform::ui::MessageMap* CQNServerConnectDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CQNServerConnectDlg;
  // Built once, on the first call, and shared by all instances, so it may hold only member
  // pointers and no instance data. The login field has two entries, one for each keystroke change
  // and one for losing the focus.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kIdServer, EN_CHANGE, &D::OnServerChange),
          OnControlEntry(kIdLogin, EN_CHANGE, &D::OnLoginChange),
          OnControlEntry(kIdPassword, EN_CHANGE, &D::OnPasswordChange),
          OnControlEntry(kIdMaster, EN_CHANGE, &D::OnUJMMasterChange),
          OnControlEntry(kIdServerTypes, CBN_SELCHANGE, &D::OnServerTypeChange),
          OnControlEntry(kIdSuppress, BN_CLICKED, &D::OnNoMoreStartupClick),
          OnControlEntry(kIdConnect, BN_CLICKED, &D::OnConnect),
          OnControlEntry(kIdDisconnect, BN_CLICKED, &D::OnDisconnect),
          OnControlEntry(kIdWindowsAuth, BN_CLICKED, &D::OnUseWindowsAuth),
          OnControlEntry(kIdDatabaseAuth, BN_CLICKED, &D::OnUseDatabaseAuth),
          OnControlEntry(kIdHistory, CBN_SELCHANGE, &D::OnQuillonSelect),
          OnControlEntry(kIdLogin, EN_KILLFOCUS, &D::OnKillfocusLogin),
      }};
  return &map;
}

namespace pm::repodialogs {
INT_PTR RunConnectionManager(CWnd* parent, int unused) {
  CQNServerConnectDlg dialog(parent, unused);
  return dialog.DoModal();
}

// IDOK is tested together with the connection because Disconnect ends with IDOK too and must give
// 0. Cancel gives 0 even when an earlier connection is still open.
int ConnectWithManager(CWnd* parent, int unused) {
  return RunConnectionManager(parent, unused) == IDOK && QNIsConnected() != 0 ? 1 : 0;
}
}  // namespace pm::repodialogs
