// A query text that may only read, on both real backends, as the Data
// Browser runs it: it ends at the timeout or at the caller's cancel while
// the calling thread is asked on, each way of coming back without rows says
// why in the program's words once, and whatever the text held or took
// (advisory locks, settings) is gone afterwards. On PostgreSQL the login is
// a plain one that may write the tables: only the read-only run refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;
using Clock = std::chrono::steady_clock;

constexpr char kPassword[] = "reader-pw";

// What the layer logged, each message's text followed by " / ".
std::string Logged() {
  std::string text;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr) text += std::string(m->GetMessageText()) + " / ";
  return text;
}
// A message's text with one text insert (ignored by a message without one).
std::string TextOf(UINT id, const char* insert = "") {
  CMessage m(id, 0, kSeverityError, insert);
  return m.GetMessageText();
}

// The caller's side of a run: counts the progress calls without rows,
// notes whether they came on the calling thread, and answers 0 (cancel)
// once cancelAfter has passed.
struct Caller {
  std::thread::id thread;
  int asked = 0;
  bool otherThread = false;
  std::chrono::milliseconds cancelAfter{0};
  Clock::time_point start;
  bool cancelRows = false;  // cancel at the first count of rows fetched
};
Caller* g_caller = nullptr;
int CallerCallback(DWORD, const char* name, char*, int rows) {
  if (g_caller == nullptr || name != nullptr) return 1;
  if (rows >= 0) return g_caller->cancelRows ? 0 : 1;
  ++g_caller->asked;
  if (std::this_thread::get_id() != g_caller->thread) g_caller->otherThread = true;
  if (g_caller->cancelAfter.count() > 0 && Clock::now() - g_caller->start >= g_caller->cancelAfter)
    return 0;
  return 1;
}

// A connection with the program's own server message handlers, as the
// repository layer makes them.
std::unique_ptr<CQNServerProc> ConnectAsProgram(Backend backend,
                                                const pm::dbtest::FreshDatabase& db) {
  auto proc = std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(backend)));
  if (proc->Init(&ServerMessageHandler, &ServerErrorHandler) != kTvrOk ||
      proc->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != kTvrOk ||
      proc->OpenDatabase(backend == Backend::kSQLite ? "main" : "public") != kTvrOk)
    return nullptr;
  return proc;
}

class ReadOnlyQueryTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    admin_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(admin_, nullptr);
    ASSERT_TRUE(Run(admin_.get(), "CREATE TABLE t (a INTEGER)"));
    ASSERT_TRUE(Run(admin_.get(), "INSERT INTO t VALUES (1)"));
    if (Postgres()) {
      ASSERT_TRUE(Run(admin_.get(), "CREATE SEQUENCE s"));
      login_ = "pmreader" + std::to_string(std::rand() % 100000);
      ASSERT_TRUE(
          Run(admin_.get(), "CREATE ROLE " + login_ + " LOGIN PASSWORD '" + kPassword + "'"));
      ASSERT_TRUE(Run(admin_.get(), "GRANT ALL ON t, s TO " + login_));
      pm::dbtest::FreshDatabase plain = db_;
      plain.user = login_;
      plain.password = kPassword;
      conn_ = ConnectAsProgram(GetParam(), plain);
    } else {
      admin_->Close();
      admin_.reset();
      conn_ = ConnectAsProgram(GetParam(), db_);
    }
    ASSERT_NE(conn_, nullptr);
    CQNObject::m_CurrentServer = conn_.get();
  }
  void TearDown() override {
    g_caller = nullptr;
    pm::repocore::SetReadOnlyQueryTimeout(std::chrono::milliseconds(0));
    CQNObject::m_CurrentServer = nullptr;
    if (conn_ != nullptr) conn_->Close();
    if (admin_ != nullptr) {
      Run(admin_.get(), "DROP OWNED BY " + login_);
      Run(admin_.get(), "DROP ROLE IF EXISTS " + login_);
      admin_->Close();
    }
    RepoCoreTest::TearDown();
  }
  bool Postgres() const { return GetParam() == Backend::kPostgreSQL; }
  static bool Run(CQNServerProc* proc, const std::string& sql) {
    CQNServerProc::m_nLastServerError = 0;
    const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
    proc->FlushResults();
    proc->Commit();
    return rc == kTvrOk && CQNServerProc::m_nLastServerError == 0;
  }
  // A read-only run as the browser makes it; its rows as QueryRows gives
  // them, "failed" when none came back.
  std::vector<std::string> ReadOnly(const std::string& text, QNQueryCallback callback = nullptr) {
    CMessage::ClearEventLog();
    HRTM table = 0;
    TVRRC rc;
    {
      pm::repocore::ReadOnlyQuery readOnly;
      rc = CQNObject::ServerExecuteQueryText(text.c_str(), "Ad hoc", &table, 100, callback, nullptr,
                                             nullptr, 0);
    }
    std::vector<std::string> rows;
    if (rc != 0) rows.push_back("failed");
    for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      std::string line;
      for (int c = 0; c < rtm_get_ncols(table); ++c) {
        if (c != 0) line += "|";
        if (rtm_is_null(c, row))
          line += "-";
        else if (rtm_col_type(table, c) == RTM_COL_STRING)
          line += rtm_row_val(c, row).AsText();
        else
          line += std::to_string(rtm_row_val(c, row).AsLong());
      }
      rows.push_back(line);
    }
    if (table != 0) rtm_delete(table);
    return rows;
  }
  static std::vector<std::string> QueryRowsOn(CQNServerProc* proc, const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = proc;
    std::vector<std::string> rows = QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    return rows;
  }
  // The connection after a run: reads and writes again, in no transaction
  // and with none of the run's settings.
  void ExpectConnectionAsBefore() {
    EXPECT_EQ(conn_->isTransaction(), 0);
    EXPECT_EQ(QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM t"), std::vector<std::string>{"1"});
    if (Postgres()) {
      EXPECT_EQ(QueryRows("SHOW default_transaction_read_only"), std::vector<std::string>{"off"});
      EXPECT_EQ(QueryRows("SHOW statement_timeout"), std::vector<std::string>{"0"});
    }
    EXPECT_TRUE(Run(conn_.get(), "UPDATE t SET a = a"));
  }
  // A text that runs about a minute, reading only.
  std::string Slow() const {
    return Postgres() ? "SELECT pg_sleep(60), 1"
                      : "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                        "WHERE i < 4000000000) SELECT MAX(i) FROM n";
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> admin_, conn_;
  std::string login_;
};

TEST_P(ReadOnlyQueryTest, ALongTextEndsAtTheTimeoutWithTheProgramsMessage) {
  pm::repocore::SetReadOnlyQueryTimeout(std::chrono::milliseconds(1500));
  // One slow row, and rows without end.
  for (const std::string& text :
       {Slow(), std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                            "SELECT i FROM n")}) {
    SCOPED_TRACE(text);
    Caller caller;
    caller.thread = std::this_thread::get_id();
    caller.start = Clock::now();
    g_caller = &caller;
    const std::vector<std::string> rows = ReadOnly(text, &CallerCallback);
    const auto took = Clock::now() - caller.start;
    EXPECT_EQ(rows, std::vector<std::string>{"failed"});
    EXPECT_LT(took, std::chrono::seconds(10)) << "the text was not stopped at the timeout";
    EXPECT_GE(took, std::chrono::milliseconds(1400));
    // The calling thread was free meanwhile: asked on, every 50 ms.
    EXPECT_GE(caller.asked, 10);
    EXPECT_FALSE(caller.otherThread) << "the callback is the calling thread's";
    const std::string said = Logged();
    EXPECT_NE(said.find("The query was stopped after 1 seconds"), std::string::npos) << said;
    EXPECT_EQ(said.find("ODBC State"), std::string::npos) << said;
    EXPECT_EQ(said.find("canceling"), std::string::npos) << said;
    g_caller = nullptr;
    ExpectConnectionAsBefore();
  }
  // A quick text runs as before under the same timeout.
  EXPECT_EQ(ReadOnly("SELECT a FROM t"), std::vector<std::string>{"1"});
}

TEST_P(ReadOnlyQueryTest, TheCallersCancelEndsTheStatementOnTheServer) {
  Caller caller;
  caller.thread = std::this_thread::get_id();
  caller.start = Clock::now();
  caller.cancelAfter = std::chrono::milliseconds(400);
  g_caller = &caller;
  const std::vector<std::string> rows = ReadOnly(Slow(), &CallerCallback);
  const auto took = Clock::now() - caller.start;
  g_caller = nullptr;
  EXPECT_EQ(rows, std::vector<std::string>{"failed"});
  EXPECT_LT(took, std::chrono::seconds(5)) << "the cancel did not reach the statement";
  EXPECT_FALSE(caller.otherThread);
  EXPECT_EQ(Logged(), TextOf(kIdsQueryCancelled) + " / ");
  if (Postgres()) {
    // Nothing of the text still runs on the server.
    EXPECT_EQ(QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM pg_stat_activity WHERE query LIKE "
                        "'%pg_sleep(60)%' "
                        "AND pid <> pg_backend_pid()"),
              std::vector<std::string>{"0"});
  }
  ExpectConnectionAsBefore();
  // A cancel while the rows come says the same.
  Caller fetching;
  fetching.thread = std::this_thread::get_id();
  fetching.cancelRows = true;
  g_caller = &fetching;
  EXPECT_EQ(ReadOnly("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "500) SELECT i FROM n",
                     &CallerCallback),
            std::vector<std::string>{});
  g_caller = nullptr;
  EXPECT_EQ(Logged(), TextOf(kIdsQueryCancelled) + " / ");
  ExpectConnectionAsBefore();
}

// The largest count of rows a caller was told.
int g_mostTold = 0;
int MostTold(DWORD, const char* name, char*, int rows) {
  if (name == nullptr && rows > g_mostTold) g_mostTold = rows;
  return 1;
}

// A large result comes from the server a block at a time: every row arrives
// once and in order whatever block it falls in (a block boundary, an empty
// last block), and the caller hears the whole result's count, not a block's.
TEST_P(ReadOnlyQueryTest, ALargeResultArrivesWholeAcrossItsBlocks) {
  if (!Postgres()) GTEST_SKIP() << "blocks are the cursor's";
  for (const int total : {4999, 5000, 10000, 12345}) {
    SCOPED_TRACE(total);
    g_mostTold = 0;
    const std::vector<std::string> rows = ReadOnly(
        "SELECT g, md5(CAST(g AS TEXT)) FROM generate_series(1, " + std::to_string(total) + ") g",
        &MostTold);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(total));
    bool inOrder = true;
    for (int i = 0; i < total && inOrder; ++i)
      inOrder = rows[static_cast<std::size_t>(i)].rfind(std::to_string(i + 1) + "|", 0) == 0;
    EXPECT_TRUE(inOrder);
    // Told every 100 rows: within 100 of the whole result, past its first block.
    EXPECT_GT(g_mostTold, total - 100);
    EXPECT_LE(g_mostTold, total);
  }
  ExpectConnectionAsBefore();
}

// The rows of a large result reach the caller while the server still makes
// the rest, and the caller's cancel between blocks ends the read there: a
// result whose 20,000th row takes 60 s shows its first rows at once and is
// stopped in seconds with the program's message, leaving nothing running.
TEST_P(ReadOnlyQueryTest, ALargeResultIsReadAtTheServersPaceAndStoppedBetweenBlocks) {
  if (!Postgres()) GTEST_SKIP() << "blocks are the cursor's";
  Caller caller;
  caller.thread = std::this_thread::get_id();
  caller.start = Clock::now();
  caller.cancelRows = true;
  g_caller = &caller;
  const std::vector<std::string> rows = ReadOnly(
      "SELECT g, CASE WHEN g = 20000 THEN CAST(pg_sleep(60) AS TEXT) END FROM "
      "generate_series(1, 30000) g",
      &CallerCallback);
  const auto took = Clock::now() - caller.start;
  g_caller = nullptr;
  EXPECT_EQ(rows, std::vector<std::string>{});
  EXPECT_LT(took, std::chrono::seconds(10)) << "no row came before the whole result was made";
  EXPECT_FALSE(caller.otherThread);
  EXPECT_EQ(Logged(), TextOf(kIdsQueryCancelled) + " / ");
  EXPECT_EQ(QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM pg_stat_activity WHERE query LIKE "
                      "'%pg_sleep(60)%' AND state = 'active' AND pid <> pg_backend_pid()"),
            std::vector<std::string>{"0"});
  ExpectConnectionAsBefore();
}

// Each way a text is refused for writing says so in the program's words
// (33840), never the server's "cannot execute SELECT" with its ODBC state;
// any other failure gives the server's reason plainly after ours.
TEST_P(ReadOnlyQueryTest, EachRefusalIsSaidInTheProgramsWords) {
  struct Case {
    std::string text;
    bool refused;        // 33840, else 33872 with the reason
    std::string reason;  // a part of the reason that follows 33872
    bool postgresOnly = false;
  };
  const std::vector<Case> cases = {
      {"UPDATE t SET a = 2", true, ""},
      {"SELECT 1; DELETE FROM t", true, ""},
      {"WITH x AS (DELETE FROM t RETURNING a) SELECT * FROM x", true, "", true},
      {"WITH x AS (SELECT 1) DELETE FROM t", true, "", true},
      {"WITH x AS (SELECT 2 AS a) INSERT INTO t SELECT a FROM x", true, ""},
      {"SELECT nextval('s')", true, "", true},
      {"SELECT a FROM no_such_table", false, "no_such_table"},
      {"SELECT 1/0", false, "division by zero", true},
  };
  const std::string refusal = TextOf(kIdsQueryReadOnlyRefused) + " / ";
  for (const Case& c : cases) {
    if (c.postgresOnly && !Postgres()) continue;
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadOnly(c.text), std::vector<std::string>{"failed"});
    const std::string said = Logged();
    if (c.refused) {
      EXPECT_EQ(said, refusal);
    } else {
      const std::string head = TextOf(kIdsQueryNotCompleted);
      EXPECT_EQ(said.compare(0, head.size(), head), 0) << said;
      EXPECT_NE(said.find(c.reason), std::string::npos) << said;
      for (const char* raw : {"ODBC State", "ERROR:", "Error while executing", "[unixODBC]"})
        EXPECT_EQ(said.find(raw), std::string::npos) << said;
    }
    EXPECT_EQ(QueryRows("SELECT a FROM t"), std::vector<std::string>{"1"}) << "nothing changed";
    ExpectConnectionAsBefore();
  }
}

// A text that takes one advisory key 1500 times keeps none of it, while
// the session's own locks from before (its liveness token) stay.
TEST_P(ReadOnlyQueryTest, EveryAdvisoryLockTheTextTookIsReleased) {
  if (!Postgres()) GTEST_SKIP() << "advisory locks are PostgreSQL's";
  ASSERT_TRUE(Run(conn_.get(), "SELECT pg_advisory_lock(4242, 1)"));
  EXPECT_EQ(
      ReadOnly("SELECT CAST(COUNT(pg_advisory_lock(77)) AS INTEGER) FROM generate_series(1, 1500)"),
      std::vector<std::string>{"1500"});
  EXPECT_EQ(ReadOnly("SELECT CAST(COUNT(pg_advisory_lock_shared(78, 9)) AS INTEGER) FROM "
                     "generate_series(1, 1500)"),
            std::vector<std::string>{"1500"});
  const std::string held =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype = "
      "'advisory' AND ";
  EXPECT_EQ(QueryRows(held + "objid = 77"), std::vector<std::string>{"0"});
  EXPECT_EQ(QueryRows(held + "classid = 78"), std::vector<std::string>{"0"});
  EXPECT_EQ(QueryRows(held + "classid = 4242 AND objid = 1"), std::vector<std::string>{"1"})
      << "the session's own lock went";
  // Another login may now take the key the text took.
  EXPECT_EQ(QueryRowsOn(admin_.get(),
                        "SELECT CASE WHEN pg_try_advisory_lock(77) THEN 'taken' ELSE 'held' END"),
            std::vector<std::string>{"taken"});
  ExpectConnectionAsBefore();
}

// Each type the server returns reaches the Data Browser's result table as
// a value of its own (a number, a time, bytes) or as the server's text of
// it: none is an empty cell, none loses its fraction or range.
TEST_P(ReadOnlyQueryTest, EveryTypeTheServerReturnsReachesTheResultAsItsValue) {
  struct Case {
    const char* expression;
    int type;  // the result table's column type
    const char* shown;
  };
  const std::vector<Case> cases =
      Postgres()
          ? std::vector<Case>{{"CAST(9000000000 AS BIGINT)", RTM_COL_STRING, "9000000000"},
                              {"CAST(-9000000000 AS INT8)", RTM_COL_STRING, "-9000000000"},
                              {"CAST(12.50 AS NUMERIC(6, 2))", RTM_COL_STRING, "12.50"},
                              {"CAST(123456789012345678901234.5 AS NUMERIC)", RTM_COL_STRING,
                               "123456789012345678901234.5"},
                              {"CAST(-3.25 AS DECIMAL(5, 2))", RTM_COL_STRING, "-3.25"},
                              {"CAST(1.5 AS REAL)", RTM_COL_STRING, "1.5"},
                              {"CAST(2.25 AS DOUBLE PRECISION)", RTM_COL_STRING, "2.25"},
                              {"TRUE", RTM_COL_STRING, "1"},
                              {"FALSE", RTM_COL_STRING, "0"},
                              {"DATE '2024-02-29'", RTM_COL_STRING, "2024-02-29"},
                              {"TIME '13:14:15'", RTM_COL_STRING, "13:14:15"},
                              {"TIMESTAMP '2024-02-29 13:14:15'", RTM_COL_TIME,
                               "2024-02-29 13:14:15"},
                              {"INTERVAL '1 day 02:00:00'", RTM_COL_STRING, "1 day 02:00:00"},
                              {"CAST('\\xde00ad' AS BYTEA)", RTM_COL_BYTES, "de00ad"},
                              {"CAST(7 AS SMALLINT)", RTM_COL_SHORT, "7"},
                              {"CAST(70000 AS INTEGER)", RTM_COL_LONG, "70000"},
                              {"CAST('text' AS VARCHAR(10))", RTM_COL_STRING, "text"},
                              {"CAST('a b' AS TEXT)", RTM_COL_STRING, "a b"},
                              {"CAST(NULL AS BIGINT)", RTM_COL_STRING, "-"},
                              {"CAST(NULL AS NUMERIC)", RTM_COL_STRING, "-"},
                              {"COUNT(*)", RTM_COL_STRING, "1"}}
          : std::vector<Case>{{"70000", -1, "70000"},
                              {"12.5", -1, "12.5"},
                              {"CAST(12.5 AS REAL)", -1, "12.5"},
                              {"'text'", RTM_COL_STRING, "text"},
                              {"COUNT(*)", -1, "1"},
                              {"NULL", -1, "-"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    CMessage::ClearEventLog();
    HRTM table = 0;
    TVRRC rc;
    {
      pm::repocore::ReadOnlyQuery readOnly;
      const std::string text = std::string("SELECT ") + c.expression + " FROM t";
      rc = CQNObject::ServerExecuteQueryText(text.c_str(), "Ad hoc", &table, 10, nullptr, nullptr,
                                             nullptr, 0);
    }
    ASSERT_EQ(rc, 0);
    ASSERT_NE(table, 0u);
    ASSERT_EQ(rtm_get_nrows(table), 1u);
    const HRTMROW row = rtm_nth_row(table, 0);
    const int type = rtm_col_type(table, 0);
    if (c.type >= 0) {
      EXPECT_EQ(type, c.type);
    }
    std::string shown;
    const RtmValue v = rtm_row_val(0, row);
    if (rtm_is_null(0, row)) {
      shown = "-";
    } else if (type == RTM_COL_STRING) {
      shown = v.AsText() != nullptr ? v.AsText() : "(no text)";
    } else if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
      shown = std::to_string(v.AsLong());
    } else if (type == RTM_COL_TIME && v.AsTime() != nullptr) {
      char at[80];
      const RtmTime* t = v.AsTime();
      std::snprintf(at, sizeof at, "%04d-%02d-%02d %02d:%02d:%02d", t->tm_year + 1900,
                    t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
      shown = at;
    } else if (type == RTM_COL_BYTES) {
      const auto* bytes = static_cast<const unsigned char*>(v.AsBytes());
      char hex[3];
      for (DWORD i = 0; bytes != nullptr && i < v.low; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        shown += hex;
      }
    }
    EXPECT_EQ(shown, c.shown);
    rtm_delete(table);
  }
  ExpectConnectionAsBefore();
}

INSTANTIATE_TEST_SUITE_P(Backends, ReadOnlyQueryTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) {
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace repocore_test
