// The generic server layer: query texts, commands, results, rows,
// transactions, column and parameter binds, each handed to the module of
// the connection's server type and written to the SQL log.
#include <cstdlib>
#include <cstring>
#include <string>

#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {
namespace {

char* HeapCopy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

void Append(char*& field, const char* text) {
  std::string joined = field ? field : "";
  joined += text;
  std::free(field);
  field = HeapCopy(joined);
}

// A column bind handed to the connection's module (no connection: 2),
// logged with the bound value.
int ColumnBind(SqlStruct* conn, const char* name, short bufferType, void* address,
               SqlIndicator length, int column, SqlIndicator* indicator, DWORD logFlags) {
  int result = conn ? ModuleOf(conn).BindColumn(
                          conn, {name, bufferType, address, length, column, indicator, logFlags})
                    : 2;
  LogBind(column, logFlags, static_cast<LONG>(length), address);
  LogCall(conn, name, nullptr, result, column);
  return result;
}

int ParamBind(SqlStruct* conn, const char* name, short bufferType, short sqlType,
              std::uint64_t size, void* value, int index, SqlIndicator* indicator,
              SqlIndicator bufferLength, bool shortOrTiny) {
  int result = conn ? ModuleOf(conn).BindParam(conn, {name, bufferType, sqlType, size, value, index,
                                                      indicator, bufferLength, shortOrTiny})
                    : 2;
  LogCall(conn, name, nullptr, result, index);
  return result;
}

// An insert value written into the statement text (the modules that do not
// bind insert values); the others bind them, so the entry does nothing.
int InsertPut(SqlStruct* conn, const char* name, const std::string& value, int index) {
  int result = 0;
  if (!conn) {
    result = 2;
  } else if (ModuleOf(conn).InsertsValuesAsText()) {
    if (!conn->QueryText2 || !*conn->QueryText2) {
      std::free(conn->QueryText2);
      conn->QueryText2 = conn->QueryText;
      conn->QueryText = nullptr;
    }
    std::string piece = value + (index == conn->RowsSent ? ")" : ",");
    Append(conn->QueryText2, piece.c_str());
  }
  LogCall(conn, name, value.c_str(), result, index);
  return result;
}

int InsertPutText(SqlStruct* conn, const char* name, const char* text, int index) {
  std::string value;
  if (serverCaresAboutNullValueLen(conn) == 1 && (!text || !*text)) {
    value = "Null";
  } else {
    value = "'" + DoubleQuotes(text) + "'";
  }
  return InsertPut(conn, name, value, index);
}

}  // namespace
}  // namespace pm::dbclient

using namespace pm::dbclient;

extern "C" {

void serverClearQueries(HSQL conn) {
  if (!conn) return;
  std::free(conn->QueryText);
  std::free(conn->QueryText2);
  conn->QueryText = conn->QueryText2 = nullptr;
}

void serverStartQuery(HSQL conn, const char* text) {
  if (!conn) return;
  serverClearQueries(conn);
  if (text) conn->QueryText = HeapCopy(text);
  LogCall(conn, "serverStartQuery", text);
}

void serverAppendQuery(HSQL conn, const char* text) {
  if (!conn || !text) return;
  if (conn->QueryText2) {
    Append(conn->QueryText2, text);
  } else {
    Append(conn->QueryText, text);
  }
  LogCall(conn, "serverAppendQuery", text);
}

int serverPrepare(HSQL conn, const char* sql) {
  int result = conn ? ModuleOf(conn).Prepare(conn, sql) : 2;
  LogCall(conn, "serverPrepare", sql, result);
  return result;
}

int serverCommand(HSQL conn, const char* sql, int) {
  TraceStamp("Before command -- ");
  TraceSql(sql);
  int result = conn ? ModuleOf(conn).Command(conn, sql) : 2;
  TraceStamp("After command -- ");
  LogCommand(conn, sql);
  return result;
}

int serverExec(HSQL conn) {
  int result = conn ? ModuleOf(conn).Exec(conn) : 2;
  LogCall(conn, "serverExec", nullptr, result);
  return result;
}

int serverExecString(HSQL conn, const char* sql, SHORT fetch) {
  int result = 0;
  if (sql) result = serverCommand(conn, sql, 0);
  if (result == 0) result = serverExec(conn);
  if (result == 0 && fetch) {
    serverFetchAll(conn);
    result = serverCommandEnd(conn);
  }
  return result == 0 ? 1 : 0;
}

int serverParams(HSQL conn, void* params, int count) {
  int result = conn ? ModuleOf(conn).Params(conn, params, count) : 2;
  LogCall(conn, "serverParams", nullptr, result);
  return result;
}

int serverResults(HSQL conn, SHORT* hasRows) {
  int result = conn ? ModuleOf(conn).Results(conn, hasRows) : 2;
  if (result != 0) LogResultsFailed();
  LogCall(conn, "serverResults", nullptr, result);
  return result;
}

int serverFetchRow(HSQL conn) {
  int result = conn ? ModuleOf(conn).FetchRow(conn) : 2;
  LogFetchRow(conn, result);
  return result;
}

int serverFetchAll(HSQL conn) {
  int result;
  for (;;) {
    SHORT hasRows = 1;
    result = serverResults(conn, &hasRows);
    if (result != 0) break;
    if (hasRows) {
      while (serverFetchRow(conn) == 0) {
      }
    }
  }
  return result;
}

int serverCommandEnd(HSQL conn) {
  int result = conn ? ModuleOf(conn).CommandEnd(conn) : 2;
  LogCommandEnd(conn);
  return result;
}

int serverExecIDQuery(HSQL conn, LONG* number, const char* sql, SHORT mode) {
  if (number) *number = 0;
  if (!sql) return 0;
  serverCommand(conn, sql, 0);
  int answer = 0;
  if (serverExec(conn) == 0 && serverResults(conn, nullptr) == 0) {
    SqlIndicator indicator = 0;
    if (mode) {
      LONG value = 0;
      serverBindLong(conn, &value, 1, &indicator);
      while (serverFetchRow(conn) == 0) {
        ++answer;
        if (number) *number = value;
      }
    } else {
      SHORT value = 0;
      serverBindInt(conn, &value, 1, &indicator);
      while (serverFetchRow(conn) == 0) answer = value;
    }
  }
  serverCommandEnd(conn);
  return answer;
}

DWORD serverStartQueryBatch(HSQL conn) {
  if (!conn) return 0;
  conn->InQueryBatch = 1;
  DWORD result = ModuleOf(conn).StartQueryBatch(conn);
  LogCall(conn, "serverStartQueryBatch", nullptr, static_cast<LONG>(result));
  return result & 0xFFFF;
}

int serverEndQueryBatch(HSQL conn) {
  if (!conn) return 2;
  conn->InQueryBatch = 0;
  int result = ModuleOf(conn).EndQueryBatch(conn);
  LogCall(conn, "serverEndQueryBatch", nullptr, result);
  return result;
}

int serverBeginTransaction(HSQL conn) {
  if (!conn) return 2;
  conn->InTransaction = 1;
  ++conn->TransactionSerial;
  int result = ModuleOf(conn).Begin(conn);
  LogCall(conn, "serverBeginTransaction", nullptr, result);
  return result;
}

static int EndTransaction(HSQL conn, int rollback, const char* name) {
  if (!conn) return 2;
  int result = ModuleOf(conn).EndTransaction(conn, rollback);
  conn->InTransaction = 0;
  ++conn->TransactionSerial;
  LogCall(conn, name, nullptr, result);
  return result;
}

int serverCommit(HSQL conn) { return EndTransaction(conn, 0, "serverCommit"); }
int serverRollback(HSQL conn) { return EndTransaction(conn, 1, "serverRollback"); }

// --- Column binds -------------------------------------------------------------

int serverBindTiny(HSQL conn, void* variable, int column, SqlIndicator* indicator) {
  return ColumnBind(conn, "serverBindTiny", -6, variable, 1, column, indicator, 1);
}
int serverBindInt(HSQL conn, void* variable, int column, SqlIndicator* indicator) {
  return ColumnBind(conn, "serverBindInt", 5, variable, 2, column, indicator, 1);
}
int serverBindLong(HSQL conn, void* variable, int column, SqlIndicator* indicator) {
  return ColumnBind(conn, "serverBindLong", 4, variable, 4, column, indicator, 1);
}
int serverBindDouble(HSQL conn, void* variable, int column, SqlIndicator* indicator) {
  switch (conn ? ModuleOf(conn).DoubleBinding() : DoubleBind::kColumn) {
    case DoubleBind::kColumn:
      return ColumnBind(conn, "serverBindDouble", 8, variable, 8, column, indicator, 8);
    case DoubleBind::kRefused:
      LogCall(conn, "serverBindDouble", nullptr, 2, column);
      return 2;
    case DoubleBind::kAccepted:
      break;
  }
  LogCall(conn, "serverBindDouble", nullptr, 0, column);
  return 0;
}
int serverBindChar(HSQL conn, void* variable, int column, SqlIndicator* indicator) {
  return ColumnBind(conn, "serverBindChar", 1, variable, 2, column, indicator, 1);
}
int serverBindString(HSQL conn, char* buffer, int size, int column, SqlIndicator* indicator) {
  return ColumnBind(conn, "serverBindString", 1, buffer, size, column, indicator, 2);
}

// --- Set from bound -----------------------------------------------------------
// Each module has its own rule for a bound value of the current row.

int serverSetFromBoundInt(HSQL conn, SHORT bound, SqlIndicator indicator, SHORT* variable,
                          SHORT defaultValue, int column) {
  int result = conn ? ModuleOf(conn).SetFromBoundInt(
                          conn, {bound, indicator, variable, defaultValue, column})
                    : 2;
  LogCall(conn, "serverSetFromBoundInt", nullptr, result, column);
  return result;
}

int serverSetFromBoundLong(HSQL conn, LONG bound, SqlIndicator indicator, LONG* variable,
                           int column) {
  int result =
      conn ? ModuleOf(conn).SetFromBoundLong(conn, {bound, indicator, variable, 0, column}) : 2;
  LogCall(conn, "serverSetFromBoundLong", nullptr, result, column);
  return result;
}

int serverSetFromBoundDouble(HSQL conn, double bound, SqlIndicator indicator, double* variable,
                             double defaultValue) {
  int result =
      conn ? ModuleOf(conn).SetFromBoundDouble(conn, {bound, indicator, variable, defaultValue, 0})
           : 2;
  LogCall(conn, "serverSetFromBoundDouble", nullptr, result);
  return result;
}

int serverSetFromBoundChar(HSQL conn, char bound, SqlIndicator indicator, char* variable,
                           int column) {
  int result =
      conn ? ModuleOf(conn).SetFromBoundChar(conn, {bound, indicator, variable, 0, column}) : 2;
  LogCall(conn, "serverSetFromBoundChar", nullptr, result, column);
  return result;
}

int serverSetFromBoundString(HSQL conn, const char* bound, int size, SqlIndicator indicator,
                             char** text, int column) {
  int result =
      conn ? ModuleOf(conn).SetFromBoundString(conn, {bound, size, indicator, text, column}) : 2;
  LogCall(conn, "serverSetFromBoundString", text && *text ? *text : nullptr, result, column);
  return result;
}

int serverRetrieveText(HSQL conn, int column, char** text) {
  if (text) *text = nullptr;
  int result = conn ? ModuleOf(conn).RetrieveText(conn, column, text) : 2;
  LogCall(conn, "serverRetrieveText", text && *text ? *text : nullptr, result, column);
  return result;
}

void serverFreeString(char* text) { std::free(text); }

// --- Parameters -----------------------------------------------------------------

int serverBindStringParam(HSQL conn, char* value, int size, int index, SqlIndicator* indicator) {
  short sqlType = conn && conn->DbmsKind == 179 ? 1 : 12;
  return ParamBind(conn, "serverBindStringParam", 1, sqlType,
                   static_cast<std::uint64_t>(size < 0 ? 0 : size), value, index, indicator, size,
                   false);
}

int serverBindTextParam(HSQL conn, char* text, int size, int index, SqlIndicator* indicator) {
  return ParamBind(conn, "serverBindTextParam", 1, -1,
                   static_cast<std::uint64_t>(size < 0 ? 0 : size), text, index, indicator, size,
                   false);
}

int serverBindIntParam(HSQL conn, LONG* value, int index, SqlIndicator* indicator) {
  return ParamBind(conn, "serverBindIntParam", 4, 4, 0, value, index, indicator, 0, false);
}

int serverBindShortParam(HSQL conn, SHORT* value, int index, SqlIndicator* indicator) {
  return ParamBind(conn, "serverBindShortParam", 5, 5, 0, value, index, indicator, 0, true);
}

int serverBindTinyParam(HSQL conn, BYTE* value, int index, SqlIndicator* indicator) {
  return ParamBind(conn, "serverBindTinyParam", -6, -6, 0, value, index, indicator, 0, true);
}

int serverBindArrayParam(HSQL conn, void* value, int index, int length, int flags,
                         SHORT* indicators, int count, USHORT* lengths, const char* prefix) {
  int result =
      conn ? ModuleOf(conn).BindArrayParam(conn, {value, index, length, static_cast<DWORD>(flags),
                                                  indicators, count, lengths, prefix})
           : 2;
  LogCall(conn, "serverBindArrayParam", nullptr, result, index);
  return result;
}

int serverBindTimeParam(HSQL conn, const pm::platform::CalendarTime* value, int index,
                        SqlIndicator* indicator) {
  int result = conn ? ModuleOf(conn).BindTimeParam(conn, value, index, indicator) : 2;
  LogCall(conn, "serverBindTimeParam", nullptr, result, index);
  return result;
}

int serverInsertPutIntParam(HSQL conn, LONG value, int index) {
  return InsertPut(conn, "serverInsertPutIntParam", std::to_string(value), index);
}

int serverInsertPutStringParam(HSQL conn, const char* text, int index) {
  return InsertPutText(conn, "serverInsertPutStringParam", text, index);
}

int serverInsertPutTextParam(HSQL conn, const char* text, int index) {
  return InsertPutText(conn, "serverInsertPutTextParam", text, index);
}

int serverCaresAboutNullValueLen(HSQL conn) {
  return conn ? ModuleOf(conn).CaresAboutNullValueLength(conn) : 0;
}

int serverGetNullValueLen(HSQL conn) { return conn ? ModuleOf(conn).NullValueLength(conn) : 0; }

int AppServerGetRtmVal(HSQL conn, int column, HRTM table, HRTMROW row) {
  LogGetRtmVal(table, row);
  return conn ? ModuleOf(conn).GetRtmVal(conn, column, table, row) : 2;
}

}  // extern "C"
