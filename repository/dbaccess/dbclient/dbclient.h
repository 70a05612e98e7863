#pragma once
// The DBMS client library: the repository server types read from its
// resources, connection records, and the generic server layer whose every
// call goes to the client module of the connection's server type (the ODBC
// module reaches SQLite and PostgreSQL). Flat functions: 0 for success, 2
// for failure unless a function says otherwise; no exception leaves them.
//
// Lengths and indicators of column and parameter binds are 64-bit
// (SqlIndicator): the driver manager writes 8 bytes there.
#include <cstdint>
#include <cstdio>

#include "dbclient_export.h"
#include "platform/core/calendar.h"
#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

struct SqlStruct;
struct AppServerInfo;
using HSQL = SqlStruct*;
using SqlIndicator = std::int64_t;

// Error and message callbacks: (connection, text, number, detail). The ODBC
// module passes the driver's state text as the detail (or null).
using SqlErrorProc = int (*)(SqlStruct* conn, const char* text, LONG number, const char* detail);

// The server-type record of the connectivity resource.
struct AppServerInfo {
  const char* Name = nullptr;
  WORD DbmsKind = 0;
  WORD DbmsVersion = 0;
  LONG Module = 0;
  const char* BatchExtension = nullptr;
  const char* const* Commands = nullptr;  // 20 texts
  const char* InsertFormat = nullptr;
  const char* CallFormat = nullptr;
  const char* RunCommand = nullptr;
  const char* BlockPrefix = nullptr;
  const char* BlockSuffix = nullptr;
  LONG FirstError = 0;
  LONG LastError = 0;
  const char* DatabaseLabel = nullptr;
  const char* SizeLabel = nullptr;
  const char* const* PackageNames = nullptr;  // pairs, ended by a null prefix; Oracle only
  LONG DatabaseNameRequired = 0;
};

extern "C" {

// --- Server types ---------------------------------------------------------
DBCLIENT_API WORD GetServerTypeCount();
DBCLIENT_API AppServerInfo* FindServerTypeByNdx(WORD index);
DBCLIENT_API AppServerInfo* FindServerTypeByName(const char* name);
DBCLIENT_API AppServerInfo* FindServerTypeByPtr(const void* type);
DBCLIENT_API const char* GetAppServerName(const AppServerInfo* type);
DBCLIENT_API DWORD GetAppServerDBMS(const AppServerInfo* type);
DBCLIENT_API DWORD GetAppServerVers(const AppServerInfo* type);
DBCLIENT_API LONG GetAppServerFormat(const AppServerInfo* type);
DBCLIENT_API const char* GetAppServerBatExt(const AppServerInfo* type);
DBCLIENT_API const char* GetAppServerCommand(const AppServerInfo* type, int index);
DBCLIENT_API const char* GetAppServerRunCommand(const AppServerInfo* type);
DBCLIENT_API LONG GetAppServerFirstError(const AppServerInfo* type);
DBCLIENT_API SHORT isUjmSqlError(const AppServerInfo* type, LONG error);
DBCLIENT_API const char* GetAppServerDatabaseString(const AppServerInfo* type);
DBCLIENT_API const char* GetAppServerSizeString(const AppServerInfo* type);
DBCLIENT_API LONG IsAppDatabaseNameRequired(const AppServerInfo* type);
DBCLIENT_API const char* GetPackageName(const AppServerInfo* type, const char* procedure);

// --- Connection records ---------------------------------------------------
DBCLIENT_API int serverInitSqlStruct(HSQL* out, int, int, int serverType, int dbmsKind, int version,
                                     int, int exportDbms, const char* dbmsName, int isRepository,
                                     const int* versionPtr);
DBCLIENT_API void serverSetVersion(HSQL conn, int value);
DBCLIENT_API void serverSetRepos(HSQL conn, int value);
DBCLIENT_API void serverSetWindowsAuth(HSQL conn, int value);
DBCLIENT_API void serverSetSchemaGenParam(HSQL conn, int value);
DBCLIENT_API void serverSetExportDBMS(HSQL conn, int value);
DBCLIENT_API void serverSetExportDBMSVersion(HSQL conn, int value);
DBCLIENT_API void serverSetIsConnecting(HSQL conn, int value);
DBCLIENT_API void serverSetUser(HSQL conn, const char* text);
DBCLIENT_API void serverSetWindowsUser(HSQL conn, const char* text);
DBCLIENT_API void serverSetLogin(HSQL conn, const char* text);
DBCLIENT_API void serverSetServer(HSQL conn, const char* text);
DBCLIENT_API void serverSetDatabase(HSQL conn, const char* text);
DBCLIENT_API void serverSetPassWord(HSQL conn, const char* text);
DBCLIENT_API const char* serverGetUser(HSQL conn);
DBCLIENT_API void serverGetUserStr(HSQL conn, char* buffer);
DBCLIENT_API SqlErrorProc serverSetErrorProc(HSQL conn, SqlErrorProc proc);
DBCLIENT_API void* server_lock_conn_data(HSQL conn);
DBCLIENT_API void server_unlock_conn_data(HSQL conn);

DBCLIENT_API int serverInitServers(HSQL conn, LONG_PTR value);
DBCLIENT_API int serverOpenDatabase(HSQL conn, const char* database, int windowsAuth,
                                    const char* user, const char* password, const char* server,
                                    int prompt, int accessOption);
DBCLIENT_API int serverCloseDatabase(HSQL conn);
DBCLIENT_API int serverCleanup(HSQL* conn);
DBCLIENT_API int TevroYieldProc();

// --- Queries, execution, results ------------------------------------------
DBCLIENT_API void serverClearQueries(HSQL conn);
DBCLIENT_API void serverStartQuery(HSQL conn, const char* text);
DBCLIENT_API void serverAppendQuery(HSQL conn, const char* text);
DBCLIENT_API int serverPrepare(HSQL conn, const char* sql);
DBCLIENT_API int serverCommand(HSQL conn, const char* sql, int ignored);
DBCLIENT_API int serverExec(HSQL conn);
DBCLIENT_API int serverExecString(HSQL conn, const char* sql, SHORT fetch);
DBCLIENT_API int serverParams(HSQL conn, void* params, int count);
DBCLIENT_API int serverResults(HSQL conn, SHORT* hasRows);
DBCLIENT_API int serverFetchRow(HSQL conn);
DBCLIENT_API int serverFetchAll(HSQL conn);
DBCLIENT_API int serverCommandEnd(HSQL conn);
DBCLIENT_API int serverExecIDQuery(HSQL conn, LONG* number, const char* sql, SHORT mode);
DBCLIENT_API DWORD serverStartQueryBatch(HSQL conn);
DBCLIENT_API int serverEndQueryBatch(HSQL conn);
DBCLIENT_API int serverBeginTransaction(HSQL conn);
DBCLIENT_API int serverCommit(HSQL conn);
DBCLIENT_API int serverRollback(HSQL conn);

// --- Column binds, set-from-bound, parameters -----------------------------
DBCLIENT_API int serverBindTiny(HSQL conn, void* variable, int column, SqlIndicator* indicator);
DBCLIENT_API int serverBindInt(HSQL conn, void* variable, int column, SqlIndicator* indicator);
DBCLIENT_API int serverBindLong(HSQL conn, void* variable, int column, SqlIndicator* indicator);
DBCLIENT_API int serverBindDouble(HSQL conn, void* variable, int column, SqlIndicator* indicator);
DBCLIENT_API int serverBindChar(HSQL conn, void* variable, int column, SqlIndicator* indicator);
DBCLIENT_API int serverBindString(HSQL conn, char* buffer, int size, int column,
                                  SqlIndicator* indicator);
DBCLIENT_API int serverSetFromBoundInt(HSQL conn, SHORT bound, SqlIndicator indicator,
                                       SHORT* variable, SHORT defaultValue, int column);
DBCLIENT_API int serverSetFromBoundLong(HSQL conn, LONG bound, SqlIndicator indicator,
                                        LONG* variable, int column);
DBCLIENT_API int serverSetFromBoundDouble(HSQL conn, double bound, SqlIndicator indicator,
                                          double* variable, double defaultValue);
DBCLIENT_API int serverSetFromBoundChar(HSQL conn, char bound, SqlIndicator indicator,
                                        char* variable, int column);
DBCLIENT_API int serverSetFromBoundString(HSQL conn, const char* bound, int size,
                                          SqlIndicator indicator, char** text, int column);
DBCLIENT_API int serverRetrieveText(HSQL conn, int column, char** text);
DBCLIENT_API void serverFreeString(char* text);

DBCLIENT_API int serverBindStringParam(HSQL conn, char* value, int size, int index,
                                       SqlIndicator* indicator);
DBCLIENT_API int serverBindTextParam(HSQL conn, char* text, int size, int index,
                                     SqlIndicator* indicator);
DBCLIENT_API int serverBindIntParam(HSQL conn, LONG* value, int index, SqlIndicator* indicator);
// Internal to the call set; exported for its tests.
DBCLIENT_API int serverBindShortParam(HSQL conn, SHORT* value, int index, SqlIndicator* indicator);
DBCLIENT_API int serverBindTinyParam(HSQL conn, BYTE* value, int index, SqlIndicator* indicator);
// Oracle only: an array of count elements bound to the marker ":" prefix
// position; indicators and lengths (one per element) may be null.
DBCLIENT_API int serverBindArrayParam(HSQL conn, void* value, int index, int length, int flags,
                                      SHORT* indicators, int count, USHORT* lengths,
                                      const char* prefix);
// The value is copied into the parameter position's time-stamp buffer,
// which stays bound (1900-01-01 00:00:00 when the value is null).
DBCLIENT_API int serverBindTimeParam(HSQL conn, const pm::platform::CalendarTime* value, int index,
                                     SqlIndicator* indicator);
DBCLIENT_API int serverInsertPutIntParam(HSQL conn, LONG value, int index);
DBCLIENT_API int serverInsertPutStringParam(HSQL conn, const char* text, int index);
DBCLIENT_API int serverInsertPutTextParam(HSQL conn, const char* text, int index);
DBCLIENT_API int serverCaresAboutNullValueLen(HSQL conn);
DBCLIENT_API int serverGetNullValueLen(HSQL conn);

// The module's value entry of the call set: server column `column` (from
// 0) of the current row into the same column of a result-table row.
DBCLIENT_API int AppServerGetRtmVal(HSQL conn, int column, HRTM table, HRTMROW row);

// --- Call set -----------------------------------------------------------------
// Parameter flags of calls, binds and bulk copy.
inline constexpr DWORD kParamInteger = 0x1;
inline constexpr DWORD kParamText = 0x2;
inline constexpr DWORD kParamTime = 0x4;
inline constexpr DWORD kParamTime2 = 0x10;
inline constexpr DWORD kParamText2 = 0x20;
inline constexpr DWORD kParamBinary = 0x40;
inline constexpr DWORD kParamSkip = 0x100;
inline constexpr DWORD kParamNull = 0x200;
inline constexpr DWORD kParamArraySize = 0x1000;
inline constexpr DWORD kParamArray = 0x2000;
inline constexpr DWORD kParamOutput = 0x8000;
// The number a procedure's refusal reaches the error callback with; the
// text is the reason the procedure wrote into qnRefusal.
inline constexpr LONG kHostRefused = 50098;

DBCLIENT_API int InitAppServer(HSQL* out, AppServerInfo* type, SqlErrorProc messageProc,
                               SqlErrorProc errorProc);
DBCLIENT_API int ConnectAppServer(HSQL conn, BYTE windowsAuth, const char* user,
                                  const char* password, const char* server);
DBCLIENT_API int OpenAppServerDatabase(HSQL conn, const char* database);
// Frees the record: the handle is invalid afterwards.
DBCLIENT_API int CloseAppServer(HSQL conn);
DBCLIENT_API int IsAppServerConnected(HSQL conn);
DBCLIENT_API const char* AppServerGetDbmsName(HSQL conn);
DBCLIENT_API const char* AppServerGetDatabase(HSQL conn);
DBCLIENT_API AppServerInfo* AppServerGetInfo(HSQL conn);
DBCLIENT_API const char* GetAppOdbcDefaultDB(HSQL conn);
// The buffer holds at least 256 bytes; a longer name is refused (empty, 2).
DBCLIENT_API int AppServerObjFullName(HSQL conn, char* buffer, const char* owner, const char* name);
DBCLIENT_API int ExecuteAppServerCommand(HSQL conn, const char* sql, int flags);
// The same, the statement's run (not its preparation) waited for while
// stillWanted(context) is asked every 50 ms on the calling thread; its 0
// cancels the statement on the server (SQLite: interrupts it), and the
// call answers once the statement has ended, as the command does. Where
// the client cannot run a statement on another thread, the command runs
// as ExecuteAppServerCommand does, unasked.
DBCLIENT_API int ExecuteAppServerCommandWaiting(HSQL conn, const char* sql,
                                                int (*stillWanted)(void*), void* context);
DBCLIENT_API int AppServerGetResult(HSQL conn);
DBCLIENT_API int AppServerFetchRow(HSQL conn);
DBCLIENT_API int AppServerFlushResults(HSQL conn);
DBCLIENT_API int AppServerCancel(HSQL conn);
DBCLIENT_API int AppServerBind(HSQL conn, int column, void* buffer, int length, DWORD flags,
                               SqlIndicator* indicator);
DBCLIENT_API int AppServerInitCall(HSQL conn, const char* procedure);
DBCLIENT_API int AppServerSetParam(HSQL conn, int index, DWORD flags, void* value, LONG length,
                                   LONG* indicator);
DBCLIENT_API int AppServerCallExecute(HSQL conn);
DBCLIENT_API int AppServerRowBind(HSQL conn, int rows);
DBCLIENT_API int AppServerSPReturn(HSQL conn, int index, DWORD flags, void* buffer, LONG length);
DBCLIENT_API int AppServerProcessColDefinitions(HSQL conn);
DBCLIENT_API int AppServerGetRetColsNum(HSQL conn);
DBCLIENT_API int AppServerRetColType(HSQL conn, int column);
DBCLIENT_API const char* AppServerRetColName(HSQL conn, int column);
DBCLIENT_API int AppServerCallEnd(HSQL conn);
DBCLIENT_API int AppResetColmCount(HSQL conn);
DBCLIENT_API int AppServerBeginTransaction(HSQL conn);
DBCLIENT_API int AppServerSetReadIsolation(HSQL conn);
DBCLIENT_API int AppServerCommit(HSQL conn);
DBCLIENT_API int AppServerRollback(HSQL conn);

DBCLIENT_API int AppServerBulkCopyInit(HSQL conn, const char* table, int mode);
DBCLIENT_API int AppServerBulkCopyBind(HSQL conn, void* value, int terminator, const char* column,
                                       int index, DWORD flags, LONG length);
DBCLIENT_API int AppServerBulkCopySetNull(HSQL conn, int index, int isNull);
DBCLIENT_API int AppServerBulkCopySend(HSQL conn);
DBCLIENT_API LONG AppServerBulkCopyBatch(HSQL conn);
DBCLIENT_API LONG AppServerBulkCopyDone(HSQL conn);
// Procedure host (SQLite and PostgreSQL types): the liveness token of the
// connection (PostgreSQL: backend and its start; SQLite: a lock its process
// holds), and whether a token's connection is still alive (1) or gone (0).
DBCLIENT_API const char* AppServerHostToken(HSQL conn);
DBCLIENT_API int AppServerTokenAlive(HSQL conn, const char* token);
// The statement the call set built last (for messages about it).
DBCLIENT_API const char* AppServerStatementText(HSQL conn);

// --- ODBC catalogue and capabilities -------------------------------------------
DBCLIENT_API int ODBCGetDBTables(HSQL conn, SHORT includeSystem, const char* pattern,
                                 const char* owner, SHORT includeViews, SHORT excludeTables);
DBCLIENT_API int ODBC_PKInfoProc(HSQL conn, const char* table, const char* owner);
DBCLIENT_API int odbc_get_fk_info(const char* fkTable, const char* fkOwner, LONG_PTR unused,
                                  HSQL conn, SHORT swap, const char* pkTable, const char* pkOwner);
DBCLIENT_API int odbc_get_index_info(HSQL conn, const char* table, const char* owner);
DBCLIENT_API int ODBCGetDBTableCols(HSQL conn, const char* table, LONG_PTR unused,
                                    const char* owner, const char* pattern);
DBCLIENT_API int ODBCInitGetAllTypeInfo(HSQL conn);
DBCLIENT_API int ODBCGetDatabaseVersion(HSQL conn, int* major, int* minor);
DBCLIENT_API const char* ODBCGetQuoteChar(HSQL conn);
DBCLIENT_API const char* OdbcGetDefaultDB(HSQL conn);
DBCLIENT_API int ODBCUsesOwners(HSQL conn);
DBCLIENT_API int ODBCSupportsPK(HSQL conn);
DBCLIENT_API int ODBCSupportsFK(HSQL conn);
DBCLIENT_API LONG* ODBCGetMaxLenStruct(HSQL conn);
// The data sources of the driver manager, each name (up to 32 characters)
// handed to `add` in the manager's order: 0 when at least one was handed,
// else 2; 2 for the server types no data source serves (the table drivers,
// DB-Library, CT-Library, Oracle, SQLBase, the Informix bridge, Access).
// The combo box of a dialog is filled from it on the window side
// (ODBCFillDataSourcesCombo, dbclient_windows).
DBCLIENT_API int ODBCListDataSources(HSQL conn, void (*add)(const char* name, void* context),
                                     void* context);
DBCLIENT_API LONG ODBCSetUDSDataTypeMapping(HSQL conn, LONG value);
DBCLIENT_API LONG ODBCGetUDSDataTypeMapping(HSQL conn);
DBCLIENT_API LONG odbc_set_dynamic_types(HSQL conn, LONG value);
DBCLIENT_API LONG odbc_get_dynamic_types(HSQL conn);
DBCLIENT_API LONG odbc_set_aux(HSQL conn, LONG value);
DBCLIENT_API LONG odbc_get_aux(HSQL conn);
DBCLIENT_API int iOdbc_Support_Create_Schema(HSQL conn);
DBCLIENT_API int iOdbc_Support_Table_Constraint(HSQL conn);
DBCLIENT_API int iOdbc_Support_Column_Constraint(HSQL conn);
DBCLIENT_API int iOdbc_Support_Column_Default(HSQL conn);
DBCLIENT_API int iOdbc_Support_Stored_Proc(HSQL conn);
DBCLIENT_API int iOdbc_Support_Ref_Integrity(HSQL conn);
DBCLIENT_API int iOdbc_Support_Quoted_Name(HSQL conn);
DBCLIENT_API int iOdbc_Support_Create_View(HSQL conn);
DBCLIENT_API int iOdbc_Support_Create_Domain(HSQL conn);
DBCLIENT_API int iOdbc_Support_Create_Index(HSQL conn);
DBCLIENT_API int iOdbc_Support_Drop_Index(HSQL conn);
DBCLIENT_API LONG iOdbc_MAX_Index_Cols(HSQL conn);
DBCLIENT_API LONG iOdbc_MAX_Index_Size(HSQL conn);
DBCLIENT_API LONG iOdbc_MAX_Statement_Len(HSQL conn);
DBCLIENT_API int iOdbc_Support_AT_AddColumnDefault(HSQL conn);
DBCLIENT_API int iOdbc_Support_AT_AddColumn(HSQL conn);
DBCLIENT_API int iOdbc_Support_Column_Alias(HSQL conn);
DBCLIENT_API int iOdbc_Identifier_Case(HSQL conn);
DBCLIENT_API int iOdbc_Support_Table_With_Schema(HSQL conn);
DBCLIENT_API int iOdbc_Support_Index_Keyword_Asc_Desc(HSQL conn);
DBCLIENT_API int iOdbc_Support_CV_Cascaded(HSQL conn);
DBCLIENT_API int iOdbc_Support_CV_Local(HSQL conn);
DBCLIENT_API int iOdbc_Support_Nullable_Columns(HSQL conn);
DBCLIENT_API int iOdbc_Support_CD_Default(HSQL conn);
DBCLIENT_API int iOdbc_Support_CD_Constraint(HSQL conn);

// --- SQL log and trace ------------------------------------------------------
DBCLIENT_API void dbg_KWConnSetLogging(int mode);
DBCLIENT_API int _IsSQLLoggingActivated();
// The trace file is a C stream the caller keeps open.
DBCLIENT_API void serverSetSqlTraceInfo(std::FILE* file, int mode, int on);

}  // extern "C"
