// Objects made one after the other by "qn_Object_New_i" in one transaction
// (rolled back after each pass), 1,000 against 10,000, on SQLite and on the
// private PostgreSQL cluster. The time per object must stay flat as the
// transaction grows: the id of each object is found through the primary
// key's highest entry and the numbering row, which no object rewrites.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "repository/repocore/qn_object.h"

namespace {

using pm::dbtest::Backend;

// 1,000 and 10,000 in an optimised build, a tenth of that otherwise (the
// smoke run of the sanitizer build).
#ifdef NDEBUG
constexpr int kFew = 1000;
#else
constexpr int kFew = 100;
#endif

struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  CQNRepository* repository = nullptr;
  bool ok = false;
};
Setup g_setups[2];

Setup& Open(Backend backend) {
  Setup& s = g_setups[backend == Backend::kSQLite ? 0 : 1];
  if (pm::bench::ResumeSetup(s)) return s;
  s.proc = pm::bench::StartBenchServer(backend);
  if (s.proc == nullptr) return s;
  if (!pm::bench::RunServerScripts({"QuillonSchema", "QuillonMetaData", "QuillonStoredProc",
                                    "QuillonStoredProc1", "QuillonSecurity"}))
    return s;
  s.ok = pm::bench::OpenRepositorySession("QNXVTVSynchronizer", s.repository) != nullptr;
  return s;
}

TVRRC NewObject(LONG* id) {
  LONG model = 0, context = 0, classId = 3, flags = 0;
  BYTE origin[21] = {};
  std::vector<pm::repocore::ServerCallParam> params = {
      {pm::repocore::kParamInteger, &model, 4},
      {pm::repocore::kParamInteger, &context, 4},
      {pm::repocore::kParamInteger, &classId, 4},
      {pm::repocore::kParamInteger, &flags, 4},
      {0x40, origin, 21},
      {pm::repocore::kParamInteger | pm::repocore::kParamOutput, id, 4}};
  return pm::repocore::GateCall("qn_Object_New_i", params);
}

void ObjectsInOneTransaction(benchmark::State& state) {
  const auto backend = static_cast<Backend>(state.range(0));
  const int count = static_cast<int>(state.range(1));
  Setup& s = Open(backend);
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  for (auto _ : state) {
    if (s.proc->BeginTransaction() != 0) {
      state.SkipWithError("no transaction");
      return;
    }
    LONG previous = 0;
    for (int i = 0; i < count; ++i) {
      LONG id = 0;
      if (NewObject(&id) != 0 || id <= previous) {
        s.proc->Rollback();
        state.SkipWithError("an object was not made, or its id did not increase");
        return;
      }
      previous = id;
    }
    state.PauseTiming();
    s.proc->Rollback();
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(ObjectsInOneTransaction)
    ->ArgsProduct({{static_cast<int>(Backend::kSQLite), static_cast<int>(Backend::kPostgreSQL)},
                   {kFew, 10 * kFew}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void TearDown() {
  for (Setup& s : g_setups) pm::bench::ReleaseRepository(s.repository, s.proc);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, TearDown); }
