// Opening and closing a SQLite repository made by the shipped scripts and
// catalogue, grown to 2,000 physical properties and 200 more named
// queries: the session, the system tables, the user under its lock and the
// permissions, then the close.
#include <benchmark/benchmark.h>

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
#include "repository/repocore/server_road.h"

namespace {

using pm::bench::RunStatement;

using pm::dbtest::Backend;

// What Make builds and the benchmark and TearDown share. The members fill in order, so a non-null
// proc with ok still false means a setup that stopped part way.
struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  CQNRepository* repository = nullptr;
  // Held here because SetCurrentClassFactory is given its address; it has to outlive that
  // registration, which TearDown ends.
  CQNClassFactory factory;
  bool ok = false;
};

Setup& State() {
  static Setup s;
  return s;
}

// Builds the repository on the first call and hands back the same one afterwards. Each early
// return leaves ok false, which the caller must check.
Setup& Make() {
  Setup& s = State();
  // Tests proc, not ok: once the server has started, a failed setup is not tried again on the
  // half-filled database.
  if (s.proc != nullptr) return s;
  s.proc = pm::bench::StartBenchServer(Backend::kSQLite);
  if (s.proc == nullptr) return s;
  CQNObject::SetCurrentClassFactory(&s.factory);
  if (!RunStatement(s.proc.get(),
                    "CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
                    "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") ||
      !RunStatement(s.proc.get(), "INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)"))
    return s;
  for (const char* script :
       {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc1", "QuillonStoredProc"})
    if (CQNObject::ServerExecuteBatchFile(script) != 0) return s;
  // The name matches the RepositoryName inserted into qnMaster above. The raw pointer is kept
  // until TearDown passes it to ReleaseRepository.
  s.repository = new CQNRepository("Rep", nullptr);
  if (s.repository->ServerLoadQueries("QuillonQuery") != 0) return s;
  // A client's 2,000 properties and 200 queries more, in one transaction.
  if (!RunStatement(s.proc.get(), "BEGIN")) return s;
  // Ids run from 100 to 2099, so i = 5 gives id 105 and the name 'Property 5'.
  for (int i = 0; i < 2000; ++i) {
    if (!RunStatement(s.proc.get(), "INSERT INTO qnProperty VALUES (" + std::to_string(100 + i) +
                                        ", 1, 'Property " + std::to_string(i) +
                                        "', 1, 0, 0, 0, 0)"))
      return s;
  }
  for (int i = 0; i < 200; ++i) {
    if (!RunStatement(s.proc.get(),
                      "INSERT INTO qnQuery (Name, Text, Description, ClassId, OutputClassId, "
                      "IsSystem, Author) VALUES ('Client Query " +
                          std::to_string(i) +
                          "', 'SELECT ObjectId AS \"Id\" FROM qnObject WHERE ClassId = " +
                          std::to_string(i) + "', 'A client query', 0, 0, 0, 'Client')"))
      return s;
  }
  if (!RunStatement(s.proc.get(), "COMMIT")) return s;
  LONG zero = 0, loginId = 70, userId = 0;
  char typed[] = "ignored";
  // After the parameter count, each parameter is a type, a pointer and a length; 7 is the length
  // of "ignored" without its terminator. The last one is the output: userId starts at 0 and is
  // read only after the call returned 0, so a user id that was never filled in also counts as
  // failure.
  s.ok = CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                               static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                               static_cast<void*>(&loginId), 4, 0x2, static_cast<void*>(typed), 7,
                               pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                               static_cast<void*>(&userId), 4) == 0 &&
         userId > 0;
  return s;
}

void OpenAndClose(benchmark::State& state) {
  Setup& s = Make();
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  // One open first: the tables it loads hold what the runs load.
  if (s.repository->Open(2, false, nullptr, nullptr, nullptr, nullptr, "main") != 0 ||
      rtm_get_nrows(s.repository->GetPropertyTable()) < 2000 ||
      rtm_get_nrows(s.repository->GetQueryList()) < 200 || s.repository->Close(0) != 0) {
    // Also reached when the trial open or close itself fails. The limits are lower bounds, as the
    // tables may hold further rows from the scripts and the catalogue.
    state.SkipWithError("the repository does not hold its properties and queries");
    return;
  }
  for (auto _ : state) {
    if (s.repository->Open(2, false, nullptr, nullptr, nullptr, nullptr, "main") != 0) {
      state.SkipWithError("the open failed");
      break;
    }
    // The close is part of the measured time, and it leaves the repository closed for the next
    // iteration's open.
    if (s.repository->Close(0) != 0) {
      state.SkipWithError("the close failed");
      break;
    }
  }
}

// With no fixed iteration count, the library may call the function several times; Make then
// returns the existing repository, and only the trial open is repeated.
BENCHMARK(OpenAndClose)->Unit(benchmark::kMillisecond);

// Ends the repository and the connection made for the runs, so the leak
// check at exit sees nothing left over.
void TearDown() {
  // State rather than Make, so that a run in which no benchmark was selected does not build a
  // repository just to release it.
  Setup& s = State();
  pm::bench::ReleaseRepository(s.repository, s.proc);
  CQNObject::SetCurrentClassFactory(nullptr);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
