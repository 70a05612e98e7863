// Persistence units on a SQLite repository, in one run: retrieving a unit of
// 10,000 objects with 50,000 values against running its object and
// property queries alone into result tables; its first save (InitialSave)
// against bulk-copying the same object and property rows straight through
// the connection; and linking 10,000 to 100,000 resolver entries, which
// should grow as n log n.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/tests/unit_client.h"
#include "repository/repomodels/tests/unit_tables.h"

namespace {

using pm::dbtest::Backend;
using unit_client::ClientFactory;
using unit_client::ClientObject;
using unit_client::ClientUnit;
using unit_client::kFolderClass;
using unit_client::kItemClass;
using unit_client::kLibraryClass;
using unit_client::kUnitClass;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build only proves the benchmarks run (its smoke test).
constexpr int kObjects = 2000;
#else
// Each model object carries five values, whether folder or item, so 10,000 objects give the 50,000
// values that the row checks below count on.
constexpr int kObjects = 10000;
#endif
// Positions 0 to 99 of the model are folders and the rest are items. RawBulkCopy uses the same
// split, so it must stay below kObjects in both builds.
constexpr int kFolders = 100;

// Hands out the base class's tables by reference, so that Open can fill them directly instead of
// loading them from a server.
class BenchRepository : public CQNRepository {
 public:
  BenchRepository() : CQNRepository("Rep", nullptr) {}
  HRTM& Classes() { return m_hClassRTM; }
  HRTM& Properties() { return m_hProperties; }
  HRTM& Queries() { return m_hQueryList; }
};

using unit_tables::Table;

// The shipped SQLite query file's sections, and "none" for permissions.
HRTM QueryCatalogue(const std::string& file) { return unit_tables::QueryCatalogueOf(file); }

// Folders come first because items name their context by position: item 250 gets 250 % 100 = 50,
// the folder F50. A folder has one text and four numbers, an item one text, three numbers and one
// reference; RawBulkCopy repeats these shapes by hand and has to change with them.
std::vector<unit_client::ModelObject> Model() {
  std::vector<unit_client::ModelObject> model;
  for (int i = 0; i < kFolders; ++i) {
    unit_client::ModelObject m{kFolderClass, "F" + std::to_string(i), -1, {}, {}, {}};
    m.texts = {{60, "folder " + std::to_string(i)}};
    m.numbers = {{61, static_cast<DWORD>(i)}, {61, 1}, {61, 2}, {61, 3}};
    model.push_back(m);
  }
  for (int i = kFolders; i < kObjects; ++i) {
    unit_client::ModelObject m{kItemClass, "I" + std::to_string(i), i % kFolders, {}, {}, {}};
    m.texts = {{60, "item note number " + std::to_string(i)}};
    m.numbers = {{61, static_cast<DWORD>(i)}, {61, 7}, {61, 9}};
    // The remainder runs from 0 to i - 100, so the target is an item at or before this one, never
    // a folder or a later item. Item 100 refers to itself (700 % 1 = 0); item 250 refers to 100 +
    // 1750 % 151 = 189.
    m.references = {{62, kFolders + (i * 7) % (i - kFolders + 1)}};
    model.push_back(m);
  }
  return model;
}

// A non-null proc means that Open has got as far as starting the server, while ok is set only
// after the stored unit is in place. Benchmarks must test ok, not proc. The factory lives here
// because its address is registered as the current class factory and has to outlast the units.
struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  BenchRepository* repository = nullptr;
  ClientFactory factory;
  ClientObject* library = nullptr;
  DWORD storedUnit = 0;
  bool ok = false;
};

// An id of 0 asks for a unit still to be stored; the id of a stored unit prepares one for
// retrieval. The master id is set to the same value. The cast relies on the factory making a
// ClientUnit for kUnitClass.
ClientUnit* NewUnit(Setup& s, const char* name, DWORD id) {
  CQNFactoryContext made(kUnitClass, name, id);
  made.SetMasterId(id);
  return static_cast<ClientUnit*>(s.factory.CreatePersistenceUnit(kUnitClass, &made, s.library));
}

// Closes the unit, then gives up its contents, and only then takes the unit itself out of the
// library's chain. Callers read what they still need, such as the id, beforehand and don't touch
// the pointer again.
void Release(ClientUnit* unit) {
  unit->MarkClosed();
  unit->DropContents(nullptr);
  unit->DropFromContextChain();
}

// Creates and first-saves a new unit of the model; 0 on success.
TVRRC Store(Setup& s, ClientUnit* unit, bool timedSaveOnly, benchmark::State* state) {
  unit->model = Model();
  unit->RetrieveFromClient();
  TVRRC rc = unit->Create();
  // Called before rc is tested, so bulk copying is ended on the failure path too.
  s.repository->EndBulkCopy();
  if (rc != 0) return rc;
  // The qualified name calls the base class's SetMasterId directly, without virtual dispatch. The
  // id is known only after Create, and a new unit is its own master.
  unit->CQNPersistenceUnit::SetMasterId(unit->GetId());
  // The caller has already paused the timer, so only InitialSave is measured. Both the early
  // return above and the normal one leave the timer paused, which FirstSave relies on.
  if (timedSaveOnly && state != nullptr) state->ResumeTiming();
  rc = unit->InitialSave();
  if (timedSaveOnly && state != nullptr) state->PauseTiming();
  s.repository->EndBulkCopy();
  return rc;
}

Setup g_setup;

// Sets up the server, the repository and the stored unit on the first call, and later calls return
// the same state. If a step fails after the server has started, ok stays false and later calls
// don't try again; if the server didn't start, the next call does.
Setup& Open() {
  Setup& s = g_setup;
  if (s.proc != nullptr) return s;
  s.proc = pm::bench::StartBenchServer(Backend::kSQLite);
  if (s.proc == nullptr) return s;
  for (const char* script : {"QuillonSchema", "QuillonStoredProc", "QuillonStoredProc1",
                             "QuillonSecurity", "QuillonUnits"})
    if (CQNObject::ServerExecuteBatchFile(script) != 0) return s;
  LONG zero = 0;
  LONG user = 0;
  char login[] = "owner";
  // After the count of 4 come four groups of a code, an address and a byte length. The 5 is the
  // length of "owner" without its terminator.
  CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x0001, static_cast<void*>(&zero), 4, 0x0001,
                        static_cast<void*>(&zero), 4, 0x0002, static_cast<void*>(login), 5, 0x8001,
                        static_cast<void*>(&user), 4);
  // There is no WHERE clause, so the user just created is covered without knowing its id. The
  // client side gets the matching flag through m_bIsDBO below.
  s.proc->ExecuteCommand("UPDATE qnUser SET IsDBO = 1");
  s.proc->FlushResults();
  CQNObject::SetCurrentClassFactory(&s.factory);
  s.repository = new BenchRepository();
  // Class ids and property ids are separate number ranges that overlap here: 60 is the Process
  // Model class but also the Note property. The 62 in the last column of Target is a class id,
  // Item.
  s.repository->Classes() =
      Table({"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable",
             "#IsPhysical", "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
            {{"40", "Library", "1", "1", "0", "0", "Library", "0", "0", "0"},
             {"60", "Process Model", "40", "0", "0", "0", "Model", "1", "0", "0"},
             {"61", "Folder", "60", "1", "0", "0", "Folder", "0", "0", "0"},
             {"62", "Item", "60", "0", "0", "0", "Item", "0", "0", "0"}});
  s.repository->Properties() = Table({"#PropertyId", "#ClientId", "PropertyName", "#IsString",
                                      "#IsNumber", "#IsObject", "#IsList", "#ValueObjectClassId"},
                                     {{"60", "0", "Note", "0", "0", "0", "0", "0"},
                                      {"61", "0", "Count", "0", "1", "0", "0", "0"},
                                      {"62", "0", "Target", "0", "0", "1", "0", "62"}});
  s.repository->Queries() = QueryCatalogue(PM_QUERY_FILE);  // the source tree's SQLite query file
  // Runs once all three tables are assigned, and before the repository becomes the current one.
  s.repository->BuildLookups();
  CQNRepository::m_nLibraryClass = kLibraryClass;
  CQNRepository::m_nDoCreate = 1;
  CQNObject::SetCurrentRepository(s.repository);
  CQNObject::m_bIsDBO = 1;
  s.library = new ClientObject(kLibraryClass, nullptr, "Lib", nullptr, 7);
  // This unit is saved once, untimed, and its id is kept before it is released. Retrieve and
  // QueriesIntoTables both read it back, so they work on the same rows.
  ClientUnit* unit = NewUnit(s, "Stored", 0);
  if (Store(s, unit, false, nullptr) != 0) return s;
  s.storedUnit = unit->GetId();
  Release(unit);
  s.ok = true;
  return s;
}

void Retrieve(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  for (auto _ : state) {
    ClientUnit* unit = NewUnit(s, "Stored", s.storedUnit);
    CQNFactoryContext made(kUnitClass, "Stored", s.storedUnit);
    made.SetMasterId(s.storedUnit);
    // SkipWithError doesn't leave the loop body, so the unit is still released below after a
    // failed retrieval.
    if (unit->RetrieveFromServer(0, 0, &made) != 0) state.SkipWithError("retrieval failed");
    state.PauseTiming();
    // The resolver has to hold exactly two entries beyond the model's objects, 10,002 in the full
    // build. The check and the release are kept out of the time.
    if (unit->GetResolver()->GetObjectCount() != kObjects + 2) state.SkipWithError("objects");
    Release(unit);
    state.ResumeTiming();
  }
}
BENCHMARK(Retrieve)->Unit(benchmark::kMillisecond)->Iterations(3);

// The yardstick for Retrieve: two queries on the same stored unit, with the rows left in tables
// and no objects built from them. One unit made before the loop supplies the handle.
void QueriesIntoTables(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  ClientUnit* unit = NewUnit(s, "Stored", s.storedUnit);
  for (auto _ : state) {
    HRTM objects = 0;
    HRTM values = 0;
    CQNObject::ServerExecuteQuery("Delta-Archive Punit Get Objects", nullptr, &objects, 0,
                                  unit->GetHandle(), s.repository, nullptr, nullptr, nullptr, 0);
    CQNObject::ServerExecuteQuery("Object Get Physical Properties Using Plus", nullptr, &values, 0,
                                  unit->GetHandle(), s.repository, nullptr, nullptr, nullptr, 1);
    state.PauseTiming();
    // The object query must return one row more than the model has objects, 10,001 in the full
    // build. For the values only a lower bound of 50,000 is set, so additional value rows are
    // accepted.
    if (rtm_get_nrows(objects) != kObjects + 1 || rtm_get_nrows(values) < 5u * kObjects)
      state.SkipWithError("rows");
    rtm_delete(objects);
    rtm_delete(values);
    state.ResumeTiming();
  }
  Release(unit);
}
BENCHMARK(QueriesIntoTables)->Unit(benchmark::kMillisecond)->Iterations(3);

// The timer is paused at the start of each round and Store resumes it around InitialSave alone. It
// has to run again at the end of the body, because the next round begins by pausing it. Each round
// saves another new unit, so the database grows from round to round.
void FirstSave(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ClientUnit* unit = NewUnit(s, "Saved", 0);
    if (Store(s, unit, true, &state) != 0) state.SkipWithError("save failed");
    Release(unit);
    state.ResumeTiming();
  }
}
BENCHMARK(FirstSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows as the first save writes (object rows with their context,
// then the values), bulk-copied in one transaction with nothing around.
void RawBulkCopy(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  static LONG base = 50000000;
  for (auto _ : state) {
    CQNServerProc* p = s.proc.get();
    // Each round takes a fresh block of ids, wider than the 10,001 it uses, so rounds don't
    // collide. The first round has 50,100,000 as container and 50,100,001 to 50,110,000 as
    // objects. Being static, base keeps counting if the function is entered again.
    base += 100000;
    p->StartTransaction();
    LONG container = base, context = 0, start = 1, end = 0, id = 0, master = 0;
    SHORT classId = kItemClass;
    p->BulkCopyInit("qnObject");
    // Binding hands over the variable's address, so the loops below only assign the variables and
    // send. These have to stay alive until BulkCopyDone.
    p->BulkCopyBind(&container, 0, "ContainerId", 1, 0x1, 4);
    p->BulkCopyBind(&context, 0, "ContextId", 2, 0x1, 4);
    p->BulkCopyBind(&classId, 0, "ClassId", 3, 0x1, 2);
    p->BulkCopyBind(&start, 0, "StartVersion", 4, 0x1, 4);
    p->BulkCopyBind(&end, 0, "EndVersion", 5, 0x201, 4);
    p->BulkCopyBind(&id, 0, "ObjectId", 6, 0x1, 4);
    p->BulkCopyBind(&master, 0, "MasterId", 7, 0x1, 4);
    for (int i = 0; i < kObjects; ++i) {
      id = master = base + 1 + i;
      // Folders sit directly under the container and items under a folder's id: item 250 gets base
      // + 51, the id given to folder 50.
      context = i < kFolders ? base : base + 1 + i % kFolders;
      p->BulkCopySend();
    }
    p->BulkCopyDone();
    LONG objectId = 0, propertyId = 0, valueObject = 0, intValue = 0;
    SHORT sequence = 0, piece = 0;
    char text[251] = {};
    p->BulkCopyInit("qnObjectProperty");
    p->BulkCopyBind(&objectId, 0, "ObjectId", 1, 0x1, 4);
    p->BulkCopyBind(&propertyId, 0, "PropertyId", 2, 0x1, 4);
    p->BulkCopyBind(&sequence, 0, "SequenceNumber", 3, 0x1, 2);
    p->BulkCopyBind(&piece, 0, "ValueSequenceCount", 4, 0x1, 2);
    p->BulkCopyBind(&valueObject, 0, "ValueObjectId", 5, 0x1, 4);
    p->BulkCopyBind(text, 1, "StringValue", 6, 0x2, 251);
    p->BulkCopyBind(&intValue, 0, "IntValue", 7, 0x1, 4);
    for (int i = 0; i < kObjects; ++i) {
      objectId = base + 1 + i;
      for (int v = 0; v < 5; ++v) {
        const bool isText = v == 0;
        const bool isReference = v == 4 && i >= kFolders;
        propertyId = isText ? 60 : isReference ? 62 : 61;
        // Numbers count from 0 within their property: v = 1, 2, 3 become 0, 1, 2. A folder has no
        // reference, so its v = 4 is a fourth number with sequence 3.
        sequence = static_cast<SHORT>(isText || isReference ? 0 : v - 1);
        std::snprintf(text, sizeof text, "item note number %d", i);
        valueObject = isReference ? base + 1 : 0;
        intValue = i;
        // Columns go by their bound position. The three flags are set anew for each row, leaving
        // exactly one of the value columns non-null; what the variables of the other two hold
        // doesn't matter.
        p->BulkCopySetNull(5, isReference ? 0 : 1);
        p->BulkCopySetNull(6, isText ? 0 : 1);
        p->BulkCopySetNull(7, isText || isReference ? 1 : 0);
        p->BulkCopySend();
      }
    }
    p->BulkCopyDone();
    p->Commit();
  }
}
BENCHMARK(RawBulkCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

// Linking n registrations (one object each, its context an earlier one).
void ResolverLink(benchmark::State& state) {
  // The objects are made with no current repository, so this benchmark needs no server. The
  // earlier one, possibly null, is put back at the end.
  CQNRepository* previous = CQNObject::GetCurrentRepository();
  CQNObject::SetCurrentRepository(nullptr);
  const auto n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto* root = new ClientObject(kFolderClass, nullptr, "root", nullptr, 1);
    std::vector<ClientObject*> objects;
    objects.reserve(static_cast<std::size_t>(n));
    auto resolver = std::make_unique<CQNRefResolver>(root);
    resolver->SetRefInfo(1, 0, root);
    for (int i = 0; i < n; ++i) {
      // 7919 is prime and divides none of the sizes used, so each id from 2 to n + 1 comes up
      // exactly once, in scattered order. For n = 10,000 the first ids are 2, 7921 and 5840.
      const DWORD id = static_cast<DWORD>(2 + (static_cast<long long>(i) * 7919) % n);
      auto* o = new ClientObject(kItemClass, nullptr, "", nullptr, id);
      objects.push_back(o);
      // Scattered contexts, or (second argument 1) one deep chain, each
      // object in the context of the one before it.
      const DWORD context = state.range(1) != 0 ? id - 1 : (id > 2 ? 2 + (id * 31) % (id - 2) : 1);
      // A context always has a lower id than its object, so no cycle can arise: scattered id 10
      // gets 2 + 310 % 8 = 8. It may not be registered yet at this point, which is why linking
      // waits for ResolveContexts.
      resolver->SetRefInfo(id, context, o);
    }
    state.ResumeTiming();
    resolver->ResolveContexts(root);
    state.PauseTiming();
    // Each chain given up from its head (the last linked), so that no
    // removal searches its chain.
    auto unlink = [&resolver](CQNObject* context) {
      if (auto* kids = resolver->GetObjectChildren(context))
        for (auto k = kids->rbegin(); k != kids->rend(); ++k) (*k)->DropFromContextChain();
    };
    unlink(root);
    // All chains are undone before the first Drop, so no object is dropped while still linked to
    // another.
    for (ClientObject* o : objects) unlink(o);
    for (ClientObject* o : objects) o->Drop();
    root->Drop();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  CQNObject::SetCurrentRepository(previous);
}
BENCHMARK(ResolverLink)
    ->ArgsProduct({{10000, 30000, 100000}, {0}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);
// Registered apart from the scattered case so that the deep chain gets a complexity fit of its
// own.
BENCHMARK(ResolverLink)
    ->ArgsProduct({{10000, 30000, 100000}, {1}})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace

namespace {

// The shared repository and its connection are given up before exit, while
// the modules they came from are still loaded.
void TearDown() {
  Setup& s = g_setup;
  // The library is null if Open never ran or stopped early. It is dropped while the repository and
  // the connection still exist.
  if (s.library != nullptr) {
    s.library->Drop();
    s.library = nullptr;
  }
  pm::bench::ReleaseRepository(s.repository, s.proc);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
