// A repository opened and closed on a real connection: the master row, the
// session, the status, the user held under a shared lock, the user's object
// and the permissions. The first suite's stored procedures answer through a
// recording gate; the second runs the server side's own procedures, with a
// second session on a connection of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// The fixture is its own procedure host: SetUp passes this to SetServerOperationHost, so stored
// procedure calls arrive in call(), while plain SQL text still runs on the real connection in
// proc_. The answers in call() and the rows given to UseQuery describe one user and have to agree.
class OpenTest : public RepoCoreTest,
                 public ::testing::WithParamInterface<Backend>,
                 public pm::repocore::BuiltServerOperations {
 protected:
  // GTEST_SKIP leaves SetUp at once when the backend cannot give a database, and gtest still runs
  // TearDown afterwards. That is why proc_ and repo_ may be null there.
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    // The current server is a raw pointer into proc_, so it has to be cleared before proc_ is
    // reset.
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    // This is a process-wide static, set by hand because no class table is loaded here; TearDown
    // ends with ResetStatics for the same reason.
    CQNRepository::m_nUserClass = 3;
    ASSERT_TRUE(
        Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName "
            "VARCHAR(128), Version INTEGER, Generation INTEGER, ClientBuild INTEGER)"));
    // Open depends on this row: with it deleted, as in the last test of this suite, Open answers 8
    // and no session is registered.
    ASSERT_TRUE(Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"));
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    // One user, ann, with UserId 7 and ServerUserId 70. The qn_Repository_Status answer in call()
    // repeats the same numbers and names, and the tests expect the logged-in user to have id 7.
    repo_->UseQuery("Repository Get Users",
                    "SELECT 'ann' AS \"ObjectName\", 7 AS \"UserId\", 70 AS \"ServerUserId\", "
                    "'ann' AS \"ServerName\"");
    repo_->UseQuery("Object Has Permissions", "SELECT 0 AS \"Count\"");
    // The condition is never true, so the result has its ActionId column but no rows: there are no
    // default permissions to apply.
    repo_->UseQuery("Repository Get Default Permissions", "SELECT 1 AS \"ActionId\" WHERE 1 = 0");
    // From here on call() answers the procedures, so whatever it reads, such as lockGranted, must
    // be valid before a test calls Open.
    pm::repocore::SetServerOperationHost(this);
  }
  // The server's answers to the gate.
  TVRRC call(const char* procedure, int*, std::vector<pm::repocore::ServerCallParam>& p) override {
    // Parameters are indexed from zero, inputs and outputs together. A procedure not named below
    // is still recorded and answers 0 with its outputs untouched, which counts as success.
    const std::string name = procedure;
    calls.push_back(name);
    // Copies exactly two bytes into the caller's output buffer, and does nothing when the call
    // brought fewer parameters than the index needs.
    auto put16 = [&p](std::size_t i, std::int16_t v) {
      if (i < p.size()) std::memcpy(p[i].address, &v, 2);
    };
    auto put32 = [&p](std::size_t i, std::int32_t v) {
      if (i < p.size()) std::memcpy(p[i].address, &v, 4);
    };
    // The session id handed out; the open test expects GetSessionId to answer 31.
    if (name == "qn_Repository_Open") put32(1, 31);
    if (name == "qn_Session_GetStatus") put16(1, 1);
    if (name == "qn_Repository_Status") {
      // The status answer fills four outputs in order: 7, 70, and the name twice. The two names
      // are copied through p directly, without the index check of the helpers, so the call has to
      // bring at least four parameters and room for four bytes in each name.
      put32(0, 7);
      put32(1, 70);
      std::strcpy(static_cast<char*>(p[2].address), "ann");
      std::strcpy(static_cast<char*>(p[3].address), "ann");
    }
    if (name == "qn_Object_Lock") {
      // Output 4 carries the verdict, 1 or 0, and outputs 5 and 6 are filled either way. For a
      // lock on object 7 the answer is 900 in output 5 and 7 in output 6, copied back from input
      // 1.
      put16(4, lockGranted ? 1 : 0);
      put32(5, 900);
      std::int32_t object = 0;
      std::memcpy(&object, p[1].address, 4);
      put32(6, object);
    }
    if (name == "qn_Object_Unlock") put16(1, 1);
    return 0;
  }
  // The repository goes first, while its connection is still the current server, since Close makes
  // server calls. Only then is the current server cleared and the connection closed and destroyed,
  // so the raw pointer never outlives proc_.
  void TearDown() override {
    if (repo_ != nullptr) {
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  // Flushes the results after each statement, successful or not, so that none are left pending on
  // the connection for the next one. Answers true only for kTvrOk.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  // The schema in which the unqualified CREATE TABLE of SetUp puts qnMaster: main is SQLite's
  // primary database, public is PostgreSQL's default schema.
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  // Registered by address in SetUp, so the factory has to live as long as the repository uses it.
  CQNClassFactory factory_;
  // Released with Drop in TearDown, never with delete; stays null when SetUp is skipped.
  TestRepository* repo_ = nullptr;
  // Procedure names in the order they were called. A test clears the list to look at one phase
  // alone.
  std::vector<std::string> calls;
  // Read at each qn_Object_Lock call, so a test can set it false after SetUp and before Open.
  bool lockGranted = true;
};

TEST_P(OpenTest, OpenRegistersTheSessionAndOpensTheUserUnderASharedLock) {
  ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
  EXPECT_EQ(repo_->GetSessionId(), 31u);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), repo_);
  ASSERT_NE(repo_->GetLoggedInUser(), nullptr);
  EXPECT_STREQ(repo_->GetLoggedInUser()->GetName(), "ann");
  EXPECT_EQ(repo_->GetLoggedInUser()->GetId(), 7u);
  EXPECT_NE(repo_->GetStateFlags() & 0x10, 0) << "the user is open";
  // The queries report a permission count of 0 and no default actions, and the loaded permissions
  // are still expected to be non-zero.
  EXPECT_NE(repo_->GetPermissions(), 0u) << "the permissions are loaded";
  // The session first, the user's lock only while the user is read.
  auto at = [this](const char* name) {
    // Answers the position of the first call of that name, or -1 when it was never made.
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == name) return static_cast<int>(i);
    return -1;
  };
  // This check anchors the chain below. Without it a missing first call, at -1, would pass the
  // first comparison. Once it holds, a missing later call gives -1 and fails, so the chain proves
  // presence as well as order.
  ASSERT_GE(at("qn_Repository_Open"), 0);
  EXPECT_LT(at("qn_Repository_Open"), at("qn_Repository_Status"));
  EXPECT_LT(at("qn_Repository_Status"), at("qn_Object_Lock"));
  EXPECT_LT(at("qn_Object_Lock"), at("qn_User_GetType"));
  EXPECT_LT(at("qn_User_GetType"), at("qn_Object_Unlock"));

  // Drops the calls of the open, so that the list holds only what Close sends and back() is its
  // last call.
  calls.clear();
  EXPECT_EQ(repo_->Close(0), 0);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "qn_Repository_Close");
  EXPECT_EQ(repo_->GetSessionId(), 0u);
  EXPECT_EQ(repo_->GetLoggedInUser(), nullptr);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), nullptr);
  EXPECT_EQ(repo_->GetQueryList(), 0u) << "the tables are freed";
}

// The placeholder is filled from the open repository: SELECT %UserId becomes a select of 7, the id
// the status call and the users query gave for ann.
TEST_P(OpenTest, UserIdInAQueryIsTheLoggedInUsersId) {
  ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
  repo_->UseQuery("My Objects", "SELECT %UserId AS \"UserId\"");
  HRTM table = 0;
  ASSERT_EQ(CQNObject::ServerExecuteQuery("My Objects", nullptr, &table, 1, 0, repo_, nullptr,
                                          nullptr, nullptr, 0),
            0);
  ASSERT_NE(table, 0u);
  ASSERT_EQ(rtm_get_nrows(table), 1u);
  const HRTMROW row = rtm_nth_row(table, 0);
  EXPECT_EQ(rtm_row_val(rtm_col_index(table, "UserId"), row).AsLong(), 7);
  // The caller owns the result table of a query and has to delete it.
  rtm_delete(table);
  EXPECT_EQ(repo_->Close(0), 0);
}

// The refused lock leads through two lookups: the lock query names session 44 as the holder, the
// session query turns 44 into bob, and the one message box names him. Open answers 17.
TEST_P(OpenTest, AUserRecordLockedElsewhereRefusesTheOpenAsUserBeingChanged) {
  lockGranted = false;
  // Session 44 of bob holds an exclusive lock on ann's record.
  repo_->UseQuery("Object Get All Locks",
                  "SELECT 7 AS \"Locked Object Id\", 44 AS \"Session Id\", 900 AS \"Lock "
                  "Group\", 'X' AS \"Lock Type\", 'C' AS \"Isolation Level\"");
  // The condition returns the row only when the id substituted for %SessionId is 44, so bob can
  // appear in the box only if the session id was taken from the lock row.
  repo_->UseQuery("Retrieve Session Information",
                  "SELECT 44 AS \"Id\", 'bob' AS \"UserName\" WHERE %SessionId = 44");
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 17);
  EXPECT_NE(LastBoxText().find("being modified by another user"), std::string::npos);
  EXPECT_NE(LastBoxText().find("bob"), std::string::npos) << "the holder is named";
  EXPECT_EQ(repo_->GetLoggedInUser(), nullptr);
  for (const std::string& c : calls) EXPECT_NE(c, "qn_User_GetType") << "no user was read";
}

TEST_P(OpenTest, AServerWithoutAMasterRowOpensNothing) {
  // Removes the row but keeps the table, so this covers an empty qnMaster, not a missing one.
  ASSERT_TRUE(Run("DELETE FROM qnMaster"));
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 8);
  // The open has to fail before it registers a session, as otherwise a session would be left
  // behind.
  for (const std::string& c : calls) EXPECT_NE(c, "qn_Repository_Open");
}

// Each test runs once per backend, with the backend's name as suffix. A backend that cannot make a
// fresh database is reported as skipped, not failed.
INSTANTIATE_TEST_SUITE_P(Backends, OpenTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// No host is installed here, so procedure calls run the shipped scripts against real qnSession and
// qnLock tables. Connection a_ belongs to the repository under test, b_ to a competing session on
// the same database.
class ServerSideOpenTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // The scripts are looked for in the folder of the repoobjects library file. They are copied
    // below into the scoped query folder, where the batch runner is given their names without the
    // extension.
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    for (const char* name :
         {"QuillonSchema.SQL", "QuillonStoredProc.SQL", "QuillonStoredProc1.SQL"})
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    a_ = ConnectBackend(GetParam(), db_);
    b_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(a_, nullptr);
    ASSERT_NE(b_, nullptr);
    CQNObject::m_CurrentServer = a_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    CQNRepository::m_nUserClass = 3;
    ASSERT_TRUE(
        Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName "
            "VARCHAR(128), Version INTEGER, Generation INTEGER, ClientBuild INTEGER)"));
    ASSERT_TRUE(Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"));
    // On PostgreSQL the repository is a schema of its name beside the master's.
    if (GetParam() == Backend::kPostgreSQL) {
      // PostgreSQL folds the unquoted name to lower case, so this makes the schema rep, which the
      // master row names. Both connections switch to it, and qnMaster stays in public because it
      // was created before the switch.
      ASSERT_TRUE(Run("CREATE SCHEMA Rep"));
      ASSERT_EQ(a_->OpenDatabase("Rep"), 0);
      ASSERT_EQ(b_->OpenDatabase("Rep"), 0);
    }
    // The three scripts run on a_, the current server, with the schema first.
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc1"), 0);
    // The server login's user record, made by the server side itself.
    LONG zero = 0, loginId = 70, userId = 0;
    // A writable array, because arguments pass as plain void pointers. The text is not what the
    // user ends up with: the first test expects the server login's name instead.
    char login[] = "ignored";
    // After the count of 4 each parameter takes three arguments: type flags, address and size. The
    // login's size, 7, is its length without the terminator. The casts matter because variadic
    // arguments get no conversion to void pointers.
    ASSERT_EQ(CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                                    static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                                    static_cast<void*>(&loginId), 4, 0x2, static_cast<void*>(login),
                                    7, pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                                    static_cast<void*>(&userId), 4),
              0);
    // userId started at 0, so a positive value proves the procedure wrote its output.
    ASSERT_GT(userId, 0);
    userId_ = static_cast<DWORD>(userId);
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    UseQueries();
  }
  // The named queries the open runs (the catalogue is not on the server).
  void UseQueries() {
    // These read the live tables instead of constant rows. Close frees the repository's query
    // list, so a test that opens again after a close has to call UseQueries first.
    repo_->UseQuery("Repository Get Users",
                    "SELECT ObjectName AS \"ObjectName\", UserId AS \"UserId\", ServerUserId AS "
                    "\"ServerUserId\", ServerName AS \"ServerName\" FROM qnUser ORDER BY UserId");
    // COUNT(*) is a 64-bit value on PostgreSQL; the cast gives both backends a plain integer
    // column.
    repo_->UseQuery("Object Has Permissions",
                    "SELECT CAST(COUNT(*) AS INTEGER) AS \"Count\" FROM qnProfileAssignment "
                    "WHERE ObjectId = %ObjectId");
    repo_->UseQuery("Repository Get Default Permissions", "SELECT 1 AS \"ActionId\" WHERE 1 = 0");
    repo_->UseQuery(
        "Object Get All Locks",
        "SELECT ObjectId AS \"Locked Object Id\", SessionId AS \"Session Id\", "
        "LockGroup AS \"Lock Group\", LockType AS \"Lock Type\", IsolationLevel AS "
        "\"Isolation Level\" FROM qnLock WHERE ObjectId = %ObjectId ORDER BY LockGroup");
    repo_->UseQuery("Retrieve Session Information",
                    "SELECT SessionId AS \"Id\", Login AS \"UserName\" FROM qnSession "
                    "WHERE SessionId = %SessionId");
  }
  void TearDown() override {
    // A test that stops at a failed assertion while b_ is current would otherwise close the
    // repository on the wrong connection.
    CQNObject::m_CurrentServer = a_.get();
    if (repo_ != nullptr) {
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    for (auto* p : {&a_, &b_}) {
      if (*p != nullptr) (*p)->Close();
      p->reset();
    }
    folder_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  bool Run(const std::string& sql) {
    const TVRRC rc = a_->ExecuteCommand(sql.c_str(), 0, 0);
    a_->FlushResults();
    return rc == kTvrOk;
  }
  LONG Number(const std::string& sql) {
    // Always runs on a_ and puts the previous server back, so it can be called whichever
    // connection is current. Answers the first column of the first row, or -999 when the query
    // fails, has no rows or gives null, a value no count can equal.
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = a_.get();
    HRTM table = 0;
    LONG value = -999;
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), "n", &table, 1, nullptr, nullptr, nullptr,
                                          0) == 0 &&
        table != 0 && rtm_get_nrows(table) > 0 && !rtm_is_null(0, rtm_nth_row(table, 0)))
      value = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
    if (table != 0) rtm_delete(table);
    CQNObject::m_CurrentServer = was;
    return value;
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  std::string Login() const {
    // The cast is needed because ServerGetLoggedUserName is not a const method.
    const CString name = const_cast<ServerSideOpenTest*>(this)->repo_->ServerGetLoggedUserName();
    return name;
  }
  // A second session, on B's connection, holding a lock of that type on the
  // object; answers the session id.
  DWORD HoldOnB(DWORD object, LockType_e type) {
    CQNObject::m_CurrentServer = b_.get();
    char application[] = "Peer";
    LONG session = 0;
    if (CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2,
                              static_cast<void*>(application), 4,
                              pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                              static_cast<void*>(&session), 4) != 0)
      session = 0;
    // Borrows the test's repository for B: with B's session id set and b_ current, the lock
    // manager records the lock under B's session. The old id is put back afterwards.
    const DWORD was = repo_->GetSessionId();
    repo_->SetSessionId(static_cast<DWORD>(session));
    CQNObject::SetCurrentRepository(repo_);
    const DWORD lock = repo_->GetLockManager().Lock(object, type, kIsolationC).lockId;
    // Leaves no current repository, whatever was current before, so a caller that still needs one
    // has to set it again.
    CQNObject::SetCurrentRepository(nullptr);
    repo_->SetSessionId(was);
    CQNObject::m_CurrentServer = a_.get();
    // Answers 0 both when the session could not be opened and when the lock was not granted.
    return lock != 0 ? static_cast<DWORD>(session) : 0;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> a_, b_;
  CQNClassFactory factory_;
  TestRepository* repo_ = nullptr;
  DWORD userId_ = 0;
};

TEST_P(ServerSideOpenTest, OpenAndCloseRunTheServersOwnProcedures) {
  ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
  const DWORD session = repo_->GetSessionId();
  ASSERT_GT(session, 0u);
  const std::string id = std::to_string(session);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NULL "
                   "AND SessionId = " +
                   id),
            1)
      << "the session is registered";
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock"), 0)
      << "the user's shared lock is held only during the open";
  ASSERT_NE(repo_->GetLoggedInUser(), nullptr);
  EXPECT_EQ(repo_->GetLoggedInUser()->GetId(), userId_);
  EXPECT_EQ(std::string(repo_->GetLoggedInUser()->GetName()), Login())
      << "the user is the server's login, whatever was typed";
  EXPECT_NE(repo_->GetStateFlags() & 0x10, 0) << "the user is open";
  EXPECT_NE(repo_->GetPermissions(), 0u) << "the permissions are loaded";

  // Opened again: the server confirms the session, nothing new is made.
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
  EXPECT_EQ(repo_->GetSessionId(), session);
  // Ended sessions are counted too, so 1 means that the second Open neither added a session nor
  // replaced the first.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession"), 1);

  // A lock of the open session ends with it; another session's stays.
  CQNObject::SetCurrentRepository(repo_);
  ASSERT_NE(repo_->GetLockManager().Lock(5, kLockX, kIsolationC).lockId, 0u);
  // B locks object 6 and not 5, so the two exclusive locks do not conflict and each can be
  // followed by its session.
  const DWORD other = HoldOnB(6, kLockX);
  ASSERT_NE(other, 0u);
  CQNObject::SetCurrentRepository(repo_);
  EXPECT_EQ(repo_->Close(0), 0);
  EXPECT_EQ(repo_->GetSessionId(), 0u);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NOT NULL "
                   "AND SessionId = " +
                   id),
            1)
      << "the session has its end time";
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " + id), 0);
  // Close must delete by session: A's lock on 5 is gone while B's on 6 is still there.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " +
                   std::to_string(other)),
            1);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NULL"), 1);

  // The repository opens again after its close, in a new session.
  UseQueries();
  ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
  // Session ids grow and are not reused: if the first session was 1 and B's 2, the new one is at
  // least 3.
  EXPECT_GT(repo_->GetSessionId(), other);
}

TEST_P(ServerSideOpenTest, AnotherSessionsExclusiveLockOnTheUserRefusesTheOpenNamingItsUser) {
  // The lock is taken before the first Open, so the open meets it when it asks for its shared lock
  // on the user.
  const DWORD holder = HoldOnB(userId_, kLockX);
  ASSERT_NE(holder, 0u);
  ExpectBoxes(1);
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 17);
  EXPECT_NE(LastBoxText().find("being modified by another user"), std::string::npos);
  // Both connections use the same login, so the holder named in the box has the name Login()
  // gives.
  EXPECT_NE(LastBoxText().find(Login()), std::string::npos) << LastBoxText();
  EXPECT_EQ(repo_->GetLoggedInUser(), nullptr);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock"), 1) << "only B's lock";

  // B's release lets the open through.
  CQNObject::m_CurrentServer = b_.get();
  // The lock belongs to B's session, so its release needs the same borrowing as HoldOnB: b_
  // current and the holder's id set. Both are put back before the open.
  const DWORD was = repo_->GetSessionId();
  repo_->SetSessionId(holder);
  CQNObject::SetCurrentRepository(repo_);
  ASSERT_TRUE(repo_->GetLockManager().UnlockObject(userId_));
  CQNObject::SetCurrentRepository(nullptr);
  repo_->SetSessionId(was);
  CQNObject::m_CurrentServer = a_.get();
  // The same repository object opens now, so a refused open leaves it fit for another try.
  EXPECT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
  ASSERT_NE(repo_->GetLoggedInUser(), nullptr);
  EXPECT_EQ(repo_->GetLoggedInUser()->GetId(), userId_);
}

INSTANTIATE_TEST_SUITE_P(Backends, ServerSideOpenTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
