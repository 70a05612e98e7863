// A straight save on a SQLite repository, in one run: a stored unit of
// 10,000 objects, the client's image with 100 changed notes. Timed: the
// save after the client has handed over its image (build, checks, ids,
// execution in one transaction) and the whole Update; against the script's
// Build alone plus 100 bare procedure calls on the same connection.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/tests/unit_client.h"
#include "repository/repomodels/tests/unit_tables.h"

namespace {

using unit_client::ClientFactory;
using unit_client::ClientObject;
using unit_client::ClientUnit;
using unit_client::kFolderClass;
using unit_client::kItemClass;
using unit_client::kLibraryClass;
using unit_client::kUnitClass;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kObjects = 2000;
#else
constexpr int kObjects = 10000;
#endif
constexpr int kFolders = 100;
constexpr int kChanged = 100;
constexpr unsigned kNote = 60;

class BenchRepository : public CQNPluginRepository {
 public:
  BenchRepository() : CQNPluginRepository("Rep", nullptr) {}
  void PopulateClientPropertyTypes(HRTM) override {}
  void PopulateClientObjectTypes(HRTM) override {}
  void PopulateClientPropertyUsages() override {}
  CString GetClientInfoText() override { return ""; }
  CString GetAppDataDirectory() override { return ""; }
  HRTM& Classes() { return m_hClassRTM; }
  HRTM& Properties() { return m_hProperties; }
  HRTM& Queries() { return m_hQueryList; }
  using CQNPluginRepository::PerformStraightSave;
};

// The model; round r changes the notes of 100 objects spread over it.
std::vector<unit_client::ModelObject> Model(int round) {
  std::vector<unit_client::ModelObject> model;
  for (int i = 0; i < kFolders; ++i)
    model.push_back({kFolderClass, "F" + std::to_string(i), -1, {}, {}, {}});
  for (int i = kFolders; i < kObjects; ++i) {
    const bool changed = round > 0 && i % ((kObjects - kFolders) / kChanged) == 0;
    model.push_back({kItemClass,
                     "I" + std::to_string(i),
                     i % kFolders,
                     {{kNote, changed ? "round " + std::to_string(round) : "note"}},
                     {},
                     {}});
  }
  return model;
}

struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  BenchRepository* repository = nullptr;
  ClientFactory factory;
  ClientObject* library = nullptr;
  DWORD unitId = 0;
  int round = 0;
  bool ok = false;
};
Setup g_setup;

// Argument 0 of the runs: 1 pairs the images by origin id (the script's
// hashed path), 0 by identity. Every image of the unit carries the unit's
// own origin id (the stored one reads it back from the unit's row).
ClientUnit* NewUnit(Setup& s, DWORD id, bool hashRefs = false) {
  CQNFactoryContext made(kUnitClass, "Model", id);
  made.SetMasterId(id);
  auto* unit =
      static_cast<ClientUnit*>(s.factory.CreatePersistenceUnit(kUnitClass, &made, s.library));
  unit->originIds = true;
  unit->hashRefs = hashRefs;
  BYTE own[20];
  for (int b = 0; b < 20; ++b) own[b] = static_cast<BYTE>(0xA0 + b);
  unit->SetOriginId(own);
  return unit;
}

void Release(ClientUnit* unit) {
  unit->MarkClosed();
  unit->DropContents(nullptr);
  unit->DropFromContextChain();
}

ClientUnit* Retrieve(Setup& s, bool hashRefs) {
  ClientUnit* unit = NewUnit(s, s.unitId, hashRefs);
  CQNFactoryContext made(kUnitClass, "Model", s.unitId);
  made.SetMasterId(s.unitId);
  if (unit->RetrieveFromServer(0, 0, &made) != 0) return nullptr;
  unit->UpdateVersion();
  return unit;
}

Setup& Open() {
  Setup& s = g_setup;
  if (s.proc != nullptr) return s;
  s.proc = pm::bench::StartBenchServer(pm::dbtest::Backend::kSQLite);
  if (s.proc == nullptr) return s;
  for (const char* script : {"QuillonSchema", "QuillonStoredProc", "QuillonStoredProc1",
                             "QuillonSecurity", "QuillonUnits"})
    if (CQNObject::ServerExecuteBatchFile(script) != 0) return s;
  LONG zero = 0;
  LONG user = 0;
  char login[] = "owner";
  CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x0001, static_cast<void*>(&zero), 4, 0x0001,
                        static_cast<void*>(&zero), 4, 0x0002, static_cast<void*>(login), 5, 0x8001,
                        static_cast<void*>(&user), 4);
  s.proc->ExecuteCommand("UPDATE qnUser SET IsDBO = 1");
  s.proc->FlushResults();
  CQNObject::SetCurrentClassFactory(&s.factory);
  s.repository = new BenchRepository();
  s.repository->Classes() = unit_tables::ClientClasses();
  s.repository->Properties() = unit_tables::ClientProperties();
  s.repository->Queries() = unit_tables::QueryCatalogueOf(PM_QUERY_FILE);
  s.repository->BuildLookups();
  CQNRepository::m_nLibraryClass = kLibraryClass;
  CQNRepository::m_nDoCreate = 1;
  CQNRepository::m_nDoDelete = 2;
  CQNRepository::m_nDoSetProperty = 5;
  CQNRepository::m_nDoSetPhysicalProp = 6;
  CQNObject::SetCurrentRepository(s.repository);
  CQNObject::m_bIsDBO = 1;
  s.library = new ClientObject(kLibraryClass, nullptr, "Lib", nullptr, 7);
  ClientUnit* unit = NewUnit(s, 0);
  unit->model = Model(0);
  CQNPersistenceUnit* client = unit;
  CQNPersistenceUnit* result = nullptr;
  if (s.repository->Update(nullptr, client, 0, 0, nullptr, result, 0, nullptr) != 0) return s;
  s.repository->EndBulkCopy();
  s.unitId = unit->GetId();
  Release(unit);
  s.ok = true;
  return s;
}

// The stored image read back and a client unit of the next round's model
// (its image handed over when asked); both go after the timed part.
struct Images {
  ClientUnit* stored = nullptr;
  ClientUnit* client = nullptr;
};
Images Prepare(Setup& s, bool hashRefs, int round, bool handOver) {
  Images i;
  i.stored = Retrieve(s, hashRefs);
  i.client = NewUnit(s, s.unitId, hashRefs);
  i.client->model = Model(round);
  if (handOver) {
    i.client->CQNPersistenceUnit::CopyAccessInfo(i.stored);
    i.client->RetrieveFromClient();
  }
  return i;
}
void Release(Images& i) {
  Release(i.stored);
  Release(i.client);
}

// The 100 bare calls of the procedure that writes a value.
void BareWrites(Setup& s) {
  LONG session = 0;
  LONG object = static_cast<LONG>(s.unitId);
  SHORT property = 58;
  LONG zero = 0;
  SHORT piece = 0;
  char text[] = "bare";
  for (int i = 0; i < kChanged; ++i)
    CQNObject::ServerCall("qn_Property_New", nullptr, 8, 0x0001, static_cast<void*>(&session), 4,
                          0x0001, static_cast<void*>(&object), 4, 0x0001,
                          static_cast<void*>(&property), 2, 0x0001, static_cast<void*>(&zero), 4,
                          0x0001, static_cast<void*>(&piece), 2, 0x0001, nullptr, 0, 0x0001,
                          nullptr, 0, 0x0002, static_cast<void*>(text), 4);
}

// Argument 1: 0 the save proper (the client's image is in hand; the script
// is built, checked, given its ids and executed), 1 the whole Update of the
// client (its version check and the hand-over of its image included).
void StraightSave(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  const bool whole = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Images i = Prepare(s, state.range(0) != 0, ++s.round, !whole);
    CQNPersistenceUnit* client = i.client;
    CQNPersistenceUnit* saved = nullptr;
    CQNPersistenceUnit* clientResult = nullptr;
    state.ResumeTiming();
    const TVRRC rc = whole
                         ? s.repository->Update(i.stored, client, 0, 0, nullptr, saved, 0, nullptr)
                         : s.repository->PerformStraightSave(i.stored, client, 0, 1, saved,
                                                             clientResult, nullptr, nullptr);
    state.PauseTiming();
    state.counters["rc"] = rc;
    Release(i);
    state.ResumeTiming();
  }
}
BENCHMARK(StraightSave)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The yardstick: the same script's Build, then 100 bare calls of the
// procedure that writes a value, each on its own.
void BuildAndBareCalls(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Images i = Prepare(s, state.range(0) != 0, s.round + 1, true);
    state.ResumeTiming();
    CQNSingleScript script(i.stored->GetObjectA());
    const TVRRC rc = script.Build(i.stored->GetObjectA(), i.client->GetObjectA());
    BareWrites(s);
    state.PauseTiming();
    state.counters["records"] = script.GetCount();
    state.counters["build"] = rc;
    Release(i);
    state.ResumeTiming();
  }
}
BENCHMARK(BuildAndBareCalls)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The 100 bare calls alone (a part of the yardstick).
void BareCalls(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  for (auto _ : state) BareWrites(s);
}
BENCHMARK(BareCalls)->Unit(benchmark::kMillisecond)->Iterations(5);

void TearDown() {
  Setup& s = g_setup;
  if (s.library != nullptr) {
    if (s.library->IsOpen()) s.library->MarkClosed();
    s.library->Drop();
    s.library = nullptr;
  }
  pm::bench::ReleaseRepository(s.repository, s.proc);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
