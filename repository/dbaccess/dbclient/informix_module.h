#pragma once
// The Informix server type (17): every operation goes to the maker's
// Informix bridge library, whose entries take the module state first. The
// entry types are the ones this library calls the bridge through; test
// doubles of the bridge implement them.
#include "platform/core/dynlib.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"

namespace pm::dbclient {

inline constexpr int kInfxEntries = 14;

// The module state, one per connection; the bridge reads and writes it.
struct infx_module {
  char ErrorText[1024];
  LONG ErrorCode;  // 100: no more rows
  int (*YieldProc)();
  LONG SelectFlag;
  FARPROC Entries[kInfxEntries];
};

// The module's text locator (type 1: in memory).
struct InfxLocator {
  SHORT Type;
  char* Buffer;
  LONG Size;
};

namespace infx {
using Plain_t = int (*)(infx_module* state);
using Open_t = int (*)(infx_module* state, const char* database, const char* user,
                       const char* password, const char* server);
using Command_t = int (*)(infx_module* state, const char* sql);
using Bind_t = int (*)(infx_module* state, void* variable, SHORT length, SHORT column,
                       SqlIndicator* indicator, SHORT hostType);
using BindParam_t = int (*)(infx_module* state, SHORT hostType, SHORT length, void* value,
                            SHORT position);

int Init(SqlStruct* conn);
int Cleanup(SqlStruct* conn);
int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server);
int Close(SqlStruct* conn);
int Command(SqlStruct* conn, const char* sql);
int Exec(SqlStruct* conn);
int Results(SqlStruct* conn);
int FetchRow(SqlStruct* conn);
int CommandEnd(SqlStruct* conn);
// Host types: 100 character, 101 short, 103 long, 109 string, 113 locator.
int Bind(SqlStruct* conn, void* variable, SHORT length, int column, SqlIndicator* indicator,
         SHORT hostType);
int SetFromBoundString(SqlStruct* conn, const char* bound, int size, SqlIndicator indicator,
                       char** text);
int RetrieveText(SqlStruct* conn, char** text);
int BindStringParam(SqlStruct* conn, char* value, int position);
int BindIntParam(SqlStruct* conn, LONG* value, int position);
int BindTextParam(SqlStruct* conn, char* text, int position);
}  // namespace infx

// The Standard Engine check after a connect (the bridge's, and the ODBC
// connect of server type 18): InformixSE is set when the probe query
// yields no value.
void InformixSeCheck(SqlStruct* conn);

}  // namespace pm::dbclient
