#pragma once
// Edits of one page of a model as the diagram editor leaves them, for the
// tests of what a save then stores and reviews.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modelstudio/arrows/core/model_edits.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/linkdel.h"

namespace xvflow {

// The edits a user makes on the A0 page of the sample, as the diagram editor
// leaves the model: a box renamed, another box deleted with its
// decomposition and the two arrows at it, and one new arrow drawn from a
// box's output to the border.
struct PageEdit {
  sModel* m;
  int d;
  sPage* page() const { return m->dgrs[d].page; }
  int Box(const std::string& name) const {
    for (int b = 0; b < page()->ndabs; ++b) {
      const int a = page()->dabs[b].actid;
      if (a >= 0 && m->acts[a].name != nullptr && name == m->acts[a].name) return b;
    }
    return -1;
  }
  // The links on the page of the arrow with that name.
  std::vector<int> Links(const std::string& arrow) const {
    std::vector<int> links;
    for (int l = 0; l < page()->nlinks; ++l) {
      const sNlink& link = page()->links[l];
      if (!link.inuse || link.net < 0) continue;
      const int icom = page()->nets[link.net].icom;
      if (icom >= 0 && m->icoms[icom].name != nullptr && arrow == m->icoms[icom].name)
        links.push_back(l);
    }
    return links;
  }
  void DeleteArrow(const std::string& arrow) {
    _sCww ww{};
    ww.page = page(), ww.model = m, ww.dgrs = m->dgrs, ww.dgrid = d;
    for (std::vector<int> links = Links(arrow); !links.empty(); links = Links(arrow)) {
      del_link(&ww, links.back(), 0);
    }
  }
  // Deleting a box takes its activity's decomposition with it; the boxes
  // after it move up, as the editor leaves the page.
  void DeleteBox(const std::string& name) {
    const int b = Box(name);
    ASSERT_GE(b, 0) << name;
    const int a = page()->dabs[b].actid;
    del_child_diagrams(m, a, d);
    delete page()->dabs[b].qnid;
    for (int k = b; k + 1 < page()->ndabs; ++k) page()->dabs[k] = page()->dabs[k + 1];
    --page()->ndabs;
    page()->dabs[page()->ndabs] = sDab{};
    m->acts[a].orig = -1;
    app_del_activ(m, a);
  }
  void NewArrowToTheRightBorder(const std::string& from, const char* name) {
    const int b = Box(from);
    ASSERT_GE(b, 0) << from;
    const int icom = new_icom(m);
    m->icoms[icom].name = pm::procdata::DupText(name);
    const int link = new_link(&m->dgrs[d], -1);
    page()->nets[page()->links[link].net].icom = icom;
    const int* r = page()->dabs[b].rect;
    sHseg s{};
    s.y = (r[1] + r[3]) / 2 / 5 * 5;
    s.x1 = r[2];
    s.x2 = page()->xcells * 5 - 30;
    s.lnk = link;
    s.src_conn = 5;  // the box's output side
    s.src_actid = page()->dabs[b].actid;
    s.snk_conn = 5000;  // open, at the border
    s.snk_actid = -1;
    s.labd = 0x40;
    s.live = 1;
    add_hseg(&m->dgrs[d], &s);
  }
};

// The A0 page of the rich sample: the decomposition of the context's box
// (-1: none).
inline int TopPage(const sModel* m) {
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.page != nullptr && d.kind == kDiagDecomposition && d.parent >= 0 &&
        d.parent < m->dgrslots && m->dgrs[d.parent].kind == kDiagContext)
      return i;
  }
  return -1;
}

}  // namespace xvflow
