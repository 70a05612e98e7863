// Bulk copy of the call set built from SQL: Oracle rows into bound arrays,
// one array INSERT per batch; PostgreSQL sets of rows, one INSERT of bound
// column arrays unnested per set; Informix and SQLite one INSERT per row with
// bound parameters (PostgreSQL and SQLite in a transaction of their own per
// batch outside the caller's); every other kind INSERT texts collected into
// one buffer per batch.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/call_set_internal.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/dblib_module.h"

namespace pm::dbclient {
namespace {

// The text a batch of collected statements may fill before it is sent.
constexpr std::size_t kBatchText = 24576;

bool IsFileType(const SqlStruct* conn) {
  return conn->ServerType >= 1 && (conn->ServerType <= 5 || conn->ServerType == 16);
}

// DB-Library connections to Microsoft SQL Server copy natively.
bool NativeBulkCopy(const SqlStruct* conn) {
  return conn->ServerType == 9 && conn->DbmsKind != 173;
}

bool RowByRow(const SqlStruct* conn) {
  return conn->DbmsKind == 179 || conn->DbmsKind == 200 || conn->DbmsKind == 201;
}

bool OwnBatchTransactions(const SqlStruct* conn) {
  return conn->DbmsKind == 200 || conn->DbmsKind == 201;
}

bool SlotIsNull(const SqlStruct* conn, const AppServerParam& p) {
  if (conn->DbmsKind == 174) return (p.Flags & kParamNull) != 0;
  return (p.Flags & kParamNull) || p.NullIndicator == -1;
}

// The insert template split around its three "%s": table, columns, values.
struct InsertPieces {
  std::string head, mid, tail;
};

InsertPieces& Pieces(SqlStruct* conn) {
  // Kept in the record's template text: head \x01 mid \x01 tail.
  static thread_local InsertPieces pieces;
  const std::string& t = conn->TemplateText;
  std::size_t a = t.find('\x01');
  std::size_t b = a == std::string::npos ? a : t.find('\x01', a + 1);
  if (b == std::string::npos) {
    pieces = {t, "", ""};
  } else {
    pieces.head = t.substr(0, a);
    pieces.mid = t.substr(a + 1, b - a - 1);
    pieces.tail = t.substr(b + 1);
  }
  return pieces;
}

std::string RowStatement(SqlStruct* conn, const std::string& columns, const std::string& values) {
  InsertPieces& p = Pieces(conn);
  return p.head + columns + p.mid + values + p.tail;
}

void ColumnList(SqlStruct* conn, std::string* columns) {
  columns->clear();
  for (int i = 0; i < conn->ParamCount; ++i) {
    const AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    if (!columns->empty()) *columns += kValueSeparator;
    *columns += p.ColumnName ? p.ColumnName : "";
  }
}

// A statement kept prepared on the connection by its text, traced and
// logged as any command.
int KeptCommand(SqlStruct* conn, const std::string& statement) {
  TraceStamp("Before command -- ");
  TraceSql(statement.c_str());
  const int rc = odbc::CommandKept(conn, statement);
  TraceStamp("After command -- ");
  LogCommand(conn, statement.c_str());
  return rc;
}

// The row whose markers and hexadecimal texts SendOneRow set, run directly
// by the statement of its null pattern: 0 sent, 2 failed (reported), 1 not
// run (the driver runs it).
int SendDirect(SqlStruct* conn, const std::string& pattern) {
  std::vector<odbc::DirectValue> values;
  for (int i = 0; i < conn->ParamCount; ++i) {
    const AppServerParam& p = conn->Params[i];
    if (p.Number == 0 || p.Position == 0) continue;
    odbc::DirectValue v;
    if (IsTimeFlags(p.Flags)) return 1;
    if (p.HexValue && (p.Flags & kParamBinary)) {
      v.text = p.HexValue;
    } else if (IsTextFlags(p.Flags)) {
      v.text = static_cast<const char*>(p.Value);
    } else if ((p.Flags & kParamInteger) && p.Length == 4) {
      v.number = *static_cast<const LONG*>(p.Value);
    } else if ((p.Flags & kParamInteger) && p.Length == 2) {
      v.number = *static_cast<const SHORT*>(p.Value);
    } else if ((p.Flags & kParamInteger) && p.Length == 1) {
      v.number = *static_cast<const BYTE*>(p.Value);
    } else {
      return 1;
    }
    values.push_back(v);
  }
  auto text = conn->BulkDirectTexts.find(pattern);
  if (text == conn->BulkDirectTexts.end()) {
    std::string columns, markers;
    ColumnList(conn, &columns);
    for (int i = 0; i < conn->ParamCount; ++i) {
      const AppServerParam& p = conn->Params[i];
      if (p.Number == 0) continue;
      if (!markers.empty()) markers += kValueSeparator;
      markers += p.Position ? "?" : kNullLiteral;
    }
    text = conn->BulkDirectTexts.emplace(pattern, RowStatement(conn, columns, markers)).first;
  }
  if (!odbc::DirectReady(conn, text->second, values.size())) return 1;
  StoreStatement(conn, text->second);
  const int rc = odbc::RunDirect(conn, text->second, values);
  if (rc != 0) return rc;
  conn->BulkStarted = 1;
  conn->LastBulkStatement.clear();
  ++conn->RowsSent;
  return 0;
}

// One row of a row-by-row kind: markers for the values, NULL for nulls,
// long ids as hexadecimal text of the value the row holds now. While the
// nulls fall as in the row before and nothing else was prepared on the
// connection, the prepared statement and its binds serve again (the driver
// reads the bound buffers at each execute).
int SendOneRow(SqlStruct* conn) {
  std::string pattern;
  SHORT marker = 0;
  for (int i = 0; i < conn->ParamCount; ++i) {
    AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    if (SlotIsNull(conn, p) || !p.Value) {
      p.Position = 0;
      pattern += 'N';
      continue;
    }
    pattern += 'V';
    p.Position = ++marker;
    if ((p.Flags & kParamBinary) && SendsLongIdsAsHex(conn)) {
      std::size_t n = static_cast<std::size_t>(p.BindLength);
      if (!p.HexValue) {
        p.HexValue = static_cast<char*>(std::malloc(2 * n + 1));
        if (!p.HexValue) return 2;
      }
      std::string hex = LowerHex(p.Value, n);
      std::memcpy(p.HexValue, hex.c_str(), hex.size() + 1);
      p.Length = static_cast<LONG>(hex.size());
    } else if (IsTextFlags(p.Flags) && p.BindLength == 0) {
      p.Length = static_cast<LONG>(std::strlen(static_cast<const char*>(p.Value)));
    }
  }
  if (conn->DbmsKind == 201 && conn->InTransaction) {
    // SQLite inside the caller's transaction: the pattern's statement runs
    // on the database directly, prepared once (the driver prepares every
    // statement again at each execute).
    const int direct = SendDirect(conn, pattern);
    if (direct != 1) return direct;
  }
  const bool own = OwnBatchTransactions(conn);
  if (own && !conn->InTransaction && !conn->BulkOwnTransaction) {
    if (serverBeginTransaction(conn) != 0) return 2;
    conn->BulkOwnTransaction = 1;
  }
  int rc = 0;
  bool bind = true;
  if (own && pattern == conn->LastBulkStatement &&
      conn->StatementGeneration == conn->BulkGeneration) {
    // Texts longer than their bound size are bound again.
    bind = false;
    for (int i = 0; i < conn->ParamCount && !bind; ++i) {
      const AppServerParam& p = conn->Params[i];
      if (p.Number && p.Position && IsTextFlags(p.Flags) && p.Value &&
          static_cast<SqlIndicator>(std::strlen(static_cast<const char*>(p.Value))) >= p.BoundSize)
        bind = true;
    }
  } else {
    std::string columns, values;
    ColumnList(conn, &columns);
    for (int i = 0; i < conn->ParamCount; ++i) {
      const AppServerParam& p = conn->Params[i];
      if (p.Number == 0) continue;
      if (!values.empty()) values += kValueSeparator;
      values += p.Position ? "?" : kNullLiteral;
    }
    std::string statement = RowStatement(conn, columns, values);
    StoreStatement(conn, statement);
    // SQLite: each null pattern's statement is prepared once on the
    // connection and made current again when the pattern returns (the rows
    // of a property table alternate between a few), bound afresh each time.
    if (conn->DbmsKind == 201) {
      rc = KeptCommand(conn, statement);
    } else {
      rc = serverCommand(conn, statement.c_str(), 0);
    }
    conn->LastBulkStatement = rc == 0 && own ? pattern : std::string();
    conn->BulkGeneration = conn->StatementGeneration;
  }
  conn->BulkStarted = 1;
  if (rc == 0 && bind) rc = BindAllSlots(conn);
  if (rc == 0) rc = serverExec(conn);
  if (rc == 0) {
    if (!own) {
      serverFetchAll(conn);
      serverCommandEnd(conn);
    }
    if (conn->BulkOwnTransaction)
      ++conn->BulkPendingRows;
    else
      ++conn->RowsSent;
    return 0;
  }
  conn->LastBulkStatement.clear();
  if (conn->BulkOwnTransaction) {
    // The batch's rows are lost with its transaction: none is counted.
    serverRollback(conn);
    conn->BulkOwnTransaction = 0;
    conn->BulkPendingRows = 0;
  }
  return rc;
}

// PostgreSQL: every statement is a round trip to the server, so the rows
// go in sets, each one INSERT ... SELECT of the columns' arrays unnested:
// a bound parameter per column, the text of an array of the set's values
// (never pasted into the statement), cast to an array of the column's own
// type so that each value is read by that type's input as a bound value
// of the column is, and stored by the column's assignment rules (a text
// too long for its column fails as it does row by row). A row is copied
// into the arrays when it is sent (the caller's buffers change for the
// next one); the set is written when it is full and at every batch and at
// the end. A failed set fails the send that wrote it and none of its rows
// is counted, so the caller's count check fails the copy as a failed row
// did.
bool LoadsInSets(const SqlStruct* conn) { return conn->DbmsKind == 200; }

// The most rows of one set, and the most text its arrays may hold before
// it is written.
constexpr LONG kSetRows = 20000;
constexpr std::size_t kSetText = std::size_t{8} << 20;

// The name the catalogue holds for a column named in a statement: folded
// to lower case, or the text inside double quotes as it is.
std::string CatalogueName(const char* column) {
  std::string name = column ? column : "";
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    std::string inner;
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
      inner += name[i];
      if (name[i] == '"' && name[i + 1] == '"') ++i;
    }
    return inner;
  }
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

std::string QuotedIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// Reads once per copy the type of each column of the copy's table, by the
// table's name as the INSERT resolves it (to_regclass answers null for a
// table that is not there: nothing fails inside the caller's transaction).
// Types without an array of their own (arrays, composites) are left out.
void ReadColumnTypes(SqlStruct* conn) {
  conn->BulkTypesRead = true;
  conn->BulkColumnTypes.clear();
  static const char kSql[] =
      "SELECT a.attname, n.nspname, t.typname FROM pg_catalog.pg_attribute a "
      "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
      "JOIN pg_catalog.pg_namespace n ON n.oid = t.typnamespace "
      "WHERE a.attrelid = pg_catalog.to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped "
      "AND t.typtype IN ('b', 'd', 'e') AND t.typcategory <> 'A'";
  std::string table = conn->BulkTable;
  SqlIndicator indicator = -3;
  if (odbc::CommandKept(conn, kSql) == 0 &&
      serverBindStringParam(conn, table.data(), static_cast<int>(table.size() + 1), 1,
                            &indicator) == 0 &&
      serverExec(conn) == 0) {
    while (serverFetchRow(conn) == 0) {
      std::string column, schema, type;
      bool isNull = false;
      if (!odbc::GetCellText(conn, 1, &column, &isNull) ||
          !odbc::GetCellText(conn, 2, &schema, &isNull) ||
          !odbc::GetCellText(conn, 3, &type, &isNull))
        break;
      conn->BulkColumnTypes[column] = QuotedIdentifier(schema) + "." + QuotedIdentifier(type);
    }
  }
  odbc::FreeStatement(conn);
}

// The casts of the bound columns' arrays, in the order of the bound
// columns; false when a column's type is not known (its rows then go one
// by one, and the server reports what is wrong).
bool SetCasts(SqlStruct* conn) {
  if (!conn->BulkSetCasts.empty()) return true;
  if (!conn->BulkTypesRead) ReadColumnTypes(conn);
  std::vector<std::string> casts;
  for (int i = 0; i < conn->ParamCount; ++i) {
    const AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    auto type = conn->BulkColumnTypes.find(CatalogueName(p.ColumnName));
    if (type == conn->BulkColumnTypes.end()) return false;
    casts.push_back("CAST(? AS " + type->second + "[])");
  }
  conn->BulkSetCasts = std::move(casts);
  return true;
}

// Whether the bound columns can be copied into a set: integers of 1, 2 or 4
// bytes, texts and long ids sent as hexadecimal text, a template of the
// form "... (columns) VALUES (values)" and a known type for every column.
bool SetShaped(SqlStruct* conn) {
  for (int i = 0; i < conn->ParamCount; ++i) {
    const AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    if (IsTimeFlags(p.Flags)) return false;
    if (IsTextFlags(p.Flags)) continue;
    if (p.Flags & kParamBinary) {
      if (!SendsLongIdsAsHex(conn)) return false;
      continue;
    }
    if (!(p.Flags & kParamInteger) || (p.Length != 1 && p.Length != 2 && p.Length != 4))
      return false;
  }
  if (!conn->BulkSetCasts.empty()) return true;
  InsertPieces& pieces = Pieces(conn);
  if (pieces.mid != ") VALUES (" || pieces.tail != ")") return false;
  return SetCasts(conn);
}

LONG SetInteger(const AppServerParam& p) {
  if (p.Length == 1) return *static_cast<const BYTE*>(p.Value);
  if (p.Length == 2) return *static_cast<const SHORT*>(p.Value);
  return *static_cast<const LONG*>(p.Value);
}

// A set's statement depends only on the bound columns: every set of a
// copy is one text, prepared once on the connection and on the server.
int WriteSet(SqlStruct* conn) {
  if (conn->BulkSetRows == 0) return 0;
  const LONG rows = conn->BulkSetRows;
  if (!conn->InTransaction && !conn->BulkOwnTransaction) {
    if (serverBeginTransaction(conn) != 0) return 2;
    conn->BulkOwnTransaction = 1;
  }
  std::string names;
  ColumnList(conn, &names);
  std::string arrays;
  for (const std::string& cast : conn->BulkSetCasts) {
    if (!arrays.empty()) arrays += kValueSeparator;
    arrays += cast;
  }
  const std::string statement =
      Pieces(conn).head + names + ") SELECT * FROM unnest(" + arrays + ")";
  StoreStatement(conn, statement);
  int rc = KeptCommand(conn, statement);
  // The driver reads the bound buffers and indicators at the execute: the
  // arrays and the binds live until then.
  std::vector<AppServerParam> binds(conn->BulkSet.size());
  for (std::size_t k = 0; rc == 0 && k < conn->BulkSet.size(); ++k) {
    std::string& array = conn->BulkSet[k];
    array += '}';
    AppServerParam& b = binds[k];
    b.Number = 1;
    b.Position = static_cast<SHORT>(k + 1);
    b.Flags = kParamText;
    b.Value = array.data();
    b.Length = static_cast<LONG>(array.size());
    rc = BindSlot(conn, b);
  }
  if (rc == 0) rc = serverExec(conn);
  conn->LastBulkStatement.clear();
  conn->BulkSet.clear();
  conn->BulkSetRows = 0;
  conn->BulkStarted = 1;
  if (rc == 0) {
    if (conn->BulkOwnTransaction)
      conn->BulkPendingRows += rows;
    else
      conn->RowsSent += rows;
    return 0;
  }
  if (conn->BulkOwnTransaction) {
    serverRollback(conn);
    conn->BulkOwnTransaction = 0;
    conn->BulkPendingRows = 0;
  }
  return rc;
}

// An array element: a number as it is, any text in double quotes with
// its quotes and backslashes escaped.
void AppendQuoted(std::string* array, const char* text, std::size_t n) {
  *array += '"';
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] == '"' || text[i] == '\\') *array += '\\';
    *array += text[i];
  }
  *array += '"';
}

// A copy of the row the bound buffers hold now, into the set's arrays; the
// set is written once full.
int QueueRow(SqlStruct* conn) {
  const bool first = conn->BulkSetRows == 0;
  std::size_t column = 0, text = 0;
  for (int i = 0; i < conn->ParamCount; ++i) {
    const AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    if (first) {
      if (conn->BulkSet.size() <= column) conn->BulkSet.emplace_back();
      conn->BulkSet[column] = "{";
    } else {
      conn->BulkSet[column] += ',';
    }
    std::string& array = conn->BulkSet[column++];
    if (SlotIsNull(conn, p) || !p.Value) {
      array += "NULL";
    } else if (IsTextFlags(p.Flags)) {
      const char* value = static_cast<const char*>(p.Value);
      AppendQuoted(&array, value, std::strlen(value));
    } else if (p.Flags & kParamBinary) {
      array += LowerHex(p.Value, static_cast<std::size_t>(p.BindLength));
    } else {
      array += std::to_string(SetInteger(p));
    }
    text += array.size();
  }
  ++conn->BulkSetRows;
  if (conn->BulkSetRows >= kSetRows || text >= kSetText) return WriteSet(conn);
  return 0;
}

int CommitOwnBatch(SqlStruct* conn) {
  if (!conn->BulkOwnTransaction) return 0;
  conn->BulkOwnTransaction = 0;
  int rc = serverCommit(conn);
  if (rc == 0) conn->RowsSent += conn->BulkPendingRows;
  conn->BulkPendingRows = 0;
  conn->LastBulkStatement.clear();
  return rc;
}

int BindOracleArrays(SqlStruct* conn) {
  for (int i = 0; i < conn->ParamCount; ++i) {
    AppServerParam& p = conn->Params[i];
    if (p.Number == 0 || !p.DataArray) continue;
    int rc =
        serverBindArrayParam(conn, p.DataArray, p.Position, p.Length, static_cast<int>(p.Flags),
                             p.IndicatorArray, conn->BatchRows, nullptr, "A");
    if (rc != 0) return rc;
  }
  return 0;
}

int OracleFlush(SqlStruct* conn) {
  int rc = BindOracleArrays(conn);
  if (rc == 0) rc = serverExec(conn);
  if (rc == 0) {
    conn->RowsSent += conn->BatchRows;
    conn->BatchRows = 0;
  }
  return rc;
}

int OracleSend(SqlStruct* conn) {
  std::string columns, values;
  ColumnList(conn, &columns);
  for (int i = 0; i < conn->ParamCount; ++i) {
    AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    if (!values.empty()) values += kValueSeparator;
    values += ":A" + std::to_string(p.Position);
    if (!p.DataArray || conn->BatchRows >= conn->BatchSize) continue;
    BYTE* cell = p.DataArray + static_cast<std::size_t>(conn->BatchRows) * p.Length;
    p.IndicatorArray[conn->BatchRows] = p.NullIndicator;
    if (IsTextFlags(p.Flags)) {
      std::memset(cell, 0, static_cast<std::size_t>(p.Length));
      const char* text = static_cast<const char*>(p.Value);
      std::size_t n = text ? strnlen(text, static_cast<std::size_t>(p.Length)) : 0;
      if (n) std::memcpy(cell, text, n);
      if (n == 0) p.IndicatorArray[conn->BatchRows] = -1;
    } else if (p.Value) {
      std::memcpy(cell, p.Value, static_cast<std::size_t>(p.Length));
    }
  }
  int rc = 0;
  if (!conn->BulkStarted) {
    std::string statement = RowStatement(conn, columns, values);
    StoreStatement(conn, statement);
    rc = serverCommand(conn, statement.c_str(), 0);
    conn->BulkStarted = 1;
  }
  ++conn->BatchRows;
  if (rc == 0 && conn->BatchRows >= conn->BatchSize) rc = OracleFlush(conn);
  return rc;
}

int RunCollected(SqlStruct* conn) {
  conn->BulkBuffer += ServerBlockSuffix(conn->ServerTypeInfo);
  StoreStatement(conn, conn->BulkBuffer);
  int rc = serverCommand(conn, conn->BulkBuffer.c_str(), 0);
  conn->BulkStarted = 1;
  if (rc == 0) rc = serverExec(conn);
  if (rc == 0) {
    serverFetchAll(conn);
    serverCommandEnd(conn);
    conn->RowsSent += conn->BatchRows;
  }
  conn->BatchRows = 0;
  conn->BulkBuffer = ServerBlockPrefix(conn->ServerTypeInfo);
  return rc;
}

int CollectingSend(SqlStruct* conn) {
  std::string columns, values;
  ColumnList(conn, &columns);
  for (int i = 0; i < conn->ParamCount; ++i) {
    const AppServerParam& p = conn->Params[i];
    if (p.Number == 0) continue;
    if (!values.empty()) values += kValueSeparator;
    values += ArgumentText(conn, p, "A");
  }
  std::string row = RowStatement(conn, columns, values);
  if (conn->BatchRows == 0) conn->BulkBuffer = ServerBlockPrefix(conn->ServerTypeInfo);
  bool oneRowOnly = conn->DbmsKind == 173 && conn->DbmsVersion == 4 && conn->BatchRows == 1;
  if (conn->BulkBuffer.size() + row.size() + 10 <= kBatchText && !oneRowOnly) {
    conn->BulkBuffer += row;
    ++conn->BatchRows;
    return 0;
  }
  bool written = false;
  if (conn->BatchRows == 0) {
    conn->BulkBuffer += row;
    ++conn->BatchRows;
    written = true;
  }
  int rc = RunCollected(conn);
  if (!written) {
    conn->BulkBuffer += row;
    ++conn->BatchRows;
  }
  return rc;
}

int Flush(SqlStruct* conn) {
  int rc = 0;
  if (conn->DbmsKind == 174) {
    if (conn->BatchRows > 0) rc = OracleFlush(conn);
  } else if (RowByRow(conn)) {
    rc = WriteSet(conn);
    if (rc == 0) rc = CommitOwnBatch(conn);
  } else if (conn->BatchRows > 0) {
    conn->BulkBuffer += ServerBlockSuffix(conn->ServerTypeInfo);
    StoreStatement(conn, conn->BulkBuffer);
    if (serverExecString(conn, conn->BulkBuffer.c_str(), 0) == 1) {
      serverFetchAll(conn);
      serverCommandEnd(conn);
      conn->RowsSent += conn->BatchRows;
      conn->BatchRows = 0;
    } else {
      rc = 2;
    }
    conn->BulkBuffer.clear();
  }
  return rc;
}

}  // namespace
}  // namespace pm::dbclient

using namespace pm::dbclient;

extern "C" {

int AppServerBulkCopyInit(HSQL conn, const char* table, int mode) {
  if (!conn || !table) return 2;
  if (IsFileType(conn)) return 0;
  conn->BulkMode = static_cast<SHORT>(mode);
  conn->BulkStarted = 0;
  if (NativeBulkCopy(conn)) {
    FreeSlots(conn);
    conn->ParamCount = 0;
    conn->RowsSent = 0;
    return dblib::BulkInit(conn, table);
  }
  // The template: the table in the first "%s"; the other two are where the
  // column and value lists go.
  std::string format = ServerInsertFormat(conn->ServerTypeInfo);
  std::string pieces[4];
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t next = i < 3 ? format.find("%s", at) : std::string::npos;
    pieces[i] = format.substr(at, next == std::string::npos ? std::string::npos : next - at);
    if (next == std::string::npos) break;
    at = next + 2;
  }
  conn->TemplateText = pieces[0] + table + pieces[1] + '\x01' + pieces[2] + '\x01' + pieces[3];
  std::string shown = pieces[0] + table + pieces[1] + "%s" + pieces[2] + "%s" + pieces[3];
  std::free(conn->StmtTemplate);
  conn->StmtTemplate = static_cast<char*>(std::malloc(shown.size() + 1));
  if (conn->StmtTemplate) std::memcpy(conn->StmtTemplate, shown.c_str(), shown.size() + 1);
  conn->BatchRows = 0;
  conn->ParamCount = 0;
  conn->RowsSent = 0;
  conn->BulkPendingRows = 0;
  conn->LastBulkStatement.clear();
  conn->BulkBuffer.clear();
  conn->BulkSet.clear();
  conn->BulkSetRows = 0;
  conn->BulkTable = table;
  conn->BulkColumnTypes.clear();
  conn->BulkTypesRead = false;
  conn->BulkSetCasts.clear();
  conn->BulkDirectTexts.clear();
  if (!EnsureStatementBuffer(conn)) return 2;
  conn->BatchSize = 3000;
  return 0;
}

int AppServerBulkCopyBind(HSQL conn, void* value, int terminator, const char* column, int index,
                          DWORD flags, LONG length) {
  if (!conn) return 2;
  if (IsFileType(conn)) return 0;
  if (flags & kParamSkip) return 0;
  if (index < 1 || index > kParamSlots || !conn->Params) return 2;
  AppServerParam& p = conn->Params[index - 1];
  if (NativeBulkCopy(conn)) {
    // The terminator byte lives in the slot, where the library reads it.
    p.Buffer[0] = static_cast<BYTE>(terminator);
    int rc = dblib::BulkBind(conn, value, terminator ? p.Buffer : nullptr, index, flags, length);
    if (rc != 0) return rc;
  }
  if (p.Number == 0) {
    // A column bound after rows were gathered: those rows go first, in the
    // shape they were gathered in.
    if (conn->BulkSetRows > 0) {
      if (const int rc = WriteSet(conn); rc != 0) return rc;
    }
    conn->BulkSetCasts.clear();
    conn->ParamCount = std::max<LONG>(conn->ParamCount, index);
    p.Number = static_cast<SHORT>(index);
    std::free(p.ColumnName);
    p.ColumnName = nullptr;
    if (column) {
      std::size_t n = std::strlen(column) + 1;
      p.ColumnName = static_cast<char*>(std::malloc(n));
      if (p.ColumnName) std::memcpy(p.ColumnName, column, n);
    }
  }
  (void)terminator;
  p.Value = value;
  p.Flags = flags;
  p.BindLength = length;
  p.Length = length ? length
                    : (value && IsTextFlags(flags)
                           ? static_cast<LONG>(std::strlen(static_cast<const char*>(value)))
                           : 0);
  if (conn->DbmsKind == 174 && conn->BulkMode == 0) {
    p.Position = p.Number;
  } else if (RowByRow(conn)) {
    SHORT last = 0;
    for (int i = index - 2; i >= 0; --i) {
      if (conn->Params[i].Position != 0) {
        last = conn->Params[i].Position;
        break;
      }
    }
    p.Position = (flags & kParamNull) ? 0 : static_cast<SHORT>(last + 1);
  } else {
    p.Position = 0;
  }
  p.NullIndicator = (flags & kParamNull) ? -1 : 0;
  if (conn->DbmsKind == 174 && !p.DataArray && p.Length > 0 && !(flags & kParamNull)) {
    LONG rows = std::min<LONG>(32767 / p.Length, 3000);
    conn->BatchSize = static_cast<SHORT>(std::min<LONG>(conn->BatchSize, rows));
    p.DataArray = new (std::nothrow) BYTE[static_cast<std::size_t>(conn->BatchSize) * p.Length]();
    p.IndicatorArray = new (std::nothrow) SHORT[static_cast<std::size_t>(conn->BatchSize)]();
    if (!p.DataArray || !p.IndicatorArray) return 2;
  }
  return 0;
}

int AppServerBulkCopySetNull(HSQL conn, int index, int isNull) {
  if (!conn || index < 1 || index > kParamSlots || !conn->Params) return 2;
  if (IsFileType(conn)) return 0;
  AppServerParam& p = conn->Params[index - 1];
  p.NullIndicator = isNull ? -1 : 0;
  if (NativeBulkCopy(conn)) {
    if (p.Number == 0) return 2;
    DWORD flags = isNull ? (p.Flags | kParamNull) : (p.Flags & ~kParamNull);
    return dblib::BulkBind(conn, p.Value, p.Buffer[0] ? p.Buffer : nullptr, index, flags,
                           p.BindLength);
  }
  if (conn->DbmsKind == 179) {
    if (isNull)
      p.Flags |= kParamNull;
    else
      p.Flags &= ~kParamNull;
  }
  return 0;
}

int AppServerBulkCopySend(HSQL conn) {
  if (!conn) return 2;
  if (IsFileType(conn)) return 0;
  if (NativeBulkCopy(conn)) return dblib::BulkSend(conn);
  if (conn->DbmsKind == 174) return OracleSend(conn);
  if (RowByRow(conn)) {
    if (LoadsInSets(conn) && SetShaped(conn)) return QueueRow(conn);
    // A row that cannot join a set follows those gathered so far.
    if (const int rc = WriteSet(conn); rc != 0) return rc;
    return SendOneRow(conn);
  }
  if (conn->BulkMode != 1) return 0;
  return CollectingSend(conn);
}

LONG AppServerBulkCopyBatch(HSQL conn) {
  if (!conn) return 0;
  if (IsFileType(conn)) return 0;
  if (NativeBulkCopy(conn)) return dblib::BulkBatch(conn);
  Flush(conn);
  LONG rows = conn->RowsSent;
  conn->RowsSent = 0;
  return rows;
}

LONG AppServerBulkCopyDone(HSQL conn) {
  if (!conn) return 0;
  if (IsFileType(conn)) return 0;
  conn->BulkMode = 0;
  conn->BulkStarted = 0;
  LONG rows = 0;
  if (NativeBulkCopy(conn)) {
    rows = dblib::BulkDone(conn);
  } else {
    Flush(conn);
    rows = conn->RowsSent;
  }
  conn->RowsSent = 0;
  FreeSlots(conn);
  conn->ParamCount = 0;
  std::free(conn->StmtTemplate);
  conn->StmtTemplate = nullptr;
  conn->TemplateText.clear();
  conn->LastBulkStatement.clear();
  conn->BulkBuffer.clear();
  conn->BulkSet.clear();
  conn->BulkSetRows = 0;
  conn->BulkTable.clear();
  conn->BulkColumnTypes.clear();
  conn->BulkTypesRead = false;
  conn->BulkSetCasts.clear();
  conn->BulkDirectTexts.clear();
  return rows;
}

}  // extern "C"
