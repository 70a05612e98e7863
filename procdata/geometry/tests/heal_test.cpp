/*
 * Puts small arrow drawings on a page, runs heal_segs over them and checks which segments, links
 * and connection kinds remain. H takes a y and two x values, V an x and two y values, followed by
 * the link and the kinds of the source and sink ends. Pieces belong together through equal end
 * coordinates, so the numbers in each test decide what meets where. Tests that expect healing go
 * through Heal(), which also demands a consistent page. The switched-off case calls heal_segs
 * itself, because it expects g_more to keep its value.
 */
#include "procdata/geometry/heal.h"

#include <algorithm>

#include "procdata/core/segrecords.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

class HealTest : public ArrowTest {
 protected:
  // s_noheal is a global that outlives the test. Clearing it here works even when an ASSERT ends a
  // test body early, so later tests do heal.
  ~HealTest() override { s_noheal = 0; }
  int Net() { return new_net(Dgr()); }
  int LinkIn(int net) { return new_link(Dgr(), net); }
  // Uses EXPECT, not ASSERT, so that a failed page check still lets the test go on to its own,
  // more telling assertions.
  void Heal() {
    heal_segs(nullptr);
    EXPECT_EQ(Check(), "");
    EXPECT_EQ(g_more, 0);
  }
};

TEST_F(HealTest, LShapeOfTwoLinksBecomesOneLinkWithABend) {
  const int net = Net();
  const int lh = LinkIn(net), lv = LinkIn(net);
  // The horizontal ends at (200,100), just where the vertical starts. With only two pieces there,
  // the node turns into a bend and one link is enough.
  H(0, 100, 100, 200, lh, kConnOpen, kConnNode);
  V(0, 200, 100, 300, lv, kConnNode, kConnOpen);
  Heal();
  ASSERT_EQ(Page()->nhsegs, 1);
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->hsegs[0].snk_conn, kConnBend);
  EXPECT_EQ(Page()->vsegs[0].src_conn, kConnBend);
  EXPECT_EQ(Page()->hsegs[0].lnk, Page()->vsegs[0].lnk);
  // Fails only if both links are still in use, so it leaves open which of the two survives.
  EXPECT_FALSE(Page()->links[lh].inuse && Page()->links[lv].inuse) << "one link is left";
}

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
  // The joined piece keeps the link of the upstream part and takes its sink kind from the
  // downstream part.
  EXPECT_EQ(s.lnk, l1);
  EXPECT_EQ(s.snk_conn, kConnOpen);
}

TEST_F(HealTest, CollinearPiecesWithABranchAtTheJunctionStayApart) {
  const int net = Net();
  const int l1 = LinkIn(net), l2 = LinkIn(net), l3 = LinkIn(net);
  H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  H(0, 100, 200, 300, l2, kConnNode, kConnOpen);
  // A third end at (200,100) makes the point a real junction. Joining the horizontals into
  // 100..300 would leave this branch starting in the middle of a segment.
  V(0, 200, 100, 300, l3, kConnNode, kConnOpen);
  Heal();
  EXPECT_EQ(Page()->nhsegs, 2);
  EXPECT_EQ(Page()->nvsegs, 1);
}

TEST_F(HealTest, ZeroLengthPieceBetweenTwoVerticalsGoesAndTheyJoin) {
  const int l = LinkIn(Net());
  V(0, 200, 100, 150, l, kConnOpen, kConnBend);
  // Both x values are 200, so the piece has no length. Once it is gone, the verticals 100..150 and
  // 150..300 touch at y 150 and can join.
  H(0, 150, 200, 200, l, kConnBend, kConnBend);
  V(0, 200, 150, 300, l, kConnBend, kConnOpen);
  Heal();
  EXPECT_EQ(Page()->nhsegs, 0);
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->vsegs[0].y1, 100);
  EXPECT_EQ(Page()->vsegs[0].y2, 300);
}

TEST_F(HealTest, DeadEndBetweenNodesVanishesAndExposesAJoin) {
  const int net = Net();
  const int l1 = LinkIn(net), l2 = LinkIn(net), l3 = LinkIn(net);
  V(0, 300, 100, 200, l1, kConnOpen, kConnNode);
  V(0, 300, 200, 300, l2, kConnNode, kConnOpen);
  // Nothing else meets this piece at (400,200), so its sink node is a dead end. Only after its
  // removal is (300,200) a plain meeting of two verticals, so the join depends on the removal
  // coming first.
  H(0, 200, 300, 400, l3, kConnNode, kConnNode);
  Heal();
  EXPECT_EQ(Page()->nhsegs, 0);
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->vsegs[0].y1, 100);
  EXPECT_EQ(Page()->vsegs[0].y2, 300);
}

TEST_F(HealTest, PieceAgainstTheFlowIsTurnedAndTheChainBecomesOneLink) {
  const int net = Net();
  const int l1 = LinkIn(net), ls = LinkIn(net), l2 = LinkIn(net);
  H(0, 100, 100, 200, l1, kConnOpen, kConnNode);
  // Its source is at (200,300), where l2 starts, and its sink at (200,100), where l1 ends.
  // Swapping the ends gives a continuous run from l1 to l2.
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

// No two collinear segments of the page share more than a point.
::testing::AssertionResult NoOverlaps(const sPage* p) {
  // Min and max make the direction of a segment irrelevant. The strict comparison lets touching
  // ends pass: 100..200 and 200..300 give 200 < 200, which is false. A zero-length piece never
  // counts as overlapping for the same reason.
  auto overlap = [](int a1, int a2, int b1, int b2) {
    return std::max(std::min(a1, a2), std::min(b1, b2)) <
           std::min(std::max(a1, a2), std::max(b1, b2));
  };
  for (int i = 0; i < p->nhsegs; ++i)
    for (int j = i + 1; j < p->nhsegs; ++j) {
      const sHseg &a = p->hsegs[i], &b = p->hsegs[j];
      if (a.y == b.y && overlap(a.x1, a.x2, b.x1, b.x2))
        return ::testing::AssertionFailure() << "hsegs " << i << " and " << j;
    }
  for (int i = 0; i < p->nvsegs; ++i)
    for (int j = i + 1; j < p->nvsegs; ++j) {
      const sVseg &a = p->vsegs[i], &b = p->vsegs[j];
      if (a.x == b.x && overlap(a.y1, a.y2, b.y1, b.y2))
        return ::testing::AssertionFailure() << "vsegs " << i << " and " << j;
    }
  return ::testing::AssertionSuccess();
}

TEST_F(HealTest, PieceFoldingBackOverItsPredecessorIsSplitOff) {
  const int net = Net();
  const int lh = LinkIn(net), lk = LinkIn(net), lv = LinkIn(net);
  H(0, 100, 100, 300, lh, kConnOpen, kConnNode);
  // Runs from x 300 back to 200, over the last part of the first piece. The corner at (300,100)
  // must survive without it, as a bend between the long horizontal and the vertical.
  H(0, 100, 300, 200, lk, kConnNode, kConnNode);  // back over H
  V(0, 300, 100, 200, lv, kConnNode, kConnOpen);
  Heal();
  EXPECT_TRUE(NoOverlaps(Page()));
  ASSERT_EQ(Page()->nhsegs, 1);
  EXPECT_EQ(Page()->hsegs[0].x1, 100);
  EXPECT_EQ(Page()->hsegs[0].x2, 300);
  EXPECT_EQ(Page()->hsegs[0].snk_conn, kConnBend);
  ASSERT_EQ(Page()->nvsegs, 1);
  EXPECT_EQ(Page()->vsegs[0].lnk, Page()->hsegs[0].lnk);
}

TEST_F(HealTest, OverlappingBranchesAtAZeroLengthPieceShareOnlyAPoint) {
  const int net = Net();
  const int ld = LinkIn(net), lb = LinkIn(net);
  H(0, 100, 200, 200, ld, kConnBend, kConnNode);
  V(0, 200, 100, 300, ld, kConnBend, kConnOpen);
  // Covers y 100..200 of the vertical above, and both start at the zero-length piece. The test
  // fixes only the rules for the result, not the exact segments.
  V(0, 200, 100, 200, lb, kConnNode, kConnBend);
  H(0, 200, 200, 300, lb, kConnBend, kConnOpen);
  Heal();
  EXPECT_TRUE(NoOverlaps(Page()));
  for (int i = 0; i < Page()->nhsegs; ++i) EXPECT_NE(Page()->hsegs[i].x1, Page()->hsegs[i].x2);
}

TEST_F(HealTest, NoHealChangesNothing) {
  const int net = Net();
  const int lh = LinkIn(net), lv = LinkIn(net);
  H(0, 100, 100, 200, lh, kConnOpen, kConnNode);
  V(0, 200, 100, 300, lv, kConnNode, kConnOpen);
  // A zero-length piece that healing would remove, so a count of two horizontals proves that the
  // page was not touched.
  H(0, 150, 200, 200, lh, kConnBend, kConnBend);
  s_noheal = 1;
  g_more = 7;
  heal_segs(nullptr);
  EXPECT_EQ(Page()->nhsegs, 2);
  EXPECT_EQ(Page()->hsegs[0].snk_conn, kConnNode);
  EXPECT_EQ(g_more, 7) << "nothing at all runs";
  // The fixture's destructor resets only s_noheal, so this global is put back by hand.
  g_more = 0;
}

}  // namespace
}  // namespace pm::test
