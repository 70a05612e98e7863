#pragma once
// A large IDEF0 model for the benchmarks: activity 0 on the context diagram
// and activity i decomposed into i * 6 + 1 .. i * 6 + 6 (a tree in heap
// order). The tables are filled directly, as a loaded model has them; the
// caller names the activities and gives their box types.
#include <functional>
#include <string>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"

namespace pm::bench {

inline constexpr int kFanout = 6;

class BigModel {
 public:
  // name(i) is activity i's name, boxType(i) its box type.
  BigModel(int n, const std::function<std::string(int)>& name,
           const std::function<BYTE(int)>& boxType) {
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_model(1, kMethIdef0, 0);
    m_ = gp_cm;
    new_base_diag(m_, kDiagContext, 0, kMethIdef0);
    m_->acts = static_cast<sActiv*>(farzrecalloc(m_->acts, m_->actslots, n, sizeof(sActiv)));
    m_->act_ids =
        static_cast<PtUCObjectId**>(farzrecalloc(m_->act_ids, m_->actslots, n, sizeof(void*)));
    m_->actslots = m_->nacts = n;
    for (int i = 0; i < n; ++i) {
      sActiv& a = m_->acts[i];
      a.inuse = 1;
      a.orig = a.num = a.xref = -1;
      a.boxtype = boxType(i);
      a.name = pm::procdata::DupText(name(i).c_str());
    }
    const int parents = (n - 1 + kFanout - 1) / kFanout;
    const int first = m_->dgrslots;
    m_->dgrs =
        static_cast<sDiagr*>(farzrecalloc(m_->dgrs, m_->dgrslots, first + parents, sizeof(sDiagr)));
    m_->dgrslots = first + parents;
    m_->dgrs[0].actid = 0;
    SetBoxes(m_->dgrs[0].page, {0});
    for (int p = 0; p < parents; ++p) {
      sDiagr& d = m_->dgrs[first + p];
      d.kind = kDiagDecomposition;
      d.inuse = kDiagInUse;
      d.actid = p;
      d.parent = 0;
      d.model = m_;
      d.page = static_cast<sPage*>(farzmalloc(sizeof(sPage)));
      std::vector<int> kids;
      for (int c = p * kFanout + 1; c <= p * kFanout + kFanout && c < n; ++c) kids.push_back(c);
      SetBoxes(d.page, kids);
    }
    m_->ndgrs += parents;
  }
  ~BigModel() {
    gp_modelhead = free_model(m_);
    gp_cm = nullptr;
  }
  BigModel(const BigModel&) = delete;
  BigModel& operator=(const BigModel&) = delete;
  sModel* get() const { return m_; }

 private:
  static void SetBoxes(sPage* page, const std::vector<int>& acts) {
    farzfree(page->dabs);
    const int k = static_cast<int>(acts.size());
    page->dabs = static_cast<sDab*>(farzcalloc(k ? k : 1, sizeof(sDab)));
    page->dabslots = k ? k : 1;
    page->ndabs = k;
    for (int b = 0; b < k; ++b) {
      page->dabs[b].actid = acts[b];
      page->dabs[b].inuse = 1;
    }
  }
  sModel* m_;
};

// The big model drawn as the program draws one: each page 2,000 by 1,000
// with its boxes 140 x 70 in a row, box k's right side joined to box
// k + 1's left by a named arrow with its label, and each decomposition the
// child of the page that shows its activity's box.
class DrawnModel : public BigModel {
 public:
  DrawnModel(int n, const std::function<std::string(int)>& name)
      : BigModel(n, name, [](int) -> BYTE { return 1; }) {
    sModel* m = get();
    const int parents = (n - 1 + kFanout - 1) / kFanout;
    for (int d = 0; d < m->dgrslots; ++d) {
      sDiagr& dg = m->dgrs[d];
      if (!DiagSlotInUse(dg) || !dg.page) continue;
      // Activity p is shown on its parent activity's decomposition.
      if (dg.kind == kDiagDecomposition && dg.actid > 0)
        dg.parent = m->dgrslots - parents + (dg.actid - 1) / kFanout;
      Lay(m, dg.page);
    }
  }

 private:
  template <typename T>
  static T* Table(int n) {
    return static_cast<T*>(farzcalloc(static_cast<DWORD>(n > 0 ? n : 1), sizeof(T)));
  }
  static void Lay(sModel* m, sPage* p) {
    p->xcells = 400;
    p->ycells = 200;
    p->skwdt = p->aawdt = 2000;
    p->skhgt = p->aahgt = 1000;
    const int boxes = p->ndabs;
    for (int b = 0; b < boxes; ++b) {
      sDab& box = p->dabs[b];
      box.rect[0] = 50 + b * 250;
      box.rect[1] = 300;
      box.rect[2] = box.rect[0] + 140;
      box.rect[3] = 370;
      box.txtclr = box.bkclr = box.titleclr = 255;
    }
    const int arrows = boxes > 1 ? boxes - 1 : 0;
    farzfree(p->links);
    farzfree(p->nets);
    farzfree(p->hsegs);
    p->links = Table<sNlink>(arrows);
    p->linkslots = arrows > 0 ? arrows : 1;
    p->nets = Table<sNet>(arrows);
    p->netslots = arrows > 0 ? arrows : 1;
    p->hsegs = Table<sHseg>(arrows);
    p->hsegslots = arrows > 0 ? arrows : 1;
    p->nlinks = p->nnets = p->nhsegs = arrows;
    for (int k = 0; k < arrows; ++k) {
      const int icom = new_icom(m);
      m->icoms[icom].name = pm::procdata::DupText(("Flow " + std::to_string(icom)).c_str());
      sNet& net = p->nets[k];
      net.inuse = 1;
      net.icom = icom;
      net.pnet = k;
      net.clr[0] = net.clr[1] = net.clr[2] = 255;
      const sDab& from = p->dabs[k];
      const sDab& to = p->dabs[k + 1];
      net.zag_ax = (from.rect[2] + to.rect[0]) / 2;
      net.zag_ay = 335;
      sNlink& link = p->links[k];
      link.inuse = 1;
      link.net = k;
      link.labref = -1;
      sHseg& s = p->hsegs[k];
      s.y = 335;
      s.x1 = from.rect[2];
      s.x2 = to.rect[0];
      s.lnk = k;
      s.src_conn = 5;
      s.snk_conn = 3;
      s.src_actid = from.actid;
      s.snk_actid = to.actid;
      s.live = 1;
    }
  }
};

// Every record the check reads, each read once and summed: the tables'
// own cost of one pass.
inline long Walk(const sModel& m) {
  long sum = 0;
  for (int i = 0; i < m.actslots; ++i) {
    const sActiv& a = m.acts[i];
    sum += a.inuse + a.kind + a.orig + a.ncosts + a.nudis + a.clr[0];
  }
  for (int i = 0; i < m.icomslots; ++i) sum += m.icoms[i].inuse + m.icoms[i].nudis;
  for (int d = 0; d < m.dgrslots; ++d) {
    const sDiagr& dg = m.dgrs[d];
    sum += dg.inuse + dg.actid + dg.parent;
    const sPage* p = dg.page;
    if (!DiagSlotInUse(dg) || !p) continue;
    for (int b = 0; p->dabs && b < p->dabslots; ++b)
      sum += p->dabs[b].actid + p->dabs[b].rect[2] + p->dabs[b].fnt + p->dabs[b].bkclr;
    for (int l = 0; p->links && l < p->linkslots; ++l) sum += p->links[l].net;
    for (int n = 0; p->nets && n < p->netslots; ++n) sum += p->nets[n].icom + p->nets[n].zag_ax;
    for (int s = 0; p->hsegs && s < p->nhsegs; ++s)
      sum += p->hsegs[s].x1 + p->hsegs[s].x2 + p->hsegs[s].src_conn + p->hsegs[s].snk_actid;
    for (int s = 0; p->vsegs && s < p->nvsegs; ++s)
      sum += p->vsegs[s].y1 + p->vsegs[s].y2 + p->vsegs[s].src_conn + p->vsegs[s].snk_actid;
  }
  return sum;
}

}  // namespace pm::bench
