#pragma once
// Small diagram trees for the numbering, orphan, tunnel and repair tests:
// named activities, boxes on pages, window workspaces, all made through the
// library's own allocation so that free_model releases them.
#include <string>
#include <vector>

#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace pm::test {

class DiagramTest : public LifecycleTest {
 protected:
  // An IDEF0 model "Plant" with prefix A: the context diagram 0 shows the top
  // activity "Make Widget", diagram d1 decomposes it into three boxes (Cut,
  // Drill, Paint), diagram d2 decomposes Paint into one box (Prime).
  void BuildTree(BYTE meth = kMethIdef0) {
    m = NewModel(meth);
    SetText(m->name, "Plant");
    SetText(m->actprefix, "A");
    top = Activity(m, "Make Widget");
    m->dgrs[0].actid = top;
    Box(m, 0, top, 100, 100, 300, 200);
    for (const char* name : {"Cut", "Drill", "Paint"}) kids.push_back(Activity(m, name));
    d1 = NewDecomposition(m, top, 0, 0, meth);
    for (int i = 0; i < 3; ++i) Box(m, d1, kids[i], 100 + 200 * i, 100, 200 + 200 * i, 150);
    d2 = NewDecomposition(m, kids[2], d1, 0, meth);
    Box(m, d2, Activity(m, "Prime"), 100, 100, 200, 150);
  }

  sModel* m = nullptr;
  int top = -1, d1 = -1, d2 = -1;
  std::vector<int> kids;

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

  // A link of a new net named by ICOM icom (-1: unnamed) on diagram d.
  int Link(sModel* m, int d, int icom) {
    const int l = new_link(&m->dgrs[d], -1);
    m->dgrs[d].page->nets[m->dgrs[d].page->links[l].net].icom = icom;
    return l;
  }

  // Appends a segment record to a page as a file would hold it, without
  // keeping the order (for repairs that read every record).
  static sHseg& RawH(sPage* p, int y, int x1, int x2, int lnk, BYTE labd = 0) {
    Grow(p->hsegs, p->nhsegs, p->hsegslots);
    sHseg& s = p->hsegs[p->nhsegs++];
    s = sHseg{};
    s.y = y;
    s.x1 = x1;
    s.x2 = x2;
    s.lnk = lnk;
    s.src_conn = s.snk_conn = 5000;
    s.src_actid = s.snk_actid = -1;
    s.labd = labd;
    s.live = 1;
    return s;
  }
  static sVseg& RawV(sPage* p, int x, int y1, int y2, int lnk, BYTE labd = 0) {
    Grow(p->vsegs, p->nvsegs, p->vsegslots);
    sVseg& s = p->vsegs[p->nvsegs++];
    s = sVseg{};
    s.x = x;
    s.y1 = y1;
    s.y2 = y2;
    s.lnk = lnk;
    s.src_conn = s.snk_conn = 5000;
    s.src_actid = s.snk_actid = -1;
    s.labd = labd;
    s.live = 1;
    return s;
  }
  template <typename T>
  static void Grow(T*& table, int n, int& slots) {
    if (n < slots) return;
    table = static_cast<T*>(farzrecalloc(table, slots, slots + 10, sizeof(T)));
    slots += 10;
  }

  int Icom(sModel* m, const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = name ? pm::procdata::DupText(name) : nullptr;
    return i;
  }

  static void SetText(char*& field, const char* text) {
    farzfree(field);
    field = text ? pm::procdata::DupText(text) : nullptr;
  }
};

}  // namespace pm::test
