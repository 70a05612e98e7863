// A model's first save of 100,000 objects with 5 physical properties each
// (ServerPopulate: object rows, then property rows, by bulk copy in one
// transaction) against bulk-copying the same rows straight through the
// server-procedure object on the same connection, on SQLite and PostgreSQL.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

namespace {

using pm::dbtest::Backend;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build only proves the benchmarks run (its smoke test).
constexpr int kObjects = 5000;
#else
constexpr int kObjects = 100000;
#endif
// Properties 1 to 4 hold numbers and the last one holds text, so 100,000 objects make 500,000
// property rows.
constexpr int kProperties = 5;

// Container of all the benchmark's objects. Its id, 900000, is the value StraightBulkCopy writes
// as ContainerId and ContextId, and it lies above the object ids, which end at kObjects.
class Model : public CQNBaseObject {
 public:
  Model() : CQNBaseObject(20, "Model", nullptr, 900000) {}
  // Every kind of chain asked for shares the one head.
  CQNObject** GetContextChainAnchor(SHORT) override { return &head_; }

 private:
  CQNObject* head_ = nullptr;
};

// Hands out a prepared vector in order, then null at its end. It does not own the objects, and the
// vector must outlive it.
class ListIterator : public CQNIterator {
 public:
  ListIterator(CQNObject* container, const std::vector<CQNObject*>* objects)
      : CQNIterator(container, 0, -1), objects_(objects) {}
  void Initialize(int select) override {
    CQNIterator::Initialize(select);
    // Rewinding here lets one iterator serve repeated walks; without it a second walk would find
    // no objects left.
    next_ = 0;
  }
  using CQNIterator::Get;
  CQNObject* Get() override { return next_ < objects_->size() ? (*objects_)[next_++] : nullptr; }

 private:
  const std::vector<CQNObject*>* objects_;
  std::size_t next_ = 0;
};

// What one backend needs for all its benchmarks. It is kept between them, so the objects are built
// once per backend and not once per measurement.
struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  CQNRepository* repository = nullptr;
  CQNClassFactory factory;
  Model* model = nullptr;
  std::vector<CQNObject*> objects;
  bool ok = false;
};

// Index 0 is SQLite, index 1 PostgreSQL, as chosen in Open.
Setup g_setups[2];

// Returns the backend's setup, building it on first use. Every early return leaves ok false, which
// the benchmarks check before they touch the repository or the connection.
Setup& Open(Backend backend) {
  Setup& s = g_setups[backend == Backend::kSQLite ? 0 : 1];
  if (pm::bench::ResumeSetup(s)) return s;
  static bool once = false;
  // These steps concern the whole process, so the second backend does not repeat them.
  if (!once) {
    pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
    pm::dbtest::UsePrivateOdbcConfiguration();
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
    once = true;
  }
  s.proc = pm::bench::ConnectFreshDatabase(backend);
  if (s.proc == nullptr) return s;
  CQNObject::m_CurrentServer = s.proc.get();
  if (!pm::bench::RunServerScripts({"QuillonSchema", "QuillonStoredProc1", "QuillonSecurity"}))
    return s;
  s.repository = new CQNRepository("Rep", nullptr);
  CQNObject::SetCurrentRepository(s.repository);
  CQNObject::SetCurrentClassFactory(&s.factory);
  s.model = new Model();
  s.model->Use();
  s.objects.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    // Ids run from 1 to kObjects without gaps, the same ids StraightBulkCopy counts out for its
    // rows.
    auto* o = new CQNBaseObject(21, "o", s.model, static_cast<DWORD>(i + 1));
    // Each number is derived from object and property, so both benchmarks write equal values:
    // object index 7, property 3 gives 73 here and in StraightBulkCopy.
    for (unsigned p = 1; p < kProperties; ++p)
      o->SetPhysicalProp(p, static_cast<DWORD>(i) * 10 + p, 0, 1);
    o->SetPhysicalProp(kProperties, ("text " + std::to_string(i)).c_str(), 0, 1);
    s.objects.push_back(o);
  }
  s.ok = true;
  return s;
}

// Both benchmarks insert the same ids on every pass, so the rows of the pass before must go first.
// Callers run this with the timer paused.
void Empty(Setup& s) {
  for (const char* sql : {"DELETE FROM qnObject", "DELETE FROM qnObjectProperty"}) {
    s.proc->ExecuteCommand(sql, 0, 0);
    s.proc->FlushResults();
  }
}

void Populate(benchmark::State& state, Backend backend) {
  Setup& s = Open(backend);
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  ListIterator it(s.model, &s.objects);
  for (auto _ : state) {
    state.PauseTiming();
    Empty(s);
    state.ResumeTiming();
    // EndBulkCopy runs only after ServerPopulate has returned 0, and its time counts as part of
    // the save.
    if (CQNObject::ServerPopulate(&it) != 0 || s.repository->EndBulkCopy() != 0)
      state.SkipWithError("population failed");
  }
}

// The same rows: the object table, then five property rows per object, in
// one transaction, through the bulk copy of the server-procedure object.
void StraightBulkCopy(benchmark::State& state, Backend backend) {
  Setup& s = Open(backend);
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  CQNServerProc& proc = *s.proc;
  for (auto _ : state) {
    state.PauseTiming();
    Empty(s);
    state.ResumeTiming();
    // From here ok carries the first failure forward: the && chains and the loop conditions then
    // skip the remaining binds and sends, and the commit at the end is not reached.
    bool ok = proc.StartTransaction() == kTvrOk;
    // These variables are the row buffer. They are bound by address once, and the loop changes
    // them between sends, so they must stay in scope until the copy is done.
    LONG container = 900000, context = 900000, start = 1, end = 0, id = 0, master = 0;
    SHORT cls = 21;
    BYTE origin[21] = {};
    ok = ok && proc.BulkCopyInit("qnObject") == kTvrOk &&
         proc.BulkCopyBind(&container, 0, "ContainerId", 1, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(&context, 0, "ContextId", 2, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(&cls, 0, "ClassId", 3, 0x1, 2) == kTvrOk &&
         proc.BulkCopyBind(&start, 0, "StartVersion", 4, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(&end, 0, "EndVersion", 5, 0x201, 4) == kTvrOk &&
         proc.BulkCopyBind(&id, 0, "ObjectId", 6, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(&master, 0, "MasterId", 7, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(origin, 0, "OriginId", 8, 0x240, 0) == kTvrOk;
    for (int i = 0; ok && i < kObjects; ++i) {
      id = master = i + 1;
      ok = proc.BulkCopySend() == kTvrOk;
      // A batch closes after every 3,000 rows. With 100,000 objects that makes 33 batches, and the
      // last 1,000 rows are left to BulkCopyDone.
      if (ok && (i + 1) % 3000 == 0) proc.BulkCopyBatch();
    }
    proc.BulkCopyDone();
    LONG object = 0, property = 0, valueObject = 0, value = 0;
    SHORT sequence = 0, piece = 0;
    char text[251] = {};
    ok = ok && proc.BulkCopyInit("qnObjectProperty") == kTvrOk &&
         proc.BulkCopyBind(&object, 0, "ObjectId", 1, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(&property, 0, "PropertyId", 2, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(&sequence, 0, "SequenceNumber", 3, 0x1, 2) == kTvrOk &&
         proc.BulkCopyBind(&piece, 0, "ValueSequenceCount", 4, 0x1, 2) == kTvrOk &&
         proc.BulkCopyBind(&valueObject, 0, "ValueObjectId", 5, 0x1, 4) == kTvrOk &&
         proc.BulkCopyBind(text, 1, "StringValue", 6, 0x2, 251) == kTvrOk &&
         proc.BulkCopyBind(&value, 0, "IntValue", 7, 0x1, 4) == kTvrOk;
    // Counts rows across objects, since a batch may end in the middle of an object's five
    // properties: 500,000 rows give 166 full batches and a rest of 2,000.
    long rows = 0;
    for (int i = 0; ok && i < kObjects; ++i) {
      object = i + 1;
      for (int p = 1; ok && p <= kProperties; ++p) {
        property = p;
        const bool isText = p == kProperties;
        if (isText) {
          std::snprintf(text, sizeof text, "text %d", i);
        } else {
          value = i * 10 + p;
          text[0] = '\0';
        }
        // The null marks are set anew for each row because the kind of value changes within an
        // object. Column 5 is null throughout, and of columns 6 and 7 exactly one has a value:
        // IntValue for properties 1 to 4, StringValue for property 5.
        proc.BulkCopySetNull(5, 1);
        proc.BulkCopySetNull(6, isText ? 0 : 1);
        proc.BulkCopySetNull(7, isText ? 1 : 0);
        ok = proc.BulkCopySend() == kTvrOk;
        if (ok && ++rows % 3000 == 0) proc.BulkCopyBatch();
      }
    }
    proc.BulkCopyDone();
    // One commit covers both tables, so its cost is part of the measured time, as the single
    // transaction of the first save is.
    if (!ok || proc.Commit() != kTvrOk) state.SkipWithError("bulk copy failed");
  }
}

}  // namespace

// The pass count is fixed, so the library does not repeat these long runs to reach its usual
// minimum time.
BENCHMARK_CAPTURE(Populate, SQLite, Backend::kSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(StraightBulkCopy, SQLite, Backend::kSQLite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(Populate, PostgreSQL, Backend::kPostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(StraightBulkCopy, PostgreSQL, Backend::kPostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

namespace {

// Each backend's connection is closed before exit, while the modules it came
// from are still loaded.
void TearDown() {
  for (Setup& s : g_setups) pm::bench::ReleaseRepository(s.repository, s.proc);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
