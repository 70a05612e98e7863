// The activity dictionary grid over the program's activity rows: opening
// it (one name per object read, registered in the name set and sorted) and
// saving a number of changed rows.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/dictionary_row_source.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

namespace {

// Figures come from a release build; sanitised test builds run the sizes
// divided by 100 as a smoke test.
#ifdef NDEBUG
constexpr int kScale = 1;
#else
constexpr int kScale = 100;
#endif

// A current model of n named activities, in an order the sort must change.
class ActivityModel {
 public:
  explicit ActivityModel(int n) {
    static int argc = 1;
    static char arg0[] = "bench_dictionary_grid";
    static char* argv[] = {arg0, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    AfxSetResourceHandle(GetRC_Handle());
    CXVMetaData::Terminate();
    pm::shell::RegisterDictionaryMetaData();
    pm::gridcells::InstallGridCells();
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    model = gp_cm;
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Activity %06d", (i * 7919) % n);
      const int a = new_activ(model);
      model->acts[a].name = pm::procdata::DupText(name);
      model->acts[a].orig = model->acts[a].num = model->acts[a].xref = -1;
    }
  }
  ~ActivityModel() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    CXVMetaData::Terminate();
    pm::procdata::ResetProcData();
  }
  ActivityModel(const ActivityModel&) = delete;
  ActivityModel& operator=(const ActivityModel&) = delete;

  sModel* model = nullptr;
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> box;
};

void BM_OpenActivityDictionary(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ActivityModel m(n);
  XVAllActivitiesListIter names(m.model);
  ActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  for (auto _ : state) {
    CDictionaryCore core(&rows, 1, nullptr);
    core.Initialize();
    core.LoadDictionary();
    benchmark::DoNotOptimize(core.GetRowCount());
    if (core.GetRowCount() != static_cast<ROWCOL>(n) + 1) state.SkipWithError("rows missing");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenActivityDictionary)
    ->Arg(10000 / kScale)
    ->Arg(30000 / kScale)
    ->Arg(100000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// One dictionary of 100,000 activities, opened with every cell loaded, that
// the save runs share (opening it is the costly part, measured above). It
// lives to the end of the program.
struct LoadedDictionary {
  LoadedDictionary()
      : m(100000 / kScale),
        names(m.model),
        wrapper(m.model),
        rows(m.model, &names, &wrapper),
        core(&rows, 1, nullptr) {
    core.Initialize();
    core.LoadDictionary();
    core.LoadAllRowCells();
  }
  ActivityModel m;
  XVAllActivitiesListIter names;
  ActivityDTWrapper wrapper;
  XVWrapperDictionaryIter rows;
  CDictionaryCore core;
};

// k changed rows of a dictionary of 100,000 activities.
void BM_SaveChangedRows(benchmark::State& state) {
  const int changed = static_cast<int>(state.range(0));
  static LoadedDictionary* loaded = new LoadedDictionary();
  CDictionaryCore& core = loaded->core;
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= changed; ++r) core.GetRowRecord(r)->SetState(CDictionaryRecord::kChanged);
    state.ResumeTiming();
    if (!core.Save()) state.SkipWithError("save failed");
  }
  state.SetComplexityN(changed);
}
BENCHMARK(BM_SaveChangedRows)
    ->Arg(1000 / kScale)
    ->Arg(3000 / kScale)
    ->Arg(10000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

// Purge over 10,000 activities shown as boxes on 1,000 diagrams: each row
// asks whether its activity is used anywhere (every one is, so the purge
// ends with its "nothing to purge" message).
void BM_PurgeActivities(benchmark::State& state) {
  const int n = 10000 / kScale, diagrams = 1000 / kScale;
  ActivityModel m(n);
  const int perDiagram = n / diagrams;
  int next = 0;
  for (int d = 0; d < diagrams; ++d) {
    g_parentid = next;
    g_parentdiagid = 0;
    const int dg = new_base_diag(m.model, kDiagDecomposition, 0, kMethIdef0);
    sPage* page = m.model->dgrs[dg].page;
    const int first = page->dabslots;
    page->dabs = static_cast<sDab*>(
        farzrecalloc(page->dabs, page->dabslots, page->dabslots + perDiagram, sizeof(sDab)));
    page->dabslots += perDiagram;
    for (int b = 0; b < perDiagram; ++b, ++next) {
      sDab& box = page->dabs[first + b];
      box.inuse = 1;
      box.actid = next;
      box.boxnum = first + b;
      box.rect[0] = 100 * b;
      box.rect[1] = 100;
      box.rect[2] = 100 * b + 80;
      box.rect[3] = 160;
      ++page->ndabs;
    }
  }
  XVAllActivitiesListIter names(m.model);
  ActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  CDictionaryCore core(&rows, 1, nullptr);
  core.Initialize();
  core.LoadDictionary();
  for (auto _ : state) {
    if (core.Purge()) state.SkipWithError("an activity in use was offered");
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PurgeActivities)->Unit(benchmark::kMillisecond);
