// The costing code on a model of about 10,000 activities in five levels
// (each non-leaf activity decomposed into ten): the cost roll-up of every
// activity with one shared activity-to-diagram index, the structure file
// of the whole tree written and read back, and the activity dictionary as
// tab-delimited text written and read back. Sanitised test builds run a
// model of three children per activity.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "modelstudio/exchange/core/abc_files.h"
#include "modelstudio/exchange/core/cost_centres.h"
#include "modelstudio/exchange/core/dictionary_text.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/help_ids.h"

namespace {

#ifdef NDEBUG
constexpr int kChildren = 10;
#else
constexpr int kChildren = 3;
#endif
// The top activity counts as the first level, so Grow runs for levels 1 to 4: 1 + 10 + 100 + 1000
// + 10000 = 11111 activities, or 1 + 3 + 9 + 27 + 81 = 121 with three children.
constexpr int kLevels = 5;

class QuietBox : public pm::platform::MessageBoxService {
 public:
  // Answers at once with the box's default button, so no message box can stall a timed loop.
  int Show(const pm::platform::MessageBoxCall& call) override {
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT) override {}
};

std::string& Path() {
  static std::string path = [] {
    char dir[MAX_PATH] = {};
    GetTempPath(MAX_PATH, dir);
    return std::string(dir) + "/bench_costing.txt";
  }();
  return path;
}

// Both file dialogs answer the bench's file.
struct BenchFile : pm::exchange::NoCostWindows {
  std::string saveFile(HWND, sModel*, pm::uiresources::StringId,
                       pm::uiresources::StringId) override {
    return Path();
  }
  std::string openFile(HWND, pm::uiresources::StringId) override { return Path(); }
};

// The host is handed over by address, so it is static and outlives the benchmark that installs it.
void InstallFiles() {
  static BenchFile file;
  pm::exchange::SetAbcHost(&file);
}

// Grows the box array by kChildren when it is full. The reference to the new slot is taken after
// that, because the reallocation can move the array. The box number is the slot's index, counted
// from 0.
void AddBox(sModel* m, int d, int actid) {
  sPage* p = m->dgrs[d].page;
  if (p->ndabs == p->dabslots) {
    p->dabs = static_cast<sDab*>(
        farzrecalloc(p->dabs, p->dabslots, p->dabslots + kChildren, sizeof(sDab)));
    p->dabslots += kChildren;
  }
  sDab& b = p->dabs[p->ndabs];
  b = sDab{};
  b.inuse = 1;
  b.actid = actid;
  b.boxnum = p->ndabs++;
}

int Activity(sModel* m, int n, int ccent) {
  const int a = new_activ(m);
  m->acts[a].name = pm::procdata::DupText(("Activity " + std::to_string(n)).c_str());
  m->acts[a].defn = pm::procdata::DupText("What the activity does.");
  m->acts[a].aval0 = 1.5;
  m->acts[a].aval1 = 2;
  set_actcost(m, a, ccent, 10);
  return a;
}

// The tree below `parent` on a diagram decomposing it, down to kLevels.
void Grow(sModel* m, int parent, int parentDiagram, int level, int ccent, int& count) {
  // Set again on entry to each call, since deeper calls leave their own parent in these globals.
  g_parentid = parent;
  g_parentdiagid = parentDiagram;
  const int d = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
  m->dgrs[d].actid = parent;
  m->dgrs[d].parent = parentDiagram;
  for (int i = 0; i < kChildren; ++i) {
    const int a = Activity(m, ++count, ccent);
    AddBox(m, d, a);
    // Depth first, so the numbers in the names run down a branch before its next sibling. The
    // diagram is passed on as an index and AddBox looks its page up afresh, so no pointer is held
    // while deeper calls add diagrams.
    if (level + 1 < kLevels) Grow(m, a, d, level + 1, ccent, count);
  }
}

sModel* MakeModel(int& count, int& startPage) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  // The context diagram has no parent; Grow overwrites both values for the diagrams below it.
  g_parentid = g_parentdiagid = -1;
  const int context = new_base_diag(m, kDiagContext, 0, kMethIdef0);
  const int ccent = pm::exchange::find_or_add_ccent(m, "Labour");
  count = 0;
  const int top = Activity(m, ++count, ccent);
  m->dgrs[context].actid = top;
  AddBox(m, context, top);
  Grow(m, top, context, 1, ccent, count);
  startPage = 1;
  return m;
}

// free_model hands back the new head of the list, so the loop runs until no model is left. gp_cm
// would then point at freed memory and is cleared.
void FreeModels() {
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
}

void BM_RollUpAllActivities(benchmark::State& state) {
  pm::platform::ScopedService<QuietBox> box;
  int count = 0, start = 0;
  sModel* m = MakeModel(count, start);
  for (auto _ : state) {
    // Built inside the timed loop, so its cost is part of the result, shared by all roll-ups of
    // one pass.
    CActidToDgridIdx index(m);
    double sum = 0;
    for (int a = 0; a < m->actslots; ++a) {
      double duration = 0;
      // The duration goes into the sum too, so both results of the call are used.
      sum += pm::exchange::calc_act_cost(m, a, -1, &duration, &index) + duration;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["activities"] = count;
  FreeModels();
}
BENCHMARK(BM_RollUpAllActivities)->Unit(benchmark::kMillisecond);

void BM_StructureFileOutAndIn(benchmark::State& state) {
  pm::platform::ScopedService<QuietBox> box;
  InstallFiles();
  int count = 0, start = 0;
  for (auto _ : state) {
    // The import adds activities to the model, so each pass gets a fresh one. Building and freeing
    // it stay outside the measured time.
    state.PauseTiming();
    sModel* m = MakeModel(count, start);
    _sCww ww{};
    ww.model = m;
    ww.page = m->dgrs[0].page;
    ww.dgrs = m->dgrs;
    ww.dgrid = 0;
    state.ResumeTiming();
    pm::exchange::export_abc_structure(nullptr, 1, 0, 1, start);
    // Read back below the top box: every row a new activity.
    g_cww = &ww;
    pm::exchange::import_abc_structure(nullptr, 0);
    // Cleared while ww still exists; it lives on this pass's stack and points into the model freed
    // next.
    g_cww = nullptr;
    state.PauseTiming();
    FreeModels();
    state.ResumeTiming();
  }
  // MakeModel restarts the count at zero, so this is the size of one model, not a sum over the
  // passes.
  state.counters["rows"] = count;
  pm::exchange::SetAbcHost(nullptr);
}
BENCHMARK(BM_StructureFileOutAndIn)->Unit(benchmark::kMillisecond);

void BM_DictionaryTextOutAndIn(benchmark::State& state) {
  pm::platform::ScopedService<QuietBox> box;
  InstallFiles();
  int count = 0, start = 0;
  // Built once, unlike in the structure benchmark: later passes export and import on a model that
  // has already taken the file in.
  sModel* m = MakeModel(count, start);
  for (auto _ : state) {
    pm::exchange::export_dictionary_text(nullptr, 0, pm::uiresources::kHelpExportActivitiesText);
    pm::exchange::import_dictionary_text(nullptr, 0, pm::uiresources::kHelpImportActivitiesText);
  }
  state.counters["rows"] = count;
  benchmark::DoNotOptimize(m);
  FreeModels();
  pm::exchange::SetAbcHost(nullptr);
}
BENCHMARK(BM_DictionaryTextOutAndIn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
