#pragma once
// Models for the arrow data tests: entities, attributes and associations of
// the data usage fixture, arrows by name, nets under one root per diagram,
// and segments whose ends lie at a box, at the border, at a branch or join
// point, or inside the link.
#include <ostream>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/arrow_network.h"
#include "procdata/core/diagram.h"
#include "procdata/core/objects.h"
#include "procdata/tests/data_usage_fixture.h"
#include "uiresources/uiresources.h"

namespace pm::test {

enum class EndAt { kBox, kBorder, kPoint, kInner };

struct AssocRow {
  int icom, ent, att, flags;
  bool operator==(const AssocRow&) const = default;
};

class ArrowDataTest : public DataUsageTest {
 protected:
  ArrowDataTest() { _rcInst = GetRC_Handle(); }
  ~ArrowDataTest() override { pm::arrows::ResetArrowNetworkState(); }

  // A fresh current model: activity `top` on the context diagram, two more
  // activities, and d1 the IDEF0 decomposition of top.
  void BuildTree() {
    m = NewModel();
    top = new_activ(m);
    m->dgrs[0].actid = top;
    kids = {new_activ(m), new_activ(m)};
    d1 = NewDecomposition(m, top, 0);
  }
  int top = -1, d1 = -1;
  std::vector<int> kids;

  int Arrow(const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = name ? pm::procdata::DupText(name) : nullptr;
    return i;
  }
  // The root net of a diagram's arrow structure, and a net under it.
  int Root(int d, int icom) {
    const int n = new_net(&m->dgrs[d]);
    m->dgrs[d].page->nets[n].icom = icom;
    m->dgrs[d].page->nets[n].pnet = n;
    return n;
  }
  int Net(int d, int icom, int root) {
    const int n = new_net(&m->dgrs[d]);
    m->dgrs[d].page->nets[n].icom = icom;
    m->dgrs[d].page->nets[n].pnet = root;
    return n;
  }
  int LinkOn(int d, int net) { return new_link(&m->dgrs[d], net); }

  static void SetEnd(int& code, int& activity, BYTE& labd, BYTE borderBit, EndAt at) {
    code = at == EndAt::kPoint ? -1 : (at == EndAt::kInner ? 0 : 5000);
    activity = at == EndAt::kBox ? 0 : -1;
    if (at == EndAt::kBorder) labd |= borderBit;
  }
  // A horizontal segment at y from x1 (first end) to x2 (second end).
  void H(int d, int lnk, int y, int x1, int x2, EndAt from, EndAt to) {
    sHseg& s = RawH(m->dgrs[d].page, y, x1, x2, lnk);
    SetEnd(s.src_conn, s.src_actid, s.labd, 0x20, from);
    SetEnd(s.snk_conn, s.snk_actid, s.labd, 0x40, to);
  }
  void V(int d, int lnk, int x, int y1, int y2, EndAt from, EndAt to) {
    sVseg& s = RawV(m->dgrs[d].page, x, y1, y2, lnk);
    SetEnd(s.src_conn, s.src_actid, s.labd, 0x20, from);
    SetEnd(s.snk_conn, s.snk_actid, s.labd, 0x40, to);
  }

  // The same helpers of the diagram fixture, for the segment tables.
  template <typename T>
  static void GrowSegs(T*& table, int n, int& slots) {
    if (n < slots) return;
    table = static_cast<T*>(farzrecalloc(table, slots, slots + 10, sizeof(T)));
    slots += 10;
  }
  static sHseg& RawH(sPage* p, int y, int x1, int x2, int lnk) {
    GrowSegs(p->hsegs, p->nhsegs, p->hsegslots);
    sHseg& s = p->hsegs[p->nhsegs++];
    s = sHseg{};
    s.y = y;
    s.x1 = x1;
    s.x2 = x2;
    s.lnk = lnk;
    s.live = 1;
    return s;
  }
  static sVseg& RawV(sPage* p, int x, int y1, int y2, int lnk) {
    GrowSegs(p->vsegs, p->nvsegs, p->vsegslots);
    sVseg& s = p->vsegs[p->nvsegs++];
    s = sVseg{};
    s.x = x;
    s.y1 = y1;
    s.y2 = y2;
    s.lnk = lnk;
    s.live = 1;
    return s;
  }

  // The (icom, ent, att, flags) rows of the association table in use, in
  // slot order.
  std::vector<AssocRow> Rows() const {
    std::vector<AssocRow> rows;
    for (int i = 0; m->assocs && i < m->assocslots; ++i)
      if (m->assocs[i].icom != kFreeDataUsageSlot)
        rows.push_back(
            {m->assocs[i].icom, m->assocs[i].ent, m->assocs[i].att, m->assocs[i].aflags});
    return rows;
  }
};

inline std::ostream& operator<<(std::ostream& os, const AssocRow& r) {
  return os << "(" << r.icom << "," << r.ent << "," << r.att << ",0x" << std::hex << r.flags
            << std::dec << ")";
}

}  // namespace pm::test
