// Object locks: the requests and releases the lock manager sends through
// the stored-procedure gate, the QNLock that holds one, and the listing of
// an object's locks through the named query on both backends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// One call through the gate: the procedure, its input values (numbers, or
// the text of a text input) and the kinds of its parameters.
struct GateCall {
  std::string procedure;
  std::vector<std::string> inputs;
  // Covers inputs and outputs alike, in parameter order, so a test can also check how many outputs
  // were passed and where.
  std::vector<int> kinds;
};

// Stands in for the server: the fixture is itself the operation host and overrides only the gate,
// so the inherited operations still build their parameter lists, and call records and answers
// them. Tests steer the answers with grant and answer and read what was sent from calls.
class LockTest : public RepoCoreTest, public pm::repocore::BuiltServerOperations {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_ = new TestRepository();
    // Session 41 is what the lock requests are expected to send, and what UnlockObject compares
    // with in the listing tests.
    repo_->SetSessionId(41);
    CQNObject::SetCurrentRepository(repo_);
    pm::repocore::SetServerOperationHost(this);
  }
  // The server's answers to the gate.
  TVRRC call(const char* procedure, int*,
             std::vector<pm::repocore::ServerCallParam>& params) override {
    GateCall seen{procedure, {}, {}};
    std::vector<pm::repocore::ServerCallParam*> outputs;
    for (auto& p : params) {
      seen.kinds.push_back(p.kind);
      if ((p.kind & pm::repocore::kParamOutput) != 0) {
        outputs.push_back(&p);
      } else if (p.kind == 2) {
        // The text is taken by its stated length, without relying on a terminator.
        seen.inputs.emplace_back(static_cast<const char*>(p.address),
                                 static_cast<std::size_t>(p.length));
      } else {
        std::int32_t v = 0;
        std::memcpy(&v, p.address, 4);
        seen.inputs.push_back(std::to_string(v));
      }
    }
    calls.push_back(seen);
    // The outputs: status, then (for a lock) the lock id and the object.
    const std::int16_t status = static_cast<std::int16_t>(grant ? 1 : 0);
    // The status is written as two bytes, whereas the ids below are four.
    if (!outputs.empty()) std::memcpy(outputs[0]->address, &status, 2);
    // Three outputs mark a lock request; an unlock has the status alone. The object id echoed back
    // is the second input, after the session. An id is used up even when grant is false, so later
    // ids depend on every lock request made before.
    if (outputs.size() == 3) {
      const std::int32_t lockId = nextLockId++;
      std::int32_t object = 0;
      std::memcpy(&object, params[1].address, 4);
      std::memcpy(outputs[1]->address, &lockId, 4);
      std::memcpy(outputs[2]->address, &object, 4);
    }
    // Independent of the status: a call can fail although the status written says granted.
    return answer;
  }
  // Withdraws the current repository before dropping it, so that the static does not outlive what
  // it points to.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    repo_->Drop();
    RepoCoreTest::TearDown();
  }
  QNLockManager& Manager() { return repo_->GetLockManager(); }

  TestRepository* repo_ = nullptr;
  std::vector<GateCall> calls;
  // The status the server writes; false is a refusal by a call that itself succeeded.
  bool grant = true;
  // The return code of the call itself; 0 is success, and the tests use 69 for a failure.
  TVRRC answer = 0;
  // The first lock of each test gets 500, the next 501.
  std::int32_t nextLockId = 500;
};

TEST_F(LockTest, ArgumentsOutOfRangeMakeNoCallAndAnswerZeros) {
  struct Case {
    DWORD object;
    int type;
    int level;
  };
  // Object 0, then the values just outside each range: types run from 1 to 4 and levels from 1 to
  // 2, so 0 and 5, and 0 and 3, are refused.
  for (const Case& c : std::vector<Case>{{0, 1, 1}, {7, 0, 1}, {7, 5, 1}, {7, 1, 0}, {7, 1, 3}}) {
    const QNLockInfo info = Manager().Lock(c.object, static_cast<LockType_e>(c.type),
                                           static_cast<IsolationLevel_e>(c.level));
    EXPECT_EQ(info.objectId, 0u);
    EXPECT_EQ(info.lockId, 0u);
    EXPECT_EQ(info.sessionId, 0u);
    EXPECT_EQ(info.lockType, kLockNone);
    EXPECT_EQ(info.isolationLevel, kIsolationNone);
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Manager().Unlock(0));
  EXPECT_TRUE(calls.empty()) << "lock id 0 is released without a call";
}

TEST_F(LockTest, TypesAndLevelsGoAsTheirCodesAndAGrantGivesTheLock) {
  struct Case {
    LockType_e type;
    IsolationLevel_e level;
    const char* typeCode;
    const char* levelCode;
  };
  for (const Case& c : std::vector<Case>{{kLockE, kIsolationL, "E", "L"},
                                         {kLockS, kIsolationC, "S", "C"},
                                         {kLockU, kIsolationL, "U", "L"},
                                         {kLockX, kIsolationC, "X", "C"}}) {
    calls.clear();
    const QNLockInfo info = Manager().Lock(77, c.type, c.level);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].procedure, "qn_Object_Lock");
    // Session, object, type and level, in this order. The two ids go as numbers and the two codes
    // as text of one character.
    EXPECT_EQ(calls[0].inputs, (std::vector<std::string>{"41", "77", c.typeCode, c.levelCode}));
    // Two numbers, two texts and three outputs; 0x8001 is a number with the output flag set.
    EXPECT_EQ(calls[0].kinds, (std::vector<int>{1, 1, 2, 2, 0x8001, 0x8001, 0x8001}));
    EXPECT_EQ(info.objectId, 77u);
    // The gate has already moved nextLockId on, so the id it handed out is one less.
    EXPECT_EQ(info.lockId, static_cast<DWORD>(nextLockId - 1));
    EXPECT_EQ(info.sessionId, 41u);
    EXPECT_EQ(info.lockType, c.type);
    EXPECT_EQ(info.isolationLevel, c.level);
    EXPECT_EQ(Manager().GetLastLock().lockId, info.lockId);
  }
  // A refusal and a failed call both answer zeros.
  grant = false;
  EXPECT_EQ(Manager().Lock(77, kLockX, kIsolationL).lockId, 0u);
  // A refused request also clears the last lock; the one granted in the loop is not left standing.
  EXPECT_EQ(Manager().GetLastLock().objectId, 0u);
  grant = true;
  // The status still says granted here, so the zeros come from the return code alone. Unlock is
  // checked the same way below, once with a refusal and once with a failed call.
  answer = 69;
  EXPECT_EQ(Manager().Lock(77, kLockX, kIsolationL).lockId, 0u);
  answer = 0;

  calls.clear();
  EXPECT_TRUE(Manager().Unlock(500));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].procedure, "qn_Object_Unlock");
  EXPECT_EQ(calls[0].inputs, std::vector<std::string>{"500"});
  EXPECT_EQ(calls[0].kinds, (std::vector<int>{1, 0x8001}));
  grant = false;
  EXPECT_FALSE(Manager().Unlock(500));
  grant = true;
  answer = 69;
  EXPECT_FALSE(Manager().Unlock(500));
}

TEST_F(LockTest, AQNLockReleasesWhatItHoldsBeforeLockingAnew) {
  {
    // The constructor asks for the lock at once, through the current repository, and gets id 500.
    QNLock lock(12, kLockU, kIsolationC);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(lock.GetLockId(), 500u);
    EXPECT_EQ(lock.GetLockType(), kLockU);
    EXPECT_EQ(lock.GetIsolationLevel(), kIsolationC);
    calls.clear();
    // Two calls are expected, the release of 500 before the request for 13, which then gets id
    // 501.
    EXPECT_TRUE(lock.Lock(13, kLockX, kIsolationL));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].procedure, "qn_Object_Unlock");
    EXPECT_EQ(calls[0].inputs[0], "500");
    EXPECT_EQ(calls[1].procedure, "qn_Object_Lock");
    EXPECT_EQ(lock.GetLockId(), 501u);
    EXPECT_EQ(lock.GetObjectId(), 13u);

    // A release that fails keeps the lock and asks for nothing new.
    calls.clear();
    // Makes the release fail. The new request for object 14 must then not be sent, and the object
    // still reports lock 501 on object 13.
    grant = false;
    EXPECT_FALSE(lock.Lock(14, kLockS, kIsolationL));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].procedure, "qn_Object_Unlock");
    EXPECT_EQ(lock.GetLockId(), 501u);
    EXPECT_EQ(lock.GetObjectId(), 13u);
    grant = true;
    // Emptied just before the scope ends, so that the single call counted afterwards is the
    // destructor's.
    calls.clear();
  }
  ASSERT_EQ(calls.size(), 1u) << "the destructor releases";
  EXPECT_EQ(calls[0].procedure, "qn_Object_Unlock");
  EXPECT_EQ(calls[0].inputs[0], "501");

  // Refused: not held, and the destructor has nothing to release.
  calls.clear();
  grant = false;
  {
    QNLock refused(15, kLockX, kIsolationL);
    EXPECT_FALSE(refused.IsLocked());
  }
  // The one call is the refused request itself; a release by the destructor would make it two.
  EXPECT_EQ(calls.size(), 1u);
  QNLock idle;
  EXPECT_FALSE(idle.IsLocked());
  // With no current repository there is no lock manager to ask, so Lock answers false and the
  // count of calls stays at 1.
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_FALSE(idle.Lock(16, kLockX, kIsolationL)) << "no current repository";
  EXPECT_EQ(calls.size(), 1u);
}

// Reads a table made by hand, so neither a repository nor a connection is needed.
TEST(LockRows, TypesAndLevelsReadBackByTheirFirstCharacter) {
  const HRTM table = rtm_create("Locks", 0, 5);
  rtm_col_add(table, RTM_COL_LONG, "Locked Object Id");
  rtm_col_add(table, RTM_COL_LONG, "Session Id");
  rtm_col_add(table, RTM_COL_LONG, "Lock Group");
  rtm_col_add(table, RTM_COL_STRING, "Lock Type");
  rtm_col_add(table, RTM_COL_STRING, "Isolation Level");
  struct Row {
    const char* type;  // null: a null value
    const char* level;
    LockType_e expectedType;
    IsolationLevel_e expectedLevel;
  };
  // Type and level are read independently: an unknown or empty code gives none for that field and
  // leaves the other intact. "Xtra" and "Lx" read as X and L, since what follows the first
  // character is ignored.
  const std::vector<Row> rows{{"E", "L", kLockE, kIsolationL},
                              {"S", "C", kLockS, kIsolationC},
                              {"U", "", kLockU, kIsolationNone},
                              {"X", "Q", kLockX, kIsolationNone},
                              {"", "C", kLockNone, kIsolationC},
                              {"Q", "L", kLockNone, kIsolationL},
                              {nullptr, nullptr, kLockNone, kIsolationNone},
                              {"Xtra", "Lx", kLockX, kIsolationL}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const HRTMROW row = rtm_row_add(table);
    rtm_row_set(table, row, 0, RtmValue::Number(static_cast<LONG>(100 + i)));
    rtm_row_set(table, row, 1, RtmValue::Number(static_cast<LONG>(i)));
    rtm_row_set(table, row, 2, RtmValue::Number(static_cast<LONG>(900 + i)));
    // A null type or level is left unwritten.
    if (rows[i].type != nullptr) rtm_row_set(table, row, 3, RtmValue::Text(rows[i].type));
    if (rows[i].level != nullptr) rtm_row_set(table, row, 4, RtmValue::Text(rows[i].level));
  }
  const std::vector<QNLockInfo> locks = QNLockManager::ReadLockRows(table);
  ASSERT_EQ(locks.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The three numbers are kept in separate ranges, 100, 0 and 900 upwards, so that columns read
    // in the wrong places would show. The lock id comes from "Lock Group".
    EXPECT_EQ(locks[i].objectId, 100 + i);
    EXPECT_EQ(locks[i].sessionId, i);
    EXPECT_EQ(locks[i].lockId, 900 + i);
    EXPECT_EQ(locks[i].lockType, rows[i].expectedType) << i;
    EXPECT_EQ(locks[i].isolationLevel, rows[i].expectedLevel) << i;
  }
  rtm_delete(table);
  EXPECT_TRUE(QNLockManager::ReadLockRows(0).empty());
}

// The listing runs the named query on a real connection.
class LockListingTest : public LockTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    LockTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that cannot supply a database skips its tests. proc_ is then still null, which
    // TearDown checks for.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    // The listings run on the main connection here.
    repo_->SetNoQueryConnection(true);
    ASSERT_TRUE(
        Run("CREATE TABLE qnLock (ObjectId INTEGER, SessionId INTEGER, "
            "LockGroup INTEGER, LockType CHAR(1), IsolationLevel CHAR(1))"));
    // Object 7 has four locks, two of them held by session 41, and object 8 has one. The third
    // number is the lock group, which comes back as the lock id. The last row has an unknown type
    // and a null level on purpose.
    for (const char* row : {"(7, 41, 1, 'S', 'C')", "(7, 42, 2, 'S', 'L')", "(7, 41, 3, 'U', 'C')",
                            "(8, 41, 4, 'X', 'L')", "(7, 43, 5, 'Q', NULL)"})
      ASSERT_TRUE(Run(std::string("INSERT INTO qnLock VALUES ") + row));
    // %ObjectId is replaced by the object asked for. The order by lock group makes the positions
    // checked in the tests reliable, and also the order in which UnlockObject releases.
    repo_->UseQuery("Object Get All Locks",
                    "SELECT ObjectId AS \"Locked Object Id\", SessionId AS \"Session Id\", "
                    "LockGroup AS \"Lock Group\", LockType AS \"Lock Type\", "
                    "IsolationLevel AS \"Isolation Level\" FROM qnLock "
                    "WHERE ObjectId = %ObjectId ORDER BY LockGroup");
  }
  // Clears both connection statics before closing the connection, then lets the base drop the
  // repository.
  void TearDown() override {
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    LockTest::TearDown();
  }
  // Runs one statement and clears its results even when it failed, so the connection is ready for
  // the next.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
};

TEST_P(LockListingTest, GetLocksListsEverySessionsLocksAndUnlockObjectOnlyOurs) {
  // The result is a reference, so all checks on it come before GetLocks is called again.
  const std::vector<QNLockInfo>& locks = Manager().GetLocks(7);
  ASSERT_EQ(locks.size(), 4u);
  EXPECT_EQ(locks[0].objectId, 7u);
  EXPECT_EQ(locks[0].sessionId, 41u);
  EXPECT_EQ(locks[0].lockId, 1u);
  EXPECT_EQ(locks[0].lockType, kLockS);
  EXPECT_EQ(locks[0].isolationLevel, kIsolationC);
  EXPECT_EQ(locks[1].sessionId, 42u);
  EXPECT_EQ(locks[1].isolationLevel, kIsolationL);
  EXPECT_EQ(locks[2].lockType, kLockU);
  EXPECT_EQ(locks[3].lockType, kLockNone) << "an unknown code";
  EXPECT_EQ(locks[3].isolationLevel, kIsolationNone) << "a null code";
  EXPECT_TRUE(Manager().GetLocks(9).empty());
  EXPECT_EQ(CQNObject::m_QueryServer, nullptr) << "the selection is dropped";

  calls.clear();
  // Locks 1 and 3 belong to session 41; 2 and 5 are other sessions' and must not be released.
  EXPECT_TRUE(Manager().UnlockObject(7));
  ASSERT_EQ(calls.size(), 2u) << "session 41's two locks only";
  EXPECT_EQ(calls[0].inputs[0], "1");
  EXPECT_EQ(calls[1].inputs[0], "3");
  calls.clear();
  grant = false;
  EXPECT_FALSE(Manager().UnlockObject(7));
  // The refused release of lock 1 ends it, so lock 3 is not tried.
  EXPECT_EQ(calls.size(), 1u) << "the first failure stops the walk";
  grant = true;

  // A listing that fails gives an empty list.
  ASSERT_TRUE(Run("DROP TABLE qnLock"));
  EXPECT_TRUE(Manager().GetLocks(7).empty());
  calls.clear();
  EXPECT_TRUE(Manager().UnlockObject(7)) << "nothing to release";
  EXPECT_TRUE(calls.empty());
}

TEST_P(LockListingTest, LockedByNamesTheUpdateLocksSessionAndItsUser) {
  ASSERT_TRUE(Run("CREATE TABLE qnSession (SessionId INTEGER, UserName VARCHAR(60))"));
  ASSERT_TRUE(
      Run("INSERT INTO qnSession VALUES (41, 'a user name of more than thirty characters')"));
  ASSERT_TRUE(Run("INSERT INTO qnSession VALUES (42, 'Bob')"));
  ASSERT_TRUE(Run("INSERT INTO qnSession VALUES (42, 'Bob again')"));
  ASSERT_TRUE(Run("INSERT INTO qnSession VALUES (43, NULL)"));
  ASSERT_TRUE(Run("INSERT INTO qnLock VALUES (9, 43, 6, 'U', 'C')"));
  ASSERT_TRUE(Run("INSERT INTO qnLock VALUES (10, 42, 7, 'U', 'C')"));
  repo_->UseQuery("Retrieve Session Information",
                  "SELECT SessionId AS \"Id\", UserName AS \"UserName\" FROM qnSession "
                  "WHERE SessionId = %SessionId");
  // Filled beforehand, so that an empty name later shows that LockedBy cleared it.
  char name[64] = "old";
  // Object 7 has S locks of sessions 41 and 42 ahead of the U lock of 41. The name is cut to 30
  // characters, so a caller's buffer needs 31 with the terminator.
  EXPECT_EQ(repo_->LockedBy(7, name), 41u) << "the first U lock, not the S before it";
  EXPECT_STREQ(name, "a user name of more than thirt");
  EXPECT_EQ(std::strlen(name), 30u);
  // The name is optional; the session alone is answered.
  EXPECT_EQ(repo_->LockedBy(7, nullptr), 41u);
  std::strcpy(name, "old");
  EXPECT_EQ(repo_->LockedBy(8, name), 0u) << "only an X lock";
  EXPECT_STREQ(name, "");
  EXPECT_EQ(repo_->LockedBy(9, name), 43u);
  EXPECT_STREQ(name, "") << "a null user name";
  // Session 42 has two rows in qnSession. The locker is still reported, and only the name is left
  // empty.
  EXPECT_EQ(repo_->LockedBy(10, name), 42u);
  EXPECT_STREQ(name, "") << "two rows: not known";
  // The object's own question goes to the current repository.
  auto* object = new CQNBaseObject(5, "o", nullptr, 7);
  EXPECT_EQ(object->LockedBy(name), 41u);
  object->Drop();
  // The full name comes back here, so the cut to 30 characters belongs to LockedBy.
  EXPECT_EQ(repo_->GetSessionUserName(41), "a user name of more than thirty characters");
  EXPECT_EQ(repo_->GetSessionUserName(44), "");
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(repo_->GetSessionUserName(41), "") << "no current repository";
  CQNObject::SetCurrentRepository(repo_);
}

// Each listing test runs once per backend, with the backend's name as suffix.
INSTANTIATE_TEST_SUITE_P(Backends, LockListingTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
