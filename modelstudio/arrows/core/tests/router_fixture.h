#pragma once
// A page for the router's tests: 209 x 129 cells of 5 units (borders at
// 1015 and 615), boxes made through the library's own records (box i shows
// activity i), segments made with mk_hseg / mk_vseg, and the segment tables
// in a form that compares and prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "modelstudio/arrows/core/route_arrow.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "uiresources/uiresources.h"

namespace pm::test {

// One segment as the tests compare it: line, ends, orders, end activities
// and the two border bits.
struct SegRow {
  char dir = 'H';
  int fixed = 0, e1 = 0, e2 = 0;
  int o1 = 0, o2 = 0;
  int a1 = -1, a2 = -1;
  int borders = 0;  // labd & 0x60
  bool operator==(const SegRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SegRow& s) {
  return os << s.dir << s.fixed << ":" << s.e1 << "->" << s.e2 << " o" << s.o1 << "/" << s.o2
            << " a" << s.a1 << "/" << s.a2 << " b" << s.borders;
}

// A path as the tests write it: segments with their orders; activities and
// border bits are checked where a test names them.
inline SegRow H(int y, int x1, int x2, int o1 = 0, int o2 = 0, int a1 = -1, int a2 = -1,
                int borders = 0) {
  return {'H', y, x1, x2, o1, o2, a1, a2, borders};
}
inline SegRow V(int x, int y1, int y2, int o1 = 0, int o2 = 0, int a1 = -1, int a2 = -1,
                int borders = 0) {
  return {'V', x, y1, y2, o1, o2, a1, a2, borders};
}

// Segment lists compared as sets: the tables' order is the engine's.
inline std::vector<SegRow> Sorted(std::vector<SegRow> v) {
  std::sort(v.begin(), v.end(), [](const SegRow& a, const SegRow& b) {
    return std::tie(a.dir, a.fixed, a.e1, a.e2) < std::tie(b.dir, b.fixed, b.e1, b.e2);
  });
  return v;
}

class RouterPageTest : public ::testing::Test {
 protected:
  RouterPageTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    // (1040 + 9) / 5 = 209 columns, (640 + 9) / 5 = 129 rows.
    g_aawdt = 1040;
    g_aahgt = 640;
  }
  ~RouterPageTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = nullptr;
    pm::procdata::ResetProcData();
  }

  // A model whose context diagram (index 0) is the current window's page.
  void NewPage(BYTE meth) {
    new_base_model(1, meth, 0);
    m_ = gp_cm;
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_diag(m_, kDiagContext, 0, meth);
    ww_ = _sCww{};
    ww_.page = m_->dgrs[0].page;
    ww_.model = m_;
    ww_.dgrs = m_->dgrs;
    ww_.dgrid = 0;
    m_->dgrs[0].ww = nullptr;
    g_cww = &ww_;
  }
  sPage* page() const { return m_->dgrs[0].page; }

  // Box i (the next slot) showing activity i.
  int Box(int left, int top, int right, int bottom) {
    sPage* p = page();
    const int slot = next_box_++;
    if (slot >= p->dabslots) {
      p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, slot + 1, sizeof(sDab)));
      p->dabslots = slot + 1;
    }
    int act = -1;
    while (act < slot) act = new_activ(m_);
    m_->acts[act].kind = 0;
    sDab& b = p->dabs[slot];
    b = sDab{};
    b.inuse = 1;
    b.actid = slot;
    b.boxnum = slot;
    b.rect[0] = left;
    b.rect[1] = top;
    b.rect[2] = right;
    b.rect[3] = bottom;
    ++p->ndabs;
    return slot;
  }
  void MoveBox(int box, int left, int top, int right, int bottom) {
    int* r = page()->dabs[box].rect;
    r[0] = left, r[1] = top, r[2] = right, r[3] = bottom;
  }

  // A segment of a link of its own that ends at nothing (orders 0, so no
  // border or box handling), for blocking lanes.
  int Blocker(bool horizontal, int fixed, int a, int b) {
    return horizontal ? mk_hseg(fixed, a, b, 0, 0, -1, -1) : mk_vseg(fixed, a, b, 0, 0, -1, -1);
  }

  // The segments of one link (all when link is -1), horizontal ones first,
  // each table in its stored order.
  std::vector<SegRow> Segs(int link = -1) const {
    std::vector<SegRow> out;
    const sPage* p = page();
    for (int i = 0; i < p->nhsegs; ++i) {
      const sHseg& s = p->hsegs[i];
      if (link == -1 || s.lnk == link)
        out.push_back({'H', s.y, s.x1, s.x2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid,
                       s.labd & 0x60});
    }
    for (int i = 0; i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      if (link == -1 || s.lnk == link)
        out.push_back({'V', s.x, s.y1, s.y2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid,
                       s.labd & 0x60});
    }
    return out;
  }
  // The same without activities and border bits, for path comparisons.
  std::vector<SegRow> Path(int link) const {
    std::vector<SegRow> out = Segs(link);
    for (SegRow& s : out) s.a1 = s.a2 = -1, s.borders = 0;
    return out;
  }

  // Routes between two box sides with no side choice and width 1.
  int RouteBoxes(int sbox, int sside, int sx, int sy, int kbox, int kside, int tx, int ty) {
    return route(sbox, 0, sside, kbox, 0, kside, sx, sy, tx, ty);
  }
  int route(int si, int sk, int ss, int ki, int kk, int ks, int sx, int sy, int tx, int ty,
            int sidechoice = 0) {
    return route_arrow(nullptr, si, sk, ss, ki, kk, ks, sx, sy, tx, ty, 1, sidechoice);
  }

  sModel* m_ = nullptr;
  _sCww ww_{};
  int next_box_ = 0;
};

}  // namespace pm::test
