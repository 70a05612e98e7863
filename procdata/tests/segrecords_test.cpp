#include "procdata/core/segrecords.h"

#include <vector>

#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

struct TunnelCall {
  int kind, seg, count_then;
};
std::vector<TunnelCall>& TunnelCalls() {
  static std::vector<TunnelCall> calls;
  return calls;
}
void RecordTunnel(int kind, int seg) {
  const sPage* p = g_cww->page;
  TunnelCalls().push_back({kind, seg, kind == 1 ? p->nhsegs : p->nvsegs});
}

class SegRecordsTest : public ArrowTest {
 protected:
  SegRecordsTest() {
    TunnelCalls().clear();
    pm::procdata::SetTunnelOnDel(RecordTunnel);
  }
  // Context diagram 0 with box `box_` of activity `act_`, and its open
  // decomposition 1 as the current diagram.
  void TwoLevels() {
    child_ = NewChild(0, &act_);
    box_ = AddBox(0, act_, 200, 100, 400, 300);
    Open(child_);
  }
  int act_ = -1, box_ = -1, child_ = -1;
};

TEST_F(SegRecordsTest, DeleteHandsTheSegmentToTunnelUpkeepFirstUnlessBothEndsAreBorderEnds) {
  const int link = new_link(Dgr(), -1);
  H(0, 10, 10, 50, link);
  H(0, 20, 10, 50, link);
  V(0, 30, 10, 50, link);
  sPage* p = Page();
  p->hsegs[1].labd = kLabdBorders;
  del_hseg(Dgr(), 1);
  EXPECT_TRUE(TunnelCalls().empty()) << "both ends at the border";
  EXPECT_EQ(g_chgborder, 1);
  g_more = 3;
  del_hseg(Dgr(), 0);
  EXPECT_TRUE(TunnelCalls().empty()) << "g_more set";
  g_more = 0;
  del_vseg(Dgr(), 0);
  ASSERT_EQ(TunnelCalls().size(), 1u);
  EXPECT_EQ(TunnelCalls()[0].kind, 2);
  EXPECT_EQ(TunnelCalls()[0].seg, 0);
  EXPECT_EQ(TunnelCalls()[0].count_then, 1) << "called before the segment goes";
  EXPECT_EQ(p->nhsegs + p->nvsegs, 0);
  EXPECT_EQ(Check(), "");
}

TEST_F(SegRecordsTest, MakeSnapsLinksAndMarksTheDiagram) {
  const int link = mk_hseg(52, 13, 98, 0, 0, -1, -1);
  const sPage* p = Page();
  ASSERT_EQ(p->nhsegs, 1);
  EXPECT_EQ(g_newidx, 0);
  EXPECT_EQ(g_made, 1);
  EXPECT_TRUE(Dgr()->inuse & kDiagChanged);
  EXPECT_EQ(p->hsegs[0].y, 50);
  EXPECT_EQ(p->hsegs[0].x1, 15);
  EXPECT_EQ(p->hsegs[0].x2, 100);
  EXPECT_EQ(p->hsegs[0].lnk, link);
  EXPECT_EQ(p->hsegs[0].live, 1);
  EXPECT_GE(p->links[link].net, 0) << "a new link with a new net";
  EXPECT_EQ(mk_vseg(100, 50, 200, 0, 0, link, -1), link);
  EXPECT_EQ(p->vsegs[0].lnk, link);
  EXPECT_EQ(Check(), "");
}

TEST_F(SegRecordsTest, BorderStartOnADecompositionWithoutParentArrowIsTunnelled) {
  TwoLevels();
  Open(0, false);
  const int net = NamedNet(child_, "Input");
  g_substate = 1;
  mk_hseg(150, 20, 80, kConnOpen, 0, -1, net);
  const sPage* p = Page(child_);
  ASSERT_EQ(p->nhsegs, 1);
  EXPECT_EQ(p->hsegs[0].labd, kLabdSrcBorder | 0x04);
  EXPECT_EQ(Check(child_), "");
}

TEST_F(SegRecordsTest, BorderStartClearsTheTunnelOfTheParentsBoxEnd) {
  TwoLevels();
  Open(0, false);
  const int net = NamedNet(child_, "Input");
  const int icom = Page(child_)->nets[net].icom;
  // The parent's arrow into the box's left side, tunnelled at its box end.
  const int pnet = new_net(Dgr(0));
  Page(0)->nets[pnet].icom = icom;
  const int plink = new_link(Dgr(0), pnet);
  const int pseg = H(0, 150, 20, 200, plink, kConnOpen, kConnInLeft);
  Page(0)->hsegs[pseg].snk_actid = act_;
  Page(0)->hsegs[pseg].labd = 0x10;
  g_substate = 2;
  mk_hseg(150, 20, 80, kConnOpen, 0, -1, net);
  EXPECT_EQ(Page(child_)->hsegs[0].labd, kLabdSrcBorder) << "the counterpart exists";
  EXPECT_EQ(Page(0)->hsegs[pseg].labd, 0) << "its tunnel mark is cleared";
  EXPECT_EQ(g_cww, Dgr(child_)->ww);
  EXPECT_EQ(Check(0), "");
}

TEST_F(SegRecordsTest, CopiedLabdSkipsTheSinkEnd) {
  g_copylabd = 1;
  g_labd = 0x41;
  g_newsinkact = 7;
  mk_hseg(150, 100, 200, 0, kConnOpen, -1, -1);
  const sHseg& s = Page()->hsegs[0];
  EXPECT_EQ(s.labd, 0x41);
  EXPECT_EQ(s.snk_actid, 7);
}

TEST_F(SegRecordsTest, SourceAtABoxTakesItsActivity) {
  const int act = new_activ(m_);
  const int box = AddBox(0, act, 200, 100, 400, 300);
  s_sourcetype = 0;
  s_sourcebox = box;
  mk_hseg(150, 400, 500, kConnOutRight, 0, -1, -1);
  EXPECT_EQ(Page()->hsegs[0].src_actid, act);
  EXPECT_EQ(Page()->hsegs[0].labd, 0);
}

TEST_F(SegRecordsTest, ReconnectionTurnsATunnelIntoAMarkOnce) {
  TwoLevels();
  const int net = NamedNet(child_, "Input");
  g_recontun = 1;
  mk_hseg(150, 20, 80, kConnOpen, 0, -1, net);
  EXPECT_EQ(Page(child_)->hsegs[0].labd, kLabdSrcBorder | 0x02);
  EXPECT_EQ(g_recontun, 0);
}

}  // namespace
}  // namespace pm::test
