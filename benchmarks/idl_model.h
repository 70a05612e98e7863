/*
 * Builds an IDEF0 model directly in the procdata tables, with a size that follows from n.
 * MakeModel first calls Folder, whose one-time set-up installs the heap hooks, the resource
 * handle, the font texts and the page size. It then makes the context diagram and adds the
 * decompositions one by one, using Box and Segment to place the geometry. The parent globals are
 * set before each diagram is made, and the finished model is also the one in gp_cm.
 */
#pragma once
// The large IDEF0 model of the IDL benchmarks: n / 10 diagrams, each with 10
// boxes and 50 arrow segments between them (1,000 diagrams, 10,000
// activities and 50,000 segments at the largest size), and the scratch
// folder and library set-up they share.
#include <cstdlib>
#include <string>

#include "platform/core/testing/program_folder.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/uiresources.h"

namespace pm::bench {

inline const std::string& Folder() {
  // The lambda initialises a static, so the set-up runs on the first call only and later calls
  // just return the path.
  static const std::string folder = [] {
    const std::string f = pm::test::ProgramFolder("bench_idl_writer");
    setenv("XDG_CONFIG_HOME", f.c_str(), 1);
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    for (char** text : {&g_fa10, &g_fa18, &g_fc8, &g_fa10r})
      *text = pm::procdata::DupText("-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial");
    g_aawdt = 1000;
    g_aahgt = 800;
    return f;
  }();
  return folder;
}

// Adds one slot per call and returns the new box's index. The reference is taken after the
// reallocation, which may move the table.
inline int Box(sPage* p, int act, int l, int t) {
  p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 1, sizeof(sDab)));
  sDab& b = p->dabs[p->dabslots];
  b.inuse = 1;
  b.actid = act;
  b.rect[0] = l;
  b.rect[1] = t;
  b.rect[2] = l + 60;
  b.rect[3] = t + 60;
  ++p->ndabs;
  return p->dabslots++;
}

// Adds a horizontal segment at height y that leaves the right side of box activity src and enters
// the left side of snk.
inline void Segment(sDiagr* d, int y, int x1, int x2, int link, int src, int snk) {
  sHseg s{};
  s.y = y;
  s.x1 = x1;
  s.x2 = x2;
  s.lnk = link;
  s.src_conn = kConnOutRight;
  s.snk_conn = kConnInLeft;
  s.src_actid = src;
  s.snk_actid = snk;
  s.live = 1;
  add_hseg(d, &s);
}

// n activities: the context diagram's top activity and n / 10 diagrams of
// 10 boxes whose neighbours are joined by 50 arrows in all.
inline sModel* MakeModel(int n) {
  Folder();
  g_parentid = g_parentdiagid = -1;
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  new_api_diag(m, kDiagContext, 0, kMethIdef0);
  const int top = new_activ(m);
  m->acts[top].name = pm::procdata::DupText("Top");
  m->dgrs[0].actid = top;
  m->dgrs[0].dgrno = pm::procdata::DupText("0");
  Box(m->dgrs[0].page, top, 300, 300);
  // The division drops a remainder: n = 25 gives 2 diagrams with 20 activities, besides the top
  // one.
  for (int g = 0; g < n / 10; ++g) {
    g_parentid = top;
    g_parentdiagid = 0;
    const int di = new_api_diag(m, kDiagDecomposition, 0, kMethIdef0);
    sDiagr* d = &m->dgrs[di];
    d->actid = top;
    // The number the diagram already has is freed before its pointer is overwritten.
    farzfree(d->dgrno);
    d->dgrno = pm::procdata::DupText(("0.0." + std::to_string(g + 1)).c_str());
    d->page->aawdt = 1000;
    d->page->aahgt = 800;
    int acts[10];
    for (int b = 0; b < 10; ++b) {
      acts[b] = new_activ(m);
      m->acts[acts[b]].name =
          pm::procdata::DupText(("Activity " + std::to_string(g * 10 + b)).c_str());
      Box(d->page, acts[b], 20 + 95 * b, 100);
    }
    const int net = new_net(d);
    const int icom = new_icom(m);
    m->icoms[icom].name = pm::procdata::DupText(("Arrow " + std::to_string(g)).c_str());
    d->page->nets[net].icom = icom;
    // Ten boxes in a row have nine gaps, so k % 9 picks the gap and k / 9 the height. For k = 10,
    // b is 1 and the segment runs at y = 115 from 175, the right side of box 1, to 210, the left
    // side of box 2. The last row is at y = 155, still within the boxes' 100 to 160.
    for (int k = 0; k < 50; ++k) {
      const int b = k % 9;
      const int link = new_link(d, net);
      Segment(d, 105 + 10 * (k / 9), 80 + 95 * b, 115 + 95 * b, link, acts[b], acts[b + 1]);
    }
  }
  return m;
}

}  // namespace pm::bench
