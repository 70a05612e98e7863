#pragma once
// The process model the repository benchmarks store: a tree of pages of
// boxes, each page's boxes joined by arrows of a few segments, built in the
// model library's tables directly so that a large model is made quickly.
#include <string>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/ucid.h"

namespace pm::bench {

// Children of each box in the tree.
constexpr int kFanout = 6;

constexpr int kBend = 0, kInput = 3, kOutput = 5, kOpen = 5000;
constexpr BYTE kSourceAtBorder = 0x20;

struct End {
  int conn;
  int actid;
};

template <typename Segment>
inline void Ends(Segment& s, int link, End src, End snk) {
  s.lnk = link;
  s.src_conn = src.conn;
  s.snk_conn = snk.conn;
  s.src_actid = src.actid;
  s.snk_actid = snk.actid;
  s.labd = src.conn == kOpen ? kSourceAtBorder : 0;
  s.live = 1;
}

inline void H(sDiagr* d, int link, int y, int x1, int x2, End src, End snk) {
  sHseg s{};
  s.y = y;
  s.x1 = x1;
  s.x2 = x2;
  Ends(s, link, src, snk);
  add_hseg(d, &s);
}

inline void V(sDiagr* d, int link, int x, int y1, int y2, End src, End snk) {
  sVseg s{};
  s.x = x;
  s.y1 = y1;
  s.y2 = y2;
  Ends(s, link, src, snk);
  add_vseg(d, &s);
}

// An arrow of its own with a new link on diagram d.
inline int Arrow(sModel* m, int d, int* arrows) {
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText(("Arrow " + std::to_string(++*arrows)).c_str());
  const int link = new_link(&m->dgrs[d], -1);
  m->dgrs[d].page->nets[m->dgrs[d].page->links[link].net].icom = icom;
  return link;
}

// Box b of a diagram: a staircase, 150 right and 80 down per box.
inline void Place(sModel* m, int d, int b, int actid) {
  sPage* p = m->dgrs[d].page;
  if (p->ndabs >= p->dabslots) {
    p->dabs =
        static_cast<sDab*>(farzrecalloc(p->dabs, static_cast<DWORD>(p->dabslots),
                                        static_cast<DWORD>(p->dabslots + kFanout), sizeof(sDab)));
    p->dabslots += kFanout;
  }
  sDab& box = p->dabs[p->ndabs];
  box = sDab{};
  box.inuse = 1;
  box.actid = actid;
  box.txtclr = box.bkclr = box.titleclr = 255;
  box.boxnum = p->ndabs;
  box.rect[0] = 100 + 150 * b;
  box.rect[1] = 100 + 80 * b;
  box.rect[2] = box.rect[0] + 100;
  box.rect[3] = box.rect[1] + 60;
  ++p->ndabs;
}

// The arrows of a diagram of k boxes: one from the border into the first
// box and one from each box into the next, five segments each.
inline void Arrows(sModel* m, int d, const std::vector<int>& acts, int* arrows) {
  sDiagr* dg = &m->dgrs[d];
  const End joint{kBend, -1};
  int link = Arrow(m, d, arrows);
  dg = &m->dgrs[d];
  H(dg, link, 50, 20, 40, End{kOpen, -1}, joint);
  V(dg, link, 40, 50, 90, joint, joint);
  H(dg, link, 90, 40, 60, joint, joint);
  V(dg, link, 60, 90, 130, joint, joint);
  H(dg, link, 130, 60, 100, joint, End{kInput, acts[0]});
  for (std::size_t b = 0; b + 1 < acts.size(); ++b) {
    link = Arrow(m, d, arrows);
    dg = &m->dgrs[d];
    const int right = 200 + 150 * static_cast<int>(b), ya = 130 + 80 * static_cast<int>(b);
    const int x1 = right + 15, x2 = right + 35, ym = ya + 40, yb = ya + 80, left = right + 50;
    H(dg, link, ya, right, x1, End{kOutput, acts[b]}, joint);
    V(dg, link, x1, ya, ym, joint, joint);
    H(dg, link, ym, x1, x2, joint, joint);
    V(dg, link, x2, ym, yb, joint, joint);
    H(dg, link, yb, x2, left, joint, End{kInput, acts[b + 1]});
  }
}

// Activity 0 on the context diagram, activity p decomposed into
// p * 6 + 1 .. p * 6 + 6; every record with a repository id of its own.
inline sModel* MakeModel(int n, const std::string& name, BYTE idByte) {
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  g_parentid = -1;
  g_parentdiagid = -1;
  if (m == nullptr || new_base_diag(m, kDiagContext, 0, kMethIdef0) < 0) return nullptr;
  farzfree(m->name);
  m->name = pm::procdata::DupText(name.c_str());
  std::vector<int> diagramOf(static_cast<std::size_t>(n), 0);
  const int top = new_activ(m);
  m->acts[top].name = pm::procdata::DupText("Activity 0");
  m->acts[top].num = 0;
  m->dgrs[0].actid = top;
  Place(m, 0, 0, top);
  int arrows = 0;
  Arrows(m, 0, {top}, &arrows);
  for (int p = 0; p * kFanout + 1 < n; ++p) {
    g_parentid = p;
    g_parentdiagid = diagramOf[static_cast<std::size_t>(p)];
    const int d = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
    if (d < 0) return m;
    std::vector<int> kids;
    for (int c = p * kFanout + 1; c <= p * kFanout + kFanout && c < n; ++c) {
      const int a = new_activ(m);
      m->acts[a].name = pm::procdata::DupText(("Activity " + std::to_string(c)).c_str());
      m->acts[a].num = static_cast<int>(kids.size()) + 1;
      diagramOf[static_cast<std::size_t>(c)] = d;
      Place(m, d, static_cast<int>(kids.size()), a);
      kids.push_back(a);
    }
    Arrows(m, d, kids, &arrows);
  }
  DWORD next = 1;
  const BYTE guid[16] = {idByte, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  auto give = [&](PtUCObjectId*& id) {
    if (id == nullptr) id = new PtUCObjectId(guid, next++);
  };
  give(m->qnid2);
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) give(m->act_ids[i]);
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse) give(m->icom_ids[i]);
  return m;
}

inline int Segments(const sModel* m) {
  int n = 0;
  for (int i = 0; i < m->dgrslots; ++i)
    if (m->dgrs[i].page != nullptr) n += m->dgrs[i].page->nhsegs + m->dgrs[i].page->nvsegs;
  return n;
}

}  // namespace pm::bench
