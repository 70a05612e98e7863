// The DB-Library module: SQL Server and Sybase connections through the
// DB-Library client, loaded by name at initialisation. One state per
// connection; the first initialised state starts the library and installs
// the message and error handlers, the last clean-up releases it.
#include "repository/dbaccess/dbclient/dblib_module.h"
#include "repository/dbaccess/dbclient/server_module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/core/calendar.h"
#include "platform/core/dynlib.h"
#include "platform/core/resources.h"
#include "platform/core/trim.h"
#include "repository/dbaccess/dbclient/call_set_internal.h"

namespace pm::dbclient::dblib {
namespace {

// The enumerators and the rows of kEntries expand from the same list, so k_dbopen indexes both the
// description of dbopen and its slot in DblibModule::entries. An entry is added to the list, not
// here, or the two would drift apart.
enum Entry {
#define PM_DBLIB_INDEX(name, ordinal, kind, result, args) k_##name,
  PM_DBLIB_ENTRIES(PM_DBLIB_INDEX)
#undef PM_DBLIB_INDEX
      kEntryCount
};

struct EntryInfo {
  const char* name;
  int ordinal;
  int kind;  // 0 required, 1 optional, 2 Sybase 4+ only
};

constexpr EntryInfo kEntries[] = {
#define PM_DBLIB_INFO(name, ordinal, kind, result, args) {#name, ordinal, kind},
    PM_DBLIB_ENTRIES(PM_DBLIB_INFO)
#undef PM_DBLIB_INFO
};

// State of one connection, owned through conn->ModuleData: Init creates it and Cleanup deletes it.
// The process is null until Open succeeds and again after CloseProcess.
struct DblibModule {
  DbProcess process = nullptr;
  MessageHandler messageHandler = nullptr;
  ErrorHandler errorHandler = nullptr;
  // Set as the last step of Init. Cleanup gives back a library user only when it is set, so a
  // half-finished Init does not disturb g_users.
  SHORT initialised = 0;
  // Slots of optional entries can stay null, and so do the Sybase 4+ ones on other connections.
  // Such an entry must be tested before it is called, as CommandEnd does.
  FARPROC entries[kEntryCount] = {};
  bool sybase4 = false;
  const char* file = "";

  template <typename F>
  F Get(Entry e) const {
    return reinterpret_cast<F>(entries[e]);
  }
};

// Pastes the name into both the function type and the index: CALL(m, dbopen) becomes
// m->Get<dbopen_fn>(k_dbopen). There is no null check in between.
#define CALL(m, name) (m)->Get<name##_fn>(k_##name)

// Module-wide values, one per process.
int g_users = 0;
// Connection being set up, from Init until Open has finished or Cleanup runs. While it is set,
// both handlers drop severity 0 and send what remains to this connection, whose process may not be
// registered yet.
SqlStruct* g_opening = nullptr;
// Set only for the length of dbsqlexec in Exec, as the last resort of HandlerConnection.
SqlStruct* g_executing = nullptr;
// Keeps the warning about missing return-status entries to one per process, not one per
// connection.
bool g_warned = false;

// Binary of a fixed and of a long kind.
constexpr DWORD kBinary = 0x8;
constexpr DWORD kLongBinary = kParamBinary;

// Null for a null connection as well as before Init and after Cleanup, so callers need a single
// test.
DblibModule* State(SqlStruct* conn) {
  return conn ? static_cast<DblibModule*>(conn->ModuleData) : nullptr;
}

// Decides the library file, which entries are required and whether the library lock is used. Kind
// 173 below version 4 takes the NTWDBLIB.DLL path.
bool IsSybase4(const SqlStruct* conn) { return conn->DbmsKind == 173 && conn->DbmsVersion >= 4; }

// Does nothing on the Sybase 4+ path, so callers can bracket library calls without testing the
// kind themselves.
void Lock(const DblibModule* m) {
  if (!m->sybase4) CALL(m, dblocklib)();
}
void Unlock(const DblibModule* m) {
  if (!m->sybase4) CALL(m, dbunlocklib)();
}

std::string Text(UINT id) { return ResourceText(id); }

std::string SeverityText(int severity) { return std::to_string(severity); }

// Pass lock as false when the caller already holds the library lock, as Open does. The process is
// unregistered only after dbclose, so a message raised while closing still finds its connection;
// the null at the end makes a second close do nothing.
void CloseProcess(SqlStruct* conn, DblibModule* m, bool lock) {
  if (!m->process) return;
  if (lock) Lock(m);
  CALL(m, dbclose)(m->process);
  if (lock) Unlock(m);
  RemoveProcess(reinterpret_cast<LONG_PTR>(m->process));
  m->process = nullptr;
  (void)conn;
}

// The connection of a handler call: the one registered for the process,
// else the first call-set connection, else the one executing.
SqlStruct* HandlerConnection(DbProcess process) {
  SqlStruct* conn = ConnectionOfProcess(reinterpret_cast<LONG_PTR>(process));
  if (!conn) conn = FirstCallSetConnection();
  if (!conn) conn = g_executing;
  return conn;
}

// Day counts of the proleptic Gregorian calendar, from 1 January 1970.
long DaysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last. 1 January 1970 becomes year 1969
  // with doy 306, yoe 369 and doe 135080; era 4 adds 584388, and subtracting 719468 leaves 0.
  y -= m <= 2;
  // Rounds down for negative years too: year -1 gives era -1 and yoe 399, so yoe stays within 0 to
  // 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Adding -3 to an unsigned month wraps round to the right value, so March is 0 and February 11.
  // The division yields the days before the month: April, as 1, gives 155 / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void CrackLongDate(const DblibModule* m, const SqlStruct* conn, const BYTE* value,
                   pm::platform::CalendarTime* out) {
  *out = pm::platform::CalendarTime();
  // The two libraries fill differently laid out records. SybDateRec counts months from 0,
  // MsDateRec from 1, and the tm fields want 0.
  if (conn->DbmsKind == 173) {
    SybDateRec r{};
    CALL(m, dbdatecrack)(m->process, &r, value);
    out->tm_sec = r.second;
    out->tm_min = r.minute;
    out->tm_hour = r.hour;
    out->tm_mday = r.day;
    out->tm_mon = r.month;
    out->tm_year = r.year - 1900;
    // Weekday and day of year in the record's own counting become Sunday =
    // 0 and 1 January = 0, computed from the date itself.
    if (r.month >= 0 && r.month < 12 && r.day >= 1 && r.day <= 31) {
      long days =
          DaysFromCivil(r.year, static_cast<unsigned>(r.month + 1), static_cast<unsigned>(r.day));
      long jan1 = DaysFromCivil(r.year, 1, 1);
      // Day 0 was a Thursday, hence an offset of 4; 11 is 4 plus 7 and keeps the sum positive for
      // dates before 1970. Day 0 gives 11 % 7 = 4, and day -1 gives 10 % 7 = 3, a Wednesday.
      out->tm_wday = static_cast<std::int32_t>(((days % 7) + 11) % 7);
      out->tm_yday = static_cast<std::int32_t>(days - jan1);
    }
  } else {
    MsDateRec r{};
    CALL(m, dbdatecrack)(m->process, &r, value);
    out->tm_sec = r.second;
    out->tm_min = r.minute;
    out->tm_hour = r.hour;
    out->tm_mday = r.day;
    out->tm_mon = r.month - 1;
    out->tm_year = r.year - 1900;
    // Turns weekday 7 into 0, the Sunday of tm_wday, and leaves 1 to 6 as they are.
    out->tm_wday = r.weekday % 7;
    out->tm_yday = r.dayofyear - 1;
  }
  // A negative value says that daylight saving is unknown, since the server's value carries no
  // such mark.
  out->tm_isdst = -1;
}

// Writes the cell only when the column can take the value. Short and long columns accept either
// number kind, while other kinds must match exactly; on a mismatch the cell is left untouched.
void StoreCell(HRTM table, HRTMROW row, int column, int kind, RtmValue value) {
  int type = rtm_col_type(table, column);
  bool number = kind == RTM_COL_SHORT || kind == RTM_COL_LONG;
  bool fits = number ? (type == RTM_COL_SHORT || type == RTM_COL_LONG) : type == kind;
  if (fits) rtm_row_set(table, row, column, value);
}

void StoreTime(HRTM table, HRTMROW row, int column, const pm::platform::CalendarTime& t) {
  RtmTime cell = ToRtmTime(t);
  StoreCell(table, row, column, RTM_COL_TIME, RtmValue::Time(&cell));
}

}  // namespace

// Reads the 4-byte date: two little-endian 16-bit numbers, days since 1 January 1900 and minutes
// since midnight. The result has to show the same wall-clock time as the server's value, in
// whatever zone the process runs.
void CrackShortDate(const BYTE* value, pm::platform::CalendarTime* out) {
  *out = pm::platform::CalendarTime();
  unsigned days = static_cast<unsigned>(value[0] | (value[1] << 8));
  unsigned minutes = static_cast<unsigned>(value[2] | (value[3] << 8));
  ::tzset();
  // 25567 days lie between 1 January 1900 and 1 January 1970 (70 * 365 + 17 leap days). The zone
  // offset is added because LocalCalendarTime takes it off again; it is valid only after tzset.
  std::int64_t seconds = (static_cast<std::int64_t>(days) - 25567) * 86400 +
                         static_cast<std::int64_t>(minutes) * 60 + ::timezone;
  if (!pm::platform::LocalCalendarTime(seconds, out)) return;
  // The offset is that of standard time, so a summer date comes out an hour late. With an offset
  // of 18000, noon becomes 17:00 UTC and then 13:00 local; taking off 3600 seconds restores 12:00.
  if (out->tm_isdst > 0) pm::platform::LocalCalendarTime(seconds - 3600, out);
}

// Groups the library's column types into the result-table numbers 0 to 4; -1 means that no
// result-table type corresponds.
int ResultTableTypeOfDblib(int type) {
  switch (type) {
    case 48:
    case 52:
      return 0;
    case 56:
    case 62:
      return 1;
    case 35:
    case 47:
      return 2;
    case 58:
    case 61:
      return 3;
    case 45:
      return 4;
    default:
      return -1;
  }
}

// Clears only the bookkeeping. Connection states and loaded libraries stay as they are, so tests
// have to clean up their connections themselves.
void ResetForTests() {
  g_users = 0;
  g_opening = nullptr;
  g_executing = nullptr;
  g_warned = false;
}

int LibraryUsersForTests() { return g_users; }

// Returns 0, or 2 on failure. After a failure the caller still has to run Cleanup, because the
// state may already hang on the connection.
int Init(SqlStruct* conn) {
  const bool sybase4 = IsSybase4(conn);
  const char* file = sybase4 ? "LIBSYBDB.DLL" : "NTWDBLIB.DLL";
  HMODULE library = LoadClientLibrary(file, LoadReport::kAppCaption);
  conn->ClientLibrary = library;
  if (!library) return 2;
  auto* m = new (std::nothrow) DblibModule();
  if (!m) return 2;
  m->sybase4 = sybase4;
  m->file = file;
  // Attached before the entries are resolved, so that each failure below leaves the state where
  // Cleanup can delete it.
  conn->ModuleData = m;
  for (int i = 0; i < kEntryCount; ++i) {
    const EntryInfo& e = kEntries[i];
    if (e.kind == 2 && !sybase4) continue;
    m->entries[i] = ResolveClientEntry(library, e.name, e.ordinal);
    // A missing optional entry is tolerated and stays null; a missing entry of another kind ends
    // the initialisation.
    if (!m->entries[i] && e.kind != 1) {
      std::string caption = Text(kIdsSystemError);
      ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
      return 2;
    }
  }
  g_opening = conn;
  // The library is started by the first user only. If dbinit fails, the count stays 0 and the next
  // Init tries again.
  if (g_users == 0 && !CALL(m, dbinit)()) {
    std::string caption = Text(kIdsSystemError);
    ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
    return 2;
  }
  ++g_users;
  // Without both entries CommandEnd cannot read a procedure's return status and reports success,
  // which is what the user is told here.
  if ((!m->entries[k_dbretstatus] || !m->entries[k_dbhasretstat]) && !g_warned) {
    const char* name = conn->DbmsName;
    // Longer than a text of the ring holds: loaded whole.
    std::string format =
        pm::platform::LoadResourceString(LibraryModule(), kIdsNoStatus).value_or("");
    char text[1024];
    // The arguments must follow the order of the resource text: name, name, file, name, file. Text
    // beyond 1023 characters is cut off.
    std::snprintf(text, sizeof text, format.c_str(), name, name, file, name, file);
    ShowErrorBox(text);
    g_warned = true;
  }
  m->messageHandler = &dbwinMessageHandler;
  m->errorHandler = &dbwinErrorHandler;
  // The count was raised just above, so 1 means the first user. The handlers belong to the library
  // and not to a connection, so later connections need not install them again.
  if (g_users == 1) {
    Lock(m);
    CALL(m, dbmsghandle)(m->messageHandler);
    CALL(m, dberrhandle)(m->errorHandler);
    Unlock(m);
  }
  m->initialised = 1;
  return 0;
}

// Does not close an open process; that is the work of Close, which has to come first because the
// state holding the process is deleted here. The global pointers are cleared even without a state,
// so that no handler reaches a connection that is gone.
int Cleanup(SqlStruct* conn) {
  DblibModule* m = State(conn);
  if (g_opening == conn) g_opening = nullptr;
  if (g_executing == conn) g_executing = nullptr;
  if (!m) return 0;
  if (m->initialised) {
    --g_users;
    // Must run before the delete, since the function pointer lives in the state.
    if (g_users == 0 && !m->sybase4) CALL(m, dbwinexit)();
  }
  delete m;
  conn->ModuleData = nullptr;
  return 0;
}

// Logs in, registers the process, sets the text limits and selects the database, all under one
// library lock. Returns 0, or 2 on failure.
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server, int integratedSecurity) {
  DblibModule* m = State(conn);
  if (!m || !m->initialised) return 2;
  Lock(m);
  LoginRec login = CALL(m, dblogin)();
  if (!login) {
    std::string caption = Text(kIdsSystemError);
    ShowErrorBox(ResourceText(kIdsNoLogin), caption.c_str());
    Unlock(m);
    return 2;
  }
  std::string name = database ? database : "";
  // Brackets let names with blanks or other special characters through dbuse: sales db becomes
  // [sales db]. With at most 28 characters the result stays within 30; longer names go
  // unbracketed.
  if (conn->DbmsKind == 172 && conn->DbmsVersion >= 7 && !name.empty() && name.size() <= 28) {
    name = "[" + name + "]";
  }
  // With a process already open the login is skipped, and only the options and the database are
  // applied again.
  if (!m->process) {
    g_opening = conn;
    // With integrated security neither user nor password is put into the login record.
    if (integratedSecurity) {
      CALL(m, dbsetlname)(login, nullptr, 7);
    } else {
      CALL(m, dbsetlname)(login, user, 2);
      CALL(m, dbsetlname)(login, password, 3);
    }
    CALL(m, dbsetlname)(login, ApplicationName().c_str(), 4);
    // Has to come before dbopen, because the login record is read there. On the NTWDBLIB.DLL path
    // bcp_setl permits bulk copy, without which BulkInit could not work on the process.
    if (m->sybase4)
      CALL(m, dbsetlbool)(login, 1, 6);
    else
      CALL(m, bcp_setl)(login, 1);
    m->process = CALL(m, dbopen)(login, server);
  }
  int result = 0;
  if (!m->process) {
    std::string format = Text(kIdsNoOpen);
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), conn->DbmsName);
    ShowErrorBox(text);
    result = 2;
  } else {
    // Registered before a statement runs, so that the process can be traced back to this
    // connection once g_opening is cleared.
    RegisterConnectionProcess(conn, reinterpret_cast<LONG_PTR>(m->process));
    // Raises the limits for long text to 64512 bytes, above the 64000 that RetrieveText hands out
    // at most. Only a failure of the SET statement counts as an error.
    if (conn->DbmsKind != 173) {
      CALL(m, dbsetopt)(m->process, 4, "64512");
      CALL(m, dbsetopt)(m->process, 5, "64512");
      if (serverExecString(conn, "set TEXTSIZE 64512", 1) != 1) result = 2;
    }
    // Without a database name the connection stays in the default database of the login.
    if (result == 0 && database && *database) {
      if (m->sybase4) {
        // The name goes into a statement: only a plain identifier does.
        if (!IsPlainIdentifier(database) ||
            serverExecString(conn, ("use " + name).c_str(), 1) != 1) {
          ShowErrorBox((Text(kIdsUseFailed) + database).c_str());
          result = 2;
        }
      } else if (CALL(m, dbuse)(m->process, name.c_str()) != kSucceed) {
        // Open already holds the lock, so CloseProcess must not take it again.
        CloseProcess(conn, m, false);
        result = 2;
      }
    }
  }
  if (!m->sybase4) CALL(m, dbfreelogin)(login);
  Unlock(m);
  // From here on the handlers find the connection by its process, and messages of severity 0 are
  // passed on again.
  g_opening = nullptr;
  return result;
}

// Returns 2 only without a state; closing a connection that has no open process succeeds.
int Close(SqlStruct* conn) {
  DblibModule* m = State(conn);
  if (!m) return 2;
  if (m->initialised) CloseProcess(conn, m, true);
  return 0;
}

namespace {
// Gate for the calls below: null unless the state exists, Init has finished and a process is open.
DblibModule* Ready(SqlStruct* conn) {
  DblibModule* m = State(conn);
  return m && m->initialised && m->process ? m : nullptr;
}
}  // namespace

// dbcmd only appends the text to the command buffer of the process. Several calls build one batch,
// and nothing reaches the server before Exec.
int Command(SqlStruct* conn, const char* sql) {
  DblibModule* m = Ready(conn);
  if (!m || !sql) return 2;
  return CALL(m, dbcmd)(m->process, sql) == kSucceed ? 0 : 2;
}

int Exec(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  // The library calls the handlers from within dbsqlexec, so the pointer is needed only around
  // that call.
  g_executing = conn;
  int rc = CALL(m, dbsqlexec)(m->process);
  g_executing = nullptr;
  return rc == kSucceed ? 0 : 2;
}

// The end of the results and a failure both give 2, so a caller cannot tell them apart by the
// return value.
int Results(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  return CALL(m, dbresults)(m->process) == kSucceed ? 0 : 2;
}

// Returns 0 for a regular row only. The end of the rows, an error and a compute row all give 2.
int FetchRow(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  return CALL(m, dbnextrow)(m->process) == kRegRow ? 0 : 2;
}

int CommandEnd(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  auto has = CALL(m, dbhasretstat);
  auto status = CALL(m, dbretstatus);
  // A return status other than 0 counts as failure: a procedure that returns -1 gives 2. No
  // status, or a library without these entries, counts as success.
  if (has && has(m->process) && status && status(m->process) != 0) return 2;
  return 0;
}

// The library writes into the variable at each later FetchRow, so it must outlive the fetching.
// Only kString uses the caller's length; the other kinds have fixed sizes.
int Bind(SqlStruct* conn, BindKind kind, void* variable, int length, int column) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  int type = 0;
  LONG size = 0;
  switch (kind) {
    case BindKind::kTiny:
      type = 1, size = 1;
      break;
    case BindKind::kInt:
      type = 2, size = 2;
      break;
    case BindKind::kLong:
      type = 3, size = 4;
      break;
    case BindKind::kChar:
      type = 4, size = 2;
      break;
    case BindKind::kString:
      type = m->sybase4 ? 13 : 11, size = length;
      break;
  }
  return CALL(m, dbbind)(m->process, column, type, size, static_cast<BYTE*>(variable)) == kSucceed
             ? 0
             : 2;
}

// Hands the caller a zero-terminated copy to be released with free, or null when the value is null
// or empty or memory runs out; the return is 0 in these cases too. Columns count from 1 here,
// unlike in GetRtmVal.
int RetrieveText(SqlStruct* conn, int column, char** text) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  char* buffer = nullptr;
  LONG length = CALL(m, dbdatlen)(m->process, column);
  if (length >= 1) {
    const BYTE* data = CALL(m, dbdata)(m->process, column);
    if (data) {
      // Longer values are cut: of 70000 bytes 64000 are copied, into a block of 64001.
      std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), 64000);
      buffer = static_cast<char*>(std::malloc(n + 1));
      if (buffer) {
        std::memcpy(buffer, data, n);
        buffer[n] = 0;
      }
    }
  }
  // A caller that passes no pointer cannot take ownership, so the copy is released at once.
  if (text)
    *text = buffer;
  else
    std::free(buffer);
  return 0;
}

int InitCall(SqlStruct* conn, const char* procedure) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  return CALL(m, dbrpcinit)(m->process, procedure, 0) == kSucceed ? 0 : 2;
}

// Adds one parameter to the call begun by InitCall. No name is passed, so the server matches
// parameters by position and the order of the calls matters. If several flags are set, integer
// wins over text, text over time and time over binary.
int SetParam(SqlStruct* conn, DWORD flags, LONG length, void* value) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  const bool text = IsTextFlags(flags);
  const bool binary = (flags & (kBinary | kLongBinary)) != 0;
  int type = 0;
  if (flags & kParamInteger)
    type = length == 1 ? 48 : (length == 2 ? 52 : 56);
  else if (text)
    type = 39;
  else if (IsTimeFlags(flags))
    type = 61;
  else if (binary)
    type = 45;
  // Fixed-size types take -1, as their length follows from the type. A null pointer gives 0, which
  // stands for NULL.
  LONG dataLength = (text || binary) ? length : -1;
  if (!value) dataLength = 0;
  // Longer text is cut, so 300 bytes are sent as 255; for an output parameter this also bounds the
  // maximum length.
  if (type == 39) dataLength = std::min<LONG>(dataLength, 255);
  // A flag bit at 0x8000 or above makes the parameter an output one, which needs a maximum length;
  // an input one takes -1.
  const bool output = (flags & 0xFFFF8000u) != 0;
  LONG maxLength = output ? dataLength : -1;
  BYTE status = output ? 1 : 0;
  // A parameter flagged null sends length 0 but keeps its maximum length, so an output parameter
  // can go in as NULL and still come back with a value.
  LONG sent = (flags & kParamNull) ? 0 : dataLength;
  return CALL(m, dbrpcparam)(m->process, nullptr, status, type, maxLength, sent,
                             static_cast<const BYTE*>(value)) == kSucceed
             ? 0
             : 2;
}

int CallExecute(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  if (CALL(m, dbrpcexec)(m->process) != kSucceed) return 2;
  // dbrpcexec only sends the call. dbsqlok waits for the server's answer and has to succeed before
  // results can be read.
  return CALL(m, dbsqlok)(m->process) == kSucceed ? 0 : 2;
}

// Returns 0 in every case; a missing or NULL value shows only in the buffer being left unchanged.
// The library counts return values from 1, hence index + 1, and has them only after the rows have
// been read.
int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG size) {
  DblibModule* m = Ready(conn);
  if (!m || !buffer) return 0;
  const BYTE* data = CALL(m, dbretdata)(m->process, index + 1);
  LONG length = CALL(m, dbretlen)(m->process, index + 1);
  if (!data || length < 0) return 0;
  auto* out = static_cast<BYTE*>(buffer);
  auto copy = [&](std::size_t n) {
    std::memcpy(out, data, std::min(n, static_cast<std::size_t>(length)));
  };
  if (flags & kParamInteger) {
    std::size_t n = size == 1 ? 1 : (size == 2 ? 2 : 4);
    // Cleared first because the value may be shorter than the target: a 2-byte 300 in a 4-byte
    // buffer then still reads 300.
    std::memset(out, 0, n);
    copy(n);
  } else if (IsTextFlags(flags)) {
    // At most what the caller's buffer holds, with the terminating zero.
    if (size <= 0) return 0;
    // One byte is kept for the zero: a 20-character value in a buffer of 10 gives 9 characters.
    std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(length), static_cast<std::size_t>(size) - 1);
    std::memcpy(out, data, n);
    out[n] = 0;
  } else if (flags & kParamTime) {
    // The buffer size selects the form. From 8 to 35 bytes the raw 8-byte date is copied, from 36
    // a CalendarTime is filled in, and below 8 nothing is stored.
    if (size >= 8 && size < 36) {
      if (length >= 8) std::memcpy(out, data, 8);
    } else if (size >= 36) {
      pm::platform::CalendarTime t;
      if (length == 8) {
        CrackLongDate(m, conn, data, &t);
        std::memcpy(out, &t, sizeof t);
      } else if (length == 4) {
        CrackShortDate(data, &t);
        std::memcpy(out, &t, sizeof t);
      }
    }
  } else if (flags & (kBinary | kLongBinary | kParamTime2)) {
    if (size > 0) copy(static_cast<std::size_t>(size));
  }
  return 0;
}

// Returns 2 whether or not there was a process to cancel, so the result says nothing about
// success.
int Cancel(SqlStruct* conn) {
  if (DblibModule* m = Ready(conn)) CALL(m, dbcancel)(m->process);
  return 2;
}

int RetColsNum(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  return m ? CALL(m, dbnumcols)(m->process) : 0;
}

const char* RetColName(SqlStruct* conn, int column) {
  DblibModule* m = Ready(conn);
  return m ? CALL(m, dbcolname)(m->process, column) : nullptr;
}

// Takes the library's column number, counted from 1, and goes through the same mapping as the
// result tables.
int RetColType(SqlStruct* conn, int column) {
  DblibModule* m = Ready(conn);
  return m ? ResultTableTypeOfDblib(CALL(m, dbcoltype)(m->process, column)) : 0;
}

// Moves one column of the current row into the table. The column counts from 0 for the table and
// from 1 for the library, hence the + 1. Returns 0 in every case; values that do not fit are
// skipped by StoreCell.
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) {
  DblibModule* m = Ready(conn);
  if (!m || column < 0) return 0;
  const BYTE* data = CALL(m, dbdata)(m->process, column + 1);
  int type = CALL(m, dbcoltype)(m->process, column + 1);
  // The library gives no data pointer for NULL, which becomes a null cell.
  if (!data) {
    rtm_set_null(table, row, column);
    return 0;
  }
  switch (type) {
    case 35:
    case 47: {
      LONG length = CALL(m, dbdatlen)(m->process, column + 1);
      if (length <= 0) {
        StoreCell(table, row, column, RTM_COL_STRING, RtmValue::Text(nullptr));
        break;
      }
      // The data is not zero-terminated, so the length bounds the search; an embedded zero ends
      // the text early.
      std::string text(
          reinterpret_cast<const char*>(data),
          strnlen(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length)));
      // Removes the padding of fixed-length columns: a 5-byte value of ab and three spaces becomes
      // ab. A value that does not end in a space is kept as it is.
      if (data[length - 1] == ' ') text = pm::platform::TrimRight(text, pm::platform::kBlanks);
      StoreCell(table, row, column, RTM_COL_STRING, RtmValue::Text(text.c_str()));
      break;
    }
    case 45: {
      // An empty value stores nothing: with size 0 the table would take the
      // client library's own buffer as its block.
      LONG length = std::max<LONG>(CALL(m, dbdatlen)(m->process, column + 1), 0);
      if (length > 0 && rtm_col_type(table, column) == RTM_COL_BYTES)
        rtm_row_set_size(table, row, column, RtmValue::Bytes(data, static_cast<DWORD>(length)),
                         static_cast<DWORD>(length));
      break;
    }
    case 48:
      StoreCell(table, row, column, RTM_COL_LONG,
                RtmValue::Number(static_cast<signed char>(data[0])));
      break;
    case 52: {
      std::int16_t v;
      // Copied instead of read through a cast pointer, because the row buffer need not be aligned.
      std::memcpy(&v, data, 2);
      StoreCell(table, row, column, RTM_COL_LONG, RtmValue::Number(v));
      break;
    }
    case 56: {
      std::int32_t v;
      std::memcpy(&v, data, 4);
      StoreCell(table, row, column, RTM_COL_LONG, RtmValue::Number(v));
      break;
    }
    case 58: {
      pm::platform::CalendarTime t;
      CrackShortDate(data, &t);
      StoreTime(table, row, column, t);
      break;
    }
    case 61: {
      pm::platform::CalendarTime t;
      CrackLongDate(m, conn, data, &t);
      StoreTime(table, row, column, t);
      break;
    }
    default:
      break;  // 8-byte floats and the other types store nothing
  }
  return 0;
}

// Without a data file the rows come from program variables: BulkBind names them, BulkSend sends
// one row at a time, and BulkBatch or BulkDone commits.
int BulkInit(SqlStruct* conn, const char* table) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  return CALL(m, bcp_init)(m->process, table, nullptr, nullptr, 1) == kSucceed ? 0 : 2;
}

// Binds the address and not the value: BulkSend reads the memory at that time, so it must still be
// valid then. A skipped column is not bound and counts as success.
int BulkBind(SqlStruct* conn, const void* value, const BYTE* terminator, int tableColumn,
             DWORD flags, LONG size) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  if (flags & kParamSkip) return 0;
  const bool isNull = (flags & kParamNull) != 0;
  int type;
  LONG length;
  if (flags & kLongBinary) {
    type = 45, length = size;
  } else if (flags & kBinary) {
    type = 37, length = size;
  } else {
    // The size alone picks the type: 1, 2 and 4 bytes are integers, another size except 0 is text.
    // The length of -1 leaves the end to the type or to the terminator.
    type = size == 1 ? 48 : size == 2 ? 52 : size == 4 ? 56 : size != 0 ? 47 : 0;
    length = -1;
  }
  // Length 0 makes the column NULL whatever its type, so it has to override the lengths chosen
  // above.
  if (isNull) length = 0;
  return CALL(m, bcp_bind)(m->process, static_cast<const BYTE*>(value), 0, length, terminator,
                           terminator ? 1 : 0, type, tableColumn) == kSucceed
             ? 0
             : 2;
}

int BulkSend(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  if (!m) return 2;
  return CALL(m, bcp_sendrow)(m->process) == kSucceed ? 0 : 2;
}

// Ends the bulk copy and commits what BulkBatch has not. Its count covers only those rows: 1000
// rows batched by 400 give 400, 400 and then 200 here.
LONG BulkDone(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  return m ? CALL(m, bcp_done)(m->process) : 0;
}

LONG BulkBatch(SqlStruct* conn) {
  DblibModule* m = Ready(conn);
  return m ? CALL(m, bcp_batch)(m->process) : -1;
}

int IsConnected(SqlStruct* conn) { return Ready(conn) ? 1 : 0; }

}  // namespace pm::dbclient::dblib

using namespace pm::dbclient;
using namespace pm::dbclient::dblib;

extern "C" {

// Receives the server's messages. They go to the connection's MessageProc, else to its ErrorProc,
// else into a message box; without a connection they are dropped.
int dbwinMessageHandler(void* process, LONG number, int state, int severity, const char* text,
                        const char*, const char*, int) {
  SqlStruct* conn = HandlerConnection(process);
  if (g_opening && severity == 0) return 0;
  // Number, state and severity must all match; message 515 with another state or severity is still
  // reported.
  if (number == 515 && state == 3 && severity == 16) return 0;
  if (g_opening) conn = g_opening;
  if (!conn) return 0;
  SqlErrorProc proc = conn->MessageProc ? conn->MessageProc : conn->ErrorProc;
  if (proc) {
    CallErrorProc(proc, conn, text, number, SeverityText(severity).c_str());
  } else {
    std::string caption = Text(kIdsMessageCaption);
    ShowErrorBox(text, caption.c_str());
  }
  return 0;
}

// Receives errors of the library itself. Unlike the message handler it also reports without a
// connection, in a message box.
int dbwinErrorHandler(void* process, int severity, int error, int osError, const char* text,
                      const char* osText) {
  SqlStruct* conn = HandlerConnection(process);
  if (g_opening) {
    if (severity == 0) return 0;
    conn = g_opening;
  }
  SqlErrorProc proc = conn ? conn->ErrorProc : nullptr;
  // The pending results of the process are cancelled before the error is reported. The handler's
  // own process is passed, since the state may not hold one yet.
  if (error == 10038 && process && conn) {
    DblibModule* m = State(conn);
    if (!m || !m->initialised) return 0;
    Lock(m);
    CALL(m, dbcancel)(process);
    Unlock(m);
  }
  std::string severityText = SeverityText(severity);
  if (proc) {
    CallErrorProc(proc, conn, text, error, severityText.c_str());
  } else {
    std::string caption = Text(kIdsLibraryError);
    ShowErrorBox(text, caption.c_str());
  }
  // An operating-system error is reported separately, after the library's own text; -1 means that
  // there is none.
  if (osError != -1 && osText) {
    if (proc) {
      CallErrorProc(proc, conn, osText, error, severityText.c_str());
    } else {
      std::string caption = Text(kIdsOsError);
      ShowErrorBox(osText, caption.c_str());
    }
  }
  return 2;
}

}  // extern "C"

namespace pm::dbclient {
namespace {

// Adapts the functions above to the common server interface. It has no members of its own, as
// everything lives in the SqlStruct, so one constant object serves all connections.
class DbLibServerModule final : public ServerModule {
 public:
  int Init(SqlStruct* conn, LONG_PTR) const override { return dblib::Init(conn); }
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    return dblib::Open(conn, r.database, r.user, r.password, r.server, r.windowsAuth);
  }
  int Close(SqlStruct* conn) const override { return dblib::Close(conn); }
  void Cleanup(SqlStruct* conn) const override { dblib::Cleanup(conn); }
  int Command(SqlStruct* conn, const char* sql) const override { return dblib::Command(conn, sql); }
  int Exec(SqlStruct* conn) const override { return dblib::Exec(conn); }
  int Results(SqlStruct* conn, SHORT*) const override { return dblib::Results(conn); }
  int FetchRow(SqlStruct* conn) const override { return dblib::FetchRow(conn); }
  int CommandEnd(SqlStruct* conn) const override { return dblib::CommandEnd(conn); }
  // Transactions are sent as plain SQL text.
  int Begin(SqlStruct* conn) const override {
    return RunTransactionText(conn, "BEGIN TRANSACTION");
  }
  int EndTransaction(SqlStruct* conn, int rollback) const override {
    return RunTransactionText(conn, rollback ? "ROLLBACK TRANSACTION" : "COMMIT TRANSACTION");
  }
  int BindColumn(SqlStruct* conn, const ColumnBindRequest& r) const override {
    return dblib::Bind(conn, BindKindOf(r.bufferType, r.logFlags), r.address,
                       static_cast<int>(r.length), r.column);
  }
  DoubleBind DoubleBinding() const override { return DoubleBind::kRefused; }
  int RetrieveText(SqlStruct* conn, int column, char** text) const override {
    return dblib::RetrieveText(conn, column, text);
  }
  int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) const override {
    return dblib::GetRtmVal(conn, column, table, row);
  }
  bool InsertsValuesAsText() const override { return true; }
  int IsConnected(SqlStruct* conn) const override { return dblib::IsConnected(conn); }
  int Cancel(SqlStruct* conn) const override { return dblib::Cancel(conn); }
  int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG length) const override {
    return dblib::SPReturn(conn, index, flags, buffer, length);
  }
  // Procedures are remote procedure calls of the library's own.
  int ConnectCall(SqlStruct* conn, BYTE windowsAuth, const char* user, const char* password,
                  const char* server) const override {
    return LogInToServer(conn, windowsAuth, user, password, server);
  }
  int InitCall(SqlStruct* conn, const char* procedure) const override {
    return dblib::InitCall(conn, procedure);
  }
  int SetCallParam(SqlStruct* conn, int index, DWORD flags, void* value,
                   LONG length) const override {
    // Logged with the flags as the caller gave them, before the array flags are removed. The index
    // serves only the log, because SetParam goes by the order of the calls.
    LogSetParam(index, flags, length, value);
    return dblib::SetParam(conn, flags & ~(kParamArraySize | kParamArray), length, value);
  }
  int CallExecute(SqlStruct* conn) const override { return dblib::CallExecute(conn); }
  int RowBind(SqlStruct*) const override { return 0; }
  int FlushResults(SqlStruct* conn) const override { return serverFetchAll(conn); }
  // What is left of the results is read before the commit.
  int CommitCall(SqlStruct* conn) const override {
    FlushResults(conn);
    return serverCommit(conn);
  }
  int ColumnCount(SqlStruct* conn) const override { return dblib::RetColsNum(conn); }
  int ColumnType(SqlStruct* conn, int column) const override {
    return dblib::RetColType(conn, column);
  }
  const char* ColumnName(SqlStruct* conn, int column) const override {
    return dblib::RetColName(conn, column);
  }
};

}  // namespace

const ServerModule& DbLibServer() {
  // Built on the first call and shared from then on; callers must not delete it.
  static const DbLibServerModule server;
  return server;
}

}  // namespace pm::dbclient
