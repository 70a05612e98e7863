#include <string>

#include "procdata/core/arrow_repair.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

class ChainRepairTest : public ArrowTest {
 protected:
  ChainRepairTest() { g_relink = -1; }
  ~ChainRepairTest() override { pr_free(); }
  int LinkIn(int net) { return new_link(Dgr(), net); }
  std::string Report() const { return gfp_printbase ? gfp_printbase : ""; }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++n;
    return n;
  }
};

TEST_F(ChainRepairTest, LinkStartingAtALonelyNodeIsReportedAndOnRequestDeleted) {
  const int l = LinkIn(NamedNet(0, "Parts"));
  H(0, 100, 100, 200, l, kConnNode, kConnOpen);
  fix_dangling_links(Dgr(), 0);
  EXPECT_EQ(Count(Report(), "  Arrow: Parts\r\n"), 1);
  EXPECT_EQ(Count(Report(), "Damaged arrow(s) in diagram"), 1);
  EXPECT_EQ(Page()->nhsegs, 1) << "nothing is deleted without the flag";
  EXPECT_EQ(g_cww, Dgr()->ww) << "the current workspace is restored";
  pr_free();
  fix_dangling_links(Dgr(), 1);
  EXPECT_EQ(Page()->nhsegs, 0);
  EXPECT_EQ(Report(), "");
  EXPECT_EQ(Check(), "");
}

TEST_F(ChainRepairTest, LinkEndingInABendWhereOneSegmentOfItsNetStartsIsMerged) {
  const int net = NamedNet(0, "Parts");
  const int l1 = LinkIn(net), l2 = LinkIn(net);
  const int first = H(0, 100, 100, 200, l1, kConnOpen, kConnBend);
  Page()->hsegs[first].labd = kLabdSrcBorder;
  H(0, 100, 200, 300, l2, kConnNode, kConnOpen);
  fix_dangling_links(Dgr(), 0);
  EXPECT_EQ(Report(), "") << "a merge is no damage";
  EXPECT_EQ(Page()->hsegs[0].lnk, Page()->hsegs[1].lnk);
  EXPECT_EQ(Page()->hsegs[1].src_conn, kConnBend);
  EXPECT_EQ(Check(), "");
}

// Each kind of damage on its own page: the arrow "Parts" starts at the left
// border and ends somewhere it should not.
TEST_F(ChainRepairTest, EveryDamageKindIsReportedAndOnRequestDeleted) {
  struct Case {
    const char* name;
    int end_code;    // sink code of the last segment of the chain
    int successors;  // segments of the net that start where it ends
    bool damaged;
  };
  for (const Case& c : {Case{"bend leading nowhere", kConnBend, 0, true},
                        Case{"bend before a branch becomes a node", kConnBend, 2, false},
                        Case{"node without a partner", kConnNode, 0, true},
                        Case{"node with a partner", kConnNode, 1, false}}) {
    for (const int del : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << ", delete " << del);
      const int net = NamedNet(0, "Parts");
      const int l = LinkIn(net);
      const int first = H(0, 100, 20, 200, l, kConnOpen, c.end_code);
      Page()->hsegs[first].labd = kLabdSrcBorder;
      for (int k = 0; k < c.successors; ++k) {
        const int lk = LinkIn(net);
        if (k == 0)
          H(0, 100, 200, 300, lk, kConnNode, kConnOpen);
        else
          V(0, 200, 100, 300, lk, kConnNode, kConnOpen);
      }
      const int segs = Page()->nhsegs + Page()->nvsegs;
      fix_dangling_links(Dgr(), del);
      EXPECT_EQ(Check(), "");
      if (!c.damaged) {
        EXPECT_EQ(Report(), "");
        EXPECT_EQ(Page()->nhsegs + Page()->nvsegs, segs);
        if (c.successors == 2) {
          EXPECT_EQ(Page()->hsegs[0].snk_conn, kConnNode);
        }
      } else if (del) {
        EXPECT_EQ(Page()->nhsegs + Page()->nvsegs, segs - 1);
      } else {
        EXPECT_EQ(Count(Report(), "  Arrow: Parts\r\n"), 1);
        EXPECT_EQ(Page()->nhsegs + Page()->nvsegs, segs);
      }
      pr_free();
      while (Page()->nhsegs > 0) del_hseg(Dgr(), Page()->nhsegs - 1);
      while (Page()->nvsegs > 0) del_vseg(Dgr(), Page()->nvsegs - 1);
    }
  }
}

// "Parts" comes in from the left border and forks: on to the right border
// and down a branch that a second arrow from the left border joins, the
// two going on to the right border together. The branch starts at its
// fork, so the walk reaches it last, after the run beyond the join.
TEST_F(ChainRepairTest, BranchEndingInAJoinWalkedBeforeItIsNoDamage) {
  const int net = NamedNet(0, "Parts");
  const int trunk = LinkIn(net), on = LinkIn(net), branch = LinkIn(net), beyond = LinkIn(net),
            joining = LinkIn(net);
  Page()->hsegs[H(0, 100, 20, 200, trunk, kConnOpen, kConnNode)].labd = kLabdSrcBorder;
  Page()->hsegs[H(0, 100, 200, 400, on, kConnNode, kConnOpen)].labd = kLabdSnkBorder;
  V(0, 200, 100, 300, branch, kConnNode, kConnNode);
  Page()->hsegs[H(0, 300, 200, 400, beyond, kConnNode, kConnOpen)].labd = kLabdSnkBorder;
  Page()->hsegs[H(0, 300, 20, 200, joining, kConnOpen, kConnNode)].labd = kLabdSrcBorder;
  const int segs = Page()->nhsegs + Page()->nvsegs;
  fix_dangling_links(Dgr(), 1);
  EXPECT_EQ(Report(), "");
  EXPECT_EQ(Page()->nhsegs + Page()->nvsegs, segs) << "nothing deleted";
  EXPECT_EQ(Check(), "");
}

TEST_F(ChainRepairTest, SegmentReachedByNoChainIsDamaged) {
  const int l = LinkIn(NamedNet(0, "Loose"));
  H(0, 100, 100, 200, l, kConnOpen, kConnOpen);  // no start of any kind
  fix_dangling_links(Dgr(), 0);
  EXPECT_EQ(Count(Report(), "  Arrow: Loose\r\n"), 1);
}

TEST_F(ChainRepairTest, PreparationMendsCodesBoxIdsAndTunnelsOfSquareEnds) {
  const int l = LinkIn(NamedNet(0, "Parts"));
  const int s = H(0, 100, 100, 200, l, -7, kConnOpen);
  Page()->hsegs[s].snk_actid = 42;  // no box shows it
  Page()->links[l].lkflags = 2;
  Page()->hsegs[s].labd = 0x58 | kLabdSrcBorder;
  fix_dangling_links(Dgr(), 0);
  EXPECT_EQ(Page()->hsegs[s].src_conn, 2000);
  EXPECT_EQ(Page()->hsegs[s].snk_actid, -1);
  EXPECT_EQ(Page()->hsegs[s].labd & 0x18, 0x10) << "square sink end lost its low bit";
  EXPECT_EQ(Page()->links[l].lkflags & 3, 0);
}

TEST_F(ChainRepairTest, NetWithoutLinksIsReleasedByTheLabelRepair) {
  const int lonely = NamedNet(0, "Nobody");
  const int nets = Page()->nnets;
  label_repair();
  EXPECT_FALSE(Page()->nets[lonely].inuse);
  EXPECT_EQ(Page()->nnets, nets - 1);
}

// A swim-lane net has no ICOM (its name is a UDP value) but does not count as an unnamed
// arrow: the repair that runs on every load keeps its label marks.
TEST_F(ChainRepairTest, LaneNetsKeepTheirLabelMarks) {
  for (BYTE by_udf : {1, 2}) {
    SCOPED_TRACE(static_cast<int>(by_udf));
    Page()->lanes_by_udf = by_udf;
    const int net = new_net(Dgr());
    sNet& n = Page()->nets[net];
    n.icom = -1;
    n.labflags = kNetLabelSwimLane;
    n.netflags |= 1;
    const int s = H(0, 150, 100, 300, LinkIn(net), kConnOpen, kConnOpen);
    Page()->hsegs[s].labd = kLabdLabel;
    label_repair();
    EXPECT_EQ(n.netflags & 1, 1);
    EXPECT_EQ(Page()->hsegs[s].labd & kLabdLabel, kLabdLabel);
  }
  // An arrow without a name still loses them.
  const int plain = new_net(Dgr());
  Page()->nets[plain].icom = -1;
  Page()->nets[plain].netflags |= 1;
  const int s = H(0, 400, 100, 300, LinkIn(plain), kConnOpen, kConnOpen);
  Page()->hsegs[s].labd = kLabdLabel;
  label_repair();
  EXPECT_EQ(Page()->nets[plain].netflags & 1, 0);
  EXPECT_EQ(Page()->hsegs[s].labd & kLabdLabel, 0);
}

TEST_F(ChainRepairTest, LabelOnItsLabelledSegmentKeepsItsPlace) {
  const int net = NamedNet(0, "Parts");
  const int l = LinkIn(net);
  Page()->hsegs[H(0, 100, 100, 300, l, kConnOpen, kConnOpen)].labd = kLabdLabel;
  sNet& n = Page()->nets[net];
  n.zag_ax = 200;
  n.zag_ay = 100;
  label_repair();
  EXPECT_EQ(n.zag_ax, 200);
  EXPECT_EQ(n.zag_ay, 100);
  EXPECT_EQ(n.labflags & 3, 1);
  EXPECT_TRUE(Page()->hsegs[0].labd & kLabdLabel);
}

TEST_F(ChainRepairTest, LabelAwayFromItsArrowGoesToTheBorderEnd) {
  const int net = NamedNet(0, "Parts");
  const int l = LinkIn(net);
  const int s = H(0, 100, 20, 300, l, kConnOpen, kConnOpen);
  Page()->hsegs[s].labd = kLabdSrcBorder;
  sNet& n = Page()->nets[net];
  n.zag_ax = 555;
  n.zag_ay = 555;
  label_repair();
  EXPECT_EQ(n.zag_ax, 25);
  EXPECT_EQ(n.zag_ay, 100);
  EXPECT_EQ(n.labflags & 3, 1);
  EXPECT_TRUE(Page()->hsegs[s].labd & kLabdLabel);
}

TEST_F(ChainRepairTest, LoaderSequenceSortsRecountsAnchorsAndHeals) {
  const int net = NamedNet(0, "Parts");
  const int l1 = LinkIn(net), l2 = LinkIn(net), idle = LinkIn(net);
  H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  V(0, 200, 100, 300, l2, kConnNode, kConnOpen);
  // As read from a file: the rows out of order and the counts stale.
  H(0, 50, 100, 150, l1, kConnOpen, kConnOpen);
  std::swap(Page()->hsegs[0], Page()->hsegs[1]);
  g_sorths = 1;
  Page()->nlinks = 9;
  pm::procdata::RepairDiagramSegments(Dgr());
  EXPECT_EQ(Check(), "");
  EXPECT_FALSE(Page()->links[idle].inuse);
  EXPECT_EQ(Page()->hsegs[1].snk_conn, kConnBend) << "healed: the node became a bend";
  EXPECT_EQ(g_cww, Dgr()->ww);
}

}  // namespace
}  // namespace pm::test
