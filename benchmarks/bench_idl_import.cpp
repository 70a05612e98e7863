// Importing IDL text with the import command: the large model of the IDL
// benchmarks (n / 10 diagrams of 10 boxes and 50 arrow segments; 1,000
// diagrams and 50,000 segments at the largest size) is written once per
// size and opened as a new model each iteration, parse and completion
// passes included (no windows). In the second series every piece but the
// first of each diagram has no label, so the completion's net joining
// looks at every link. A complexity fit over n shows how the import grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmarks/idl_model.h"
#include "modelstudio/exchange/core/idl_import.h"
#include "modelstudio/exchange/core/idl_stream.h"
#include "modelstudio/exchange/core/idl_writer.h"
#include "platform/core/services.h"
#include "procdata/core/model_free.h"
#include "procdata/core/text_output.h"

namespace {

class SilentBox : public pm::platform::MessageBoxService {
 public:
  int Show(const pm::platform::MessageBoxCall&) override { return IDOK; }
  void Beep(UINT) override {}
};

void FreeModels() {
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
}

// Each diagram's links after its first get nets of their own without arrow.
void UnlabelPieces(sModel* m) {
  for (int d = 1; d < m->dgrslots; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page) continue;
    for (int l = 1; l < dg.page->linkslots; ++l) {
      if (!dg.page->links[l].inuse) continue;
      const int net = new_net(&dg);
      dg.page->nets[net].icom = -1;
      dg.page->links[l].net = net;
    }
  }
}

void BM_ImportIdlModel(benchmark::State& state) {
  static const bool silent = [] {
    pm::platform::InstallService(
        std::shared_ptr<pm::platform::MessageBoxService>(std::make_shared<SilentBox>()));
    return true;
  }();
  (void)silent;
  const std::string path = pm::bench::Folder() + "/import.idl";
  gp_cm = pm::bench::MakeModel(static_cast<int>(state.range(0)));
  if (state.range(1)) UnlabelPieces(gp_cm);
  {
    pm::exchange::CrLfFile file;
    file.Open(path);
    pm::procdata::ResetIdlColumn();
    write_idl_model(file.Stream());
    file.Close();
  }
  FreeModels();
  int result = 0;
  for (auto _ : state) {
    result |= open_idl_file(path.c_str());
    state.PauseTiming();
    FreeModels();
    state.ResumeTiming();
  }
  if (result != 0) state.SkipWithError("the import refused the file");
  state.SetComplexityN(state.range(0));
}
// The largest size only in an optimised build (the smoke run is sanitized).
#ifdef NDEBUG
constexpr int kLargest = 10000;
#else
constexpr int kLargest = 1000;
#endif
BENCHMARK(BM_ImportIdlModel)
    ->ArgsProduct({benchmark::CreateRange(100, kLargest, 10), {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_ImportIdlModel)
    ->ArgsProduct({benchmark::CreateRange(100, kLargest, 10), {1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
