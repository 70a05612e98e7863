// Parsing IDL text: the large model of the writer's benchmark (n / 10
// diagrams of 10 boxes and 50 arrow segments, 10,000 activities and 50,000
// segments at the largest size), written once per size and read into a new
// model each iteration; bytes per second with a complexity fit over n. Every
// box and label name is looked up in the sorted name indexes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "benchmarks/idl_model.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/idl_stream.h"
#include "modelstudio/exchange/core/idl_writer.h"
#include "platform/core/winfile.h"
#include "procdata/core/model_free.h"
#include "procdata/core/text_output.h"

namespace {

void FreeModels() {
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
}

void BM_ParseIdlModel(benchmark::State& state) {
  const std::string path = pm::bench::Folder() + "/parse.idl";
  gp_cm = pm::bench::MakeModel(static_cast<int>(state.range(0)));
  {
    pm::exchange::CrLfFile file;
    file.Open(path);
    pm::procdata::ResetIdlColumn();
    write_idl_model(file.Stream());
    file.Close();
  }
  FreeModels();
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  int result = 0;
  for (auto _ : state) {
    new_base_model(1, kMethIdef0, 0);
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    result |= parse_idl_file(f);
    CloseHandle(f);
    state.PauseTiming();
    FreeModels();
    state.ResumeTiming();
  }
  if (result != 0) state.SkipWithError("the parser refused the file");
  state.SetBytesProcessed(static_cast<int64_t>(size * state.iterations()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseIdlModel)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
