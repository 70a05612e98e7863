#include "procdata/core/segrecords.h"

#include <string>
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

// The router's state for a segment with both ends at the border: g_more
// (its low four bits, and 0x13 to 0x16 with g_tun2 on a decomposition)
// drops a border mark, clears the tunnel bits and sets the label bit.
TEST_F(SegRecordsTest, RouterStateDecidesTheEndMarksOfABorderToBorderSegment) {
  TwoLevels();
  struct Case {
    bool vertical;
    int diagram;  // 0: the context diagram, 1: the decomposition
    int more, tun2;
    BYTE labd;
  };
  // Without router state both ends are border ends, tunnelled on the
  // decomposition (0x74) and plain on the context diagram (0x60).
  const Case cases[] = {
      {false, 1, 0, 0, 0x74},    {false, 1, 3, 0, 0x21},    {false, 1, 4, 0, 0x61},
      {false, 1, 5, 0, 0x41},    {false, 1, 6, 0, 0x61},    {false, 1, 0x13, 0, 0x21},
      {false, 1, 0x13, 1, 0x25}, {false, 1, 0x15, 1, 0x51}, {false, 1, 0x14, 1, 0x61},
      {false, 1, 0x16, 1, 0x61}, {false, 1, 5, 1, 0x41},    {false, 0, 0, 0, 0x60},
      {false, 0, 0x13, 1, 0x21}, {true, 1, 0, 0, 0x74},     {true, 1, 3, 0, 0x21},
      {true, 1, 4, 0, 0x21},     {true, 1, 5, 0, 0x41},     {true, 1, 6, 0, 0x21},
      {true, 1, 0x13, 1, 0x21},  {true, 1, 0x14, 1, 0x25},  {true, 1, 0x16, 1, 0x25},
      {true, 1, 0x15, 1, 0x51},  {true, 1, 5, 1, 0x51},     {true, 1, 0x14, 0, 0x21},
      {true, 0, 0x14, 1, 0x21},
  };
  int step = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + " diagram " +
                 std::to_string(c.diagram) + " g_more " + std::to_string(c.more) + " g_tun2 " +
                 std::to_string(c.tun2));
    const int d = c.diagram == 0 ? 0 : child_;
    MakeCurrent(d);
    g_more = c.more;
    g_tun2 = c.tun2;
    // Every segment on a line of its own, so no end meets another.
    const int at = 150 + 10 * step++;
    if (c.vertical)
      mk_vseg(at, 20, 700, kConnOpen, kConnOpen, -1, -1);
    else
      mk_hseg(at, 20, 900, kConnOpen, kConnOpen, -1, -1);
    g_more = g_tun2 = 0;
    const sPage* p = Page(d);
    const BYTE got = c.vertical ? p->vsegs[g_newidx].labd : p->hsegs[g_newidx].labd;
    EXPECT_EQ(got, c.labd);
  }
}

// Reconnecting an arrow to the box it left: the tunnel bits of its old ends
// come back from g_reslabd and g_reklabd, unless g_onreconn is set.
TEST_F(SegRecordsTest, OldConnectionGetsItsTunnelBitsBackUnlessReconnecting) {
  TwoLevels();
  const int act = new_activ(m_);
  const int box = AddBox(child_, act, 200, 100, 400, 300);
  for (int onreconn : {0, 1}) {
    SCOPED_TRACE(onreconn);
    s_sourcetype = 0;
    s_sourcebox = box;
    g_noscas = g_nokcas = 1;
    g_oldconnection = act;
    g_reslabd = 0x06;
    g_reklabd = 0x08;
    g_onreconn = onreconn;
    mk_hseg(150 + 50 * onreconn, 400, 600, kConnOutRight, kConnOpen, -1, -1);
    const sHseg& s = Page(child_)->hsegs[g_newidx];
    EXPECT_EQ(s.src_actid, act);
    // The sink at the border: its mark, and its tunnel from g_reklabd or
    // from the missing counterpart.
    EXPECT_EQ(s.labd, onreconn ? 0x50 : 0x4E);
    g_noscas = g_nokcas = 0;
    g_onreconn = 0;
    g_oldconnection = 0;
    s_sourcetype = -1;
  }
}

// With g_tun2 a box end is tunnelled at once: a source always, a sink of a
// horizontal segment always, a sink of a vertical one only at a plain box
// end (g_nokcas clear, an activity).
TEST_F(SegRecordsTest, Tun2TunnelsBoxEndsAndVerticalSinksOnlyAtPlainBoxes) {
  TwoLevels();
  MakeCurrent(0);
  g_tun2 = 1;
  s_sourcetype = 0;
  s_sourcebox = box_;
  mk_hseg(150, 400, 600, kConnOutRight, kConnOpen, -1, -1);
  EXPECT_EQ(Page()->hsegs[g_newidx].labd, 0x50) << "source tunnel, sink at the border";
  s_sourcetype = -1;
  s_sinktype = 0;
  s_sinkbox = box_;
  for (int nokcas : {0, 1}) {
    SCOPED_TRACE(nokcas);
    g_nokcas = nokcas;
    mk_hseg(160 + 20 * nokcas, 20, 200, kConnOpen, kConnInLeft, -1, -1);
    EXPECT_EQ(Page()->hsegs[g_newidx].labd, 0x24);
    mk_vseg(250 + 20 * nokcas, 20, 100, kConnOpen, kConnInTop, -1, -1);
    EXPECT_EQ(Page()->vsegs[g_newidx].labd, nokcas ? 0x20 : 0x24);
    EXPECT_EQ(Page()->vsegs[g_newidx].snk_actid, act_);
  }
  g_tun2 = g_nokcas = 0;
  s_sinktype = -1;
}

// Re-laying the link g_relink for the net g_renetid onto another net: a link
// whose net has no ICOM moves to the given net; a named net takes the given
// net's parent net instead.
TEST_F(SegRecordsTest, RelinkMovesAnUnnamedLinkAndGivesANamedNetTheParentNet) {
  const int unnamed = new_net(Dgr());
  const int link = new_link(Dgr(), unnamed);
  const int target = NamedNet(0, "Target");
  Page()->nets[target].pnet = target;
  g_relink = link;
  g_renetid = unnamed;
  mk_hseg(150, 100, 200, 0, 0, link, target);
  EXPECT_EQ(Page()->links[link].net, target);

  const int named = NamedNet(0, "Named");
  const int other = new_link(Dgr(), named);
  g_relink = other;
  g_renetid = named;
  mk_hseg(250, 100, 200, 0, 0, other, target);
  EXPECT_EQ(Page()->links[other].net, named) << "a named net keeps its link";
  EXPECT_EQ(Page()->nets[named].pnet, target);

  // The net the router re-lays is the given one: nothing changes.
  Page()->nets[named].pnet = named;
  g_renetid = target;
  mk_hseg(350, 100, 200, 0, 0, other, target);
  EXPECT_EQ(Page()->nets[named].pnet, named);
  g_relink = g_renetid = -1;
}

// The side of a vertical box end is told by which edge of the box it meets:
// a sink at the top asks the child for its downward border input (4), one at
// the bottom for its upward one (6); a source at the top for the upward
// border output (34), one at the bottom for the downward one (36). The child
// is a DFD page, whose side lists put the asked side first.
TEST_F(SegRecordsTest, VerticalBoxEndsAskTheChildForTheSideOfTheirEdge) {
  TwoLevels();
  Dgr(child_)->meth = kMethDfd;
  const int icom = new_icom(m_);
  auto child_arrow = [&](int x, int y1, int y2, BYTE labd) {
    const int net = new_net(Dgr(child_));
    Page(child_)->nets[net].icom = icom;
    const int i = V(child_, x, y1, y2, new_link(Dgr(child_), net), kConnOpen, kConnOpen);
    Page(child_)->vsegs[i].labd = labd;
    return Page(child_)->vsegs[i].x;
  };
  auto tunnel_of = [&](int x) {
    for (int i = 0; i < Page(child_)->nvsegs; ++i)
      if (Page(child_)->vsegs[i].x == x) return Page(child_)->vsegs[i].labd & 0x1E;
    return -1;
  };
  const int down_in = child_arrow(300, 20, 70, kLabdSrcBorder | 0x04);
  const int up_in = child_arrow(320, 700, 650, kLabdSrcBorder | 0x04);
  const int up_out = child_arrow(340, 70, 20, kLabdSnkBorder | 0x10);
  const int down_out = child_arrow(360, 650, 700, kLabdSnkBorder | 0x10);
  MakeCurrent(0);
  const int pnet = new_net(Dgr(0));
  Page(0)->nets[pnet].icom = icom;
  s_sinktype = 0;
  s_sinkbox = box_;
  mk_vseg(300, 20, 100, kConnOpen, kConnInTop, -1, pnet);  // sink at the box's top
  EXPECT_EQ(tunnel_of(down_in), 0);
  EXPECT_EQ(tunnel_of(up_in), 0x04);
  mk_vseg(320, 500, 300, kConnOpen, kConnInBottom, -1, pnet);  // at its bottom
  EXPECT_EQ(tunnel_of(up_in), 0);
  s_sinktype = -1;
  s_sourcetype = 0;
  s_sourcebox = box_;
  mk_vseg(340, 100, 20, kConnOutTop, 0, -1, pnet);  // source at the top
  EXPECT_EQ(tunnel_of(up_out), 0);
  EXPECT_EQ(tunnel_of(down_out), 0x10);
  mk_vseg(360, 300, 500, kConnOutBottom, 0, -1, pnet);  // at the bottom
  EXPECT_EQ(tunnel_of(down_out), 0);
  s_sourcetype = -1;
}

}  // namespace
}  // namespace pm::test
