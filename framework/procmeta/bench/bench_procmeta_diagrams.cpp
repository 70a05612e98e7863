// Renumbering a diagram's boxes by location (n log n in the boxes) and
// expunging a box with many links (linear in the links).
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procmeta/mb_arrow_link.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/procmeta.h"
#include "framework/proptypes/graphic_values.h"

namespace {

// Objects are made without a creation context here. The cast gives null if the registry returns no
// GVObject.
GVObject* Make(std::int16_t type, GVObject* owner) {
  return dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
}

void Start() {
  pm::pmeta::ResetForTests();
  Zenthra::Initialize();
  procmeta::Initialize();
}

void BM_RenumberBoxes(benchmark::State& state) {
  Start();
  const long boxes = state.range(0);
  GVObject* model = Make(1007, nullptr);
  auto* diagram = dynamic_cast<MBDiagram*>(Make(1000, model));
  for (long i = 0; i < boxes; ++i) {
    RECT rect{};
    // 7919 is prime and divides none of the box counts used, so each left edge from 0 to boxes - 1
    // occurs once, in scattered order: for 500 boxes 0, 419, 338 and so on. The tops take only 13
    // values, so many boxes share one.
    rect.left = static_cast<decltype(rect.left)>((i * 7919) % boxes);
    rect.top = static_cast<decltype(rect.top)>(i % 13);
    GVSPropertyRawAccessorT<RECT> raw(rect);
    Make(995, diagram)->SetProperty(1102, raw, 1);
  }
  for (auto _ : state) diagram->RenumberOwnedBoxes();
  state.SetComplexityN(boxes);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

void BM_ExpungeBoxWithLinks(benchmark::State& state) {
  Start();
  const long links = state.range(0);
  GVObject* model = Make(1007, nullptr);
  GVObject* diagram = Make(1000, model);
  GVObject* scope = Make(992, diagram);
  // This box stays for the whole run and serves as the far end of the links; only the box made in
  // each iteration is expunged.
  GVObject* other = Make(995, diagram);
  for (auto _ : state) {
    // Expunging uses up the box, so a new one and its links are built each time with the clock
    // stopped.
    state.PauseTiming();
    GVObject* box = Make(995, diagram);
    for (long i = 0; i < links; ++i) {
      GVObject* link = Make(991, scope);
      // Even links start at the box and odd ones end at it, so each link touches it at exactly one
      // end. The links are owned by the scope, so the box is tied to them by reference and not by
      // ownership.
      GVSRefRawAccessor source(i % 2 == 0 ? box : other);
      GVSRefRawAccessor sink(i % 2 == 0 ? other : box);
      link->SetProperty(944, source, 1);
      link->SetProperty(940, sink, 1);
    }
    state.ResumeTiming();
    box->Expunge(KWTTrue);
  }
  state.SetComplexityN(links);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

#ifdef NDEBUG
// Complexity() without an argument lets the library pick the best fitting curve, which needs more
// than one size; the debug build runs one small size and asks for no fit.
BENCHMARK(BM_RenumberBoxes)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_ExpungeBoxWithLinks)->Arg(250)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
#else
BENCHMARK(BM_RenumberBoxes)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpungeBoxWithLinks)->Arg(20)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
