// Creating and upgrading a repository on both real backends with the
// shipped scripts: a test client brings its classes, properties,
// associations and permissions; the upgrade runs the numbered scripts and
// the client's own; refused names stop before anything runs; a failing
// script leaves the recorded state as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "repository/repocore/tests/schema_backend_support.h"

namespace repocore_test {
namespace {

// Checks from the outside in: the progress messages, the recorded state, the rows of each metadata
// table read back with SQL, and last the dynamic permission types, which are populated here by
// hand from freshly loaded system tables.
TEST_P(SchemaBackendTest, ACreatedRepositoryHoldsTheClientsMetadataAndOpens) {
  ASSERT_NO_FATAL_FAILURE(Create());
  // The progress of the series, in order.
  const std::vector<std::string> wanted = {
      "Creating Quillon control table entry 'Rep'", "Creating Quillon tables and indexes",
      "Creating Quillon system tables", "Creating Quillon stored procedures",
      "Creating Quillon queries"};
  // Matches the wanted messages as a subsequence: others may stand between them, but at moves on
  // just for the next one due. Had the system tables come before the tables and indexes, at would
  // stop at 2 and the check below would fail.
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
  // The plug-in repository's built-in permissions: four on the first
  // profile, the three library ones on the second.
  for (int index : {0, 1}) {
    const std::string id = std::to_string(CQNRepository::m_InitProfiles[index].profileId);
    // ClientId = 0 keeps the client's own permission out. That one sits on the second profile with
    // ClientId 1, so without the filter the second count would no longer be 3.
    EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermission WHERE ClientId = 0 AND "
                   "ProfileId = " +
                   id),
              std::vector<std::string>{index == 0 ? "4" : "3"})
        << index;
  }
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermissionType WHERE ClientId = 0"),
            std::vector<std::string>{"4"});
  // The dynamic permission types of the client's unit class.
  repo_->LoadSystemTables(0, 0);
  ASSERT_EQ(repo_->PopulateDynamicClassPermissions(), 0);
  // The client's metadata already brought the Create type, so finding it once shows that
  // populating does not repeat what is there. Its action id is 2, and Delete and Update sort after
  // it.
  EXPECT_EQ(Rows("SELECT PermissionTypeName FROM qnPermissionType WHERE TargetClassId = 8 AND "
                 "ContextClassId = 2 ORDER BY ActionId"),
            (std::vector<std::string>{"Create TC Model", "Delete TC Model", "Update TC Model"}));
  repo_->LoadSystemTables(0, 0);
  const std::vector<std::string> before =
      Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermissionType");
  ASSERT_EQ(repo_->PopulateDynamicClassPermissions(), 0);
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPermissionType"), before)
      << "a second run sends nothing";
}

// Walks four upgrades over one repository: a due client script, nothing due, the stored build's
// script once more, and an older schema generation. A return of 0 means that an upgrade was
// carried out, 1 that there was none to make.
TEST_P(SchemaBackendTest, AnUpgradeRunsTheClientScriptAndRecordsTheBuildAndAgainChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(Create());
  // The stored build 1205 lies below the running 1207, which makes the script for 1206 due.
  // ApplicationName supplies the TestClient in the script's file name, DisplayName the name in the
  // progress message.
  ASSERT_TRUE(
      Run("UPDATE qnClientInfo SET DisplayName = 'Test Client', ApplicationName = "
          "'TestClient', ClientBuild = 1205 WHERE ClientId = 1"));
  // Both statements guard against a repeat, since this script runs more than once in the test: the
  // table is made if absent and the row goes in if there is none, so the count stays at 1.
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
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnPropertyAssociation"),
            std::vector<std::string>{"1"});
}

// The stored build 1300 is above the running 1207, and that alone stops the upgrade, since the
// schema generation is current. The return 76 sets this apart from 1, nothing to do, and 19, a
// failure.
TEST_P(SchemaBackendTest, ANewerRepositoryStopsTheUpgradeAsNotApplied) {
  ASSERT_NO_FATAL_FAILURE(Create());
  ASSERT_TRUE(
      Run("UPDATE qnClientInfo SET DisplayName = 'Test Client', ClientBuild = 1300 "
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

// Shows that finished statements are not undone but the state is held back: the generation is
// recorded after the scripts succeed, which keeps the upgrade due for the next run.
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
  // Zero rows, rather than the "failed" that Rows gives for a table that isn't there, tells two
  // things: the first statement took effect, and the third was not reached after the second
  // failed.
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM tcStep"), std::vector<std::string>{"0"});
  std::filesystem::remove(script);
  // The new script meets the tcStep table left by the failed run, hence IF NOT EXISTS; a plain
  // CREATE TABLE would fail here and the upgrade with it.
  folder_->Write("QuillonUpdateQN4415.SQL",
                 "CREATE TABLE IF NOT EXISTS tcStep (Id INTEGER)\ngo\n"
                 "INSERT INTO tcStep (Id) SELECT 3 WHERE NOT EXISTS (SELECT 1 FROM tcStep)\ngo\n");
  EXPECT_EQ(repo_->ServerUpdate(), 0);
  EXPECT_EQ(State(), "4415|1207");
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM tcStep"), std::vector<std::string>{"1"});
}

TEST_P(SchemaBackendTest, ARefusedNameStopsBeforeTheFirstScriptAndRecordsNothing) {
  // Semicolons split the repository string into parts, and the cases put a quote, a comment mark,
  // a line break or a space in one of them. In "Rep;;ro\nle" the second part is empty and the
  // third holds the break. A null master keeps the one already set.
  struct Case {
    const char* repository;
    const char* master;
  } const cases[] = {
      {"Re'p", nullptr},      {"Rep;ts'x", nullptr},    {"Rep;ts;ro--le", nullptr},
      {"Rep;ts/*x", nullptr}, {"Rep;;ro\nle", nullptr}, {"Rep", "ma;in"},
      {"Rep", "main--x"},     {"Rep name", nullptr},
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
    // Puts the usual master back before the queries below, and for the next case: "Rep name" comes
    // after "main--x" and has no master of its own.
    CQNObject::SetUJMMasterDB(Master());
    // "failed" is what Rows gives when the query itself cannot run. This test does not call
    // Create, so it means that qnClass was not made by the refused calls.
    EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnClass"),
              std::vector<std::string>{"failed"})
        << "no script ran: " << c.repository;
    EXPECT_EQ(Rows(std::string("SELECT CAST(COUNT(*) AS INTEGER) FROM ") + Master() + ".qnMaster"),
              std::vector<std::string>{"failed"})
        << "nothing registered: " << c.repository;
  }
}

// On PostgreSQL a name that is a schema the server keeps for itself is
// refused before anything is registered or run.
TEST_P(SchemaBackendTest, ARepositoryNamedForAServersSchemaIsRefusedOnPostgreSQL) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "SQLite keeps a repository in its file";
  for (const char* name :
       {"information_schema", "Information_Schema", "pg_temp", "pg_catalog", "pg_toast"}) {
    SCOPED_TRACE(name);
    auto* r = new ClientRepository(name);
    r->SetNoQueryConnection(true);
    CMessage::ClearEventLog();
    EXPECT_NE(r->ServerCreate(), 0);
    EXPECT_EQ(r->populations, 0);
    r->Drop();
    // Naming public outright makes the lookup independent of the connection's search path, and
    // shows that the tables did not land there in place of the refused schema.
    EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM public.qnClass"),
              std::vector<std::string>{"failed"})
        << "no script ran";
    EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM public.qnMaster"),
              std::vector<std::string>{"failed"})
        << "nothing registered";
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
