#pragma once
// What the library's parts share: the connection record, the client
// modules' entries, resource texts, error display and the SQL log writer.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "repository/dbaccess/dbclient/dbclient.h"

// Parameter slot of the call set (40 per connection).
struct AppServerParam {
  SHORT Number = 0;    // from 1; 0 marks a free slot
  SHORT Position = 0;  // marker number; 0 writes the value as a literal
  char* ColumnName = nullptr;
  void* Value = nullptr;
  DWORD Flags = 0;  // bits from 0x8000 up: an output
  LONG Length = 0;
  SqlIndicator Indicator = 0;       // handed to the binder
  alignas(8) BYTE Buffer[40] = {};  // the slot's own date-time value
  LONG ArrayLink = 0;
  SHORT NullIndicator = 0;
  SHORT* IndicatorArray = nullptr;
  BYTE* DataArray = nullptr;
  LONG BindLength = 0;
  char* HexValue = nullptr;    // long ids sent as lower-case hexadecimal text
  SqlIndicator BoundSize = 0;  // size a text was bound with
};

namespace pm::dbclient {
struct ProcedureHostCall;
struct HostDefinitionCache;
class ServerModule;
}  // namespace pm::dbclient

struct SqlStruct {
  // The client module serving the connection, given when the record is
  // made and kept for its life.
  const pm::dbclient::ServerModule* Module = nullptr;
  LONG DbmsKind = 0;
  LONG DbmsVersion = 0;
  LONG ServerType = 0;
  LONG IsRepository = 0;
  char* Login = nullptr;
  char* User = nullptr;
  char* WindowsUser = nullptr;
  char* Server = nullptr;
  char* Database = nullptr;
  char* Password = nullptr;
  LONG WindowsAuth = 0;
  HMODULE ClientLibrary = nullptr;
  void* ModuleData = nullptr;
  void* ModuleDataLocked = nullptr;
  SqlErrorProc ErrorProc = nullptr;
  SqlErrorProc MessageProc = nullptr;
  SHORT InQueryBatch = 0;
  SHORT InTransaction = 0;
  void* FetchBuffer = nullptr;
  LONG FetchBufferLength = 0;
  LONG RowsSent = 0;
  char* QueryText = nullptr;
  char* QueryText2 = nullptr;
  SHORT CtFlag = 0;
  LONG ExportDbms = 0;
  LONG ExportDbmsVersion = 0;
  SHORT IsConnecting = 0;
  SHORT IsAppServer = 0;
  AppServerInfo* ServerTypeInfo = nullptr;
  AppServerParam* Params = nullptr;
  LONG ParamCount = 0;
  LONG BatchRows = 0;
  char* StmtBuffer = nullptr;
  char* StmtTemplate = nullptr;
  SHORT BulkMode = 0;
  LONG SchemaGenParam = 0;
  SHORT BulkStarted = 0;
  LONG ReturnStatus = 0;
  SHORT BatchSize = 0;
  LONG UseOci8 = 0;
  LONG InformixSE = 0;
  char DbmsName[32] = {};
  HWND HostWindow = nullptr;
  void* DaoOps = nullptr;
  LONG DaoOption = 0;
  // Call set: the statement buffer grows to what a statement needs; the
  // template keeps where its argument list goes.
  std::size_t StmtBufferSize = 0;
  std::size_t TemplateArgAt = std::string::npos;
  std::string TemplateText;
  std::string ProcedureName;
  std::string LastBulkStatement;          // null pattern of the prepared row statement
  std::string BulkBuffer;                 // collected INSERT texts of a batch
  unsigned long StatementGeneration = 0;  // bumped by every prepare or free
  // Bumped by every begin and end of a transaction.
  unsigned long TransactionSerial = 0;
  // Bumped by every statement that may change which procedure definitions
  // the connection reads (one naming the definition table or the search
  // path).
  unsigned long DefinitionGeneration = 0;
  unsigned long BulkGeneration = 0;
  SHORT BulkOwnTransaction = 0;
  LONG BulkPendingRows = 0;
  // PostgreSQL bulk copy: the rows sent and not yet written, as the text
  // of one array per bound column, written together by one INSERT of the
  // arrays unnested, each array a bound parameter.
  std::vector<std::string> BulkSet;
  LONG BulkSetRows = 0;
  std::string BulkTable;  // the table of the copy, as named at its start
  // The casts of the bound columns' arrays, from the table's column types
  // (read once per copy); empty while not read or when a column has none.
  std::map<std::string, std::string> BulkColumnTypes;
  bool BulkTypesRead = false;
  std::vector<std::string> BulkSetCasts;
  // SQLite bulk copy inside the caller's transaction: the row statement of
  // each null pattern, run on the database directly (prepared once).
  std::map<std::string, std::string> BulkDirectTexts;
  std::string ColumnNameBuffer;
  pm::dbclient::ProcedureHostCall* HostCall = nullptr;
  // Procedure host: the definitions this connection read and parsed, by
  // procedure name, each with the text it was parsed from.
  pm::dbclient::HostDefinitionCache* HostDefinitions = nullptr;
  // Procedure host: the liveness token of this connection and, on SQLite,
  // the companion file whose byte-range lock proves it alive.
  std::string HostToken;
  int HostLockFd = -1;
  // Procedure host: the login, read once (on SQLite it never changes while
  // the connection lives; on PostgreSQL it is read again after a statement
  // that names a role or session authorization).
  std::string HostLogin;
  // Procedure host on PostgreSQL: whether the repository of a schema (""
  // for the search path's) takes a family's turn through its owner's
  // qnLockFamily (given only to a caller that may do the family's writes),
  // with the transaction it was asked in (a "no" is asked again in the
  // next: another connection's Update may bring it).
  std::map<std::string, std::pair<bool, unsigned long>> HostFamilyLocks;
};

namespace pm::dbclient {

inline constexpr int kParamSlots = 40;

// The answer of an entry that a server type's module does not serve.
inline constexpr int kUnbuilt = 2;

// Resource texts of the modules (dbclient.rc), the one name of each.
inline constexpr UINT kIdsServerCaption = 25000;
inline constexpr UINT kIdsClientCaption = 25001;
inline constexpr UINT kIdsFailed = 25002;
inline constexpr UINT kIdsUseFailed = 25003;
inline constexpr UINT kIdsNoStatus = 25004;
inline constexpr UINT kIdsMessageCaption = 25005;
inline constexpr UINT kIdsLibraryError = 25006;
inline constexpr UINT kIdsOsError = 25007;
inline constexpr UINT kIdsSystemError = 25008;
inline constexpr UINT kIdsNoLogin = 25009;
inline constexpr UINT kIdsNoOpen = 25010;
inline constexpr UINT kIdsOracleError = 25011;
inline constexpr UINT kIdsNoClient = 25012;
inline constexpr UINT kIdsNoEnvironment = 25013;
inline constexpr UINT kIdsNoConnection = 25014;
inline constexpr UINT kIdsFetchStatusFirst = 25015;  // statuses 1 to 6: 25015 to 25020
inline constexpr UINT kIdsFetchError = 25021;
inline constexpr UINT kIdsErrorCaption = 25022;
inline constexpr UINT kIdsInformixError = 25023;
inline constexpr UINT kIdsInformixProbe = 25024;
inline constexpr UINT kIdsInformixNoConnection = 25025;

// The library's own module (resources).
DBCLIENT_API HINSTANCE LibraryModule();

// The application name: the host program's file name without folder and
// extension, lower case with its first character upper-cased.
DBCLIENT_API const std::string& ApplicationName();
DBCLIENT_API std::string ApplicationNameOf(const std::string& programPath);

// A string of the library's table in the ring of 40 buffers of 256 bytes;
// the pointer stays valid for the next 39 loads.
DBCLIENT_API const char* ResourceText(UINT id);

// The default error display: a box with the error icon, owned by the
// active window, captioned with the application name unless given.
DBCLIENT_API void ShowErrorBox(const char* text, const char* caption = nullptr);

// Loads a client library; on failure, when asked to, shows 25012 captioned
// with the application name (or with 25008 for the second variant).
enum class LoadReport { kSilent, kAppCaption, kSystemErrorCaption };
DBCLIENT_API HMODULE LoadClientLibrary(const char* name, LoadReport report);

// Every run of carriage returns and line feeds becomes one CR LF.
DBCLIENT_API std::string NormalizeLineBreaks(const char* text);
// Passes a server text to a callback with its line breaks normalised.
DBCLIENT_API int CallErrorProc(SqlErrorProc proc, SqlStruct* conn, const char* text, LONG number,
                               const char* detail);
// Every apostrophe doubled.
DBCLIENT_API std::string DoubleQuotes(const char* text);

// Internal accessors of server types.
DBCLIENT_API const char* ServerInsertFormat(const AppServerInfo* type);
DBCLIENT_API const char* ServerCallFormat(const AppServerInfo* type);
DBCLIENT_API const char* ServerBlockPrefix(const AppServerInfo* type);
DBCLIENT_API const char* ServerBlockSuffix(const AppServerInfo* type);
DBCLIENT_API const char* ServerParamMarker(const AppServerInfo* type);
inline constexpr char kValueSeparator[] = ",";
inline constexpr char kTextQuote[] = "'";
inline constexpr char kNullLiteral[] = "NULL";

// Process registry "ErrProc To Sql" (connection, client process handle).
DBCLIENT_API int RegisterConnectionProcess(SqlStruct* conn, LONG_PTR process);
DBCLIENT_API LONG_PTR ProcessOfConnection(SqlStruct* conn);
DBCLIENT_API SqlStruct* ConnectionOfProcess(LONG_PTR process);
DBCLIENT_API SqlStruct* FirstCallSetConnection();
DBCLIENT_API void RemoveConnection(SqlStruct* conn);
DBCLIENT_API void RemoveProcess(LONG_PTR process);
DBCLIENT_API void DeleteRegistry();

// --- SQL log ------------------------------------------------------------
// Writes the entry of a call after its work: name, text argument, result or
// length, flags or column (the bind calls use the last two).
void LogCall(SqlStruct* conn, const char* name, const char* text = nullptr, LONG result = 0,
             LONG extra = 0, const void* value = nullptr);
void LogInitSqlStruct(SqlStruct* conn);
void LogCommand(SqlStruct* conn, const char* sql);
void LogFetchRow(SqlStruct* conn, int result);
void LogBind(int column, DWORD flags, LONG length, const void* value);
void LogResultsFailed();
void LogCommandEnd(SqlStruct* conn);
// Call-set entries that the generic layer writes for the call set.
DBCLIENT_API void LogInitCall(const char* procedure);
DBCLIENT_API void LogSetParam(int index, DWORD flags, LONG length, const void* value);
DBCLIENT_API void LogCallExecute();
DBCLIENT_API void LogCallEnd();
DBCLIENT_API void LogGetRtmVal(HRTM table, HRTMROW row);
// The trace stamps and text of serverCommand.
void TraceStamp(const char* stamp);
void TraceSql(const char* sql);
// Tests: logging off, saving allowed, no trace, fresh state.
DBCLIENT_API void ResetSqlLogForTests();

// --- The ODBC module ---------------------------------------------------------
namespace odbc {
int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* dsn, const char* user, const char* password, HWND window,
         int prompt);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* sql);
int Exec(SqlStruct* conn);
// Exec with the statement run on a thread of its own; see
// ServerModule::ExecWaiting.
int ExecWaiting(SqlStruct* conn, int (*stillWanted)(void*), void* context);
int Results(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
int FreeStatement(SqlStruct* conn);
// Statements kept prepared on the connection by their text (the procedure
// host's): CommandKept makes the kept statement of a text current,
// preparing it the first time; FreeStatement and the next command close it
// without freeing it. ForgetKept frees one; the connection's close frees all.
int CommandKept(SqlStruct* conn, const std::string& sql);
void ForgetKept(SqlStruct* conn, const std::string& sql);
DBCLIENT_API std::size_t KeptCount(SqlStruct* conn);
// SQLite, the procedure host's INSERT, UPDATE and DELETE statements within
// a transaction: runs one on the driver's own database handle, prepared
// once by its text, with the values bound in marker order (a null text is
// an integer). 0: done; 1: not run or failed with the transaction still
// open (the caller runs it through the driver); 2: failed and reported.
struct DirectValue {
  bool isNull = false;
  const char* text = nullptr;
  long number = 0;
};
// Whether the statement can run so (it is prepared then): its kind, the
// connection and its marker count.
bool DirectReady(SqlStruct* conn, const std::string& sql, std::size_t markers);
int RunDirect(SqlStruct* conn, const std::string& sql, const std::vector<DirectValue>& values);
// The statements prepared so on the connection.
DBCLIENT_API std::size_t DirectCount(SqlStruct* conn);
int BindColumn(SqlStruct* conn, int column, short bufferType, void* address, SqlIndicator length,
               SqlIndicator* indicator);
int RetrieveText(SqlStruct* conn, int column, char** text);
int BindParam(SqlStruct* conn, int position, short bufferType, short sqlType,
              std::uint64_t columnSize, short scale, void* value, SqlIndicator* indicator,
              SqlIndicator bufferLength);
int BindTimeParam(SqlStruct* conn, int position, const pm::platform::CalendarTime* value,
                  SqlIndicator* indicator);
int Begin(SqlStruct* conn);
int Transact(SqlStruct* conn, int rollback);
// Lets go the batch's statement; outside a transaction ends the batch's
// own and returns to auto-commit.
int EndQueryBatch(SqlStruct* conn);
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row);
int IsConnected(SqlStruct* conn);
// Call-set entries: columns of the current result, the cancel, and the
// time-stamp buffer of an output position into a calendar record.
int ColumnCount(SqlStruct* conn);
int ColumnType(SqlStruct* conn, int column);
const char* ColumnName(SqlStruct* conn, int column);
int OutputTime(int position, pm::platform::CalendarTime* out);
// One cell of the current row, read by kind (for the procedure host).
bool GetCellText(SqlStruct* conn, int column, std::string* text, bool* isNull);
bool GetCellLong(SqlStruct* conn, int column, LONG* value, bool* isNull);
bool GetCellTime(SqlStruct* conn, int column, pm::platform::CalendarTime* value, bool* isNull);
}  // namespace odbc

// The result-table column type of an ODBC column type (decimal, small and
// tiny 0, integer 1, time stamp 3, the binary types 4, others 2).
DBCLIENT_API int ResultTableTypeOfOdbc(int odbcType);

// Benchmarks and tests: the driver manager's connection handle of an ODBC
// connection (null without one), to compare with calls of its own.
DBCLIENT_API void* OdbcConnectionHandleForTests(SqlStruct* conn);

// Tests: the time-stamp buffer of a parameter position.
DBCLIENT_API const void* OdbcTimeStampBufferForTests(int position);

}  // namespace pm::dbclient
