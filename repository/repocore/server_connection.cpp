// The layer's one connection to the repository server: opening it with the
// profile's settings, who the user is, the master database, the profile
// check; the two handlers that decide which server messages reach the user
// and keep the last server error; closing; the repository status, adding
// the current user and the index tablespace.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

LONG CQNObject::m_nLoginId = -1;
int CQNObject::m_bIsDBO = 0;

namespace {

constexpr const char* kSection = "ujm";

std::string ProfileText(const char* entry) {
  const pm::platform::AppProfile* profile = pm::repocore::ApplicationProfile();
  return profile != nullptr ? profile->GetProfileString(kSection, entry, "") : std::string();
}

void ProfileWrite(const char* entry, const char* value) {
  if (const pm::platform::AppProfile* profile = pm::repocore::ApplicationProfile())
    profile->WriteProfileString(kSection, entry, value);
}

void ShowAndLog(CMessage* message) {
  message->Display(CQNObject::m_hWndClient);
  message->Log();
}

// A message whose text is the server's, taken literally.
CMessage* LiteralMessage(const std::string& text, LONG number, LONG severity) {
  return new CMessage("%s", static_cast<DWORD>(number), static_cast<UINT>(severity), text.c_str());
}

CQNServerProc* Connection() { return CQNObject::GetServerProc(); }

std::string ServerNameOf(CQNServerProc* conn) {
  return conn != nullptr ? conn->GetServerName() : std::string();
}

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

// The database name as a quoted identifier of the DBMS (delimiters doubled).
std::string QuotedIdentifier(const std::string& name, WORD dbms) {
  const char open = dbms == kDbmsSqlServer ? '[' : '"';
  const char close = dbms == kDbmsSqlServer ? ']' : '"';
  std::string out(1, open);
  for (char c : name) {
    out += c;
    if (c == close) out += c;
  }
  out += close;
  return out;
}

// A plain name of the DBMS as it stands unquoted: PostgreSQL folds it to
// lower case.
std::string Folded(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// On PostgreSQL the repository lives in a schema of the master's database,
// which the master's row names (the repository's name, folded, when the row
// names none). Every statement of the connection looks there first and then
// in the master's own schema, whatever the database's default search path
// is. The names come from the server and the user: they enter the statement
// only as quoted identifiers.
void UseRepositorySchema(CQNServerProc* conn, WORD dbms) {
  const char* masterName = CQNObject::GetUJMMasterDB();
  if (masterName == nullptr || !CQNMasterInfo::IsValidName(masterName)) return;
  const CQNMasterInfo info(masterName, dbms);
  if ((info.GetInstallType() & kInstallCurrentRow) == 0) return;
  std::string schema = info.GetSecondValue();
  if (IsBlank(schema)) schema = Folded(info.GetRepositoryName());
  if (IsBlank(schema)) return;
  const std::string master = Folded(masterName);
  std::string path = "SET search_path TO " + QuotedIdentifier(schema, dbms);
  if (schema != master) path += ", " + QuotedIdentifier(master, dbms);
  conn->ExecuteCommand(path.c_str(), 0, 0);
  conn->FlushResults();
}

// Whether the connection's login may read the repository tables a connect
// reads (PostgreSQL; asked so that the server reports no error): a name
// the search path does not reach, or reaches without the right to read it,
// answers false.
bool ReadsRepositoryTables() {
  const char* sql =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM (VALUES ('qnprocedure'), ('qnuser'), "
      "('qnprofileassignment'), ('qnsession')) AS t(n) WHERE to_regclass(t.n) IS NULL OR NOT "
      "has_table_privilege(to_regclass(t.n), 'SELECT')";
  HRTM table = 0;
  const TVRRC rc =
      CQNObject::ServerExecuteQueryText(sql, nullptr, &table, 1, nullptr, nullptr, nullptr, 0);
  LONG missing = -1;
  if (rc == 0 && table != 0 && rtm_get_nrows(table) == 1)
    missing = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
  if (table != 0) rtm_delete(table);
  return missing == 0;
}

}  // namespace

// --- The handlers ---

namespace {
// The innermost live holder of refusals (the layer runs on one thread).
pm::repocore::HeldRefusal* g_pHeldRefusal = nullptr;

// A driver's text without its bracketed prefixes ("[unixODBC][Driver]...")
// and the blanks around it.
std::string TrimmedDriverText(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == '[') {
    const std::size_t close = text.find(']', at);
    if (close == std::string::npos) break;
    at = close + 1;
  }
  return pm::platform::Trim(text.substr(at), pm::platform::kLineSpace);
}

pm::repocore::HeldServerErrors* g_pHeldServerErrors = nullptr;

}  // namespace

namespace pm::repocore {
std::string LossReason(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line =
        pm::platform::Trim(TrimmedDriverText(text.substr(at, end - at)), pm::platform::kLineSpace);
    while (!line.empty() && (line.back() == ';' || line.back() == ' ')) line.pop_back();
    if (!line.empty() && std::find(lines.begin(), lines.end(), line) == lines.end())
      lines.push_back(line);
    at = end + 1;
  }
  std::string reason;
  for (const std::string& line : lines) reason += (reason.empty() ? "" : "\n") + line;
  return reason;
}
}  // namespace pm::repocore

namespace {

// The first report of a lost connection is said once, with the server's
// words; every message after it, until the layer connects again, is only
// logged: each later call fails for the same reason, and a box for each
// (the idle updates of the program ask the server) would be endless.
void ReportConnectionLoss(CQNServerProc* conn, const std::string& text, LONG number) {
  if (number != 0) CQNServerProc::m_nLastServerError = number;
  if (pm::repocore::ConnectionLost()) {
    LiteralMessage(text, number, kSeverityError)->Log();
    return;
  }
  auto* message = new CMessage(kIdsConnectionLost, static_cast<DWORD>(number), kSeverityError,
                               ServerNameOf(conn).c_str(), pm::repocore::LossReason(text).c_str());
  message->DisplayConnectionLoss(CQNObject::m_hWndClient);
  message->Log();
}
}  // namespace

namespace pm::repocore {

bool IsConnectionLossState(const char* state) {
  if (state == nullptr) return false;
  // Not 08003 ("connection not open"): the close of a connection whose
  // logon failed says it, and that failure was told.
  static const char* const kLost[] = {"08S01", "08006", "08007", "57P01", "57P02"};
  for (const char* lost : kLost)
    if (std::strncmp(state, lost, 5) == 0) return true;
  return false;
}

namespace {
// The server's words without the driver's prefixes, its level ("ERROR:")
// and the driver's closing remark.
std::string ServerWords(const std::string& text) {
  std::string words = TrimmedDriverText(text);
  for (const char* remark : {";\nError while executing the query", "\nError while executing"}) {
    const std::size_t at = words.find(remark);
    if (at != std::string::npos) words.erase(at);
  }
  for (const char* level : {"ERROR:", "FATAL:"}) {
    if (words.compare(0, std::strlen(level), level) == 0) words.erase(0, std::strlen(level));
  }
  return pm::platform::Trim(words, pm::platform::kLineSpace);
}
}  // namespace

CMessage* RefusalMessage(std::string reason, DWORD number) {
  static const std::string kPrefix = "Refused: ";
  if (reason.compare(0, kPrefix.size(), kPrefix) == 0) reason.erase(0, kPrefix.size());
  // The sentence's own end comes from the message: the reason's stop, or
  // the driver's ";" before the remark it adds, goes.
  while (!reason.empty() && (reason.back() == '.' || reason.back() == ';' || reason.back() == ' ' ||
                             reason.back() == '\n' || reason.back() == '\r'))
    reason.pop_back();
  // A login's bound for a day (sessions, log entries, object numbers): the
  // administrator is the one to ask.
  const UINT id = reason.find(" today than a day") != std::string::npos ? kIdsDailyBoundRefused
                                                                        : kIdsRepositoryRefused;
  return new CMessage(id, number, kSeverityError, reason.c_str());
}

CMessage* ServerStateMessage(const std::string& state, const std::string& text, LONG number) {
  if (state.size() != 5) return nullptr;
  const auto code = static_cast<DWORD>(number);
  // The repository's own functions word their refusals for the user,
  // whatever state they raise them with.
  const std::string reason = ServerWords(text);
  static const std::string kPrefix = "Refused: ";
  if (reason.compare(0, kPrefix.size(), kPrefix) == 0) return RefusalMessage(reason, code);
  const auto is = [&state](std::initializer_list<const char*> states) {
    for (const char* s : states)
      if (state == s) return true;
    return false;
  };
  // Another connection's lock outwaited, a statement the server cancelled
  // (its timeout), a deadlock, a serialization failure, an object in use.
  if (is({"55P03", "57014", "40P01", "40001", "55006"}))
    return new CMessage(kIdsServerBusy, code, kSeverityError);
  // A number beyond its column's type, or beyond one of the repository's
  // limits.
  if (is({"22003", "54000"})) return new CMessage(kIdsServerValueOutOfRange, code, kSeverityError);
  if (state == "42501") return new CMessage(kIdsServerRightsRefused, code, kSeverityError);
  if (state.compare(0, 2, "23") == 0) return new CMessage(kIdsServerConflict, code, kSeverityError);
  return nullptr;
}

bool WaitedOutALock(const std::string& state, const std::string& text) {
  return state == "55P03" || text.find("lock timeout") != std::string::npos;
}

CMessage* RepositoryBusyMessage(const char* name, DWORD number) {
  return new CMessage(
      "The Quillon '%s' is busy: another connection holds a lock on it. "
      "Try again later.",
      number, kSeverityError, name);
}

HeldServerErrors::HeldServerErrors(bool logged) : m_pOuter(g_pHeldServerErrors), m_bLogged(logged) {
  g_pHeldServerErrors = this;
}

bool HeldServerErrors::Unlogged() {
  return g_pHeldServerErrors != nullptr && !g_pHeldServerErrors->m_bLogged;
}
HeldServerErrors::~HeldServerErrors() { g_pHeldServerErrors = m_pOuter; }

bool HeldServerErrors::Take(const std::string& text, const std::string& state, LONG number) {
  HeldServerErrors* holder = g_pHeldServerErrors;
  if (holder == nullptr) return false;
  if (holder->m_strFirst.empty()) {
    holder->m_strFirst = TrimmedDriverText(text);
    holder->m_strFirstState = state;
    holder->m_nFirstNumber = number;
  }
  return true;
}

HeldRefusal::HeldRefusal() : m_pOuter(g_pHeldRefusal) { g_pHeldRefusal = this; }

HeldRefusal::~HeldRefusal() { Release(); }

void HeldRefusal::Release() {
  if (!m_bHolding) return;
  m_bHolding = false;
  // Holders end in the reverse order of their start; an outer one released
  // first is passed over.
  if (g_pHeldRefusal == this) {
    HeldRefusal* outer = m_pOuter;
    while (outer != nullptr && !outer->m_bHolding) outer = outer->m_pOuter;
    g_pHeldRefusal = outer;
  }
}

void HeldRefusal::Show() {
  if (!m_bKept) return;
  m_bKept = false;
  ShowAndLog(new CMessage(kIdsRepositoryRefused, static_cast<DWORD>(m_nNumber), kSeverityError,
                          m_strReason.c_str()));
}

bool HeldRefusal::Keep(const std::string& reason, LONG number) {
  HeldRefusal* holder = g_pHeldRefusal;
  if (holder == nullptr) return false;
  // A second refusal in one call adds nothing the first did not say.
  if (!holder->m_bKept) {
    holder->m_bKept = true;
    holder->m_strReason = reason;
    holder->m_nNumber = number;
  }
  return true;
}

}  // namespace pm::repocore

int ServerMessageHandler(SqlStruct*, const char* text, LONG number, const char* severityText) {
  CQNServerProc* conn = Connection();
  const WORD dbms = conn != nullptr ? static_cast<WORD>(conn->GetDbmsType()) : 0;
  const WORD format = conn != nullptr ? static_cast<WORD>(conn->GetDbmsFrmt()) : 0;
  const std::string message = text != nullptr ? text : "";
  pm::repocore::NoteServerRefusalText(text);
  if (number == kHostRefused) {
    // A procedure's refusal: its reason, never the check that carried it.
    std::string reason = message;
    static const std::string kPrefix = "Refused: ";
    if (reason.compare(0, kPrefix.size(), kPrefix) == 0) reason.erase(0, kPrefix.size());
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    if (!pm::repocore::HeldRefusal::Keep(reason, number))
      ShowAndLog(pm::repocore::RefusalMessage(reason, static_cast<DWORD>(number)));
    CQNServerProc::m_nLastServerError = number;
    return 0;
  }
  const bool odbc = format == 19;
  // The ODBC-based client's fourth value is the SQL state, not a severity.
  const std::string state = odbc && severityText != nullptr ? severityText : "";
  // (Not while a connection that never opened is closed: nothing was lost.)
  if (((odbc && pm::repocore::IsConnectionLossState(state.c_str())) ||
       pm::repocore::ConnectionLost()) &&
      !pm::repocore::HeldServerErrors::Unlogged()) {
    ReportConnectionLoss(conn, message, number);
    return 0;
  }
  LONG severity = odbc ? -1 : (severityText != nullptr ? std::atol(severityText) : 0);
  if (!message.empty() && message[0] == '!')
    ShowAndLog(LiteralMessage(message, number, severity < 0 ? 0 : severity));
  if (number == 4806 && dbms == kDbmsSqlServer) {
    CMessage box(kIdsSelectIntoOff, static_cast<DWORD>(number), kSeverityWarning);
    box.Display(CQNObject::m_hWndClient);
    return 0;
  }
  if (number == 5701 || CQNServerProc::IsSuppressed(number, 0) ||
      (number == 1405 && severity == 1405))
    return 0;
  if (dbms == kDbmsOracle) severity = 16;
  if (number != 0) CQNServerProc::m_nLastServerError = number;
  if (CQNServerProc::IsSuppressed(number, 1)) return 0;
  const bool sybase7415 = dbms == kDbmsSybase && number == 7415;
  if ((severity == 0 || severity == 10) && !sybase7415) {
    if (number != 0) LiteralMessage(message, number, severity)->Log();
    if (severity == 0) CQNServerProc::m_nLastServerError = 0;
    return 0;
  }
  const AppServerInfo* type = conn != nullptr ? conn->GetDbmsSql() : nullptr;
  if (type != nullptr && ExtisUjmSqlError(type, number) != 0) {
    std::string own = message;
    LONG ownNumber = number;
    if (dbms == kDbmsOracle) {
      own = own.size() > 10 ? own.substr(10) : std::string();
      // The blank after "ORA-nnnnn:" is not part of the text.
      while (!own.empty() && own[0] == ' ') own.erase(0, 1);
      const std::size_t stack = own.find("ORA-06512: ");
      if (stack != std::string::npos && stack > 0) own = own.substr(0, stack);
    } else if (dbms == kDbmsInformix) {
      const std::size_t bracket = message.rfind(']');
      std::size_t at = bracket == std::string::npos ? 0 : bracket + 1;
      while (at < message.size() && message[at] == ' ') ++at;
      ownNumber = std::atol(message.c_str() + at);
      own = at + 5 <= message.size() ? message.substr(at + 5) : std::string();
    }
    static const std::string kProgress = "Internal message: total progress: ";
    if (own.compare(0, kProgress.size(), kProgress) == 0) {
      LiteralMessage(own.substr(kProgress.size()), 0, 0)->Log();
      CQNServerProc::m_nLastServerError = 0;
      return 0;
    }
    if (!IsBlank(own)) ShowAndLog(LiteralMessage(own, ownNumber, kSeverityError));
    CQNServerProc::m_nLastServerError = ownNumber;
    return 0;
  }
  CMessage* built;
  const std::string server = ServerNameOf(conn);
  if (odbc) {
    const std::size_t bracket = message.rfind(']');
    const std::string after = bracket == std::string::npos ? message : message.substr(bracket + 1);
    severity = state.compare(0, 2, "01") == 0 ? 0 : 16;
    built =
        new CMessage(kIdsOdbcServerError, static_cast<DWORD>(number), static_cast<UINT>(severity),
                     server.c_str(), static_cast<long>(number), state.c_str(), after.c_str());
  } else {
    built = new CMessage(kIdsServerError, static_cast<DWORD>(number), static_cast<UINT>(severity),
                         server.c_str(), static_cast<long>(number), static_cast<long>(severity),
                         message.c_str());
  }
  bool held = false;
  if (severity > 10 || sybase7415) {
    const std::string words = odbc ? TrimmedDriverText(message) : message;
    held = pm::repocore::HeldServerErrors::Take(words, state, number);
    // A refusal of a known class is told in the program's words; the
    // server's own text goes to the event log.
    CMessage* own =
        !held && odbc ? pm::repocore::ServerStateMessage(state, message, number) : nullptr;
    if (own != nullptr) {
      own->Display(CQNObject::m_hWndClient);
      delete own;
    } else if (!held) {
      built->Display(CQNObject::m_hWndClient);
    }
  }
  if (number != 0 && !sybase7415) CQNServerProc::m_nLastServerError = number;
  if (held && pm::repocore::HeldServerErrors::Unlogged()) {
    delete built;
    return 0;
  }
  built->Log();
  if (severity == 0) CQNServerProc::m_nLastServerError = 0;
  return 0;
}

int ServerErrorHandler(SqlStruct* sql, const char* text, LONG number, const char* severityText) {
  CQNServerProc* conn = Connection();
  // The ODBC-based client reports server messages here too.
  if (conn != nullptr && conn->GetDbmsFrmt() == 19)
    return ServerMessageHandler(sql, text, number, severityText);
  const LONG severity = severityText != nullptr ? std::atol(severityText) : 0;
  if (number == 10007 || number == 20018 || (number == 1068 && severity == 4) ||
      (number == 0 && severity == 0))
    return 0;
  const std::string server = ServerNameOf(conn);
  CMessage* built = new CMessage(
      kIdsServerError, static_cast<DWORD>(number), static_cast<UINT>(severity), server.c_str(),
      static_cast<long>(number), static_cast<long>(severity), text != nullptr ? text : "");
  if (!pm::repocore::HeldServerErrors::Take(text != nullptr ? text : "")) {
    built->Display(CQNObject::m_hWndClient);
  } else if (pm::repocore::HeldServerErrors::Unlogged()) {
    delete built;
    CQNServerProc::m_nLastServerError = number;
    return 0;
  }
  built->Log();
  CQNServerProc::m_nLastServerError = number;
  return 0;
}

// --- Opening and closing ---

void CQNObject::SetUJMMasterDB(const char* name) {
  m_strUJMMasterDB =
      name != nullptr ? pm::platform::Trim(name, pm::platform::kLineSpace) : std::string();
}

const char* CQNObject::GetUJMMasterDB() {
  return m_strUJMMasterDB.empty() ? nullptr : m_strUJMMasterDB.c_str();
}

TVRRC CQNObject::ServerInit(DisplayStatusProc status, const char* server, bool windowsAuth,
                            const char* user, const char* password, const char* masterDb,
                            void* serverType, MasterDbProc masterDbCallback) {
  pm::repocore::MasterInfoHost& master = pm::repocore::CurrentMasterInfoHost();
  bool created = false;
  std::string serverName = server != nullptr ? server : "";
  std::string userName = user != nullptr ? user : "";
  const char* pass = password;
  auto fail = [&](TVRRC rc) {
    if (created && m_CurrentServer != nullptr) {
      // The failure was told; closing what never opened adds nothing.
      pm::repocore::HeldServerErrors quiet(false);
      m_CurrentServer->Close();
      delete m_CurrentServer;
      m_CurrentServer = nullptr;
    }
    return rc;
  };
  if (serverName.empty()) serverName = ProfileText("server");
  if (!windowsAuth && user == nullptr) {
    userName = ProfileText("user");
    pass = "";
  }
  if (windowsAuth) userName.clear();
  if (m_CurrentServer == nullptr) {
    // A new connection: a loss told of the last one is over.
    pm::repocore::ForgetConnectionLoss();
    m_DisplayStatus = status;
    if (serverName.empty()) {
      ShowAndLog(new CMessage(kIdsNoServer, kTvrNoServerName, kSeverityError));
      return kTvrNoServerName;
    }
    auto* type = static_cast<AppServerInfo*>(serverType);
    if (type == nullptr) {
      const std::string typeName = ProfileText("servertype");
      type = ExtFindServerTypeByName(typeName.c_str());
      if (type == nullptr) type = ExtFindServerTypeByNdx(0);
    }
    m_CurrentServer = new CQNServerProc(type);
    created = true;
    CQNServerProc::m_nLastServerError = 0;
    const TVRRC rc = m_CurrentServer->Init(&ServerMessageHandler, &ServerErrorHandler);
    if (rc != 0) {
      ShowAndLog(new CMessage(kIdsConnectError, static_cast<DWORD>(rc), kSeverityError,
                              static_cast<int>(CQNServerProc::m_nLastServerError)));
      return fail(rc);
    }
  }
  CQNServerProc* conn = m_CurrentServer;
  // A SQLite repository named by its file: outside an installation (which
  // makes a new one) the file must be there; the driver would make an
  // empty one.
  if (!m_bInstalling && conn->GetDbmsType() == kDbmsSqlite &&
      serverName.find('/') != std::string::npos) {
    std::error_code ec;
    if (!std::filesystem::exists(serverName, ec)) {
      ShowAndLog(
          new CMessage(kIdsNoRepositoryFile, kTvrNoDatabase, kSeverityError, serverName.c_str()));
      return fail(kTvrNoDatabase);
    }
  }
  { CMessage connecting(kIdsConnectingToServer, 0, 0, serverName.c_str()); }
  CQNServerProc::m_nLastServerError = 0;
  {
    // One message for a failed logon, with the server's (or the file's)
    // own reason when it gave one.
    pm::repocore::HeldServerErrors held;
    if (conn->Connect(windowsAuth ? 1 : 0, userName.c_str(), pass != nullptr ? pass : "",
                      serverName.c_str()) != 0) {
      if (!held.Any()) {
        ShowAndLog(new CMessage(kIdsLogonFailed, kTvrNoDatabase, kSeverityError,
                                static_cast<int>(CQNServerProc::m_nLastServerError)));
      } else if (conn->GetDbmsType() == kDbmsSqlite) {
        ShowAndLog(new CMessage(kIdsRepositoryFileFailed, kTvrNoDatabase, kSeverityError,
                                serverName.c_str(), held.First().c_str()));
      } else {
        ShowAndLog(new CMessage(kIdsLogonFailedBecause, kTvrNoDatabase, kSeverityError,
                                serverName.c_str(), held.First().c_str()));
      }
      return fail(kTvrNoDatabase);
    }
  }
  const AppServerInfo* type = conn->GetDbmsSql();
  const WORD dbms = static_cast<WORD>(conn->GetDbmsType());
  const WORD format = static_cast<WORD>(conn->GetDbmsFrmt());
  {
    HRTM table = 0;
    const char* command = ExtGetAppServerCommand(type, 0);
    if (command != nullptr && *command != '\0' &&
        ServerExecuteQueryText(command, nullptr, &table, 1, nullptr, nullptr, nullptr, 0) == 0 &&
        table != 0 && rtm_get_nrows(table) > 0) {
      const HRTMROW row = rtm_nth_row(table, 0);
      if (rtm_get_ncols(table) > 0 && !rtm_is_null(0, row))
        m_nLoginId = rtm_row_val(0, row).AsLong();
      if (rtm_get_ncols(table) > 1 && !rtm_is_null(1, row))
        m_bIsDBO = rtm_row_val(1, row).AsLong() != 0 ? 1 : 0;
    }
    if (table != 0) rtm_delete(table);
  }
  std::string defaultDb;
  if (format == 19 && dbms == kDbmsInformix) {
    const char* odbcDefault = conn->GetOdbcDefaultDB();
    defaultDb = odbcDefault != nullptr ? odbcDefault : "";
    const std::size_t at = defaultDb.find('@');
    if (at != std::string::npos) defaultDb.resize(at);
    if (defaultDb.size() > 31) defaultDb.resize(31);
  }
  // PostgreSQL: a blank master database is the database's own schema
  // "public", where a repository made without naming one keeps its master
  // information.
  if (dbms == kDbmsPostgreSql) defaultDb = "public";
  const std::string given =
      masterDb != nullptr ? pm::platform::Trim(masterDb, pm::platform::kLineSpace) : "";
  SetUJMMasterDB(!given.empty() ? given.c_str() : defaultDb.c_str());
  const bool sqlServerKind = dbms == kDbmsSqlServer || dbms == kDbmsSybase;
  if (m_bInstalling && sqlServerKind) {
    const char* named = GetUJMMasterDB();
    const bool exists = named != nullptr && master.findDB(named);
    if (!exists) {
      char buffer[32] = {};
      std::strncpy(buffer, defaultDb.c_str(), sizeof buffer - 1);
      if (masterDbCallback == nullptr ||
          masterDbCallback(buffer, static_cast<int>(sizeof buffer)) == 0) {
        buffer[sizeof buffer - 1] = '\0';
        if (given.empty()) {
          ShowAndLog(new CMessage(kIdsNoMasterDatabase, kTvrNoInstallMaster, kSeverityError));
        } else {
          ShowAndLog(new CMessage(kIdsDatabaseMissing, kTvrNoInstallMaster, kSeverityError,
                                  given.c_str(), conn->GetServerName().c_str()));
        }
        return fail(kTvrNoInstallMaster);
      }
      buffer[sizeof buffer - 1] = '\0';
      SetUJMMasterDB(buffer);
    }
  }
  if (!m_bInstalling && sqlServerKind) {
    const char* named = GetUJMMasterDB();
    if (named == nullptr) {
      MessageBox(m_hWndClient, "Please, enter Database Name", CMessage::m_pMessageCaption,
                 MB_OK | MB_ICONSTOP);
      return fail(kTvrNoDatabase);
    }
    CQNServerProc::m_nLastServerError = 0;
    const std::string use = "USE " + QuotedIdentifier(named, dbms);
    conn->ExecuteCommand(use.c_str(), 0, 0);
    conn->FlushResults();
    if (CQNServerProc::m_nLastServerError != 0) return fail(kTvrNoDatabase);
    master.readClientBuildNumber();
  }
  if (!m_bInstalling && dbms == kDbmsPostgreSql) UseRepositorySchema(conn, dbms);
  if (!m_bInstalling) {
    SHORT hasProfile = 0;
    TVRRC rc = 0;
    {
      // A login that cannot read the repository's tables (no member of its
      // group, a stranger to it, a file that is no repository) is told once
      // that it has no access, not the server's words for each table.
      pm::repocore::HeldServerErrors held;
      pm::repocore::HeldRefusal refusal;
      rc = dbms == kDbmsPostgreSql && !ReadsRepositoryTables() ? kTvrProcedureFailed : 0;
      if (rc == 0)
        rc = ServerCall("qn_User_HasProfile2", nullptr, 2, 0x2, const_cast<char*>(userName.c_str()),
                        static_cast<int>(userName.size()), static_cast<int>(0xFFFF8001u),
                        static_cast<void*>(&hasProfile), 2);
      refusal.Release();
      if (rc != 0) {
        std::string login = conn->GetUserName();
        if (login.empty()) login = userName;
        const std::string reason = held.Any() ? held.First() : std::string();
        if (pm::repocore::WaitedOutALock(held.Any() ? held.FirstState() : std::string(), reason)) {
          // It waited its bounded time for another connection's lock: the
          // repository is busy, not closed to the login.
          ShowAndLog(pm::repocore::RepositoryBusyMessage(serverName.c_str(), kTvrNoProfile));
        } else if (dbms == kDbmsSqlite) {
          // A file has no logins: what could not be read is the file.
          ShowAndLog(new CMessage(kIdsRepositoryFileFailed, kTvrNoProfile, kSeverityError,
                                  serverName.c_str(),
                                  reason.empty() ? "no Quillon in it" : reason.c_str()));
        } else {
          ShowAndLog(
              new CMessage(kIdsNoRepositoryAccess, kTvrNoProfile, kSeverityError, login.c_str()));
        }
        master.forgetServerName();
        return fail(kTvrNoProfile);
      }
    }
    if (hasProfile == 0) {
      CMessage box(kIdsNoProfile, kTvrNoProfile, kSeverityInfo);
      MessageBox(m_hWndClient, box.GetMessageText().c_str(), CMessage::m_pMessageCaption,
                 MB_OK | MB_ICONINFORMATION);
      master.forgetServerName();
      return fail(kTvrNoProfile);
    }
  }
  conn->m_nOutputParams = 0;
  conn->ResetColmCount();
  CQNServerProc::m_nLastServerError = 0;
  ProfileWrite("windows auth", windowsAuth ? "1" : "0");
  ProfileWrite("user", user != nullptr && *user != '\0' ? user : nullptr);
  return 0;
}

TVRRC CQNObject::ServerExit() {
  if (m_CurrentServer != nullptr) {
    m_CurrentServer->Close();
    delete m_CurrentServer;
  }
  if (m_QueryServer != nullptr && m_QueryServer != m_CurrentServer) {
    m_QueryServer->Close();
    delete m_QueryServer;
  }
  m_CurrentServer = nullptr;
  m_QueryServer = nullptr;
  m_strClientBuildNumber.clear();
  m_DisplayStatus = nullptr;
  m_nLoginId = -1;
  m_bIsDBO = 0;
  pm::repocore::CurrentMasterInfoHost().clear();
  // The closes above fail quietly on a lost connection; the next is new.
  pm::repocore::ForgetConnectionLoss();
  return 0;
}

// --- The repository's side ---

TVRRC CQNRepository::GetRepositoryStatus(LONG* userId, LONG* loginId, char* loginName,
                                         char* userName, std::tm* first, LONG* count,
                                         std::tm* second) {
  LONG user = 0, login = 0, number = 0;
  char names[2][32] = {};
  std::tm times[2] = {};
  if (userId != nullptr) *userId = 0;
  if (loginId != nullptr) *loginId = 0;
  if (loginName != nullptr) std::memset(loginName, 0, 32);
  if (userName != nullptr) std::memset(userName, 0, 32);
  if (first != nullptr) std::memset(first, 0, 36);
  if (count != nullptr) *count = 0;
  if (second != nullptr) std::memset(second, 0, 36);
  const bool older = !pm::repocore::CurrentMasterInfoHost().hasCurrentMasterRow();
  const int out = static_cast<int>(0xFFFF8000u);
  const TVRRC rc =
      ServerCall(older ? "tvr_repository_status" : "qn_Repository_Status", nullptr, 7, out | 0x1,
                 static_cast<void*>(&user), 4, out | 0x1, static_cast<void*>(&login), 4, out | 0x2,
                 static_cast<void*>(names[0]), 32, out | 0x2, static_cast<void*>(names[1]), 32,
                 out | 0x4, static_cast<void*>(&times[0]), 36, out | 0x1,
                 static_cast<void*>(&number), 4, out | 0x4, static_cast<void*>(&times[1]), 36);
  names[0][31] = names[1][31] = '\0';
  if (userId != nullptr) *userId = user;
  if (loginId != nullptr) *loginId = login;
  if (loginName != nullptr) std::memcpy(loginName, names[0], 32);
  if (userName != nullptr) std::memcpy(userName, names[1], 32);
  if (first != nullptr) std::memcpy(first, &times[0], 36);
  if (count != nullptr) *count = number;
  if (second != nullptr) std::memcpy(second, &times[1], 36);
  return rc;
}

TVRRC CQNRepository::ServerAddCurrentUser() {
  LONG userId = 0, loginId = 0, count = 0;
  char loginName[32] = {}, userName[32] = {};
  std::tm first{}, second{};
  TVRRC rc = GetRepositoryStatus(&userId, &loginId, loginName, userName, &first, &count, &second);
  if (rc != 0) return rc;
  LONG zero = 0;
  return ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
                    static_cast<void*>(&loginId), 4, 0x2, static_cast<void*>(loginName),
                    static_cast<int>(std::strlen(loginName)), static_cast<int>(0xFFFF8001u),
                    static_cast<void*>(&userId), 4);
}

TVRRC CQNRepository::ServerSetIndexTablespace() {
  CQNServerProc* conn = GetServerProc();
  if (conn == nullptr) return kTvrProcedureFailed;
  conn->ResetColmCount();
  char buffer[256] = {};
  TVRRC rc = conn->ExecuteCommand(12);
  if (rc == 0) rc = conn->GetResults();
  if (rc == 0) {
    conn->BindString(1, buffer, 255);
    while ((rc = conn->FetchRow()) == 0) {
    }
  }
  conn->FlushResults();
  m_strIndexTablespace = buffer[0] != '\0' ? CString(buffer) : CString(GetName());
  if (rc == kTvrNoMore) rc = 0;
  conn->ResetColmCount();
  return rc;
}
