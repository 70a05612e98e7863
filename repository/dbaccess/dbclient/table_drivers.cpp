// The file server types through the table drivers: the generic calls of a
// connection of types 1 to 5 go to the driver's exported call set, so that
// tables are exported and imported with the same handle and calls as a
// DBMS.
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/core/dynlib.h"
#include "platform/core/global_memory.h"
#include "repository/dbaccess/dbclient/host_calls.h"
#include "repository/dbaccess/dbclient/server_module.h"
#include "repository/dbaccess/dbclient/table_drivers.h"
#include "repository/drivers/ascii_server.h"
#include "repository/drivers/xbase_server.h"

namespace pm::dbclient::tables {
namespace {

// loaded turns true only once all the slots have been found, so a caller of Xbase may use a slot
// without testing it for null.
struct XbaseApi {
  bool loaded = false;
  HMODULE library = nullptr;
  server_Init_t Init = nullptr;
  server_Cleanup_t Cleanup = nullptr;
  server_OpenDatabase_t OpenDatabase = nullptr;
  server_CloseDatabase_t CloseDatabase = nullptr;
  server_CloseTable_t CloseTable = nullptr;
  server_CreateTable_t CreateTable = nullptr;
  server_SetNumColumn_t SetNumColumn = nullptr;
  server_SetStrColumn_t SetStrColumn = nullptr;
  server_SetLongColumn_t SetLongColumn = nullptr;
  server_SendRow_t SendRow = nullptr;
  server_OpenIndex_t OpenIndex = nullptr;
  server_OpenTable_t OpenTable = nullptr;
  server_FetchRow_t FetchRow = nullptr;
  server_GetNumColumn_t GetNumColumn = nullptr;
  server_GetStrColumn_t GetStrColumn = nullptr;
  server_GetColumnSize_t GetColumnSize = nullptr;
  server_NextCol_t NextCol = nullptr;
  server_SetOverwrite_t SetOverwrite = nullptr;
};

// Has no Init or Cleanup slot, so the module's Init answers 0 at once for type 5 and Cleanup
// passes it by.
struct AsciiApi {
  bool loaded = false;
  HMODULE library = nullptr;
  ascii_OpenDatabase_t OpenDatabase = nullptr;
  ascii_CloseDatabase_t CloseDatabase = nullptr;
  ascii_CloseTable_t CloseTable = nullptr;
  ascii_CreateTable_t CreateTable = nullptr;
  ascii_SetNumColumn_t SetNumColumn = nullptr;
  ascii_SetStrColumn_t SetStrColumn = nullptr;
  ascii_SetLongColumn_t SetLongColumn = nullptr;
  ascii_SendRow_t SendRow = nullptr;
  ascii_FetchRow_t FetchRow = nullptr;
  ascii_NextCol_t NextCol = nullptr;
  ascii_OpenTable_t OpenTable = nullptr;
  ascii_SetInfo_t SetInfo = nullptr;
  ascii_GetInfo_t GetInfo = nullptr;
  ascii_GetNumColumn_t GetNumColumn = nullptr;
  ascii_GetTevroStrColumn_t GetTevroStrColumn = nullptr;
  ascii_import_init_globals_t InitGlobals = nullptr;
};

// Indexed by server type; slot 0 fills the gap, and Xbase turns type 0 away before it reads the
// array.
const char* const kXbaseLibraries[5] = {nullptr, "dbase3driver", "dbase4driver", "foxdriver",
                                        "clipperdriver"};

// MAKEINTRESOURCE makes GetProcAddress look up an export ordinal instead of a name. On failure the
// slot is set to null.
template <typename F>
bool ByPosition(HMODULE lib, WORD position, F& slot) {
  slot = reinterpret_cast<F>(::GetProcAddress(lib, MAKEINTRESOURCE(position)));
  return slot != nullptr;
}

template <typename F>
bool ByName(HMODULE lib, const char* name, F& slot) {
  slot = reinterpret_cast<F>(::GetProcAddress(lib, name));
  return slot != nullptr;
}

// The driver of an xBase type, loaded once per process; null (after the
// missing-client message when asked to) when it cannot be.
XbaseApi g_xbase[5];
AsciiApi g_ascii;

// A failure is not remembered: the next call tries the library again.
XbaseApi* Xbase(int type, bool report) {
  if (type < 1 || type > 4) return nullptr;
  XbaseApi& a = g_xbase[type];
  if (a.loaded) return &a;
  HMODULE lib = LoadClientLibrary(kXbaseLibraries[type],
                                  report ? LoadReport::kAppCaption : LoadReport::kSilent);
  if (!lib) return nullptr;
  bool ok = true;
  // &= does not short-circuit, so the other slots are still tried after a miss, but one miss
  // refuses the whole driver.
  ok &= ByPosition(lib, kPosInit, a.Init);
  ok &= ByPosition(lib, kPosCleanup, a.Cleanup);
  ok &= ByPosition(lib, kPosOpenDatabase, a.OpenDatabase);
  ok &= ByPosition(lib, kPosCloseDatabase, a.CloseDatabase);
  ok &= ByPosition(lib, kPosCloseTable, a.CloseTable);
  ok &= ByPosition(lib, kPosCreateTable, a.CreateTable);
  ok &= ByPosition(lib, kPosSetNumColumn, a.SetNumColumn);
  ok &= ByPosition(lib, kPosSetStrColumn, a.SetStrColumn);
  ok &= ByPosition(lib, kPosSetLongColumn, a.SetLongColumn);
  ok &= ByPosition(lib, kPosSendRow, a.SendRow);
  ok &= ByPosition(lib, kPosOpenIndex, a.OpenIndex);
  ok &= ByPosition(lib, kPosOpenTable, a.OpenTable);
  ok &= ByPosition(lib, kPosFetchRow, a.FetchRow);
  ok &= ByPosition(lib, kPosGetNumColumn, a.GetNumColumn);
  ok &= ByPosition(lib, kPosGetStrColumn, a.GetStrColumn);
  ok &= ByPosition(lib, kPosGetColumnSize, a.GetColumnSize);
  ok &= ByPosition(lib, kPosNextCol, a.NextCol);
  ok &= ByPosition(lib, kPosSetOverwrite, a.SetOverwrite);
  if (!ok) {
    // The slots found so far point into the library and must not outlive it.
    a = XbaseApi();
    ::FreeLibrary(lib);
    if (report) {
      std::string caption = ResourceText(kIdsSystemError);
      ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
    }
    return nullptr;
  }
  a.loaded = true;
  a.library = lib;
  return &a;
}

AsciiApi* Ascii(bool report) {
  AsciiApi& a = g_ascii;
  if (a.loaded) return &a;
  HMODULE lib =
      LoadClientLibrary("asciidriver", report ? LoadReport::kAppCaption : LoadReport::kSilent);
  if (!lib) return nullptr;
  bool ok = true;
  ok &= ByPosition(lib, kAsciiPosOpenDatabase, a.OpenDatabase);
  ok &= ByPosition(lib, kAsciiPosCloseDatabase, a.CloseDatabase);
  ok &= ByPosition(lib, kAsciiPosCloseTable, a.CloseTable);
  ok &= ByPosition(lib, kAsciiPosCreateTable, a.CreateTable);
  ok &= ByPosition(lib, kAsciiPosSetNumColumn, a.SetNumColumn);
  ok &= ByPosition(lib, kAsciiPosSetStrColumn, a.SetStrColumn);
  ok &= ByPosition(lib, kAsciiPosSetLongColumn, a.SetLongColumn);
  ok &= ByPosition(lib, kAsciiPosSendRow, a.SendRow);
  ok &= ByPosition(lib, kAsciiPosSetInfo, a.SetInfo);
  ok &= ByPosition(lib, kAsciiPosGetInfo, a.GetInfo);
  ok &= ByPosition(lib, kAsciiPosGetNumColumn, a.GetNumColumn);
  ok &= ByPosition(lib, kAsciiPosGetTevroStrColumn, a.GetTevroStrColumn);
  ok &= ByPosition(lib, kAsciiPosImportInitGlobals, a.InitGlobals);
  // The three calls that take the connection are bound by name.
  ok &= ByName(lib, "ascii_serverOpenTable", a.OpenTable);
  ok &= ByName(lib, "ascii_serverFetchRow", a.FetchRow);
  ok &= ByName(lib, "ascii_serverNextCol", a.NextCol);
  if (!ok) {
    a = AsciiApi();
    ::FreeLibrary(lib);
    if (report) {
      std::string caption = ResourceText(kIdsSystemError);
      ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
    }
    return nullptr;
  }
  a.loaded = true;
  a.library = lib;
  return &a;
}

// Accepts a null connection; the exported calls below rely on this to answer 0 or null for it.
bool IsXbase(const SqlStruct* conn) {
  return conn && conn->ServerType >= 1 && conn->ServerType <= 4;
}
bool IsAscii(const SqlStruct* conn) { return conn && conn->ServerType == 5; }

HGLOBAL XbaseState(const SqlStruct* conn) { return static_cast<HGLOBAL>(conn->ModuleData); }

// The counterpart of SetInfo in Open: the driver is asked for the handle, and ModuleData is not
// read here.
HGLOBAL AsciiState(SqlStruct* conn, AsciiApi* a) { return a->GetInfo(conn); }

// Strips trailing blanks and copies to malloc memory that the caller frees. "AB  " has its last
// non-blank at index 1, is cut from index 2 and gives "AB"; blanks alone give no index, are cut
// from 0 and return null, as does a failed allocation.
char* TakeText(std::string text) {
  std::size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  if (text.empty()) return nullptr;
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

// Function pointers taken from a driver are invalid after this; clearing the entries also drops
// loaded, so the next use loads afresh.
void ResetTableDriversForTests() {
  for (XbaseApi& a : g_xbase) {
    if (a.library) ::FreeLibrary(a.library);
    a = XbaseApi();
  }
  if (g_ascii.library) ::FreeLibrary(g_ascii.library);
  g_ascii = AsciiApi();
}

// conn must not be null. Type 5 loads its driver in Open instead. A type outside 1 to 5, a missing
// driver and an error from the driver all come back as 2.
int Init(SqlStruct* conn, LONG_PTR value) {
  if (IsAscii(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, true);
  if (!a) return 2;
  return a->Init(static_cast<int>(value)) == 0 ? 0 : 2;
}

int Cleanup(SqlStruct* conn) {
  if (IsXbase(conn)) {
    if (XbaseApi* a = Xbase(conn->ServerType, false)) a->Cleanup();
  }
  return 0;
}

int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(true);
    if (!a) return 2;
    // Without a server text the database is opened for export, with one for
    // import.
    HGLOBAL state = a->OpenDatabase(database, user, password, server ? 1 : 0);
    return a->SetInfo(conn, state) == 0 ? 0 : 2;
  }
  XbaseApi* a = Xbase(conn->ServerType, true);
  if (!a) return 2;
  HGLOBAL state = nullptr;
  int rc = a->OpenDatabase(&state, database, user, password, server);
  // Stored before rc is tested, so after a failed open ModuleData holds what the driver left in
  // state, null if it wrote nothing.
  conn->ModuleData = state;
  return rc == 0 ? 0 : 2;
}

int Close(SqlStruct* conn) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    if (!a) return 2;
    return a->CloseDatabase(AsciiState(conn, a)) == 0 ? 0 : 2;
  }
  XbaseApi* a = Xbase(conn->ServerType, false);
  if (!a) return 2;
  // The driver closes by handle, so the lock held on the block through ModuleDataLocked is
  // released first.
  if (conn->ModuleDataLocked) server_unlock_conn_data(conn);
  int rc = a->CloseDatabase(XbaseState(conn));
  // Cleared even when the driver reports an error, so that no later call passes on the closed
  // handle.
  conn->ModuleData = nullptr;
  return rc == 0 ? 0 : 2;
}

int FetchRow(SqlStruct* conn) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->FetchRow(conn) : 2;
  }
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->FetchRow(XbaseState(conn)) : 2;
}

// Callers count columns from 1 and the drivers from 0, so column 3 is asked for as 2. The answer
// is 0 even without a driver, and *value then keeps what it held.
int Number(SqlStruct* conn, int column, LONG* value) {
  if (!value) return 0;
  if (IsAscii(conn)) {
    if (AsciiApi* a = Ascii(false)) *value = a->GetNumColumn(conn, column - 1);
  } else if (XbaseApi* a = Xbase(conn->ServerType, false)) {
    *value = a->GetNumColumn(XbaseState(conn), column - 1);
  }
  return 0;
}

// Answers 0 in all cases, so success shows only in *text, which stays null when there is no text
// or no driver. The caller frees a non-null text.
int Text(SqlStruct* conn, int column, char** text) {
  if (!text) return 0;
  *text = nullptr;
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    if (!a) return 0;
    char* got = a->GetTevroStrColumn(conn, column - 1);
    // Empty becomes null, as for the xBase types; the driver's copy is freed here because the
    // caller never sees it.
    if (got && got[0] == 0) {
      std::free(got);
      got = nullptr;
    }
    *text = got;
    return 0;
  }
  XbaseApi* a = Xbase(conn->ServerType, false);
  if (!a) return 0;
  int size = a->GetColumnSize(XbaseState(conn), column - 1);
  if (size <= 0) return 0;  // 0: empty, -1: no such column
  // One byte more than the width for the terminator: a column of 10 gets 11 bytes, and the driver
  // is told 11.
  std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
  if (a->GetStrColumn(XbaseState(conn), column - 1, buffer.data(), size + 1) != 0) return 0;
  // Cuts off the zero bytes at the end. If they stayed, TakeText would take a zero for the last
  // non-blank character and keep the padding: "AB" padded to 5 must reach it as 5 characters, not
  // 6.
  buffer.resize(std::strlen(buffer.c_str()));
  *text = TakeText(std::move(buffer));
  return 0;
}

}  // namespace pm::dbclient::tables

using namespace pm::dbclient::tables;

extern "C" {

void serverSetOverwrite(HSQL conn, int flag) {
  if (!IsXbase(conn)) return;
  if (XbaseApi* a = Xbase(conn->ServerType, false)) a->SetOverwrite(XbaseState(conn), flag);
}

// The pattern of the table calls below: type 5 goes to the text driver, types 1 to 4 to their
// xBase driver; any other type or a null connection answers 0 and does nothing, and a driver that
// cannot be loaded answers 2. For xBase, columns must point to server_column_desc data.
int _serverCreateTable(HSQL conn, const char* table, const void* columns, int count) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->CreateTable(AsciiState(conn, a), table, columns, count) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->CreateTable(XbaseState(conn), table,
                            static_cast<const server_column_desc*>(columns), count)
           : 2;
}

// The pointers depend on the type: for xBase the driver gets out1 as HGLOBAL* and out2 as int*,
// while for type 5 out2 is read-only input of 32-bit integers and must be filled in beforehand.
int _serverOpenTable(HSQL conn, const char* table, void* out1, void* out2) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->OpenTable(conn, table, out1, static_cast<const std::int32_t*>(out2)) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->OpenTable(XbaseState(conn), table, static_cast<HGLOBAL*>(out1),
                          static_cast<int*>(out2))
           : 2;
}

int _serverCloseTable(HSQL conn) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->CloseTable(AsciiState(conn, a)) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->CloseTable(XbaseState(conn)) : 2;
}

int _serverSendRow(HSQL conn) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->SendRow(AsciiState(conn, a)) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->SendRow(XbaseState(conn)) : 2;
}

int _serverSetNumColumn(HSQL conn, LONG value) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->SetNumColumn(AsciiState(conn, a), value) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->SetNumColumn(XbaseState(conn), value) : 2;
}

int _serverSetLongColumn(HSQL conn, const char* text) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->SetLongColumn(AsciiState(conn, a), text) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->SetLongColumn(XbaseState(conn), text) : 2;
}

// flag reaches the text driver only, cut to 16 bits; the xBase call has no such parameter.
int _serverSetStrColumn(HSQL conn, const char* text, int flag) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->SetStrColumn(AsciiState(conn, a), text, static_cast<std::int16_t>(flag)) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->SetStrColumn(XbaseState(conn), text) : 2;
}

int serverNextCol(HSQL conn) {
  if (IsAscii(conn)) {
    AsciiApi* a = Ascii(false);
    return a ? a->NextCol(conn) : 2;
  }
  if (!IsXbase(conn)) return 0;
  XbaseApi* a = Xbase(conn->ServerType, false);
  return a ? a->NextCol(XbaseState(conn)) : 2;
}

int serverOpenIndex(HSQL conn, const char* index, int flag, void* tags, int* count) {
  if (!IsXbase(conn)) return 0;
  // The index kind: dBASE IV and Clipper read a dBASE III index unless the
  // flag asks for their own.
  int type = conn->ServerType;
  // With flag 0 dBASE IV and Clipper both end at the dBASE III driver; with flag 1 dBASE IV keeps
  // its own and passes 1 on.
  if ((type == kServerDbase4 || type == kServerClipper) && flag == 0) type = kServerDbase3;
  // Clipper with a nonzero flag keeps its own driver but passes 0. If the flag were cleared before
  // the test above, Clipper would go to the dBASE III driver.
  if (conn->ServerType == kServerClipper && flag != 0) flag = 0;
  XbaseApi* a = Xbase(type, false);
  return a ? a->OpenIndex(index, flag, static_cast<HGLOBAL*>(tags), count) : 2;
}

int serverInitTvxGlobals(const void* context) {
  AsciiApi* a = Ascii(false);
  return a ? a->InitGlobals(static_cast<const import_context*>(context)) : 2;
}

// Reads the block through its locked address, so the answer is null unless ModuleData is locked at
// the time.
void* dbf_get_server_directory(HSQL conn) {
  if (!IsXbase(conn) || !conn->ModuleDataLocked) return nullptr;
  return static_cast<server_database*>(conn->ModuleDataLocked)->directory;
}

const char* dbf_get_index_file(HSQL conn) {
  if (!IsXbase(conn) || !conn->ModuleDataLocked) return nullptr;
  return static_cast<server_database*>(conn->ModuleDataLocked)->reserved;
}

// Keeps the pointer, not a copy, so name must stay valid as long as dbf_get_index_file may return
// it. Without a lock the call is ignored.
void dbf_set_index_file(HSQL conn, const char* name) {
  if (!IsXbase(conn) || !conn->ModuleDataLocked) return;
  static_cast<server_database*>(conn->ModuleDataLocked)->reserved = name;
}

}  // extern "C"

namespace pm::dbclient {
namespace {

// The file server types: the table drivers (whose state is a movable
// memory block) and the ASCII driver.
class TableServer final : public FileServerModule {
 public:
  explicit TableServer(bool driver) : driver_(driver) {}
  int Init(SqlStruct* conn, LONG_PTR value) const override { return tables::Init(conn, value); }
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    return tables::Open(conn, r.database, r.user, r.password, r.server);
  }
  int Close(SqlStruct* conn) const override { return tables::Close(conn); }
  void Cleanup(SqlStruct* conn) const override {
    if (driver_) tables::Cleanup(conn);
  }
  bool MovableModuleData() const override { return driver_; }
  int FetchRow(SqlStruct* conn) const override { return tables::FetchRow(conn); }
  int RetrieveText(SqlStruct* conn, int column, char** text) const override {
    return tables::Text(conn, column, text);
  }
  int GetRtmVal(SqlStruct*, int, HRTM, HRTMROW) const override { return 0; }
  // The values of a row are read from the current record by column; a
  // missing variable still reads it.
  int SetFromBoundInt(SqlStruct* conn, const BoundValueRequest<SHORT>& r) const override {
    // Read into a LONG first, then cut to 16 bits: 70000 arrives as 4464. The start value of 0 is
    // what the variable gets when no driver is available.
    LONG value = 0;
    int result = tables::Number(conn, r.column, &value);
    if (r.variable) *r.variable = static_cast<SHORT>(value);
    return result;
  }
  int SetFromBoundLong(SqlStruct* conn, const BoundValueRequest<LONG>& r) const override {
    return tables::Number(conn, r.column, r.variable);
  }
  int SetFromBoundChar(SqlStruct* conn, const BoundValueRequest<char>& r) const override {
    char* text = nullptr;
    int result = tables::Text(conn, r.column, &text);
    // A null text gives the character 0. Only the first character is used, so the text is freed
    // here, where null is harmless.
    if (r.variable) *r.variable = text ? text[0] : 0;
    std::free(text);
    return result;
  }
  int SetFromBoundString(SqlStruct* conn, const BoundTextRequest& r) const override {
    return tables::Text(conn, r.column, r.text);
  }

 private:
  // True for the xBase drivers, false for the text driver. It decides whether Cleanup reaches the
  // driver and whether ModuleData counts as a movable memory handle; the other calls choose by
  // ServerType on their own.
  bool driver_;
};

}  // namespace

const ServerModule& TableDriverServer() {
  static const TableServer server(true);
  return server;
}

const ServerModule& AsciiServer() {
  static const TableServer server(false);
  return server;
}

}  // namespace pm::dbclient
