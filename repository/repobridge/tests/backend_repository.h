#pragma once
// The bridge's repository on a real backend, free of the test framework
// (the tests and the benchmark share it): the test meta-model's model root
// "XVModel" and value types of every kind, the repository made once per
// process and backend by the bridge's own plug-in repository, and its
// opening on a copy.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/proptypes/graphic_values.h"
#include "framework/proptypes/proptypes_app.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repobridge/bridge_plugin.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/tests/bridge_types.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/library.h"
#include "repository/repocore/message.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repocore/tests/query_test_support.h"

namespace bridge_backend_test {

using namespace bridge_test;  // NOLINT: the meta-model's codes and helpers
using pm::dbtest::Backend;

// The model root of the round trip and its further value types.
constexpr std::int16_t kXVModelType = 2000;
constexpr std::int16_t kRatio = 2120, kWeight = 2121, kSpot = 2122, kNumbers = 2123, kWords = 2124,
                       kBox = 2125, kTypeface = 2126, kComputed = 2127;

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
  if (R::Lookup(ZQProperty::kRect, KWTString()).length() == 0) CproptypesApp::RegisterTypes();
  new GVObjectFactoryT<UnitModel, GVObject>(kXVModelType, KWTString("XVModel"), 1, 0, 1, 0, KWTTrue,
                                            KWTFalse);
  R::AddOwnerType(kContainerType, kXVModelType);
  R::AddOwnerType(kItemType, kXVModelType);
  const KWTBoolean T = KWTTrue, F = KWTFalse;
  R::RegisterAliasProperty(kRatio, KWTString("Ratio"), 85, T, F, F, F);
  R::RegisterAliasProperty(kWeight, KWTString("Weight"), 1036, T, F, F, F);
  R::RegisterAliasProperty(kSpot, KWTString("Spot"), ZQProperty::kGraphicPoint, T, F, F, F);
  R::RegisterAliasProperty(kNumbers, KWTString("Numbers"), 88, T, F, F, F);
  R::RegisterAliasProperty(kWords, KWTString("Words"), 92, T, F, F, F);
  R::RegisterAliasProperty(kBox, KWTString("Box"), ZQProperty::kRect, T, F, F, F);
  R::RegisterAliasProperty(kTypeface, KWTString("Typeface"), ZQProperty::kLogicalFont, T, F, F, F);
  R::RegisterAliasProperty(kComputed, KWTString("Computed"), 87, T, F, F, F);
}

// A number no other process of the machine is likely to pick.
inline std::string Unique() {
  static const std::string text =
      std::to_string(std::random_device{}()) + "-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  return text;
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
// The meta-model and the bridge must be registered. A binary that tests
// more than one meta-model names each one's repositories by a flavour.
inline const pm::dbtest::FreshDatabase* Template(Backend backend, std::string* why,
                                                 const std::string& flavour = "") {
  using Key = std::pair<Backend, std::string>;
  static std::map<Key, pm::dbtest::FreshDatabase> made;
  static std::map<Key, std::string> failed;
  const Key key{backend, flavour};
  if (auto it = made.find(key); it != made.end()) return &it->second;
  if (auto it = failed.find(key); it != failed.end()) {
    *why = it->second;
    return nullptr;
  }
  auto fail = [&](const std::string& reason) -> const pm::dbtest::FreshDatabase* {
    failed[key] = *why = reason;
    return nullptr;
  };
  pm::dbtest::FreshDatabase db;
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, why)) return fail(*why);
  if (backend == Backend::kSQLite) {
    // The files outlive each test's own folder.
    static std::vector<std::filesystem::path> files;
    if (files.empty())
      std::atexit([] {
        for (const auto& f : files) {
          std::error_code ignored;
          std::filesystem::remove(f, ignored);
          // The sessions' liveness file beside it.
          std::filesystem::remove(f.string() + "-qnlive", ignored);
        }
      });
    files.push_back(std::filesystem::path("/tmp") /
                    ("repobridge-rep-" + Unique() + flavour + ".db"));
    std::filesystem::remove(files.back());
    db.dataSource = files.back().string();
  }
  std::unique_ptr<CQNServerProc> proc = repocore_test::ConnectBackend(backend, db);
  if (proc == nullptr) return fail("no connection");
  CQNObject::m_CurrentServer = proc.get();
  CQNObject::SetUJMMasterDB(MasterOf(backend));
  AppInfo()->SetClientBuildNumber(1207);
  const std::filesystem::path files =
      std::filesystem::temp_directory_path() / ("repobridge-metadata-" + Unique());
  std::filesystem::create_directories(files);
  pm::repocore::SetMetadataFolders({files.string(), files.string()});
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  static std::string* status = nullptr;
  std::string seen;
  status = &seen;
  CQNObject::m_DisplayStatus = [](const char* text) {
    if (status != nullptr && text != nullptr) *status += std::string(text) + "\n";
  };
  auto* repo =
      static_cast<CGVRepository*>(CGVClassFactory::GetInstance()->CreateRepository("Rep", nullptr));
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
  std::error_code ignored;
  std::filesystem::remove_all(files, ignored);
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
  return &(made[key] = db);
}

// Opens the bridge's repository "Rep" on a new connection to the database
// (a copy of the template) with a session, and a library "Lib" under it
// (made on the server unless its id is given). Empty, or what failed.
inline std::string OpenBridgeRepository(Backend backend, const pm::dbtest::FreshDatabase& db,
                                        std::unique_ptr<CQNServerProc>& proc, CGVRepository*& repo,
                                        CQNLibrary*& library, DWORD libraryId) {
  proc = repocore_test::ConnectBackend(backend, db);
  if (proc == nullptr) return "no connection";
  CQNObject::m_CurrentServer = proc.get();
  CQNObject::SetUJMMasterDB(MasterOf(backend));
  if (backend == Backend::kPostgreSQL && proc->OpenDatabase("Rep") != 0) return "no schema";
  repo =
      static_cast<CGVRepository*>(CGVClassFactory::GetInstance()->CreateRepository("Rep", nullptr));
  repo->SetNoQueryConnection(true);
  if (repo->Open(2, false, nullptr, nullptr, nullptr, nullptr, MasterOf(backend)) != 0)
    return "the repository did not open";
  CQNObject::SetCurrentRepository(repo);
  CQNObject::m_bIsDBO = 1;
  library = new CQNLibrary("Lib", repo, libraryId);
  if (libraryId == 0 && library->ServerCreate() != 0) return "no library";
  return "";
}

// Closes what OpenBridgeRepository opened: the repository with its session
// (when it is open), then, after `between` (the application letting the
// repository go, say), the master information and the connection.
inline void CloseBridgeRepository(std::unique_ptr<CQNServerProc>& proc, CGVRepository*& repo,
                                  const std::function<void()>& between = {}) {
  if (repo != nullptr) {
    CQNObject::m_CurrentServer = proc.get();
    if (CQNObject::GetCurrentRepository() == repo) repo->Close(0);
    CQNObject::SetCurrentRepository(nullptr);
    repo->SetSessionId(0);
    repo->Drop();
    repo = nullptr;
  }
  if (between) between();
  CQNObject::ServerClearMasterInfo();
  CQNObject::SetUJMMasterDB(nullptr);
  CQNObject::m_CurrentServer = nullptr;
  if (proc != nullptr) proc->Close();
  proc.reset();
}

}  // namespace bridge_backend_test
