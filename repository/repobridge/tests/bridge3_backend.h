#pragma once
// The bridge on real repositories, SQLite and PostgreSQL: the test
// meta-model with a model root named "XVModel" and values of every kind,
// registered as a host registers its own; a repository made once per
// binary and backend by the bridge's own plug-in repository (its classes,
// property types and permissions written by the population), copied for
// each test (a file, or a database made from it as template) and opened
// with a session.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/coremeta/tests/gv_object_fixture.h"
#include "framework/proptypes/proptypes_app.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "repository/repobridge/bridge_plugin.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/prop_value_string.h"
#include "repository/repobridge/tests/bridge_fixture.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/library.h"
#include "repository/repocore/message.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repomodels/persistence_unit_map.h"

namespace bridge3_test {

using namespace bridge_test;  // NOLINT: the meta-model's codes and helpers
using pm::dbtest::Backend;

// The model root of the round trip and its further value types.
constexpr std::int16_t kXVModelType = 2000;
constexpr std::int16_t kRatio = 2120, kWeight = 2121, kSpot = 2122, kNumbers = 2123,
                       kWords = 2124, kBox = 2125, kTypeface = 2126, kComputed = 2127;

// The model root: a persistence unit of the framework.
class UnitModel : public TestObject<kXVModelType> {
 public:
  using TestObject<kXVModelType>::TestObject;
  KWTBoolean IsPersistenceUnit() const override { return KWTTrue; }

 protected:
  ~UnitModel() override = default;
};

inline void RegisterRoundTripTypes() {
  using R = GVFactoryRegistry;
  if (R::Lookup(pm::proptypes::kRectType, KWTString()).length() == 0) CproptypesApp::RegisterTypes();
  new GVObjectFactoryT<UnitModel, GVObject>(kXVModelType, KWTString("XVModel"), 1,
                                                           0, 1, 0, KWTTrue, KWTFalse);
  R::AddOwnerType(kContainerType, kXVModelType);
  R::AddOwnerType(kItemType, kXVModelType);
  const KWTBoolean T = KWTTrue, F = KWTFalse;
  R::RegisterAliasProperty(kRatio, KWTString("Ratio"), 85, T, F, F, F);
  R::RegisterAliasProperty(kWeight, KWTString("Weight"), 1036, T, F, F, F);
  R::RegisterAliasProperty(kSpot, KWTString("Spot"), pm::proptypes::kGraphicPointType, T, F, F, F);
  R::RegisterAliasProperty(kNumbers, KWTString("Numbers"), 88, T, F, F, F);
  R::RegisterAliasProperty(kWords, KWTString("Words"), 92, T, F, F, F);
  R::RegisterAliasProperty(kBox, KWTString("Box"), pm::proptypes::kRectType, T, F, F, F);
  R::RegisterAliasProperty(kTypeface, KWTString("Typeface"), pm::proptypes::kLogicalFontType, T,
                           F, F, F);
  R::RegisterAliasProperty(kComputed, KWTString("Computed"), 87, T, F, F, F);
}

inline const char* MasterOf(Backend backend) {
  return backend == Backend::kSQLite ? "main" : "public";
}

inline bool RunSql(CQNServerProc* proc, const std::string& sql) {
  const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
  proc->FlushResults();
  if (proc->isTransaction() == 0) proc->Commit();
  return rc == kTvrOk;
}

// The repository of each backend, made at its first test by the bridge's
// plug-in repository; null (the reason in *why) when it cannot be made.
// The meta-model and the bridge must be registered.
inline const pm::dbtest::FreshDatabase* Template(Backend backend, std::string* why) {
  static std::map<Backend, pm::dbtest::FreshDatabase> made;
  static std::map<Backend, std::string> failed;
  if (auto it = made.find(backend); it != made.end()) return &it->second;
  if (auto it = failed.find(backend); it != failed.end()) {
    *why = it->second;
    return nullptr;
  }
  auto fail = [&](const std::string& reason) -> const pm::dbtest::FreshDatabase* {
    failed[backend] = *why = reason;
    return nullptr;
  };
  pm::dbtest::FreshDatabase db;
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, why)) return fail(*why);
  if (backend == Backend::kSQLite) {
    // The file outlives each test's own folder.
    static const std::filesystem::path file =
        std::filesystem::path("/tmp") / ("repobridge-rep-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    std::atexit([] { std::filesystem::remove(file); });
    db.dataSource = file.string();
  }
  std::unique_ptr<CQNServerProc> proc = repocore_test::ConnectBackend(backend, db);
  if (proc == nullptr) return fail("no connection");
  CQNObject::m_CurrentServer = proc.get();
  CQNObject::SetUJMMasterDB(MasterOf(backend));
  AppInfo()->SetClientBuildNumber(1207);
  const std::filesystem::path files = pm::test::TempDir() / "metadata";
  std::filesystem::create_directories(files);
  pm::repocore::SetMetadataFolders({files.string(), files.string()});
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  static std::string* status = nullptr;
  std::string seen;
  status = &seen;
  CQNObject::m_DisplayStatus = [](const char* text) {
    if (status != nullptr && text != nullptr) *status += std::string(text) + "\n";
  };
  auto* repo = static_cast<CGVRepository*>(CGVClassFactory::GetInstance()->CreateRepository("Rep", nullptr));
  repo->SetNoQueryConnection(true);
  const TVRRC rc = repo->ServerCreate();
  CQNObject::m_DisplayStatus = nullptr;
  status = nullptr;
  // The login owns the repository: it may do anything.
  if (rc == 0 && !RunSql(proc.get(), "UPDATE qnUser SET IsDBO = 1")) seen += "no owner\n";
  std::string log = seen;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr) log += m->GetMessageText() + "\n";
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  if (CQNObject::GetCurrentRepository() == repo) repo->Close(0);
  CQNObject::SetCurrentRepository(nullptr);
  repo->SetSessionId(0);
  repo->Drop();
  CQNObject::ServerClearMasterInfo();
  CQNObject::SetUJMMasterDB(nullptr);
  pm::repocore::SetMetadataFolders({});
  proc->Close();
  CQNObject::m_CurrentServer = nullptr;
  CQNRepository::ResetStatics();
  if (rc != 0) return fail("the repository could not be made (" + std::to_string(rc) + "): " + log);
  return &(made[backend] = db);
}

// Counts the semantics that fire on the meta-model's objects.
struct SemanticCounts {
  coremeta_test::Recorder log;
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& line : log.log) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

class BridgeBackendTest : public BridgeTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    RegisterRoundTripTypes();
    repobridge::Initialize();
    CGVClassFactory::GetInstance()->AddRootType(kXVModelType);
    pm::dbtest::UsePrivateOdbcConfiguration();
    // The scripts and the query catalogue as shipped beside the library.
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
    std::string why;
    const pm::dbtest::FreshDatabase* source = Template(GetParam(), &why);
    if (source == nullptr) {
      if (GetParam() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning()) GTEST_SKIP() << why;
      FAIL() << why;
    }
    ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(GetParam(), *source, &db_, &why)) << why;
    ASSERT_NO_FATAL_FAILURE(OpenRepository());
  }
  void TearDown() override {
    for (CQNObject* o : dropLater_)
      if (CQNObject::IsValidObject(o)) {
        o->MarkClosed();
        o->DropContents(nullptr);
        o->Drop();
      }
    dropLater_.clear();
    CloseRepository();
    if (GetParam() == Backend::kSQLite && !db_.dataSource.empty()) {
      std::error_code ec;
      std::filesystem::remove(db_.dataSource, ec);
    }
    QNSetAppInstance(nullptr);
    BridgeTest::TearDown();
  }

  // A connection to the test's database and the bridge's repository on it,
  // opened with a session; its library "Lib".
  void OpenRepository(DWORD libraryId = 0) {
    proc_ = repocore_test::ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetUJMMasterDB(MasterOf(GetParam()));
    if (GetParam() == Backend::kPostgreSQL) ASSERT_EQ(proc_->OpenDatabase("Rep"), 0);
    repo_ = static_cast<CGVRepository*>(
        CGVClassFactory::GetInstance()->CreateRepository("Rep", nullptr));
    repo_->SetNoQueryConnection(true);
    ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, MasterOf(GetParam())), 0)
        << LastLogged();
    CQNObject::SetCurrentRepository(repo_);
    CQNObject::m_bIsDBO = 1;
    library_ = new CQNLibrary("Lib", repo_, libraryId);
    if (libraryId == 0) ASSERT_EQ(library_->ServerCreate(), 0) << LastLogged();
    dropLater_.push_back(library_);
  }
  // In a forked process: the parent's connection and objects are left
  // alone (closing the connection would end the parent's session), and
  // the repository is opened on a connection of its own.
  void ReopenInChild() {
    (void)proc_.release();
    repo_ = nullptr;
    dropLater_.clear();
    OpenRepository(library_->GetId());
  }
  void CloseRepository() {
    if (repo_ != nullptr) {
      CQNObject::m_CurrentServer = proc_.get();
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
      repo_ = nullptr;
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::SetUJMMasterDB(nullptr);
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
  }

  std::vector<std::string> Rows(const std::string& sql) { return repocore_test::QueryRows(sql); }
  std::string One(const std::string& sql) {
    const std::vector<std::string> rows = Rows(sql);
    return rows.empty() ? "none" : rows[0];
  }
  unsigned short ClassOf(const char* name) { return repo_->GetClassId(name); }

  // --- Models ---
  // The unit of a model in memory (the caller hands it to a save).
  CGVPersistenceUnit* UnitOf(GVObject* model) {
    // The unit owns the model from now on.
    std::erase(roots, model);
    return dynamic_cast<CGVPersistenceUnit*>(
        CGVClassFactory::GetInstance()->CreateZenthraPersistenceUnit(model, library_));
  }
  // A unit for the stored model of the id, read back from the server.
  CGVPersistenceUnit* Stored(DWORD id, const char* name, TVRRC* rc = nullptr) {
    CQNFactoryContext made(static_cast<SHORT>(ClassOf("XVModel")), name, id);
    made.SetMasterId(id);
    auto* unit = dynamic_cast<CGVPersistenceUnit*>(CGVClassFactory::GetInstance()->CreatePersistenceUnit(
        static_cast<SHORT>(ClassOf("XVModel")), &made, library_));
    if (unit == nullptr) return nullptr;
    const TVRRC result = unit->RetrieveFromServer(0, 0, &made);
    if (rc != nullptr) *rc = result;
    unit->UpdateVersion();
    return unit;
  }
  // The first save of a model: its unit's id, 0 on failure.
  DWORD FirstSave(GVObject* model) {
    CQNPersistenceUnit* client = UnitOf(model);
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo_->Update(nullptr, client, 0, 0, nullptr, result, 0, nullptr);
    EXPECT_EQ(rc, 0) << LastLogged();
    repo_->EndBulkCopy();
    if (rc != 0 || client == nullptr) return 0;
    dropLater_.push_back(client->GetObjectA());
    return client->GetObjectA()->GetId();
  }

  // Every table a save writes, row by row.
  std::vector<std::string> Snapshot() {
    std::vector<std::string> all;
    for (const char* sql :
         {"SELECT ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version, MasterId FROM "
          "qnObject WHERE ClassId > 7 ORDER BY ObjectId",
          "SELECT ObjectId, PropertyId, SequenceNumber, StringValue, IntValue, ValueObjectId FROM "
          "qnObjectProperty ORDER BY ObjectId, PropertyId, SequenceNumber"}) {
      for (const std::string& row : Rows(sql)) all.push_back(row);
      all.push_back("--");
    }
    return all;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CGVRepository* repo_ = nullptr;
  CQNLibrary* library_ = nullptr;
  std::vector<CQNObject*> dropLater_;
};

}  // namespace bridge3_test
