// A dictionary merge of two models of n activities, n arrows and n / 10 UDP
// definitions (n = 10,000 in an optimised build), half of the names shared,
// every object with a repository id.
#include <benchmark/benchmark.h>

#include <string>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/shell/core/dictionary_merge.h"
#include "modelstudio/shell/core/new_model.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"

namespace {

#ifdef NDEBUG
// Stays a multiple of 20, so that halving it for the offset and dividing by 10 for the definitions
// leave no remainder.
constexpr int kObjects = 10000;
#else
constexpr int kObjects = 300;
#endif

void StartLibrary() {
  static bool started = false;
  if (started) return;
  started = true;
  pm::procdata::InstallHeapHooks();
  NGInit1();
}

// The side keeps the ids of the two models apart. The second byte changes every 256 numbers: n =
// 513 stores 2 there, while n itself goes whole into the object id.
PtUCObjectId* Id(DWORD side, DWORD n) {
  BYTE guid[16] = {};
  guid[0] = static_cast<BYTE>(side);
  guid[1] = static_cast<BYTE>(n >> 8);
  return new PtUCObjectId(guid, n);
}

// Names "<prefix><i>": the source's second half has names the target lacks.
sModel* Model(const char* name, DWORD side, int offset) {
  g_extype = 0;
  sModel* m = pm::shell::CreateNewModel(name);
  gp_cm = m;
  for (int i = 0; i < kObjects; ++i) {
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText(("Act " + std::to_string(i + offset)).c_str());
    // Activities take even numbers and arrows odd ones, so i = 5 gives 10 and 11 and no two
    // objects of a model share an id.
    m->act_ids[a] = Id(side, static_cast<DWORD>(2 * i));
    const int c = new_icom(m);
    m->icoms[c].name = pm::procdata::DupText(("Arrow " + std::to_string(i + offset)).c_str());
    m->icom_ids[c] = Id(side, static_cast<DWORD>(2 * i + 1));
  }
  for (int u = 0; u < kObjects / 10; ++u)
    insert_udf(-1, ("Udp " + std::to_string(u + offset / 10)).c_str(), 3, 0, nullptr, nullptr,
               nullptr);
  return m;
}

void BM_DictionaryMerge(benchmark::State& state) {
  StartLibrary();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  for (auto _ : state) {
    // Both models are rebuilt for each pass, since the merge changes the target.
    state.PauseTiming();
    sModel* target = Model("Target", 1, 0);
    // With 10,000 objects the target holds Act 0 to Act 9999 and the source Act 5000 to Act 14999,
    // so 5,000 names meet.
    sModel* source = Model("Source", 2, kObjects / 2);
    state.ResumeTiming();
    pm::modelfiles::merge_model(target, source, -1, 0, nullptr);
    state.PauseTiming();
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DictionaryMerge)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it may stand only once in a linked benchmark program.
BENCHMARK_MAIN();
