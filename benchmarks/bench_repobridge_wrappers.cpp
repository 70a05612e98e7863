// The bridge's wrapper map: 100,000 framework objects entered with their
// wrappers and each found again, against the same inserts and finds on a
// plain hash map of pointers in the same run. The "ratio" counter of the
// last benchmark is the wrapper map's time over the plain map's (the
// bound is 3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/proptypes/proptypes_app.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repobridge/tests/bridge_types.h"

namespace {

constexpr int kObjects = 100000;

struct DropWrapper {
  void operator()(bridge_test::TestWrapper* w) const { w->Drop(); }
};

// The objects under one container and an unmapped wrapper of each, made
// once for every benchmark of the run.
struct Model {
  Model() {
    pm::proptypes::ResetForTests();
    bridge_test::RegisterTestMetaModel();
    root = dynamic_cast<GVObject*>(
        GVFactoryRegistry::CreateItem(bridge_test::kContainerType, nullptr, nullptr, nullptr));
    objects.reserve(kObjects);
    wrappers.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
      GVObject* o = dynamic_cast<GVObject*>(
          GVFactoryRegistry::CreateItem(bridge_test::kItemType, root, nullptr, nullptr));
      objects.push_back(o);
      CGVFactoryContext context;
      context.SetObject(o);
      wrappers.emplace_back(
          new bridge_test::TestWrapper(bridge_test::kItemClass, nullptr, &context));
    }
  }
  GVObject* root = nullptr;
  std::vector<GVObject*> objects;
  std::vector<std::unique_ptr<bridge_test::TestWrapper, DropWrapper>> wrappers;
};

Model& TheModel() {
  static Model model;
  return model;
}

// Enters every wrapper in a fresh factory and finds each; the seconds.
double WrapperMapRun(Model& m) {
  CGVClassFactory::Terminate();
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  const auto start = std::chrono::steady_clock::now();
  for (auto& w : m.wrappers) factory->AddObjectToMap(w.get());
  for (GVObject* o : m.objects) benchmark::DoNotOptimize(factory->FindWrapperFor(o));
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

double PlainMapRun(Model& m) {
  std::unordered_map<GVObject*, CGVBaseObject*> map;
  const auto start = std::chrono::steady_clock::now();
  for (auto& w : m.wrappers) map[w->GetCoreObject()] = w.get();
  for (GVObject* o : m.objects) {
    auto it = map.find(o);
    benchmark::DoNotOptimize(it != map.end() ? it->second : nullptr);
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

void BM_WrapperMap(benchmark::State& state) {
  Model& m = TheModel();
  for (auto _ : state) state.SetIterationTime(WrapperMapRun(m));
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WrapperMap)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PlainPointerMap(benchmark::State& state) {
  Model& m = TheModel();
  for (auto _ : state) state.SetIterationTime(PlainMapRun(m));
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_PlainPointerMap)->UseManualTime()->Unit(benchmark::kMillisecond);

// Both in turn within each iteration, so the ratio is of the same run.
void BM_WrapperMapOverPlain(benchmark::State& state) {
  Model& m = TheModel();
  double bridge = 0, plain = 0;
  for (auto _ : state) {
    const double b = WrapperMapRun(m);
    const double p = PlainMapRun(m);
    bridge += b;
    plain += p;
    state.SetIterationTime(b + p);
  }
  state.counters["ratio"] = plain > 0 ? bridge / plain : 0;
}
BENCHMARK(BM_WrapperMapOverPlain)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
