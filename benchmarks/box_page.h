#pragma once
// A one-diagram DFD model on a square page, current in g_cww, with boxes of
// 20 x 20 in a grid from (100, 100), 40 apart: the page the router and
// editing benchmarks measure on.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/core/testing/program_folder.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"

namespace pm::bench {

// Each benchmark program keeps its settings in a temporary folder of its own.
inline void UseOwnSettingsFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_page");
}

struct BoxPage {
  sModel* model = nullptr;
  _sCww ww{};
  sDiagr* Dgr() { return &model->dgrs[0]; }
  sPage* P() { return model->dgrs[0].page; }
  ~BoxPage() {
    g_cww = nullptr;
    g_relink = -1;
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
};

// The model with one diagram of the kind, side x side units, its workspace
// current; with `borders` the border extents lie 30 units inside the page.
template <class Page = BoxPage>
std::unique_ptr<Page> MakeBoxPage(int side, int diagramKind, bool borders) {
  UseOwnSettingsFolder();
  pm::procdata::InstallHeapHooks();
  auto page = std::make_unique<Page>();
  g_aawdt = g_skwdt = side;
  g_aahgt = g_skhgt = side;
  new_base_model(1, kMethDfd, 0);
  page->model = gp_cm;
  g_parentid = g_parentdiagid = -1;
  new_base_diag(gp_cm, diagramKind, 0, kMethDfd);
  page->ww.page = page->P();
  page->ww.model = gp_cm;
  page->ww.dgrs = gp_cm->dgrs;
  page->ww.dgrid = 0;
  g_cww = &page->ww;
  if (borders) g_xborder = g_yborder = side - 30;
  return page;
}

// n boxes, each showing a new activity, perRow to a row.
inline void AddGridBoxes(BoxPage& page, int n, int perRow) {
  sPage* p = page.P();
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, n, sizeof(sDab)));
  p->dabslots = n;
  for (int i = 0; i < n; ++i) {
    sDab& b = p->dabs[i];
    b = sDab{};
    b.inuse = 1;
    b.actid = new_activ(page.model);
    const int x = 100 + 40 * (i % perRow), y = 100 + 40 * (i / perRow);
    b.rect[0] = x, b.rect[1] = y, b.rect[2] = x + 20, b.rect[3] = y + 20;
  }
  p->ndabs = n;
}

}  // namespace pm::bench
