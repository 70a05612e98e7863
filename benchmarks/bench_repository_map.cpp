// The repository map of a SQLite repository of 100,000 rows (one library of
// 99,998 models and a second library): attaching it (the layer's library
// tree from its catalogue query and the current locks) and walking it row
// by row, reading each row's name, level and kind, should cost at most
// twice the raw fetch of the catalogue query alone in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "benchmarks/library_bench.h"
#include "repository/repodialogs/repository_map.h"

namespace {

constexpr DWORD kRows = 100000;
// Sanitizer builds (the smoke run) time one round.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 1;
#else
constexpr int kRounds = 5;
#endif

pm::bench::LibraryBench g_setup;

pm::bench::LibraryBench& Open() {
  pm::bench::LibraryBench& s = g_setup;
  if (s.proc != nullptr) return s;
  if (!pm::bench::MakeLibraryBench(s, static_cast<int>(kRows - 3),
                                   {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, "
                                    "ContainerId, ContextId, Version) VALUES (10, 2, 'Big', 0, 0, "
                                    "1), (1000000, 2, 'Last', 0, 0, 1)"},
                                   PM_QUERY_FILE))
    return s;
  // "Library Trees" is the layer's own: a catalogue row without text.
  const HRTM list = s.repository->Queries();
  const HRTMROW row = rtm_row_add(list);
  rtm_row_set(list, row, 0, RtmValue::Text("Library Trees"));
  rtm_set_null(list, row, 1);
  return s;
}

// The raw fetch: the catalogue query the tree is built from, as the server
// gives it.
void BM_CatalogueQueryFetch(benchmark::State& state) {
  pm::bench::LibraryBench& s = Open();
  if (!s.ok) {
    state.SkipWithError("SQLite repository not made");
    return;
  }
  for (auto _ : state) {
    HRTM table = 0;
    if (CQNObject::ServerExecuteQuery("Repository Map To Diagrams", nullptr, &table, 20, 0,
                                      s.repository, nullptr, nullptr, nullptr, 0) != 0 ||
        rtm_get_nrows(table) != kRows - 1) {
      state.SkipWithError("the query failed");
      break;
    }
    state.PauseTiming();
    rtm_delete(table);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CatalogueQueryFetch)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_MapAttachAndWalk(benchmark::State& state) {
  pm::bench::LibraryBench& s = Open();
  if (!s.ok) {
    state.SkipWithError("SQLite repository not made");
    return;
  }
  for (auto _ : state) {
    auto map = std::make_unique<CRepositoryMap>();
    if (map->Attach(s.repository->GetHandle()) != 1 || map->GetCount() != kRows) {
      state.SkipWithError("the map was not attached");
      break;
    }
    DWORD walked = 0;
    std::size_t names = 0;
    for (HRTMROW r = map->Start(); r != 0; r = map->Next()) {
      const char* name = map->Name();
      names += name != nullptr ? std::strlen(name) : 0;
      benchmark::DoNotOptimize(map->Level());
      benchmark::DoNotOptimize(map->ContainerType());
      ++walked;
    }
    if (walked != kRows) state.SkipWithError("the walk did not reach the end");
    benchmark::DoNotOptimize(names);
    state.PauseTiming();
    map.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MapAttachAndWalk)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void TearDown() { pm::bench::ReleaseLibraryBench(g_setup); }

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
