// Opening and closing a repository: the connection, the repository
// database, the session, the system tables, the logged-in user (held under
// a shared lock while it is read) and the permissions; and the second
// connection for queries.
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

namespace {

constexpr UINT kIdsLibrariesOpen = 21447;
constexpr UINT kIdsNoQueryConnection = 21448;
constexpr int kCmdUseDatabase = 11;
constexpr int kCmdLoggedUser = 14;
constexpr std::size_t kApplicationBytes = 256;

// Text 30194 of the repository dialogs, which join the resource chain when
// they are loaded; this is its wording when their module is not there.
constexpr UINT kIdsUserBeingChanged = 30194;
constexpr const char* kUserBeingChanged =
    "Cannot perform requested action as the current user information is being modified by "
    "another user, please try again later.";

bool IsIdentifier(const std::string& name) { return CQNMasterInfo::IsValidName(name); }

void ShowAndLog(CMessage* message) {
  message->Display(CQNObject::m_hWndClient);
  message->Log();
}

}  // namespace

bool CQNRepository::HasValidNameParts() const {
  const std::string name = const_cast<CQNRepository*>(this)->GetName();
  return IsIdentifier(name) &&
         (m_strIndexTablespace.empty() || IsIdentifier(m_strIndexTablespace)) &&
         IsIdentifier(m_strRoleName);
}

TVRRC CQNRepository::Open(unsigned short mode, bool integratedLogin, const char* user,
                          const char* password, void* serverType, const char* server,
                          const char* masterDatabase) {
  const CString name = GetApplicationName().substr(0, kApplicationBytes - 1);
  char application[kApplicationBytes] = {};
  std::memcpy(application, name.data(), name.size());
  // The name parts go into SQL and scripts: only plain identifiers may.
  if (!HasValidNameParts()) {
    pm::repocore::ReportMessage("Invalid repository name '%s'", kTvrDatabaseNotOpened,
                                kSeverityError, GetName());
    return kTvrDatabaseNotOpened;
  }
  if (m_CurrentServer != nullptr && user != nullptr &&
      (m_pLoggedInUser == nullptr || std::strcmp(m_pLoggedInUser->GetName(), user) != 0)) {
    Close(0);
    ServerExit();
  }
  if ((m_nStateFlags & kRepSessionActive) != 0 && IsOpen()) return 0;
  if (masterDatabase != nullptr && *masterDatabase != '\0') SetUJMMasterDB(masterDatabase);
  if (m_CurrentServer == nullptr) {
    const TVRRC rc = ServerInit(nullptr, server, integratedLogin, user, password, GetUJMMasterDB(),
                                serverType, nullptr);
    if (rc != 0) return rc;
  } else if (!m_CurrentServer->IsConnected()) {
    std::string u = user != nullptr ? user : "";
    std::string p = password != nullptr ? password : "";
    void* type = serverType;
    if (user == nullptr) {
      u = m_CurrentServer->GetUserName();
      p = m_CurrentServer->GetPassword();
      type = m_CurrentServer->GetDbmsSql();
    }
    const std::string at = m_CurrentServer->GetServerName();
    const TVRRC rc = ServerInit(nullptr, at.c_str(), integratedLogin, u.c_str(), p.c_str(),
                                GetUJMMasterDB(), type, nullptr);
    if (rc != 0) return rc;
  }
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr || proc->OpenDatabase(GetName()) != 0) return kTvrDatabaseNotOpened;
  if (m_pCurrentRepository != nullptr) {
    m_pCurrentRepository->Close(0);
    m_pCurrentRepository = nullptr;
  }
  CQNMasterInfo* master = ServerGetMasterInfo(nullptr);
  if (master == nullptr || master->GetRepositoryName().empty()) return kTvrDatabaseNotOpened;
  LONG session = 0;
  // The procedure's refusal is held: for a login that is no user one
  // message below says so and what to do.
  pm::repocore::HeldRefusal refusal;
  // The server's errors are held too: a connect that waited its bounded
  // time for another connection's lock says the repository is busy.
  std::optional<pm::repocore::HeldServerErrors> errors;
  errors.emplace();
  TVRRC rc = ServerCall("qn_Repository_Open", nullptr, 2, 0x0002, static_cast<void*>(application),
                        static_cast<int>(std::strlen(application)),
                        pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                        static_cast<void*>(&session), 4);
  refusal.Release();
  const std::string serverError = errors->Any() ? errors->First() : std::string();
  const std::string serverState = errors->Any() ? errors->FirstState() : std::string();
  const LONG serverNumber = errors->FirstNumber();
  errors.reset();
  if (rc != 0 && pm::repocore::WaitedOutALock(serverState, serverError)) {
    ShowAndLog(pm::repocore::RepositoryBusyMessage(GetName(), static_cast<DWORD>(rc)));
    return rc;
  }
  if (rc != 0) {
    // The server refuses a login that is no user of the repository and
    // writes no session for it: the user is told so, not a lock story.
    LONG userId = 0, loginId = 0, count = 0;
    char loginName[32] = {}, userName[32] = {};
    std::tm first{}, second{};
    const TVRRC status =
        GetRepositoryStatus(&userId, &loginId, loginName, userName, &first, &count, &second);
    if (status == 0 && userId == 0) {
      const std::string login = loginName[0] != '\0' ? std::string(loginName) : proc->GetUserName();
      ShowAndLog(
          new CMessage("The login '%s' is not a user of the Quillon '%s'. Ask its "
                       "administrator to add the login as a user.",
                       kTvrPermissionRefused, kSeverityError, login.c_str(), GetName()));
      return kTvrPermissionRefused;
    }
    if (!serverError.empty()) {
      // A refusal of a known class in the program's words (the server's
      // own is in the event log already), any other in the server's.
      CMessage* stated = pm::repocore::ServerStateMessage(serverState, serverError, serverNumber);
      ShowAndLog(stated != nullptr ? stated
                                   : new CMessage("%s", static_cast<DWORD>(rc), kSeverityError,
                                                  serverError.c_str()));
    }
    refusal.Show();
    return rc;
  }
  m_nSessionId = static_cast<DWORD>(session);
  IsOpen();
  m_pCurrentRepository = this;
  if (m_hQueryList == 0) {
    rc = LoadSystemTables(0, 0);
    if (rc != 0) return rc;
  }
  LONG userId = 0, loginId = 0;
  char loginName[32] = {}, userName[32] = {};
  std::tm first{}, second{};
  LONG count = 0;
  rc = GetRepositoryStatus(&userId, &loginId, loginName, userName, &first, &count, &second);
  if (rc != 0) return rc;
  m_strLoggedUserName = userName;
  // The user's record is read under a shared lock, released on return.
  QNLock lock(static_cast<DWORD>(userId), kLockS, kIsolationC);
  if (!lock.IsLocked()) {
    std::string text =
        pm::platform::LoadResourceString(nullptr, kIdsUserBeingChanged).value_or(kUserBeingChanged);
    char holder[32] = {};
    for (const QNLockInfo& l : GetLockManager().GetLocks(static_cast<DWORD>(userId))) {
      if (l.sessionId == m_nSessionId) continue;
      const CString who = GetSessionUserName(l.sessionId);
      std::strncpy(holder, who.c_str(), sizeof holder - 1);
      break;
    }
    if (holder[0] != '\0') text += std::string("\n\n") + holder;
    MessageBox(m_hWndClient, text.c_str(), CMessage::m_pMessageCaption, MB_OK | MB_ICONSTOP);
    return kTvrUserBeingChanged;
  }
  CQNObject* made = nullptr;
  rc = Allocate(static_cast<unsigned short>(m_nUserClass), 0, userName, this,
                static_cast<DWORD>(userId), nullptr, 0, made, nullptr);
  if (rc != 0) return rc;
  rc = made->ServerOpen((m_nStateFlags & kRepUserOpen) != 0 ? 0x11 : 0x01);
  if (rc != 0) return rc;
  m_pLoggedInUser = dynamic_cast<CQNUser*>(made);
  m_nStateFlags |= kRepUserOpen;
  rc = LoadPermissions();
  if (rc != 0) return rc;
  MarkOpen(mode);
  return 0;
}

TVRRC CQNRepository::Close(WORD flags) {
  CQNObject** libraries = GetContextChainAnchor(m_nLibraryClass);
  for (CQNObject* l = libraries != nullptr ? *libraries : nullptr; l != nullptr;
       l = l->GetNextInContext()) {
    if (l->IsOpen()) {
      ShowAndLog(new CMessage(kIdsLibrariesOpen, kTvrLibrariesOpen, kSeverityError, GetName()));
      return kTvrLibrariesOpen;
    }
  }
  // The user object is this repository's own whatever the state flag says:
  // a session status that failed (its connection lost) clears the flag.
  if (m_pLoggedInUser != nullptr) {
    CQNUser* user = m_pLoggedInUser;
    m_pLoggedInUser = nullptr;
    user->Close(0);
    user->Drop();
  }
  m_nStateFlags &= static_cast<WORD>(~kRepUserOpen);
  m_pLoggedInUser = nullptr;
  const TVRRC closed = CQNBaseObject::Close(flags);
  if (closed != 0) return closed;
  TVRRC rc = 0;
  if (m_nSessionId != 0) {
    LONG id = static_cast<LONG>(m_nSessionId);
    rc = ServerCall("qn_Repository_Close", nullptr, 1, pm::repocore::kParamInteger,
                    static_cast<void*>(&id), 4);
    m_nSessionId = 0;
  }
  m_nStateFlags &= static_cast<WORD>(~kRepSessionActive);
  UnloadUsers();
  UnloadPermProfiles();
  FreeCachedTables();
  CMessage::ClearEventLog();
  DisconnectForQuery();
  if (m_pCurrentRepository == this) m_pCurrentRepository = nullptr;
  return rc;
}

TVRRC CQNRepository::ConnectForQuery() {
  if (m_pQueryServer != nullptr && m_pQueryServer->IsConnected()) return 0;
  if ((m_nStateFlags & kRepNoQueryConnection) != 0) return kTvrNoQueryConnection;
  CQNServerProc* current = m_CurrentServer;
  if (current == nullptr) {
    ShowAndLog(new CMessage(kIdsNoQueryConnection, 7, kSeverityError, GetName()));
    return kTvrNoQueryConnection;
  }
  if (m_pQueryServer == nullptr) {
    m_pQueryServer = std::make_unique<CQNServerProc>(current->GetDbmsSql());
    m_pQueryServer->Init(&ServerMessageHandler, &ServerErrorHandler);
  }
  TVRRC rc = 0;
  if (!m_pQueryServer->IsConnected())
    rc = m_pQueryServer->Connect(current->GetWindowsAuth(), current->GetUserName().c_str(),
                                 current->GetPassword().c_str(), current->GetServerName().c_str());
  if (rc == 0) rc = m_pQueryServer->OpenDatabase(GetName());
  if (rc != 0) {
    ShowAndLog(new CMessage(kIdsNoQueryConnection, 7, kSeverityError, GetName()));
    return kTvrNoQueryConnection;
  }
  return 0;
}

int CQNRepository::DisconnectForQuery() {
  if (m_pQueryServer == nullptr) return 0;
  const int connected = m_pQueryServer->IsConnected();
  if (m_QueryServer == m_pQueryServer.get()) m_QueryServer = nullptr;
  if (connected != 0) {
    m_pQueryServer->Close();
    ServerClearMasterInfo();
  }
  m_pQueryServer.reset();
  return connected;
}

TVRRC CQNRepository::UseDB() {
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr) return 0;
  proc->ResetColmCount();
  proc->ResetError();
  // The built-in command takes plain names only.
  const std::string name = GetName();
  if (proc->ExecuteCommand(kCmdUseDatabase, {name.c_str()}) == 0) {
    while (proc->FetchRow() == 0) {
    }
  }
  proc->FlushResults();
  return 0;
}

CString CQNRepository::ServerGetSchemaName() {
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr || proc->GetDbmsType() != kDbmsOracle) return GetName();
  CQNMasterInfo* info = ServerGetMasterInfo(nullptr);
  if ((info->GetInstallType() & kInstallCurrentRow) != 0 && !info->GetSecondValue().empty())
    return info->GetSecondValue();
  if ((info->GetInstallType() & kInstallPreviousTables) != 0) return info->GetPreviousSecondValue();
  return {};
}

CString CQNRepository::ServerGetLoggedUserName() {
  CQNServerProc* proc = GetServerProc();
  if (proc == nullptr) return {};
  proc->ResetColmCount();
  proc->ResetError();
  const char* command = ExtGetAppServerCommand(proc->GetDbmsSql(), kCmdLoggedUser);
  if (command == nullptr || *command == '\0') return {};
  HRTM table = 0;
  CString name;
  if (ServerExecuteQueryText(command, "Logged User Name", &table, 1, nullptr, nullptr, nullptr,
                             0) == 0 &&
      table != 0 && rtm_get_nrows(table) > 0 && rtm_get_ncols(table) > 0) {
    const HRTMROW row = rtm_nth_row(table, 0);
    if (!rtm_is_null(0, row) && rtm_col_type(table, 0) == RTM_COL_STRING) {
      const char* text = rtm_row_val(0, row).AsText();
      if (text != nullptr) name = text;
    }
  }
  if (table != 0) rtm_delete(table);
  return name;
}
