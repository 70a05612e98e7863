// Connection records, their settings and lifecycle, and the small services
// the client modules share.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/dynlib.h"
#include "platform/core/global_memory.h"
#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/procedure_host.h"
#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {
namespace {

// Allocates with malloc, to match the free in SetText and FreeText. The result is null for a null
// text and also when memory runs out.
char* HeapCopy(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// A null text leaves the old value in place, while an empty one replaces it. The old copy is freed
// first, so text has to come from somewhere other than the field itself.
void SetText(char*& field, const char* text) {
  if (!text) return;
  std::free(field);
  field = HeapCopy(text);
}

// Nulls the field after freeing it, so that a second call does no harm.
void FreeText(char*& field) {
  std::free(field);
  field = nullptr;
}

// The ring of resource texts.
struct TextRing {
  char buffers[40][256] = {};
  int current = 0;
};

TextRing& Ring() {
  static TextRing ring;
  return ring;
}

}  // namespace

// The pointer leads into a shared ring of 40 buffers and needs no freeing, but it does not last:
// the 39th later call clears the buffer again. Callers that keep a text longer must copy it.
const char* ResourceText(UINT id) {
  TextRing& ring = Ring();
  char* buffer = ring.buffers[ring.current];
  std::string text = pm::platform::LoadResourceString(LibraryModule(), id).value_or("");
  // Cuts the text to 255 bytes, which leaves room for the terminator in a buffer of 256.
  std::size_t n = std::min<std::size_t>(text.size(), 255);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  ring.current = (ring.current + 1) % 40;
  // Clears the buffer the next call will fill, which is the oldest text in the ring.
  std::memset(ring.buffers[ring.current], 0, 256);
  return buffer;
}

void ShowErrorBox(const char* text, const char* caption) {
  ::MessageBox(::GetFocus(), text ? text : "", caption ? caption : ApplicationName().c_str(),
               MB_OK | MB_ICONERROR);
}

// Returns null when the library cannot be loaded. Unless the report is silent, a box is shown
// first, captioned with the system error text or the application name.
HMODULE LoadClientLibrary(const char* name, LoadReport report) {
  HMODULE module = ::LoadLibrary(name);
  if (!module && report != LoadReport::kSilent) {
    const char* caption = report == LoadReport::kSystemErrorCaption ? ResourceText(kIdsSystemError)
                                                                    : ApplicationName().c_str();
    // Copied so that the caption does not depend on the ring, from which the next line takes
    // another text.
    std::string captionCopy = caption;
    ShowErrorBox(ResourceText(kIdsNoClient), captionCopy.c_str());
  }
  return module;
}

// A whole run of CR and LF characters becomes one CR LF, so "a\n\nb" turns into "a\r\nb" and blank
// lines disappear.
std::string NormalizeLineBreaks(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p;) {
    if (*p == '\r' || *p == '\n') {
      while (*p == '\r' || *p == '\n') ++p;
      out += "\r\n";
    } else {
      out += *p++;
    }
  }
  return out;
}

// Without a handler the answer is 0. A null text reaches the handler as null, not as an empty
// string.
int CallErrorProc(SqlErrorProc proc, SqlStruct* conn, const char* text, LONG number,
                  const char* detail) {
  if (!proc) return 0;
  // This copy lives only until the handler returns, so a handler that wants to keep the text must
  // copy it.
  std::string copy = NormalizeLineBreaks(text);
  return proc(conn, text ? copy.c_str() : nullptr, number, detail);
}

// Doubles single quotes for use inside an SQL literal: it's becomes it''s. The enclosing quotes
// are left to the caller.
std::string DoubleQuotes(const char* text) {
  std::string out;
  if (!text) return out;
  for (const char* p = text; *p; ++p) {
    out += *p;
    if (*p == '\'') out += '\'';
  }
  return out;
}

// --- The process registry -------------------------------------------------

namespace {
constexpr char kRegistryName[] = "ErrProc To Sql";

// Finds the table by its name and creates it only on request. The functions below address its
// columns by number, 0 for the connection and 1 for the process, so the order in which they are
// added matters.
HRTM RegistryTable(bool create, bool* existed) {
  HRTM table = rtm_find(kRegistryName);
  // Noted before the table is created, so that the caller can tell a new, empty table from one
  // that may hold older pairs.
  if (existed) *existed = table != 0;
  if (table || !create) return table;
  table = rtm_create(kRegistryName, 8, 3);
  if (!table) return 0;
  rtm_col_add(table, RTM_COL_LONG, "hSql");
  rtm_col_add(table, RTM_COL_LONG, "pProc");
  return table;
}

// Connections and processes are kept as their addresses; the number cells
// hold the low and high words of the 64-bit value.
RtmValue Pointer(LONG_PTR value) {
  // The value 0x112345678 is stored as low 0x12345678 and high 1; CellPointer joins the halves
  // again.
  auto v = static_cast<std::uint64_t>(value);
  return {static_cast<DWORD>(v), static_cast<DWORD>(v >> 32), nullptr};
}

LONG_PTR CellPointer(HRTMROW row, int col) {
  if (rtm_is_null(col, row)) return 0;
  RtmValue v = rtm_row_val(col, row);
  return static_cast<LONG_PTR>((static_cast<std::uint64_t>(v.high) << 32) | v.low);
}

// Tests for null separately because CellPointer gives 0 for an empty cell; otherwise a search for
// 0 would match emptied rows. Returns 0 if nothing matches.
HRTMROW FindRow(HRTM table, int col, LONG_PTR value) {
  for (DWORD i = 0, n = rtm_get_nrows(table); i < n; ++i) {
    HRTMROW row = rtm_nth_row(table, i);
    if (!rtm_is_null(col, row) && CellPointer(row, col) == value) return row;
  }
  return 0;
}

// Empties the row but keeps it in the table for RegisterConnectionProcess to use again. Row 0 is
// ignored, so the result of FindRow can be passed straight in.
void ClearRow(HRTM table, HRTMROW row) {
  if (!row) return;
  rtm_set_null(table, row, 0);
  rtm_set_null(table, row, 1);
}
}  // namespace

// Keeps the pairing one to one by first clearing whatever either side was paired with. With A-1
// and B-2 stored, registering A-2 empties both rows and leaves only A-2. Returns 1 on success and
// 0 if the table or a row cannot be made.
int RegisterConnectionProcess(SqlStruct* conn, LONG_PTR process) {
  bool existed = false;
  HRTM table = RegistryTable(true, &existed);
  if (!table) return 0;
  if (existed) {
    ClearRow(table, FindRow(table, 0, reinterpret_cast<LONG_PTR>(conn)));
    ClearRow(table, FindRow(table, 1, process));
  }
  HRTMROW row = 0;
  for (DWORD i = 0, n = rtm_get_nrows(table); i < n; ++i) {
    HRTMROW r = rtm_nth_row(table, i);
    // Takes the first emptied row, so that the table does not grow with each new connection.
    if (rtm_is_null(0, r) && rtm_is_null(1, r)) {
      row = r;
      break;
    }
  }
  if (!row) row = rtm_row_add(table);
  if (!row) return 0;
  rtm_row_set(table, row, 0, Pointer(reinterpret_cast<LONG_PTR>(conn)));
  rtm_row_set(table, row, 1, Pointer(process));
  return 1;
}

LONG_PTR ProcessOfConnection(SqlStruct* conn) {
  HRTM table = RegistryTable(false, nullptr);
  if (!table) return 0;
  HRTMROW row = FindRow(table, 0, reinterpret_cast<LONG_PTR>(conn));
  return row ? CellPointer(row, 1) : 0;
}

SqlStruct* ConnectionOfProcess(LONG_PTR process) {
  HRTM table = RegistryTable(false, nullptr);
  if (!table) return nullptr;
  HRTMROW row = FindRow(table, 1, process);
  return row ? reinterpret_cast<SqlStruct*>(CellPointer(row, 0)) : nullptr;
}

// Goes by row order, and as emptied rows are filled again, that need not be the order of
// registration.
SqlStruct* FirstCallSetConnection() {
  HRTM table = RegistryTable(false, nullptr);
  if (!table) return nullptr;
  for (DWORD i = 0, n = rtm_get_nrows(table); i < n; ++i) {
    HRTMROW row = rtm_nth_row(table, i);
    auto* conn = reinterpret_cast<SqlStruct*>(CellPointer(row, 0));
    // Reads through the stored address, so a connection has to leave the registry before its
    // record is deleted, as serverCleanup makes sure.
    if (conn && conn->IsAppServer) return conn;
  }
  return nullptr;
}

void RemoveConnection(SqlStruct* conn) {
  if (HRTM table = RegistryTable(false, nullptr)) {
    ClearRow(table, FindRow(table, 0, reinterpret_cast<LONG_PTR>(conn)));
  }
}

void RemoveProcess(LONG_PTR process) {
  if (HRTM table = RegistryTable(false, nullptr)) ClearRow(table, FindRow(table, 1, process));
}

void DeleteRegistry() {
  if (HRTM table = RegistryTable(false, nullptr)) rtm_delete(table);
}

}  // namespace pm::dbclient

namespace pm::dbclient {

// Creates a record bound to a module; nothing is connected yet. Returns 0, or 2 with *out set to
// null if the module is missing or the parameters cannot be allocated.
int InitSqlStructServedBy(const ServerModule* module, HSQL* out, int serverType, int dbmsKind,
                          int version, int exportDbms, const char* dbmsName, int isRepository,
                          const int* versionPtr) {
  if (!out) return 2;
  *out = nullptr;
  if (!module) return 2;
  // Owned here until the release below, so the early return frees the record.
  auto conn = std::make_unique<SqlStruct>();
  conn->Params = new (std::nothrow) AppServerParam[kParamSlots]();
  if (!conn->Params) return 2;
  conn->Module = module;
  conn->ServerType = serverType;
  conn->DbmsKind = dbmsKind;
  // A version pointer marks an application server connection: both versions are taken from it and
  // the export kind is the record's own kind, while version and exportDbms are ignored.
  if (versionPtr) {
    conn->IsAppServer = 1;
    conn->DbmsVersion = *versionPtr;
    conn->ExportDbmsVersion = *versionPtr;
    conn->ExportDbms = dbmsKind;
  } else {
    conn->IsAppServer = 0;
    conn->DbmsVersion = version;
    conn->ExportDbmsVersion = version;
    conn->ExportDbms = exportDbms;
  }
  // A longer name is cut, and the last byte of the field stays as the new record has it.
  std::strncpy(conn->DbmsName, dbmsName ? dbmsName : "", sizeof conn->DbmsName - 1);
  conn->IsRepository = isRepository;
  *out = conn.release();
  LogInitSqlStruct(*out);
  return 0;
}

}  // namespace pm::dbclient

using namespace pm::dbclient;

extern "C" {

int serverInitSqlStruct(HSQL* out, int, int, int serverType, int dbmsKind, int version, int,
                        int exportDbms, const char* dbmsName, int isRepository,
                        const int* versionPtr) {
  return InitSqlStructServedBy(&ModuleOfServerType(serverType), out, serverType, dbmsKind, version,
                               exportDbms, dbmsName, isRepository, versionPtr);
}

void serverSetVersion(HSQL conn, int value) {
  if (conn) conn->DbmsVersion = value;
}
void serverSetRepos(HSQL conn, int value) {
  if (conn) conn->IsRepository = value;
}
void serverSetWindowsAuth(HSQL conn, int value) {
  if (conn) conn->WindowsAuth = value;
}
void serverSetSchemaGenParam(HSQL conn, int value) {
  if (conn) conn->SchemaGenParam = value;
}
void serverSetExportDBMS(HSQL conn, int value) {
  if (conn) conn->ExportDbms = value;
}
void serverSetExportDBMSVersion(HSQL conn, int value) {
  if (conn) conn->ExportDbmsVersion = value;
}
void serverSetIsConnecting(HSQL conn, int value) {
  if (conn) conn->IsConnecting = static_cast<SHORT>(value);
}
void serverSetUser(HSQL conn, const char* text) {
  if (conn) SetText(conn->User, text);
}
void serverSetWindowsUser(HSQL conn, const char* text) {
  if (conn) SetText(conn->WindowsUser, text);
}
void serverSetLogin(HSQL conn, const char* text) {
  if (conn) SetText(conn->Login, text);
}
void serverSetServer(HSQL conn, const char* text) {
  if (conn) SetText(conn->Server, text);
}
void serverSetDatabase(HSQL conn, const char* text) {
  if (conn) SetText(conn->Database, text);
}
void serverSetPassWord(HSQL conn, const char* text) {
  if (conn) SetText(conn->Password, text);
}

// Under Windows authentication the Windows user stands in for the SQL user. The pointer belongs to
// the record and ends with the next change of that name or with serverCleanup.
const char* serverGetUser(HSQL conn) {
  if (!conn) return nullptr;
  return conn->WindowsAuth ? conn->WindowsUser : conn->User;
}

// No size is passed, so the buffer must have room for the whole name and its terminator. A missing
// user gives an empty string.
void serverGetUserStr(HSQL conn, char* buffer) {
  if (!buffer) return;
  const char* user = serverGetUser(conn);
  std::strcpy(buffer, user ? user : "");
}

// Returns the handler it replaces, so that a caller can put it back later.
SqlErrorProc serverSetErrorProc(HSQL conn, SqlErrorProc proc) {
  if (!conn) return nullptr;
  SqlErrorProc previous = conn->ErrorProc;
  conn->ErrorProc = proc;
  return previous;
}

void* server_lock_conn_data(HSQL conn) {
  if (!conn) return nullptr;
  // The table drivers' state is a movable memory block.
  if (ModuleOf(conn).MovableModuleData()) {
    // Locks only if no pointer is held yet. Repeated calls get the same pointer and the lock count
    // stays at one, to match the single GlobalUnlock in server_unlock_conn_data.
    if (!conn->ModuleDataLocked && conn->ModuleData)
      conn->ModuleDataLocked = GlobalLock(static_cast<HGLOBAL>(conn->ModuleData));
  } else {
    conn->ModuleDataLocked = conn->ModuleData;
  }
  return conn->ModuleDataLocked;
}

void server_unlock_conn_data(HSQL conn) {
  if (!conn) return;
  if (ModuleOf(conn).MovableModuleData() && conn->ModuleDataLocked && conn->ModuleData)
    GlobalUnlock(static_cast<HGLOBAL>(conn->ModuleData));
  // Cleared for both kinds of block, since the next server_lock_conn_data takes a non-null pointer
  // to mean that the block is still locked.
  conn->ModuleDataLocked = nullptr;
}

// A null connection gives 2, and the call is logged all the same.
int serverInitServers(HSQL conn, LONG_PTR value) {
  int result = conn ? ModuleOf(conn).Init(conn, value) : 2;
  LogCall(conn, "serverInitServers", nullptr, result);
  return result;
}

int serverOpenDatabase(HSQL conn, const char* database, int windowsAuth, const char* user,
                       const char* password, const char* server, int prompt, int accessOption) {
  int result = conn ? ModuleOf(conn).Open(conn, {database, windowsAuth, user, password, server,
                                                 prompt, accessOption})
                    : 2;
  // The data source is logged; the user and the password never are.
  LogCall(conn, "serverOpenDatabase", database, result);
  return result;
}

int serverCloseDatabase(HSQL conn) {
  int result = 2;
  if (conn) {
    // What the procedure host made for this connection (its liveness token
    // and slot, its parsed definitions) ends with it: a connection opened
    // again on the handle makes its own.
    ReleaseHostState(conn);
    result = ModuleOf(conn).Close(conn);
  }
  LogCall(conn, "serverCloseDatabase", nullptr, result);
  return result;
}

// Ends the connection record and nulls the caller's handle. A null or already cleaned handle gives
// 2.
int serverCleanup(HSQL* handle) {
  if (!handle || !*handle) return 2;
  SqlStruct* conn = *handle;
  ReleaseHostState(conn);
  // Runs while the client library is still loaded, because a module may call into it here, as the
  // SQLBase one does with sqldon. Freeing the library first would leave those entries dangling.
  ModuleOf(conn).Cleanup(conn);
  // For kind 174 the library is left loaded and only the record's handle to it is dropped.
  if (conn->ClientLibrary && conn->DbmsKind != 174) ::FreeLibrary(conn->ClientLibrary);
  conn->ClientLibrary = nullptr;
  FreeText(conn->Login);
  FreeText(conn->User);
  FreeText(conn->WindowsUser);
  FreeText(conn->Server);
  FreeText(conn->Database);
  // The password is wiped before its memory is given back.
  if (conn->Password) std::memset(conn->Password, 0, std::strlen(conn->Password));
  FreeText(conn->Password);
  FreeText(conn->QueryText);
  FreeText(conn->QueryText2);
  FreeText(conn->StmtBuffer);
  FreeText(conn->StmtTemplate);
  delete[] conn->Params;
  std::free(conn->FetchBuffer);
  // Has to come before the delete, because FirstCallSetConnection reads through the addresses in
  // the registry.
  RemoveConnection(conn);
  delete conn;
  *handle = nullptr;
  // Logged without the connection, whose record no longer exists.
  LogCall(nullptr, "serverCleanup", nullptr, 0);
  return 0;
}

// The SQLBase module passes this to sqlini as its callback, so window messages are handled
// whenever the client library yields.
int TevroYieldProc() {
  pm::platform::PumpMessages();
  return 1;
}

}  // extern "C"
