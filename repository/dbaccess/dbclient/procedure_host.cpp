// The procedure host: runs the body of a stored procedure's definition as
// SQL statements on the caller's connection, binding every value as a
// parameter. The definition format is in docs/procedure_host.md.
#include "repository/dbaccess/dbclient/procedure_host.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/liveness_lock.h"
#include "platform/core/trim.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {

using pm::platform::CalendarTime;

struct HostValue {
  bool isNull = true;
  LONG number = 0;
  SHORT number16 = 0;
  BYTE number8 = 0;
  std::string text;  // texts, and long ids as hexadecimal
  CalendarTime time;
};

// The definitions a connection has parsed. An entry is used only while the
// row read at the call still holds the same parameter list and body, so a
// changed definition is parsed (and its statements prepared) afresh.
// Within the caller's transaction a definition is read once: later calls
// in that transaction use the entry while no statement of the connection
// has named the definition table or the search path since (on PostgreSQL
// the family's lock taken by the read is held until the transaction ends).
struct HostDefinitionCache {
  struct Entry {
    std::string paramsText;
    std::string body;
    HostDefinition def;
    unsigned long transaction = 0;  // the serial of the read's transaction
    unsigned long generation = 0;   // the connection's definition generation after it
  };
  std::map<std::string, Entry> byName;
};

struct ProcedureHostCall {
  bool resultPending = false;  // a final SELECT is on the statement
  // The connection's login, read once per call (every ":$login" of the
  // body stands for it).
  bool loginRead = false;
  std::string login;
  std::vector<HostDefinition::Param> params;
  std::vector<HostValue> values;  // one per parameter
};

namespace {

constexpr LONG kHostError = 50099;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A refusal reaches the error callback with its own number and the reason
// alone, so that the caller can show it as the repository's answer.
int HostRefuse(SqlStruct* conn, const std::string& reason) {
  const std::string text = reason.empty() ? "Refused" : reason;
  if (conn->ErrorProc) {
    CallErrorProc(conn->ErrorProc, conn, text.c_str(), kHostRefused, nullptr);
  } else {
    ShowErrorBox(text.c_str());
  }
  return 2;
}

int HostFail(SqlStruct* conn, const std::string& text) {
  if (conn->ErrorProc) {
    CallErrorProc(conn->ErrorProc, conn, text.c_str(), kHostError, nullptr);
  } else {
    ShowErrorBox(text.c_str());
  }
  return 2;
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

}  // namespace

bool ParseHostDefinition(const std::string& paramsText, const std::string& body,
                         HostDefinition* out, std::string* why) {
  *out = HostDefinition();
  std::size_t at = 0;
  while (at <= paramsText.size()) {
    std::size_t end = paramsText.find('\n', at);
    std::string line = pm::platform::Trim(
        paramsText.substr(at, end == std::string::npos ? end : end - at), pm::platform::kLineSpace);
    at = end == std::string::npos ? paramsText.size() + 1 : end + 1;
    if (line.empty()) continue;
    std::vector<std::string> words;
    std::size_t w = 0;
    while (w < line.size()) {
      while (w < line.size() && std::isspace(static_cast<unsigned char>(line[w]))) ++w;
      std::size_t e = w;
      while (e < line.size() && !std::isspace(static_cast<unsigned char>(line[e]))) ++e;
      if (e > w) words.push_back(line.substr(w, e - w));
      w = e;
    }
    if (words.size() < 2 || words.size() > 3) {
      *why = "bad parameter line '" + line + "'";
      return false;
    }
    HostDefinition::Param p;
    p.name = Lower(words[0]);
    if (!IsPlainIdentifier(p.name.c_str()) || p.name[0] == '$') {
      *why = "bad parameter name '" + words[0] + "'";
      return false;
    }
    for (const auto& q : out->params) {
      if (q.name == p.name) {
        *why = "parameter '" + p.name + "' declared twice";
        return false;
      }
    }
    std::string kind = Lower(words[1]);
    if (kind == "int1")
      p.kind = HostKind::kInt1;
    else if (kind == "int2")
      p.kind = HostKind::kInt2;
    else if (kind == "int4")
      p.kind = HostKind::kInt4;
    else if (kind == "text")
      p.kind = HostKind::kText;
    else if (kind == "datetime")
      p.kind = HostKind::kDateTime;
    else if (kind == "longid")
      p.kind = HostKind::kLongId;
    else {
      *why = "unknown parameter kind '" + words[1] + "'";
      return false;
    }
    std::string dir = words.size() == 3 ? Lower(words[2]) : "in";
    if (dir == "in")
      p.output = false;
    else if (dir == "out")
      p.output = true;
    else {
      *why = "unknown direction '" + words[2] + "'";
      return false;
    }
    out->params.push_back(p);
    if (out->params.size() > static_cast<std::size_t>(kParamSlots)) {
      *why = "too many parameters";
      return false;
    }
  }
  // Statements end at ";" outside quotes and comments.
  std::string current;
  char quote = 0;
  for (std::size_t i = 0; i < body.size(); ++i) {
    char c = body[i];
    if (quote) {
      current += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      current += c;
      continue;
    }
    if (c == '-' && i + 1 < body.size() && body[i + 1] == '-') {
      while (i < body.size() && body[i] != '\n') ++i;
      current += ' ';
      continue;
    }
    if (c == ';') {
      std::string t = pm::platform::Trim(current, pm::platform::kLineSpace);
      if (!t.empty()) out->statements.push_back(t);
      current.clear();
      continue;
    }
    current += c;
  }
  if (quote) {
    *why = "unterminated quoted text in the body";
    return false;
  }
  std::string t = pm::platform::Trim(current, pm::platform::kLineSpace);
  if (!t.empty()) out->statements.push_back(t);
  if (out->statements.empty()) {
    *why = "empty body";
    return false;
  }
  // Every statement is prepared once now: placeholders must name
  // parameters or built-in values, INTO targets must be parameters.
  out->prepared.resize(out->statements.size());
  for (std::size_t i = 0; i < out->statements.size(); ++i) {
    if (!PrepareHostStatement(out->statements[i], *out, &out->prepared[i], why)) return false;
  }
  return true;
}

bool PrepareHostStatement(const std::string& text, const HostDefinition& def, HostStatement* out,
                          std::string* why) {
  *out = HostStatement();
  auto find = [&](const std::string& name) -> int {
    if (name == "$login") return kHostLogin;
    if (name == "$token") return kHostToken;
    for (std::size_t i = 0; i < def.params.size(); ++i)
      if (def.params[i].name == name) return static_cast<int>(i);
    return kHostUnknown;
  };
  std::string lowered = Lower(text);
  if (lowered.rfind("host schema", 0) == 0) {
    // HOST SCHEMA :parameter: the schema of that name (a plain name).
    const std::string rest = pm::platform::Trim(text.substr(11), pm::platform::kLineSpace);
    const int index = rest.size() > 1 && rest[0] == ':' ? find(Lower(rest.substr(1))) : -1;
    if (index < 0) {
      *why = "HOST SCHEMA takes one parameter";
      return false;
    }
    out->schemaParam = index;
    return true;
  }
  if (lowered.rfind("host sweep", 0) == 0) {
    out->sweep = true;
    std::string rest = text.substr(10);
    std::size_t w = 0;
    std::vector<std::string> words;
    while (w < rest.size()) {
      while (w < rest.size() && std::isspace(static_cast<unsigned char>(rest[w]))) ++w;
      std::size_t e = w;
      while (e < rest.size() && !std::isspace(static_cast<unsigned char>(rest[e]))) ++e;
      if (e > w) words.push_back(rest.substr(w, e - w));
      w = e;
    }
    // A trailing "FOR column :parameter" (after the locks table) sweeps only
    // the sessions holding a lock whose column has the parameter's value.
    if (words.size() == 8 && Lower(words[5]) == "for" && words[7].size() > 1 &&
        words[7][0] == ':') {
      const int index = find(Lower(words[7].substr(1)));
      if (index < 0) {
        *why = "HOST SWEEP FOR '" + words[7] + "' is not a parameter";
        return false;
      }
      out->sweepForParam = index;
      out->sweepForColumn = words[6];
      words.resize(5);
      if (!IsPlainIdentifier(out->sweepForColumn.c_str())) {
        *why = "HOST SWEEP name '" + out->sweepForColumn + "' is not a plain identifier";
        return false;
      }
    }
    if (words.size() != 3 && words.size() != 5) {
      *why =
          "HOST SWEEP takes a sessions table, its token and end columns, optionally a "
          "locks table and its token column, and optionally FOR, a lock column and a "
          "parameter";
      return false;
    }
    for (const std::string& word : words) {
      if (!IsPlainIdentifier(word.c_str())) {
        *why = "HOST SWEEP name '" + word + "' is not a plain identifier";
        return false;
      }
    }
    out->sweepNames = words;
    return true;
  }
  // A refusal: the row its SELECT answers is the call's reason. The host
  // reads the reason itself instead of inserting it, since the insert's
  // failure would carry only the table's check, not the reason.
  std::string body = text;
  {
    std::string squeezed;
    for (char c : lowered.substr(0, std::min<std::size_t>(lowered.size(), 80))) {
      if (std::isspace(static_cast<unsigned char>(c))) {
        if (!squeezed.empty() && squeezed.back() != ' ') squeezed += ' ';
      } else {
        squeezed += c;
      }
    }
    static const std::string kRefusal = "insert into qnrefusal (reason) select ";
    static const std::string kRightsRefusal = "insert into qnrightsrefusal (reason) select ";
    const bool rights = squeezed.rfind(kRightsRefusal, 0) == 0;
    if (rights || squeezed.rfind(kRefusal, 0) == 0) {
      const std::size_t select = lowered.find("select");
      body = text.substr(select);
      lowered = lowered.substr(select);
      out->refusal = true;
      out->rightsRefusal = rights;
    }
  }
  // INTO :a, :b of a SELECT.
  std::size_t intoAt = std::string::npos;
  if (lowered.rfind("select", 0) == 0) {
    std::size_t pos = 0;
    while ((pos = lowered.find("into", pos)) != std::string::npos) {
      bool wordStart = pos == 0 || !IsNameChar(lowered[pos - 1]);
      bool wordEnd = pos + 4 >= lowered.size() || !IsNameChar(lowered[pos + 4]);
      std::size_t k = pos + 4;
      while (k < lowered.size() && std::isspace(static_cast<unsigned char>(lowered[k]))) ++k;
      if (wordStart && wordEnd && k < lowered.size() && lowered[k] == ':') {
        intoAt = pos;
        break;
      }
      pos += 4;
    }
  }
  std::string sql = body;
  if (intoAt != std::string::npos) {
    std::size_t k = intoAt + 4;
    for (;;) {
      while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
      if (k >= sql.size() || sql[k] != ':') break;
      std::size_t e = k + 1;
      while (e < sql.size() && IsNameChar(sql[e])) ++e;
      std::string name = Lower(sql.substr(k + 1, e - k - 1));
      int index = find(name);
      if (index < 0) {
        *why = "INTO target ':" + name + "' is not a parameter";
        return false;
      }
      out->into.push_back(index);
      k = e;
      while (k < sql.size() && std::isspace(static_cast<unsigned char>(sql[k]))) ++k;
      if (k < sql.size() && sql[k] == ',') {
        ++k;
        continue;
      }
      break;
    }
    sql = sql.substr(0, intoAt) + " " + sql.substr(k);
  }
  // Placeholders become markers; quoted text, comments and "::" casts stay.
  std::string result;
  char quote = 0;
  for (std::size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (quote) {
      result += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
      result += c;
      continue;
    }
    if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      result += "::";
      ++i;
      continue;
    }
    if (c == ':' && i + 1 < sql.size() && IsNameChar(sql[i + 1]) &&
        !std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
      std::size_t e = i + 1;
      while (e < sql.size() && IsNameChar(sql[e])) ++e;
      std::string name = Lower(sql.substr(i + 1, e - i - 1));
      int index = find(name);
      if (index == kHostUnknown) {
        *why = "placeholder ':" + name + "' names no parameter";
        return false;
      }
      out->markers.push_back(index);
      if (out->markers.size() > static_cast<std::size_t>(kParamSlots)) {
        *why = "too many placeholders in one statement";
        return false;
      }
      result += "?";
      i = e - 1;
      continue;
    }
    result += c;
  }
  out->sql = pm::platform::Trim(result, pm::platform::kLineSpace);
  out->plainSelect = !out->refusal && out->into.empty() && Lower(out->sql).rfind("select", 0) == 0;
  if (out->refusal && !out->into.empty()) {
    *why = "a refusal's SELECT takes no INTO";
    return false;
  }
  return true;
}

namespace {

HostKind KindOfSlot(const AppServerParam& p) {
  if (p.Flags & kParamBinary) return HostKind::kLongId;
  if (IsTextFlags(p.Flags)) return HostKind::kText;
  if (IsTimeFlags(p.Flags)) return HostKind::kDateTime;
  if (p.Flags & kParamInteger) {
    if (p.Length == 1) return HostKind::kInt1;
    if (p.Length == 2) return HostKind::kInt2;
    return HostKind::kInt4;
  }
  return HostKind::kText;
}

bool SameKind(HostKind declared, HostKind given) {
  auto isInt = [](HostKind k) {
    return k == HostKind::kInt1 || k == HostKind::kInt2 || k == HostKind::kInt4;
  };
  if (isInt(declared) && isInt(given)) return true;
  return declared == given;
}

// Reads the definition of the call's procedure from qnProcedure.
// A statement of the host's own, kept prepared on the connection by its
// text; traced and logged as any command.
int KeptCommand(SqlStruct* conn, const std::string& sql) {
  TraceStamp("Before command -- ");
  TraceSql(sql.c_str());
  int result = odbc::CommandKept(conn, sql);
  TraceStamp("After command -- ");
  LogCommand(conn, sql.c_str());
  return result;
}

// "qn_RepositoryCreate" registers a repository in the master: the master
// has no procedure table yet, so the host knows this definition itself
// (and "qn_RepositorySchema", which reads a repository's schema from it,
// and "qn_RepositoryForget", which deletes a repository's row). It
// makes the master table when it is missing (in the schema the call names)
// and the repository's row once; on PostgreSQL also the repository's
// schema.
bool BuiltInDefinition(const std::string& procedure, std::string* paramsText, std::string* body,
                       std::string* family) {
  std::string schema;
  std::string name = procedure;
  const std::size_t dot = procedure.find('.');
  if (dot != std::string::npos) {
    schema = procedure.substr(0, dot);
    name = procedure.substr(dot + 1);
  }
  const std::string lowered = Lower(name);
  if (lowered != "qn_repositorycreate" && lowered != "qn_repositoryschema" &&
      lowered != "qn_repositoryforget")
    return false;
  if (!schema.empty() && !IsPlainIdentifier(schema.c_str())) return false;
  const std::string master = schema.empty() ? "qnMaster" : schema + ".qnMaster";
  if (lowered == "qn_repositoryforget") {
    // The master forgets a deleted repository: its row goes, by the name as
    // a bound value.
    *paramsText = "name text\n";
    *body = "DELETE FROM " + master + " WHERE RepositoryName = CAST(:name AS VARCHAR(128))";
    *family = "qnMaster";
    return true;
  }
  if (lowered == "qn_repositoryschema") {
    // The schema the master's row of a repository names, read by the name
    // as a bound value (null when there is no row).
    *paramsText = "name text\nschema text out\n";
    *body = "SELECT CAST(SchemaName AS VARCHAR(128)) INTO :schema FROM " + master +
            " WHERE RepositoryName = CAST(:name AS VARCHAR(128))";
    *family = "qnMaster";
    return true;
  }
  *paramsText = "name text\nversion int4\ngeneration int4\n";
  *body =
      "HOST SCHEMA :name;\n"
      "CREATE TABLE IF NOT EXISTS " +
      master +
      " (RepositoryName VARCHAR(128) NOT NULL, SchemaName VARCHAR(128), Version INTEGER, "
      "Generation INTEGER, ClientBuild INTEGER);\n"
      "INSERT INTO " +
      master +
      " (RepositoryName, SchemaName, Version, Generation, ClientBuild)"
      " SELECT CAST(:name AS VARCHAR(128)), LOWER(CAST(:name AS VARCHAR(128))),"
      " CAST(:version AS INTEGER), CAST(:generation AS INTEGER), 0"
      " WHERE NOT EXISTS (SELECT 1 FROM " +
      master +
      " WHERE RepositoryName = CAST(:name AS VARCHAR(128)));\n"
      "UPDATE " +
      master +
      " SET Version = CAST(:version AS INTEGER), Generation = CAST(:generation AS INTEGER)"
      " WHERE RepositoryName = CAST(:name AS VARCHAR(128))";
  *family = "qnMaster";
  return true;
}

// Whether the repository of the schema ("" for the search path's) has its
// owner's family lock. A "yes" holds for the connection's life; a "no" for
// its transaction (an Update on another connection may bring the lock).
bool FamilyLockedByOwner(SqlStruct* conn, const std::string& schema) {
  const auto known = conn->HostFamilyLocks.find(schema);
  if (known != conn->HostFamilyLocks.end() &&
      (known->second.first || known->second.second == conn->TransactionSerial))
    return known->second.first;
  const unsigned long generation = conn->DefinitionGeneration;
  const std::string sql = "SELECT CASE WHEN pg_catalog.to_regprocedure(" +
                          std::string(schema.empty() ? "'qnlockfamily(text)'"
                                                     : "pg_catalog.quote_ident('" + schema +
                                                           "') || '.qnlockfamily(text)'") +
                          ") IS NULL THEN 0 ELSE 1 END";
  std::string answer;
  if (serverCommand(conn, sql.c_str(), 0) == 0 && serverExec(conn) == 0 &&
      serverFetchRow(conn) == 0) {
    bool isNull = false;
    if (!odbc::GetCellText(conn, 1, &answer, &isNull) || isNull) answer.clear();
  }
  odbc::FreeStatement(conn);
  conn->DefinitionGeneration = generation;
  const bool owner = answer == "1";
  conn->HostFamilyLocks[schema] = {owner, conn->TransactionSerial};
  return owner;
}

bool ReadDefinition(SqlStruct* conn, const std::string& procedure, std::string* paramsText,
                    std::string* body, std::string* family, bool* found) {
  *found = false;
  std::string schema;
  std::string name = procedure;
  std::size_t dot = procedure.find('.');
  if (dot != std::string::npos) {
    schema = procedure.substr(0, dot);
    name = procedure.substr(dot + 1);
    if (!IsPlainIdentifier(schema.c_str())) return false;
  }
  std::string table = schema.empty() ? "qnProcedure" : schema + ".qnProcedure";
  // On PostgreSQL the same query takes the family's turn, held until the
  // transaction ends: writes of one family are serialised across
  // processes. The repository's owner locks a row of a table no member may
  // touch (qnLockFamily), and only for a caller whose profiles may do the
  // family's writes, never on the read path (it answers 0 and locks
  // nothing); a repository not yet updated to it keeps the advisory key,
  // which any login could hold.
  std::string sql = "SELECT Params, Body, Family";
  if (conn->DbmsKind == 200) {
    if (FamilyLockedByOwner(conn, schema)) {
      sql += ", " + (schema.empty() ? std::string() : schema + ".") + "qnLockFamily(Name)";
    } else {
      sql +=
          ", pg_catalog.pg_advisory_xact_lock(pg_catalog.hashtext(LOWER(COALESCE(Family, Name))))";
    }
  }
  sql += " FROM " + table + " WHERE Name = ?";
  // The read names the definition table but changes nothing: the other
  // definitions read in this transaction stay valid.
  const unsigned long generation = conn->DefinitionGeneration;
  if (KeptCommand(conn, sql) != 0) return false;
  conn->DefinitionGeneration = generation;
  std::string key = name;
  SqlIndicator ind = -3;
  if (serverBindStringParam(conn, key.data(), static_cast<int>(key.size() + 1), 1, &ind) != 0)
    return false;
  if (serverExec(conn) != 0) {
    odbc::ForgetKept(conn, sql);
    return false;
  }
  if (serverFetchRow(conn) == 0) {
    bool isNull = false;
    if (!odbc::GetCellText(conn, 1, paramsText, &isNull)) return false;
    if (!odbc::GetCellText(conn, 2, body, &isNull)) return false;
    if (!odbc::GetCellText(conn, 3, family, &isNull)) return false;
    if (isNull || family->empty()) *family = name;
    *found = true;
  }
  odbc::FreeStatement(conn);
  return true;
}

std::string CurrentLogin(SqlStruct* conn) {
  // Kept once read: on SQLite it never changes while the connection lives,
  // on PostgreSQL until a statement names a role or session authorization.
  if (!conn->HostLogin.empty()) return conn->HostLogin;
  const char* sql = conn->DbmsKind == 200 ? "SELECT CAST(current_user AS VARCHAR(128))"
                                          : "SELECT Login FROM temp.qnConnLogin";
  std::string login;
  // Asked at every call that names the login: kept prepared.
  if (odbc::CommandKept(conn, sql) == 0 && serverExec(conn) == 0 && serverFetchRow(conn) == 0) {
    bool isNull = false;
    odbc::GetCellText(conn, 1, &login, &isNull);
  }
  odbc::FreeStatement(conn);
  conn->HostLogin = login;
  return login;
}

// SQLite liveness: a slot of the companion file "<database>-qnlive"
// locked by this connection, its token in the slot's record.
std::string SqliteFile(SqlStruct* conn) {
  std::string file;
  if (serverCommand(conn, "SELECT file FROM pragma_database_list WHERE name = 'main'", 0) == 0 &&
      serverExec(conn) == 0 && serverFetchRow(conn) == 0) {
    bool isNull = false;
    odbc::GetCellText(conn, 1, &file, &isNull);
  }
  odbc::FreeStatement(conn);
  return file;
}

std::string SqliteTokenOf(int slot, void* data) {
  return "sqlite:" + std::to_string(slot) + ":" + *static_cast<const std::string*>(data);
}

std::string MakeSqliteToken(SqlStruct* conn) {
  std::string file = SqliteFile(conn);
  if (file.empty()) return {};
  std::random_device rd;
  std::string unique = std::to_string(rd()) + std::to_string(rd());
  int slot = 0;
  std::string token;
  int handle =
      pm::platform::TakeLivenessSlot(file + "-qnlive", &SqliteTokenOf, &unique, &slot, &token);
  if (handle < 0) return {};
  conn->HostLockFd = handle;
  return token;
}

// PostgreSQL liveness: the backend's process id and the login it
// authenticated, as pg_stat_activity lists them to every login, and a
// random key the backend holds as a session advisory lock of the class
// 5171, as pg_locks lists it with its holder's process id to every login
// (the repository's qnBackendToken makes the same token). No key or row of
// another login's making keeps a dead backend's session alive, and a later
// backend that reuses the process id holds another key.
constexpr char kPostgresKeySql[] =
    "SELECT pg_catalog.pg_try_advisory_lock(5171, CAST(1 + floor(random() * 2147483646) AS "
    "INTEGER)) WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_locks l WHERE l.pid = "
    "pg_catalog.pg_backend_pid() AND l.locktype = 'advisory' AND l.granted AND l.classid = 5171 "
    "AND l.objsubid = 2 AND l.mode = 'ExclusiveLock')";
constexpr char kPostgresTokenSql[] =
    "SELECT 'pgb:' || CAST(a.pid AS TEXT) || ':' || CAST(a.usesysid AS TEXT) || ':' || "
    "CAST(k.key AS TEXT) FROM pg_catalog.pg_stat_activity a, (SELECT MIN(CAST(l.objid AS BIGINT)) "
    "AS key FROM pg_catalog.pg_locks l WHERE l.pid = pg_catalog.pg_backend_pid() AND l.locktype = "
    "'advisory' AND l.granted AND l.classid = 5171 AND l.objsubid = 2 AND l.mode = "
    "'ExclusiveLock') k WHERE a.pid = pg_catalog.pg_backend_pid() AND k.key IS NOT NULL";

std::string MakePostgresToken(SqlStruct* conn) {
  std::string token;
  // A key taken by another process (a rare clash of random keys) is tried
  // again with another.
  for (int tries = 0; tries < 16 && token.empty(); ++tries) {
    if (serverCommand(conn, kPostgresKeySql, 0) == 0 && serverExec(conn) == 0) {
      while (serverFetchRow(conn) == 0) {
      }
    }
    odbc::FreeStatement(conn);
    if (serverCommand(conn, kPostgresTokenSql, 0) == 0 && serverExec(conn) == 0 &&
        serverFetchRow(conn) == 0) {
      bool isNull = false;
      if (!odbc::GetCellText(conn, 1, &token, &isNull) || isNull) token.clear();
    }
    odbc::FreeStatement(conn);
  }
  return token;
}

const std::string& Token(SqlStruct* conn) {
  if (conn->HostToken.empty()) {
    conn->HostToken = conn->DbmsKind == 200 ? MakePostgresToken(conn) : MakeSqliteToken(conn);
  }
  return conn->HostToken;
}

void BindText(SqlStruct* conn, std::string& text, int position, SqlIndicator* ind) {
  *ind = -3;
  serverBindStringParam(conn, text.data(), static_cast<int>(text.size() + 1), position, ind);
}

// Ends the sessions whose connection is gone and drops their locks.
int Sweep(SqlStruct* conn, ProcedureHostCall* call, const HostStatement& st) {
  const std::vector<std::string>& names = st.sweepNames;
  std::vector<std::string> tokens;
  std::string select = "SELECT " + names[1] + " FROM " + names[0] + " WHERE " + names[2] +
                       " IS NULL AND " + names[1] + " IS NOT NULL";
  LONG forValue = 0;
  SqlIndicator forInd = 0;
  const bool restricted = st.sweepForParam >= 0;
  if (restricted) {
    // The tokens of the locks on the object: their sessions are the only
    // ones that may stand in the way.
    select = "SELECT DISTINCT " + names[4] + " FROM " + names[3] + " WHERE " + st.sweepForColumn +
             " = ? AND " + names[4] + " IS NOT NULL";
    const HostValue& v = call->values[static_cast<std::size_t>(st.sweepForParam)];
    forValue = v.isNull ? 0 : v.number;
  }
  // The sweep runs before every lock: its query is kept prepared.
  int rc = odbc::CommandKept(conn, select);
  if (rc == 0 && restricted) rc = serverBindIntParam(conn, &forValue, 1, &forInd);
  if (rc == 0) rc = serverExec(conn);
  if (rc != 0) {
    odbc::ForgetKept(conn, select);
    return rc;
  }
  while (serverFetchRow(conn) == 0) {
    std::string t;
    bool isNull = false;
    if (odbc::GetCellText(conn, 1, &t, &isNull) && !isNull) tokens.push_back(t);
  }
  odbc::FreeStatement(conn);
  for (std::string& t : tokens) {
    // This connection's own sessions are alive while it runs.
    if (!conn->HostToken.empty() && t == conn->HostToken) continue;
    if (AppServerTokenAlive(conn, t.c_str()) != 0) continue;
    std::string end = "UPDATE " + names[0] + " SET " + names[2] + " = CURRENT_TIMESTAMP WHERE " +
                      names[1] + " = ? AND " + names[2] + " IS NULL";
    SqlIndicator ind = 0;
    rc = serverCommand(conn, end.c_str(), 0);
    if (rc == 0) {
      BindText(conn, t, 1, &ind);
      rc = serverExec(conn);
    }
    if (rc != 0) return rc;
    if (names.size() == 5) {
      std::string drop = "DELETE FROM " + names[3] + " WHERE " + names[4] + " = ?";
      rc = serverCommand(conn, drop.c_str(), 0);
      if (rc == 0) {
        BindText(conn, t, 1, &ind);
        rc = serverExec(conn);
      }
      if (rc != 0) return rc;
    }
  }
  return 0;
}

// The schema a repository lives in on PostgreSQL; SQLite keeps the
// repository in the file itself. The name enters the statement: only a
// plain name may.
int MakeSchema(SqlStruct* conn, const HostValue& name) {
  if (name.isNull || !IsPlainIdentifier(name.text.c_str())) {
    return HostFail(conn, "The repository name '" + (name.isNull ? std::string() : name.text) +
                              "' is not a plain name.");
  }
  if (conn->DbmsKind != 200) return 0;
  // A schema the server keeps for itself holds no repository.
  const std::string lowered = Lower(name.text);
  if (lowered == "information_schema" || lowered.rfind("pg_", 0) == 0) {
    return HostFail(conn, "The repository name '" + name.text +
                              "' is the name of a schema the server keeps; choose another.");
  }
  return serverCommand(conn, ("CREATE SCHEMA IF NOT EXISTS " + name.text).c_str(), 0) == 0 &&
                 serverExec(conn) == 0
             ? 0
             : 2;
}

bool DecodeHex(const std::string& text, BYTE* out, std::size_t room) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (text.size() % 2 || text.size() / 2 > room) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = digit(text[i]), lo = digit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i / 2] = static_cast<BYTE>(hi * 16 + lo);
  }
  return true;
}

// Runs one statement with its markers bound to the call's values; INTO
// targets take the first row's columns (null when there is none).
int RunStatement(SqlStruct* conn, ProcedureHostCall* call, const HostStatement& st,
                 bool keepResult) {
  if (st.sweep) return Sweep(conn, call, st);
  if (st.schemaParam >= 0)
    return MakeSchema(conn, call->values[static_cast<std::size_t>(st.schemaParam)]);
  // The built-in values are read first: reading them uses the statement.
  std::vector<SqlIndicator> indicators(st.markers.size(), 0);
  std::vector<std::string> texts(st.markers.size());
  for (std::size_t i = 0; i < st.markers.size(); ++i) {
    if (st.markers[i] == kHostLogin) {
      if (!call->loginRead) {
        call->login = CurrentLogin(conn);
        call->loginRead = true;
      }
      texts[i] = call->login;
    }
    if (st.markers[i] == kHostToken) texts[i] = Token(conn);
  }
  bool retraced = false;
  if (!keepResult && st.into.empty() && !st.plainSelect && !st.refusal) {
    // SQLite: a changing statement runs prepared once on the driver's handle
    // when it can; traced and logged as through the driver.
    std::vector<odbc::DirectValue> values(st.markers.size());
    bool direct = true;
    for (std::size_t i = 0; i < st.markers.size() && direct; ++i) {
      const int index = st.markers[i];
      if (index == kHostLogin || index == kHostToken) {
        values[i].text = texts[i].c_str();
        continue;
      }
      const HostValue& v = call->values[static_cast<std::size_t>(index)];
      const HostKind kind = call->params[static_cast<std::size_t>(index)].kind;
      if (v.isNull) {
        values[i].isNull = true;
      } else if (kind == HostKind::kInt1 || kind == HostKind::kInt2 || kind == HostKind::kInt4) {
        values[i].number = v.number;
      } else if (kind == HostKind::kDateTime) {
        direct = false;  // the driver's own time stamp form
      } else {
        values[i].text = v.text.c_str();
      }
    }
    if (direct && odbc::DirectReady(conn, st.sql, values.size())) {
      TraceStamp("Before command -- ");
      TraceSql(st.sql.c_str());
      const int d = odbc::RunDirect(conn, st.sql, values);
      if (d != 1) {
        TraceStamp("After command -- ");
        LogCommand(conn, st.sql.c_str());
        return d;
      }
      // Failed with its transaction open: again through the driver, which
      // reports the failure (traced once).
      retraced = true;
    }
  }
  int rc = retraced ? odbc::CommandKept(conn, st.sql) : KeptCommand(conn, st.sql);
  if (retraced) {
    TraceStamp("After command -- ");
    LogCommand(conn, st.sql.c_str());
  }
  if (rc != 0) return rc;
  for (std::size_t i = 0; i < st.markers.size() && rc == 0; ++i) {
    int position = static_cast<int>(i + 1);
    int index = st.markers[i];
    SqlIndicator* ind = &indicators[i];
    if (index == kHostLogin || index == kHostToken) {
      BindText(conn, texts[i], position, ind);
      continue;
    }
    HostValue& v = call->values[static_cast<std::size_t>(index)];
    const HostDefinition::Param& p = call->params[static_cast<std::size_t>(index)];
    if (v.isNull) {
      *ind = -1;
      static char empty[1] = {0};
      rc = serverBindStringParam(conn, empty, 1, position, ind);
      continue;
    }
    switch (p.kind) {
      case HostKind::kInt1:
      case HostKind::kInt2:
      case HostKind::kInt4:
        rc = serverBindIntParam(conn, &v.number, position, ind);
        break;
      case HostKind::kDateTime:
        rc = serverBindTimeParam(conn, &v.time, position, ind);
        break;
      default:
        *ind = -3;
        rc = serverBindStringParam(conn, v.text.data(), static_cast<int>(v.text.size() + 1),
                                   position, ind);
        break;
    }
  }
  if (rc == 0) rc = serverExec(conn);
  if (rc != 0) {
    // Prepared again at the next call (a table it reads may have changed).
    odbc::ForgetKept(conn, st.sql);
    return rc;
  }
  if (keepResult) return 0;
  if (st.refusal) {
    std::string reason;
    bool isNull = true;
    const bool row = serverFetchRow(conn) == 0;
    if (row && !odbc::GetCellText(conn, 1, &reason, &isNull)) return 2;
    odbc::FreeStatement(conn);
    if (!row) return 0;
    std::string why = isNull ? std::string() : pm::platform::Trim(reason, pm::platform::kLineSpace);
    // A refusal for the caller's rights names the rights table's check, as
    // the refused insert would, so that the caller tells it from others.
    if (st.rightsRefusal) why = (why.empty() ? std::string("Refused") : why) + " (qnRightsRefused)";
    return HostRefuse(conn, why);
  }
  if (!st.into.empty()) {
    bool row = serverFetchRow(conn) == 0;
    for (std::size_t c = 0; c < st.into.size(); ++c) {
      int index = st.into[c];
      if (index < 0) continue;
      HostValue& v = call->values[static_cast<std::size_t>(index)];
      const HostDefinition::Param& p = call->params[static_cast<std::size_t>(index)];
      int column = static_cast<int>(c + 1);
      bool isNull = true;
      bool ok = true;
      if (row) {
        switch (p.kind) {
          case HostKind::kInt1:
          case HostKind::kInt2:
          case HostKind::kInt4:
            ok = odbc::GetCellLong(conn, column, &v.number, &isNull);
            break;
          case HostKind::kDateTime:
            ok = odbc::GetCellTime(conn, column, &v.time, &isNull);
            break;
          default:
            ok = odbc::GetCellText(conn, column, &v.text, &isNull);
            break;
        }
      }
      if (!ok) return 2;
      v.isNull = isNull;
    }
  }
  odbc::FreeStatement(conn);
  return 0;
}

}  // namespace

int HostExecute(SqlStruct* conn) {
  EndHostCall(conn);
  // The host runs the procedures' bodies through the ODBC module only.
  if (!conn || &ModuleOf(conn) != &OdbcServer()) return 2;
  const std::string procedure = conn->ProcedureName;
  // The body runs in one transaction: the caller's, or the host's own.
  const bool own = !conn->InTransaction;
  if (own && serverBeginTransaction(conn) != 0) return 2;
  auto fail = [&](const std::string& text) {
    odbc::FreeStatement(conn);
    if (own) serverRollback(conn);
    return text.empty() ? 2 : HostFail(conn, text);
  };
  if (!conn->HostDefinitions) conn->HostDefinitions = new HostDefinitionCache();
  auto& cache = conn->HostDefinitions->byName;
  auto cached = cache.find(procedure);
  const bool readThisTransaction = !own && cached != cache.end() &&
                                   cached->second.transaction == conn->TransactionSerial &&
                                   cached->second.generation == conn->DefinitionGeneration;
  std::string paramsText, body, family;
  bool found = false;
  if (readThisTransaction) {
    paramsText = cached->second.paramsText;
    body = cached->second.body;
    found = true;
  } else if (BuiltInDefinition(procedure, &paramsText, &body, &family)) {
    found = true;
  } else if (!ReadDefinition(conn, procedure, &paramsText, &body, &family, &found)) {
    return fail("The procedure definitions could not be read for '" + procedure + "'.");
  }
  if (!found) return fail("Unknown procedure '" + procedure + "'.");
  // The definition parsed at an earlier call serves while its text is the
  // one just read; otherwise it is parsed again and the statements of the
  // old text are freed.
  if (cached != cache.end() &&
      (cached->second.paramsText != paramsText || cached->second.body != body)) {
    for (const HostStatement& st : cached->second.def.prepared) odbc::ForgetKept(conn, st.sql);
    cache.erase(cached);
    cached = cache.end();
  }
  if (cached == cache.end()) {
    HostDefinitionCache::Entry entry;
    std::string why;
    if (!ParseHostDefinition(paramsText, body, &entry.def, &why)) {
      return fail("The definition of procedure '" + procedure + "' is invalid: " + why);
    }
    entry.paramsText = std::move(paramsText);
    entry.body = std::move(body);
    cached = cache.emplace(procedure, std::move(entry)).first;
  }
  cached->second.transaction = conn->TransactionSerial;
  cached->second.generation = conn->DefinitionGeneration;
  const HostDefinition& def = cached->second.def;
  // The slots must match the declared parameters in count, kind and
  // direction.
  int given = 0;
  for (int i = 0; i < conn->ParamCount; ++i)
    if (conn->Params[i].Number) ++given;
  if (given != static_cast<int>(def.params.size()) || conn->ParamCount != given) {
    return fail("Procedure '" + procedure + "' takes " + std::to_string(def.params.size()) +
                " parameters, " + std::to_string(given) + " given.");
  }
  auto* call = new ProcedureHostCall();
  call->params = def.params;
  call->values.resize(def.params.size());
  for (std::size_t i = 0; i < def.params.size(); ++i) {
    const AppServerParam& slot = conn->Params[i];
    const HostDefinition::Param& p = def.params[i];
    bool output = (slot.Flags & 0xFFFF8000u) != 0;
    if (!SameKind(p.kind, KindOfSlot(slot)) || output != p.output) {
      delete call;
      return fail("Parameter " + std::to_string(i + 1) + " of procedure '" + procedure +
                  "' does not match its definition.");
    }
    HostValue& v = call->values[i];
    // Inputs are read now; outputs start with what the caller gave (or null).
    bool isNull = (slot.Flags & kParamNull) || !slot.Value;
    v.isNull = isNull;
    if (isNull) continue;
    switch (p.kind) {
      case HostKind::kInt1:
      case HostKind::kInt2:
      case HostKind::kInt4:
        v.number = slot.Length == 1   ? *static_cast<const BYTE*>(slot.Value)
                   : slot.Length == 2 ? *static_cast<const SHORT*>(slot.Value)
                                      : *static_cast<const LONG*>(slot.Value);
        break;
      case HostKind::kDateTime:
        std::memcpy(&v.time, slot.Buffer, sizeof v.time);
        break;
      case HostKind::kLongId:
        v.text = slot.HexValue ? slot.HexValue
                               : LowerHex(slot.Value, static_cast<std::size_t>(slot.Length));
        break;
      default:
        if (output) {
          v.text.assign(static_cast<const char*>(slot.Value),
                        strnlen(static_cast<const char*>(slot.Value),
                                static_cast<std::size_t>(std::max<LONG>(slot.Length, 0))));
        } else {
          v.text = static_cast<const char*>(slot.Value);
        }
        break;
    }
  }
  const std::vector<HostStatement>& statements = def.prepared;
  int rc = 0;
  const bool finalSelect = statements.back().plainSelect;
  std::size_t last = finalSelect ? statements.size() - 1 : statements.size();
  for (std::size_t i = 0; i < last && rc == 0; ++i)
    rc = RunStatement(conn, call, statements[i], false);
  if (rc == 0 && own) {
    rc = serverCommit(conn);
  } else if (rc != 0 && own) {
    serverRollback(conn);
  }
  if (rc == 0 && finalSelect) {
    rc = RunStatement(conn, call, statements.back(), true);
    call->resultPending = rc == 0;
  }
  if (rc != 0) {
    delete call;
    return 2;
  }
  conn->HostCall = call;
  return 0;
}

int HostGetResult(SqlStruct* conn) {
  ProcedureHostCall* call = conn->HostCall;
  if (!call->resultPending) return 2;
  call->resultPending = false;
  SHORT hasRows = 1;
  if (serverResults(conn, &hasRows) != 0) return 2;
  return hasRows ? 0 : 3;
}

int HostOutput(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG length) {
  ProcedureHostCall* call = conn->HostCall;
  if (index < 0 || static_cast<std::size_t>(index) >= call->values.size()) return 2;
  const HostValue& v = call->values[static_cast<std::size_t>(index)];
  const HostDefinition::Param& p = call->params[static_cast<std::size_t>(index)];
  if (!p.output || v.isNull) return 0;  // a null output leaves the buffer as it was
  if (flags & kParamBinary) {
    // A long id arrives as hexadecimal text: its bytes go into the buffer.
    std::vector<BYTE> bytes(v.text.size() / 2 + 1);
    if (!DecodeHex(v.text, bytes.data(), bytes.size())) return 2;
    std::size_t n = std::min<std::size_t>(v.text.size() / 2, static_cast<std::size_t>(length));
    std::memcpy(buffer, bytes.data(), n);
    return 0;
  }
  if (IsTextFlags(flags)) {
    if (length <= 0) return 0;
    std::size_t n = std::min<std::size_t>(v.text.size(), static_cast<std::size_t>(length - 1));
    std::memcpy(buffer, v.text.data(), n);
    static_cast<char*>(buffer)[n] = 0;
    return 0;
  }
  if (IsTimeFlags(flags)) {
    std::memcpy(buffer, &v.time, sizeof v.time);
    return 0;
  }
  if (flags & kParamInteger) {
    if (length == 1)
      *static_cast<BYTE*>(buffer) = static_cast<BYTE>(v.number);
    else if (length == 2)
      *static_cast<SHORT*>(buffer) = static_cast<SHORT>(v.number);
    else
      *static_cast<LONG*>(buffer) = v.number;
  }
  return 0;
}

void EndHostCall(SqlStruct* conn) {
  if (!conn || !conn->HostCall) return;
  delete conn->HostCall;
  conn->HostCall = nullptr;
}

void ReleaseHostState(SqlStruct* conn) {
  EndHostCall(conn);
  delete conn->HostDefinitions;
  conn->HostDefinitions = nullptr;
  if (conn->HostLockFd >= 0) pm::platform::ReleaseLivenessSlot(conn->HostLockFd);
  conn->HostLockFd = -1;
  conn->HostToken.clear();
  conn->HostLogin.clear();
}

}  // namespace pm::dbclient

using namespace pm::dbclient;

extern "C" {

const char* AppServerHostToken(HSQL conn) {
  if (!conn || (conn->DbmsKind != 200 && conn->DbmsKind != 201)) return "";
  return Token(conn).c_str();
}

int AppServerTokenAlive(HSQL conn, const char* token) {
  if (!conn || !token) return 0;
  std::string t = token;
  if (conn->DbmsKind == 200 && t.rfind("pgb:", 0) == 0) {
    // The same test as the repository's qnTokenAlive: the backend still
    // runs in this database under the login that opened it, and holds its
    // key.
    const char* sql =
        "SELECT CAST(count(*) AS INTEGER) FROM pg_catalog.pg_stat_activity a "
        "JOIN pg_catalog.pg_locks l ON l.pid = a.pid "
        "WHERE a.datname = pg_catalog.current_database() AND l.locktype = 'advisory' "
        "AND l.granted AND l.classid = 5171 AND l.objsubid = 2 AND l.mode = 'ExclusiveLock' "
        "AND 'pgb:' || CAST(a.pid AS TEXT) || ':' || CAST(a.usesysid AS TEXT) || ':' || "
        "CAST(l.objid AS TEXT) = ?";
    LONG n = 0;
    SqlIndicator ind = -3;
    if (serverCommand(conn, sql, 0) == 0) {
      serverBindStringParam(conn, t.data(), static_cast<int>(t.size() + 1), 1, &ind);
      if (serverExec(conn) == 0 && serverFetchRow(conn) == 0) {
        bool isNull = false;
        odbc::GetCellLong(conn, 1, &n, &isNull);
      }
    }
    odbc::FreeStatement(conn);
    return n > 0 ? 1 : 0;
  }
  if (conn->DbmsKind == 201 && t.rfind("sqlite:", 0) == 0) {
    int slot = std::atoi(t.c_str() + 7);
    std::string file = SqliteFile(conn);
    if (file.empty()) return 0;
    return pm::platform::LivenessSlotHeld(file + "-qnlive", slot, t) ? 1 : 0;
  }
  return 0;
}

}  // extern "C"
