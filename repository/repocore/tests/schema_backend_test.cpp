// Creating and upgrading a repository on both real backends with the
// shipped scripts: a test client brings its classes, properties,
// associations and permissions; the upgrade runs the numbered scripts and
// the client's own; refused names stop before anything runs; a failing
// script leaves the recorded state as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/client_metadata.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

std::vector<std::string>* g_status = nullptr;
void RecordStatus(const char* text) {
  if (g_status != nullptr && text != nullptr) g_status->emplace_back(text);
}

// The test client: two classes under a model unit, three properties, one
// association and a permission of each kind.
class ClientRepository : public TestRepository {
 public:
  explicit ClientRepository(const char* name) : TestRepository(name) {}
  using CQNRepository::InsertPermissions;
  using CQNRepository::InsertPermissionTypes;

  TVRRC ServerPopulateMetadata(bool schema, bool client) override {
    pm::repomodels::ClientMetadataCalls calls;
    calls.repositoryPopulation = [this](bool s, bool c) {
      return CQNRepository::ServerPopulateMetadata(s, c);
    };
    calls.propertyTypes = [](HRTM t) {
      Property(t, 1001, "TC Colour", 1, 0);
      Property(t, 1002, "TC Weight", 0, 1);
      Property(t, 1003, "TC Notes  ", 1, 0);
    };
    calls.objectTypes = [](HRTM t) {
      CQNRepository::AddClassToClassRTM(t, "TC Model", 0, 1, 1, "Model");
      CQNRepository::AddClassToClassRTM(t, "TC Box", 0, 0, 0, "Box");
    };
    calls.associations = [this](HRTM t) {
      const HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 0, RtmValue::Number(GetClassId("TC Box")));
      rtm_row_set(t, row, 1, RtmValue::Number(1001));
      rtm_row_set(t, row, 2, RtmValue::Number(1));
      rtm_row_set(t, row, 3, RtmValue::Number(0));
    };
    calls.clientPermissionTypes = [this] {
      const char* rows[] = {"2", "Library", "TC Model", "Create TC Model", nullptr};
      return InsertPermissionTypes(rows, -1);
    };
    calls.clientPermissions = [this] {
      const char* rows[] = {"1", "2", "Library", "TC Model", "1", nullptr};
      return InsertPermissions(rows, -1);
    };
    calls.insertPermissionTypes = [this](const char** r, short c) {
      return InsertPermissionTypes(r, c);
    };
    calls.insertPermissions = [this](const char** r, short c) { return InsertPermissions(r, c); };
    calls.loadVersionInfo = [](int id) { pm::repomodels::LoadVersionInfo(id); };
    ++populations;
    return pm::repomodels::PopulateClientMetadata(*this, schema, client, calls);
  }

  static void Property(HRTM t, LONG id, const char* name, LONG isString, LONG isNumber) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, rtm_col_index(t, "PropertyId"), RtmValue::Number(id));
    rtm_row_set(t, row, rtm_col_index(t, "ClientId"), RtmValue::Number(1));
    rtm_row_set(t, row, rtm_col_index(t, "PropertyName"), RtmValue::Text(name));
    rtm_row_set(t, row, rtm_col_index(t, "IsString"), RtmValue::Number(isString));
    rtm_row_set(t, row, rtm_col_index(t, "IsNumber"), RtmValue::Number(isNumber));
  }

  int populations = 0;
};

class SchemaBackendTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    folder_ = std::make_unique<ScopedQueryFolder>();
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      const std::string leaf = entry.path().filename().string();
      if (leaf.rfind("Quillon", 0) == 0 &&
          (leaf.find(".SQL") != std::string::npos || leaf.find(".SQ3") != std::string::npos ||
           leaf.find(".PGS") != std::string::npos))
        std::filesystem::copy_file(entry.path(), folder_->Folder() / leaf);
    }
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    CQNObject::SetUJMMasterDB(Master());
    CQNObject::m_DisplayStatus = &RecordStatus;
    g_status = &status_;
    AppInfo()->SetClientBuildNumber(1207);
    files_ = pm::test::TempDir() / "metadata";
    std::filesystem::create_directories(files_);
    pm::repocore::SetMetadataFolders({files_.string(), files_.string()});
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  }
  void TearDown() override {
    CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
    pm::repocore::SetMetadataFolders({});
    g_status = nullptr;
    CQNObject::m_DisplayStatus = nullptr;
    if (repo_ != nullptr) {
      CQNObject::m_CurrentServer = proc_.get();
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::SetUJMMasterDB(nullptr);
    AppInfo()->SetClientBuildNumber(0);
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  ClientRepository* Make(const char* name) {
    repo_ = new ClientRepository(name);
    repo_->SetClientId(1);
    repo_->SetNoQueryConnection(true);
    return repo_;
  }
  // Creates "Rep" and reads the recorded state of client 1 back.
  void Create() {
    Make("Rep");
    CMessage::ClearEventLog();
    const TVRRC rc = repo_->ServerCreate();
    for (CMessage* m : CMessage::m_EventLog)
      if (rc != 0 && m != nullptr) ADD_FAILURE() << m->GetMessageText();
    std::string seen;
    for (const std::string& s : status_) seen += s + "\n";
    ASSERT_EQ(rc, 0) << seen;
  }
  std::vector<std::string> Rows(const std::string& sql) { return QueryRows(sql); }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    if (proc_->isTransaction() == 0) proc_->Commit();
    return rc == kTvrOk;
  }
  std::string State() {
    const std::vector<std::string> rows = Rows(
        "SELECT SchemaGeneration, ClientBuild FROM qnClientInfo WHERE ClientId = 1");
    return rows.size() == 1 ? rows[0] : "none";
  }
  bool Saw(const std::string& text) const {
    for (const std::string& s : status_)
      if (s == text) return true;
    return false;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  ClientRepository* repo_ = nullptr;
  std::vector<std::string> status_;
  std::filesystem::path files_;
};

TEST_P(SchemaBackendTest, ACreatedRepositoryHoldsTheClientsMetadataAndOpens) {
  ASSERT_NO_FATAL_FAILURE(Create());
  // The progress of the series, in order.
  const std::vector<std::string> wanted = {
      "Creating Quillon control table entry 'Rep'", "Creating Quillon tables and indexes",
      "Creating Quillon system tables", "Creating Quillon stored procedures",
      "Creating Quillon queries"};
  std::size_t at = 0;
  for (const std::string& s : status_)
    if (at < wanted.size() && s == wanted[at]) ++at;
  EXPECT_EQ(at, wanted.size()) << "progress out of order";
  EXPECT_EQ(State(), "4415|1207");
  EXPECT_EQ(repo_->populations, 1);
  EXPECT_NE(repo_->GetLoggedInUser(), nullptr) << "the repository is open again";
  // The client's classes: new ids above the built-in ones, the model unit
  // under Library and the box in the model.
  const unsigned short model = repo_->GetClassId("TC Model");
  const unsigned short box = repo_->GetClassId("TC Box");
  EXPECT_EQ(model, 8);
  EXPECT_EQ(box, 9);
  EXPECT_EQ(repo_->ClassContainerId(static_cast<short>(model)), 2);
  EXPECT_EQ(repo_->ClassContainerId(static_cast<short>(box)), static_cast<short>(model));
  EXPECT_EQ(Rows("SELECT ClientId FROM qnClass WHERE ClassName = 'TC Box'"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(repo_->GetPhysicalPropId("TC Colour", 1), 1001u);
  EXPECT_EQ(repo_->GetPhysicalPropId("TC Notes", 1), 1003u) << "trailing blanks cut";
  EXPECT_EQ(Rows("SELECT ClassId, PropertyId, ClientId FROM qnPropertyAssociation"),
            std::vector<std::string>{"9|1001|1"});
  // The client's permission type, with the classes by id, and its
  // permission on profile index 1.
  EXPECT_EQ(Rows("SELECT ActionId, ContextClassId, TargetClassId, ClassId, ClientId FROM "
                 "qnPermissionType WHERE PermissionTypeName = 'Create TC Model'"),
            std::vector<std::string>{"2|2|8|8|1"});
  const std::string profile = std::to_string(CQNRepository::m_InitProfiles[1].profileId);
  EXPECT_EQ(Rows("SELECT ProfileId, Granted, ClientId FROM qnPermission WHERE TargetClassId = 8"),
            std::vector<std::string>{profile + "|1|1"});
  // The dynamic permission types of the client's unit class.
  repo_->LoadSystemTables(0, 0);
  ASSERT_EQ(repo_->PopulateDynamicClassPermissions(), 0);
  EXPECT_EQ(Rows("SELECT PermissionTypeName FROM qnPermissionType WHERE TargetClassId = 8 AND "
                 "ContextClassId = 2 ORDER BY ActionId"),
            (std::vector<std::string>{"Create TC Model", "Delete TC Model", "Update TC Model"}));
  repo_->LoadSystemTables(0, 0);
  const std::vector<std::string> before = Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermissionType");
  ASSERT_EQ(repo_->PopulateDynamicClassPermissions(), 0);
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermissionType"), before) << "a second run sends nothing";
}

TEST_P(SchemaBackendTest, AnUpgradeRunsTheClientScriptAndRecordsTheBuildAndAgainChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Create());
  ASSERT_TRUE(Run("UPDATE qnClientInfo SET DisplayName = 'Test Client', ApplicationName = "
                  "'TestClient', ClientBuild = 1205 WHERE ClientId = 1"));
  folder_->Write("QuillonUpdateTestClient1206.SQL",
                 "CREATE TABLE IF NOT EXISTS tcExtra (Id INTEGER)\ngo\n"
                 "INSERT INTO tcExtra (Id) SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM tcExtra)\n"
                 "go\n");
  status_.clear();
  EXPECT_EQ(repo_->ServerUpdate(), 0);
  EXPECT_TRUE(Saw("Modifying existing schema and data for Test Client."));
  EXPECT_FALSE(Saw("Modifying existing schema and data for Quillon.")) << "the schema is current";
  EXPECT_EQ(State(), "4415|1207");
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM tcExtra"), std::vector<std::string>{"1"});
  // Current now: nothing runs.
  status_.clear();
  EXPECT_EQ(repo_->ServerUpdate(), 1);
  EXPECT_EQ(LastLogged().find("No update"), std::string::npos) << "an information box only";
  // The stored build's script runs again on every upgrade and leaves the
  // same tables.
  ASSERT_TRUE(Run("UPDATE qnClientInfo SET ClientBuild = 1206 WHERE ClientId = 1"));
  EXPECT_EQ(repo_->ServerUpdate(), 0);
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM tcExtra"), std::vector<std::string>{"1"});
  EXPECT_EQ(State(), "4415|1207");
  // An older generation runs the shipped upgrade script, which may run
  // again.
  ASSERT_TRUE(Run("UPDATE qnClientInfo SET SchemaGeneration = 4414 WHERE ClientId = 1"));
  status_.clear();
  EXPECT_EQ(repo_->ServerUpdate(), 0);
  EXPECT_TRUE(Saw("Modifying existing schema and data for Quillon."));
  EXPECT_EQ(State(), "4415|1207");
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPropertyAssociation"), std::vector<std::string>{"1"});
}

TEST_P(SchemaBackendTest, ANewerRepositoryStopsTheUpgradeWith76) {
  ASSERT_NO_FATAL_FAILURE(Create());
  ASSERT_TRUE(Run("UPDATE qnClientInfo SET DisplayName = 'Test Client', ClientBuild = 1300 "
                  "WHERE ClientId = 1"));
  CMessage::ClearEventLog();
  EXPECT_EQ(repo_->ServerUpdate(), 76) << "also with a current schema";
  EXPECT_EQ(LastLogged(),
            "Quillon was last initialized or updated with Test Client Build 1300 (Quillon Build "
            "4415).  This application is Test Client Build 1207 (Quillon Build 4415).\n\nYou "
            "should update your client software.  Running this version against this Quillon can "
            "cause unexpected errors, including data corruption.");
  EXPECT_EQ(State(), "4415|1300");
  // A client that registered no build is refused before anything is read.
  AppInfo()->SetClientBuildNumber(0);
  EXPECT_EQ(repo_->ServerUpdate(), 2);
  EXPECT_NE(LastLogged().find("Internal error"), std::string::npos) << LastLogged();
}

TEST_P(SchemaBackendTest, AScriptFailingInItsSecondStatementKeepsTheStateAndTheRerunCompletes) {
  ASSERT_NO_FATAL_FAILURE(Create());
  ASSERT_TRUE(Run("UPDATE qnClientInfo SET SchemaGeneration = 4414 WHERE ClientId = 1"));
  const std::filesystem::path script = folder_->Folder() / "QuillonUpdateQN4415.SQL";
  std::filesystem::remove(script);
  folder_->Write("QuillonUpdateQN4415.SQL",
                 "CREATE TABLE IF NOT EXISTS tcStep (Id INTEGER)\ngo\n"
                 "INSERT INTO tcNoSuchTable (Id) VALUES (1)\ngo\n"
                 "INSERT INTO tcStep (Id) VALUES (3)\ngo\n");
  EXPECT_EQ(repo_->ServerUpdate(), 19);
  EXPECT_EQ(State(), "4414|1207") << "nothing recorded";
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM tcStep"), std::vector<std::string>{"0"});
  std::filesystem::remove(script);
  folder_->Write("QuillonUpdateQN4415.SQL",
                 "CREATE TABLE IF NOT EXISTS tcStep (Id INTEGER)\ngo\n"
                 "INSERT INTO tcStep (Id) SELECT 3 WHERE NOT EXISTS (SELECT 1 FROM tcStep)\ngo\n");
  EXPECT_EQ(repo_->ServerUpdate(), 0);
  EXPECT_EQ(State(), "4415|1207");
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM tcStep"), std::vector<std::string>{"1"});
}

TEST_P(SchemaBackendTest, ARefusedNameStopsBeforeTheFirstScriptAndRecordsNothing) {
  struct Case {
    const char* repository;
    const char* master;
  } const cases[] = {
      {"Re'p", nullptr},       {"Rep;ts'x", nullptr}, {"Rep;ts;ro--le", nullptr},
      {"Rep;ts/*x", nullptr},  {"Rep;;ro\nle", nullptr}, {"Rep", "ma;in"},
      {"Rep", "main--x"},      {"Rep name", nullptr},
  };
  for (const Case& c : cases) {
    if (c.master != nullptr) CQNObject::SetUJMMasterDB(c.master);
    auto* r = new ClientRepository(c.repository);
    r->SetNoQueryConnection(true);
    CMessage::ClearEventLog();
    EXPECT_EQ(r->ServerCreate(), 19) << c.repository;
    EXPECT_EQ(r->ServerUpdate(), 19) << c.repository;
    EXPECT_EQ(r->populations, 0);
    r->Drop();
    CQNObject::SetUJMMasterDB(Master());
    EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnClass"), std::vector<std::string>{"failed"})
        << "no script ran: " << c.repository;
    EXPECT_EQ(Rows(std::string("SELECT CAST(COUNT(*) AS INTEGER) FROM ") + Master() + ".qnMaster"),
              std::vector<std::string>{"failed"})
        << "nothing registered: " << c.repository;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
