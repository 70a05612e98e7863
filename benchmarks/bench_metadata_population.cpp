// A client's 1,000 classes and 10,000 physical properties written by the
// repository's class and property population against a raw bulk copy of the
// same rows through the server-procedure object, each in one transaction,
// on a SQLite repository made by the shipped scripts.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "benchmarks/repository_bench.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"

namespace {

using pm::bench::RunStatement;

using pm::dbtest::Backend;

// Both in-memory tables are filled to these counts, so one round of RawBulkCopy sends 11,000 rows:
// 10,000 properties, then 1,000 classes.
constexpr int kClasses = 1000;
constexpr int kProperties = 10000;

// Everything the two benchmarks share. The row tables are built once and then only read by the raw
// copy, so the cost of making the names never falls into its measured time; ok turns true only
// when every step of Make has succeeded.
struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  CQNRepository* repository = nullptr;
  CQNClassFactory factory;
  HRTM classes = 0;
  HRTM properties = 0;
  bool ok = false;
};

// Hands out the shared state without building it. TearDown goes through here and not through Make,
// so a run whose filter picks no benchmark does not create a repository just to release it.
Setup& State() {
  static Setup s;
  return s;
}

// Builds the state on the first call and returns it as it stands later. A server that started
// marks the work as done even when a script then failed: ok stays false, the scripts are not run a
// second time, and callers must look at ok before using the rest.
Setup& Make() {
  Setup& s = State();
  if (s.proc != nullptr) return s;
  s.proc = pm::bench::StartBenchServer(Backend::kSQLite);
  if (s.proc == nullptr) return s;
  CQNObject::SetCurrentClassFactory(&s.factory);
  // The schema script has to come first, since the metadata script needs the tables it makes; the
  // first failure leaves ok false.
  for (const char* script : {"QuillonSchema", "QuillonMetaData"})
    if (CQNObject::ServerExecuteBatchFile(script) != 0) return s;
  s.repository = new CQNRepository("Rep", nullptr);
  CQNObject::SetCurrentRepository(s.repository);
  s.classes = CQNRepository::CreateClassRTM();
  for (int i = 0; i < kClasses; ++i) {
    // Every tenth class gets the first flag and every fiftieth the second: 100 and 20 of the
    // 1,000, the twenty being among the hundred. The name is passed again as the last argument.
    const std::string name = "Client Class " + std::to_string(i);
    CQNRepository::AddClassToClassRTM(s.classes, name.c_str(), 0, i % 10 == 0, i % 50 == 0,
                                      name.c_str());
  }
  s.properties = CQNRepository::CreateNewMetaPropertyRTM();
  for (int i = 0; i < kProperties; ++i) {
    const HRTMROW row = rtm_row_add(s.properties);
    const std::string name = "Client Property " + std::to_string(i);
    // Ids run from 10000 to 19999, one per property, so no two rows share an id. RawBulkCopy later
    // takes columns 0, 2 and 3 of these rows; their order here and there must stay the same.
    rtm_row_set(s.properties, row, 0, RtmValue::Number(10000 + i));
    rtm_row_set(s.properties, row, 1, RtmValue::Number(1));
    rtm_row_set(s.properties, row, 2, RtmValue::Text(name.c_str()));
    rtm_row_set(s.properties, row, 3, RtmValue::Number(1));
    rtm_row_set(s.properties, row, 4, RtmValue::Number(0));
  }
  s.ok = true;
  return s;
}

// Puts both tables back to the state before a round by deleting the rows of client 1, the client
// under which both benchmarks write. Rows of other clients stay. The commit ends this work before
// the measured transaction starts; a failed statement stops the chain, and the caller gives up the
// run.
bool Clear(CQNServerProc* proc) {
  return RunStatement(proc, "DELETE FROM qnClass WHERE ClientId = 1") &&
         RunStatement(proc, "DELETE FROM qnProperty WHERE ClientId = 1") && proc->Commit() == 0;
}

void Population(benchmark::State& state) {
  Setup& s = Make();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  for (auto _ : state) {
    // Clearing the previous round's rows is not part of the cost, so the clock stands still for
    // it. The first round clears too, which removes what the other benchmark left behind.
    state.PauseTiming();
    if (!Clear(s.proc.get())) {
      state.SkipWithError("clearing failed");
      break;
    }
    state.ResumeTiming();
    // The transaction opens after the clock restarts and commits before the round ends, so the
    // commit is measured here just as it is in RawBulkCopy.
    s.proc->StartTransaction();
    TVRRC rc = s.repository->PopulateMetaProperties(s.properties, 1);
    // Classes are written only when the properties went in; rc keeps the first failure.
    if (rc == 0) rc = s.repository->PopulateClasses(s.classes, 1);
    s.proc->Commit();
    if (rc != 0) {
      state.SkipWithError("the population failed");
      break;
    }
  }
}

// The same rows, bound and sent straight through the server-procedure
// object.
void RawBulkCopy(benchmark::State& state) {
  Setup& s = Make();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  CQNServerProc* proc = s.proc.get();
  for (auto _ : state) {
    state.PauseTiming();
    if (!Clear(proc)) {
      state.SkipWithError("clearing failed");
      break;
    }
    state.ResumeTiming();
    proc->StartTransaction();
    bool ok = true;
    {
      // One buffer serves all rows: the fields are bound by address once, and the loop overwrites
      // them before each send. It must therefore stay alive and in place until BulkCopyDone, which
      // is why the copy sits in its own block. Fields the loop does not touch keep the zero of the
      // initialiser.
      struct {
        LONG id;
        SHORT client;
        char name[256];
        BYTE isString, isNumber, isObject, isList;
        SHORT valueClass;
      } row{};
      row.client = 1;
      // The chain stops at the first call that fails, and the row loop then does not run. The last
      // argument of each bind is the width of the bound field, so a changed field type needs a
      // changed width.
      ok = proc->BulkCopyInit("qnProperty") == 0 &&
           proc->BulkCopyBind(&row.id, 0, "PropertyId", 1, 0x1, 4) == 0 &&
           proc->BulkCopyBind(&row.client, 0, "ClientId", 2, 0x1, 2) == 0 &&
           proc->BulkCopyBind(row.name, 0, "PropertyName", 3, 0x2, sizeof row.name) == 0 &&
           proc->BulkCopyBind(&row.isString, 0, "IsString", 4, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.isNumber, 0, "IsNumber", 5, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.isObject, 0, "IsObject", 6, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.isList, 0, "IsList", 7, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.valueClass, 0, "ValueObjectClassId", 8, 0x1, 2) == 0;
      for (DWORD r = 0; ok && r < rtm_get_nrows(s.properties); ++r) {
        const HRTMROW source = rtm_nth_row(s.properties, r);
        row.id = rtm_row_val(0, source).AsLong();
        // At most 255 characters are copied, and the last byte stays zero from the initialiser, so
        // the name is always terminated. strncpy also fills the rest with zeros, so nothing of a
        // longer earlier name remains.
        std::strncpy(row.name, rtm_row_val(2, source).AsText(), sizeof row.name - 1);
        row.isString = static_cast<BYTE>(rtm_row_val(3, source).AsLong());
        ok = proc->BulkCopySend() == 0;
      }
      proc->BulkCopyDone();
    }
    {
      struct {
        SHORT id;
        char name[256];
        SHORT container;
        BYTE isContainer, isLockable, isPhysical;
        char label[256];
        BYTE isUnit;
        LONG order;
        BYTE isCountable, isIgnore;
        SHORT client;
      } row{};
      row.client = 1;
      // Testing ok first keeps the class copy from starting when the property copy has failed.
      ok = ok && proc->BulkCopyInit("qnClass") == 0 &&
           proc->BulkCopyBind(&row.id, 0, "ClassId", 1, 0x1, 2) == 0 &&
           proc->BulkCopyBind(row.name, 0, "ClassName", 2, 0x2, sizeof row.name) == 0 &&
           proc->BulkCopyBind(&row.container, 0, "ContainerClassId", 3, 0x1, 2) == 0 &&
           proc->BulkCopyBind(&row.isContainer, 0, "IsContainer", 4, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.isLockable, 0, "IsLockable", 5, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.isPhysical, 0, "IsPhysical", 6, 0x1, 1) == 0 &&
           proc->BulkCopyBind(row.label, 0, "ClassLabel", 7, 0x2, sizeof row.label) == 0 &&
           proc->BulkCopyBind(&row.isUnit, 0, "IsPersistenceUnit", 8, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.order, 0, "OrderId", 9, 0x1, 4) == 0 &&
           proc->BulkCopyBind(&row.isCountable, 0, "IsCountable", 10, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.isIgnore, 0, "IsIgnoreDefault", 11, 0x1, 1) == 0 &&
           proc->BulkCopyBind(&row.client, 0, "ClientId", 12, 0x1, 2) == 0;
      for (DWORD r = 0; ok && r < rtm_get_nrows(s.classes); ++r) {
        const HRTMROW source = rtm_nth_row(s.classes, r);
        // Class ids are made here from the row number, 100 to 1099 for the 1,000 rows, which fits
        // the SHORT that is bound.
        row.id = static_cast<SHORT>(100 + r);
        std::strncpy(row.name, rtm_row_val(1, source).AsText(), sizeof row.name - 1);
        std::strncpy(row.label, rtm_row_val(6, source).AsText(), sizeof row.label - 1);
        row.container = 2;
        // Columns 3 and 7 of the class table carry the two flags given in Make, and columns 1 and
        // 6 the name and the label.
        row.isContainer = static_cast<BYTE>(rtm_row_val(3, source).AsLong());
        row.isUnit = static_cast<BYTE>(rtm_row_val(7, source).AsLong());
        ok = proc->BulkCopySend() == 0;
      }
      proc->BulkCopyDone();
    }
    proc->Commit();
    if (!ok) {
      state.SkipWithError("the bulk copy failed");
      break;
    }
  }
}

BENCHMARK(Population)->Unit(benchmark::kMillisecond);
BENCHMARK(RawBulkCopy)->Unit(benchmark::kMillisecond);

// Runs after the benchmarks, through RunBenchmarksThen. The tables are freed only if they were
// made, and their handles zeroed. The class factory is a member of the static state, so the global
// pointer to it is taken back here, before that state is destroyed at exit.
void TearDown() {
  Setup& s = State();
  if (s.classes != 0) rtm_delete(s.classes);
  if (s.properties != 0) rtm_delete(s.properties);
  s.classes = s.properties = 0;
  pm::bench::ReleaseRepository(s.repository, s.proc);
  CQNObject::SetCurrentClassFactory(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
