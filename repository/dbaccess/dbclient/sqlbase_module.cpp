// The SQLBase module: host-program connections through the SQLBase client
// library, loaded by name. One cursor per connection; plain statements are
// compiled, STORE and ERASE go to the library's stored-command entries.
#include "repository/dbaccess/dbclient/sqlbase_module.h"
#include "repository/dbaccess/dbclient/server_module.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"

namespace pm::dbclient::sqlbase {
namespace {

// The enum and the name table below expand the same macro list, so k_name is the index of an entry
// in both kEntryNames and the entries array, and a new entry needs adding only in that list.
enum Entry {
#define PM_SQLBASE_INDEX(name, args) k_##name,
  PM_SQLBASE_ENTRIES(PM_SQLBASE_INDEX)
#undef PM_SQLBASE_INDEX
      kEntryCount
};

constexpr const char* kEntryNames[] = {
#define PM_SQLBASE_NAME(name, args) #name,
    PM_SQLBASE_ENTRIES(PM_SQLBASE_NAME)
#undef PM_SQLBASE_NAME
};

// A bound column's fetch status: the library writes 16 bits, the caller
// reads its 64-bit indicator, widened after each fetch.
struct BoundStatus {
  SHORT value = 0;
  SqlIndicator* caller = nullptr;
};

// What one connection needs, kept in its ModuleData from Init to Cleanup.
struct SqlbaseModule {
  FARPROC entries[kEntryCount] = {};
  // Zero while no database is open, which Close uses to disconnect only once.
  Cursor cursor = 0;
  // Set once all entries are resolved and the library is started. The functions below refuse to
  // call the library without it, and Cleanup lowers the count only if it is set.
  SHORT initialised = 0;
  // Each status is allocated on its own because the library keeps its address after the bind;
  // elements stored directly in the vector would move as it grows.
  std::vector<std::unique_ptr<BoundStatus>> statuses;

  template <typename F>
  F Get(Entry e) const {
    return reinterpret_cast<F>(entries[e]);
  }
};

// Fetches an entry and casts it to its own type name_fn, so the index and the signature cannot be
// mixed up.
#define CALL(m, name) (m)->Get<name##_fn>(k_##name)

// Number of initialised states in the process. The first one starts the library with sqlini, and
// the last one to go ends it with sqldon.
int g_states = 0;

SqlbaseModule* State(SqlStruct* conn) {
  return conn ? static_cast<SqlbaseModule*>(conn->ModuleData) : nullptr;
}

// Asks the library for the text of the code and passes it to the connection's error handler, or
// shows a box if there is none. The code goes along both as a number and as the detail text.
void Report(SqlStruct* conn, const SqlbaseModule* m, SHORT code) {
  char text[kErrorTextSize] = {};
  CALL(m, sqlerr)(code, text);
  text[sizeof text - 1] = 0;
  if (conn->ErrorProc) {
    CallErrorProc(conn->ErrorProc, conn, text, code, std::to_string(code).c_str());
  } else {
    std::string caption = ResourceText(kIdsErrorCaption);
    ShowErrorBox(text, caption.c_str());
  }
}

// The test for 0 is needed because strchr also finds the terminator; without it SkipWhite would
// run past the end of the text.
bool IsWhite(char c) { return c != 0 && std::strchr(" \t\r\n\b\a\f\v", c) != nullptr; }

const char* SkipWhite(const char* p) {
  while (IsWhite(*p)) ++p;
  return p;
}

// The word at p (up to white space); p moves past it.
std::string Word(const char*& p) {
  const char* start = p;
  while (*p && !IsWhite(*p)) ++p;
  return std::string(start, p);
}

}  // namespace

void ResetForTests() { g_states = 0; }

// A failure part way leaves the library handle and the state in the record, and serverCleanup
// releases both. Returns 0 or 2.
int Init(SqlStruct* conn) {
  HMODULE library = LoadClientLibrary("sqlwntm.dll", LoadReport::kAppCaption);
  conn->ClientLibrary = library;
  if (!library) return 2;
  auto* m = new (std::nothrow) SqlbaseModule();
  if (!m) return 2;
  // Stored before the entries are resolved, so that Cleanup can delete the state if one of them is
  // missing.
  conn->ModuleData = m;
  for (int i = 0; i < kEntryCount; ++i) {
    m->entries[i] = ResolveClientEntry(library, kEntryNames[i], 0, false);
    if (!m->entries[i]) {
      std::string caption = ResourceText(kIdsSystemError);
      ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
      return 2;
    }
  }
  // Only the first state starts the library; for later ones the count alone decides and sqlini is
  // not called.
  if (g_states == 0 && CALL(m, sqlini)(&TevroYieldProc) != 0) return 2;
  m->initialised = 1;
  // Counted before the last call, so if sqlset fails, Cleanup still finds the flag and the count
  // in step.
  ++g_states;
  return CALL(m, sqlset)(0, 9, 1, 0) == 0 ? 0 : 2;
}

int Cleanup(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m) return 0;
  // Comes before the delete because the entry is taken from m. A state that did not finish Init
  // was not counted and leaves the number alone.
  if (m->initialised && --g_states == 0) CALL(m, sqldon)();
  delete m;
  conn->ModuleData = nullptr;
  return 0;
}

int Open(SqlStruct* conn, const char* database, const char* user, const char* password) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  // The parts of the login are separated by "/": a user or a password
  // holding one would change the login, and is refused.
  if ((user && std::strchr(user, '/')) || (password && std::strchr(password, '/'))) return 2;
  // Joins the parts that are present: database DB and user ann without a password give "DB/ann".
  std::string login = database ? database : "";
  if (user && *user) login += std::string("/") + user;
  if (password && *password) login += std::string("/") + password;
  SHORT rc = CALL(m, sqlcnc)(&m->cursor, login.c_str(), 0);
  // The login can hold the password, so it is overwritten right after the call and before the
  // result is looked at, which covers success and failure alike.
  std::fill(login.begin(), login.end(), '\0');
  if (rc != 0) {
    Report(conn, m, rc);
    return 2;
  }
  CALL(m, sqlset)(m->cursor, 3006, 1, 0);
  CALL(m, sqlset)(m->cursor, 3003, 1, 0);
  return 0;
}

// Disconnects but keeps the state, so the connection can be opened again. A second close finds
// cursor 0 and just returns 0.
int Close(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m) return 2;
  if (m->cursor) {
    CALL(m, sqldis)(m->cursor);
    m->cursor = 0;
  }
  return 0;
}

// Returns 0 when the statement is compiled and waits for Exec, 3 when a STORE or ERASE is already
// done, and 2 on an error, which has been reported unless the state or the text was missing.
int Command(SqlStruct* conn, const char* sql) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised || !sql) return 2;
  // The statuses belong to the columns of the previous statement; kept, they would make FetchRow
  // write to that statement's indicators.
  m->statuses.clear();
  const char* p = SkipWhite(sql);
  // Below version 6 the words STORE and ERASE get no special treatment and are compiled like any
  // other text.
  const bool stored = conn->DbmsVersion >= 6;
  SHORT rc;
  if (stored && StartsWithNoCase(p, "STORE ")) {
    // Six characters are the keyword and its space. "STORE q1 SELECT a FROM t" gives the name q1
    // and leaves p at "SELECT a FROM t".
    p = SkipWhite(p + 6);
    std::string name = Word(p);
    p = SkipWhite(p);
    rc = CALL(m, sqlsto)(m->cursor, name.c_str(), 0, p, 0);
    if (rc == 0) return 3;
  } else if (stored && StartsWithNoCase(p, "ERASE ")) {
    p = SkipWhite(p + 6);
    std::string name = Word(p);
    rc = CALL(m, sqldst)(m->cursor, name.c_str(), 0);
    if (rc == 0) return 3;
  } else {
    rc = CALL(m, sqlcom)(m->cursor, sql, 0);
    if (rc == 0) return 0;
  }
  Report(conn, m, rc);
  return 2;
}

int Exec(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 0;
  SHORT rc = CALL(m, sqlexe)(m->cursor);
  if (rc == 0) return 0;
  Report(conn, m, rc);
  return 2;
}

// Returns 0 if the statement has select items and 2 if it has none. The count starts at 0, so a
// call that does not fill it also reads as no result.
int Results(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  SHORT count = 0;
  CALL(m, sqlnsi)(m->cursor, &count);
  return count != 0 ? 0 : 2;
}

// Returns 0 for a row and 2 for the end of the data or an error. Only an error is shown, first
// column by column and then as a whole.
int FetchRow(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  SHORT rc = CALL(m, sqlfet)(m->cursor);
  if (rc == 0) {
    // Carries each 16-bit status over to the caller's wider indicator, so the indicators must stay
    // alive as long as rows are fetched.
    for (const auto& s : m->statuses) *s->caller = s->value;
    return 0;
  }
  if (rc == 1) return 2;  // end of the data: nothing to show
  SHORT count = 0;
  CALL(m, sqlnsi)(m->cursor, &count);
  for (SHORT n = 1; n <= count; ++n) {
    SHORT length = 0, status = 0;
    CALL(m, sqlgfi)(m->cursor, n, &length, &status);
    // Statuses 1 to 6 have consecutive resource texts: status 3 uses kIdsFetchStatusFirst + 2.
    // Other values, among them the 7 of a null column, are not reported.
    if (status < 1 || status > 6) continue;
    std::string format = ResourceText(kIdsFetchError);
    std::string reason = ResourceText(kIdsFetchStatusFirst + static_cast<UINT>(status) - 1);
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(n), reason.c_str());
    ShowErrorBox(text);
  }
  Report(conn, m, rc);
  return 2;
}

// Ties a result column to the caller's variable, which the library fills on each fetch, so it must
// outlive the fetching. Without an indicator no status is asked for.
int Bind(SqlStruct* conn, BindKind kind, void* variable, int length, int column,
         SqlIndicator* indicator) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  SHORT type = 2, size = 2;
  switch (kind) {
    case BindKind::kTiny:
      type = 17, size = 1;
      break;
    case BindKind::kInt:
      type = 6, size = 2;
      break;
    case BindKind::kLong:
      type = 8, size = 4;
      break;
    case BindKind::kChar:
      type = 2, size = 2;
      break;
    case BindKind::kString:
      // Clamped before the cast so that the size cannot wrap: 40000 becomes 32767 and -1 becomes
      // 0.
      type = 2, size = static_cast<SHORT>(std::clamp(length, 0, 0x7FFF));
      break;
  }
  SHORT* status = nullptr;
  if (indicator) {
    m->statuses.push_back(std::make_unique<BoundStatus>());
    m->statuses.back()->caller = indicator;
    status = &m->statuses.back()->value;
  }
  SHORT rc = CALL(m, sqlssb)(m->cursor, static_cast<SHORT>(column), type, variable, size, 0,
                             nullptr, status);
  if (rc == 0) return 0;
  // Takes back the status added above, so that FetchRow does not write an indicator for a column
  // that was not bound.
  if (indicator) m->statuses.pop_back();
  Report(conn, m, rc);
  return 2;
}

// Reads a long column in pieces of up to 300 bytes until an empty piece, an error or the size
// limit.
int RetrieveText(SqlStruct* conn, int column, char** text) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  std::string whole;
  char piece[301];
  SHORT rc = 0;
  for (;;) {
    SHORT length = 0;
    rc = CALL(m, sqlrlo)(m->cursor, static_cast<SHORT>(column), piece, 300, &length);
    if (rc != 0 || length <= 0) break;
    // The buffer has one byte more than the 300 asked for, which leaves room for this terminator.
    piece[std::min<SHORT>(length, 300)] = 0;
    std::size_t n = std::strlen(piece);
    // A piece that would pass 63999 bytes is dropped whole. With full pieces, 213 of them give
    // 63900, and the next would make 64200, so reading stops there.
    if (whole.size() + n > 63999) break;
    whole.append(piece, n);
  }
  // Reached however the loop ends, since the long read has to be ended on the cursor before it is
  // used further.
  CALL(m, sqlelo)(m->cursor);
  int result = 0;
  if (rc != 0) {
    Report(conn, m, rc);
    result = 2;
  }
  // Set after an error too, to whatever was read before it.
  if (text) *text = HeapText(whole);
  return result;
}

// Unlike Bind, a failure is only returned as 2 and not reported to the user.
int BindParam(SqlStruct* conn, int position, const void* value, SHORT type) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  return CALL(m, sqlbnn)(m->cursor, static_cast<SHORT>(position), value, 0, 0, type) == 0 ? 0 : 2;
}

namespace {
// Turns a library code into 0 or 2 and reports the failure, for the transaction calls below.
int Checked(SqlStruct* conn, SqlbaseModule* m, SHORT rc) {
  if (rc == 0) return 0;
  Report(conn, m, rc);
  return 2;
}
}  // namespace

// Sets to 0 the same cursor parameter 3006 that Open set to 1; Commit and Rollback leave it as it
// is.
int Begin(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  return Checked(conn, m, CALL(m, sqlset)(m->cursor, 3006, 0, 0));
}

int Commit(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  return Checked(conn, m, CALL(m, sqlcmt)(m->cursor));
}

int Rollback(SqlStruct* conn) {
  SqlbaseModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  return Checked(conn, m, CALL(m, sqlrbk)(m->cursor));
}

}  // namespace pm::dbclient::sqlbase

namespace pm::dbclient {
namespace {

// Connects the general module interface to the functions above. It has no data of its own, as
// everything per connection is in the SqlStruct, so one constant object can serve all connections.
class SqlBaseServerModule final : public FileServerModule {
 public:
  int Init(SqlStruct* conn, LONG_PTR) const override { return sqlbase::Init(conn); }
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    return sqlbase::Open(conn, r.database, r.user, r.password);
  }
  int Close(SqlStruct* conn) const override { return sqlbase::Close(conn); }
  void Cleanup(SqlStruct* conn) const override { sqlbase::Cleanup(conn); }
  // The same as Command, because compiling is all that Command does with a plain statement; Exec
  // runs it.
  int Prepare(SqlStruct* conn, const char* sql) const override {
    return sqlbase::Command(conn, sql);
  }
  int Command(SqlStruct* conn, const char* sql) const override {
    return sqlbase::Command(conn, sql);
  }
  int Exec(SqlStruct* conn) const override { return sqlbase::Exec(conn); }
  int Results(SqlStruct* conn, SHORT*) const override { return sqlbase::Results(conn); }
  int FetchRow(SqlStruct* conn) const override { return sqlbase::FetchRow(conn); }
  int Begin(SqlStruct* conn) const override { return sqlbase::Begin(conn); }
  int EndTransaction(SqlStruct* conn, int rollback) const override {
    return rollback ? sqlbase::Rollback(conn) : sqlbase::Commit(conn);
  }
  // The bind kind is derived from the buffer type and the log flags, and a refused bind is
  // reported by Bind itself.
  int BindColumn(SqlStruct* conn, const ColumnBindRequest& r) const override {
    return sqlbase::Bind(conn, BindKindOf(r.bufferType, r.logFlags), r.address,
                         static_cast<int>(r.length), r.column, r.indicator);
  }
  // Short and tiny parameters are not bound; the others by their size.
  int BindParam(SqlStruct* conn, const ParamBindRequest& r) const override {
    return r.shortOrTiny ? 0
                         : sqlbase::BindParam(conn, r.index, r.value, r.bufferType == 4 ? 8 : 2);
  }
  // The fetch code 7 marks a null column.
  bool BoundTextIsNull(const std::string&, SqlIndicator indicator) const override {
    return indicator == 7;
  }
  int RetrieveText(SqlStruct* conn, int column, char** text) const override {
    return sqlbase::RetrieveText(conn, column, text);
  }
  int GetRtmVal(SqlStruct*, int, HRTM, HRTMROW) const override { return 0; }
};

}  // namespace

// Made on first use and kept to the end of the process, so a connection record can hold its
// address.
const ServerModule& SqlBaseServer() {
  static const SqlBaseServerModule server;
  return server;
}

}  // namespace pm::dbclient
