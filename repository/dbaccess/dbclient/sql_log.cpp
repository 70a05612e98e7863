// The SQL log (one comma-separated line per call, in the private
// diagnostics folder) and the SQL trace of commands. Passwords, connect
// strings and the values bound for them never reach the log: the calls
// that carry them log their name and data source only.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/calendar.h"
#include "platform/core/diagnostics_folder.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient {
namespace {

constexpr char kLogFile[] = "QuillonSQL.csv";

// Keeps the address of a bound variable, not its value, since the value arrives only with a fetch.
// The variable must therefore live until the slot is bound anew or cleared by LogResultsFailed.
struct BindEntry {
  DWORD flags = 0;
  LONG length = 0;
  const void* value = nullptr;
  // Tells a column bound to a null address, which is logged as NULL, from a slot that was not
  // bound at all.
  bool used = false;
};

struct LogState {
  bool on = false;
  // Set when the user answers No; Write then returns before it tries the file or asks again.
  bool declined = false;
  // True from LogInitCall to LogCallEnd. Meanwhile fetched rows and command ends are not logged on
  // their own.
  bool inCall = false;
  // Index of the first output parameter of the open call, or -1 while none has been set.
  int firstOutput = -1;
  BindEntry binds[kParamSlots];
  HRTM table = 0;
  HRTMROW row = 0;
  std::string pending;  // the open line of a call
  std::FILE* traceFile = nullptr;
  int traceMode = 0;
  bool traceOn = false;
};

// One state serves the whole process: the bindings and the open call line are not kept per
// connection.
LogState& S() {
  static LogState state;
  return state;
}

// Makes one quoted CSV cell: a"b becomes "a""b". Tabs turn into four spaces and carriage returns
// are dropped, but line feeds stay, so a cell can span lines. Null gives an empty cell.
std::string Cell(const char* text) {
  std::string out = "\"";
  if (text) {
    for (const char* p = text; *p; ++p) {
      if (*p == '"')
        out += "\"\"";
      else if (*p == '\t')
        out += "    ";
      else if (*p == '\r')
        continue;
      else
        out += *p;
    }
  }
  return out + "\"";
}

// Opens, writes and closes the file per entry; asks once the file cannot
// be opened whether to retry or to stop saving.
void Write(const std::string& line) {
  LogState& s = S();
  if (!s.on || s.declined) return;
  while (!pm::platform::AppendDiagnosticsFile(kLogFile, line.data(), line.size())) {
    int answer = ::MessageBox(
        nullptr,
        "Can't open internal debug output file to write!\nClose QuillonSQL.csv in other apps and "
        "click 'Yes'\nto continue store the file or click 'No' to stop saving",
        "QN Internal error", MB_YESNO | MB_ICONERROR);
    if (answer != IDYES) {
      s.declined = true;
      return;
    }
  }
}

std::string ThreeCells(const char* name, const char* text) {
  return "\"" + std::string(name) + "\"," + Cell(text) + ",\"\"\n";
}

// Returns the cell with its leading comma, ready to append. The flag bits are tested in the order
// 0x4 for a time, 0x2 for text, 0x8 for a double; with none of them set the value is an integer
// whose width is given by length.
std::string ValueCell(DWORD flags, LONG length, const void* value) {
  if (!value) return ",\"NULL\"";
  char buf[64];
  if (flags & 0x4) {
    pm::platform::CalendarTime t;
    // Values are copied out with memcpy because the caller's address need not be aligned for the
    // type.
    std::memcpy(&t, value, sizeof t);
    std::snprintf(buf, sizeof buf, ",\"%24.24s\"", pm::platform::CalendarText24(t).c_str());
    return buf;
  }
  if (flags & 0x2) {
    // An output's buffer need not hold a terminated text yet: read only
    // within its length.
    if ((flags & 0xFFFF8000u) && length > 0) {
      const char* text = static_cast<const char*>(value);
      return "," + Cell(std::string(text, strnlen(text, static_cast<std::size_t>(length))).c_str());
    }
    return "," + Cell(static_cast<const char*>(value));
  }
  if (flags & 0x8) {
    double d = 0;
    std::memcpy(&d, value, sizeof d);
    std::snprintf(buf, sizeof buf, ",\"%g\"", d);
    return buf;
  }
  // Length 1 is read as a signed byte, so 0xFF logs as -1, and length 2 as a short. Any other
  // length reads four bytes, which the variable must then have.
  long v = 0;
  if (length == 1)
    v = *static_cast<const signed char*>(value);
  else if (length == 2) {
    short x;
    std::memcpy(&x, value, 2);
    v = x;
  } else {
    LONG x;
    std::memcpy(&x, value, 4);
    v = x;
  }
  std::snprintf(buf, sizeof buf, ",\"%li\"", v);
  return buf;
}

// Formats the columns in table order. The null test comes first, so the value of a null cell is
// not fetched; binary and nested table columns are logged as placeholders.
std::string RowCells(HRTM table, HRTMROW row) {
  std::string out;
  int cols = rtm_get_ncols(table);
  for (int c = 0; c < cols; ++c) {
    if (rtm_is_null(c, row)) {
      out += ",\"(null)\"";
      continue;
    }
    RtmValue v = rtm_row_val(c, row);
    char buf[64];
    switch (rtm_col_type(table, c)) {
      case RTM_COL_STRING:
        out += "," + Cell(v.AsText());
        break;
      case RTM_COL_TIME: {
        pm::platform::CalendarTime t;
        if (v.ptr) std::memcpy(&t, v.ptr, sizeof t);
        out += ",\"" + pm::platform::CalendarText24(t) + "\"";
        break;
      }
      case RTM_COL_BYTES:
        out += ",\"<<binary>>\"";
        break;
      case RTM_COL_RTM:
        std::snprintf(buf, sizeof buf, ",\"<<RTM #%i>>\"", v.AsLong());
        out += buf;
        break;
      case RTM_COL_SHORT:
      case RTM_COL_LONG:
        std::snprintf(buf, sizeof buf, ",\"%i\"", v.AsLong());
        out += buf;
        break;
      default:
        out += ",\"<<??? type>>\"";
        break;
    }
  }
  return out;
}

}  // namespace

void LogCall(SqlStruct*, const char* name, const char* text, LONG, LONG, const void*) {
  Write(ThreeCells(name, text));
}

// The id is the record's address cut to an int, a label for telling log lines apart and not
// something to turn back into a pointer.
void LogInitSqlStruct(SqlStruct* conn) {
  if (!S().on) return;
  char buf[128];
  std::snprintf(buf, sizeof buf, "\"%s\",\"Id = %i\",\"\nIsQN = %i\"\n", "serverInitSqlStruct",
                static_cast<int>(reinterpret_cast<std::uintptr_t>(conn)),
                conn ? conn->IsAppServer : 0);
  Write(buf);
}

void LogCommand(SqlStruct*, const char* sql) {
  if (!S().on) return;  // the line is made only for a log being written
  Write("\"serverCommand\"," + Cell(sql) + "\n");
}

// Logs the row just fetched, from the table row noted by LogGetRtmVal if there is one, otherwise
// from the bound variables. Result 2 means that no row came, so there is nothing to read.
void LogFetchRow(SqlStruct*, int result) {
  LogState& s = S();
  if (!s.on || result == 2 || s.inCall) return;
  std::string line = "\"serverFetchRow\"";
  if (s.table && s.row) {
    line += RowCells(s.table, s.row);
  } else {
    for (const BindEntry& b : s.binds) {
      if (b.used) line += ValueCell(b.flags == 2 ? 2 : b.flags, b.length, b.value);
    }
  }
  Write(line + "\n");
}

// Columns count from 1, so column 1 goes to slot 0, and numbers outside the slots are ignored.
// Bindings are noted even while the log is off, so that logging switched on later can still show
// the rows.
void LogBind(int column, DWORD flags, LONG length, const void* value) {
  if (column < 1 || column > kParamSlots) return;
  S().binds[column - 1] = {flags, length, value, true};
}

// Forgets every noted address and row, so that a later fetch does not read variables that belonged
// to an earlier result.
void LogResultsFailed() {
  LogState& s = S();
  for (BindEntry& b : s.binds) b = BindEntry();
  s.table = 0;
  s.row = 0;
}

void LogCommandEnd(SqlStruct*) {
  if (S().inCall) return;
  Write(ThreeCells("serverCommandEnd", nullptr));
}

// Starts the line of a procedure call. It grows in memory through LogSetParam and LogCallExecute,
// and LogCallEnd writes it in one piece.
void LogInitCall(const char* procedure) {
  LogState& s = S();
  s.inCall = true;
  s.firstOutput = -1;
  s.pending = "\"AppServerInitCall\"," + Cell(procedure);
}

void LogSetParam(int index, DWORD flags, LONG length, const void* value) {
  LogState& s = S();
  // Any bit from 15 upwards marks an output parameter. Only the first one is remembered, for
  // LogCallExecute to align by.
  if ((flags & 0xFFFF8000u) && s.firstOutput < 0) s.firstOutput = index;
  s.pending += ValueCell(flags, length, value);
}

void LogCallExecute() {
  LogState& s = S();
  std::string line = s.pending + "\n\"AppServerCallExecute\",\"\"";
  // Fills the cells under the inputs, so that a value appended next stands below its own
  // parameter. With the first output at 3 two empty cells are added; with -1 the loop does not
  // run.
  for (int i = 1; i < s.firstOutput; ++i) line += ",\"\"";
  s.pending = line;
}

// The state is closed even if Write drops the line because the log is off; otherwise inCall would
// go on holding back rows and command ends.
void LogCallEnd() {
  LogState& s = S();
  Write(s.pending + "\n");
  s.pending.clear();
  s.inCall = false;
}

void LogGetRtmVal(HRTM table, HRTMROW row) {
  S().table = table;
  S().row = row;
}

// Needs only an open trace file; unlike TraceSql it looks at neither the mode nor the on switch.
void TraceStamp(const char* stamp) {
  LogState& s = S();
  if (!s.traceFile) return;
  std::string now = pm::platform::CurrentTimeText24();
  std::fprintf(s.traceFile, "%s%s\n", stamp, now.c_str());
  // Flushed after each entry, so that the trace is not left in the stream's buffer if the program
  // stops abruptly.
  std::fflush(s.traceFile);
}

// Mode 101 appends to the trace file and 102 shows a message box. Any other mode, or 101 without a
// file, does nothing.
void TraceSql(const char* sql) {
  LogState& s = S();
  if (!s.traceOn || !sql) return;
  if (s.traceMode == 101 && s.traceFile) {
    std::fprintf(s.traceFile, "%s\n", sql);
    std::fflush(s.traceFile);
  } else if (s.traceMode == 102) {
    ::MessageBox(::GetFocus(), sql, "Halvane Tevro - SQL Trace", MB_OK);
  }
}

void ResetSqlLogForTests() { S() = LogState(); }

}  // namespace pm::dbclient

using namespace pm::dbclient;

extern "C" {

// Mode 0 toggles the log and tells the user. Any other mode writes closing lines, which Write
// drops if the log is off.
void dbg_KWConnSetLogging(int mode) {
  LogState& s = S();
  std::string time = pm::platform::CurrentTimeText24();
  if (mode == 0) {
    if (s.on) {
      ::MessageBox(nullptr, "Quillon SQL Logging stopped!", "QN Internal", MB_OK);
      s.on = false;
    } else {
      ::MessageBox(nullptr, "Quillon SQL Logging started!", "QN Internal", MB_OK);
      // Must be set before the opening lines are written, because Write ignores everything while
      // the log is off.
      s.on = true;
      Write("\"#############\"\n");
      Write(ThreeCells("serverSqlLogging", ("STARTED AT: " + time).c_str()));
    }
    return;
  }
  Write("\"serverSqlLogging\"," + Cell(("STOPPED AT: " + time).c_str()) + ",\"FORCED\"\n");
  Write("\"#############\"\n");
  Write("\n");
}

int _IsSQLLoggingActivated() { return S().on ? 1 : 0; }

// The file stays the caller's: it is not closed here, so the caller has to pass null or another
// file before closing it.
void serverSetSqlTraceInfo(std::FILE* file, int mode, int on) {
  LogState& s = S();
  s.traceFile = file;
  s.traceMode = mode;
  s.traceOn = on != 0;
}

}  // extern "C"
