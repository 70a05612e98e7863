#pragma once
// Models with a decomposition hierarchy: activities with names and box
// types, boxes placed on diagram pages, decompositions of activities.
#include <vector>

#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

class HierarchyTest : public LifecycleTest {
 protected:
  HierarchyTest() : m(NewModel()) {}

  int Act(const char* name, BYTE boxtype = 1, BYTE kind = 0) {
    const int a = new_activ(m);
    m->acts[a].name = name ? pm::procdata::DupText(name) : nullptr;
    m->acts[a].boxtype = boxtype;
    m->acts[a].kind = kind;
    m->acts[a].orig = -1;
    return a;
  }

  // A box of activity actid after the boxes of the diagram.
  int Box(int dgrid, int actid) {
    sPage* p = m->dgrs[dgrid].page;
    if (p->ndabs >= p->dabslots) {
      p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->ndabs + 1, sizeof(sDab)));
      p->dabslots = p->ndabs + 1;
    }
    sDab& b = p->dabs[p->ndabs];
    b = sDab{};
    b.actid = actid;
    b.inuse = 1;
    return p->ndabs++;
  }

  // The decomposition of activity actid drawn under diagram parent, with
  // boxes of the given activities.
  int Decompose(int actid, int parent, std::vector<int> boxes, int feo = 0,
                BYTE meth = kMethIdef0) {
    const int d = NewDecomposition(m, actid, parent, feo, meth);
    m->dgrs[d].actid = actid;
    for (int a : boxes) Box(d, a);
    return d;
  }

  sModel* m;
};

}  // namespace pm::test
