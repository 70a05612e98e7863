// The model check on a model of 10,000 activities (and a complexity fit up
// to 40,000): six boxes per decomposition, joined left to right by named
// arrows with their labels, as a commit would check it; beside it a plain
// walk over the same tables (every record read once, nothing judged), the
// floor the check cannot go below.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/big_model.h"
#include "platform/core/testing/program_folder.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_check.h"

namespace {

constexpr int kActivities = 10000;

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_model_check");
}

std::string NameOf(int i) { return "Activity " + std::to_string(i); }

// The big model made whole: boxes with sizes, parents that show the boxes
// they decompose, and on each page an arrow from each box into the next.
class CheckedModel : public pm::bench::DrawnModel {
 public:
  explicit CheckedModel(int n) : pm::bench::DrawnModel((UseOwnSettingsFolder(), n), NameOf) {}
};

void BM_CheckModel(benchmark::State& state) {
  CheckedModel model(static_cast<int>(state.range(0)));
  const auto faults = pm::procdata::CheckModel(*model.get());
  if (!faults.empty()) {
    state.SkipWithError(pm::procdata::DescribeModelFaults(faults, 3).c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(pm::procdata::CheckModel(*model.get()).size());
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CheckModel)
    ->Arg(kActivities)
    ->Arg(2 * kActivities)
    ->Arg(4 * kActivities)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_PlainWalk(benchmark::State& state) {
  CheckedModel model(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pm::bench::Walk(*model.get()));
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainWalk)
    ->Arg(kActivities)
    ->Arg(2 * kActivities)
    ->Arg(4 * kActivities)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
