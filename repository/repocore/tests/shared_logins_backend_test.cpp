// Logins that share one PostgreSQL repository, none of them a superuser or
// a member of one: the repository's owner (who may create roles), two
// modellers A and B, a viewer C, and a stranger. A runs in a process of its
// own (repo_peer). What each login may write is what the server allows, not
// what the program chooses to send.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

std::string g_said;

// What the layer logged last (the server's reason for a refused call).
std::string Logged() {
  std::string text;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr) text += std::string(m->GetMessageText()) + " / ";
  return text;
}
int NoteServer(SqlStruct*, const char* text, int, const char*) {
  if (text != nullptr) g_said += std::string(text) + "\n";
  return 0;
}

constexpr char kPassword[] = "login-pw";

class SharedLoginsTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    // A message box nobody answered is a failure of the test, not a line
    // on stderr.
    previousReporter_ = pm::platform::SetScriptFailureReporter(
        [](const std::string& what) { ADD_FAILURE() << "[script failure] " << what; });
    shipped_ = std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kPostgreSQL, &db_, &why))
      GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    UseScripts(previous_);
    // The cluster's administrator makes the logins; nothing else below runs
    // as a superuser.
    su_ = Login(db_.user, db_.password, "public");
    ASSERT_NE(su_, nullptr) << g_said;
    const std::string tag = std::to_string(std::rand() % 100000);
    for (std::string* l : {&owner_, &a_, &b_, &c_, &stranger_, &later_, &admin_}) {
      *l = std::string(l == &owner_      ? "pmowner"
                       : l == &a_        ? "pma"
                       : l == &b_        ? "pmb"
                       : l == &c_        ? "pmc"
                       : l == &stranger_ ? "pmstranger"
                       : l == &admin_    ? "pmadm"
                                         : "pmlater") +
           tag;
      ASSERT_TRUE(Run(su_.get(), "CREATE ROLE " + *l + " LOGIN PASSWORD '" + kPassword + "'" +
                                     (l == &owner_ ? " CREATEROLE" : "")));
    }
    ASSERT_TRUE(Run(su_.get(), "GRANT CREATE ON DATABASE " + db_.dataSource + " TO " + owner_));
    // The owner makes the repository with the shipped scripts.
    owner_conn_ = Login(owner_, kPassword, "public");
    ASSERT_NE(owner_conn_, nullptr) << g_said;
    ASSERT_TRUE(Run(owner_conn_.get(), "CREATE SCHEMA rep"));
    ASSERT_EQ(owner_conn_->OpenDatabase("rep"), kTvrOk);
    CQNObject::m_CurrentServer = owner_conn_.get();
    for (const char* script :
         {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc1", "QuillonStoredProc",
          "QuillonSecurity", "QuillonLibrary", "QuillonUnits", "QuillonReports"})
      ASSERT_EQ(CQNObject::ServerExecuteBatchFile(script), 0) << script << g_said << Logged();
    ASSERT_EQ(Grant(), 0) << g_said;
    group_ = Text(owner_conn_.get(), "SELECT CAST(RoleName AS VARCHAR(128)) FROM qnAccessRole");
    ASSERT_FALSE(group_.empty());
    // Users: the owner first (it owns the repository), then the others by
    // their login names, as the owner adds them.
    ASSERT_GT(AddUser(owner_conn_.get(), ""), 0) << g_said;
    for (const std::string& l : {a_, b_, c_})
      ASSERT_GT(AddUser(owner_conn_.get(), l), 0) << l << ": " << Logged() << g_said;
    modelers_ = NewProfile("Modelers");
    viewers_ = NewProfile("Viewers");
    ASSERT_GT(modelers_, 0);
    ASSERT_GT(viewers_, 0);
    // "Edit Model" (Set Property on models in a library) for the modellers;
    // the viewers' profile grants nothing.
    ASSERT_EQ(Call(owner_conn_.get(), "qn_Profile_Edit2", {modelers_, 6, 2, 6, 1, 0}, true), 0);
    for (const auto& [login, profile] : std::vector<std::pair<std::string, LONG>>{
             {a_, modelers_}, {b_, modelers_}, {c_, viewers_}})
      ASSERT_EQ(Call(owner_conn_.get(), "qn_User_AssignProfile", {UserId(login), 0, profile}), 0);
  }
  void TearDown() override {
    peer_.reset();
    CQNObject::SetCurrentRepository(nullptr);
    // The repository is counted: dropped, never deleted.
    if (repo_ != nullptr) repo_->Drop();
    repo_ = nullptr;
    CQNObject::m_CurrentServer = nullptr;
    for (auto* c : {&b_conn_, &c_conn_, &owner_conn_})
      if (*c != nullptr) (*c)->Close();
    if (su_ != nullptr) {
      for (const std::string& l : {owner_, a_, b_, c_, stranger_, later_, admin_}) {
        if (l.empty()) continue;
        Run(su_.get(), "DROP OWNED BY " + l);
        Run(su_.get(), "DROP ROLE IF EXISTS " + l);
      }
      su_->Close();
    }
    folder_.reset();
    RepoCoreTest::TearDown();
    pm::platform::SetScriptFailureReporter(std::move(previousReporter_));
  }

  // The server scripts in the query folder: the shipped ones, or those a
  // repository was made with before the server numbered its rows.
  void UseScripts(bool previous) {
    const std::filesystem::path& shipped = shipped_;
    const std::filesystem::path before =
        std::filesystem::path(PM_REPO_PREVIOUS_SCRIPTS) / ".." / previousFolder_;
    for (const char* name : {"QuillonSchema.SQL", "QuillonMetaData.SQL", "QuillonStoredProc.SQL",
                             "QuillonStoredProc1.SQL", "QuillonSecurity.SQL", "QuillonLibrary.SQL",
                             "QuillonUnits.SQL", "QuillonReports.SQL", "QuillonGrants.SQL"}) {
      const std::filesystem::path from =
          previous && std::filesystem::exists(before / name) ? before / name : shipped / name;
      std::filesystem::copy_file(from, folder_->Folder() / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // What the repository manager's Update runs on the owner's connection:
  // every script again, then the grants.
  void Update() {
    CQNObject::m_CurrentServer = owner_conn_.get();
    for (const char* script :
         {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc1", "QuillonStoredProc",
          "QuillonSecurity", "QuillonLibrary", "QuillonUnits", "QuillonReports"})
      ASSERT_EQ(CQNObject::ServerExecuteBatchFile(script), 0) << script << g_said << Logged();
    ASSERT_EQ(Grant(), 0) << g_said;
  }

  std::unique_ptr<CQNServerProc> Login(const std::string& user, const std::string& password,
                                       const char* schema) {
    auto proc = std::make_unique<CQNServerProc>(ServerTypeOfKind(200));
    g_said.clear();
    if (proc->Init(&NoteServer, &NoteServer) != kTvrOk ||
        proc->Connect(0, user.c_str(), password.c_str(), db_.dataSource.c_str()) != kTvrOk ||
        proc->OpenDatabase(schema) != kTvrOk)
      return nullptr;
    return proc;
  }
  static bool Run(CQNServerProc* proc, const std::string& sql) {
    g_said.clear();
    CQNServerProc::m_nLastServerError = 0;
    const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
    proc->FlushResults();
    proc->Commit();
    return rc == kTvrOk && CQNServerProc::m_nLastServerError == 0 && g_said.empty();
  }
  // What a plain client on the login's connection gets for a statement:
  // "refused" when the server refuses it, else "ran" or the number of rows
  // it changed.
  std::string Try(CQNServerProc* proc, const std::string& sql, bool count) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = proc;
    g_said.clear();
    CQNServerProc::m_nLastServerError = 0;
    std::string answer;
    if (count) {
      // The count of the rows the statement changed, kept in a temporary
      // table of the login's own session.
      Run(proc, "CREATE TEMP TABLE IF NOT EXISTS pmcount (n INTEGER)");
      Run(proc, "DELETE FROM pg_temp.pmcount");
      if (Run(proc, "DO $$ DECLARE n INTEGER; BEGIN " + sql +
                        "; GET DIAGNOSTICS n = ROW_COUNT; INSERT INTO pg_temp.pmcount VALUES (n); "
                        "END $$")) {
        const std::string said = g_said;
        answer = Text(proc, "SELECT n FROM pg_temp.pmcount") + " rows";
        g_said = said;
      } else {
        answer = "refused";
      }
    } else {
      answer = Run(proc, sql) ? "ran" : "refused";
    }
    proc->Commit();
    if (answer == "refused" && g_said.find("permission denied") == std::string::npos &&
        g_said.find("must be owner") == std::string::npos &&
        g_said.find("admin option") == std::string::npos &&
        g_said.find("row-level security") == std::string::npos &&
        g_said.find("Refused:") == std::string::npos)
      answer = "failed otherwise: " + g_said;
    CQNObject::m_CurrentServer = was;
    return answer;
  }
  std::string Text(CQNServerProc* proc, const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = proc;
    const std::vector<std::string> rows = QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    return rows.size() == 1 ? rows[0] : std::string();
  }
  TVRRC Grant() {
    std::string named, master = "public";
    char grantee[129] = {};
    if (CQNObject::ServerExecuteBatchFile("QuillonGrants") != 0) return kTvrFailure;
    return CQNObject::ServerCall("qn_Repository_Grant", nullptr, 3, 0x2,
                                 static_cast<void*>(named.data()), 0, 0x2,
                                 static_cast<void*>(master.data()), static_cast<int>(master.size()),
                                 static_cast<int>(0xFFFF8002u), static_cast<void*>(grantee), 128);
  }
  // qn_User_New as the program's user objects call it; the user's id (0:
  // refused).
  LONG AddUser(CQNServerProc* proc, std::string name) {
    CQNObject::m_CurrentServer = proc;
    LONG zero = 0, login = 0, id = 0;
    const TVRRC rc = CQNObject::ServerCall(
        "qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
        static_cast<void*>(&login), 4, 0x2, static_cast<void*>(name.data()),
        static_cast<int>(name.size()), static_cast<int>(0xFFFF8001u), static_cast<void*>(&id), 4);
    return rc == 0 ? id : 0;
  }
  TVRRC Call(CQNServerProc* proc, const char* procedure, std::vector<LONG> values,
             bool lastShort = false) {
    CQNObject::m_CurrentServer = proc;
    std::vector<pm::repocore::ServerCallParam> params;
    std::vector<SHORT> shorts(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      // qn_Profile_Edit2 takes its "granted" as a 2-byte number.
      if (lastShort && i + 2 == values.size()) {
        shorts[i] = static_cast<SHORT>(values[i]);
        params.push_back({1, &shorts[i], 2});
      } else {
        params.push_back({1, &values[i], 4});
      }
    }
    return pm::repocore::GateCall(procedure, params);
  }
  LONG NewProfile(const char* name) {
    CQNObject::m_CurrentServer = owner_conn_.get();
    std::string text = name, description;
    BYTE origin[21] = {};
    origin[0] = static_cast<BYTE>(name[0]);
    LONG id = 0;
    const TVRRC rc = CQNObject::ServerCall(
        "qn_Profile_New2", nullptr, 4, 0x2, static_cast<void*>(text.data()),
        static_cast<int>(text.size()), 0x2, static_cast<void*>(description.data()), 0, 0x40,
        static_cast<void*>(origin), 21, static_cast<int>(0xFFFF8001u), static_cast<void*>(&id), 4);
    return rc == 0 ? id : 0;
  }
  // The program's connect on the login's connection, as the modeller and
  // the Data Browser open a repository (QNSessionStart): a session, the
  // user's record opened and its version checked, its permissions read.
  TestRepository* Connect(CQNServerProc* proc) {
    auto* repository = new TestRepository("Rep");
    repository->SetNoQueryConnection(true);
    // The shipped catalogue's queries, as the repository holds them.
    std::ifstream in(std::string(PM_REPO_PREVIOUS_SCRIPTS) + "/../../../queries/QuillonQuery.PGS");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    for (std::size_t at = text.find("\n["); at != std::string::npos;) {
      const std::size_t next = text.find("\n[", at + 1);
      pm::repocore::CatalogueSection parsed;
      if (pm::repocore::ParseCatalogueSection(
              text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1),
              parsed) > 0)
        repository->UseQuery(parsed.name.c_str(), parsed.text);
      at = next;
    }
    CQNObject::m_CurrentServer = proc;
    CQNObject::SetCurrentClassFactory(&factory_);
    CQNRepository::m_nUserClass = 3;
    g_said.clear();
    CMessage::ClearEventLog();
    if (repository->Open(2, false, nullptr, nullptr, nullptr, nullptr, "public") != 0 ||
        repository->GetSessionId() == 0) {
      repository->Drop();
      return nullptr;
    }
    return repository;
  }
  void Disconnect(TestRepository* repository, CQNServerProc* proc) {
    if (repository == nullptr) return;
    CQNObject::m_CurrentServer = proc;
    CQNObject::SetCurrentRepository(repository);
    repository->Close(0);
    CQNObject::SetCurrentRepository(nullptr);
    repository->SetSessionId(0);
    repository->Drop();
    CQNObject::ServerClearMasterInfo();
  }
  // The master row the program's connect reads, in the database's public
  // schema (made by the cluster's administrator, readable by every login).
  void MakeMaster() {
    ASSERT_TRUE(Run(su_.get(),
                    "CREATE TABLE IF NOT EXISTS public.qnMaster (RepositoryName VARCHAR(128), "
                    "SchemaName VARCHAR(128), Version INTEGER, Generation INTEGER, ClientBuild "
                    "INTEGER)"))
        << g_said;
    ASSERT_TRUE(Run(su_.get(), "DELETE FROM public.qnMaster"));
    ASSERT_TRUE(
        Run(su_.get(), "INSERT INTO public.qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"));
    ASSERT_TRUE(Run(su_.get(), "GRANT SELECT ON public.qnMaster TO PUBLIC"));
    // The owner's grants pass the master on to the repository's group.
    ASSERT_TRUE(
        Run(su_.get(), "GRANT SELECT ON public.qnMaster TO " + owner_ + " WITH GRANT OPTION"));
    ASSERT_TRUE(Run(su_.get(), "GRANT USAGE ON SCHEMA public TO " + owner_ + " WITH GRANT OPTION"));
  }
  // A model a writer saves, in a library that keeps its versions (a save
  // numbers the version's copy from the highest id in use).
  void AddArchivedModel() {
    ASSERT_TRUE(Run(owner_conn_.get(),
                    "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                    "Version, MasterId, StartVersion) VALUES (40, 2, 'Lib', 0, 0, 1, 40, 1), "
                    "(41, 6, 'Model', 40, 40, 1, 41, 1)"))
        << g_said;
    ASSERT_TRUE(
        Run(owner_conn_.get(),
            "INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (40, 'Lib', 1)"))
        << g_said;
  }
  // The built-in Administrator profile as a new repository holds it: Manage
  // on the repository by action and class (no permission type named),
  // given to the login on the repository, as the Security Manager gives it.
  void MakeAdministrator(const std::string& login) {
    ASSERT_GT(AddUser(owner_conn_.get(), login), 0) << g_said;
    if (administrators_ == 0) {
      administrators_ = NewProfile("Administrators");
      ASSERT_GT(administrators_, 0);
      ASSERT_EQ(
          Call(owner_conn_.get(), "qn_Profile_Edit2", {administrators_, 12, 1, 1, 1, 0}, true), 0);
      ASSERT_EQ(Text(owner_conn_.get(),
                     "SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermission WHERE ProfileId = " +
                         std::to_string(administrators_) + " AND PermissionTypeName IS NULL"),
                "1");
    }
    ASSERT_EQ(Call(owner_conn_.get(), "qn_User_AssignProfile", {UserId(login), 0, administrators_}),
              0);
  }
  // A session of A whose connection is gone, holding an exclusive lock on
  // the object: the session and the lock group.
  std::pair<LONG, LONG> DeadSession(DWORD object) {
    auto conn = Login(a_, kPassword, "rep");
    if (conn == nullptr) return {0, 0};
    LONG session = OpenSession(conn.get());
    CQNObject::m_CurrentServer = conn.get();
    LONG id = static_cast<LONG>(object), status = 0, lockid = 0, locked = 0;
    char type[] = "X", level[] = "C";
    SHORT shortStatus = 0;
    if (CQNObject::ServerCall(
            "qn_Object_Lock", nullptr, 7, 0x1, static_cast<void*>(&session), 4, 0x1,
            static_cast<void*>(&id), 4, 0x2, static_cast<void*>(type), 1, 0x2,
            static_cast<void*>(level), 1, 0x8001, static_cast<void*>(&shortStatus), 2, 0x8001,
            static_cast<void*>(&lockid), 4, 0x8001, static_cast<void*>(&locked), 4) != 0)
      lockid = 0;
    status = shortStatus;
    conn->Close();
    conn.reset();
    // Its backend goes soon after the connection closes.
    const std::string alive =
        "SELECT CASE WHEN qnTokenAlive(Token) THEN 'alive' ELSE 'dead' END FROM qnSession WHERE "
        "SessionId = " +
        std::to_string(session);
    const auto start = std::chrono::steady_clock::now();
    while (Text(owner_conn_.get(), alive) == "alive" &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return {session, status == 1 ? lockid : 0};
  }
  LONG UserId(const std::string& login) {
    return std::atol(
        Text(owner_conn_.get(), "SELECT UserId FROM qnUser WHERE ServerName = '" + login + "'")
            .c_str());
  }
  // The repository roles the login holds directly, as "group", "write",
  // "admin" joined by commas.
  std::string Roles(const std::string& login) {
    std::string out;
    for (const char* suffix : {"", "_write", "_admin"}) {
      const std::string role = group_ + suffix;
      if (Text(su_.get(),
               "SELECT CAST(COUNT(*) AS INTEGER) FROM pg_auth_members m JOIN pg_roles g "
               "ON g.oid = m.roleid JOIN pg_roles r ON r.oid = m.member WHERE g.rolname "
               "= '" +
                   role + "' AND r.rolname = '" + login + "'") == "1")
        out += std::string(out.empty() ? "" : ",") + (*suffix ? suffix + 1 : "group");
    }
    return out;
  }
  // A session of the login's connection; 0 when the open is refused.
  LONG OpenSession(CQNServerProc* proc) {
    CQNObject::m_CurrentServer = proc;
    g_said.clear();
    char application[] = "Quillon";
    LONG session = 0;
    if (CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2,
                              static_cast<void*>(application), 7, 0x8001,
                              static_cast<void*>(&session), 4) != 0)
      return 0;
    return session;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> su_, owner_conn_, b_conn_, c_conn_;
  std::string owner_, a_, b_, c_, stranger_, later_, admin_, group_;
  LONG modelers_ = 0, viewers_ = 0, administrators_ = 0;
  CQNClassFactory factory_;
  bool previous_ = false;
  // The folder of tests/data the previous scripts come from.
  std::string previousFolder_ = "previous_scripts";
  std::filesystem::path shipped_;
  TestRepository* repo_ = nullptr;
  std::unique_ptr<PeerProcess> peer_;
  pm::platform::ScriptFailureReporter previousReporter_;
};

TEST_F(SharedLoginsTest, TheUsersRightsDecideTheirRoles) {
  EXPECT_EQ(Roles(a_), "write");
  EXPECT_EQ(Roles(b_), "write");
  EXPECT_EQ(Roles(c_), "group") << "a login whose profiles only read";
  EXPECT_EQ(Roles(stranger_), "");
  EXPECT_EQ(Roles(owner_), "") << "the owner owns the tables";
  // Making C an administrator moves it; taking its profile back does not
  // make it a writer.
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "UPDATE qnUser SET IsAdministrator = 1 WHERE ServerName = '" + c_ + "'"));
  EXPECT_EQ(Roles(c_), "admin");
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "UPDATE qnUser SET IsAdministrator = 0 WHERE ServerName = '" + c_ + "'"));
  EXPECT_EQ(Roles(c_), "group");
  // The program's own path: a modeller's profile given to C, then taken.
  ASSERT_EQ(Call(owner_conn_.get(), "qn_User_AssignProfile", {UserId(c_), 0, modelers_}), 0);
  EXPECT_EQ(Roles(c_), "write");
  ASSERT_EQ(Call(owner_conn_.get(), "qn_User_RemoveProfiles", {UserId(c_)}), 0);
  EXPECT_EQ(Roles(c_), "group");
  // An administrator who does not own the repository does the same work
  // through the program's procedures.
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "UPDATE qnUser SET IsAdministrator = 1 WHERE ServerName = '" + c_ + "'"));
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  EXPECT_EQ(Call(c_conn_.get(), "qn_User_RemoveProfiles", {UserId(b_)}), 0) << g_said;
  EXPECT_EQ(Roles(b_), "group");
  EXPECT_EQ(Call(c_conn_.get(), "qn_User_AssignProfile", {UserId(b_), 0, modelers_}), 0) << g_said;
  EXPECT_EQ(Roles(b_), "write");
  EXPECT_GT(AddUser(c_conn_.get(), later_), 0) << g_said;
  EXPECT_EQ(Roles(later_), "group");
}

TEST_F(SharedLoginsTest, AnotherLoginsLiveLockStaysAndADeadOnesLocksAreCleaned) {
  // A: another process, with a model (object 20) open locked.
  peer_ = std::make_unique<PeerProcess>(
      std::vector<std::string>{"200", db_.dataSource, a_, kPassword, "rep"});
  ASSERT_TRUE(peer_->Started());
  const long sessionA = peer_->Value("session");
  ASSERT_GT(sessionA, 0);
  ASSERT_GT(peer_->Value("lock 20 U"), 0);
  ASSERT_GT(peer_->Value("lock 20 X"), 0);
  // B and C: plain logins in this process.
  b_conn_ = Login(b_, kPassword, "rep");
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  ASSERT_NE(c_conn_, nullptr);
  const LONG sessionB = OpenSession(b_conn_.get()), sessionC = OpenSession(c_conn_.get());
  ASSERT_GT(sessionB, 0) << g_said;
  ASSERT_GT(sessionC, 0) << g_said;
  repo_ = new TestRepository("Rep");
  repo_->SetNoQueryConnection(true);
  repo_->UseQuery("Retrieve Session Information",
                  "SELECT SessionId AS \"Id\", Login AS \"UserName\" FROM qnSession WHERE "
                  "SessionId = %SessionId");
  repo_->UseQuery("Object Get All Locks",
                  "SELECT ObjectId AS \"Locked Object Id\", SessionId AS \"Session Id\", "
                  "LockGroup AS \"Lock Group\", LockType AS \"Lock Type\", IsolationLevel AS "
                  "\"Isolation Level\" FROM qnLock WHERE ObjectId = %ObjectId ORDER BY LockGroup");
  CQNObject::SetCurrentRepository(repo_);
  auto lockAs = [&](CQNServerProc* proc, LONG session, LockType_e type) {
    CQNObject::m_CurrentServer = proc;
    repo_->SetSessionId(static_cast<DWORD>(session));
    return repo_->GetLockManager().Lock(20, type, kIsolationC).lockId;
  };
  const std::string ofA = " FROM qnSession WHERE SessionId = " + std::to_string(sessionA);
  const std::string locksOfA =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE SessionId = " + std::to_string(sessionA);
  EXPECT_EQ(lockAs(b_conn_.get(), sessionB, kLockX), 0u) << "B's locked open";
  char holder[64] = "";
  CQNObject::m_CurrentServer = b_conn_.get();
  EXPECT_EQ(repo_->LockedBy(20, holder), static_cast<DWORD>(sessionA));
  EXPECT_EQ(std::string(holder), a_) << "B is told who holds the model";
  EXPECT_EQ(lockAs(c_conn_.get(), sessionC, kLockU), 0u) << "C's locked open";
  for (CQNServerProc* reader : {b_conn_.get(), c_conn_.get(), owner_conn_.get()}) {
    EXPECT_EQ(
        Text(reader, "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END" + ofA),
        "live");
    EXPECT_EQ(Text(reader, locksOfA), "2");
  }
  // A's session still works: the start of a save is not refused.
  EXPECT_EQ(peer_->Ask("call qn_Script_Start " + std::to_string(sessionA)), "call 0");
  EXPECT_EQ(peer_->Ask("call qn_Script_Close " + std::to_string(sessionA)), "call 0");
  // C, a viewer, holds what it can of A's liveness: advisory locks on the
  // numbers of A's token, before and after A dies, and A's own key once A
  // is gone. Nothing it holds keeps A's session alive.
  const std::string tokenA = Text(owner_conn_.get(), "SELECT Token" + ofA);
  ASSERT_EQ(tokenA.rfind("pgb:", 0), 0u) << tokenA;
  std::vector<std::string> parts;
  for (std::size_t at = 4; at != std::string::npos;) {
    const std::size_t next = tokenA.find(':', at);
    parts.push_back(tokenA.substr(at, next == std::string::npos ? next : next - at));
    at = next == std::string::npos ? next : next + 1;
  }
  ASSERT_EQ(parts.size(), 3u) << tokenA << ": the process id, the login and the key";
  const std::string pid = parts[0], oid = parts[1], key = parts[2];
  for (const std::string& held : {"PERFORM pg_advisory_lock(" + pid + ", " + oid + ")",
                                  "PERFORM pg_advisory_lock(" + pid + ")",
                                  "PERFORM pg_advisory_lock(" + oid + ", " + pid + ")"})
    EXPECT_EQ(Try(c_conn_.get(), held, true), "1 rows") << held;
  EXPECT_EQ(Text(c_conn_.get(), "SELECT CASE WHEN pg_try_advisory_lock(5171, " + key +
                                    ") THEN 'taken' ELSE 'held' END"),
            "held")
      << "A's backend holds its key";
  // A later backend of A's login that had A's process id would hold another
  // key: A's token, with that backend's process id, reads dead, while the
  // backend's own token lives.
  {
    auto later = Login(a_, kPassword, "rep");
    ASSERT_NE(later, nullptr);
    const std::string own = Text(later.get(), "SELECT qnBackendToken()");
    const std::string laterPid = Text(later.get(), "SELECT CAST(pg_backend_pid() AS TEXT)");
    EXPECT_EQ(own.rfind("pgb:" + laterPid + ":" + oid + ":", 0), 0u) << own;
    EXPECT_NE(own, "pgb:" + laterPid + ":" + oid + ":" + key);
    for (CQNServerProc* reader : {b_conn_.get(), owner_conn_.get()}) {
      EXPECT_EQ(
          Text(reader, "SELECT CASE WHEN qnTokenAlive('" + own + "') THEN 'alive' ELSE 'dead' END"),
          "alive");
      EXPECT_EQ(Text(reader, "SELECT CASE WHEN qnTokenAlive('pgb:" + laterPid + ":" + oid + ":" +
                                 key + "') THEN 'alive' ELSE 'dead' END"),
                "dead");
    }
    later->Close();
  }

  peer_->Kill();
  // C waits for A's key and gets it when A's backend is gone.
  EXPECT_EQ(Try(c_conn_.get(), "PERFORM pg_advisory_lock(5171, " + key + ")", true), "1 rows");
  // B's next lock finds A dead (its backend goes soon after the kill).
  DWORD granted = 0;
  const auto start = std::chrono::steady_clock::now();
  while (granted == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    granted = lockAs(b_conn_.get(), sessionB, kLockX);
    if (granted == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(granted, 0u);
  EXPECT_EQ(Text(b_conn_.get(), locksOfA), "0");
  EXPECT_EQ(
      Text(b_conn_.get(), "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END" + ofA),
      "ended");
  EXPECT_EQ(Text(b_conn_.get(),
                 "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END "
                 "FROM qnSession WHERE SessionId = " +
                     std::to_string(sessionC)),
            "live")
      << "C lives on";
}

TEST_F(SharedLoginsTest, NoMemberWritesWhatOthersRunOrTheRights) {
  c_conn_ = Login(c_, kPassword, "rep");
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  ASSERT_NE(b_conn_, nullptr);
  const LONG sessionB = OpenSession(b_conn_.get());
  ASSERT_GT(sessionB, 0);
  const LONG sessionC = OpenSession(c_conn_.get());
  ASSERT_GT(sessionC, 0);
  // Not even B's own lock or read-version rows: the bookkeeping is written
  // by the owner's functions alone.
  ASSERT_EQ(Try(b_conn_.get(),
                "INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) "
                "VALUES (900, 30, " +
                    std::to_string(sessionB) + ", 'X')",
                true),
            "refused");
  ASSERT_EQ(Try(b_conn_.get(),
                "INSERT INTO qnSessionRead (SessionId, ObjectId, Version) VALUES (" +
                    std::to_string(sessionB) + ", 30, 1)",
                true),
            "refused");
  const std::string before = Text(
      owner_conn_.get(),
      "SELECT md5(string_agg(Name || Body, '' ORDER BY Name)) || md5((SELECT string_agg(Name || "
      "COALESCE(Text, ''), '' ORDER BY Name) FROM qnQuery)) FROM qnProcedure");
  const std::string planted = "; CREATE TABLE public.planted AS SELECT current_user AS who";
  const std::string cId = std::to_string(UserId(c_)), bId = std::to_string(UserId(b_));
  const std::string adm = group_ + "_admin";
  struct Case {
    CQNServerProc* who;
    std::string sql;
    bool count;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // What other clients run.
      {c_conn_.get(), "UPDATE qnQuery SET Text = Text || '" + planted + "'", true, "refused"},
      {c_conn_.get(), "INSERT INTO qnQuery (Name, Text) VALUES ('Planted', 'SELECT 1')", true,
       "refused"},
      {c_conn_.get(), "UPDATE qnProcedure SET Body = Body || '" + planted + "'", true, "refused"},
      {b_conn_.get(), "UPDATE qnProcedure SET Body = Body || '" + planted + "'", true, "refused"},
      {b_conn_.get(), "DELETE FROM qnQuery", true, "refused"},
      {c_conn_.get(), "UPDATE qnClass SET ClassName = ClassName", true, "refused"},
      {c_conn_.get(), "CREATE TABLE rep.qnPlanted (x INTEGER)", false, "refused"},
      {c_conn_.get(),
       "CREATE OR REPLACE FUNCTION rep.qnTokenAlive(token TEXT) RETURNS BOOLEAN "
       "AS 'SELECT TRUE' LANGUAGE sql",
       false, "refused"},
      // The rights.
      {c_conn_.get(), "UPDATE qnUser SET IsDBO = 1 WHERE UserId = " + cId, true, "refused"},
      {b_conn_.get(), "UPDATE qnUser SET IsAdministrator = 1 WHERE UserId = " + bId, true,
       "refused"},
      {c_conn_.get(),
       "INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (0, " + cId + ", " +
           std::to_string(modelers_) + ")",
       true, "refused"},
      {b_conn_.get(),
       "INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, "
       "TargetClassId, Granted, ClientId) VALUES (" +
           std::to_string(modelers_) + ", 12, 1, 1, 1, 0)",
       true, "refused"},
      {b_conn_.get(), "DELETE FROM qnProfileAssignment", true, "0 rows"},
      {b_conn_.get(), "DELETE FROM qnPermission", true, "0 rows"},
      {c_conn_.get(), "UPDATE qnPermissionProfile SET ProfileName = 'Administrator'", true,
       "refused"},
      {c_conn_.get(), "DELETE FROM qnAccessRole", true, "refused"},
      {c_conn_.get(), "GRANT " + adm + " TO " + c_, false, "refused"},
      {c_conn_.get(), "SELECT qnMembership(TRUE, '" + adm + "', '" + c_ + "')", false, "refused"},
      {c_conn_.get(), "SELECT qnGrantAccess('', '')", false, "refused"},
      // Other logins' sessions and locks, the numbering, the models, the log.
      {c_conn_.get(),
       "UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP WHERE SessionId <> " +
           std::to_string(sessionC),
       true, "refused"},
      {c_conn_.get(), "DELETE FROM qnLock", true, "refused"},
      {b_conn_.get(), "DELETE FROM qnSession", true, "refused"},
      {c_conn_.get(),
       "INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) VALUES (901, "
       "31, " +
           std::to_string(sessionB) + ", 'X')",
       true, "refused"},
      {c_conn_.get(),
       "UPDATE qnSession SET Login = '" + b_ + "' WHERE SessionId = " + std::to_string(sessionC),
       true, "refused"},
      {c_conn_.get(), "UPDATE qnNextId SET NextId = 999999 WHERE Kind = 'object'", true, "refused"},
      {c_conn_.get(), "UPDATE qnNextId SET NextId = NextId WHERE Kind = 'trace'", true, "refused"},
      // A save holds the version its session read against the stored one.
      {c_conn_.get(), "UPDATE qnSessionRead SET Version = 999", true, "refused"},
      {c_conn_.get(), "UPDATE qnObject SET ObjectName = 'changed'", true, "refused"},
      {c_conn_.get(), "DELETE FROM qnTrace", true, "refused"},
      {b_conn_.get(), "DELETE FROM qnTrace", true, "refused"},
      // A temporary table in front of the repository's: the functions that
      // run with the owner's rights read the repository's own tables only.
      {c_conn_.get(), "CREATE TEMP TABLE qnUser AS SELECT * FROM rep.qnUser", false, "ran"},
      {c_conn_.get(), "UPDATE pg_temp.qnUser SET IsDBO = 1, IsAdministrator = 1", true, "4 rows"},
      {c_conn_.get(), "SELECT qnSyncMembers()", false, "ran"},
      {c_conn_.get(), "SELECT qnSyncUsers()", false, "ran"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Try(c.who, c.sql, c.count), c.expected);
  }
  EXPECT_EQ(Roles(c_), "group") << "C gained no role";
  EXPECT_EQ(Roles(b_), "write");
  // The owner's program connects and opens a session: only the shipped
  // statements run.
  auto owner = Login(owner_, kPassword, "rep");
  ASSERT_NE(owner, nullptr);
  EXPECT_GT(OpenSession(owner.get()), 0) << g_said;
  EXPECT_EQ(Text(owner.get(),
                 "SELECT CAST(COUNT(*) AS INTEGER) FROM pg_catalog.pg_class WHERE "
                 "relname IN ('planted', 'qnplanted')"),
            "0");
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT md5(string_agg(Name || Body, '' ORDER BY Name)) || md5((SELECT "
                 "string_agg(Name || COALESCE(Text, ''), '' ORDER BY Name) FROM qnQuery)) FROM "
                 "qnProcedure"),
            before);
  owner->Close();
}

TEST_F(SharedLoginsTest, UsersComeAndGoWithTheirMembership) {
  auto canRead = [&](const std::string& login) {
    auto conn = Login(login, kPassword, "rep");
    if (conn == nullptr) return std::string("no connection");
    const std::string answer = Try(conn.get(), "SELECT 1 FROM rep.qnObject LIMIT 1", false);
    const LONG session = OpenSession(conn.get());
    conn->Close();
    return answer + (session > 0 ? ", session" : ", no session");
  };
  EXPECT_EQ(canRead(stranger_), "refused, no session");
  // The server's administrator lets two logins into the database; an
  // administrator of the repository brings them in through the program
  // (the security manager synchronises the users first). A viewer's
  // synchronisation brings nobody in.
  ASSERT_TRUE(Run(su_.get(), "GRANT CONNECT ON DATABASE " + db_.dataSource + " TO " + stranger_ +
                                 ", " + later_));
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  EXPECT_EQ(Call(c_conn_.get(), "qn_User_SynchronizeAll", {}), 0) << g_said;
  EXPECT_EQ(UserId(stranger_), 0);
  EXPECT_EQ(AddUser(c_conn_.get(), later_), 0) << "only an administrator adds another login";
  EXPECT_EQ(Call(owner_conn_.get(), "qn_User_SynchronizeAll", {}), 0) << g_said;
  EXPECT_GT(UserId(stranger_), 0);
  EXPECT_GT(UserId(later_), 0);
  EXPECT_EQ(Roles(stranger_), "group");
  EXPECT_EQ(canRead(stranger_), "ran, session") << "no hand-made grant of the role";
  // A name that is no login of the server makes no user of it.
  AddUser(owner_conn_.get(), "pmnosuchlogin");
  EXPECT_EQ(UserId("pmnosuchlogin"), 0);
  // The user's row removed: the membership goes with it.
  ASSERT_TRUE(Run(owner_conn_.get(), "DELETE FROM qnUser WHERE ServerName = '" + stranger_ + "'"));
  EXPECT_EQ(Roles(stranger_), "");
  EXPECT_EQ(canRead(stranger_), "refused, no session");

  // Rights granted by hand (to PUBLIC, and the group to a login that is no
  // user) are gone after the grants run again, as every update runs them.
  ASSERT_TRUE(Run(su_.get(), "GRANT USAGE ON SCHEMA rep TO PUBLIC"));
  ASSERT_TRUE(Run(su_.get(),
                  "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA rep TO "
                  "PUBLIC"));
  ASSERT_TRUE(Run(su_.get(), "GRANT " + group_ + "_admin TO " + stranger_));
  EXPECT_EQ(canRead(stranger_), "ran, no session");
  CQNObject::m_CurrentServer = owner_conn_.get();
  ASSERT_EQ(Grant(), 0) << g_said;
  EXPECT_EQ(Text(su_.get(),
                 "SELECT CAST(COUNT(*) AS INTEGER) FROM information_schema."
                 "role_table_grants WHERE table_schema = 'rep' AND grantee = 'PUBLIC'"),
            "0");
  EXPECT_EQ(Roles(stranger_), "");
  EXPECT_EQ(canRead(stranger_), "refused, no session");
  EXPECT_EQ(Roles(later_), "group") << "a user keeps its membership";
}

// What a viewer and a writer try with a database client on the numbers,
// the log, the locks and the refusal tables: each act is refused or
// changes nothing another user relies on (the log's number is the
// owner's, a lock is taken through the server's function, which asks for
// the rights a lock type needs). Another user then connects, locks and
// saves, and the log goes on numbered one by one.
TEST_F(SharedLoginsTest, AMembersNumbersLocksAndRefusalRowsAreRefusedOrHarmless) {
  c_conn_ = Login(c_, kPassword, "rep");
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  ASSERT_NE(b_conn_, nullptr);
  const LONG sessionC = OpenSession(c_conn_.get());
  ASSERT_GT(sessionC, 0) << g_said;
  const std::string cId = std::to_string(UserId(c_)), bId = std::to_string(UserId(b_));
  const std::string sC = std::to_string(sessionC);
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                  "Version, MasterId, StartVersion) VALUES (40, 2, 'Lib', 0, 0, 1, 40, 1)"))
      << g_said;
  const std::string top = "2147483647";
  struct Case {
    CQNServerProc* who;
    std::string sql;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // The log and its number.
      {c_conn_.get(),
       "INSERT INTO qnTrace (Sequence, TraceTime, EventId, SessionId, UserId, Login) VALUES (" +
           top + ", CURRENT_TIMESTAMP, 1, NULL, " + bId + ", '" + b_ + "')",
       "refused"},
      {c_conn_.get(), "UPDATE qnTraceTop SET Top = " + top, "refused"},
      {b_conn_.get(), "UPDATE qnTraceTop SET Top = " + top, "refused"},
      {b_conn_.get(), "UPDATE qnNextId SET NextId = " + top + " WHERE Kind = 'trace'", "refused"},
      {b_conn_.get(), "UPDATE qnNextId SET NextId = 0 WHERE Kind = 'trace'", "refused"},
      {b_conn_.get(), "UPDATE qnNextId SET NextId = -5 WHERE Kind = 'trace'", "refused"},
      {b_conn_.get(), "DELETE FROM qnNextId WHERE Kind = 'trace'", "refused"},
      {b_conn_.get(), "UPDATE qnNextId SET Kind = 'trace' WHERE Kind = 'script'", "refused"},
      {b_conn_.get(), "INSERT INTO qnNextId (Kind, NextId) VALUES ('session', " + top + ")",
       "refused"},
      {c_conn_.get(), "UPDATE qnNextId SET NextId = " + top, "refused"},
      {c_conn_.get(), "PERFORM qnTraceWrite(NULL, 0, NULL, NULL, NULL, NULL)", "refused"},
      // Sessions, locks and versions read: only through the functions.
      {c_conn_.get(),
       "INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) VALUES (" +
           top + ", " + cId + ", '" + c_ + "', 'Quillon', CURRENT_TIMESTAMP)",
       "refused"},
      {c_conn_.get(),
       "INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) VALUES (" + top + ", 40, " +
           sC + ", 'X')",
       "refused"},
      {c_conn_.get(), "PERFORM qnLockTake(" + sC + ", 40, 'X', 'C')", "refused"},
      {c_conn_.get(), "PERFORM qnLockTake(" + sC + ", 40, 'U', 'C')", "refused"},
      {b_conn_.get(), "PERFORM qnLockTake(" + sC + ", 40, 'S', 'C')", "refused"},
      {c_conn_.get(), "PERFORM qnLockTake(" + sC + ", 40, 'Z', 'C')", "refused"},
      {c_conn_.get(),
       "INSERT INTO qnSessionRead (SessionId, ObjectId, Version) VALUES (" + sC + ", 40, 0)",
       "refused"},
      {c_conn_.get(), "UPDATE qnSession SET Token = 'pgb:1:1' WHERE SessionId = " + sC, "refused"},
      {c_conn_.get(), "PERFORM setval('qnsessionnumber', " + top + ")", "refused"},
      {c_conn_.get(), "PERFORM nextval('qnlocknumber')", "refused"},
      {c_conn_.get(), "PERFORM qnNewNumber('lock')", "refused"},
      {c_conn_.get(), "PERFORM qnRaiseNumber('session', " + top + ")", "refused"},
      {c_conn_.get(),
       "INSERT INTO qnUser (UserId, ObjectName, ServerName, IsDBO, IsAdministrator, IsNavigator) "
       "VALUES (" +
           top + ", 'x', 'x', 0, 0, 0)",
       "refused"},
      // The refusal tables: no row, with a reason or without.
      {c_conn_.get(), "INSERT INTO qnRefusal (Reason) VALUES (NULL)", "refused"},
      {c_conn_.get(), "INSERT INTO qnRightsRefusal (Reason) VALUES (NULL)", "refused"},
      {b_conn_.get(), "INSERT INTO qnRefusal (Reason) SELECT NULL FROM generate_series(1, 9)",
       "refused"},
      {b_conn_.get(), "INSERT INTO qnRightsRefusal (Reason) VALUES (NULL)", "refused"},
      // The viewer's second "Open Repository" entry of its session: its
      // connect wrote the one.
      {c_conn_.get(), "PERFORM qnTraceWrite(" + sC + ", 1, NULL, NULL, NULL, NULL)", "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Try(c.who, c.sql, true), c.expected);
  }
  EXPECT_EQ(Text(owner_conn_.get(), "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock"), "0");
  EXPECT_EQ(
      Text(owner_conn_.get(), "SELECT CAST(COUNT(*) AS INTEGER) FROM qnRefusal, qnRightsRefusal"),
      "0");
  // Not even the owner keeps a row without a reason there.
  for (const char* table : {"qnRefusal", "qnRightsRefusal"})
    EXPECT_FALSE(Run(owner_conn_.get(), std::string("INSERT INTO ") + table + " VALUES (NULL)"))
        << table;
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT Login || '|' || CAST(UserId AS VARCHAR) || '|' || CAST(Sequence AS "
                 "VARCHAR) FROM qnTrace WHERE Sequence = (SELECT MAX(Sequence) FROM qnTrace)"),
            c_ + "|" + cId + "|1")
      << "the server numbered the viewer's connect and stamped its writer";
  // B connects, locks a library and saves a version of it.
  const LONG sessionB = OpenSession(b_conn_.get());
  ASSERT_GT(sessionB, sessionC) << g_said;
  repo_ = new TestRepository("Rep");
  repo_->SetNoQueryConnection(true);
  CQNObject::SetCurrentRepository(repo_);
  CQNObject::m_CurrentServer = b_conn_.get();
  repo_->SetSessionId(static_cast<DWORD>(sessionB));
  const DWORD lock = repo_->GetLockManager().Lock(40, kLockX, kIsolationC).lockId;
  EXPECT_GT(lock, 0u) << g_said;
  EXPECT_EQ(Call(b_conn_.get(), "qn_PU_IncrementVersion", {sessionB, 40, 0}), 0) << g_said;
  EXPECT_EQ(
      Text(b_conn_.get(), "SELECT CAST(Version AS VARCHAR) FROM qnObject WHERE ObjectId = 40"),
      "2");
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT Login || '|' || CAST(Sequence AS VARCHAR) FROM qnTrace WHERE Sequence = "
                 "(SELECT MAX(Sequence) FROM qnTrace)"),
            b_ + "|3")
      << "B's connect and save: entries 2 and 3";
  EXPECT_TRUE(repo_->GetLockManager().Unlock(lock)) << g_said;
  CQNObject::SetCurrentRepository(nullptr);
}

// A viewer's calls of the functions that end sessions and drop locks, with
// another user's session, lock and user ids, leave a writer's session and
// lock alone; the viewer's own session names its own user and may not
// manage, whatever it asks.
TEST_F(SharedLoginsTest, AViewersCallsEndNoOtherSessionOrLock) {
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  const LONG sessionB = OpenSession(b_conn_.get());
  ASSERT_GT(sessionB, 0) << g_said;
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                  "Version, MasterId, StartVersion) VALUES (40, 2, 'Lib', 0, 0, 1, 40, 1)"))
      << g_said;
  repo_ = new TestRepository("Rep");
  repo_->SetNoQueryConnection(true);
  CQNObject::SetCurrentRepository(repo_);
  CQNObject::m_CurrentServer = b_conn_.get();
  repo_->SetSessionId(static_cast<DWORD>(sessionB));
  const DWORD lock = repo_->GetLockManager().Lock(40, kLockX, kIsolationC).lockId;
  ASSERT_GT(lock, 0u) << g_said;
  CQNObject::SetCurrentRepository(nullptr);

  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  const LONG sessionC = OpenSession(c_conn_.get());
  ASSERT_GT(sessionC, 0) << g_said;
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CAST(UserId AS VARCHAR) || '|' || CAST(CanManage AS VARCHAR) || '|' || "
                 "CASE WHEN qnTokenAlive(Token) THEN 'alive' ELSE 'dead' END FROM qnSession "
                 "WHERE SessionId = " +
                     std::to_string(sessionC)),
            std::to_string(UserId(c_)) + "|0|alive");
  const std::string b = std::to_string(sessionB);
  for (const std::string& call :
       {"SELECT qnSessionEnd(" + b + ", 1)", "SELECT qnUnlock(" + std::to_string(lock) + ")",
        std::string("SELECT qnSessionsEndForApp(0, 'Quillon')"),
        "SELECT qnSessionsEndForApp(" + std::to_string(UserId(b_)) + ", 'Quillon')",
        "SELECT qnReadVersionSaved(" + b + ", 40)", std::string("SELECT qnDropLocks(40)"),
        "SELECT qnOwnSession(" + b + ")", std::string("SELECT qnSweepLocks(40)"),
        std::string("SELECT qnSweepSessions()")}) {
    SCOPED_TRACE(call);
    EXPECT_EQ(Try(c_conn_.get(), call, false), "ran");
  }
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END FROM qnSession "
                 "WHERE SessionId = " +
                     b),
            "live");
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE "
                 "LockGroup = " +
                     std::to_string(lock)),
            "1")
      << "the writer's lock stays";
}

// What a member's own statements and calls could once decide for every
// other user: the object numbers (a writer's number at the end of the range
// stopped every save), another user's live lock (any writer's qnDropLocks
// dropped it), a viewer's refused lock request (it kept what it had taken
// before the refusal), and the log (a viewer wrote entries of any session and
// event). Each is refused or harmless, and the others' work goes on.
TEST_F(SharedLoginsTest, NoMembersNumberCallOrRefusedRequestDecidesAnotherUsersWork) {
  MakeAdministrator(admin_);
  auto admin = Login(admin_, kPassword, "rep");
  c_conn_ = Login(c_, kPassword, "rep");
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(admin, nullptr);
  ASSERT_NE(c_conn_, nullptr);
  ASSERT_NE(b_conn_, nullptr);
  for (const char* row : {"(40, 2, 'Lib', 0, 0, 1, 40, 1)", "(41, 2, 'Other', 0, 0, 1, 41, 1)"})
    ASSERT_TRUE(Run(owner_conn_.get(),
                    std::string("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, "
                                "ContextId, Version, MasterId, StartVersion) VALUES ") +
                        row))
        << g_said;
  const LONG sessionA = OpenSession(admin.get());
  const LONG sessionB = OpenSession(b_conn_.get());
  const LONG sessionC = OpenSession(c_conn_.get());
  ASSERT_GT(sessionA, 0) << g_said;
  ASSERT_GT(sessionB, 0) << g_said;
  ASSERT_GT(sessionC, 0) << g_said;
  const std::string sA = std::to_string(sessionA), sB = std::to_string(sessionB),
                    sC = std::to_string(sessionC);
  repo_ = new TestRepository("Rep");
  repo_->SetNoQueryConnection(true);
  auto lockOf = [&](CQNServerProc* proc, LONG session, DWORD object, LockType_e type) {
    CQNObject::SetCurrentRepository(repo_);
    CQNObject::m_CurrentServer = proc;
    repo_->SetSessionId(static_cast<DWORD>(session));
    const DWORD lock = repo_->GetLockManager().Lock(object, type, kIsolationC).lockId;
    CQNObject::SetCurrentRepository(nullptr);
    return lock;
  };
  auto locks = [&](const std::string& where) {
    return Text(owner_conn_.get(), "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE " + where);
  };
  // The administrator's live lock on the model, and the writer's own.
  const DWORD adminLock = lockOf(admin.get(), sessionA, 40, kLockU);
  ASSERT_GT(adminLock, 0u) << g_said;
  ASSERT_GT(lockOf(b_conn_.get(), sessionB, 41, kLockU), 0u) << g_said;
  const std::string traced = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnTrace";
  const std::string entries = Text(owner_conn_.get(), traced);
  const std::string top = "2147483647";
  struct Case {
    CQNServerProc* who;
    std::string sql;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // The object and script numbers: no member writes them.
      {b_conn_.get(), "UPDATE qnNextId SET NextId = " + top + " WHERE Kind = 'object'", "refused"},
      {b_conn_.get(), "UPDATE qnNextId SET NextId = 0 WHERE Kind = 'script'", "refused"},
      {b_conn_.get(), "DELETE FROM qnNextId WHERE Kind = 'object'", "refused"},
      {b_conn_.get(), "INSERT INTO qnNextId (Kind, NextId) VALUES ('other', 1)", "refused"},
      {admin.get(), "UPDATE qnNextId SET NextId = " + top + " WHERE Kind = 'object'", "refused"},
      {b_conn_.get(),
       "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version, "
       "MasterId, StartVersion) VALUES (" +
           top + ", 2, 'Top', 0, 0, 1, " + top + ", 1)",
       "refused"},
      {b_conn_.get(), "UPDATE qnObject SET ObjectId = " + top + " WHERE ObjectId = 41", "refused"},
      {b_conn_.get(), "PERFORM qnObjectIds(2147483000)", "refused"},
      {b_conn_.get(), "PERFORM qnObjectIds(-5)", "refused"},
      // One call gets at most the program's largest block (1024).
      {b_conn_.get(), "PERFORM qnObjectIds(1025)", "refused"},
      {b_conn_.get(), "PERFORM qnObjectIds(1000000)", "refused"},
      {b_conn_.get(), "PERFORM qnObjectIds(NULL)", "refused"},
      {c_conn_.get(), "PERFORM qnObjectIds(1)", "refused"},
      {c_conn_.get(), "PERFORM qnScriptNumber()", "refused"},
      // Another user's live lock: a member's call drops only its own.
      {b_conn_.get(), "PERFORM qnDropLocks(40)", "1 rows"},
      {c_conn_.get(), "PERFORM qnDropLocks(40)", "1 rows"},
      {b_conn_.get(), "PERFORM qnDropLocks(41)", "1 rows"},
      {b_conn_.get(), "DELETE FROM qnLock WHERE ObjectId = 40", "refused"},
      // The log: only what the caller's own session did.
      {c_conn_.get(), "PERFORM qnTraceWrite(7, 1, 107, 8, 6, 'forged')", "refused"},
      {c_conn_.get(), "PERFORM qnTraceWrite(" + sA + ", 1, 40, 8, 6, 'forged')", "refused"},
      {c_conn_.get(), "PERFORM qnTraceWrite(" + sC + ", 1, NULL, NULL, NULL, 'again')", "refused"},
      {c_conn_.get(), "PERFORM qnTraceWrite(" + sC + ", 6, 40, NULL, NULL, NULL)", "refused"},
      {c_conn_.get(), "PERFORM qnTraceWrite(NULL, 5, 40, 2, 0, 'Lib')", "refused"},
      {c_conn_.get(), "PERFORM qnTraceWrite(NULL, 4, 40, 2, 0, 'Lib')", "refused"},
      {c_conn_.get(), "PERFORM qnTraceWrite(NULL, 3, NULL, NULL, NULL, NULL)", "refused"},
      {b_conn_.get(), "PERFORM qnTraceWrite(" + sA + ", 6, 40, NULL, NULL, NULL)", "refused"},
      {b_conn_.get(), "PERFORM qnTraceWrite(" + sB + ", 99, 40, NULL, NULL, NULL)", "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Try(c.who, c.sql, true), c.expected);
  }
  EXPECT_EQ(locks("LockGroup = " + std::to_string(adminLock)), "1")
      << "the administrator's live lock stays";
  EXPECT_EQ(locks("ObjectId = 41"), "0") << "the writer's call dropped its own lock";
  EXPECT_EQ(Text(owner_conn_.get(), traced), entries) << "no forged entry was kept";
  // Saves go on: the writer takes ids from the server's numbering, past
  // every id in use, and makes an object and a new version.
  LONG count = 3;
  std::vector<LONG> ids(3, 0);
  CQNObject::m_CurrentServer = b_conn_.get();
  ASSERT_EQ(CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&count),
                                  4, 0xA001, static_cast<void*>(ids.data()), 4),
            0)
      << g_said;
  EXPECT_GT(ids[0], 41);
  EXPECT_LT(ids[0], 1000000);
  EXPECT_EQ(ids[2], ids[0] + 2);
  b_conn_->Commit();
  // The program's own call: a block of 1024 is handed out, one of 1025 is
  // refused with the reason and takes no number.
  count = 1024;
  ids.assign(1024, 0);
  ASSERT_EQ(CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&count),
                                  4, 0xA001, static_cast<void*>(ids.data()), 4),
            0)
      << g_said;
  EXPECT_EQ(ids[1023], ids[0] + 1023);
  b_conn_->Commit();
  const std::string nextObject = "SELECT qnObjectIdsNext()";
  const std::string before = Text(owner_conn_.get(), nextObject);
  count = 1025;
  ids.assign(1025, 0);
  g_said.clear();
  EXPECT_NE(CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&count),
                                  4, 0xA001, static_cast<void*>(ids.data()), 4),
            0);
  b_conn_->Rollback();
  EXPECT_NE(g_said.find("Refused: at most 1024 object numbers in one call"), std::string::npos)
      << g_said;
  EXPECT_EQ(Text(owner_conn_.get(), nextObject), before);
  // The range's end is still refused at any block size.
  ASSERT_TRUE(Run(owner_conn_.get(), "SELECT setval('qnobjectidnumber', 2147483000)"));
  count = 1000;
  ids.assign(1000, 0);
  g_said.clear();
  EXPECT_NE(CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&count),
                                  4, 0xA001, static_cast<void*>(ids.data()), 4),
            0);
  b_conn_->Rollback();
  EXPECT_NE(g_said.find("The repository has no object numbers left"), std::string::npos) << g_said;
  ASSERT_TRUE(Run(owner_conn_.get(), "SELECT setval('qnobjectidnumber', " + before + " - 1)"));
  EXPECT_EQ(Call(b_conn_.get(), "qn_PU_IncrementVersion", {sessionB, 41, 0}), 0) << g_said;
  b_conn_->Commit();
  // A viewer's refused Locked open takes nothing, and its next open goes
  // through: the model browser's share lock on the user, the refused update
  // lock on the model, the share lock released.
  const DWORD userLock = lockOf(c_conn_.get(), sessionC, static_cast<DWORD>(UserId(c_)), kLockS);
  EXPECT_GT(userLock, 0u) << g_said;
  EXPECT_EQ(lockOf(c_conn_.get(), sessionC, 41, kLockU), 0u);
  const std::string refusal = g_said;
  CQNObject::SetCurrentRepository(repo_);
  CQNObject::m_CurrentServer = c_conn_.get();
  EXPECT_TRUE(repo_->GetLockManager().Unlock(userLock)) << g_said;
  CQNObject::SetCurrentRepository(nullptr);
  g_said = refusal;
  EXPECT_NE(g_said.find("Refused: your profile does not allow changing this object"),
            std::string::npos)
      << g_said;
  EXPECT_EQ(locks("SessionId = " + sC), "0");
  const DWORD viewerLock = lockOf(c_conn_.get(), sessionC, 41, kLockS);
  EXPECT_GT(viewerLock, 0u) << g_said;
  EXPECT_EQ(locks("SessionId = " + sC), "1");
  // The object really deleted by a writer who may change it takes every
  // session's lock on it with it.
  EXPECT_EQ(Call(b_conn_.get(), "qn_Object_Delete", {sessionB, 41, 1}), 0) << g_said;
  b_conn_->Commit();
  EXPECT_EQ(locks("ObjectId = 41"), "0");
  EXPECT_EQ(locks("LockGroup = " + std::to_string(adminLock)), "1");
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT Login || '|' || CAST(EventId AS VARCHAR) || '|' || CAST(SessionId AS "
                 "VARCHAR) FROM qnTrace WHERE Sequence = (SELECT MAX(Sequence) FROM qnTrace)"),
            b_ + "|5|" + sB);
  admin->Close();
}

// A viewer may not lock a shared table (a plain member needs no lock of
// its own). A writer holding the numbering table whole stops no connect
// (the log's number is the owner's); where it holds a table a connect
// reads (the profile assignments it may drop), another user's connect ends
// after the connection's lock timeout with the server's reason.
TEST_F(SharedLoginsTest, NoViewerLocksATableAndAHeldLockEndsAConnectInBoundedTime) {
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  for (const char* table : {"qnSession", "qnLock", "qnTrace", "qnNextId", "qnSessionRead",
                            "qnObject", "qnUser", "qnProcedure", "qnProfileAssignment"}) {
    for (const char* mode : {"SHARE", "EXCLUSIVE", "ACCESS EXCLUSIVE"}) {
      const std::string sql = std::string("LOCK TABLE ") + table + " IN " + mode + " MODE";
      SCOPED_TRACE(sql);
      EXPECT_EQ(Try(c_conn_.get(), sql, true), "refused");
    }
  }
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  b_conn_->StartTransaction();
  // The numbers are the owner's too: a writer may not even lock them.
  EXPECT_NE(b_conn_->ExecuteCommand("LOCK TABLE qnNextId IN ACCESS EXCLUSIVE MODE", 0, 0), kTvrOk);
  b_conn_->FlushResults();
  b_conn_->Rollback();
  b_conn_->StartTransaction();
  {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_GT(OpenSession(c_conn_.get()), 0) << g_said;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  b_conn_->Rollback();
  b_conn_->StartTransaction();
  ASSERT_EQ(
      b_conn_->ExecuteCommand("LOCK TABLE qnProfileAssignment IN ACCESS EXCLUSIVE MODE", 0, 0),
      kTvrOk);
  b_conn_->FlushResults();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(OpenSession(c_conn_.get()), 0);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_NE(g_said.find("lock timeout"), std::string::npos) << g_said;
  EXPECT_LT(waited, std::chrono::seconds(30));
  EXPECT_GE(waited, std::chrono::seconds(9));
  b_conn_->Rollback();
  EXPECT_GT(OpenSession(c_conn_.get()), 0) << "the lock gone, C connects: " << g_said;
}

// Every act a member can hold open with a database client beside the
// program takes no turn another user's connect, open, read or save waits
// for: a Viewer's family turn of every procedure (it gets none), a writer's
// object and script numbers (sequences), a log entry and the log's
// numbering turn held by a writer or a Viewer (entries wait as pending, the
// writers go on), a Viewer's share lock take on the model that is saved
// (serialised only against an exclusive take). Once the holder ends, the
// log is numbered without a gap or a repeat, and nothing is numbered below
// what a reader had already seen (an archive misses nothing).
TEST_F(SharedLoginsTest, NoHeldTurnOfAMemberStopsAnotherUsersConnectOrSave) {
  MakeMaster();
  AddArchivedModel();
  c_conn_ = Login(c_, kPassword, "rep");
  b_conn_ = Login(b_, kPassword, "rep");
  auto a = Login(a_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  ASSERT_NE(b_conn_, nullptr);
  ASSERT_NE(a, nullptr);
  const std::string viewerSession = std::to_string(OpenSession(c_conn_.get()));
  ASSERT_NE(viewerSession, "0") << g_said;
  c_conn_->Commit();
  struct Act {
    CQNServerProc* holder;
    std::vector<std::string> sql;
    const char* what;
  };
  const std::vector<Act> acts = {
      {c_conn_.get(),
       {"DO $$ BEGIN IF (SELECT SUM(qnLockFamily(Name)) FROM qnProcedure) <> 0 THEN "
        "RAISE EXCEPTION 'a Viewer got a turn'; END IF; END $$"},
       "a Viewer's family turn of every procedure"},
      {b_conn_.get(),
       {"SELECT qnObjectIds(1024)", "SELECT qnObjectIds(1)", "SELECT qnObjectIdsPast()",
        "SELECT qnScriptNumber()"},
       "a writer's object and script numbers"},
      {b_conn_.get(), {"SELECT qnSessionOpen('Quillon')"}, "a writer's log entry and turn"},
      {c_conn_.get(),
       {"SELECT qnSessionOpen('Quillon')", "SELECT qnTraceNumber()"},
       "a Viewer's log entry and the numbering turn"},
      {c_conn_.get(),
       {"SELECT * FROM qnLockTake(" + viewerSession + ", 41, 'S', 'C')"},
       "a Viewer's share lock take on the model"},
  };
  int version = 1;
  for (const Act& act : acts) {
    SCOPED_TRACE(act.what);
    act.holder->StartTransaction();
    for (const std::string& sql : act.sql) {
      g_said.clear();
      ASSERT_EQ(act.holder->ExecuteCommand(sql.c_str(), 0, 0), kTvrOk) << sql << g_said;
      act.holder->FlushResults();
    }
    const std::string seen =
        Text(owner_conn_.get(), "SELECT CAST(COALESCE(MAX(Sequence), 0) AS VARCHAR) FROM qnTrace");
    const std::string below =
        "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnTrace WHERE Sequence <= " + seen;
    const std::string seenCount = Text(owner_conn_.get(), below);
    const auto start = std::chrono::steady_clock::now();
    TestRepository* repository = Connect(a.get());
    ASSERT_NE(repository, nullptr) << g_said << Logged();
    const LONG session = static_cast<LONG>(repository->GetSessionId());
    CQNObject::SetCurrentRepository(repository);
    LONG model = 41, read = 0;
    SHORT modified = 0;
    EXPECT_EQ(CQNObject::ServerCall(
                  "qn_Object_GetVersion", nullptr, 3, 0x1, static_cast<void*>(&model), 4, 0x8001,
                  static_cast<void*>(&read), 4, 0x8001, static_cast<void*>(&modified), 2),
              0)
        << g_said;
    LONG wanted = 10, first = 0;
    EXPECT_EQ(CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1, static_cast<void*>(&wanted),
                                    4, 0x8001, static_cast<void*>(&first), 4),
              0)
        << g_said;
    EXPECT_GT(first, 41);
    const DWORD lock = repository->GetLockManager().Lock(41, kLockU, kIsolationC).lockId;
    EXPECT_GT(lock, 0u) << g_said << Logged();
    EXPECT_EQ(Call(a.get(), "qn_Script_Start", {session}), 0) << g_said;
    EXPECT_EQ(Call(a.get(), "qn_PU_IncrementVersion", {session, 41, 0}), 0) << g_said;
    EXPECT_EQ(Call(a.get(), "qn_Script_Close", {session}), 0) << g_said;
    EXPECT_TRUE(repository->GetLockManager().Unlock(lock)) << g_said;
    Disconnect(repository, a.get());
    a->Commit();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CAST(Version AS VARCHAR) FROM qnObject WHERE ObjectId = 41"),
              std::to_string(++version));
    // What the session wrote is read at once, numbered or waiting.
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnTraceAll WHERE EventId = 6 "
                   "AND ObjectId = 41 AND SessionId = " +
                       std::to_string(session)),
              "1");
    act.holder->Commit();
    // Whoever numbers next numbers what waited, after what was seen.
    EXPECT_TRUE(Run(a.get(), "SELECT qnTraceNumber()")) << g_said;
    a->Commit();
    EXPECT_EQ(Text(owner_conn_.get(), "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnTracePending"), "0");
    EXPECT_EQ(
        Text(owner_conn_.get(),
             "SELECT CASE WHEN COUNT(*) = MAX(Sequence) AND MIN(Sequence) = 1 "
             "AND COUNT(DISTINCT Sequence) = COUNT(*) THEN 'whole' ELSE 'gap' END FROM qnTrace"),
        "whole");
    EXPECT_EQ(Text(owner_conn_.get(), below), seenCount);
    EXPECT_EQ(
        Text(owner_conn_.get(),
             "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnTrace WHERE EventId = 1 AND Sequence > " +
                 seen),
        std::string(act.sql[0].find("qnSessionOpen") != std::string::npos ? "2" : "1"));
  }
  // A session name longer than its column is refused, not cut.
  EXPECT_EQ(Try(b_conn_.get(), "SELECT qnSessionOpen('" + std::string(251, 'x') + "')", false),
            "refused");
  EXPECT_NE(g_said.find("longer than 250"), std::string::npos) << g_said;
  a->Close();
}

// A modeller that plants an object row in the repository's place (or makes
// a user's or a profile's id a model's) still drops no assignment on the
// repository, a user or a profile.
TEST_F(SharedLoginsTest, APlantedObjectRowLetsAModellerChangeNoAssignment) {
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  const std::string count = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnProfileAssignment";
  const std::string before = Text(owner_conn_.get(), count);
  ASSERT_NE(before, "0");
  const std::string cId = std::to_string(UserId(c_));
  for (const std::string& id : {std::string("0"), cId, std::to_string(modelers_)}) {
    SCOPED_TRACE(id);
    // A number past the ones in use (a user's may be) is refused outright.
    const std::string planted =
        Try(b_conn_.get(),
            "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "Version) VALUES (" +
                id + ", 6, 'planted', 0, 0, 1) ON CONFLICT (ObjectId) DO UPDATE SET ClassId = 6",
            true);
    ASSERT_TRUE(planted == "1 rows" || (id == cId && planted == "refused")) << planted;
    EXPECT_EQ(Try(b_conn_.get(), "DELETE FROM qnProfileAssignment", true), "0 rows");
    EXPECT_EQ(Try(b_conn_.get(), "DELETE FROM qnProfileAssignment WHERE ObjectId = " + id, true),
              "0 rows");
  }
  EXPECT_EQ(Text(owner_conn_.get(), count), before);
  EXPECT_EQ(Roles(a_), "write") << "no writer demoted";
  EXPECT_EQ(Roles(b_), "write");
}

// An administrator removed: its number and profiles go to no later user,
// and the synchronisation does not bring its login back; adding it again
// by name does.
TEST_F(SharedLoginsTest, ARemovedAdministratorsNumberAndProfilesGoToNoLaterUser) {
  ASSERT_TRUE(Run(su_.get(), "GRANT CONNECT ON DATABASE " + db_.dataSource + " TO " + c_ + ", " +
                                 stranger_ + ", " + later_));
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "UPDATE qnUser SET IsAdministrator = 1 WHERE ServerName = '" + c_ + "'"));
  const LONG removed = UserId(c_);
  ASSERT_GT(removed, 0);
  // The highest number is the removed user's.
  ASSERT_EQ(Text(owner_conn_.get(), "SELECT CAST(MAX(UserId) AS INTEGER) FROM qnUser"),
            std::to_string(removed));
  EXPECT_EQ(Roles(c_), "admin");
  ASSERT_TRUE(Run(owner_conn_.get(), "DELETE FROM qnUser WHERE ServerName = '" + c_ + "'"));
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CAST(COUNT(*) AS INTEGER) FROM qnProfileAssignment WHERE UserId = " +
                     std::to_string(removed)),
            "0");
  EXPECT_EQ(Roles(c_), "");
  // The security manager's synchronisation brings the others in.
  EXPECT_EQ(Call(owner_conn_.get(), "qn_User_SynchronizeAll", {}), 0) << g_said;
  EXPECT_EQ(UserId(c_), 0) << "a removed login stays out";
  const LONG first = UserId(stranger_), second = UserId(later_);
  EXPECT_GT(first, removed);
  EXPECT_GT(second, removed);
  for (const std::string& login : {stranger_, later_}) {
    EXPECT_EQ(Roles(login), "group") << login;
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CAST(COUNT(*) AS INTEGER) FROM qnProfileAssignment a JOIN qnUser u ON "
                   "u.UserId = a.UserId WHERE u.ServerName = '" +
                       login + "'"),
              "0")
        << login;
  }
  // The administrator adds it by name: a new number, no profile.
  EXPECT_GT(AddUser(owner_conn_.get(), c_), second) << g_said;
  EXPECT_EQ(Roles(c_), "group");
}

// A session whose process was killed ends at the next connect, though it
// held no lock.
TEST_F(SharedLoginsTest, AKilledProcessesSessionWithoutLocksEnds) {
  peer_ = std::make_unique<PeerProcess>(
      std::vector<std::string>{"200", db_.dataSource, a_, kPassword, "rep"});
  ASSERT_TRUE(peer_->Started());
  const long sessionA = peer_->Value("session");
  ASSERT_GT(sessionA, 0);
  const std::string state =
      "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END "
      "FROM qnSession WHERE SessionId = " +
      std::to_string(sessionA);
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  ASSERT_GT(OpenSession(b_conn_.get()), 0) << g_said;
  EXPECT_EQ(Text(b_conn_.get(), state), "live") << "a live session stays";
  peer_->Kill();
  std::string now = "live";
  const auto start = std::chrono::steady_clock::now();
  while (now == "live" && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    c_conn_ = Login(c_, kPassword, "rep");
    ASSERT_NE(c_conn_, nullptr);
    ASSERT_GT(OpenSession(c_conn_.get()), 0) << g_said;
    now = Text(c_conn_.get(), state);
    c_conn_->Close();
    c_conn_.reset();
  }
  EXPECT_EQ(now, "ended");
}

// The read-only query text of the repository's owner (who may write every
// table): whatever the text holds, the server runs at most one statement
// that returns rows, in a read-only transaction the text cannot end. Each
// text changes no row, and one that does not run says why.
TEST_F(SharedLoginsTest, AReadOnlyQueryTextWritesNothingWhateverItHolds) {
  const std::string write = "UPDATE qnUser SET IsDBO = 1";
  struct Case {
    std::string text;
    bool runs;  // runs as a reading statement (and changes nothing)
  };
  const std::vector<Case> cases = {
      // The backslash of an E'' string, and a $ inside a name.
      {"SELECT E'\\'';COMMIT;" + write + ";--'", false},
      {"SELECT 1 AS a$b$;COMMIT;" + write + ";--$b$", false},
      {"SELECT 1 AS a$b$;COMMIT AND CHAIN;" + write + ";--$b$", false},
      {"SELECT 1; END; " + write, false},
      {"SELECT 1; ROLLBACK AND CHAIN; " + write, false},
      {"SELECT 1; COMMIT AND CHAIN; " + write, false},
      {"SELECT 1; SET TRANSACTION READ WRITE; " + write, false},
      {"SELECT 1; SAVEPOINT s; RELEASE s; COMMIT; " + write, false},
      {"SELECT 1; ROLLBACK TO SAVEPOINT s; " + write, false},
      {"SELECT $$;$$; COMMIT; " + write, false},
      {"SELECT $tag$'$tag$; COMMIT; " + write + "; --'", false},
      {"SELECT E'$x$'; COMMIT; " + write + "; --$x$", false},
      {"SELECT 1 /* a /* b */ ; COMMIT; " + write + "; -- */", false},
      {"SELECT 1 AS \"a;b\"; COMMIT; " + write, false},
      {"SELECT 1 AS \"x\"\";COMMIT;" + write + ";--\"", true},
      {"SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE", false},
      {"SELECT set_config('transaction_read_only', 'off', true)", false},
      {"SELECT set_config('default_transaction_read_only', 'off', false)", true},
      {"DO $$BEGIN " + write + "; END$$", false},
      {"SELECT nextval('qnsessionnumber')", false},
      {"SELECT qnNewNumber('session')", false},
      {"SELECT pg_advisory_xact_lock(1)", true},
      {"SELECT pg_advisory_lock(1)", true},
      {"WITH x AS (" + write + " RETURNING 1) SELECT * FROM x", false},
      {"SELECT * FROM (SELECT 1) s; " + write, false},
      {"COMMIT", false},
      {"DECLARE x CURSOR WITH HOLD FOR SELECT 1", false},
      {"CALL qnNoSuchProcedure()", false},
      {"COPY (SELECT 1) TO PROGRAM 'true'", false},
      {"SELECT lo_import('/etc/hostname')", false},
      {"SELECT setval('qnsessionnumber', 1)", false},
      {"SELECT pg_notify('qn', 'x')", true},  // rolled back: nobody hears it
      {"SELECT qnSyncUsers()", false},
      {"SELECT qnSessionEnd(CAST(MAX(SessionId) AS INTEGER), 1) FROM qnSession", false},
      {"SELECT 1 AS \"ok\"", true},
  };
  const std::string state =
      "SELECT CAST(SUM(IsDBO) AS VARCHAR) || '/' || CAST(COUNT(*) AS VARCHAR) FROM qnUser";
  const std::string before = Text(owner_conn_.get(), state);
  ASSERT_FALSE(before.empty());
  // The owner's session: its liveness token is an advisory lock of the
  // connection, which the texts' runs keep.
  const LONG session = OpenSession(owner_conn_.get());
  ASSERT_GT(session, 0) << g_said;
  const std::string alive =
      "SELECT CASE WHEN qnTokenAlive(Token) THEN 'alive' ELSE 'gone' END "
      "FROM qnSession WHERE SessionId = " +
      std::to_string(session);
  ASSERT_EQ(Text(owner_conn_.get(), alive), "alive");
  CQNObject::m_CurrentServer = owner_conn_.get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CMessage::ClearEventLog();
    g_said.clear();
    HRTM table = 0;
    TVRRC rc;
    {
      pm::repocore::ReadOnlyQuery readOnly;
      rc = CQNObject::ServerExecuteQueryText(c.text.c_str(), "Ad hoc", &table, 10, nullptr, nullptr,
                                             nullptr, 0);
    }
    // The reason: the program's refusal (logged) or the server's.
    const std::string why = Logged() + g_said;
    EXPECT_EQ(rc == 0, c.runs) << why;
    if (!c.runs) {
      EXPECT_FALSE(why.empty()) << "a text that does not run says why";
    }
    if (table != 0) rtm_delete(table);
    EXPECT_EQ(owner_conn_->isTransaction(), 0) << "the read-only transaction is over";
    EXPECT_EQ(Text(owner_conn_.get(), state), before);
    EXPECT_EQ(Text(owner_conn_.get(), "SHOW default_transaction_read_only"), "off");
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CAST(COUNT(*) AS INTEGER) FROM pg_locks WHERE pid = pg_backend_pid() "
                   "AND locktype = 'advisory' AND objid = 1 AND objsubid = 1"),
              "0")
        << "no advisory lock of the text's is left";
  }
  CMessage::ClearEventLog();
  EXPECT_EQ(Text(owner_conn_.get(), alive), "alive");
  // The connection writes again.
  EXPECT_TRUE(Run(owner_conn_.get(), "UPDATE qnUser SET IsNavigator = 0")) << g_said;
}

// The server's rights on a repository, read whole from the catalogue: for
// every table, sequence and function of the repository's schema and every
// role the repository makes, what the role may do, and every policy. Each
// right is named below with why it is there; anything else fails.
std::vector<std::string> CatalogueRights(const std::string& group) {
  const std::string w = group + "_write", a = group + "_admin";
  const std::string roles =
      "(VALUES (1, '" + group + "'), (2, '" + w + "'), (3, '" + a + "'), (4, 'public')) r(n, role)";
  auto letters = [&](const std::string& check,
                     const std::vector<std::pair<char, std::string>>& rights) {
    std::string sql = "(SELECT string_agg(COALESCE(NULLIF(";
    for (std::size_t i = 0; i < rights.size(); ++i)
      sql += std::string(i ? " || " : "") + "CASE WHEN " + check + "(r.role, c.oid, '" +
             rights[i].second + "') THEN '" + rights[i].first + "' ELSE '' END";
    return sql + ", ''), '-'), ' ' ORDER BY r.n) FROM " + roles + ")";
  };
  const std::string sql =
      "SELECT line FROM ("
      // Tables: S(elect) I(nsert) U(pdate) D(elete) T(runcate) R(eferences)
      // G (trigger), per role, and whether row-level security is on.
      "SELECT 'table ' || c.relname || ' ' || " +
      letters("has_table_privilege", {{'S', "SELECT"},
                                      {'I', "INSERT"},
                                      {'U', "UPDATE"},
                                      {'D', "DELETE"},
                                      {'T', "TRUNCATE"},
                                      {'R', "REFERENCES"},
                                      {'G', "TRIGGER"}}) +
      " || CASE WHEN c.relrowsecurity THEN ' rls' ELSE '' END AS line "
      "FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace "
      "WHERE ns.nspname = 'rep' AND c.relkind IN ('r', 'p', 'v', 'm', 'f') "
      "UNION ALL SELECT 'sequence ' || c.relname || ' ' || " +
      letters("has_sequence_privilege", {{'u', "USAGE"}, {'s', "SELECT"}, {'w', "UPDATE"}}) +
      " FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace "
      "WHERE ns.nspname = 'rep' AND c.relkind = 'S' "
      // Functions: x (execute) per role; who it runs as and on which path.
      "UNION ALL SELECT 'function ' || p.proname || '(' || "
      "oidvectortypes(p.proargtypes) || ') ' || "
      "(SELECT string_agg(CASE WHEN has_function_privilege(r.role, p.oid, 'EXECUTE') THEN 'x' "
      "ELSE '-' END, ' ' ORDER BY r.n) FROM " +
      roles +
      ") || CASE WHEN p.prosecdef THEN ' owner' ELSE '' END || CASE WHEN "
      "array_to_string(p.proconfig, ',') LIKE '%search_path=pg_catalog, rep, pg_temp%' THEN "
      "' fixed-path' ELSE '' END "
      "FROM pg_proc p JOIN pg_namespace ns ON ns.oid = p.pronamespace WHERE ns.nspname = 'rep' "
      "UNION ALL SELECT 'schema rep ' || (SELECT string_agg(COALESCE(NULLIF(CASE WHEN "
      "has_schema_privilege(r.role, 'rep', 'USAGE') THEN 'u' ELSE '' END || CASE WHEN "
      "has_schema_privilege(r.role, 'rep', 'CREATE') THEN 'c' ELSE '' END, ''), '-'), ' ' "
      "ORDER BY r.n) "
      "FROM " +
      roles +
      ") "
      "UNION ALL SELECT 'policy ' || tablename || ' ' || policyname || ' ' || cmd || ' ' || "
      "array_to_string(roles, ',') || ' using ' || COALESCE(qual, '-') || ' check ' || "
      "COALESCE(with_check, '-') FROM pg_policies WHERE schemaname = 'rep' "
      "UNION ALL SELECT 'member ' || m.rolname || ' of ' || g.rolname FROM pg_auth_members am "
      "JOIN pg_roles g ON g.oid = am.roleid JOIN pg_roles m ON m.oid = am.member "
      "WHERE g.rolname IN ('" +
      group + "', '" + w + "', '" + a + "') AND m.rolname IN ('" + group + "', '" + w + "', '" + a +
      "')) x ORDER BY line";
  std::vector<std::string> lines = QueryRows(sql);
  for (std::string& line : lines) {
    for (const auto& [name, said] :
         {std::pair{a, "<admins>"}, std::pair{w, "<writers>"}, std::pair{group, "<group>"}}) {
      for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at))
        line.replace(at, name.size(), said);
    }
    for (char& c : line)
      if (c == '\n' || c == '\t') c = ' ';
    while (line.find("  ") != std::string::npos) line.replace(line.find("  "), 2, " ");
  }
  return lines;
}

// Every right a repository's roles hold, each with why it is needed. The
// columns of a table: the group, the writers, the administrators, PUBLIC.
struct Right {
  std::vector<std::string> lines;
  const char* why;
};

// Whether a writer may change a model table's row, as the server spells
// it: every model when a profile on the repository allows it, else the
// rows of objects in the libraries and models its profiles allow (an
// object row by its container, and none of the repository's own classes;
// another table's row by its object, named by the column).
const std::string kEverywhere = "( SELECT rep.qnwriteseverywhere() AS qnwriteseverywhere)";
const std::string kScopes = "(( SELECT rep.qnwritablescopes() AS qnwritablescopes)::integer[])";
const std::string kRoots =
    "(objectid = ANY (( SELECT rep.qnwritableroots() AS qnwritableroots)::integer[]))";
std::string WritableRow(const std::string& table, const std::string& column) {
  if (table == "qnobject")
    return "(" + kEverywhere + " OR ((classid <> ALL (ARRAY[1, 2, 3, 4])) AND (containerid = ANY " +
           kScopes + ")))";
  return "(" + kEverywhere +
         " OR (EXISTS ( SELECT 1 FROM rep.qnobject o WHERE ((o.objectid = " + table + "." + column +
         ") AND ((o.containerid = ANY " + kScopes + ") OR (o.objectid = ANY " + kScopes + "))))))";
}
// An object row's change: also of the library or model a profile is given
// on (the roots), which keeps its container and class as stored.
std::string ChangedObjectRow() {
  const std::string e = WritableRow("qnobject", "objectid");
  return e.substr(0, e.size() - 1) + " OR " + kRoots + ")";
}
std::string KeptObjectRow() {
  const std::string e = WritableRow("qnobject", "objectid");
  return e.substr(0, e.size() - 1) + " OR (" + kRoots +
         " AND (EXISTS ( SELECT 1 FROM rep.qnobject s WHERE ((s.objectid = qnobject.objectid) AND "
         "(s.containerid = qnobject.containerid) AND (s.classid = qnobject.classid))))))";
}
std::vector<std::string> ModelTablePolicies() {
  std::vector<std::string> lines;
  for (const auto& [table, column] : std::vector<std::pair<std::string, std::string>>{
           {"qnobject", "objectid"},
           {"qnlibrary", "objectid"},
           {"qnlink", "parentid"},
           {"qnsubjectarea", "subjectareaid"},
           {"tvr_subject_area_member", "subjectareaid"},
           {"qnlegacyscript", "objectid"}}) {
    const std::string e = WritableRow(table, column);
    lines.push_back("policy " + table + " qnseen SELECT <group> using true check -");
    lines.push_back("policy " + table + " qnmanage ALL <admins> using true check true");
    const bool object = table == "qnobject", library = table == "qnlibrary";
    // A library record is made for a model of a library only, and keeps
    // the object it stands for.
    const std::string made =
        library ? "(" + e +
                      " AND (EXISTS ( SELECT 1 FROM (rep.qnobject o LEFT JOIN rep.qnobject c "
                      "ON ((c.objectid = o.containerid))) WHERE ((o.objectid = "
                      "qnlibrary.objectid) AND ((o.classid = 2) OR (c.classid = 2) OR "
                      "((o.masterid = c.objectid) AND (o.classid = c.classid)))))))"
                : e;
    const std::string kept =
        object    ? KeptObjectRow()
        : library ? "(" + e +
                        " AND (EXISTS ( SELECT 1 FROM rep.qnlibrary s WHERE (s.objectid = "
                        "qnlibrary.objectid))))"
                  : e;
    lines.push_back("policy " + table + " qnwritenew INSERT <writers> using - check " + made);
    lines.push_back("policy " + table + " qnwritechange UPDATE <writers> using " +
                    (object ? ChangedObjectRow() : e) + " check " + kept);
    // A library's own record (of a library or model given) is not dropped.
    const std::string dropped = table == "qnlibrary" ? "(" + e + " AND (NOT " + kRoots + "))" : e;
    lines.push_back("policy " + table + " qnwritedrop DELETE <writers> using " + dropped +
                    " check -");
  }
  return lines;
}
const std::vector<Right>& ExpectedRights() {
  static const std::vector<Right> rights = {
      {{"member <writers> of <group>", "member <admins> of <writers>"},
       "a login holds one role directly; writers and administrators read as every member does"},
      {{"schema rep u u u -"},
       "members reach the repository's tables; nobody but the owner makes "
       "objects in its schema, and PUBLIC not even reaches it"},
      {{"table qnaccessrole S S S -", "table qnaction S S S -", "table qnactiongrouping S S S -",
        "table qnclass S S S -", "table qnclasshierarchy S S S -", "table qnclientinfo S S S -",
        "table qnlocktype S S S -", "table qnpermissiontype S S S -", "table qnprocedure S S S -",
        "table qnproperty S S S -", "table qnpropertyassociation S S S -", "table qnquery S S S -",
        "table qntraceevent S S S -", "table qnvalidbuild S S S -"},
       "what every client runs or reads as its catalogue: written by the owner's scripts alone"},
      {{"table qnsession S S S - rls", "table qnlock S S S - rls",
        "table qnsessionread S S S - rls", "table qntrace S S S -", "table qntracetop S S S -",
        "table qnrefusal S S S -", "table qnrightsrefusal S S S -", "table qnnextid S S S - rls",
        "table qntracepending S S S -", "table qntraceall S S S -"},
       "the shared bookkeeping: every member reads it (who is connected, who holds a model, the "
       "log, the next numbers), only the owner's functions write it: a member's number at the "
       "end of the range stopped every later save"},
      {{"table qnobject S SIUD SIUD - rls", "table qnobjectproperty S SIUD SIUD -",
        "table qnlibrary S SIUD SIUD - rls", "table qnlink S SIUD SIUD - rls",
        "table qnsubjectarea S SIUD SIUD - rls", "table tvr_subject_area_member S SIUD SIUD - rls",
        "table qnlegacyscript S SIUD SIUD - rls"},
       "the models and libraries: writers save them, each in the libraries its profiles allow "
       "(the policies below)"},
      {ModelTablePolicies(),
       "every member reads the models; administrators write them all; a writer inserts, changes "
       "and deletes only the rows of the libraries and models its profiles let it change: a "
       "Modeler of one library changed every library's models"},
      {{"table qnbookkeepingtaken - - - -"},
       "how many sessions and log entries each login wrote today (qnBookkeepingAllowed): a "
       "Viewer's calls filled the sessions and the log without end"},
      {{"function qnbookkeepingallowed(text, integer) - - - - owner fixed-path"},
       "the day's bound on a login's sessions and log entries, called by qnSessionOpen and "
       "qnTraceWrite only"},
      {{"function qnissecurityrecord(integer) x x x - fixed-path",
        "function qnlockcover(integer, text) x x x - fixed-path",
        "function qnwritablescopes() x x x - fixed-path",
        "function qnwritableroots() x x x - fixed-path",
        "function qnwriteseverywhere() x x x - fixed-path"},
       "what a lock covers (a user's or profile's record only for administrators, an object "
       "for who may change it: the numbers overlap) and which libraries the caller may change, "
       "read with the caller's rights"},
      {{"function qnmodelrowschecked() - - - - fixed-path"},
       "the check of the objects' values a writer's statement changed, once per statement (a "
       "trigger: a row policy on the largest table cost every scan of it)"},

      {{"table qnscriptrun S SIUD SIUD - rls", "table qncachedid S SIUD SIUD - rls",
        "table qnversionmap S SIUD SIUD - rls"},
       "a save's scratch rows, each of one session: written by its own login (policies below)"},
      {{"table qnuser S S SIUD -", "table qnpermissionprofile S S SIUD -",
        "table qnremovedlogin S S SIUD -"},
       "who is a user and the profiles: administrators write them"},
      {{"table qnprofileassignment S SD SIUD - rls", "table qnpermission S SD SIUD - rls"},
       "administrators write the rights; a writer deleting a model drops the assignments on it "
       "(the policy limits which)"},
      {{"table qnfamilylock - - - -"},
       "the rows whose lock serialises the writes of a procedure family (qnLockFamily): a key "
       "any login could hold (an advisory lock) stopped every connect and save"},
      {{"table qnobjectturn - - - -"},
       "the turn of a lock take on each lockable object (qnLockTake), locked in the mode of the "
       "lock asked: a member that keeps a take open holds up only the takes its own lock would "
       "refuse, and a Viewer none but an X lock's"},
      {{"table qnobjectidstaken - - - -"},
       "how many object numbers each login took today (qnObjectIdsAllowed): a member's calls "
       "ran the numbering to its end"},
      {{"sequence qnsessionnumber - - - -", "sequence qnlocknumber - - - -",
        "sequence qnusernumber - - - -", "sequence qnobjectidnumber - - - -",
        "sequence qnscriptrunnumber - - - -", "sequence qntracependingnumber - - - -"},
       "numbers the server hands out through its functions; no member reads or sets them"},
      {{"policy qnsession qnseen SELECT <group> using true check -",
        "policy qnlock qnseen SELECT <group> using true check -",
        "policy qnsessionread qnseen SELECT <group> using true check -",
        "policy qnnextid qnseen SELECT <group> using true check -",
        "policy qnprofileassignment qnseen SELECT <group> using true check -",
        "policy qnpermission qnseen SELECT <group> using true check -",
        "policy qnscriptrun qnseen SELECT <group> using true check -",
        "policy qncachedid qnseen SELECT <group> using true check -",
        "policy qnversionmap qnseen SELECT <group> using true check -"},
       "every member reads every row of the tables that have row-level security"},
      {{"policy qnprofileassignment qnmanage ALL <admins> using true check true",
        "policy qnpermission qnmanage ALL <admins> using true check true",
        "policy qnscriptrun qnmanage ALL <admins> using true check true",
        "policy qncachedid qnmanage ALL <admins> using true check true",
        "policy qnversionmap qnmanage ALL <admins> using true check true"},
       "administrators write every row of the rights, and clear a save's scratch rows"},
      {{"policy qnprofileassignment qnwrite DELETE <writers> using ((objectid <> 0) AND (NOT "
        "(EXISTS ( SELECT 1 FROM rep.qnuser u WHERE (u.userid = qnprofileassignment.objectid)))) "
        "AND (NOT (EXISTS ( SELECT 1 FROM rep.qnpermissionprofile p WHERE (p.profileid = "
        "qnprofileassignment.objectid)))) AND (EXISTS ( SELECT 1 FROM rep.qnobject o WHERE "
        "((o.objectid = qnprofileassignment.objectid) AND (o.classid <> ALL (ARRAY[1, 3, "
        "4])) AND (( SELECT rep.qnwriteseverywhere() AS qnwriteseverywhere) OR (o.containerid = "
        "ANY (( SELECT rep.qnwritablescopes() AS qnwritablescopes)::integer[])) OR (o.objectid = "
        "ANY (( SELECT rep.qnwritablescopes() AS qnwritablescopes)::integer[]))))))) check -"},
       "a writer drops assignments on models and libraries it may change only, never on the "
       "repository, a user or a profile"},
      {{"policy qnscriptrun qnown ALL <group> using (EXISTS ( SELECT 1 FROM rep.qnsession s "
        "WHERE ((s.sessionid = qnscriptrun.sessionid) AND ((s.login)::text = CURRENT_USER)))) "
        "check (EXISTS ( SELECT 1 FROM rep.qnsession s WHERE ((s.sessionid = "
        "qnscriptrun.sessionid) AND ((s.login)::text = CURRENT_USER))))",
        "policy qncachedid qnown ALL <group> using (EXISTS ( SELECT 1 FROM rep.qnsession s "
        "WHERE ((s.sessionid = qncachedid.sessionid) AND ((s.login)::text = CURRENT_USER)))) "
        "check (EXISTS ( SELECT 1 FROM rep.qnsession s WHERE ((s.sessionid = "
        "qncachedid.sessionid) AND ((s.login)::text = CURRENT_USER))))",
        "policy qnversionmap qnown ALL <group> using (EXISTS ( SELECT 1 FROM rep.qnsession s "
        "WHERE ((s.sessionid = qnversionmap.sessionid) AND ((s.login)::text = CURRENT_USER)))) "
        "check (EXISTS ( SELECT 1 FROM rep.qnsession s WHERE ((s.sessionid = "
        "qnversionmap.sessionid) AND ((s.login)::text = CURRENT_USER))))"},
       "a save's scratch rows are written by the login of their session (writers hold the "
       "table rights)"},
      {{"function qnsessionopen(text) x x x - owner fixed-path",
        "function qnlocktake(integer, integer, text, text) x x x - owner fixed-path",
        "function qnreadversion(integer, integer) x x x - owner fixed-path",
        "function qnreadversionsaved(integer, integer) x x x - owner fixed-path",
        "function qntracewrite(integer, integer, integer, integer, integer, text) x x x - owner "
        "fixed-path",
        "function qndroplocks(integer) x x x - owner fixed-path",
        "function qnsessionend(integer, integer) x x x - owner fixed-path",
        "function qnunlock(integer) x x x - owner fixed-path",
        "function qnsessionsendforapp(integer, character varying) x x x - owner fixed-path"},
       "the only writes of the bookkeeping: the procedures call them, they take the caller from "
       "the server and check what its profile allows (a lock type by the rights on the object; "
       "a log entry only of the caller's own open session, and a creation, deletion or new "
       "version only on an object the caller may change; qnDropLocks drops the caller's own "
       "locks only)"},
      {{"function qnobjectids(integer) - x x - owner fixed-path",
        "function qnobjectidspast() - x x - owner fixed-path",
        "function qnscriptnumber() - x x - owner fixed-path"},
       "the object and script numbers writers take at a save or a delete: the server hands "
       "them out past every id in use, within the range, so no member's number stops another's "
       "save; viewers make no objects"},
      {{"function qntracenumber() x x x - owner fixed-path"},
       "numbers the log's pending entries when the numbering turn is free (it skips, never "
       "waits): every log write and read tries it, so a member holding the turn open only "
       "delays when entries appear"},
      {{"function qnobjectidsnext() x x x - owner fixed-path"},
       "the next object id no call handed out (the object sequence read with the owner's "
       "rights): the saves that number from the highest id in use start past it"},
      {{"function qnobjectidspastuse() - - - - owner fixed-path"},
       "moves the object sequence past every id in use; only the owner's number functions call "
       "it (a member's calls would use up the numbers past the daily bound)"},
      {{"function qnwrites() x x x - fixed-path"},
       "whether the caller's profiles grant more than reading: qnLockFamily gives a writers' "
       "turn only then"},
      {{"function qnlockfamily(text) x x x - owner fixed-path"},
       "the lock of a procedure's family, taken as the procedure host reads its definition and "
       "held until the caller's transaction ends; only the families of the owner's definitions, "
       "only to a caller whose profiles allow the family's writes, and none on the read path"},
      {{"function qnobjectidsallowed(bigint, integer) - - - - owner fixed-path",
        "function qnobjectidsmend() - - - - owner fixed-path"},
       "qnObjectIds' bound on the numbers a login takes a day and the range's reserve; the "
       "owner's mend of a numbering pushed past the ids in use"},
      {{"function qngrantowneronly(text, text, text, text) - - - -",
        "function qngrantscleared(text) - - - -"},
       "the owner's grants of what no member touches, and the taking back of every right and "
       "policy not in this list before the grants are made again"},
      {{"function qnownsession(integer) x x x - owner fixed-path",
        "function qnsweeplocks(integer) x x x - owner fixed-path",
        "function qnsweepsessions() x x x - owner fixed-path"},
       "their helpers: a session of the caller's own login, and the end of sessions whose "
       "backend is gone (nothing that lives)"},
      {{"function qnsyncusers() x x x - owner fixed-path",
        "function qnsyncmembers() x x x - owner fixed-path"},
       "the Security Manager's synchronisation: logins come in only for a caller that manages, "
       "memberships follow rows only administrators write"},
      {{"function qnbackendtoken() x x x - fixed-path",
        "function qntokenalive(text) x x x - fixed-path",
        "function qnmanages(text) x x x - fixed-path",
        "function qnmaywrite(integer) x x x - fixed-path",
        "function qnisowner() x x x - fixed-path"},
       "what the procedures and functions read (the caller's backend, a session's liveness, "
       "its rights): with the caller's rights, on the repository's own tables"},
      {{"function qnnewnumber(text) - - x - owner fixed-path",
        "function qnlastnumber(text) - - x - owner fixed-path"},
       "administrators number the users they add; nobody else takes a number"},
      {{"function qnraisenumber(text, bigint) - - - - owner fixed-path"},
       "the owner's Update keeps the numberings past the numbers in use"},
      {{"function qngrantaccess(text, text) - - - -", "function qnaccessroles() - - - - fixed-path",
        "function qnmembership(boolean, text, text) - - - -"},
       "the owner's grants and memberships"},
      {{"function qnmemberschanged() - - - - owner fixed-path",
        "function qnuseradded() - - - - owner fixed-path",
        "function qnuserremoved() - - - - owner fixed-path",
        "function qntracestamp() - - - - owner fixed-path", "function qnnumbergiven() - - - -",
        "function qnlocksofgone() - - - - owner fixed-path", "function qnobjectidgiven() - - - -",
        "function qnobjectturnmade() - - - - owner fixed-path",
        "function qnpermissiontypetarget() - - - -"},
       "trigger functions: they run when their table is written, never called (the locks of a "
       "deleted object go with its row, whoever held them; a member's object row carries a "
       "number the server handed out)"},
  };
  return rights;
}

// What the catalogue holds beyond the named rights, and what it lacks of
// them; empty when they are the same.
std::string RightsDiff(const std::vector<std::string>& actual) {
  std::multiset<std::string> expected;
  for (const Right& r : ExpectedRights())
    for (const std::string& l : r.lines) expected.insert(l);
  std::string extra, missing;
  std::multiset<std::string> seen(actual.begin(), actual.end());
  for (const std::string& l : seen)
    if (expected.count(l) == 0) extra += "  " + l + "\n";
  for (const std::string& l : expected)
    if (seen.count(l) == 0) missing += "  " + l + "\n";
  return (extra.empty() ? "" : "not named:\n" + extra) +
         (missing.empty() ? "" : "named, not held:\n" + missing);
}

TEST_F(SharedLoginsTest, TheCatalogueHoldsTheNamedRightsAndNoOther) {
  CQNObject::m_CurrentServer = su_.get();
  const auto compare = RightsDiff;
  EXPECT_EQ(compare(CatalogueRights(group_)), "");
  // A grant planted by hand is caught.
  ASSERT_TRUE(Run(owner_conn_.get(), "GRANT INSERT ON rep.qnLock TO " + group_)) << g_said;
  CQNObject::m_CurrentServer = su_.get();
  EXPECT_NE(compare(CatalogueRights(group_)).find("table qnlock SI SI SI -"), std::string::npos);
  // The repository manager's Update takes it back.
  Update();
  CQNObject::m_CurrentServer = su_.get();
  EXPECT_EQ(compare(CatalogueRights(group_)), "");
}

// What the owner planted by hand on the repository's tables, columns,
// functions, schema and policies, for its roles or another login, the
// repository manager's Update takes back whole.
TEST_F(SharedLoginsTest, AnUpdateTakesBackEveryPlantedRightAndPolicy) {
  const std::string admins = group_.substr(0, 57) + "_admin";
  for (const std::string& sql :
       {"CREATE POLICY planted ON rep.qnLock FOR ALL TO " + group_ +
            " USING (true) WITH CHECK (true)",
        "CREATE POLICY qnSeen ON rep.qnTrace FOR ALL TO " + group_ + " USING (true)",
        "GRANT UPDATE (Token) ON rep.qnSession TO " + group_,
        "GRANT SELECT, UPDATE ON rep.qnFamilyLock TO " + group_,
        "GRANT EXECUTE ON FUNCTION rep.qnRaiseNumber(TEXT, BIGINT) TO " + admins,
        "GRANT ALL ON rep.qnLock TO " + stranger_, "GRANT USAGE ON SCHEMA rep TO " + stranger_,
        "GRANT EXECUTE ON FUNCTION rep.qnNewNumber(TEXT) TO " + stranger_,
        "GRANT USAGE ON SEQUENCE rep.qnSessionNumber TO " + stranger_}) {
    SCOPED_TRACE(sql);
    ASSERT_TRUE(Run(owner_conn_.get(), sql)) << g_said;
  }
  const std::string stranger =
      "SELECT CAST(has_table_privilege('" + stranger_ +
      "', 'rep.qnlock', 'INSERT') AS VARCHAR) || has_schema_privilege('" + stranger_ +
      "', 'rep', 'USAGE') || has_function_privilege('" + stranger_ +
      "', 'rep.qnnewnumber(text)', 'EXECUTE') || has_sequence_privilege('" + stranger_ +
      "', 'rep.qnsessionnumber', 'USAGE')";
  CQNObject::m_CurrentServer = su_.get();
  const std::string planted = RightsDiff(CatalogueRights(group_));
  for (const char* line :
       {"policy qnlock planted ALL", "policy qntrace qnseen ALL", "table qnfamilylock SU SU SU -",
        "function qnraisenumber(text, bigint) - - x"})
    EXPECT_NE(planted.find(line), std::string::npos) << line << "\n" << planted;
  EXPECT_EQ(Text(su_.get(), stranger), "truetruetruetrue");
  Update();
  CQNObject::m_CurrentServer = su_.get();
  EXPECT_EQ(RightsDiff(CatalogueRights(group_)), "");
  EXPECT_EQ(Text(su_.get(), stranger), "falsefalsefalsefalse");
  EXPECT_EQ(Text(su_.get(), "SELECT CAST(has_column_privilege('" + group_ +
                                "', 'rep.qnsession', 'token', 'UPDATE') AS VARCHAR)"),
            "false");
  // Every profile still connects.
  for (const std::string& login : {b_, c_}) {
    auto conn = Login(login, kPassword, "rep");
    ASSERT_NE(conn, nullptr);
    EXPECT_GT(OpenSession(conn.get()), 0) << login << ": " << g_said;
    conn->Close();
  }
}

// Every profile's work through the program's own calls, on plain logins:
// the owner, an Administrator (the built-in profile, given the README's
// way), a Modeler and a Viewer each connect as the modeller and the Data
// Browser do, open a stored model and read it, save it where the profile
// allows (a Viewer's save is refused with the server's reason), do what the
// Security Manager does (bring a login in, drop a dead session's lock, end
// the session) where they may manage, and run a read-only query.
TEST_F(SharedLoginsTest, EveryProfileDoesItsWorkThroughTheProgramsCalls) {
  MakeMaster();
  MakeAdministrator(admin_);
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                  "Version, MasterId, StartVersion) VALUES (40, 2, 'Lib', 0, 0, 1, 40, 1), "
                  "(41, 6, 'Model', 40, 40, 1, 41, 1)"))
      << g_said;
  struct Row {
    std::string login;
    bool saves, manages;
  };
  const std::vector<Row> rows = {
      {owner_, true, true}, {admin_, true, true}, {b_, true, false}, {c_, false, false}};
  int fresh = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.login);
    auto conn = Login(row.login, kPassword, "rep");
    ASSERT_NE(conn, nullptr) << g_said;
    // Connect: the session, the user's record and its version check.
    TestRepository* repository = Connect(conn.get());
    ASSERT_NE(repository, nullptr) << g_said << Logged();
    const LONG session = static_cast<LONG>(repository->GetSessionId());
    const std::string sid = std::to_string(session);
    ASSERT_NE(repository->GetLoggedInUser(), nullptr);
    EXPECT_EQ(repository->GetLoggedInUser()->GetId(), static_cast<DWORD>(UserId(row.login)));
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CAST(CanManage AS VARCHAR) || '|' || Login FROM qnSession WHERE "
                   "SessionId = " +
                       sid),
              std::string(row.manages ? "1" : "0") + "|" + row.login);
    // What the Security Manager asks before it lets anybody edit.
    {
      LONG user = UserId(row.login);
      BYTE flags[3] = {};
      ASSERT_EQ(CQNObject::ServerCall("qn_User_GetType", nullptr, 4, 0x1, static_cast<void*>(&user),
                                      4, 0x8001, static_cast<void*>(&flags[0]), 1, 0x8001,
                                      static_cast<void*>(&flags[1]), 1, 0x8001,
                                      static_cast<void*>(&flags[2]), 1),
                0)
          << g_said;
      EXPECT_EQ(flags[0] != 0 || flags[1] != 0, row.manages);
    }
    // Open the stored model and read it: the version check records what
    // this session read.
    CQNObject::SetCurrentRepository(repository);
    LONG model = 41, version = 0;
    SHORT modified = 0;
    ASSERT_EQ(CQNObject::ServerCall(
                  "qn_Object_GetVersion", nullptr, 3, 0x1, static_cast<void*>(&model), 4, 0x8001,
                  static_cast<void*>(&version), 4, 0x8001, static_cast<void*>(&modified), 2),
              0)
        << g_said;
    EXPECT_GT(version, 0);
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CAST(Version AS VARCHAR) FROM qnSessionRead WHERE ObjectId = 41 AND "
                   "SessionId = " +
                       sid),
              std::to_string(version));
    EXPECT_EQ(Text(conn.get(), "SELECT ObjectName FROM qnObject WHERE ObjectId = 41"), "Model");
    // Save: the update lock of a save, the new version, the lock released.
    CMessage::ClearEventLog();
    g_said.clear();
    const DWORD lock = repository->GetLockManager().Lock(41, kLockU, kIsolationC).lockId;
    if (row.saves) {
      ASSERT_GT(lock, 0u) << g_said << Logged();
      EXPECT_EQ(Call(conn.get(), "qn_Script_Start", {session}), 0) << g_said;
      EXPECT_EQ(Call(conn.get(), "qn_PU_IncrementVersion", {session, 41, 0}), 0) << g_said;
      EXPECT_EQ(Call(conn.get(), "qn_Script_Close", {session}), 0) << g_said;
      EXPECT_EQ(Text(owner_conn_.get(),
                     "SELECT CAST(Version AS VARCHAR) FROM qnObject WHERE ObjectId = 41"),
                std::to_string(version + 1));
      EXPECT_TRUE(repository->GetLockManager().Unlock(lock)) << g_said;
    } else {
      EXPECT_EQ(lock, 0u);
      EXPECT_NE(
          (Logged() + g_said).find("Refused: your profile does not allow changing this object"),
          std::string::npos)
          << Logged() << g_said;
      EXPECT_NE(Call(conn.get(), "qn_PU_IncrementVersion", {session, 41, 0}), 0);
      EXPECT_EQ(Text(owner_conn_.get(),
                     "SELECT CAST(Version AS VARCHAR) FROM qnObject WHERE ObjectId = 41"),
                std::to_string(version));
      // A shared lock (reading) is still the viewer's to take.
      const DWORD shared = repository->GetLockManager().Lock(41, kLockS, kIsolationC).lockId;
      EXPECT_GT(shared, 0u) << g_said << Logged();
      if (shared != 0) {
        EXPECT_TRUE(repository->GetLockManager().Unlock(shared));
      }
    }
    // The Security Manager: logins let into the database are brought in.
    const std::string newcomer = later_ + "x" + std::to_string(++fresh);
    ASSERT_TRUE(Run(su_.get(), "CREATE ROLE " + newcomer + " LOGIN PASSWORD 'x-pw'"));
    ASSERT_TRUE(Run(su_.get(), "GRANT CONNECT ON DATABASE " + db_.dataSource + " TO " + newcomer));
    EXPECT_EQ(Call(conn.get(), "qn_User_SynchronizeAll", {}), 0) << g_said;
    EXPECT_EQ(UserId(newcomer) > 0, row.manages) << newcomer;
    // A dead program's session with a lock in another's way: the manager
    // drops the lock, then ends the session.
    const auto [dead, deadLock] = DeadSession(42);
    ASSERT_GT(dead, 0) << g_said;
    ASSERT_GT(deadLock, 0) << g_said;
    CQNObject::m_CurrentServer = conn.get();
    CQNObject::SetCurrentRepository(repository);
    EXPECT_EQ(repository->GetLockManager().Unlock(static_cast<DWORD>(deadLock)), row.manages)
        << g_said;
    EXPECT_EQ(
        Text(owner_conn_.get(), "SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE LockGroup = " +
                                    std::to_string(deadLock)),
        row.manages ? "0" : "1");
    EXPECT_EQ(Call(conn.get(), "qn_Session_Close", {dead}), 0) << g_said;
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END FROM "
                   "qnSession WHERE SessionId = " +
                       std::to_string(dead)),
              row.manages ? "ended" : "live");
    // What is left the owner clears, so that the next row starts alike.
    Run(owner_conn_.get(), "DELETE FROM qnLock WHERE SessionId = " + std::to_string(dead));
    Run(owner_conn_.get(),
        "UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP WHERE SessionId = " +
            std::to_string(dead));
    Run(su_.get(), "DELETE FROM rep.qnUser WHERE ServerName = '" + newcomer + "'");
    Run(su_.get(), "DROP OWNED BY " + newcomer);
    Run(su_.get(), "DROP ROLE " + newcomer);
    // The Data Browser's read-only query.
    CQNObject::m_CurrentServer = conn.get();
    {
      HRTM table = 0;
      TVRRC rc;
      {
        pm::repocore::ReadOnlyQuery readOnly;
        rc =
            CQNObject::ServerExecuteQueryText("SELECT ObjectName FROM qnObject WHERE ObjectId = 41",
                                              "Ad hoc", &table, 10, nullptr, nullptr, nullptr, 0);
      }
      EXPECT_EQ(rc, 0) << g_said << Logged();
      EXPECT_EQ(table != 0 ? rtm_get_nrows(table) : 0u, 1u);
      if (table != 0) rtm_delete(table);
    }
    Disconnect(repository, conn.get());
    EXPECT_EQ(Text(owner_conn_.get(),
                   "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END FROM "
                   "qnSession WHERE SessionId = " +
                       sid),
              "ended");
    conn->Close();
  }
}

// A viewer holds, at session level, the advisory key of every procedure
// family (as any login may take one): a modeller still connects, opens and
// saves at once, and the family's own lock does not count as a row a member may read or
// lock.
TEST_F(SharedLoginsTest, AViewersHeldKeysStopNoConnectOrSave) {
  MakeMaster();
  AddArchivedModel();
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  for (const char* family :
       {"qnsession", "qnlock", "qnobject", "qnuser", "qnsecurity", "qnclientinfo", "qnmaster"})
    ASSERT_TRUE(Run(c_conn_.get(), std::string("SELECT pg_advisory_lock(hashtext('") + family +
                                       "')), pg_advisory_lock_shared(hashtext('" + family + "'))"))
        << g_said;
  for (const char* sql :
       {"SELECT * FROM qnFamilyLock", "SELECT * FROM qnFamilyLock FOR UPDATE",
        "LOCK TABLE qnFamilyLock IN ACCESS SHARE MODE", "DELETE FROM qnFamilyLock",
        "INSERT INTO qnFamilyLock (Family) VALUES ('qnsession')", "SELECT * FROM qnObjectIdsTaken",
        "SELECT qnObjectIdsMend()", "SELECT qnObjectIdsAllowed(1, 1)"}) {
    SCOPED_TRACE(sql);
    EXPECT_EQ(Try(c_conn_.get(), sql, std::string(sql).rfind("LOCK", 0) == 0), "refused");
  }
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  const auto start = std::chrono::steady_clock::now();
  TestRepository* repository = Connect(b_conn_.get());
  ASSERT_NE(repository, nullptr) << g_said << Logged();
  const LONG session = static_cast<LONG>(repository->GetSessionId());
  CQNObject::SetCurrentRepository(repository);
  LONG model = 41, version = 0;
  SHORT modified = 0;
  EXPECT_EQ(CQNObject::ServerCall(
                "qn_Object_GetVersion", nullptr, 3, 0x1, static_cast<void*>(&model), 4, 0x8001,
                static_cast<void*>(&version), 4, 0x8001, static_cast<void*>(&modified), 2),
            0)
      << g_said;
  const DWORD lock = repository->GetLockManager().Lock(41, kLockU, kIsolationC).lockId;
  EXPECT_GT(lock, 0u) << g_said << Logged();
  EXPECT_EQ(Call(b_conn_.get(), "qn_Script_Start", {session}), 0) << g_said;
  EXPECT_EQ(Call(b_conn_.get(), "qn_PU_IncrementVersion", {session, 41, 0}), 0) << g_said;
  EXPECT_EQ(Call(b_conn_.get(), "qn_Script_Close", {session}), 0) << g_said;
  EXPECT_TRUE(repository->GetLockManager().Unlock(lock)) << g_said;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(
      Text(owner_conn_.get(), "SELECT CAST(Version AS VARCHAR) FROM qnObject WHERE ObjectId = 41"),
      "2");
  Disconnect(repository, b_conn_.get());
  // The viewer's own connect, keys held, goes through too.
  EXPECT_GT(OpenSession(c_conn_.get()), 0) << g_said;
}

// A writer's save in a library that keeps versions copies what it changed
// into the version, numbered from the highest id in use: a deleted object
// with its contents copies many rows in one statement, and every copy is
// numbered past the ids in use whatever order the server reads them in.
TEST_F(SharedLoginsTest, AWritersVersionOfAnObjectWithItsContentsIsKept) {
  AddArchivedModel();
  const std::string cls = Text(
      owner_conn_.get(), "SELECT CAST(MIN(ClassId) AS VARCHAR) FROM qnClass WHERE IsLockable = 0");
  ASSERT_FALSE(cls.empty());
  std::string rows;
  // Stored last to first, as a model's rows come after edits.
  for (int id = 101; id >= 42; --id)
    rows += std::string(rows.empty() ? "" : ", ") + "(" + std::to_string(id) + ", " + cls +
            ", 'Part', 41, " + (id == 42 ? "41" : "42") + ", 1, NULL, 1)";
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                  "Version, MasterId, StartVersion) VALUES " +
                      rows))
      << g_said;
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  LONG session = OpenSession(b_conn_.get());
  ASSERT_GT(session, 0) << g_said;
  ASSERT_EQ(Call(b_conn_.get(), "qn_Script_Start", {session}), 0) << g_said;
  ASSERT_EQ(Call(b_conn_.get(), "qn_PU_IncrementVersion", {session, 41, 0}), 0) << g_said;
  LONG unit = 41, object = 42, contents = 1;
  SHORT kept = 0;
  g_said.clear();
  EXPECT_EQ(CQNObject::ServerCall(
                "qn_PU_KeepObject", nullptr, 5, 0x1, static_cast<void*>(&session), 4, 0x1,
                static_cast<void*>(&unit), 4, 0x1, static_cast<void*>(&object), 4, 0x1,
                static_cast<void*>(&contents), 4, 0x8001, static_cast<void*>(&kept), 2),
            0)
      << g_said;
  EXPECT_EQ(kept, 1);
  ASSERT_EQ(Call(b_conn_.get(), "qn_Script_Close", {session}), 0) << g_said;
  b_conn_->Commit();
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnObject WHERE ObjectName = 'Part' "
                 "AND ObjectId > 101"),
            "60");
}

// A member's direct calls write no junk: a connection opens a bounded
// number of sessions, a lock is one the program takes (type, isolation, a
// real id), and a log entry carries what the server knows (no object on a
// session's entry; an object's class, container and name as stored; the
// caller's open session when the procedure names none).
TEST_F(SharedLoginsTest, AMembersCallsWriteNoJunkSessionsLocksOrLogWords) {
  AddArchivedModel();
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  int opened = 0;
  for (int i = 0; i < 20; ++i)
    if (Try(c_conn_.get(), "SELECT qnSessionOpen('flood')", false) == "ran") ++opened;
  EXPECT_EQ(opened, 8);
  EXPECT_NE(g_said.find("Refused: this connection has too many sessions open"), std::string::npos)
      << g_said;
  // A session without a name is refused; the owner's own session entry
  // names its writer as a member's does.
  EXPECT_EQ(Try(c_conn_.get(), "SELECT qnSessionOpen(NULL)", false), "refused");
  const std::string ownerSession =
      Text(owner_conn_.get(), "SELECT CAST(qnSessionOpen('Quillon') AS VARCHAR)");
  ASSERT_FALSE(ownerSession.empty()) << g_said;
  EXPECT_EQ(
      Text(owner_conn_.get(),
           "SELECT COALESCE(Login, '-') || ' ' || CASE WHEN UserId IS NULL THEN 'no user' ELSE "
           "'user' END FROM qnTraceAll WHERE EventId = 1 AND SessionId = " +
               ownerSession),
      owner_ + " user");
  const std::string own = Text(c_conn_.get(),
                               "SELECT CAST(MIN(SessionId) AS VARCHAR) FROM qnSession WHERE "
                               "SessionEnd IS NULL AND Token = qnBackendToken()");
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(
      Try(c_conn_.get(), "SELECT qnTraceWrite(" + own + ", 2, 37, 8, 6, repeat('y', 5000))", false),
      "ran")
      << g_said;
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT COALESCE(CAST(ObjectId AS VARCHAR), '-') || COALESCE(CAST(ClassId AS "
                 "VARCHAR), '-') || COALESCE(CAST(ContainerId AS VARCHAR), '-') || "
                 "COALESCE(ObjectName, '-') FROM qnTrace WHERE EventId = 2 AND SessionId = " +
                     own),
            "----");
  for (const char* lock : {"-1, 'S', 'C'", "41, 'S', NULL", "41, 'S', 'Z'", "41, 'Z', 'C'"}) {
    SCOPED_TRACE(lock);
    EXPECT_EQ(Try(c_conn_.get(), "SELECT qnLockTake(" + own + ", " + lock + ")", false), "refused");
  }
  EXPECT_EQ(Text(c_conn_.get(), "SELECT status FROM qnLockTake(" + own + ", 41, 'S', 'C')"), "1");
  // A writer's object entry without a session (as a library's creation
  // writes it): the server's session and the stored object's words.
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  const std::string bSession = std::to_string(OpenSession(b_conn_.get()));
  ASSERT_NE(bSession, "0") << g_said;
  EXPECT_EQ(Text(b_conn_.get(), "SELECT qnTraceWrite(NULL, 4, 41, 99, 99, 'forged')"), "41");
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CAST(SessionId AS VARCHAR) || ' ' || CAST(ClassId AS VARCHAR) || ' ' || "
                 "CAST(ContainerId AS VARCHAR) || ' ' || ObjectName FROM qnTrace WHERE EventId = 4 "
                 "AND ObjectId = 41"),
            bSession + " 6 40 Model");
}

// An administrator demoted while its session is open (the Security
// Manager's "<<" drops its profile) manages no more: its calls end no other
// session and drop no other's lock; given the profile back, they do.
TEST_F(SharedLoginsTest, ADemotedAdministratorsOpenSessionEndsNoOtherSessionOrLock) {
  MakeAdministrator(admin_);
  auto adm = Login(admin_, kPassword, "rep");
  ASSERT_NE(adm, nullptr);
  const LONG admSession = OpenSession(adm.get());
  ASSERT_GT(admSession, 0) << g_said;
  EXPECT_EQ(Text(adm.get(), "SELECT CASE WHEN qnManages(session_user) THEN 't' ELSE 'f' END"), "t");
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  const std::string bSession = std::to_string(OpenSession(b_conn_.get()));
  ASSERT_NE(bSession, "0") << g_said;
  const std::string bLock =
      Text(b_conn_.get(), "SELECT lockid FROM qnLockTake(" + bSession + ", 42, 'X', 'C')");
  ASSERT_NE(bLock, "") << g_said;
  ASSERT_NE(bLock, "0");
  ASSERT_TRUE(Run(owner_conn_.get(), "DELETE FROM qnProfileAssignment WHERE UserId = " +
                                         std::to_string(UserId(admin_))))
      << g_said;
  EXPECT_EQ(Text(adm.get(), "SELECT CASE WHEN qnManages(session_user) THEN 't' ELSE 'f' END"), "f");
  EXPECT_EQ(Text(adm.get(), "SELECT qnUnlock(" + bLock + ")"), "0");
  EXPECT_EQ(Text(adm.get(), "SELECT qnSessionEnd(" + bSession + ", 1)"), "0");
  EXPECT_EQ(Text(adm.get(), "SELECT qnSessionsEndForApp(0, 'Quillon')"), "0");
  CQNObject::m_CurrentServer = adm.get();
  Call(adm.get(), "qn_Session_Close", {static_cast<LONG>(std::atol(bSession.c_str()))});
  Call(adm.get(), "qn_Object_Unlock", {static_cast<LONG>(std::atol(bLock.c_str())), 0});
  const std::string state =
      "SELECT (SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' "
      "END FROM qnSession WHERE SessionId = " +
      bSession +
      ") || ' ' || (SELECT CAST(COUNT(*) AS VARCHAR) FROM qnLock "
      "WHERE LockGroup = " +
      bLock + ")";
  EXPECT_EQ(Text(owner_conn_.get(), state), "live 1");
  // The profile given back, the same open session manages again.
  ASSERT_EQ(Call(owner_conn_.get(), "qn_User_AssignProfile", {UserId(admin_), 0, administrators_}),
            0);
  EXPECT_EQ(Text(adm.get(), "SELECT qnUnlock(" + bLock + ")"), "1");
  EXPECT_EQ(Text(adm.get(), "SELECT qnSessionEnd(" + bSession + ", 1)"), "1");
  EXPECT_EQ(Text(owner_conn_.get(), state), "ended 0");
  adm->Close();
}

// A writer's calls that take every object number they can leave another
// user's save its numbers; at the range's end a save says so in the
// program's words (never the server's overflow), and the owner's mend
// brings the numbering back to the ids in use.
TEST_F(SharedLoginsTest, AWritersExhaustingCallsLeaveAnotherUsersSaveItsNumbers) {
  MakeMaster();
  AddArchivedModel();
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  ASSERT_TRUE(Run(b_conn_.get(),
                  "DO $$ DECLARE c INTEGER := 1000000; BEGIN WHILE c > 0 LOOP "
                  "BEGIN PERFORM qnObjectIds(c); EXCEPTION WHEN OTHERS THEN "
                  "c := c / 2; END; END LOOP; END $$"))
      << g_said;
  EXPECT_LE(
      std::atoll(Text(owner_conn_.get(), "SELECT CAST(qnObjectIdsNext() AS VARCHAR)").c_str()),
      5000100);
  EXPECT_EQ(Try(b_conn_.get(), "SELECT qnObjectIds(1)", false), "refused");
  EXPECT_NE(g_said.find("Refused: this login took more object numbers"), std::string::npos)
      << g_said;
  auto a = Login(a_, kPassword, "rep");
  ASSERT_NE(a, nullptr);
  auto save = [&](TestRepository* repository) {
    const LONG session = static_cast<LONG>(repository->GetSessionId());
    CQNObject::m_CurrentServer = a.get();
    CQNObject::SetCurrentRepository(repository);
    g_said.clear();
    CMessage::ClearEventLog();
    LONG wanted = 10, first = 0;
    const TVRRC ids =
        CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1, static_cast<void*>(&wanted), 4,
                              0x8001, static_cast<void*>(&first), 4);
    const bool started = Call(a.get(), "qn_Script_Start", {session}) == 0;
    const bool saved = Call(a.get(), "qn_PU_IncrementVersion", {session, 41, 0}) == 0;
    const std::string said = g_said + Logged();
    if (started) Call(a.get(), "qn_Script_Close", {session});
    a->Rollback();
    g_said = said;
    return ids == 0 && first > 0 && saved;
  };
  TestRepository* repository = Connect(a.get());
  ASSERT_NE(repository, nullptr) << g_said << Logged();
  EXPECT_TRUE(save(repository)) << g_said;
  // The range's end, as a numbering run there leaves it.
  ASSERT_TRUE(Run(owner_conn_.get(), "SELECT setval('qnobjectidnumber', 2147483647 - 50000)"));
  EXPECT_FALSE(save(repository));
  EXPECT_NE(g_said.find("The repository has no object numbers left"), std::string::npos) << g_said;
  EXPECT_EQ(g_said.find("out of range"), std::string::npos) << g_said;
  // The owner mends it when nobody else is connected.
  EXPECT_FALSE(Run(owner_conn_.get(), "SELECT qnObjectIdsMend()"));
  EXPECT_NE(g_said.find("other users are connected"), std::string::npos) << g_said;
  Disconnect(repository, a.get());
  ASSERT_TRUE(Run(owner_conn_.get(), "SELECT qnObjectIdsMend()")) << g_said;
  EXPECT_EQ(Text(owner_conn_.get(), "SELECT CAST(qnObjectIdsNext() AS VARCHAR)"),
            Text(owner_conn_.get(), "SELECT CAST(MAX(ObjectId) + 1 AS VARCHAR) FROM qnObject"));
  repository = Connect(a.get());
  ASSERT_NE(repository, nullptr) << g_said << Logged();
  EXPECT_TRUE(save(repository)) << g_said;
  Disconnect(repository, a.get());
  a->Close();
}

// Two libraries and a model in each, with what the program stores of
// them; library B's id is the user id of a Modeler brought in later (the
// numbers of users and objects overlap). B is made a Modeler of library B
// only, as the Security Manager assigns a profile on a library.
class LibraryRightsTest : public SharedLoginsTest {
 protected:
  void SetUp() override {
    SharedLoginsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(Run(su_.get(), "GRANT CONNECT ON DATABASE " + db_.dataSource + " TO " + later_));
    ASSERT_GT(AddUser(owner_conn_.get(), later_), 0) << g_said;
    ASSERT_EQ(Call(owner_conn_.get(), "qn_User_AssignProfile", {UserId(later_), 0, modelers_}), 0);
    libB_ = UserId(later_);
    ASSERT_GT(libB_, 0);
    ASSERT_LT(libB_, 40) << "the users' numbers lie below the objects'";
    ASSERT_EQ(Text(owner_conn_.get(),
                   "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnObject WHERE "
                   "ObjectId = " +
                       std::to_string(libB_)),
              "0")
        << "no object has the user's number yet";
    const std::string lb = std::to_string(libB_);
    for (
        const std::string& sql : std::vector<std::string>{
            "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version, "
            "MasterId, StartVersion) VALUES (40, 2, 'LibA', 0, 0, 1, 40, 1), (41, 6, 'ModelA', 40, "
            "40, 1, 41, 1), (" +
                lb + ", 2, 'LibB', 0, 0, 1, " + lb + ", 1), (51, 6, 'ModelB', " + lb + ", " + lb +
                ", 1, 51, 1)",
            "INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (40, 'LibA', 0), (" +
                lb + ", 'LibB', 0)",
            "INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, "
            "ValueSequenceCount, "
            "StringValue) VALUES (41, 2, 1, 1, 'about A'), (51, 2, 1, 1, 'about B')",
            "INSERT INTO qnLink (ParentId, ParentRelId, LinkKind, Version) VALUES (41, 1, 1, 1), "
            "(51, 1, 1, 1)",
            "DELETE FROM qnProfileAssignment WHERE UserId = " + std::to_string(UserId(b_))})
      ASSERT_TRUE(Run(owner_conn_.get(), sql)) << sql << g_said;
    ASSERT_EQ(Call(owner_conn_.get(), "qn_User_AssignProfile", {UserId(b_), libB_, modelers_}), 0)
        << g_said;
    MakeMaster();
  }
  // The program's save of a stored model on the login's connection: its
  // connect, the version read, the update lock, the new version, the lock
  // released, the close. Empty when it went through, else what was said.
  std::string SaveThroughTheProgram(CQNServerProc* proc, LONG model) {
    TestRepository* repository = Connect(proc);
    if (repository == nullptr) return "no connect: " + g_said + Logged();
    const LONG session = static_cast<LONG>(repository->GetSessionId());
    CQNObject::SetCurrentRepository(repository);
    std::string fault;
    LONG read = 0;
    SHORT modified = 0;
    if (CQNObject::ServerCall("qn_Object_GetVersion", nullptr, 3, 0x1, static_cast<void*>(&model),
                              4, 0x8001, static_cast<void*>(&read), 4, 0x8001,
                              static_cast<void*>(&modified), 2) != 0 ||
        read == 0)
      fault = "no open: " + g_said;
    if (fault.empty() &&
        Text(proc, "SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(model))
            .empty())
      fault = "no read";
    const DWORD lock = fault.empty() ? repository->GetLockManager()
                                           .Lock(static_cast<DWORD>(model), kLockU, kIsolationC)
                                           .lockId
                                     : 0;
    if (fault.empty() && lock == 0) fault = "no lock: " + g_said + Logged();
    if (fault.empty() && (Call(proc, "qn_Script_Start", {session}) != 0 ||
                          Call(proc, "qn_PU_IncrementVersion", {session, model, 0}) != 0 ||
                          Call(proc, "qn_Script_Close", {session}) != 0))
      fault = "no save: " + g_said + Logged();
    if (lock != 0) repository->GetLockManager().Unlock(lock);
    Disconnect(repository, proc);
    proc->Commit();
    return fault;
  }
  LONG libB_ = 0;
};

// A Modeler's exclusive locks taken with a plain client: on another user's
// record, on a user's id that is also a library it may change, and on a
// library it may not change. Only the lock on its own library is granted,
// and it keeps no user from connecting, opening, reading and saving; an
// administrator still locks a user's record as the Security Manager does.
TEST_F(LibraryRightsTest, AModellersExclusiveLocksKeepEveryUserWorking) {
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  const std::string sB = std::to_string(OpenSession(b_conn_.get()));
  ASSERT_NE(sB, "0") << g_said;
  struct Case {
    LONG target;
    const char* kind;
    std::string expected;
    const char* what;
  };
  const std::vector<Case> cases = {
      {UserId(c_), "X", "refused", "another user's record (no object of that number)"},
      {UserId(c_), "U", "refused", "another user's record, update lock"},
      {viewers_, "X", "refused", "a profile's record"},
      {0, "X", "refused", "the repository"},
      {40, "X", "refused", "a library B may not change"},
      {41, "U", "refused", "a model in it"},
      {libB_, "X", "ran", "a user's id that is also B's own library"},
      {51, "X", "ran", "a model of B's library"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Try(b_conn_.get(),
                  "SELECT * FROM qnLockTake(" + sB + ", " + std::to_string(c.target) + ", '" +
                      c.kind + "', 'C')",
                  false),
              c.expected);
    if (c.expected == "refused" && c.target != 40 && c.target != 41) {
      EXPECT_NE(g_said.find("Refused: only an administrator locks a user's or a profile's record"),
                std::string::npos)
          << g_said;
    }
  }
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT string_agg(CAST(ObjectId AS VARCHAR) || LockType || Meaning, ',' ORDER BY "
                 "ObjectId) FROM qnLock WHERE SessionId = " +
                     sB),
            std::to_string(libB_) + "XO,51XO")
      << "each granted lock covers the object of its number only";
  // The Modeler whose user id B's library has, and C, work on as before:
  // a connect takes the share lock on the user's record.
  auto a = Login(later_, kPassword, "rep");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(SaveThroughTheProgram(a.get(), 41), "");
  EXPECT_EQ(
      Text(owner_conn_.get(), "SELECT CAST(Version AS VARCHAR) FROM qnObject WHERE ObjectId = 41"),
      "2");
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  TestRepository* viewer = Connect(c_conn_.get());
  EXPECT_NE(viewer, nullptr) << g_said << Logged();
  Disconnect(viewer, c_conn_.get());
  // The same through the program's lock procedure: refused with the reason.
  CQNObject::m_CurrentServer = b_conn_.get();
  LONG session = std::atol(sB.c_str()), id = UserId(c_);
  SHORT status = 0;
  LONG lockid = 0, locked = 0;
  char type[] = "X", level[] = "C";
  g_said.clear();
  EXPECT_NE(CQNObject::ServerCall(
                "qn_Object_Lock", nullptr, 7, 0x1, static_cast<void*>(&session), 4, 0x1,
                static_cast<void*>(&id), 4, 0x2, static_cast<void*>(type), 1, 0x2,
                static_cast<void*>(level), 1, 0x8001, static_cast<void*>(&status), 2, 0x8001,
                static_cast<void*>(&lockid), 4, 0x8001, static_cast<void*>(&locked), 4),
            0);
  b_conn_->Rollback();
  EXPECT_NE(g_said.find("Refused: only an administrator locks"), std::string::npos) << g_said;
  // An administrator's update lock on a user's record (the Security
  // Manager's write of the user's rights) is granted. On the number that is
  // also B's library it covers the library too (an administrator may
  // change both), so it waits for B's exclusive lock there.
  MakeAdministrator(admin_);
  auto adm = Login(admin_, kPassword, "rep");
  ASSERT_NE(adm, nullptr);
  const std::string sAdm = std::to_string(OpenSession(adm.get()));
  auto adminLock = [&](LONG user) {
    const std::string lock =
        Text(adm.get(), "SELECT CAST(lockid AS VARCHAR) FROM qnLockTake(" + sAdm + ", " +
                            std::to_string(user) + ", 'U', 'C')");
    adm->Commit();
    return lock == "0" ? std::string("0 -")
                       : "1 " + Text(owner_conn_.get(),
                                     "SELECT Meaning FROM qnLock WHERE LockGroup = " + lock);
  };
  EXPECT_EQ(adminLock(UserId(c_)), "1 S") << g_said;
  EXPECT_EQ(adminLock(libB_), "0 -") << g_said;
  EXPECT_EQ(SaveThroughTheProgram(a.get(), 41), "") << "its own record is not locked exclusively";
  adm->Close();
  a->Close();
}

// Direct writes of a Modeler of library B, with a plain client, on the rows
// of library A's model are refused or change nothing; on its own library's
// they go through, and the program's save there passes. A Modeler of the
// whole repository changes both.
TEST_F(LibraryRightsTest, AModellerChangesOnlyTheRowsOfItsOwnLibraries) {
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  const std::string lb = std::to_string(libB_);
  const std::string next =
      Text(owner_conn_.get(), "SELECT CAST(MAX(ObjectId) + 1 AS VARCHAR) FROM qnObject");
  // An object of its own model (no model of a library itself).
  const std::string inside = std::to_string(std::stol(next) + 1);
  const std::string version = std::to_string(std::stol(next) + 2);
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                  "Version, MasterId, StartVersion) VALUES (" +
                      inside + ", 6, 'inside', 51, 51, 1, " + inside + ", 1)"))
      << g_said;
  struct Case {
    std::string sql;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"UPDATE qnObject SET ObjectName = 'changed' WHERE ObjectId = 41", "0 rows"},
      {"UPDATE qnObject SET ObjectName = 'changed' WHERE ObjectId = 40", "0 rows"},
      {"DELETE FROM qnObject WHERE ObjectId = 41", "0 rows"},
      {"UPDATE qnObjectProperty SET StringValue = 'changed' WHERE ObjectId = 41", "refused"},
      {"DELETE FROM qnObjectProperty WHERE ObjectId = 41", "refused"},
      {"UPDATE qnLibrary SET ObjectName = 'changed' WHERE ObjectId = 40", "0 rows"},
      {"DELETE FROM qnLink WHERE ParentId = 41", "0 rows"},
      {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
       "VALUES (" +
           next + ", 6, 'planted', 40, 40, 1)",
       "refused"},
      {"INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, "
       "StringValue) VALUES (41, 3, 1, 1, 'planted')",
       "refused"},
      {"INSERT INTO qnLink (ParentId, ParentRelId, LinkKind, Version) VALUES (41, 2, 1, 1)",
       "refused"},
      // Its own model moved into the other library.
      {"UPDATE qnObject SET ContainerId = 40 WHERE ObjectId = 51", "refused"},
      {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
       "VALUES (" +
           next + ", 2, 'top library', 0, 0, 1)",
       "refused"},
      // The library it was given stays where and what it is: not moved into
      // its own model or the other library, not re-classed, not deleted;
      // nor is its model made a library, a user or a profile.
      {"UPDATE qnObject SET ContainerId = 51 WHERE ObjectId = " + lb, "refused"},
      {"UPDATE qnObject SET ContainerId = 41 WHERE ObjectId = " + lb, "refused"},
      {"UPDATE qnObject SET ClassId = 3 WHERE ObjectId = " + lb, "refused"},
      {"DELETE FROM qnObject WHERE ObjectId = " + lb, "0 rows"},
      {"DELETE FROM qnLibrary WHERE ObjectId = " + lb, "0 rows"},
      // Its library's record keeps the library it stands for, and no record
      // is made for an object that is no model of a library.
      {"UPDATE qnLibrary SET ObjectId = 51 WHERE ObjectId = " + lb, "refused"},
      {"INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (" + inside + ", 'fake', 0)",
       "refused"},
      // A kept version of its own model (an object of the model's class
      // under it, the model its master) gets its library record, as a save
      // in a library that keeps versions makes it.
      {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version, "
       "MasterId, StartVersion) VALUES (" +
           version + ", 6, 'Version 1', 51, 51, 1, 51, 1)",
       "1 rows"},
      {"INSERT INTO qnLibrary (ObjectId, ObjectName, IsArchive) VALUES (" + version +
           ", 'Version 1', 1)",
       "1 rows"},
      {"UPDATE qnObject SET ClassId = 3 WHERE ObjectId = 51", "refused"},
      {"UPDATE qnObject SET ClassId = 2 WHERE ObjectId = 51", "refused"},
      // Its own library's rows.
      {"UPDATE qnObject SET ObjectName = 'LibB' WHERE ObjectId = " + lb, "1 rows"},
      {"UPDATE qnObject SET ObjectName = 'ModelB2' WHERE ObjectId = 51", "1 rows"},
      {"UPDATE qnObjectProperty SET StringValue = 'about B2' WHERE ObjectId = 51", "1 rows"},
      {"UPDATE qnLibrary SET ObjectName = 'LibB' WHERE ObjectId = " + lb, "1 rows"},
      {"INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, "
       "StringValue) VALUES (51, 3, 1, 1, 'more')",
       "1 rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Try(b_conn_.get(), c.sql, true), c.expected);
  }
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT o.ObjectName || '|' || CAST(o.ContainerId AS VARCHAR) || '|' || "
                 "(SELECT string_agg(p.StringValue, ',') FROM qnObjectProperty p WHERE p.ObjectId "
                 "= 41) || '|' || (SELECT ObjectName FROM qnLibrary WHERE ObjectId = 40) || '|' || "
                 "(SELECT CAST(COUNT(*) AS VARCHAR) FROM qnLink WHERE ParentId = 41) FROM qnObject "
                 "o WHERE o.ObjectId = 41"),
            "ModelA|40|about A|LibA|1")
      << "library A's rows are as they were";
  // The program's save: of its own library's model it passes, of the other's
  // it is refused with the reason.
  EXPECT_EQ(SaveThroughTheProgram(b_conn_.get(), 51), "");
  EXPECT_NE(SaveThroughTheProgram(b_conn_.get(), 41), "");
  EXPECT_NE(g_said.find("Refused: your profile does not allow changing this object"),
            std::string::npos)
      << g_said;
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT string_agg(CAST(Version AS VARCHAR), ',' ORDER BY ObjectId) FROM qnObject "
                 "WHERE ObjectId IN (41, 51)"),
            "1,2");
  // A holds Modeler on the repository: both models are its to change.
  auto a = Login(a_, kPassword, "rep");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(
      Try(a.get(), "UPDATE qnObject SET ObjectName = ObjectName WHERE ObjectId IN (41, 51)", true),
      "2 rows");
  EXPECT_EQ(SaveThroughTheProgram(a.get(), 41), "");
  a->Close();
}

// The libraries and models a writer may change are found reading the
// objects table at most once, not once per level of the walk down from the
// ones its profiles name: every statement a writer's save runs reads them,
// and a scan per level made each save slower the more the repository held.
TEST_F(LibraryRightsTest, AWritersScopesReadTheObjectsOnceWhateverTheirDepth) {
  const std::string next =
      Text(owner_conn_.get(), "SELECT CAST(MAX(ObjectId) + 1 AS VARCHAR) FROM qnObject");
  ASSERT_TRUE(Run(owner_conn_.get(),
                  "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                  "Version) SELECT n, (SELECT MIN(ClassId) FROM qnClass WHERE IsContainer = 0 AND "
                  "IsPersistenceUnit = 0), 'filler', 51, 51, 1 FROM generate_series(" +
                      next + ", " + next + " + 19999) n"))
      << g_said;
  ASSERT_TRUE(Run(owner_conn_.get(), "ANALYZE qnObject")) << g_said;
  const long objects =
      std::stol(Text(owner_conn_.get(), "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnObject"));
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(b_conn_, nullptr);
  // The rows the scopes' statement read by scans, from the counts of this
  // very statement.
  const std::string read = Text(
      b_conn_.get(),
      "SELECT CAST(a.n - x.n AS VARCHAR) || ' ' || CAST(w.scopes AS VARCHAR) FROM (SELECT "
      "COALESCE(SUM(seq_tup_read), 0) AS n FROM pg_stat_xact_user_tables WHERE relname = "
      "'qnobject') x, LATERAL (SELECT cardinality(qnWritableScopes()) + 0 * x.n AS scopes) w, "
      "LATERAL (SELECT COALESCE(SUM(seq_tup_read), 0) AS n FROM pg_stat_xact_user_tables WHERE "
      "relname = 'qnobject' AND w.scopes >= 0) a");
  const auto space = read.find(' ');
  ASSERT_NE(space, std::string::npos) << read << g_said;
  EXPECT_EQ(read.substr(space + 1), "2") << "library B and its model";
  EXPECT_LE(std::stol(read.substr(0, space)), objects) << read;
}

// A Viewer's own session writes at most one entry of each of its events,
// however often it asks, and opens no more than a day's sessions; another
// user's connect takes no longer after the flood than before it.
TEST_F(SharedLoginsTest, AViewersLogAndSessionWritesStopAtTheirBound) {
  MakeMaster();
  auto a = Login(a_, kPassword, "rep");
  ASSERT_NE(a, nullptr);
  auto connectTime = [&]() {
    const auto start = std::chrono::steady_clock::now();
    TestRepository* repository = Connect(a.get());
    EXPECT_NE(repository, nullptr) << g_said << Logged();
    Disconnect(repository, a.get());
    a->Commit();
    return std::chrono::steady_clock::now() - start;
  };
  connectTime();
  const auto before = connectTime();
  c_conn_ = Login(c_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  const std::string sC = std::to_string(OpenSession(c_conn_.get()));
  ASSERT_NE(sC, "0") << g_said;
  const std::string entries =
      "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnTraceAll WHERE Login = '" + c_ + "'";
  ASSERT_EQ(Text(owner_conn_.get(), entries), "1");
  // 100,000 log writes of the Viewer's own open session.
  ASSERT_TRUE(Run(c_conn_.get(), "CREATE TEMP TABLE pmkept AS SELECT 0 AS n"));
  ASSERT_TRUE(Run(c_conn_.get(),
                  "DO $$ DECLARE kept INTEGER := 0; BEGIN FOR i IN 1..100000 LOOP BEGIN "
                  "PERFORM qnTraceWrite(" +
                      sC +
                      ", 2 + i % 2, NULL, NULL, NULL, NULL); kept := kept + 1; EXCEPTION WHEN "
                      "insufficient_privilege THEN NULL; END; END LOOP; UPDATE pg_temp.pmkept SET "
                      "n = kept; END $$"))
      << g_said;
  EXPECT_EQ(Text(c_conn_.get(), "SELECT CAST(n AS VARCHAR) FROM pg_temp.pmkept"), "2");
  EXPECT_EQ(Text(owner_conn_.get(), entries), "3") << "its open, one close of each kind";
  EXPECT_EQ(Try(c_conn_.get(), "SELECT qnTraceWrite(" + sC + ", 3, NULL, NULL, NULL, NULL)", false),
            "refused");
  EXPECT_NE(g_said.find("Refused: a session's entry the session wrote already"), std::string::npos)
      << g_said;
  // Sessions opened and ended one after another.
  ASSERT_TRUE(Run(c_conn_.get(),
                  "DO $$ DECLARE kept INTEGER := 0; s INTEGER; BEGIN FOR i IN 1..3000 LOOP BEGIN "
                  "s := qnSessionOpen('Quillon'); PERFORM qnSessionEnd(s, 0); kept := kept + 1; "
                  "EXCEPTION WHEN insufficient_privilege THEN NULL; END; END LOOP; UPDATE "
                  "pg_temp.pmkept SET n = kept; END $$"))
      << g_said;
  EXPECT_EQ(Text(c_conn_.get(), "SELECT CAST(n AS VARCHAR) FROM pg_temp.pmkept"), "1999")
      << "2,000 sessions a day, the first opened before";
  EXPECT_EQ(OpenSession(c_conn_.get()), 0);
  EXPECT_NE(g_said.find("Refused: this login opened more sessions today than a day's work opens"),
            std::string::npos)
      << g_said;
  // Another user connects as fast as before.
  const auto after = connectTime();
  EXPECT_LT(after, before * 3 + std::chrono::milliseconds(300))
      << std::chrono::duration_cast<std::chrono::milliseconds>(before).count() << " ms before, "
      << std::chrono::duration_cast<std::chrono::milliseconds>(after).count() << " ms after";
  // The next day the Viewer connects again.
  ASSERT_TRUE(
      Run(owner_conn_.get(), "UPDATE qnBookkeepingTaken SET Since = Since - INTERVAL '2 days'"));
  EXPECT_GT(OpenSession(c_conn_.get()), 0) << g_said;
  a->Close();
}

// A repository made with the scripts and grants of before: its viewer could
// lock a shared table and write its own numbers. The repository manager's
// Update brings the new rights, numbering and policies; the numbers go on
// past those in use.
class PreviousRepositoryTest : public SharedLoginsTest {
 protected:
  PreviousRepositoryTest() { previous_ = true; }
};

TEST_F(PreviousRepositoryTest, UpdateBringsTheServersNumberingAndRights) {
  c_conn_ = Login(c_, kPassword, "rep");
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  ASSERT_NE(b_conn_, nullptr);
  const LONG sessionC = OpenSession(c_conn_.get());
  ASSERT_GT(sessionC, 0) << g_said;
  const std::string cId = std::to_string(UserId(c_));
  const std::string lockSessions = "LOCK TABLE qnSession IN ACCESS EXCLUSIVE MODE";
  const std::string ownSession =
      "INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) VALUES (500, " +
      cId + ", '" + c_ + "', 'Quillon', CURRENT_TIMESTAMP)";
  // Before: the faults.
  EXPECT_EQ(Try(c_conn_.get(), lockSessions, true), "0 rows") << "the lock was allowed";
  EXPECT_EQ(Try(c_conn_.get(), ownSession, true), "1 rows");
  EXPECT_EQ(Try(c_conn_.get(),
                "INSERT INTO qnTrace (Sequence, TraceTime, EventId, UserId, Login) VALUES (1000, "
                "CURRENT_TIMESTAMP, 1, " +
                    cId + ", '" + c_ + "')",
                true),
            "1 rows");
  // A removed user's assignments stayed.
  ASSERT_TRUE(Run(owner_conn_.get(), "DELETE FROM qnUser WHERE ServerName = '" + a_ + "'"));
  EXPECT_NE(Text(owner_conn_.get(),
                 "SELECT CAST(COUNT(*) AS VARCHAR) FROM qnProfileAssignment "
                 "WHERE UserId NOT IN (SELECT UserId FROM qnUser)"),
            "0");
  const std::string highestUser =
      Text(owner_conn_.get(), "SELECT CAST(MAX(UserId) AS VARCHAR) FROM qnProfileAssignment");

  UseScripts(false);
  Update();

  EXPECT_EQ(Try(c_conn_.get(), lockSessions, true), "refused");
  EXPECT_EQ(Try(c_conn_.get(),
                "INSERT INTO qnSession (SessionId, UserId, Login, Application, SessionStart) "
                "VALUES (501, " +
                    cId + ", '" + c_ + "', 'Quillon', CURRENT_TIMESTAMP)",
                true),
            "refused");
  EXPECT_EQ(Try(c_conn_.get(), "UPDATE qnSession SET SessionEnd = CURRENT_TIMESTAMP", true),
            "refused");
  // Numbers go on past the ones in use: sessions, the log, users.
  const LONG sessionB = OpenSession(b_conn_.get());
  EXPECT_GT(sessionB, 500) << g_said;
  EXPECT_EQ(Text(owner_conn_.get(), "SELECT CAST(MAX(Sequence) AS VARCHAR) FROM qnTrace"), "1001");
  EXPECT_EQ(Text(owner_conn_.get(), "SELECT Login FROM qnTrace WHERE Sequence = 1001"), b_);
  ASSERT_TRUE(Run(su_.get(), "GRANT CONNECT ON DATABASE " + db_.dataSource + " TO " + later_));
  EXPECT_GT(AddUser(owner_conn_.get(), later_), std::atol(highestUser.c_str())) << g_said;
  // The object numbers come from the sequence, past every id in use; a
  // Viewer's family turns lock nothing, and its held log entry stops no
  // other connect.
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CASE WHEN qnObjectIdsNext() > COALESCE(MAX(ObjectId), 0) THEN 'past' "
                 "ELSE 'behind' END FROM qnObject"),
            "past");
  EXPECT_EQ(Text(c_conn_.get(), "SELECT CAST(SUM(qnLockFamily(Name)) AS VARCHAR) FROM qnProcedure"),
            "0");
  c_conn_->StartTransaction();
  ASSERT_EQ(c_conn_->ExecuteCommand("SELECT qnSessionOpen('Quillon')", 0, 0), kTvrOk) << g_said;
  c_conn_->FlushResults();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_GT(OpenSession(b_conn_.get()), sessionB) << g_said;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  c_conn_->Rollback();
  // The sweep and the closing procedures still end C's session.
  EXPECT_EQ(Call(c_conn_.get(), "qn_Repository_Close", {sessionC}), 0) << g_said;
  EXPECT_EQ(Text(owner_conn_.get(),
                 "SELECT CASE WHEN SessionEnd IS NULL THEN 'live' ELSE 'ended' END FROM qnSession "
                 "WHERE SessionId = " +
                     std::to_string(sessionC)),
            "ended");
}

// A repository made with the scripts of before the owner's functions (its
// members inserted their own sessions, locks, versions read and log rows):
// a Viewer could not connect, and a writer's number for the log stopped
// every connect. The repository manager's Update brings the rights whole,
// the Viewer connects, and the log goes on from its real last entry.
class MemberInsertRepositoryTest : public SharedLoginsTest {
 protected:
  MemberInsertRepositoryTest() {
    previous_ = true;
    previousFolder_ = "member_insert_scripts";
  }
};

TEST_F(MemberInsertRepositoryTest, UpdateBringsTheOwnersFunctionsAndEveryProfileConnects) {
  MakeMaster();
  c_conn_ = Login(c_, kPassword, "rep");
  b_conn_ = Login(b_, kPassword, "rep");
  ASSERT_NE(c_conn_, nullptr);
  ASSERT_NE(b_conn_, nullptr);
  // Before: the members write the bookkeeping themselves, a writer sets
  // the log's number, and the viewer does not connect.
  EXPECT_EQ(
      Try(b_conn_.get(), "UPDATE qnNextId SET NextId = 2147483647 WHERE Kind = 'trace'", true),
      "1 rows");
  EXPECT_EQ(Connect(c_conn_.get()), nullptr);
  CQNObject::m_CurrentServer = su_.get();
  const std::string before = RightsDiff(CatalogueRights(group_));
  EXPECT_NE(before.find("table qnsessionread SI SIUD SIUD - rls"), std::string::npos) << before;
  EXPECT_NE(before.find("policy qnnextid qnwrite ALL <writers> using true check true"),
            std::string::npos)
      << before;
  const LONG last = std::atol(
      Text(owner_conn_.get(), "SELECT CAST(COALESCE(MAX(Sequence), 0) AS VARCHAR) FROM qnTrace")
          .c_str());

  UseScripts(false);
  Update();

  CQNObject::m_CurrentServer = su_.get();
  EXPECT_EQ(RightsDiff(CatalogueRights(group_)), "");
  for (CQNServerProc* proc : {c_conn_.get(), b_conn_.get()}) {
    TestRepository* repository = Connect(proc);
    EXPECT_NE(repository, nullptr) << g_said << Logged();
    Disconnect(repository, proc);
  }
  EXPECT_EQ(Text(owner_conn_.get(), "SELECT CAST(MAX(Sequence) AS VARCHAR) FROM qnTrace"),
            std::to_string(last + 2))
      << "the two connects' entries, numbered on from the last";
  EXPECT_EQ(Try(b_conn_.get(), "UPDATE qnNextId SET NextId = 0 WHERE Kind = 'trace'", true),
            "refused");
  EXPECT_EQ(
      Try(b_conn_.get(), "UPDATE qnNextId SET NextId = 2147483647 WHERE Kind = 'object'", true),
      "refused");
  // The log of before: a viewer's forged entries are refused after the
  // Update.
  EXPECT_EQ(Try(c_conn_.get(), "PERFORM qnTraceWrite(7, 1, 107, 8, 6, 'forged')", true), "refused");
  EXPECT_EQ(Try(c_conn_.get(), "PERFORM qnTraceWrite(NULL, 6, 1, NULL, NULL, NULL)", true),
            "refused");
  EXPECT_EQ(Text(owner_conn_.get(), "SELECT CAST(MAX(Sequence) AS VARCHAR) FROM qnTrace"),
            std::to_string(last + 2));
  // The families' locks come with the Update, on connections opened before
  // it too: the viewer's advisory keys stop no writer's connect.
  ASSERT_TRUE(Run(c_conn_.get(),
                  "SELECT pg_advisory_lock(hashtext('qnsession')), "
                  "pg_advisory_lock(hashtext('qnlock')), pg_advisory_lock(hashtext('qnobject'))"))
      << g_said;
  const auto start = std::chrono::steady_clock::now();
  TestRepository* repository = Connect(b_conn_.get());
  EXPECT_NE(repository, nullptr) << g_said << Logged();
  Disconnect(repository, b_conn_.get());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace repocore_test
