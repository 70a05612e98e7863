// A changed arrow type or thickness follows the arrow down through the
// decompositions and up to parent diagrams, never onto a context diagram,
// and stops at tunnel marks.
#include "modelstudio/drawing/core/arrow_styles.h"

#include <gtest/gtest.h>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"

namespace pm::test {
namespace {

constexpr BYTE kSolid = 0x00, kDashed = 0x20;

// Context diagram 0 with box A (activity 0); decomposition 1 of A with box
// B (activity 1); decomposition 2 of B with box C (activity 2);
// decomposition 3 of C. Each link draws ICOM `x_`.
class ArrowStyleTest : public ::testing::Test {
 protected:
  ArrowStyleTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    new_base_model(1, kMethIdef0, 0);
    m_ = gp_cm;
    g_parentid = g_parentdiagid = -1;
    new_base_diag(m_, kDiagContext, 0, kMethIdef0);
    x_ = new_icom(m_);
    for (int i = 0; i < 3; ++i) {
      const int a = new_activ(m_);
      Box(i, a);
      g_parentid = a;
      g_parentdiagid = i;
      const int d = new_base_diag(m_, kDiagDecomposition, 0, kMethIdef0);
      m_->dgrs[d].parent = i;
      m_->dgrs[d].actid = a;
    }
  }
  ~ArrowStyleTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    g_cww = nullptr;
    pm::procdata::ResetProcData();
  }
  // Box 0 of diagram d at (200, 200)-(300, 260), showing activity a.
  void Box(int d, int a) {
    sPage* p = m_->dgrs[d].page;
    if (p->dabslots < 1) {
      p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, 0, 1, sizeof(sDab)));
      p->dabslots = 1;
    }
    p->dabs[0] = sDab{};
    p->dabs[0].inuse = 1;
    p->dabs[0].actid = a;
    int r[4] = {200, 200, 300, 260};
    std::copy(r, r + 4, p->dabs[0].rect);
    p->ndabs = 1;
  }
  _sCww* On(int d) {
    ww_[d] = _sCww{};
    ww_[d].page = m_->dgrs[d].page, ww_[d].model = m_, ww_[d].dgrs = m_->dgrs, ww_[d].dgrid = d;
    g_cww = &ww_[d];
    return g_cww;
  }
  // A horizontal link on diagram d; answers the link.
  int H(int d, int y, int x1, int x2, int o1, int o2, int a1, int a2, BYTE labd, BYTE type,
        BYTE width = 1) {
    On(d);
    const int l = mk_hseg(y, x1, x2, o1, o2, -1, -1);
    sPage* p = m_->dgrs[d].page;
    sHseg& s = p->hsegs[g_newidx];
    s.src_actid = a1, s.snk_actid = a2, s.labd = labd;
    p->links[l].lkflags = type;
    p->links[l].width = width;
    p->nets[p->links[l].net].icom = x_;
    return l;
  }
  BYTE Type(int d, int l) const { return m_->dgrs[d].page->links[l].lkflags & 0xF0; }
  // The edited link gets its new value first, as the property sheet does.
  void Change(int d, int l, BYTE from, BYTE to) {
    m_->dgrs[d].page->links[l].lkflags = to;
    adj_source_end(On(d), l, from, to, 0, 0, 1);
    adj_sink_end(On(d), l, from, to, 0, 0, 1);
  }

  sModel* m_ = nullptr;
  int x_ = -1;
  _sCww ww_[4]{};
};

TEST_F(ArrowStyleTest, OutputTypeReachesEveryDecompositionBelowButNoContext) {
  // The output of A on the context, of B on diagram 1 (A's decomposition)
  // out to the border, and on 2 and 3 the border arrows they continue in.
  const int ctx = H(0, 230, 300, 600, 5, 5000, 0, -1, 0x40, kSolid);
  const int l1 = H(1, 230, 300, 600, 5, 5000, 1, -1, 0x40, kSolid);
  const int l2 = H(2, 230, 300, 600, 5, 5000, 2, -1, 0x40, kSolid);
  const int l3 = H(3, 100, 400, 600, 5, 5000, -1, -1, 0x40, kSolid);
  Change(1, l1, kSolid, kDashed);
  EXPECT_EQ(Type(2, l2), kDashed);
  EXPECT_EQ(Type(3, l3), kDashed);
  EXPECT_EQ(Type(0, ctx), kSolid) << "the context diagram never changes";
}

TEST_F(ArrowStyleTest, ABorderChangeGoesUpToTheParentBoxSide) {
  const int l1 = H(1, 230, 300, 600, 5, 5000, 1, -1, 0x40, kSolid);
  const int l2 = H(2, 100, 400, 600, 5, 5000, -1, -1, 0x40, kSolid);
  Change(2, l2, kSolid, kDashed);
  EXPECT_EQ(Type(1, l1), kDashed);
}

TEST_F(ArrowStyleTest, TunnelMarkStopsIt) {
  const int l1 = H(1, 230, 300, 600, 5, 5000, 1, -1, 0x40 | 0x02, kSolid);  // start tunnel
  const int l2 = H(2, 100, 400, 600, 5, 5000, -1, -1, 0x40, kSolid);
  Change(1, l1, kSolid, kDashed);
  EXPECT_EQ(Type(2, l2), kSolid);
}

TEST_F(ArrowStyleTest, OnlyTheFirstOfTwoMatchingBorderArrowsChanges) {
  const int l1 = H(1, 230, 300, 600, 5, 5000, 1, -1, 0x40, kSolid);
  const int first = H(2, 100, 400, 600, 5, 5000, -1, -1, 0x40, kSolid);
  const int second = H(2, 150, 400, 600, 5, 5000, -1, -1, 0x40, kSolid);
  Change(1, l1, kSolid, kDashed);
  EXPECT_EQ(Type(2, first), kDashed);
  EXPECT_EQ(Type(2, second), kSolid);
}

TEST_F(ArrowStyleTest, ThicknessChangesOnlyLinksOfTheOldThicknessAndKeepsTypes) {
  const int l1 = H(1, 230, 300, 600, 5, 5000, 1, -1, 0x40, kSolid, 3);
  const int thin = H(2, 100, 400, 600, 5, 5000, -1, -1, 0x40, kDashed, 1);
  const int same = H(2, 150, 400, 600, 5, 5000, -1, -1, 0x40, kDashed, 3);
  m_->dgrs[1].page->links[l1].width = 5;
  adj_source_end(On(1), l1, 0, 0, 3, 5, 2);
  EXPECT_EQ(m_->dgrs[2].page->links[thin].width, 1);
  EXPECT_EQ(m_->dgrs[2].page->links[same].width, 5);
  EXPECT_EQ(Type(2, same), kDashed);
}

TEST(ArrowStyleSides, SearchOrder) {
  const int want[4][4] = {{3, 4, 6, 5}, {4, 3, 6, 5}, {5, 4, 6, 3}, {6, 4, 3, 5}};
  for (int side = 3; side <= 6; ++side) {
    int got[4];
    pm::drawing::SideOrder(side, got);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], want[side - 3][k]) << side << " " << k;
  }
}

}  // namespace
}  // namespace pm::test
