// The call set and the procedure host on both real backends: bulk copy,
// procedure outputs, the host's transactions and serialisation across
// processes, liveness tokens, and the ODBC catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/testing/db_backends.h"

namespace {

using pm::dbtest::Backend;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;
namespace fs = std::filesystem;

// What Collect stores: texts and numbers grow together, so one index in both describes the same
// report. The number lets a test tell the host's own refusal from a server error.
struct Errors {
  std::vector<std::string> texts;
  std::vector<LONG> numbers;
};
// Points at the running test's Errors, because the callback's arguments carry no test object;
// while it is null, reports are dropped.
Errors* g_errors = nullptr;
int Collect(SqlStruct*, const char* text, LONG number, const char*) {
  if (g_errors) {
    g_errors->texts.push_back(text ? text : "");
    g_errors->numbers.push_back(number);
  }
  return 0;
}

// Finds the server type by its DbmsKind instead of by a fixed index. The first match wins, empty
// entries are passed over, and null means that no type has the backend's kind.
AppServerInfo* TypeOf(Backend backend) {
  int kind = pm::dbtest::DbmsKindOf(backend);
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// Opens a connection in the order the calls need: handle, login, then database. Collect serves as
// both callbacks. A failed login or open closes the handle and gives null; on success the caller
// owns the handle and ends it with CloseAppServer.
HSQL ConnectTo(Backend backend, const pm::dbtest::FreshDatabase& db) {
  HSQL conn = nullptr;
  if (InitAppServer(&conn, TypeOf(backend), &Collect, &Collect) != 0) return nullptr;
  // "main" is the name SQLite gives its primary database, and "public" is PostgreSQL's default
  // schema.
  if (ConnectAppServer(conn, 0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != 0 ||
      OpenAppServerDatabase(conn, backend == Backend::kSQLite ? "main" : "public") != 0) {
    CloseAppServer(conn);
    return nullptr;
  }
  return conn;
}

// Ends the command even when it failed, so the connection is ready for the next one; the result is
// taken before that.
bool RunSql(HSQL conn, const std::string& sql) {
  int rc = ExecuteAppServerCommand(conn, sql.c_str(), 0);
  serverCommandEnd(conn);
  return rc == 0;
}

LONG Count(HSQL conn, const std::string& sql) {
  // Stays at a value no count can have if the query stores nothing.
  LONG n = -1;
  serverExecIDQuery(conn, &n, sql.c_str(), 1);
  return n;
}

// A definition row of qnProcedure.
bool Define(HSQL conn, const char* name, const char* params, const char* body,
            const char* family = nullptr) {
  // The definition goes in through parameters, so a body may hold quotes, colons and line breaks
  // without any escaping.
  if (serverCommand(conn, "INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES (?,?,?,?)",
                    0) != 0)
    return false;
  // These are ODBC indicators: -3 marks a null-terminated text and -1 a null, so a definition
  // without a family stores NULL and not an empty text.
  SqlIndicator ind[4] = {-3, family ? -3 : -1, -3, -3};
  // The copies give the bind calls writable buffers that live until the statement has run.
  std::string n = name, f = family ? family : "", p = params, b = body;
  serverBindStringParam(conn, n.data(), static_cast<int>(n.size() + 1), 1, &ind[0]);
  serverBindStringParam(conn, f.data(), static_cast<int>(f.size() + 1), 2, &ind[1]);
  serverBindStringParam(conn, p.data(), static_cast<int>(p.size() + 1), 3, &ind[2]);
  serverBindStringParam(conn, b.data(), static_cast<int>(b.size() + 1), 4, &ind[3]);
  bool ok = serverExec(conn) == 0;
  serverCommandEnd(conn);
  return ok;
}

// One parameter to a line: its name, its type and, for an output, the word out.
const char* kTakeParams = "n int4 out\n";
// The UPDATE comes first so that the counter is locked before it is read; two callers can then not
// read the same Value. INTO fills :n, which the INSERT uses as an input. :$login is not in the
// parameter list: the host supplies it. With the counter at 41, a call stores and returns 42.
const char* kTakeBody =
    "UPDATE qnCounter SET Value = Value + 1;\n"
    "SELECT Value INTO :n FROM qnCounter;\n"
    "INSERT INTO qnTaken (Value, Login) VALUES (:n, :$login)";

// Gives a test a fresh database, one open connection and an empty qnProcedure table, from which
// the host reads the bodies it runs. Tests add definitions with Define and then call them by name.
class CallSetBackend : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    pm::platform::InstallService(std::make_shared<pm::platform::ScriptedMessageBox>());
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    // Set before connecting, so that the assertion below can show why a connect failed.
    g_errors = &errors_;
    conn_ = ConnectTo(GetParam(), db_);
    ASSERT_NE(conn_, nullptr) << (errors_.texts.empty() ? "" : errors_.texts[0]);
    // Name is the primary key, so a procedure has one definition and a test changes it with an
    // UPDATE, not with a second Define.
    ASSERT_TRUE(
        RunSql(conn_,
               "CREATE TABLE qnProcedure (Name VARCHAR(128) PRIMARY KEY, Family VARCHAR(128), "
               "Params TEXT NOT NULL, Body TEXT NOT NULL)"));
  }
  void TearDown() override {
    // conn_ is null after a skip, after a failed connect, or when a test closed it and could not
    // connect again.
    if (conn_) CloseAppServer(conn_);
    conn_ = nullptr;
    g_errors = nullptr;
    pm::platform::ResetServices();
  }
  bool Sqlite() const { return GetParam() == Backend::kSQLite; }
  // The table qnItem holding 1, and qn_Two, which inserts id + 100 and then
  // id: it fails on a taken id, after its first write.
  void MakeItemsAndTwo() {
    ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnItem (Id INTEGER PRIMARY KEY)"));
    // With id 1 the body writes 101 and then fails on the taken 1, so a 101 left behind shows that
    // the call's writes were not undone. With id 5 it adds 105 and 5.
    ASSERT_TRUE(Define(conn_, "qn_Two", "id int4",
                       "INSERT INTO qnItem (Id) VALUES (:id + 100);\n"
                       "INSERT INTO qnItem (Id) VALUES (:id)"));
    ASSERT_TRUE(RunSql(conn_, "INSERT INTO qnItem (Id) VALUES (1)"));
  }
  // Runs qn_Two and gives the code of the execute: 0 on success, 2 on failure. The call is ended
  // in both cases, so the next one can start.
  int CallTwo(LONG id) {
    AppServerInitCall(conn_, "qn_Two");
    // Successive calls with -1 fill the slots in order, so parameters must be set in the order of
    // the definition.
    AppServerSetParam(conn_, -1, kParamInteger, &id, 4, nullptr);
    int rc = AppServerCallExecute(conn_);
    AppServerCallEnd(conn_);
    return rc;
  }
  pm::dbtest::FreshDatabase db_;
  Errors errors_;
  HSQL conn_ = nullptr;
};

TEST_P(CallSetBackend, BulkCopyOfFiveThousandRowsReadsBackEqual) {
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE t (Id INTEGER, Name VARCHAR(40), OriginId VARCHAR(42))"));
  LONG id = 0;
  char name[41];
  // A long id takes 21 bytes: twenty of content and one end mark.
  BYTE longId[21];
  ASSERT_EQ(AppServerBulkCopyInit(conn_, "t", 1), 0);
  // The copy is given addresses, not values: the loop below changes id, name and longId in place
  // and each send takes what they hold then. The variables must therefore outlive the copy.
  ASSERT_EQ(AppServerBulkCopyBind(conn_, &id, 0, "Id", 1, kParamInteger, 4), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, name, 0, "Name", 2, kParamText, 0), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, longId, 0, "OriginId", 3, kParamBinary, 21), 0);
  LONG total = 0;
  for (id = 1; id <= 5000; ++id) {
    // The apostrophe would break a row that was pasted into a statement as plain quoted text.
    std::snprintf(name, sizeof name, "O'Row %d", static_cast<int>(id));
    // The cast keeps the low eight bits, so the bytes wrap: row 1000 starts at 7000 mod 256 = 88.
    for (int b = 0; b < 20; ++b) longId[b] = static_cast<BYTE>(id * 7 + b);
    longId[20] = 0xFF;  // a long id's end mark
    // Set for each row with that row's own answer. Rows 1000, 2000, 3000, 4000 and 5000 get a null
    // name, which gives the five counted below.
    AppServerBulkCopySetNull(conn_, 2, id % 1000 == 0);
    ASSERT_EQ(AppServerBulkCopySend(conn_), 0) << id;
    // Batches close at rows 2000 and 4000 and return their own counts; Done adds the last 1000, so
    // the total is 5000 only if no row is counted twice or missed.
    if (id % 2000 == 0) total += AppServerBulkCopyBatch(conn_);
  }
  // PostgreSQL writes the rows in sets, one statement of many rows each.
  const std::string last = AppServerStatementText(conn_);
  // Both sides are booleans: the text must contain unnest( on PostgreSQL and must not on SQLite.
  EXPECT_EQ(last.find("unnest(") != std::string::npos, !Sqlite()) << last.substr(0, 200);
  total += AppServerBulkCopyDone(conn_);
  EXPECT_EQ(total, 5000);
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM t"), 5000);
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM t WHERE Name IS NULL"), 5);
  // Rows read back into a result table; long ids come back as their bytes.
  ASSERT_EQ(ExecuteAppServerCommand(
                conn_, "SELECT Id, Name, OriginId FROM t WHERE Id IN (17, 1000) ORDER BY Id", 0),
            0);
  ASSERT_EQ(AppServerGetResult(conn_), 0);
  ASSERT_EQ(AppServerGetRetColsNum(conn_), 3);
  // PostgreSQL folds unquoted names to lower case, while SQLite keeps them as written. This call
  // counts columns from 1, so 2 is Name.
  EXPECT_STREQ(AppServerRetColName(conn_, 2), Sqlite() ? "Name" : "name");
  HRTM table = rtm_create("bulk", 10, 3);
  rtm_col_add(table, RTM_COL_LONG, "Id");
  rtm_col_add(table, RTM_COL_STRING, "Name");
  rtm_col_add(table, RTM_COL_BYTES, "OriginId");
  std::vector<HRTMROW> rows;
  while (AppServerFetchRow(conn_) == 0) {
    HRTMROW row = rtm_row_add(table);
    // Counts columns from 0, in the result and in the table alike, so the table's columns must
    // follow the order of the SELECT.
    for (int c = 0; c < 3; ++c) ASSERT_EQ(AppServerGetRtmVal(conn_, c, table, row), 0);
    rows.push_back(row);
  }
  serverCommandEnd(conn_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(static_cast<const char*>(rtm_row_val(1, rows[0]).ptr), "O'Row 17");
  // Row 1000 is one of those sent with a null name.
  EXPECT_TRUE(rtm_is_null(1, rows[1]));
  // Row 17 starts at 17 * 7 = 119 and runs to 138.
  const BYTE* got = static_cast<const BYTE*>(rtm_row_val(2, rows[0]).ptr);
  for (int b = 0; b < 20; ++b) EXPECT_EQ(got[b], static_cast<BYTE>(17 * 7 + b)) << b;
  EXPECT_EQ(got[20], 0xFF);
  rtm_delete(table);
}

// Every column read as text (numbers cast in the query), "<null>" for a
// null.
std::vector<std::vector<std::string>> TextRows(HSQL conn, const std::string& sql, int columns) {
  std::vector<std::vector<std::string>> out;
  // A failed query gives an empty list, just as a query without rows does, so callers must check
  // the size before they trust the content.
  if (ExecuteAppServerCommand(conn, sql.c_str(), 0) != 0 || AppServerGetResult(conn) != 0) {
    serverCommandEnd(conn);
    return out;
  }
  HRTM table = rtm_create("rows", 10, columns);
  for (int c = 0; c < columns; ++c)
    rtm_col_add(table, RTM_COL_STRING, ("c" + std::to_string(c)).c_str());
  while (AppServerFetchRow(conn) == 0) {
    HRTMROW row = rtm_row_add(table);
    std::vector<std::string> cells;
    for (int c = 0; c < columns; ++c) {
      AppServerGetRtmVal(conn, c, table, row);
      // The marker keeps a null apart from an empty text, which would otherwise look alike in a
      // list of strings.
      cells.push_back(rtm_is_null(c, row) ? "<null>"
                                          : static_cast<const char*>(rtm_row_val(c, row).ptr));
    }
    out.push_back(cells);
  }
  serverCommandEnd(conn);
  rtm_delete(table);
  return out;
}

// Texts that mean something in the syntax of a statement or of a set's
// arrays, numbers at the ends of their sizes, and nulls: each row reads
// back as it was sent.
TEST_P(CallSetBackend, BulkCopiedTextsAndNumbersReadBackAsSent) {
  // Tiny is a SMALLINT because its values go up to 255. Id is the key by which the rows are
  // matched up again.
  ASSERT_TRUE(RunSql(conn_,
                     "CREATE TABLE t (Id INTEGER NOT NULL, Small SMALLINT, Tiny SMALLINT, "
                     "Name VARCHAR(40), Fixed CHAR(6))"));
  // The field sizes match the sizes given to the binds below: 4, 2 and 1 bytes.
  struct Row {
    LONG id;
    SHORT small;
    BYTE tiny;
    const char* name;  // null: a null value
  };
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // before the minus is applied. Row 5 holds the word NULL and row 7 a real null; row 6 is an
  // empty text. The three must stay distinct. In row 11 the literal is split because the hex
  // escape would otherwise take the letter e as one more digit.
  const Row rows[] = {
      {1, 1, 1, "plain"},
      {-2147483647 - 1, -32768, 0, "a \"quoted\" word"},
      {2147483647, 32767, 255, "back\\slash \\\" and \\\\"},
      {4, -1, 7, "{braces}, commas, (parens)"},
      {5, 0, 0, "NULL"},
      {6, 2, 2, ""},
      {7, 3, 3, nullptr},
      {8, 4, 4, "  spaced  "},
      {9, 5, 5, "line\nbreak\ttab"},
      {10, 6, 6, "it's; -- not a comment"},
      {11, 7, 7,
       "Gr\xc3\xb6\xc3\x9f"
       "e"},
  };
  LONG id = 0;
  SHORT small = 0;
  BYTE tiny = 0;
  char name[41] = {};
  char fixed[7] = {};
  ASSERT_EQ(AppServerBulkCopyInit(conn_, "t", 1), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, &id, 0, "Id", 1, kParamInteger, 4), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, &small, 0, "Small", 2, kParamInteger, 2), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, &tiny, 0, "Tiny", 3, kParamInteger, 1), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, name, 0, "Name", 4, kParamText, 0), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, fixed, 0, "Fixed", 5, kParamText, 0), 0);
  for (const Row& r : rows) {
    id = r.id;
    small = r.small;
    tiny = r.tiny;
    // For a null name the buffer gets an empty text; it is the flag set below that makes the value
    // null.
    std::snprintf(name, sizeof name, "%s", r.name ? r.name : "");
    std::snprintf(fixed, sizeof fixed, "ab");
    AppServerBulkCopySetNull(conn_, 4, r.name == nullptr);
    ASSERT_EQ(AppServerBulkCopySend(conn_), 0) << r.id;
  }
  // No batch was closed on the way, so Done has to account for all the rows.
  ASSERT_EQ(AppServerBulkCopyDone(conn_), static_cast<LONG>(std::size(rows)));
  // The query has no ORDER BY, so the rows may come in any order and are looked up by id below.
  // The numbers are cast because TextRows reads texts.
  const auto got = TextRows(conn_,
                            "SELECT CAST(Id AS VARCHAR(20)), CAST(Small AS VARCHAR(20)), "
                            "CAST(Tiny AS VARCHAR(20)), Name, Fixed FROM t",
                            5);
  ASSERT_EQ(got.size(), std::size(rows));
  for (const Row& r : rows) {
    const auto row = std::find_if(got.begin(), got.end(), [&](const auto& cells) {
      return cells[0] == std::to_string(r.id);
    });
    // Must stop the test here, since the lines below read through the iterator.
    ASSERT_NE(row, got.end()) << r.id;
    EXPECT_EQ((*row)[1], std::to_string(r.small)) << r.id;
    EXPECT_EQ((*row)[2], std::to_string(r.tiny)) << r.id;
    EXPECT_EQ((*row)[3], r.name ? r.name : "<null>") << r.id;
    // A fixed-length column pads as it does for any insert.
    EXPECT_EQ((*row)[4].substr(0, 2), "ab") << r.id;
  }
}

// Long texts with no batch between them: the sets are cut by their text
// as well as by their rows, and every row arrives once.
TEST_P(CallSetBackend, ACopyOfLongTextsInOneBatchArrivesWhole) {
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE t (Id INTEGER PRIMARY KEY, Body VARCHAR(600))"));
  // 20000 rows of 500 characters make 10,000,000 characters of text with no batch between them.
  constexpr LONG kRows = 20000;
  LONG id = 0;
  // Its buffer is bound once and rewritten in place, so the string must not change its size while
  // the copy runs.
  std::string body(500, 'x');
  ASSERT_EQ(AppServerBulkCopyInit(conn_, "t", 1), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, &id, 0, "Id", 1, kParamInteger, 4), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, body.data(), 0, "Body", 2, kParamText, 0), 0);
  for (id = 1; id <= kRows; ++id) {
    // Writes eight digits and a terminator at index 8; for id 17 the text starts with 00000017.
    std::snprintf(body.data(), 9, "%08u", static_cast<unsigned>(id) % 100000000u);
    // Replaces the terminator just written, without which the text would end after eight
    // characters instead of 500. A double quote also has a meaning inside PostgreSQL's array
    // syntax.
    body[8] = '"';
    ASSERT_EQ(AppServerBulkCopySend(conn_), 0) << id;
  }
  EXPECT_EQ(AppServerBulkCopyDone(conn_), kRows);
  // A row counts only if it has its full length and its own digits, so a text that is cut or lands
  // beside another row's id lowers the count. The primary key rules out a row stored twice.
  EXPECT_EQ(Count(conn_,
                  "SELECT CAST(count(*) AS INTEGER) FROM t WHERE length(Body) = 500 AND "
                  "CAST(substr(Body, 1, 8) AS INTEGER) = Id"),
            kRows);
}

// A row the table refuses, in the middle of a set: the copy fails, its
// count is short, and none of its rows stays, whether the copy ran in a
// transaction of its own or in the caller's (rolled back).
TEST_P(CallSetBackend, ARefusedRowFailsTheCopyAndLeavesNoneOfItsRows) {
  // One kind of bad row. A null badName means that the row is sent with a null name.
  struct Case {
    const char* what;
    bool sqliteRefuses;  // SQLite does not hold texts to their declared length
    LONG badId;          // the id the bad row has
    const char* badName;
  };
  // Id 3 is taken because the third good row has it. The other two cases use 6, the bad row's own
  // number, so that the name alone is at fault.
  const Case cases[] = {
      {"a taken key", true, 3, "x"},
      {"a null in a NOT NULL column", true, 6, nullptr},
      {"a text too long for its column", false, 6, "longer than eight"},
  };
  for (const bool callersTransaction : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (callersTransaction ? ", caller's transaction" : ""));
      if (Sqlite() && !c.sqliteRefuses) continue;
      // A new table for each case, made before the caller's transaction begins; otherwise the
      // rollback would take the table away and the count below would have nothing to read.
      ASSERT_TRUE(RunSql(conn_, "DROP TABLE IF EXISTS t"));
      ASSERT_TRUE(
          RunSql(conn_, "CREATE TABLE t (Id INTEGER PRIMARY KEY, Name VARCHAR(8) NOT NULL)"));
      if (callersTransaction) {
        ASSERT_EQ(serverBeginTransaction(conn_), 0);
      }
      LONG id = 0;
      char name[32] = {};
      ASSERT_EQ(AppServerBulkCopyInit(conn_, "t", 1), 0);
      ASSERT_EQ(AppServerBulkCopyBind(conn_, &id, 0, "Id", 1, kParamInteger, 4), 0);
      ASSERT_EQ(AppServerBulkCopyBind(conn_, name, 0, "Name", 2, kParamText, 0), 0);
      // Rows may be written in sets, so a bad row can be refused at its own send, at a later one,
      // or only in Done. The test accepts all three.
      bool failed = false;
      LONG counted = 0;
      for (LONG n = 1; n <= 10 && !failed; ++n) {
        const bool bad = n == 6;
        // The sixth of ten rows is the bad one, so good rows stand before it and, unless its own
        // send already fails, after it.
        id = bad ? c.badId : n;
        // Where the name is to be null the buffer still holds "ok", so the row is bad through the
        // null flag alone.
        std::snprintf(name, sizeof name, "%s", bad && c.badName ? c.badName : "ok");
        AppServerBulkCopySetNull(conn_, 2, bad && c.badName == nullptr);
        failed = AppServerBulkCopySend(conn_) != 0;
      }
      counted += AppServerBulkCopyDone(conn_);
      // Either a send failed or the count fell short of ten; ten rows counted with no failed send
      // would mean that the bad row was accepted.
      EXPECT_TRUE(failed || counted != 10) << counted;
      // Without a caller's transaction nothing is rolled back here: the copy itself must have
      // undone its rows.
      if (callersTransaction) serverRollback(conn_);
      // Rows 1 to 5 were good in themselves and have to be gone as well. The insert below reuses
      // id 1, which would fail if that row had stayed.
      EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM t"), 0);
      // The connection serves the next statement.
      EXPECT_TRUE(RunSql(conn_, "INSERT INTO t (Id, Name) VALUES (1, 'after')"));
    }
  }
}

// A copy into a table that is not there fails with the server's reason.
TEST_P(CallSetBackend, ACopyIntoAMissingTableFailsWithTheServersReason) {
  LONG id = 1;
  // Starting the copy and binding must succeed even though the table does not exist; the failure
  // is expected when rows are sent or at the end.
  ASSERT_EQ(AppServerBulkCopyInit(conn_, "nosuchtable", 1), 0);
  ASSERT_EQ(AppServerBulkCopyBind(conn_, &id, 0, "Id", 1, kParamInteger, 4), 0);
  const bool sent = AppServerBulkCopySend(conn_) == 0;
  const LONG counted = AppServerBulkCopyDone(conn_);
  // The refusal may show at the send or in the final count, so what is ruled out is a sent row
  // that is also counted.
  EXPECT_FALSE(sent && counted == 1);
  ASSERT_FALSE(errors_.texts.empty());
  // The table's name may stand in any of the reports, so they are joined before the search.
  std::string all;
  for (const std::string& t : errors_.texts) all += t + "\n";
  EXPECT_NE(all.find("nosuchtable"), std::string::npos) << all;
}

TEST_P(CallSetBackend, ProcedureOutputsLandInTheCallersBuffers) {
  // One SELECT fills five outputs, matched to the names after INTO by position. The hex text is 42
  // digits for 21 bytes, 01 to 14 and the end mark ff, and must come back as bytes because :id is
  // declared longid.
  std::string body = std::string("SELECT 12345, 123456789, :text, :when, '") +
                     "0102030405060708090a0b0c0d0e0f1011121314ff" + "' INTO :s, :l, :t, :d, :id";
  ASSERT_TRUE(Define(conn_, "qn_Outputs",
                     "text text\nwhen datetime\ns int2 out\nl int4 out\nt text out\n"
                     "d datetime out\nid longid out",
                     body.c_str()));
  // The input is longer than the 128-byte output buffer, so the return has to cut it, and it
  // starts with a quote, which must pass through as plain text.
  std::string input(200, 'x');
  input[0] = '\'';
  pm::platform::CalendarTime when;
  when.tm_year = 124;
  when.tm_mon = 1;
  when.tm_mday = 29;
  when.tm_hour = 13;
  when.tm_min = 5;
  when.tm_sec = 9;
  SHORT s = 0;
  LONG l = 0;
  char t[128];
  // Filled with a visible character, so that a missing terminator or a part that was not written
  // would spoil the comparison.
  std::memset(t, '#', sizeof t);
  pm::platform::CalendarTime d;
  BYTE id[21] = {};
  ASSERT_EQ(AppServerInitCall(conn_, "qn_Outputs"), 0);
  // Here the length is that of the text without its terminator.
  AppServerSetParam(conn_, -1, kParamText, input.data(), 200, nullptr);
  AppServerSetParam(conn_, -1, kParamTime, &when, sizeof when, nullptr);
  AppServerSetParam(conn_, -1, kParamOutput | kParamInteger, &s, 2, nullptr);
  AppServerSetParam(conn_, -1, kParamOutput | kParamInteger, &l, 4, nullptr);
  AppServerSetParam(conn_, -1, kParamOutput | kParamText, t, sizeof t, nullptr);
  AppServerSetParam(conn_, -1, kParamOutput | kParamTime, &d, sizeof d, nullptr);
  AppServerSetParam(conn_, -1, kParamOutput | kParamBinary, id, 21, nullptr);
  ASSERT_EQ(AppServerCallExecute(conn_), 0) << (errors_.texts.empty() ? "" : errors_.texts[0]);
  // The body's SELECT has an INTO, so its row goes to the outputs and none is left to fetch.
  EXPECT_EQ(AppServerGetResult(conn_), 2);  // no result set
  // These indexes count all parameters from 0, inputs included: text and when are 0 and 1, so s is
  // 2. The outputs are read before AppServerCallEnd.
  AppServerSPReturn(conn_, 2, kParamOutput | kParamInteger, &s, 2);
  AppServerSPReturn(conn_, 3, kParamOutput | kParamInteger, &l, 4);
  AppServerSPReturn(conn_, 4, kParamOutput | kParamText, t, sizeof t);
  AppServerSPReturn(conn_, 5, kParamOutput | kParamTime, &d, sizeof d);
  AppServerSPReturn(conn_, 6, kParamOutput | kParamBinary, id, 21);
  AppServerCallEnd(conn_);
  EXPECT_EQ(s, 12345);
  EXPECT_EQ(l, 123456789);
  // 127 characters and the terminator fill the 128 bytes.
  EXPECT_EQ(std::string(t), input.substr(0, 127));  // cut with its terminator
  EXPECT_EQ(d.tm_year, 124);
  EXPECT_EQ(d.tm_mon, 1);
  EXPECT_EQ(d.tm_mday, 29);
  EXPECT_EQ(d.tm_hour, 13);
  EXPECT_EQ(d.tm_min, 5);
  EXPECT_EQ(d.tm_sec, 9);
  // Byte b holds b + 1, which is 01 to 14 in hex.
  for (int b = 0; b < 20; ++b) EXPECT_EQ(id[b], b + 1);
  EXPECT_EQ(id[20], 0xFF);
}

TEST_P(CallSetBackend, FinalSelectIsTheCallsResultSet) {
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnItem (Id INTEGER, Name VARCHAR(20))"));
  // The last statement is a SELECT without INTO, and that is what makes it the call's result set.
  // It also sees the two rows that the same body has just inserted.
  ASSERT_TRUE(Define(conn_, "qn_Items", "first int4\nname text",
                     "INSERT INTO qnItem (Id, Name) VALUES (:first, :name);\n"
                     "INSERT INTO qnItem (Id, Name) VALUES (:first + 1, 'two');\n"
                     "SELECT Id, Name FROM qnItem WHERE Id >= :first ORDER BY Id"));
  LONG first = 10;
  char name[] = "one";
  ASSERT_EQ(AppServerInitCall(conn_, "qn_Items"), 0);
  AppServerSetParam(conn_, -1, kParamInteger, &first, 4, nullptr);
  AppServerSetParam(conn_, -1, kParamText, name, 3, nullptr);
  ASSERT_EQ(AppServerCallExecute(conn_), 0) << (errors_.texts.empty() ? "" : errors_.texts[0]);
  ASSERT_EQ(AppServerGetResult(conn_), 0);
  LONG idOut = 0;
  char nameOut[21] = {};
  SqlIndicator ind[2] = {};
  // Columns count from 1 in AppServerBind. The size of 20 leaves the last byte of the zeroed
  // buffer as the terminator.
  ASSERT_EQ(AppServerBind(conn_, 1, &idOut, 4, kParamInteger, &ind[0]), 0);
  ASSERT_EQ(AppServerBind(conn_, 2, nameOut, 20, kParamText, &ind[1]), 0);
  std::vector<std::string> seen;
  while (AppServerFetchRow(conn_) == 0) seen.push_back(std::to_string(idOut) + nameOut);
  // With first = 10 the body stores 10 "one" and 11 "two".
  EXPECT_EQ(seen, (std::vector<std::string>{"10one", "11two"}));
  // 0 above meant a result set was there; 2 means that there are no more.
  EXPECT_EQ(AppServerGetResult(conn_), 2);
  AppServerCallEnd(conn_);
}

// The final SELECT runs on a statement the host keeps: a caller's column
// buffers are let go with the call, never written by a later call's rows.
TEST_P(CallSetBackend, AKeptResultStatementForgetsTheCallersColumnBuffers) {
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnValue (Value INTEGER)"));
  ASSERT_TRUE(RunSql(conn_, "INSERT INTO qnValue (Value) VALUES (1)"));
  ASSERT_TRUE(Define(conn_, "qn_Value", "", "SELECT Value FROM qnValue"));
  // Gives the number of rows fetched, or -1 if a step fails. With a null pointer the rows are
  // fetched and no column is bound, so a buffer that is still written can only come from an
  // earlier call.
  auto call = [&](LONG* bound) {
    if (AppServerInitCall(conn_, "qn_Value") != 0 || AppServerCallExecute(conn_) != 0 ||
        AppServerGetResult(conn_) != 0)
      return -1;
    // This indicator lives on the stack of one call, so a kept statement that still knew its
    // address would write into memory that is no longer there.
    SqlIndicator ind = 0;
    if (bound != nullptr && AppServerBind(conn_, 1, bound, 4, kParamInteger, &ind) != 0) return -1;
    // The limit of ten keeps a fetch that does not end from hanging the test.
    int rows = 0;
    while (AppServerFetchRow(conn_) == 0 && rows < 10) ++rows;
    AppServerCallEnd(conn_);
    return rows;
  };
  LONG first = 0;
  ASSERT_EQ(call(&first), 1) << (errors_.texts.empty() ? "" : errors_.texts.back());
  EXPECT_EQ(first, 1);
  // The value has to differ from what the first call read; otherwise a stray write of the same
  // number would go unnoticed.
  ASSERT_TRUE(RunSql(conn_, "UPDATE qnValue SET Value = 2"));
  ASSERT_EQ(call(nullptr), 1) << (errors_.texts.empty() ? "" : errors_.texts.back());
  EXPECT_EQ(first, 1) << "the first caller's buffer is not written by the second call";
}

TEST_P(CallSetBackend, AFailingBodyLeavesNoneOfItsWritesTheCallersRollbackTakesThem) {
  ASSERT_NO_FATAL_FAILURE(MakeItemsAndTwo());
  auto call = [&](LONG id) { return CallTwo(id); };
  errors_.texts.clear();
  // 101 goes in first, then the taken 1 fails. There is no caller's transaction, so the call has
  // to undo the 101 by itself and the count stays 1.
  EXPECT_EQ(call(1), 2);  // the second insert breaks the key
  EXPECT_FALSE(errors_.texts.empty());
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 1);
  // Inside the caller's transaction the writes go with its rollback.
  ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
  // Adds 105 and 5, which the rollback takes away together.
  EXPECT_EQ(call(5), 0);
  EXPECT_EQ(AppServerRollback(conn_), 0);
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 1);
  ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
  EXPECT_EQ(call(6), 0);
  EXPECT_EQ(AppServerCommit(conn_), 0);
  // The first row plus 106 and 6 from the committed call.
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 3);
}

// A body refuses by writing its reason into qnRefusal, whose check fails
// the call: the error callback gets the reason (not the check's text) under
// the refusal's number, the writes before it go, and a call whose refusal
// selects nothing runs on and writes.
TEST_P(CallSetBackend, ARefusalReachesTheCallerWithItsReasonAndLeavesNoWrite) {
  ASSERT_NO_FATAL_FAILURE(MakeItemsAndTwo());
  // The check accepts nothing but null, so inserting any reason breaks it.
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnRefusal (Reason VARCHAR(128) CHECK (Reason IS NULL))"));
  // An id above 10 makes the SELECT yield the reason; a lower one makes it yield no row, so the
  // INSERT does nothing and the body goes on. The double space and the line break in that
  // statement show that it is recognised whatever its spacing.
  ASSERT_TRUE(Define(conn_, "qn_Guarded", "id int4",
                     "INSERT INTO qnItem (Id) VALUES (:id + 100);\n"
                     "INSERT  INTO qnRefusal\n (Reason) SELECT 'Refused: the session was ended' "
                     "WHERE CAST(:id AS INTEGER) > 10;\n"
                     "INSERT INTO qnItem (Id) VALUES (:id)"));
  auto call = [&](LONG id) {
    AppServerInitCall(conn_, "qn_Guarded");
    AppServerSetParam(conn_, -1, kParamInteger, &id, 4, nullptr);
    int rc = AppServerCallExecute(conn_);
    AppServerCallEnd(conn_);
    return rc;
  };
  for (bool ownTransaction : {true, false}) {
    SCOPED_TRACE(ownTransaction ? "the host's transaction" : "the caller's transaction");
    errors_.texts.clear();
    errors_.numbers.clear();
    if (!ownTransaction) {
      ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
    }
    // 120 is written before the refusal and must be gone afterwards: by the call's own rollback in
    // the first round and by the caller's in the second.
    EXPECT_EQ(call(20), 2);
    if (!ownTransaction) {
      EXPECT_EQ(AppServerRollback(conn_), 0);
    }
    // Exactly one report: the failed check must not add its own text beside the reason.
    ASSERT_EQ(errors_.texts.size(), 1u);
    EXPECT_EQ(errors_.texts[0], "Refused: the session was ended");
    EXPECT_EQ(errors_.numbers[0], kHostRefused);
    EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 1);
  }
  errors_.texts.clear();
  EXPECT_EQ(call(2), 0) << (errors_.texts.empty() ? "" : errors_.texts[0]);
  // The first row plus 102 and 2.
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 3);
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnRefusal"), 0);
}

// Outside an explicit transaction a plain statement commits on its own,
// whatever ran before it on the connection: another connection sees it at
// once, and a later failing call does not take it with its own rollback.
TEST_P(CallSetBackend, APlainStatementAfterATransactionCommitsOnItsOwn) {
  ASSERT_NO_FATAL_FAILURE(MakeItemsAndTwo());
  auto call = [&](LONG id) { return CallTwo(id); };
  // A second connection sees only what has been committed, which makes it the witness for the
  // inserts below.
  HSQL other = ConnectTo(GetParam(), db_);
  ASSERT_NE(other, nullptr);
  // Each case leaves conn_ in a different state before the same plain insert. The work is held as
  // a function because its assertions need one that returns void.
  struct Case {
    const char* before;
    std::function<void()> run;
  } cases[] = {
      {"nothing", [] {}},
      {"a committed transaction",
       [&] {
         ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
         ASSERT_EQ(AppServerCommit(conn_), 0);
       }},
      {"a rolled back transaction",
       [&] {
         ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
         ASSERT_EQ(AppServerRollback(conn_), 0);
       }},
      {"a call in its own transaction", [&] { ASSERT_EQ(call(20), 0); }},
      {"a failed call", [&] { ASSERT_EQ(call(1), 2); }},
      {"a query batch",
       [&] {
         serverStartQueryBatch(conn_);
         ASSERT_GE(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 1);
         ASSERT_EQ(serverEndQueryBatch(conn_), 0);
       }},
  };
  // Raised before use, so the six cases insert ids 3 to 8. These stay clear of 1 and 101 used by
  // the failing call and of 20 and 120 used by the successful one.
  LONG id = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    c.run();
    const std::string row = std::to_string(++id);
    const std::string count = "SELECT CAST(count(*) AS INTEGER) FROM qnItem WHERE Id = " + row;
    // The way a server procedure object runs a command: executed, its
    // results let go, no end of command.
    ASSERT_EQ(
        ExecuteAppServerCommand(conn_, ("INSERT INTO qnItem (Id) VALUES (" + row + ")").c_str(), 0),
        0);
    // Lets the results go without ending the command, so the commit cannot be put down to
    // serverCommandEnd.
    ASSERT_EQ(AppServerFlushResults(conn_), 0);
    EXPECT_EQ(Count(other, count), 1) << "seen by another connection";
    errors_.texts.clear();
    // This failure makes the host roll back. Had the insert still been waiting in an open
    // transaction, it would vanish here.
    EXPECT_EQ(call(1), 2);
    EXPECT_EQ(Count(conn_, count), 1) << "kept after a failing call";
    EXPECT_EQ(Count(other, count), 1);
  }
  CloseAppServer(other);
}

// A body whose statement fails keeps no statement of it: each failure frees
// the handle (the next call prepares again), so failures never pile up
// handles, and the connection serves the next call.
TEST_P(CallSetBackend, AFailingStatementIsFreedAndPreparedAgainAtTheNextCall) {
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnItem (Id INTEGER PRIMARY KEY)"));
  // qnMissing is not created, so this body fails each time it runs.
  ASSERT_TRUE(Define(conn_, "qn_Bad", "id int4", "INSERT INTO qnMissing (Id) VALUES (:id)"));
  ASSERT_TRUE(Define(conn_, "qn_Good", "id int4", "INSERT INTO qnItem (Id) VALUES (:id)"));
  auto call = [&](const char* name, LONG id) {
    AppServerInitCall(conn_, name);
    AppServerSetParam(conn_, -1, kParamInteger, &id, 4, nullptr);
    int rc = AppServerCallExecute(conn_);
    AppServerCallEnd(conn_);
    return rc;
  };
  EXPECT_EQ(call("qn_Good", 1), 0);
  // Taken after one good call, so it already includes what reading definitions and running qn_Good
  // keep.
  const std::size_t kept = pm::dbclient::odbc::KeptCount(conn_);
  // Four failures with ids 2 to 5; one leaked statement each would raise the count by four.
  for (LONG i = 2; i < 6; ++i) EXPECT_EQ(call("qn_Bad", i), 2);
  EXPECT_EQ(pm::dbclient::odbc::KeptCount(conn_), kept) << "the failed statement is not kept";
  EXPECT_EQ(call("qn_Good", 7), 0);
  EXPECT_EQ(pm::dbclient::odbc::KeptCount(conn_), kept);
  // Rows 1 and 7, from the two good calls.
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 2);
}

// Each connection keeps its own parsed definitions and prepared statements;
// a definition changed by another connection is the one the next call runs.
TEST_P(CallSetBackend, AChangedDefinitionRunsAtTheNextCallAndConnectionsKeepTheirOwnStatements) {
  // The body returns a constant, so the number read back tells which version of the definition
  // ran.
  ASSERT_TRUE(Define(conn_, "qn_Version", "n int4 out", "SELECT 1 INTO :n"));
  HSQL other = ConnectTo(GetParam(), db_);
  ASSERT_NE(other, nullptr);
  auto call = [&](HSQL conn, LONG* n) {
    *n = 0;
    AppServerInitCall(conn, "qn_Version");
    AppServerSetParam(conn, -1, kParamOutput | kParamInteger, n, 4, nullptr);
    int rc = AppServerCallExecute(conn);
    // The output is fetched only after a successful call; otherwise n keeps the 0 it was set to
    // first, which no version of the body returns.
    if (rc == 0) AppServerSPReturn(conn, 0, kParamOutput | kParamInteger, n, 4);
    AppServerCallEnd(conn);
    return rc;
  };
  LONG n = 0;
  // The second and third calls must reuse what the first prepared, or the count below would go
  // past two.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(call(conn_, &n), 0) << (errors_.texts.empty() ? "" : errors_.texts[0]);
    EXPECT_EQ(n, 1);
  }
  // The definition's read and its one statement, prepared once.
  EXPECT_EQ(pm::dbclient::odbc::KeptCount(conn_), 2u);
  // This connection has made no call yet; statements kept by the first one do not count here.
  EXPECT_EQ(pm::dbclient::odbc::KeptCount(other), 0u);
  ASSERT_EQ(call(other, &n), 0);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(pm::dbclient::odbc::KeptCount(other), 2u);

  // Changed by the other connection: the body, then the parameter list.
  ASSERT_TRUE(RunSql(other,
                     "UPDATE qnProcedure SET Body = 'SELECT 2 INTO :n' WHERE Name = "
                     "'qn_Version'"));
  // The connection had already parsed the old body and kept its statement, so getting 2 shows that
  // the change made by the other connection was noticed.
  ASSERT_EQ(call(conn_, &n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(pm::dbclient::odbc::KeptCount(conn_), 2u);  // the old statement was freed
  ASSERT_TRUE(RunSql(other,
                     "UPDATE qnProcedure SET Params = 'a int4\nn int4 out', Body = "
                     "'SELECT :a INTO :n' WHERE Name = 'qn_Version'"));
  errors_.texts.clear();
  // The lambda still sets one slot, while the changed definition now asks for two parameters.
  EXPECT_EQ(call(conn_, &n), 2);  // one slot for two parameters
  ASSERT_FALSE(errors_.texts.empty());
  EXPECT_NE(errors_.texts.back().find("takes 2 parameters"), std::string::npos)
      << errors_.texts.back();

  // Closing one connection leaves the other's statements working.
  ASSERT_TRUE(RunSql(conn_,
                     "UPDATE qnProcedure SET Params = 'n int4 out', Body = 'SELECT 3 INTO "
                     ":n' WHERE Name = 'qn_Version'"));
  // Closed before the last call, so that a statement or definition shared between the two
  // connections would now be missing.
  CloseAppServer(other);
  ASSERT_EQ(call(conn_, &n), 0);
  EXPECT_EQ(n, 3);
}

// The changing statements of a body store exactly what the driver stores
// for the same values (a statement with a time stamp goes through the
// driver): numbers, texts that look like numbers, quotes and 1252 bytes,
// nulls; inside the caller's transaction and in the call's own.
TEST_P(CallSetBackend, ChangingStatementsStoreWhatTheDriverStores) {
  // SQLite columns without a declared type keep a value in the storage class it arrives in, so an
  // integer sent as text would show in typeof. PostgreSQL needs a type for each column.
  ASSERT_TRUE(RunSql(conn_, Sqlite() ? "CREATE TABLE qnMix (k VARCHAR(10), a, b, c, t)"
                                     : "CREATE TABLE qnMix (k VARCHAR(10), a INTEGER, b TEXT, "
                                       "c TEXT, t TIMESTAMP)"));
  const char* params = "k text\nn int4\ns text\nz text\n";
  // The DELETE removes the row of an earlier call with the same key and number, so a repeated call
  // leaves one row. The UPDATE acts only when z is 'u', and then c takes the value of s.
  ASSERT_TRUE(Define(conn_, "qn_MixHere", params,
                     "DELETE FROM qnMix WHERE k = :k AND a = :n;\n"
                     "INSERT INTO qnMix (k, a, b, c) VALUES (:k, :n, :s, :z);\n"
                     "UPDATE qnMix SET c = :s WHERE k = :k AND a = :n AND "
                     "CAST(:z AS VARCHAR(10)) = 'u'"));
  // The same work with a time stamp in the first three statements. The tests on :t hold for the
  // time passed in, so they change nothing except that the statement carries that parameter. The
  // last UPDATE clears t, so that these rows can equal those of qn_MixHere, which does not set it.
  ASSERT_TRUE(Define(conn_, "qn_MixDriver", (std::string(params) + "t datetime").c_str(),
                     "DELETE FROM qnMix WHERE k = :k AND a = :n AND "
                     "CAST(:t AS TIMESTAMP) IS NOT NULL;\n"
                     "INSERT INTO qnMix (k, a, b, c, t) VALUES (:k, :n, :s, :z, :t);\n"
                     "UPDATE qnMix SET c = :s WHERE k = :k AND a = :n AND "
                     "CAST(:z AS VARCHAR(10)) = 'u' AND "
                     "CAST(:t AS TIMESTAMP) IS NOT NULL;\n"
                     "UPDATE qnMix SET t = NULL WHERE k = :k"));
  struct Case {
    LONG n;
    const char* s;
    const char* z;  // null: a null value
  };
  // The number n is different in each case, which lets the comparison below pair the rows by it.
  // The texts cover a quote with a 1252 byte, digits that must stay text, outer spaces that must
  // survive, and an empty text. Only the third case has z = 'u' and so triggers the UPDATE.
  const Case cases[] = {{42, "O'Brien \xE9", nullptr},
                        {-7, "123", "x"},
                        {0, " 4.50 ", "u"},
                        {2147483647, "", nullptr}};
  pm::platform::CalendarTime when;
  when.tm_year = 124;
  when.tm_mday = 1;
  auto call = [&](const char* name, const char* k, const Case& c) {
    std::string kText = k, sText = c.s, zText = c.z ? c.z : "";
    LONG n = c.n;
    AppServerInitCall(conn_, name);
    AppServerSetParam(conn_, -1, kParamText, kText.data(), static_cast<LONG>(kText.size() + 1),
                      nullptr);
    AppServerSetParam(conn_, -1, kParamInteger, &n, 4, nullptr);
    AppServerSetParam(conn_, -1, kParamText, sText.data(), static_cast<LONG>(sText.size() + 1),
                      nullptr);
    // A null value is passed as the flag kParamNull with no pointer and a length of 0.
    AppServerSetParam(conn_, -1, kParamText | (c.z ? 0 : kParamNull), c.z ? zText.data() : nullptr,
                      c.z ? static_cast<LONG>(zText.size() + 1) : 0, nullptr);
    // qn_MixHere declares four parameters, so a fifth slot would make the call fail.
    if (std::string(name) == "qn_MixDriver")
      AppServerSetParam(conn_, -1, kParamTime, &when, sizeof when, nullptr);
    const int rc = AppServerCallExecute(conn_);
    AppServerCallEnd(conn_);
    return rc;
  };
  for (bool inTransaction : {true, false}) {
    SCOPED_TRACE(inTransaction ? "in the caller's transaction" : "in the call's own");
    // Clears the rows of the first round, so that both rounds check the same counts.
    ASSERT_TRUE(RunSql(conn_, "DELETE FROM qnMix"));
    if (inTransaction) {
      ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
    }
    for (const Case& c : cases) {
      for (int twice = 0; twice < 2; ++twice) {  // the second call replaces the first's row
        ASSERT_EQ(call("qn_MixHere", "here", c), 0)
            << (errors_.texts.empty() ? "" : errors_.texts.back());
        ASSERT_EQ(call("qn_MixDriver", "driver", c), 0)
            << (errors_.texts.empty() ? "" : errors_.texts.back());
      }
    }
    if (inTransaction) {
      ASSERT_EQ(AppServerCommit(conn_), 0);
    }
    // On SQLite the first procedure's three statements and the second's last
    // (no time stamp) ran on the driver's handle, prepared once.
    EXPECT_EQ(pm::dbclient::odbc::DirectCount(conn_), Sqlite() ? 4u : 0u);
    const LONG n = static_cast<LONG>(std::size(cases));
    // Two procedures with one row for each case make 8; the repeated calls must not add to that.
    EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnMix"), 2 * n);
    // Pairs alike in value (and on SQLite in storage class), column by column.
    const std::string same = Sqlite() ? "typeof(h.%1) = typeof(d.%1) AND h.%1 IS d.%1"
                                      : "h.%1 IS NOT DISTINCT FROM d.%1";
    // Each row written by one procedure meets the row of the same case written by the other,
    // because n is unique among the cases. With four cases the count must be 4, and one differing
    // column lowers it.
    std::string where = "h.k = 'here' AND d.k = 'driver' AND h.a = d.a";
    for (const char* column : {"a", "b", "c", "t"}) {
      // The pattern treats two nulls as equal. A plain = would give null for them and drop the
      // pairs whose z or t is null.
      std::string one = same;
      // Replaces each %1 with the column's name; the loop ends because no column name contains %1
      // itself.
      for (std::size_t at; (at = one.find("%1")) != std::string::npos;) one.replace(at, 2, column);
      where += " AND " + one;
    }
    EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnMix h, qnMix d WHERE " + where),
              n);
  }
}

// Within the caller's transaction a definition is read once, but a change
// made on the connection in that transaction is the one the next call runs.
TEST_P(CallSetBackend, ADefinitionChangedInTheCallersTransactionRunsAtTheNextCall) {
  ASSERT_TRUE(Define(conn_, "qn_Version", "n int4 out", "SELECT 1 INTO :n"));
  auto call = [&] {
    LONG n = 0;
    AppServerInitCall(conn_, "qn_Version");
    AppServerSetParam(conn_, -1, kParamOutput | kParamInteger, &n, 4, nullptr);
    const int rc = AppServerCallExecute(conn_);
    if (rc == 0) AppServerSPReturn(conn_, 0, kParamOutput | kParamInteger, &n, 4);
    AppServerCallEnd(conn_);
    // -1 marks a failed call; the bodies here return 1, 2, 3 or 9.
    return rc == 0 ? n : -1;
  };
  ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
  EXPECT_EQ(call(), 1);
  EXPECT_EQ(call(), 1);
  // Not committed yet, so only this connection can see the change, and the call must pick it up
  // from inside the transaction.
  ASSERT_TRUE(RunSql(conn_,
                     "UPDATE qnProcedure SET Body = 'SELECT 2 INTO :n' WHERE Name = "
                     "'qn_Version'"));
  EXPECT_EQ(call(), 2);
  // Adds an unrelated definition between two changes, so the last call has to cope with an insert
  // and an update since the previous read.
  ASSERT_TRUE(Define(conn_, "qn_Other", "n int4 out", "SELECT 9 INTO :n"));
  ASSERT_TRUE(RunSql(conn_,
                     "UPDATE qnProcedure SET Body = 'SELECT 3 INTO :n' WHERE Name = "
                     "'qn_Version'"));
  EXPECT_EQ(call(), 3);
  ASSERT_EQ(AppServerRollback(conn_), 0);
  EXPECT_EQ(call(), 1);  // the rollback took the changes
}

// Within the caller's transaction, calls that alternate between procedures
// read each definition once (a definition read does not count as a definition change).
// The login is kept, and read again after a statement that names a role.
TEST_P(CallSetBackend, AlternatingCallsReadEachDefinitionOnceAndTheLoginFollowsTheRole) {
  // Sends the SQL log to a directory of this test's own. The variable must be set before logging
  // is switched on below, and the log's state is reset before and after.
  const fs::path state = pm::test::TempDir() / "state";
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  pm::dbclient::ResetSqlLogForTests();
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnTaken (Value INTEGER, Login VARCHAR(128))"));
  ASSERT_TRUE(Define(conn_, "qn_TakeA", "n int4",
                     "INSERT INTO qnTaken (Value, Login) VALUES (:n, :$login)"));
  // Adding 100 keeps the two procedures' rows apart: call 5 stores 5 through qn_TakeA and 105
  // through qn_TakeB.
  ASSERT_TRUE(Define(conn_, "qn_TakeB", "n int4",
                     "INSERT INTO qnTaken (Value, Login) VALUES (:n + 100, :$login)", "qnTaken"));
  // Roles belong to the cluster: a name of this test alone.
  const std::string role = "pmtaker" + std::to_string(std::random_device{}() % 1000000000u);
  if (!Sqlite()) {
    ASSERT_TRUE(RunSql(conn_, "CREATE ROLE " + role));
    // Under the role the host still has to read the definition and write the row, so the role
    // needs rights on both tables.
    ASSERT_TRUE(RunSql(conn_, "GRANT SELECT ON qnProcedure TO " + role));
    ASSERT_TRUE(RunSql(conn_, "GRANT SELECT, INSERT ON qnTaken TO " + role));
  }
  auto call = [&](const char* name, LONG n) {
    AppServerInitCall(conn_, name);
    AppServerSetParam(conn_, -1, kParamInteger, &n, 4, nullptr);
    const int rc = AppServerCallExecute(conn_);
    AppServerCallEnd(conn_);
    return rc;
  };
  // The same call switches logging on and, the second time, off. The scripted box answers the
  // message it shows, so no one has to.
  auto logging = [] {
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    dbg_KWConnSetLogging(0);
  };
  logging();  // on
  ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
  for (LONG i = 1; i <= 5; ++i) {
    ASSERT_EQ(call("qn_TakeA", i), 0) << (errors_.texts.empty() ? "" : errors_.texts.back());
    ASSERT_EQ(call("qn_TakeB", i), 0);
  }
  // Read before logging is switched off again, so the file holds the ten calls and nothing from
  // the role checks below.
  const std::string log = pm::test::ReadFile(state / "modelstudio" / "QuillonSQL.csv");
  logging();  // off
  pm::dbclient::ResetSqlLogForTests();
  unsetenv("XDG_STATE_HOME");
  int reads = 0;
  for (std::size_t at = log.find("FROM qnProcedure WHERE Name"); at != std::string::npos;
       at = log.find("FROM qnProcedure WHERE Name", at + 1))
    ++reads;
  // Ten calls, two procedures: one read for each definition.
  EXPECT_EQ(reads, 2) << log;
  if (!Sqlite()) {
    // SET ROLE changes the current user within the open transaction. Call 6 must store the role's
    // name, and after the reset call 7 must store the first login again.
    ASSERT_TRUE(RunSql(conn_, "SET ROLE " + role));
    ASSERT_EQ(call("qn_TakeA", 6), 0) << (errors_.texts.empty() ? "" : errors_.texts.back());
    ASSERT_TRUE(RunSql(conn_, "RESET ROLE"));
    ASSERT_EQ(call("qn_TakeA", 7), 0);
  }
  ASSERT_EQ(AppServerCommit(conn_), 0);
  // Gives 1 when the rows with values a and b hold the same login. Null logins would not compare
  // equal, so they cannot pass as a match.
  auto same = [&](int a, int b) {
    return Count(conn_,
                 "SELECT CAST(COUNT(*) AS INTEGER) FROM qnTaken x, qnTaken y WHERE x.Value = " +
                     std::to_string(a) + " AND y.Value = " + std::to_string(b) +
                     " AND x.Login = y.Login");
  };
  EXPECT_EQ(Count(conn_,
                  "SELECT CAST(COUNT(*) AS INTEGER) FROM qnTaken WHERE Value = 1 AND "
                  "Login IS NOT NULL AND Login <> ''"),
            1);
  EXPECT_EQ(same(1, 105), 1);
  if (!Sqlite()) {
    EXPECT_EQ(Count(conn_,
                    "SELECT CAST(COUNT(*) AS INTEGER) FROM qnTaken WHERE Value = 6 AND "
                    "Login = '" +
                        role + "'"),
              1);
    EXPECT_EQ(same(1, 7), 1);
    // PostgreSQL refuses to drop a role that still holds rights, so the grants are removed first.
    RunSql(conn_, "DROP OWNED BY " + role);
    RunSql(conn_, "DROP ROLE " + role);
  }
}

// A changing statement that fails inside the caller's transaction is
// reported as the driver reports the same failure, and the transaction
// goes on: the caller's commit keeps what ran before it.
TEST_P(CallSetBackend, AFailingChangingStatementIsReportedAsTheDriverReportsIt) {
  ASSERT_NO_FATAL_FAILURE(MakeItemsAndTwo());
  errors_.texts.clear();
  // A plain insert breaks the same key outside any procedure, which yields the driver's own
  // wording to compare with.
  ASSERT_FALSE(RunSql(conn_, "INSERT INTO qnItem (Id) VALUES (1)"));
  ASSERT_FALSE(errors_.texts.empty());
  const std::string driverText = errors_.texts.back();
  ASSERT_EQ(AppServerBeginTransaction(conn_), 0);
  EXPECT_EQ(CallTwo(5), 0);
  errors_.texts.clear();
  EXPECT_EQ(CallTwo(1), 2);  // 101, then the taken 1
  // One report and no more: the failure must not be told a second time by the host.
  ASSERT_EQ(errors_.texts.size(), 1u);
  EXPECT_EQ(errors_.texts[0], driverText);
  // In PostgreSQL a failed statement blocks the rest of its transaction unless it is rolled back
  // to a savepoint, so this success shows that the failure was contained.
  EXPECT_EQ(CallTwo(7), 0);
  ASSERT_EQ(AppServerCommit(conn_), 0);
  // The 101 written before the failing insert stays: inside the caller's transaction, whether it
  // is kept or undone is for the caller to decide.
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnItem"), 6);  // 1, 5, 7 and +100
}

TEST_P(CallSetBackend, UnknownProceduresAndWrongSlotsFailThroughTheErrorPath) {
  ASSERT_TRUE(Define(conn_, "qn_One", "a int4", "SELECT :a"));
  // The body names :b, which the parameter list does not declare.
  ASSERT_TRUE(Define(conn_, "qn_Bad", "a int4", "SELECT :b"));
  LONG a = 1;
  char text[] = "t";
  // The cases in order: no such procedure, too few slots, too many, a text for an integer, an
  // output for an input, a body with an undeclared name, and a schema name with a semicolon in it.
  struct Case {
    const char* procedure;
    int slots;
    DWORD flags;
  } cases[] = {{"qn_Missing", 0, kParamInteger},
               {"qn_One", 0, kParamInteger},
               {"qn_One", 2, kParamInteger},
               {"qn_One", 1, kParamText},
               {"qn_One", 1, kParamInteger | kParamOutput},
               {"qn_Bad", 1, kParamInteger},
               {"x;y.qn_One", 1, kParamInteger}};
  for (const Case& c : cases) {
    errors_.texts.clear();
    AppServerInitCall(conn_, c.procedure);
    for (int i = 0; i < c.slots; ++i)
      AppServerSetParam(conn_, -1, c.flags, (c.flags & kParamText) ? static_cast<void*>(text) : &a,
                        4, nullptr);
    // The wrong calls share one answer, 2, so the collected text is what tells the caller the
    // reason.
    EXPECT_EQ(AppServerCallExecute(conn_), 2) << c.procedure << " " << c.slots;
    EXPECT_FALSE(errors_.texts.empty()) << c.procedure;
    AppServerCallEnd(conn_);
  }
  // The schema-qualified name reads the definitions of that schema.
  AppServerInitCall(conn_, Sqlite() ? "main.qn_One" : "public.qn_One");
  AppServerSetParam(conn_, -1, kParamInteger, &a, 4, nullptr);
  EXPECT_EQ(AppServerCallExecute(conn_), 0);
  AppServerCallEnd(conn_);
}

TEST_P(CallSetBackend, TwoProcessesTakeOneThousandDistinctConsecutiveNumbers) {
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnCounter (Value INTEGER)"));
  ASSERT_TRUE(RunSql(conn_, "INSERT INTO qnCounter (Value) VALUES (0)"));
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnTaken (Value INTEGER, Login VARCHAR(128))"));
  ASSERT_TRUE(Define(conn_, "qn_Take", kTakeParams, kTakeBody, "counter"));
  // Closed before the fork, because neither an SQLite handle nor a PostgreSQL connection may be
  // used on both sides of one.
  CloseAppServer(conn_);
  conn_ = nullptr;
  // Runs in both processes, each on a connection it opens itself. It returns 1 if it cannot
  // connect, 2 if a call fails or a number comes twice, and 0 after 500 calls.
  auto work = [&]() {
    HSQL conn = ConnectTo(GetParam(), db_);
    if (!conn) return 1;
    // Finds a number repeated within this process; one taken by both processes shows in the count
    // of distinct values below.
    std::set<LONG> got;
    for (int i = 0; i < 500; ++i) {
      LONG n = 0;
      AppServerInitCall(conn, "qn_Take");
      AppServerSetParam(conn, -1, kParamOutput | kParamInteger, &n, 4, nullptr);
      int rc = AppServerCallExecute(conn);
      if (rc == 0) AppServerSPReturn(conn, 0, kParamOutput | kParamInteger, &n, 4);
      AppServerCallEnd(conn);
      if (rc != 0 || !got.insert(n).second) return 2;
    }
    CloseAppServer(conn);
    return 0;
  };
  // ForkChild takes a plain function and a pointer, so the lambda without captures passes control
  // to work through its address, which is also valid in the child's copy of the memory.
  int child =
      pm::test::ForkChild([](void* fn) { return (*static_cast<decltype(work)*>(fn))(); }, &work);
  ASSERT_GE(child, 0);
  // The parent does its half while the child is running and waits for it only afterwards; waiting
  // first would remove the competition for the counter.
  int mine = work();
  EXPECT_EQ(mine, 0);
  EXPECT_EQ(pm::test::WaitChild(child), 0);
  conn_ = ConnectTo(GetParam(), db_);
  ASSERT_NE(conn_, nullptr);
  // 1000 distinct values with a lowest of 1 and a highest of 1000 leave no room for a gap or a
  // repeat.
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(DISTINCT Value) AS INTEGER) FROM qnTaken"), 1000);
  EXPECT_EQ(Count(conn_, "SELECT CAST(min(Value) AS INTEGER) FROM qnTaken"), 1);
  EXPECT_EQ(Count(conn_, "SELECT CAST(max(Value) AS INTEGER) FROM qnTaken"), 1000);
  // The bodies saw the connection's login.
  EXPECT_EQ(
      Count(conn_,
            "SELECT CAST(count(*) AS INTEGER) FROM qnTaken WHERE Login IS NULL OR Login = ''"),
      0);
}

TEST_P(CallSetBackend, AKilledProcessesTokenReadsDeadAndTheSweepEndsItsSession) {
  // The child connects, leaves its token in a file and waits to be killed.
  struct Child {
    Backend backend;
    const pm::dbtest::FreshDatabase* db;
    std::string file;
  } info{GetParam(), &db_, (pm::test::TempDir() / "token.txt").string()};
  // The child opens a connection of its own and makes no use of conn_, which it gets as a copy
  // through the fork.
  int child = pm::test::ForkChild(
      [](void* data) {
        auto* c = static_cast<Child*>(data);
        HSQL conn = ConnectTo(c->backend, *c->db);
        // If the connect fails the file stays empty, and the parent then stops at its check for an
        // empty token.
        std::string token = conn ? AppServerHostToken(conn) : "";
        // Written under another name and renamed when complete, so the parent cannot read half a
        // token.
        std::string partial = c->file + ".part";
        std::FILE* f = std::fopen(partial.c_str(), "w");
        if (!f) return 1;
        std::fputs(token.c_str(), f);
        std::fclose(f);
        std::rename(partial.c_str(), c->file.c_str());
        // Does not return, so the connection stays open until the process is killed and is not
        // closed in an orderly way.
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
      },
      &info);
  ASSERT_GE(child, 0);
  std::string token;
  // Waits up to 500 times 20 milliseconds, ten seconds in all, for the child's file.
  for (int i = 0; i < 500 && token.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    token = pm::test::ReadFile(info.file);
  }
  ASSERT_FALSE(token.empty());
  std::string mine = AppServerHostToken(conn_);
  ASSERT_FALSE(mine.empty());
  EXPECT_NE(mine, token);
  // The token must read as alive before the kill, or reading it as dead afterwards would prove
  // nothing.
  EXPECT_EQ(AppServerTokenAlive(conn_, token.c_str()), 1);
  EXPECT_EQ(AppServerTokenAlive(conn_, mine.c_str()), 1);
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnSession (Token VARCHAR(200), SessionEnd TIMESTAMP)"));
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnLock (Token VARCHAR(200))"));
  for (const std::string& t : {token, mine}) {
    ASSERT_TRUE(RunSql(conn_, "INSERT INTO qnSession (Token) VALUES ('" + t + "')"));
    ASSERT_TRUE(RunSql(conn_, "INSERT INTO qnLock (Token) VALUES ('" + t + "')"));
  }
  auto start = std::chrono::steady_clock::now();
  pm::test::KillChild(child);
  // The time allowed for a death to be noticed: one second on SQLite, five on PostgreSQL, where
  // the server first has to see that its client has gone.
  const auto limit = std::chrono::seconds(Sqlite() ? 1 : 5);
  while (AppServerTokenAlive(conn_, token.c_str()) == 1 &&
         std::chrono::steady_clock::now() - start < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(AppServerTokenAlive(conn_, token.c_str()), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, limit);
  // The test's own token guards against a check that calls everything dead.
  EXPECT_EQ(AppServerTokenAlive(conn_, mine.c_str()), 1);
  // A command to the host and not SQL. It names the session table with its token and end columns,
  // then the lock table with its token column. Sessions of dead tokens get an end time, and their
  // locks are deleted.
  ASSERT_TRUE(Define(conn_, "qn_Sweep", "", "HOST SWEEP qnSession Token SessionEnd qnLock Token"));
  AppServerInitCall(conn_, "qn_Sweep");
  EXPECT_EQ(AppServerCallExecute(conn_), 0) << (errors_.texts.empty() ? "" : errors_.texts[0]);
  AppServerCallEnd(conn_);
  // One session still open and one lock left: those of the living token.
  EXPECT_EQ(
      Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NULL"), 1);
  EXPECT_EQ(Count(conn_, "SELECT CAST(count(*) AS INTEGER) FROM qnLock"), 1);
}

// Connect, call, exit and connect again, three times in one process, on a
// new handle and on the same one: the statements the host keeps prepared
// and the liveness token belong to the connection they were made on.
TEST_P(CallSetBackend, ReconnectsRunTheKeptSweepOnTheirOwnConnection) {
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnSession (Token VARCHAR(200), SessionEnd TIMESTAMP)"));
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnLock (ObjectId INTEGER, Token VARCHAR(200))"));
  // The body sweeps first and counts afterwards, so granted tells how many locks on the object
  // outlived the sweep.
  ASSERT_TRUE(Define(conn_, "qn_Lock", "object int4\ngranted int4 out",
                     "HOST SWEEP qnSession Token SessionEnd qnLock Token FOR ObjectId :object;\n"
                     "SELECT CAST(count(*) AS INTEGER) INTO :granted FROM qnLock WHERE "
                     "ObjectId = :object"));
  auto lock = [&](HSQL conn, LONG object, LONG* granted) {
    *granted = -1;
    AppServerInitCall(conn, "qn_Lock");
    AppServerSetParam(conn, -1, kParamInteger, &object, 4, nullptr);
    AppServerSetParam(conn, -1, kParamOutput | kParamInteger, granted, 4, nullptr);
    // granted was set to -1 first, so a call that returns no output cannot pass for a count of 0.
    int rc = AppServerCallExecute(conn);
    if (rc == 0) AppServerSPReturn(conn, 1, kParamOutput | kParamInteger, granted, 4);
    AppServerCallEnd(conn);
    return rc;
  };
  auto why = [&] { return errors_.texts.empty() ? std::string() : errors_.texts.back(); };
  std::set<std::string> tokens;
  for (int round = 0; round < 3; ++round) {
    LONG granted = 0;
    // In the first round the table is empty. In the later rounds it holds the lock inserted in the
    // round before, so the sweep has to work on the new connection too.
    ASSERT_EQ(lock(conn_, 5, &granted), 0) << round << " " << why();
    EXPECT_EQ(granted, 0) << "the dead token's lock is swept";
    // A lock under a made-up token that no connection holds; the next round's first call must
    // remove it.
    ASSERT_TRUE(RunSql(conn_, "INSERT INTO qnLock (ObjectId, Token) VALUES (5, 'pg:1:1')"));
    ASSERT_EQ(lock(conn_, 6, &granted), 0) << round << " " << why();
    EXPECT_GT(pm::dbclient::odbc::KeptCount(conn_), 0u);
    const std::string token = AppServerHostToken(conn_);
    EXPECT_EQ(AppServerTokenAlive(conn_, token.c_str()), 1) << token;
    // The set spans all the rounds, so a token carried over from an earlier connection would be
    // found here.
    EXPECT_TRUE(tokens.insert(token).second) << "each connection has its own token " << token;
    // Round 1 opens the same handle again, while rounds 0 and 2 replace it. Statements prepared on
    // the old connection cannot run on the new one, which is why closing must bring the kept count
    // to 0.
    if (round == 1) {
      // The same handle closed and opened again.
      ASSERT_EQ(serverCloseDatabase(conn_), 0);
      EXPECT_EQ(pm::dbclient::odbc::KeptCount(conn_), 0u);
      ASSERT_EQ(ConnectAppServer(conn_, 0, db_.user.c_str(), db_.password.c_str(),
                                 db_.dataSource.c_str()),
                0)
          << why();
      ASSERT_EQ(OpenAppServerDatabase(conn_, Sqlite() ? "main" : "public"), 0) << why();
    } else {
      CloseAppServer(conn_);
      conn_ = ConnectTo(GetParam(), db_);
      ASSERT_NE(conn_, nullptr) << why();
    }
  }
}

TEST_P(CallSetBackend, CatalogueListsTablesColumnsAndKeys) {
  // The table names are in lower case, so both backends list them alike; the column names are
  // mixed, and PostgreSQL folds those.
  ASSERT_TRUE(RunSql(conn_, "CREATE TABLE qnparent (Id INTEGER PRIMARY KEY, Name VARCHAR(20))"));
  ASSERT_TRUE(RunSql(conn_,
                     "CREATE TABLE qnchild (Id INTEGER PRIMARY KEY, ParentId INTEGER REFERENCES "
                     "qnparent (Id))"));
  // Reads one column of the open catalogue result to its end, with a null as an empty text, and
  // then ends the command. It uses the result up, so each catalogue query allows one call of it.
  auto column = [&](int c) {
    std::vector<std::string> out;
    char buffer[256];
    SqlIndicator ind = 0;
    AppServerBind(conn_, c, buffer, 255, kParamText, &ind);
    while (AppServerFetchRow(conn_) == 0) out.push_back(ind == -1 ? "" : buffer);
    serverCommandEnd(conn_);
    return out;
  };
  ASSERT_EQ(ODBCGetDBTables(conn_, 0, "qn%", nullptr, 0, 0), 0);
  auto tables = column(3);
  // Searched for and not compared as a whole list, because the fixture's qnProcedure can match the
  // pattern as well.
  EXPECT_NE(std::find(tables.begin(), tables.end(), "qnparent"), tables.end());
  EXPECT_NE(std::find(tables.begin(), tables.end(), "qnchild"), tables.end());
  ASSERT_EQ(ODBCGetDBTableCols(conn_, "qnparent", 0, nullptr, "%"), 0);
  // In ODBC's catalogue results the fourth column is COLUMN_NAME, both for the list of columns and
  // for primary keys; for the list of tables the third is TABLE_NAME.
  auto columns = column(4);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(pm::dbclient::NormalizeLineBreaks(columns[1].c_str()), Sqlite() ? "Name" : "name");
  EXPECT_EQ(ODBC_PKInfoProc(conn_, "qnparent", nullptr), 3);
  EXPECT_EQ(column(4), (std::vector<std::string>{Sqlite() ? "Id" : "id"}));
  // The keys a table holds; with the swap flag the keys that reference it.
  ASSERT_EQ(odbc_get_fk_info("qnchild", nullptr, 0, conn_, 0, nullptr, nullptr), 0);
  EXPECT_EQ(column(3), (std::vector<std::string>{"qnparent"}));  // PKTABLE_NAME
  ASSERT_EQ(odbc_get_fk_info("qnparent", nullptr, 0, conn_, 0, nullptr, nullptr), 0);
  EXPECT_TRUE(column(7).empty());  // the parent holds no key of its own
  // The fifth argument is the swap flag: the same table that had no keys with 0 now lists the
  // child that refers to it.
  ASSERT_EQ(odbc_get_fk_info("qnparent", nullptr, 0, conn_, 1, nullptr, nullptr), 0);
  EXPECT_EQ(column(7), (std::vector<std::string>{"qnchild"}));  // FKTABLE_NAME
  // Capabilities are cached only for kind 194.
  EXPECT_EQ(iOdbc_Support_Create_Schema(conn_), 0);
  EXPECT_EQ(iOdbc_Support_Quoted_Name(conn_), 0);
  EXPECT_EQ(iOdbc_MAX_Statement_Len(conn_), 0);
  int major = 0, minor = 0;
  EXPECT_EQ(ODBCGetDatabaseVersion(conn_, &major, &minor), 1);
  // The exact version depends on the installed library or server, so the test asks only for a real
  // major number.
  EXPECT_GT(major, 0);
}

// Runs each test of the fixture once for each backend; the name returned here becomes part of the
// test's name and must be unique.
INSTANTIATE_TEST_SUITE_P(Both, CallSetBackend,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
