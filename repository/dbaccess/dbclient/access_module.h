#pragma once
// The Access module (server type 27): the operations table a host window
// hands over in answer to message 0x41F, and the module entries for the
// dispatch.
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient::access {

inline constexpr UINT kOperationsRequest = 0x41F;

// Slots in order; truth values are nonzero for success. Texts handed out
// by the column-text operation are malloc'ed and belong to the receiver.
struct DaoOperations {
  void* (*create)();
  void (*release)(void* handle);
  int (*open)(void* handle, const char* database, const char* user, const char* password,
              const char* server, LONG option);
  int (*close)(void* handle);
  void* unused[11];
  LONG_PTR (*daoCommand)(void* handle, LONG_PTR first, LONG_PTR second);
  int (*execute)(void* handle, const char* sql, int flags);
  int (*openRecordSet)(void* handle, const char* sql);
  void (*nextResult)(void* handle);
  int (*closeRecordSet)(void* handle);
  int (*fetch)(void* handle);
  int (*columnText)(void* handle, int column, char** text);
  int (*columnNumber)(void* handle, int column, LONG* number);
  int (*begin)(void* handle);
  int (*commit)(void* handle);
  int (*rollback)(void* handle);
};

int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server, LONG option);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* sql);
int Results(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
// Column from 1, as the generic layer counts.
int ColumnText(SqlStruct* conn, int column, char** text);
int ColumnNumber(SqlStruct* conn, int column, LONG* number);
int Begin(SqlStruct* conn);
int Commit(SqlStruct* conn);
int Rollback(SqlStruct* conn);

// Tests: no record set open.
DBCLIENT_API void ResetForTests();

}  // namespace pm::dbclient::access

extern "C" {
// The host's DAO command with the connection's handle and the two values;
// answers the operation's result (0 without an operations table).
DBCLIENT_API LONG_PTR Access8ExecDAOCommand(HSQL conn, LONG_PTR first, LONG_PTR second);
}
