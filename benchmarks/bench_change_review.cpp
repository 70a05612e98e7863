// The change manager's review frame: opening a script of n rows in the
// single frame (order, filters, rows and the first paint) and the rebuild
// after a filter switch, on an in-memory layer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <memory>

#include "repository/repochanges/change_filters.h"
#include "repository/repochanges/tests/fake_layer.h"
#include "repository/repochanges/update_app.h"
#include "repository/repochanges/update_frame.h"

namespace {

void Environment() {
  static bool done = false;
  if (done) return;
  done = true;
  static char folder[] = "/tmp/bench_change_review_XXXXXX";
  if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_change_review";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  pm::repochanges::UpdateApp().Prepare(nullptr, 0, nullptr);
}

// n rows: every fifth a top-level create, the rest its updates.
void Fill(repochanges_test::FakeLayer& layer, int n) {
  layer.objects[77] = {"diagram", "Big"};
  for (int i = 0; i < n; ++i) {
    const bool top = i % 5 == 0;
    layer.Add(1, top ? 1 : 3, "Update of {\\bProcess\\} 'P" + std::to_string(i) + "': Name = 'x'",
              top, top ? 0 : 1);
  }
}

std::unique_ptr<CSingleScriptFrame> Open(repochanges_test::FakeLayer& layer) {
  pm::repochanges::FrameArgs args;
  args.target = 77;
  args.script1 = layer.Script(1);
  args.displays1 = &layer.list1;
  auto frame = std::make_unique<CSingleScriptFrame>(args);
  frame->CreateAndShow();
  QApplication::processEvents();
  return frame;
}

void BM_OpenSingleFrame(benchmark::State& state) {
  Environment();
  repochanges_test::FakeLayer layer;
  Fill(layer, static_cast<int>(state.range(0)));
  // Every row shown: the details filter off.
  pm::repochanges::BuiltInFilters()[3]->SetActive(false);
  for (auto _ : state) {
    auto frame = Open(layer);
    state.PauseTiming();
    frame->DestroyWindow();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenSingleFrame)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_FilterSwitch(benchmark::State& state) {
  Environment();
  repochanges_test::FakeLayer layer;
  Fill(layer, static_cast<int>(state.range(0)));
  auto frame = Open(layer);
  for (auto _ : state) {
    frame->RunCommand(pm::repochanges::kCmdShowDetails);
    QApplication::processEvents();
  }
  frame->DestroyWindow();
}
BENCHMARK(BM_FilterSwitch)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
