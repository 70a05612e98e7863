// Exporting a table of five columns through the delimited-text driver and
// reading every field back through its import calls: the time per row
// should not grow with the table.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "repository/drivers/testing/ascii_reader.h"

namespace {

// The folder, the driver and the reader are set up once, outside the timed loop. One iteration
// covers both the export of all rows and the read back of the same file.
void ExportAndImport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  pm::ascii::testing::Api api{};
  HMODULE module = nullptr;
  if (!api.Load(module)) {
    state.SkipWithError("driver not found");
    return;
  }
  // The random number in the name keeps runs that overlap from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("pm_bench_ascii_" + std::to_string(std::random_device{}()) + ".txt");
  pm::ascii::testing::Reader reader(api);
  reader.RecordFields(false);
  for (auto _ : state) {
    std::filesystem::remove(path);
    HGLOBAL db = api.OpenDatabase(nullptr, nullptr, nullptr, 0);
    api.CreateTable(db, path.string().c_str(), nullptr, 5);
    api.AppendExportInit(db, 10);
    for (int r = 0; r < rows; ++r) {
      // These five column calls fill one row, so their number must agree with the 5 given to
      // CreateTable and to Read and with the rows * 5 check: 1000 rows must deliver 5000 fields.
      api.SetNumColumn(db, r);
      api.SetStrColumn(db, "CUSTOM", 1);
      api.SetNumColumn(db, r % 97);
      api.SetStrReplaceColumn(db, "Text of the block, with \"quotes\"\r\nand a line", 1, "\r\n",
                              "\x01n");
      api.SetLongColumn(db, "unquoted");
      api.SendRow(db);
    }
    // The table is closed before Read opens the same path.
    api.CloseDatabase(db);
    const auto result = reader.Read(path.string(), 5);
    if (reader.Delivered() != rows * 5) state.SkipWithError("fields lost");
    benchmark::DoNotOptimize(result.lines);
  }
  std::filesystem::remove(path);
  FreeLibrary(module);
  state.SetItemsProcessed(state.iterations() * rows);
  state.SetComplexityN(rows);
}

BENCHMARK(ExportAndImport)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
