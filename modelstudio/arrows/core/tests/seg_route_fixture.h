#pragma once
// Pages for the router's cases with segment and border ends: arrows made
// as stubs of their own nets, segment lookup by position, the nets of the
// page and a byte copy of the page's records for the cases that give up.
#include <cstring>
#include <vector>

#include "modelstudio/arrows/core/route_segments.h"
#include "modelstudio/arrows/core/tests/router_fixture.h"
#include "modelstudio/diagramwin/core/link_split.h"

namespace pm::test {

class SegRoutePage : public RouterPageTest {
 protected:
  SegRoutePage() {
    pm::diagramwin::ResetPendingSplit();
    ResetEditGlobals();
  }
  ~SegRoutePage() override {
    pm::diagramwin::ResetPendingSplit();
    ResetEditGlobals();
  }
  static void ResetEditGlobals() {
    g_netsource = g_netsink = -1;
    g_sourcestate = g_sinkstate = -1;
    g_sourceorder = g_sinkorder = 5000;
    g_borderlink = g_bordersegidx = -1;
    g_bordersegtype = g_bordersegend = 0;
    g_relink = -1;
  }

  // Index of the horizontal (vertical) segment on that line starting at e1.
  int HIdx(int y, int x1) const {
    for (int i = 0; i < page()->nhsegs; ++i)
      if (page()->hsegs[i].y == y && page()->hsegs[i].x1 == x1) return i;
    ADD_FAILURE() << "no H" << y << ":" << x1;
    return -1;
  }
  int VIdx(int x, int y1) const {
    for (int i = 0; i < page()->nvsegs; ++i)
      if (page()->vsegs[i].x == x && page()->vsegs[i].y1 == y1) return i;
    ADD_FAILURE() << "no V" << x << ":" << y1;
    return -1;
  }
  int NetOf(int link) const { return page()->links[link].net; }
  int PNetOfLink(int link) const { return page()->nets[NetOf(link)].pnet; }
  // The parent nets of all segments' links, one per segment.
  std::vector<int> Groups() const {
    std::vector<int> g;
    for (int i = 0; i < page()->nhsegs; ++i) g.push_back(PNetOfLink(page()->hsegs[i].lnk));
    for (int i = 0; i < page()->nvsegs; ++i) g.push_back(PNetOfLink(page()->vsegs[i].lnk));
    return g;
  }
  bool OneGroup() const {
    const std::vector<int> g = Groups();
    for (int x : g)
      if (x != g.front()) return false;
    return true;
  }

  // The page's records and counts as bytes.
  std::vector<unsigned char> PageBytes() const {
    std::vector<unsigned char> out;
    const sPage* p = page();
    auto add = [&](const void* data, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(data);
      out.insert(out.end(), b, b + n);
    };
    const int counts[] = {p->nhsegs, p->nvsegs,   p->nlinks, p->linkslots,
                          p->nnets,  p->netslots, p->ndabs,  p->dabslots};
    add(counts, sizeof counts);
    if (p->hsegs) add(p->hsegs, sizeof(sHseg) * p->nhsegs);
    if (p->vsegs) add(p->vsegs, sizeof(sVseg) * p->nvsegs);
    if (p->links) add(p->links, sizeof(sNlink) * p->linkslots);
    if (p->nets) add(p->nets, sizeof(sNet) * p->netslots);
    if (p->dabs) add(p->dabs, sizeof(sDab) * p->dabslots);
    return out;
  }

  void SetPoints(int sx, int sy, int tx, int ty) {
    s_sourcex = sx, s_sourcey = sy, s_sinkx = tx, s_sinky = ty;
  }
};

}  // namespace pm::test
