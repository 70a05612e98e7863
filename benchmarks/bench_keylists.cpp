// Keyed lists: collecting keys and sorting them once, finding keys in the
// sorted list, and adding keys to a sorted list in order. All three should
// grow as n log n: keys added after the sort are merged in one pass.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/keylists/keylists.h"

namespace {

// All three comparisons use the id alone, so equality and sort order agree, and two separate keys
// with the same id count as equal.
class IdKey : public XVBaseKey {
 public:
  explicit IdKey(long id) { SetId(id); }
  int IsEqual(const XVBaseKey& o) const override { return GetId() == o.GetId(); }
  int IsLess(const XVBaseKey& o) const override { return GetId() < o.GetId(); }
  int PrecedesInSort(const XVBaseKey& o) const override { return GetId() < o.GetId(); }
};

// The fixed seed gives every benchmark the same ids for the same n. They are drawn from 0 to 4n
// inclusive, so duplicates can occur: 1,000 ids come from 4,001 values.
std::vector<long> RandomIds(long n) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<long> d(0, n * 4);
  std::vector<long> ids(static_cast<std::size_t>(n));
  for (auto& id : ids) id = d(rng);
  return ids;
}

void BM_AddAndSort(benchmark::State& state) {
  const auto ids = RandomIds(state.range(0));
  for (auto _ : state) {
    XVKeyList list(static_cast<unsigned>(ids.size()));
    for (long id : ids) list.Add(new IdKey(id));
    list.Sort();
    benchmark::DoNotOptimize(list.entries());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AddAndSort)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

void BM_Find(benchmark::State& state) {
  const auto ids = RandomIds(state.range(0));
  XVKeyList list(static_cast<unsigned>(ids.size()));
  for (long id : ids) list.Add(new IdKey(id));
  list.Sort();
  // The probes are built before timing starts, so the loop measures lookups without the cost of
  // making keys. They are separate objects from those in the list and match by id.
  std::vector<IdKey> probes;
  for (long id : ids) probes.emplace_back(id);
  for (auto _ : state) {
    long found_count = 0;
    for (const auto& probe : probes) {
      XVBaseKey* found = nullptr;
      // Every probe has an id that was added above. Summing the return values gives the loop a
      // result that the compiler must keep.
      found_count += list.Find(&probe, found);
    }
    benchmark::DoNotOptimize(found_count);
  }
  // One pass makes n lookups, so the fit is for the whole pass and not for a single find.
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Find)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN);

void BM_OrderedAdd(benchmark::State& state) {
  const auto ids = RandomIds(state.range(0));
  for (auto _ : state) {
    XVKeyList list(static_cast<unsigned>(ids.size()));
    // Sorting the list while it is still empty makes every later add an add to a sorted list,
    // unlike BM_AddAndSort, which sorts once at the end.
    list.Sort();
    for (long id : ids) list.Add(new IdKey(id));
    benchmark::DoNotOptimize(list.entries());
  }
  state.SetComplexityN(state.range(0));
}
// With no curve named, the library picks the one that fits best.
BENCHMARK(BM_OrderedAdd)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

}  // namespace
