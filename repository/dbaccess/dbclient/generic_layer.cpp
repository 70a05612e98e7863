// The generic server layer: query texts, commands, results, rows,
// transactions, column and parameter binds, each handed to the module of
// the connection's server type and written to the SQL log.
#include <cstdlib>
#include <cstring>
#include <string>

#include "repository/dbaccess/dbclient/access_module.h"
#include "repository/dbaccess/dbclient/ctlib_module.h"
#include "repository/dbaccess/dbclient/dblib_module.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/informix_module.h"
#include "repository/dbaccess/dbclient/oracle_module.h"
#include "repository/dbaccess/dbclient/table_drivers.h"
#include "repository/dbaccess/dbclient/sqlbase_module.h"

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

bool IsOdbc(const SqlStruct* conn) { return RouteOf(conn) == Route::kOdbc; }
bool IsTable(const SqlStruct* conn) {
  Route r = RouteOf(conn);
  return r == Route::kTableDriver || r == Route::kAscii;
}
bool Named(const char* name, const char* what) { return std::strcmp(name, what) == 0; }

// The Oracle and Informix forms of the column binds, told apart by entry.
int ModuleColumnBind(SqlStruct* conn, const char* name, void* address, SqlIndicator length,
                     int column, SqlIndicator* indicator) {
  const bool isChar = Named(name, "serverBindChar");
  const bool isString = Named(name, "serverBindString");
  if (RouteOf(conn) == Route::kOracle) {
    oracle::Kind kind = isString ? oracle::Kind::kString
                        : isChar ? oracle::Kind::kChar
                        : length == 1 ? oracle::Kind::kTiny
                        : length == 2 ? oracle::Kind::kInt
                                      : oracle::Kind::kLong;
    return oracle::BindColumn(conn, kind, address, static_cast<int>(length), column, indicator);
  }
  SHORT hostType = isString ? 109 : isChar ? 100 : length == 1 ? 100 : length == 2 ? 101 : 103;
  SHORT size = isString ? static_cast<SHORT>(length) : isChar ? 1 : 0;
  return infx::Bind(conn, address, size, column, indicator, hostType);
}

// The module answer of a column bind: modules not built answer 2, the
// fixed answers of the dispatch table as given.
int ColumnBind(SqlStruct* conn, const char* name, short bufferType, void* address,
               SqlIndicator length, int column, SqlIndicator* indicator, DWORD logFlags) {
  int result;
  switch (RouteOf(conn)) {
    case Route::kNone:
      result = 2;
      break;
    case Route::kTableDriver:
    case Route::kAscii:
    case Route::kAccess:
      result = 0;
      break;
    case Route::kOdbc:
      result = odbc::BindColumn(conn, column, bufferType, address, length, indicator);
      break;
    case Route::kOracle:
    case Route::kInformix:
      result = ModuleColumnBind(conn, name, address, length, column, indicator);
      break;
    case Route::kDbLib:
      result = dblib::Bind(conn, BindKindOf(bufferType, logFlags), address,
                           static_cast<int>(length), column);
      break;
    case Route::kCtLib:
      result = ctlib::Bind(conn, BindKindOf(bufferType, logFlags), address,
                           static_cast<int>(length), column, indicator);
      break;
    case Route::kSqlBase:
      result = sqlbase::Bind(conn, BindKindOf(bufferType, logFlags), address,
                             static_cast<int>(length), column, indicator);
      break;
    default:
      result = kUnbuilt;
      break;
  }
  LogBind(column, logFlags, static_cast<LONG>(length), address);
  LogCall(conn, name, nullptr, result, column);
  return result;
}

int ParamBind(SqlStruct* conn, const char* name, short bufferType, short sqlType,
              std::uint64_t size, void* value, int index, SqlIndicator* indicator,
              SqlIndicator bufferLength, bool shortOrTiny) {
  int result;
  switch (RouteOf(conn)) {
    case Route::kNone:
      result = 2;
      break;
    case Route::kTableDriver:
    case Route::kAscii:
      result = 0;
      break;
    case Route::kAccess:
      result = shortOrTiny ? odbc::BindParam(conn, index, bufferType, sqlType, size, 0, value,
                                             indicator, bufferLength)
                           : 0;
      break;
    case Route::kInformix:
      if (shortOrTiny)
        result = odbc::BindParam(conn, index, bufferType, sqlType, size, 0, value, indicator,
                                 bufferLength);
      else if (Named(name, "serverBindIntParam"))
        result = infx::BindIntParam(conn, static_cast<LONG*>(value), index);
      else if (Named(name, "serverBindTextParam"))
        result = infx::BindTextParam(conn, static_cast<char*>(value), index);
      else
        result = infx::BindStringParam(conn, static_cast<char*>(value), index);
      break;
    case Route::kOracle: {
      oracle::ParamKind kind = Named(name, "serverBindIntParam")     ? oracle::ParamKind::kInt
                               : Named(name, "serverBindShortParam") ? oracle::ParamKind::kShort
                               : Named(name, "serverBindTinyParam")  ? oracle::ParamKind::kTiny
                               : Named(name, "serverBindTextParam")  ? oracle::ParamKind::kText
                                                                     : oracle::ParamKind::kString;
      result = oracle::BindParam(conn, kind, value, static_cast<int>(bufferLength), index);
      break;
    }
    case Route::kDbLib:
    case Route::kCtLib:
      result = 0;
      break;
    case Route::kSqlBase:
      result = shortOrTiny ? 0 : sqlbase::BindParam(conn, index, value, bufferType == 4 ? 8 : 2);
      break;
    case Route::kOdbc:
      result = odbc::BindParam(conn, index, bufferType, sqlType, size, 0, value, indicator,
                               bufferLength);
      break;
    default:
      result = kUnbuilt;
      break;
  }
  LogCall(conn, name, nullptr, result, index);
  return result;
}

// An insert value written into the statement text (the kinds that do not
// bind insert values); Oracle binds them, so its entry does nothing.
int InsertPut(SqlStruct* conn, const char* name, const std::string& value, int index) {
  int result = 0;
  if (!conn) {
    result = 2;
  } else if (conn->ServerType == 9 || conn->ServerType == 10 || conn->ServerType == 27) {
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
  int result;
  switch (RouteOf(conn)) {
    case Route::kOdbc:
      result = odbc::Command(conn, sql);
      break;
    case Route::kOracle:
      result = oracle::Command(conn, sql);
      break;
    case Route::kSqlBase:
      result = sqlbase::Command(conn, sql);
      break;
    default:
      result = 2;
      break;
  }
  LogCall(conn, "serverPrepare", sql, result);
  return result;
}

int serverCommand(HSQL conn, const char* sql, int) {
  TraceStamp("Before command -- ");
  TraceSql(sql);
  int result;
  switch (RouteOf(conn)) {
    case Route::kNone:
      result = 2;
      break;
    case Route::kTableDriver:
    case Route::kAscii:
      result = 0;
      break;
    case Route::kOdbc:
      result = odbc::Command(conn, sql);
      break;
    case Route::kOracle:
      result = oracle::Command(conn, sql);
      break;
    case Route::kInformix:
      result = infx::Command(conn, sql);
      break;
    case Route::kDbLib:
      result = dblib::Command(conn, sql);
      break;
    case Route::kCtLib:
      result = ctlib::Command(conn, sql, ctlib::kLanguageCommand);
      break;
    case Route::kSqlBase:
      result = sqlbase::Command(conn, sql);
      break;
    case Route::kAccess:
      result = access::Command(conn, sql);
      break;
    default:
      result = kUnbuilt;
      break;
  }
  TraceStamp("After command -- ");
  LogCommand(conn, sql);
  return result;
}

int serverExec(HSQL conn) {
  int result;
  switch (RouteOf(conn)) {
    case Route::kNone:
      result = 2;
      break;
    case Route::kTableDriver:
    case Route::kAscii:
    case Route::kAccess:
      result = 0;
      break;
    case Route::kOdbc:
      result = odbc::Exec(conn);
      break;
    case Route::kOracle:
      result = oracle::Exec(conn);
      break;
    case Route::kInformix:
      result = infx::Exec(conn);
      break;
    case Route::kDbLib:
      result = dblib::Exec(conn);
      break;
    case Route::kCtLib:
      result = ctlib::Exec(conn);
      break;
    case Route::kSqlBase:
      result = sqlbase::Exec(conn);
      break;
    default:
      result = kUnbuilt;
      break;
  }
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
  int result = RouteOf(conn) == Route::kOracle ? oracle::Params(conn, params, count) : (conn ? 0 : 2);
  LogCall(conn, "serverParams", nullptr, result);
  return result;
}

int serverResults(HSQL conn, SHORT* hasRows) {
  int result;
  switch (RouteOf(conn)) {
    case Route::kNone:
      result = 2;
      break;
    case Route::kTableDriver:
    case Route::kAscii:
      result = 0;
      break;
    case Route::kCtLib:
      if (hasRows) *hasRows = 1;
      result = ctlib::Results(conn, hasRows);
      break;
    case Route::kOdbc:
      result = odbc::Results(conn);
      break;
    case Route::kOracle:
      result = 0;
      break;
    case Route::kInformix:
      result = infx::Results(conn);
      break;
    case Route::kDbLib:
      result = dblib::Results(conn);
      break;
    case Route::kSqlBase:
      result = sqlbase::Results(conn);
      break;
    case Route::kAccess:
      result = access::Results(conn);
      break;
    default:
      result = kUnbuilt;
      break;
  }
  if (result != 0) LogResultsFailed();
  LogCall(conn, "serverResults", nullptr, result);
  return result;
}

int serverFetchRow(HSQL conn) {
  int result;
  switch (RouteOf(conn)) {
    case Route::kOdbc:
      result = odbc::FetchRow(conn);
      break;
    case Route::kTableDriver:
    case Route::kAscii:
      result = tables::FetchRow(conn);
      break;
    case Route::kOracle:
      result = oracle::FetchRow(conn);
      break;
    case Route::kInformix:
      result = infx::FetchRow(conn);
      break;
    case Route::kDbLib:
      result = dblib::FetchRow(conn);
      break;
    case Route::kCtLib:
      result = ctlib::FetchRow(conn);
      break;
    case Route::kSqlBase:
      result = sqlbase::FetchRow(conn);
      break;
    case Route::kAccess:
      result = access::FetchRow(conn);
      break;
    default:
      result = 2;
      break;
  }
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
  int result;
  switch (RouteOf(conn)) {
    case Route::kNone:
      result = 2;
      break;
    case Route::kTableDriver:
    case Route::kAscii:
    case Route::kSqlBase:
      result = 0;
      break;
    case Route::kOdbc:
      result = odbc::CommandEnd(conn);
      break;
    case Route::kOracle:
      result = oracle::CommandEnd(conn);
      break;
    case Route::kInformix:
      result = infx::CommandEnd(conn);
      break;
    case Route::kDbLib:
      result = dblib::CommandEnd(conn);
      break;
    case Route::kCtLib:
      result = ctlib::CommandEnd(conn);
      break;
    case Route::kAccess:
      result = access::CommandEnd(conn);
      break;
    default:
      result = kUnbuilt;
      break;
  }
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
  DWORD result = 1;
  if (IsOdbc(conn)) result = odbc::Begin(conn) == 1 ? 1 : 0;
  LogCall(conn, "serverStartQueryBatch", nullptr, static_cast<LONG>(result));
  return result & 0xFFFF;
}

int serverEndQueryBatch(HSQL conn) {
  if (!conn) return 2;
  int result = 0;
  conn->InQueryBatch = 0;
  if (IsOdbc(conn)) result = odbc::EndQueryBatch(conn);
  LogCall(conn, "serverEndQueryBatch", nullptr, result);
  return result;
}

int serverBeginTransaction(HSQL conn) {
  if (!conn) return 2;
  conn->InTransaction = 1;
  ++conn->TransactionSerial;
  int result;
  switch (RouteOf(conn)) {
    case Route::kTableDriver:
    case Route::kAscii:
    case Route::kInformix:
      result = 0;
      break;
    case Route::kOdbc:
      result = odbc::Begin(conn);
      break;
    case Route::kOracle:
      result = oracle::Begin(conn);
      break;
    case Route::kDbLib:
    case Route::kCtLib:
      result = serverExecString(conn, "BEGIN TRANSACTION", 1) == 1 ? 0 : 2;
      break;
    case Route::kSqlBase:
      result = sqlbase::Begin(conn);
      break;
    case Route::kAccess:
      result = access::Begin(conn);
      break;
    default:
      result = kUnbuilt;
      break;
  }
  LogCall(conn, "serverBeginTransaction", nullptr, result);
  return result;
}

static int EndTransaction(HSQL conn, int rollback, const char* name) {
  if (!conn) return 2;
  int result;
  switch (RouteOf(conn)) {
    case Route::kTableDriver:
    case Route::kAscii:
    case Route::kInformix:
      result = 0;
      break;
    case Route::kOdbc:
      result = odbc::Transact(conn, rollback);
      break;
    case Route::kOracle:
      result = oracle::Transact(conn, rollback);
      break;
    case Route::kDbLib:
    case Route::kCtLib:
      result = serverExecString(conn, rollback ? "ROLLBACK TRANSACTION" : "COMMIT TRANSACTION", 1) == 1
                   ? 0
                   : 2;
      break;
    case Route::kSqlBase:
      result = rollback ? sqlbase::Rollback(conn) : sqlbase::Commit(conn);
      break;
    case Route::kAccess:
      result = rollback ? access::Rollback(conn) : access::Commit(conn);
      break;
    default:
      result = kUnbuilt;
      break;
  }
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
  switch (RouteOf(conn)) {
    case Route::kDbLib:
    case Route::kCtLib:
    case Route::kOracle:
      LogCall(conn, "serverBindDouble", nullptr, 2, column);
      return 2;
    case Route::kOdbc:
    case Route::kNone:
      return ColumnBind(conn, "serverBindDouble", 8, variable, 8, column, indicator, 8);
    default:
      LogCall(conn, "serverBindDouble", nullptr, 0, column);
      return 0;
  }
}
int serverBindChar(HSQL conn, void* variable, int column, SqlIndicator* indicator) {
  return ColumnBind(conn, "serverBindChar", 1, variable, 2, column, indicator, 1);
}
int serverBindString(HSQL conn, char* buffer, int size, int column, SqlIndicator* indicator) {
  return ColumnBind(conn, "serverBindString", 1, buffer, size, column, indicator, 2);
}

// --- Set from bound -----------------------------------------------------------
// The ODBC rules, the table drivers' current row, the Oracle and Informix
// modules' rules; DB-Library, CT-Library and SQLBase store the bound value
// as it is, Access reads the column from its record set.

namespace {
bool StoresBoundValue(const SqlStruct* conn) {
  Route r = RouteOf(conn);
  return r == Route::kDbLib || r == Route::kCtLib || r == Route::kSqlBase;
}

// The bound text of DB-Library, CT-Library and SQLBase as a new heap text,
// or null when the module's rule makes it none.
char* BoundTextCopy(SqlStruct* conn, const char* bound, int size, SqlIndicator indicator) {
  if (!bound || size <= 0) return nullptr;
  std::string text(bound, strnlen(bound, static_cast<std::size_t>(size)));
  switch (RouteOf(conn)) {
    case Route::kCtLib:
      if (indicator == -1 || text.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
        return nullptr;
      break;
    case Route::kSqlBase:
      if (indicator == 7) return nullptr;
      break;
    default:
      break;
  }
  return text.empty() ? nullptr : HeapCopy(text);
}
}  // namespace

int serverSetFromBoundInt(HSQL conn, SHORT bound, SqlIndicator indicator, SHORT* variable,
                          SHORT defaultValue, int column) {
  int result = 2;
  if (IsOdbc(conn) && variable) {
    *variable = indicator == -1 ? defaultValue : bound;
    result = 0;
  } else if (IsTable(conn)) {
    LONG value = 0;
    result = tables::Number(conn, column, &value);
    if (variable) *variable = static_cast<SHORT>(value);
  } else if (RouteOf(conn) == Route::kOracle) {
    result = OracleSetFromBoundInt(bound, indicator, variable);
  } else if (RouteOf(conn) == Route::kInformix && variable) {
    *variable = bound;
    result = 0;
  } else if (StoresBoundValue(conn) && variable) {
    *variable = bound;
    result = 0;
  } else if (RouteOf(conn) == Route::kAccess && variable) {
    LONG number = 0;
    result = access::ColumnNumber(conn, column, &number);
    if (result == 0) *variable = static_cast<SHORT>(number);
  }
  LogCall(conn, "serverSetFromBoundInt", nullptr, result, column);
  return result;
}

int serverSetFromBoundLong(HSQL conn, LONG bound, SqlIndicator indicator, LONG* variable,
                           int column) {
  int result = 2;
  if (IsOdbc(conn) && variable) {
    *variable = indicator == -1 ? 0 : bound;
    result = 0;
  } else if (IsTable(conn)) {
    result = tables::Number(conn, column, variable);
  } else if (RouteOf(conn) == Route::kOracle) {
    result = OracleSetFromBoundLong(bound, indicator, variable);
  } else if (RouteOf(conn) == Route::kInformix && variable) {
    *variable = bound;
    result = 0;
  } else if (StoresBoundValue(conn) && variable) {
    *variable = bound;
    result = 0;
  } else if (RouteOf(conn) == Route::kAccess && variable) {
    result = access::ColumnNumber(conn, column, variable);
  }
  LogCall(conn, "serverSetFromBoundLong", nullptr, result, column);
  return result;
}

int serverSetFromBoundDouble(HSQL conn, double bound, SqlIndicator indicator, double* variable,
                             double defaultValue) {
  int result = 0;
  if (!conn) {
    result = 2;
  } else if (IsOdbc(conn) && variable) {
    *variable = indicator == -1 ? defaultValue : bound;
  }
  LogCall(conn, "serverSetFromBoundDouble", nullptr, result);
  return result;
}

int serverSetFromBoundChar(HSQL conn, char bound, SqlIndicator indicator, char* variable,
                           int column) {
  int result = 2;
  if (IsOdbc(conn) && variable) {
    *variable = indicator == -1 ? 0 : bound;
    result = 0;
  } else if (IsTable(conn)) {
    char* text = nullptr;
    result = tables::Text(conn, column, &text);
    if (variable) *variable = text ? text[0] : 0;
    std::free(text);
  } else if (RouteOf(conn) == Route::kOracle) {
    result = OracleSetFromBoundChar(bound, indicator, variable);
  } else if (RouteOf(conn) == Route::kInformix && variable) {
    *variable = bound;
    result = 0;
  } else if (StoresBoundValue(conn) && variable) {
    *variable = bound;
    result = 0;
  } else if (RouteOf(conn) == Route::kAccess && variable) {
    char* text = nullptr;
    result = access::ColumnText(conn, column, &text);
    if (result == 0) *variable = text ? text[0] : 0;
    std::free(text);
  }
  LogCall(conn, "serverSetFromBoundChar", nullptr, result, column);
  return result;
}

int serverSetFromBoundString(HSQL conn, const char* bound, int size, SqlIndicator indicator,
                             char** text, int column) {
  int result = 2;
  if (IsOdbc(conn) && text) {
    *text = nullptr;
    if (indicator != -1 && bound && size > 0) {
      // The bound buffer holds at most size bytes; never read past it.
      std::size_t n = strnlen(bound, static_cast<std::size_t>(size));
      if (n > 0) *text = HeapCopy(std::string(bound, n));
    }
    result = 0;
  } else if (IsTable(conn)) {
    result = tables::Text(conn, column, text);
  } else if (RouteOf(conn) == Route::kOracle) {
    result = OracleSetFromBoundString(bound, size, indicator, text);
  } else if (RouteOf(conn) == Route::kInformix) {
    result = infx::SetFromBoundString(conn, bound, size, indicator, text);
  } else if (StoresBoundValue(conn) && text) {
    *text = BoundTextCopy(conn, bound, size, indicator);
    result = 0;
  } else if (RouteOf(conn) == Route::kAccess && text) {
    *text = nullptr;
    result = access::ColumnText(conn, column, text);
  }
  LogCall(conn, "serverSetFromBoundString", text && *text ? *text : nullptr, result, column);
  return result;
}

int serverRetrieveText(HSQL conn, int column, char** text) {
  if (text) *text = nullptr;
  int result = 2;
  if (IsOdbc(conn) && text) result = odbc::RetrieveText(conn, column, text);
  if (IsTable(conn)) result = tables::Text(conn, column, text);
  if (RouteOf(conn) == Route::kOracle) result = oracle::RetrieveText(conn, column, text);
  if (RouteOf(conn) == Route::kInformix) result = infx::RetrieveText(conn, text);
  switch (RouteOf(conn)) {
    case Route::kDbLib:
      result = dblib::RetrieveText(conn, column, text);
      break;
    case Route::kCtLib:
      result = ctlib::RetrieveText(conn, column, text);
      break;
    case Route::kSqlBase:
      result = sqlbase::RetrieveText(conn, column, text);
      break;
    case Route::kAccess:
      if (text) result = access::ColumnText(conn, column, text);
      break;
    default:
      break;
  }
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
  int result = RouteOf(conn) == Route::kOracle
                   ? oracle::BindArray(conn, value, index, length, static_cast<DWORD>(flags), count,
                                       indicators, lengths, prefix)
                   : 2;
  LogCall(conn, "serverBindArrayParam", nullptr, result, index);
  return result;
}

int serverBindTimeParam(HSQL conn, const pm::platform::CalendarTime* value, int index,
                        SqlIndicator* indicator) {
  int result;
  switch (RouteOf(conn)) {
    case Route::kOdbc:
    case Route::kInformix:
    case Route::kAccess:
      result = odbc::BindTimeParam(conn, index, value, indicator);
      break;
    case Route::kOracle: {
      // The slot holds the Oracle date; without a value the initial date.
      void* date = const_cast<pm::platform::CalendarTime*>(value);
      if (!date && conn->Params && index >= 1 && index <= kParamSlots) {
        date = conn->Params[index - 1].Buffer;
        oracle::InitialDate(static_cast<BYTE*>(date));
      }
      result = date ? oracle::BindParam(conn, oracle::ParamKind::kDate, date, 7, index) : 2;
      break;
    }
    default:
      result = 2;
      break;
  }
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
  if (!conn) return 0;
  if (conn->ServerType == 14 || conn->ServerType == 27) return 1;
  if (conn->ServerType == 13) return conn->DbmsVersion == 6 ? 1 : 0;
  return 0;
}

int serverGetNullValueLen(HSQL conn) { return conn && conn->ServerType == 14 ? -1 : 0; }

int AppServerGetRtmVal(HSQL conn, int column, HRTM table, HRTMROW row) {
  LogGetRtmVal(table, row);
  switch (RouteOf(conn)) {
    case Route::kNone:
      return 2;
    case Route::kTableDriver:
    case Route::kAscii:
    case Route::kSqlBase:
      return 0;
    case Route::kOdbc:
      return odbc::GetRtmVal(conn, column, table, row);
    case Route::kOracle:
      return oracle::GetRtmVal(conn, column, table, row);
    case Route::kDbLib:
      return dblib::GetRtmVal(conn, column, table, row);
    case Route::kCtLib:
      return ctlib::GetRtmVal(conn, column, table, row);
    default:
      return kUnbuilt;
  }
}

}  // extern "C"
