// Writing a table of five columns with a memo through the FoxPro and the
// dBASE III drivers, then reading every row back: the time per row should
// not grow with the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "platform/core/dynlib.h"
#include "platform/core/overwrite_confirm.h"
#include "repository/drivers/xbase_server.h"

namespace {

// Finds an export by its ordinal, not its name: MAKEINTRESOURCE carries the number in the pointer
// argument. F cannot be deduced, so the caller names the function type that belongs to the
// position, and the cast does not check the match.
template <typename F>
F At(HMODULE m, WORD position) {
  return reinterpret_cast<F>(GetProcAddress(m, MAKEINTRESOURCE(position)));
}

// The braces zero the fields not set here, and snprintf cuts a name that is too long so that it
// still ends in a null.
server_column_desc Column(const char* name, int type, int length) {
  server_column_desc c{};
  c.type = static_cast<std::int16_t>(type);
  c.length = static_cast<std::int16_t>(length);
  std::snprintf(c.name, sizeof c.name, "%s", name);
  return c;
}

void WriteAndReadBack(benchmark::State& state, const char* library) {
  const int rows = static_cast<int>(state.range(0));
  HMODULE m = LoadLibrary(library);
  if (!m) {
    state.SkipWithError("driver not found");
    return;
  }
  // The random suffix keeps runs at the same time from writing into one another's tables.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("pm_bench_xbase_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::string folder = dir.string() + "/";
  At<server_Init_t>(m, kPosInit)(1);
  HGLOBAL db = nullptr;
  At<server_OpenDatabase_t>(m, kPosOpenDatabase)(&db, folder.c_str(), nullptr, nullptr, nullptr);
  auto create = At<server_CreateTable_t>(m, kPosCreateTable);
  auto setNum = At<server_SetNumColumn_t>(m, kPosSetNumColumn);
  auto setStr = At<server_SetStrColumn_t>(m, kPosSetStrColumn);
  auto send = At<server_SendRow_t>(m, kPosSendRow);
  auto close = At<server_CloseTable_t>(m, kPosCloseTable);
  auto open = At<server_OpenTable_t>(m, kPosOpenTable);
  auto fetch = At<server_FetchRow_t>(m, kPosFetchRow);
  auto getNum = At<server_GetNumColumn_t>(m, kPosGetNumColumn);
  auto getStr = At<server_GetStrColumn_t>(m, kPosGetStrColumn);
  // This order is a contract with the loops below: values are set in it, and reads use its
  // indexes, 0 for ID, 1 for NAME and 4 for NOTES.
  const server_column_desc cols[] = {Column("ID", 0, 8), Column("NAME", 1, 20),
                                     Column("BORN", 3, 8), Column("OK", 5, 1),
                                     Column("NOTES", 2, 10)};
  const std::string memo(120, 'm');
  char buffer[256];
  for (auto _ : state) {
    create(db, "bench", cols, 5);
    for (int r = 0; r < rows; ++r) {
      // The setters take no column index, so the five calls must follow the order of cols.
      setNum(db, r);
      setStr(db, "some name");
      setStr(db, "20240101");
      setStr(db, "T");
      setStr(db, memo.c_str());
      send(db);
    }
    close(db);
    open(db, "bench", nullptr, nullptr);
    long long sum = 0;
    // Zero means a row was fetched; any other code ends the loop.
    while (fetch(db) == 0) {
      sum += getNum(db, 0);
      getStr(db, 1, buffer, sizeof buffer);
      getStr(db, 4, buffer, sizeof buffer);
    }
    close(db);
    benchmark::DoNotOptimize(sum);
  }
  // Counting rows makes the reported rate comparable between sizes: 10 iterations of 1,000 rows
  // count as 10,000 items.
  state.SetItemsProcessed(state.iterations() * rows);
  // The function addresses lie inside the module, so it is unloaded only after the last driver
  // call. The folder goes last, once the database is closed.
  At<server_CloseDatabase_t>(m, kPosCloseDatabase)(db);
  At<server_Cleanup_t>(m, kPosCleanup)();
  FreeLibrary(m);
  std::filesystem::remove_all(dir);
}

void BM_FoxProWriteRead(benchmark::State& state) { WriteAndReadBack(state, "foxdriver"); }
void BM_Dbase3WriteRead(benchmark::State& state) { WriteAndReadBack(state, "dbase3driver"); }

BENCHMARK(BM_FoxProWriteRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dbase3WriteRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
