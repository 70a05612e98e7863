// Renumbering a palette's colours by sequence number (n log n), the next
// box number's walk over a model's boxes and the text dump of a model (both
// linear in the objects).
#include <benchmark/benchmark.h>

#include <fstream>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_model_viewer.h"
#include "framework/procmeta/procmeta.h"

namespace {

GVObject* Make(std::int16_t type, GVObject* owner) {
  return dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
}

void Start() {
  pm::pmeta::ResetForTests();
  Zenthra::Initialize();
  procmeta::Initialize();
}

// A number of the scattered sequence 0, 7919, 2 x 7919 ... modulo n.
long Scattered(long i, long n) { return (i * 7919) % n; }

// A model whose diagrams hold 100 boxes each, with unit-of-work numbers.
GVObject* ModelWithBoxes(long boxes) {
  GVObject* model = Make(1007, nullptr);
  GVObject* diagram = nullptr;
  for (long i = 0; i < boxes; ++i) {
    if (i % 100 == 0) diagram = Make(1000, model);
    pm::pmeta::WriteInteger(Make(995, diagram), 963, Scattered(i, boxes));
  }
  return model;
}

void BM_ResequenceColours(benchmark::State& state) {
  Start();
  const long colours = state.range(0);
  GVObject* model = Make(1007, nullptr);
  auto* palette = dynamic_cast<MBBaseObject*>(Make(1062, model));
  for (long i = 0; i < colours; ++i) Make(996, palette);
  for (auto _ : state) {
    state.PauseTiming();
    long i = 0;
    for (GVObject* colour : palette->GetOwnees().items())
      pm::pmeta::WriteInteger(colour, 926, Scattered(i++, colours));
    state.ResumeTiming();
    benchmark::DoNotOptimize(palette->ResequenceOwnees(996, 926));
  }
  state.SetComplexityN(colours);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

void BM_NextBoxNumberWalk(benchmark::State& state) {
  Start();
  const long boxes = state.range(0);
  GVObject* model = ModelWithBoxes(boxes);
  for (auto _ : state) {
    // An edit through a semantic accessor runs the walk.
    GVSPropertyAccessorT<long> edit(0);
    model->SetProperty(885, edit, 1);
  }
  state.SetComplexityN(boxes);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

void BM_DumpModel(benchmark::State& state) {
  Start();
  const long objects = state.range(0);
  GVObject* model = ModelWithBoxes(objects);
  std::ofstream sink("/dev/null");
  for (auto _ : state) {
    MBModelViewer viewer;
    viewer.ShowModel(model, sink);
  }
  state.SetComplexityN(objects);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

#ifdef NDEBUG
BENCHMARK(BM_ResequenceColours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_NextBoxNumberWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_DumpModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
#else
BENCHMARK(BM_ResequenceColours)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NextBoxNumberWalk)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DumpModel)->Arg(50)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
