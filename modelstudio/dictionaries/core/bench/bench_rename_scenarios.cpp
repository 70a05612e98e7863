// The scenario ordering's diagram table snapshot (take, one swap, put
// back) on models of up to 5,000 diagrams, and the rows of the attribute
// rename dialog over 10,000 entities and 50,000 attributes. Both should be
// linear: the snapshot copies each record and page once, the entity rows
// come from one pass over the attributes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/big_model.h"
#include "modelstudio/dictionaries/core/bench/entity_model.h"
#include "modelstudio/dictionaries/core/rename_resolution.h"
#include "modelstudio/dictionaries/core/scenario_order.h"
#include "platform/core/testing/program_folder.h"

namespace {

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_rename_scenarios");
}

std::string NameOf(int i) { return pm::bench::EntityModel::NameOf(i); }

void BM_SnapshotSwapRestore(benchmark::State& state) {
  UseOwnSettingsFolder();
  const int diagrams = static_cast<int>(state.range(0));
  pm::bench::BigModel model(diagrams * pm::bench::kFanout, NameOf, [](int) { return BYTE{1}; });
  sModel* m = model.get();
  for (int i = 1; i < m->dgrslots; ++i) {
    m->dgrs[i].meth = kMethIdef3;
    m->dgrs[i].sub = 1;
  }
  for (auto _ : state) {
    snapshot_dgr_table(m, kSnapshotTake);
    swap_scenario_diagrams(m, 1, 2);
    snapshot_dgr_table(m, kSnapshotRestore);
  }
  state.SetComplexityN(m->dgrslots);
}
BENCHMARK(BM_SnapshotSwapRestore)->Arg(1250)->Arg(2500)->Arg(5000)->Complexity();

void BM_RenamedAttributeEntityRows(benchmark::State& state) {
  UseOwnSettingsFolder();
  pm::bench::EntityModel model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto rows = pm::dictionaries::RenamedAttributeEntityRows(model.get());
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetComplexityN(model.get()->attslots);
}
BENCHMARK(BM_RenamedAttributeEntityRows)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity();

// One entity chosen: its new and its existing attributes.
void BM_AttributeRowsOfOneEntity(benchmark::State& state) {
  UseOwnSettingsFolder();
  pm::bench::EntityModel model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto fresh = pm::dictionaries::RenameAttributeRows(model.get(), 17, 1);
    auto existing = pm::dictionaries::RenameAttributeRows(model.get(), 17, 0);
    benchmark::DoNotOptimize(fresh.data());
    benchmark::DoNotOptimize(existing.data());
  }
  state.SetComplexityN(model.get()->attslots);
}
BENCHMARK(BM_AttributeRowsOfOneEntity)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity();

}  // namespace
