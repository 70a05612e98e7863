// Printing a large diagram (5,000 boxes and 20,000 segments) on 12 pages:
// each page should cost what lies on it, not the whole diagram, so the time
// per page stays flat as the diagram grows.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "platform/gdi/gdi_device.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace {

using namespace pm::platform::gdi;

// A printer of 800 x 1100 dots at 100 dots per inch that draws nothing and
// counts the shapes and lines that reach it.
class CountingPrinter : public Device {
 public:
  // The counter belongs to the caller and must outlive the device context that owns this printer.
  explicit CountingPrinter(long* drawn)
      : drawn_(drawn), text_(std::make_shared<FixedTextEngine>(FixedMetrics{})) {}
  // Capabilities other than the page size and the resolution answer 0.
  int Caps(int index) const override {
    return index == HORZRES                               ? 800
           : index == VERTRES                             ? 1100
           : (index == LOGPIXELSX || index == LOGPIXELSY) ? 100
                                                          : 0;
  }
  TextEngine& Text() override { return *text_; }
  bool IsVector() const override { return true; }
  // Just polylines and shapes are counted; arcs, regions, text and bitmaps are accepted without a
  // trace, so the counter is not a total of all output calls.
  void Polyline(const POINT*, int, const PenInfo&, const DrawState&) override { ++*drawn_; }
  void Shape(const ShapeDesc&, const PenInfo*, const BrushInfo*, const DrawState&) override {
    ++*drawn_;
  }
  void ArcStroke(const RECT&, double, double, const PenInfo&, const DrawState&) override {}
  void FillRegion(const Region&, const BrushInfo&, const DrawState&) override {}
  void DrawText(const TextRun&, const DrawState&) override {}
  bool Blit(int, int, int, int, const Pixmap*, int, int, int, int, DWORD, const BrushInfo*,
            COLORREF, const DrawState&) override {
    return true;
  }
  // In GDI a positive result means success, so the 1 from these calls lets the print job run
  // through to its end.
  int StartDoc(const std::string&) override { return 1; }
  int EndDoc() override { return 1; }
  int AbortDoc() override { return 1; }
  int StartPage() override { return 1; }
  int EndPage() override { return 1; }

 private:
  long* drawn_;
  std::shared_ptr<TextEngine> text_;
};

// A page of 2,400 x 4,400 units (3 x 4 printed pages at 100 %) with `boxes`
// boxes in a grid and four segments per box.
struct BigDiagram {
  explicit BigDiagram(int boxes) {
    page.zoom = 100;
    page.aawdt = 2395;
    page.aahgt = 4400;
    page.xcells = 481;
    page.ycells = 881;
    const int per_row = 50;
    for (int i = 0; i < boxes; ++i) {
      sDab d{};
      // The row step shrinks as boxes are added, so the grid fills the same height at each size:
      // 5000 boxes make 100 rows 44 units apart, 1250 make 25 rows 176 apart. The max avoids a
      // division by zero for an empty diagram.
      const int x = (i % per_row) * 48, y = (i / per_row) * (4400 * per_row / std::max(1, boxes));
      d.rect[0] = x;
      d.rect[1] = y;
      d.rect[2] = x + 30;
      d.rect[3] = y + 20;
      d.actid = -1;
      d.txtclr = d.bkclr = d.titleclr = 0xFF;
      d.inuse = 1;
      dabs.push_back(d);
    }
    // One arrow with its own net carries 20 segments, so 5000 boxes give 1000 arrows and 20,000
    // segments.
    for (int r = 0; r < boxes * 4 / 20; ++r) {
      sNet n{};
      n.icom = -1;
      n.inuse = 1;
      nets.push_back(n);
      sNlink l{};
      l.net = r;
      l.width = 1;
      l.inuse = 1;
      links.push_back(l);
      for (int k = 0; k < 20; ++k) {
        sHseg s{};
        // The rows wrap at the page height: row 880 is back at y 0, so with 1000 rows the last 120
        // lie on the first 120. With 250 rows the segments reach down to y 1245.
        s.y = (r * 5) % 4400;
        s.x1 = k * 120;
        s.x2 = k * 120 + 100;
        s.lnk = r;
        s.src_conn = s.snk_conn = 1;
        s.src_actid = s.snk_actid = -1;
        s.live = 1;
        hsegs.push_back(s);
      }
    }
    // The page takes raw pointers into the vectors, so this has to wait until the vectors have
    // stopped growing.
    page.dabs = dabs.data();
    page.dabslots = page.ndabs = static_cast<int>(dabs.size());
    page.nets = nets.data();
    page.netslots = page.nnets = static_cast<int>(nets.size());
    page.links = links.data();
    page.linkslots = page.nlinks = static_cast<int>(links.size());
    page.hsegs = hsegs.data();
    page.hsegslots = page.nhsegs = static_cast<int>(hsegs.size());
    // One entry per cell of 5 units: 4400 / 5 + 1 gives the 881 rows.
    hrow.assign(static_cast<size_t>(page.ycells), -1);
    vcol.assign(static_cast<size_t>(page.xcells), -1);
    page.hrow = hrow.data();
    page.vcol = vcol.data();
    dgr.inuse = kDiagInUse;
    dgr.model = &model;
    dgr.page = &page;
    dgr.ww = &ww;
    model.dgrs = &dgr;
    model.dgrslots = model.ndgrs = 1;
    ww.page = &page;
    ww.model = &model;
    ww.dgrs = &dgr;
    ww.sclnum = ww.sclden = 1;
    // The sort is given just the diagram, so the page, its segments and the row table must be
    // attached to it first.
    sort_hsegs(&dgr);
  }
  // These records point at each other and into the vectors, so a BigDiagram must not be copied or
  // moved.
  sModel model{};
  sPage page{};
  sDiagr dgr{};
  _sCww ww{};
  std::vector<sDab> dabs;
  std::vector<sNet> nets;
  std::vector<sNlink> links;
  std::vector<sHseg> hsegs;
  std::vector<int> hrow, vcol;
};

// Times whole print jobs; building the diagram and the device context stays outside the measured
// loop.
void BM_PrintTwelvePages(benchmark::State& state) {
  pm::drawing::InstallDrawingHooks();
  BigDiagram d(static_cast<int>(state.range(0)));
  long drawn = 0;
  HDC dc = CreateDeviceDC(std::make_unique<CountingPrinter>(&drawn));
  std::vector<int> list{1, 1, 0, 100};
  g_prjobmode = 0;
  for (auto _ : state) {
    gp_cm = &d.model;
    print_diagrams(nullptr, dc, 0, 0, list.data());
  }
  // The context goes before drawn and d leave scope, since its printer writes to drawn.
  DeleteDC(dc);
  gp_cm = nullptr;
  state.counters["boxes"] = static_cast<double>(d.dabs.size());
  state.counters["segments"] = static_cast<double>(d.hsegs.size());
  // The counter runs on over all iterations, so it is divided by their number to give the shapes
  // and lines of one print.
  state.counters["drawn_per_print"] =
      static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
// The two sizes differ by a factor of four, in boxes and in segments (5,000 and 20,000), over the
// same page area.
BENCHMARK(BM_PrintTwelvePages)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
