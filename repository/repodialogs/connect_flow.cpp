// The connect flow of the application base: leave the current repository,
// shut an earlier connection down, start the repository layer, take the
// server's first repository, check the build, settle the sessions the same
// user left open, and start or resume the session.
#include "repository/repodialogs/connect_flow.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_window.h"
#include "repository/dbaccess/dbclient/dbclient.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/connect_history.h"
#include "repository/repodialogs/master_db_dialog.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

constexpr UINT kIdsOpenDiagrams = 20728;
constexpr UINT kIdsPreviousSession = 20729;
constexpr UINT kIdsAlreadyLoggedIn = 20745;
constexpr UINT kIdsCreatingSession = 20762;
constexpr UINT kIdsResumingSession = 20763;
constexpr UINT kIdsNoRepository = 20786;
constexpr UINT kIdsMasterNameTooLong = 20790;
constexpr UINT kIdsLoadingSystemObjects = 20831;

// The built-in command that names the current login.
constexpr int kCommandCurrentLogin = 14;

int Ask(const std::string& text, UINT type) {
  pm::platform::ScopedResourceHandle library(pm::repodialogs::RepoDialogsModule());
  return AfxMessageBox(text.c_str(), type);
}

HWND MainWindow(CQNBaseApp* app) {
  return app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
}

// A cell of the table's first row as text ("" for none).
std::string FirstCell(HRTM table, int column) {
  if (table == 0 || rtm_get_nrows(table) == 0 || rtm_get_ncols(table) <= column) return {};
  const HRTMROW row = rtm_nth_row(table, 0);
  if (row == 0 || rtm_is_null(column, row)) return {};
  const RtmValue value = rtm_row_val(column, row);
  if (rtm_col_type(table, column) == RTM_COL_STRING)
    return value.AsText() != nullptr ? value.AsText() : "";
  return std::to_string(value.AsLong());
}

// A number column of the first row by name, 0 when there is none.
DWORD FirstNumber(HRTM table, const char* column) {
  if (table == 0 || rtm_get_nrows(table) == 0 || !rtm_col_exists(table, column)) return 0;
  const int c = rtm_col_index(table, column);
  const HRTMROW row = rtm_nth_row(table, 0);
  if (row == 0 || rtm_is_null(c, row)) return 0;
  return static_cast<DWORD>(rtm_row_val(c, row).AsLong());
}

// Ends the sessions of the connecting user only: the other users of the
// client application keep theirs and their locks.
TVRRC EndUsersSessions(DWORD repository, DWORD userId) {
  pm::platform::WaitCursor wait;
  return QNEndAllSessions(repository, userId);
}

// The sessions of the table whose connection no longer lives (the
// server's backend and its start on PostgreSQL, the held slot of the
// liveness file on SQLite). A row without a token reads as dead.
std::vector<DWORD> DeadSessions(HRTM table) {
  std::vector<DWORD> dead;
  const int idColumn = rtm_col_index(table, "Id");
  for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    if (row == 0 || rtm_is_null(idColumn, row)) continue;
    if (!pm::repodialogs::SessionOfRowLives(table, row))
      dead.push_back(static_cast<DWORD>(rtm_row_val(idColumn, row).AsLong()));
  }
  return dead;
}

// Ends those sessions one by one and drops their locks; the live sessions
// of the same user stay as they are.
TVRRC EndDeadSessions(DWORD repository, const std::vector<DWORD>& sessions) {
  pm::platform::WaitCursor wait;
  for (DWORD id : sessions) QNSessionEnd(repository, id);
  return 0;
}

// The session this program left by its last connect, with the repository
// it was of: that connect closed the session's models in this program, so
// the session holds nothing that is still open here (a connection the
// server cut leaves it recorded open, with its locks).
struct LeftSession {
  std::string server, master, repository;
  DWORD id = 0;
};
LeftSession g_left;

std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The server, master database and name of a repository of the connection.
LeftSession SessionOf(DWORD repository) {
  LeftSession s;
  CQNServerProc* proc = CQNObject::GetServerProc();
  if (repository == 0 || proc == nullptr) return s;
  // The object's own: a repository whose connection was lost reads as
  // not open, and the layer's look-ups answer nothing for it.
  auto* object = dynamic_cast<CQNRepository*>(CQNObject::Deref(repository, 0xFFFF));
  if (object == nullptr) return s;
  s.server = proc->GetServerName();
  s.master = Text(QNGetUJMMasterDB());
  s.repository = Text(object->GetName());
  s.id = object->GetSessionId();
  return s;
}

}  // namespace

bool pm::repodialogs::SessionOfRowLives(HRTM table, HRTMROW row) {
  if (table == 0 || row == 0 || !rtm_col_exists(table, "Token")) return false;
  const int tokenColumn = rtm_col_index(table, "Token");
  if (rtm_is_null(tokenColumn, row)) return false;
  const char* token = rtm_row_val(tokenColumn, row).AsText();
  CQNServerProc* proc = CQNObject::GetServerProc();
  HSQL conn = proc != nullptr ? proc->GetConnection() : nullptr;
  return token != nullptr && token[0] != '\0' && conn != nullptr &&
         AppServerTokenAlive(conn, token) != 0;
}

int pm::repodialogs::LeaveCurrentRepository(CQNBaseApp& app) {
  const LeftSession leaving = SessionOf(app.GetCurrentRepository());
  const TVRRC rc = app.SetCurrentRepository(0, 0);
  if (rc == 0 && leaving.id != 0) g_left = leaving;
  return rc;
}

TVRRC CQNBaseApp::ConnectToQN(char* server, bool windowsAuth, const char* login,
                              const char* password, char* masterDb, AppServerInfo* serverType) {
  std::string user;
  TVRRC rc = pm::repodialogs::LeaveCurrentRepository(*this);
  if (rc != 0) return rc;
  DropRepositoryList();
  if (QNIsConnected()) {
    if (_IsSQLLoggingActivated() == 1) dbg_KWConnSetLogging(0);
    QNShutdown();
  }
  // The layer keeps the login and the login mode in this application's
  // profile, where the connection manager reads them.
  pm::repocore::SetApplicationProfile(&Profile());
  {
    pm::platform::WaitCursor wait;
    char blank[] = " ";
    char* name = server != nullptr && *server != '\0' ? server : blank;
    rc = QNStartup(MainWindow(this), &QNCllbckStatusCallback, name, windowsAuth, login, password,
                   masterDb, serverType, &QNGetMasterDBCallback);
  }
  if (rc == 0) {
    DisplayStatus(pm::repodialogs::RepoDialogsText(kIdsLoadingSystemObjects));
    if (QNGetAppServerDBMS(serverType) == pm::repodialogs::kDbmsSybase) {
      if (HRTM t = QNQueryExecuteText(0, nullptr, "set char_convert off", nullptr)) rtm_delete(t);
    }
    if (windowsAuth) {
      const char* command = QNGetAppServerCommand(serverType, kCommandCurrentLogin);
      if (command != nullptr && *command != '\0') {
        if (HRTM t = QNQueryExecuteText(0, nullptr, command, nullptr)) {
          user = FirstCell(t, 0);
          rtm_delete(t);
        }
      }
    } else {
      user = login != nullptr ? login : "";
    }
    RefreshRepositoryList();
    if (!IsInstalling()) rc = StartSession();
  }
  if (rc == 0) DisplayUser(user);
  if (rc == kTvrCancelled) {
    // The list belongs to the connection: dropped before it closes.
    DropRepositoryList();
    CQNObject::ServerExit();
  }
  if (rc != 0) DisplayUser("");
  return rc;
}

TVRRC CQNBaseApp::StartSession() {
  const DWORD repository = GetRepositoryAt(0);
  if (repository == 0) {
    Ask(pm::repodialogs::RepoDialogsText(kIdsNoRepository), MB_OK | MB_ICONEXCLAMATION);
    return kTvrDatabaseNotOpened;
  }
  if (CQNApplication* application = GetQNApplication()) QNBindRepository(application, repository);
  QNUseRepositoryDB(repository);
  TVRRC rc = 0;
  {
    auto* object = dynamic_cast<CQNRepository*>(CQNObject::Deref(repository, 0xFFFF));
    const WORD clientId = object != nullptr ? static_cast<WORD>(object->ClientId()) : 0;
    if (!ValidateBuildNumber(clientId)) rc = kTvrCancelled;
  }
  bool openRows = false;
  if (rc == 0) {
    const HRTM open =
        QNQueryExecute(repository, "Repository Get Open Sessions", nullptr, nullptr, 20);
    if (open != 0 && rtm_get_nrows(open) > 0) {
      openRows = true;
      // Only the sessions whose connection is gone are offered to be ended:
      // a session of the same login in a program still running keeps its
      // locks, and this program gets a session of its own beside it.
      std::vector<DWORD> dead = DeadSessions(open);
      // The session this program left by its connect is ended unasked:
      // the models it held were closed here, and a question would name
      // models that are no longer open.
      const LeftSession here = SessionOf(repository);
      const auto left = std::find_if(dead.begin(), dead.end(), [&here](DWORD id) {
        return g_left.id != 0 && id == g_left.id && here.server == g_left.server &&
               here.master == g_left.master && here.repository == g_left.repository;
      });
      if (left != dead.end()) {
        EndDeadSessions(repository, {*left});
        dead.erase(left);
      }
      g_left = {};
      if (!dead.empty()) {
        // The models the dead sessions held, not those of a live one.
        std::string diagrams;
        const std::string question =
            GetLockedDiagramList(repository, dead, diagrams) != 0
                ? pm::platform::FormatMessageTextF(
                      pm::repodialogs::RepoDialogsText(kIdsOpenDiagrams).c_str(), diagrams.c_str())
                : pm::repodialogs::RepoDialogsText(kIdsAlreadyLoggedIn);
        if (Ask(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
          rc = kTvrCancelled;
        else
          rc = EndDeadSessions(repository, dead);
      }
    }
    if (open != 0) rtm_delete(open);
  }
  DWORD sessionId = 0;
  if (rc == 0 && !openRows) {
    const HRTM current =
        QNQueryExecute(repository, "Repository Get Current Sessions", nullptr, nullptr, 20);
    if (current != 0 && rtm_get_nrows(current) > 0) {
      sessionId = FirstNumber(current, "Id");
      const DWORD userId = FirstNumber(current, "UserId");
      std::string diagrams;
      if (GetLockedDiagramList(repository, diagrams) != 0) {
        const std::string question = pm::platform::FormatMessageTextF(
            pm::repodialogs::RepoDialogsText(kIdsPreviousSession).c_str(), diagrams.c_str());
        switch (Ask(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
          case IDYES:
            break;
          case IDNO:
            rc = EndUsersSessions(repository, userId);
            sessionId = 0;
            break;
          default:
            rc = kTvrCancelled;
            break;
        }
      }
    }
    if (current != 0) rtm_delete(current);
  }
  if (rc == 0) {
    if (sessionId != 0) {
      DisplayStatus(pm::repodialogs::RepoDialogsText(kIdsResumingSession));
      rc = ResumeSession(repository, sessionId);
    } else {
      DisplayStatus(pm::repodialogs::RepoDialogsText(kIdsCreatingSession));
      rc = SetCurrentRepository(repository, 0);
    }
    DisplayStatus("");
  }
  return rc;
}

TVRRC CQNBaseApp::ConnectToQN(char* server, bool windowsAuth, const char* login,
                              const char* password, char* masterDb, WORD serverTypeIndex) {
  AppServerInfo* type = QNFindServerTypeByNdx(serverTypeIndex);
  if (type == nullptr) return kTvrInitFailed;
  return ConnectToQN(server, windowsAuth, login, password, masterDb, type);
}

bool CQNBaseApp::ValidateBuildNumber(WORD clientId) {
  return QNValidateBuildNumber(static_cast<SHORT>(clientId), AppInfo()->ClientBuildNumber()) == 0;
}

extern "C" {

void QNCllbckStatusCallback(const char* text) {
  CQNBaseApp* app = QNGetBaseApp();
  if (app == nullptr) return;
  const char* shown = text != nullptr ? text : "";
  if (app->IsMessageFilterActive() && app->MessageFilter(shown) != 0) return;
  app->DisplayStatus(shown);
}

int QNGetMasterDBCallback(char* buffer, int size) {
  CQNBaseApp* app = QNGetBaseApp();
  CQNMasterDBDlg dialog(app != nullptr ? app->m_pMainWnd : nullptr);
  if (dialog.DoModal() != IDOK) return 0;
  if (pm::repodialogs::CopyMasterName(dialog.m_strDatabase, buffer, size)) return 1;
  // A name the layer's buffer cannot hold is refused, never cut.
  Ask(pm::platform::FormatMessageTextF(
          pm::repodialogs::RepoDialogsText(kIdsMasterNameTooLong).c_str(),
          dialog.m_strDatabase.c_str(), std::to_string(size > 0 ? size - 1 : 0).c_str()),
      MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

}  // extern "C"
