// The framework's containers at size: a hash dictionary of string keys made
// with the 64 buckets the framework passes (inserts and finds should stay
// constant per operation, so the whole run grows as n), and appending to a
// singly linked list (an append never walks the list: linear in n).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"

namespace {

std::vector<KWTString> Keys(long n) {
  std::vector<KWTString> keys;
  keys.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) keys.emplace_back(("object name " + std::to_string(i)).c_str());
  return keys;
}

void BM_HDictInsert(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  for (auto _ : state) {
    KWTHDict<KWTString, long> dict(KWTString::Hash, 64);
    long i = 0;
    for (const KWTString& key : keys) dict.insertKeyAndValue(key, i++);
    benchmark::DoNotOptimize(dict.entries());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HDictInsert)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_HDictFind(benchmark::State& state) {
  const auto keys = Keys(state.range(0));
  KWTHDict<KWTString, long> dict(KWTString::Hash, 64);
  long i = 0;
  for (const KWTString& key : keys) dict.insertKeyAndValue(key, i++);
  for (auto _ : state) {
    long sum = 0, v = 0;
    for (const KWTString& key : keys)
      if (dict.find(key, v)) sum += v;
    benchmark::DoNotOptimize(sum);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HDictFind)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_SListAppend(benchmark::State& state) {
  const long n = state.range(0);
  for (auto _ : state) {
    KWTSList<long> list;
    for (long i = 0; i < n; ++i) list.append(i);
    benchmark::DoNotOptimize(list.entries());
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SListAppend)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
