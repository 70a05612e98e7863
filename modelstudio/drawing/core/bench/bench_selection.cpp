// Taking the whole selection down (g_seltyp -1) on a page of 5,000 boxes,
// 20,000 segments and 2,000 labels, all selected, and on pages a half and
// a quarter that size: the cost is linear in the objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "modelstudio/drawing/core/highlight_feedback.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"

namespace {

// Owns the page, its model and the fake window, and makes them the current ones through g_cww and
// gp_cm, so one such page may exist at a time.
struct SelectedPage {
  explicit SelectedPage(int scale) : window(1000, 700) {
    // The scale counts quarters: 4 gives 5000 boxes, 20,000 segments and 2000 labels, 1 gives
    // 1250, 5000 and 500.
    const int boxes = 5000 * scale / 4, segs = 20000 * scale / 4, labels = 2000 * scale / 4;
    page.zoom = 100;
    page.xcells = 2000;
    page.ycells = 2000;
    page.aawdt = 10000;
    page.aahgt = 10000;
    dgr.inuse = kDiagInUse;
    dgr.kind = kDiagDecomposition;
    dgr.hwnd = window.Handle();
    icom.inuse = 1;
    icom.name = name;
    dabs.resize(boxes);
    for (int i = 0; i < boxes; ++i) {
      sDab& d = dabs[i];
      d.actid = -1;
      // 70 boxes to a row keep the grid within the page: the last column ends at 69 * 140 + 100 =
      // 9760 of 10,000.
      const int x = (i % 70) * 140, y = (i / 70) * 130;
      d.rect[0] = x, d.rect[1] = y, d.rect[2] = x + 100, d.rect[3] = y + 60;
    }
    nets.resize(labels);
    for (int i = 0; i < labels; ++i) {
      sNet& n = nets[i];
      n.icom = 0;
      n.labflags = 1;
      // 100 labels to a row; label 250 lies at x 50 * 90 = 4500 and y 2 * 40 = 80.
      n.lab_rect[0] = i % 100 * 90, n.lab_rect[1] = i / 100 * 40;
      n.lab_rect[2] = n.lab_rect[0] + 80, n.lab_rect[3] = n.lab_rect[1] + 20;
    }
    links.resize(segs / 4);
    // There are more links than nets, so the links share them in turn: 5000 links over 2000 nets
    // give two or three links each.
    for (size_t i = 0; i < links.size(); ++i) links[i].net = static_cast<int>(i) % labels;
    hsegs.resize(segs);
    for (int i = 0; i < segs; ++i) {
      // The values follow the field order of sHseg, so reordering that struct would shift them.
      // Four segments in a row share one link.
      hsegs[i] = sHseg{i / 4, 10, 200, 0, i / 4, 0, 0, -1, -1, {}, 0, 0};
    }
    page.dabs = dabs.data();
    page.dabslots = page.ndabs = boxes;
    page.nets = nets.data();
    page.netslots = page.nnets = labels;
    page.links = links.data();
    page.linkslots = page.nlinks = static_cast<int>(links.size());
    page.hsegs = hsegs.data();
    page.hsegslots = page.nhsegs = segs;
    model.icoms = &icom;
    model.icomslots = model.nicoms = 1;
    model.showarrnames = 1;
    model.dgrs = &dgr;
    model.dgrslots = model.ndgrs = 1;
    dgr.model = &model;
    dgr.page = &page;
    dgr.ww = &ww;
    ww.page = &page;
    ww.model = &model;
    ww.dgrs = &dgr;
    ww.sclnum = ww.sclden = 1;
    g_cww = &ww;
    gp_cm = &model;
  }
  ~SelectedPage() {
    // The globals must not keep pointing at members that are about to be destroyed.
    g_cww = nullptr;
    gp_cm = nullptr;
  }
  // Writes the selected states straight into the records, without any drawing.
  void SelectAll() {
    for (sDab& d : dabs) d.inuse = 8;
    for (sNet& n : nets) n.inuse = 8;
    for (sNlink& l : links) l.inuse = 3;
    for (sHseg& s : hsegs) s.live = 3;
  }
  char name[5] = "Flow";
  pm::platform::gdi::FakeWindow window;
  sModel model{};
  sPage page{};
  sDiagr dgr{};
  sIcom icom{};
  _sCww ww{};
  std::vector<sDab> dabs;
  std::vector<sNet> nets;
  std::vector<sNlink> links;
  std::vector<sHseg> hsegs;
};

void BM_UnhiliteSelection(benchmark::State& state) {
  SelectedPage p(static_cast<int>(state.range(0)));
  g_seltyp = -1;
  for (auto _ : state) {
    // Each run takes the selection down, so it has to be set up again, and the pause keeps that
    // out of the measured time.
    state.PauseTiming();
    p.SelectAll();
    state.ResumeTiming();
    pm::drawing::unhilite_selection(p.window.Handle());
    benchmark::DoNotOptimize(p.dabs.data());
  }
  // N is boxes, segments and nets together, 27,000 at scale 4; the links are not counted.
  state.SetComplexityN(static_cast<int64_t>(p.dabs.size() + p.hsegs.size() + p.nets.size()));
}
BENCHMARK(BM_UnhiliteSelection)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
