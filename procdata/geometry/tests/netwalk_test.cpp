/*
 * Checks walks over the segments of an arrow: from a starting segment they follow attached
 * segments of the same net group, backwards or forwards, and answer a net other than the given
 * one, or -1. A walk leaves kLabdVisited on the segments it passes, so the next walk on the page
 * depends on the earlier ones until reset_cycleflags clears the marks. The other tests cover
 * helpers that work at a shared point or on a whole diagram: counting attached segments, breaking
 * bends, moving ends and clearing marks.
 */
#include "procdata/geometry/netwalk.h"

#include "procdata/geometry/segwalk.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

int Marked(const sPage* p) {
  int n = 0;
  for (int i = 0; i < p->nhsegs; ++i) n += (p->hsegs[i].labd & kLabdVisited) ? 1 : 0;
  for (int i = 0; i < p->nvsegs; ++i) n += (p->vsegs[i].labd & kLabdVisited) ? 1 : 0;
  return n;
}

// A branching arrow of two nets A and B (one group) on the context page:
//
//   box --a0--> (100,50) --a1--> (200,50)      net A, link la
//                   |
//                  b0 (vertical, 50..150)      net B, link lb
//                   v
//               (100,150) --b1--> (300,150)
//
// and an unrelated arrow of its own group crossing at (100,50).
class NetWalkTest : public ArrowTest {
 protected:
  NetWalkTest() {
    a_ = NamedNet(0, "A");
    b_ = NamedNet(0, "B");
    // The parent net puts B into A's group, so calls that name a_ as the group also reach the
    // segments of lb_.
    Page()->nets[b_].pnet = a_;
    la_ = new_link(Dgr(), a_);
    la2_ = new_link(Dgr(), a_);
    lb_ = new_link(Dgr(), b_);
    other_ = new_link(Dgr(), -1);
    a0_ = H(0, 50, 10, 100, la_, 3, -1);
    // The index H returned is good only until the next insert, so the field is set right here.
    Page()->hsegs[a0_].src_actid = 0;
    a1_ = H(0, 50, 100, 200, la2_, -1, kConnOpen);
    b0_ = V(0, 100, 50, 150, lb_, -1, 0);
    b1_ = H(0, 150, 100, 300, lb_, 0, kConnOpen);
    x_ = V(0, 100, 10, 50, other_, kConnOpen, kConnOpen);
    // Indexes after all inserts.
    a0_ = 0;
    a1_ = 1;
    b1_ = 2;
    // x_ is inserted last but starts at y 10, above b0's 50 at the same x, so it takes index 0 and
    // moves b0 from 0 to 1.
    b0_ = 1;
    x_ = 0;
    EXPECT_EQ(Page()->vsegs[b0_].lnk, lb_);
  }
  int a_, b_, la_, la2_, lb_, other_;
  int a0_, a1_, b0_, b1_, x_;
};

TEST_F(NetWalkTest, BackwardWalkFindsTheOtherNetBehindABranch) {
  EXPECT_EQ(backnet(a_, b_, kSegV, b0_), a_);
  EXPECT_EQ(Page()->vsegs[x_].labd & kLabdVisited, 0) << "another group is not walked";
}

TEST_F(NetWalkTest, ForwardWalkFromTheBoxReachesTheBranch) {
  EXPECT_EQ(fwdnet(a_, a_, kSegH, a0_), b_);
}

TEST_F(NetWalkTest, WalkWithinOneNetAnswersNoneAndMarksWhatItReached) {
  // From b1 backwards only net B is behind ... until the branch point,
  // where net A lies: make the whole arrow net A to see a full walk.
  Page()->links[lb_].net = a_;
  EXPECT_EQ(backnet(a_, a_, kSegH, b1_), -1);
  EXPECT_EQ(Marked(Page()), 3) << "b0, a0 and a1, each once; b1 itself is the start";
  EXPECT_EQ(Page()->vsegs[x_].labd & kLabdVisited, 0);
  reset_cycleflags(Page());
  EXPECT_EQ(fwdnet(a_, a_, kSegH, a0_), -1);
  EXPECT_EQ(Marked(Page()), 3) << "a1, b0 and b1";
  reset_cycleflags(Page());
  EXPECT_EQ(Check(), "");
}

TEST_F(NetWalkTest, BackwardWalkFromABoxEndMarksNothing) {
  // a0 begins at a box (src_conn 3), so there is nothing behind it to walk or mark.
  EXPECT_EQ(backnet(a_, a_, kSegH, a0_), -1);
  EXPECT_EQ(Marked(Page()), 0);
  EXPECT_EQ(backnet(a_, a_, -1, 0), -1);
  EXPECT_EQ(fwdnet(a_, a_, kSegH, -1), -1);
}

TEST_F(NetWalkTest, SecondWalkWithoutResetSkipsMarkedSegments) {
  EXPECT_EQ(backnet(a_, b_, kSegV, b0_), a_);
  EXPECT_TRUE(Page()->hsegs[a0_].labd & kLabdVisited);
  // a0 was marked by the first walk, but a1 also touches (100,50) and still leads to net A; after
  // this walk both are marked.
  EXPECT_EQ(backnet(a_, b_, kSegV, b0_), a_) << "now through a1";
  EXPECT_EQ(backnet(a_, b_, kSegV, b0_), -1) << "every way to net A is marked";
}

// A long chain walks on its own stack, not the call stack.
TEST_F(NetWalkTest, VeryLongArrowIsWalkedToItsEnd) {
  const int net = new_net(Dgr());
  const int link = new_link(Dgr(), net);
  // Rows of 5-unit segments, left to right and back, joined at the ends.
  const int right = Page()->xcells * 5 - 40;
  int x = 10, y = 10, segments = 0;
  for (bool rightwards = true; y + 10 < Page()->ycells * 5; rightwards = !rightwards) {
    for (int k = 0; k < (right - 10) / 5; ++k, ++segments) {
      H(0, y, x, rightwards ? x + 5 : x - 5, link);
      x += rightwards ? 5 : -5;
    }
    V(0, x, y, y + 10, link);
    y += 10;
  }
  // Guards the point of the test: a smaller page would give a chain too short to strain a
  // recursive walk.
  ASSERT_GT(segments, 10000);
  const int other = new_net(Dgr());
  Page()->nets[other].pnet = net;
  // After the loop (x, y) is the lower end of the last vertical, so the other net begins exactly
  // where the chain stops.
  H(0, y, x, x + 5, new_link(Dgr(), other));
  // Index 0 is the chain's first piece, because its row at y 10 sorts before the fixture's rows at
  // y 50.
  EXPECT_EQ(fwdnet(net, net, kSegH, 0), other);
}

TEST_F(NetWalkTest, AttachedCountsSkipItselfAndDegenerateSegments) {
  int ends = -1, starts = -1;
  // The fourth argument 1 looks at the far end of the segment, here (100,50). The unrelated arrow
  // also ends there but is not counted.
  chk_att_segs(a_, kSegH, a0_, 1, &ends, &starts);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(starts, 2) << "a1 and b0 start at the branch point";
  V(0, 100, 50, 50, la_);  // degenerate
  chk_att_segs(a_, kSegH, a0_, 1, &ends, &starts);
  EXPECT_EQ(starts, 2);
  chk_att_segs(a_, kSegH, b1_, 1, &ends, &starts);
  EXPECT_EQ(ends + starts, 0);
}

TEST_F(NetWalkTest, BreakLinksSplitsBendsOfTheGroupOnly) {
  // A bend of the arrow at (300,150) and one of the other arrow there.
  sPage* p = Page();
  // Turns b1's open end into a bend, which the vertical added next continues. Later inserts shift
  // indexes, hence the lookups by coordinates below.
  p->hsegs[b1_].snk_conn = 0;
  V(0, 300, 150, 250, lb_, 0, kConnOpen);
  H(0, 150, 250, 300, other_, kConnOpen, 0);
  V(0, 300, 100, 150, other_, kConnOpen, 0);
  auto find_h = [&](int y, int x1) {
    for (int i = 0; i < p->nhsegs; ++i)
      if (p->hsegs[i].y == y && p->hsegs[i].x1 == x1) return &p->hsegs[i];
    return static_cast<sHseg*>(nullptr);
  };
  auto find_v = [&](int x, int y1) {
    for (int i = 0; i < p->nvsegs; ++i)
      if (p->vsegs[i].x == x && p->vsegs[i].y1 == y1) return &p->vsegs[i];
    return static_cast<sVseg*>(nullptr);
  };
  break_links(300, 150, a_);
  EXPECT_EQ(find_h(150, 100)->snk_conn, -1);
  EXPECT_EQ(find_v(300, 150)->src_conn, -1);
  EXPECT_EQ(find_h(150, 250)->snk_conn, 0) << "another arrow's bend stays";
  EXPECT_EQ(find_v(300, 100)->snk_conn, 0);
  break_links(10, 50, a_);
  EXPECT_EQ(find_h(50, 10)->src_conn, 3) << "attached ends stay";
  break_links(300, -150, a_);
  EXPECT_EQ(Check(), "");
}

TEST_F(NetWalkTest, AdjStkMovesTheEndsOfTheGroupAndItsStackEntries) {
  sPage* p = Page();
  adj_stk(a_, 100, 50, 120, 50);
  EXPECT_EQ(p->hsegs[a0_].x2, 100) << "an empty link stack changes nothing";
  // The first entry mirrors a0 and the second belongs to another group, though both end at
  // (100,50).
  sLkstk entries[2] = {{la_, 0, -1, 10, 50, 100, 50}, {other_, 0, -1, 0, 0, 100, 50}};
  g_lkstk = entries;
  g_lkstkcnt = 2;
  g_lkstkmax = 2;
  adj_stk(a_, 100, 50, 120, 50);
  EXPECT_EQ(entries[0].x2, 120);
  EXPECT_EQ(entries[1].x2, 100);
  EXPECT_EQ(p->hsegs[a0_].x2, 120);
  EXPECT_EQ(p->hsegs[a1_].x1, 120);
  EXPECT_EQ(p->vsegs[b0_].y1, 50) << "vertical segments take only the new y";
  EXPECT_EQ(p->vsegs[x_].y2, 50) << "another group";
  // The entries are a local array, so the global pointer must be dropped before the test returns.
  g_lkstk = nullptr;
  g_lkstkcnt = 0;
}

TEST_F(NetWalkTest, ResetDiagramsClearsMarksOfMarkedDiagramsOnly) {
  Page()->hsegs[0].labd |= kLabdVisited;
  // Cleared first so that the last check proves reset_dgrs itself sets the flag.
  Dgr()->inuse &= static_cast<BYTE>(~kDiagChanged);
  reset_dgrs();
  EXPECT_TRUE(Page()->hsegs[0].labd & kLabdVisited) << "the diagram was not marked";
  Dgr()->inuse |= kDiagVisited;
  reset_dgrs();
  EXPECT_FALSE(Page()->hsegs[0].labd & kLabdVisited);
  EXPECT_FALSE(Dgr()->inuse & kDiagVisited);
  EXPECT_TRUE(Dgr()->inuse & kDiagChanged);
}

}  // namespace
}  // namespace pm::test
