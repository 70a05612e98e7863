// The merge's diagram copy, its data-usage stage and the diagram dump:
// - a pasted IDEF3 decomposition of 1,000 boxes whose numbers the target's
//   IDEF3 boxes all use, into targets of growing size (10,000 boxes in an
//   optimised build);
// - the CRUD rows of a source merged into a target (up to 100,000);
// - the diagram dump of a page of growing segment count (up to 50,000).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/modelfiles/core/model_dumps.h"
#include "modelstudio/modelfiles/core/model_merge.h"
#include "modelstudio/shell/core/new_model.h"
#include "platform/core/services.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zqid_hash_map.h"

namespace {

#ifdef NDEBUG
constexpr int kScale = 1;
#else
// Unoptimised builds divide the sizes by 50, so the run with 10,000 boxes uses 200.
constexpr int kScale = 50;
#endif

// Does its work on the first call only, as every benchmark here calls it.
void StartLibrary() {
  static bool started = false;
  if (started) return;
  started = true;
  // Settings and dump files in a folder of the run's own, removed at exit.
  static char folder[] = "/tmp/bench_merge_copyXXXXXX";
  // mkdtemp replaces the X's in place, so the array must be writable; it is static so that the
  // exit handler can still read it.
  if (mkdtemp(folder)) {
    // Both variables are set before the library starts, so that its settings and temporary files
    // go to this folder.
    setenv("XDG_CONFIG_HOME", folder, 1);
    setenv("TMPDIR", folder, 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
  }
  pm::procdata::InstallHeapHooks();
  NGInit1();
  pm::modelfiles::InstallModelMerge();
}

void FreeModels() {
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // These pointers may still refer to the models just freed, so they are cleared before the next
  // model is made.
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
}

// Also makes the new model the current one, so the model created last is current.
sModel* NewModel(const char* name) {
  g_extype = 0;
  sModel* m = pm::shell::CreateNewModel(name);
  gp_cm = m;
  return m;
}

// A page of the model with `boxes` boxes, each showing a new activity
// numbered from `first`.
int Page(sModel* m, BYTE meth, int act, int parent, int type, int boxes, int first) {
  // The owning activity and the parent diagram are set in globals, as the call to new_base_diag
  // has no arguments for them.
  g_parentid = act;
  g_parentdiagid = parent;
  // The current window context is hidden while the diagram is created and put back afterwards.
  _sCww* saved = gp_cww;
  gp_cww = nullptr;
  const int d = new_base_diag(m, 1, 0, meth);
  gp_cww = saved;
  m->dgrs[d].kind = type;
  m->dgrs[d].actid = act;
  m->dgrs[d].parent = parent;
  sPage* p = m->dgrs[d].page;
  // Swaps the page's box table for a zeroed one of exactly the wanted size. It comes from the same
  // heap functions, so that freeing the model can release it.
  farzfree(p->dabs);
  p->dabs = static_cast<sDab*>(farzcalloc(static_cast<DWORD>(boxes), sizeof(sDab)));
  p->dabslots = p->ndabs = boxes;
  for (int b = 0; b < boxes; ++b) {
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText(("Act " + std::to_string(first + b)).c_str());
    m->acts[a].orig = -1;
    p->dabs[b].inuse = 1;
    p->dabs[b].actid = a;
    p->dabs[b].boxnum = first + b;
    p->dabs[b].bmp = -1;
  }
  return d;
}

void BM_PasteIdef3Decomposition(benchmark::State& state) {
  StartLibrary();
  // Message boxes go to a headless service, so none waits for a user during the run.
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
  const int targetBoxes = static_cast<int>(state.range(0)) / kScale;
  const int pasted = 1000 / kScale;
  for (auto _ : state) {
    state.PauseTiming();
    sModel* t = NewModel("Target");
    const int tc = get_context_dgrid(t);
    // Fills the target with pages of 100 boxes in one running number range: 10,000 boxes make 100
    // pages numbered from 1 to 10,000.
    for (int first = 1; first <= targetBoxes; first += 100)
      Page(t, kMethIdef3, t->dgrs[tc].actid, tc, kDiagDecomposition, 100, first);
    // The numbers up to targetBoxes are taken, so the next one to give out is one higher.
    t->nextuow = targetBoxes + 1;
    sModel* s = NewModel("Source");
    const int sc = get_context_dgrid(s);
    const int top = s->dgrs[sc].actid;
    // The source boxes are numbered from 1 as well, so they collide with the target's numbers and
    // the merge has to deal with that.
    const int cut = Page(s, kMethIdef3, top, sc, -5, pasted, 1);
    state.ResumeTiming();
    const long copy = pm::modelfiles::merge_model(t, s, top, 1, nullptr);
    state.PauseTiming();
    // The index is tested before it is used, and the box count shows that the whole page arrived;
    // a failed paste would give a meaningless time.
    const bool pastedAll = copy >= 0 && t->dgrs[copy].page->ndabs == pasted;
    if (!pastedAll) {
      std::fprintf(stderr, "copy %ld\n", copy);
      FreeModels();
      state.SkipWithError("nothing pasted");
      break;
    }
    // The source page and any target page with a negative kind become ordinary decompositions
    // again before the models are freed, outside the timed part.
    s->dgrs[cut].kind = kDiagDecomposition;
    for (int d = 0; d < t->dgrslots; ++d)
      if (DiagSlotInUse(t->dgrs[d]) && t->dgrs[d].kind < 0) t->dgrs[d].kind = kDiagDecomposition;
    FreeModels();
    state.ResumeTiming();
  }
  // Reports the scaled size, so the complexity fit matches the work done in either kind of build.
  state.SetComplexityN(targetBoxes);
}
BENCHMARK(BM_PasteIdef3Decomposition)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// n CRUD rows on 1,000 arrows and 100 entities, every row distinct, merged
// into a target that has the same arrows, activities and entities.
void BM_MergeCrudRows(benchmark::State& state) {
  StartLibrary();
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
  const int n = static_cast<int>(state.range(0)) / kScale;
  for (auto _ : state) {
    state.PauseTiming();
    sModel* models[2] = {NewModel("Target"), NewModel("Source")};
    // Both models get the same 1,000 arrows, 500 activities and 100 entities, so the merge finds
    // counterparts in the target.
    for (sModel* m : models) {
      for (int i = 0; i < 1000; ++i) new_icom(m);
      for (int i = 0; i < 500; ++i) new_activ(m);
      for (int i = 0; i < 100; ++i) {
        int existed = 0;
        new_ent(m, ("Entity " + std::to_string(i)).c_str(), 0, &existed, 0, -1);
      }
    }
    sModel* t = models[0];
    sModel* s = models[1];
    add_arrow_assoc(t, 0, 0, 0, -1, nullptr, 0x01, 0, 0);
    // The pair i % 1000 and i / 1000 differs for every i, which keeps the rows distinct: row
    // 12,345 gets 345 and 12, and (12345 / 7) % 500 = 263 as its activity.
    for (int i = 0; i < n; ++i) add_crud(s, (i / 7) % 500, i % 1000, 'I', i / 1000, 1, nullptr, 0);
    pm::modelfiles::MergeMaps maps;
    ZQIDHashMap ids(t);
    state.ResumeTiming();
    pm::modelfiles::merge_data_usage(t, s, maps, ids);
    state.PauseTiming();
    // Distinct rows must all survive the merge; a smaller count would mean that less work was
    // timed.
    if (t->ncruds != n) state.SkipWithError("rows were lost");
    FreeModels();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_MergeCrudRows)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The diagram dump of a page with n horizontal and n vertical segments.
void BM_DumpDiagram(benchmark::State& state) {
  StartLibrary();
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> boxes;
  const int n = static_cast<int>(state.range(0)) / kScale;
  sModel* m = NewModel("Dumped");
  const int d = get_context_dgrid(m);
  sPage* p = m->dgrs[d].page;
  // The page's own segment tables are released first, then replaced by tables with exactly n
  // slots.
  farzfree(p->hsegs);
  farzfree(p->vsegs);
  p->hsegs = static_cast<sHseg*>(farzcalloc(static_cast<DWORD>(n), sizeof(sHseg)));
  p->vsegs = static_cast<sVseg*>(farzcalloc(static_cast<DWORD>(n), sizeof(sVseg)));
  p->hsegslots = p->nhsegs = p->vsegslots = p->nvsegs = n;
  // The positions repeat after 100 segments, in steps of 5 from 0 to 495, so large pages hold many
  // segments at the same position.
  for (int i = 0; i < n; ++i) {
    p->hsegs[i] = sHseg{5 * (i % 100), 0, 100, 0, 0, 5000, 5000, -1, -1, {0, 0}, 0, 1};
    p->vsegs[i] = sVseg{5 * (i % 100), 0, 100, 0, 0, 5000, 5000, -1, -1, {0, 0}, 0, 1};
  }
  // A hand-made window context, zero apart from the page, model and diagram fields set below.
  _sCww ww{};
  ww.page = p;
  ww.model = m;
  ww.dgrs = m->dgrs;
  ww.dgrid = d;
  for (auto _ : state) {
    // The dump call takes no arguments and finds its diagram through this global.
    g_cww = &ww;
    pm::modelfiles::dump_node_tree_tables();
    state.PauseTiming();
    // The file is removed outside the timed part, so each run starts without the previous dump.
    std::filesystem::remove(pm::modelfiles::dump_file_path(0));
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  // ww is a local variable, so the global must not keep pointing at it after the return.
  g_cww = nullptr;
  FreeModels();
}
BENCHMARK(BM_DumpDiagram)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
