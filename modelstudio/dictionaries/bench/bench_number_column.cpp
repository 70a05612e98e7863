// The junction dictionary's reference-number column: opening the grid
// loads every row's number into the set once; afterwards a proposal and a
// check each look the set up.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/metaregistry/metadata.h"
#include "modelstudio/dictionaries/core/dictionary_row_source.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/number_strategies.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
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

// A current model of n numbered junctions.
class JunctionModel {
 public:
  explicit JunctionModel(int n) {
    static int argc = 1;
    static char arg0[] = "bench_number_column";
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
      std::snprintf(name, sizeof name, "J%06d", (i * 7919) % n);
      const int a = new_activ(model);
      model->acts[a].name = pm::procdata::DupText(name);
      model->acts[a].kind = 5;
      model->acts[a].orig = model->acts[a].xref = -1;
      model->acts[a].num = i + 1;
    }
    model->nextnum = 1;  // stale: every proposal falls back to the largest + 1
  }
  ~JunctionModel() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    CXVMetaData::Terminate();
    pm::procdata::ResetProcData();
  }
  JunctionModel(const JunctionModel&) = delete;
  JunctionModel& operator=(const JunctionModel&) = delete;

  sModel* model = nullptr;
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> box;
};

// Opening the dictionary: the rows, and the numbers of all rows at the
// empty row's first proposal.
void BM_OpenJunctionDictionary(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JunctionModel m(n);
  XVAllJunctionListIter names(m.model);
  JunctionActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  for (auto _ : state) {
    CDictionaryCore core(&rows, 4, nullptr);
    core.Initialize();
    core.LoadDictionary();
    const ROWCOL col = core.FindColumnOfKind(38);
    if (core.GetValueRowCol(core.GetRowCount(), col) != std::to_string(n + 1))
      state.SkipWithError("the proposal is not above every number");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenJunctionDictionary)
    ->Arg(10000 / kScale)
    ->Arg(30000 / kScale)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// One proposal and one refused number in an open dictionary.
void BM_ProposeAndCheck(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  JunctionModel m(n);
  XVAllJunctionListIter names(m.model);
  JunctionActivityDTWrapper wrapper(m.model);
  XVWrapperDictionaryIter rows(m.model, &names, &wrapper);
  CDictionaryCore core(&rows, 4, nullptr);
  core.Initialize();
  core.LoadDictionary();
  const ROWCOL col = core.FindColumnOfKind(38);
  auto* numbers =
      dynamic_cast<CXVBaseReferenceNumberStrategy*>(core.GetStrategies().GetStrategy(38));
  if (!numbers) {
    state.SkipWithError("no number strategy");
    return;
  }
  const ROWCOL empty = core.GetRowCount();
  const std::string own = core.GetValueRowCol(1, col);
  const std::string taken = own == "1" ? "2" : "1";
  core.LoadAllRowCells();
  for (auto _ : state) {
    core.m_nTargetRow = empty;
    core.m_nTargetCol = col;
    numbers->OnDeleteRow();  // frees the last proposal
    numbers->SetupCell();
    // The refusal of a number another row has, as leaving a cell checks it.
    if (numbers->RenameName(own, taken, -1)) state.SkipWithError("a taken number was accepted");
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_ProposeAndCheck)
    ->Arg(10000 / kScale)
    ->Arg(100000 / kScale)
    ->Complexity(benchmark::oLogN);

}  // namespace

BENCHMARK_MAIN();
