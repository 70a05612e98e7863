// The call set on SQLite and on the private PostgreSQL cluster, each
// against the driver manager's own calls on the same connection:
// 100,000 bulk-copied rows vs a prepared INSERT loop in one transaction;
// 10,000 host calls of a three-statement procedure vs the same statements
// prepared directly (a transaction per call in both); CallRetrieveRTM of
// 100,000 rows vs a raw SQLFetch/SQLGetData loop storing the same cells.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/dynlib.h"
#include "platform/core/odbc.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"

namespace {

using namespace pm::odbc;
using pm::dbtest::Backend;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build only proves the benchmarks run (its smoke test).
constexpr int kBulkRows = 10000;
constexpr int kCalls = 1000;
#else
constexpr int kBulkRows = 100000;
constexpr int kCalls = 10000;
#endif

// Entry points of the ODBC driver manager, called directly so that the raw benchmarks bypass the
// layer they are compared with.
struct Driver {
  PFN_SQLAllocStmt allocStmt;
  PFN_SQLPrepare prepare;
  PFN_SQLExecute execute;
  PFN_SQLFetch fetch;
  PFN_SQLGetData getData;
  PFN_SQLFreeStmt freeStmt;
  PFN_SQLBindParameter bindParameter;
};

// The entries are looked up on the first call and kept in a static. The library is not released,
// so the pointers stay valid until the process ends.
Driver& Raw() {
  static Driver d = [] {
    HMODULE lib = LoadLibrary("ODBC32.DLL");
    Driver r;
    r.allocStmt = reinterpret_cast<PFN_SQLAllocStmt>(GetProcAddress(lib, "SQLAllocStmt"));
    r.prepare = reinterpret_cast<PFN_SQLPrepare>(GetProcAddress(lib, "SQLPrepare"));
    r.execute = reinterpret_cast<PFN_SQLExecute>(GetProcAddress(lib, "SQLExecute"));
    r.fetch = reinterpret_cast<PFN_SQLFetch>(GetProcAddress(lib, "SQLFetch"));
    r.getData = reinterpret_cast<PFN_SQLGetData>(GetProcAddress(lib, "SQLGetData"));
    r.freeStmt = reinterpret_cast<PFN_SQLFreeStmt>(GetProcAddress(lib, "SQLFreeStmt"));
    r.bindParameter =
        reinterpret_cast<PFN_SQLBindParameter>(GetProcAddress(lib, "SQLBindParameter"));
    return r;
  }();
  return d;
}

// Returns the first registered server type whose kind matches the backend, or null when none does.
AppServerInfo* TypeOf(Backend backend) {
  int kind = pm::dbtest::DbmsKindOf(backend);
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

struct Connection {
  CQNServerProc* proc = nullptr;
  bool ok = false;
};

// The command is ended whether or not it succeeded, so the connection is ready for the next one,
// and the result code is saved before that.
bool Run(HSQL conn, const char* sql) {
  int rc = ExecuteAppServerCommand(conn, sql, 0);
  serverCommandEnd(conn);
  return rc == 0;
}

// Gives the one connection per backend that all benchmarks here share, made on first use. When no
// database can be made, proc stays null and the next call tries again. Once proc is set, later
// calls return the same connection with ok as the first attempt left it, so callers must test ok,
// not proc.
Connection& Open(Backend backend) {
  static Connection connections[2];
  Connection& c = connections[backend == Backend::kSQLite ? 0 : 1];
  if (c.proc) return c;
  pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, &why)) return c;
  c.proc = new CQNServerProc(TypeOf(backend));
  if (c.proc->Init(nullptr, nullptr) != 0 ||
      c.proc->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != 0 ||
      c.proc->OpenDatabase(backend == Backend::kSQLite ? "main" : "public") != 0) {
    return c;
  }
  HSQL conn = c.proc->m_pConnection;
  // The chain stops at the first statement that fails, and ok is true only when all have run. The
  // counter table needs its single row from the start, since qn_Three only updates it and then
  // reads it.
  c.ok = Run(conn, "CREATE TABLE bulk (Id INTEGER, Name VARCHAR(40), OriginId VARCHAR(42))") &&
         Run(conn, "CREATE TABLE calls (A INTEGER, B INTEGER)") &&
         Run(conn, "CREATE TABLE counter (Value INTEGER)") &&
         Run(conn, "INSERT INTO counter (Value) VALUES (0)") &&
         Run(conn,
             "CREATE TABLE qnProcedure (Name VARCHAR(128) PRIMARY KEY, Family VARCHAR(128), "
             "Params TEXT NOT NULL, Body TEXT NOT NULL)") &&
         Run(conn,
             "INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Three', NULL, "
             "'a int4\nn int4 out', 'UPDATE counter SET Value = Value + 1; SELECT Value INTO :n "
             "FROM counter; INSERT INTO calls (A, B) VALUES (:a, :n)')");
  return c;
}

// Empties the table but keeps its definition, so the next iteration can fill it again.
void Clear(HSQL conn, const char* table) {
  std::string sql = std::string("DELETE FROM ") + table;
  Run(conn, sql.c_str());
}

// The columns are bound once per iteration, and each BulkCopySend takes no arguments: a row is
// made by changing the bound variables in place. That is why the loop counter is id itself.
void BulkCopy(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  for (auto _ : state) {
    LONG id = 0;
    char name[41];
    // Only the first byte varies, with the low eight bits of id, so row 257 gets the same value as
    // row 1. As hex the 21 bytes take 42 characters, the width of OriginId.
    BYTE longId[21] = {};
    longId[20] = 0xFF;
    c.proc->BulkCopyInit("bulk");
    c.proc->BulkCopyBind(&id, 0, "Id", 1, kParamInteger, 4);
    c.proc->BulkCopyBind(name, 0, "Name", 2, kParamText, 0);
    c.proc->BulkCopyBind(longId, 0, "OriginId", 3, kParamBinary, 21);
    for (id = 1; id <= kBulkRows; ++id) {
      std::snprintf(name, sizeof name, "row %d", static_cast<int>(id));
      longId[0] = static_cast<BYTE>(id);
      c.proc->BulkCopySend();
    }
    if (c.proc->BulkCopyDone() != kBulkRows) state.SkipWithError("row count");
    state.PauseTiming();
    // The rows are removed with the clock stopped, so each iteration fills an empty table and the
    // delete is not counted.
    Clear(c.proc->m_pConnection, "bulk");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBulkRows);
}

// Writes the same rows as BulkCopy into the same table, through one prepared statement in one
// transaction. Preparing and committing are both inside the timed part.
void RawInserts(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  Driver& d = Raw();
  HSQL conn = c.proc->m_pConnection;
  SQLHDBC dbc = pm::dbclient::OdbcConnectionHandleForTests(conn);
  for (auto _ : state) {
    serverBeginTransaction(conn);
    SQLHSTMT stmt = nullptr;
    d.allocStmt(dbc, &stmt);
    const char* sql = "INSERT INTO bulk (Id,Name,OriginId) VALUES (?,?,?)";
    d.prepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), kNts);
    for (int i = 1; i <= kBulkRows; ++i) {
      std::int32_t id = i;
      char name[41];
      std::snprintf(name, sizeof name, "row %d", i);
      BYTE longId[21] = {};
      longId[0] = static_cast<BYTE>(i);
      longId[20] = 0xFF;
      char hex[43];
      // Each call writes two digits and a terminator, and the next call overwrites that
      // terminator. The last one lands in hex[42], which is why the buffer has 43 characters.
      for (int b = 0; b < 21; ++b) std::snprintf(hex + 2 * b, 3, "%02x", longId[b]);
      SQLLEN nts1 = kNts, nts2 = kNts, zero = 0;
      // Binding stores addresses that are read at execute. The buffers and length variables are
      // locals of the loop body, so they are bound again for each row and must live until execute
      // returns.
      d.bindParameter(stmt, 1, 1, 4, 4, 0, 0, &id, 0, &zero);
      d.bindParameter(stmt, 2, 1, 1, 12, 41, 0, name, 41, &nts1);
      d.bindParameter(stmt, 3, 1, 1, 12, 43, 0, hex, 43, &nts2);
      d.execute(stmt);
    }
    d.freeStmt(stmt, 1);
    serverCommit(conn);
    state.PauseTiming();
    Clear(conn, "bulk");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBulkRows);
}

// Each pass makes one complete call: name, parameters in order, execute, fetch the output, end.
// The rows added to calls and the value in counter are not reset, so they grow over the
// iterations.
void HostCalls(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  for (auto _ : state) {
    for (LONG a = 0; a < kCalls; ++a) {
      LONG n = 0;
      c.proc->CallInit("qn_Three");
      c.proc->CallSetParam(-1, kParamInteger, &a, 4);
      c.proc->CallSetParam(-1, kParamOutput | kParamInteger, &n, 4);
      if (c.proc->CallExecute() != 0) state.SkipWithError("call failed");
      c.proc->CallRetrieveValue(1, kParamOutput | kParamInteger, &n, 4);
      c.proc->CallEnd();
    }
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
}

// Does by hand what qn_Three does: update, read, insert, with a transaction around each group of
// three. The statements are prepared once before the timed loop, so only their execution is
// measured.
void DirectStatements(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  Driver& d = Raw();
  HSQL conn = c.proc->m_pConnection;
  SQLHDBC dbc = pm::dbclient::OdbcConnectionHandleForTests(conn);
  const char* texts[3] = {"UPDATE counter SET Value = Value + 1", "SELECT Value FROM counter",
                          "INSERT INTO calls (A, B) VALUES (?, ?)"};
  SQLHSTMT stmts[3] = {};
  for (int i = 0; i < 3; ++i) {
    d.allocStmt(dbc, &stmts[i]);
    d.prepare(stmts[i], reinterpret_cast<SQLCHAR*>(const_cast<char*>(texts[i])), kNts);
  }
  for (auto _ : state) {
    for (std::int32_t a = 0; a < kCalls; ++a) {
      std::int32_t n = 0;
      SQLLEN ind = 0, zero = 0, zero2 = 0;
      serverBeginTransaction(conn);
      d.execute(stmts[0]);
      // The new value must be in n before the insert runs, as it becomes column B. With counter at
      // 0, the call with a = 0 reads 1 and inserts (0, 1).
      d.execute(stmts[1]);
      d.fetch(stmts[1]);
      d.getData(stmts[1], 1, 4, &n, 4, &ind);
      // Closes the cursor but keeps the statement prepared, so the next pass can execute it again.
      d.freeStmt(stmts[1], 0);
      d.bindParameter(stmts[2], 1, 1, 4, 4, 0, 0, &a, 0, &zero);
      d.bindParameter(stmts[2], 2, 1, 4, 4, 0, 0, &n, 0, &zero2);
      d.execute(stmts[2]);
      serverCommit(conn);
    }
  }
  for (SQLHSTMT s : stmts) d.freeStmt(s, 1);
  state.SetItemsProcessed(state.iterations() * kCalls);
}

// Makes the table that both retrieval benchmarks read, once per backend, whichever of them runs
// first. Callers do this before their timed loop.
void FillRetrieveTable(Connection& c) {
  static bool filled[2] = {};
  HSQL conn = c.proc->m_pConnection;
  bool& done = filled[conn->DbmsKind == 201 ? 0 : 1];
  if (done) return;
  Run(conn, "CREATE TABLE rows100k (id INTEGER, name VARCHAR(40), at TIMESTAMP)");
  // The recursive form starts at 1 and adds a row while i is below 100000, so its last row is
  // 100000. Both forms thus give exactly the row count that RetrieveRtm checks.
  Run(conn, conn->DbmsKind == 201
                ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                  "100000) INSERT INTO rows100k SELECT i, 'name number ' || i, "
                  "'2024-01-02 03:04:05' FROM n"
                : "INSERT INTO rows100k SELECT i, 'name number ' || i, TIMESTAMP "
                  "'2024-01-02 03:04:05' FROM generate_series(1, 100000) i");
  done = true;
}

constexpr char kSelect[] = "SELECT id, name, at FROM rows100k ORDER BY id";

// ExecuteCommand starts the query and CallRetrieveRTM turns its rows into a new table. The caller
// owns that table and deletes it in each iteration, so its release is timed here as it is in
// RawFetch.
void RetrieveRtm(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  FillRetrieveTable(c);
  for (auto _ : state) {
    HRTM table = 0;
    c.proc->ExecuteCommand(kSelect);
    c.proc->CallRetrieveRTM(&table, "rows", nullptr, 1024, nullptr, nullptr, nullptr, nullptr,
                            nullptr, 0);
    serverCommandEnd(c.proc->m_pConnection);
    if (!table || rtm_get_nrows(table) != 100000) state.SkipWithError("row count");
    rtm_delete(table);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

// Builds a table of the same three columns cell by cell, so that the cost of storing is in both
// figures and the difference lies in how the rows are fetched.
void RawFetch(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  FillRetrieveTable(c);
  Driver& d = Raw();
  SQLHDBC dbc = pm::dbclient::OdbcConnectionHandleForTests(c.proc->m_pConnection);
  for (auto _ : state) {
    HRTM table = rtm_create("rows", 1024, 3);
    rtm_col_add(table, RTM_COL_LONG, "id");
    rtm_col_add(table, RTM_COL_STRING, "name");
    rtm_col_add(table, RTM_COL_TIME, "at");
    SQLHSTMT stmt = nullptr;
    d.allocStmt(dbc, &stmt);
    d.prepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kSelect)), kNts);
    d.execute(stmt);
    // The loop ends at the first fetch that returns anything but kSuccess, which includes the end
    // of the rows. Result columns count from 1 and table columns from 0, so column 1 goes to cell
    // 0.
    while (d.fetch(stmt) == kSuccess) {
      HRTMROW row = rtm_row_add(table);
      std::int32_t id = 0;
      char name[64];
      TimeStamp ts;
      SQLLEN ind = 0;
      d.getData(stmt, 1, 4, &id, 4, &ind);
      rtm_row_set(table, row, 0, RtmValue::Number(id));
      d.getData(stmt, 2, 1, name, sizeof name, &ind);
      rtm_row_set(table, row, 1, RtmValue::Text(name));
      d.getData(stmt, 3, 11, &ts, sizeof ts, &ind);
      RtmTime t;
      // RtmTime counts years from 1900 and months from 0, so 2024-01-02 is stored as year 124,
      // month 0, day 2.
      t.tm_year = ts.year - 1900;
      t.tm_mon = ts.month - 1;
      t.tm_mday = ts.day;
      t.tm_hour = ts.hour;
      t.tm_min = ts.minute;
      t.tm_sec = ts.second;
      rtm_row_set(table, row, 2, RtmValue::Time(&t));
    }
    d.freeStmt(stmt, 1);
    rtm_delete(table);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

// Registers a benchmark once for each backend. The last line has no semicolon, so the use supplies
// it.
#define BOTH(fn)                                                                  \
  BENCHMARK_CAPTURE(fn, SQLite, Backend::kSQLite)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, PostgreSQL, Backend::kPostgreSQL)->Unit(benchmark::kMillisecond)

BOTH(BulkCopy);
BOTH(RawInserts);
BOTH(HostCalls);
BOTH(DirectStatements);
BOTH(RetrieveRtm);
BOTH(RawFetch);

}  // namespace
