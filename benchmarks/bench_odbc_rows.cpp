// 100,000 rows (INTEGER, VARCHAR(40), TIMESTAMP) into a result table
// through the ODBC module's value entry, against a loop of the driver
// manager's own SQLFetch and SQLGetData on the same connection storing the
// same cells; on SQLite and on the private PostgreSQL cluster.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/dynlib.h"
#include "platform/core/odbc.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/testing/db_backends.h"

namespace {

using namespace pm::odbc;
using pm::dbtest::Backend;
constexpr int kRows = 100000;
// The column order is the one NewTable uses, and both loops store by position, so the two must
// change together.
constexpr char kSelect[] = "SELECT id, name, at FROM bench ORDER BY id";

struct Connection {
  HSQL conn = nullptr;
  bool ok = false;
};

// Opens and fills the backend's database once and shares it between both benchmarks. Once a
// connection handle exists it is returned as it is, even if a later step failed; ok then stays
// false and the benchmark is skipped.
Connection& Open(Backend backend) {
  static Connection connections[2];
  Connection& c = connections[backend == Backend::kSQLite ? 0 : 1];
  if (c.conn) return c;
  pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, &why)) return c;
  int version = backend == Backend::kSQLite ? 3 : 15;
  serverInitSqlStruct(&c.conn, 0, 0, 19, pm::dbtest::DbmsKindOf(backend), version, 0, 0, "", 1,
                      &version);
  if (serverInitServers(c.conn, 0) != 0 ||
      serverOpenDatabase(c.conn, db.dataSource.c_str(), 0, db.user.c_str(), db.password.c_str(), "",
                         1, 0) != 0) {
    return c;
  }
  serverExecString(c.conn, "CREATE TABLE bench (id INTEGER, name VARCHAR(40), at TIMESTAMP)", 0);
  serverCommandEnd(c.conn);
  // Both statements make the same rows, for example id 7 with the name 'name number 7'. The 100000
  // written in them must equal kRows, or every pass ends in the row count error.
  std::string fill =
      backend == Backend::kSQLite
          ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO bench SELECT i, 'name number ' || i, '2024-01-02 03:04:05' FROM n"
          : "INSERT INTO bench SELECT i, 'name number ' || i, TIMESTAMP '2024-01-02 03:04:05' "
            "FROM generate_series(1, 100000) i";
  c.ok = serverExecString(c.conn, fill.c_str(), 0) == 1 && serverCommandEnd(c.conn) == 0;
  return c;
}

// Each pass fills a table of its own and deletes it, so creating and deleting tables is in the
// measured time of both loops alike.
HRTM NewTable() {
  HRTM table = rtm_create("bench", 1024, 3);
  rtm_col_add(table, RTM_COL_LONG, "id");
  rtm_col_add(table, RTM_COL_STRING, "name");
  rtm_col_add(table, RTM_COL_TIME, "at");
  return table;
}

void ThroughModule(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  for (auto _ : state) {
    HRTM table = NewTable();
    serverCommand(c.conn, kSelect, 0);
    serverExec(c.conn);
    int rows = 0;
    // Any nonzero result ends the loop, whether the rows ran out or the fetch failed. The row
    // count check below tells the two apart.
    while (serverFetchRow(c.conn) == 0) {
      HRTMROW row = rtm_row_add(table);
      // Columns count from 0 here, while SQLGetData in RawLoop counts them from 1.
      for (int col = 0; col < 3; ++col) AppServerGetRtmVal(c.conn, col, table, row);
      ++rows;
    }
    serverCommandEnd(c.conn);
    if (rows != kRows) state.SkipWithError("row count");
    rtm_delete(table);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The baseline: the same query, rows and cell stores as ThroughModule, but with the ODBC functions
// called directly on the connection the module opened.
void RawLoop(benchmark::State& state, Backend backend) {
  Connection& c = Open(backend);
  if (!c.ok) {
    state.SkipWithError("backend not reachable");
    return;
  }
  // The functions are looked up by name before the timed loop, so the lookup does not weigh on the
  // rows.
  HMODULE lib = LoadLibrary("ODBC32.DLL");
  auto allocStmt = reinterpret_cast<PFN_SQLAllocStmt>(GetProcAddress(lib, "SQLAllocStmt"));
  auto prepare = reinterpret_cast<PFN_SQLPrepare>(GetProcAddress(lib, "SQLPrepare"));
  auto execute = reinterpret_cast<PFN_SQLExecute>(GetProcAddress(lib, "SQLExecute"));
  auto fetch = reinterpret_cast<PFN_SQLFetch>(GetProcAddress(lib, "SQLFetch"));
  auto getData = reinterpret_cast<PFN_SQLGetData>(GetProcAddress(lib, "SQLGetData"));
  auto freeStmt = reinterpret_cast<PFN_SQLFreeStmt>(GetProcAddress(lib, "SQLFreeStmt"));
  SQLHDBC dbc = pm::dbclient::OdbcConnectionHandleForTests(c.conn);
  for (auto _ : state) {
    HRTM table = NewTable();
    SQLHSTMT stmt = nullptr;
    // The statement is allocated and prepared again in every pass, as ThroughModule also issues
    // its command each time.
    allocStmt(dbc, &stmt);
    prepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kSelect)), kNts);
    execute(stmt);
    int rows = 0;
    while (fetch(stmt) == kSuccess) {
      HRTMROW row = rtm_row_add(table);
      int id = 0;
      // Large enough for any value of the VARCHAR(40) column with its terminator; the longest one
      // stored, 'name number 100000', has 18 characters.
      char name[64];
      TimeStamp ts;
      SQLLEN ind = 0;
      getData(stmt, 1, 4, &id, 4, &ind);
      rtm_row_set(table, row, 0, RtmValue::Number(id));
      getData(stmt, 2, 1, name, sizeof name, &ind);
      rtm_row_set(table, row, 1, RtmValue::Text(name));
      getData(stmt, 3, 11, &ts, sizeof ts, &ind);
      RtmTime t;
      // The table's time counts years from 1900 and months from 0, while ODBC gives calendar
      // values: 2024-01-02 becomes year 124, month 0, day 2.
      t.tm_year = ts.year - 1900;
      t.tm_mon = ts.month - 1;
      t.tm_mday = ts.day;
      t.tm_hour = ts.hour;
      t.tm_min = ts.minute;
      t.tm_sec = ts.second;
      rtm_row_set(table, row, 2, RtmValue::Time(&t));
      ++rows;
    }
    freeStmt(stmt, 1);
    if (rows != kRows) state.SkipWithError("row count");
    rtm_delete(table);
  }
  FreeLibrary(lib);
  // Reported as rows per second, the same measure as in ThroughModule, so the two can be compared
  // directly.
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Whichever benchmark of a backend runs first fills the database, before its timed loop; the other
// one finds it ready.
BENCHMARK_CAPTURE(ThroughModule, SQLite, Backend::kSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawLoop, SQLite, Backend::kSQLite)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ThroughModule, PostgreSQL, Backend::kPostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RawLoop, PostgreSQL, Backend::kPostgreSQL)->Unit(benchmark::kMillisecond);

}  // namespace
