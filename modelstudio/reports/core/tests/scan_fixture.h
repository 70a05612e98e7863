#pragma once
// Pages for the diagram scans and the reports on them, made with the model
// library's functions: records, boxes with their edges, links of new page
// arrows (optionally in the group of another link) and sorted segments.
#include <gtest/gtest.h>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "procdata/core/model_create.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

namespace pm::test {

class ScanPageTest : public ShellModelTest {
 protected:
  ScanPageTest() { m_ = NewModel(); }
  ~ScanPageTest() override { g_pww = gp_pww = nullptr; }

  int Act(const char* name) { return Rec(m_, name, 0, 0); }
  int BoxAt(int d, int actid, int l, int t, int r, int b, bool activity = true) {
    const int slot = Box(m_, d, actid, activity, l, t);
    sDab& x = m_->dgrs[d].page->dabs[slot];
    x.rect[2] = r;
    x.rect[3] = b;
    return slot;
  }
  int Arrow(const char* name) {
    const int i = new_icom(m_);
    if (name) m_->icoms[i].name = pm::procdata::DupText(name);
    return i;
  }
  // A link of a new page arrow of arrow `icom` (-1: a page arrow without
  // arrow record), in the group of link `parent` when given.
  int LinkOf(int d, int icom, int parent = -1, BYTE flags = 0) {
    sPage* p = m_->dgrs[d].page;
    const int net = new_net(&m_->dgrs[d]);
    p->nets[net].icom = icom;
    if (parent >= 0) p->nets[net].pnet = p->links[parent].net;
    const int link = new_link(&m_->dgrs[d], net);
    p->links[link].lkflags = flags;
    return link;
  }
  void H(int d, int link, int y, int x1, int x2, int so, int ko, int sa, int ka, BYTE labd = 0) {
    sHseg s{};
    s.y = y, s.x1 = x1, s.x2 = x2, s.lnk = link, s.src_conn = so, s.snk_conn = ko;
    s.src_actid = sa, s.snk_actid = ka, s.labd = labd, s.live = 1;
    ASSERT_GE(add_hseg(&m_->dgrs[d], &s), 0);
  }
  void V(int d, int link, int x, int y1, int y2, int so, int ko, int sa, int ka, BYTE labd = 0) {
    sVseg s{};
    s.x = x, s.y1 = y1, s.y2 = y2, s.lnk = link, s.src_conn = so, s.snk_conn = ko;
    s.src_actid = sa, s.snk_actid = ka, s.labd = labd, s.live = 1;
    ASSERT_GE(add_vseg(&m_->dgrs[d], &s), 0);
  }
  int Child(int parent, int actid, BYTE meth = kMethIdef0) {
    return NewDiagram(m_, actid, parent, kDiagDecomposition, 0, meth);
  }

  sModel* m_ = nullptr;
};

}  // namespace pm::test
