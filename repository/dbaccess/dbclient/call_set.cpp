// The call set: connections of the repository server types, commands,
// stored-procedure calls with their parameter slots, result columns and
// transactions. Statements are built in text that grows as needed.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/oracle_module.h"
#include "repository/dbaccess/dbclient/procedure_host.h"
#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {
namespace {

// The copy comes from malloc, so whoever holds it must release it with std::free. A failed
// allocation returns null.
char* HeapCopy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// strchr also finds the terminating zero of the set, so the extra test on c is needed. Without it
// the skipping loops would treat the end of a string as white space and run past it.
bool IsWhite(char c) { return std::strchr(" \t\r\n\b\a\f\v", c) != nullptr && c != 0; }

const char* DbmsNameOfKind(int kind) {
  switch (kind) {
    case 172:
      return "Microsoft SQL Server";
    case 173:
      return "Sybase SQL Server";
    case 174:
      return "Oracle";
    case 179:
      return "Informix";
    default:
      return "Unknown";
  }
}

// The Oracle date of a calendar record: century and year plus 100, month,
// day, and hours, minutes and seconds plus 1.
void OracleDate(const pm::platform::CalendarTime& t, BYTE* out) {
  // For 5 March 2024, 14:30:00 the bytes are 120, 124, 3, 5, 15, 31, 1. tm_year counts from 1900
  // and tm_mon from 0, which is why both are adjusted first.
  int year = t.tm_year + 1900;
  out[0] = static_cast<BYTE>(year / 100 + 100);
  out[1] = static_cast<BYTE>(year % 100 + 100);
  out[2] = static_cast<BYTE>(t.tm_mon + 1);
  out[3] = static_cast<BYTE>(t.tm_mday);
  out[4] = static_cast<BYTE>(t.tm_hour + 1);
  out[5] = static_cast<BYTE>(t.tm_min + 1);
  out[6] = static_cast<BYTE>(t.tm_sec + 1);
}

// One byte is read unsigned and two bytes signed. Every other length reads a whole LONG, so the
// value must then point to at least that many bytes. A null value counts as 0.
LONG ReadInteger(const void* value, LONG length) {
  if (!value) return 0;
  switch (length) {
    case 1:
      return *static_cast<const BYTE*>(value);
    case 2:
      return *static_cast<const SHORT*>(value);
    default:
      return *static_cast<const LONG*>(value);
  }
}

}  // namespace

bool SendsLongIdsAsHex(const SqlStruct* conn) {
  return conn->DbmsKind == 179 || conn->DbmsKind == 200 || conn->DbmsKind == 201;
}

// Writes the high half of each byte first, so the bytes 0x0A 0xF3 become "0af3". The result is
// twice as long as the input.
std::string LowerHex(const void* bytes, std::size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  const BYTE* b = static_cast<const BYTE*>(bytes);
  for (std::size_t i = 0; i < length; ++i) {
    out += digits[b[i] >> 4];
    out += digits[b[i] & 15];
  }
  return out;
}

bool IsTextFlags(DWORD flags) { return (flags & (kParamText | kParamText2)) != 0; }
bool IsTimeFlags(DWORD flags) { return (flags & (kParamTime | kParamTime2)) != 0; }

void StoreStatement(SqlStruct* conn, const std::string& text) {
  // The block grows only when the text and its terminator do not fit, and is never requested
  // smaller than 31744 bytes, so most later statements reuse it. realloc accepts the null pointer
  // of a first use.
  if (!conn->StmtBuffer || conn->StmtBufferSize < text.size() + 1) {
    std::size_t size = std::max<std::size_t>(text.size() + 1, 31744);
    char* grown = static_cast<char*>(std::realloc(conn->StmtBuffer, size));
    // The result is tested before StmtBuffer is replaced, so after a failed realloc the connection
    // still owns its old block and old text.
    if (!grown) return;
    conn->StmtBuffer = grown;
    conn->StmtBufferSize = size;
  }
  std::memcpy(conn->StmtBuffer, text.c_str(), text.size() + 1);
}

// Unlike StoreStatement this clears the whole buffer, so a new call starts with an empty statement
// instead of the text of the previous one.
bool EnsureStatementBuffer(SqlStruct* conn) {
  if (!conn->StmtBuffer) {
    conn->StmtBuffer = static_cast<char*>(std::calloc(31744, 1));
    if (!conn->StmtBuffer) return false;
    conn->StmtBufferSize = 31744;
  }
  std::memset(conn->StmtBuffer, 0, conn->StmtBufferSize);
  return true;
}

// Gives the text of one argument inside a call statement. A slot with a position becomes a marker
// whose value BindAllSlots binds later; a slot with position 0 has its value written into the
// statement itself.
std::string ArgumentText(const SqlStruct* conn, const AppServerParam& p, const char* prefix) {
  bool isNull = (p.Flags & kParamNull) || p.NullIndicator == -1;
  if (p.Position != 0) {
    // BindAllSlots skips null slots, so a marker here would be left without a bound value. The two
    // null tests must stay the same in both places.
    if (isNull) return kNullLiteral;
    std::string marker = ServerParamMarker(conn->ServerTypeInfo);
    if (marker == "?") return marker;
    // With the prefix "A", an array in position 3 gives ":A3" and a plain value in the same
    // position gives ":3".
    std::string pre = (p.Flags & kParamArray) ? prefix : "";
    return ":" + pre + std::to_string(p.Position);
  }
  if (isNull) return kNullLiteral;
  if (p.Flags & kParamInteger) {
    // A single byte is shown unsigned, so 0xC8 is written as 200.
    if (p.Length == 1) return std::to_string(static_cast<unsigned>(ReadInteger(p.Value, 1)));
    return std::to_string(ReadInteger(p.Value, p.Length));
  }
  if (IsTextFlags(p.Flags)) {
    return std::string(kTextQuote) + DoubleQuotes(static_cast<const char*>(p.Value)) + kTextQuote;
  }
  if (p.Flags & kParamTime2) return kNullLiteral;
  if (p.Flags & kParamBinary) {
    static const char digits[] = "0123456789ABCDEF";
    // Two bytes 0x1F 0x02 give "0x1F02". A null pointer gives the bare "0x".
    std::string out = "0x";
    const BYTE* b = static_cast<const BYTE*>(p.Value);
    for (LONG i = 0; b && i < p.Length; ++i) {
      out += digits[b[i] >> 4];
      out += digits[b[i] & 15];
    }
    return out;
  }
  return {};
}

// Binds one slot as the call set does for calls and row-by-row bulk copy.
int BindSlot(SqlStruct* conn, AppServerParam& p) {
  // A slot with a hex copy is bound as text even though its flags say binary, so the integer and
  // time branches below are passed over for it.
  const bool text = IsTextFlags(p.Flags) || p.HexValue;
  void* value = p.HexValue ? p.HexValue : p.Value;
  LONG bindLength = p.Length;
  if (text && value) {
    LONG n = static_cast<LONG>(std::strlen(static_cast<const char*>(value)));
    // The longer of the declared length and the real text counts. With Length 10, a text of 300
    // characters gives 300 and an input size of 301 below, while one of 5 characters keeps 10 and
    // is raised to 256.
    if (n >= p.Length) bindLength = n;
  }
  if ((p.Flags & kParamArray) && conn->DbmsKind == 174) {
    p.Indicator = p.ArrayLink;
  } else if (text) {
    p.Indicator = -3;
  } else {
    p.Indicator = 0;
  }
  // ArrayLink holds the number that SetCallParam read from the matching array-size slot, so both
  // parameters must have been set before the binding.
  if ((p.Flags & kParamArray) && conn->DbmsKind == 174) {
    return serverBindArrayParam(conn, value, p.Position, p.Length, static_cast<int>(p.Flags),
                                nullptr, static_cast<int>(p.ArrayLink), nullptr, "A");
  }
  // Lengths 1 and 4 have their own bindings; any other integer length is bound as a SHORT.
  if (!text && (p.Flags & kParamInteger)) {
    if (p.Length == 1)
      return serverBindTinyParam(conn, static_cast<BYTE*>(value), p.Position, &p.Indicator);
    if (p.Length == 4)
      return serverBindIntParam(conn, static_cast<LONG*>(value), p.Position, &p.Indicator);
    return serverBindShortParam(conn, static_cast<SHORT*>(value), p.Position, &p.Indicator);
  }
  // The time is bound from the slot's own Buffer, which SetCallParam filled, so changes the caller
  // makes to its record afterwards have no effect.
  if (!text && IsTimeFlags(p.Flags)) {
    return serverBindTimeParam(conn, reinterpret_cast<const pm::platform::CalendarTime*>(p.Buffer),
                               p.Position, &p.Indicator);
  }
  // An input text is read up to its terminator, so the size can leave room
  // for longer texts of later rows in the same buffer; an output is written
  // by the driver and gets no more than the caller's buffer.
  p.BoundSize = (p.Flags & 0xFFFF8000u) ? std::max<LONG>(p.Length, 1)
                                        : std::max<SqlIndicator>(bindLength + 1, 256);
  return serverBindStringParam(conn, static_cast<char*>(value), static_cast<int>(p.BoundSize),
                               p.Position, &p.Indicator);
}

// Binds the used slots in order and stops at the first failure, returning its code. Slots with
// number 0 were not set, and slots with position 0 or a null value already stand in the statement
// text.
int BindAllSlots(SqlStruct* conn) {
  for (int i = 0; i < conn->ParamCount && i < kParamSlots; ++i) {
    AppServerParam& p = conn->Params[i];
    if (p.Number == 0 || p.Position == 0) continue;
    if ((p.Flags & kParamNull) || p.NullIndicator == -1) continue;
    int rc = BindSlot(conn, p);
    if (rc != 0) return rc;
  }
  return 0;
}

// Walks all kParamSlots slots and not just ParamCount, so slots left from an earlier, longer call
// are released too. Each slot is then overwritten with a fresh one, which drops the freed
// pointers. The Params array itself stays with the connection.
void FreeSlots(SqlStruct* conn) {
  if (!conn->Params) return;
  for (int i = 0; i < kParamSlots; ++i) {
    AppServerParam& p = conn->Params[i];
    std::free(p.ColumnName);
    std::free(p.HexValue);
    delete[] p.IndicatorArray;
    delete[] p.DataArray;
    p = AppServerParam();
  }
}

// Accepts ASCII letters, digits, underscore and dollar sign, from 1 to 128 characters. Quotes,
// spaces, dots and semicolons are refused, which is what lets FormatCommand put a name into a
// command unquoted.
bool IsPlainIdentifier(const char* name) {
  if (!name || !*name) return false;
  std::size_t n = 0;
  for (const char* p = name; *p; ++p, ++n) {
    // isalnum is undefined for negative values, which a plain char above 127 can have, hence the
    // unsigned copy.
    unsigned char c = static_cast<unsigned char>(*p);
    if (!(std::isalnum(c) && c < 128) && c != '_' && c != '$') return false;
  }
  return n <= 128;
}

// Fills a command template with names. Every argument is checked first, even one the template does
// not use. For example "use %1" with "sales" gives "use sales". After a false result the output
// may hold a partly built command and must not be run.
bool FormatCommand(const char* text, const std::vector<std::string>& args, std::string* out) {
  out->clear();
  if (!text) return false;
  for (const std::string& a : args) {
    if (!IsPlainIdentifier(a.c_str())) return false;
  }
  std::string t = text;
  // One "%s" anywhere selects the sequential style for the whole text; "%1" and "%2" are looked
  // for only in a template without it.
  if (t.find("%s") != std::string::npos) {
    std::size_t used = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] != '%') {
        *out += t[i];
        continue;
      }
      char next = i + 1 < t.size() ? t[i + 1] : 0;
      if (next == '%') {
        *out += '%';
      } else if (next == 's') {
        // Too few arguments fail the call, while surplus ones are ignored.
        if (used >= args.size()) return false;
        *out += args[used++];
      } else {
        return false;  // no other directive is filled from the arguments
      }
      ++i;
    }
    return true;
  }
  const bool two = t.find("%2") != std::string::npos;
  const bool one = t.find("%1") != std::string::npos;
  if (!two && !one) {
    *out = t;
    return true;
  }
  if ((two && args.size() < 2) || args.empty()) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Inserted text goes straight to the output and is not scanned again, so an argument cannot be
    // taken for a directive. Any other percent sign is copied as it stands.
    if (t[i] == '%' && i + 1 < t.size() && (t[i + 1] == '1' || (two && t[i + 1] == '2'))) {
      *out += args[t[i + 1] == '1' ? 0 : 1];
      ++i;
    } else {
      *out += t[i];
    }
  }
  return true;
}

// A nonzero minor number makes the configured major replace the parsed one. With 9 configured,
// "8.3" gives 9 and 3, but "8.0" gives 8 and 0. Either output pointer may be null; the text may
// not.
int ParseDatabaseVersion(const char* text, int configured, int* major, int* minor) {
  int a = std::atoi(text);
  const char* dot = std::strchr(text, '.');
  int b = dot ? std::atoi(dot + 1) : 0;
  if (b != 0) a = configured;
  if (major) *major = a;
  if (minor) *minor = b;
  return 1;
}

}  // namespace pm::dbclient

using namespace pm::dbclient;

extern "C" {

// Creates a connection of a known server type without logging in. The output is set to the new
// connection on success and to null when serverInitServers fails; the other error returns leave it
// untouched.
int InitAppServer(HSQL* out, AppServerInfo* type, SqlErrorProc messageProc,
                  SqlErrorProc errorProc) {
  if (!out) return 2;
  AppServerInfo* known = FindServerTypeByPtr(type);
  if (!known) return 2;
  int version = known->DbmsVersion;
  HSQL conn = nullptr;
  int rc = serverInitSqlStruct(&conn, 0, 0, known->Module, known->DbmsKind, version, 0, 0,
                               DbmsNameOfKind(known->DbmsKind), 0, &version);
  if (rc != 0) return rc;
  rc = serverInitServers(conn, 0);
  if (rc != 0) {
    // The structure already exists at this point, so it is released here before the caller gets
    // the error.
    serverCleanup(&conn);
    *out = nullptr;
    return rc;
  }
  conn->ServerTypeInfo = known;
  conn->MessageProc = messageProc;
  // For modules 13 and 19 the message procedure also receives the errors, and the caller's
  // errorProc is not used.
  conn->ErrorProc = (known->Module == 13 || known->Module == 19) ? messageProc : errorProc;
  *out = conn;
  return 0;
}

int ConnectAppServer(HSQL conn, BYTE windowsAuth, const char* user, const char* password,
                     const char* server) {
  if (!conn) return 2;
  return ModuleOf(conn).ConnectCall(conn, windowsAuth, user, password, server);
}

// Opens a database with the login already stored on the connection, so the user, password, server
// and authentication mode must have been set earlier. The database name is stored first because
// the call below reads it back from the connection.
int OpenAppServerDatabase(HSQL conn, const char* database) {
  if (!conn) return 2;
  serverSetDatabase(conn, database);
  int rc = serverOpenDatabase(conn, conn->Database, conn->WindowsAuth, conn->User, conn->Password,
                              conn->Server, 0, 0);
  if (rc == 0 && conn->DbmsKind == 200) {
    // The repository database is a schema: command 11 sets the search
    // path to its validated name.
    std::string command;
    // The name must pass IsPlainIdentifier, so for this kind a database called "my-db" returns 2
    // after the open and before any command is sent.
    if (!FormatCommand(GetAppServerCommand(conn->ServerTypeInfo, 11), {conn->Database}, &command)) {
      return 2;
    }
    rc = ExecuteAppServerCommand(conn, command.c_str(), 0);
    AppServerFlushResults(conn);
    // Code 3 from ExecuteAppServerCommand means that the command held nothing to run, which counts
    // as success here.
    if (rc == 3) rc = 0;
  }
  return rc;
}

// Releases what the connection owns before the connection itself, since the buffer and slots are
// reached through it. serverCleanup gets the address of the local copy, so the caller's own handle
// is not reset and must not be used again.
int CloseAppServer(HSQL conn) {
  if (!conn) return 2;
  EndHostCall(conn);
  std::free(conn->StmtBuffer);
  conn->StmtBuffer = nullptr;
  conn->StmtBufferSize = 0;
  FreeSlots(conn);
  serverCloseDatabase(conn);
  return serverCleanup(&conn);
}

int IsAppServerConnected(HSQL conn) {
  if (!conn) return 0;
  return ModuleOf(conn).IsConnected(conn);
}

const char* AppServerGetDbmsName(HSQL conn) { return conn ? conn->DbmsName : nullptr; }
const char* AppServerGetDatabase(HSQL conn) { return conn ? conn->Database : nullptr; }
AppServerInfo* AppServerGetInfo(HSQL conn) { return conn ? conn->ServerTypeInfo : nullptr; }

// The buffer must hold 256 bytes. With owner "sales" and name "orders" the SQL Server and Sybase
// kinds give "sales..orders", Oracle and Informix give "orders", and the rest give "sales.orders".
int AppServerObjFullName(HSQL conn, char* buffer, const char* owner, const char* name) {
  if (!buffer) return 2;
  // Cleared before the other checks, so a refused call leaves an empty string and not old
  // contents.
  buffer[0] = 0;
  if (!conn) return 2;
  std::string o = owner ? owner : "";
  std::string n = name ? name : "";
  std::string full;
  if (conn->DbmsKind == 172 || conn->DbmsKind == 173) {
    full = o + ".." + n;
  } else if (conn->DbmsKind == 174 || conn->DbmsKind == 179) {
    full = n;
  } else {
    full = o + "." + n;
  }
  if (full.size() > 255) return 2;  // refused, never cut
  std::memcpy(buffer, full.c_str(), full.size() + 1);
  return 0;
}

// Looks past leading white space and comments only to learn whether anything is left to run; if
// not, it returns 3 without calling the server. Otherwise the whole original text is sent,
// comments included.
int ExecuteAppServerCommand(HSQL conn, const char* sql, int) {
  if (!conn || !sql) return 2;
  const char* p = sql;
  // Informix comments are taken in braces and the other kinds' in slash-star form; two dashes work
  // for both.
  const bool braces = conn->DbmsKind == 179;
  for (;;) {
    while (*p && IsWhite(*p)) ++p;
    if (braces && *p == '{') {
      const char* end = std::strchr(p + 1, '}');
      // An unclosed comment moves to the end of the text, so the command counts as empty.
      p = end ? end + 1 : p + std::strlen(p);
    } else if (!braces && p[0] == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      p = end ? end + 2 : p + std::strlen(p);
    } else if (p[0] == '-' && p[1] == '-') {
      const char* end = std::strchr(p, '\n');
      p = end ? end + 1 : p + std::strlen(p);
    } else {
      break;
    }
  }
  if (!*p) return 3;
  int rc = serverCommand(conn, sql, 0);
  if (rc != 0) return rc;
  return serverExec(conn);
}

int ExecuteAppServerCommandWaiting(HSQL conn, const char* sql, int (*stillWanted)(void*),
                                   void* context) {
  if (!conn || !sql) return 2;
  // Without a callback, or while a host call is active, this is the plain execution. The waiting
  // path below skips only white space, so a text made up of comments is still sent.
  if (!stillWanted || conn->HostCall) return ExecuteAppServerCommand(conn, sql, 0);
  const char* p = sql;
  while (*p && IsWhite(*p)) ++p;
  if (!*p) return 3;
  int rc = serverCommand(conn, sql, 0);
  if (rc != 0) return rc;
  rc = ModuleOf(conn).ExecWaiting(conn, stillWanted, context);
  LogCall(conn, "serverExec", nullptr, rc);
  return rc;
}

// Returns 0 when there is a result with rows, 3 when there is none and 2 on failure.
int AppServerGetResult(HSQL conn) {
  if (!conn) return 2;
  if (conn->HostCall) return HostGetResult(conn);
  SHORT hasRows = 1;
  if (serverResults(conn, &hasRows) != 0) return 2;
  return hasRows ? 0 : 3;
}

int AppServerFetchRow(HSQL conn) { return serverFetchRow(conn); }

int AppServerFlushResults(HSQL conn) {
  if (!conn) return 2;
  return ModuleOf(conn).FlushResults(conn);
}

int AppServerCancel(HSQL conn) {
  if (!conn) return 2;
  return ModuleOf(conn).Cancel(conn);
}

int AppServerBind(HSQL conn, int column, void* buffer, int length, DWORD flags,
                  SqlIndicator* indicator) {
  if (flags & (kParamText | kParamText2)) {
    // One byte is added for the terminator, so a text buffer must hold length + 1 bytes.
    return serverBindString(conn, static_cast<char*>(buffer), length + 1, column, indicator);
  }
  if (length == 2) return serverBindInt(conn, buffer, column, indicator);
  if (length == 4) return serverBindLong(conn, buffer, column, indicator);
  // Every length other than 2 and 4 ends up here as a one-byte value.
  return serverBindTiny(conn, buffer, column, indicator);
}

// Starts a procedure call. The usual order is this, AppServerSetParam for each argument,
// AppServerCallExecute, AppServerRowBind where the module has not already run the call, then
// AppServerCallEnd.
int AppServerInitCall(HSQL conn, const char* procedure) {
  if (!conn || !procedure) return 2;
  conn->BulkMode = 0;
  LogInitCall(procedure);
  return ModuleOf(conn).InitCall(conn, procedure);
}

}  // extern "C"

namespace pm::dbclient {

void ServerModule::SetLogin(SqlStruct* conn, const char* user, const char* password,
                            const char* server) {
  serverSetUser(conn, user);
  serverSetPassWord(conn, password);
  serverSetServer(conn, server);
}

int ServerModule::LogInToServer(SqlStruct* conn, BYTE windowsAuth, const char* user,
                                const char* password, const char* server) {
  SetLogin(conn, user, password, server);
  conn->WindowsAuth = windowsAuth;
  return serverOpenDatabase(conn, nullptr, windowsAuth, user, password, server, 0, 0);
}

int ServerModule::ConnectCall(SqlStruct* conn, BYTE, const char* user, const char* password,
                              const char* server) const {
  SetLogin(conn, user, password, server);
  conn->WindowsAuth = 0;
  // The server name is also passed as the database, and the authentication flag given by the
  // caller is not used; this version logs in with user and password.
  int rc = serverOpenDatabase(conn, server, 0, user, password, server, 0, 0);
  // Only Informix knows this statement, and only an open connection can
  // run it.
  if (rc == 0 && conn->DbmsKind == 179) {
    ExecuteAppServerCommand(conn, "SET LOCK MODE TO WAIT;", 0);
    AppServerFlushResults(conn);
  }
  return rc;
}

int ServerModule::FlushResults(SqlStruct*) const { return 0; }

int ServerModule::CommitCall(SqlStruct* conn) const { return serverCommit(conn); }

int ServerModule::InitCall(SqlStruct* conn, const char* procedure) const {
  EndHostCall(conn);
  // The template: the procedure name in the first "%s"; the position of
  // the second is kept for the argument list.
  std::string format = ServerCallFormat(conn->ServerTypeInfo);
  std::string text;
  std::size_t first = format.find("%s");
  // npos means that the template has no place for arguments, and RunTemplateCall then inserts
  // none.
  conn->TemplateArgAt = std::string::npos;
  if (first == std::string::npos) {
    text = format;
  } else {
    text = format.substr(0, first) + procedure;
    std::size_t second = format.find("%s", first + 2);
    if (second != std::string::npos) {
      text += format.substr(first + 2, second - first - 2);
      // The arguments are not known yet, so only their offset is kept. A format "begin %s(%s);
      // end;" with procedure p1 gives "begin p1(); end;" and offset 9, just after the opening
      // parenthesis.
      conn->TemplateArgAt = text.size();
      text += format.substr(second + 2);
    } else {
      text += format.substr(first + 2);
    }
  }
  conn->TemplateText = text;
  std::free(conn->StmtTemplate);
  conn->StmtTemplate = HeapCopy(text);
  conn->ProcedureName = procedure;
  conn->ParamCount = 0;
  return EnsureStatementBuffer(conn) ? 0 : 2;
}

// Fills one slot; a negative index appends after the last one. Apart from times and hex copies
// only the pointer is kept, so the caller's value must stay alive and unchanged until the call has
// been bound and executed.
int ServerModule::SetCallParam(SqlStruct* conn, int index, DWORD flags, void* value,
                               LONG length) const {
  if (!conn->Params) return 2;
  if (index < 0) index = conn->ParamCount;
  if (index >= kParamSlots) return 2;
  AppServerParam& p = conn->Params[index];
  // A slot can be set again within one call, so the hex copy of its former value is released
  // first.
  std::free(p.HexValue);
  p.HexValue = nullptr;
  // Numbers start at 1, because 0 marks a slot that was never set and is skipped when the
  // statement is built and bound.
  p.Number = static_cast<SHORT>(index + 1);
  p.Value = value;
  p.Length = length;
  p.ArrayLink = 0;
  p.Flags = flags;
  if (value) {
    p.NullIndicator = 0;
    if (IsTimeFlags(flags)) {
      // The caller's calendar record is copied into the slot's buffer: the
      // value bound is the one given.
      pm::platform::CalendarTime t;
      std::memcpy(&t, value, sizeof t);
      std::memset(p.Buffer, 0, sizeof p.Buffer);
      if (conn->DbmsKind == 174) {
        OracleDate(t, p.Buffer);
      } else {
        std::memcpy(p.Buffer, &t, sizeof t);
      }
      p.Value = p.Buffer;
    }
  } else {
    p.Flags |= kParamNull;
    p.NullIndicator = -1;
  }
  if (conn->DbmsKind == 174) {
    // The array and its size may arrive in either order. An array set after the size takes the
    // count from the first size slot before it.
    if (flags & kParamArray) {
      for (int i = 0; i < index; ++i) {
        AppServerParam& q = conn->Params[i];
        if (q.Flags & kParamArraySize) {
          p.ArrayLink = ReadInteger(q.Value, q.Length);
          break;
        }
      }
    }
    // A size set after the array goes to the first earlier array that still has no count. The
    // count is read now, so a later change to the caller's variable is not seen.
    if (flags & kParamArraySize) {
      for (int i = 0; i < index; ++i) {
        AppServerParam& q = conn->Params[i];
        if ((q.Flags & kParamArray) && q.ArrayLink == 0) {
          q.ArrayLink = ReadInteger(value, length);
          break;
        }
      }
    }
  }
  // Only inputs are converted: BindSlot treats the same high flag bits as marking an output. A
  // 16-byte value becomes 32 hex characters, and Length is doubled to match.
  if ((flags & kParamBinary) && value && SendsLongIdsAsHex(conn) && !(flags & 0xFFFF8000u)) {
    p.HexValue = HeapCopy(LowerHex(value, static_cast<std::size_t>(length)));
    p.Length = length * 2;
  }
  // Must follow the assignment of Number, which MarkerPosition reads.
  p.Position = MarkerPosition(conn, index);
  // The count is the highest index plus one, so setting index 4 first gives 5, and the unset slots
  // below it are skipped by their zero number.
  if (index + 1 > conn->ParamCount) conn->ParamCount = index + 1;
  LogSetParam(index, flags, length, value);
  return 0;
}

SHORT ServerModule::MarkerPosition(const SqlStruct* conn, int index) const {
  return conn->Params[index].Number;
}

int ServerModule::CallExecute(SqlStruct* conn) const { return RunTemplateCall(conn, false); }

// Joins the arguments with separators, inserts them into the template at the offset kept by
// InitCall and hands the statement to the driver. The bracketed form also binds and executes at
// once; the other leaves that to a later AppServerRowBind.
int ServerModule::RunTemplateCall(SqlStruct* conn, bool bracketed) const {
  if (conn->DbmsKind == 200 || conn->DbmsKind == 201) return HostExecute(conn);
  std::string args;
  if (bracketed) args = "(";
  bool firstArg = true;
  for (int i = 0; i < conn->ParamCount; ++i) {
    const AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    if (!firstArg) args += kValueSeparator;
    firstArg = false;
    args += ArgumentText(conn, p, "A");
  }
  if (bracketed) args += ")";
  // An Informix call needs its parentheses even without arguments.
  if (conn->ParamCount == 0 && conn->DbmsKind == 179) args = "()";
  std::string statement = conn->TemplateText;
  if (conn->TemplateArgAt != std::string::npos && conn->TemplateArgAt <= statement.size()) {
    statement.insert(conn->TemplateArgAt, args);
  }
  // Kept on the connection so that AppServerStatementText can return the statement last built.
  StoreStatement(conn, statement);
  int rc = serverCommand(conn, statement.c_str(), 0);
  if (bracketed && rc == 0) return AppServerRowBind(conn, 0);
  return rc;
}

// Binds the slots and then executes, so this is where a template call really runs. A failed
// binding prevents the execution.
int ServerModule::RowBind(SqlStruct* conn) const {
  if (conn->HostCall) return 0;
  int rc = BindAllSlots(conn);
  if (rc != 0) return rc;
  return serverExec(conn);
}

// This module has no server login, so connecting is refused with 2, while binding and fetching
// return values succeed without doing anything.
int FileServerModule::ConnectCall(SqlStruct*, BYTE, const char*, const char*, const char*) const {
  return 2;
}
int FileServerModule::RowBind(SqlStruct*) const { return 0; }
int FileServerModule::SPReturn(SqlStruct*, int, DWORD, void*, LONG) const { return 0; }

}  // namespace pm::dbclient

extern "C" {

int AppServerSetParam(HSQL conn, int index, DWORD flags, void* value, LONG length,
                      LONG* indicator) {
  // Set to 0 even when the call fails, and not used afterwards; a null value is recorded in the
  // slot instead.
  if (indicator) *indicator = 0;
  if (!conn) return 2;
  return ModuleOf(conn).SetCallParam(conn, index, flags, value, length);
}

int AppServerCallExecute(HSQL conn) {
  if (!conn) return 2;
  LogCallExecute();
  return ModuleOf(conn).CallExecute(conn);
}

int AppServerRowBind(HSQL conn, int) {
  if (!conn) return 2;
  return ModuleOf(conn).RowBind(conn);
}

int AppServerSPReturn(HSQL conn, int index, DWORD flags, void* buffer, LONG length) {
  if (!conn || !buffer || index < 0 || index >= kParamSlots) return 2;
  if (conn->HostCall) return HostOutput(conn, index, flags, buffer, length);
  return ModuleOf(conn).SPReturn(conn, index, flags, buffer, length);
}

int AppServerProcessColDefinitions(HSQL conn) {
  return conn ? ModuleOf(conn).ProcessColumnDefinitions(conn) : 0;
}

int AppServerGetRetColsNum(HSQL conn) {
  int n = conn ? ModuleOf(conn).ColumnCount(conn) : 0;
  LogCall(conn, "AppServerGetRetColsNum", nullptr, n);
  return n;
}

int AppServerRetColType(HSQL conn, int column) {
  return conn ? ModuleOf(conn).ColumnType(conn, column) : -1;
}

const char* AppServerRetColName(HSQL conn, int column) {
  if (!conn) return nullptr;
  const char* name = ModuleOf(conn).ColumnName(conn, column);
  LogCall(conn, "AppServerRetColName", name, 0, column);
  return name;
}

// Ends the call and resets the connection for the next one. The clean-up runs whatever
// serverCommandEnd returns, and that code is the result.
int AppServerCallEnd(HSQL conn) {
  if (!conn) return 2;
  int rc = serverCommandEnd(conn);
  EndHostCall(conn);
  conn->BulkMode = 0;
  // Must come after serverCommandEnd, because BindSlot gave the driver addresses inside these
  // slots.
  FreeSlots(conn);
  conn->RowsSent = 0;
  conn->ParamCount = 0;
  std::free(conn->StmtTemplate);
  conn->StmtTemplate = nullptr;
  conn->TemplateText.clear();
  conn->TemplateArgAt = std::string::npos;
  LogCallEnd();
  return rc;
}

int AppResetColmCount(HSQL conn) { return conn ? ModuleOf(conn).ResetColumns(conn) : 0; }

int AppServerBeginTransaction(HSQL conn) {
  if (!conn) return 2;
  if (conn->DbmsKind == 179) {
    int rc = ExecuteAppServerCommand(conn, "BEGIN WORK;", 0);
    // Set only once the server has accepted the statement, so a failed start does not leave the
    // connection marked as in a transaction.
    if (rc == 0) conn->InTransaction = 1;
    return rc;
  }
  return serverBeginTransaction(conn);
}

// Only Informix gets a statement here; for the other kinds nothing changes and 0 is returned.
int AppServerSetReadIsolation(HSQL conn) {
  if (!conn) return 2;
  if (conn->DbmsKind == 179)
    return ExecuteAppServerCommand(conn, "SET ISOLATION TO DIRTY READ;", 0);
  return 0;
}

int AppServerCommit(HSQL conn) {
  if (!conn) return 2;
  if (conn->DbmsKind == 179) {
    conn->InTransaction = 0;
    return ExecuteAppServerCommand(conn, "COMMIT WORK;", 0);
  }
  return ModuleOf(conn).CommitCall(conn);
}

int AppServerRollback(HSQL conn) {
  if (!conn) return 2;
  if (conn->DbmsKind == 179) {
    conn->InTransaction = 0;
    return ExecuteAppServerCommand(conn, "ROLLBACK WORK;", 0);
  }
  return serverRollback(conn);
}

// Never returns null. The text belongs to the connection: the next call may overwrite or move it,
// and CloseAppServer frees it, so a caller that needs it longer must copy it.
const char* AppServerStatementText(HSQL conn) {
  return conn && conn->StmtBuffer ? conn->StmtBuffer : "";
}

const char* GetAppOdbcDefaultDB(HSQL conn) { return OdbcGetDefaultDB(conn); }

}  // extern "C"
