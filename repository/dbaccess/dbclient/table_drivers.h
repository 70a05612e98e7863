#pragma once
// The file server types 1 to 5: dBASE III, dBASE IV, FoxPro and Clipper
// tables through the xBase table drivers, delimited text through the
// delimited-text driver, each loaded by name and bound by export position.
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient::tables {

int Init(SqlStruct* conn, LONG_PTR value);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server);
int Close(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
// Column numbers from 1.
int Number(SqlStruct* conn, int column, LONG* value);
// A new heap text of the column, null for an empty (or all-blank) one.
int Text(SqlStruct* conn, int column, char** text);

// Tests: the drivers are loaded again at their next use.
DBCLIENT_API void ResetTableDriversForTests();

}  // namespace pm::dbclient::tables
