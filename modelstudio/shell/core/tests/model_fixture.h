#pragma once
// Small models for the shell's model logic: a fresh library with the main
// program's resource strings, models with a context diagram, activities and
// data records, boxes, decompositions, links and arrow segments, all made
// through the library's own allocation so that free_model releases them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

namespace pm::test {

class ShellModelTest : public ::testing::Test {
 protected:
  ShellModelTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    for (auto [text, id] : {std::pair{&g_fa10, pm::uiresources::kStrFontArial13},
                            std::pair{&g_fa18, pm::uiresources::kStrFontArial24},
                            std::pair{&g_fc8, pm::uiresources::kStrFontCourierNew11},
                            std::pair{&g_fa10r, pm::uiresources::kStrFontArial13Rotated}})
      *text = pm::procdata::DupText(LoadMsgStr(id));
    g_skwdt = 1000;
    g_skhgt = 800;
    g_aawdt = 900;
    g_aahgt = 700;
  }
  ~ShellModelTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = nullptr;
    gp_cww = nullptr;
    pm::procdata::ResetProcData();
  }

  // A new current model with a context diagram (index 0).
  sModel* NewModel(BYTE meth = kMethIdef0) {
    new_base_model(1, meth, 0);
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, meth);
    return gp_cm;
  }
  // A diagram of the given kind below diagram parent for activity actid.
  int NewDiagram(sModel* m, int actid, int parent, int kind = kDiagDecomposition, int feo = 0,
                 BYTE meth = kMethIdef0) {
    g_parentid = actid;
    g_parentdiagid = parent;
    const int d = new_base_diag(m, kind, feo, meth);
    m->dgrs[d].actid = actid;
    m->dgrs[d].parent = parent;
    return d;
  }

  // A record of the activity table.
  int Rec(sModel* m, const char* name, BYTE boxtype = 1, BYTE kind = 0, int orig = -1,
          int num = -1) {
    const int a = new_activ(m);
    m->acts[a].name = name ? pm::procdata::DupText(name) : nullptr;
    m->acts[a].boxtype = boxtype;
    m->acts[a].kind = kind;
    m->acts[a].orig = orig;
    m->acts[a].num = num;
    m->acts[a].xref = -1;
    return a;
  }

  // The top activity `name` of the context diagram (index 0), with its box.
  int TopActivity(sModel* m, const char* name = "Top") {
    const int top = Rec(m, name);
    m->dgrs[0].actid = top;
    Box(m, 0, top);
    return top;
  }

  // Appends a box of record actid to the page of diagram d. Activity boxes
  // must all come before the data boxes (activity false).
  int Box(sModel* m, int d, int actid, bool activity = true, int left = 100, int top = 100) {
    sPage* p = m->dgrs[d].page;
    int slot = -1;
    for (int i = activity ? p->ndabs : p->ndabs; i < p->dabslots; ++i)
      if (!p->dabs[i].inuse) {
        slot = i;
        break;
      }
    if (slot < 0) {
      slot = p->dabslots;
      p->dabs =
          static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 1, sizeof(sDab)));
      ++p->dabslots;
    }
    if (activity && slot != p->ndabs) ADD_FAILURE() << "activity boxes come first";
    sDab& b = p->dabs[slot];
    b = sDab{};
    b.inuse = 1;
    b.actid = actid;
    b.boxnum = slot;
    b.rect[0] = left;
    b.rect[1] = top;
    b.rect[2] = left + 100;
    b.rect[3] = top + 60;
    if (activity) ++p->ndabs;
    return slot;
  }

  // A link of diagram d that refers to a record with the kind bits given.
  int Link(sModel* m, int d, int labref, BYTE kindBits) {
    sPage* p = m->dgrs[d].page;
    const int slot = p->linkslots;
    p->links = static_cast<sNlink*>(
        farzrecalloc(p->links, p->linkslots, p->linkslots + 1, sizeof(sNlink)));
    ++p->linkslots;
    ++p->nlinks;
    sNlink& l = p->links[slot];
    l = sNlink{};
    l.inuse = 1;
    l.net = -1;
    l.labref = labref;
    l.lkflags = kindBits;
    return slot;
  }

  // A horizontal segment of diagram d from record src to record snk on link lnk.
  int HSeg(sModel* m, int d, int src, int snk, int lnk, BYTE labd = 0) {
    sPage* p = m->dgrs[d].page;
    const int slot = p->nhsegs;
    p->hsegs =
        static_cast<sHseg*>(farzrecalloc(p->hsegs, p->hsegslots, p->hsegslots + 1, sizeof(sHseg)));
    ++p->hsegslots;
    ++p->nhsegs;
    sHseg& s = p->hsegs[slot];
    s = sHseg{};
    s.live = 1;
    s.src_actid = src;
    s.snk_actid = snk;
    s.lnk = lnk;
    s.labd = labd;
    return slot;
  }

  // The diagram becomes the current window's, so that dirty_cdgr reaches it.
  void MakeCurrent(sModel* m, int d) {
    ww_ = _sCww{};
    ww_.page = m->dgrs[d].page;
    ww_.model = m;
    ww_.dgrs = m->dgrs;
    ww_.dgrid = d;
    g_cww = &ww_;
    gp_cm = m;
  }

  _sCww ww_{};
};

}  // namespace pm::test
