// The repository's bulk-copy bracket (batches, counts, progress) on a
// DB-Library double, an Oracle double and both real backends; and its
// timings and retrieval statistics.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/virtual_dblib.h"
#include "repository/dbaccess/testing/virtual_oracle.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// The status hook is a plain function pointer with no room for a context, so the running test's
// list is reached through this global. It is null outside the span from SetUp to TearDown, and a
// message that arrives then is dropped.
std::vector<std::string>* g_status = nullptr;
void RecordStatus(const char* text) {
  // A null text is kept as an empty string, because building a std::string from null is undefined.
  if (g_status != nullptr) g_status->push_back(text != nullptr ? text : "");
}

class StatsRepository : public TestRepository {
 public:
  // Sets the flag directly. ToggleTiming would run its capacity queries on the way, which tests
  // that only need the flag do without.
  void SetTiming(int on) { m_bTiming = on; }
  DWORD BatchRows() const { return m_nBulkCopyRowsInBatch; }
};
struct DropStats {
  // Repositories are use-counted, so the smart pointer gives up its hold with Drop instead of
  // deleting the object.
  void operator()(StatsRepository* r) const { r->Drop(); }
};

// Holds one repository as the current one for the length of a test. SetUp connects no server: a
// test calls SqlServer or builds proc_ itself, and one that does neither runs without a
// connection. What the repository shows through the status hook is collected in status_.
class RepositoryBulkTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    g_status = &status_;
    CQNObject::m_DisplayStatus = &RecordStatus;
    repository_.reset(new StatsRepository());
    CQNObject::SetCurrentRepository(repository_.get());
  }
  // Static pointers are cleared before the objects they point to go, and the connection is closed
  // while its library double is still installed. Both doubles are removed, whichever one a test
  // used. Nulling g_status turns later calls of the hook into no-ops before status_ is destroyed.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    pm::dbtest::RemoveVirtualDblib();
    pm::dbtest::RemoveVirtualOracle();
    g_status = nullptr;
    RepoCoreTest::TearDown();
  }
  // The double must be installed before the connection is made through it. The connection then
  // becomes the current server, and the bulk copy is opened on it before a row is sent. An ASSERT
  // in a helper returns from the helper only, so the test body still runs on after a failed
  // connect.
  void SqlServer() {
    pm::dbtest::InstallVirtualDblib(&lib_);
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(172));
    ASSERT_EQ(proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, "sa", "secret", "dbhost"), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
    ASSERT_EQ(proc_->BulkCopyInit("qnObject"), kTvrOk);
  }
  // Stops at the first row that fails and hands back its code, so the rows after it are not sent.
  // With a short batch count, SendRows(3000) answers 41 from row 3000.
  TVRRC SendRows(DWORD rows) {
    for (DWORD i = 0; i < rows; ++i) {
      const TVRRC rc = repository_->BulkCopySendRow();
      if (rc != 0) return rc;
    }
    return 0;
  }

  std::vector<std::string> status_;
  std::unique_ptr<StatsRepository, DropStats> repository_;
  // The doubles are installed by address, so they live in the fixture, declared ahead of proc_ so
  // that they outlive the connection.
  pm::dbtest::VirtualDblib lib_;
  pm::dbtest::VirtualOci8 oci_;
  std::unique_ptr<CQNServerProc> proc_;
};

TEST_F(RepositoryBulkTest, HundredExpectedRowsPostEveryOtherPercent) {
  SqlServer();
  repository_->StartBulkCopy(100);
  EXPECT_TRUE(repository_->IsBulkCopy());
  ASSERT_EQ(SendRows(100), 0);
  std::vector<std::string> expected{" "};
  // With 100 expected rows one row is one percent, so the 50 even rows post %2 to %100 and the odd
  // ones post nothing. With the blank that makes 51 entries.
  for (int p = 2; p <= 100; p += 2) expected.push_back("%" + std::to_string(p));
  EXPECT_EQ(status_, expected);
  EXPECT_EQ(repository_->GetRowsSent(), 100u);
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  // 100 rows are too few for a batch, so all of them are still pending at the end and one bcp_done
  // takes them.
  EXPECT_EQ(lib_.Count("bcp_done"), 1);
  EXPECT_EQ(status_.back(), "%100");
  EXPECT_FALSE(repository_->IsBulkCopy());
  EXPECT_EQ(repository_->GetRowsSent(), 0u);
  EXPECT_EQ(CMessage::EventCount(), 0);  // progress is never logged
}

TEST_F(RepositoryBulkTest, TenThousandRowsCommitAtEachThousandsBatch) {
  SqlServer();
  repository_->StartBulkCopy(10000);
  // One row short of the boundary, then one more: the batch falls on row 3000 and not before.
  ASSERT_EQ(SendRows(2999), 0);
  EXPECT_EQ(lib_.Count("bcp_batch"), 0);
  ASSERT_EQ(SendRows(1), 0);
  EXPECT_EQ(lib_.Count("bcp_batch"), 1);
  ASSERT_EQ(SendRows(7000), 0);
  EXPECT_EQ(lib_.Count("bcp_batch"), 3);  // 3000, 6000, 9000
  // The counter restarts at each batch: 10000 rows sent less the 9000 already committed leaves
  // 1000.
  EXPECT_EQ(repository_->BatchRows(), 1000u);
  EXPECT_EQ(status_.size(), 1u + 1000u);  // the blank, then every tenth row
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
}

TEST_F(RepositoryBulkTest, NoExpectedRowsPostNothingButStillBatch) {
  SqlServer();
  // An expected count of 0 gives no base for a percentage, so even the opening blank is left out.
  // Batches go by the rows sent and don't need it. Stopping at row 3000 ends exactly on a batch.
  repository_->StartBulkCopy(0);
  ASSERT_EQ(SendRows(3000), 0);
  EXPECT_EQ(lib_.Count("bcp_batch"), 1);
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  EXPECT_EQ(lib_.Count("bcp_done"), 0);  // nothing left to flush
  EXPECT_TRUE(status_.empty());
}

TEST_F(RepositoryBulkTest, EndWithoutABracketOnlyResets) {
  SqlServer();
  // The end leaves the server alone although a connection is open, because no StartBulkCopy came
  // before it.
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  EXPECT_EQ(lib_.Count("bcp_done"), 0);
  EXPECT_TRUE(status_.empty());
}

TEST_F(RepositoryBulkTest, AShortServerCountFailsTheSendAtTheBatch) {
  SqlServer();
  // The double now reports one row fewer than it was given, so the batch at row 3000 is answered
  // with 2999. The rows before it succeed, as the counts are compared only at the batch.
  lib_.batchShortfall = 1;
  repository_->StartBulkCopy(0);
  ExpectBoxes(1);
  EXPECT_EQ(SendRows(3000), 41);
  EXPECT_EQ(LastBoxText(), "Bulk copy: the server accepted 2999 rows of the 3000 rows sent");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 41u);
  EXPECT_TRUE(repository_->IsBulkCopy());  // the bracket stays open
  // A flush that the server answers short fails the same way.
  lib_.batchShortfall = 0;
  ExpectBoxes(1);
  EXPECT_EQ(repository_->FlushBulkCopy(), 41);  // the server took all 3000, 3000 were counted
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
}

TEST_F(RepositoryBulkTest, ASendWithoutAConnectionAnswersSendFailed) {
  repository_->StartBulkCopy(10);
  ExpectBoxes(1);
  // The very first row fails, long before a batch is due. The code is 41, the same as for a short
  // server count, and only the text tells the two cases apart.
  EXPECT_EQ(repository_->BulkCopySendRow(), 41);
  EXPECT_EQ(LastBoxText(), "Bulk copy: a row could not be sent to the server");
  repository_->EndBulkCopy();
}

TEST_F(RepositoryBulkTest, OracleCommitsOnlyAtTheFlush) {
  pm::dbtest::VirtualOci8& oci = oci_;
  pm::dbtest::InstallVirtualOci8(&oci);
  proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(174));
  ASSERT_EQ(proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
  ASSERT_EQ(proc_->Connect(0, "scott", "tiger", "orcl"), kTvrOk);
  CQNObject::m_CurrentServer = proc_.get();
  // Room for 100 characters and the terminator, in line with the length of 100 given to the bind
  // below.
  char text[101] = "row";
  ASSERT_EQ(proc_->BulkCopyInit("qnText"), kTvrOk);
  ASSERT_EQ(proc_->BulkCopyBind(text, 0, "TextValue", 1, 2, 100), kTvrOk);
  repository_->StartBulkCopy(10000);
  ASSERT_EQ(SendRows(10000), 0);
  // The counter runs through to 10000 here, where the DB-Library connection holds 1000 after the
  // same rows, since no batch restarts it.
  EXPECT_EQ(repository_->BatchRows(), 10000u);
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  // The array inserts are all full but the last: no batch cut them at 3000.
  ASSERT_GT(oci.executions.size(), 2u);
  // The first insert gives the size the others must match. With more than two executions at least
  // the second is compared against it, and the last is left out because it may carry just the
  // remainder.
  const unsigned full = oci.executions[0].iterations;
  for (std::size_t i = 0; i + 1 < oci.executions.size(); ++i) {
    EXPECT_EQ(oci.executions[i].iterations, full) << i;
  }
}

// On the real backends a second connection sees each committed batch.
class RepositoryBulkBackendTest : public RepositoryBulkTest,
                                  public ::testing::WithParamInterface<pm::dbtest::Backend> {};

TEST_P(RepositoryBulkBackendTest, ASecondConnectionSeesTheFirstBatchAfterRow3000) {
  pm::dbtest::UsePrivateOdbcConfiguration();
  pm::dbtest::FreshDatabase db;
  std::string why;
  // A backend that cannot be set up on this machine skips the test with its reason instead of
  // failing it.
  if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db, &why)) GTEST_SKIP() << why;
  proc_ = ConnectBackend(GetParam(), db);
  ASSERT_NE(proc_, nullptr);
  // The rows must be counted from another connection, because the writer would also see its own
  // uncommitted rows.
  std::unique_ptr<CQNServerProc> watcher = ConnectBackend(GetParam(), db);
  ASSERT_NE(watcher, nullptr);
  CQNObject::m_CurrentServer = proc_.get();
  ASSERT_EQ(proc_->ExecuteCommand("CREATE TABLE b (Id INTEGER, Name VARCHAR(20))", 0, 0), 0);
  proc_->FlushResults();
  LONG id = 0;
  char name[21] = {};
  ASSERT_EQ(proc_->BulkCopyInit("b"), kTvrOk);
  // The binds take the addresses of id and name, so both variables must outlive the sends, and the
  // loops below only change their contents. The name buffer is VARCHAR(20) plus the terminator.
  ASSERT_EQ(proc_->BulkCopyBind(&id, 0, "Id", 1, 1, 4), kTvrOk);
  ASSERT_EQ(proc_->BulkCopyBind(name, 0, "Name", 2, 2, 0), kTvrOk);
  // Counts the rows through the watcher. The result starts at -1, so a query that fails cannot
  // pass for an empty table.
  auto count = [&]() {
    CQNObject::m_QueryServer = watcher.get();
    LONG n = -1;
    HRTM table = 0;
    if (CQNObject::ServerExecuteQueryText("SELECT CAST(count(*) AS INTEGER) FROM b", "", &table, 1,
                                          nullptr, nullptr, nullptr, 0) == 0 &&
        table != 0) {
      n = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
    }
    // The table is freed on the failure path too, and only after the value has been read from its
    // row.
    if (table != 0) rtm_delete(table);
    return n;
  };
  // Announces 5000 rows although 3500 follow: the expected count need not be met for the bracket
  // to end with 0.
  repository_->StartBulkCopy(5000);
  // The loop counter is the bound column itself, so advancing it is what gives each row its Id.
  for (id = 1; id <= 3000; ++id) {
    std::snprintf(name, sizeof name, "r%d", static_cast<int>(id));
    ASSERT_EQ(repository_->BulkCopySendRow(), 0) << id;
  }
  EXPECT_EQ(count(), 3000);
  // Goes on from 3001, where the first loop left id, for 500 more rows. These stay short of the
  // next batch, so EndBulkCopy has to commit them. The name buffer is not rewritten, so they all
  // carry r3000.
  for (; id <= 3500; ++id) ASSERT_EQ(repository_->BulkCopySendRow(), 0) << id;
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  EXPECT_EQ(count(), 3500);
  // TearDown closes proc_ only; the watcher is local and is closed here.
  watcher->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, RepositoryBulkBackendTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// --- Timings and statistics --------------------------------------------------------------

using RepositoryTimingTest = RepositoryBulkTest;

TEST_F(RepositoryTimingTest, SavedStatisticsOfTwoElementsSetRowsAndBytesOnly) {
  repository_->SaveRetrievalStats({5, 100});
  // The pointer leads to the live array, so the values saved further down are seen through it
  // without asking again.
  const DWORD* s = repository_->GetRetrievalStats();
  EXPECT_EQ(s[1], 1u);
  EXPECT_EQ(s[2], 5u);
  EXPECT_EQ(s[3], 100u);
  EXPECT_EQ(s[4], 0u);
  EXPECT_EQ(s[5], 0u);
  EXPECT_EQ(s[6], 5u);
  EXPECT_EQ(s[7], 100u);
  EXPECT_EQ(s[10], 0u);
  // The last query's slots are replaced while the totals add up: the queries go from 1 to 2, the
  // bytes from 100 to 110, and the two times 3 and 4 give 7 in slot 10.
  repository_->SaveRetrievalStats({1, 10, 3, 4});
  EXPECT_EQ(s[1], 2u);
  EXPECT_EQ(s[7], 110u);
  EXPECT_EQ(s[10], 7u);
}

TEST_F(RepositoryTimingTest, EndRetrievalTimingLogsTotalsOnlyAfterAQuery) {
  repository_->SetTiming(1);
  repository_->StartRetrievalTiming();
  EXPECT_TRUE(repository_->IsTimingRetrievals());
  // A bracket in which no query saved its statistics ends without a line, even with timing on.
  repository_->EndRetrievalTiming();
  EXPECT_EQ(CMessage::EventCount(), 0);
  EXPECT_FALSE(repository_->IsTimingRetrievals());
  repository_->StartRetrievalTiming();
  repository_->SaveRetrievalStats({10, 2048, 5, 15});
  repository_->EndRetrievalTiming();
  ASSERT_EQ(CMessage::EventCount(), 2);
  EXPECT_EQ(CMessage::m_EventLog[0]->GetMessageText(),
            ">>> 1 queries delivered 10 rows, totalling 2048 bytes");
  // 2048 bytes over 5 + 15 = 20 ms make 102.4 bytes per millisecond, which is KBps at 1000 bytes
  // to the kilobyte.
  EXPECT_EQ(LastLogged(), ">>> Effective rate 102.4 KBps");
  // Ending the bracket zeroes the whole array, so the next one starts its totals from nothing.
  for (int i = 0; i < CQNRepository::kRetrievalStatCount; ++i) {
    EXPECT_EQ(repository_->GetRetrievalStats()[i], 0u) << i;
  }
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(RepositoryTimingTest, ShowTimingPicksItsLineByTheLastQuery) {
  CQNTimer timer(1, 10);
  repository_->ShowTiming(timer, nullptr, "Open", 1);
  EXPECT_EQ(CMessage::EventCount(), 0);  // timing off
  repository_->SetTiming(1);
  auto* object = new TestObject(5, "Thing");
  repository_->ShowTiming(timer, object, "Open", 1);
  object->Drop();
  // The elapsed time differs from run to run, so a pattern checks only its form, with three
  // decimals. No query has been saved yet, so the line stops after the seconds.
  EXPECT_TRUE(std::regex_match(LastLogged(), std::regex(R"(\[Thing\]  Open: \d+\.\d{3} secs)")))
      << LastLogged();
  repository_->SaveRetrievalStats({3, 0, 7, 2});
  // With no bytes delivered, the line ends at the compute time and shows neither the results time
  // of 2 ms nor a rate.
  repository_->ShowTiming(timer, nullptr, "Read", 0);
  EXPECT_TRUE(std::regex_match(
      LastLogged(), std::regex(R"(Read: \d+\.\d{3} secs, 3 rows, 0 bytes, compute time 7 ms)")))
      << LastLogged();
  EXPECT_EQ(repository_->GetRetrievalStats()[2], 0u);  // the last query's values are cleared
  repository_->SaveRetrievalStats({4, 1000, 60, 40});
  repository_->ShowTiming(timer, nullptr, "Save", 1);
  // The rate is taken over both times: 1000 bytes in 60 + 40 = 100 ms give 10.0.
  EXPECT_TRUE(std::regex_match(
      LastLogged(), std::regex(R"(Save: \d+\.\d{3} secs, 4 rows, 1000 bytes, compute )"
                               R"(time 60 ms,  results time 40 ms, effective rate 10\.0 KBps)")))
      << LastLogged();
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(RepositoryTimingTest, TimingsReachTheStatusDisplayOnly) {
  repository_->IncrementTiming("Open", 5);
  repository_->IncrementTiming("Open", 7);
  repository_->IncrementTiming("Save", 1);
  repository_->DisplayTimings();
  // Timings with the same name add up, 5 + 7 = 12, and each name gives one line.
  EXPECT_EQ(status_, (std::vector<std::string>{"Open: 12 ms", "Save: 1 ms"}));
  EXPECT_EQ(CMessage::EventCount(), 0);
  EXPECT_TRUE(box->Calls().empty());
  repository_->ClearTimings();
  EXPECT_TRUE(repository_->GetTimings().empty());
}

TEST_F(RepositoryTimingTest, TogglingOnMeasuresOnceAndOffCallsNoServer) {
  // No connection: the capacity queries fail, the switch still turns on.
  EXPECT_EQ(repository_->ToggleTiming(), 1);
  EXPECT_EQ(repository_->IsTiming(), 1);
  EXPECT_EQ(CMessage::EventCount(), 0);
  EXPECT_EQ(repository_->ToggleTiming(), 0);
  // On a server the queries run; turning off runs none.
  SqlServer();
  pm::dbtest::DblibResultSet set;
  set.columns = {{"Text", 47}};
  set.rows.push_back({std::string("some text")});
  lib_.sets = {set};
  // Connecting may already have executed commands, so only the difference from this count is
  // checked.
  const int before = lib_.Count("dbsqlexec");
  EXPECT_EQ(repository_->ToggleTiming(), 1);
  const int execs = lib_.Count("dbsqlexec");
  // Two queries make 2 single runs and 2 x 200 repeated ones, 402 in all.
  EXPECT_EQ(execs - before, 402);  // each query once, then 200 times each
  EXPECT_EQ(repository_->ToggleTiming(), 0);
  EXPECT_EQ(lib_.Count("dbsqlexec"), execs);
  // A count of 0 shows that each wait cursor put up during the measuring was taken down again.
  EXPECT_EQ(pm::platform::WaitCursorCount(), 0);
}

}  // namespace
}  // namespace repocore_test
