// Two sessions on one repository, each on a connection of its own, through
// the server side's procedures on both backends: which locks share and
// which are refused, releases, the listing, and a session whose connection
// ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// Fixture that gives each test a fresh database, two open connections and one repository object
// shared by both sessions. Requests go through the static CQNObject::m_CurrentServer, so acting as
// a session means pointing that at its connection and putting its id into repo_.
class SessionLocksTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that cannot supply a database skips the test instead of failing it. The skip
    // returns from SetUp, the test body does not run, but TearDown still does, so it must cope
    // with a null repo_, a_ and b_.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    for (const char* name :
         {"QuillonSchema.SQL", "QuillonStoredProc.SQL", "QuillonStoredProc1.SQL"})
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    a_ = Connect();
    b_ = Connect();
    ASSERT_NE(a_, nullptr);
    ASSERT_NE(b_, nullptr);
    // The batch calls run on the current server. The scripts are run once, over A's connection,
    // the schema before the procedures; B sees the result because both connections open the same
    // database.
    CQNObject::m_CurrentServer = a_.get();
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc1"), 0);
    ASSERT_TRUE(MakeLoginAUser());
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    // The lock manager's listing gets its text from here. ORDER BY LockGroup fixes the row order,
    // which the first test relies on when it checks the first and last entries by index.
    repo_->UseQuery(
        "Object Get All Locks",
        "SELECT ObjectId AS \"Locked Object Id\", SessionId AS \"Session Id\", "
        "LockGroup AS \"Lock Group\", LockType AS \"Lock Type\", IsolationLevel AS "
        "\"Isolation Level\" FROM qnLock WHERE ObjectId = %ObjectId ORDER BY LockGroup");
    CQNObject::SetCurrentRepository(repo_);
    sessionA_ = OpenSession(a_.get());
    sessionB_ = OpenSession(b_.get());
    ASSERT_GT(sessionA_, 0u);
    // Sessions are opened A first, then B, and the ids must rise. As A's id is above zero, this
    // also proves that B's open did not return the failure value 0.
    ASSERT_GT(sessionB_, sessionA_);
  }
  // The static pointers are cleared before the connections they may refer to are closed and
  // destroyed. The base class goes last, mirroring SetUp, where it goes first.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    if (repo_ != nullptr) {
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    // Either pointer may be null here: after a skipped SetUp, or because a test has already closed
    // and reset b_.
    for (auto* p : {&a_, &b_}) {
      if (*p != nullptr) (*p)->Close();
      p->reset();
    }
    folder_.reset();
    RepoCoreTest::TearDown();
  }
  // Returns null as soon as one step fails; the later steps are then not tried. The name to open
  // differs by backend: "main" for SQLite, "public" for PostgreSQL.
  std::unique_ptr<CQNServerProc> Connect() {
    auto proc =
        std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    if (proc->Init(&ServerMessageHandler, &ServerErrorHandler) != kTvrOk ||
        proc->Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()) !=
            kTvrOk ||
        proc->OpenDatabase(GetParam() == Backend::kSQLite ? "main" : "public") != kTvrOk)
      return nullptr;
    return proc;
  }
  // The session id comes back through the second parameter; 7 is the length of "Quillon". Returns
  // 0 if the call fails. It leaves m_CurrentServer on proc, so after SetUp the current server is
  // B's until a test switches.
  DWORD OpenSession(CQNServerProc* proc) {
    CQNObject::m_CurrentServer = proc;
    char application[] = "Quillon";
    LONG session = 0;
    if (CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2,
                              static_cast<void*>(application), 7, 0x8001,
                              static_cast<void*>(&session), 4) != 0)
      return 0;
    return static_cast<DWORD>(session);
  }
  // Acts as session A or B: its connection and its session id.
  void As(char who) {
    // Both halves must change together, otherwise a request would travel over one connection while
    // naming the other session.
    CQNObject::m_CurrentServer = who == 'A' ? a_.get() : b_.get();
    repo_->SetSessionId(who == 'A' ? sessionA_ : sessionB_);
  }
  // Returns the id of the granted lock, or 0 when the lock was refused.
  DWORD Lock(char who, DWORD object, LockType_e type) {
    As(who);
    return repo_->GetLockManager().Lock(object, type, kIsolationC).lockId;
  }
  // Releases a single lock by its id, unlike UnlockObject, which the tests use to release what the
  // session holds on an object.
  bool Unlock(char who, DWORD lockId) {
    As(who);
    return repo_->GetLockManager().Unlock(lockId);
  }
  // Runs on A's connection and leaves it current, but does not touch the session id in repo_, so a
  // test calls As again before acting as B. A failed query, no rows or a null give -999, which
  // cannot be mistaken for a count.
  LONG Number(const std::string& sql) {
    CQNObject::m_CurrentServer = a_.get();
    HRTM table = 0;
    LONG value = -999;
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), "n", &table, 1, nullptr, nullptr, nullptr,
                                          0) == 0 &&
        table != 0 && rtm_get_nrows(table) > 0 && !rtm_is_null(0, rtm_nth_row(table, 0)))
      value = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
    if (table != 0) rtm_delete(table);
    return value;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> a_, b_;
  // Released through Drop in TearDown, not by a smart pointer.
  TestRepository* repo_ = nullptr;
  DWORD sessionA_ = 0, sessionB_ = 0;
};

TEST_P(SessionLocksTest, AnExclusiveLockRefusesEveryOtherAndASharedOneSharesWithOneUpdate) {
  const DWORD x = Lock('A', 5, kLockX);
  ASSERT_NE(x, 0u);
  for (LockType_e t : {kLockE, kLockS, kLockU, kLockX}) EXPECT_EQ(Lock('B', 5, t), 0u) << t;
  EXPECT_NE(Lock('A', 5, kLockS), 0u) << "a session never conflicts with itself";
  ASSERT_TRUE(Unlock('A', x));
  As('A');
  // The shared lock A took on top of its exclusive one is still held after Unlock, and would
  // refuse B's exclusive request below.
  ASSERT_TRUE(repo_->GetLockManager().UnlockObject(5));
  EXPECT_NE(Lock('B', 5, kLockX), 0u) << "after A's release";
  As('B');
  ASSERT_TRUE(repo_->GetLockManager().UnlockObject(5));

  // Shared: other shared and existence locks and one update lock.
  ASSERT_NE(Lock('A', 6, kLockS), 0u);
  EXPECT_NE(Lock('B', 6, kLockS), 0u);
  EXPECT_NE(Lock('B', 6, kLockE), 0u);
  EXPECT_NE(Lock('B', 6, kLockU), 0u);
  EXPECT_EQ(Lock('A', 6, kLockU), 0u) << "a second update lock";
  // B's shared, existence and update locks on object 6 stand in the way; A's own shared lock does
  // not.
  EXPECT_EQ(Lock('A', 6, kLockX), 0u);

  // The listing: every session's locks with their five columns.
  As('A');
  const std::vector<QNLockInfo> locks = repo_->GetLockManager().GetLocks(6);
  // A's shared lock plus B's shared, existence and update locks. The two refused requests left no
  // entry.
  ASSERT_EQ(locks.size(), 4u);
  EXPECT_EQ(locks[0].sessionId, sessionA_);
  EXPECT_EQ(locks[0].lockType, kLockS);
  EXPECT_EQ(locks[0].isolationLevel, kIsolationC);
  EXPECT_EQ(locks[0].objectId, 6u);
  EXPECT_EQ(locks[3].sessionId, sessionB_);
  EXPECT_EQ(locks[3].lockType, kLockU);
  // A's release of its own locks leaves B's.
  ASSERT_TRUE(repo_->GetLockManager().UnlockObject(6));
  EXPECT_EQ(repo_->GetLockManager().GetLocks(6).size(), 3u);
}

TEST_P(SessionLocksTest, ASessionWhoseConnectionEndedLosesItsLocks) {
  ASSERT_NE(Lock('B', 9, kLockX), 0u);
  EXPECT_EQ(Lock('A', 9, kLockS), 0u);
  // Ends the connection without releasing the lock or closing the session first.
  b_->Close();
  b_.reset();
  EXPECT_NE(Lock('A', 9, kLockS), 0u) << "the dead session's lock is reaped";
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " +
                   std::to_string(sessionB_)),
            0);
  // The session row is kept and marked as ended; only its locks are deleted.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NOT NULL "
                   "AND SessionId = " +
                   std::to_string(sessionB_)),
            1);
}

TEST_P(SessionLocksTest, ClosingTheRepositoryEndsItsSessionAndLocks) {
  ASSERT_NE(Lock('A', 11, kLockX), 0u);
  ASSERT_NE(Lock('B', 12, kLockX), 0u);
  As('A');
  repo_->SetSessionId(sessionA_);
  EXPECT_EQ(repo_->Close(0), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " +
                   std::to_string(sessionA_)),
            0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " +
                   std::to_string(sessionB_)),
            1)
      << "B stays";
  // The one session still open is B's.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NULL"), 1);
}

// Objects of class 9 as the tests' client layer makes them.
class InfoFactory : public CQNClassFactory {
 public:
  using CQNClassFactory::CreateObject;
  // Builds the object from the name and id that the factory context carries, so the test can check
  // what the server reported.
  CQNObject* CreateObject(SHORT classId, CQNObject* context, CQNFactoryContext* fc) override {
    return new TestObject(static_cast<unsigned short>(classId), fc->m_strName.c_str(), context,
                          fc->m_nId);
  }
};

TEST_P(SessionLocksTest, AnObjectIsAllocatedAsTheServerDescribesIt) {
  InfoFactory factory;
  CQNObject::SetCurrentClassFactory(&factory);
  As('A');
  ASSERT_EQ(Number("SELECT 0"), 0);
  CQNObject::m_CurrentServer = a_.get();
  ASSERT_EQ(a_->ExecuteCommand("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version, "
                               "OriginId) VALUES (61, 9, 'Sixty-one', 1, "
                               "'0102030405060708090a0b0c0d0e0f101112131400')",
                               0, 0),
            0);
  a_->FlushResults();
  CQNObject* made = nullptr;
  ASSERT_EQ(repo_->Allocate(DWORD{61}, nullptr, made, nullptr), 0);
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetName(), "Sixty-one");
  EXPECT_EQ(made->GetClass(), 9);
  EXPECT_EQ(made->GetId(), 61u);
  EXPECT_EQ(made->GetOriginIdPtr()[0], 1);
  // The origin id is stored as hex pairs: the twentieth pair, index 19, is 14, which is 20 in
  // decimal.
  EXPECT_EQ(made->GetOriginIdPtr()[19], 20);
  made->Drop();
  // Starts as a non-null pointer, so that the check below shows a failed Allocate leaves the
  // caller's variable alone. No row 62 exists.
  CQNObject* untouched = repo_;
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Allocate(DWORD{62}, nullptr, untouched, nullptr), 15);
  EXPECT_EQ(untouched, repo_);
  EXPECT_EQ(LastBoxText(), "Error locating object 62");
  // The factory is a local of this test, so the static pointer must not outlive it.
  CQNObject::SetCurrentClassFactory(nullptr);
}

TEST_P(SessionLocksTest, AllSessionsOfAUserForTheApplicationEndWithTheirLocks) {
  ASSERT_NE(Lock('A', 70, kLockS), 0u);
  ASSERT_NE(Lock('B', 71, kLockX), 0u);
  CQNObject::m_CurrentServer = a_.get();
  // Without a WHERE clause this gives both sessions user 5, so the single call made as A has to
  // end B's session too.
  ASSERT_EQ(a_->ExecuteCommand("UPDATE qnSession SET UserId = 5", 0, 0), 0);
  a_->FlushResults();
  As('A');
  EXPECT_EQ(repo_->EndAllSessions(5), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock"), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NULL"), 0);
  // The server no longer knows the session as open.
  repo_->SetSessionId(sessionA_);
  // The id now names a session whose row has its end set. The repository still counts as open, but
  // both bits of the mask 0x18 must stay clear.
  repo_->MarkOpen(0);
  EXPECT_EQ(repo_->IsOpen(), 1) << "the row is still there";
  EXPECT_EQ(repo_->GetStateFlags() & 0x18, 0) << "but ended: no alive time, no user open";
  repo_->MarkClosed();
}

// Runs every test once per backend, with the backend's name as the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, SessionLocksTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
