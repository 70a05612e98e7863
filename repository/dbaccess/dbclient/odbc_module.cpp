// The ODBC module: every server type no other module claims (the Informix,
// PostgreSQL and SQLite repository types among them) through the driver
// manager "ODBC32.DLL", whose entries are looked up by name.
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#if __has_include(<sqlite3ext.h>)
// Only the types and constants: every SQLite call goes through the routines
// the driver's library hands over at connect.
#define SQLITE_CORE 1
#include <sqlite3ext.h>
#define PM_DIRECT_SQLITE 1
#endif

#include "platform/core/dynlib.h"
#include "platform/core/liveness_lock.h"
#include "platform/core/messages.h"
#include "platform/core/odbc.h"
#include "platform/core/private_file.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/informix_module.h"
#include "repository/dbaccess/dbclient/server_module.h"

#ifdef PM_DIRECT_SQLITE
namespace {
// The database handle and routines the SQLite driver's extension loading
// handed over during the connect under way on this thread.
thread_local sqlite3* t_handedDb = nullptr;
thread_local const sqlite3_api_routines* t_handedApi = nullptr;
}  // namespace

// Called by the SQLite library when the driver loads this library as an
// extension of a connection it opens (the default entry name for
// "libdbclient.so"); it only takes the handle over.
extern "C" DBCLIENT_API int sqlite3_dbclient_init(sqlite3* db, char**,
                                                  const sqlite3_api_routines* api) {
  t_handedDb = db;
  t_handedApi = api;
  return SQLITE_OK;
}
#endif

namespace pm::dbclient::odbc {
namespace {

using namespace pm::odbc;
static_assert(std::is_same_v<SqlIndicator, std::int64_t> && sizeof(SQLLEN) == sizeof(SqlIndicator),
              "caller indicators are the driver manager's lengths");

struct Entries {
  PFN_SQLGetInfo SQLGetInfo = nullptr;
  PFN_SQLAllocEnv SQLAllocEnv = nullptr;
  PFN_SQLAllocConnect SQLAllocConnect = nullptr;
  PFN_SQLAllocStmt SQLAllocStmt = nullptr;
  PFN_SQLFreeEnv SQLFreeEnv = nullptr;
  PFN_SQLFreeConnect SQLFreeConnect = nullptr;
  PFN_SQLFreeStmt SQLFreeStmt = nullptr;
  PFN_SQLTransact SQLTransact = nullptr;
  PFN_SQLColAttributes SQLColAttributes = nullptr;
  PFN_SQLError SQLError = nullptr;
  PFN_SQLBindParameter SQLBindParameter = nullptr;
  PFN_SQLConnect SQLConnect = nullptr;
  PFN_SQLDisconnect SQLDisconnect = nullptr;
  PFN_SQLExecute SQLExecute = nullptr;
  PFN_SQLFetch SQLFetch = nullptr;
  PFN_SQLPrepare SQLPrepare = nullptr;
  PFN_SQLDataSources SQLDataSources = nullptr;
  PFN_SQLGetData SQLGetData = nullptr;
  PFN_SQLBindCol SQLBindCol = nullptr;
  PFN_SQLTables SQLTables = nullptr;
  PFN_SQLColumns SQLColumns = nullptr;
  PFN_SQLStatistics SQLStatistics = nullptr;
  PFN_SQLGetFunctions SQLGetFunctions = nullptr;
  PFN_SQLPrimaryKeys SQLPrimaryKeys = nullptr;
  PFN_SQLForeignKeys SQLForeignKeys = nullptr;
  PFN_SQLNumResultCols SQLNumResultCols = nullptr;
  // Optional.
  PFN_SQLProcedures SQLProcedures = nullptr;
  PFN_SQLSetConnectOption SQLSetConnectOption = nullptr;
  PFN_SQLSetParam SQLSetParam = nullptr;
  PFN_SQLDriverConnect SQLDriverConnect = nullptr;
  PFN_SQLGetTypeInfo SQLGetTypeInfo = nullptr;
  PFN_SQLExecDirect SQLExecDirect = nullptr;
  PFN_SQLCancel SQLCancel = nullptr;
};

struct OdbcModule {
  SQLHENV environment = nullptr;
  SQLHDBC connection = nullptr;
  SQLHSTMT statement = nullptr;
  LONG auxiliary = 0;
  char quote[3] = {};
  Entries e;
  SHORT connected = 0;
  SHORT usesOwners = 0;
  LONG dataTypeMapping = 0;
  LONG dynamicTypes = 0;
  // The current result set was fetched to its end: no further result.
  bool exhausted = false;
  // Column types of the current result set, asked once per column.
  std::vector<SQLLEN> columnTypes;
  // Capabilities asked at connect (DBMS kind 194 only) and the length
  // table: index columns, index size, statement, identifier, table name,
  // column name.
  SHORT caps[11] = {};
  bool capsCached = false;
  LONG lengths[6] = {};
  // Statements kept prepared for the procedure host, by their text. While
  // one of them is the current statement it is closed, never freed, when
  // the current statement goes; all are freed when the connection closes.
  std::unordered_map<std::string, SQLHSTMT> kept;
  bool statementKept = false;
  // Set while ExecWaiting's statement runs on its own thread: the calling
  // thread (inside its waiting call) must not use the connection meanwhile.
  bool running = false;
  // The module's own transaction statements (SQLite), kept the same way;
  // never the current statement.
  std::unordered_map<std::string, SQLHSTMT> ownKept;
#ifdef PM_DIRECT_SQLITE
  // SQLite: the driver's own database handle and library routines, handed
  // over at connect. The driver prepares a changing statement again at every
  // execution; the procedure host's changing statements run here instead,
  // prepared once (by their text) on the same handle and so in the same
  // transaction.
  sqlite3* sqlite = nullptr;
  const sqlite3_api_routines* sqliteApi = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> direct;
#endif
};

OdbcModule* State(SqlStruct* conn) {
  return conn ? static_cast<OdbcModule*>(conn->ModuleData) : nullptr;
}

// A statement naming the procedure definition table or the search path may
// change the definitions the procedure host reads: the host reads them
// again at its next call. One naming a role or a session authorization may
// change the login on PostgreSQL: the host asks for it again.
void NoteDefinitionChange(SqlStruct* conn, const char* sql) {
  static const char* const kDefinitionWords[] = {"qnprocedure", "search_path"};
  static const char* const kLoginWords[] = {"role", "authorization"};
  // ASCII case folding (letters and "_" only are compared).
  auto fold = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  auto at = [&](const char* p, const char* word) {
    std::size_t i = 0;
    while (word[i] && fold(p[i]) == word[i]) ++i;
    return !word[i];
  };
  bool definitions = false, login = conn->DbmsKind != 200 || conn->HostLogin.empty();
  for (const char* p = sql; *p && !(definitions && login); ++p) {
    const char c = fold(*p);
    if (!definitions && (c == 'q' || c == 's')) {
      for (const char* word : kDefinitionWords) definitions = definitions || at(p, word);
    }
    if (!login && (c == 'r' || c == 'a')) {
      for (const char* word : kLoginWords) login = login || at(p, word);
      if (login) conn->HostLogin.clear();
    }
  }
  if (definitions) ++conn->DefinitionGeneration;
}

// The current statement goes: a kept one is closed with its parameter and
// column binds reset (a caller's buffers must never receive a later call's
// rows), any other is freed. Answers the driver's code of the last call.
SQLRETURN LetGoStatement(SqlStruct* conn, OdbcModule* m) {
  if (!m->statement) return kSuccess;
  ++conn->StatementGeneration;
  SQLRETURN rc;
  if (m->statementKept) {
    rc = m->e.SQLFreeStmt(m->statement, 0);
    m->e.SQLFreeStmt(m->statement, 2);
    m->e.SQLFreeStmt(m->statement, 3);
  } else {
    rc = m->e.SQLFreeStmt(m->statement, 1);
  }
  m->statement = nullptr;
  m->statementKept = false;
  return rc;
}

void FreeKeptStatements(OdbcModule* m) {
  if (m->statementKept) {
    m->statement = nullptr;
    m->statementKept = false;
  }
  if (m->e.SQLFreeStmt) {
    for (auto& [text, stmt] : m->kept) m->e.SQLFreeStmt(stmt, 1);
    for (auto& [text, stmt] : m->ownKept) m->e.SQLFreeStmt(stmt, 1);
  }
  m->kept.clear();
  m->ownKept.clear();
#ifdef PM_DIRECT_SQLITE
  // Called before the driver closes the connection: the handle goes with it.
  for (auto& [text, stmt] : m->direct) m->sqliteApi->finalize(stmt);
  m->direct.clear();
  m->sqlite = nullptr;
  m->sqliteApi = nullptr;
#endif
}

template <typename F>
bool Lookup(HMODULE lib, const char* name, F& slot) {
  slot = reinterpret_cast<F>(::GetProcAddress(lib, name));
  return slot != nullptr;
}

bool LookupAll(HMODULE lib, Entries& e) {
  bool ok = true;
  ok = Lookup(lib, "SQLGetInfo", e.SQLGetInfo) && ok;
  ok = Lookup(lib, "SQLAllocEnv", e.SQLAllocEnv) && ok;
  ok = Lookup(lib, "SQLAllocConnect", e.SQLAllocConnect) && ok;
  ok = Lookup(lib, "SQLAllocStmt", e.SQLAllocStmt) && ok;
  ok = Lookup(lib, "SQLFreeEnv", e.SQLFreeEnv) && ok;
  ok = Lookup(lib, "SQLFreeConnect", e.SQLFreeConnect) && ok;
  ok = Lookup(lib, "SQLFreeStmt", e.SQLFreeStmt) && ok;
  ok = Lookup(lib, "SQLTransact", e.SQLTransact) && ok;
  ok = Lookup(lib, "SQLColAttributes", e.SQLColAttributes) && ok;
  ok = Lookup(lib, "SQLError", e.SQLError) && ok;
  ok = Lookup(lib, "SQLBindParameter", e.SQLBindParameter) && ok;
  ok = Lookup(lib, "SQLConnect", e.SQLConnect) && ok;
  ok = Lookup(lib, "SQLDisconnect", e.SQLDisconnect) && ok;
  ok = Lookup(lib, "SQLExecute", e.SQLExecute) && ok;
  ok = Lookup(lib, "SQLFetch", e.SQLFetch) && ok;
  ok = Lookup(lib, "SQLPrepare", e.SQLPrepare) && ok;
  ok = Lookup(lib, "SQLDataSources", e.SQLDataSources) && ok;
  ok = Lookup(lib, "SQLGetData", e.SQLGetData) && ok;
  ok = Lookup(lib, "SQLBindCol", e.SQLBindCol) && ok;
  ok = Lookup(lib, "SQLTables", e.SQLTables) && ok;
  ok = Lookup(lib, "SQLColumns", e.SQLColumns) && ok;
  ok = Lookup(lib, "SQLStatistics", e.SQLStatistics) && ok;
  ok = Lookup(lib, "SQLGetFunctions", e.SQLGetFunctions) && ok;
  ok = Lookup(lib, "SQLPrimaryKeys", e.SQLPrimaryKeys) && ok;
  ok = Lookup(lib, "SQLForeignKeys", e.SQLForeignKeys) && ok;
  ok = Lookup(lib, "SQLNumResultCols", e.SQLNumResultCols) && ok;
  Lookup(lib, "SQLProcedures", e.SQLProcedures);
  Lookup(lib, "SQLSetConnectOption", e.SQLSetConnectOption);
  Lookup(lib, "SQLSetParam", e.SQLSetParam);
  Lookup(lib, "SQLDriverConnect", e.SQLDriverConnect);
  Lookup(lib, "SQLGetTypeInfo", e.SQLGetTypeInfo);
  Lookup(lib, "SQLExecDirect", e.SQLExecDirect);
  Lookup(lib, "SQLCancel", e.SQLCancel);
  return ok;
}

// The error report after a failing driver call; true when the caller is
// to ignore the error.
bool Report(SqlStruct* conn, OdbcModule* m) {
  SQLCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLCHAR message[512] = {};
  SQLSMALLINT length = 0;
  SQLRETURN rc = m->e.SQLError(m->environment, m->connection, m->statement, state, &native, message,
                               511, &length);
  message[511] = 0;
  state[5] = 0;
  if (conn->DbmsKind == 186 && native == 2) return true;
  const char* text = reinterpret_cast<const char*>(message);
  if ((rc == kSuccess || rc == kSuccessWithInfo) && text[0]) {
    if (conn->ErrorProc) {
      CallErrorProc(conn->ErrorProc, conn, text, native, reinterpret_cast<const char*>(state));
    } else {
      ShowErrorBox(NormalizeLineBreaks(text).c_str());
    }
  } else if (conn->ErrorProc) {
    CallErrorProc(conn->ErrorProc, conn, text, native, nullptr);
  }
  return native > 0 && (conn->DbmsKind == 192 || conn->DbmsKind == 170 || conn->DbmsKind == 189);
}

bool IsBlank(const char* text) {
  if (!text) return true;
  for (const char* p = text; *p; ++p) {
    if (!std::strchr(" \t\r\n\b\a\f\v", *p)) return false;
  }
  return true;
}

// A connect-string value in braces, a closing brace doubled, so that ";"
// or "}" in a name or password cannot add attributes.
// A value without such characters is passed as it is (some drivers read
// a braced data-source name literally).
std::string Braced(const char* value) {
  std::size_t n = std::strlen(value);
  if (!std::strpbrk(value, ";{}=") && n > 0 && value[0] != ' ' && value[n - 1] != ' ') {
    return value;
  }
  std::string out = "{";
  for (const char* p = value; *p; ++p) {
    out += *p;
    if (*p == '}') out += '}';
  }
  return out + "}";
}

constexpr std::size_t kConnectStringSize = 350;

// Runs one statement of the module's own on a statement handle of its own.
// A text given to the statement binds its one "?" marker (as a value,
// never as part of the statement).
bool RunOwnStatement(SqlStruct* conn, OdbcModule* m, const std::string& sql,
                     const std::string* text = nullptr) {
  SQLHSTMT stmt = nullptr;
  if (m->e.SQLAllocStmt(m->connection, &stmt) != kSuccess) return false;
  SQLHSTMT saved = m->statement;
  m->statement = stmt;
  SQLRETURN rc =
      m->e.SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), kNts);
  SQLLEN length = text != nullptr ? static_cast<SQLLEN>(text->size()) : 0;
  if (text != nullptr && (rc == kSuccess || rc == kSuccessWithInfo)) {
    // An input (1) of C characters (1) as a VARCHAR (12).
    rc = m->e.SQLBindParameter != nullptr
             ? m->e.SQLBindParameter(stmt, 1, 1, 1, 12, text->size() > 0 ? text->size() : 1, 0,
                                     const_cast<char*>(text->c_str()), length, &length)
             : kError;
  }
  if (rc == kSuccess || rc == kSuccessWithInfo) rc = m->e.SQLExecute(stmt);
  bool ok = rc == kSuccess || rc == kSuccessWithInfo || rc == kNoData;
  if (!ok) Report(conn, m);
  m->e.SQLFreeStmt(stmt, 1);
  m->statement = saved;
  return ok;
}

// The same for the statements that begin and end every transaction on
// SQLite: prepared once on the connection, freed with the host's.
bool RunKeptOwnStatement(SqlStruct* conn, OdbcModule* m, const std::string& sql) {
  auto found = m->ownKept.find(sql);
  if (found == m->ownKept.end()) {
    SQLHSTMT stmt = nullptr;
    if (m->e.SQLAllocStmt(m->connection, &stmt) != kSuccess) return false;
    SQLRETURN rc =
        m->e.SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), kNts);
    if (rc != kSuccess && rc != kSuccessWithInfo) {
      SQLHSTMT saved = m->statement;
      m->statement = stmt;
      Report(conn, m);
      m->statement = saved;
      m->e.SQLFreeStmt(stmt, 1);
      return false;
    }
    found = m->ownKept.emplace(sql, stmt).first;
  }
  SQLHSTMT saved = m->statement;
  m->statement = found->second;
  SQLRETURN rc = m->e.SQLExecute(found->second);
  bool ok = rc == kSuccess || rc == kSuccessWithInfo || rc == kNoData;
  if (!ok) Report(conn, m);
  m->e.SQLFreeStmt(found->second, 0);
  m->statement = saved;
  return ok;
}

std::string SystemLogin() {
  for (const char* name : {"LOGNAME", "USER"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  // Without those the account of the process's user.
  return pm::platform::ProcessUserName();
}

// The settings each repository DBMS needs once connected.
bool AfterConnect(SqlStruct* conn, OdbcModule* m) {
  if (conn->DbmsKind == 200) {
    // A NOTICE would come back as success with information, which fails
    // an execute; the repository's texts are 1252 bytes. A statement waits
    // for another connection's lock as long as SQLite's busy timeout, then
    // fails (the caller says the repository is busy) instead of hanging.
    return RunOwnStatement(conn, m, "SET client_encoding TO 'WIN1252'") &&
           RunOwnStatement(conn, m, "SET client_min_messages TO WARNING") &&
           RunOwnStatement(conn, m, "SET lock_timeout TO '10s'");
  }
  if (conn->DbmsKind == 201) {
    bool ok = RunOwnStatement(conn, m, "PRAGMA busy_timeout = 10000") &&
              RunOwnStatement(conn, m, "PRAGMA journal_mode = WAL") &&
              RunOwnStatement(conn, m, "PRAGMA foreign_keys = ON") &&
              RunOwnStatement(conn, m,
                              "CREATE TEMP TABLE IF NOT EXISTS qnConnLogin (Login VARCHAR(128))") &&
              RunOwnStatement(conn, m, "DELETE FROM temp.qnConnLogin");
    const std::string login = SystemLogin();
    return ok &&
           RunOwnStatement(conn, m, "INSERT INTO temp.qnConnLogin (Login) VALUES (?)", &login);
  }
  return true;
}

// One SQLGetInfo of a 4-byte answer; false when it failed.
bool Info32(OdbcModule* m, SQLUSMALLINT type, DWORD* value) {
  *value = 0;
  SQLRETURN rc = m->e.SQLGetInfo(m->connection, type, value, 4, nullptr);
  return rc == kSuccess || rc == kSuccessWithInfo;
}

// A "Y"/"N" answer: true for "y" in any case.
bool InfoYes(OdbcModule* m, SQLUSMALLINT type, bool* failed) {
  char text[8] = {};
  SQLSMALLINT n = 0;
  SQLRETURN rc = m->e.SQLGetInfo(m->connection, type, text, sizeof text - 1, &n);
  *failed = !(rc == kSuccess || rc == kSuccessWithInfo);
  return !*failed && (text[0] == 'y' || text[0] == 'Y');
}

enum Cap {
  kCapCreateSchema,
  kCapTableConstraint,
  kCapColumnConstraint,
  kCapColumnDefault,
  kCapStoredProc,
  kCapRefIntegrity,
  kCapQuotedName,
  kCapCreateView,
  kCapCreateDomain,
  kCapCreateIndex,
  kCapDropIndex
};

void FillCapabilities(SqlStruct* conn, OdbcModule* m) {
  if (conn->DbmsKind != 194 || conn->IsAppServer) return;
  DWORD v = 0;
  auto bit = [&](SQLUSMALLINT type, DWORD mask) -> SHORT {
    return Info32(m, type, &v) ? ((v & mask) ? 1 : 0) : 1;
  };
  m->caps[kCapCreateSchema] = bit(131, 0x1);
  m->caps[kCapTableConstraint] = bit(132, 0x1000);
  m->caps[kCapColumnConstraint] = bit(132, 0x200);
  m->caps[kCapColumnDefault] = bit(132, 0x400);
  bool failed = false;
  m->caps[kCapStoredProc] = InfoYes(m, 21, &failed) || failed;
  m->caps[kCapRefIntegrity] = InfoYes(m, 73, &failed) || failed;
  char quote[4] = {};
  SQLRETURN rc = m->e.SQLGetInfo(m->connection, 29, quote, 2, nullptr);
  m->caps[kCapQuotedName] = !(rc == kSuccess || rc == kSuccessWithInfo) || quote[0] != ' ';
  m->caps[kCapCreateView] = bit(134, 0x1);
  m->caps[kCapCreateDomain] = bit(130, 0x1);
  m->caps[kCapCreateIndex] = bit(170, 0x1);
  m->caps[kCapDropIndex] = bit(170, 0x2);
  auto length = [&](SQLUSMALLINT type, LONG fallback) -> LONG {
    return Info32(m, type, &v) && v ? static_cast<LONG>(v) : fallback;
  };
  m->lengths[3] = length(10005, 30);
  m->lengths[4] = length(35, 30);
  m->lengths[5] = length(30, 30);
  m->lengths[0] = length(98, 0);
  m->lengths[1] = length(102, 0);
  m->lengths[2] = length(105, 0);
  m->capsCached = true;
}

bool SameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

bool IsDataSource(OdbcModule* m, const char* name) {
  if (!name) return false;
  SQLCHAR dsn[33];
  SQLCHAR description[300];
  SQLSMALLINT n1 = 0, n2 = 0;
  SQLUSMALLINT direction = 2;
  while (m->e.SQLDataSources(m->environment, direction, dsn, sizeof dsn, &n1, description,
                             sizeof description, &n2) == kSuccess) {
    dsn[32] = 0;
    if (SameName(reinterpret_cast<char*>(dsn), name)) return true;
    direction = 1;
  }
  return false;
}

// A SQLite database file that does not exist yet is made owner-only
// before the driver opens it.
bool PrepareDatabaseFile(const char* path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return true;
  pm::platform::PrivateFile file;
  if (!file.Create(path)) return false;
  file.Close();
  return true;
}

// Days since 1970-01-01 of a civil date.
long DaysFromCivil(long y, unsigned mo, unsigned d) {
  y -= mo <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

RtmTime ToCalendar(const TimeStamp& ts) {
  RtmTime t;
  t.tm_sec = ts.second;
  t.tm_min = ts.minute;
  t.tm_hour = ts.hour;
  t.tm_mday = ts.day;
  t.tm_mon = ts.month - 1;
  t.tm_year = ts.year - 1900;
  t.tm_isdst = -1;
  if (ts.month >= 1 && ts.month <= 12 && ts.day >= 1 && ts.day <= 31) {
    long days = DaysFromCivil(ts.year, ts.month, ts.day);
    t.tm_wday = static_cast<LONG>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    t.tm_yday = static_cast<LONG>(days - DaysFromCivil(ts.year, 1, 1));
  }
  return t;
}

TimeStamp g_timeStamps[kParamSlots + 1];

// Reads a character or binary column whole, piece by piece; false on a
// driver error. A null value sets *isNull.
bool ReadWhole(SqlStruct* conn, OdbcModule* m, int column, SQLSMALLINT type, std::string* out,
               bool* isNull) {
  *isNull = false;
  out->clear();
  const bool text = type == 1;
  char piece[4096];
  for (;;) {
    SQLLEN length = 0;
    SQLRETURN rc = m->e.SQLGetData(m->statement, static_cast<SQLUSMALLINT>(column), type, piece,
                                   sizeof piece, &length);
    if (rc == kNoData) return true;
    if (rc != kSuccess && rc != kSuccessWithInfo) {
      Report(conn, m);
      return false;
    }
    if (length == kNullData) {
      *isNull = true;
      return true;
    }
    std::size_t room = text ? sizeof piece - 1 : sizeof piece;
    // The last piece of a binary value must say its length: without it the
    // bytes that belong to the value are unknown, and the value is refused.
    if (!text && rc == kSuccess && (length == kNoTotal || length < 0)) return false;
    std::size_t got = (length == kNoTotal || length < 0 || static_cast<std::size_t>(length) > room)
                          ? room
                          : static_cast<std::size_t>(length);
    if (text) got = strnlen(piece, got);
    out->append(piece, got);
    if (rc == kSuccess) return true;
  }
}

// Stores a value only into a result-table column of its own kind: a
// pointer handed to a column of another kind would be read (or freed) as
// something it is not.
void Store(HRTM table, HRTMROW row, int column, int kind, RtmValue value) {
  int type = rtm_col_type(table, column);
  bool number = kind == RTM_COL_SHORT || kind == RTM_COL_LONG;
  bool fits = number ? (type == RTM_COL_SHORT || type == RTM_COL_LONG) : type == kind;
  if (fits) rtm_row_set(table, row, column, value);
}

constexpr SQLLEN kUnknownType = -32768;
// An infinite date of either sign, in code page 1252 as the cells' texts are.
constexpr const char* kInfiniteDateText = "\xB1infinity";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

int Init(SqlStruct* conn) {
  HMODULE lib = LoadClientLibrary("ODBC32.DLL", LoadReport::kAppCaption);
  conn->ClientLibrary = lib;
  if (!lib) return 2;
  auto* m = new (std::nothrow) OdbcModule();
  if (!m) return 2;
  conn->ModuleData = m;
  auto noClient = [] {
    std::string caption = ResourceText(kIdsSystemError);
    ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
    return 2;
  };
  if (!LookupAll(lib, m->e)) {
    m->e = Entries();  // nothing half-found is ever called
    return noClient();
  }
  if (m->e.SQLAllocEnv(&m->environment) != kSuccess) {
    m->environment = nullptr;
    ShowErrorBox(ResourceText(kIdsNoEnvironment));
    return noClient();
  }
  if (m->e.SQLAllocConnect(m->environment, &m->connection) != kSuccess) {
    m->connection = nullptr;
    ShowErrorBox(ResourceText(kIdsNoConnection));
    return noClient();
  }
  m->connected = 0;
  m->dynamicTypes = 0;
  return 0;
}

int Cleanup(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m) return 0;
  if (m->statement && m->e.SQLFreeStmt) LetGoStatement(conn, m);
  FreeKeptStatements(m);
  if (m->connection && m->e.SQLFreeConnect) {
    if (m->connected && m->e.SQLDisconnect) m->e.SQLDisconnect(m->connection);
    m->e.SQLFreeConnect(m->connection);
  }
  if (m->environment && m->e.SQLFreeEnv) m->e.SQLFreeEnv(m->environment);
  delete m;
  conn->ModuleData = nullptr;
  return 0;
}

int Open(SqlStruct* conn, const char* dsn, const char* user, const char* password, HWND window,
         int prompt) {
  OdbcModule* m = State(conn);
  if (!m || !m->connection) return 2;
  if (m->connected) return 0;
  SQLRETURN rc;
  bool asFile =
      conn->DbmsKind == 201 && !IsBlank(dsn) && m->e.SQLDriverConnect && !IsDataSource(m, dsn);
  if ((prompt || asFile) && m->e.SQLDriverConnect) {
    std::string text;
    if (asFile) {
      // The SQLite driver reads the file name up to the next ";" and
      // knows no braces: a name that could add attributes is refused.
      if (std::strpbrk(dsn, ";{}") || !PrepareDatabaseFile(dsn)) return 2;
      text = std::string("DRIVER={SQLite3};Database=") + dsn + ";";
    } else if (!IsBlank(dsn)) {
      text = "DSN=" + Braced(dsn) + ";";
    }
    if (!IsBlank(user)) text += "UID=" + Braced(user) + ";";
    if (!IsBlank(password)) text += "PWD=" + Braced(password) + ";";
    // A connect string that does not fit is refused, never cut.
    if (text.size() >= kConnectStringSize) return 2;
#ifdef PM_DIRECT_SQLITE
    // The driver loads this library as an extension of the new connection,
    // which hands its database handle over (only when the addition fits).
    t_handedDb = nullptr;
    t_handedApi = nullptr;
    if (asFile) {
      const std::string self = pm::platform::LibraryFile("dbclient");
      std::error_code ec;
      const std::string load = "LoadExt=" + self + ";";
      if (!self.empty() && !std::strpbrk(self.c_str(), ";,{}") &&
          std::filesystem::is_regular_file(self, ec) &&
          text.size() + load.size() < kConnectStringSize)
        text += load;
    }
#endif
    SQLCHAR outText[kConnectStringSize] = {};
    SQLSMALLINT outLength = 0;
    rc = m->e.SQLDriverConnect(m->connection, window, reinterpret_cast<SQLCHAR*>(text.data()),
                               static_cast<SQLSMALLINT>(text.size()), outText, sizeof outText,
                               &outLength, asFile && !prompt ? 0 : 1);
    // The completed string may hold the password: cleared at once.
    std::memset(outText, 0, sizeof outText);
    std::fill(text.begin(), text.end(), '\0');
  } else {
    auto len = [](const char* t) { return static_cast<SQLSMALLINT>(t ? std::strlen(t) : 0); };
    rc = m->e.SQLConnect(m->connection, reinterpret_cast<SQLCHAR*>(const_cast<char*>(dsn)),
                         len(dsn), reinterpret_cast<SQLCHAR*>(const_cast<char*>(user)), len(user),
                         reinterpret_cast<SQLCHAR*>(const_cast<char*>(password)), len(password));
  }
  if (rc != kSuccess && rc != kSuccessWithInfo) {
    Report(conn, m);
    return 2;
  }
#ifdef PM_DIRECT_SQLITE
  if (asFile && t_handedDb && t_handedApi) {
    m->sqlite = t_handedDb;
    m->sqliteApi = t_handedApi;
    // No further extension loads on the connection, by call or by SQL.
    // (Without the C interface's permission the SQL function is refused too.)
    m->sqliteApi->db_config(m->sqlite, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  }
  t_handedDb = nullptr;
  t_handedApi = nullptr;
#endif
  if (!conn->IsAppServer) {
    SQLUSMALLINT exists = 0;
    if (m->e.SQLGetFunctions(m->connection, 65, &exists) != kSuccess || !exists) {
      m->e.SQLPrimaryKeys = nullptr;
    }
    exists = 0;
    if (m->e.SQLGetFunctions(m->connection, 60, &exists) != kSuccess || !exists) {
      m->e.SQLForeignKeys = nullptr;
    }
    m->usesOwners = 1;
    m->e.SQLGetInfo(m->connection, 32, &m->usesOwners, 2, nullptr);
    m->e.SQLGetInfo(m->connection, 29, m->quote, 2, nullptr);
    m->quote[2] = 0;
    char version[64] = {};
    SQLSMALLINT n = 0;
    if (m->e.SQLGetInfo(m->connection, 18, version, sizeof version - 1, &n) == kSuccess &&
        std::isdigit(static_cast<unsigned char>(version[0]))) {
      serverSetVersion(conn, std::atoi(version));
    }
    FillCapabilities(conn, m);
  }
  m->connected = 1;
  if (!AfterConnect(conn, m)) return 2;
  return 0;
}

int Close(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m || !m->connection) return 2;
  if (m->statement) {
    LetGoStatement(conn, m);
    m->columnTypes.clear();
  }
  FreeKeptStatements(m);
  if (m->e.SQLDisconnect(m->connection) != kSuccess) {
    Report(conn, m);
    return 2;
  }
  m->connected = 0;
  return 0;
}

int Command(SqlStruct* conn, const char* sql) {
  OdbcModule* m = State(conn);
  if (!m || !m->connection || !sql || m->running) return 2;
  if (m->statementKept) LetGoStatement(conn, m);
  if (!m->statement && m->e.SQLAllocStmt(m->connection, &m->statement) != kSuccess) {
    m->statement = nullptr;
    Report(conn, m);
    return 2;
  }
  m->exhausted = false;
  m->columnTypes.clear();
  ++conn->StatementGeneration;
  NoteDefinitionChange(conn, sql);
  if (m->e.SQLPrepare(m->statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), kNts) !=
      kSuccess) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

int Exec(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement || m->running) return 2;
  m->exhausted = false;
  m->columnTypes.clear();
  SQLRETURN rc = m->e.SQLExecute(m->statement);
  if (rc == kSuccess || rc == kNoData) return 0;
  return Report(conn, m) ? 0 : 2;
}

namespace {
// Stops the statement that runs on ExecWaiting's thread: SQLite's own
// interrupt when the driver handed its handle over, else the driver's
// cancel, which sends the server a cancel request for the statement.
void CancelRunning(OdbcModule* m, SQLHSTMT statement) {
#ifdef PM_DIRECT_SQLITE
  if (m->sqlite != nullptr && m->sqliteApi != nullptr && m->sqliteApi->interruptx != nullptr) {
    m->sqliteApi->interruptx(m->sqlite);
    return;
  }
#endif
  if (m->e.SQLCancel != nullptr) m->e.SQLCancel(statement);
}
}  // namespace

int ExecWaiting(SqlStruct* conn, int (*stillWanted)(void*), void* context) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement || m->running) return 2;
  if (stillWanted == nullptr) return Exec(conn);
  m->exhausted = false;
  m->columnTypes.clear();
  const SQLHSTMT statement = m->statement;
  const PFN_SQLExecute execute = m->e.SQLExecute;
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  SQLRETURN rc = kError;
  m->running = true;
  // The thread touches only the statement handle; the diagnostics are
  // read on this thread once it has ended, as Exec reads them.
  std::thread worker([&] {
    const SQLRETURN answer = execute(statement);
    std::lock_guard<std::mutex> hold(lock);
    rc = answer;
    done = true;
    ended.notify_one();
  });
  bool cancelled = false;
  {
    std::unique_lock<std::mutex> hold(lock);
    while (!ended.wait_for(hold, std::chrono::milliseconds(50), [&] { return done; })) {
      hold.unlock();
      // The caller is asked on: it paints its windows, and after a cancel
      // it is still asked while the server ends the statement.
      const bool wanted = stillWanted(context) != 0;
      if (!wanted && !cancelled) {
        CancelRunning(m, statement);
        cancelled = true;
      }
      hold.lock();
    }
  }
  worker.join();
  m->running = false;
  if (rc == kSuccess || rc == kNoData) return 0;
  return Report(conn, m) ? 0 : 2;
}

int Results(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement || m->exhausted) return 2;
  SQLSMALLINT columns = 0;
  if (m->e.SQLNumResultCols(m->statement, &columns) == kSuccess && columns > 0) return 0;
  return 2;
}

int FetchRow(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement || m->running) return 2;
  SQLRETURN rc = m->e.SQLFetch(m->statement);
  if (rc == kSuccess || rc == kSuccessWithInfo) return 0;
  if (rc == kError || rc == kInvalidHandle) Report(conn, m);
  m->exhausted = true;
  return 2;
}

int CommandEnd(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m) return 2;
  int result = 0;
  if (!conn->InQueryBatch && m->statement) {
    SQLHSTMT stmt = m->statement;
    if (LetGoStatement(conn, m) != kSuccess) {
      m->statement = stmt;
      Report(conn, m);
      m->statement = nullptr;
      result = 2;
    }
  }
  if (!conn->InTransaction && m->connection) {
    if (m->e.SQLTransact(m->environment, m->connection, 0) != kSuccess) {
      Report(conn, m);
      result = 2;
    }
  }
  return result;
}

int FreeStatement(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return 0;
  return LetGoStatement(conn, m);
}

int CommandKept(SqlStruct* conn, const std::string& sql) {
  OdbcModule* m = State(conn);
  if (!m || !m->connection) return 2;
  LetGoStatement(conn, m);
  m->exhausted = false;
  m->columnTypes.clear();
  ++conn->StatementGeneration;
  NoteDefinitionChange(conn, sql.c_str());
  auto found = m->kept.find(sql);
  if (found == m->kept.end()) {
    SQLHSTMT stmt = nullptr;
    if (m->e.SQLAllocStmt(m->connection, &stmt) != kSuccess) {
      Report(conn, m);
      return 2;
    }
    if (m->e.SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), kNts) !=
        kSuccess) {
      m->statement = stmt;
      Report(conn, m);
      m->e.SQLFreeStmt(stmt, 1);
      m->statement = nullptr;
      return 2;
    }
    found = m->kept.emplace(sql, stmt).first;
  }
  m->statement = found->second;
  m->statementKept = true;
  return 0;
}

void ForgetKept(SqlStruct* conn, const std::string& sql) {
  OdbcModule* m = State(conn);
  if (!m) return;
  auto found = m->kept.find(sql);
  if (found == m->kept.end()) return;
  if (m->statement == found->second) {
    m->statement = nullptr;
    m->statementKept = false;
    ++conn->StatementGeneration;
  }
  m->e.SQLFreeStmt(found->second, 1);
  m->kept.erase(found);
}

bool DirectReady(SqlStruct* conn, const std::string& sql, std::size_t markers) {
#ifdef PM_DIRECT_SQLITE
  OdbcModule* m = State(conn);
  if (!m || !m->sqlite || !m->connected || !conn->InTransaction) return false;
  const sqlite3_api_routines* api = m->sqliteApi;
  auto found = m->direct.find(sql);
  if (found == m->direct.end()) {
    // Only changing statements without the driver's escapes.
    std::size_t start = sql.find_first_not_of(" \t\r\n");
    std::string word;
    for (std::size_t i = start; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i]));
         ++i)
      word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    if ((word != "INSERT" && word != "UPDATE" && word != "DELETE") ||
        sql.find('{') != std::string::npos)
      return false;
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (api->prepare_v3(m->sqlite, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, &tail) !=
            SQLITE_OK ||
        !stmt || (tail && std::strspn(tail, " \t\r\n;") != std::strlen(tail))) {
      if (stmt) api->finalize(stmt);
      return false;
    }
    found = m->direct.emplace(sql, stmt).first;
  }
  return api->bind_parameter_count(found->second) == static_cast<int>(markers);
#else
  (void)conn;
  (void)sql;
  (void)markers;
  return false;
#endif
}

int RunDirect(SqlStruct* conn, const std::string& sql, const std::vector<DirectValue>& values) {
#ifdef PM_DIRECT_SQLITE
  if (!DirectReady(conn, sql, values.size())) return 1;
  OdbcModule* m = State(conn);
  const sqlite3_api_routines* api = m->sqliteApi;
  sqlite3_stmt* stmt = m->direct.find(sql)->second;
  // The current statement goes as at any other command.
  LetGoStatement(conn, m);
  m->exhausted = false;
  m->columnTypes.clear();
  ++conn->StatementGeneration;
  NoteDefinitionChange(conn, sql.c_str());
  int rc = SQLITE_OK;
  for (std::size_t i = 0; i < values.size() && rc == SQLITE_OK; ++i) {
    const int position = static_cast<int>(i + 1);
    const DirectValue& v = values[i];
    if (v.isNull) {
      rc = api->bind_null(stmt, position);
    } else if (v.text) {
      rc = api->bind_text(stmt, position, v.text, static_cast<int>(std::strlen(v.text)), nullptr);
    } else {
      rc = api->bind_int(stmt, position, static_cast<int>(v.number));
    }
  }
  if (rc == SQLITE_OK) {
    // Rows a changing statement may yield are passed over, as the driver does.
    while ((rc = api->step(stmt)) == SQLITE_ROW) {
    }
  }
  const bool done = rc == SQLITE_DONE;
  api->reset(stmt);
  api->clear_bindings(stmt);
  if (done) return 0;
  // A failed statement changed nothing. While its transaction holds, the
  // caller runs it again through the driver, which reports the failure as
  // it reports any; a failure that ended the transaction is reported here.
  if (!api->get_autocommit(m->sqlite)) return 1;
  const char* text = api->errmsg(m->sqlite);
  if (conn->ErrorProc) {
    CallErrorProc(conn->ErrorProc, conn, text ? text : "", api->errcode(m->sqlite), "HY000");
  } else {
    ShowErrorBox(NormalizeLineBreaks(text ? text : "").c_str());
  }
  return 2;
#else
  (void)conn;
  (void)sql;
  (void)values;
  return 1;
#endif
}

std::size_t DirectCount(SqlStruct* conn) {
#ifdef PM_DIRECT_SQLITE
  OdbcModule* m = State(conn);
  return m ? m->direct.size() : 0;
#else
  (void)conn;
  return 0;
#endif
}

std::size_t KeptCount(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  return m ? m->kept.size() : 0;
}

int BindColumn(SqlStruct* conn, int column, short bufferType, void* address, SqlIndicator length,
               SqlIndicator* indicator) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return 2;
  SQLRETURN rc = m->e.SQLBindCol(m->statement, static_cast<SQLUSMALLINT>(column), bufferType,
                                 address, length, reinterpret_cast<SQLLEN*>(indicator));
  return rc == kSuccess ? 0 : 2;
}

int RetrieveText(SqlStruct* conn, int column, char** text) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return 2;
  std::string gathered;
  char piece[600];
  SQLLEN length = 0;
  SQLRETURN rc;
  for (;;) {
    rc = m->e.SQLGetData(m->statement, static_cast<SQLUSMALLINT>(column), 1, piece, sizeof piece,
                         &length);
    if (rc != kSuccessWithInfo) break;
    gathered.append(piece, strnlen(piece, sizeof piece - 1));
  }
  if (rc == kError || rc == kInvalidHandle) Report(conn, m);
  if (rc != kSuccess || length == kNullData) return length == kNullData ? 0 : 2;
  gathered.append(piece, strnlen(piece, sizeof piece - 1));
  std::string normal = NormalizeLineBreaks(gathered.c_str());
  if (IsBlank(normal.c_str())) return 0;
  char* copy = static_cast<char*>(std::malloc(normal.size() + 1));
  if (!copy) return 2;
  std::memcpy(copy, normal.c_str(), normal.size() + 1);
  *text = copy;
  return 0;
}

int BindParam(SqlStruct* conn, int position, short bufferType, short sqlType,
              std::uint64_t columnSize, short scale, void* value, SqlIndicator* indicator,
              SqlIndicator bufferLength) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement || position < 1) return 2;
  SQLSMALLINT direction = 1;
  // The slots' directions are those of a call sent to the server. On the
  // procedure host's types (200, 201) every statement is the host's own and
  // its markers are inputs: marker N is not slot N, and an output direction
  // would let the driver write a result into a marker's buffer.
  const bool hostTypes = conn->DbmsKind == 200 || conn->DbmsKind == 201;
  if (conn->DbmsKind != 179 && !hostTypes && conn->IsAppServer && position <= kParamSlots &&
      conn->Params && (conn->Params[position - 1].Flags & 0xFFFF8000u)) {
    direction = 2;
  }
  SQLRETURN rc;
  if (m->e.SQLBindParameter) {
    rc = m->e.SQLBindParameter(m->statement, static_cast<SQLUSMALLINT>(position), direction,
                               bufferType, sqlType, columnSize, scale, value, bufferLength,
                               reinterpret_cast<SQLLEN*>(indicator));
  } else if (m->e.SQLSetParam) {
    rc = m->e.SQLSetParam(m->statement, static_cast<SQLUSMALLINT>(position), bufferType, sqlType,
                          columnSize, scale, value, reinterpret_cast<SQLLEN*>(indicator));
  } else {
    return 2;
  }
  if (rc != kSuccess && rc != kSuccessWithInfo) Report(conn, m);
  return rc == kSuccess ? 0 : 2;
}

int BindTimeParam(SqlStruct* conn, int position, const pm::platform::CalendarTime* value,
                  SqlIndicator* indicator) {
  if (position < 1 || position > kParamSlots) return 2;
  TimeStamp& ts = g_timeStamps[position];
  ts = TimeStamp{1900, 1, 1, 0, 0, 0, 0};
  if (value) {
    ts.year = static_cast<SQLSMALLINT>(value->tm_year + 1900);
    ts.month = static_cast<SQLUSMALLINT>(value->tm_mon + 1);
    ts.day = static_cast<SQLUSMALLINT>(value->tm_mday);
    ts.hour = static_cast<SQLUSMALLINT>(value->tm_hour);
    ts.minute = static_cast<SQLUSMALLINT>(value->tm_min);
    ts.second = static_cast<SQLUSMALLINT>(value->tm_sec);
  }
  return BindParam(conn, position, 11, 11, 19, 0, &ts, indicator, sizeof ts);
}

int Begin(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  // SQLite: the write lock is taken at the start, so two processes never
  // both hold a read lock and wait on each other to upgrade it.
  // A query batch alone needs none there (reads run in auto-commit).
  if (m && m->connection && m->connected && conn->DbmsKind == 201) {
    if (!conn->InTransaction) return 0;
    return RunKeptOwnStatement(conn, m, "BEGIN IMMEDIATE") ? 0 : 2;
  }
  if (!m || !m->connection || !m->e.SQLSetConnectOption) return 0;
  if (m->e.SQLSetConnectOption(m->connection, 102, 0) != kSuccess) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

// Back to auto-commit once a transaction or query batch has ended: with
// manual commit left on, the driver opens a transaction at the next
// statement, which then waits for a commit and goes with the next rollback.
int ResumeAutoCommit(SqlStruct* conn, OdbcModule* m) {
  if (!m->e.SQLSetConnectOption) return 0;
  if (m->e.SQLSetConnectOption(m->connection, 102, 1) != kSuccess) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

int Transact(SqlStruct* conn, int rollback) {
  OdbcModule* m = State(conn);
  if (!m || !m->connection) return 0;
  if (m->running) return 2;
  if (m->connected && conn->DbmsKind == 201) {
    // Only a transaction of BEGIN IMMEDIATE is ended; without one there is
    // nothing to do (the driver runs in auto-commit).
    if (conn->InTransaction) {
      return RunKeptOwnStatement(conn, m, rollback ? "ROLLBACK" : "COMMIT") ? 0 : 2;
    }
    return 0;
  }
  int result = 0;
  if (m->e.SQLTransact(m->environment, m->connection, rollback ? 1 : 0) != kSuccess) {
    Report(conn, m);
    result = 2;
  }
  // A query batch still open keeps its manual commit; it ends it itself.
  if (!conn->InQueryBatch && ResumeAutoCommit(conn, m) != 0) result = 2;
  return result;
}

int EndQueryBatch(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  int result = FreeStatement(conn);
  if (!m || !m->connection || conn->InTransaction) return result;
  if (m->connected && conn->DbmsKind == 201) return result;
  // The batch's reads ran in a transaction of their own: ended here.
  if (m->e.SQLTransact(m->environment, m->connection, 0) != kSuccess) {
    Report(conn, m);
    result = 2;
  }
  if (ResumeAutoCommit(conn, m) != 0) result = 2;
  return result;
}

int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement || column < 0) return 2;
  auto col = static_cast<SQLUSMALLINT>(column + 1);
  if (m->columnTypes.size() <= static_cast<std::size_t>(column)) {
    m->columnTypes.resize(static_cast<std::size_t>(column) + 1, kUnknownType);
  }
  SQLLEN& type = m->columnTypes[static_cast<std::size_t>(column)];
  if (type == kUnknownType &&
      m->e.SQLColAttributes(m->statement, col, 2, nullptr, 0, nullptr, &type) != kSuccess) {
    type = kUnknownType;
    Report(conn, m);
    return 2;
  }
  switch (type) {
    case 1:
    case 12:
    case -1: {
      std::string text;
      bool isNull = false;
      if (!ReadWhole(conn, m, col, 1, &text, &isNull)) return 2;
      if (isNull) {
        rtm_set_null(table, row, column);
        return 0;
      }
      bool longId = (conn->DbmsKind == 179 || conn->DbmsKind == 200 || conn->DbmsKind == 201) &&
                    rtm_col_type(table, column) == RTM_COL_BYTES;
      if (longId) {
        BYTE bytes[21] = {};
        std::size_t n = 0;
        for (std::size_t i = 0; i + 1 < text.size() && n < 20; i += 2) {
          int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
          if (hi < 0 || lo < 0) break;
          bytes[n++] = static_cast<BYTE>(hi * 16 + lo);
        }
        bytes[n] = 0xFF;
        rtm_row_set_size(table, row, column, RtmValue::Bytes(bytes, 21), 21);
        return 0;
      }
      if (rtm_col_type(table, column) == RTM_COL_BYTES) {
        // A bytes column owns a block of its own: the text is copied in.
        if (text.empty())
          rtm_set_null(table, row, column);
        else
          rtm_row_set_size(table, row, column,
                           RtmValue::Bytes(text.data(), static_cast<DWORD>(text.size())),
                           static_cast<DWORD>(text.size()));
        return 0;
      }
      if (text.size() + 1 > 300) {
        std::size_t end = text.find_last_not_of(' ');
        text.erase(end == std::string::npos ? 0 : end + 1);
      }
      Store(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      return 0;
    }
    case 4: {
      LONG v = 0;
      SQLLEN ind = 0;
      SQLRETURN rc = m->e.SQLGetData(m->statement, col, 4, &v, 4, &ind);
      if (rc != kSuccess && rc != kSuccessWithInfo) break;
      if (ind == kNullData)
        rtm_set_null(table, row, column);
      else
        Store(table, row, column, RTM_COL_LONG, RtmValue::Number(v));
      return 0;
    }
    case 5: {
      SHORT v = 0;
      SQLLEN ind = 0;
      SQLRETURN rc = m->e.SQLGetData(m->statement, col, 5, &v, 2, &ind);
      if (rc != kSuccess && rc != kSuccessWithInfo) break;
      if (ind == kNullData)
        rtm_set_null(table, row, column);
      else
        Store(table, row, column, RTM_COL_LONG, RtmValue::Number(v));
      return 0;
    }
    case -6: {
      signed char v = 0;
      SQLLEN ind = 0;
      SQLRETURN rc = m->e.SQLGetData(m->statement, col, -6, &v, 1, &ind);
      if (rc != kSuccess && rc != kSuccessWithInfo) break;
      if (ind == kNullData)
        rtm_set_null(table, row, column);
      else
        Store(table, row, column, RTM_COL_LONG, RtmValue::Number(v));
      return 0;
    }
    case 11: {
      RtmTime t;
      TimeStamp ts;
      SQLLEN ind = 0;
      SQLRETURN rc = m->e.SQLGetData(m->statement, col, 11, &ts, sizeof ts, &ind);
      if (rc != kSuccess && rc != kSuccessWithInfo) break;
      if (ind != kNullData && ts.month != 0) t = ToCalendar(ts);
      // The PostgreSQL driver hands the server's 'infinity' over as the last
      // second of 9999 and '-infinity' as the first of 9999 BC, whatever the
      // target type: those are shown as the server writes them.
      if (ind != kNullData && conn->DbmsKind == 200) {
        if (ts.year == 9999 && ts.month == 12 && ts.day == 31 && ts.hour == 23 && ts.minute == 59 &&
            ts.second == 59 && ts.fraction == 0)
          t = RtmInfiniteTime(1);
        else if (ts.year == -9999 && ts.month == 1 && ts.day == 1 && ts.hour == 0 &&
                 ts.minute == 0 && ts.second == 0 && ts.fraction == 0)
          t = RtmInfiniteTime(-1);
      }
      Store(table, row, column, RTM_COL_TIME, RtmValue::Time(&t));
      return 0;
    }
    case -2:
    case -3:
    case -4: {
      // Binary values are stored as sized bytes (a zero byte is data).
      std::string bytes;
      bool isNull = false;
      if (!ReadWhole(conn, m, col, -2, &bytes, &isNull)) return 2;
      if (isNull || bytes.empty()) {
        rtm_set_null(table, row, column);
      } else {
        if (rtm_col_type(table, column) == RTM_COL_BYTES) {
          rtm_row_set_size(table, row, column,
                           RtmValue::Bytes(bytes.data(), static_cast<DWORD>(bytes.size())),
                           static_cast<DWORD>(bytes.size()));
        }
      }
      return 0;
    }
    default: {
      // Every other type the server returns (bigint, numeric, decimal,
      // floating point, bit, date, time, intervals, wide text, ...) is
      // read as the driver's text of it: a column of these is a text
      // column (ResultTableTypeOfOdbc), and no value is left empty.
      if (rtm_col_type(table, column) != RTM_COL_STRING) return 0;
      std::string text;
      bool isNull = false;
      if (!ReadWhole(conn, m, col, 1, &text, &isNull)) return 2;
      if (isNull) {
        rtm_set_null(table, row, column);
        return 0;
      }
      // The PostgreSQL driver writes the server's 'infinity' and '-infinity'
      // dates alike as "0000-00-00", a day no calendar has; which of the two
      // it was is lost in the driver.
      if (conn->DbmsKind == 200 && (type == 9 || type == 91) && text == "0000-00-00")
        text = kInfiniteDateText;
      Store(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      return 0;
    }
  }
  Report(conn, m);
  return 2;
}

int IsConnected(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  return m ? m->connected : 0;
}

int ColumnCount(SqlStruct* conn) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return 0;
  SQLSMALLINT columns = 0;
  if (m->e.SQLNumResultCols(m->statement, &columns) != kSuccess) {
    Report(conn, m);
    return 0;
  }
  return columns;
}

int ColumnType(SqlStruct* conn, int column) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement || column < 1) return RTM_COL_STRING;
  SQLLEN type = 0;
  if (m->e.SQLColAttributes(m->statement, static_cast<SQLUSMALLINT>(column), 2, nullptr, 0, nullptr,
                            &type) != kSuccess) {
    Report(conn, m);
    return RTM_COL_STRING;
  }
  return ResultTableTypeOfOdbc(static_cast<int>(type));
}

const char* ColumnName(SqlStruct* conn, int column) {
  static char name[256];
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return name;
  std::memset(name, 0, sizeof name);
  SQLSMALLINT length = 0;
  SQLLEN unused = 0;
  if (m->e.SQLColAttributes(m->statement, static_cast<SQLUSMALLINT>(column), 1, name, 255, &length,
                            &unused) != kSuccess) {
    Report(conn, m);
  }
  name[255] = 0;
  return name;
}

bool GetCellText(SqlStruct* conn, int column, std::string* text, bool* isNull) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return false;
  return ReadWhole(conn, m, column, 1, text, isNull);
}

bool GetCellLong(SqlStruct* conn, int column, LONG* value, bool* isNull) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return false;
  SQLLEN ind = 0;
  *value = 0;
  SQLRETURN rc =
      m->e.SQLGetData(m->statement, static_cast<SQLUSMALLINT>(column), 4, value, 4, &ind);
  if (rc != kSuccess && rc != kSuccessWithInfo) {
    Report(conn, m);
    return false;
  }
  *isNull = ind == kNullData;
  return true;
}

bool GetCellTime(SqlStruct* conn, int column, pm::platform::CalendarTime* value, bool* isNull) {
  OdbcModule* m = State(conn);
  if (!m || !m->statement) return false;
  TimeStamp ts;
  SQLLEN ind = 0;
  SQLRETURN rc =
      m->e.SQLGetData(m->statement, static_cast<SQLUSMALLINT>(column), 11, &ts, sizeof ts, &ind);
  if (rc != kSuccess && rc != kSuccessWithInfo) {
    Report(conn, m);
    return false;
  }
  *isNull = ind == kNullData;
  RtmTime t;
  if (!*isNull) t = ToCalendar(ts);
  std::memcpy(static_cast<void*>(value), &t, sizeof *value);
  return true;
}

int OutputTime(int position, pm::platform::CalendarTime* out) {
  if (position < 1 || position > kParamSlots || !out) return 0;
  RtmTime t = ToCalendar(g_timeStamps[position]);
  std::memcpy(static_cast<void*>(out), &t, sizeof *out);
  return 0;
}

}  // namespace pm::dbclient::odbc

namespace pm::dbclient {

void* OdbcConnectionHandleForTests(SqlStruct* conn) {
  auto* m = conn ? static_cast<odbc::OdbcModule*>(conn->ModuleData) : nullptr;
  return m ? m->connection : nullptr;
}

const void* OdbcTimeStampBufferForTests(int position) {
  return position >= 1 && position <= kParamSlots ? &odbc::g_timeStamps[position] : nullptr;
}

// The result-table column type of an ODBC column type. A decimal or numeric
// value keeps its fraction and a bigint its range: they are text, as every
// type not named here.
DBCLIENT_API int ResultTableTypeOfOdbc(int odbcType) {
  switch (odbcType) {
    case 5:
    case -6:
      return RTM_COL_SHORT;
    case 4:
      return RTM_COL_LONG;
    case 11:
      return RTM_COL_TIME;
    case -2:
    case -3:
    case -4:
      return RTM_COL_BYTES;
    default:
      return RTM_COL_STRING;
  }
}

}  // namespace pm::dbclient

namespace pm::dbclient::odbc {
namespace {

bool Ok(SQLRETURN rc) { return rc == kSuccess || rc == kSuccessWithInfo; }

// The statement of a catalogue call, allocated when none exists.
bool CatalogueStatement(SqlStruct* conn, OdbcModule* m) {
  if (m->statementKept) LetGoStatement(conn, m);
  if (m->statement) {
    m->e.SQLFreeStmt(m->statement, 0);  // the previous result set closed
    m->exhausted = false;
    m->columnTypes.clear();
    ++conn->StatementGeneration;
    return true;
  }
  if (m->e.SQLAllocStmt(m->connection, &m->statement) != kSuccess) {
    m->statement = nullptr;
    Report(conn, m);
    return false;
  }
  ++conn->StatementGeneration;
  return true;
}

SQLCHAR* Text(const char* t) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(t)); }
SQLSMALLINT Len(const char* t) { return t ? static_cast<SQLSMALLINT>(kNts) : 0; }
const char* Owner(OdbcModule* m, const char* owner) { return m->usesOwners ? owner : nullptr; }

int Finish(SqlStruct* conn, OdbcModule* m, SQLRETURN rc) {
  if (Ok(rc)) return 0;
  Report(conn, m);
  return 2;
}

}  // namespace
}  // namespace pm::dbclient::odbc

using pm::dbclient::odbc::OdbcModule;
namespace dbo = pm::dbclient::odbc;
using namespace pm::odbc;

extern "C" {

int ODBCGetDBTables(HSQL conn, SHORT includeSystem, const char* pattern, const char* owner,
                    SHORT includeViews, SHORT excludeTables) {
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->connection || !dbo::CatalogueStatement(conn, m)) return 2;
  const bool plain = conn->DbmsKind == 193;
  std::string types;
  auto add = [&](const char* t) {
    if (!types.empty()) types += ",";
    types += t;
  };
  if (includeViews) add(plain ? "VIEW" : "'VIEW'");
  if (!excludeTables) {
    add(plain ? "TABLE" : "'TABLE'");
    if (includeSystem && conn->DbmsKind != 189) add("'SYSTEM TABLE'");
  }
  const char* o = dbo::Owner(m, owner);
  SQLRETURN rc = m->e.SQLTables(m->statement, nullptr, 0, dbo::Text(o), dbo::Len(o),
                                dbo::Text(pattern), dbo::Len(pattern), dbo::Text(types.c_str()),
                                static_cast<SQLSMALLINT>(pm::odbc::kNts));
  return dbo::Finish(conn, m, rc);
}

int ODBC_PKInfoProc(HSQL conn, const char* table, const char* owner) {
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->e.SQLPrimaryKeys || !dbo::CatalogueStatement(conn, m)) return 2;
  const char* o = dbo::Owner(m, owner);
  SQLRETURN rc = m->e.SQLPrimaryKeys(m->statement, nullptr, 0, dbo::Text(o), dbo::Len(o),
                                     dbo::Text(table), dbo::Len(table));
  return dbo::Finish(conn, m, rc) == 0 ? 3 : 2;
}

int odbc_get_fk_info(const char* fkTable, const char* fkOwner, LONG_PTR, HSQL conn, SHORT swap,
                     const char* pkTable, const char* pkOwner) {
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->e.SQLForeignKeys || !dbo::CatalogueStatement(conn, m)) return 2;
  if (swap) {
    std::swap(fkTable, pkTable);
    std::swap(fkOwner, pkOwner);
  }
  const char* po = dbo::Owner(m, pkOwner);
  const char* fo = dbo::Owner(m, fkOwner);
  SQLRETURN rc = m->e.SQLForeignKeys(
      m->statement, nullptr, 0, dbo::Text(po), dbo::Len(po), dbo::Text(pkTable), dbo::Len(pkTable),
      nullptr, 0, dbo::Text(fo), dbo::Len(fo), dbo::Text(fkTable), dbo::Len(fkTable));
  return dbo::Finish(conn, m, rc);
}

int odbc_get_index_info(HSQL conn, const char* table, const char* owner) {
  OdbcModule* m = dbo::State(conn);
  if (!m || !dbo::CatalogueStatement(conn, m)) return 2;
  const char* o = dbo::Owner(m, owner);
  SQLRETURN rc = m->e.SQLStatistics(m->statement, nullptr, 0, dbo::Text(o), dbo::Len(o),
                                    dbo::Text(table), dbo::Len(table), 1, 0);
  return dbo::Finish(conn, m, rc);
}

int ODBCGetDBTableCols(HSQL conn, const char* table, LONG_PTR, const char* owner,
                       const char* pattern) {
  OdbcModule* m = dbo::State(conn);
  if (!m || !dbo::CatalogueStatement(conn, m)) return 2;
  const char* o = dbo::Owner(m, owner);
  SQLRETURN rc =
      m->e.SQLColumns(m->statement, nullptr, 0, dbo::Text(o), dbo::Len(o), dbo::Text(table),
                      dbo::Len(table), dbo::Text(pattern), dbo::Len(pattern));
  return dbo::Finish(conn, m, rc);
}

int ODBCInitGetAllTypeInfo(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->e.SQLGetTypeInfo || !dbo::CatalogueStatement(conn, m)) return 2;
  return dbo::Ok(m->e.SQLGetTypeInfo(m->statement, 0)) ? 0 : 2;
}

int ODBCGetDatabaseVersion(HSQL conn, int* major, int* minor) {
  if (major) *major = 0;
  if (minor) *minor = 0;
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->connection) return 0;
  char text[21] = {};
  SQLSMALLINT n = 0;
  if (!dbo::Ok(m->e.SQLGetInfo(m->connection, 18, text, 20, &n))) return 0;
  text[20] = 0;
  return pm::dbclient::ParseDatabaseVersion(text, conn->DbmsVersion, major, minor);
}

const char* ODBCGetQuoteChar(HSQL conn) {
  static char quote[3];
  OdbcModule* m = dbo::State(conn);
  std::memset(quote, 0, sizeof quote);
  if (m) std::memcpy(quote, m->quote, 2);
  return quote;
}

const char* OdbcGetDefaultDB(HSQL conn) {
  static char name[261];
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->connection) return name;
  SQLSMALLINT n = 0;
  if (dbo::Ok(m->e.SQLGetInfo(m->connection, 16, name, 260, &n))) {
    name[n >= 0 && n < 260 ? n : 260] = 0;
  }
  return name;
}

int ODBCUsesOwners(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  return m ? m->usesOwners : 0;
}
int ODBCSupportsPK(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  return m && m->e.SQLPrimaryKeys ? 1 : 0;
}
int ODBCSupportsFK(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  return m && m->e.SQLForeignKeys ? 1 : 0;
}
LONG* ODBCGetMaxLenStruct(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  return m ? m->lengths : nullptr;
}

int ODBCListDataSources(HSQL conn, void (*add)(const char* name, void* context), void* context) {
  if (conn == nullptr || add == nullptr) return 2;
  switch (conn->ServerType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 10:
    case 13:
    case 16:
    case 17:
    case 27:
      return 2;
    default:
      break;
  }
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->environment || !m->e.SQLDataSources) return 2;
  SQLCHAR name[33];
  SQLCHAR description[300];
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  int added = 0;
  while (dbo::Ok(m->e.SQLDataSources(m->environment, 1, name, sizeof name, &nameLength, description,
                                     sizeof description, &descriptionLength))) {
    name[32] = 0;
    add(reinterpret_cast<const char*>(name), context);
    ++added;
  }
  return added > 0 ? 0 : 2;
}

LONG ODBCSetUDSDataTypeMapping(HSQL conn, LONG value) {
  OdbcModule* m = dbo::State(conn);
  if (!m) return 0;
  m->dataTypeMapping = value;
  return value;
}
LONG ODBCGetUDSDataTypeMapping(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  return m ? m->dataTypeMapping : 0;
}
LONG odbc_set_dynamic_types(HSQL conn, LONG value) {
  OdbcModule* m = dbo::State(conn);
  if (!m) return 0;
  m->dynamicTypes = value;
  return value;
}
LONG odbc_get_dynamic_types(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  return m ? m->dynamicTypes : 0;
}
LONG odbc_set_aux(HSQL conn, LONG value) {
  OdbcModule* m = dbo::State(conn);
  if (!m) return 0;
  m->auxiliary = value;
  return value;
}
LONG odbc_get_aux(HSQL conn) {
  OdbcModule* m = dbo::State(conn);
  return m ? m->auxiliary : 0;
}

}  // extern "C"

namespace {

// A cached capability: the entry of kind 194 connections, 0 for other
// kinds while a state exists, the default without one.
int Cached(HSQL conn, int entry, int fallback) {
  OdbcModule* m = dbo::State(conn);
  if (!m) return fallback;
  return m->capsCached ? m->caps[entry] : 0;
}

LONG CachedLength(HSQL conn, int entry) {
  OdbcModule* m = dbo::State(conn);
  return m && m->capsCached ? m->lengths[entry] : 0;
}

DWORD Live(HSQL conn, SQLUSMALLINT type, bool* ok) {
  OdbcModule* m = dbo::State(conn);
  DWORD v = 0;
  *ok = m && m->connection && dbo::Info32(m, type, &v);
  return *ok ? v : 0;
}

int LiveBit(HSQL conn, SQLUSMALLINT type, DWORD mask) {
  bool ok = false;
  return static_cast<int>(Live(conn, type, &ok) & mask);
}

int LiveYes(HSQL conn, SQLUSMALLINT type) {
  OdbcModule* m = dbo::State(conn);
  if (!m || !m->connection) return 0;
  bool failed = false;
  return dbo::InfoYes(m, type, &failed) ? 1 : 0;
}

}  // namespace

extern "C" {

int iOdbc_Support_Create_Schema(HSQL c) { return Cached(c, dbo::kCapCreateSchema, 1); }
int iOdbc_Support_Table_Constraint(HSQL c) { return Cached(c, dbo::kCapTableConstraint, 1); }
int iOdbc_Support_Column_Constraint(HSQL c) { return Cached(c, dbo::kCapColumnConstraint, 1); }
int iOdbc_Support_Column_Default(HSQL c) { return Cached(c, dbo::kCapColumnDefault, 1); }
int iOdbc_Support_Stored_Proc(HSQL c) { return Cached(c, dbo::kCapStoredProc, 1); }
int iOdbc_Support_Ref_Integrity(HSQL c) { return Cached(c, dbo::kCapRefIntegrity, 1); }
int iOdbc_Support_Quoted_Name(HSQL c) { return Cached(c, dbo::kCapQuotedName, 1); }
int iOdbc_Support_Create_View(HSQL c) { return Cached(c, dbo::kCapCreateView, 1); }
int iOdbc_Support_Create_Domain(HSQL c) { return Cached(c, dbo::kCapCreateDomain, 0); }
int iOdbc_Support_Create_Index(HSQL c) { return Cached(c, dbo::kCapCreateIndex, 1); }
int iOdbc_Support_Drop_Index(HSQL c) { return Cached(c, dbo::kCapDropIndex, 1); }
LONG iOdbc_MAX_Index_Cols(HSQL c) { return CachedLength(c, 0); }
LONG iOdbc_MAX_Index_Size(HSQL c) { return CachedLength(c, 1); }
LONG iOdbc_MAX_Statement_Len(HSQL c) { return CachedLength(c, 2); }

int iOdbc_Support_AT_AddColumnDefault(HSQL c) { return LiveBit(c, 86, 0x40); }
int iOdbc_Support_AT_AddColumn(HSQL c) { return LiveBit(c, 86, 0x20); }
int iOdbc_Support_Column_Alias(HSQL c) { return LiveYes(c, 87); }
int iOdbc_Identifier_Case(HSQL c) {
  bool ok = false;
  DWORD v = Live(c, 28, &ok) & 0xFFFF;
  return ok && v >= 1 && v <= 3 ? static_cast<int>(v) : 0;
}
int iOdbc_Support_Table_With_Schema(HSQL c) { return LiveBit(c, 91, 0x4); }
int iOdbc_Support_Index_Keyword_Asc_Desc(HSQL c) { return LiveBit(c, 148, 0x3) ? 1 : 0; }
int iOdbc_Support_CV_Cascaded(HSQL c) { return LiveBit(c, 134, 0x4); }
int iOdbc_Support_CV_Local(HSQL c) { return LiveBit(c, 134, 0x8); }
int iOdbc_Support_Nullable_Columns(HSQL c) {
  bool ok = false;
  DWORD v = Live(c, 75, &ok) & 0xFFFF;
  return ok && v == 0 ? 1 : 0;
}
int iOdbc_Support_CD_Default(HSQL c) { return LiveBit(c, 130, 0x2); }
int iOdbc_Support_CD_Constraint(HSQL c) { return LiveBit(c, 130, 0x4); }

}  // extern "C"

namespace pm::dbclient {
namespace {

class OdbcServerModule final : public ServerModule {
 public:
  int Init(SqlStruct* conn, LONG_PTR) const override { return odbc::Init(conn); }
  // Informix SE through ODBC (server type 18) is told apart once open.
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    int result = odbc::Open(conn, r.database, r.user, r.password, ::GetFocus(), r.prompt);
    if (result == 0 && conn->ServerType == 18) InformixSeCheck(conn);
    return result;
  }
  int Close(SqlStruct* conn) const override { return odbc::Close(conn); }
  void Cleanup(SqlStruct* conn) const override { odbc::Cleanup(conn); }
  int Prepare(SqlStruct* conn, const char* sql) const override { return odbc::Command(conn, sql); }
  int Command(SqlStruct* conn, const char* sql) const override { return odbc::Command(conn, sql); }
  int Exec(SqlStruct* conn) const override { return odbc::Exec(conn); }
  int ExecWaiting(SqlStruct* conn, int (*stillWanted)(void*), void* context) const override {
    return odbc::ExecWaiting(conn, stillWanted, context);
  }
  int Results(SqlStruct* conn, SHORT*) const override { return odbc::Results(conn); }
  int FetchRow(SqlStruct* conn) const override { return odbc::FetchRow(conn); }
  int CommandEnd(SqlStruct* conn) const override { return odbc::CommandEnd(conn); }
  int Begin(SqlStruct* conn) const override { return odbc::Begin(conn); }
  int EndTransaction(SqlStruct* conn, int rollback) const override {
    return odbc::Transact(conn, rollback);
  }
  DWORD StartQueryBatch(SqlStruct* conn) const override { return odbc::Begin(conn) == 1 ? 1 : 0; }
  int EndQueryBatch(SqlStruct* conn) const override { return odbc::EndQueryBatch(conn); }
  int BindColumn(SqlStruct* conn, const ColumnBindRequest& r) const override {
    return odbc::BindColumn(conn, r.column, r.bufferType, r.address, r.length, r.indicator);
  }
  DoubleBind DoubleBinding() const override { return DoubleBind::kColumn; }
  int BindParam(SqlStruct* conn, const ParamBindRequest& r) const override {
    return odbc::BindParam(conn, r.index, r.bufferType, r.sqlType, r.size, 0, r.value, r.indicator,
                           r.bufferLength);
  }
  int BindTimeParam(SqlStruct* conn, const pm::platform::CalendarTime* value, int index,
                    SqlIndicator* indicator) const override {
    return odbc::BindTimeParam(conn, index, value, indicator);
  }
  int RetrieveText(SqlStruct* conn, int column, char** text) const override {
    return text ? odbc::RetrieveText(conn, column, text) : 2;
  }
  int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) const override {
    return odbc::GetRtmVal(conn, column, table, row);
  }
  // A null indicator makes the null value; without a variable the answer
  // is 2.
  int SetFromBoundInt(SqlStruct*, const BoundValueRequest<SHORT>& r) const override {
    return FromBound(r);
  }
  int SetFromBoundLong(SqlStruct*, const BoundValueRequest<LONG>& r) const override {
    return FromBound(r);
  }
  // A double answers 0 with or without a variable.
  int SetFromBoundDouble(SqlStruct*, const BoundValueRequest<double>& r) const override {
    FromBound(r);
    return 0;
  }
  int SetFromBoundChar(SqlStruct*, const BoundValueRequest<char>& r) const override {
    return FromBound(r);
  }
  int SetFromBoundString(SqlStruct*, const BoundTextRequest& r) const override {
    if (!r.text) return 2;
    *r.text = nullptr;
    if (r.indicator != -1 && r.bound && r.size > 0) {
      // The bound buffer holds at most size bytes; never read past it.
      std::size_t n = strnlen(r.bound, static_cast<std::size_t>(r.size));
      if (n > 0) *r.text = HeapTextCopy(r.bound, n);
    }
    return 0;
  }
  int IsConnected(SqlStruct* conn) const override { return odbc::IsConnected(conn); }
  int Cancel(SqlStruct* conn) const override { return odbc::FreeStatement(conn); }
  // Outputs bound input-output are in the caller's buffers; a date-time
  // comes from its position's time-stamp buffer.
  int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG) const override {
    if (flags & kParamTime) {
      odbc::OutputTime(conn->Params[index].Position,
                       static_cast<pm::platform::CalendarTime*>(buffer));
    }
    return 0;
  }
  // The ODBC server type calls procedures by the call escape: its
  // arguments bracketed, its rows bound as soon as it ran, only the valued
  // parameters numbered as markers; its results are dropped with the
  // statement.
  // Server type 14 sends an empty text as a null of length -1.
  int CaresAboutNullValueLength(const SqlStruct* conn) const override {
    return conn->ServerType == 14 ? 1 : 0;
  }
  int NullValueLength(const SqlStruct* conn) const override {
    return conn->ServerType == 14 ? -1 : 0;
  }
  int FlushResults(SqlStruct* conn) const override {
    return conn->ServerType == 19 ? odbc::FreeStatement(conn) : 0;
  }
  int CallExecute(SqlStruct* conn) const override {
    return RunTemplateCall(conn, conn->ServerType == 19);
  }
  int ColumnCount(SqlStruct* conn) const override { return odbc::ColumnCount(conn); }
  int ColumnType(SqlStruct* conn, int column) const override {
    return odbc::ColumnType(conn, column);
  }
  const char* ColumnName(SqlStruct* conn, int column) const override {
    return odbc::ColumnName(conn, column);
  }

 protected:
  SHORT MarkerPosition(const SqlStruct* conn, int index) const override {
    const AppServerParam& p = conn->Params[index];
    if (conn->ServerType != 19) return p.Number;
    SHORT last = 0;
    for (int i = index - 1; i >= 0 && i >= index - 30; --i) {
      if (conn->Params[i].Position != 0) {
        last = conn->Params[i].Position;
        break;
      }
    }
    return (p.Flags & kParamNull) ? 0 : static_cast<SHORT>(last + 1);
  }

 private:
  template <typename T>
  static int FromBound(const BoundValueRequest<T>& r) {
    if (!r.variable) return 2;
    *r.variable = r.indicator == -1 ? r.nullValue : r.bound;
    return 0;
  }
};

}  // namespace

const ServerModule& OdbcServer() {
  static const OdbcServerModule server;
  return server;
}

}  // namespace pm::dbclient
