#pragma once
// A repository on SQLite or PostgreSQL for the save tests: the shipped
// schema, procedures and query catalogue, a session of the login (its
// version reads count for the save guard), a library of the test client and
// a plug-in repository whose save family the tests drive.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/errlog.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/message.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/tests/unit_backend.h"
#include "repository/repomodels/tests/unit_client.h"
#include "repository/repomodels/tests/unit_tables.h"

namespace pm::test {
extern const char* const kTestDataDir;
}

namespace save_test {

using pm::dbtest::Backend;
using unit_client::ClientObject;
using unit_client::ClientUnit;
using unit_client::kFolderClass;
using unit_client::kItemClass;
using unit_client::kLibraryClass;
using unit_client::kUnitClass;

inline constexpr unsigned kNote = 60;

// The client's repository: the plug-in repository with its cached tables
// set by the test, and its save steps open to it.
class SaveRepository : public CQNPluginRepository {
 public:
  SaveRepository() : CQNPluginRepository("Repo", nullptr) {}
  void PopulateClientPropertyTypes(HRTM) override {}
  void PopulateClientObjectTypes(HRTM) override {}
  void PopulateClientPropertyUsages() override {}
  CString GetClientInfoText() override { return "test client"; }
  CString GetAppDataDirectory() override { return ""; }
  HRTM& Classes() { return m_hClassRTM; }
  HRTM& Properties() { return m_hProperties; }
  HRTM& Queries() { return m_hQueryList; }
  // The consistency checkers the repository hands out (none by default).
  std::function<QNOChangeConsistencyCheckerI*(bool)> checkers;
  QNOChangeConsistencyCheckerI* CreateConsistencyChecker(bool first) override {
    return checkers ? checkers(first) : nullptr;
  }
  using CQNPluginRepository::_PopulatePermissions;
  using CQNPluginRepository::_PopulatePermissionTypes;
  using CQNPluginRepository::ApplyFullScript;
  using CQNPluginRepository::PerformStraightSave;
};

// The shipped query file of the backend.
inline HRTM QueryCatalogue(Backend backend) {
  const std::filesystem::path file =
      (std::filesystem::path(pm::test::kTestDataDir) / ".." / ".." / "queries" /
       (backend == Backend::kSQLite ? "QuillonQuery.SQ3" : "QuillonQuery.PGS"))
          .lexically_normal();
  return unit_tables::QueryCatalogueOf(file.string());
}

// The factory of the test client that keeps every unit it makes.
class SaveFactory : public unit_client::ClientFactory {
 public:
  CQNPersistenceUnit* CreatePersistenceUnit(SHORT classId, CQNFactoryContext* made,
                                            CQNObject* context) override {
    auto* unit = static_cast<ClientUnit*>(
        unit_client::ClientFactory::CreatePersistenceUnit(classId, made, context));
    made_.push_back(unit);
    return unit;
  }
  std::vector<ClientUnit*> made_;
};

class SaveTest : public repocore_test::RepoCoreTest {
 protected:
  void Start(Backend backend) {
    CQNObject::SetCurrentClassFactory(&factory);
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(backend, &db, &why)) GTEST_SKIP() << why;
    backend_ = backend;
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    folder = std::make_unique<repocore_test::ScopedQueryFolder>();
    ASSERT_EQ(unit_backend::MakeUnitRepository(backend, db, shipped, *folder, proc), "");
    repo = new SaveRepository();
    repo->Classes() = unit_tables::ClientClasses();
    repo->Properties() = unit_tables::ClientProperties();
    repo->Queries() = QueryCatalogue(backend);
    repo->BuildLookups();
    CQNRepository::m_nLibraryClass = kLibraryClass;
    CQNRepository::m_nDoCreate = 1;
    CQNRepository::m_nDoDelete = 2;
    CQNRepository::m_nDoSetProperty = 5;
    CQNRepository::m_nDoSetPhysicalProp = 6;
    CQNObject::SetCurrentRepository(repo);
    CQNObject::m_bIsDBO = 1;
    session = OpenSession(proc.get());
    repo->SetSessionId(session);
    library = new ClientObject(kLibraryClass, nullptr, "Lib", nullptr, 7);
    pm::platform::SetErrorLogFolder((std::filesystem::path(folder->Folder()) / "logs").string());
  }
  // A session row of the connection (its token), as an open makes it.
  static DWORD OpenSession(CQNServerProc* connection) {
    CQNServerProc* previous = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = connection;
    connection->ExecuteCommand(
        "INSERT INTO qnSession (SessionId, UserId, Login, SessionStart) "
        "SELECT COALESCE(MAX(SessionId), 0) + 1, 1, 'owner', CURRENT_TIMESTAMP FROM qnSession");
    connection->FlushResults();
    HRTM table = 0;
    CQNObject::ServerExecuteQueryText("SELECT MAX(SessionId) FROM qnSession", "s", &table, 1,
                                      nullptr, nullptr, nullptr, 0);
    const DWORD id =
        table != 0 ? static_cast<DWORD>(rtm_row_val(0, rtm_nth_row(table, 0)).AsLong()) : 0;
    if (table != 0) rtm_delete(table);
    // The token is the connection's own: the procedures read it as :$token.
    LONG sessionId = static_cast<LONG>(id);
    const char* token = AppServerHostToken(connection->GetConnection());
    const std::string sql = "UPDATE qnSession SET Token = '" +
                            std::string(token != nullptr ? token : "") +
                            "' WHERE SessionId = " + std::to_string(sessionId);
    connection->ExecuteCommand(sql.c_str());
    connection->FlushResults();
    CQNObject::m_CurrentServer = previous;
    return id;
  }
  void TearDown() override {
    unit_client::g_clientTakesReversals = false;
    for (ClientUnit* unit : factory.made_) {
      // A failed first save drops its unit.
      if (!CQNObject::IsValidObject(static_cast<CQNObject*>(unit))) continue;
      unit->MarkClosed();
      unit->DropContents(nullptr);
    }
    if (library != nullptr) {
      // A first save leaves the library open.
      if (library->IsOpen()) library->MarkClosed();
      library->DropContents(nullptr);
      library->Drop();
    }
    CQNObject::SetCurrentRepository(nullptr);
    if (repo != nullptr) repo->Drop();
    CQNRepository::ResetStatics();
    CQNObject::m_CurrentServer = nullptr;
    if (proc != nullptr) proc->Close();
    proc.reset();
    folder.reset();
    pm::platform::ResetErrorLog();
    RepoCoreTest::TearDown();
  }

  ClientUnit* NewUnit(const char* name, DWORD id) {
    CQNFactoryContext made(kUnitClass, name, id);
    made.SetMasterId(id);
    return static_cast<ClientUnit*>(factory.CreatePersistenceUnit(kUnitClass, &made, library));
  }
  // The stored image of a saved unit, read back from the server.
  ClientUnit* Retrieve(const char* name, DWORD id) {
    ClientUnit* unit = NewUnit(name, id);
    CQNFactoryContext made(kUnitClass, name, id);
    made.SetMasterId(id);
    EXPECT_EQ(unit->RetrieveFromServer(0, 0, &made), 0) << LastLogged();
    // The unit's own version, as an open reads it (this session's read).
    unit->UpdateVersion();
    return unit;
  }
  // A model of two folders and n items with notes.
  static std::vector<unit_client::ModelObject> Model(int n) {
    std::vector<unit_client::ModelObject> model;
    model.push_back({kFolderClass, "F0", -1, {}, {}, {}});
    model.push_back({kFolderClass, "F1", -1, {}, {}, {}});
    for (int i = 0; i < n; ++i)
      model.push_back({kItemClass,
                       "I" + std::to_string(i),
                       i % 2,
                       {{kNote, "note " + std::to_string(i)}},
                       {},
                       {}});
    return model;
  }
  // A unit saved for the first time; its id.
  DWORD FirstSave(const char* name, std::vector<unit_client::ModelObject> model) {
    CQNPersistenceUnit* client = NewUnit(name, 0);
    static_cast<ClientUnit*>(client)->model = std::move(model);
    static_cast<ClientUnit*>(client)->originIds = true;
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo->Update(nullptr, client, 0, 0, nullptr, result, 0, nullptr);
    EXPECT_EQ(rc, 0) << LastLogged();
    repo->EndBulkCopy();
    return rc == 0 && client != nullptr ? client->GetObjectA()->GetId() : 0;
  }

  // The rows of a query as "a|b|..." lines (null as "-").
  std::vector<std::string> Rows(const std::string& sql) { return repocore_test::QueryRows(sql); }
  // Every table a save writes, row by row.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> all;
    for (const char* sql :
         {"SELECT ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version, MasterId FROM "
          "qnObject ORDER BY ObjectId",
          "SELECT ObjectId, PropertyId, SequenceNumber, StringValue, IntValue, ValueObjectId FROM "
          "qnObjectProperty ORDER BY ObjectId, PropertyId, SequenceNumber",
          "SELECT ObjectId, ObjectName, ObjectCount FROM qnLibrary ORDER BY ObjectId",
          "SELECT SubjectAreaId, MemberId FROM tvr_Subject_Area_Member ORDER BY 1, 2"}) {
      for (const std::string& row : Rows(sql)) all.push_back(row);
      all.push_back("--");
    }
    return all;
  }
  // The first row of a query ("none" without one).
  std::string One(const std::string& sql) {
    const std::vector<std::string> rows = Rows(sql);
    return rows.empty() ? "none" : rows[0];
  }
  std::string Version(DWORD id) {
    return One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id));
  }
  // The note stored for the object of the name.
  std::string Note(const std::string& name) {
    return One(
        "SELECT StringValue FROM qnObjectProperty WHERE PropertyId = 60 AND ObjectId IN "
        "(SELECT ObjectId FROM qnObjectProperty WHERE PropertyId = 59 AND StringValue = '" +
        name + "')");
  }

  SaveFactory factory;
  Backend backend_ = Backend::kSQLite;
  pm::dbtest::FreshDatabase db;
  std::unique_ptr<repocore_test::ScopedQueryFolder> folder;
  std::unique_ptr<CQNServerProc> proc;
  SaveRepository* repo = nullptr;
  ClientObject* library = nullptr;
  DWORD session = 0;
};

// The review double: the thirteen arguments of every call and the answer.
struct Review {
  DWORD repository = 0;
  void* displays1 = nullptr;
  void* displays2 = nullptr;
  void* script1 = nullptr;
  void* script2 = nullptr;
  void* context = nullptr;
  std::string title;
  int single = 0;
  WORD cancelled = 0;
  int tenth = -1;
  int eleventh = -1;
  void* toggle = nullptr;
  void* configuration = nullptr;
  // Copied while the call runs.
  int records = 0;
  DWORD displayMode = 99;
};
inline std::vector<Review>& Reviews() {
  static std::vector<Review> reviews;
  return reviews;
}
inline int& ReviewAnswer() {
  static int answer = 0;
  return answer;
}
inline TVRURC RecordReview(DWORD repository, void* d1, void* d2, void* s1, void* s2, void* ctx,
                           const char* title, int single, WORD cancelled, int tenth, int eleventh,
                           void (*toggle)(void*, void*, void*, void*, void*), void* configuration) {
  Review r{repository,
           d1,
           d2,
           s1,
           s2,
           ctx,
           title != nullptr ? title : "",
           single,
           cancelled,
           tenth,
           eleventh,
           reinterpret_cast<void*>(toggle),
           configuration};
  if (auto* script = static_cast<CQNUpdateScript*>(s1)) {
    r.records = script->GetCount();
  }
  if (auto* c = static_cast<QNOScriptConfiguration*>(configuration))
    r.displayMode = c->m_nReviewDisplayMode;
  Reviews().push_back(r);
  return ReviewAnswer();
}

}  // namespace save_test
