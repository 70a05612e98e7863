// The arrow wrappers' style calls as the program installs them: the type
// numbers the wrappers give reach the propagation as the style byte's high
// four bits, so a type set on a decomposed box's output arrow changes the
// border arrow it continues in below.
#include "modelstudio/diagramwin/editing_install.h"

#include <gtest/gtest.h>

#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"

namespace pm::test {
namespace {

class EditingInstallTest : public ::testing::Test {
 protected:
  EditingInstallTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::diagramwin::InstallEditingCalls();
    new_base_model(1, kMethIdef0, 0);
    m_ = gp_cm;
    g_parentid = g_parentdiagid = -1;
    new_base_diag(m_, kDiagContext, 0, kMethIdef0);
    icom_ = new_icom(m_);
    // Diagram 1 decomposes the context box's activity, diagram 2 box B of 1.
    for (int d = 0; d < 2; ++d) {
      const int a = new_activ(m_);
      sPage* p = m_->dgrs[d].page;
      if (p->dabslots < 1) {
        p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, 0, 1, sizeof(sDab)));
        p->dabslots = 1;
      }
      p->dabs[0] = sDab{};
      p->dabs[0].inuse = 1;
      p->dabs[0].actid = a;
      p->dabs[0].rect[0] = 200, p->dabs[0].rect[1] = 200;
      p->dabs[0].rect[2] = 300, p->dabs[0].rect[3] = 260;
      p->ndabs = 1;
      g_parentid = a;
      g_parentdiagid = d;
      const int child = new_base_diag(m_, kDiagDecomposition, 0, kMethIdef0);
      m_->dgrs[child].parent = d;
      m_->dgrs[child].actid = a;
    }
  }
  ~EditingInstallTest() override {
    pm::propframework::ResetWrapperHosts();
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = nullptr;
    pm::procdata::ResetProcData();
  }
  _sCww* On(int d) {
    ww_[d] = _sCww{};
    ww_[d].page = m_->dgrs[d].page, ww_[d].model = m_, ww_[d].dgrs = m_->dgrs, ww_[d].dgrid = d;
    g_cww = &ww_[d];
    return g_cww;
  }
  int H(int d, int y, int x1, int x2, int o1, int o2, int a1, BYTE labd) {
    On(d);
    const int l = mk_hseg(y, x1, x2, o1, o2, -1, -1);
    sPage* p = m_->dgrs[d].page;
    sHseg& s = p->hsegs[g_newidx];
    s.src_actid = a1, s.snk_actid = -1, s.labd = labd;
    p->links[l].lkflags = 0x10;  // type 1
    p->links[l].width = 1;
    p->nets[p->links[l].net].icom = icom_;
    return l;
  }
  sModel* m_ = nullptr;
  int icom_ = -1;
  _sCww ww_[3]{};
};

TEST_F(EditingInstallTest, TypeNumbersOfTheWrappersReachTheBorderArrowBelow) {
  const int out = H(1, 230, 300, 600, 5, 5000, m_->dgrs[1].page->dabs[0].actid, 0x40);
  const int border = H(2, 100, 400, 600, 5000, 5000, -1, 0x40);
  auto& calls = pm::propframework::CurrentWrapperEditorHost();
  ASSERT_EQ(dynamic_cast<pm::propframework::NoWrapperEditor*>(&calls), nullptr);
  // The wrapper stored type 4 on the edited link, then tells the ends.
  m_->dgrs[1].page->links[out].lkflags = 0x40;
  calls.adjSourceEnd(On(1), out, 1, 4, 1, 1, 1);
  calls.adjSinkEnd(On(1), out, 1, 4, 1, 1, 1);
  EXPECT_EQ(m_->dgrs[2].page->links[border].lkflags & 0xF0, 0x40);
  // A thickness change (mask 2) carries the width and keeps the type.
  m_->dgrs[1].page->links[out].width = 3;
  calls.adjSourceEnd(On(1), out, 4, 4, 1, 3, 2);
  EXPECT_EQ(m_->dgrs[2].page->links[border].width, 3);
  EXPECT_EQ(m_->dgrs[2].page->links[border].lkflags & 0xF0, 0x40);
}

}  // namespace
}  // namespace pm::test
