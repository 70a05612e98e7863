// Opening the Activity Dictionary of a large model as the program does it,
// offscreen: the program started as main() starts it, a current model of n
// named activities with a diagram window, then the frame's command (the
// Dictionary menu's Activity) until its window is shown and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "benchmarks/box_page.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/program/program_install.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_gridhandleview.h"
#include "platform/qt/treemodel.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "uiresources/command_ids.h"

using namespace pm::uiresources;

namespace {

constexpr UINT kActivityDictionary = NumberOf(kCmdDictionaryActivity);

struct Program {
  Program() {
    pm::bench::UseOwnSettingsFolder();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char arg0[] = "bench_dictionary_window";
    static char* argv[] = {arg0, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    pm::platform::ui::EnsureOffscreenApplication();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    pm::program::InstallProgram();
    app.InitApplication();
    boxes.emplace();
    help.emplace();
    app.m_lpCmdLine = "";
    app.InitInstance();
    pm::program::InstallLibraryDialogs();
    frame = app.MainFrame();
    frame->GetWidget()->resize(1600, 1000);
  }
  CArdel2App app;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help;
  CMainFrame* frame = nullptr;
};

Program& TheProgram() {
  static Program* p = new Program();  // lives to the end: Qt's objects go with the process
  return *p;
}

std::vector<CGridWnd*> GridWindows(CMainFrame* frame) {
  std::vector<CGridWnd*> out;
  for (CMDIChildWnd* child : frame->ChildrenInZOrder())
    if (auto* w = dynamic_cast<CGridWnd*>(child)) out.push_back(w);
  return out;
}

// A new IDEF0 model in a diagram window with n more named activities, in
// an order the dictionary's sort must change.
bool ModelOfActivities(int n) {
  Program& program = TheProgram();
  g_extype = kMethIdef0;
  program.frame->CreateNewModel("Dictionary");
  QApplication::processEvents();
  if (gp_cm == nullptr || g_cww == nullptr) return false;
  sModel* model = gp_cm;
  for (int i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Activity %06d", (i * 7919) % n);
    const int a = new_activ(model);
    if (a < 0) return false;
    model->acts[a].name = pm::procdata::DupText(name);
    model->acts[a].boxtype = 1;
    model->acts[a].orig = model->acts[a].num = model->acts[a].xref = -1;
  }
  return true;
}

void BM_OpenActivityDictionaryWindow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Program& program = TheProgram();
  if (!ModelOfActivities(n)) {
    state.SkipWithError("no model");
    return;
  }
  long rows = 0;
  for (auto _ : state) {
    const std::vector<CGridWnd*> before = GridWindows(program.frame);
    program.frame->SendMessage(WM_COMMAND, kActivityDictionary, 0);
    QApplication::processEvents();
    CGridWnd* opened = nullptr;
    for (CGridWnd* w : GridWindows(program.frame))
      if (std::find(before.begin(), before.end(), w) == before.end()) opened = w;
    auto* view = opened ? dynamic_cast<CDictionaryView*>(opened->GetView()) : nullptr;
    if (view == nullptr || view->GetGridWidget() == nullptr) {
      state.SkipWithError("no dictionary window");
      return;
    }
    // Shown and painted: its first page is on the screen.
    view->GetGridWidget()->repaint();
    state.PauseTiming();
    rows = view->GetCore() ? static_cast<long>(view->GetCore()->GetRowCount()) : -1;
    auto* sub = qobject_cast<QMdiSubWindow*>(opened->GetWidget());
    if (sub != nullptr) sub->close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
}
// Closing the window as the window manager closes it, until the events it
// started are done: the explorer's Objects tree is filled again for the
// diagram window that comes back to the front. The first close is reported
// apart (first_ms) from the steady state.
void BM_CloseActivityDictionaryWindow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Program& program = TheProgram();
  if (!ModelOfActivities(n)) {
    state.SkipWithError("no model");
    return;
  }
  bool first = true;
  for (auto _ : state) {
    const std::vector<CGridWnd*> before = GridWindows(program.frame);
    program.frame->SendMessage(WM_COMMAND, kActivityDictionary, 0);
    QApplication::processEvents();
    CGridWnd* opened = nullptr;
    for (CGridWnd* w : GridWindows(program.frame))
      if (std::find(before.begin(), before.end(), w) == before.end()) opened = w;
    auto* sub = opened ? qobject_cast<QMdiSubWindow*>(opened->GetWidget()) : nullptr;
    if (sub == nullptr) {
      state.SkipWithError("no dictionary window");
      return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    sub->close();
    QApplication::processEvents();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(seconds);
    if (first) state.counters["first_ms"] = seconds * 1000.0;
    first = false;
  }
  state.counters["objects"] = static_cast<double>(n);
}

// The floor outside the program: a bare loop adding the same number of
// items under one header of the tree kit's model, then sorting them, as
// a fill of the Objects tree must at least do.
void BM_TreeModelFillFloor(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> names(n);
  for (int i = 0; i < n; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Activity %06d", (i * 7919) % n);
    names[i] = name;
  }
  for (auto _ : state) {
    pm::platform::ui::TreeModel model;
    const int header = model.InsertItem(-1, 0, "Activities", 0);
    for (int i = 0; i < n; ++i) model.InsertItem(-1, 1, names[i], i);
    model.SortChildren(header);
    benchmark::DoNotOptimize(model.Count());
  }
}

// Figures come from a release build; sanitised test builds open and close
// a small dictionary once as a smoke test.
#ifdef NDEBUG
BENCHMARK(BM_OpenActivityDictionaryWindow)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseActivityDictionaryWindow)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeModelFillFloor)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
#else
BENCHMARK(BM_OpenActivityDictionaryWindow)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseActivityDictionaryWindow)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeModelFillFloor)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
