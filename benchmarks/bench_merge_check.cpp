// The check of a merged model before a stale save stores it, on a stored
// model of n activities and 5n arrow segments (1,000 and 10,000 in an
// optimised build, 60 otherwise: the smoke run of the sanitizer build), on
// SQLite and on the private PostgreSQL cluster:
// - the check of the merged model alone (its read back into records and
//   the model check), as a check that read no current version would cost;
// - the same with the current version beside it, as the save runs it: the
//   current version read back too, checked, and the merged model's arrow
//   ends compared with its boxes; the difference is the extra read;
// - the floor, outside our code in the same run: the stored rows of the
//   unit (its current objects and their property rows) read by a plain SQL
//   query through the ODBC driver manager's own SQLFetch and SQLGetData on
//   the same connection.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/bench_tree_model.h"
#include "benchmarks/repository_bench.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procmeta/procmeta.h"
#include "framework/proptypes/proptypes_app.h"
#include "framework/registryif/registryif_reset.h"
#include "modelstudio/repository/xv_merge_check.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "platform/core/dynlib.h"
#include "platform/core/odbc.h"
#include "platform/core/process.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/repobridge/bridge_calls.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repobridge/tests/backend_repository.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repodialogs/tests/bare_base_app.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/quillon.h"
#include "uiresources/uiresources.h"

namespace {

using pm::bench::MakeModel;
using pm::bench::Segments;
using pm::dbtest::Backend;

#ifdef NDEBUG
constexpr int kSmall = 1000, kLarge = 10000;
#else
constexpr int kSmall = 60, kLarge = 60;
#endif

class BenchApp : public repodialogs_test::BareBaseApp {
 public:
  BenchApp() : BareBaseApp("bench_merge_check") {}
};

// --- The repository ---

struct Setup {
  Backend backend = Backend::kSQLite;
  bool ok = false;
  std::string why;
  BenchApp* app = nullptr;
  pm::dbtest::FreshDatabase db;
  std::unique_ptr<CQNServerProc> proc;
  CGVRepository* repository = nullptr;
  CQNLibrary* sales = nullptr;
  int size = 0;
  sModel* stored = nullptr;  // the model stored, as the program holds it
  DWORD unit = 0;            // its stored unit's object
};
Setup* g_setup = nullptr;

std::string g_saveAsName;
DWORD g_salesId = 0;
bool ChooseSales(HWND, DWORD, CQNFactoryContext* library, CQNFactoryContext* model, const char*) {
  library->m_strName = "Sales";
  library->m_nId = g_salesId;
  model->m_strName = g_saveAsName;
  model->m_nId = 0;
  return true;
}
TVRURC g_reviewAnswer = 0;
struct AnsweringReview final : pm::repodialogs::ChangeManagerHost {
  TVRURC updateScripts(HWND, DWORD, DWORD, DWORD, const char*, const char*, void*, void*, void*,
                       void*, const char*, int, int, WORD, int, int, QNReviewWindowProc, void (*)(),
                       void*) override {
    return g_reviewAnswer;
  }
};
AnsweringReview g_review;

void TearDown();

Setup* Open(Backend backend) {
  if (g_setup != nullptr && g_setup->backend == backend) return g_setup;
  TearDown();
  g_setup = new Setup();
  Setup& s = *g_setup;
  s.backend = backend;
  pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
  pm::repocore::ResetRepositoryCore();
  pm::registryif::ResetForTests();
  pm::proptypes::ResetForTests();
  pm::pmeta::ResetForTests();
  pm::pconv::ResetForTests();
  KWprocconvert::Initialize();
  pm::repobridge::ResetBridgeHosts();
  _rcInst = GetRC_Handle();
  pm::procdata::InstallHeapHooks();
  if (NGInit1() != 1) {
    s.why = "the model library did not start";
    return g_setup;
  }
  pm::repository::InstallModelBlockHooks();
  repobridge::Initialize();
  CGVClassFactory::GetInstance()->AddRootType(1007);
  pm::dbtest::UsePrivateOdbcConfiguration();
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  s.app = new BenchApp();
  const pm::dbtest::FreshDatabase* source =
      bridge_backend_test::Template(backend, &s.why, "process");
  if (source == nullptr || !pm::dbtest::MakeDatabaseFrom(backend, *source, &s.db, &s.why))
    return g_setup;
  CQNLibrary* lib = nullptr;
  s.why = bridge_backend_test::OpenBridgeRepository(backend, s.db, s.proc, s.repository, lib, 0);
  if (!s.why.empty()) return g_setup;
  lib->Drop();
  s.sales = new CQNLibrary("Sales", s.repository, 0);
  if (s.sales->ServerCreate() != 0) {
    s.why = "library Sales was not made";
    return g_setup;
  }
  g_salesId = s.sales->GetId();
  s.app->UseRepository(s.repository->GetHandle());
  s.app->m_bReviewChanges = 0;
  pm::repodialogs::SetChangeManagerHost(&g_review);
  // The save-as dialog chooses Sales.
  struct SalesChoice : pm::repository::NoRepositoryDialogs {
    bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
                const char* query) override {
      return ChooseSales(parent, repository, library, model, query);
    }
  };
  static SalesChoice dialogs;
  pm::repository::SetRepositoryDialogHost(&dialogs);
  s.ok = true;
  return g_setup;
}

// Frees the open models but the one the box-move saves work on.
void FreeModelsBut(sModel* keep) {
  sModel** link = &gp_modelhead;
  while (*link != nullptr) {
    sModel* m = *link;
    if (m == keep) {
      link = &m->next;
      continue;
    }
    *link = m->next;
    m->next = nullptr;
    if (XVQNModelBlock* block = ModelBlockOf(m)) {
      block->ReleaseUnit(0);
      block->ReleaseLibrary();
    }
    if (gp_cm == m) gp_cm = nullptr;
    free_model(m);
  }
}

// The model of n activities stored by Save As, once per size; the model the
// program then holds and its unit.
bool Stored(Setup& s, int n, std::string* why) {
  if (s.stored != nullptr && s.size == n) return true;
  FreeModelsBut(nullptr);
  s.stored = nullptr;
  g_saveAsName = "Merged model " + std::to_string(n);
  sModel* m = MakeModel(n, g_saveAsName, static_cast<BYTE>(0x30 + (n % 200)));
  if (m == nullptr) return *why = "no model", false;
  if (m != gp_modelhead) {
    m->next = gp_modelhead;
    gp_modelhead = m;
  }
  sModel* saved = nullptr;
  if (pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr) != 0 || saved == nullptr)
    return *why = "the save failed", false;
  XVQNModelBlock* block = ModelBlockOf(saved);
  if (block == nullptr || block->unit == nullptr || block->unit->GetObjectA() == nullptr)
    return *why = "no stored unit", false;
  s.stored = saved;
  s.size = n;
  s.unit = block->unit->GetObjectA()->GetId();
  return true;
}

CQNPersistenceUnit* UnitOf(Setup& s) {
  XVQNModelBlock* block = ModelBlockOf(s.stored);
  return block != nullptr ? block->unit : nullptr;
}

// The merge check as a stale save runs it; with `withCurrent` false the
// merged model alone.
void MergeCheck(benchmark::State& state, Backend backend, bool withCurrent) {
  Setup& s = *Open(backend);
  std::string why;
  if (!s.ok || !Stored(s, static_cast<int>(state.range(0)), &why)) {
    state.SkipWithError(("no stored model: " + s.why + why).c_str());
    return;
  }
  CQNPersistenceUnit* unit = UnitOf(s);
  // The generated model's labels sit where no label layout put them: the
  // check names them (the same in both versions, so the check with the
  // current version beside it passes); its cost is what is timed.
  std::size_t said = 0;
  for (auto _ : state) {
    const std::string faults = pm::repository::CheckMergedUnit(unit, withCurrent ? unit : nullptr);
    said = faults.size();
    benchmark::DoNotOptimize(said);
  }
  state.counters["said"] = static_cast<double>(said);
  state.counters["segments"] = Segments(s.stored);
}
void MergedOnly(benchmark::State& state, Backend backend) { MergeCheck(state, backend, false); }

// The page and box numbers of a merged model made those its open gives, as
// a partial update's fix-up runs it before the merge is stored.
void NumberPages(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  std::string why;
  if (!s.ok || !Stored(s, static_cast<int>(state.range(0)), &why)) {
    state.SkipWithError(("no stored model: " + s.why + why).c_str());
    return;
  }
  auto* bridge = dynamic_cast<CGVPersistenceUnit*>(UnitOf(s));
  GVObject* core = bridge != nullptr ? bridge->GetCoreObject() : nullptr;
  if (core == nullptr) {
    state.SkipWithError("no framework model");
    return;
  }
  for (auto _ : state) pm::repository::NumberPagesAsOpened(core);
  state.counters["segments"] = Segments(s.stored);
}
void WithCurrent(benchmark::State& state, Backend backend) { MergeCheck(state, backend, true); }

// The floor: the unit's current objects and their property rows read by
// the driver manager on the program's connection.
void PlainSqlRead(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  std::string why;
  if (!s.ok || !Stored(s, static_cast<int>(state.range(0)), &why)) {
    state.SkipWithError(("no stored model: " + s.why + why).c_str());
    return;
  }
  using namespace pm::odbc;
  HMODULE lib = LoadLibrary("ODBC32.DLL");
  auto allocStmt = reinterpret_cast<PFN_SQLAllocStmt>(GetProcAddress(lib, "SQLAllocStmt"));
  auto prepare = reinterpret_cast<PFN_SQLPrepare>(GetProcAddress(lib, "SQLPrepare"));
  auto execute = reinterpret_cast<PFN_SQLExecute>(GetProcAddress(lib, "SQLExecute"));
  auto fetch = reinterpret_cast<PFN_SQLFetch>(GetProcAddress(lib, "SQLFetch"));
  auto getData = reinterpret_cast<PFN_SQLGetData>(GetProcAddress(lib, "SQLGetData"));
  auto freeStmt = reinterpret_cast<PFN_SQLFreeStmt>(GetProcAddress(lib, "SQLFreeStmt"));
  if (allocStmt == nullptr || prepare == nullptr || execute == nullptr || fetch == nullptr ||
      getData == nullptr || freeStmt == nullptr) {
    state.SkipWithError("no driver manager");
    return;
  }
  SQLHDBC dbc = pm::dbclient::OdbcConnectionHandleForTests(s.proc->GetConnection());
  const std::string select =
      "SELECT o.ObjectId, o.ClassId, o.ObjectName, p.PropertyId, p.SequenceNumber, "
      "p.ValueObjectId, p.StringValue, p.IntValue FROM qnObject o LEFT JOIN qnObjectProperty p "
      "ON p.ObjectId = o.ObjectId WHERE o.ContainerId = " +
      std::to_string(s.unit) + " AND o.EndVersion IS NULL ORDER BY o.ObjectId";
  long rows = 0;
  for (auto _ : state) {
    SQLHSTMT stmt = nullptr;
    allocStmt(dbc, &stmt);
    prepare(stmt, reinterpret_cast<SQLCHAR*>(const_cast<char*>(select.c_str())), kNts);
    execute(stmt);
    rows = 0;
    while (fetch(stmt) == kSuccess) {
      int number = 0;
      char text[256];
      SQLLEN ind = 0;
      for (SQLUSMALLINT c : {1, 2, 4, 5, 6, 8}) getData(stmt, c, 4, &number, 4, &ind);
      for (SQLUSMALLINT c : {3, 7}) getData(stmt, c, 1, text, sizeof text, &ind);
      benchmark::DoNotOptimize(number);
      ++rows;
    }
    freeStmt(stmt, 1);
    if (rows == 0) {
      state.SkipWithError("no rows");
      break;
    }
  }
  FreeLibrary(lib);
  state.counters["rows"] = static_cast<double>(rows);
}

#define PM_MERGE_BENCHMARK(fn, backend, n, runs)            \
  BENCHMARK_CAPTURE(fn, backend##_##n, Backend::k##backend) \
      ->Arg(n)                                              \
      ->Iterations(runs)                                    \
      ->UseRealTime()                                       \
      ->Unit(benchmark::kMillisecond)
#define PM_MERGE_BENCHMARKS(backend, n)           \
  PM_MERGE_BENCHMARK(MergedOnly, backend, n, 3);  \
  PM_MERGE_BENCHMARK(WithCurrent, backend, n, 3); \
  PM_MERGE_BENCHMARK(NumberPages, backend, n, 3); \
  PM_MERGE_BENCHMARK(PlainSqlRead, backend, n, 5)

PM_MERGE_BENCHMARKS(SQLite, kSmall);
PM_MERGE_BENCHMARKS(SQLite, kLarge);
PM_MERGE_BENCHMARKS(PostgreSQL, kSmall);
PM_MERGE_BENCHMARKS(PostgreSQL, kLarge);

void TearDown() {
  if (g_setup == nullptr) return;
  Setup& s = *g_setup;
  g_cww = nullptr;
  FreeModelsBut(nullptr);
  gp_cm = nullptr;
  gp_cww = nullptr;
  pm::repository::SetRepositoryDialogHost(nullptr);
  pm::repodialogs::SetChangeManagerHost(nullptr);
  if (s.sales != nullptr && CQNObject::IsValidObject(s.sales)) s.sales->Drop();
  s.sales = nullptr;
  bridge_backend_test::CloseBridgeRepository(s.proc, s.repository, [&] {
    if (s.app != nullptr) s.app->UseRepository(0);
  });
  if (s.backend == Backend::kSQLite && !s.db.dataSource.empty()) {
    std::error_code ignored;
    std::filesystem::remove(s.db.dataSource, ignored);
  }
  QNSetAppInstance(nullptr);
  QNOQuillon::Terminate();
  repobridge::Terminate();
  CGVClassFactory::Terminate();
  pm::procdata::ResetHooks();
  NGUnInit1();
  pm::registryif::ResetForTests();
  pm::repobridge::ResetBridgeHosts();
  pm::pmeta::ResetForTests();
  pm::pconv::ResetForTests();
  pm::proptypes::ResetForTests();
  delete s.app;
  pm::repocore::ResetRepositoryCore();
  delete g_setup;
  g_setup = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
