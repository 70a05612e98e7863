// The Data Browser's read of a large result: 1,000,000 rows of
// `SELECT g, md5(g::text) FROM generate_series(1,1000000) g` on the private
// PostgreSQL cluster, read as the browser reads a text the user wrote (a
// read-only text through the layer's query road into a result table, with a
// progress callback that formats the browser's "%ld rows" text each time it
// is told), beside psql reading and printing the same query from the same
// server in the same run. The browser's read must stay within 5 times
// psql's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"

namespace {

constexpr int kRows = 1000000;
constexpr char kQuery[] = "SELECT g, md5(g::text) FROM generate_series(1,1000000) g";

int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

class BenchRepository : public CQNRepository {
 public:
  BenchRepository() : CQNRepository("Bench", nullptr) {}
};

struct Setup {
  pm::dbtest::FreshDatabase db;
  std::unique_ptr<CQNServerProc> proc;
  BenchRepository* repository = nullptr;
  bool ok = false;
  std::string why;
};

// The database, made once, and a connection to it, made when there is none.
Setup& Database() {
  static Setup s;
  static bool made = false;
  if (!made) {
    made = true;
    pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
    pm::dbtest::UsePrivateOdbcConfiguration();
    if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kPostgreSQL, &s.db, &s.why)) return s;
    s.repository = new BenchRepository();
    s.ok = true;
  }
  if (!s.ok || s.proc != nullptr) return s;
  AppServerInfo* type = nullptr;
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == pm::dbtest::DbmsKindOf(pm::dbtest::Backend::kPostgreSQL))
      type = t;
  }
  s.proc = std::make_unique<CQNServerProc>(type);
  if (s.proc->Init(&Quiet, &Quiet) != 0 ||
      s.proc->Connect(0, s.db.user.c_str(), s.db.password.c_str(), s.db.dataSource.c_str()) != 0) {
    s.why = "no connection";
    s.ok = false;
    return s;
  }
  CQNObject::m_CurrentServer = s.proc.get();
  CQNObject::SetCurrentRepository(s.repository);
  return s;
}

// Each run closes its connection (the result tables the close touches are
// gone at exit).
void Disconnect() {
  Setup& s = Database();
  CQNObject::m_CurrentServer = nullptr;
  if (s.proc != nullptr) s.proc->Close();
  s.proc.reset();
}

// What the browser's progress call does with a count: the status text.
long g_told = 0;
int BrowserProgress(DWORD, const char* name, char*, int rows) {
  if (name != nullptr) return 0;
  if (rows >= 0) {
    char text[128];
    std::snprintf(text, sizeof text, "%ld rows", static_cast<long>(rows));
    benchmark::DoNotOptimize(text);
    ++g_told;
  }
  return 1;
}

void BM_BrowserReadsAMillionRows(benchmark::State& state) {
  Setup& s = Database();
  if (!s.ok) {
    state.SkipWithError(("PostgreSQL not reachable: " + s.why).c_str());
    return;
  }
  for (auto _ : state) {
    g_told = 0;
    HRTM table = 0;
    pm::repocore::ReadOnlyQuery readOnly;
    if (CQNObject::ServerExecuteQueryText(kQuery, "Rows", &table, 100, &BrowserProgress, nullptr,
                                          nullptr, 0) != 0 ||
        table == 0 || rtm_get_nrows(table) != kRows) {
      state.SkipWithError("the query failed");
    }
    if (table != 0) rtm_delete(table);
  }
  Disconnect();
  state.counters["progress_calls"] = static_cast<double>(g_told);
  state.counters["rows_per_s"] =
      benchmark::Counter(static_cast<double>(kRows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BrowserReadsAMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor: psql reads the same rows from the same server and prints them
// (to /dev/null).
void BM_PsqlReadsAMillionRows(benchmark::State& state) {
  Setup& s = Database();
  if (!s.ok) {
    state.SkipWithError(("PostgreSQL not reachable: " + s.why).c_str());
    return;
  }
  const std::filesystem::path script =
      std::filesystem::temp_directory_path() / ("pmbench-browser-" + s.db.dataSource + ".sql");
  {
    std::ofstream out(script);
    out << "\\o /dev/null\n" << kQuery << ";\n";
  }
  for (auto _ : state) {
    std::string why;
    if (!pm::dbtest::RunPsqlScript(s.db, script.string(), &why)) state.SkipWithError(why.c_str());
  }
  std::error_code ec;
  std::filesystem::remove(script, ec);
  Disconnect();
}
BENCHMARK(BM_PsqlReadsAMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
