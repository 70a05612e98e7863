// Importing a comma-separated file of N rows and 10 columns (numbers,
// texts, a quoted text with a comma) through both passes, from a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/resultedit/core/csv_import.h"

namespace {

// Writes a header and the given number of records. Ids start at 7 and no other column counts up
// from 1, so none becomes a row-number column and the second pass has to store each value. Binary
// mode keeps the CR LF bytes as written.
std::string WriteFile(int rows) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bench_csv_" + std::to_string(rows) + ".csv"))
          .string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("Id,Name,Amount,City,Code,Note,Count,Kind,Value,Text\r\n", f);
  for (int i = 0; i < rows; ++i)
    std::fprintf(f, "%d,name %d,%d,City %d,C%05d,\"note, %d\",%d,k%d,%d,some text %d\r\n", i + 7, i,
                 i * 3, i % 97, i, i, i % 13, i % 5, i * 11, i);
  std::fclose(f);
  return path;
}

void BM_ImportCsv(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string path = WriteFile(rows);
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    HRTM table = 0;
    // The first call finds table 0 and builds the empty table from the column guesses; the second
    // gets that table and fills its rows. Each call seeks back to the start, so one open file
    // serves both.
    if (!pm::reportnav::resultedit::ReadCsvFile(file, path, &table) ||
        !pm::reportnav::resultedit::ReadCsvFile(file, path, &table))
      state.SkipWithError("import failed");
    std::fclose(file);
    benchmark::DoNotOptimize(table);
    // The header record adds no row, so the count must equal the data records.
    if (table != 0 && rtm_get_nrows(table) != static_cast<DWORD>(rows)) state.SkipWithError("rows");
    rtm_delete(table);
  }
  state.SetComplexityN(rows);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ImportCsv)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
