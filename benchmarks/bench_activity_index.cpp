// The activity index on large models: building the name order, finding by
// name, by name and box type (every name is shared by an activity and a data
// store, so half the typed lookups need the neighbour scan) and by position,
// and the hierarchy and breadth lists over a decomposition tree of six boxes
// per diagram. The lists and the usage flags are reported with a complexity
// fit over n; they should be linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/big_model.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

using pm::bench::kFanout;
constexpr int kLarge = 50000;

// Settings are read from a folder of the benchmark's own, never the user's.
void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_activity_index");
}

// The name of activity i: pairs of ids share a name, in an order unrelated
// to the ids.
std::string NameOf(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "Activity %06u", ((i / 2) * 7919u) % 1000003u);
  return text;
}

// A model of n activities: activity 0 on the context diagram, and activity
// i decomposed into i * 6 + 1 .. i * 6 + 6 (a tree in heap order). Even ids
// are IDEF0 activities, odd ids data stores. The tables are filled directly,
// as a loaded model has them.
// Even ids are IDEF0 activities, odd ids data stores.
class BigModel : public pm::bench::BigModel {
 public:
  explicit BigModel(int n)
      : pm::bench::BigModel((UseOwnSettingsFolder(), n), NameOf,
                            [](int i) -> BYTE { return i % 2 ? 4 : 1; }) {}
};

void BM_ActivIndexBuild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  for (auto _ : state) {
    CsActivIndex index(model.get());
    benchmark::DoNotOptimize(index.GetCount());
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ActivIndexBuild)
    ->RangeMultiplier(2)
    ->Range(kLarge / 8, kLarge)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// Lookups on the 50,000-activity model, over a fixed spread of names.
struct Lookups {
  explicit Lookups(int n) {
    for (int k = 0; k < 1024; ++k) {
      const int id = static_cast<int>((k * 48271u) % static_cast<unsigned>(n));
      ids.push_back(id);
      names.push_back(NameOf(id));
    }
  }
  std::vector<int> ids;
  std::vector<std::string> names;
};

void BM_FindByName(benchmark::State& state) {
  BigModel model(kLarge);
  CsActivIndex index(model.get());
  const Lookups lookups(kLarge);
  std::size_t k = 0;
  for (auto _ : state) {
    LONG pos = 0;
    benchmark::DoNotOptimize(index.FindID(lookups.names[k++ & 1023].c_str(), pos));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByName);

void BM_FindByNameAndType(benchmark::State& state) {
  BigModel model(kLarge);
  CsActivIndex index(model.get());
  const Lookups lookups(kLarge);
  std::size_t k = 0;
  long misses = 0;
  for (auto _ : state) {
    const std::size_t i = k++ & 1023;
    LONG pos = 0;
    const BYTE type = lookups.ids[i] % 2 ? 4 : 1;
    misses += index.FindID(lookups.names[i].c_str(), type, pos) != lookups.ids[i];
  }
  if (misses) state.SkipWithError("a typed lookup found the wrong activity");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByNameAndType);

// From a position to the id and from the id back to its own entry (the
// check AddIdx makes for an id that is already indexed).
void BM_FindById(benchmark::State& state) {
  BigModel model(kLarge);
  CsActivIndex index(model.get());
  std::size_t k = 0;
  for (auto _ : state) {
    const LONG id = index.GetIdFromLoc(static_cast<LONG>((k++ * 48271u) % kLarge));
    index.AddIdx(-1, id);
  }
  if (index.GetCount() != kLarge) state.SkipWithError("an indexed id was added again");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindById);

void BM_UsageFlags(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  CsActivIndex index(model.get());
  for (auto _ : state) {
    index.CreateUsageFlags();
    benchmark::DoNotOptimize(index.ActidInUse(0, 3));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_UsageFlags)
    ->RangeMultiplier(2)
    ->Range(kLarge / 8, kLarge)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_HierIndex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  CsActivIndex index(model.get());
  for (auto _ : state) {
    index.CreateHierIndex(-1, -1);
    benchmark::DoNotOptimize(index.GetHierCnt());
  }
  if (index.GetHierCnt() != n) state.SkipWithError("the hierarchy misses activities");
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_HierIndex)
    ->RangeMultiplier(2)
    ->Range(kLarge / 8, kLarge)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_BreadthIndex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  CsActivIndex index(model.get());
  for (auto _ : state) {
    index.CreateBreadthIndex(-1, -1);
    benchmark::DoNotOptimize(index.GetBreadthCnt());
  }
  if (index.GetBreadthCnt() != n) state.SkipWithError("the breadth list misses activities");
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_BreadthIndex)
    ->RangeMultiplier(2)
    ->Range(kLarge / 8, kLarge)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ActivityList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  for (auto _ : state) {
    CActivityList list(model.get());
    benchmark::DoNotOptimize(list.GetParent(n - 1));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ActivityList)
    ->RangeMultiplier(2)
    ->Range(kLarge / 8, kLarge)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
