// The scans of the activity sheet wrappers on a model of n activities
// placed ten to a diagram (n / 10 decompositions): the name conflict scan
// of a box, the font spread over the model and the colour reset of every
// occurrence. Each is linear in activities plus boxes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/property_sheet.h"

namespace {

using pm::test::ChartModel;

class SilentSheet : public pm::propframework::PropertySheet {
 public:
  int ReportMessage(pm::uiresources::StringId, pm::platform::HelpId) override { return 0; }
};

void Fill(ChartModel& cm, int n) {
  char name[32];
  const int root = cm.Act("Root");
  cm.Box(0, root);
  for (int made = 1; made + 10 <= n; made += 10) {
    std::vector<int> acts;
    for (int k = 0; k < 10; ++k) {
      std::snprintf(name, sizeof name, "Activity %06d", made + k);
      acts.push_back(cm.Act(name));
    }
    cm.Decompose(root, 0, acts);
  }
  // A usable font on every box.
  for (int d = 0; d < cm.m->dgrslots; ++d) {
    sPage* p = cm.m->dgrs[d].page;
    for (int b = 0; p && p->dabs && b < p->dabslots; ++b) p->dabs[b].fnt = 0;
  }
}

template <typename Body>
void OnSheet(benchmark::State& state, Body body) {
  pm::test::StartChartLibrary();
  {
    ChartModel cm;
    Fill(cm, static_cast<int>(state.range(0)));
    IDEF0ActivityPSWrapper sheet(nullptr, 0, cm.m, &cm.m->dgrs[1]);
    for (auto _ : state) body(sheet);
    state.SetComplexityN(state.range(0));
    state.counters["diagrams"] = cm.m->ndgrs;
  }
  pm::test::StopChartLibrary();
}

void BM_Idef0NameConflictScan(benchmark::State& state) {
  SilentSheet reports;
  OnSheet(state, [&](IDEF0ActivityPSWrapper& sheet) {
    benchmark::DoNotOptimize(sheet.ValidateName("A name nobody carries", &reports));
  });
}

void BM_ApplyFontToModel(benchmark::State& state) {
  OnSheet(state, [](IDEF0ActivityPSWrapper& sheet) {
    benchmark::DoNotOptimize(sheet.ApplyFontToModel(TRUE));
  });
}

void BM_ApplyColorsToAllOccurrences(benchmark::State& state) {
  OnSheet(state, [](IDEF0ActivityPSWrapper& sheet) { sheet.ApplyColorsToAllOccurrences(); });
}

BENCHMARK(BM_Idef0NameConflictScan)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyFontToModel)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ApplyColorsToAllOccurrences)
    ->Arg(1000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
