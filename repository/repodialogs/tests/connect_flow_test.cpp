// The connect flow on real repositories of both backends, made by the
// shipped scripts and catalogue: the layer started, the first repository
// taken, a session started or resumed; the sessions the same user left
// open settled by the questions (a peer process killed for the dead
// client); the repository missing; installation mode; the master-database
// callback; no password stored anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/library.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/connect_flow.h"
#include "repository/repodialogs/connection_manager.h"
#include "repository/repodialogs/log_dialogs.h"
#include "repository/repodialogs/master_db_dialog.h"
#include "repository/repodialogs/tests/connect_fixture.h"
#include "repository/repomodels/update_script.h"

namespace connect_test {
namespace {

using pm::dbtest::Backend;

class ConnectFlowTest : public repocore_test::RepoCoreTest,
                        public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    folder_ = std::make_unique<repocore_test::ScopedQueryFolder>();
    folder_->CopyConnectFiles();
    CQNObject::SetCurrentClassFactory(&factory_);
    layer_ = repocore_test::LoadLayerLibrary();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    ASSERT_EQ(Make(), "");
    for (WORD i = 0; i < QNGetServerTypeCount(); ++i)
      if (QNGetAppServerDBMS(QNFindServerTypeByNdx(i)) == pm::dbtest::DbmsKindOf(GetParam()))
        type_ = QNFindServerTypeByNdx(i);
    ASSERT_NE(type_, nullptr);
    AppInfo()->SetClientBuildNumber(1207);
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  }
  void TearDown() override {
    app_.SetCurrentRepository(0, 0);
    app_.DropRepositoryList();
    if (QNIsConnected()) QNShutdown();
    if (setup_ != nullptr) setup_->Close();
    setup_.reset();
    // A copy of the SQLite repository, closed, for trying the programs by hand.
    if (const char* keep = std::getenv("PM_KEEP_CONNECT_REPOSITORY");
        keep != nullptr && *keep != '\0' && GetParam() == Backend::kSQLite &&
        !db_.dataSource.empty())
      std::filesystem::copy_file(db_.dataSource, keep,
                                 std::filesystem::copy_options::overwrite_existing);
    repocore_test::UnloadLayerLibrary(layer_, folder_);
    pm::repodialogs::ResetBaseApp();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }

  // The repository, in the master's own database (PostgreSQL: schema), or
  // with repository_ named in a schema of its own beside the master's:
  // master row, procedures, catalogue, valid builds, the
  // login's user with a profile, library L with model M. "" or what failed.
  std::string Make() {
    setup_ = repocore_test::ConnectBackend(GetParam(), db_);
    if (setup_ == nullptr) return "no connection";
    CQNObject::m_CurrentServer = setup_.get();
    const std::string name = repository_.empty() ? Master() : repository_;
    std::string schema = name;
    for (char& c : schema) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
             "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") ||
        !Run("INSERT INTO qnMaster VALUES ('" + name + "', '" + schema + "', 400, 4415, 1207)"))
      return "master";
    if (!repository_.empty() && GetParam() == Backend::kPostgreSQL &&
        (!Run("CREATE SCHEMA " + repository_) || setup_->OpenDatabase(repository_.c_str()) != 0))
      return "schema";
    for (const char* script :
         {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc", "QuillonStoredProc1",
          "QuillonSecurity", "QuillonUnits", "QuillonReports"})
      if (CQNObject::ServerExecuteBatchFile(script) != 0) return std::string("script ") + script;
    auto* loader = new repocore_test::TestRepository("Rep");
    loader->SetNoQueryConnection(true);
    const TVRRC loaded = loader->ServerLoadQueries("QuillonQuery");
    loader->Drop();
    if (loaded != 0) return "catalogue " + std::to_string(loaded);
    LONG zero = 0, seventy = 70, user = 0;
    char typed[] = "typed";
    if (CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
                              static_cast<void*>(&seventy), 4, 0x2, static_cast<void*>(typed), 5,
                              0x8001, static_cast<void*>(&user), 4) != 0)
      return "qn_User_New";
    // An ordinary user: the owner flag the first user of a new repository
    // gets is taken back.
    if (!Run("UPDATE qnUser SET IsDBO = 0")) return "ordinary user";
    user_ = user;
    login_ = Text(GetParam() == Backend::kSQLite ? "SELECT Login FROM temp.qnConnLogin"
                                                 : "SELECT CAST(current_user AS VARCHAR(128))");
    // The builds this client and layer are.
    for (int code : {0, 1})
      if (!Run("INSERT INTO qnValidBuild VALUES (" + std::to_string(code) +
               ", 'Test', 4415, 4415, 1207, 1207)"))
        return "builds";
    if (!Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (30, 4, "
             "'Users', 1)") ||
        !Run("INSERT INTO qnProfileAssignment VALUES (0, " + std::to_string(user) + ", 30)") ||
        !Run(
            "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
            "VALUES (40, 2, 'L', 0, 0, 1)") ||
        !Run(
            "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
            "VALUES (41, 6, 'M', 40, 40, 1)") ||
        !Run("INSERT INTO qnObjectProperty VALUES (40, 1, 1, 1, NULL, 'L', NULL)") ||
        !Run("INSERT INTO qnObjectProperty VALUES (41, 1, 1, 1, NULL, 'M', NULL)"))
      return "rows";
    setup_->Commit();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::ServerClearMasterInfo();
    return "";
  }
  bool Run(const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const TVRRC rc = setup_->ExecuteCommand(sql.c_str(), 0, 0);
    setup_->FlushResults();
    if (rc == 0) setup_->Commit();
    CQNObject::m_CurrentServer = was;
    return rc == 0;
  }
  std::string Text(const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const std::vector<std::string> rows = repocore_test::QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    return rows.size() == 1 ? rows[0] : "<" + std::to_string(rows.size()) + " rows>";
  }
  TVRRC Connect(const std::string& server) {
    char name[64] = {};
    server.copy(name, 63);
    char master[256] = {};
    std::string(Master()).copy(master, 255);
    // The operating-system login: the file's owner, or the local role.
    const bool windows = GetParam() == Backend::kSQLite;
    return app_.ConnectToQN(name, windows, windows ? "" : db_.user.c_str(),
                            windows ? "" : db_.password.c_str(), master, type_);
  }
  std::vector<pm::platform::MessageBoxRecord> Boxes() const { return box->Calls(); }

  HMODULE layer_ = nullptr;
  std::unique_ptr<repocore_test::ScopedQueryFolder> folder_;
  CQNClassFactory factory_;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> setup_;
  AppServerInfo* type_ = nullptr;
  LONG user_ = 0;
  std::string login_;
  ConnectApp app_;
  // The repository's name when it has a schema of its own ("" for the master's).
  std::string repository_;
};

TEST_P(ConnectFlowTest, ConnectStartsASessionAndShowsTheUser) {
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged() << " / " << LastBoxText();
  // The layer's own progress texts come first, through the status callback.
  ASSERT_EQ(app_.statuses.size(), 4u);
  EXPECT_EQ(app_.statuses[0], "Connecting to server " + db_.dataSource);
  EXPECT_EQ(std::vector<std::string>(app_.statuses.begin() + 1, app_.statuses.end()),
            (std::vector<std::string>{"Loading Quillon system objects...",
                                      "Creating new Quillon session", ""}));
  ASSERT_FALSE(app_.users.empty());
  EXPECT_EQ(app_.users.back(), GetParam() == Backend::kSQLite ? login_ : db_.user);
  EXPECT_TRUE(QNIsConnected());
  EXPECT_NE(app_.GetCurrentRepository(), 0u);
  EXPECT_NE(QNSessionId(app_.GetCurrentRepository()), 0u);
  EXPECT_TRUE(Boxes().empty());
}

// A login that is no user of the repository (a profile for everybody lets
// it past the profile check) is told so, and no session is written for it.
TEST_P(ConnectFlowTest, ALoginThatIsNoUserIsToldSoAndGetsNoSession) {
  ASSERT_TRUE(Run("INSERT INTO qnProfileAssignment VALUES (0, 0, 30)"));
  ASSERT_TRUE(Run("UPDATE qnUser SET ServerName = 'someone_else'"));
  CMessage::ClearEventLog();
  EXPECT_NE(Connect(db_.dataSource), 0);
  const std::string said = LastLogged();
  EXPECT_NE(said.find("is not a user of the Quillon"), std::string::npos) << said;
  EXPECT_EQ(said.find("being modified by another user"), std::string::npos) << said;
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession"), "0");
  EXPECT_EQ(app_.GetCurrentRepository(), 0u);
}

// Each refused connect shows one message that says why, and writes no
// session: a login of the server that is no user of the repository and
// cannot read its tables, one that reads them but has no user row, a
// wrong password, a stopped server; a damaged SQLite file. The program goes
// on: the right login connects afterwards.
TEST_P(ConnectFlowTest, EachRefusedConnectShowsOneMessageWithTheRealReason) {
  struct Case {
    std::string name, login, password, expected;
    bool halt = false;
    bool damage = false;
  };
  std::vector<Case> cases;
  const std::string tag = std::to_string(std::rand() % 100000);
  const std::string stranger = "pmstranger" + tag, member = "pmnouser" + tag;
  if (GetParam() == Backend::kPostgreSQL) {
    ASSERT_TRUE(Run("CREATE ROLE " + stranger + " LOGIN PASSWORD 'stranger-pw'"));
    ASSERT_TRUE(Run("CREATE ROLE " + member + " LOGIN PASSWORD 'member-pw'"));
    ASSERT_TRUE(
        Run("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + member));
    cases.push_back({"stranger", stranger, "stranger-pw", "has no access to this Quillon"});
    cases.push_back({"member without a user row", member, "member-pw",
                     "has no profile assigned to it in Quillon"});
    cases.push_back(
        {"wrong password", db_.user, "not-the-password", "password authentication failed"});
    cases.push_back({"unknown login", "pmnobody" + tag, "pw", "pmnobody" + tag});
    cases.push_back({"stopped server", db_.user, db_.password, "The log on to server", true});
  } else {
    cases.push_back({"damaged file", "", "", "cannot be opened", false, true});
  }
  const std::string repositoryFile = db_.dataSource;
  std::string kept;
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.halt) {
      ASSERT_TRUE(pm::dbtest::HaltCluster());
    }
    std::string server_name = db_.dataSource;
    if (c.damage) {
      // A copy of the repository file whose pages after the header are garbage.
      std::ifstream in(repositoryFile, std::ios::binary);
      kept.assign(std::istreambuf_iterator<char>(in), {});
      ASSERT_GT(kept.size(), 200u);
      server_name = repositoryFile + ".damaged";
      std::ofstream(server_name, std::ios::binary | std::ios::trunc)
          << kept.substr(0, 100) << std::string(kept.size() - 100, '\x5a');
    }
    const std::size_t from = box->Calls().size();
    box->Answer(IDOK);
    char server[256] = {};
    server_name.copy(server, 255);
    char master[256] = {};
    std::string(Master()).copy(master, 255);
    const bool windows = GetParam() == Backend::kSQLite;
    EXPECT_NE(app_.ConnectToQN(server, windows, c.login.c_str(), c.password.c_str(), master, type_),
              0);
    std::vector<std::string> shown;
    for (std::size_t i = from; i < box->Calls().size(); ++i) shown.push_back(box->Calls()[i].text);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown[0].find(c.expected), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("Check that your user id and password"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("ERROR:"), std::string::npos) << "no raw SQL error: " << shown[0];
    EXPECT_EQ(app_.GetCurrentRepository(), 0u);
    if (QNIsConnected()) QNShutdown();
    CQNObject::ServerExit();
    if (c.halt) {
      ASSERT_TRUE(pm::dbtest::ResumeCluster());
      // The restarted server ended the setup's connection.
      setup_->Close();
      setup_ = repocore_test::ConnectBackend(GetParam(), db_);
      ASSERT_NE(setup_, nullptr);
    }
    EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession"), "0") << "no session row";
  }
  if (GetParam() == Backend::kPostgreSQL) {
    // A profile for everybody lets the member past the profile check: it is
    // told once that it is no user of the repository.
    ASSERT_TRUE(Run("INSERT INTO qnProfileAssignment VALUES (0, 0, 30)"));
    const std::size_t from = box->Calls().size();
    box->Answer(IDOK);
    char server[256] = {};
    db_.dataSource.copy(server, 255);
    char master[256] = "public";
    EXPECT_NE(app_.ConnectToQN(server, false, member.c_str(), "member-pw", master, type_), 0);
    std::vector<std::string> shown;
    for (std::size_t i = from; i < box->Calls().size(); ++i) shown.push_back(box->Calls()[i].text);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(box->Calls()[from].text.find("is not a user of the Quillon"), std::string::npos)
        << box->Calls()[from].text;
    if (QNIsConnected()) QNShutdown();
    EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession"), "0") << "no session row";
    ASSERT_TRUE(Run("DELETE FROM qnProfileAssignment WHERE UserId = 0"));
  }
  if (GetParam() == Backend::kPostgreSQL) {
    // Another connection holds a table the connect reads: the connect
    // waits its lock timeout and says the repository is busy, not that the
    // login has no access.
    setup_->StartTransaction();
    ASSERT_EQ(setup_->ExecuteCommand("LOCK TABLE qnUser IN ACCESS EXCLUSIVE MODE", 0, 0), 0);
    setup_->FlushResults();
    const std::size_t from = box->Calls().size();
    box->Answer(IDOK);
    char server[256] = {};
    db_.dataSource.copy(server, 255);
    char master[256] = {};
    std::string(Master()).copy(master, 255);
    EXPECT_NE(
        app_.ConnectToQN(server, false, db_.user.c_str(), db_.password.c_str(), master, type_), 0);
    setup_->Rollback();
    std::vector<std::string> shown;
    for (std::size_t i = from; i < box->Calls().size(); ++i) shown.push_back(box->Calls()[i].text);
    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
    EXPECT_NE(shown[0].find("is busy"), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("has no access"), std::string::npos) << shown[0];
    if (QNIsConnected()) QNShutdown();
    CQNObject::ServerExit();
  }
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged() << " / " << LastBoxText();
  EXPECT_NE(QNSessionId(app_.GetCurrentRepository()), 0u);
  if (GetParam() == Backend::kPostgreSQL) {
    for (const std::string& role : {stranger, member}) {
      Run("DROP OWNED BY " + role);
      Run("DROP ROLE " + role);
    }
  }
}

// The operating-system login on PostgreSQL: nothing typed, the server knows
// the user by the peer of its local socket, and the flow shows the login the
// server reports (the SQLite connect above takes the file's owner).
TEST_P(ConnectFlowTest, TheOperatingSystemLoginShowsTheLoginTheServerReports) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "no server login in an SQLite file";
  std::string role, why;
  ASSERT_TRUE(pm::dbtest::AllowOperatingSystemLogin(&role, &why)) << why;
  // The repository's user is the operating-system user's role.
  ASSERT_TRUE(Run("UPDATE qnUser SET ObjectName = '" + role + "', ServerName = '" + role + "'"));
  char name[64] = {};
  db_.dataSource.copy(name, 63);
  char master[256] = "public";
  ASSERT_EQ(app_.ConnectToQN(name, true, "", "", master, type_), 0)
      << LastLogged() << " / " << LastBoxText();
  std::string reported;
  if (HRTM t = QNQueryExecuteText(0, nullptr, "SELECT current_user", nullptr)) {
    if (rtm_get_nrows(t) == 1) reported = rtm_row_val(0, rtm_nth_row(t, 0)).AsText();
    rtm_delete(t);
  }
  EXPECT_EQ(reported, role);
  EXPECT_NE(reported, db_.user) << "not the typed login's role";
  ASSERT_FALSE(app_.users.empty());
  EXPECT_EQ(app_.users.back(), reported);
  EXPECT_NE(QNSessionId(app_.GetCurrentRepository()), 0u);
  EXPECT_EQ(app_.Profile().GetProfileString("ujm", "windows auth", ""), "1");
  EXPECT_TRUE(Boxes().empty()) << LastBoxText();
}

TEST_P(ConnectFlowTest, AnEmptyConnectionReachesTheLayerAsOneBlankAndFailsItsWay) {
  EXPECT_NE(Connect(""), 0);
  ASSERT_FALSE(app_.statuses.empty());
  EXPECT_EQ(app_.statuses[0], "Connecting to server  ");
  ASSERT_FALSE(app_.users.empty());
  EXPECT_EQ(app_.users.back(), "");
  EXPECT_EQ(app_.GetCurrentRepository(), 0u);
}

TEST_P(ConnectFlowTest, InstallationModeConnectsWithoutARepository) {
  app_.m_bInstalling = 1;
  ASSERT_EQ(Connect(db_.dataSource), 0);
  EXPECT_TRUE(QNIsConnected());
  EXPECT_EQ(app_.GetCurrentRepository(), 0u);
  EXPECT_EQ(app_.changes, 1) << "only the leaving of the old repository";
}

TEST_P(ConnectFlowTest, AServerWithoutRepositoryGives8AndKeepsTheConnection) {
  ASSERT_TRUE(Run("DELETE FROM qnMaster"));
  box->Answer(IDOK);
  EXPECT_EQ(Connect(db_.dataSource), 8);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "Unable to locate a Quillon.  Please check that your Quillon master database is "
            "specified correctly.");
  EXPECT_NE(Boxes()[0].type & MB_ICONEXCLAMATION, 0u);
  EXPECT_TRUE(QNIsConnected());
  EXPECT_EQ(app_.users.back(), "");
}

// The repository "Rep" in schema "rep" beside the master's "public", the
// database's default search path left as it is: the connect takes the
// repository's schema from the master and runs everything there.
class OwnSchemaConnectTest : public ConnectFlowTest {
 protected:
  OwnSchemaConnectTest() { repository_ = "Rep"; }
};

TEST_P(OwnSchemaConnectTest, ConnectStartsASessionAndRunsCatalogueQueriesInTheRepositorysSchema) {
  if (GetParam() == Backend::kPostgreSQL) {
    ASSERT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM pg_catalog.pg_db_role_setting"), "0")
        << "no default search path was set";
  }
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged() << " / " << LastBoxText();
  const DWORD repository = app_.GetCurrentRepository();
  ASSERT_NE(repository, 0u);
  EXPECT_STREQ(QNObjectName(repository), "Rep");
  const DWORD session = QNSessionId(repository);
  ASSERT_NE(session, 0u);
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionId = " +
                 std::to_string(session) + " AND SessionEnd IS NULL"),
            "1");
  const HRTM users = QNQueryExecute(repository, "Repository Get Users", nullptr, nullptr, 1000);
  ASSERT_NE(users, 0u) << LastLogged();
  EXPECT_EQ(rtm_get_nrows(users), 1u);
  rtm_delete(users);
  EXPECT_TRUE(Boxes().empty()) << LastBoxText();
  // A second connect in the same process finds the repository again.
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  EXPECT_NE(QNSessionId(app_.GetCurrentRepository()), 0u);
}

// The master's schema name reaches the server as one quoted name: a name
// that would end the statement and start another changes nothing.
TEST_P(OwnSchemaConnectTest, ASchemaNameIsNeverRunAsSql) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "no schemas in an SQLite file";
  ASSERT_TRUE(
      Run("UPDATE public.qnMaster SET SchemaName = 'rep, public; "
          "DROP TABLE public.qnMaster; --'"));
  CMessage::ClearEventLog();
  EXPECT_NE(Connect(db_.dataSource), 0) << "no schema of that name";
  EXPECT_NE(LastLogged().find("has no access to this Quillon"), std::string::npos) << LastLogged();
  EXPECT_EQ(app_.GetCurrentRepository(), 0u);
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM public.qnMaster"), "1");
}

// A peer of the same login holds an update lock on L/M and is killed; a
// second user holds a session and a lock of the same application.
class DeadPeerTest : public ConnectFlowTest {
 protected:
  void KillPeerHoldingTheModel() {
    ASSERT_TRUE(
        Run("INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) "
            "VALUES (90, 9, 'other', 'Quillon', CURRENT_TIMESTAMP)"));
    ASSERT_TRUE(
        Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, "
            "IsolationLevel) VALUES (900, 40, 90, 'S', 'C')"));
    repocore_test::PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                     db_.dataSource, db_.user, db_.password, Master()});
    ASSERT_TRUE(peer.Started());
    ASSERT_GT(peer.Value("lock 41 U"), 0);
    peer.Kill();
  }
  LONG Count(const std::string& where) {
    return std::atol(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM " + where).c_str());
  }
  // The texts of the message boxes shown from call `from` on.
  std::vector<std::string> ShownSince(std::size_t from) const {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < box->Calls().size(); ++i) texts.push_back(box->Calls()[i].text);
    return texts;
  }
};

TEST_P(DeadPeerTest, NoToTheOpenSessionQuestionLeavesTheUserUnconnected) {
  KillPeerHoldingTheModel();
  box->Answer(IDNO);
  EXPECT_EQ(Connect(db_.dataSource), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "You have the following diagrams open from an improperly closed connection:\n\n"
            "Quillon:///L/M\n\nIf you proceed these diagrams will be closed and any locks will "
            "be lost.\n\nProceed?");
  EXPECT_EQ(Boxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  EXPECT_FALSE(QNIsConnected());
  EXPECT_EQ(app_.users.back(), "");
  EXPECT_EQ(app_.m_hRepositoryList, 0u) << "the list goes with the connection";
  EXPECT_EQ(Count("qnLock WHERE ObjectId = 41"), 1) << "nothing was ended";
}

TEST_P(DeadPeerTest, YesEndsOnlyThisUsersSessionsAndLocks) {
  KillPeerHoldingTheModel();
  box->Answer(IDYES);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Count("qnLock WHERE ObjectId = 41"), 0);
  EXPECT_EQ(Count("qnLock WHERE LockGroup = 900"), 1) << "the second user's lock stays";
  EXPECT_EQ(Count("qnSession WHERE SessionId = 90 AND SessionEnd IS NULL"), 1);
  EXPECT_EQ(Count("qnSession WHERE Login <> 'other' AND SessionEnd IS NULL"), 1)
      << "only the new session of this user is open";
}

TEST_P(DeadPeerTest, AnotherUsersSessionsAreRefusedToANonAdministrator) {
  KillPeerHoldingTheModel();
  box->Answer(IDNO);
  ASSERT_EQ(Connect(db_.dataSource), 1);
  box->Answer(IDYES);
  ASSERT_EQ(Connect(db_.dataSource), 0);
  EXPECT_NE(QNEndAllSessions(app_.GetCurrentRepository(), 9), 0);
  EXPECT_EQ(Count("qnLock WHERE LockGroup = 900"), 1);
  EXPECT_EQ(Count("qnSession WHERE SessionId = 90 AND SessionEnd IS NULL"), 1);
}

TEST_P(DeadPeerTest, NoInTheConnectionManagerKeepsItOpenAndSavesNothing) {
  KillPeerHoldingTheModel();
  CFrameWnd* frame = app_.OpenMainWindow();
  ASSERT_NE(frame, nullptr);
  INT_PTR result = 0;
  bool open = false;
  repodialogs_test::HostCommands().push_back(
      {40101, "Connect",
       [&](CWnd* parent) { result = pm::repodialogs::RunConnectionManager(parent, 1); }});
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(&q));
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, 30054, QNGetAppServerName(type_));
    Type(*dialog, 30029, db_.dataSource);
    Type(*dialog, 30053, Master());
    if (GetParam() != Backend::kSQLite) {
      Click(*dialog, 30236);
      dialog->SetDlgItemText(30030, "");
      Type(*dialog, 30030, db_.user);
      Type(*dialog, 30028, db_.password);
    }
    box->Answer(IDNO);
    Click(*dialog, 30067);
    open = q.isVisible();
    Click(*dialog, 2);
  });
  frame->SendMessage(WM_COMMAND, 40101, 0);
  pm::platform::ui::SetDialogDriver(nullptr);
  repodialogs_test::HostCommands().pop_back();
  EXPECT_TRUE(open) << "the declined connect keeps the dialog";
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_FALSE(QNIsConnected());
  EXPECT_EQ(app_.Profile().GetProfileString("ujm", "qn1", ""), "") << "no history saved";
}

// A server restart cuts this program's own session, which holds a model
// open: the session stays recorded open with its lock. The next connect to
// the repository (directly, or after the Connection Manager's Disconnect)
// closed that model here, so it ends the session without a question; the
// new session is the only open one and nothing of the old one is left.
TEST_P(DeadPeerTest, TheSessionARestartCutIsEndedUnaskedByThisProgramsNextConnect) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL server is restarted";
  for (const bool disconnectFirst : {false, true}) {
    SCOPED_TRACE(disconnectFirst ? "Disconnect, then Connect" : "Connect");
    ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged() << LastBoxText();
    const DWORD cut = QNSessionId(app_.GetCurrentRepository());
    ASSERT_NE(cut, 0u);
    DWORD lock = 0;
    ASSERT_NE(QNObjectLock(41, &lock, kLockU, kIsolationC), 0) << LastLogged();
    ASSERT_TRUE(pm::dbtest::HaltCluster());
    ASSERT_TRUE(pm::dbtest::ResumeCluster());
    const std::size_t before = Boxes().size();
    if (HRTM t = QNQueryExecuteText(0, nullptr, "SELECT 1", nullptr)) rtm_delete(t);
    ASSERT_TRUE(pm::repocore::ConnectionLost()) << LastLogged();
    if (disconnectFirst) {
      pm::platform::ui::SetDialogDriver([&](QDialog& q) {
        auto* dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(&q));
        if (dialog == nullptr) return q.reject();
        Click(*dialog, 30068);
        if (q.isVisible()) q.reject();
      });
      pm::repodialogs::RunConnectionManager(nullptr, 1);
      pm::platform::ui::SetDialogDriver(nullptr);
      EXPECT_FALSE(QNIsConnected());
    }
    ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged() << LastBoxText();
    EXPECT_EQ(ShownSince(before), std::vector<std::string>{}) << "no question";
    const std::string old = "SessionId = " + std::to_string(cut);
    EXPECT_EQ(Count("qnSession WHERE SessionEnd IS NULL AND " + old), 0);
    EXPECT_EQ(Count("qnLock WHERE " + old), 0) << "the cut session's lock is dropped";
    EXPECT_EQ(Count("qnSession WHERE SessionEnd IS NULL AND SessionId <> " +
                    std::to_string(QNSessionId(app_.GetCurrentRepository()))),
              0)
        << "no session open beside the new one";
    app_.SetCurrentRepository(0, 0);
    app_.DropRepositoryList();
    QNShutdown();
  }
}

// An ended session of this user whose locks still stand: the previous
// session the flow offers to resume.
class PreviousSessionTest : public ConnectFlowTest {
 protected:
  void LeaveSessionLocking(LONG object) {
    ASSERT_TRUE(
        Run("INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart, "
            "SessionEnd) VALUES (70, " +
            std::to_string(user_) + ", '" + login_ +
            "', 'Quillon', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)"));
    ASSERT_TRUE(
        Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, "
            "IsolationLevel) VALUES (700, " +
            std::to_string(object) + ", 70, 'U', 'C')"));
  }
  LONG Count(const std::string& where) {
    return std::atol(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM " + where).c_str());
  }
};

TEST_P(PreviousSessionTest, ASessionWithoutDiagramsIsResumedWithoutAQuestion) {
  LeaveSessionLocking(40);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(app_.resumed, 70u);
  EXPECT_NE(
      std::find(app_.statuses.begin(), app_.statuses.end(), "Resuming previous Quillon session"),
      app_.statuses.end());
}

// The question each answer meets (one connect per test).
constexpr const char* kPreviousQuestion =
    "You have the following diagrams open from a previous session:\n\nQuillon:///L/M\n\nClick "
    "on Yes to keep locks and resume session, No to release all locks and start a new "
    "session, or Cancel to quit without connecting.";

TEST_P(PreviousSessionTest, CancelToThePreviousSessionQuestionLeavesTheUserUnconnected) {
  LeaveSessionLocking(41);
  box->Answer(IDCANCEL);
  EXPECT_EQ(Connect(db_.dataSource), 1);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, kPreviousQuestion);
  EXPECT_EQ(Boxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
  EXPECT_FALSE(QNIsConnected());
  EXPECT_EQ(Count("qnLock WHERE LockGroup = 700"), 1);
}

TEST_P(PreviousSessionTest, YesResumesThePreviousSessionWithItsLocks) {
  LeaveSessionLocking(41);
  box->Answer(IDYES);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(app_.resumed, 70u);
  EXPECT_EQ(Count("qnLock WHERE LockGroup = 700"), 1) << "the locks are kept";
}

TEST_P(PreviousSessionTest, NoReleasesThisUsersLocksAndStartsANewSession) {
  LeaveSessionLocking(41);
  box->Answer(IDNO);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(app_.resumed, 0u) << "a new session";
  EXPECT_EQ(Count("qnLock WHERE LockGroup = 700"), 0) << "this user's locks are released";
}

// Connects, exits and connects again in one process, three times over,
// the answers to the previous-session question in turn: every connection
// runs its statements on its own handles.
TEST_P(PreviousSessionTest, ThreeConnectsInOneProcessEachRunOnTheirOwnConnection) {
  LeaveSessionLocking(41);
  box->Answer(IDCANCEL);
  EXPECT_EQ(Connect(db_.dataSource), 1);
  EXPECT_FALSE(QNIsConnected());
  box->Answer(IDYES);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  EXPECT_EQ(app_.resumed, 70u);
  app_.resumed = 0;
  box->Answer(IDNO);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  EXPECT_EQ(app_.resumed, 0u) << "a new session";
  EXPECT_EQ(Count("qnLock WHERE LockGroup = 700"), 0) << "this user's locks are released";
}

TEST_P(ConnectFlowTest, ThePasswordIsKeptInNoFileAndTheProfileHoldsTheLogin) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "SQLite takes no password";
  ASSERT_EQ(Connect(db_.dataSource), 0);
  EXPECT_EQ(app_.Profile().GetProfileString("ujm", "user", ""), db_.user);
  EXPECT_EQ(app_.Profile().GetProfileString("ujm", "windows auth", ""), "0");
  ASSERT_FALSE(db_.password.empty());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(pm::test::TempDir())) {
    if (!entry.is_regular_file()) continue;
    // The test's own driver configuration holds the data source's password.
    if (entry.path().filename() == "odbc.ini") continue;
    const std::string bytes = pm::test::ReadFile(entry.path());
    EXPECT_EQ(bytes.find(db_.password), std::string::npos) << entry.path();
  }
}

TEST_P(ConnectFlowTest, MasterDatabaseListSelectsByPrefixAndRefusesOkWithoutAChoice) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "one database in an SQLite file";
  for (const char* schema : {"salesold", "sales", "archive"})
    ASSERT_TRUE(Run(std::string("CREATE SCHEMA ") + schema));
  ASSERT_EQ(Connect(db_.dataSource), 0);
  struct Case {
    const char* current;
    const char* selected;  // "" for none
  };
  const Case cases[] = {{"SAL", "sales"}, {"zzz", ""}, {"arch", "archive"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    QNSetUJMMasterDB(c.current);
    CQNMasterDBDlg dialog(nullptr);
    std::string shown;
    std::vector<std::string> lines;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      CComboBox* list = Control<CComboBox>(dialog, 30034);
      ASSERT_NE(list, nullptr);
      for (int i = 0; i < list->GetCount(); ++i) {
        std::string line;
        list->GetLBText(i, line);
        lines.push_back(line);
      }
      shown = list->GetCurSel() >= 0 ? list->GetText() : "";
      if (*c.selected == '\0') {
        Click(dialog, IDOK);
        EXPECT_TRUE(q.isVisible()) << "OK without a choice keeps the dialog";
        EXPECT_FALSE(Enabled(dialog, IDOK));
        Choose(dialog, 30034, "sales");
        EXPECT_TRUE(Enabled(dialog, IDOK));
        Grab(&dialog, "connect_master_db");
      }
      Click(dialog, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    pm::platform::ui::SetDialogDriver(nullptr);
    EXPECT_EQ(shown, c.selected);
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << "a sorted list";
    EXPECT_NE(std::find(lines.begin(), lines.end(), "salesold"), lines.end());
    EXPECT_EQ(dialog.m_strDatabase, *c.selected != '\0' ? c.selected : "sales");
    EXPECT_STREQ(QNGetUJMMasterDB(), dialog.m_strDatabase.c_str());
  }
}

TEST_P(ConnectFlowTest, AnAdministratorArchivesTheTraceLogIntoANewFile) {
  ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 1"));
  ASSERT_EQ(Connect(db_.dataSource), 0);
  ASSERT_EQ(app_.IsUserAdmin(), 1);
  const std::string file = (pm::test::TempDir() / "trace.arc").string();
  CLogDlg dialog(nullptr);
  std::string figures;
  box->Answer(IDOK);
  pm::platform::ui::SetDialogDriver([&](QDialog&) {
    EXPECT_FALSE(Enabled(dialog, 30127)) << "no file named yet";
    Type(dialog, 30125, file);
    ASSERT_TRUE(Enabled(dialog, 30127));
    Click(dialog, 30127);
    figures = dialog.GetDlgItemText(30121);
    Click(dialog, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  pm::platform::ui::SetDialogDriver(nullptr);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Quillon Log Archive file " + file + " does not exist. Create it?");
  const std::string bytes = pm::test::ReadFile(file);
  ASSERT_GE(bytes.size(), 289u);
  EXPECT_EQ(bytes.substr(0, 5), std::string("ujm*\0", 5));
  EXPECT_EQ(std::string(bytes.c_str() + 9), QNObjectName(app_.GetCurrentRepository()));
  EXPECT_EQ(figures.rfind("Size: ", 0), 0u) << figures;
  EXPECT_EQ(app_.Profile().GetProfileString("object manager", "log archive file", ""), file);
}

// The user's road in the test host: Dialogs > Connect... on an empty
// profile, the host DBMS chosen, the data source typed and Return pressed;
// then the history offers the connection, and Disconnect disconnects.
TEST_P(ConnectFlowTest, TheHostsConnectItemConnectsOnReturnAndDisconnects) {
  CFrameWnd* frame = app_.OpenMainWindow();
  ASSERT_NE(frame, nullptr);
  INT_PTR result = 0;
  repodialogs_test::HostCommands().push_back(
      {40101, "Connect",
       [&](CWnd* parent) { result = pm::repodialogs::RunConnectionManager(parent, 1); }});
  const bool sqlite = GetParam() == Backend::kSQLite;
  std::vector<std::string> history;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    q.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&q));
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(&q));
    ASSERT_NE(dialog, nullptr);
    CComboBox* items = Control<CComboBox>(*dialog, 30055);
    history.clear();
    for (int i = 0; i < items->GetCount(); ++i) {
      std::string line;
      items->GetLBText(i, line);
      history.push_back(line);
    }
    if (QNIsConnected()) {
      Grab(dialog, std::string("connect_host_connected_") + pm::dbtest::NameOf(GetParam()));
      EXPECT_TRUE(Enabled(*dialog, 30068));
      Click(*dialog, 30068);
      return;
    }
    Choose(*dialog, 30054, QNGetAppServerName(type_));
    Type(*dialog, 30029, db_.dataSource);
    Type(*dialog, 30053, Master());
    if (!sqlite) {
      Click(*dialog, 30236);
      dialog->SetDlgItemText(30030, "");
      Type(*dialog, 30030, db_.user);
      Type(*dialog, 30028, db_.password);
    }
    Grab(dialog, std::string("connect_host_typed_") + pm::dbtest::NameOf(GetParam()));
    QTest::keyClick(dialog->GetDlgItem(30029)->GetWidget(), Qt::Key_Return);
  });
  frame->SendMessage(WM_COMMAND, 40101, 0);
  EXPECT_EQ(result, IDOK);
  ASSERT_TRUE(QNIsConnected()) << LastLogged();
  EXPECT_NE(app_.GetCurrentRepository(), 0u);
  EXPECT_EQ(app_.users.back(), sqlite ? login_ : db_.user);
  EXPECT_TRUE(history.empty());
  EXPECT_EQ(app_.Profile().GetProfileString("ujm", "qn1", ""),
            std::string(QNGetAppServerName(type_)) + ";" + db_.dataSource + ";" + Master());
  // The next start offers the connection made; Disconnect ends it.
  frame->SendMessage(WM_COMMAND, 40101, 0);
  pm::platform::ui::SetDialogDriver(nullptr);
  repodialogs_test::HostCommands().pop_back();
  EXPECT_EQ(result, IDOK);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0], std::string(Master()) + " on " + db_.dataSource + " [" +
                            QNGetAppServerName(type_) + "]");
  EXPECT_FALSE(QNIsConnected());
  EXPECT_EQ(app_.users.back(), "");
  EXPECT_EQ(app_.GetCurrentRepository(), 0u);
}

// A server that goes away: stopped before Connect, the layer's message
// and the dialog stays open; restarted, the same Connect succeeds.
TEST_P(ConnectFlowTest, AStoppedServerKeepsTheDialogOpenAndARestartedOneConnects) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL server is stopped";
  CFrameWnd* frame = app_.OpenMainWindow();
  ASSERT_NE(frame, nullptr);
  std::vector<bool> connected;
  std::string reported;
  repodialogs_test::HostCommands().push_back(
      {40101, "Connect", [&](CWnd* parent) { pm::repodialogs::RunConnectionManager(parent, 1); }});
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(&q));
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, 30054, QNGetAppServerName(type_));
    Type(*dialog, 30029, db_.dataSource);
    Type(*dialog, 30053, Master());
    Click(*dialog, 30236);
    dialog->SetDlgItemText(30030, "");
    Type(*dialog, 30030, db_.user);
    // Each failed connect shows one box, with the server's reason.
    CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
    std::size_t from = box->Calls().size();
    Type(*dialog, 30028, "not-the-password");
    box->Answer(IDOK);
    Click(*dialog, 30067);
    connected.push_back(QNIsConnected() != 0);
    ASSERT_EQ(box->Calls().size(), from + 1);
    EXPECT_NE(box->Calls()[from].text.find("password authentication failed"), std::string::npos)
        << box->Calls()[from].text;
    dialog->SetDlgItemText(30028, "");
    Type(*dialog, 30028, db_.password);
    ASSERT_TRUE(pm::dbtest::HaltCluster());
    CMessage::ClearEventLog();
    from = box->Calls().size();
    box->Answer(IDOK);
    Click(*dialog, 30067);
    connected.push_back(QNIsConnected() != 0);
    ASSERT_EQ(box->Calls().size(), from + 1);
    EXPECT_EQ(
        box->Calls()[from].text.rfind("The log on to server " + db_.dataSource + " failed", 0), 0u)
        << box->Calls()[from].text;
    Grab(dialog, "connect_refused");
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    reported = LastLogged();
    EXPECT_TRUE(q.isVisible()) << "a failed connect keeps the dialog";
    ASSERT_TRUE(pm::dbtest::ResumeCluster());
    Click(*dialog, 30067);
    connected.push_back(QNIsConnected() != 0);
  });
  frame->SendMessage(WM_COMMAND, 40101, 0);
  pm::platform::ui::SetDialogDriver(nullptr);
  repodialogs_test::HostCommands().pop_back();
  EXPECT_EQ(connected, (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(reported.empty()) << "the layer's message";
  EXPECT_NE(app_.GetCurrentRepository(), 0u);
}

// The repositories and users made by the class factory that are still alive.
class CountingFactory : public CQNClassFactory {
 public:
  template <class Base>
  class Counted : public Base {
   public:
    template <class... Args>
    explicit Counted(int* alive, Args... args) : Base(args...), alive_(alive) {
      ++*alive_;
    }
    ~Counted() override { --*alive_; }

   private:
    int* alive_;
  };
  CQNRepository* CreateRepository(const char* name, CQNObject* context) override {
    return new Counted<CQNRepository>(&repositories, name, context);
  }
  CQNUser* CreateUser(const char* name, CQNObject* context, DWORD id) override {
    return new Counted<CQNUser>(&users, name, context, id);
  }
  int repositories = 0;
  int users = 0;
};

// A server that goes away while connected: the next call reports the
// layer's message, a catalogue query after it fails without asking the lost
// connection anything (nothing more reported), and the disconnect still
// frees the repository with what it held (its contents, its system tables).
TEST_P(ConnectFlowTest, AServerLostWhileConnectedIsReportedAndTheDisconnectFreesTheRepository) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL server is stopped";
  CountingFactory counting;
  CQNObject::SetCurrentClassFactory(&counting);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  ASSERT_NE(app_.GetCurrentRepository(), 0u);
  EXPECT_EQ(counting.repositories, 1);
  EXPECT_EQ(counting.users, 1) << "the logged-in user";
  ASSERT_TRUE(pm::dbtest::HaltCluster());
  CMessage::ClearEventLog();
  HRTM table = QNQueryExecuteText(0, nullptr, "SELECT 1", nullptr);
  if (table != 0) rtm_delete(table);
  const std::string reported = LastLogged();
  // A catalogue query of the repository, on its own query connection.
  CMessage::ClearEventLog();
  HRTM users =
      QNQueryExecute(app_.GetCurrentRepository(), "Repository Get Users", nullptr, nullptr, 1000);
  if (users != 0) rtm_delete(users);
  const std::string reportedByQuery = LastLogged();
  ASSERT_TRUE(pm::dbtest::ResumeCluster());
  EXPECT_EQ(table, 0u);
  EXPECT_FALSE(reported.empty()) << "the layer's message";
  EXPECT_NE(reported.find("The connection to the Quillon server"), std::string::npos) << reported;
  EXPECT_EQ(users, 0u);
  EXPECT_EQ(reportedByQuery, "") << "nothing is sent on the lost connection";
  app_.SetCurrentRepository(0, 0);
  app_.DropRepositoryList();
  QNShutdown();
  EXPECT_FALSE(QNIsConnected());
  EXPECT_EQ(counting.repositories, 0) << "the repository is freed";
  EXPECT_EQ(counting.users, 0) << "and its logged-in user";
  CQNObject::SetCurrentClassFactory(&factory_);
}

TEST_P(ConnectFlowTest, MasterDatabaseCallbackCancelledLeavesTheBuffer) {
  ASSERT_EQ(Connect(db_.dataSource), 0);
  char buffer[32] = "unchanged";
  pm::platform::ui::SetDialogDriver([](QDialog& q) { q.reject(); });
  EXPECT_EQ(QNGetMasterDBCallback(buffer, sizeof buffer), 0);
  pm::platform::ui::SetDialogDriver(nullptr);
  EXPECT_STREQ(buffer, "unchanged");
}

// A program of the same login still runs (a peer process holding a session
// and an update lock on M): this connect asks nothing and gets a session of
// its own beside it; once the peer is killed the next connect offers to end
// its session and then drops its locks.
TEST_P(DeadPeerTest, ALiveSessionOfTheSameLoginIsLeftAloneAndADeadOneOffered) {
  repocore_test::PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                   db_.dataSource, db_.user, db_.password, Master()});
  ASSERT_TRUE(peer.Started());
  const long session = peer.Value("session");
  ASSERT_GT(session, 0);
  ASSERT_GT(peer.Value("lock 41 U"), 0);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged() << " / " << LastBoxText();
  EXPECT_TRUE(Boxes().empty()) << LastBoxText();
  const DWORD own = QNSessionId(app_.GetCurrentRepository());
  EXPECT_NE(own, 0u);
  EXPECT_NE(own, static_cast<DWORD>(session));
  const std::string peerSession =
      "qnSession WHERE SessionEnd IS NULL AND SessionId = " + std::to_string(session);
  EXPECT_EQ(Count(peerSession), 1) << "the peer's session stays open";
  EXPECT_EQ(Count("qnLock WHERE ObjectId = 41"), 1) << "and keeps its lock";
  // Both work: the peer takes another lock, this program's lock on M waits
  // for the peer's.
  EXPECT_GT(peer.Value("lock 40 S"), 0);
  EXPECT_EQ(Count("qnLock WHERE ObjectId = 40"), 1);

  peer.Kill();
  box->Answer(IDYES);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  ASSERT_EQ(Boxes().size(), 1u) << "the dead session is offered to be ended";
  EXPECT_EQ(Boxes()[0].text.rfind("You have the following diagrams open from an improperly", 0), 0u)
      << Boxes()[0].text;
  EXPECT_EQ(Count(peerSession), 0);
  EXPECT_EQ(Count("qnLock WHERE SessionId = " + std::to_string(session)), 0)
      << "its locks are gone";
}

// Two programs of the same login: one still runs holding M, the other died
// holding N. The next connect names only the dead program's model, and Yes
// ends only its session: the live one keeps its session and its lock.
TEST_P(DeadPeerTest, TheQuestionAfterACrashNamesOnlyTheDeadSessionsModels) {
  ASSERT_TRUE(
      Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
          "VALUES (42, 6, 'N', 40, 40, 1)"));
  ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (42, 1, 1, 1, NULL, 'N', NULL)"));
  const std::vector<std::string> args{std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                      db_.dataSource, db_.user, db_.password, Master()};
  repocore_test::PeerProcess live(args);
  ASSERT_TRUE(live.Started());
  const long liveSession = live.Value("session");
  ASSERT_GT(liveSession, 0);
  ASSERT_GT(live.Value("lock 41 U"), 0);
  {
    repocore_test::PeerProcess dead(args);
    ASSERT_TRUE(dead.Started());
    ASSERT_GT(dead.Value("session"), 0);
    ASSERT_GT(dead.Value("lock 42 U"), 0);
    dead.Kill();
  }
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    const std::size_t from = Boxes().size();
    box->Answer(answer);
    ASSERT_EQ(Connect(db_.dataSource), answer == IDYES ? 0 : 1) << LastLogged();
    EXPECT_EQ(ShownSince(from),
              std::vector<std::string>{
                  "You have the following diagrams open from an improperly closed connection:\n\n"
                  "Quillon:///L/N\n\nIf you proceed these diagrams will be closed and any locks "
                  "will be lost.\n\nProceed?"});
  }
  EXPECT_EQ(Count("qnLock WHERE ObjectId = 42"), 0) << "the dead session's lock went";
  EXPECT_EQ(Count("qnLock WHERE ObjectId = 41"), 1) << "the live session keeps its lock";
  EXPECT_EQ(
      Count("qnSession WHERE SessionEnd IS NULL AND SessionId = " + std::to_string(liveSession)),
      1);
  // The live program works on: it takes another lock.
  EXPECT_GT(live.Value("lock 40 S"), 0);
}

// Three dead programs of the login and a live one: the first died holding
// nothing, the second N and O (O the live program holds too), the third P;
// the live one holds M and O. While only the first is dead the question is
// the one without models. Then it names N, O and P once each, No ends
// nothing, Yes ends the three dead sessions and their locks and leaves the
// live one its session and its locks.
TEST_P(DeadPeerTest, TheQuestionAfterACrashListsEveryDeadSessionsModelsOnce) {
  for (const auto& [id, name] : {std::pair{42, "N"}, {43, "O"}, {44, "P"}}) {
    const std::string ids = std::to_string(id);
    ASSERT_TRUE(
        Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "Version) VALUES (" +
            ids + ", 6, '" + name + "', 40, 40, 1)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (" + ids + ", 1, 1, 1, NULL, '" + name +
                    "', NULL)"));
  }
  const std::vector<std::string> args{std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                      db_.dataSource, db_.user, db_.password, Master()};
  repocore_test::PeerProcess live(args);
  ASSERT_TRUE(live.Started());
  const long liveSession = live.Value("session");
  ASSERT_GT(liveSession, 0);
  ASSERT_GT(live.Value("lock 41 U"), 0);
  ASSERT_GT(live.Value("lock 43 U"), 0);
  std::vector<long> dead;
  // First only the program that died holding nothing: the question without
  // models (none of the live program's), answered No.
  for (const std::vector<int>& locks : {std::vector<int>{}, {42}, {44}}) {
    repocore_test::PeerProcess peer(args);
    ASSERT_TRUE(peer.Started());
    dead.push_back(peer.Value("session"));
    ASSERT_GT(dead.back(), 0);
    for (int id : locks) ASSERT_GT(peer.Value("lock " + std::to_string(id) + " U"), 0);
    peer.Kill();
    if (dead.size() > 1) continue;
    box->Answer(IDNO);
    ASSERT_EQ(Connect(db_.dataSource), 1) << LastLogged();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text.rfind("You are already logged in to this Quillon", 0), 0u)
        << Boxes()[0].text;
  }
  // The second dead program held O as well, beside the live one.
  ASSERT_TRUE(
      Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) VALUES "
          "(950, 43, " +
          std::to_string(dead[1]) + ", 'U', 'C')"));
  const std::string liveLocks = "qnLock WHERE SessionId = " + std::to_string(liveSession);
  const LONG liveLocksBefore = Count(liveLocks);
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    const std::size_t from = Boxes().size();
    box->Answer(answer);
    ASSERT_EQ(Connect(db_.dataSource), answer == IDYES ? 0 : 1) << LastLogged();
    EXPECT_EQ(ShownSince(from),
              std::vector<std::string>{
                  "You have the following diagrams open from an improperly closed connection:\n\n"
                  "Quillon:///L/N\nQuillon:///L/O\nQuillon:///L/P\n\nIf you proceed these "
                  "diagrams will be closed and any locks will be lost.\n\nProceed?"});
    for (long session : dead)
      EXPECT_EQ(
          Count("qnSession WHERE SessionEnd IS NULL AND SessionId = " + std::to_string(session)),
          answer == IDYES ? 0 : 1)
          << session;
    EXPECT_EQ(Count("qnLock WHERE ObjectId IN (42, 44) OR LockGroup = 950"),
              answer == IDYES ? 0 : 3);
    EXPECT_EQ(Count(liveLocks), liveLocksBefore) << "the live session keeps its locks";
    EXPECT_EQ(
        Count("qnSession WHERE SessionEnd IS NULL AND SessionId = " + std::to_string(liveSession)),
        1);
  }
  EXPECT_GT(live.Value("lock 40 S"), 0) << "the live program works on";
}

// A program whose session another program of the login ended (through the
// session manager) is refused its next lock and its next save, and writes
// nothing under the ended session.
TEST_P(DeadPeerTest, AnEndedSessionIsRefusedItsNextLockAndSave) {
  repocore_test::PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                   db_.dataSource, db_.user, db_.password, Master()});
  ASSERT_TRUE(peer.Started());
  const long session = peer.Value("session");
  ASSERT_GT(peer.Value("lock 41 U"), 0);
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  QNSessionEnd(app_.GetCurrentRepository(), static_cast<DWORD>(session));
  ASSERT_EQ(Count("qnSession WHERE SessionEnd IS NULL AND SessionId = " + std::to_string(session)),
            0);
  EXPECT_EQ(peer.Value("lock 40 S"), 0) << "no lock under the ended session";
  EXPECT_EQ(Count("qnLock WHERE SessionId = " + std::to_string(session)), 0);
  EXPECT_NE(peer.Value("call qn_Script_Start " + std::to_string(session)), 0)
      << "the save's start is refused";
  EXPECT_EQ(Count("qnScriptRun WHERE SessionId = " + std::to_string(session)), 0);
  // This program's own session goes on, until the peer ends it: then this
  // program's next lock is refused with words that say why.
  const DWORD mine = QNSessionId(app_.GetCurrentRepository());
  EXPECT_EQ(Count("qnSession WHERE SessionEnd IS NULL AND SessionId = " + std::to_string(mine)), 1);
  EXPECT_EQ(peer.Value("call qn_Session_Close " + std::to_string(mine)), 0);
  // The refused lock and the refused save each show one message, the one
  // that says why (the procedure's own refusal, shown as well, said less).
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  const std::string ended = "Your Quillon session was ended from another connection";
  std::size_t from = box->Calls().size();
  box->Answer(IDOK);
  DWORD lock = 0;
  EXPECT_EQ(QNObjectLock(40, &lock, kLockS, kIsolationC), 0);
  EXPECT_EQ(lock, 0u);
  std::vector<std::string> shown = ShownSince(from);
  ASSERT_EQ(shown.size(), 1u) << "the lock's refusal shows once";
  EXPECT_EQ(shown[0].rfind(ended, 0), 0u) << shown[0];
  EXPECT_EQ(LastLogged().rfind(ended, 0), 0u) << LastLogged();
  EXPECT_EQ(Count("qnLock WHERE SessionId = " + std::to_string(mine)), 0);

  CQNObject* repository = CQNObject::GetCurrentRepository();
  ASSERT_NE(repository, nullptr);
  CQNLibrary* library = factory_.CreateLibrary("Refused", repository, 0);
  ASSERT_NE(library, nullptr);
  from = box->Calls().size();
  box->Answer(IDOK);
  {
    std::unique_ptr<CQNUpdateScript> script(factory_.CreateSingleScript(repository));
    ASSERT_NE(factory_.CreateDoCreate(static_cast<CQNObject*>(library), script.get()), nullptr);
    EXPECT_NE(script->ServerExecute(), 0);
  }
  library->Drop();
  shown = ShownSince(from);
  ASSERT_EQ(shown.size(), 1u) << "the save's refusal shows once";
  EXPECT_EQ(shown[0].rfind(ended, 0), 0u) << shown[0];
  EXPECT_EQ(Count("qnObject WHERE ObjectName = 'Refused'"), 0) << "nothing is written";
  EXPECT_EQ(Count("qnScriptRun WHERE SessionId = " + std::to_string(mine)), 0);
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
}

// A refusal for another reason than an ended session shows the
// procedure's own reason, once.
TEST_P(DeadPeerTest, AnyOtherRefusalOfALockShowsTheProceduresReasonOnce) {
  ASSERT_EQ(Connect(db_.dataSource), 0) << LastLogged();
  ASSERT_TRUE(
      Run("UPDATE qnProcedure SET Body = "
          "'INSERT INTO qnRefusal (Reason) SELECT ''Refused: the object is archived''' "
          "WHERE Name = 'qn_Object_Lock'"));
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  const std::size_t from = box->Calls().size();
  box->Answer(IDOK);
  DWORD lock = 0;
  QNObjectLock(40, &lock, kLockS, kIsolationC);
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  EXPECT_EQ(lock, 0u);
  EXPECT_EQ(ShownSince(from), std::vector<std::string>{
                                  "The repository refused the request: the object is archived."});
}

INSTANTIATE_TEST_SUITE_P(Backends, OwnSchemaConnectTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(Backends, DeadPeerTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(Backends, PreviousSessionTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

INSTANTIATE_TEST_SUITE_P(Backends, ConnectFlowTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace connect_test
