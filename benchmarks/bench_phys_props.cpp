// Appending physical-property values to one object: 100,000 appends should
// take at most 15 times as long as 10,000, as the block grows by tripling
// its capacity from 50 entries on (few reallocations, each a flat copy).
// Each run starts from an object without properties and ends by clearing
// them; integer and text values are measured apart. Compare the sizes each
// in a process of its own (--benchmark_filter): after a smaller run the C
// library's allocator has moved its thresholds, and the text runs that
// follow pay page faults for their 100,000 string objects.
#include <benchmark/benchmark.h>

#include "repository/repocore/base_object.h"

namespace {

void Append(benchmark::State& state, bool text) {
  const long count = state.range(0);
  for (auto _ : state) {
    auto* object = new CQNBaseObject(5, "o", nullptr, 1);
    for (long i = 0; i < count; ++i) {
      if (text) {
        object->SetPhysicalProp(7, "value", 0, 1);
      } else {
        object->SetPhysicalProp(7, static_cast<DWORD>(i), 0, 1);
      }
    }
    benchmark::DoNotOptimize(object->GetPhysicalPropTableHeader());
    state.PauseTiming();
    object->Drop();
    state.ResumeTiming();
  }
  state.counters["ns_per_append"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AppendIntegers(benchmark::State& state) { Append(state, false); }
void BM_AppendTexts(benchmark::State& state) { Append(state, true); }

BENCHMARK(BM_AppendIntegers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendTexts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
