// Filling the activity explorer for large models: the model item and every
// activity item of a decomposition tree of six boxes per diagram, through
// the activity-to-diagram map, as AddModel does when a model is opened. The
// window variant fills a tree with its (offscreen) window and lets it lay
// out and paint once, as the explorer does after the fill.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/big_model.h"
#include "modelstudio/shell/activity_explorer.h"
#include "platform/core/testing/program_folder.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"

namespace {

using pm::bench::kFanout;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_activity_explorer");
  // Widgets need a widget application; this one lives until the exit.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char arg0[] = "bench_activity_explorer";
  static char* argv[] = {arg0, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  pm::platform::ui::EnsureOffscreenApplication();
  pm::procdata::InstallHeapHooks();
  NGInit1();
}

std::string ActivityName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "Activity %d", i);
  return name;
}

// An IDEF0 model of n activities: activity 0 on the context diagram, and
// activity i decomposed into i * 6 + 1 .. i * 6 + 6.
class BigModel : public pm::bench::BigModel {
 public:
  explicit BigModel(int n)
      : pm::bench::BigModel((Setup(), n), ActivityName, [](int) -> BYTE { return 1; }) {
    farzfree(get()->name);
    get()->name = pm::procdata::DupText("Big model");
  }
};

void BM_FillActivityExplorer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  CActivityExplorer tree;
  for (auto _ : state) {
    tree.AddModel(model.get(), TRUE);
    state.PauseTiming();
    if (tree.GetCount() != n + 1) state.SkipWithError("not every activity got an item");
    tree.RemoveModel(model.get());
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillActivityExplorer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_FillActivityExplorerWindow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  CWnd host;
  host.Attach(new QWidget);
  host.GetWidget()->resize(300, 800);
  host.GetWidget()->show();
  CActivityExplorer tree;
  if (!tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 800}, &host, 200)) {
    state.SkipWithError("no tree window");
    return;
  }
  for (auto _ : state) {
    tree.AddModel(model.get(), TRUE);
    tree.Expand(0, true, true);
    QApplication::processEvents();  // the one layout and paint after the fill
    state.PauseTiming();
    if (tree.GetCount() != n + 1) state.SkipWithError("not every activity got an item");
    tree.RemoveModel(model.get());
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillActivityExplorerWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
