// A framework model of 10,000 objects through the bridge on a SQLite
// repository made by the bridge's plug-in repository, in one run: its first
// save (wrapper tree, unit row, objects and their property rows) against a
// raw bulk insert of the same property rows into a table of the same shape
// on the same connection (bound: 4 times); its opening (objects, framework
// objects and property values back) against the raw select of those rows
// (bound: 3 times).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "platform/core/module.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repobridge/tests/backend_repository.h"

namespace {

using namespace bridge_backend_test;  // NOLINT: the test meta-model and repository

#if defined(__SANITIZE_ADDRESS__)
// A tenth of the objects under AddressSanitizer, so times and row counts from such a build don't
// compare with those of a normal one.
constexpr int kObjects = 1000;
#else
constexpr int kObjects = 10000;
#endif
// Object 0 is the root, 1 to 100 are containers and the rest items. Model and RawBulkInsert both
// rely on this numbering, so it must stay below kObjects.
constexpr int kContainers = 100;

// State shared by the benchmarks and TearDown. The raw pointers are not released by destruction;
// TearDown drops them in a fixed order.
struct Setup {
  bool ok = false;
  pm::dbtest::FreshDatabase db;
  std::unique_ptr<CQNServerProc> proc;
  CGVRepository* repository = nullptr;
  CQNLibrary* library = nullptr;
  std::vector<CQNObject*> units;
  // Zero until a save succeeds. OpenModel and RawSelect then skip with an error, so a filter that
  // leaves out SaveModel leaves them nothing to measure.
  DWORD saved = 0;  // the unit the opens read
};
Setup g_setup;

// Results are flushed even after a failed command, so that the next one on this shared connection
// finds nothing pending.
bool Run(const std::string& sql) {
  CQNServerProc* proc = g_setup.proc.get();
  const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
  proc->FlushResults();
  return rc == kTvrOk;
}

// Sets everything up on the first call. The flag is set before the work starts, so a failed setup
// is not tried again: each later call returns the same state with ok still false, and the
// benchmarks skip.
Setup& Open() {
  static bool tried = false;
  if (tried) return g_setup;
  tried = true;
  RegisterTestMetaModel();
  RegisterRoundTripTypes();
  repobridge::Initialize();
  CGVClassFactory::GetInstance()->AddRootType(kXVModelType);
  pm::dbtest::UsePrivateOdbcConfiguration();
  QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
  std::string why;
  const pm::dbtest::FreshDatabase* source = Template(Backend::kSQLite, &why);
  if (source == nullptr ||
      !pm::dbtest::MakeDatabaseFrom(Backend::kSQLite, *source, &g_setup.db, &why))
    return g_setup;
  // An empty text means success; the call fills in the connection, the repository and the library.
  if (!OpenBridgeRepository(Backend::kSQLite, g_setup.db, g_setup.proc, g_setup.repository,
                            g_setup.library, 0)
           .empty())
    return g_setup;
  g_setup.ok =
      Run("CREATE TABLE rawProperty (ObjectId INTEGER, PropertyId INTEGER, SequenceNumber "
          "INTEGER, StringValue VARCHAR(255), IntValue INTEGER, ValueObjectId INTEGER)");
  return g_setup;
}

// The model: a root, 100 containers, the rest items with a name, a number
// and a text; every object with its origin id.
GVObject* Model(int round) {
  // Makes one object whose id is built from its number and the round. Bytes 0 to 3 hold n, lowest
  // byte first (258 gives 2, 1, 0, 0), and byte 4 holds the low byte of the round, so models of
  // different rounds get different ids until the round passes 255.
  auto made = [round](std::int16_t type, GVObject* owner, int n) {
    auto* o = dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
    BYTE bytes[PtUCId::kByteSize] = {};
    for (int b = 0; b < 4; ++b) bytes[b] = static_cast<BYTE>((n >> (8 * b)) & 0xFF);
    bytes[4] = static_cast<BYTE>(round);
    bytes[5] = 0x5A;
    GVSPropertyRawAccessorT<PtUCObjectId> id{PtUCObjectId(PtUCId::FromBytes(bytes))};
    o->SetProperty(kQuillonId, id, 2);
    GVSPropertyRawAccessorT<KWTString> name{KWTString(("Object " + std::to_string(n)).c_str())};
    o->SetProperty(kName, name, 2);
    return o;
  };
  GVObject* root = made(kXVModelType, nullptr, 0);
  std::vector<GVObject*> containers;
  for (int i = 0; i < kContainers; ++i) containers.push_back(made(kContainerType, root, i + 1));
  // Items are dealt out to the containers in turn: item 101 goes to index 1, item 200 to index 0.
  // With 10,000 objects that makes 9,899 items, 98 or 99 to a container.
  for (int i = kContainers + 1; i < kObjects; ++i) {
    GVObject* item = made(kItemType, containers[static_cast<std::size_t>(i % kContainers)], i);
    GVSPropertyRawAccessorT<long> count(i * 3L);
    item->SetProperty(kCount, count, 2);
    GVSPropertyRawAccessorT<KWTString> label{KWTString(("label " + std::to_string(i)).c_str())};
    item->SetProperty(kLabel, label, 2);
  }
  return root;
}

void SaveModel(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    // Building the model is left out of the time; wrapping it, the update and the end of the bulk
    // copy are counted.
    state.PauseTiming();
    GVObject* model = Model(++round);
    state.ResumeTiming();
    CQNPersistenceUnit* client =
        CGVClassFactory::GetInstance()->CreateZenthraPersistenceUnit(model, s.library);
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = s.repository->Update(nullptr, client, 0, 0, nullptr, result, 0, nullptr);
    s.repository->EndBulkCopy();
    state.PauseTiming();
    if (rc != 0 || client == nullptr) {
      state.SkipWithError("the save failed");
      break;
    }
    s.units.push_back(client->GetObjectA());
    // Overwritten by each iteration, so the opens and the raw select read the model saved last.
    s.saved = client->GetObjectA()->GetId();
    state.ResumeTiming();
  }
}
// A fixed count, because each iteration leaves another whole model in the repository.
BENCHMARK(SaveModel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The property rows the save writes, bulk copied by hand through the
// connection (the road the save's own rows take) in one transaction.
void RawBulkInsert(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  CQNServerProc* proc = s.proc.get();
  for (auto _ : state) {
    proc->BeginTransaction();
    // The copy is bound to the addresses of these variables, so they must stay alive and in place
    // until BulkCopyDone. The row lambda only overwrites them and sends.
    LONG object = 0, property = 0, sequence = 0, number = 0;
    char text[64] = {};
    proc->BulkCopyInit("rawProperty");
    proc->BulkCopyBind(&object, 0, "ObjectId", 1, 1, 4);
    proc->BulkCopyBind(&property, 0, "PropertyId", 2, 1, 4);
    proc->BulkCopyBind(&sequence, 0, "SequenceNumber", 3, 1, 4);
    proc->BulkCopyBind(text, 0, "StringValue", 4, 2, 0);
    proc->BulkCopyBind(&number, 0, "IntValue", 5, 1, 4);
    auto row = [&](int o, int p, int q, const std::string& t, long n) {
      object = o;
      property = p;
      sequence = q;
      number = n;
      std::snprintf(text, sizeof text, "%s", t.c_str());
      proc->BulkCopySend();
    };
    // The root and the containers give two rows each, the items six: 101 * 2 + 9,899 * 6 = 59,596
    // rows for 10,000 objects. Each property has a row with sequence 0 and one with its value at
    // sequence 1; for item 200 the count is 600.
    for (int i = 0; i < kObjects; ++i) {
      row(i, kName, 0, "", 256);
      row(i, kName, 1, "Object " + std::to_string(i), 0);
      if (i <= kContainers) continue;
      row(i, kCount, 0, "", 0);
      row(i, kCount, 1, "", i * 3L);
      row(i, kLabel, 0, "", 0);
      row(i, kLabel, 1, "label " + std::to_string(i), 0);
    }
    proc->BulkCopyDone();
    proc->Commit();
    state.PauseTiming();
    // Emptied outside the timed part, so each iteration inserts into a table without rows.
    Run("DELETE FROM rawProperty");
    state.ResumeTiming();
  }
}
BENCHMARK(RawBulkInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

void OpenModel(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok || s.saved == 0) {
    state.SkipWithError("nothing saved");
    return;
  }
  const SHORT model = static_cast<SHORT>(s.repository->GetClassId("XVModel"));
  for (auto _ : state) {
    CQNFactoryContext made(model, "Object 0", s.saved);
    made.SetMasterId(s.saved);
    CQNPersistenceUnit* unit =
        CGVClassFactory::GetInstance()->CreatePersistenceUnit(model, &made, s.library);
    const TVRRC rc = unit->RetrieveFromServer(0, 0, &made);
    state.PauseTiming();
    // Kept before the result is checked, so that TearDown releases the unit of a failed open too.
    s.units.push_back(unit->GetObjectA());
    if (rc != 0) {
      state.SkipWithError("the open failed");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(OpenModel)->Unit(benchmark::kMillisecond)->Iterations(3);

void RawSelect(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok || s.saved == 0) {
    state.SkipWithError("nothing saved");
    return;
  }
  // Takes the saved unit's own rows and those of the objects it contains. The join is needed
  // because the repository also holds the models of the earlier iterations.
  const std::string sql =
      "SELECT p.ObjectId, p.PropertyId, p.SequenceNumber, p.StringValue, p.IntValue, "
      "p.ValueObjectId FROM qnObjectProperty p JOIN qnObject o ON o.ObjectId = p.ObjectId WHERE "
      "o.ContainerId = " +
      std::to_string(s.saved) + " OR o.ObjectId = " + std::to_string(s.saved);
  for (auto _ : state) {
    HRTM table = 0;
    CQNObject::ServerExecuteQueryText(sql.c_str(), "rows", &table, 10, nullptr, nullptr, nullptr,
                                      0);
    // A handle of 0 means no table came back and counts as no rows. Otherwise the table is deleted
    // in each iteration, within the timed part, so results don't pile up.
    state.counters["rows"] = table != 0 ? static_cast<double>(rtm_get_nrows(table)) : 0;
    if (table != 0) rtm_delete(table);
  }
}
BENCHMARK(RawSelect)->Unit(benchmark::kMillisecond)->Iterations(3);

// The making of the same framework objects with their values alone (a part
// of every open, whoever builds them).
void FrameworkObjects(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  // Starts well above the rounds of SaveModel, so the ids made here differ from those of the saved
  // models.
  int round = 100;
  for (auto _ : state) {
    GVObject* model = Model(++round);
    state.PauseTiming();
    model->Expunge(KWTTrue);
    state.ResumeTiming();
  }
}
BENCHMARK(FrameworkObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

// Releases in order of dependence: units, library, repository, then the connection they work
// through. The null checks let it run after a setup that failed halfway or never started.
void TearDown() {
  Setup& s = g_setup;
  for (CQNObject* unit : s.units) {
    unit->MarkClosed();
    unit->DropContents(nullptr);
    unit->Drop();
  }
  s.units.clear();
  if (s.library != nullptr) {
    if (s.library->IsOpen()) s.library->MarkClosed();
    s.library->Drop();
    s.library = nullptr;
  }
  if (s.repository != nullptr) {
    // Closed only while it is still the current repository; the current pointer is cleared before
    // the drop, so it can't be left pointing at a dropped object.
    if (CQNObject::GetCurrentRepository() == s.repository) s.repository->Close(0);
    CQNObject::SetCurrentRepository(nullptr);
    s.repository->SetSessionId(0);
    s.repository->Drop();
    s.repository = nullptr;
  }
  CQNObject::ServerClearMasterInfo();
  CQNObject::SetUJMMasterDB(nullptr);
  CQNObject::m_CurrentServer = nullptr;
  if (s.proc != nullptr) s.proc->Close();
  s.proc.reset();
  std::error_code ignored;
  // Removed only after the connection is closed and destroyed. The error code overload reports a
  // failure there instead of throwing.
  std::filesystem::remove(s.db.dataSource, ignored);
  QNSetAppInstance(nullptr);
  repobridge::Terminate();
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
