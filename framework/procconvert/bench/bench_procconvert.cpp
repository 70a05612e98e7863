// BuildModel, and the round trip of records to a framework model and back,
// on generated models: n activities, ten boxes a diagram, nine links a
// diagram from box to box, three segments a link. The time per activity
// should stay flat as n grows.
#include <benchmark/benchmark.h>

#include <deque>
#include <vector>

#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/procmeta.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/startup.h"

namespace {

// Also the divisor that gives the number of diagrams, so activity counts should be multiples of
// it; a remainder would be activities without a box.
constexpr int kBoxesPerDiagram = 10;
// Length of both index arrays of a page, hrow and vcol, which start filled with -1.
constexpr int kCells = 400;

// Owns all the storage that the raw pointers in the records refer to. The diagrams keep the
// address of m and of their page, so an object must stay where it was built and outlive every use
// of the model. The deques matter for the same reason: adding at the end leaves existing elements
// in place, where a growing vector of pages would leave diagram.page dangling.
struct Generated {
  sModel m{};
  std::vector<sActiv> acts;
  std::vector<sIcom> icoms;
  std::vector<sDiagr> dgrs;
  std::deque<sPage> pages;
  std::deque<std::vector<sDab>> boxes;
  std::deque<std::vector<sNet>> nets;
  std::deque<std::vector<sNlink>> links;
  std::deque<std::vector<sHseg>> hsegs;
  std::deque<std::vector<sVseg>> vsegs;
  std::deque<std::vector<int>> cells;

  explicit Generated(int activities) {
    acts.resize(static_cast<std::size_t>(activities));
    for (sActiv& a : acts) {
      a.inuse = 1;
      a.orig = -1;
      a.xref = -1;
      a.clr[0] = a.clr[1] = a.clr[2] = 255;
    }
    // With 1000 activities this gives 100 diagrams, and as many icoms, one for the single net of
    // each diagram.
    const int diagrams = activities / kBoxesPerDiagram;
    icoms.resize(static_cast<std::size_t>(diagrams));
    for (sIcom& i : icoms) i.inuse = 1, i.clr[0] = i.clr[1] = 255;
    // Sized in full before Page fills the entries by index, so the array never moves afterwards.
    dgrs.resize(static_cast<std::size_t>(diagrams));
    for (int d = 0; d < diagrams; ++d) Page(d);
    m.acts = acts.data();
    m.actslots = m.nacts = activities;
    m.icoms = icoms.data();
    m.icomslots = m.nicoms = diagrams;
    m.dgrs = dgrs.data();
    m.dgrslots = m.ndgrs = diagrams;
    m.cda_fnt = m.cdi_fnt = m.dda_fnt = m.ddi_fnt = m.bdu_fnt = m.bds_fnt = m.nt_fnt = m.tb_fnt =
        m.rpt_fnt = m.dgrt_fnt = m.dgrn_fnt = m.bds90_fnt = m.sw_fnt = -1;
    m.txtclr = m.actclr[0] = m.actclr[1] = m.actclr[2] = m.icomclr[0] = m.icomclr[1] = m.clrx[0] =
        m.clrx[1] = m.clrx[2] = 255;
  }

  // Builds diagram d with its page, boxes, net, links and segments, and connects them through
  // pointers into the deques.
  void Page(int d) {
    pages.emplace_back();
    sPage& p = pages.back();
    p.lab_fnt = p.box_fnt = p.note_fnt = p.bds_fnt = p.bdu_fnt = p.dgrt_fnt = p.dgrn_fnt = -1;
    p.lane_udf = -1;
    p.xcells = p.ycells = kCells;
    cells.emplace_back(kCells, -1);
    p.hrow = cells.back().data();
    cells.emplace_back(kCells, -1);
    p.vcol = cells.back().data();
    boxes.emplace_back(kBoxesPerDiagram);
    for (int b = 0; b < kBoxesPerDiagram; ++b) {
      sDab& box = boxes.back()[static_cast<std::size_t>(b)];
      box.inuse = 1;
      // Box b of diagram d shows activity d * 10 + b, so box 4 of diagram 3 shows activity 34 and
      // no activity is shown twice.
      box.actid = d * kBoxesPerDiagram + b;
      box.fnt = -1;
      box.txtclr = box.bkclr = box.titleclr = 255;
    }
    p.dabs = boxes.back().data();
    p.dabslots = p.ndabs = kBoxesPerDiagram;
    nets.emplace_back(1);
    nets.back()[0].inuse = 1;
    nets.back()[0].icom = d;
    nets.back()[0].fnt = -1;
    nets.back()[0].clr[0] = nets.back()[0].clr[1] = nets.back()[0].clr[2] = 255;
    p.nets = nets.back().data();
    p.netslots = p.nnets = 1;
    // Ten boxes in a row have nine gaps, and each gap gets one link.
    const int n = kBoxesPerDiagram - 1;
    links.emplace_back(static_cast<std::size_t>(n));
    hsegs.emplace_back();
    vsegs.emplace_back();
    for (int k = 0; k < n; ++k) {
      links.back()[static_cast<std::size_t>(k)].inuse = 1;
      // For k = 2, x is 210: the link runs along y = 100 from 210 to 260, down x = 260 from 100 to
      // 200, and along y = 200 from 260 to 310.
      const int x = 10 + 100 * k, from = d * kBoxesPerDiagram + k;
      // The values are given by position, so a change in the field order of sHseg or sVseg has to
      // be followed here. The first segment names the source activity, the last the sink activity,
      // and the middle one has -1 for both.
      sHseg first{100, x, x + 50, 0, k, 0, 0, from, -1, {}, 0, 1};
      sVseg middle{x + 50, 100, 200, 0, k, 0, 0, -1, -1, {}, 0, 1};
      sHseg last{200, x + 50, x + 100, 0, k, 0, 1, -1, from + 1, {}, 0, 1};
      hsegs.back().push_back(first);
      hsegs.back().push_back(last);
      vsegs.back().push_back(middle);
    }
    p.links = links.back().data();
    p.linkslots = p.nlinks = n;
    // The addresses are taken after the loop because push_back may move the segments while they
    // are being added.
    p.hsegs = hsegs.back().data();
    p.hsegslots = p.nhsegs = static_cast<int>(hsegs.back().size());
    p.vsegs = vsegs.back().data();
    p.vsegslots = p.nvsegs = static_cast<int>(vsegs.back().size());
    sDiagr& diagram = dgrs[static_cast<std::size_t>(d)];
    diagram.inuse = kDiagInUse;
    // Diagram 0 is the top, without activity or parent; all others have it as their parent. The
    // hierarchy stays two levels deep however large n is.
    diagram.kind = d == 0 ? 0 : 1;
    diagram.actid = d == 0 ? -1 : d - 1;
    diagram.parent = d == 0 ? -1 : 0;
    diagram.model = &m;
    diagram.page = &p;
    // Sorting works through the diagram, so it comes last, when the page and its segments are
    // linked.
    sort_hsegs(&diagram);
    sort_vsegs(&diagram);
  }
};

// The input is generated once outside the timed loop; building and destroying the extractor is
// part of the time. The library state is reset before and after, so that this benchmark neither
// inherits registrations nor leaves them to the next.
void BM_BuildModel(benchmark::State& state) {
  pm::pmeta::ResetForTests();
  pm::pconv::ResetForTests();
  KWprocconvert::Initialize();
  Generated model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xvDataExtractor extractor(&model.m, 1);
    if (extractor.BuildModel() != xvDataExtractor::Success) state.SkipWithError("build failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
  pm::pmeta::ResetForTests();
  pm::pconv::ResetForTests();
}

// The library state the restore needs, for one benchmark.
class Library {
 public:
  Library() {
    pm::pmeta::ResetForTests();
    pm::pconv::ResetForTests();
    KWprocconvert::Initialize();
    pm::procdata::InstallHeapHooks();
    NGInit1();
  }
  ~Library() {
    // Takes the geometry down before the framework state is reset, the reverse of the constructor.
    NGUnInit1();
    pm::pmeta::ResetForTests();
    pm::pconv::ResetForTests();
  }
  // A copy would run the shutdown a second time.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
};

// Restores the framework model into new records and frees them; false when
// the restore failed.
bool RestoreAndFree(MBModel* model) {
  xvModelRestore restore(model);
  if (restore.RestoreFromCore() != KWTTrue) return false;
  sModel* record = restore.AdoptModel();
  // The global gp_cm may point at the restored record; it is cleared before the record is freed,
  // so that the next pass does not meet a dangling pointer.
  if (gp_cm == record) gp_cm = nullptr;
  free_model(record);
  return true;
}

// Records -> framework model -> records.
void BM_RoundTrip(benchmark::State& state) {
  // Declared before the generated model and therefore destroyed after it.
  Library library;
  Generated model(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    xvDataExtractor extractor(&model.m, 1);
    if (extractor.BuildModel() != xvDataExtractor::Success) {
      state.SkipWithError("build failed");
      break;
    }
    MBModel* built = extractor.AdoptModel();
    const bool restored = RestoreAndFree(built);
    // Expunged before the outcome is checked, so a failed restore frees the framework model as
    // well.
    built->Expunge(KWTFalse);
    if (!restored) {
      state.SkipWithError("restore failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

// The restore alone, from a framework model built once.
void BM_Restore(benchmark::State& state) {
  Library library;
  // The generated records are needed for the single build; the loop then restores the same
  // framework model again and again, which relies on a restore leaving it usable.
  Generated model(static_cast<int>(state.range(0)));
  xvDataExtractor extractor(&model.m, 1);
  if (extractor.BuildModel() != xvDataExtractor::Success) {
    state.SkipWithError("build failed");
    return;
  }
  MBModel* built = extractor.AdoptModel();
  for (auto _ : state)
    if (!RestoreAndFree(built)) {
      state.SkipWithError("restore failed");
      break;
    }
  // Reached after a normal end and after the break, so the model is freed either way.
  built->Expunge(KWTFalse);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

#ifdef NDEBUG
// Optimised builds use sizes a factor of ten apart and fit a curve to the times. Here the library
// picks the best fitting one; the two below are fitted to linear growth, so a large error in the
// fit shows that they are not linear.
BENCHMARK(BM_BuildModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_RoundTrip)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_Restore)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
#else
// Builds with assertions use small sizes, to show that the code runs, and fit no curve.
BENCHMARK(BM_BuildModel)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
