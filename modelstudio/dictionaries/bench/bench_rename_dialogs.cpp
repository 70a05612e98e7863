// The attribute rename dialog's entity list over 10,000 entities and
// 50,000 attributes, filled into the dialog's sorted list box offscreen,
// as the dialog does when it opens.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>

#include "modelstudio/dictionaries/core/bench/entity_model.h"
#include "modelstudio/dictionaries/rename_dialogs.h"
#include "platform/core/testing/program_folder.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"

namespace {

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_rename_dialogs");
  // This has to come before the QApplication is constructed, which is when Qt chooses its platform
  // plugin.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char arg0[] = "bench_rename_dialogs";
  static char* argv[] = {arg0, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  pm::platform::ui::EnsureOffscreenApplication();
  pm::procdata::InstallHeapHooks();
}

// The model, host window and list box are built once, outside the timed loop, so only the filling
// is measured.
void BM_FillRenamedAttributeEntities(benchmark::State& state) {
  Setup();
  pm::bench::EntityModel model(static_cast<int>(state.range(0)));
  CWnd host;
  host.Attach(new QWidget);
  CListBox list;
  list.Create("", LBS_SORT, RECT{0, 0, 200, 300}, &host, IDC_RENAME_ENTITIES);
  int rows = 0;
  for (auto _ : state) {
    // The function receives the host's handle and a control id, not the list itself, so the list
    // must be a child of the host created with that same id.
    rows = fill_renamed_attribute_entities(host.GetSafeHwnd(), IDC_RENAME_ENTITIES, model.get());
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
  // The complexity is fitted against the model's attribute slots, not against the benchmark
  // argument.
  state.SetComplexityN(model.get()->attslots);
  host.DestroyWindow();
}
BENCHMARK(BM_FillRenamedAttributeEntities)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity();

}  // namespace
