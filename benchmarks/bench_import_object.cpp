// Importing an export file of the older schema's 26 tables of 10,000 rows
// each, against a raw bulk copy of the same rows (read from memory, bound
// once per table) into the same tables, on SQLite in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "platform/core/services.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Address-sanitized builds take a tenth of the rows. The same constant drives the fill, the row
// check and the item rate, so the three stay in step.
constexpr int kRows = 1000;
#else
constexpr int kRows = 10000;
#endif

class BenchRepository : public CQNRepository {
 public:
  BenchRepository() : CQNRepository("Rep", nullptr) {}
};

// Setup fills these four and both benchmarks share them; TearDown releases them after the last
// run.
std::unique_ptr<CQNServerProc> g_proc;
BenchRepository* g_repository = nullptr;
std::string g_file;
// Each pair holds an index into kExportTables and the rows read for that table. The row tables
// belong to this list and are freed with rtm_delete in TearDown.
std::vector<std::pair<int, HRTM>> g_tables;

// Results are flushed whether or not the command succeeded, so nothing is left pending on the
// shared connection for the next command.
bool Run(const std::string& sql) {
  const TVRRC rc = g_proc->ExecuteCommand(sql.c_str(), 0, 0);
  g_proc->FlushResults();
  return rc == 0;
}

// Builds the tables, the export file and its copy in memory for whichever benchmark runs first;
// the other one reuses them.
bool Setup() {
  if (g_proc != nullptr) return true;
  pm::dbtest::UsePrivateOdbcConfiguration();
  g_proc = pm::bench::ConnectFreshDatabase(pm::dbtest::Backend::kSQLite);
  if (g_proc == nullptr) return false;
  CQNObject::m_CurrentServer = g_proc.get();
  g_repository = new BenchRepository();
  CQNObject::SetCurrentRepository(g_repository);
  g_proc->BeginTransaction();
  for (const char* name : pm::repomodels::kExportTables) {
    if (!Run(std::string("CREATE TABLE ") + name +
             " (Id INTEGER NOT NULL, Name VARCHAR(40), Amount INTEGER)"))
      return false;
    // The bulk copy is bound to the addresses of these variables, so they must outlive the sends
    // up to BulkCopyDone. Each row is passed on by changing their values.
    LONG id = 0, amount = 0;
    char text[40] = {};
    g_proc->BulkCopyInit(name);
    g_proc->BulkCopyBind(&id, 0, "Id", 1, 1, 4);
    g_proc->BulkCopyBind(text, 0, "Name", 2, 2, 0);
    g_proc->BulkCopyBind(&amount, 0, "Amount", 3, 1, 4);
    for (int r = 0; r < kRows; ++r) {
      id = r;
      amount = r * 7;
      // The longest number gives "row 9999 of ", 12 characters, so a table name may have up to 27
      // for the text and its terminator to fit the 40 bytes.
      const int n = std::snprintf(text, sizeof text, "row %d of %s", r, name);
      // Only the text is bound again for each row, because its length varies: "row 9 of tvr_User"
      // has 17 characters.
      g_proc->BulkCopyBind(text, 0, "Name", 2, 2, n);
      g_proc->BulkCopySend();
    }
    g_proc->BulkCopyDone();
  }
  g_proc->Commit();
  g_file = (std::filesystem::temp_directory_path() / "bench_import_object.exp").string();
  // The file is written from the committed rows and then read back into g_tables, so the raw copy
  // works from the same data as the import.
  QNExportObject(0, g_repository->GetHandle(), g_file.c_str());
  return pm::repomodels::ReadImportFile(g_file.c_str(), g_tables) &&
         g_tables.size() == pm::repomodels::kExportTableCount;
}

void BM_ImportObject(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("no SQLite database");
    return;
  }
  // Each pass imports the same file over tables that already hold its rows.
  for (auto _ : state) QNImportObject(0, g_file.c_str());
  // The rows are all there after the runs.
  HRTM count = 0;
  CQNObject::ServerExecuteQueryText("SELECT CAST(COUNT(*) AS INTEGER) FROM tvr_User", nullptr,
                                    &count, 1, nullptr, nullptr, nullptr, 0);
  // A query without a result gives -1, which fails the comparison below just as a wrong count
  // does.
  const LONG rows = count != 0 ? rtm_row_val(0, rtm_nth_row(count, 0)).AsLong() : -1;
  if (count != 0) rtm_delete(count);
  // Rows added to the old ones instead of replacing them would be caught too: 10,000 and three
  // more imports would make 40,000.
  if (rows != kRows) state.SkipWithError("the import lost rows");
  HRTM last = 0;
  CQNObject::ServerExecuteQueryText("SELECT Name FROM tvr_User WHERE Id = 9", nullptr, &last, 1,
                                    nullptr, nullptr, nullptr, 0);
  // The text is copied into a string before the row table it came from is deleted.
  const std::string name = last != 0 ? rtm_row_val(0, rtm_nth_row(last, 0)).AsText() : "";
  if (last != 0) rtm_delete(last);
  if (name != "row 9 of tvr_User") state.SkipWithError("the import changed a text");
  state.SetItemsProcessed(state.iterations() * 26 * kRows);
}
BENCHMARK(BM_ImportObject)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows by hand: each table emptied and copied with its columns
// bound once, in one transaction.
void BM_RawBulkCopy(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("no SQLite database");
    return;
  }
  for (auto _ : state) {
    g_proc->BeginTransaction();
    // The index stored with the rows picks the table name, so the rows go back to the table they
    // were exported from.
    for (const auto& [index, table] : g_tables) {
      const char* name = pm::repomodels::kExportTables[index];
      // Emptying and refilling share one transaction, so each pass starts and ends with the same
      // full tables.
      Run(std::string("delete from ") + name);
      LONG id = 0, amount = 0;
      char text[40] = {};
      g_proc->BulkCopyInit(name);
      g_proc->BulkCopyBind(&id, 0, "Id", 1, 1, 4);
      g_proc->BulkCopyBind(text, 0, "Name", 2, 2, 0);
      g_proc->BulkCopyBind(&amount, 0, "Amount", 3, 1, 4);
      for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
        id = rtm_row_val(0, row).AsLong();
        amount = rtm_row_val(2, row).AsLong();
        // Rewriting the buffer in place keeps the address bound above valid, so no new bind is
        // needed for each row.
        std::snprintf(text, sizeof text, "%s", rtm_row_val(1, row).AsText());
        g_proc->BulkCopySend();
      }
      g_proc->BulkCopyDone();
    }
    g_proc->Commit();
  }
  state.SetItemsProcessed(state.iterations() * 26 * kRows);
}
BENCHMARK(BM_RawBulkCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void TearDown() {
  for (auto& t : g_tables) rtm_delete(t.second);
  g_tables.clear();
  // The name is still empty if setup stopped before the export, and then there is no file to
  // remove.
  if (!g_file.empty()) std::remove(g_file.c_str());
  pm::bench::ReleaseRepository(g_repository, g_proc);
}

}  // namespace

// The cleanup is handed over to run after the benchmarks, since both depend on the state it frees.
int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
