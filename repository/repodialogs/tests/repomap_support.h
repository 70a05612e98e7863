#pragma once
// What the repository map tests share: the test host as the application
// (its answer whether it has a model open is scripted), and a real
// repository on a fresh database of one backend, with the shipped schema
// and query catalogue, filled through plain statements and read back by the
// layer's own "Library Trees".
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace repomap_test {

using pm::dbtest::Backend;

// The repository record of the tests: open, with the session id the test
// gives it.
class MapRepository : public repocore_test::TestRepository {
 public:
  MapRepository() : TestRepository("Models") {}
  int IsOpen() override { return open ? 1 : 0; }
  // Cleared before the record is dropped (an open one is not).
  bool open = true;
};

inline constexpr LONG kRepositoryClass = 1, kLibraryClass = 2, kModelClass = 3,
                      kSubjectAreaClass = 4;

class RepoMapFixture : public repocore_test::RepoCoreTest {
 protected:
  // The test host as the application, then the repository.
  void Start(Backend backend) {
    backend_ = backend;
    app_ = std::make_unique<repodialogs_test::CTestHostApp>();
    CQNObject::SetCurrentClassFactory(&factory_);
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(backend, &db_, &why)) GTEST_SKIP() << why;
      // The layer's own folder holds the shipped schema script; loading the
      // layer by name lets its folder be read without probing the process.
      // The loader keeps the dependency list it makes at the first load of
      // a library the program already links; that is the loader's, not ours.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    layer_ = LoadLibrary("repoobjects");
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    QNSetAppInstance(layer_);
    proc_ = repocore_test::ConnectBackend(backend, db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
    // The unit catalogue (qnLibrary, which the map reads a library's
    // versions option from), as a new repository gets it.
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonUnits"), 0);
    CQNRepository::m_nRepositoryClass = kRepositoryClass;
    CQNRepository::m_nLibraryClass = kLibraryClass;
    repository_.reset(new MapRepository());
    repository_->SetNoQueryConnection(true);
    CQNObject::SetCurrentRepository(repository_.get());
    // The classes as the layer knows them and as the server's catalogue
    // queries read them.
    const std::vector<repocore_test::ClassRowSpec> classes = {
        {kRepositoryClass, "Quillon", 0, 1, 0, 0},
        {kLibraryClass, "Library", kRepositoryClass, 1, 1, 0},
        {kModelClass, "002 Model", kLibraryClass, 1, 1, 1},
        {kSubjectAreaClass, "038 Subject Area", kModelClass, 1, 0, 0}};
    repository_->UseClassTable(repocore_test::MakeClassTable(classes));
    for (const repocore_test::ClassRowSpec& c : classes)
      ASSERT_TRUE(
          Run("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, "
              "ContainerClassId, IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, "
              "IsCountable, IsIgnoreDefault) VALUES (" +
              std::to_string(c.id) + ", 0, '" + c.name + "', '" + c.name + "', " +
              std::to_string(c.container) + ", " + std::to_string(c.isUnit) + ", " +
              std::to_string(c.isContainer) + ", " + std::to_string(c.isLockable) + ", 0, 1, 0)"));
    LoadCatalogue();
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    if (repository_ != nullptr) repository_->open = false;
    repository_.reset();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    QNSetAppInstance(nullptr);
    if (layer_ != nullptr) FreeLibrary(layer_);
    layer_ = nullptr;
    CQNObject::SetCurrentClassFactory(nullptr);
    CQNRepository::ResetStatics();
    app_.reset();
    RepoCoreTest::TearDown();
  }
  void LoadCatalogue() {
    const std::string file =
        (pm::test::DataFile("x").parent_path().parent_path().parent_path().parent_path() /
         "repocore" / "queries" /
         (backend_ == Backend::kSQLite ? "QuillonQuery.SQ3" : "QuillonQuery.PGS"))
            .string();
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::vector<std::string> sections;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line[0] == '[') sections.emplace_back();
      if (!sections.empty()) sections.back() += line + "\n";
    }
    for (const std::string& section : sections) {
      pm::repocore::CatalogueSection parsed;
      ASSERT_EQ(pm::repocore::ParseCatalogueSection(section, parsed), 1) << section;
      repository_->UseQuery(parsed.name.c_str(), parsed.text);
    }
    // "Library Trees" is computed by the layer: a catalogue row without text.
    repository_->UseQuery("Library Trees", "");
    const HRTM list = repository_->GetQueryList();
    for (HRTMROW r = rtm_nth_row(list, 0); r != 0; r = rtm_row_next(list, r))
      if (std::strcmp(rtm_row_val(0, r).AsText(), "Library Trees") == 0) rtm_set_null(list, r, 1);
  }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    if (rc == 0) {
      proc_->Commit();
    } else {
      proc_->Rollback();
    }
    return rc == 0;
  }
  // One current object: id, class, name, container, context, master id
  // (0: null), creating user (null: none).
  bool AddObject(LONG id, LONG classId, const char* name, LONG container, LONG context,
                 LONG master = 0, const char* createdBy = nullptr) {
    const std::string by = createdBy != nullptr ? "'" + std::string(createdBy) + "'" : "NULL";
    const std::string masterText = master != 0 ? std::to_string(master) : "NULL";
    return Run(
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
        "Version, CreatedBy, MasterId) VALUES (" +
        std::to_string(id) + ", " + std::to_string(classId) + ", '" + name + "', " +
        std::to_string(container) + ", " + std::to_string(context) + ", 1, " + by + ", " +
        masterText + ")");
  }
  // An update lock of the session on the object, the session held by the login.
  bool Lock(LONG lockGroup, LONG object, LONG session, const char* login) {
    return Run("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType, IsolationLevel) "
               "VALUES (" +
               std::to_string(lockGroup) + ", " + std::to_string(object) + ", " +
               std::to_string(session) + ", 'U', 'L')") &&
           Run("INSERT INTO qnSession (SessionId, UserId, Login) VALUES (" +
               std::to_string(session) + ", 1, '" + login + "')");
  }
  DWORD Repo() const { return repository_->GetHandle(); }

  Backend backend_ = Backend::kSQLite;
  HMODULE layer_ = nullptr;
  std::unique_ptr<repodialogs_test::CTestHostApp> app_;
  CQNClassFactory factory_;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  std::unique_ptr<MapRepository, repocore_test::DropRepository> repository_;
};

}  // namespace repomap_test
