#include "reports/reportnav/host/host_repository.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "reports/reportnav/shell/core/flat_repository.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"

namespace pm::reportnav::host {

namespace {

constexpr const char* kLibraryTrees = "Library Trees";

struct State {
  std::unique_ptr<CQNServerProc> proc;
  Connection connection;
  HRTM queries = 0;                                // the named queries (lent to the browser)
  std::map<std::string, std::string> fileQueries;  // the query file's sections by name
  std::vector<std::string> messages;
};

State& S() {
  static auto* state = new State;
  return *state;
}

int OnMessage(SqlStruct*, const char* text, LONG, const char* detail) {
  std::string t = text != nullptr ? text : "";
  if (detail != nullptr && *detail != '\0') t += std::string(t.empty() ? "" : ": ") + detail;
  if (!t.empty()) AddMessage(t);
  return 0;
}

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

bool IsKeywordChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Numbers separated by commas (blanks allowed around them), each with an
// optional leading minus: nothing that could end the statement or open a
// comment.
bool IsNumberList(const std::string& value) {
  size_t i = 0;
  const size_t n = value.size();
  bool any = false;
  while (i < n) {
    while (i < n && value[i] == ' ') ++i;
    if (i < n && value[i] == '-') ++i;
    const size_t digits = i;
    while (i < n && value[i] >= '0' && value[i] <= '9') ++i;
    if (i == digits) return false;
    any = true;
    while (i < n && value[i] == ' ') ++i;
    if (i == n) break;
    if (value[i] != ',') return false;
    ++i;
  }
  return any;
}

void LoadQueryFile(const std::string& folder, Backend backend) {
  const std::filesystem::path file =
      std::filesystem::path(folder) /
      (backend == Backend::kSQLite ? "QuillonQuery.SQ3" : "QuillonQuery.PGS");
  std::ifstream in(file);
  if (!in) return;
  std::vector<std::string> sections;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') sections.emplace_back();
    if (!sections.empty()) sections.back() += line + "\n";
  }
  for (const std::string& section : sections) {
    pm::repocore::CatalogueSection parsed;
    if (pm::repocore::ParseCatalogueSection(section, parsed) == 1)
      S().fileQueries[parsed.name] = parsed.text;
  }
}

// The run's call-back hears of the rows fetched so far; 0 stops the fetch.
KWQUERYPARAMPROC g_progress = nullptr;
LONG_PTR g_progressSession = 0;
int Progress(int, int, int, int rows) {
  return g_progress != nullptr
             ? g_progress(reinterpret_cast<void*>(g_progressSession), nullptr, nullptr, rows)
             : 1;
}

HRTM RunText(const char* title, const std::string& sql, KWQUERYPARAMPROC callback,
             LONG_PTR session) {
  CQNServerProc* server = S().proc.get();
  if (server == nullptr || !server->IsConnected() || sql.empty()) return 0;
  if (server->ExecuteCommand(sql.c_str()) != kTvrOk) {
    server->FlushResults();
    return 0;
  }
  HRTM table = 0;
  const char* name = (title != nullptr && *title != '\0') ? title : "Query";
  g_progress = callback;
  g_progressSession = session;
  const TVRRC rc =
      server->CallRetrieveRTM(&table, name, nullptr, 100, callback != nullptr ? &Progress : nullptr,
                              nullptr, nullptr, nullptr, nullptr, 0);
  g_progress = nullptr;
  server->FlushResults();
  if (rc != kTvrOk) {
    // A stopped or failed fetch gives no result.
    if (table != 0) rtm_delete(table);
    return 0;
  }
  return table;
}

// --- the flat functions ----------------------------------------------------------------

std::string ObjectName(LONG_PTR) { return S().connection.name; }

HRTM QueryList(LONG_PTR) {
  State& s = S();
  if (s.queries != 0 || s.proc == nullptr) return s.queries;
  s.queries = RunQueryTextOnCurrentConnection(
      "Queries",
      "SELECT Name AS \"Name\", Text AS \"Text\", Description AS \"Description\", "
      "Author AS \"Author\", IsSystem AS \"IsSystem\" FROM qnQuery ORDER BY Name");
  return s.queries;
}

// A text as an SQL literal: apostrophes doubled, so that the value never
// ends the literal.
std::string Literal(const char* text) {
  std::string out = "'";
  for (const char* c = text != nullptr ? text : ""; *c != '\0'; ++c) {
    if (*c == '\'') out += '\'';
    out += *c;
  }
  return out + "'";
}

// Stores a named query (replacing the one of that name) and keeps the list
// in step: the row of the list after the update, 0 when the store failed.
HRTMROW QueryListUpdate(LONG_PTR, HRTMROW row, const char* name, const char* sql,
                        const char* description, const char* author) {
  CQNServerProc* server = S().proc.get();
  if (server == nullptr || !server->IsConnected() || name == nullptr || *name == '\0') return 0;
  const std::string remove = "DELETE FROM qnQuery WHERE Name = " + Literal(name);
  const std::string insert =
      "INSERT INTO qnQuery (Name, Text, Description, IsSystem, Author) VALUES (" + Literal(name) +
      ", " + Literal(sql) + ", " + Literal(description) + ", 0, " + Literal(author) + ")";
  // The replace is one transaction: another browser on the repository sees
  // the old text or the new one, and a failed insert keeps the old query.
  // On PostgreSQL saves also wait for each other (a lock that readers pass),
  // so two saves of one name at once leave one row, the later one.
  std::vector<std::string> commands;
  if (S().connection.backend == Backend::kPostgreSQL)
    commands.emplace_back("LOCK TABLE qnQuery IN SHARE ROW EXCLUSIVE MODE");
  commands.push_back(remove);
  commands.push_back(insert);
  if (server->StartTransaction() != kTvrOk) return 0;
  for (const std::string& command : commands) {
    const bool ok = server->ExecuteCommand(command.c_str()) == kTvrOk;
    server->FlushResults();
    if (!ok) {
      server->Rollback();
      return 0;
    }
  }
  if (server->Commit() != kTvrOk) {
    server->Rollback();
    return 0;
  }
  const HRTM list = QueryList(kHostSession);
  if (list == 0) return 0;
  if (row == 0) row = rtm_row_add(list);
  for (int c = 0; c < rtm_get_ncols(list); ++c) {
    const std::string column = rtm_col_name(list, c);
    if (column == "Name") rtm_row_set(list, row, c, RtmValue::Text(name));
    if (column == "Text") rtm_row_set(list, row, c, RtmValue::Text(sql != nullptr ? sql : ""));
    if (column == "Description")
      rtm_row_set(list, row, c, RtmValue::Text(description != nullptr ? description : ""));
    if (column == "Author")
      rtm_row_set(list, row, c, RtmValue::Text(author != nullptr ? author : ""));
  }
  return row;
}

bool QueryText(const std::string& name, std::string& text) {
  State& s = S();
  if (const HRTM list = QueryList(kHostSession)) {
    int nameColumn = -1, textColumn = -1;
    for (int c = 0; c < rtm_get_ncols(list); ++c) {
      const std::string column = rtm_col_name(list, c);
      if (column == "Name") nameColumn = c;
      if (column == "Text") textColumn = c;
    }
    for (DWORD i = 0; nameColumn >= 0 && textColumn >= 0 && i < rtm_get_nrows(list); ++i) {
      const HRTMROW row = rtm_nth_row(list, i);
      const char* n =
          rtm_is_null(nameColumn, row) ? nullptr : rtm_row_val(nameColumn, row).AsText();
      if (n == nullptr || name != n) continue;
      const char* t =
          rtm_is_null(textColumn, row) ? nullptr : rtm_row_val(textColumn, row).AsText();
      text = t != nullptr ? t : "";
      return true;
    }
  }
  const auto it = s.fileQueries.find(name);
  if (it == s.fileQueries.end()) return false;
  text = it->second;
  return true;
}

HRTM QueryExecute(LONG_PTR session, const char* name, const char* argument,
                  KWQUERYPARAMPROC callback, int) {
  if (name == nullptr) return 0;
  std::string query = name;
  // "Library Trees" is built from the query its argument names.
  if (query == kLibraryTrees && argument != nullptr) query = argument;
  std::string text;
  if (!QueryText(query, text)) {
    AddMessage("Unknown query '" + query + "'");
    return 0;
  }
  if (argument != nullptr && std::string(name) != kLibraryTrees) {
    // The object id of an object's query comes as the argument.
    for (size_t at = text.find("%ObjectId"); at != std::string::npos;
         at = text.find("%ObjectId", at))
      text.replace(at, 9, IsNumberList(argument) ? argument : "0");
  }
  std::string sql, why;
  if (!SubstituteParameters(text, session, callback, sql, &why)) {
    if (!why.empty()) AddMessage(why);
    return 0;
  }
  return RunText(name, sql, callback, session);
}

HRTM QueryExecuteText(LONG_PTR session, const char* title, const char* text,
                      KWQUERYPARAMPROC callback) {
  std::string sql, why;
  if (!SubstituteParameters(text != nullptr ? text : "", session, callback, sql, &why)) {
    if (!why.empty()) AddMessage(why);
    return 0;
  }
  return RunText(title, sql, callback, session);
}

LONG_PTR Login(LONG_PTR, KWBRSESSIONPROC, KWBRSESSION*) { return IsConnected() ? kHostSession : 0; }
int Logout(LONG_PTR) { return 1; }

}  // namespace

void AddMessage(const std::string& text) { S().messages.push_back(text); }
LONG NextMessageSerial() { return static_cast<LONG>(S().messages.size()); }
std::string MessageText(LONG serial) {
  const std::vector<std::string>& m = S().messages;
  return serial >= 0 && static_cast<size_t>(serial) < m.size() ? m[static_cast<size_t>(serial)]
                                                               : std::string();
}

bool SubstituteParameters(const std::string& text, LONG_PTR session, KWQUERYPARAMPROC callback,
                          std::string& sql, std::string* why) {
  sql.clear();
  bool inLiteral = false;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (c != '%' || i + 1 >= n || !IsKeywordChar(static_cast<unsigned char>(text[i + 1])) ||
        (text[i + 1] >= '0' && text[i + 1] <= '9')) {
      // A '%' that starts no keyword (a LIKE pattern) stays as written.
      if (c == '\'') inLiteral = !inLiteral;
      sql += c;
      ++i;
      continue;
    }
    size_t k = i + 1;
    while (k < n && IsKeywordChar(static_cast<unsigned char>(text[k]))) ++k;
    const std::string keyword = text.substr(i, k - i);
    i = k;
    char buffer[256] = {};
    if (callback == nullptr ||
        callback(reinterpret_cast<void*>(session), keyword.c_str(), buffer, sizeof buffer) == 0) {
      if (why != nullptr) why->clear();
      sql.clear();
      return false;
    }
    buffer[sizeof buffer - 1] = '\0';
    const std::string value = buffer;
    if (inLiteral) {
      for (char v : value) {
        if (v == '\'') sql += '\'';
        sql += v;
      }
    } else if (IsNumberList(value)) {
      sql += value;
    } else {
      if (why != nullptr)
        *why = "The value of " + keyword + " is no number and may not stand outside quotes.";
      sql.clear();
      return false;
    }
  }
  return true;
}

bool Connect(const Connection& connection, std::string* why) {
  Disconnect();
  State& s = S();
  const int kind = connection.backend == Backend::kSQLite ? 201 : 200;
  AppServerInfo* type = TypeOfKind(kind);
  if (type == nullptr) {
    if (why != nullptr) *why = "No database driver for this kind of repository.";
    return false;
  }
  s.proc = std::make_unique<CQNServerProc>(type);
  if (s.proc->Init(&OnMessage, &OnMessage) != kTvrOk ||
      s.proc->Connect(0, connection.user.c_str(), connection.password.c_str(),
                      connection.dataSource.c_str()) != kTvrOk) {
    if (why != nullptr) {
      *why = "Cannot connect to '" + connection.dataSource + "'";
      if (!s.messages.empty()) *why += ": " + s.messages.back();
    }
    s.proc->Close();
    s.proc.reset();
    return false;
  }
  s.connection = connection;
  s.connection.password.clear();
  CQNObject::m_CurrentServer = s.proc.get();
  LoadQueryFile(connection.queryFolder, connection.backend);
  return true;
}

void Disconnect() {
  State& s = S();
  if (s.queries != 0) rtm_delete(s.queries);
  s.queries = 0;
  s.fileQueries.clear();
  if (s.proc != nullptr) {
    if (CQNObject::m_CurrentServer == s.proc.get()) CQNObject::m_CurrentServer = nullptr;
    s.proc->Close();
    s.proc.reset();
  }
}

bool IsConnected() { return S().proc != nullptr && S().proc->IsConnected(); }

FlatRepositoryCalls HostRepositoryCalls() {
  FlatRepositoryCalls calls;
  calls.login = &Login;
  calls.logout = &Logout;
  calls.objectName = &ObjectName;
  calls.queryList = &QueryList;
  calls.queryListUpdate = &QueryListUpdate;
  calls.queryExecute = &QueryExecute;
  calls.queryExecuteText = &QueryExecuteText;
  calls.nextMessageSerial = &NextMessageSerial;
  calls.messageText = &MessageText;
  return calls;
}

}  // namespace pm::reportnav::host
