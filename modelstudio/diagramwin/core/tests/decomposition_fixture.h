#pragma once
// A parent diagram and its decomposition, both shown in windows: the
// parent is diagram 0 of the editor's page (workspace ww_), the child a new
// decomposition of one of its boxes (workspace cww_). Segments go onto the
// current page (g_cww) with their orders, end activities and flags as
// given; Named gives a link's net an ICOM.
#include "modelstudio/diagramwin/core/tests/editor_fixture.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"

namespace pm::test {

class DecompositionTest : public EditorPageTest {
 protected:
  ~DecompositionTest() override { Detach(); }
  // The workspaces belong to the test, not to the diagrams (which free
  // theirs).
  void Detach() {
    for (sModel* m = gp_modelhead; m; m = m->next)
      for (int i = 0; m->dgrs && i < m->dgrslots; ++i) m->dgrs[i].ww = nullptr;
  }
  // A fresh model whose diagram 0 (kind `meth`) is current and open.
  void Parent(BYTE meth) {
    Detach();
    Renew();
    NewPage(meth);
    m_->dgrs[0].ww = &ww_;
  }
  // A decomposition of the parent's box `box` (its window open but not
  // current), answering its index.
  int Child(BYTE meth, int box, int feo = 0, int kind = kDiagDecomposition) {
    g_parentid = page()->dabs[box].actid;
    g_parentdiagid = 0;
    g_parentbox = box;
    const int i = new_base_diag(m_, kind, feo, meth);
    ww_.dgrs = m_->dgrs;
    ww_.page = m_->dgrs[0].page;
    m_->dgrs[0].ww = &ww_;
    cww_ = _sCww{};
    cww_.page = m_->dgrs[i].page;
    cww_.model = m_;
    cww_.dgrs = m_->dgrs;
    cww_.dgrid = i;
    m_->dgrs[i].ww = &cww_;
    child_ = i;
    return i;
  }
  sPage* ChildPage() const { return m_->dgrs[child_].page; }
  void OnParent() { g_cww = &ww_; }
  void OnChild() { g_cww = &cww_; }

  // A segment on the current page; answers the link.
  int Seg(bool horizontal, int link, int fixed, int a, int b, int o1 = 0, int o2 = 0, int a1 = -1,
          int a2 = -1, BYTE labd = 0) {
    const int l =
        horizontal ? mk_hseg(fixed, a, b, 0, 0, link, -1) : mk_vseg(fixed, a, b, 0, 0, link, -1);
    sPage* p = g_cww->page;
    auto set = [&](auto& s) {
      s.src_conn = o1, s.snk_conn = o2, s.src_actid = a1, s.snk_actid = a2, s.labd = labd;
    };
    if (horizontal)
      set(p->hsegs[g_newidx]);
    else
      set(p->vsegs[g_newidx]);
    return l;
  }
  void SortCurrent() {
    sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
    sort_hsegs(d);
    sort_vsegs(d);
  }
  // The link's net on the current page draws `icom`.
  void Named(int link, int icom) { g_cww->page->nets[g_cww->page->links[link].net].icom = icom; }
  int Icom(const char* name) {
    const int i = new_icom(m_);
    m_->icoms[i].name = pm::procdata::DupText(name);
    return i;
  }

  _sCww cww_{};
  int child_ = -1;
};

}  // namespace pm::test
