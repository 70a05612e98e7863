// Query execution: named queries of the repository's catalogue and query
// text run on the active connection into result tables, with keyword
// substitution, column aliases, row callbacks and retrieve functions.
#include "repository/repocore/query_execution.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

#include "repository/dbaccess/dbclient/dbclient.h"
#include "repository/repocore/library_tree.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/log_reports.h"

namespace pm::repocore {
namespace {

TVRRC NoRetrieveFunction(unsigned, unsigned long, CQNRepository*, HRTM* table, QNQueryCallback, int,
                         void*) {
  if (table != nullptr) *table = 0;
  return kTvrFailure;
}

BuiltQueryPartners g_builtPartners;
QueryPartnerHost* g_partners = &g_builtPartners;

// The keyword callback also reports the rows fetched; the connection layer
// calls a progress function of its own shape, so the callback of the
// running retrieval is kept here (executions never overlap; a nested one
// from a row filter restores it).
QNQueryCallback g_progressCallback = nullptr;
// Set when the callback stopped a fetch (the fetch then ends without rows).
bool g_fetchStopped = false;
// The callback hears of the rows every kProgressRows rows (the interval the
// browser asks for), or sooner when kProgressPause has passed since it last
// heard: a callback that pumps the windows for every row of a large result
// makes the read many times slower than the driver's.
constexpr int kProgressRows = 100;
constexpr std::chrono::milliseconds kProgressPause{100};
int g_progressTold = 0;
std::chrono::steady_clock::time_point g_progressToldAt;
// Rows of the blocks fetched before the one coming: the caller hears of the
// whole result's rows, not the block's.
int g_progressBase = 0;
int Progress(int, int, int, int rows) {
  if (g_progressCallback == nullptr) return 1;
  const auto now = std::chrono::steady_clock::now();
  // A new fetch starts its count again.
  if (rows <= 1 || rows < g_progressTold) {
    g_progressTold = 0;
    g_progressToldAt = now;
  }
  if (rows > 1 && rows - g_progressTold < kProgressRows && now - g_progressToldAt < kProgressPause)
    return 1;
  g_progressTold = rows;
  g_progressToldAt = now;
  const int goOn = g_progressCallback(0, nullptr, nullptr, g_progressBase + rows);
  if (goOn == 0) g_fetchStopped = true;
  return goOn;
}

TVRRC ServerLog(unsigned row, unsigned long object, CQNRepository* repository, HRTM* table,
                QNQueryCallback callback, int zero, void* context) {
  return g_partners->serverLogReport(row, object, repository, table, callback, zero, context);
}
TVRRC LogArchive(unsigned row, unsigned long object, CQNRepository* repository, HRTM* table,
                 QNQueryCallback callback, int zero, void* context) {
  return g_partners->logArchiveReport(row, object, repository, table, callback, zero, context);
}
TVRRC LibraryTrees(unsigned row, unsigned long object, CQNRepository* repository, HRTM* table,
                   QNQueryCallback callback, int zero, void* context) {
  return g_partners->libraryTrees(row, object, repository, table, callback, zero, context);
}

void FreeTable(HRTM& table) {
  if (table != 0) rtm_delete(table);
  table = 0;
}

// Set while the next query text must only read (ReadOnlyQuery).
bool g_readOnlyNext = false;
// Set while the next query text that may write runs off the caller's
// thread, cancellable (CancellableQuery).
bool g_cancellableNext = false;

// Past blanks and comments from at; the end when only those follow.
std::size_t SkipBlanks(const std::string& text, std::size_t at) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
      ++at;
    } else if (text.compare(at, 2, "--") == 0) {
      const std::size_t end = text.find('\n', at);
      at = end == std::string::npos ? text.size() : end + 1;
    } else if (text.compare(at, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", at + 2);
      at = end == std::string::npos ? text.size() : end + 2;
    } else {
      break;
    }
  }
  return at;
}

// The end of the first statement: its ";" outside literals, quoted names,
// comments and dollar quotes, or the end of the text.
std::size_t StatementEnd(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\'' || c == '"' || c == '`') {
      const std::size_t end = text.find(c, at + 1);
      // A doubled delimiter is one character of the text: the scan goes on.
      at = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '[') {
      const std::size_t end = text.find(']', at + 1);
      at = end == std::string::npos ? text.size() : end + 1;
    } else if (text.compare(at, 2, "--") == 0 || text.compare(at, 2, "/*") == 0) {
      at = SkipBlanks(text, at);
    } else if (c == '$') {
      // $tag$ ... $tag$ (the tag may be empty).
      std::size_t close = at + 1;
      while (close < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[close])) != 0 || text[close] == '_'))
        ++close;
      if (close < text.size() && text[close] == '$') {
        const std::string tag = text.substr(at, close - at + 1);
        const std::size_t end = text.find(tag, close + 1);
        at = end == std::string::npos ? text.size() : end + tag.size();
      } else {
        at = close;
      }
    } else if (c == ';') {
      return at;
    } else {
      ++at;
    }
  }
  return at;
}

}  // namespace

std::string WithoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    std::size_t next = at + 1;
    if (text.compare(at, 2, "--") == 0) {
      const std::size_t end = text.find('\n', at);
      out += end == std::string::npos ? " " : "\n";
      at = end == std::string::npos ? text.size() : end + 1;
      continue;
    }
    if (text.compare(at, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", at + 2);
      out += ' ';
      at = end == std::string::npos ? text.size() : end + 2;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      const std::size_t end = text.find(c, at + 1);
      next = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '[') {
      const std::size_t end = text.find(']', at + 1);
      next = end == std::string::npos ? text.size() : end + 1;
    } else if (c == '$') {
      std::size_t close = at + 1;
      while (close < text.size() &&
             (std::isalnum(static_cast<unsigned char>(text[close])) != 0 || text[close] == '_'))
        ++close;
      if (close < text.size() && text[close] == '$') {
        const std::string tag = text.substr(at, close - at + 1);
        const std::size_t end = text.find(tag, close + 1);
        next = end == std::string::npos ? text.size() : end + tag.size();
      } else {
        next = close;
      }
    }
    out.append(text, at, next - at);
    at = next;
  }
  return out;
}

namespace {

// A dollar-quote tag of the given stem that the text does not hold.
std::string FreeTag(const std::string& text, const char* stem) {
  for (unsigned n = 0;; ++n) {
    const std::string tag = "$" + std::string(stem) + std::to_string(n) + "$";
    if (text.find(tag) == std::string::npos) return tag;
  }
}

// The cursor a read-only text runs in on PostgreSQL.
constexpr char kReadingCursor[] = "qn_reading";
// The rows a read-only text's cursor hands over at a time: the driver holds
// one block, not the whole result, and the caller may stop between blocks.
constexpr int kReadingBlockRows = 5000;

// On PostgreSQL a read-only text runs as the query of a cursor the server
// opens for it: the server parses the text itself and opens a cursor only
// for one statement that returns rows, so no second statement (a COMMIT
// that would end the read-only transaction, then a write) ever runs,
// whatever quoting the text uses. The block refuses to open it unless its
// transaction is read-only. The text travels as one dollar-quoted literal
// whose tag it does not hold.
std::string ReadingCursorBlock(const std::string& text) {
  const std::string inner = FreeTag(text, "pmq");
  const std::string body = "DECLARE c refcursor := '" + std::string(kReadingCursor) +
                           "'; BEGIN IF current_setting('transaction_read_only') <> 'on' THEN "
                           "RAISE EXCEPTION 'the transaction is not read-only'; END IF; "
                           "OPEN c FOR EXECUTE " +
                           inner + text + inner + "; END";
  const std::string outer = FreeTag(body, "pmd");
  return "DO " + outer + body + outer;
}

// The longest a read-only text may run (ReadOnlyQueryTimeout).
std::chrono::milliseconds g_readOnlyTimeout = kReadOnlyQueryTimeout;

// Before a read-only text: the session's next transactions are read-only
// and their statements end at the timeout, and the advisory locks the
// session holds (its liveness token among them) are noted in a session
// setting that the text cannot change for good (a change made in the
// read-only transaction goes with its rollback).
std::string ReadOnlyBefore() {
  return "DO $qnro$ BEGIN PERFORM set_config('qn.advisory_held', COALESCE((SELECT "
         "string_agg(l.classid || ':' || l.objid || ':' || l.objsubid || ':' || l.mode, ',') "
         "FROM pg_catalog.pg_locks l WHERE l.pid = pg_catalog.pg_backend_pid() "
         "AND l.locktype = 'advisory'), ''), false); "
         "PERFORM set_config('statement_timeout', '" +
         std::to_string(g_readOnlyTimeout.count()) +
         "', false); "
         "SET default_transaction_read_only = on; END $qnro$";
}

// After it: the session's defaults as the login's settings give them, and
// no session-level advisory lock the text took (one could keep a gone
// session's token looking alive) is left, however often the text took it:
// each is unlocked until it is no longer held (or an unlock fails).
constexpr char kReadOnlyAfter[] =
    "DO $qnro$ DECLARE r RECORD; kept TEXT := ',' || COALESCE(current_setting("
    "'qn.advisory_held', true), '') || ','; a INTEGER; b INTEGER; k BIGINT; freed BOOLEAN; "
    "BEGIN RESET default_transaction_read_only; RESET statement_timeout; "
    "FOR r IN SELECT DISTINCT l.classid, l.objid, l.objsubid, l.mode FROM pg_catalog.pg_locks l "
    "WHERE l.pid = pg_catalog.pg_backend_pid() AND l.locktype = 'advisory' AND l.granted "
    "AND position(',' || l.classid || ':' || l.objid || ':' || l.objsubid || ':' || l.mode || ',' "
    "IN kept) = 0 LOOP "
    "k := (CAST(r.classid AS BIGINT) << 32) | CAST(r.objid AS BIGINT); "
    "a := CAST(CASE WHEN CAST(r.classid AS BIGINT) >= 2147483648 THEN CAST(r.classid AS BIGINT) "
    "- 4294967296 ELSE CAST(r.classid AS BIGINT) END AS INTEGER); "
    "b := CAST(CASE WHEN CAST(r.objid AS BIGINT) >= 2147483648 THEN CAST(r.objid AS BIGINT) "
    "- 4294967296 ELSE CAST(r.objid AS BIGINT) END AS INTEGER); "
    "freed := true; "
    "WHILE freed AND EXISTS (SELECT 1 FROM pg_catalog.pg_locks l WHERE l.pid = "
    "pg_catalog.pg_backend_pid() AND l.locktype = 'advisory' AND l.granted AND l.classid = "
    "r.classid AND l.objid = r.objid AND l.objsubid = r.objsubid AND l.mode = r.mode) LOOP "
    "IF r.objsubid = 1 AND r.mode = 'ExclusiveLock' THEN freed := "
    "pg_catalog.pg_advisory_unlock(k); "
    "ELSIF r.objsubid = 1 THEN freed := pg_catalog.pg_advisory_unlock_shared(k); "
    "ELSIF r.mode = 'ExclusiveLock' THEN freed := pg_catalog.pg_advisory_unlock(a, b); "
    "ELSE freed := pg_catalog.pg_advisory_unlock_shared(a, b); END IF; "
    "END LOOP; END LOOP; END $qnro$";

// Puts the session back after a read-only text, in a transaction of its own.
void ResetReadOnlyDefault(CQNServerProc* server) {
  server->ExecuteCommand(kReadOnlyAfter, 0, 0);
  server->FlushResults();
  server->Commit();
}

// A read-only text's statements run on a thread of their own while the
// caller's callback is asked on (a window paints and takes its Cancel):
// the answer 0, or the deadline, cancels the running statement.
struct Waiting {
  QNQueryCallback callback = nullptr;
  std::chrono::steady_clock::time_point start, deadline;
  bool cancelled = false;  // by the caller
  bool timedOut = false;   // at the deadline
};

int StillWanted(void* context) {
  auto* w = static_cast<Waiting*>(context);
  // A progress call without a row count: the caller pumps its windows and
  // answers whether to go on (asked on after a cancel, so that they paint
  // while the server ends the statement).
  const bool goOn = w->callback == nullptr || w->callback(0, nullptr, nullptr, -1) != 0;
  if (w->cancelled || w->timedOut) return 0;
  if (!goOn) {
    w->cancelled = true;
    return 0;
  }
  if (std::chrono::steady_clock::now() >= w->deadline) {
    w->timedOut = true;
    return 0;
  }
  return 1;
}

TVRRC RunWaiting(CQNServerProc* server, const std::string& sql, Waiting& waiting) {
  if (server->GetRecorder() != nullptr) return server->ExecuteCommand(sql.c_str(), 0, 0);
  switch (
      ExecuteAppServerCommandWaiting(server->m_pConnection, sql.c_str(), &StillWanted, &waiting)) {
    case 0:
      return kTvrOk;
    case 2:
      return CQNServerProc::m_nLastServerError != 0 ? kTvrCallFailed : kTvrCommandFailed;
    case 3:
      return kTvrNothingToRun;
    default:
      return kTvrOk;
  }
}

// The server's text of an error without its level word ("ERROR:") and the
// driver's closing remark.
std::string PlainServerText(std::string text) {
  for (const char* remark : {";\nError while executing the query", "\nError while executing"}) {
    const std::size_t at = text.find(remark);
    if (at != std::string::npos) text.erase(at);
  }
  for (const char* level : {"ERROR:", "FATAL:"}) {
    if (text.compare(0, std::strlen(level), level) == 0) text.erase(0, std::strlen(level));
  }
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  const std::size_t last = text.find_last_not_of(" \t\r\n.;");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Whether the server refused the text because it may only read: a write in
// the read-only transaction (PostgreSQL's state 25006, also for a WITH that
// changes data), a statement that is no query a cursor can read (42P11), or
// a write in SQLite's query-only mode (its code 8, SQLITE_READONLY).
bool RefusedForReading(const HeldServerErrors& held, bool sqlite) {
  const std::string& state = held.FirstState();
  if (sqlite) return held.FirstNumber() == 8;
  return state == "25006" || state == "42P11";
}

// The one message of a read-only text that came back without rows, in the
// program's words; logged for the caller to show.
void LogReadOnlyFailure(const HeldServerErrors& held, const Waiting& waiting, bool sqlite,
                        bool readOnly = true) {
  const auto seconds = static_cast<unsigned long>(
      std::chrono::duration_cast<std::chrono::seconds>(g_readOnlyTimeout).count());
  // The server's own end of a statement (PostgreSQL 57014) is the timeout
  // once the text has run that long, else a cancel from outside.
  const bool serverEnded = !sqlite && held.FirstState() == "57014";
  const bool late = std::chrono::steady_clock::now() - waiting.start >= g_readOnlyTimeout;
  CMessage* message;
  if (waiting.cancelled || (serverEnded && !late && !waiting.timedOut)) {
    message = new CMessage(kIdsQueryCancelled, kTvrQueryFailed, kSeverityWarning);
  } else if (waiting.timedOut || serverEnded) {
    message = new CMessage(kIdsQueryTimedOut, kTvrQueryFailed, kSeverityWarning, seconds);
  } else if (readOnly && RefusedForReading(held, sqlite)) {
    message = new CMessage(kIdsQueryReadOnlyRefused, kTvrQueryFailed, kSeverityError);
  } else {
    message = new CMessage(kIdsQueryNotCompleted, kTvrQueryFailed, kSeverityError,
                           PlainServerText(held.First()).c_str());
  }
  message->Log();
}

}  // namespace

std::chrono::milliseconds ReadOnlyQueryTimeout() { return g_readOnlyTimeout; }
std::chrono::milliseconds SetReadOnlyQueryTimeout(std::chrono::milliseconds timeout) {
  const std::chrono::milliseconds was = g_readOnlyTimeout;
  g_readOnlyTimeout = timeout.count() > 0 ? timeout : kReadOnlyQueryTimeout;
  return was;
}

ReadOnlyQuery::ReadOnlyQuery() : outer_(g_readOnlyNext) { g_readOnlyNext = true; }
ReadOnlyQuery::~ReadOnlyQuery() { g_readOnlyNext = outer_; }
CancellableQuery::CancellableQuery() : outer_(g_cancellableNext) { g_cancellableNext = true; }
CancellableQuery::~CancellableQuery() { g_cancellableNext = outer_; }

bool IsSingleReadingStatement(const std::string& text) {
  std::size_t at = SkipBlanks(text, 0);
  while (at < text.size() && text[at] == '(') at = SkipBlanks(text, at + 1);
  std::size_t end = at;
  while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])) != 0) ++end;
  std::string word = text.substr(at, end - at);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kReading[] = {"SELECT", "WITH", "VALUES", "TABLE", "EXPLAIN", "SHOW"};
  bool reading = false;
  for (const char* k : kReading) reading = reading || word == k;
  if (!reading) return false;
  // Nothing but blanks, comments and semicolons after the statement's end.
  std::size_t rest = StatementEnd(text);
  while (rest < text.size()) {
    rest = SkipBlanks(text, rest);
    if (rest < text.size() && text[rest] != ';') return false;
    if (rest < text.size()) ++rest;
  }
  return true;
}

TVRRC BuiltQueryPartners::connectForQuery(CQNRepository* repository) {
  return repository->ConnectForQuery();
}

TVRRC BuiltQueryPartners::loadSystemTables(CQNRepository* repository) {
  return repository->LoadSystemTables(0, 0);
}

TVRRC BuiltQueryPartners::serverLogReport(unsigned row, unsigned long object,
                                          CQNRepository* repository, HRTM* table,
                                          QNQueryCallback callback, int zero, void* context) {
  return pm::repomodels::RetrieveTraceLog(row, object, repository, table, callback, zero, context);
}

TVRRC BuiltQueryPartners::logArchiveReport(unsigned row, unsigned long object,
                                           CQNRepository* repository, HRTM* table,
                                           QNQueryCallback callback, int zero, void* context) {
  return pm::repomodels::RetrieveTraceArchive(row, object, repository, table, callback, zero,
                                              context);
}

// The library trees of the query asked for, else of the row's server query
// ("Repository Map To Diagrams").
TVRRC BuiltQueryPartners::libraryTrees(unsigned row, unsigned long, CQNRepository* repository,
                                       HRTM* table, QNQueryCallback, int, void*) {
  if (row >= CQNObject::m_nRetrieveFunctionCount) {
    LibraryTreesRequestQuery(nullptr);
    return NoRetrieveFunction(0, 0, nullptr, table, nullptr, 0, nullptr);
  }
  const std::string query =
      LibraryTreesTakeQuery(CQNObject::m_RetrieveFunctionTable[row].serverQuery);
  return LibraryTreesBuild(query.c_str(), repository, table);
}

unsigned short BuiltQueryPartners::macroRelationshipId(CQNRepository* repository,
                                                       const char* name) {
  return repository->GetMacroRelationshipId(name);
}

CQNObject* BuiltQueryPartners::userObject(CQNUser* user) { return user; }

void SetQueryPartnerHost(QueryPartnerHost* host) { g_partners = host ? host : &g_builtPartners; }
QueryPartnerHost& CurrentQueryPartnerHost() { return *g_partners; }

void ResetQueryState() {
  SetQueryPartnerHost(nullptr);
  CQNObject::m_QueryServer = nullptr;
  CQueryFile::SetAppInstance(nullptr);
  g_progressCallback = nullptr;
  g_readOnlyTimeout = kReadOnlyQueryTimeout;
}

}  // namespace pm::repocore

using namespace pm::repocore;

const CQNObject::RETRIEVE_FUNCTION CQNObject::m_RetrieveFunctionTable[] = {
    {"Log Entries Chronological", "Repository Get Trace",
     "List Quillon Server-Log entries in chronological order", "Quillon Log Reports", &ServerLog},
    {"Log Entries By User", "Repository Get Trace By User",
     "List Quillon Server-Log entries by user", "Quillon Log Reports", &ServerLog},
    {"Log Entries By Object", "Repository Get Trace By Object",
     "List Quillon Server-Log entries by object", "Quillon Log Reports", &ServerLog},
    {"Archive Entries Chronological", "",
     "List contents of current Tevro log archive file in chronological order",
     "Quillon Log Reports", &LogArchive},
    {"Archive Entries By User", "",
     "List contents of current Tevro log archive file organized by user", "Quillon Log Reports",
     &LogArchive},
    {"Archive Entries By Object", "",
     "List contents of current Tevro log archive file in organized by object",
     "Quillon Log Reports", &LogArchive},
    {"Library Trees", "Repository Map To Diagrams",
     "List UJM diagrams depth-first within libraries", "##internal", &LibraryTrees},
};
const unsigned short CQNObject::m_nRetrieveFunctionCount =
    static_cast<unsigned short>(sizeof m_RetrieveFunctionTable / sizeof m_RetrieveFunctionTable[0]);

TVRRC CQNObject::ServerExecuteQuery(const char* name, const char* text, HRTM* resultTable,
                                    DWORD rowHint, unsigned long object, CQNRepository* repository,
                                    QNQueryCallback callback, CKWAbstractQueryCallback* filter,
                                    void* filterContext, DWORD expectedParts) {
  if (resultTable != nullptr) *resultTable = 0;
  const char* label = name != nullptr ? name : "";
  CQNRepository* rep = repository != nullptr ? repository : m_pCurrentRepository;
  if (rep == nullptr) {
    ReportString(kIdsQueryWithoutRepository, kTvrFailure, kSeverityError, label);
    return kTvrFailure;
  }
  if (repository != nullptr && m_pCurrentRepository != nullptr &&
      repository != m_pCurrentRepository) {
    const TVRRC rc = g_partners->connectForQuery(repository);
    if (rc != 0) return rc;
  }
  HRTM table = 0;
  std::string source;
  if (text != nullptr) {
    source = text;
  } else {
    if (rep->GetQueryList() == 0) {
      const TVRRC rc = g_partners->loadSystemTables(rep);
      if (rc != 0) return rc;
    }
    const HRTM catalogue = rep->GetQueryList();
    const int nameColumn = catalogue != 0 ? rtm_col_index(catalogue, "Name") : -1;
    const int textColumn = catalogue != 0 ? rtm_col_index(catalogue, "Text") : -1;
    const HRTMROW row = nameColumn >= 0 && textColumn >= 0
                            ? rtm_find_row(catalogue, nameColumn, RtmValue::Text(label))
                            : 0;
    if (row == 0) {
      ReportString(kIdsUnknownQuery, kTvrQueryFailed, kSeverityError, label);
      return kTvrQueryFailed;
    }
    if (rtm_is_null(textColumn, row)) {
      for (unsigned short i = 0; i < m_nRetrieveFunctionCount; ++i) {
        if (std::strcmp(m_RetrieveFunctionTable[i].name, label) != 0) continue;
        const TVRRC rc =
            m_RetrieveFunctionTable[i].function(i, object, rep, &table, callback, 0, filterContext);
        if (rc != 0 || resultTable == nullptr) {
          FreeTable(table);
          return rc;
        }
        *resultTable = ConsolidateQuery(table);
        return 0;
      }
      ReportString(kIdsUnknownQuery, kTvrQueryFailed, kSeverityError, label);
      return kTvrQueryFailed;
    }
    const char* stored = rtm_row_val(textColumn, row).AsText();
    source = stored != nullptr ? stored : "";
  }
  std::string sql;
  std::vector<std::string> aliases;
  TVRRC rc = SubstituteKeywords(label, source, object, rep, callback, sql, aliases);
  if (rc != 0) return rc;
  m_QueryServer = rep->GetQueryServer();
  rc = ServerExecuteQueryText(sql.c_str(), name, &table, rowHint, callback, filter, filterContext,
                              expectedParts);
  if (rc != 0 || resultTable == nullptr) {
    FreeTable(table);
    return rc;
  }
  if (table != 0) {
    const int columns = rtm_get_ncols(table);
    for (const std::string& alias : aliases) {
      std::size_t digits = 0;
      while (digits < alias.size() && alias[digits] >= '0' && alias[digits] <= '9') ++digits;
      const int column = static_cast<short>(std::atoi(alias.c_str()));
      if (column >= 0 && column < columns) {
        rtm_col_rename(table, column, alias.substr(digits).c_str());
      }
    }
  }
  *resultTable = ConsolidateQuery(table);
  return 0;
}

TVRRC CQNObject::ServerExecuteIntegerQuery(const char* name, const char* text, LONG* value,
                                           unsigned long object, CQNRepository* repository,
                                           QNQueryCallback callback) {
  if (value != nullptr) *value = 0;
  HRTM table = 0;
  TVRRC rc =
      ServerExecuteQuery(name, text, &table, 1, object, repository, callback, nullptr, nullptr, 0);
  if (rc == 0 && table != 0 && rtm_get_nrows(table) > 0) {
    const int type = rtm_col_type(table, 0);
    if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
      if (value != nullptr) *value = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
    } else {
      ReportString(kIdsIntegerQueryNotNumeric, kTvrFailure, kSeverityError);
      rc = kTvrFailure;
    }
  }
  FreeTable(table);
  return rc;
}

TVRRC CQNObject::ServerExecuteStringQuery(const char* name, const char* text, CString* value,
                                          unsigned long object, CQNRepository* repository,
                                          QNQueryCallback callback) {
  if (value != nullptr) value->clear();
  HRTM table = 0;
  const TVRRC rc =
      ServerExecuteQuery(name, text, &table, 1, object, repository, callback, nullptr, nullptr, 0);
  if (rc == 0 && table != 0 && rtm_get_nrows(table) > 0 && value != nullptr) {
    const HRTMROW row = rtm_nth_row(table, 0);
    // A first column that is no text gives the empty text.
    if (rtm_col_type(table, 0) == RTM_COL_STRING && !rtm_is_null(0, row)) {
      const char* s = rtm_row_val(0, row).AsText();
      *value = s != nullptr ? s : "";
    }
  }
  FreeTable(table);
  return rc;
}

TVRRC CQNObject::ServerExecuteQueryText(const char* text, const char* name, HRTM* resultTable,
                                        DWORD rowHint, QNQueryCallback callback,
                                        CKWAbstractQueryCallback* filter, void* filterContext,
                                        DWORD expectedParts) {
  CQNTimer timer(1, 10);
  CQNRepository* repository = m_pCurrentRepository;
  if (resultTable != nullptr) *resultTable = 0;
  CQNServerProc* server = GetServerProc();
  // Nothing is asked of a lost connection.
  if (server == nullptr || resultTable == nullptr || pm::repocore::ConnectionLost()) {
    m_QueryServer = nullptr;
    return kTvrQueryFailed;
  }
  std::vector<std::string> columnNames(30);
  std::vector<LONG> statistics(4, 0);
  const SHORT kind = server->GetDbmsType();
  const bool informix = kind == 179;
  const std::string sql = informix && name != nullptr && name[0] != '\0'
                              ? RewriteSelectList(text != nullptr ? text : "", columnNames)
                              : std::string(text != nullptr ? text : "");
  server->ResetColmCount();
  CQNServerProc::m_nLastServerError = 0;
  // A text that may only read: refused unless it reads, and run so that
  // the server refuses a write too. Queries run inside it are not bound.
  const bool readOnly = g_readOnlyNext;
  g_readOnlyNext = false;
  struct Restore {
    bool value;
    ~Restore() { g_readOnlyNext = value; }
  } restore{readOnly};
  // A text that may write and runs cancellable, off this thread.
  const bool cancellable = !readOnly && g_cancellableNext;
  struct RestoreCancellable {
    bool value;
    ~RestoreCancellable() { g_cancellableNext = value; }
  } restoreCancellable{g_cancellableNext};
  g_cancellableNext = false;
  const bool postgres = kind == kDbmsPostgreSql, sqlite = kind == kDbmsSqlite;
  // Its messages are held, not shown: the one message of the program that
  // says why it came back without rows is logged, and the caller shows it
  // (one box for the user).
  std::optional<HeldServerErrors> held;
  if (readOnly || cancellable) held.emplace(false);
  if (readOnly && (!IsSingleReadingStatement(sql) || (postgres && server->m_bInTransaction != 0))) {
    (new CMessage(kIdsQueryReadOnlyRefused, kTvrQueryFailed, kSeverityError))->Log();
    m_QueryServer = nullptr;
    return kTvrQueryFailed;
  }
  bool readOnlyBracket = false;
  Waiting waiting;
  waiting.callback = callback;
  waiting.start = std::chrono::steady_clock::now();
  // PostgreSQL ends the statement at the timeout itself; the deadline here
  // is for a server that does not answer, and SQLite's only one.
  waiting.deadline = cancellable
                         ? std::chrono::steady_clock::time_point::max()
                         : waiting.start + g_readOnlyTimeout +
                               (postgres ? std::chrono::seconds(5) : std::chrono::seconds(0));
  // SQLite's driver takes a ";" in a comment for a second statement: the
  // comments go (each leaves a blank), literals and quoted names stay.
  std::string run = sqlite ? WithoutComments(sql) : sql;
  if (readOnly && (postgres || sqlite)) {
    TVRRC set;
    if (postgres) {
      // The text becomes the cursor's query; its rows are fetched in the
      // same read-only transaction, which the cursor lives in (a fetch
      // after the transaction ended finds no cursor). The transaction is
      // read-only from its start: the driver may run each statement in a
      // savepoint of its own, whose end would undo a SET TRANSACTION, so the
      // session's default is set (and committed) before it begins and put
      // back after (the reads the driver's open transaction held end first).
      server->Commit();
      set = server->ExecuteCommand(ReadOnlyBefore().c_str(), 0, 0);
      server->FlushResults();
      server->Commit();
      server->StartTransaction();
      // The cursor's opening plans the text (and may evaluate it in part).
      if (set == 0) set = RunWaiting(server, ReadingCursorBlock(sql), waiting);
      run = "FETCH FORWARD " + std::to_string(kReadingBlockRows) + " FROM " + kReadingCursor;
    } else {
      set = server->ExecuteCommand("PRAGMA query_only = 1", 0, 0);
    }
    server->FlushResults();
    readOnlyBracket = true;
    if (set != 0) {
      if (postgres) {
        server->Rollback();
        ResetReadOnlyDefault(server);
      }
      LogReadOnlyFailure(*held, waiting, sqlite);
      server->ResetColmCount();
      m_QueryServer = nullptr;
      return kTvrQueryFailed;
    }
  }
  bool began = false;
  if (informix && server->m_bInTransaction == 0) {
    server->m_bInTransaction = 1;
    AppServerBeginTransaction(server->m_pConnection);
    AppServerSetReadIsolation(server->m_pConnection);
    began = true;
  }
  g_fetchStopped = false;
  // On PostgreSQL a read-only text's rows come from its cursor a block at a
  // time, each block appended to the result, until a block comes short.
  const bool inBlocks = readOnlyBracket && postgres;
  const int outerBase = g_progressBase;
  g_progressBase = 0;
  TVRRC rc = 0;
  for (;;) {
    HRTM block = 0;
    // The fetch counts each block's rows and bytes afresh.
    const LONG rowsBefore = statistics[0], bytesBefore = statistics[1];
    statistics[0] = statistics[1] = 0;
    rc = readOnlyBracket || cancellable ? RunWaiting(server, run, waiting)
                                        : server->ExecuteCommand(run.c_str(), 1, 0);
    statistics[2] = static_cast<LONG>(timer.GetInterval());
    if (rc != 0) {
      rc = kTvrQueryFailed;
      break;
    }
    const AppServerInfo* type = server->GetDbmsSql();
    const bool firstPassOnly = kind == 174 || (type != nullptr && type->Module == 19);
    const QNQueryCallback outer = g_progressCallback;
    for (;;) {
      rc = server->GetResults();
      if (rc == kTvrNoMore) {
        rc = 0;
        break;
      }
      if (rc == 0) {
        HRTM fetched = 0;
        g_progressCallback = callback;
        rc = server->CallRetrieveRTM(
            &fetched, sql.c_str(), name, rowHint, callback != nullptr ? &Progress : nullptr, filter,
            filterContext, &columnNames, &statistics, static_cast<int>(expectedParts));
        g_progressCallback = outer;
        if (fetched != 0) {
          FreeTable(block);
          block = fetched;
        }
      }
      if (firstPassOnly) {
        server->FlushResults();
        break;
      }
      if (rc != 0 && rc != kTvrNoRows) break;
    }
    statistics[0] += rowsBefore;
    statistics[1] += bytesBefore;
    if (rc != 0 || g_fetchStopped) {
      FreeTable(block);
      // A read that failed or was stopped part way keeps none of its blocks.
      if (g_fetchStopped || inBlocks) FreeTable(*resultTable);
      break;
    }
    const DWORD blockRows = block != 0 ? rtm_get_nrows(block) : 0;
    if (*resultTable == 0) {
      *resultTable = block;
    } else if (block != 0) {
      rtm_append(*resultTable, block);
      FreeTable(block);
    }
    if (!inBlocks || blockRows < static_cast<DWORD>(kReadingBlockRows)) break;
    g_progressBase += static_cast<int>(blockRows);
    // Each block's statement is short: the text's time is the whole read's.
    if (std::chrono::steady_clock::now() - waiting.start >= g_readOnlyTimeout) {
      waiting.timedOut = true;
      rc = kTvrQueryFailed;
      FreeTable(*resultTable);
      break;
    }
    // Between blocks the caller paints and may stop the read.
    if (callback != nullptr && callback(0, nullptr, nullptr, -1) == 0) {
      g_fetchStopped = true;
      FreeTable(*resultTable);
      break;
    }
  }
  g_progressBase = outerBase;
  if (rc == 0 && !g_fetchStopped) {
    statistics[3] = static_cast<LONG>(timer.GetInterval());
    if (repository != nullptr) repository->SaveRetrievalStats(statistics);
  }
  if (began && server->m_bInTransaction != 0) {
    server->m_bInTransaction = 0;
    if (rc == 0) {
      AppServerCommit(server->m_pConnection);
    } else {
      AppServerRollback(server->m_pConnection);
    }
  }
  if (cancellable) {
    server->FlushResults();
    if (rc != 0 && *resultTable == 0) {
      LogReadOnlyFailure(*held, waiting, sqlite, false);
    } else if (*resultTable == 0 && g_fetchStopped) {
      (new CMessage(kIdsQueryCancelled, kTvrQueryFailed, kSeverityWarning))->Log();
    }
  }
  if (readOnlyBracket) {
    // Whatever the text did, nothing of it stays.
    server->FlushResults();
    if (postgres) {
      server->Rollback();
      ResetReadOnlyDefault(server);
    } else {
      server->ExecuteCommand("PRAGMA query_only = 0", 0, 0);
      server->FlushResults();
    }
    if (rc != 0) {
      LogReadOnlyFailure(*held, waiting, sqlite);
    } else if (*resultTable == 0 && g_fetchStopped) {
      // Cancelled while its rows came: said as a cancel while it ran is.
      (new CMessage(kIdsQueryCancelled, kTvrQueryFailed, kSeverityWarning))->Log();
    }
  }
  server->ResetColmCount();
  m_QueryServer = nullptr;
  return rc;
}
