// The CT-Library module: Sybase connections through the Open Client
// libraries, loaded by name at initialisation. One state and one context
// per connection; language commands and remote procedure calls, result
// columns described and bound in a process-wide array, client and server
// messages routed to the connection's callbacks.
#include "repository/dbaccess/dbclient/ctlib_module.h"
#include "repository/dbaccess/dbclient/server_module.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/calendar.h"
#include "platform/core/dynlib.h"
#include "platform/core/trim.h"
#include "platform/core/wintime.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"

namespace pm::dbclient::ctlib {
namespace {

// Runs Sybase connections: Init loads the libraries and sets up a context, Open logs in, and Close
// and Cleanup undo both. A command passes through Command, Exec, Results, FetchRow and CommandEnd
// in that order, with its state in the CtlibModule behind conn->ModuleData. To read columns
// without binding variables, RetColsNum and RowBind prepare the shared column array before the
// fetch, and GetRtmVal or SPReturn read it afterwards. Messages find their connection through its
// context. CtLibServerModule at the end offers these functions as the ServerModule interface.
enum Entry {
#define PM_CTLIB_INDEX(library, appServer, name, result, args) k_##name,
  PM_CTLIB_ENTRIES(PM_CTLIB_INDEX)
#undef PM_CTLIB_INDEX
      kEntryCount
};

struct EntryInfo {
  int library;  // 0 LIBCT.DLL, 1 LIBCS.DLL
  bool appServerOnly;
  const char* name;
};

// Expanded from the same list as Entry, so kEntries[i] describes the entry with index i. Init
// relies on this when it fills the connection's table.
constexpr EntryInfo kEntries[] = {
#define PM_CTLIB_INFO(library, appServer, name, result, args) {library, appServer != 0, #name},
    PM_CTLIB_ENTRIES(PM_CTLIB_INFO)
#undef PM_CTLIB_INFO
};

constexpr LONG kForceExit = 300;

// A bound column's indicator: the library writes 16 bits, the caller reads
// its 64-bit indicator, widened after each fetch.
struct BoundIndicator {
  SHORT value = 0;
  // Must stay valid for as long as the record is in the module's list, because FetchRow writes
  // through it after each row.
  SqlIndicator* caller = nullptr;
};

struct CtlibModule {
  // Set once the context is ready. Open, Close and Command refuse to work before that, and Cleanup
  // calls ct_exit only when it is set.
  SHORT initialised = 0;
  CsConnection connection = nullptr;
  CsCommand command = nullptr;
  // 1 while there are no results to ask for: before Exec, and after ct_results has stopped
  // succeeding.
  SHORT resultsDone = 0;
  // Set by a successful ct_send and cleared again when a result fails, which makes CommandEnd
  // cancel what is left.
  SHORT sent = 0;
  // 0 or 2. A failure met in Results stays here until the next Command, and CommandEnd returns it.
  LONG status = 0;
  HMODULE csLibrary = nullptr;
  // Entries marked appServerOnly stay null on connections outside the call set, so code using them
  // tests the slot before CALL.
  FARPROC entries[kEntryCount] = {};
  CsContext context = nullptr;
  // Held by pointer because the library keeps the address of each value from ct_bind until the
  // fetch; a growing vector must not move them.
  std::vector<std::unique_ptr<BoundIndicator>> indicators;

  template <typename F>
  F Get(Entry e) const {
    return reinterpret_cast<F>(entries[e]);
  }
};

// CALL(m, ct_send) takes the pointer at k_ct_send and casts it to ct_send_fn. It does not test for
// null.
#define CALL(m, name) (m)->Get<name##_fn>(k_##name)

// A fetch writes straight into copied, indicator and buffer, so a column must not move or be freed
// while rows are still fetched into it.
struct ResultColumn {
  DataFormat format{};
  LONG copied = 0;
  SHORT indicator = 0;
  BYTE* buffer = nullptr;
};

// Module-wide values.
int g_initialised = 0;
// The connection initialised last; it receives messages whose context has no registered
// connection.
SqlStruct* g_fallback = nullptr;
LONG g_commandKind = kUnused;
// Shared by all connections: RetColsNum on one connection discards the columns described for
// another, so their results cannot be read in turns.
std::vector<ResultColumn> g_columns;
LONG g_columnCount = 0;

CtlibModule* State(SqlStruct* conn) {
  return conn ? static_cast<CtlibModule*>(conn->ModuleData) : nullptr;
}

// A failed library step, shown unless the connection belongs to the call
// set.
void Complain(const SqlStruct* conn, const char* label) {
  // Call-set connections show no box; their callers learn of the failure from the return code
  // alone.
  if (conn->IsAppServer) return;
  std::string text = std::string(label) + " " + ResourceText(kIdsFailed);
  ShowErrorBox(text.c_str());
}

void FreeColumns() {
  for (ResultColumn& c : g_columns) std::free(c.buffer);
  g_columns.clear();
}

// Describes column n, counted from 1, and binds it to a buffer of its own. The buffer marks the
// work as done, so RetColName, RetColType and RowBind can call this in any order. RetColsNum must
// have set the count first.
bool Describe(CtlibModule* m, int n) {
  // The describing entries are looked up for call-set connections only.
  if (n < 1 || n > g_columnCount || !m->command || !m->entries[k_ct_describe]) return false;
  // The array gets its full size at once, because growing it later would move the addresses
  // already given to ct_bind.
  if (g_columns.empty()) g_columns.assign(static_cast<std::size_t>(g_columnCount), ResultColumn());
  ResultColumn& c = g_columns[static_cast<std::size_t>(n - 1)];
  if (c.buffer) return true;
  if (CALL(m, ct_describe)(m->command, n, &c.format) != kSucceed) return false;
  c.format.name[sizeof c.format.name - 1] = 0;
  // Room for a date-time whatever length the column states.
  std::size_t size = static_cast<std::size_t>(std::max<LONG>(c.format.maxlength, 8));
  // A 4-byte column gets 8 + 1 = 9 bytes and a 30-byte one 31. The extra byte stays zero, since
  // the library is told only the column's own length.
  c.buffer = static_cast<BYTE*>(std::calloc(size + 1, 1));
  if (!c.buffer) return false;
  return CALL(m, ct_bind)(m->command, n, &c.format, c.buffer, &c.copied, &c.indicator) == kSucceed;
}

void Crack(const CtlibModule* m, LONG type, const BYTE* value, pm::platform::CalendarTime* out) {
  *out = pm::platform::CalendarTime();
  // Without the entry the caller gets the default calendar record set above.
  if (!m->entries[k_cs_dt_crack]) return;
  DateRec r{};
  CALL(m, cs_dt_crack)(m->context, type, value, &r);
  CalendarOfDateRec(r, out);
}

// Writes a cell only if the table's column can take the value. Short and long columns both accept
// either number kind; on other mismatches the cell is left as it was.
void StoreCell(HRTM table, HRTMROW row, int column, int kind, RtmValue value) {
  int type = rtm_col_type(table, column);
  bool number = kind == RTM_COL_SHORT || kind == RTM_COL_LONG;
  bool fits = number ? (type == RTM_COL_SHORT || type == RTM_COL_LONG) : type == kind;
  if (fits) rtm_row_set(table, row, column, value);
}

SqlStruct* HandlerConnection(CsContext context) {
  SqlStruct* conn = ConnectionOfProcess(reinterpret_cast<LONG_PTR>(context));
  return conn ? conn : g_fallback;
}

// The result ends at the stated length, the size of the field or the first zero, whichever comes
// first. A length of 2000 with room for 1024 reads at most 1024 bytes, and a negative length gives
// an empty text.
std::string BoundedText(const char* text, LONG length, std::size_t room) {
  std::size_t n = length < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(length), room);
  return std::string(text, strnlen(text, n));
}

LONG ClientMessageProc(CsContext context, CsConnection, ClientMessage* message) {
  if (!message) return kSucceed;
  SqlStruct* conn = HandlerConnection(context);
  std::string text =
      BoundedText(message->msgstring, message->msgstringlen, sizeof message->msgstring);
  SqlErrorProc proc = conn ? conn->ErrorProc : nullptr;
  if (proc) {
    CallErrorProc(proc, conn, text.c_str(), message->msgnumber,
                  std::to_string(message->severity).c_str());
  } else {
    std::string caption = ResourceText(kIdsClientCaption);
    ShowErrorBox(text.c_str(), caption.c_str());
  }
  // Success is answered whatever the message was, since the library treats a failing answer from
  // this callback as a reason to give up the connection.
  return kSucceed;
}

LONG ServerMessageProc(CsContext context, CsConnection, ServerMessage* message) {
  if (!message) return kSucceed;
  SqlStruct* conn = HandlerConnection(context);
  const LONG n = message->msgnumber, state = message->state, severity = message->severity;
  const LONG length = message->textlen;
  // The filter also applies when no connection is found. Call-set connections skip it and receive
  // every message.
  if (!conn || !conn->IsAppServer) {
    // Messages a host program does not want to see.
    if (n == 515 && state == 3 && severity == 16 && (length == 150 || length == 109))
      return kSucceed;
    if (n == 3621 && state == 0 && severity == 10 && length == 26) return kSucceed;
    if (n == 2409 || n == 2411 || n == 5701) return kSucceed;
  }
  std::string text = BoundedText(message->text, length, sizeof message->text);
  // The message callback comes first, then the error callback; a box appears only when the
  // connection has neither or is unknown.
  SqlErrorProc proc = conn ? (conn->MessageProc ? conn->MessageProc : conn->ErrorProc) : nullptr;
  if (proc) {
    CallErrorProc(proc, conn, text.c_str(), n, std::to_string(severity).c_str());
  } else {
    std::string caption = ResourceText(kIdsServerCaption);
    ShowErrorBox(text.c_str(), caption.c_str());
  }
  return kSucceed;
}

}  // namespace

// The record counts years in full and days of the year from 1, while the calendar form counts from
// 1900 and from 0: 2024 becomes 124 and day 1 becomes 0. Months and weekdays count from 0 in both.
// The -1 leaves daylight saving undetermined.
void CalendarOfDateRec(const DateRec& r, pm::platform::CalendarTime* out) {
  out->tm_sec = r.second;
  out->tm_min = r.minute;
  out->tm_hour = r.hour;
  out->tm_mday = r.day;
  out->tm_mon = r.month;
  out->tm_year = r.year - 1900;
  out->tm_wday = r.weekday;
  out->tm_yday = r.dayofyear - 1;
  out->tm_isdst = -1;
}

void ResetForTests() {
  g_initialised = 0;
  g_fallback = nullptr;
  g_commandKind = kUnused;
  FreeColumns();
  g_columnCount = 0;
}

// Answers 0 when the connection is ready for Open and 2 otherwise. Once the state is stored in
// conn->ModuleData, a failing step leaves the libraries and the state for Cleanup to release.
int Init(SqlStruct* conn) {
  HMODULE ct = LoadClientLibrary("LIBCT.DLL", LoadReport::kAppCaption);
  if (!ct) return 2;
  HMODULE cs = LoadClientLibrary("LIBCS.DLL", LoadReport::kAppCaption);
  if (!cs) {
    ::FreeLibrary(ct);
    return 2;
  }
  auto* m = new (std::nothrow) CtlibModule();
  if (!m) {
    ::FreeLibrary(cs);
    ::FreeLibrary(ct);
    return 2;
  }
  conn->ModuleData = m;
  conn->ClientLibrary = ct;
  m->csLibrary = cs;
  g_fallback = conn;
  for (int i = 0; i < kEntryCount; ++i) {
    const EntryInfo& e = kEntries[i];
    // A skipped entry stays null; it is not an error on a connection that does not belong to the
    // call set.
    if (e.appServerOnly && !conn->IsAppServer) continue;
    m->entries[i] = ResolveClientEntry(e.library == 0 ? ct : cs, e.name, 0);
    if (!m->entries[i]) {
      std::string caption = ResourceText(kIdsSystemError);
      ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
      return 2;
    }
  }
  if (CALL(m, cs_ctx_alloc)(kVersion, &m->context) != kSucceed) {
    m->context = nullptr;
    Complain(conn, "cs_ctx_alloc()");
    return 2;
  }
  if (CALL(m, ct_init)(m->context, kVersion) != kSucceed) {
    Complain(conn, "ct_init()");
    // Dropping the context here and clearing the pointer keeps Cleanup from calling ct_exit on a
    // context that was never initialised.
    CALL(m, cs_ctx_drop)(m->context);
    m->context = nullptr;
    return 2;
  }
  // Registered before the callbacks are installed, so that the first message already finds its
  // connection.
  RegisterConnectionProcess(conn, reinterpret_cast<LONG_PTR>(m->context));
  bool installed = CALL(m, ct_callback)(m->context, nullptr, kSet, kClientMessageCallback,
                                        reinterpret_cast<void*>(&ClientMessageProc)) == kSucceed;
  if (!installed) {
    Complain(conn, "ct_callback(clientmsg)");
  } else {
    installed = CALL(m, ct_callback)(m->context, nullptr, kSet, kServerMessageCallback,
                                     reinterpret_cast<void*>(&ServerMessageProc)) == kSucceed;
    if (!installed) Complain(conn, "ct_callback(clientmsg)");
  }
  // Marks that this connection is counted in g_initialised, so Cleanup takes it off exactly once.
  // This happens even when a callback could not be installed and the answer is 2.
  conn->CtFlag = 1;
  m->initialised = 1;
  ++g_initialised;
  return installed ? 0 : 2;
}

// Works after a failed Init as well as after Close, and does nothing more once ModuleData is null.
// The LIBCT handle stays in conn->ClientLibrary; only LIBCS is freed here.
int Cleanup(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  if (g_fallback == conn) g_fallback = nullptr;
  if (!m) return 0;
  if (m->context) {
    // The connection's context goes back to the library with it.
    RemoveProcess(reinterpret_cast<LONG_PTR>(m->context));
    // ct_exit has to come before cs_ctx_drop, because the library does not drop a context that is
    // still initialised.
    if (m->initialised) CALL(m, ct_exit)(m->context, kForceExit);
    CALL(m, cs_ctx_drop)(m->context);
    m->context = nullptr;
  }
  // Comes after the last CALL, since cs_ctx_drop lives in this library.
  if (m->csLibrary) ::FreeLibrary(m->csLibrary);
  if (conn->CtFlag) {
    conn->CtFlag = 0;
    // The column array belongs to the whole process, so it goes only with the last counted
    // connection.
    if (--g_initialised <= 0) {
      g_initialised = 0;
      FreeColumns();
      g_columnCount = 0;
    }
  }
  delete m;
  conn->ModuleData = nullptr;
  return 0;
}

int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server) {
  CtlibModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  // An existing login is kept: a second Open on the same connection only changes the database.
  if (!m->connection) {
    CsConnection handle = nullptr;
    if (CALL(m, ct_con_alloc)(m->context, &handle) != kSucceed) {
      Complain(conn, "ct_con_alloc()");
      return 2;
    }
    bool ok = true;
    // Properties must be set before ct_connect, which uses them for the login. A null user or
    // password is left unset, while an empty one is passed on.
    if (user &&
        CALL(m, ct_con_props)(handle, kSet, kUserName, user, kNullTerm, nullptr) != kSucceed) {
      Complain(conn, "ct_con_props(username)");
      ok = false;
    }
    if (ok && password &&
        CALL(m, ct_con_props)(handle, kSet, kPassword, password, kNullTerm, nullptr) != kSucceed) {
      Complain(conn, "ct_con_props(password)");
      ok = false;
    }
    if (ok && CALL(m, ct_con_props)(handle, kSet, kAppName, ApplicationName().c_str(), kNullTerm,
                                    nullptr) != kSucceed) {
      Complain(conn, "ct_con_props(appname)");
      ok = false;
    }
    // A null server goes with length 0 and leaves the choice of server to the library.
    if (ok && CALL(m, ct_connect)(handle, server, server ? kNullTerm : 0) != kSucceed) {
      Complain(conn, "ct_connect()");
      ok = false;
    }
    if (!ok) {
      // The handle is stored in the state only after a full login, so a failed attempt is dropped
      // here and Open can be tried again.
      CALL(m, ct_con_drop)(handle);
      return 2;
    }
    m->connection = handle;
  }
  if (database && *database) {
    // The name goes into a statement: only a plain identifier does.
    if (!IsPlainIdentifier(database) ||
        serverExecString(conn, (std::string("use ") + database).c_str(), 1) != 1) {
      // The login stays open when the database cannot be selected, so Close is still needed after
      // this answer of 2.
      ShowErrorBox((std::string(ResourceText(kIdsUseFailed)) + database).c_str());
      return 2;
    }
  }
  return 0;
}

// Failures of the library are shown but do not stop the close: the handle is cleared and the
// answer is 0. The context itself lives on until Cleanup.
int Close(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  if (m->connection) {
    if (CALL(m, ct_close)(m->connection, kForcedClose) != kSucceed) Complain(conn, "ct_close()");
    if (CALL(m, ct_con_drop)(m->connection) != kSucceed)
      Complain(conn, "ex_con_cleanup: ct_con_drop()");
    m->connection = nullptr;
  }
  RemoveProcess(reinterpret_cast<LONG_PTR>(m->context));
  ::Sleep(1000);
  g_fallback = nullptr;
  return 0;
}

// Prepares a command without sending it; kind tells a language text from a procedure name. The
// earlier command must have been finished with CommandEnd, because its handle is overwritten here.
int Command(SqlStruct* conn, const char* text, LONG kind) {
  CtlibModule* m = State(conn);
  if (!m || !m->initialised || !text) return 2;
  // Until Exec runs there is nothing to read, so CommandEnd on an unsent command goes straight to
  // cancel and drop.
  m->resultsDone = 1;
  m->sent = 0;
  m->status = 0;
  m->indicators.clear();
  CsCommand command = nullptr;
  if (CALL(m, ct_cmd_alloc)(m->connection, &command) != kSucceed) {
    Complain(conn, "ct_cmd_alloc()");
    return 2;
  }
  g_commandKind = kind;
  if (CALL(m, ct_command)(command, kind, text, kNullTerm, kUnused) != kSucceed) {
    Complain(conn, "ct_command()");
    CALL(m, ct_cmd_drop)(command);
    return 2;
  }
  m->command = command;
  return 0;
}

int Exec(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  if (!m || !m->command) return 2;
  // Cleared before the send. After a failed send CommandEnd still asks for results once, then
  // cancels because sent is 0.
  m->resultsDone = 0;
  if (CALL(m, ct_send)(m->command) == kSucceed) {
    m->sent = 1;
    return 0;
  }
  Complain(conn, "ct_send()");
  return 2;
}

// Moves to the next result set: 0 when there is one, 2 at the end or on failure. The two cases of
// 2 differ in m->status, which stays 0 at a normal end. hasRows is only ever cleared here, so the
// caller sets it to 1 beforehand.
int Results(SqlStruct* conn, SHORT* hasRows) {
  CtlibModule* m = State(conn);
  if (!m || !m->command) return 2;
  LONG type = 0;
  int result = 0;
  if (CALL(m, ct_results)(m->command, &type) == kSucceed) {
    // Columns are bound per result set.
    m->indicators.clear();
    switch (type) {
      case kRowResult:
        // Rows a procedure selects are read and thrown away, so that the parameter and status
        // results behind them can be reached.
        if (g_commandKind == kRpcCommand) {
          while (CALL(m, ct_fetch)(m->command, kUnused, kUnused, kUnused, nullptr) == kSucceed) {
          }
          if (hasRows) *hasRows = 0;
        }
        break;
      // Output parameters arrive as a row. hasRows is left alone, so the caller fetches them like
      // any other row.
      case kParamResult:
        break;
      case kStatusResult: {
        SHORT bound = 0, value = 0;
        SqlIndicator indicator = 0;
        // The procedure's return status is a result set with one integer column. Any value other
        // than 0, such as -6, is turned into status 2.
        serverBindInt(conn, &bound, 1, &indicator);
        while (serverFetchRow(conn) == 0)
          serverSetFromBoundInt(conn, bound, indicator, &value, 0, 1);
        m->indicators.clear();  // the indicator above lives no longer
        if (value != 0) m->status = 2;
        if (hasRows) *hasRows = 0;
        break;
      }
      case kCommandFailed:
        m->status = 2;
        if (hasRows) *hasRows = 0;
        break;
      default:
        if (hasRows) *hasRows = 0;
        break;
    }
  } else {
    result = 2;
    m->resultsDone = 1;
  }
  // Because status is kept, later calls for this command also answer 2, which ends the loop in
  // CommandEnd at the first failure.
  if (m->status != 0) {
    result = m->status;
    m->sent = 0;
  }
  return result;
}

// Answers 2 both after the last row and on an error, so a caller's loop ends either way.
int FetchRow(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  if (!m || !m->command) return 2;
  if (CALL(m, ct_fetch)(m->command, kUnused, kUnused, kUnused, nullptr) != kSucceed) return 2;
  // Widening keeps the sign: a 16-bit -1 reaches the caller as -1. Written straight into a zeroed
  // 64-bit variable, the same bits would read as 65535.
  for (const auto& b : m->indicators) *b->caller = b->value;
  return 0;
}

// Finishes the command and answers its status, 0 or 2. Without an open command it only repeats the
// last status.
int CommandEnd(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  if (!m) return 2;
  g_commandKind = kUnused;
  if (m->command) {
    // Remaining result sets are walked through so that a failure or procedure status further on
    // still counts in the answer.
    if (!m->resultsDone) {
      SHORT hasRows = 1;
      while (Results(conn, &hasRows) == 0) hasRows = 1;
      m->resultsDone = 1;
    }
    // A command that was not sent, or that failed midway, is cancelled first so that no pending
    // results stand in the way of the drop.
    if (!m->sent) CALL(m, ct_cancel)(nullptr, m->command, kCancelAll);
    CALL(m, ct_cmd_drop)(m->command);
    m->command = nullptr;
    m->indicators.clear();
  }
  return m->status;
}

// Binds the caller's variable to a column, counted from 1, of the current result set. Results
// clears the indicator list for each new set, so binds have to be made again after it.
int Bind(SqlStruct* conn, BindKind kind, void* variable, int length, int column,
         SqlIndicator* indicator) {
  CtlibModule* m = State(conn);
  if (!m || !m->command) return 2;
  DataFormat format{};
  format.count = 1;
  switch (kind) {
    case BindKind::kTiny:
      format.datatype = kTinyInt, format.maxlength = 1;
      break;
    case BindKind::kInt:
      format.datatype = kSmallInt, format.maxlength = 2;
      break;
    case BindKind::kLong:
      format.datatype = kInt, format.maxlength = 4;
      break;
    case BindKind::kChar:
      // The library may write 2 bytes for a single character, so the caller's variable needs room
      // for both.
      format.datatype = kChar, format.maxlength = 2, format.format = 1;
      break;
    case BindKind::kString:
      format.datatype = kChar, format.maxlength = length, format.format = 1;
      break;
  }
  SHORT* bound = nullptr;
  if (indicator) {
    m->indicators.push_back(std::make_unique<BoundIndicator>());
    m->indicators.back()->caller = indicator;
    bound = &m->indicators.back()->value;
  }
  if (CALL(m, ct_bind)(m->command, column, &format, variable, nullptr, bound) != kSucceed) {
    // The record pushed above is still the last one, so this removes exactly the indicator of the
    // failed bind.
    if (indicator) m->indicators.pop_back();
    Complain(conn, "ct_bind()");
    return 2;
  }
  return 0;
}

// Reads a column in pieces of up to 500 bytes: 1200 bytes arrive as 500, 500 and 200, and the end
// code on the last piece stops the loop. After an error the text read so far is still handed out.
// The caller frees the copy.
int RetrieveText(SqlStruct* conn, int column, char** text) {
  CtlibModule* m = State(conn);
  if (!m || !m->command) return 2;
  std::string whole;
  char piece[501];
  LONG rc;
  for (;;) {
    LONG length = 0;
    rc = CALL(m, ct_get_data)(m->command, column, piece, 500, &length);
    if (rc != kSucceed && rc != kEndItem && rc != kEndData) break;
    if (length >= 1 && length <= 500) {
      // The buffer has 501 bytes, so the terminator fits behind a full piece. Appending stops at a
      // zero byte inside the piece.
      piece[length] = 0;
      whole += piece;
    }
    if (rc != kSucceed) break;
  }
  int result = 0;
  if (rc != kEndItem && rc != kEndData) {
    Complain(conn, "ct_get_data()");
    result = 2;
  }
  if (text) *text = HeapText(whole);
  return result;
}

int SetParam(SqlStruct* conn, DWORD flags, LONG length, void* value) {
  CtlibModule* m = State(conn);
  if (!m || !m->command || !m->entries[k_ct_param]) return 2;
  // Any flag bit from 0x8000 upwards makes the parameter an output.
  const bool output = (flags & 0xFFFF8000u) != 0;
  DataFormat format{};
  if (flags & kParamInteger)
    format.datatype = length == 1 ? kTinyInt : (length == 2 ? kSmallInt : kInt);
  else if (IsTextFlags(flags))
    format.datatype = kChar;
  else if (flags & kParamTime)
    format.datatype = kDateTime;
  else if (flags & (0x8 | kParamBinary))
    format.datatype = kBinary;
  else if (flags & kParamTime2)
    format.datatype = kDateTime;
  // Lengths are held between 0 and 250: 300 becomes 250 and -1 becomes 0. Output parameters also
  // state this as the room for the returned value.
  const LONG capped = std::min<LONG>(std::max<LONG>(length, 0), 250);
  format.maxlength = output ? capped : 0;
  format.status = output ? 0x400 : 0x100;
  // A null value is sent with length 0, whatever length the caller gave.
  LONG sent = value ? capped : 0;
  return CALL(m, ct_param)(m->command, &format, value, sent, 0) == kSucceed ? 0 : 2;
}

// Copies a fetched value, with index counted from 0, into the caller's buffer in the form the
// flags ask for. The answer is 0 on all paths; when there is no value the buffer is left
// untouched, so the caller should set it beforehand.
int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG size) {
  CtlibModule* m = State(conn);
  if (!m || !buffer || index < 0 || static_cast<std::size_t>(index) >= g_columns.size()) return 0;
  const ResultColumn& c = g_columns[static_cast<std::size_t>(index)];
  if (!c.buffer || c.copied == -1) return 0;
  auto* out = static_cast<BYTE*>(buffer);
  const std::size_t have = static_cast<std::size_t>(
      std::clamp<LONG>(c.copied, 0, std::max<LONG>(c.format.maxlength, 1)));
  if (flags & kParamInteger) {
    std::size_t n = size == 1 ? 1 : (size == 2 ? 2 : 4);
    // Zeroing first fills the high bytes when the value is narrower: 300 in 2 bytes read into a
    // 4-byte buffer gives 2C 01 00 00, still 300.
    std::memset(out, 0, n);
    std::memcpy(out, c.buffer, std::min(n, have));
  } else if (IsTextFlags(flags)) {
    // At most what the caller's buffer holds, with the terminating zero.
    if (size <= 0) return 0;
    // With 10 bytes fetched and a 5-byte buffer, 4 bytes are copied and the fifth becomes the
    // terminator.
    std::size_t n = std::min(have, static_cast<std::size_t>(size) - 1);
    std::memcpy(out, c.buffer, n);
    out[n] = 0;
  } else if (flags & kParamTime) {
    pm::platform::CalendarTime t;
    // The two date-time types are told apart by the bytes received: 8 means the long form, other
    // lengths the short one.
    Crack(m, c.copied == 8 ? kDateTime : kDateTime4, c.buffer, &t);
    if (size > 0)
      std::memcpy(out, &t, std::min<std::size_t>(sizeof t, static_cast<std::size_t>(size)));
  } else if (flags & (0x8 | kParamBinary | kParamTime2)) {
    if (size > 0) std::memcpy(out, c.buffer, std::min(have, static_cast<std::size_t>(size)));
  }
  return 0;
}

// Starts a new set of columns. Call it after Results and before RowBind, since the old buffers are
// freed here and names handed out by RetColName end with them.
int RetColsNum(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  FreeColumns();
  g_columnCount = 0;
  if (!m || !m->command || !m->entries[k_ct_res_info]) return 0;
  LONG count = 0;
  if (CALL(m, ct_res_info)(m->command, kNumberOfColumns, &count, kUnused, nullptr) != kSucceed)
    count = 0;
  // The count sizes the column array, so it is kept between 0 and 4096.
  g_columnCount = std::clamp<LONG>(count, 0, 4096);
  return g_columnCount;
}

// Goes on after a column that fails, so the others are still bound; the answer is then 2.
int RowBind(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  if (!m) return 2;
  int result = 0;
  for (int n = 1; n <= g_columnCount; ++n) {
    if (!Describe(m, n)) result = 2;
  }
  return result;
}

// The pointer leads into the shared column array and is good only until the columns are freed. An
// unknown column gives an empty text, not null.
const char* RetColName(SqlStruct* conn, int column) {
  CtlibModule* m = State(conn);
  if (!m || !m->initialised) return "";
  if (!Describe(m, column)) return "";
  return g_columns[static_cast<std::size_t>(column - 1)].format.name;
}

int RetColType(SqlStruct* conn, int column) {
  CtlibModule* m = State(conn);
  if (!m || !m->initialised || !Describe(m, column)) return -1;
  // Tiny and small integers share one code, as do both date-time types and both character types.
  switch (g_columns[static_cast<std::size_t>(column - 1)].format.datatype) {
    case kChar:
    case kText:
      return 2;
    case kBinary:
      return 4;
    case kTinyInt:
    case kSmallInt:
      return 0;
    case kInt:
      return 1;
    case kDateTime:
    case kDateTime4:
      return 3;
    default:
      return -1;
  }
}

// Moves one fetched column into a table row. Here column counts from 0, in the array and in the
// table alike, while RetColName and RetColType count from 1. Answers 1 when the column exists,
// even if no cell was written, and 2 otherwise.
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) {
  CtlibModule* m = State(conn);
  if (!m || column < 0 || static_cast<std::size_t>(column) >= g_columns.size()) return 2;
  const ResultColumn& c = g_columns[static_cast<std::size_t>(column)];
  // The bytes received can exceed what the column states, or be negative, so the length is held
  // within both limits before the buffer is read.
  LONG length = std::max<LONG>(std::min(c.format.maxlength, c.copied), 0);
  if (!c.buffer) length = 0;
  switch (c.format.datatype) {
    case kChar:
    case kText:
      if (length != 0) {
        std::string text(
            reinterpret_cast<const char*>(c.buffer),
            strnlen(reinterpret_cast<const char*>(c.buffer), static_cast<std::size_t>(length)));
        // Fixed-width columns come padded: "abc" in a 10-character column is stored as "abc".
        text = pm::platform::TrimRight(text, pm::platform::kBlanks);
        StoreCell(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      }
      break;
    case kBinary:
      if (length != 0 && rtm_col_type(table, column) == RTM_COL_BYTES)
        rtm_row_set_size(table, row, column, RtmValue::Bytes(c.buffer, static_cast<DWORD>(length)),
                         static_cast<DWORD>(length));
      break;
    case kTinyInt:
      if (c.buffer)
        StoreCell(table, row, column, RTM_COL_LONG,
                  RtmValue::Number(static_cast<signed char>(c.buffer[0])));
      break;
    case kSmallInt:
      if (c.buffer && c.format.maxlength >= 2) {
        // Copied through a local variable because the byte buffer is not typed; the length test
        // before it keeps narrower columns out.
        std::int16_t v;
        std::memcpy(&v, c.buffer, 2);
        StoreCell(table, row, column, RTM_COL_LONG, RtmValue::Number(v));
      }
      break;
    case kInt:
      if (c.buffer && c.format.maxlength >= 4) {
        std::int32_t v;
        std::memcpy(&v, c.buffer, 4);
        StoreCell(table, row, column, RTM_COL_LONG, RtmValue::Number(v));
      }
      break;
    case kDateTime:
    case kDateTime4: {
      pm::platform::CalendarTime t;
      if (c.buffer) Crack(m, c.format.datatype, c.buffer, &t);
      RtmTime cell = ToRtmTime(t);
      StoreCell(table, row, column, RTM_COL_TIME, RtmValue::Time(&cell));
      break;
    }
    default:
      break;
  }
  // Comes last so that a null wins over whatever the switch has just stored from the buffer.
  if (c.indicator == -1) rtm_set_null(table, row, column);
  return 1;
}

// Discards all results of the current command but keeps its handle, so CommandEnd must still
// follow.
int Cancel(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  if (!m || !m->command) return 2;
  return CALL(m, ct_cancel)(nullptr, m->command, kCancelAll) == kSucceed ? 0 : 2;
}

// Looks only at the stored handle and does not ask the server, so a lost link still counts as
// connected until Close.
int IsConnected(SqlStruct* conn) {
  CtlibModule* m = State(conn);
  return m && m->connection ? 1 : 0;
}

}  // namespace pm::dbclient::ctlib

namespace pm::dbclient {
namespace {

// Adapts the functions above to the interface shared by the server kinds. It has no fields of its
// own: state is kept with the connection or in the module-wide values.
class CtLibServerModule final : public ServerModule {
 public:
  int Init(SqlStruct* conn, LONG_PTR) const override { return ctlib::Init(conn); }
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    return ctlib::Open(conn, r.database, r.user, r.password, r.server);
  }
  int Close(SqlStruct* conn) const override { return ctlib::Close(conn); }
  void Cleanup(SqlStruct* conn) const override { ctlib::Cleanup(conn); }
  int Command(SqlStruct* conn, const char* sql) const override {
    return ctlib::Command(conn, sql, ctlib::kLanguageCommand);
  }
  int Exec(SqlStruct* conn) const override { return ctlib::Exec(conn); }
  int Results(SqlStruct* conn, SHORT* hasRows) const override {
    // ctlib::Results only clears the flag, so it starts as 1 here; otherwise a set with rows would
    // keep the caller's old value.
    if (hasRows) *hasRows = 1;
    return ctlib::Results(conn, hasRows);
  }
  int FetchRow(SqlStruct* conn) const override { return ctlib::FetchRow(conn); }
  int CommandEnd(SqlStruct* conn) const override { return ctlib::CommandEnd(conn); }
  int Begin(SqlStruct* conn) const override {
    return RunTransactionText(conn, "BEGIN TRANSACTION");
  }
  int EndTransaction(SqlStruct* conn, int rollback) const override {
    return RunTransactionText(conn, rollback ? "ROLLBACK TRANSACTION" : "COMMIT TRANSACTION");
  }
  int BindColumn(SqlStruct* conn, const ColumnBindRequest& r) const override {
    return ctlib::Bind(conn, BindKindOf(r.bufferType, r.logFlags), r.address,
                       static_cast<int>(r.length), r.column, r.indicator);
  }
  // BindKind has no floating-point kind, so Bind could not describe such a variable to the
  // library.
  DoubleBind DoubleBinding() const override { return DoubleBind::kRefused; }
  // A null indicator or a text of blanks only does not count as a value.
  bool BoundTextIsNull(const std::string& text, SqlIndicator indicator) const override {
    return indicator == -1 || text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
  }
  int RetrieveText(SqlStruct* conn, int column, char** text) const override {
    return ctlib::RetrieveText(conn, column, text);
  }
  int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) const override {
    return ctlib::GetRtmVal(conn, column, table, row);
  }
  bool InsertsValuesAsText() const override { return true; }
  int IsConnected(SqlStruct* conn) const override { return ctlib::IsConnected(conn); }
  int Cancel(SqlStruct* conn) const override { return ctlib::Cancel(conn); }
  int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG length) const override {
    return ctlib::SPReturn(conn, index, flags, buffer, length);
  }
  // Procedures are remote procedure commands of the library's own.
  int ConnectCall(SqlStruct* conn, BYTE windowsAuth, const char* user, const char* password,
                  const char* server) const override {
    return LogInToServer(conn, windowsAuth, user, password, server);
  }
  int InitCall(SqlStruct* conn, const char* procedure) const override {
    // The command kind set here is what makes Results discard the rows a procedure selects.
    return ctlib::Command(conn, procedure, ctlib::kRpcCommand);
  }
  int SetCallParam(SqlStruct* conn, int index, DWORD flags, void* value,
                   LONG length) const override {
    // Logged with the caller's full flags, before the array flags are taken out for the library.
    LogSetParam(index, flags, length, value);
    return ctlib::SetParam(conn, flags & ~(kParamArraySize | kParamArray), length, value);
  }
  int CallExecute(SqlStruct* conn) const override { return serverExec(conn); }
  int RowBind(SqlStruct* conn) const override { return ctlib::RowBind(conn); }
  int FlushResults(SqlStruct* conn) const override { return serverFetchAll(conn); }
  int ColumnCount(SqlStruct* conn) const override { return ctlib::RetColsNum(conn); }
  int ColumnType(SqlStruct* conn, int column) const override {
    return ctlib::RetColType(conn, column);
  }
  const char* ColumnName(SqlStruct* conn, int column) const override {
    return ctlib::RetColName(conn, column);
  }
};

}  // namespace

// One object serves all connections; it is created on the first call and lives until the process
// ends.
const ServerModule& CtLibServer() {
  static const CtLibServerModule server;
  return server;
}

}  // namespace pm::dbclient
