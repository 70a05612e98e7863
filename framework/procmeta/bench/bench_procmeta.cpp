// Process objects made through the factory registry with creation
// contexts, as the conversion library makes a model: a fifth activities
// under the model, the rest boxes spread over 100 diagrams. The time per
// object should stay flat as the model grows.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/procmeta.h"
#include "procdata/core/model.h"

namespace {

constexpr int kDiagrams = 100;

GVObject* Make(std::int16_t type, GVObject* owner, GVFactoryContext* context) {
  return dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, context, nullptr));
}

void BM_MakeModel(benchmark::State& state) {
  pm::pmeta::ResetForTests();
  Zenthra::Initialize();
  procmeta::Initialize();
  const int objects = static_cast<int>(state.range(0));
  sActiv record{};
  for (auto _ : state) {
    MBFactoryContextT<sActiv> context(&record);
    GVObject* model = Make(1007, nullptr, &context);
    std::vector<GVObject*> diagrams;
    for (int d = 0; d < kDiagrams; ++d) diagrams.push_back(Make(1000, model, &context));
    for (int i = 0; i < objects; ++i) {
      context.SetQuillonId(nullptr);
      if (i % 5 == 0)
        Make(1005, model, &context);
      else
        Make(995, diagrams[static_cast<std::size_t>(i % kDiagrams)], &context);
    }
    state.PauseTiming();
    model->Expunge(KWTTrue);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * objects);
  pm::pmeta::ResetForTests();
}

#ifdef NDEBUG
BENCHMARK(BM_MakeModel)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_MakeModel)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
