// One suite over both real backends: SQLite files and the private
// PostgreSQL cluster, through the system's driver manager and drivers,
// with generic calls only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/testing/db_backends.h"

namespace {

using pm::dbtest::Backend;

// What Collect stores: texts and states grow together, so one index in both describes the same
// report.
struct Errors {
  std::vector<std::string> texts;
  std::vector<std::string> states;
};
// The callback's arguments carry no test object, so Collect reaches the running test's Errors
// through this pointer; while it is null, reports are dropped.
Errors* g_errors = nullptr;
// A null text or state is stored as an empty string, which keeps the two vectors the same length.
int Collect(SqlStruct*, const char* text, LONG, const char* state) {
  if (g_errors) {
    g_errors->texts.push_back(text ? text : "");
    g_errors->states.push_back(state ? state : "");
  }
  return 0;
}

class RealBackend : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    pm::platform::InstallService(std::make_shared<pm::platform::ScriptedMessageBox>());
    std::string why;
    // A skip returns from SetUp and the test body does not run, but gtest still runs TearDown, so
    // conn_ may be null there.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    // Set before Connect, so that a failed connect can show its first report in the assertion
    // below.
    g_errors = &errors_;
    conn_ = Connect(db_.password);
    ASSERT_NE(conn_, nullptr) << (errors_.texts.empty() ? "" : errors_.texts[0]);
  }
  void TearDown() override {
    if (conn_) {
      serverCloseDatabase(conn_);
      serverCleanup(&conn_);
    }
    // Cleared after the close, so reports raised while closing still land in errors_, and before
    // the fixture that owns errors_ is destroyed.
    g_errors = nullptr;
    pm::platform::ResetServices();
  }
  // Builds a handle, sets the error callback before the first step that can report, then opens the
  // fresh database. On failure the handle is cleaned up and null comes back. The result argument
  // is written once the open has been tried; a failure in serverInitServers leaves it untouched.
  HSQL Connect(const std::string& password, int* result = nullptr) {
    HSQL conn = nullptr;
    int version = GetParam() == Backend::kSQLite ? 3 : 15;
    serverInitSqlStruct(&conn, 0, 0, pm::dbtest::kOdbcServerType,
                        pm::dbtest::DbmsKindOf(GetParam()), version, 0, 0,
                        pm::dbtest::NameOf(GetParam()), 1, &version);
    serverSetErrorProc(conn, &Collect);
    if (serverInitServers(conn, 0) != 0) {
      serverCleanup(&conn);
      return nullptr;
    }
    int rc = serverOpenDatabase(conn, db_.dataSource.c_str(), 0, db_.user.c_str(), password.c_str(),
                                "", 1, 0);
    // Stored before the check, so the caller gets the open's code even though the handle is gone.
    if (result) *result = rc;
    if (rc != 0) {
      serverCleanup(&conn);
      return nullptr;
    }
    return conn;
  }
  // Runs one statement and ends it. The assertions return from this helper alone, so a failure is
  // recorded but the calling test goes on. Success is 1 for serverExecString and 0 for
  // serverCommandEnd.
  void Exec(const std::string& sql) {
    ASSERT_EQ(serverExecString(conn_, sql.c_str(), 0), 1) << sql;
    ASSERT_EQ(serverCommandEnd(conn_), 0);
  }
  LONG Count(const std::string& table) {
    // No count can be -1, so a query that stores nothing is told apart from an empty table.
    LONG n = -1;
    // PostgreSQL's count(*) is a 64-bit bigint; the cast gives both backends a plain integer to
    // read into a LONG.
    serverExecIDQuery(conn_, &n, ("SELECT CAST(count(*) AS INTEGER) FROM " + table).c_str(), 1);
    return n;
  }
  pm::dbtest::FreshDatabase db_;
  Errors errors_;
  HSQL conn_ = nullptr;
};

TEST_P(RealBackend, ParametersInColumnBindsOutWithNullDefaults) {
  Exec(
      "CREATE TABLE t (s VARCHAR(40), i INTEGER, h SMALLINT, b SMALLINT, d TIMESTAMP, "
      "f DOUBLE PRECISION, c CHAR(1), x TEXT)");
  // Eleven bytes in code page 1252. The apostrophe would end a quoted SQL literal, so the text
  // arrives whole only if it travels as a value.
  char s[41] = "Caf\xE9 O'Hara";
  // 70000 is beyond a 16-bit integer's 32767, so a bind of the wrong width would show.
  LONG i = 70000;
  SHORT h = -12;
  BYTE b = 7;
  // Years count from 1900 and months from 0, so this is 29 February 2024, a date that exists only
  // in a leap year.
  pm::platform::CalendarTime when;
  when.tm_year = 124;
  when.tm_mon = 1;
  when.tm_mday = 29;
  when.tm_hour = 13;
  when.tm_min = 14;
  when.tm_sec = 15;
  // The string's indicator holds its length in bytes, 11 here; the fixed-size values carry 0,
  // which marks them as not null.
  SqlIndicator sInd = static_cast<SqlIndicator>(std::strlen(s)), iInd = 0, hInd = 0, bInd = 0,
               dInd = 0;
  ASSERT_EQ(serverCommand(
                conn_,
                "INSERT INTO t (s, i, h, b, d, f, c, x) VALUES (?, ?, ?, ?, ?, 2.5, 'Z', NULL)", 0),
            0);
  ASSERT_EQ(serverBindStringParam(conn_, s, 40, 1, &sInd), 0);
  ASSERT_EQ(serverBindIntParam(conn_, &i, 2, &iInd), 0);
  ASSERT_EQ(serverBindShortParam(conn_, &h, 3, &hInd), 0);
  ASSERT_EQ(serverBindTinyParam(conn_, &b, 4, &bInd), 0);
  ASSERT_EQ(serverBindTimeParam(conn_, &when, 5, &dInd), 0);
  ASSERT_EQ(serverExec(conn_), 0) << (errors_.texts.empty() ? "" : errors_.texts.back());
  ASSERT_EQ(serverCommandEnd(conn_), 0);

  ASSERT_EQ(serverCommand(conn_, "SELECT s, i, h, b, f, c, x FROM t", 0), 0);
  ASSERT_EQ(serverExec(conn_), 0);
  ASSERT_EQ(serverResults(conn_, nullptr), 0);
  char sOut[41] = {};
  LONG iOut = 0;
  SHORT hOut = 0;
  signed char bOut = 0;
  double fOut = 0;
  char cOut[2] = {};
  char xOut[8] = {};
  // ind[n] belongs to column n + 1, since the bind calls count columns from 1.
  SqlIndicator ind[7] = {};
  ASSERT_EQ(serverBindString(conn_, sOut, sizeof sOut, 1, &ind[0]), 0);
  ASSERT_EQ(serverBindLong(conn_, &iOut, 2, &ind[1]), 0);
  ASSERT_EQ(serverBindInt(conn_, &hOut, 3, &ind[2]), 0);
  ASSERT_EQ(serverBindTiny(conn_, &bOut, 4, &ind[3]), 0);
  ASSERT_EQ(serverBindDouble(conn_, &fOut, 5, &ind[4]), 0);
  ASSERT_EQ(serverBindChar(conn_, cOut, 6, &ind[5]), 0);
  ASSERT_EQ(serverBindString(conn_, xOut, sizeof xOut, 7, &ind[6]), 0);
  ASSERT_EQ(serverFetchRow(conn_), 0);
  char* text = nullptr;
  // The call hands back a text of its own, which the test releases with serverFreeString.
  ASSERT_EQ(serverSetFromBoundString(conn_, sOut, sizeof sOut, ind[0], &text, 1), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Caf\xE9 O'Hara");  // 1252 byte 0xE9 round-trips
  serverFreeString(text);
  LONG iv = 0;
  serverSetFromBoundLong(conn_, iOut, ind[1], &iv, 2);
  EXPECT_EQ(iv, 70000);
  SHORT hv = 0;
  // 99 is the value for a null; the indicator says the column has one, so -12 must win.
  serverSetFromBoundInt(conn_, hOut, ind[2], &hv, 99, 3);
  EXPECT_EQ(hv, -12);
  EXPECT_EQ(bOut, 7);
  double fv = 0;
  serverSetFromBoundDouble(conn_, fOut, ind[4], &fv, -1);
  // 2.5 is exact in binary, so comparing for equality is sound.
  EXPECT_EQ(fv, 2.5);
  char cv = 0;
  serverSetFromBoundChar(conn_, cOut[0], ind[5], &cv, 6);
  EXPECT_EQ(cv, 'Z');
  // A null gives the default (strings: no text).
  EXPECT_EQ(ind[6], -1);
  SHORT dv = 0;
  // The value passed is 0 and the indicator is the null column's -1, so getting 99 shows that the
  // indicator decides.
  serverSetFromBoundInt(conn_, 0, ind[6], &dv, 99, 7);
  EXPECT_EQ(dv, 99);
  // text still holds the address freed above, so reading null afterwards proves that the call
  // wrote to it.
  serverSetFromBoundString(conn_, xOut, sizeof xOut, ind[6], &text, 7);
  EXPECT_EQ(text, nullptr);
  // The table has one row, so the second fetch must report the end.
  EXPECT_NE(serverFetchRow(conn_), 0);
  EXPECT_EQ(serverCommandEnd(conn_), 0);
}

TEST_P(RealBackend, LongTextAndRowsIntoAResultTable) {
  Exec("CREATE TABLE r (id INTEGER, h SMALLINT, name VARCHAR(40), at TIMESTAMP, note TEXT)");
  std::string note(5000, 'n');
  // A different last character makes a text that is cut or filled short fail the comparison.
  note[4999] = 'e';
  Exec("INSERT INTO r VALUES (1, 2, 'one', '2024-03-01 08:09:10', '" + note + "')");
  Exec("INSERT INTO r VALUES (2, -3, 'two', NULL, NULL)");
  ASSERT_EQ(serverCommand(conn_, "SELECT note FROM r WHERE id = 1", 0), 0);
  ASSERT_EQ(serverExec(conn_), 0);
  // Nothing is bound to this result: serverRetrieveText takes the long column from the row just
  // fetched.
  ASSERT_EQ(serverFetchRow(conn_), 0);
  char* text = nullptr;
  ASSERT_EQ(serverRetrieveText(conn_, 1, &text), 0);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text), note);
  serverFreeString(text);
  serverCommandEnd(conn_);

  HRTM table = rtm_create("rows", 16, 4);
  // The columns are added in the order of the SELECT below, because the loop uses one index for
  // both.
  rtm_col_add(table, RTM_COL_LONG, "id");
  rtm_col_add(table, RTM_COL_SHORT, "h");
  rtm_col_add(table, RTM_COL_STRING, "name");
  rtm_col_add(table, RTM_COL_TIME, "at");
  ASSERT_EQ(serverCommand(conn_, "SELECT id, h, name, at FROM r ORDER BY id", 0), 0);
  ASSERT_EQ(serverExec(conn_), 0);
  while (serverFetchRow(conn_) == 0) {
    HRTMROW row = rtm_row_add(table);
    // Columns count from 0 here, unlike in the bind calls.
    for (int c = 0; c < 4; ++c) ASSERT_EQ(AppServerGetRtmVal(conn_, c, table, row), 0) << c;
  }
  serverCommandEnd(conn_);
  // The loop above stops at a failed fetch as well as at the end, so the row count is what shows
  // that both rows came.
  ASSERT_EQ(rtm_get_nrows(table), 2u);
  HRTMROW first = rtm_nth_row(table, 0);
  HRTMROW second = rtm_nth_row(table, 1);
  EXPECT_EQ(rtm_row_val(0, first).AsLong(), 1);
  EXPECT_EQ(rtm_row_val(1, second).AsLong(), -3);
  EXPECT_STREQ(rtm_row_val(2, second).AsText(), "two");
  const RtmTime* at = rtm_row_val(3, first).AsTime();
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->tm_year, 124);
  EXPECT_EQ(at->tm_mon, 2);
  EXPECT_EQ(at->tm_mday, 1);
  EXPECT_EQ(at->tm_sec, 10);
  // A null TIMESTAMP arrives as a time whose day is 0, which no real date has, and the cell itself
  // is not marked null.
  EXPECT_FALSE(rtm_is_null(3, second));
  EXPECT_EQ(rtm_row_val(3, second).AsTime()->tm_mday, 0);
  rtm_delete(table);
}

TEST_P(RealBackend, RollbackLeavesNothingCommitKeeps) {
  Exec("CREATE TABLE k (a INTEGER)");
  ASSERT_EQ(serverBeginTransaction(conn_), 0);
  ASSERT_EQ(serverExecString(conn_, "INSERT INTO k VALUES (1)", 0), 1);
  ASSERT_EQ(serverCommandEnd(conn_), 0);  // in a transaction: commits nothing
  ASSERT_EQ(serverRollback(conn_), 0);
  // The table was created before the transaction, so it survives the rollback and counts 0.
  EXPECT_EQ(Count("k"), 0);
  ASSERT_EQ(serverBeginTransaction(conn_), 0);
  ASSERT_EQ(serverExecString(conn_, "INSERT INTO k VALUES (2)", 0), 1);
  ASSERT_EQ(serverCommandEnd(conn_), 0);
  ASSERT_EQ(serverCommit(conn_), 0);
  // One row and not two: the commit brings nothing of the rolled back insert with it.
  EXPECT_EQ(Count("k"), 1);
}

TEST_P(RealBackend, CommandEndInAQueryBatchKeepsTheStatement) {
  Exec("CREATE TABLE q (a INTEGER)");
  Exec("INSERT INTO q VALUES (4)");
  serverStartQueryBatch(conn_);
  ASSERT_EQ(serverCommand(conn_, "SELECT a FROM q", 0), 0);
  ASSERT_EQ(serverExec(conn_), 0);
  ASSERT_EQ(serverCommandEnd(conn_), 0);
  LONG a = 0;
  SqlIndicator ind = 0;
  // Binding and fetching after serverCommandEnd work only because the batch keeps the statement
  // and its open result.
  EXPECT_EQ(serverBindLong(conn_, &a, 1, &ind), 0);  // the statement is still there
  EXPECT_EQ(serverFetchRow(conn_), 0);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(serverEndQueryBatch(conn_), 0);
  EXPECT_EQ(serverBindLong(conn_, &a, 1, &ind), 2);  // released
  serverCommit(conn_);
}

TEST_P(RealBackend, RepositoryCommandsRunOnTheirBackend) {
  // The server type's index is fixed here for both backends: 6 for SQLite and 5 for PostgreSQL.
  AppServerInfo* type = FindServerTypeByNdx(GetParam() == Backend::kSQLite ? 6 : 5);
  for (int n : {0, 4, 14}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(serverExecString(conn_, GetAppServerCommand(type, n), 1), 1)
        << (errors_.texts.empty() ? "" : errors_.texts.back());
  }
}

INSTANTIATE_TEST_SUITE_P(Both, RealBackend,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) {
                           // gtest puts this name into the test's name, so it must be unique and
                           // made of letters, digits or underscores.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

// Opens its handle by hand because the open has to fail; the fixture's SetUp demands one that
// succeeds.
TEST(PostgreSQL, WrongPasswordAnswersTwoWithTheServerTextAndState) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(Backend::kPostgreSQL, &db, &why)) GTEST_SKIP() << why;
  Errors errors;
  g_errors = &errors;
  HSQL conn = nullptr;
  int version = 15;
  serverInitSqlStruct(&conn, 0, 0, 19, 200, 15, 0, 0, "", 1, &version);
  serverSetErrorProc(conn, &Collect);
  ASSERT_EQ(serverInitServers(conn, 0), 0);
  EXPECT_EQ(serverOpenDatabase(conn, db.dataSource.c_str(), 0, db.user.c_str(), "wrong", "", 1, 0),
            2);
  ASSERT_FALSE(errors.texts.empty());
  EXPECT_NE(errors.texts[0].find("password authentication failed"), std::string::npos)
      << errors.texts[0];
  // An SQLSTATE is five characters long.
  EXPECT_EQ(errors.states[0].size(), 5u);
  serverCleanup(&conn);
  g_errors = nullptr;
}

TEST(PostgreSQL, ClusterStoppedMidFetchFailsTheFetchAndCleanUpStillWorks) {
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box;
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(Backend::kPostgreSQL, &db, &why)) GTEST_SKIP() << why;
  Errors errors;
  g_errors = &errors;
  HSQL conn = nullptr;
  int version = 15;
  serverInitSqlStruct(&conn, 0, 0, 19, 200, 15, 0, 0, "", 1, &version);
  serverSetErrorProc(conn, &Collect);
  ASSERT_EQ(serverInitServers(conn, 0), 0);
  ASSERT_EQ(serverOpenDatabase(conn, db.dataSource.c_str(), 0, db.user.c_str(), db.password.c_str(),
                               "", 1, 0),
            0);
  serverBeginTransaction(conn);
  ASSERT_EQ(serverCommand(conn, "SELECT g FROM generate_series(1, 100000) g", 0), 0);
  ASSERT_EQ(serverExec(conn), 0);
  ASSERT_EQ(serverFetchRow(conn), 0);
  pm::dbtest::StopCluster();
  int result = 0;
  // One row is already fetched, so 99999 remain and the loop's last pass would meet the end of the
  // data, which also answers nonzero. The collected error checked below is what tells a broken
  // fetch from a finished one.
  for (int i = 0; i < 100000 && result == 0; ++i) result = serverFetchRow(conn);
  EXPECT_NE(result, 0);
  EXPECT_FALSE(errors.texts.empty());
  // With the server gone, the results of ending and closing are not checked; what must still
  // succeed is the cleanup of the handle.
  serverCommandEnd(conn);
  serverCloseDatabase(conn);
  EXPECT_EQ(serverCleanup(&conn), 0);
  g_errors = nullptr;
}

}  // namespace
