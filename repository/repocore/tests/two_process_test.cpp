// Two processes on one repository, each in its own session: this test (A)
// and repo_peer (B), which obeys commands on its standard input. Locks
// conflict across the processes, and a peer killed with SIGKILL leaves
// neither its locks nor what it had not committed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/testing/child_process.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

using Peer = PeerProcess;

// Side A runs in this process through proc_ and repo_, and side B is the peer process, which signs
// in to the same fresh database. SetUp leaves both with an open session, and the tests set A's
// lock calls against commands sent to B. Refused locks come back as id 0 on A's side.
class TwoProcessTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // The SQL scripts are looked up in the folder that holds the repoobjects library itself, so
    // the test does not depend on the working directory.
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that cannot supply a database skips the test here, with proc_, repo_ and peer_
    // still null. TearDown therefore checks the pointers before it uses them.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    for (const char* name :
         {"QuillonSchema.SQL", "QuillonStoredProc.SQL", "QuillonStoredProc1.SQL"})
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    ASSERT_EQ(proc_->Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
              kTvrOk);
    ASSERT_EQ(proc_->OpenDatabase(Master()), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
    // The schema runs first, since the later steps work on its tables: the session opened below is
    // a row of qnSession and the locks are rows of qnLock.
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc1"), 0);
    ASSERT_TRUE(MakeLoginAUser());
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    // Turns a session id into its login. The column aliases are part of the contract with the
    // reader of the result, so they have to stay as spelled.
    repo_->UseQuery("Retrieve Session Information",
                    "SELECT SessionId AS \"Id\", Login AS \"UserName\" FROM qnSession WHERE "
                    "SessionId = %SessionId");
    repo_->UseQuery(
        "Object Get All Locks",
        "SELECT ObjectId AS \"Locked Object Id\", SessionId AS \"Session Id\", "
        "LockGroup AS \"Lock Group\", LockType AS \"Lock Type\", IsolationLevel AS "
        "\"Isolation Level\" FROM qnLock WHERE ObjectId = %ObjectId ORDER BY LockGroup");
    CQNObject::SetCurrentRepository(repo_);
    char application[] = "Quillon";
    LONG session = 0;
    // The 2 counts the parameters, and each parameter is a triple of flags, address and length.
    // The 7 is the length of "Quillon" without its terminating NUL.
    ASSERT_EQ(CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2,
                                    static_cast<void*>(application), 7, 0x8001,
                                    static_cast<void*>(&session), 4),
              0);
    repo_->SetSessionId(static_cast<DWORD>(session));
    peer_ = std::make_unique<Peer>(
        std::vector<std::string>{std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db_.dataSource,
                                 db_.user, db_.password, Master()});
    ASSERT_TRUE(peer_->Started());
    peerSession_ = peer_->Value("session");
    ASSERT_GT(peerSession_, 0);
    // Locks conflict between sessions, so with one shared id the refusals expected below would
    // prove nothing.
    ASSERT_NE(static_cast<DWORD>(peerSession_), repo_->GetSessionId());
  }
  void TearDown() override {
    // The peer goes first, while the database it is connected to is still in place.
    peer_.reset();
    CQNObject::SetCurrentRepository(nullptr);
    if (repo_ != nullptr) {
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    // The static pointer is cleared before proc_ is destroyed, so it never refers to a dead
    // connection.
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  // Returns the lock id, or 0 when the lock is not granted. A refusal is an ordinary result here,
  // which lets callers poll.
  DWORD Lock(DWORD object, LockType_e type) {
    return repo_->GetLockManager().Lock(object, type, kIsolationC).lockId;
  }
  // Reads the first column of the first row. A failed query, an empty result and a null all give
  // -999, which no COUNT can equal, so a broken query fails the expectation instead of passing as
  // 0.
  LONG Number(const std::string& sql) {
    HRTM table = 0;
    LONG value = -999;
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), "n", &table, 1, nullptr, nullptr, nullptr,
                                          0) == 0 &&
        table != 0 && rtm_get_nrows(table) > 0 && !rtm_is_null(0, rtm_nth_row(table, 0)))
      value = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
    if (table != 0) rtm_delete(table);
    return value;
  }
  // The results are flushed even after a failure, so that the connection is free for the next
  // command.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  TestRepository* repo_ = nullptr;
  std::unique_ptr<Peer> peer_;
  // B's session id as B reported it; 0 until SetUp has read it.
  long peerSession_ = 0;
};

TEST_P(TwoProcessTest, LocksConflictAcrossProcessesAndLockedByNamesTheHolder) {
  const long x = peer_->Value("lock 20 X");
  ASSERT_GT(x, 0);
  // An exclusive lock of B shuts out all four types, the shared one included.
  for (LockType_e t : {kLockE, kLockS, kLockU, kLockX}) EXPECT_EQ(Lock(20, t), 0u) << t;
  EXPECT_EQ(peer_->Value("unlock " + std::to_string(x)), 1);
  EXPECT_NE(Lock(20, kLockS), 0u) << "after B's release";

  ASSERT_GT(peer_->Value("lock 21 U"), 0);
  EXPECT_NE(Lock(21, kLockS), 0u) << "shared with one update lock";
  EXPECT_EQ(Lock(21, kLockU), 0u) << "a second update lock";
  char name[64] = "";
  // A holds a shared lock on 21 at this point too, yet the answer has to be B, the other session.
  EXPECT_EQ(repo_->LockedBy(21, name), static_cast<DWORD>(peerSession_));
  EXPECT_GT(std::strlen(name), 0u) << "the holder's login";
  EXPECT_LE(std::strlen(name), 30u);
  // A's own release leaves B's lock.
  ASSERT_TRUE(repo_->GetLockManager().UnlockObject(21));
  // Two locks were on object 21, A's shared and B's update lock; the one left is B's.
  EXPECT_EQ(repo_->GetLockManager().GetLocks(21).size(), 1u);
}

TEST_P(TwoProcessTest, AKilledPeersLocksGoAndItsUncommittedRowsAreLost) {
  ASSERT_TRUE(Run("CREATE TABLE qnPeerRows (Value INTEGER)"));
  proc_->BeginTransaction();
  proc_->Commit();  // the table is there for the other connection
  EXPECT_EQ(peer_->Value("rows qnPeerRows 10"), 0) << "committed one by one";
  // Taken before "begin", so this lock is not part of the transaction that dies with the peer. It
  // has to be reaped as the lock of a dead session.
  ASSERT_GT(peer_->Value("lock 30 X"), 0);
  EXPECT_EQ(Lock(30, kLockX), 0u);
  EXPECT_EQ(peer_->Value("begin"), 0);
  // These 5000 rows stay inside the open transaction, unlike the 10 above, so the final count has
  // to be 10 and not 5010.
  EXPECT_EQ(peer_->Value("rows qnPeerRows 5000"), 0);
  peer_->Kill();
  // Within 5 s the dead session's lock is reaped and A's lock granted.
  const auto start = std::chrono::steady_clock::now();
  DWORD granted = 0;
  // Reaping need not be finished at the first attempt, so A asks again every 100 ms, about 50
  // times at most, and stops at the first grant.
  while (granted == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    granted = Lock(30, kLockX);
    if (granted == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(granted, 0u);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " +
                   std::to_string(peerSession_)),
            0);
  // The dead session's row is kept and marked as ended, not deleted.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionId = " +
                   std::to_string(peerSession_) + " AND SessionEnd IS NOT NULL"),
            1);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPeerRows"), 10)
      << "what B committed, none of the rest";
}

// Send does not wait for an answer, so B's 200 cycles overlap with A's. B's reply is collected
// only at the end.
TEST_P(TwoProcessTest, TwoHundredCyclesEachOnOneObjectGrantExclusively) {
  // B cycles while A does; each of A's grants must be the only lock.
  peer_->Send("cycles 40 200");
  const int logged = CMessage::EventCount();
  int shared = 0, failed = 0;
  for (int i = 0; i < 200; ++i) {
    DWORD id = 0;
    // Retries without a pause to keep the contention high. The bound turns a lock that is never
    // granted into a counted failure instead of a hang.
    for (int tries = 0; id == 0 && tries < 100000; ++tries) id = Lock(40, kLockX);
    if (id == 0) {
      ++failed;
      continue;
    }
    // Counted while A still holds its lock: 2 would mean B was granted one as well, and the -999
    // of a failed query counts against the test too.
    if (Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE ObjectId = 40") != 1) ++shared;
    if (!repo_->GetLockManager().Unlock(id)) ++failed;
  }
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(shared, 0) << "a grant that was not exclusive";
  // Refusals are expected by the thousand, but none of them may log an event.
  EXPECT_EQ(CMessage::EventCount(), logged) << "no server error (busy or other)";
  EXPECT_EQ(peer_->Reply(), "cycles 0");
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoProcessTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
