// Saving a process model of n activities and 5n arrow segments to a
// repository through the program's save commands, on SQLite and on the
// private PostgreSQL cluster, in one run per backend and size (1,000 and
// 10,000 activities in an optimised build, 60 otherwise: the smoke run of
// the sanitizer build):
// - its first save (Save As into library "Sales"): the first of the run
//   alone, then in steady state (each a new model saved as a new name);
// - beside it the floor: the very rows that save wrote (its objects and
//   their property rows), written to files by the benchmark and loaded by
//   plain SQL in one transaction into tables of the same shape and keys by
//   the backend's own client (psql \copy into the private cluster,
//   sqlite3 .import into a WAL database); and our own bulk copy of them;
// - the first and the second save of one moved box after the Save As, each
//   reported alone (first runs), then the same save in steady state, and in
//   steady state again in a repository that holds further models as large;
// - the extraction and comparison alone (Review Changes, the review
//   answered with Cancel): the first review of the stored model alone,
//   then in steady state;
// - the save of one moved box in a library that keeps versions, the first
//   alone, then in steady state, with the rows each save adds.
// On PostgreSQL the saves run once more as a plain login, a Modeler of
// library Sales only ("PostgreSQLModeler"): the repository's row policies
// judge each row it writes by the libraries its profile allows.
// Every save counts its procedure calls ("calls") and the time of its
// read-back of what it stored ("read_back_ms", inside the save's time); the
// saves of a box move also give the slowest single save ("slowest_ms").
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
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/repository/xv_repository_ui.h"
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
#include "repository/repobridge/bridge_calls.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repobridge/tests/backend_repository.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repodialogs/tests/bare_base_app.h"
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

// The application object whose current repository the saves use.
class BenchApp : public repodialogs_test::BareBaseApp {
 public:
  BenchApp() : BareBaseApp("bench_repository_save") {}
};

// --- The repository ---

struct ObjectRow {
  LONG id = 0, container = 0, context = 0, version = 0;
  SHORT classId = 0;
  char name[129] = {};
  char origin[43] = {};
};
struct PropertyRow {
  LONG object = 0, property = 0, valueObject = 0, number = 0;
  SHORT sequence = 0, piece = 0;
  bool valueObjectNull = true, textNull = true, numberNull = true;
  char text[251] = {};
};

struct Setup {
  Backend backend = Backend::kSQLite;
  bool modeler = false;  // the saves run as a Modeler of Sales (PostgreSQL)
  bool ok = false;
  std::string why;
  BenchApp* app = nullptr;
  pm::dbtest::FreshDatabase db;
  std::unique_ptr<CQNServerProc> proc;
  CGVRepository* repository = nullptr;
  CQNLibrary* sales = nullptr;
  sModel* stored = nullptr;  // the model the last first save gave back
  int saves = 0;
  std::vector<ObjectRow> objects;  // what the first save wrote
  std::vector<PropertyRow> properties;
  LONG firstRowAfter = 0;  // the first save wrote the objects above this id
  bool floorMade = false;  // the floor's tables
  std::filesystem::path floorDir;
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

bool Run(const std::string& sql) { return pm::bench::RunStatement(g_setup->proc.get(), sql); }

// Whether the next setup's saves run as a Modeler of Sales.
bool g_asModeler = false;
constexpr char kModeler[] = "pmbenchmodeler";
constexpr char kModelerPassword[] = "modeler-pw";

// The repository's owner makes a plain login a user with a profile that may
// change models, assigned on library Sales only; then the repository is
// opened again on that login's connection. Empty when it went through.
std::string UseSalesModeler(Setup& s, DWORD libId) {
  if (!Run(std::string("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '") +
           kModeler + "') THEN CREATE ROLE " + kModeler + " LOGIN PASSWORD '" + kModelerPassword +
           "'; END IF; END $$") ||
      !Run("GRANT CONNECT ON DATABASE " + s.db.dataSource + " TO " + kModeler))
    return "the Modeler's login was not made";
  std::string name = kModeler;
  LONG zero = 0, login = 0, user = 0;
  if (CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, static_cast<void*>(&zero), 4, 0x1,
                            static_cast<void*>(&login), 4, 0x2, static_cast<void*>(name.data()),
                            static_cast<int>(name.size()), static_cast<int>(0xFFFF8001u),
                            static_cast<void*>(&user), 4) != 0 ||
      user == 0)
    return "the Modeler was not made a user";
  std::string profileName = "Sales modelers", description;
  BYTE origin[21] = {'S'};
  LONG profile = 0;
  if (CQNObject::ServerCall(
          "qn_Profile_New2", nullptr, 4, 0x2, static_cast<void*>(profileName.data()),
          static_cast<int>(profileName.size()), 0x2, static_cast<void*>(description.data()), 0,
          0x40, static_cast<void*>(origin), 21, static_cast<int>(0xFFFF8001u),
          static_cast<void*>(&profile), 4) != 0 ||
      profile == 0)
    return "the profile was not made";
  // "Update" (every change of a model) on the program's models, on models
  // and on libraries, in a library.
  for (LONG target : std::vector<LONG>{s.repository->GetClassId("XVModel"), 6, 2}) {
    LONG values[] = {profile, 11, 2, target, 0};
    SHORT granted = 1;
    std::vector<pm::repocore::ServerCallParam> params = {{1, &values[0], 4}, {1, &values[1], 4},
                                                         {1, &values[2], 4}, {1, &values[3], 4},
                                                         {1, &granted, 2},   {1, &values[4], 4}};
    if (pm::repocore::GateCall("qn_Profile_Edit2", params) != 0)
      return "the profile was not edited";
  }
  LONG sales = static_cast<LONG>(g_salesId);
  std::vector<pm::repocore::ServerCallParam> assign = {
      {1, &user, 4}, {1, &sales, 4}, {1, &profile, 4}};
  if (pm::repocore::GateCall("qn_User_AssignProfile", assign) != 0)
    return "the profile was not assigned";
  s.proc->Commit();
  s.sales->Drop();
  s.sales = nullptr;
  bridge_backend_test::CloseBridgeRepository(s.proc, s.repository);
  pm::dbtest::FreshDatabase modeler = s.db;
  modeler.user = kModeler;
  modeler.password = kModelerPassword;
  CQNLibrary* lib = nullptr;
  const std::string why = bridge_backend_test::OpenBridgeRepository(s.backend, modeler, s.proc,
                                                                    s.repository, lib, libId);
  if (!why.empty()) return "as the Modeler: " + why;
  lib->Drop();
  CQNObject::m_bIsDBO = 0;
  s.sales = new CQNLibrary("Sales", s.repository, g_salesId);
  return "";
}

Setup* Open(Backend backend) {
  if (g_setup != nullptr && g_setup->backend == backend && g_setup->modeler == g_asModeler)
    return g_setup;
  TearDown();
  g_setup = new Setup();
  Setup& s = *g_setup;
  s.backend = backend;
  s.modeler = g_asModeler;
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
  const DWORD libId = lib->GetId();
  lib->Drop();
  s.sales = new CQNLibrary("Sales", s.repository, 0);
  if (s.sales->ServerCreate() != 0) {
    s.why = "library Sales was not made";
    return g_setup;
  }
  g_salesId = s.sales->GetId();
  if (s.modeler) {
    s.why = UseSalesModeler(s, libId);
    if (!s.why.empty()) return g_setup;
  }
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
  // (The Modeler makes no table: our bulk copy is timed as the owner.)
  s.ok = s.modeler ||
         (Run("CREATE TABLE rawObject AS SELECT ObjectId, ClassId, ObjectName, ContainerId, "
              "ContextId, OriginId, Version FROM qnObject WHERE 1 = 0") &&
          Run("CREATE TABLE rawProperty AS SELECT * FROM qnObjectProperty WHERE 1 = 0"));
  if (!s.ok) s.why = "the raw tables were not made";
  return g_setup;
}

LONG MaxObjectId() {
  const auto rows = repocore_test::QueryRows("SELECT CAST(MAX(ObjectId) AS INTEGER) FROM qnObject");
  return rows.size() == 1 && rows[0] != "-" && rows[0] != "failed" ? std::stol(rows[0]) : 0;
}

// The rows of qnObject and qnObjectProperty above object id `after`.
void KeepRowsAfter(Setup& s, LONG after) {
  s.objects.clear();
  s.properties.clear();
  const std::string above = " WHERE ObjectId > " + std::to_string(after);
  auto each = [](const std::string& sql, auto&& take) {
    HRTM table = 0;
    CQNObject::ServerExecuteQueryText(sql.c_str(), "rows", &table, 10, nullptr, nullptr, nullptr,
                                      0);
    for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) take(rtm_nth_row(table, r));
    if (table != 0) rtm_delete(table);
  };
  auto text = [](int c, HRTMROW row, char* out, std::size_t size) {
    if (!rtm_is_null(c, row)) std::snprintf(out, size, "%s", rtm_row_val(c, row).AsText());
  };
  auto number = [](int c, HRTMROW row) {
    return rtm_is_null(c, row) ? 0L : static_cast<long>(rtm_row_val(c, row).AsLong());
  };
  each(
      "SELECT ObjectId, ClassId, ObjectName, ContainerId, ContextId, OriginId, Version FROM "
      "qnObject" +
          above,
      [&](HRTMROW row) {
        ObjectRow o;
        o.id = number(0, row);
        o.classId = static_cast<SHORT>(number(1, row));
        text(2, row, o.name, sizeof o.name);
        o.container = number(3, row);
        o.context = number(4, row);
        text(5, row, o.origin, sizeof o.origin);
        o.version = number(6, row);
        s.objects.push_back(o);
      });
  each(
      "SELECT ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, ValueObjectId, "
      "StringValue, "
      "IntValue FROM qnObjectProperty" +
          above,
      [&](HRTMROW row) {
        PropertyRow p;
        p.object = number(0, row);
        p.property = number(1, row);
        p.sequence = static_cast<SHORT>(number(2, row));
        p.piece = static_cast<SHORT>(number(3, row));
        p.valueObjectNull = rtm_is_null(4, row);
        p.valueObject = number(4, row);
        p.textNull = rtm_is_null(5, row);
        text(5, row, p.text, sizeof p.text);
        p.numberNull = rtm_is_null(6, row);
        p.number = number(6, row);
        s.properties.push_back(p);
      });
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

// The read-back's share of the saves made while the scope lives: the save
// timers' channel answers open for the read-back's items only, whose times
// it adds up (milliseconds).
class ReadBackTime final : public pm::repocore::DebugDumpHost {
 public:
  ReadBackTime() { pm::repocore::SetDebugDumpHost(this); }
  ~ReadBackTime() override { pm::repocore::SetDebugDumpHost(nullptr); }
  ReadBackTime(const ReadBackTime&) = delete;
  ReadBackTime& operator=(const ReadBackTime&) = delete;
  bool isChannelOpen(const CString& key) override { return key == "Save Timing"; }
  bool isItemEnabled(const CString&, const CString& item) override {
    return item.find("read back") != std::string::npos;
  }
  void enableItem(const CString&, const CString&, bool) override {}
  short indentation(const CString&) override { return 0; }
  void setIndentation(const CString&, short) override {}
  void writeText(const CString&, const CString&, short) override {}
  void addElapsed(const CString&, const CString& item, long seconds, long millis) override {
    if (item.find("read back") != std::string::npos) elapsed += seconds * 1000 + millis;
  }
  void resetClock(const CString&, bool) override {}
  void writeElapsed(const CString&, const CString&, long, long, short) override {}
  long elapsed = 0;
};

// The procedure calls made while the scope lives.
class CallCount : public pm::repocore::BuiltServerOperations {
 public:
  CallCount() { pm::repocore::SetServerOperationHost(this); }
  ~CallCount() override { pm::repocore::SetServerOperationHost(nullptr); }
  CallCount(const CallCount&) = delete;
  CallCount& operator=(const CallCount&) = delete;
  TVRRC call(const char* procedure, int* result,
             std::vector<pm::repocore::ServerCallParam>& p) override {
    ++calls;
    return BuiltServerOperations::call(procedure, result, p);
  }
  long calls = 0;
};

void FirstSave(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  if (!s.ok) {
    state.SkipWithError(("no repository: " + s.why).c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  long calls = 0;
  long readBack = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreeModelsBut(nullptr);
    s.stored = nullptr;
    g_saveAsName = "Big model " + std::to_string(++s.saves);
    sModel* m = MakeModel(n, g_saveAsName, static_cast<BYTE>(0x40 + s.saves));
    state.counters["segments"] = m != nullptr ? Segments(m) : 0;
    if (m != gp_modelhead && m != nullptr) {
      m->next = gp_modelhead;
      gp_modelhead = m;
    }
    const LONG before = MaxObjectId();
    state.ResumeTiming();
    sModel* saved = nullptr;
    int rc = 0;
    {
      CallCount count;
      ReadBackTime read;
      rc = pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr);
      calls += count.calls;
      readBack += read.elapsed;
    }
    state.PauseTiming();
    if (rc != 0 || saved == nullptr) {
      state.SkipWithError(("the save failed: " + std::to_string(rc)).c_str());
      break;
    }
    s.stored = saved;
    s.firstRowAfter = before;
    KeepRowsAfter(s, before);
    state.counters["objects"] = static_cast<double>(s.objects.size());
    state.counters["rows"] = static_cast<double>(s.properties.size());
    state.ResumeTiming();
  }
  state.counters["calls"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.counters["read_back_ms"] =
      benchmark::Counter(static_cast<double>(readBack), benchmark::Counter::kAvgIterations);
}

// The rows the last first save wrote, bulk copied by hand through the same
// connection in one transaction.
void RawBulkInsert(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  if (!s.ok || s.objects.empty()) {
    state.SkipWithError("nothing saved");
    return;
  }
  CQNServerProc* proc = s.proc.get();
  for (auto _ : state) {
    proc->BeginTransaction();
    ObjectRow o;
    proc->BulkCopyInit("rawObject");
    proc->BulkCopyBind(&o.id, 0, "ObjectId", 1, 1, 4);
    proc->BulkCopyBind(&o.classId, 0, "ClassId", 2, 1, 2);
    proc->BulkCopyBind(o.name, 1, "ObjectName", 3, 2, sizeof o.name);
    proc->BulkCopyBind(&o.container, 0, "ContainerId", 4, 1, 4);
    proc->BulkCopyBind(&o.context, 0, "ContextId", 5, 1, 4);
    proc->BulkCopyBind(o.origin, 1, "OriginId", 6, 2, sizeof o.origin);
    proc->BulkCopyBind(&o.version, 0, "Version", 7, 1, 4);
    for (const ObjectRow& row : s.objects) {
      o = row;
      proc->BulkCopySend();
    }
    proc->BulkCopyDone();
    PropertyRow p;
    proc->BulkCopyInit("rawProperty");
    proc->BulkCopyBind(&p.object, 0, "ObjectId", 1, 1, 4);
    proc->BulkCopyBind(&p.property, 0, "PropertyId", 2, 1, 4);
    proc->BulkCopyBind(&p.sequence, 0, "SequenceNumber", 3, 1, 2);
    proc->BulkCopyBind(&p.piece, 0, "ValueSequenceCount", 4, 1, 2);
    proc->BulkCopyBind(&p.valueObject, 0, "ValueObjectId", 5, 1, 4);
    proc->BulkCopyBind(p.text, 1, "StringValue", 6, 2, sizeof p.text);
    proc->BulkCopyBind(&p.number, 0, "IntValue", 7, 1, 4);
    for (const PropertyRow& row : s.properties) {
      p = row;
      proc->BulkCopySetNull(5, p.valueObjectNull ? 1 : 0);
      proc->BulkCopySetNull(6, p.textNull ? 1 : 0);
      proc->BulkCopySetNull(7, p.numberNull ? 1 : 0);
      proc->BulkCopySend();
    }
    proc->BulkCopyDone();
    proc->Commit();
    state.PauseTiming();
    Run("DELETE FROM rawObject");
    Run("DELETE FROM rawProperty");
    proc->Commit();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(s.objects.size() + s.properties.size());
}

// The first box of the first decomposition, moved right and back by turns.
void MoveABox(sModel* m, int round) {
  for (int i = 1; i < m->dgrslots; ++i) {
    sPage* page = m->dgrs[i].page;
    if (page == nullptr || page->ndabs == 0) continue;
    const int dx = round % 2 == 0 ? -40 : 40;
    page->dabs[0].rect[0] += dx;
    page->dabs[0].rect[2] += dx;
    return;
  }
}

// One box moved and the model saved, each iteration; the first and the
// second after the Save As run as benchmarks of one iteration of their own.
// Moves a box and saves, once per iteration, timing the saves alone.
void TimeBoxMoveSaves(benchmark::State& state, Setup& s) {
  g_reviewAnswer = 0;
  long calls = 0;
  long readBack = 0;
  double slowest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MoveABox(s.stored, ++s.saves);
    state.ResumeTiming();
    sModel* saved = nullptr;
    int rc = 0;
    {
      CallCount count;
      ReadBackTime read;
      const auto start = std::chrono::steady_clock::now();
      rc = pm::repository::save_model_to_repository(nullptr, s.stored, &saved, 0, 0);
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
      calls += count.calls;
      readBack += read.elapsed;
    }
    state.PauseTiming();
    if (rc != 0 || saved == nullptr) {
      state.SkipWithError(("the save failed: " + std::to_string(rc)).c_str());
      s.stored = nullptr;
      break;
    }
    s.stored = saved;
    FreeModelsBut(saved);
    state.ResumeTiming();
  }
  state.counters["calls"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.counters["slowest_ms"] = slowest;
  state.counters["read_back_ms"] =
      benchmark::Counter(static_cast<double>(readBack), benchmark::Counter::kAvgIterations);
}

void SaveAfterABoxMove(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  if (!s.ok || s.stored == nullptr) {
    state.SkipWithError("nothing saved");
    return;
  }
  TimeBoxMoveSaves(state, s);
}

// The same one-field save in a repository that holds the object rows of
// further models as large: copies of the saved model's rows under ids far
// above any the repository hands out, each copy in a unit of its own. What
// the save reads of the repository beyond its own unit shows as the
// difference to the steady save above; the copies go again afterwards.
constexpr int kOtherModels = 8;
constexpr LONG kOtherIdsFrom = 500000000;
constexpr LONG kOtherIdsStep = 10000000;

void SaveAmongOtherModels(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  if (!s.ok || s.stored == nullptr) {
    state.SkipWithError("nothing saved");
    return;
  }
  const std::string rows = " FROM qnObject WHERE ObjectId > " + std::to_string(s.firstRowAfter) +
                           " AND ObjectId < " + std::to_string(kOtherIdsFrom);
  bool made = true;
  for (int k = 0; k < kOtherModels && made; ++k) {
    const std::string shift = std::to_string(kOtherIdsFrom + k * kOtherIdsStep);
    made =
        Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "Version, MasterId) SELECT ObjectId + " +
            shift +
            ", ClassId, ObjectName, "
            "ContainerId + " +
            shift + ", ContextId + " + shift + ", Version, NULL" + rows);
  }
  if (made)
    TimeBoxMoveSaves(state, s);
  else
    state.SkipWithError("the other models' rows were not made");
  Run("DELETE FROM qnObject WHERE ObjectId >= " + std::to_string(kOtherIdsFrom));
  state.counters["other_models"] = kOtherModels;
}

// --- The floor: the same rows loaded by the backend's own client ---

bool Spawn(const std::string& program, const std::vector<std::string>& args) {
  DWORD code = 1;
  return pm::platform::SpawnProgram(program, args, true, &code) == 0 && code == 0;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// SQLite: the floor's database, in WAL, with the tables and indexes of the
// repository's two tables under the floor's names.
bool MakeSqliteFloor(Setup& s, std::string* why) {
  std::string schema = "PRAGMA journal_mode = WAL;\n";
  HRTM table = 0;
  CQNObject::ServerExecuteQueryText(
      "SELECT sql FROM sqlite_master WHERE tbl_name IN ('qnObject', 'qnObjectProperty') AND "
      "sql IS NOT NULL ORDER BY type DESC",
      "rows", &table, 10, nullptr, nullptr, nullptr, 0);
  for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
    std::string sql = rtm_row_val(0, rtm_nth_row(table, r)).AsText();
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"qnObjectProperty", "floorProperty"},
          {"qnObject", "floorObject"}})
      for (std::size_t at = sql.find(from); at != std::string::npos;
           at = sql.find(from, at + to.size()))
        sql.replace(at, from.size(), to);
    schema += sql + ";\n";
  }
  if (table != 0) rtm_delete(table);
  const auto script = s.floorDir / "schema.sql";
  if (!WriteFile(script, schema) || !Spawn("sqlite3", {"-bail", (s.floorDir / "floor.db").string(),
                                                       ".read " + script.string()})) {
    *why = "the floor's database was not made";
    return false;
  }
  return true;
}

// PostgreSQL: the repository's tables are in its schema.
const std::string kSearchPath = "SET search_path TO \"Rep\", rep, public;\n";

// The rows of the last first save written to files, by the backend's
// client, from the repository.
bool ExportRows(Setup& s, std::string* why) {
  const std::string above = " WHERE ObjectId > " + std::to_string(s.firstRowAfter);
  const auto objects = s.floorDir / "objects.csv", properties = s.floorDir / "properties.csv";
  if (s.backend == Backend::kSQLite) {
    const auto script = s.floorDir / "export.sql";
    if (!WriteFile(script, ".mode csv\n.once " + objects.string() + "\nSELECT * FROM qnObject" +
                               above + ";\n.once " + properties.string() +
                               "\nSELECT * FROM qnObjectProperty" + above + ";\n") ||
        !Spawn("sqlite3", {"-bail", s.db.dataSource, ".read " + script.string()})) {
      *why = "the rows were not exported";
      return false;
    }
    return true;
  }
  const auto script = s.floorDir / "export.sql";
  return WriteFile(script, kSearchPath + "\\copy (SELECT * FROM qnObject" + above + ") TO " +
                               Quoted(objects) +
                               " WITH (FORMAT csv)\n\\copy (SELECT * FROM qnObjectProperty" +
                               above + ") TO " + Quoted(properties) + " WITH (FORMAT csv)\n") &&
         pm::dbtest::RunPsqlScript(s.db, script.string(), why);
}

// The load of the exported rows in one transaction; `empty` the statements
// that empty the floor's tables again.
bool LoadScripts(Setup& s, std::filesystem::path* load, std::filesystem::path* empty) {
  const auto objects = s.floorDir / "objects.csv", properties = s.floorDir / "properties.csv";
  *load = s.floorDir / "load.sql";
  *empty = s.floorDir / "empty.sql";
  if (s.backend == Backend::kSQLite)
    return WriteFile(*load, "BEGIN;\n.import --csv " + objects.string() + " floorObject\n" +
                                ".import --csv " + properties.string() +
                                " floorProperty\nCOMMIT;\n") &&
           WriteFile(*empty, "DELETE FROM floorObject;\nDELETE FROM floorProperty;\n");
  return WriteFile(*load, kSearchPath + "BEGIN;\n\\copy floorObject FROM " + Quoted(objects) +
                              " WITH (FORMAT csv)\n\\copy floorProperty FROM " +
                              Quoted(properties) + " WITH (FORMAT csv)\nCOMMIT;\n") &&
         WriteFile(*empty, kSearchPath + "TRUNCATE floorObject, floorProperty;\n");
}

bool RunScript(Setup& s, const std::filesystem::path& script, std::string* why) {
  if (s.backend == Backend::kPostgreSQL)
    return pm::dbtest::RunPsqlScript(s.db, script.string(), why);
  if (Spawn("sqlite3", {"-bail", (s.floorDir / "floor.db").string(), ".read " + script.string()}))
    return true;
  *why = "sqlite3 failed on " + script.string();
  return false;
}

void PlainSqlFloor(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  std::string why;
  if (!s.ok || s.objects.empty()) {
    state.SkipWithError("nothing saved");
    return;
  }
  if (s.floorDir.empty()) {
    s.floorDir = std::filesystem::temp_directory_path() /
                 ("pm-save-floor-" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                  "-" + pm::dbtest::NameOf(backend));
    std::filesystem::create_directories(s.floorDir);
  }
  if (!s.floorMade) {
    s.floorMade =
        backend == Backend::kSQLite
            ? MakeSqliteFloor(s, &why)
            : WriteFile(
                  s.floorDir / "tables.sql",
                  kSearchPath +
                      "CREATE TABLE floorObject (LIKE qnObject INCLUDING ALL);\n"
                      "CREATE TABLE floorProperty (LIKE qnObjectProperty INCLUDING ALL);\n") &&
                  pm::dbtest::RunPsqlScript(s.db, (s.floorDir / "tables.sql").string(), &why);
    if (!s.floorMade) {
      state.SkipWithError(("no floor tables: " + why).c_str());
      return;
    }
  }
  std::filesystem::path load, empty;
  if (!ExportRows(s, &why) || !LoadScripts(s, &load, &empty)) {
    state.SkipWithError(("the rows were not written: " + why).c_str());
    return;
  }
  for (auto _ : state) {
    if (!RunScript(s, load, &why)) {
      state.SkipWithError(why.c_str());
      break;
    }
    state.PauseTiming();
    RunScript(s, empty, &why);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(s.objects.size() + s.properties.size());
}

// What the save does before it writes: the extraction of the framework
// model and its comparison with the stored unit (Review Changes, the review
// answered with Cancel, so nothing is applied). Each review moves one more
// box first, as a user reviews an edited model.
void ExtractAndCompare(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  if (!s.ok || s.stored == nullptr) {
    state.SkipWithError("nothing saved");
    return;
  }
  g_reviewAnswer = 2;
  _sCww window{};
  window.model = s.stored;
  window.dgrs = s.stored->dgrs;
  g_cww = &window;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MoveABox(s.stored, ++round);
    state.ResumeTiming();
    pm::repository::review_model_changes();
  }
  g_cww = nullptr;
  g_reviewAnswer = 0;
}

// A library that keeps versions: a model of the size saved into it with
// Save As (not timed), then one box moved and the model saved, each
// iteration; every save keeps a version of the stored model. "rows_added"
// counts the rows of both tables each save adds, "model_rows" those its
// Save As wrote (the model itself).
// The first versioned save runs alone as the first run; the steady state
// follows one such save made beforehand. The library keeps no versions
// afterwards.
void VersionedSaveAfterABoxMove(benchmark::State& state, Backend backend) {
  Setup& s = *Open(backend);
  if (!s.ok) {
    state.SkipWithError(("no repository: " + s.why).c_str());
    return;
  }
  auto keepVersions = [&](char keep) {
    LONG library = static_cast<LONG>(s.sales->GetId());
    return CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                 static_cast<void*>(&library), 4, 1, static_cast<void*>(&keep),
                                 1) == 0;
  };
  FreeModelsBut(nullptr);
  s.stored = nullptr;
  g_saveAsName = "Versioned model " + std::to_string(++s.saves);
  sModel* m =
      MakeModel(static_cast<int>(state.range(0)), g_saveAsName, static_cast<BYTE>(0x40 + s.saves));
  if (m != nullptr && m != gp_modelhead) {
    m->next = gp_modelhead;
    gp_modelhead = m;
  }
  // The rows of both tables: what each save adds, beside what the model
  // itself holds.
  auto rows = [] {
    long n = 0;
    for (const char* table : {"qnObject", "qnObjectProperty"}) {
      const auto r =
          repocore_test::QueryRows(std::string("SELECT CAST(COUNT(*) AS INTEGER) FROM ") + table);
      if (r.size() == 1 && r[0] != "-" && r[0] != "failed") n += std::stol(r[0]);
    }
    return n;
  };
  sModel* model = nullptr;
  const long beforeSaveAs = rows();
  if (m == nullptr || !keepVersions(1) ||
      pm::repository::save_model_to_repository_as(m, &model, 0, nullptr) != 0 || model == nullptr) {
    keepVersions(0);
    state.SkipWithError("the versioned library or its model could not be made");
    return;
  }
  const long modelRows = rows() - beforeSaveAs;
  g_reviewAnswer = 0;
  // The steady state starts after the first versioned save, made here.
  if (state.max_iterations > 1) {
    MoveABox(model, ++s.saves);
    sModel* saved = nullptr;
    if (pm::repository::save_model_to_repository(nullptr, model, &saved, 0, 0) != 0 ||
        saved == nullptr) {
      keepVersions(0);
      state.SkipWithError("the first versioned save failed");
      return;
    }
    model = saved;
    FreeModelsBut(saved);
  }
  long added = 0;
  long calls = 0;
  long readBack = 0;
  double slowest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MoveABox(model, ++s.saves);
    const long before = rows();
    state.ResumeTiming();
    sModel* saved = nullptr;
    int rc = 0;
    {
      CallCount count;
      ReadBackTime read;
      const auto start = std::chrono::steady_clock::now();
      rc = pm::repository::save_model_to_repository(nullptr, model, &saved, 0, 0);
      slowest = std::max(slowest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - start)
                                      .count());
      calls += count.calls;
      readBack += read.elapsed;
    }
    state.PauseTiming();
    if (rc != 0 || saved == nullptr) {
      state.SkipWithError(("the save failed: " + std::to_string(rc)).c_str());
      break;
    }
    added += rows() - before;
    model = saved;
    FreeModelsBut(saved);
    state.ResumeTiming();
  }
  state.counters["rows_added"] =
      benchmark::Counter(static_cast<double>(added), benchmark::Counter::kAvgIterations);
  state.counters["model_rows"] = static_cast<double>(modelRows);
  state.counters["slowest_ms"] = slowest;
  state.counters["calls"] =
      benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
  state.counters["read_back_ms"] =
      benchmark::Counter(static_cast<double>(readBack), benchmark::Counter::kAvgIterations);
  keepVersions(0);
  FreeModelsBut(nullptr);
}

// Per backend and size, in this order: the Save As (the first, then in
// steady state), the floor and our bulk copy of the last one's rows, the
// first and second save after it (one run each), the steady state, the
// steady state among other models, the first review (one run), the review
// in steady state, the first save in a library that keeps versions (one
// run), the same in steady state.
#define PM_SAVE_BENCHMARK(fn, backend, n, name, runs)          \
  BENCHMARK_CAPTURE(fn, backend##_##name, Backend::k##backend) \
      ->Arg(n)                                                 \
      ->Iterations(runs)                                       \
      ->UseRealTime()                                          \
      ->Unit(benchmark::kMillisecond)
#define PM_SAVE_BENCHMARKS(backend, n)                                               \
  PM_SAVE_BENCHMARK(FirstSave, backend, n, save_as, 1);                              \
  PM_SAVE_BENCHMARK(FirstSave, backend, n, save_as_steady, 3);                       \
  PM_SAVE_BENCHMARK(PlainSqlFloor, backend, n, floor, 3);                            \
  PM_SAVE_BENCHMARK(RawBulkInsert, backend, n, our_bulk_copy, 1);                    \
  PM_SAVE_BENCHMARK(SaveAfterABoxMove, backend, n, first_after_save_as, 1);          \
  PM_SAVE_BENCHMARK(SaveAfterABoxMove, backend, n, second_after_save_as, 1);         \
  PM_SAVE_BENCHMARK(SaveAfterABoxMove, backend, n, steady, 5);                       \
  PM_SAVE_BENCHMARK(SaveAmongOtherModels, backend, n, steady_among_other_models, 5); \
  PM_SAVE_BENCHMARK(ExtractAndCompare, backend, n, review_first, 1);                 \
  PM_SAVE_BENCHMARK(ExtractAndCompare, backend, n, review, 3);                       \
  PM_SAVE_BENCHMARK(VersionedSaveAfterABoxMove, backend, n, versioned_first, 1);     \
  PM_SAVE_BENCHMARK(VersionedSaveAfterABoxMove, backend, n, versioned_steady, 4)

PM_SAVE_BENCHMARKS(SQLite, kSmall);
PM_SAVE_BENCHMARKS(SQLite, kLarge);
PM_SAVE_BENCHMARKS(PostgreSQL, kSmall);
PM_SAVE_BENCHMARKS(PostgreSQL, kLarge);

// The same on PostgreSQL as a Modeler of Sales, with the row policies on:
// the floor (the same rows loaded by psql) beside the saves in this run.
#define PM_AS_MODELER(fn)                                      \
  void Modeler##fn(benchmark::State& state, Backend backend) { \
    g_asModeler = true;                                        \
    fn(state, backend);                                        \
    g_asModeler = false;                                       \
  }
PM_AS_MODELER(FirstSave)
PM_AS_MODELER(PlainSqlFloor)
PM_AS_MODELER(SaveAfterABoxMove)
PM_AS_MODELER(VersionedSaveAfterABoxMove)
#define PM_MODELER_BENCHMARK(fn, n, name, runs)                           \
  BENCHMARK_CAPTURE(Modeler##fn, PostgreSQL_##name, Backend::kPostgreSQL) \
      ->Arg(n)                                                            \
      ->Iterations(runs)                                                  \
      ->UseRealTime()                                                     \
      ->Unit(benchmark::kMillisecond)
#define PM_MODELER_BENCHMARKS(n)                                           \
  PM_MODELER_BENCHMARK(FirstSave, n, save_as, 1);                          \
  PM_MODELER_BENCHMARK(PlainSqlFloor, n, floor, 3);                        \
  PM_MODELER_BENCHMARK(SaveAfterABoxMove, n, first_after_save_as, 1);      \
  PM_MODELER_BENCHMARK(SaveAfterABoxMove, n, steady, 5);                   \
  PM_MODELER_BENCHMARK(VersionedSaveAfterABoxMove, n, versioned_first, 1); \
  PM_MODELER_BENCHMARK(VersionedSaveAfterABoxMove, n, versioned_steady, 4)

PM_MODELER_BENCHMARKS(kSmall);
PM_MODELER_BENCHMARKS(kLarge);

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
  if (!s.floorDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(s.floorDir, ignored);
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
