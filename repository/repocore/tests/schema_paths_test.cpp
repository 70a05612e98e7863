// The schema series on the servers the tests cannot run, on the recording
// connection: which scripts run with which arguments on SQL Server, Sybase,
// Oracle and Informix, and the failures of the permission inserts' bulk
// copy on the DB-Library double.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/dbaccess/testing/virtual_dblib.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/client_metadata.h"

namespace repocore_test {
namespace {

using pm::dbtest::RecordingConnection;

class SchemaRepository : public TestRepository {
 public:
  using CQNRepository::InsertPermissions;
  using CQNRepository::InsertPermissionTypes;
  using TestRepository::TestRepository;
};

// Each script these tests write holds one statement that names the script and its arguments. The
// recording connection keeps the statements as text, and Ran reads back from them which scripts
// ran, in what order and with what in their markers. Connect comes first in a test: Stored and
// Script ask the server object for its kind.
class SchemaPathsTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    folder_ = std::make_unique<ScopedQueryFolder>();
    CQNObject::SetCurrentClassFactory(&factory_);
    CQNObject::SetUJMMasterDB("master");
    AppInfo()->SetClientBuildNumber(1207);
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  }
  void TearDown() override {
    CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
    if (repo_ != nullptr) {
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::SetUJMMasterDB(nullptr);
    AppInfo()->SetClientBuildNumber(0);
    CQNObject::SetCurrentClassFactory(nullptr);
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    pm::dbtest::RemoveVirtualDblib();
    folder_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  // An assertion in here returns from Connect alone, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE. The three parts of the repository string come back as the arguments
  // of the Oracle upgrade script: Rep, IDX and ROLE1.
  void Connect(int kind) {
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(kind));
    proc_->SetRecorder(&rec_);
    ASSERT_EQ(proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
    repo_ = new SchemaRepository("Rep;IDX;ROLE1");
    repo_->SetClientId(1);
    repo_->SetNoQueryConnection(true);
  }
  // What the repository records: its names, generation and build (the
  // master information is read first, without them: it records no build).
  void Stored(LONG generation, LONG build) {
    // Empties the outputs before the master information is read, so that read finds none; the
    // values set afterwards are left for the repository's own query. On Informix they take
    // positions 1 to 4, elsewhere 0 to 3.
    rec_.outputs.clear();
    CQNObject::ServerGetMasterInfo("master");
    // Informix hands the outputs out by their argument's position.
    const int first = proc_->GetDbmsType() == kDbmsInformix ? 1 : 0;
    rec_.outputs[first] = "Test Client";
    rec_.outputs[first + 1] = "TestApp";
    rec_.outputs[first + 2] = RecordingConnection::Number(generation, 4);
    rec_.outputs[first + 3] = RecordingConnection::Number(build, 4);
  }
  // A script whose one statement names it and its arguments.
  void Script(const std::string& stem) {
    const char* m = proc_->GetDbmsType() == kDbmsOracle ? "&" : "%";
    const std::string args = std::string(" ") + m + "1 " + m + "2 " + m + "3 " + m + "4";
    // The command that runs a batch differs by server; where the lookup gives null, go stands in.
    // On SQL Server a script reads RUN QuillonStoredProc1 %1 %2 %3 %4 with that command on the
    // next line.
    const char* run = ExtGetAppServerRunCommand(proc_->GetDbmsSql());
    folder_->Write(stem + ".SQL",
                   "RUN " + stem + args + "\n" + (run != nullptr ? run : "go") + "\n");
  }
  // The scripts the connection ran, in order, and the calls of procedures.
  std::vector<std::string> Ran() const {
    std::vector<std::string> out;
    for (const std::string& c : rec_.calls) {
      // 19 is the length of "ExecuteCommand:RUN ", and the 9 below that of "CallInit:", so what
      // stays is the script with its arguments or the bare procedure name. The match is by case:
      // qn_Quillon_SetInitInfo is left out.
      if (c.rfind("ExecuteCommand:RUN ", 0) == 0) out.push_back(c.substr(19));
      if (c.rfind("CallInit:QN", 0) == 0 || c.rfind("CallInit:TestApp", 0) == 0)
        out.push_back("call " + c.substr(9));
    }
    return out;
  }
  // The statement without its line end and the markers no argument took.
  static std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    // Cuts one unfilled marker a round, three characters such as " %4". "QuillonStoredProc master
    // %2 %3 %4" ends as "QuillonStoredProc master". The length test keeps the index from wrapping
    // below zero.
    while (s.size() >= 3 && s[s.size() - 3] == ' ' &&
           (s[s.size() - 2] == '%' || s[s.size() - 2] == '&'))
      s.resize(s.size() - 3);
    return s;
  }

  std::unique_ptr<ScopedQueryFolder> folder_;
  RecordingConnection rec_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  SchemaRepository* repo_ = nullptr;
};

TEST_F(SchemaPathsTest, ACurrentRepositoryRunsNothing) {
  ASSERT_NO_FATAL_FAILURE(Connect(kDbmsSqlServer));
  for (const char* s : {"QuillonUpdateQN4415", "QuillonStoredProc1", "QuillonStoredProc"})
    Script(s);
  Stored(4415, 1207);
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  ExpectBoxes(1);
  EXPECT_EQ(repo_->ServerUpdate(), 1);
  EXPECT_EQ(LastBoxText(),
            "No update is necessary.  This Quillon is current for Test Client Build 1207.");
  EXPECT_TRUE(Ran().empty());
  EXPECT_EQ(rec_.Count("CallInit:qn_Quillon_SetInitInfo"), 0);
}

// With 4410 stored, the script for 4409 is passed over and the one for 4410 itself runs again.
// Numbers without a file, such as 4411 and 4413, are stepped over without ending the search.
TEST_F(SchemaPathsTest, SqlServerLooksForEveryGenerationFromTheStoredOne) {
  ASSERT_NO_FATAL_FAILURE(Connect(kDbmsSqlServer));
  for (const char* s :
       {"QuillonUpdateQN4409", "QuillonUpdateQN4410", "QuillonUpdateQN4412", "QuillonUpdateQN4415",
        "QuillonStoredProc1", "QuillonMaintenance", "QuillonStoredProc"})
    Script(s);
  Stored(4410, 1207);
  repo_->ServerUpdate();
  const std::vector<std::string> ran = Ran();
  ASSERT_GE(ran.size(), 6u);
  EXPECT_EQ(Trim(ran[0]), "QuillonUpdateQN4410 @@FETCH_STATUS DEALLOCATE");
  EXPECT_EQ(Trim(ran[1]), "QuillonUpdateQN4412 @@FETCH_STATUS DEALLOCATE");
  EXPECT_EQ(Trim(ran[2]), "QuillonUpdateQN4415 @@FETCH_STATUS DEALLOCATE");
  EXPECT_EQ(Trim(ran[3]), "QuillonStoredProc1 master qnObject @@fetch_status deallocate");
  EXPECT_EQ(Trim(ran[4]), "QuillonMaintenance master qnObject @@fetch_status deallocate");
  EXPECT_EQ(Trim(ran[5]), "QuillonStoredProc master");
}

// The arguments stand in the same order as on SQL Server, but the words differ: @@sqlstatus for
// @@fetch_status, deallocate cursor for deallocate, and o1 for qnObject. The update script gets
// the cursor words in capitals, the other two checked here in small letters.
TEST_F(SchemaPathsTest, SybaseTakesItsOwnCursorWords) {
  ASSERT_NO_FATAL_FAILURE(Connect(kDbmsSybase));
  for (const char* s :
       {"QuillonUpdateQN4415", "QuillonStoredProc1", "QuillonMaintenance", "QuillonStoredProc"})
    Script(s);
  Stored(4414, 1207);
  repo_->ServerUpdate();
  const std::vector<std::string> ran = Ran();
  ASSERT_GE(ran.size(), 3u);
  EXPECT_EQ(Trim(ran[0]), "QuillonUpdateQN4415 @@SQLSTATUS DEALLOCATE CURSOR");
  EXPECT_EQ(Trim(ran[1]), "QuillonStoredProc1 master o1 @@sqlstatus deallocate cursor");
  EXPECT_EQ(Trim(ran[2]), "QuillonMaintenance master o1 @@sqlstatus deallocate cursor");
}

TEST_F(SchemaPathsTest, InformixCallsEachScriptsProcedureAndIgnores350) {
  ASSERT_NO_FATAL_FAILURE(Connect(kDbmsInformix));
  for (const char* s : {"QuillonUpdateQN4412", "QuillonUpdateQN4415", "QuillonUpdateTestApp1205",
                        "QuillonStoredProc1", "QuillonMaintenance", "QuillonStoredProc"})
    Script(s);
  Stored(4412, 1205);
  // Set under ExecuteCommand, the message comes with the statements the scripts send, and
  // toErrorHandler directs it to the error handler. Had -350 counted as a failure, the run would
  // have ended at its first script.
  pm::dbtest::RecordedMessage exists("object exists", -350, 16);
  exists.toErrorHandler = true;
  rec_.messages["ExecuteCommand"] = {exists};
  repo_->ServerUpdate();
  const std::vector<std::string> ran = Ran();
  ASSERT_GE(ran.size(), 6u) << "-350 did not stop the run";
  EXPECT_EQ(Trim(ran[0]), "QuillonUpdateQN4412 master");
  // On Informix an update script is followed by a call of a procedure with the same number:
  // QuillonUpdateQN4412 by QN4412Upd, QuillonUpdateTestApp1205 by TestApp1205Upd. TestApp is the
  // application name that Stored handed out.
  EXPECT_EQ(ran[1], "call QN4412Upd");
  EXPECT_EQ(Trim(ran[2]), "QuillonUpdateQN4415 master");
  EXPECT_EQ(ran[3], "call QN4415Upd");
  EXPECT_EQ(Trim(ran[4]), "QuillonUpdateTestApp1205 master");
  EXPECT_EQ(ran[5], "call TestApp1205Upd");
}

TEST_F(SchemaPathsTest, OracleSetsTheIndexTablespaceBeforeAnUpgradeButNotBeforeACreation) {
  ASSERT_NO_FATAL_FAILURE(Connect(kDbmsOracle));
  for (const char* s : {"QuillonUpdateQN4415", "QuillonSchema", "QuillonMetaData",
                        "QuillonStoredProc1", "QuillonMaintenance", "QuillonStoredProc"})
    Script(s);
  const std::string tablespace = ExtGetAppServerCommand(proc_->GetDbmsSql(), 12);
  auto firstOf = [this](const std::string& prefix) {
    for (std::size_t i = 0; i < rec_.calls.size(); ++i)
      if (rec_.calls[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    return -1L;
  };
  Stored(4414, 1207);
  repo_->ServerUpdate();
  const long set = firstOf("ExecuteCommand:" + tablespace);
  // Must come before the comparison: with set at -1, the check below would pass whenever a script
  // ran, although the tablespace was never set.
  ASSERT_GE(set, 0);
  EXPECT_LT(set, firstOf("ExecuteCommand:RUN "));
  EXPECT_EQ(Trim(Ran()[0]), "QuillonUpdateQN4415 Rep IDX ROLE1");
  // Forgets the upgrade's calls; otherwise its tablespace command would be found again and the
  // creation's scripts wouldn't start at index 0.
  rec_.calls.clear();
  CMessage::ClearEventLog();
  const TVRRC created = repo_->ServerCreate();
  EXPECT_EQ(firstOf("ExecuteCommand:" + tablespace), -1) << "not in create mode";
  const std::vector<std::string> ran = Ran();
  ASSERT_GE(ran.size(), 4u) << created << " " << LastLogged();
  // The upgrade took the server's index tablespace: it names none, so the
  // repository's name stands in.
  EXPECT_EQ(Trim(ran[0]), "QuillonSchema Rep Rep ROLE1");
  EXPECT_EQ(Trim(ran[1]), "QuillonMetaData");
  EXPECT_EQ(Trim(ran[2]), "QuillonStoredProc1 ROLE1");
  EXPECT_EQ(Trim(ran[3]), "QuillonStoredProc master") << "no maintenance on Oracle";
}

TEST_F(SchemaPathsTest, OracleCommitsFourTimesInAPopulationAndOtherKindsNever) {
  for (int kind : {kDbmsOracle, kDbmsSqlServer, kDbmsInformix}) {
    rec_ = RecordingConnection();
    ASSERT_NO_FATAL_FAILURE(Connect(kind));
    // Records its own population, the loads of the system tables and the
    // built-in permissions with the commits made before each.
    class Steps final : public pm::repomodels::NoClientMetadata {
     public:
      explicit Steps(RecordingConnection& rec) : rec_(rec) {}
      TVRRC repositoryPopulation(bool, bool) override {
        steps.push_back("own");
        return 0;
      }
      TVRRC loadSystemTables(CQNRepository&) override {
        steps.push_back("load after " + std::to_string(rec_.Count("Commit")));
        return 0;
      }
      bool builtinPermissions() override {
        steps.push_back("built-in after " + std::to_string(rec_.Count("Commit")));
        return true;
      }
      std::vector<std::string> steps;

     private:
      RecordingConnection& rec_;
    } calls(rec_);
    EXPECT_EQ(pm::repomodels::PopulateClientMetadata(*repo_, true, true, calls), 0) << kind;
    const bool oracle = kind == kDbmsOracle;
    EXPECT_EQ(rec_.Count("Commit"), oracle ? 4 : 0) << kind;
    // On Oracle one commit comes before the first load, two more before the second, and the fourth
    // before the built-in permissions, with none after. The other kinds take the same steps in the
    // same order with the count at 0 throughout.
    EXPECT_EQ(calls.steps,
              (std::vector<std::string>{"own", oracle ? "load after 1" : "load after 0",
                                        oracle ? "load after 3" : "load after 0",
                                        oracle ? "built-in after 4" : "built-in after 0"}))
        << kind;
    // Connect would overwrite repo_ on the next round and lose the repository, so it is dropped
    // here. The null then keeps TearDown from dropping it twice.
    repo_->Drop();
    repo_ = nullptr;
    CQNObject::m_CurrentServer = nullptr;
    proc_.reset();
  }
}

// Builds its server object by hand instead of through Connect, because bulk copy has to reach the
// DB-Library double and not the recorder. One case fails at the start, the other reports one row
// fewer than was sent.
TEST_F(SchemaPathsTest, APermissionCopyThatCannotStartOrComesUpShortAnswersFalse) {
  pm::dbtest::VirtualDblib lib;
  struct Case {
    const char* fails;
    int shortfall;
    const char* text;
  } const cases[] = {
      {"bcp_init", 0, "Error initializing bulk-copy for saving new Quillon Rep"},
      {"", 1, "Incomplete bulk-save of new Quillon Rep."},
  };
  for (const Case& c : cases) {
    // Starts each case from a new double, so the failure set by the first does not carry over into
    // the second, which must get past bcp_init to come up short.
    lib = pm::dbtest::VirtualDblib();
    lib.bcpFails = c.fails;
    lib.doneShortfall = c.shortfall;
    pm::dbtest::InstallVirtualDblib(&lib);
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(kDbmsSqlServer));
    ASSERT_EQ(proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, "sa", "secret", "dbhost"), kTvrOk);
    CQNObject::m_CurrentServer = proc_.get();
    auto* r = new SchemaRepository("Rep");
    CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
    ExpectBoxes(2);
    const char* types[] = {"2", "Library", "Model", "Create Model", nullptr};
    EXPECT_FALSE(r->InsertPermissionTypes(types, 0)) << c.fails;
    EXPECT_EQ(LastBoxText(), c.text);
    EXPECT_EQ(LastLogged(), c.text);
    const char* grants[] = {"0", "2", "Library", "Model", "1", nullptr};
    EXPECT_FALSE(r->InsertPermissions(grants, 0)) << c.fails;
    EXPECT_EQ(LastLogged(), c.text);
    // r is local, so TearDown doesn't know it. It goes first, then the global pointer, then the
    // connection, which is closed before the next round replaces the double.
    r->Drop();
    CQNObject::m_CurrentServer = nullptr;
    proc_->Close();
    proc_.reset();
  }
}

}  // namespace
}  // namespace repocore_test
