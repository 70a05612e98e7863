// Finding a box's decomposition among a model's diagrams and matching a
// continuing link among a diagram's links; both linear in what they walk.
#include <benchmark/benchmark.h>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/procmeta.h"

namespace {

GVObject* Make(std::int16_t type, GVObject* owner) {
  return dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
}

void Refer(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefRawAccessor reference(target);
  holder->SetProperty(property, reference, 1);
}

void Start() {
  pm::pmeta::ResetForTests();
  Zenthra::Initialize();
  procmeta::Initialize();
}

// Every diagram decomposes a box of the first; the box asked for is
// decomposed by the last, so the whole list is walked.
void BM_FindDecomposition(benchmark::State& state) {
  Start();
  const long diagrams = state.range(0);
  GVObject* model = Make(1007, nullptr);
  GVObject* top = Make(1000, model);
  MBBox* asked = nullptr;
  for (long i = 0; i < diagrams; ++i) {
    auto* box = dynamic_cast<MBBox*>(Make(995, top));
    GVObject* diagram = Make(1000, model);
    pm::pmeta::WriteInteger(diagram, 864, 0);
    Refer(diagram, 834, box);
    asked = box;
  }
  for (auto _ : state) benchmark::DoNotOptimize(asked->FindDecomposition());
  state.SetComplexityN(diagrams);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

class PassAll : public KWTFilter<GVObject*> {
 public:
  KWTBoolean Test(GVObject*&) override { return KWTTrue; }
};

// No link ends at the side asked for, so every link is looked at.
void BM_MatchLinkOnSink(benchmark::State& state) {
  Start();
  const long links = state.range(0);
  GVObject* model = Make(1007, nullptr);
  auto* diagram = dynamic_cast<MBDiagram*>(Make(1000, model));
  GVObject* scope = Make(992, diagram);
  GVObject* node = Make(1008, diagram);
  for (long i = 0; i < links; ++i) {
    GVObject* link = Make(991, scope);
    Refer(link, 944, node);
    Refer(link, 940, node);
  }
  PassAll all;
  for (auto _ : state) benchmark::DoNotOptimize(diagram->MatchLinkOnSink(all, kMBTopSide));
  state.SetComplexityN(links);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

#ifdef NDEBUG
BENCHMARK(BM_FindDecomposition)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_MatchLinkOnSink)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
#else
BENCHMARK(BM_FindDecomposition)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchLinkOnSink)->Arg(50)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
