#pragma once
// The bridge on real repositories, SQLite and PostgreSQL: the test
// meta-model with a model root named "XVModel" and values of every kind,
// registered as a host registers its own; a repository made once per
// binary and backend by the bridge's own plug-in repository (its classes,
// property types and permissions written by the population), copied for
// each test (a file, or a database made from it as template) and opened
// with a session.
#include <gtest/gtest.h>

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
#include "repository/repobridge/tests/backend_repository.h"
#include "repository/repobridge/tests/bridge_fixture.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/library.h"
#include "repository/repocore/message.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repomodels/persistence_unit_map.h"

namespace bridge_backend_test {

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
    ASSERT_EQ(OpenBridgeRepository(GetParam(), db_, proc_, repo_, library_, libraryId), "")
        << LastLogged();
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
  void CloseRepository() { bridge_backend_test::CloseBridgeRepository(proc_, repo_); }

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
    auto* unit =
        dynamic_cast<CGVPersistenceUnit*>(CGVClassFactory::GetInstance()->CreatePersistenceUnit(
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

}  // namespace bridge_backend_test
