// Storing the current diagram's page setup with scaling on: every segment,
// box and label of the page is mapped onto the new area and the segments
// sorted again. The page alternates between two area sizes.
#include <benchmark/benchmark.h>

#include "modelstudio/proppages/core/page_setup_store.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"

namespace {

// Takes its memory from farzcalloc, so a table can go straight into the page, whose old one is
// released with farzfree first.
template <typename T>
T* Table(int count) {
  return static_cast<T*>(farzcalloc(static_cast<DWORD>(count), sizeof(T)));
}

void BM_StoreScaledPageSetup(benchmark::State& state) {
  const int segments = static_cast<int>(state.range(0));
  // 1000 segments give 500 horizontal, 500 vertical, 200 boxes and 100 labels.
  const int boxes = segments / 5, labels = segments / 10;
  pm::procdata::ResetProcData();
  pm::procdata::InstallHeapHooks();
  g_aawdt = 2000;
  g_aahgt = 1500;
  new_base_model(1, kMethIdef0, 0);
  new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
  sModel* m = gp_cm;
  sPage* p = m->dgrs[0].page;
  p->aawdt = 2000;
  p->aahgt = 1500;
  // The present slot count is an argument of the call, so hsegslots and vsegslots are only raised
  // afterwards.
  p->hsegs = static_cast<sHseg*>(farzrecalloc(p->hsegs, p->hsegslots, segments / 2, sizeof(sHseg)));
  p->vsegs = static_cast<sVseg*>(farzrecalloc(p->vsegs, p->vsegslots, segments / 2, sizeof(sVseg)));
  p->hsegslots = p->nhsegs = segments / 2;
  p->vsegslots = p->nvsegs = segments / 2;
  for (int i = 0; i < segments / 2; ++i) {
    p->hsegs[i] = sHseg{};
    p->hsegs[i].live = 1;
    // The moduli keep every segment inside the 2000 by 1500 area: y stays below 1420 and x2 below
    // 1020. y repeats after 40 segments and x1 after 60, so from the 121st on the sort also meets
    // equal segments.
    p->hsegs[i].y = 20 + (i * 35) % 1400;
    p->hsegs[i].x1 = 20 + (i * 15) % 900;
    p->hsegs[i].x2 = p->hsegs[i].x1 + 100;
    p->vsegs[i] = sVseg{};
    p->vsegs[i].live = 1;
    p->vsegs[i].x = 20 + (i * 25) % 1900;
    p->vsegs[i].y1 = 20 + (i * 10) % 700;
    p->vsegs[i].y2 = p->vsegs[i].y1 + 100;
  }
  farzfree(p->dabs);
  p->dabs = Table<sDab>(boxes);
  p->dabslots = p->ndabs = boxes;
  for (int i = 0; i < boxes; ++i) {
    sDab& b = p->dabs[i];
    b.inuse = 1;
    // The right edge stays below 1930 and the bottom below 1390, again inside the starting area.
    b.rect[0] = 20 + (i * 40) % 1800;
    b.rect[1] = 20 + (i * 30) % 1300;
    b.rect[2] = b.rect[0] + 110;
    b.rect[3] = b.rect[1] + 70;
  }
  farzfree(p->nets);
  p->nets = Table<sNet>(labels);
  p->netslots = p->nnets = labels;
  for (int i = 0; i < labels; ++i) {
    sNet& n = p->nets[i];
    n.inuse = 1;
    n.lab_rect[0] = 30 + (i * 20) % 1800;
    n.lab_rect[1] = 30 + (i * 20) % 1300;
    n.lab_rect[2] = n.lab_rect[0] + 60;
    n.lab_rect[3] = n.lab_rect[1] + 15;
  }
  _sCww ww{};
  ww.page = p;
  ww.model = m;
  ww.dgrs = m->dgrs;
  ww.dgrid = 0;
  ww.fsclden = 5;
  bool wide = false;
  for (auto _ : state) {
    // Read afresh in each pass and before the store, because the pass before has changed the
    // page's area.
    const pm::proppages::OldPageArea old = pm::proppages::CurrentPageArea(*p);
    pm::proppages::PageSetupValues v = pm::proppages::PageSetupOfPage(*p);
    // The first pass goes from 2000 to 3000, the next back to 2000. With a constant width, only
    // the first pass would have a change of width to map.
    wide = !wide;
    v.len[pm::proppages::kAreaWidth] = wide ? 3000 : 2000;
    v.len[pm::proppages::kSheetWidth] = 3100;
    benchmark::DoNotOptimize(pm::proppages::StoreCurrentPageSetup(&ww, v, true, old));
  }
  // The fit over the three sizes is made against the segment count; boxes and labels grow in
  // proportion to it.
  state.SetComplexityN(segments);
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  // Comes after the loop that frees the models, which still needs gp_modelhead.
  pm::procdata::ResetProcData();
}

}  // namespace

BENCHMARK(BM_StoreScaledPageSetup)->Arg(1000)->Arg(5000)->Arg(20000)->Complexity();
