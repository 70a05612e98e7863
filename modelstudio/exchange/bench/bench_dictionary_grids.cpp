// The wizard grids at dictionary size: filling the export grid from n
// activity records and running an import of n file rows, each over a
// storage that hands out or takes the records at once, so the grids' own
// work is what is measured.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/exchange/dictionary_grids.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "platform/core/resources.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

#ifdef NDEBUG
// With a multiplier of 4 from 625 the sizes are 625, 1024, 4096 and 10000.
constexpr int kLargest = 10000;
#else
// Builds with assertions on stop sooner, at 625 and 1000 rows.
constexpr int kLargest = 1000;
#endif

// Reads go through next, which stays at records.size() once the end is reached until Reset rewinds
// it. That lets one filled storage serve a new grid in every iteration. Commits are accepted and
// dropped, so the storage does not grow during an import.
class QuickStorage : public CStorage {
 public:
  BOOL GetNextRecord(CAllInOneData& r) override {
    if (next >= records.size()) return FALSE;
    r = records[next++];
    return TRUE;
  }
  BOOL CommitRecord(CAllInOneData&) override { return TRUE; }
  void Reset() override { next = 0; }
  void GetUdpColumnNames(std::vector<std::string>& names) override { names.push_back("UDP: Cost"); }
  std::vector<CAllInOneData> records;
  size_t next = 0;
};

// Held as a function static, so the registration is done once per benchmark function and outside
// the timed loop. The resource handle is a member and therefore in place before the constructor
// body registers anything.
struct Registry {
  Registry() : resources(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    CXVMetaData::Initialize();
    pm::shell::RegisterDictionaryMetaData();
  }
  pm::platform::ScopedResourceHandle resources;
};

void BM_ExportGridFill(benchmark::State& state) {
  static Registry registry;
  QuickStorage storage;
  for (int i = 0; i < state.range(0); ++i) {
    CAllInOneData r;
    r.m_strName = "Activity " + std::to_string(i);
    r.m_strDefinition = "What activity " + std::to_string(i) + " does";
    // The key has to be the same text that GetUdpColumnNames reports.
    r.m_UdpValues["UDP: Cost"] = std::to_string(i);
    storage.records.push_back(r);
  }
  for (auto _ : state) {
    CExportInfoDataStrucure grid(&storage);
    grid.SetWindowCreated(true);
    grid.InitializeGrid();
    grid.SetObjectType(1);
    benchmark::DoNotOptimize(grid.GetRowCount());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExportGridFill)->RangeMultiplier(4)->Range(625, kLargest)->Complexity(benchmark::oN);

void BM_ImportGridRun(benchmark::State& state) {
  static Registry registry;
  std::string text = "Name,Definition,Note,UDP: Cost\r\n";
  // Row 7 reads Activity 7,"Does 7",n,7, so every row has one quoted field to parse.
  for (int i = 0; i < state.range(0); ++i)
    text += "Activity " + std::to_string(i) + ",\"Does " + std::to_string(i) + "\",n," +
            std::to_string(i) + "\r\n";
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("bench_dictionary_grids_" + std::to_string(state.range(0)) + ".csv");
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // grid opens it. Binary mode keeps the line ends exactly as written.
  std::ofstream(file, std::ios::binary) << text;
  const std::string path = file.string();
  QuickStorage storage;
  for (auto _ : state) {
    CImportIntoDataStructure grid(&storage, path);
    grid.SetObjectType(1);
    grid.InitializeGrid();
    grid.SetFirstRowNames(TRUE);
    benchmark::DoNotOptimize(grid.Run());
  }
  std::filesystem::remove(file);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportGridRun)
    ->RangeMultiplier(4)
    ->Range(625, kLargest)
    ->Complexity(benchmark::oNLogN);

}  // namespace
