#pragma once
// The SQLBase module (server type 16): the client entries it looks up in
// "sqlwntm.dll" with the signatures it calls them by, and its module
// entries for the dispatch. Every entry answers 0 for success, else an
// error code; sqlfet answers 1 at the end of the data.
#include "repository/dbaccess/dbclient/client_entries.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient::sqlbase {

using Cursor = SHORT;
using YieldProc = int (*)();

#define PM_SQLBASE_ENTRIES(X)                                            \
  X(sqlini, (YieldProc))                                                 \
  X(sqldon, ())                                                          \
  X(sqlcnc, (Cursor*, const char*, SHORT))                               \
  X(sqlerr, (SHORT, char*))                                              \
  X(sqldis, (Cursor))                                                    \
  X(sqlcom, (Cursor, const char*, SHORT))                                \
  X(sqlfet, (Cursor))                                                    \
  X(sqlexe, (Cursor))                                                    \
  X(sqlssb, (Cursor, SHORT, SHORT, void*, SHORT, SHORT, SHORT*, SHORT*)) \
  X(sqlset, (Cursor, SHORT, LONG, SHORT))                                \
  X(sqlbnn, (Cursor, SHORT, const void*, SHORT, SHORT, SHORT))           \
  X(sqlnsi, (Cursor, SHORT*))                                            \
  X(sqlgfi, (Cursor, SHORT, SHORT*, SHORT*))                             \
  X(sqlrlo, (Cursor, SHORT, char*, SHORT, SHORT*))                       \
  X(sqlelo, (Cursor))                                                    \
  X(sqlcmt, (Cursor))                                                    \
  X(sqlrbk, (Cursor))                                                    \
  X(sqlsto, (Cursor, const char*, SHORT, const char*, SHORT))            \
  X(sqldst, (Cursor, const char*, SHORT))

#define PM_SQLBASE_TYPE(name, args) using name##_fn = SHORT(*) args;
PM_SQLBASE_ENTRIES(PM_SQLBASE_TYPE)
#undef PM_SQLBASE_TYPE

// The size of the buffer sqlerr writes into.
inline constexpr int kErrorTextSize = 256;

int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* sql);
int Exec(SqlStruct* conn);
int Results(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int Bind(SqlStruct* conn, BindKind kind, void* variable, int length, int column,
         SqlIndicator* indicator);
int RetrieveText(SqlStruct* conn, int column, char** text);
int BindParam(SqlStruct* conn, int position, const void* value, SHORT type);
int Begin(SqlStruct* conn);
int Commit(SqlStruct* conn);
int Rollback(SqlStruct* conn);

// Tests: no state initialised.
DBCLIENT_API void ResetForTests();

}  // namespace pm::dbclient::sqlbase
