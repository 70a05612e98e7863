// The repair after a partial update on a model of n diagrams (parents with
// one box each and the box's decomposition) and 10 n links (ten per arrow,
// half into the box, half from the child's border) with 100 updated arrows:
// one walk over the model, linear in the links, and partner searches linear
// in each arrow's links.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/zenthra.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_post_partial_update.h"
#include "framework/procmeta/procmeta.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"

namespace {

// The context defaults to null; only the diagrams below are made with one.
GVObject* Make(std::int16_t type, GVObject* owner, GVFactoryContext* context = nullptr) {
  return dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, context, nullptr));
}

void Refer(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefRawAccessor reference(target);
  holder->SetProperty(property, reference, 1);
}

// Gives null when the property can't be read, so callers need no accessor of their own.
GVObject* Target(GVObject* object, std::int16_t property) {
  GVSRefRawAccessor raw;
  return object->GetProperty(property, raw) == KWTTrue ? raw.GetValue() : nullptr;
}

// The scope owns the link, while source and sink are only referred to, through 944 and 940.
GVObject* Link(GVObject* scope, GVObject* source, GVObject* sink, const KWTSList<long>& vertices) {
  GVObject* link = Make(991, scope);
  Refer(link, 944, source);
  Refer(link, 940, sink);
  GVVPropertyRawAccessorT<long> raw(vertices);
  link->SetProperty(969, raw, 2);
  return link;
}

KWTSList<long> Vertices(std::initializer_list<long> values) {
  KWTSList<long> list;
  for (long value : values) list.append(value);
  return list;
}

void BM_PostPartialUpdate(benchmark::State& state) {
  pm::pmeta::ResetForTests();
  Zenthra::Initialize();
  procmeta::Initialize();
  const long diagrams = state.range(0);
  // Each pair is a parent diagram and its child, so 200 diagrams give 100 pairs. With one arrow
  // per diagram, every pair then carries two arrows.
  const long pairs = diagrams / 2;
  const long arrows = diagrams;  // ten links each
  GVObject* model = Make(1007, nullptr);
  std::vector<GVObject*> parents, boxes, children;
  for (long p = 0; p < pairs; ++p) {
    sPage page{};
    sDiagr record{};
    // The context is given pointers to the two local records, so they must outlive both Make calls
    // that use it. Parent and child are made from the same zeroed records.
    MBTriplexFactoryCtxT<sPage, sDiagr, sNtree> context(&page, &record, nullptr);
    GVObject* parent = Make(1000, model, &context);
    GVObject* box = Make(995, parent);
    RECT rect{};
    rect.left = 100;
    rect.top = 50;
    rect.right = 300;
    rect.bottom = 150;
    GVSPropertyRawAccessorT<RECT> coordinates(rect);
    box->SetProperty(1102, coordinates, 1);
    GVObject* child = Make(1000, model, &context);
    // These two references make the child the decomposition of the box: one names the parent
    // diagram, the other the box in it.
    Refer(child, 1063, parent);
    Refer(child, 834, box);
    parents.push_back(parent);
    boxes.push_back(box);
    children.push_back(child);
  }
  std::vector<GVObject*> intoBox, fromBorder;
  KWTSList<GVObject*> updated;
  // Picks every arrow whose number is a multiple of this step: 200 arrows give a step of 2 and
  // 1000 a step of 10, so 100 are updated in both cases. There must be at least 100 arrows, since
  // a step of 0 would make the modulo below divide by zero.
  const long every = arrows / 100;
  for (long a = 0; a < arrows; ++a) {
    // Arrows go round the pairs in turn: with 100 pairs, arrows 0 and 100 both land on pair 0.
    // Each arrow still gets scopes of its own, so its links stay apart from the other's.
    const auto p = static_cast<std::size_t>(a % pairs);
    GVObject* arrow = Make(990, model);
    GVObject* parentScope = Make(992, parents[p]);
    GVObject* childScope = Make(992, children[p]);
    Refer(parentScope, 792, arrow);
    Refer(childScope, 792, arrow);
    GVObject* outer = Make(1008, parents[p]);
    GVObject* inner = Make(1008, children[p]);
    // The border is not made here but read from the child diagram's own reference.
    GVObject* border = Target(children[p], 877);
    for (int i = 0; i < 5; ++i) {
      intoBox.push_back(Link(parentScope, outer, boxes[p], Vertices({0, 80, 100, 80, 0, 2})));
      fromBorder.push_back(Link(childScope, border, inner, Vertices({0, 80, 40, 80, 0, 2})));
    }
    // Only the last border link of a chosen arrow is listed as updated; the links into the
    // parent's box are never in the list.
    if (a % every == 0) updated.append(fromBorder.back());
  }
  for (auto _ : state) {
    // Both properties are written back before each pass with the clock stopped, so later
    // iterations start from the same values in them as the first.
    state.PauseTiming();
    for (GVObject* link : intoBox) pm::pmeta::WriteInteger(link, 942, 2);
    for (GVObject* link : fromBorder) pm::pmeta::WriteInteger(link, 946, 0);
    state.ResumeTiming();
    // The pass object is built inside the timed part, so its construction counts towards the
    // result.
    MBPostPartialUpdate pass(model, updated);
    pass.PostProcess();
  }
  state.counters["links"] = static_cast<double>(intoBox.size() + fromBorder.size());
  state.counters["updated"] = static_cast<double>(updated.entries());
  // The fit is made against the diagrams, not the links. As there are ten links for each diagram,
  // a cost linear in one is linear in the other.
  state.SetComplexityN(diagrams);
  model->Expunge(KWTFalse);
  pm::pmeta::ResetForTests();
}

#ifdef NDEBUG
BENCHMARK(BM_PostPartialUpdate)
    ->Arg(200)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
#else
// One iteration keeps the unoptimised build short; the 200 diagrams still satisfy the minimum of
// 100 arrows.
BENCHMARK(BM_PostPartialUpdate)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace
