// The change manager's review frame: opening a script of n rows in the
// single frame (order, filters, rows and the first paint) and the rebuild
// after a filter switch, on an in-memory layer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <memory>

#include "platform/core/testing/program_folder.h"
#include "repository/repochanges/change_filters.h"
#include "repository/repochanges/change_reports.h"
#include "repository/repochanges/tests/fake_layer.h"
#include "repository/repochanges/update_app.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repochanges/user_filters.h"

namespace {

void Environment() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_change_review");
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

// The search and the structured report over n rows of changes to the
// objects of one library: 2,000 processes in five classes, each with a
// create and updates of four properties.
namespace {
namespace search_bench {

void FillModel(repochanges_test::FakeLayer& layer, int n) {
  layer.objects[77] = {"diagram", "Big"};
  layer.Obj(5000, 2, "Library [Library]");
  layer.Obj(6000, 2, "Library [Library]");
  layer.ScriptData(1).pre = 5000;
  layer.ScriptData(1).post = 6000;
  const int objects = std::max(1, n / 5);
  for (int o = 0; o < objects; ++o) {
    const DWORD source = 10000 + static_cast<DWORD>(o);
    const DWORD target = 30000 + static_cast<DWORD>(o);
    layer.Obj(source, 30 + o % 5, "P" + std::to_string(o) + " [Process]", 5000);
    layer.Obj(target, 30 + o % 5, "P" + std::to_string(o) + " [Process]", 6000).image = source;
  }
  static const char* const kProperties[] = {"Name", "Definition", "Note", "Owner"};
  for (int i = 0; i < n; ++i) {
    const int o = (i / 5) % objects;
    const bool top = i % 5 == 0;
    auto& r = layer.Add(1, top ? 1 : 3, "Change " + std::to_string(i), top, top ? 0 : 1);
    r.cells[0] = 30000 + static_cast<DWORD>(o);
    r.hasProperty = !top;
    r.property = std::string("P") + std::to_string(o) + " " + kProperties[i % 4];
    r.popup = {{"old " + r.property, "old"}, {"new " + r.property, "new"}};
  }
}

void BM_FindAllThreePages(benchmark::State& state) {
  Environment();
  repochanges_test::FakeLayer layer;
  FillModel(layer, static_cast<int>(state.range(0)));
  pm::repochanges::BuiltInFilters()[3]->SetActive(false);
  auto frame = Open(layer);
  CUserFilterList& search = *frame->UserFilters();
  search.Operations().m_working = {kOpUpdate};
  search.Classes().m_working = {30, 31};
  search.Properties().m_working = {"P1 Name", "P6 Note", "P11 Owner", "P500 Definition"};
  for (int i = 0; i < search.Count(); ++i) search.Filter(i)->Apply();
  search.m_bSearchActive = 1;
  search.m_bHideUnmatched = 1;
  for (auto _ : state) {
    frame->ClearFound();
    benchmark::DoNotOptimize(frame->FindAll());
    QApplication::processEvents();
  }
  state.counters["shown"] = frame->GetPrimaryList().RowCount();
  frame->DestroyWindow();
}
BENCHMARK(BM_FindAllThreePages)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_StructuredReport(benchmark::State& state) {
  Environment();
  repochanges_test::FakeLayer layer;
  FillModel(layer, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new holder each time: the merge map is built as on the first report.
    CStructuredReport report(&layer.list1, layer.Script(1));
    HRTM table = 0;
    report.Build(0, nullptr, &table);
    state.counters["rows"] = static_cast<double>(rtm_get_nrows(table));
    rtm_delete(table);
  }
}
BENCHMARK(BM_StructuredReport)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace search_bench
}  // namespace
