// The box layer of one paint: a page of 1,000 to 10,000 boxes side by side,
// of which only those inside a band 1,000 units wide are drawn. Each box
// costs one horizontal test; the drawing cost stays that of the band; the
// model's activity-to-diagram index is built once per paint. The cost is
// expected to grow linearly with the boxes.
#include <benchmark/benchmark.h>

#include <vector>

#include "modelstudio/drawing/core/box_painting.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/drawat.h"

namespace {

// Counts the outlines as a diagram target would, without a device behind it.
class CountingTarget : public DrawAt {
 public:
  explicit CountingTarget(HDC dc) { SetHdc(dc); }
  int Rectangle(LONG, LONG, LONG, LONG) override {
    ++boxes;
    return 1;
  }
  int TextOutA(LONG, LONG, const char*, int) override { return 1; }
  long boxes = 0;
};

void BM_PaintBoxesInBand(benchmark::State& state) {
  pm::drawing::InstallDrawingHooks();
  const int n = static_cast<int>(state.range(0));
  sModel model{};
  sPage page{};
  std::vector<sActiv> acts(n);
  std::vector<sDab> dabs(n);
  std::vector<sDiagr> dgrs(1);
  char name[] = "Activity";
  for (int i = 0; i < n; ++i) {
    acts[i].inuse = 1;
    acts[i].boxtype = 1;
    acts[i].orig = acts[i].xref = -1;
    acts[i].aval1 = 1.0;
    acts[i].name = name;
    dabs[i].actid = i;
    dabs[i].inuse = 1;
    dabs[i].fnt = -1;
    dabs[i].bmp = dabs[i].shape = -1;
    dabs[i].rect[0] = i * 110;
    dabs[i].rect[1] = 100;
    dabs[i].rect[2] = i * 110 + 100;
    dabs[i].rect[3] = 160;
    dabs[i].txtclr = dabs[i].bkclr = dabs[i].titleclr = 0xFF;
  }
  model.acts = acts.data();
  model.actslots = model.nacts = n;
  model.dgrs = dgrs.data();
  model.dgrslots = model.ndgrs = 1;
  model.showactcosts = 1;
  model.showactnums = 1;
  model.llcorner = 1;
  page.dabs = dabs.data();
  page.dabslots = page.ndabs = n;
  page.zoom = 100;
  dgrs[0].inuse = kDiagInUse;
  dgrs[0].page = &page;
  dgrs[0].model = &model;
  dgrs[0].actid = -1;
  _sCww ww{};
  ww.page = &page;
  ww.model = &model;
  ww.dgrs = dgrs.data();
  ww.visleft = 5000;
  ww.visright = 6000;
  ww.vistop = 0;
  ww.visbottom = 1000;
  g_cww = &ww;
  gp_cm = &model;
  HDC dc = pm::platform::gdi::CreateMeasuringDC();
  CountingTarget target(dc);
  for (auto _ : state) {
    target.boxes = 0;
    paint_boxes(dc, 0, &target);
    benchmark::DoNotOptimize(target.boxes);
  }
  state.counters["drawn"] = static_cast<double>(target.boxes);
  state.SetComplexityN(n);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
  DeleteDC(dc);
  g_cww = nullptr;
  gp_cm = nullptr;
}
BENCHMARK(BM_PaintBoxesInBand)->RangeMultiplier(10)->Range(1000, 10000)->Complexity(benchmark::oN);

}  // namespace
