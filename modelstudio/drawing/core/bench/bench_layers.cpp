// The segment layer over pages of many segments seen through one window of
// 1,000 x 600 units (its cost follows the segments in the band, not the
// page), and the node tree painting and hit test over trees of many nodes.
#include <benchmark/benchmark.h>

#include <vector>

#include "modelstudio/drawing/core/node_tree_painting.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/segment_drawing.h"
#include "platform/gdi/gdi_contexts.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace {

using namespace pm::platform::gdi;

// One model with one diagram and its page, bound to a workspace.
struct HandDiagram {
  sModel model{};
  sPage page{};
  sDiagr dgr{};
  sDiagr* dgrs = &dgr;
  std::vector<sNet> nets;
  std::vector<sNlink> links;
  std::vector<sHseg> hsegs;
  _sCww ww{};
  HandDiagram() {
    page.zoom = 100;
    dgr.inuse = kDiagInUse;
    ww.sclnum = ww.sclden = 1;
    Bind();
  }
  void Bind() {
    page.nets = nets.empty() ? nullptr : nets.data();
    page.netslots = page.nnets = static_cast<int>(nets.size());
    page.links = links.empty() ? nullptr : links.data();
    page.linkslots = page.nlinks = static_cast<int>(links.size());
    page.hsegs = hsegs.empty() ? nullptr : hsegs.data();
    page.hsegslots = page.nhsegs = static_cast<int>(hsegs.size());
    model.dgrs = &dgr;
    model.dgrslots = model.ndgrs = 1;
    dgr.model = &model;
    dgr.page = &page;
    dgr.ww = &ww;
    ww.page = &page;
    ww.model = &model;
    ww.dgrs = &dgr;
    ww.dgrid = 0;
  }
};

// A page of `total` horizontal segments, 20 to a row of 5 units, one arrow
// per row, with the window's band at its top.
struct SegmentPage {
  explicit SegmentPage(int total) {
    const int rows = total / 20;
    d.page.xcells = 220;
    d.page.ycells = rows + 10;
    d.page.aawdt = 1100;
    d.page.aahgt = rows * 5;
    for (int r = 0; r < rows; ++r) {
      sNet n{};
      n.pnet = r;
      n.icom = -1;
      n.inuse = 1;
      d.nets.push_back(n);
      sNlink l{};
      l.net = r;
      l.width = 1;
      l.inuse = 1;
      d.links.push_back(l);
      for (int k = 0; k < 20; ++k) {
        sHseg s{};
        s.y = r * 5;
        s.x1 = k * 50;
        s.x2 = k * 50 + 40;
        s.lnk = r;
        s.src_conn = s.snk_conn = 1;
        s.src_actid = s.snk_actid = -1;
        s.live = 1;
        d.hsegs.push_back(s);
      }
    }
    d.Bind();
    hrow.assign(static_cast<size_t>(d.page.ycells), -1);
    vcol.assign(static_cast<size_t>(d.page.xcells), -1);
    d.page.hrow = hrow.data();
    d.page.vcol = vcol.data();
    sort_hsegs(&d.dgrs[0]);
    d.ww.visleft = 0;
    d.ww.visright = 1000;
    d.ww.vistop = 0;
    d.ww.visbottom = 600;
    d.ww.firstrow = 0;
    d.ww.lastrow = 600 / 5 + 3;
    d.ww.firstcol = 0;
    d.ww.lastcol = 1000 / 5 + 3;
  }
  HandDiagram d;
  std::vector<int> hrow, vcol;
};

// Runs draw(dc, target) for every iteration on a measuring context that
// draws nothing, the diagram's workspace current.
template <class Draw>
void OnMeasuringTarget(benchmark::State& state, HandDiagram& d, long w, long h, Draw draw) {
  g_cww = &d.ww;
  HDC dc = CreateMeasuringDC();
  {
    PrintAt at(dc);
    at.SetPrintArea(&d.model, 100, 0, 0, w, h, 100);
    for (auto _ : state) draw(dc, &at);
  }
  DeleteDC(dc);
  g_cww = nullptr;
}

void BM_SegmentsInBand(benchmark::State& state) {
  SegmentPage page(static_cast<int>(state.range(0)));
  OnMeasuringTarget(state, page.d, 1000, 600,
                    [](HDC dc, DrawAt* at) { draw_hsegs_in_band(dc, at); });
  state.counters["page_segments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SegmentsInBand)->Arg(10000)->Arg(40000)->Arg(160000);

// A tree of `n` nodes: a root and rows of 100 boxes, each under a box of the
// row above, all in the visible band.
struct TreePage {
  explicit TreePage(int n) {
    d.dgrs[0].kind = kDiagNodeTree;
    d.dgrs[0].meth = kMethOrgChart;
    const int per_row = 100;
    for (int i = 0; i < n; ++i) {
      sNbox b{};
      const int row = i == 0 ? 0 : 1 + (i - 1) / per_row;
      const int col = i == 0 ? 0 : (i - 1) % per_row;
      b.rrgref = i;
      b.parent = row <= 1 ? (i == 0 ? -1 : 0) : i - per_row;
      b.rect[0] = col * 90;
      b.rect[1] = row * 60;
      b.rect[2] = col * 90 + 80;
      b.rect[3] = row * 60 + 40;
      boxes.push_back(b);
      if (i == 0 || (i - 1) % per_row == 0) {
        sNrow r{};
        r.firstbox = i;
        rows.push_back(r);
      }
    }
    tree.boxes = boxes.data();
    tree.nboxes = tree.boxslots = n;
    tree.rows = rows.data();
    tree.nrows = tree.rowslots = tree.numlevels = static_cast<int>(rows.size());
    tree.drawbox = 1;
    tree.orthogonal = 1;
    d.page.ntree = &tree;
    d.ww.visleft = 0;
    d.ww.visright = 100 * 90;
    d.ww.vistop = 0;
    d.ww.visbottom = 1000000;
  }
  HandDiagram d;
  sNtree tree{};
  std::vector<sNbox> boxes;
  std::vector<sNrow> rows;
};

void BM_PaintNodeTree(benchmark::State& state) {
  TreePage page(static_cast<int>(state.range(0)));
  OnMeasuringTarget(state, page.d, 9000, 30000, [](HDC, DrawAt* at) { paint_node_tree(0, at); });
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaintNodeTree)->Arg(1000)->Arg(10000)->Complexity();

void BM_NodeTreeHit(benchmark::State& state) {
  TreePage page(static_cast<int>(state.range(0)));
  g_cww = &page.d.ww;
  for (auto _ : state) benchmark::DoNotOptimize(pm::drawing::get_ntree_hit(-5, -5, nullptr));
  g_cww = nullptr;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NodeTreeHit)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace
