// Connecting to the repository server (profile settings, the logon, the
// master database, the profile check, closing) on SQLite and PostgreSQL,
// and the object operations that decide before any call: an open object,
// the refused property names, the checked operations' messages, the
// describing mode, and the physical values' copy and growth.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/registry.h"
#include "reportdata/labelmap/labelmap.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/phys_prop_writers.h"
#include "repository/repomodels/update_records.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;
using pm::dbtest::RecordingConnection;

// Returns copies of the texts, so a caller can keep them after the event log is cleared. Null
// entries of the log are skipped.
std::vector<std::string> Logged() {
  std::vector<std::string> out;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr) out.push_back(m->GetMessageText());
  return out;
}

// The status callback is a plain function without a context argument, so the texts have to be kept
// in one list for the whole process. SetUp empties it for each test.
std::vector<std::string>& Status() {
  static std::vector<std::string> texts;
  return texts;
}
void RecordStatus(const char* text) { Status().emplace_back(text != nullptr ? text : ""); }

// Each test starts with a database that holds the schema, the procedures and one repository user
// without a profile, and with no current connection. Init then runs the whole connect through
// ServerInit, the way the program does, and TearDown closes what the test left open.
class ConnectionTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    Status().clear();
    // The scripts are found next to the repoobjects library and copied from there, so the tests
    // run the same files that are delivered with it.
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    for (const char* name : {"QuillonSchema.SQL", "QuillonStoredProc.SQL"})
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    // The layer gets a pointer to this fixture's own profile, so settings written while connecting
    // do not reach the user's. TearDown withdraws the pointer before the member is destroyed.
    pm::repocore::SetApplicationProfile(&profile_);
    profile_.WriteProfileString("ujm", nullptr, nullptr);
    // The repository's tables and procedures, made on a connection of their
    // own; the connected user becomes a repository user without a profile.
    auto setup =
        std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    ASSERT_EQ(setup->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(setup->Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
              kTvrOk);
    ASSERT_EQ(setup->OpenDatabase(GetParam() == Backend::kSQLite ? "main" : "public"), kTvrOk);
    // ServerExecuteBatchFile and ServerCall work on the static current server, so the setup
    // connection is lent to it for the next few steps.
    CQNObject::m_CurrentServer = setup.get();
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc"), 0);
    // The last argument receives the new user's id. It is kept in userId_ because GiveProfile
    // needs it to write an assignment for this very user.
    LONG zero = 0, login = 3, user = 0;
    char name[] = "x";
    ASSERT_EQ(CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, &zero, 4, 0x1, &login, 4, 0x2,
                                    name, 1, static_cast<int>(0xFFFF8001u), &user, 4),
              0);
    userId_ = user;
    // The setup object is freed when SetUp returns. Closing it and clearing the static pointer
    // also gives the tests the starting state they rely on: no current server.
    setup->Close();
    CQNObject::m_CurrentServer = nullptr;
  }
  void TearDown() override {
    // This runs after every test, including those that were skipped or never got a connection, and
    // comes before the profile and the folder are taken away.
    CQNObject::ServerExit();
    pm::repocore::SetApplicationProfile(nullptr);
    folder_.reset();
    RepoCoreTest::TearDown();
  }
  // Leaves the profile settings as the source for whatever is passed as null. The status texts go
  // to RecordStatus, and the false asks for a logon with name and password.
  TVRRC Init(const char* server, const char* user, const char* password, const char* master) {
    return CQNObject::ServerInit(&RecordStatus, server, false, user, password, master,
                                 ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())), nullptr);
  }
  // Needs a current server and a userId_ from SetUp.
  void GiveProfile() {
    const std::string sql =
        "INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (1, " +
        std::to_string(userId_) + ", 9)";
    ASSERT_EQ(CQNObject::m_CurrentServer->ExecuteCommand(sql.c_str(), 0, 0), kTvrOk);
    CQNObject::m_CurrentServer->FlushResults();
    // The commit is needed because ServerInit checks the profile later on a different connection,
    // which does not see uncommitted rows.
    CQNObject::m_CurrentServer->Commit();
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  pm::platform::AppProfile profile_{"ServerConnectionTest"};
  LONG userId_ = 0;
};

TEST_P(ConnectionTest, NoServerNameAnywhereGives6AndNoConnection) {
  ExpectBoxes(1);
  // Neither the argument nor the emptied profile names a server, so the call stops with 6 before
  // any connection is made.
  EXPECT_EQ(Init(nullptr, db_.user.c_str(), db_.password.c_str(), nullptr), 6);
  EXPECT_EQ(LastBoxText(), "No server specified");
  EXPECT_EQ(LastLogged(), "No server specified");
  EXPECT_EQ(CQNObject::m_CurrentServer, nullptr);
}

TEST_P(ConnectionTest, AUserWithoutAProfileIsRefusedAndTheConnectionGoes) {
  ExpectBoxes(1);
  // The logon itself succeeds here, and the refusal comes from the profile check after it. The
  // connection that was already open has to be closed again, hence the null pointer below.
  EXPECT_EQ(Init(db_.dataSource.c_str(), db_.user.c_str(), db_.password.c_str(), nullptr), 45);
  EXPECT_NE(LastBoxText().find("has no profile assigned to it"), std::string::npos);
  EXPECT_EQ(CQNObject::m_CurrentServer, nullptr);
}

// A new repository assigns its Guest profile to every user (user 0): a
// login with no assignment of its own then connects.
TEST_P(ConnectionTest, AProfileAssignedToEveryUserLetsAnyUserConnect) {
  {
    // A separate connection writes the row. It is committed and closed at the end of the block, so
    // ServerInit finds it when it checks the profile.
    CQNServerProc setup(ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    ASSERT_EQ(setup.Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(setup.Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
              kTvrOk);
    ASSERT_EQ(
        setup.ExecuteCommand(
            "INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (0, 0, 5)", 0, 0),
        kTvrOk);
    setup.FlushResults();
    setup.Commit();
    setup.Close();
  }
  // The login's own user has no assignment at all in this test, so a connection without a message
  // shows that the row of user 0 was enough.
  ExpectBoxes(0);
  EXPECT_EQ(Init(db_.dataSource.c_str(), db_.user.c_str(), db_.password.c_str(), nullptr), 0)
      << LastLogged() << LastBoxText();
  EXPECT_NE(CQNObject::m_CurrentServer, nullptr);
}

TEST_P(ConnectionTest, TheProfileSuppliesServerAndUserAndKeepsNoPassword) {
  // Connect once to give the user a profile.
  ExpectBoxes(1);
  ASSERT_EQ(Init(db_.dataSource.c_str(), db_.user.c_str(), db_.password.c_str(), nullptr), 45);
  // No connection is current at this point, so this is simply null and the block below puts it
  // back when it has finished.
  CQNServerProc* kept = nullptr;
  {
    ASSERT_EQ(CQNObject::m_CurrentServer, nullptr);
    auto proc =
        std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    ASSERT_EQ(proc->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(proc->Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
              kTvrOk);
    // GiveProfile writes through the static pointer, so the local connection is lent to it and the
    // pointer is reset before proc is destroyed.
    CQNObject::m_CurrentServer = proc.get();
    GiveProfile();
    proc->Close();
    CQNObject::m_CurrentServer = kept;
  }
  // The database name is given with blanks around it, and the next check expects it stored as
  // "main".
  EXPECT_EQ(Init(db_.dataSource.c_str(), db_.user.c_str(), db_.password.c_str(), "  main  "), 0);
  ASSERT_NE(CQNObject::m_CurrentServer, nullptr);
  EXPECT_STREQ(CQNObject::GetUJMMasterDB(), "main");
  // The 0 mirrors the false that Init passes for this setting.
  EXPECT_EQ(profile_.GetProfileString("ujm", "windows auth", ""), "0");
  // The star is the default returned when the entry is missing. A database without a user name
  // writes no entry, so the star is expected in that case.
  EXPECT_EQ(profile_.GetProfileString("ujm", "user", "*"), db_.user.empty() ? "*" : db_.user);
  EXPECT_NE(Status().front().find("Connecting to server "), std::string::npos);
  CQNObject::ServerExit();
  EXPECT_EQ(CQNObject::m_nLoginId, -1);
  EXPECT_STREQ(CQNObject::GetUJMMasterDB(), "main") << "kept after the exit";
  // A name of blanks alone is empty after trimming and counts as no name, so the getter answers
  // null rather than an empty text.
  CQNObject::SetUJMMasterDB("   ");
  EXPECT_EQ(CQNObject::GetUJMMasterDB(), nullptr);

  // With the profile's server and user (SQLite: no password needed), the
  // logon takes an empty password, and a caller without a name removes
  // the "user" entry.
  if (GetParam() == Backend::kSQLite) {
    profile_.WriteProfileString("ujm", "server", db_.dataSource.c_str());
    profile_.WriteProfileString("ujm", "user", "someone");
    // Server and user now come from the profile. The password given by the caller is dropped
    // together with the missing name, which the empty GetPassword below shows.
    EXPECT_EQ(Init(nullptr, nullptr, "ignored", nullptr), 0);
    ASSERT_NE(CQNObject::m_CurrentServer, nullptr);
    EXPECT_EQ(CQNObject::m_CurrentServer->GetUserName(), "someone");
    EXPECT_EQ(CQNObject::m_CurrentServer->GetPassword(), "");
    EXPECT_EQ(profile_.GetProfileString("ujm", "user", "*"), "*") << "the entry is removed";
  }
  // The password is in no log, status text or profile entry.
  if (!db_.password.empty()) {
    // The test for an empty password around this is needed: searching for an empty text succeeds
    // at position 0 in every string, so the checks would fail without anything having leaked.
    for (const std::string& text : Logged()) EXPECT_EQ(text.find(db_.password), std::string::npos);
    for (const std::string& text : Status()) EXPECT_EQ(text.find(db_.password), std::string::npos);
    for (const char* key : {"server", "user", "servertype", "windows auth"})
      EXPECT_EQ(profile_.GetProfileString("ujm", key, "").find(db_.password), std::string::npos);
  }
}

TEST_P(ConnectionTest, AWrongPasswordGives7AndLeavesNoConnection) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "SQLite files take no password";
  // The number of driver messages is not fixed, so the boxes are turned off and the test looks
  // through the log instead of counting boxes.
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;  // the driver's own errors come too
  EXPECT_EQ(Init(db_.dataSource.c_str(), db_.user.c_str(), "wrong password", nullptr), 7);
  EXPECT_EQ(CQNObject::m_CurrentServer, nullptr);
  // Both parts have to be in the same log entry: it must start with the failed logon and also
  // contain the reason. Two separate entries would not satisfy this.
  bool found = false;
  // One message: the failed logon with the server's own reason.
  for (const std::string& text : Logged())
    found = found || (text.find("The log on to server " + db_.dataSource + " failed") == 0 &&
                      text.find("password authentication failed") != std::string::npos);
  EXPECT_TRUE(found) << ::testing::PrintToString(Logged());
  // The log quotes the server's reason, but the password that was tried must not appear in any
  // entry.
  for (const std::string& text : Logged())
    EXPECT_EQ(text.find("wrong password"), std::string::npos);
}

// The server restarted under a connected layer: the first failure says the
// connection is lost, once, whatever is asked after it (each call fails and
// is only logged); the next connect is a new connection, whose loss is said
// again. The close of a logon that failed ("connection not open") is no loss.
TEST_P(ConnectionTest, ALostConnectionIsSaidOnceUntilTheLayerConnectsAgain) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL server restarts";
  {
    CQNServerProc setup(ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    ASSERT_EQ(setup.Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(setup.Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()),
              kTvrOk);
    ASSERT_EQ(
        setup.ExecuteCommand(
            "INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (0, 0, 5)", 0, 0),
        kTvrOk);
    setup.FlushResults();
    setup.Commit();
    setup.Close();
  }
  // A harmless query that reports just its return code. The result table is deleted when there is
  // one, since a failed query may leave none.
  auto ask = [] {
    HRTM table = 0;
    const TVRRC rc = CQNObject::ServerExecuteQueryText("SELECT 1", nullptr, &table, 1, nullptr,
                                                       nullptr, nullptr, 0);
    if (table != 0) rtm_delete(table);
    return rc;
  };
  // Counts the boxes of the whole test that begin with the loss message, so after the second round
  // the total must be 2.
  auto lostBoxes = [&] {
    int n = 0;
    for (const auto& call : box->Calls())
      if (call.text.find("The connection to the Quillon server " + db_.dataSource + " was lost") ==
          0)
        ++n;
    return n;
  };
  // The second round shows that the state is per connection: after ServerExit and a new Init, a
  // loss is reported again.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(Init(db_.dataSource.c_str(), db_.user.c_str(), db_.password.c_str(), nullptr), 0)
        << LastLogged();
    EXPECT_EQ(ask(), 0);
    EXPECT_FALSE(pm::repocore::ConnectionLost());
    // The server is already running again when the next query is asked. What fails is the old
    // session, which ended with the halt, and it has to count as lost all the same.
    ASSERT_TRUE(pm::dbtest::HaltCluster());
    ASSERT_TRUE(pm::dbtest::ResumeCluster());
    // Taken before the failing query, so that later checks can require exactly one more box than
    // this, however many calls follow.
    const std::size_t shown = box->Calls().size();
    ExpectBoxes(1);
    EXPECT_NE(ask(), 0);
    EXPECT_TRUE(pm::repocore::ConnectionLost());
    // Nothing more is sent on the lost connection: no call meets the
    // driver's failure again.
    const std::size_t logged = CMessage::m_EventLog.size();
    // Each of these calls must fail without adding to the log, which shows that they are turned
    // away before they reach the driver.
    for (int i = 0; i < 20; ++i) EXPECT_NE(ask(), 0) << i;
    EXPECT_EQ(CMessage::m_EventLog.size(), logged) << LastLogged();
    ASSERT_EQ(box->Calls().size(), shown + 1) << LastBoxText();
    EXPECT_EQ(lostBoxes(), round);
    EXPECT_NE(LastBoxText().find("Nothing of a save under way was stored"), std::string::npos)
        << LastBoxText();
    // Any other message of the layer waits for the new connection too.
    CMessage("%s", 1, kSeverityError, "unrelated").Display(nullptr);
    // The unrelated error was asked to be displayed on the line above and still no box was added,
    // because the connection is marked as lost.
    EXPECT_EQ(box->Calls().size(), shown + 1);
    // Leaving the server clears the lost mark, and so the next round can connect and show
    // messages.
    CQNObject::ServerExit();
    EXPECT_FALSE(pm::repocore::ConnectionLost());
  }
  // A logon that fails closes its connection: nothing was lost.
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  // This logon never had a working connection. Closing what was set up for it also fails at the
  // driver, and that must not set the lost mark.
  EXPECT_NE(Init("no-such-source", db_.user.c_str(), db_.password.c_str(), nullptr), 0);
  EXPECT_FALSE(pm::repocore::ConnectionLost());
}

// The reason line of the loss message, from the texts the driver gives.
// A repository function's refusal in the program's words: one sentence
// end whatever the driver left after the reason (its ";" before the remark
// it adds, the server's stop), and a login's bound for a day tells the
// user to ask the administrator.
TEST(RefusalWords, TheReasonEndsOnceAndADaysBoundSaysWhoToAsk) {
  const std::string bound =
      "The repository refused the request: this login opened more sessions today than a day's "
      "work opens.\n\nWhat you were doing was not done. Ask the Quillon administrator if your "
      "work needs more in a day.";
  // The cases cover the driver's prefix in brackets, a remark on a second line and the different
  // endings ";" and ".". For example, "[unixODBC]ERROR: Refused: no such library." loses
  // everything up to the reason and ends with a single full stop.
  const struct {
    const char* state;
    const char* server;
    std::string shown;
  } cases[] = {
      {"42501",
       "ERROR: Refused: this login opened more sessions today than a day's work opens;\nError "
       "while executing the query",
       bound},
      {"42501", "ERROR: Refused: this login opened more sessions today than a day's work opens;",
       bound},
      {"42501", "[unixODBC]ERROR: Refused: no such library.",
       "The repository refused the request: no such library."},
      {"P0001", "ERROR: Refused: the version is locked by another session;",
       "The repository refused the request: the version is locked by another session."},
  };
  // The message is created on the heap and belongs to the caller, so it is held in a unique_ptr.
  for (const auto& c : cases) {
    std::unique_ptr<CMessage> message(pm::repocore::ServerStateMessage(c.state, c.server, 7));
    ASSERT_NE(message, nullptr) << c.server;
    EXPECT_EQ(message->GetMessageText(), c.shown) << c.server;
  }
  // A reason of a different wording that also speaks of a day's work must lead to the same advice.
  // The ";" at its end must not be left standing before the full stop.
  std::unique_ptr<CMessage> held(pm::repocore::RefusalMessage(
      "this login wrote more log entries today than a day's work writes;", 7));
  EXPECT_NE(held->GetMessageText().find("Ask the Quillon administrator"), std::string::npos);
  EXPECT_EQ(held->GetMessageText().find(";."), std::string::npos) << held->GetMessageText();
}

TEST(ConnectionLossReason, EachLineOfTheDriversTextIsSaidOnce) {
  // Each line loses its bracketed prefixes and its closing ";" before it is compared with the
  // earlier ones. "[unixODBC]a;", "[Driver]b;" and "[unixODBC]a" become a, b and a, and the
  // repeated a is dropped. Lines that are blank after this add nothing, so the last case gives an
  // empty text.
  const struct {
    const char* driver;
    const char* reason;
  } cases[] = {
      {"The connection has been lost;\nThe connection has been lost",
       "The connection has been lost"},
      {"FATAL: terminating connection due to administrator command;\r\nThe connection has been "
       "lost",
       "FATAL: terminating connection due to administrator command\nThe connection has been lost"},
      {"[unixODBC][Driver]SQLPrepare unable due to the connection lost",
       "SQLPrepare unable due to the connection lost"},
      {"[unixODBC]a;\n[Driver]b;\n[unixODBC]a", "a\nb"},
      {"  \n;\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pm::repocore::LossReason(c.driver), c.reason) << c.driver;
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // The name becomes part of the test's name, so a failure shows which
                           // backend it came from.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

// --- Decisions before any call, on a recording connection ---

class NamedRepository : public TestRepository {
 public:
  using TestRepository::TestRepository;
};
// Lets a unique_ptr hold a repository that is released through Drop instead of delete.
struct DropNamed {
  void operator()(NamedRepository* r) const { r->Drop(); }
};

// Runs the object operations against a recorder in place of a database. The recorder lists the
// calls that would have been sent, and a test sets the outputs and return codes it answers with.
// An empty list proves that an operation was decided locally.
class DecisionTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(kDbmsSqlServer));
    // The recorder is attached before Init so that no step of the setup reaches a real driver. The
    // calls noted during the setup are cleared at the end of SetUp, so that tests see just their
    // own.
    proc_->SetRecorder(&rec_);
    ASSERT_EQ(proc_->Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    rec_.calls.clear();
  }
  void TearDown() override {
    // Objects go first, newest before oldest, while the repository, the factory and the server
    // they may refer to are still in place.
    while (!objects_.empty()) {
      objects_.back()->Drop();
      objects_.pop_back();
    }
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    CQNObject::SetCurrentClassFactory(nullptr);
    CQNObject::m_CurrentServer = nullptr;
    RepoCoreTest::TearDown();
  }
  // Each object made here is noted in objects_ and dropped by TearDown, so a test must not drop it
  // itself.
  CQNBaseObject* Make(const char* name, DWORD id) {
    auto* o = new CQNBaseObject(5, name, nullptr, id);
    objects_.push_back(o);
    return o;
  }
  // Declared before proc_, and so destroyed after it, because the connection keeps a pointer to
  // the recorder.
  RecordingConnection rec_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  std::unique_ptr<NamedRepository, DropNamed> repository_;
  std::vector<CQNObject*> objects_;
};

TEST_F(DecisionTest, AnOpenObjectIsNotAskedAndId0IsNotDeleted) {
  CQNBaseObject* o = Make("o", 7);
  o->SetVersion(4);
  // Marked open by hand, without the server. Opening again then has nothing to ask for and
  // succeeds at once, which the empty call list at the end confirms.
  o->MarkOpen(1);
  EXPECT_EQ(o->ServerOpen(1), 0);
  o->ServerClose(0);
  // Id 0 means the object was never stored. Deleting or renaming it on the server succeeds without
  // a call, and the name in memory stays unchanged too.
  CQNBaseObject* fresh = Make("fresh", 0);
  EXPECT_EQ(fresh->ServerDelete(), 0);
  EXPECT_EQ(fresh->ServerRename("x"), 0);
  EXPECT_STREQ(fresh->GetName(), "fresh");
  // A missing new name is accepted in the same way: success and no call, even though this object
  // has an id.
  EXPECT_EQ(o->ServerRename(nullptr), 0);
  EXPECT_TRUE(rec_.calls.empty());
}

TEST_F(DecisionTest, OnlyThreeScalarPropertiesAreSent) {
  CQNBaseObject* o = Make("obj", 7);
  ExpectBoxes(1);
  // The property name is checked before anything is sent: the call answers 27 and leaves one
  // message, in the box and in the log, and the recorder stays empty.
  EXPECT_EQ(o->ServerSetProperty("Definition"), 27);
  EXPECT_EQ(LastBoxText(), "Attempt to set invalid property Definition for object obj");
  EXPECT_EQ(LastLogged(), LastBoxText());
  EXPECT_TRUE(rec_.calls.empty());
  // The calls are cleared in each pass, so after the loop the recorder holds those of the last
  // name alone. The check below on the value "obj" therefore relies on "Name" being last in the
  // list.
  for (const char* name : {"MiscDefinition", "MiscName", "Name"}) {
    rec_.calls.clear();
    EXPECT_EQ(o->ServerSetProperty(name), 0) << name;
    EXPECT_EQ(rec_.Count("CallInit:qn_Property_New"), 1) << name;
  }
  EXPECT_EQ(rec_.Starting("SetParam:7,0x2,3,obj").size(), 1u) << "the name is the value";
}

TEST_F(DecisionTest, RefusedCheckedOperationsNameTheClassAndTheObject) {
  repository_.reset(new NamedRepository());
  CQNObject::SetCurrentRepository(repository_.get());
  CQNBaseObject* o = Make("victim", 7);
  // The check's output (position 4) says "not granted".
  rec_.outputs[0] = RecordingConnection::Number(0, 4);
  // Three refused operations, each with its own box. The two blanks before 'victim' in the texts
  // surround a class name that is empty for this object.
  ExpectBoxes(3);
  EXPECT_EQ(o->SecureServerDelete(1), 47);
  EXPECT_NE(LastBoxText().find("You are not permitted to delete  'victim'"), std::string::npos)
      << LastBoxText();
  EXPECT_EQ(o->SecureServerRename("new", 0), 47);
  EXPECT_NE(LastBoxText().find("rename  'victim'"), std::string::npos);
  // A refused rename must leave the name in memory as it was, not just the stored one.
  EXPECT_STREQ(o->GetName(), "victim");
  EXPECT_EQ(o->SecureServerCreate(0, 0), 47);
  EXPECT_NE(LastBoxText().find("You are not permitted to create "), std::string::npos);
  EXPECT_EQ(rec_.Count("CallInit:qn_Object_Delete"), 0);
  EXPECT_EQ(rec_.Count("CallInit:qn_Object_New"), 0);
  // Granted: checking only makes no further call.
  rec_.outputs[0] = RecordingConnection::Number(1, 4);
  rec_.calls.clear();
  // The argument 1 asks for the check alone, so the permission procedure is called once and the
  // delete procedure not at all, even though the answer is yes.
  EXPECT_EQ(o->SecureServerDelete(1), 0);
  EXPECT_EQ(rec_.Count("CallInit:qn_Permission_Check"), 1);
  EXPECT_EQ(rec_.Count("CallInit:qn_Object_Delete"), 0);
  // A failed check is 19 without a message of its own.
  rec_.answers["CallExecute"] = {69};
  CMessage::ClearEventLog();
  // The argument 0 would go on to delete, but the check itself fails here. The operation answers
  // 19, unlike the 47 of a clear refusal, and the log holds just the message of the failed
  // procedure.
  EXPECT_EQ(o->SecureServerDelete(0), 19);
  EXPECT_EQ(Logged(),
            (std::vector<std::string>{"Error executing stored procedure 'qn_Permission_Check'"}));
}

TEST_F(DecisionTest, DescribingModeSendsNothingButTheCheckTheRenameAndTheLink) {
  CPtrList* display = reinterpret_cast<CPtrList*>(this);
  // Describing mode is on while this pointer is not null. The records go to the display host set
  // below, so the list itself is never used here, and the pointer must be reset before the test
  // ends.
  CQNObject::m_pDisplayUpdateScript = display;
  struct CountedDisplay : pm::repocore::UpdateDisplayHost {
    CQNUpdate* addToScript(CQNUpdate* u) override {
      ++handed;
      delete u;  // the hand-over takes the record: the factory makes real ones
      return nullptr;
    }
    int handed = 0;
  } handOver;
  // Kept so that the previous host can be put back at the end; handOver is a local and must not
  // stay registered after the test.
  pm::repocore::UpdateDisplayHost& was = pm::repocore::CurrentUpdateDisplayHost();
  pm::repocore::SetUpdateDisplayHost(&handOver);
  CQNBaseObject* o = Make("o", 7);
  // Seven operations follow, and each must report success, hand over one update record and send
  // nothing.
  EXPECT_EQ(o->ServerCreate(0), 0);
  EXPECT_EQ(o->ServerDelete(), 0);
  EXPECT_EQ(o->ServerSetProperty("Name"), 0);
  EXPECT_EQ(o->ServerSetPermission("Read", 1), 0);
  EXPECT_EQ(o->ServerClearPermission("Read"), 0);
  EXPECT_EQ(o->ServerSetProfileAssignment(0, 0), 0);
  EXPECT_EQ(o->ServerClearProfileAssignment(0), 0);
  EXPECT_EQ(handOver.handed, 7) << "one record per operation";
  EXPECT_TRUE(rec_.calls.empty());
  // A batch is not sent either.
  CQNObject::m_pstrBatch = new CString("DROP TABLE t");
  // The waiting batch is dropped, not kept for later: the call reports success and the pointer is
  // null afterwards, so the text cannot be sent when the mode is switched off.
  EXPECT_EQ(CQNObject::ServerExecuteBatch(), 0);
  EXPECT_EQ(CQNObject::m_pstrBatch, nullptr);
  EXPECT_TRUE(rec_.calls.empty());
  rec_.outputs[0] = RecordingConnection::Number(1, 4);
  // The permission check, the rename and the link are the exceptions and do reach the server, one
  // call each. The output set above lets the check answer that the right is granted.
  EXPECT_EQ(o->ServerHasPermission(1, 5), 0);
  EXPECT_EQ(o->ServerRename("n"), 0);
  EXPECT_EQ(o->ServerSetChild(), 0);
  EXPECT_EQ(rec_.Count("CallInit:qn_Permission_Check"), 1);
  EXPECT_EQ(rec_.Count("CallInit:qn_Property_New"), 1);
  EXPECT_EQ(rec_.Count("CallInit:qn_Link_ParentChild"), 1);
  // The pointer is static, so leaving it set would put the following tests into describing mode.
  CQNObject::m_pDisplayUpdateScript = nullptr;
  pm::repocore::SetUpdateDisplayHost(&was);
}

// --- Physical values: copying and the table's growth ---

TEST_F(DecisionTest, AReferenceThatCannotBeMappedIsReportedAndSkipped) {
  // The target lies in a library of its own: the source's reference has
  // no image there and the target's library holds no object of its id.
  CQNRepository::m_nLibraryClass = 8;
  CQNBaseObject* source = Make("source", 1);
  // Its class is the one just set as the library class, which makes the target its own library and
  // therefore different from where the source lies.
  auto* target = new CQNBaseObject(8, "target", nullptr, 2);
  objects_.push_back(target);
  CQNBaseObject* other = Make("other", 3);
  ASSERT_EQ(source->SetPhysicalProp(9, static_cast<DWORD>(4), 0, 1), 0);
  // Property 10 gets two values, first a reference to another object and then a text, so the copy
  // has one value that cannot be mapped and one that can.
  ASSERT_EQ(source->SetPhysicalProp(10, static_cast<CQNObject*>(other), 0, 1, 0), 0);
  ASSERT_EQ(source->SetPhysicalProp(10, "after", 1, 1), 0);
  // FindProperty returns an object that belongs to the caller, which is why each one found here is
  // deleted at the end of the test.
  CQNPhysicalProperty* ints = source->FindProperty(9u);
  CQNPhysicalProperty* refs = source->FindProperty(10u);
  ASSERT_NE(refs, nullptr);
  EXPECT_EQ(ints->CopyTo(target), 0);
  ExpectBoxes(1);
  // A reference that cannot be mapped does not make the copy fail: it answers 0, shows one message
  // and goes on with the next value. Of the two values one arrives.
  EXPECT_EQ(refs->CopyTo(target), 0);
  EXPECT_NE(LastBoxText().find("Internal error transforming physical property"), std::string::npos);
  EXPECT_EQ(LastLogged(), LastBoxText());
  CQNPhysicalProperty* copied = target->FindProperty(10u);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetValueCount(), 1u) << "the text is copied, the reference skipped";
  CQNPhysicalProperty* copiedInts = target->FindProperty(9u);
  ASSERT_NE(copiedInts, nullptr);
  // Value and identity are compared separately: the copy equals the source property in both, while
  // property 10 has a different identity from 9.
  EXPECT_EQ(copiedInts->CompareValue(ints), 0);
  EXPECT_EQ(copiedInts->CompareIdentity(ints), 0);
  EXPECT_NE(copiedInts->CompareIdentity(refs), 0);
  delete ints;
  delete refs;
  delete copied;
  delete copiedInts;
  source->ClearPhysicalProps();
}

TEST_F(DecisionTest, NullAndEqualValuesFollowTheTextRules) {
  CQNBaseObject* a = Make("a", 1);
  CQNBaseObject* b = Make("b", 2);
  ASSERT_EQ(a->SetPhysicalProp(1, "", 0, 1), 0);
  ASSERT_EQ(b->SetPhysicalProp(1, static_cast<DWORD>(0), 0, 1), 0);
  CQNPhysicalProperty* emptyText = a->FindProperty(1u);
  CQNPhysicalProperty* zero = b->FindProperty(1u);
  // Storing an empty text may or may not leave an entry. Both are accepted, but an entry that
  // exists has to count as null. The number 0 below is a real value and must not be null.
  if (emptyText != nullptr) {
    EXPECT_EQ(emptyText->IsNull(), 1);
  }
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->IsNull(), 0);
  delete emptyText;
  delete zero;
}

TEST_F(DecisionTest, TheTableGrowsByThreeUntilFiftyThenTriples) {
  CQNBaseObject* o = Make("grow", 1);
  std::vector<DWORD> capacities;
  // Needs 52 values, because the 52nd is the first that does not fit into 51 places and so causes
  // the one step by the factor three.
  for (unsigned id = 1; id <= 52; ++id) {
    ASSERT_EQ(o->SetPhysicalProp(id, DWORD{id}, 0, 1), 0);
    const DWORD c = o->GetPhysicalPropTableHeader()->propCapacity;
    // A capacity is noted only when it changes, so the list shows the growth steps and not one
    // entry per property.
    if (capacities.empty() || capacities.back() != c) capacities.push_back(c);
  }
  std::vector<DWORD> expected;
  // Seventeen steps from 3 to 51. At 48 the table is still below fifty and grows by 3 to 51; at 51
  // it is past that and grows to 51 * 3 = 153.
  for (DWORD c = 3; c <= 51; c += 3) expected.push_back(c);
  expected.push_back(153);
  EXPECT_EQ(capacities, expected);
  o->ClearPhysicalProps();
}

}  // namespace
}  // namespace repocore_test

namespace repocore_test {
namespace {

TEST_F(DecisionTest, ABulkSaveThatCannotStartAnswersBulkStartFailedForEverySave) {
  // Without a current server the bulk copy cannot be started, which is the failure this test
  // needs.
  CQNObject::m_CurrentServer = nullptr;
  CQNBaseObject* o = Make("o", 3);
  TVRRC result = -1;
  {
    // The saver keeps the address of result and writes the start's failure there at once. Each
    // later save answers the same 39 instead of trying again.
    CQNPhysPropBulkSave save(o, &result);
    EXPECT_EQ(result, 39);
    EXPECT_EQ(save.SaveLong(o, 1, 5, 0), 39);
    EXPECT_EQ(save.SaveString(o, 1, "text", 0), 39);
    EXPECT_EQ(save.SaveReference(o, 1, o, 0), 39);
  }
  // Read after the block on purpose: the saver's destructor has run by then and must not have
  // replaced the first error with a success.
  EXPECT_EQ(result, 39);
}

TEST_F(DecisionTest, TheCheckedMessagesUseTheLabelForCreateAndTheNameOtherwise) {
  repository_.reset(new NamedRepository());
  CQNObject::SetCurrentRepository(repository_.get());
  auto* o = new TestObject(5, "victim", nullptr, 7, "Thing");
  objects_.push_back(o);
  rec_.outputs[0] = RecordingConnection::Number(0, 4);
  // There may be no label for this name, in which case the message is expected to use the name
  // itself.
  const char* label = KWGetLabelFromName("Thing");
  ExpectBoxes(2);
  EXPECT_EQ(o->SecureServerCreate(1, 1), 47);
  EXPECT_NE(LastBoxText().find(std::string("create ") + (label != nullptr ? label : "Thing") +
                               " 'victim'"),
            std::string::npos)
      << LastBoxText();
  // The text for deleting has the class name as it was given, not its label, which is the
  // difference between the two messages.
  EXPECT_EQ(o->SecureServerDelete(0), 47);
  EXPECT_NE(LastBoxText().find("delete Thing 'victim'"), std::string::npos) << LastBoxText();
}

// ServerInit on recording connections: the master database of the servers
// that switch to one, and Informix's default from its ODBC source.
class RecordedInitTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // ServerInit makes its connection itself, so a recorder cannot be attached to it afterwards.
    // It is registered beforehand for the connections made from now on.
    CQNServerProc::SetRecorderForNewConnections(&rec_);
  }
  void TearDown() override {
    // The connection is closed while the recorder is still registered, and the recorder is
    // withdrawn afterwards because it ends with this fixture.
    CQNObject::ServerExit();
    CQNServerProc::SetRecorderForNewConnections(nullptr);
    RepoCoreTest::TearDown();
  }
  TVRRC Init(int dbms, const char* master) {
    return CQNObject::ServerInit(nullptr, "srv", false, "u", "p", master, ServerTypeOfKind(dbms),
                                 nullptr);
  }
  RecordingConnection rec_;
};

TEST_F(RecordedInitTest, SqlServerSwitchesToTheMasterDatabaseAsAQuotedName) {
  rec_.outputs[0] = RecordingConnection::Number(1, 2);  // the user has a profile
  // The blanks are trimmed first, giving my]db. Inside a bracketed name a closing bracket has to
  // be doubled, so the statement reads USE [my]]db], while the name that is kept stays unescaped.
  EXPECT_EQ(Init(kDbmsSqlServer, " my]db "), 0);
  EXPECT_EQ(rec_.Count("ExecuteCommand:USE [my]]db]"), 1);
  EXPECT_STREQ(CQNObject::GetUJMMasterDB(), "my]db");
  CQNObject::ServerExit();
  ExpectBoxes(1);
  // SQL Server needs a database name from the caller. The one used by the first connection does
  // not take its place, and the attempt ends with 7 and no connection.
  EXPECT_EQ(Init(kDbmsSqlServer, nullptr), 7);
  EXPECT_EQ(LastBoxText(), "Please, enter Database Name");
  EXPECT_EQ(CQNObject::m_CurrentServer, nullptr);
}

TEST_F(RecordedInitTest, InformixTakesTheDatabasePartOfItsOdbcDefault) {
  // The default names a database and a server joined by "@". With no name given, the part before
  // the sign is taken, so "repodb" is what the layer keeps.
  rec_.defaultDatabase = "repodb@informixserver";
  rec_.tableRow = {{RTM_COL_LONG, std::string("1")}};  // the profile check's output
  EXPECT_EQ(Init(kDbmsInformix, nullptr), 0);
  EXPECT_STREQ(CQNObject::GetUJMMasterDB(), "repodb");
  // Just the beginning of the name is compared, because the procedure's full name is cut for this
  // server.
  EXPECT_EQ(rec_.Starting("CallInit:qn_User_Ha").size(), 1u) << "shortened to 18 characters";
}

}  // namespace
}  // namespace repocore_test
