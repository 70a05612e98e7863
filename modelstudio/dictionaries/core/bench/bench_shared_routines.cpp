// The shared routines on large models: filling the data-usage tables (each
// addition takes the first free slot without rescanning from slot 0) and
// the lookups and lists over every object of a model of about ten thousand
// objects on over a thousand diagrams. All should be linear in n.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchmarks/big_model.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/dictionaries/core/reused_records.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "platform/core/testing/program_folder.h"

namespace {

void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_shared_routines");
}

std::string NameOf(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "Object %06d", i);
  return text;
}

pm::bench::BigModel MakeModel(int n) {
  UseOwnSettingsFolder();
  // Every fifth object is an own-named data store.
  return pm::bench::BigModel(n, NameOf,
                             [](int i) { return static_cast<BYTE>(i % 5 == 4 ? 4 : 1); });
}

void NameDataStores(sModel* m) {
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].boxtype == 4) m->acts[i].kind = 4;
}

template <int Table>
void BM_AddRecords(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    pm::bench::BigModel model = MakeModel(1);
    pm::dictionaries::ResetDataUsageTables();
    state.ResumeTiming();
    sModel* m = model.get();
    for (int i = 0; i < n; ++i) {
      int slot = -1;
      if (Table == 0) slot = add_crud(m, i, i, 'I', i, 1, nullptr, 0);
      if (Table == 1) slot = add_irun(m, i, i, 'I', i, 1, nullptr, 0);
      if (Table == 2) slot = add_arrow_assoc(m, 0, i, i, -1, nullptr, 0, 0, 0);
      benchmark::DoNotOptimize(slot);
    }
  }
  state.SetComplexityN(n);
}
BENCHMARK_TEMPLATE(BM_AddRecords, 0)->Arg(12500)->Arg(25000)->Arg(50000)->Complexity();
BENCHMARK_TEMPLATE(BM_AddRecords, 1)->Arg(12500)->Arg(25000)->Arg(50000)->Complexity();
BENCHMARK_TEMPLATE(BM_AddRecords, 2)->Arg(12500)->Arg(25000)->Arg(50000)->Complexity();

void BM_FindActidByName(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pm::bench::BigModel model = MakeModel(n);
  const std::string last = NameOf(n - 2);  // near the end of the table
  for (auto _ : state) benchmark::DoNotOptimize(find_actid_by_name(model.get(), last.c_str(), 1));
  state.SetComplexityN(n);
}
BENCHMARK(BM_FindActidByName)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity();

void BM_FillActsList(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pm::bench::BigModel model = MakeModel(n);
  NameDataStores(model.get());
  for (auto _ : state)
    benchmark::DoNotOptimize(pm::dictionaries::ActivityListEntries(model.get(), 5));
  state.SetComplexityN(n);
}
BENCHMARK(BM_FillActsList)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity();

void BM_ActrecUsedTwice(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pm::bench::BigModel model = MakeModel(n);
  NameDataStores(model.get());
  for (auto _ : state) benchmark::DoNotOptimize(actrec_used_twice(model.get(), 4));
  state.SetComplexityN(n);
}
BENCHMARK(BM_ActrecUsedTwice)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
