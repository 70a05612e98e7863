// The trace log's numbering across connections, on both real backends with
// the shipped scripts: while one connection's transaction holds a trace row
// it has not committed (a save, a deletion or a library made inside a long
// transaction), another user's connect waits for that transaction to end
// and then takes the next number, instead of failing on the same one; and
// the other way round, a trace writer waits for an unfinished connect.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;
using pm::repocore::kParamInteger;
using pm::repocore::kParamOutput;
using pm::repocore::ServerCallParam;

constexpr int kTraceOpen = 1;
constexpr int kTraceCreate = 4;
constexpr int kTraceDelete = 5;
constexpr int kTraceVersion = 6;

class TraceNumberingTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    folder_->CopyConnectFiles();
    folder_->CopyShipped({"QuillonLibrary.SQL"});
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    for (const char* script :
         {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc1", "QuillonStoredProc",
          "QuillonSecurity", "QuillonUnits", "QuillonLibrary"})
      ASSERT_EQ(CQNObject::ServerExecuteBatchFile(script), 0) << script;
    ASSERT_TRUE(MakeLoginAUser());
    repo_ = new TestRepository("Rep");
    repo_->SetId(1);
    repo_->SetNoQueryConnection(true);
    CQNObject::SetCurrentRepository(repo_);
    session_ = OpenSession();
    ASSERT_GT(session_, 0);
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    if (repo_ != nullptr) repo_->Drop();
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }

  // A session as the connect opens one; 0 when the call fails.
  static LONG OpenSession() {
    char application[] = "Quillon";
    LONG session = 0;
    std::vector<ServerCallParam> params = {{0x2, application, 7},
                                           {kParamInteger | kParamOutput, &session, 4}};
    return pm::repocore::GateCall("qn_Repository_Open", params) == 0 ? session : 0;
  }
  static TVRRC CallInts(const char* procedure, std::vector<LONG> values) {
    std::vector<ServerCallParam> params;
    for (LONG& v : values) params.push_back({kParamInteger, &v, 4});
    return pm::repocore::GateCall(procedure, params);
  }
  static LONG NewObject() {
    LONG model = 0, context = 0, classId = 3, flags = 0, id = 0;
    BYTE origin[21] = {};
    std::vector<ServerCallParam> params = {
        {kParamInteger, &model, 4},   {kParamInteger, &context, 4},
        {kParamInteger, &classId, 4}, {kParamInteger, &flags, 4},
        {0x40, origin, 21},           {kParamInteger | kParamOutput, &id, 4}};
    return pm::repocore::GateCall("qn_Object_New_i", params) == 0 ? id : 0;
  }
  static LONG NewLibrary(const std::string& name) {
    std::vector<char> text(name.begin(), name.end());
    text.push_back('\0');
    BYTE origin[21] = {};
    LONG id = 0;
    std::vector<ServerCallParam> params = {{0x2, text.data(), static_cast<int>(name.size())},
                                           {0x40, origin, 21},
                                           {kParamInteger | kParamOutput, &id, 4}};
    return pm::repocore::GateCall("qn_Library_New", params) == 0 ? id : 0;
  }

  std::unique_ptr<PeerProcess> StartPeer() {
    return std::make_unique<PeerProcess>(std::vector<std::string>{
        std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db_.dataSource, db_.user, db_.password,
        GetParam() == Backend::kSQLite ? "main" : "public"});
  }
  // Until another connection of this database waits on a lock (PostgreSQL,
  // at most ten seconds); SQLite shows no waiter, so a pause there.
  bool AnotherConnectionWaits() {
    if (GetParam() == Backend::kSQLite) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      return true;
    }
    for (int i = 0; i < 500; ++i) {
      if (QueryCount("pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                     "WHERE NOT l.granted AND a.datname = current_database()") > 0)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The trace log as "sequence|event|session", in the order of its numbers.
  static std::vector<std::string> Trace() {
    return QueryRows(
        "SELECT CAST(Sequence AS INTEGER), CAST(EventId AS INTEGER), "
        "CAST(SessionId AS INTEGER) FROM qnTrace ORDER BY Sequence");
  }
  // On PostgreSQL an entry written while another transaction holds the
  // log's numbering turn waits, pending, for whoever numbers next: this
  // side numbers them before it reads, as the log's readers do.
  void NumberWaiting() {
    if (GetParam() != Backend::kSQLite) QueryRows("SELECT qnTraceNumber()");
  }
  static void ExpectNumberedOneByOne(const std::vector<std::string>& trace) {
    for (std::size_t i = 0; i < trace.size(); ++i)
      EXPECT_EQ(trace[i].substr(0, trace[i].find('|')), std::to_string(i + 1))
          << "the trace numbers rise without a gap or a repeat";
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  TestRepository* repo_ = nullptr;
  LONG session_ = 0;
};

TEST_P(TraceNumberingTest, AConnectWaitsForAnUnfinishedTraceWriterAndTakesTheNextNumber) {
  struct Holder {
    const char* what;
    int event;
    // Writes one trace row inside this side's open transaction; false when
    // the call failed.
    bool (*write)(LONG session, LONG object);
  };
  const Holder holders[] = {
      {"a save's version step", kTraceVersion,
       [](LONG session, LONG object) {
         return CallInts("qn_PU_IncrementVersion", {session, object, 0}) == 0;
       }},
      {"a deletion", kTraceDelete,
       [](LONG session, LONG object) {
         return CallInts("qn_Object_Delete", {session, object, 1}) == 0;
       }},
      {"a library made", kTraceCreate,
       [](LONG, LONG object) { return NewLibrary("Lib" + std::to_string(object)) != 0; }},
  };
  for (const Holder& h : holders) {
    SCOPED_TRACE(h.what);
    const LONG object = NewObject();
    ASSERT_GT(object, 0);
    const std::size_t before = Trace().size();
    ASSERT_EQ(proc_->BeginTransaction(), 0);
    ASSERT_TRUE(h.write(session_, object));
    std::unique_ptr<PeerProcess> peer = StartPeer();
    ASSERT_TRUE(peer->Started());
    if (GetParam() == Backend::kSQLite) {
      EXPECT_TRUE(AnotherConnectionWaits()) << "the peer's connect waits for this transaction";
      ASSERT_EQ(proc_->Commit(), 0);
    }
    // On PostgreSQL the peer's connect waits for nothing: its entry waits
    // for its number until this side's transaction ends.
    const LONG peerSession = peer->Value("session");
    EXPECT_GT(peerSession, 0) << "the peer's connect succeeds";
    if (GetParam() != Backend::kSQLite) {
      ASSERT_EQ(proc_->Commit(), 0);
    }
    peer->Send("quit");
    NumberWaiting();
    const std::vector<std::string> trace = Trace();
    ASSERT_EQ(trace.size(), before + 2);
    EXPECT_EQ(trace[before].substr(trace[before].find('|') + 1, 1), std::to_string(h.event))
        << "this side's row first";
    EXPECT_EQ(trace[before + 1].substr(trace[before + 1].find('|') + 1),
              std::to_string(kTraceOpen) + "|" + std::to_string(peerSession))
        << "then the peer's session";
    ExpectNumberedOneByOne(trace);
  }
}

TEST_P(TraceNumberingTest, ATraceWriterWaitsForAnUnfinishedConnectOfTheOtherFamily) {
  const LONG object = NewObject();
  ASSERT_GT(object, 0);
  std::unique_ptr<PeerProcess> peer = StartPeer();
  ASSERT_TRUE(peer->Started());
  const LONG peerSession = peer->Value("session");
  ASSERT_GT(peerSession, 0);
  // The peer saves inside its transaction and holds its trace row; this
  // side's connect comes meanwhile, and the peer commits a moment later.
  ASSERT_EQ(peer->Ask("begin"), "begin 0");
  ASSERT_EQ(peer->Ask("call qn_PU_IncrementVersion " + std::to_string(peerSession) + " " +
                      std::to_string(object) + " 0"),
            "call 0");
  std::thread committer([&] {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(GetParam() == Backend::kSQLite ? 700 : 3000));
    peer->Send("commit");
  });
  const auto start = std::chrono::steady_clock::now();
  const LONG mine = OpenSession();
  const auto took = std::chrono::steady_clock::now() - start;
  committer.join();
  // PostgreSQL: the connect goes on before the peer commits.
  if (GetParam() != Backend::kSQLite) {
    EXPECT_LT(took, std::chrono::milliseconds(2500));
  }
  EXPECT_EQ(peer->Reply(), "commit 0");
  peer->Send("quit");
  EXPECT_GT(mine, 0) << "this side's connect succeeds";
  NumberWaiting();
  const std::vector<std::string> trace = Trace();
  ASSERT_GE(trace.size(), 2U);
  EXPECT_EQ(trace[trace.size() - 2].substr(trace[trace.size() - 2].find('|') + 1),
            std::to_string(kTraceVersion) + "|" + std::to_string(peerSession));
  EXPECT_EQ(trace.back().substr(trace.back().find('|') + 1),
            std::to_string(kTraceOpen) + "|" + std::to_string(mine));
  ExpectNumberedOneByOne(trace);
}

// The lock row comes with the schema script, also when it runs again on a
// repository that has it or one made before the row existed.
TEST_P(TraceNumberingTest, TheSchemaScriptMakesTheTraceLockRowOnceAlsoOnAnExistingRepository) {
  const char* row = "qnNextId WHERE Kind = 'trace'";
  EXPECT_EQ(QueryCount(row), 1);
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
  EXPECT_EQ(QueryCount(row), 1) << "run again";
  ASSERT_EQ(proc_->ExecuteCommand("DELETE FROM qnNextId WHERE Kind = 'trace'", 0, 0), kTvrOk);
  proc_->FlushResults();
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
  EXPECT_EQ(QueryCount(row), 1) << "run on a repository without the row";
  EXPECT_EQ(QueryCount("qnNextId WHERE Kind = 'object'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, TraceNumberingTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
