#pragma once
// The DB-Library module (server type 9): the client-library entries it
// looks up, with the signatures it calls them by, its exported message and
// error handlers, and its module entries for the dispatch.
#include <cstdint>

#include "repository/dbaccess/dbclient/client_entries.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient::dblib {

using DbProcess = void*;
using LoginRec = void*;

// Server message: process, number, state, severity, text, server,
// procedure, line. Library error: process, severity, library error number,
// operating-system error number, library text, operating-system text.
using MessageHandler = int (*)(DbProcess, LONG, int, int, const char*, const char*, const char*,
                               int);
using ErrorHandler = int (*)(DbProcess, int, int, int, const char*, const char*);

// The date record dbdatecrack fills: ten or eleven 32-bit fields, by kind.
struct MsDateRec {
  std::int32_t year, quarter, month, dayofyear, day, week, weekday, hour, minute, second,
      millisecond;
};
struct SybDateRec {
  std::int32_t year, month, day, dayofyear, weekday, hour, minute, second, millisecond, tzone;
};

// Return values of the library.
inline constexpr int kSucceed = 1;
inline constexpr int kFail = 0;
inline constexpr int kRegRow = -1;

// The entries in lookup order: name, ordinal (0: none), required kind
// (0 required, 1 optional, 2 Sybase 4+ only), result, arguments.
#define PM_DBLIB_ENTRIES(X)                                                               \
  X(dbopen, 58, 0, DbProcess, (LoginRec, const char*))                                    \
  X(dblogin, 48, 0, LoginRec, ())                                                         \
  X(dberrhandle, 31, 0, ErrorHandler, (ErrorHandler))                                     \
  X(dbmsghandle, 51, 0, MessageHandler, (MessageHandler))                                 \
  X(dbinit, 43, 0, const char*, ())                                                       \
  X(dbwinexit, 95, 0, void, ())                                                           \
  X(dbsetlname, 71, 0, int, (LoginRec, const char*, int))                                 \
  X(dbfreelogin, 36, 0, void, (LoginRec))                                                 \
  X(dbresults, 66, 0, int, (DbProcess))                                                   \
  X(dbnextrow, 53, 0, int, (DbProcess))                                                   \
  X(dbclose, 14, 0, void, (DbProcess))                                                    \
  X(dbcmd, 17, 0, int, (DbProcess, const char*))                                          \
  X(dbsqlexec, 76, 0, int, (DbProcess))                                                   \
  X(dbcancel, 11, 0, int, (DbProcess))                                                    \
  X(dbdatlen, 29, 0, LONG, (DbProcess, int))                                              \
  X(dbuse, 93, 0, int, (DbProcess, const char*))                                          \
  X(dbbind, 9, 0, int, (DbProcess, int, int, LONG, BYTE*))                                \
  X(dbdata, 28, 0, BYTE*, (DbProcess, int))                                               \
  X(dblocklib, 47, 0, void, ())                                                           \
  X(dbunlocklib, 92, 0, void, ())                                                         \
  X(bcp_setl, 110, 0, int, (LoginRec, int))                                               \
  X(dbretstatus, 0, 1, LONG, (DbProcess))                                                 \
  X(dbhasretstat, 0, 1, int, (DbProcess))                                                 \
  X(dbsetlbool, 0, 2, int, (LoginRec, int, int))                                          \
  X(dbrpcinit, 0, 0, int, (DbProcess, const char*, int))                                  \
  X(dbrpcparam, 0, 0, int, (DbProcess, const char*, BYTE, int, LONG, LONG, const BYTE*))  \
  X(dbrpcexec, 0, 0, int, (DbProcess))                                                    \
  X(dbsqlok, 0, 0, int, (DbProcess))                                                      \
  X(dbretdata, 0, 0, BYTE*, (DbProcess, int))                                             \
  X(dbretlen, 0, 0, LONG, (DbProcess, int))                                               \
  X(dbcolname, 0, 0, const char*, (DbProcess, int))                                       \
  X(dbcoltype, 0, 0, int, (DbProcess, int))                                               \
  X(dbnumcols, 0, 0, int, (DbProcess))                                                    \
  X(dbdatecrack, 0, 0, int, (DbProcess, void*, const void*))                              \
  X(bcp_init, 0, 0, int, (DbProcess, const char*, const char*, const char*, int))         \
  X(bcp_bind, 0, 0, int, (DbProcess, const BYTE*, int, LONG, const BYTE*, int, int, int)) \
  X(bcp_sendrow, 0, 0, int, (DbProcess))                                                  \
  X(bcp_done, 0, 0, LONG, (DbProcess))                                                    \
  X(bcp_batch, 0, 0, LONG, (DbProcess))                                                   \
  X(dbsetuserdata, 0, 0, void, (DbProcess, void*))                                        \
  X(dbgetuserdata, 0, 0, void*, (DbProcess))                                              \
  X(dbsetopt, 0, 0, int, (DbProcess, int, const char*))

#define PM_DBLIB_TYPE(name, ordinal, kind, result, args) using name##_fn = result(*) args;
PM_DBLIB_ENTRIES(PM_DBLIB_TYPE)
#undef PM_DBLIB_TYPE

// Module entries.
int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server, int integratedSecurity);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* sql);
int Exec(SqlStruct* conn);
int Results(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
int Bind(SqlStruct* conn, BindKind kind, void* variable, int length, int column);
int RetrieveText(SqlStruct* conn, int column, char** text);
int InitCall(SqlStruct* conn, const char* procedure);
int SetParam(SqlStruct* conn, DWORD flags, LONG length, void* value);
int CallExecute(SqlStruct* conn);
int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG size);
int Cancel(SqlStruct* conn);
int RetColsNum(SqlStruct* conn);
const char* RetColName(SqlStruct* conn, int column);
int RetColType(SqlStruct* conn, int column);
int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row);
int BulkInit(SqlStruct* conn, const char* table);
int BulkBind(SqlStruct* conn, const void* value, const BYTE* terminator, int tableColumn,
             DWORD flags, LONG size);
int BulkSend(SqlStruct* conn);
LONG BulkDone(SqlStruct* conn);
LONG BulkBatch(SqlStruct* conn);
int IsConnected(SqlStruct* conn);

// The result-table column type of a DB-Library column type.
DBCLIENT_API int ResultTableTypeOfDblib(int type);

// The broken-down local time of a 4-byte date-time (days since 1900 and
// minutes after midnight, unsigned 16-bit each).
DBCLIENT_API void CrackShortDate(const BYTE* value, pm::platform::CalendarTime* out);

// Tests: the module-wide values as at start (no user, warning not shown).
DBCLIENT_API void ResetForTests();
DBCLIENT_API int LibraryUsersForTests();

}  // namespace pm::dbclient::dblib

extern "C" {
// Installed with dbmsghandle and dberrhandle; exported under these names.
DBCLIENT_API int dbwinMessageHandler(void* process, LONG number, int state, int severity,
                                     const char* text, const char* server, const char* procedure,
                                     int line);
DBCLIENT_API int dbwinErrorHandler(void* process, int severity, int error, int osError,
                                   const char* text, const char* osText);
}
