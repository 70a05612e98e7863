// An exclusive lock and its release through the procedure host
// ("qn_Object_Lock", "qn_Object_Unlock", each one host transaction) against
// inserting and deleting the same row with two statements prepared once on
// the same connection; on a SQLite repository.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/repository_bench.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/odbc.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"
#include "repository/repocore/server_road.h"

namespace {

using namespace pm::odbc;
using pm::dbtest::Backend;

// The connection doubles as the sign that setup has begun; ok turns true only after the last step.
struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  CQNRepository* repository = nullptr;
  bool ok = false;
};

// Kept apart from Open so that TearDown can reach the state without starting a server.
Setup& State() {
  static Setup s;
  return s;
}

// If no server starts, the next call tries again. Once there is a connection, a later failure is
// final: the early return hands back the state with ok still false.
Setup& Open() {
  Setup& s = State();
  if (s.proc != nullptr) return s;
  s.proc = pm::bench::StartBenchServer(Backend::kSQLite);
  if (s.proc == nullptr) return s;
  // The schema script runs before the two procedure scripts, and the first nonzero result ends the
  // setup.
  for (const char* script : {"QuillonSchema", "QuillonStoredProc", "QuillonStoredProc1"})
    if (CQNObject::ServerExecuteBatchFile(script) != 0) return s;
  if (pm::bench::OpenRepositorySession("Quillon", s.repository) == nullptr) return s;
  s.ok = s.proc->ExecuteCommand("CREATE TABLE benchrow (id INTEGER)", 0, 0) == 0;
  s.proc->FlushResults();
  return s;
}

void HostLockAndRelease(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  QNLockManager& locks = s.repository->GetLockManager();
  for (auto _ : state) {
    // A lock id of 0 means the lock was refused, and the short circuit then skips the unlock.
    // Releasing in the same iteration lets the next one lock object 7 afresh.
    const QNLockInfo lock = locks.Lock(7, kLockX, kIsolationC);
    if (lock.lockId == 0 || !locks.Unlock(lock.lockId)) state.SkipWithError("refused");
  }
}

void PreparedInsertAndDelete(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  HMODULE lib = LoadLibrary("ODBC32.DLL");
  auto allocStmt = reinterpret_cast<PFN_SQLAllocStmt>(GetProcAddress(lib, "SQLAllocStmt"));
  auto prepare = reinterpret_cast<PFN_SQLPrepare>(GetProcAddress(lib, "SQLPrepare"));
  auto execute = reinterpret_cast<PFN_SQLExecute>(GetProcAddress(lib, "SQLExecute"));
  auto freeStmt = reinterpret_cast<PFN_SQLFreeStmt>(GetProcAddress(lib, "SQLFreeStmt"));
  // The repository's own connection, so both benchmarks work on the same database session.
  auto* dbc =
      static_cast<SQLHDBC>(pm::dbclient::OdbcConnectionHandleForTests(s.proc->GetConnection()));
  SQLHSTMT insert = nullptr, remove = nullptr;
  allocStmt(dbc, &insert);
  allocStmt(dbc, &remove);
  // Both statements are prepared ahead of the loop, so only their execution is timed.
  prepare(insert, reinterpret_cast<SQLCHAR*>(const_cast<char*>("INSERT INTO benchrow VALUES (7)")),
          kNts);
  prepare(remove,
          reinterpret_cast<SQLCHAR*>(const_cast<char*>("DELETE FROM benchrow WHERE id = 7")), kNts);
  // The delete removes the row just inserted, so the table is empty again after each pass and the
  // cost doesn't grow with the iterations.
  for (auto _ : state) {
    execute(insert);
    execute(remove);
  }
  // Freed here while the connection is still open; TearDown releases that after the runs.
  freeStmt(insert, 1);
  freeStmt(remove, 1);
}

BENCHMARK(HostLockAndRelease)->Unit(benchmark::kMicrosecond);
BENCHMARK(PreparedInsertAndDelete)->Unit(benchmark::kMicrosecond);

// Closes the repository session and the connection made for the runs, so
// the leak check at exit sees nothing left over.
void TearDown() {
  Setup& s = State();
  pm::bench::ReleaseRepository(s.repository, s.proc);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
