/*
 * Runs repository tests against a real database that is made anew for each test. SetUp connects to
 * it and points the process-wide state, such as the current server, class factory, master database
 * and status hook, at the fixture's members; TearDown takes that back in an order that keeps the
 * connection alive until the repository is gone. A test calls Make or Create for a
 * ClientRepository, whose overrides supply the client's rows during population. It then checks the
 * outcome through SQL and the recorded status lines.
 */
#pragma once
// A fresh database on one backend with the shipped server files in the
// test's query folder, and a test client repository whose population writes
// two classes under a model unit, three properties, one association and a
// permission of each kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
#include "repository/repomodels/plugin_repository.h"

namespace repocore_test {

using pm::dbtest::Backend;

// The status hook is a plain function pointer and cannot carry the fixture, so the running test's
// list is reached through this global. It is null between tests, and lines are then dropped.
inline std::vector<std::string>* g_status = nullptr;
inline void RecordStatus(const char* text) {
  if (g_status != nullptr && text != nullptr) g_status->emplace_back(text);
}

// The test client: two classes under a model unit, three properties, one
// association and a permission of each kind.
class ClientRepository : public CQNPluginRepository {
 public:
  explicit ClientRepository(const char* name) : CQNPluginRepository(name, nullptr) {}
  using CQNRepository::InsertPermissions;
  using CQNRepository::InsertPermissionTypes;
  void SetClientId(short id) { m_nClientId = id; }

  void PopulateClientPropertyTypes(HRTM t) override {
    // The last two arguments are the string and number marks, of which each property here sets
    // exactly one.
    Property(t, 1001, "TC Colour", 1, 0);
    Property(t, 1002, "TC Weight", 0, 1);
    Property(t, 1003, "TC Notes  ", 1, 0);
  }
  void PopulateClientObjectTypes(HRTM t) override {
    CQNRepository::AddClassToClassRTM(t, "TC Model", 0, 1, 1, "Model");
    CQNRepository::AddClassToClassRTM(t, "TC Box", 0, 0, 0, "Box");
  }
  void PopulateClientPropertyUsages() override {}
  CString GetClientInfoText() override { return "Test Client"; }
  CString GetAppDataDirectory() override { return ""; }
  void FillMetaPropertyAssociationRTM(HRTM t) override {
    // Columns are filled by position. The class is looked up by name, so "TC Box" must have its id
    // before this runs; 1001 is the property "TC Colour".
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(GetClassId("TC Box")));
    rtm_row_set(t, row, 1, RtmValue::Number(1001));
    rtm_row_set(t, row, 2, RtmValue::Number(1));
    rtm_row_set(t, row, 3, RtmValue::Number(0));
  }
  bool PopulatePermissionTypes() override {
    // An empty function tests false, so the default rows below apply unless a test has set its
    // own.
    if (clientPermissionTypes) return clientPermissionTypes();
    // A flat list of four texts for one row. The null entry marks its end and must stay last.
    const char* rows[] = {"2", "Library", "TC Model", "Create TC Model", nullptr};
    return InsertPermissionTypes(rows, -1);
  }
  bool PopulatePermissions() override {
    const char* rows[] = {"1", "2", "Library", "TC Model", "1", nullptr};
    return InsertPermissions(rows, -1);
  }
  TVRRC ServerPopulateMetadata(bool schema, bool client) override {
    // Counted before the work is done, so a population that fails is counted too.
    ++populations;
    return CQNPluginRepository::ServerPopulateMetadata(schema, client);
  }

  static void Property(HRTM t, LONG id, const char* name, LONG isString, LONG isNumber) {
    const HRTMROW row = rtm_row_add(t);
    // Columns are found by name, so the order of the table's columns does not matter here. Client
    // 1 matches the id that Make sets.
    rtm_row_set(t, row, rtm_col_index(t, "PropertyId"), RtmValue::Number(id));
    rtm_row_set(t, row, rtm_col_index(t, "ClientId"), RtmValue::Number(1));
    rtm_row_set(t, row, rtm_col_index(t, "PropertyName"), RtmValue::Text(name));
    rtm_row_set(t, row, rtm_col_index(t, "IsString"), RtmValue::Number(isString));
    rtm_row_set(t, row, rtm_col_index(t, "IsNumber"), RtmValue::Number(isNumber));
  }

  int populations = 0;
  // The client's own permission types, when a test replaces them.
  std::function<bool()> clientPermissionTypes;
};

class SchemaBackendTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // The skip leaves SetUp at once, but TearDown still runs, with proc_ and repo_ still null.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    folder_ = std::make_unique<ScopedQueryFolder>();
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
      const std::string leaf = entry.path().filename().string();
      // Takes files whose name starts with "Quillon" and contains one of the three endings. The
      // comparison is case-sensitive, and a match anywhere in the name counts.
      if (leaf.rfind("Quillon", 0) == 0 &&
          (leaf.find(".SQL") != std::string::npos || leaf.find(".SQ3") != std::string::npos ||
           leaf.find(".PGS") != std::string::npos))
        std::filesystem::copy_file(entry.path(), folder_->Folder() / leaf);
    }
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    // Only borrowed: proc_ owns the connection, so TearDown clears this pointer before it frees
    // the object.
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    CQNObject::SetUJMMasterDB(Master());
    CQNObject::m_DisplayStatus = &RecordStatus;
    g_status = &status_;
    AppInfo()->SetClientBuildNumber(1207);
    files_ = pm::test::TempDir() / "metadata";
    std::filesystem::create_directories(files_);
    pm::repocore::SetMetadataFolders({files_.string(), files_.string()});
    // Keeps message boxes from stopping an unattended run. Create reads the messages from the
    // event log instead.
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  }
  void TearDown() override {
    CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
    pm::repocore::SetMetadataFolders({});
    g_status = nullptr;
    CQNObject::m_DisplayStatus = nullptr;
    if (repo_ != nullptr) {
      // A test may have switched or cleared the current server, and closing the repository needs
      // this connection.
      CQNObject::m_CurrentServer = proc_.get();
      // A repository that is no longer the current one is dropped without a close.
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::SetUJMMasterDB(nullptr);
    AppInfo()->SetClientBuildNumber(0);
    CQNObject::m_CurrentServer = nullptr;
    // Comes after the repository's close and drop, which may still use the connection. The check
    // covers a skipped SetUp.
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    // Static class data from this test's tables would otherwise be seen by the next test.
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  ClientRepository* Make(const char* name) {
    repo_ = new ClientRepository(name);
    repo_->SetClientId(1);
    // Makes ConnectForQuery refuse, so no second connection to the fresh database is opened.
    repo_->SetNoQueryConnection(true);
    return repo_;
  }
  // Creates "Rep" and reads the recorded state of client 1 back.
  void Create() {
    Make("Rep");
    // Leaves only the messages of the ServerCreate call below to be reported if it fails.
    CMessage::ClearEventLog();
    const TVRRC rc = repo_->ServerCreate();
    for (CMessage* m : CMessage::m_EventLog)
      if (rc != 0 && m != nullptr) ADD_FAILURE() << m->GetMessageText();
    std::string seen;
    for (const std::string& s : status_) seen += s + "\n";
    // A failure prints the status lines seen so far. The assertion leaves only Create, so the
    // calling test goes on unless it checks for a fatal failure.
    ASSERT_EQ(rc, 0) << seen;
  }
  std::vector<std::string> Rows(const std::string& sql) { return QueryRows(sql); }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    if (proc_->isTransaction() == 0) proc_->Commit();
    // Reports the command's own code, taken before the flush and independent of the commit.
    return rc == kTvrOk;
  }
  std::string State() {
    const std::vector<std::string> rows =
        Rows("SELECT SchemaGeneration, ClientBuild FROM qnClientInfo WHERE ClientId = 1");
    // "none" stands for anything but exactly one row, so a duplicate row shows up as well as a
    // missing one.
    return rows.size() == 1 ? rows[0] : "none";
  }
  bool Saw(const std::string& text) const {
    // The whole line must match; part of a status text does not count.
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

}  // namespace repocore_test
