#include "repository/dbaccess/testing/virtual_dblib.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/core/dynlib.h"

namespace pm::dbtest {
namespace {

using namespace pm::dbclient::dblib;

VirtualDblib* g = nullptr;

struct Binding {
  int type = 0;
  LONG length = 0;
  BYTE* variable = nullptr;
};

// The command state of the double (one process at a time is enough).
struct Session {
  std::size_t nextSet = 0;
  const DblibResultSet* set = nullptr;
  std::size_t nextRow = 0;
  const std::vector<DblibCell>* row = nullptr;
  std::map<int, Binding> binds;
  int sentRows = 0;
  int loginCount = 0;
};
Session s;

void Record(const std::string& text) {
  if (g) g->calls.push_back(text);
}

const DblibCell* Cell(int column) {
  if (!s.row || column < 1 || static_cast<std::size_t>(column) > s.row->size()) return nullptr;
  return &(*s.row)[static_cast<std::size_t>(column - 1)];
}

int ColumnType(int column) {
  if (!s.set || column < 1 || static_cast<std::size_t>(column) > s.set->columns.size()) return 0;
  return s.set->columns[static_cast<std::size_t>(column - 1)].type;
}

long CellNumber(int column) {
  const DblibCell* c = Cell(column);
  if (!c || !*c) return 0;
  const std::string& b = **c;
  switch (ColumnType(column)) {
    case 48:
      return b.empty() ? 0 : static_cast<signed char>(b[0]);
    case 52: {
      std::int16_t v = 0;
      std::memcpy(&v, b.data(), std::min<std::size_t>(2, b.size()));
      return v;
    }
    case 56: {
      std::int32_t v = 0;
      std::memcpy(&v, b.data(), std::min<std::size_t>(4, b.size()));
      return v;
    }
    default:
      return std::atol(b.c_str());
  }
}

void FillBinds() {
  for (auto& [column, b] : s.binds) {
    const DblibCell* c = Cell(column);
    if (!b.variable) continue;
    switch (b.type) {
      case 1:
        *b.variable = static_cast<BYTE>(CellNumber(column));
        break;
      case 2: {
        auto v = static_cast<std::int16_t>(CellNumber(column));
        std::memcpy(b.variable, &v, 2);
        break;
      }
      case 3: {
        auto v = static_cast<std::int32_t>(CellNumber(column));
        std::memcpy(b.variable, &v, 4);
        break;
      }
      case 4:
        b.variable[0] = c && *c && !(*c)->empty() ? static_cast<BYTE>((**c)[0]) : 0;
        break;
      default: {  // strings
        if (b.length <= 0) break;
        std::string text = c && *c ? **c : "";
        std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(b.length) - 1);
        std::memcpy(b.variable, text.data(), n);
        b.variable[n] = 0;
        break;
      }
    }
  }
}

}  // namespace

void CivilDate(long days1900, int* year, int* month, int* day, int* yday, int* wday) {
  long z = days1900 - 25567 + 719468;  // from 1970, shifted to 0000-03-01
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long y = yoe + era * 400;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  long d = doy - (153 * mp + 2) / 5 + 1;
  long m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  *year = static_cast<int>(y);
  *month = static_cast<int>(m);
  *day = static_cast<int>(d);
  static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  *yday = before[m - 1] + static_cast<int>(d) - 1 + (leap && m > 2 ? 1 : 0);
  *wday = static_cast<int>(((days1900 % 7) + 8) % 7);  // 1 January 1900 was a Monday
}

namespace {

// --- Entries ------------------------------------------------------------------

DbProcess v_dbopen(LoginRec, const char* server) {
  Record(std::string("dbopen:") + (server ? server : ""));
  if (g->openFails) return nullptr;
  void* p = reinterpret_cast<void*>(
      static_cast<std::uintptr_t>(0x10000 * (g->processes.size() + 1) + 0x42));
  g->processes.push_back(p);
  return p;
}
LoginRec v_dblogin() {
  Record("dblogin");
  return g->loginFails ? nullptr
                       : reinterpret_cast<LoginRec>(static_cast<std::uintptr_t>(++s.loginCount));
}
ErrorHandler v_dberrhandle(ErrorHandler h) {
  Record("dberrhandle");
  ErrorHandler previous = g->errorHandler;
  g->errorHandler = h;
  return previous;
}
MessageHandler v_dbmsghandle(MessageHandler h) {
  Record("dbmsghandle");
  MessageHandler previous = g->messageHandler;
  g->messageHandler = h;
  return previous;
}
const char* v_dbinit() {
  Record("dbinit");
  return g->initFails ? nullptr : "virtual DB-Library";
}
void v_dbwinexit() { Record("dbwinexit"); }
int v_dbsetlname(LoginRec, const char* value, int item) {
  Record("dbsetlname:" + std::to_string(item) + "=" + (value ? value : "(null)"));
  return kSucceed;
}
void v_dbfreelogin(LoginRec) { Record("dbfreelogin"); }
int v_dbresults(DbProcess) {
  Record("dbresults");
  if (s.nextSet >= g->sets.size()) {
    s.set = nullptr;
    s.row = nullptr;
    return 2;  // no more results
  }
  s.set = &g->sets[s.nextSet++];
  s.nextRow = 0;
  s.row = nullptr;
  return kSucceed;
}
int v_dbnextrow(DbProcess) {
  if (!s.set || s.nextRow >= s.set->rows.size()) {
    s.row = nullptr;
    return -2;  // no more rows
  }
  s.row = &s.set->rows[s.nextRow++];
  FillBinds();
  return kRegRow;
}
void v_dbclose(DbProcess) { Record("dbclose"); }
int v_dbcmd(DbProcess, const char* text) {
  Record(std::string("dbcmd:") + (text ? text : ""));
  return kSucceed;
}
int v_dbsqlexec(DbProcess process) {
  Record("dbsqlexec");
  s = Session{0, nullptr, 0, nullptr, {}, s.sentRows, s.loginCount};
  for (const DblibMessage& m : g->messagesOnExec) {
    if (g->messageHandler)
      g->messageHandler(g->messagesWithoutProcess ? nullptr : process, m.number, m.state,
                        m.severity, m.text.c_str(), "srv", "", 0);
  }
  return g->execResult;
}
int v_dbcancel(DbProcess) {
  Record("dbcancel");
  return kSucceed;
}
LONG v_dbdatlen(DbProcess, int column) {
  const DblibCell* c = Cell(column);
  return c && *c ? static_cast<LONG>((*c)->size()) : 0;
}
int v_dbuse(DbProcess, const char* name) {
  Record(std::string("dbuse:") + (name ? name : ""));
  return g->useResult;
}
int v_dbbind(DbProcess, int column, int type, LONG length, BYTE* variable) {
  Record("dbbind:" + std::to_string(column) + "," + std::to_string(type) + "," +
         std::to_string(length));
  s.binds[column] = {type, length, variable};
  return kSucceed;
}
BYTE* v_dbdata(DbProcess, int column) {
  const DblibCell* c = Cell(column);
  if (!c || !*c) return nullptr;
  return reinterpret_cast<BYTE*>(const_cast<char*>((*c)->data()));
}
void v_dblocklib() {
  Record("dblocklib");
  ++g->locked;
  g->maxLockDepth = std::max(g->maxLockDepth, g->locked);
}
void v_dbunlocklib() {
  Record("dbunlocklib");
  --g->locked;
}
int v_bcp_setl(LoginRec, int on) {
  Record("bcp_setl:" + std::to_string(on));
  return kSucceed;
}
LONG v_dbretstatus(DbProcess) { return g->returnStatus.value_or(0); }
int v_dbhasretstat(DbProcess) { return g->returnStatus ? 1 : 0; }
int v_dbsetlbool(LoginRec, int value, int item) {
  Record("dbsetlbool:" + std::to_string(item) + "=" + std::to_string(value));
  return kSucceed;
}
int v_dbrpcinit(DbProcess, const char* name, int options) {
  Record(std::string("dbrpcinit:") + (name ? name : "") + "," + std::to_string(options));
  return kSucceed;
}
int v_dbrpcparam(DbProcess, const char* name, BYTE status, int type, LONG maxLength,
                 LONG dataLength, const BYTE* value) {
  std::string shown;
  if (value && type == 39 && dataLength > 0)
    shown = std::string(reinterpret_cast<const char*>(value), static_cast<std::size_t>(dataLength));
  Record("dbrpcparam:" + std::string(name ? name : "") + "," + std::to_string(status) + "," +
         std::to_string(type) + "," + std::to_string(maxLength) + "," + std::to_string(dataLength) +
         (shown.empty() ? "" : "," + shown));
  return kSucceed;
}
int v_dbrpcexec(DbProcess) {
  Record("dbrpcexec");
  s = Session{0, nullptr, 0, nullptr, {}, s.sentRows, s.loginCount};
  return g->execResult;
}
int v_dbsqlok(DbProcess) {
  Record("dbsqlok");
  return kSucceed;
}
BYTE* v_dbretdata(DbProcess, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > g->outputs.size()) return nullptr;
  DblibCell& c = g->outputs[static_cast<std::size_t>(n - 1)];
  return c ? reinterpret_cast<BYTE*>(c->data()) : nullptr;
}
LONG v_dbretlen(DbProcess, int n) {
  if (n < 1 || static_cast<std::size_t>(n) > g->outputs.size()) return -1;
  const DblibCell& c = g->outputs[static_cast<std::size_t>(n - 1)];
  return c ? static_cast<LONG>(c->size()) : -1;
}
const char* v_dbcolname(DbProcess, int column) {
  if (!s.set || column < 1 || static_cast<std::size_t>(column) > s.set->columns.size())
    return nullptr;
  return s.set->columns[static_cast<std::size_t>(column - 1)].name.c_str();
}
int v_dbcoltype(DbProcess, int column) { return ColumnType(column); }
int v_dbnumcols(DbProcess) { return s.set ? static_cast<int>(s.set->columns.size()) : 0; }
int v_dbdatecrack(DbProcess, void* record, const void* value) {
  std::int32_t days = 0;
  std::uint32_t ticks = 0;
  std::memcpy(&days, value, 4);
  std::memcpy(&ticks, static_cast<const BYTE*>(value) + 4, 4);
  int y, m, d, yday, wday;
  CivilDate(days, &y, &m, &d, &yday, &wday);
  std::uint32_t seconds = ticks / 300;
  if (g->sybaseDateRecords) {
    SybDateRec r{};
    r.year = y, r.month = m - 1, r.day = d, r.dayofyear = yday + 1;
    r.weekday = (wday + 6) % 7;  // Monday = 0 in this record
    r.hour = static_cast<int>(seconds / 3600), r.minute = static_cast<int>(seconds / 60 % 60);
    r.second = static_cast<int>(seconds % 60),
    r.millisecond = static_cast<int>(ticks % 300 * 10 / 3);
    std::memcpy(record, &r, sizeof r);
  } else {
    MsDateRec r{};
    r.year = y, r.quarter = (m - 1) / 3 + 1, r.month = m, r.dayofyear = yday + 1, r.day = d;
    r.week = yday / 7 + 1, r.weekday = wday == 0 ? 7 : wday;  // 1-7 from Monday
    r.hour = static_cast<int>(seconds / 3600), r.minute = static_cast<int>(seconds / 60 % 60);
    r.second = static_cast<int>(seconds % 60),
    r.millisecond = static_cast<int>(ticks % 300 * 10 / 3);
    std::memcpy(record, &r, sizeof r);
  }
  return kSucceed;
}
int v_bcp_init(DbProcess, const char* table, const char* file, const char* errors, int direction) {
  Record(std::string("bcp_init:") + (table ? table : "") + "," + (file ? file : "null") + "," +
         (errors ? errors : "null") + "," + std::to_string(direction));
  s.sentRows = 0;
  return g != nullptr && g->bcpFails == "bcp_init" ? kFail : kSucceed;
}
int v_bcp_bind(DbProcess, const BYTE*, int prefix, LONG length, const BYTE* terminator,
               int terminatorLength, int type, int column) {
  Record("bcp_bind:" + std::to_string(column) + "," + std::to_string(type) + "," +
         std::to_string(length) + "," + std::to_string(prefix) + "," +
         std::to_string(terminatorLength) + (terminator ? "," + std::to_string(*terminator) : ""));
  return g != nullptr && g->bcpFails == "bcp_bind" ? kFail : kSucceed;
}
int v_bcp_sendrow(DbProcess) {
  Record("bcp_sendrow");
  if (g != nullptr && g->bcpFails == "bcp_sendrow") return kFail;
  ++s.sentRows;
  return kSucceed;
}
LONG v_bcp_done(DbProcess) {
  Record("bcp_done");
  LONG n = s.sentRows - (g != nullptr ? g->doneShortfall : 0);
  s.sentRows = 0;
  return n;
}
LONG v_bcp_batch(DbProcess) {
  Record("bcp_batch");
  LONG n = s.sentRows - (g != nullptr ? g->batchShortfall : 0);
  s.sentRows = 0;
  return n;
}
void v_dbsetuserdata(DbProcess, void*) {}
void* v_dbgetuserdata(DbProcess) { return nullptr; }
int v_dbsetopt(DbProcess, int option, const char* value) {
  Record("dbsetopt:" + std::to_string(option) + "=" + (value ? value : ""));
  return kSucceed;
}

const int kOrdinals[] = {
#define PM_DBLIB_ORDINAL(name, ordinal, kind, result, args) ordinal,
    PM_DBLIB_ENTRIES(PM_DBLIB_ORDINAL)
#undef PM_DBLIB_ORDINAL
};

pm::platform::VirtualSymbols Symbols() {
  pm::platform::VirtualSymbols table;
  std::size_t i = 0;
  auto add = [&](const char* name, FARPROC p) {
    int ordinal = kOrdinals[i++];
    if (g->missing.count(name)) return;
    if (g->ordinalOnly.count(name)) {
      if (ordinal > 0) table["#" + std::to_string(ordinal)] = p;
      return;
    }
    table[name] = p;
  };
#define PM_DBLIB_ADD(name, ordinal, kind, result, args) \
  add(#name, pm::platform::AsFarProc(static_cast<name##_fn>(&v_##name)));
  PM_DBLIB_ENTRIES(PM_DBLIB_ADD)
#undef PM_DBLIB_ADD
  return table;
}

}  // namespace

int VirtualDblib::Count(const std::string& call) const {
  int n = 0;
  for (const std::string& c : calls) n += c == call ? 1 : 0;
  return n;
}

std::vector<std::string> VirtualDblib::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

void InstallVirtualDblib(VirtualDblib* state) {
  g = state;
  s = Session();
  pm::platform::VirtualSymbols table = Symbols();
  pm::platform::RegisterVirtualLibrary("NTWDBLIB.DLL", table);
  pm::platform::RegisterVirtualLibrary("LIBSYBDB.DLL", table);
}

void RemoveVirtualDblib() {
  pm::platform::UnregisterVirtualLibrary("NTWDBLIB.DLL");
  pm::platform::UnregisterVirtualLibrary("LIBSYBDB.DLL");
  g = nullptr;
}

std::string DblibInt(std::int32_t value, int size) {
  char bytes[4];
  std::memcpy(bytes, &value, 4);
  return std::string(bytes, static_cast<std::size_t>(size));
}

std::string DblibShortDate(unsigned days, unsigned minutes) {
  std::string b(4, '\0');
  b[0] = static_cast<char>(days & 0xFF), b[1] = static_cast<char>(days >> 8);
  b[2] = static_cast<char>(minutes & 0xFF), b[3] = static_cast<char>(minutes >> 8);
  return b;
}

std::string DblibLongDate(std::int32_t days, std::uint32_t ticks) {
  char bytes[8];
  std::memcpy(bytes, &days, 4);
  std::memcpy(bytes + 4, &ticks, 4);
  return std::string(bytes, 8);
}

}  // namespace pm::dbtest
