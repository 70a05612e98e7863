/*
 * Checks how heal_segs tidies the horizontal and vertical segments of a page. The tests lay down
 * segments by hand, run the healing and look at what is left in the page's tables. Segments meet
 * where their end coordinates agree, and the connection codes there tell a node between links from
 * a bend inside one link.
 */
#include "procdata/core/heal.h"

#include "procdata/core/segrecords.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

class HealTest : public ArrowTest {
 protected:
  ~HealTest() override { s_noheal = 0; }
  int Net() { return new_net(Dgr()); }
  int LinkIn(int net) { return new_link(Dgr(), net); }
  // The page must pass the fixture's consistency check and g_more must be 0 after a healing. The
  // switched-off case calls heal_segs directly, because there g_more has to keep its value.
  void Heal() {
    heal_segs(nullptr);
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(g_more, 0);
  }
};

TEST_F(HealTest, LShapeOfTwoLinksBecomesOneLinkWithABend) {
  const int net = Net();
  const int lh = LinkIn(net), lv = LinkIn(net);
  H(0, 100, 100, 200, lh, kConnOpen, kConnNode);
  V(0, 200, 100, 300, lv, kConnNode, kConnOpen);
  Heal();
  ASSERT_EQ(Page()->nhsegs, 1);
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->hsegs[0].snk_conn, kConnBend);
  EXPECT_EQ(Page()->vsegs[0].src_conn, kConnBend);
  EXPECT_EQ(Page()->hsegs[0].lnk, Page()->vsegs[0].lnk);
  EXPECT_FALSE(Page()->links[lh].inuse && Page()->links[lv].inuse) << "one link is left";
}

// The pieces meet at x 200 and become one from 100 to 300. It keeps the first piece's link and
// takes its sink end from the second.
TEST_F(HealTest, CollinearPiecesOfOneArrowJoinIntoOneSegment) {
  const int a = Net(), b = Net();
  Page()->nets[b].pnet = a;  // two nets of one arrow
  const int l1 = LinkIn(a), l2 = LinkIn(b);
  H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  H(0, 100, 200, 300, l2, kConnNode, kConnOpen);
  Heal();
  ASSERT_EQ(Page()->nhsegs, 1);
  const sHseg& s = Page()->hsegs[0];
  EXPECT_EQ(s.x1, 100);
  EXPECT_EQ(s.x2, 300);
  EXPECT_EQ(s.lnk, l1);
  EXPECT_EQ(s.snk_conn, kConnOpen);
}

// The third piece also starts at (200, 100); joining the other two would take away the end it is
// attached to.
TEST_F(HealTest, CollinearPiecesWithABranchAtTheJunctionStayApart) {
  const int net = Net();
  const int l1 = LinkIn(net), l2 = LinkIn(net), l3 = LinkIn(net);
  H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  H(0, 100, 200, 300, l2, kConnNode, kConnOpen);
  V(0, 200, 100, 300, l3, kConnNode, kConnOpen);
  Heal();
  EXPECT_EQ(Page()->nhsegs, 2);
  EXPECT_EQ(Page()->nvsegs, 1);
}

TEST_F(HealTest, ZeroLengthPieceBetweenTwoVerticalsGoesAndTheyJoin) {
  const int l = LinkIn(Net());
  V(0, 200, 100, 150, l, kConnOpen, kConnBend);
  H(0, 150, 200, 200, l, kConnBend, kConnBend);
  V(0, 200, 150, 300, l, kConnBend, kConnOpen);
  Heal();
  EXPECT_EQ(Page()->nhsegs, 0);
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->vsegs[0].y1, 100);
  EXPECT_EQ(Page()->vsegs[0].y2, 300);
}

// The horizontal piece leads to (400, 200), where it meets nothing. While it stands, three ends
// meet at (300, 200) and keep the verticals apart.
TEST_F(HealTest, DeadEndBetweenNodesVanishesAndExposesAJoin) {
  const int net = Net();
  const int l1 = LinkIn(net), l2 = LinkIn(net), l3 = LinkIn(net);
  V(0, 300, 100, 200, l1, kConnOpen, kConnNode);
  V(0, 300, 200, 300, l2, kConnNode, kConnOpen);
  H(0, 200, 300, 400, l3, kConnNode, kConnNode);
  Heal();
  EXPECT_EQ(Page()->nhsegs, 0);
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->vsegs[0].y1, 100);
  EXPECT_EQ(Page()->vsegs[0].y2, 300);
}

// The flow enters the vertical at (200, 100) and leaves it at (200, 300), so its ends are swapped:
// y from 300 to 100 becomes 100 to 300.
TEST_F(HealTest, PieceAgainstTheFlowIsTurnedAndTheChainBecomesOneLink) {
  const int net = Net();
  const int l1 = LinkIn(net), ls = LinkIn(net), l2 = LinkIn(net);
  H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  V(0, 200, 300, 100, ls, kConnNode, kConnNode);  // runs up, against the flow
  H(0, 300, 200, 300, l2, kConnNode, kConnOpen);
  Heal();
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->vsegs[0].y1, 100);
  EXPECT_EQ(Page()->vsegs[0].y2, 300);
  EXPECT_EQ(Page()->vsegs[0].src_conn, kConnBend);
  EXPECT_EQ(Page()->vsegs[0].snk_conn, kConnBend);
  EXPECT_EQ(Page()->hsegs[0].lnk, Page()->vsegs[0].lnk);
  EXPECT_EQ(Page()->hsegs[1].lnk, Page()->vsegs[0].lnk);
}

TEST_F(HealTest, NoHealChangesNothing) {
  const int net = Net();
  const int lh = LinkIn(net), lv = LinkIn(net);
  H(0, 100, 100, 200, lh, kConnOpen, kConnNode);
  V(0, 200, 100, 300, lv, kConnNode, kConnOpen);
  // Has zero length: healing would remove it, so two horizontal records afterwards show that
  // nothing ran.
  H(0, 150, 200, 200, lh, kConnBend, kConnBend);
  s_noheal = 1;
  g_more = 7;
  heal_segs(nullptr);
  EXPECT_EQ(Page()->nhsegs, 2);
  EXPECT_EQ(Page()->hsegs[0].snk_conn, kConnNode);
  EXPECT_EQ(g_more, 7) << "nothing at all runs";
  g_more = 0;
}

}  // namespace
}  // namespace pm::test
