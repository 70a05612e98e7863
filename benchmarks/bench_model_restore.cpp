// RestoreFromCore on framework models of n activities: ten boxes a diagram,
// one data store shown twice on every diagram (so every diagram clones a
// record). The walks and the allocation should stay linear: the time per
// activity flat as n grows.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_model.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"

namespace {

// Also fixes how the activity list is cut up: diagram d takes the activities from d * 10 up to d *
// 10 + 9.
constexpr int kBoxesPerDiagram = 10;

// The cast gives null when the factory makes no object or one of another class, so only types
// derived from MBBaseObject belong here.
MBBaseObject* Make(std::int16_t type, GVObject* owner) {
  return dynamic_cast<MBBaseObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
}

MBModel* Generate(int activities) {
  auto* model = dynamic_cast<MBModel*>(Make(1007, nullptr));
  std::vector<MBBaseObject*> acts;
  for (int i = 0; i < activities; ++i) acts.push_back(Make(1005, model));
  MBBaseObject* store = Make(999, model);
  // The number of diagrams rounds up, and the inner bound stops at the last activity: 25
  // activities give three diagrams with 10, 10 and 5 activity boxes.
  for (int d = 0; d * kBoxesPerDiagram < activities; ++d) {
    MBBaseObject* diagram = Make(1000, model);
    for (int b = 0; b < kBoxesPerDiagram && d * kBoxesPerDiagram + b < activities; ++b)
      Make(995, diagram)
          ->PostCreateSetRef(788, acts[static_cast<std::size_t>(d * kBoxesPerDiagram + b)]);
    for (int k = 0; k < 2; ++k) Make(995, diagram)->PostCreateSetRef(788, store);
  }
  return model;
}

void BM_RestoreFromCore(benchmark::State& state) {
  KWprocconvert::Initialize();
  pm::procdata::InstallHeapHooks();
  MBModel* model = Generate(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xvModelRestore restore(model);
    benchmark::DoNotOptimize(restore.RestoreFromCore());
    sModel* record = restore.AdoptModel();
    // The adopted record is this loop's to free, and the global must let go of it first, or it
    // would point at freed memory in the next pass.
    if (gp_cm == record) gp_cm = nullptr;
    free_model(record);
  }
  state.SetComplexityN(state.range(0));
  // Inverting the rate gives time per activity instead of activities per second: a pass of 20 ms
  // over 10,000 activities shows as 2 microseconds.
  state.counters["per_activity"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  model->Expunge(KWTFalse);
}

#ifdef NDEBUG
BENCHMARK(BM_RestoreFromCore)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);
#else
BENCHMARK(BM_RestoreFromCore)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);
#endif

}  // namespace
