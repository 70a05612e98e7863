#pragma once
// Pages with boxes, nets and segments built through the library's own
// functions, each diagram with a window workspace, for the arrow engine.
#include <deque>
#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

class ArrowTest : public LifecycleTest {
 protected:
  ArrowTest() {
    m_ = NewModel();
    Open(0);
  }
  ~ArrowTest() override {
    for (int i = 0; m_ && i < m_->dgrslots; ++i) m_->dgrs[i].ww = nullptr;
    g_cww = g_pww = gp_pww = nullptr;
  }

  // Gives diagram i a window workspace (the diagram "opens") and, with
  // current, makes it the current one with its borders.
  _sCww* Open(int i, bool current = true) {
    _sCww& ww = wws_.emplace_back();
    ww.page = m_->dgrs[i].page;
    ww.model = m_;
    ww.dgrs = m_->dgrs;
    ww.dgrid = i;
    m_->dgrs[i].ww = &ww;
    if (current) MakeCurrent(i);
    return &ww;
  }
  void MakeCurrent(int i) {
    g_cww = m_->dgrs[i].ww;
    g_xborder = Page(i)->xcells * 5 - 30;
    g_yborder = Page(i)->ycells * 5 - 30;
  }
  sDiagr* Dgr(int i = 0) { return &m_->dgrs[i]; }
  sPage* Page(int i = 0) { return m_->dgrs[i].page; }

  // A new activity with a decomposition of `parent`; answers the diagram.
  int NewChild(int parent, int* actid, BYTE meth = kMethIdef0) {
    *actid = new_activ(m_);
    m_->acts[*actid].name = pm::procdata::DupText("Activity");
    return NewDecomposition(m_, *actid, parent, 0, meth);
  }

  // A box of activity actid on the page of diagram i; answers its slot.
  int AddBox(int i, int actid, int l, int t, int r, int b) {
    sPage* p = Page(i);
    int slot = -1;
    for (int k = 0; k < p->dabslots && slot < 0; ++k)
      if (!p->dabs[k].inuse) slot = k;
    if (slot < 0) {
      p->dabs =
          static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 4, sizeof(sDab)));
      slot = p->dabslots;
      p->dabslots += 4;
    }
    sDab& d = p->dabs[slot];
    d = sDab{};
    d.inuse = 1;
    d.actid = actid;
    d.rect[0] = l;
    d.rect[1] = t;
    d.rect[2] = r;
    d.rect[3] = b;
    ++p->ndabs;
    return slot;
  }

  // A plain horizontal (vertical) segment of a link added to diagram i.
  int H(int i, int y, int x1, int x2, int link, int src = 0, int snk = 0) {
    sHseg s{};
    s.y = y;
    s.x1 = x1;
    s.x2 = x2;
    s.lnk = link;
    s.src_conn = src;
    s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    return add_hseg(Dgr(i), &s);
  }
  int V(int i, int x, int y1, int y2, int link, int src = 0, int snk = 0) {
    sVseg s{};
    s.x = x;
    s.y1 = y1;
    s.y2 = y2;
    s.lnk = link;
    s.src_conn = src;
    s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    return add_vseg(Dgr(i), &s);
  }

  // A named net on diagram i (its ICOM named `name`).
  int NamedNet(int i, const char* name) {
    const int net = new_net(Dgr(i));
    const int icom = new_icom(m_);
    m_->icoms[icom].name = pm::procdata::DupText(name);
    Page(i)->nets[net].icom = icom;
    return net;
  }

  int LinkGroupOf(int link, int i = 0) { return pm::procdata::LinkGroup(Page(i), link); }

  std::string Check(int i = 0, pm::procdata::SegmentCheck check = {}) {
    return pm::procdata::CheckSegmentTables(Page(i), check);
  }

  sModel* m_ = nullptr;
  std::deque<_sCww> wws_;
};

}  // namespace pm::test
