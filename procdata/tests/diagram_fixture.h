#pragma once
// Small diagram trees for the numbering, orphan, tunnel and repair tests:
// named activities, boxes on pages, window workspaces, all made through the
// library's own allocation so that free_model releases them.
#include <string>

#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

class DiagramTest : public LifecycleTest {
 protected:
  // A new activity of the model with a name (null: no name).
  int Activity(sModel* m, const char* name, BYTE kind = 0) {
    const int a = new_activ(m);
    m->acts[a].name = name ? pm::procdata::DupText(name) : nullptr;
    m->acts[a].kind = kind;
    return a;
  }

  // Appends an activity box (or, with activity_box false, another box slot)
  // to the page of diagram d; answers its slot.
  int Box(sModel* m, int d, int actid, int left, int top, int right, int bottom,
          bool activity_box = true) {
    sPage* p = m->dgrs[d].page;
    int slot = -1;
    for (int i = 0; i < p->dabslots; ++i)
      if (!p->dabs[i].inuse) {
        slot = i;
        break;
      }
    if (slot < 0) {
      p->dabs =
          static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 4, sizeof(sDab)));
      slot = p->dabslots;
      p->dabslots += 4;
    }
    sDab& b = p->dabs[slot];
    b = sDab{};
    b.inuse = 1;
    b.actid = actid;
    b.boxnum = slot;
    b.rect[0] = left;
    b.rect[1] = top;
    b.rect[2] = right;
    b.rect[3] = bottom;
    if (activity_box) ++p->ndabs;
    return slot;
  }

  // Gives diagram d a window workspace (what an open window has).
  _sCww* Open(sModel* m, int d) {
    sDiagr& dg = m->dgrs[d];
    if (!dg.ww) dg.ww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
    dg.ww->page = dg.page;
    dg.ww->model = m;
    dg.ww->dgrs = m->dgrs;
    dg.ww->dgrid = d;
    return dg.ww;
  }

  static void SetText(char*& field, const char* text) {
    farzfree(field);
    field = text ? pm::procdata::DupText(text) : nullptr;
  }
};

}  // namespace pm::test
