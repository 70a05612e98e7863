/*
 * Checks which object get_hit reports for a point: the return value is an index, and the kind says
 * which sort of object it counts. Each test places objects so that several could answer, or so
 * that a point lies just off one, and thereby fixes the order of preference. Depending on the
 * mode, get_hit also tries points near the given one, so a result depends both on the probe that
 * finds an object and on the order within a probe. Several tests steer the search through globals
 * or fields of the diagram.
 */
#include "procdata/geometry/hittest.h"

#include "procdata/geometry/hooks.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

// Passes 1 for all six switches, so a test that needs one off has to call get_hit directly.
class HitTest : public ArrowTest {
 protected:
  // Everything switched on.
  int Hit(int mode, int x, int y, int* kind) {
    return get_hit(mode, x, y, 1, 1, 1, 1, 1, 1, kind, nullptr);
  }
};

TEST_F(HitTest, BoxBeatsASegmentAtTheSameProbe) {
  const int link = new_link(Dgr(), -1);
  // The line y 200 runs through (300,200), which is also inside the box, so both are candidates at
  // the very first probe.
  H(0, 200, 100, 500, link);
  const int box = AddBox(0, 0, 200, 100, 400, 300);
  int kind = 0;
  EXPECT_EQ(Hit(0, 300, 200, &kind), box);
  EXPECT_EQ(kind, kHitBox);
}

TEST_F(HitTest, SegmentOfTheFirstProbeBeatsABoxOfALaterOne) {
  const int link = new_link(Dgr(), -1);
  V(0, 100, 100, 500, link);
  // The box starts 5 to the right of the probed point, so only a shifted probe could reach it. The
  // vertical lies exactly under the first one.
  AddBox(0, 0, 105, 100, 300, 300);
  int kind = 0;
  EXPECT_EQ(Hit(0, 100, 200, &kind), 0);
  EXPECT_EQ(kind, kHitVseg);
}

TEST_F(HitTest, PointsOffASegmentAreFoundByTheirNeighbourProbesOnly) {
  const int link = new_link(Dgr(), -1);
  V(0, 100, 100, 500, link);
  struct Case {
    int dx, mode, kind;
  };
  // A line is hit up to 2 away, and the neighbour probes shift by 5. From 103 a probe at 98 is 2
  // away and hits; from 108 the nearest is 103, which is 3 away and misses. Mode 1 has no
  // neighbour probes, so it already misses at 3.
  const Case cases[] = {{2, 0, kHitVseg}, {2, 1, kHitVseg}, {2, 2, kHitVseg},  {3, 0, kHitVseg},
                        {3, 1, kHitNone}, {3, 2, kHitVseg}, {-3, 0, kHitVseg}, {8, 0, kHitNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " mode " << c.mode);
    // 99 is no expected kind, so a call that fails to write the kind shows up.
    int kind = 99;
    const int i = Hit(c.mode, 100 + c.dx, 300, &kind);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(i, c.kind == kHitNone ? -1 : 0);
  }
  Page()->vsegs[0].live = 0;
  int kind = 0;
  Hit(2, 100, 300, &kind);
  EXPECT_EQ(kind, kHitNone) << "mode 2 finds live segments only";
  Hit(0, 100, 300, &kind);
  EXPECT_EQ(kind, kHitVseg);
}

TEST_F(HitTest, BordersAreKinds23To26WithoutAnIndex) {
  struct Case {
    int x, y, kind;
  };
  // The right and bottom borders begin at these globals, so those points are placed relative to
  // them.
  const int xb = g_xborder, yb = g_yborder;
  const Case cases[] = {{10, 300, kHitLeftBorder},
                        {300, 10, kHitTopBorder},
                        {xb + 10, 300, kHitRightBorder},
                        {300, yb + 10, kHitBottomBorder},
                        {300, 300, kHitNone}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    for (int mode : {0, 1}) {
      int kind = 99;
      EXPECT_EQ(Hit(mode, c.x, c.y, &kind), -1);
      EXPECT_EQ(kind, c.kind);
    }
  }
  int kind = 0;
  get_hit(1, 10, 300, 1, 1, 1, 1, 1, 0, &kind, nullptr);
  EXPECT_EQ(kind, kHitNone) << "borders switched off";
}

TEST_F(HitTest, SwimLaneIsTheSeparatorBelowThePoint) {
  Dgr()->meth = kMethSwimLane;
  const int link = new_link(Dgr(), -1);
  // Separators at y 200 and 400 divide the page. A point belongs to the next separator further
  // down: y 100 gives the first, 300 the second, and 500 has none below it.
  const int top = H(0, 200, 20, g_xborder, link, kConnOpen, kConnOpen);
  Page()->hsegs[top].labd = kLabdBorders;
  const int second = H(0, 400, 20, g_xborder, link, kConnOpen, kConnOpen);
  Page()->hsegs[second].labd = kLabdBorders;
  int kind = 0;
  EXPECT_EQ(Hit(1, 300, 100, &kind), top);
  EXPECT_EQ(kind, kHitLane);
  EXPECT_EQ(Hit(1, 300, 300, &kind), second);
  EXPECT_EQ(Hit(1, 300, 500, &kind), -1);
  EXPECT_EQ(kind, kHitNone);
  EXPECT_EQ(Hit(0, 10, 100, &kind), top) << "the lane is found after the border in each probe";
  EXPECT_EQ(kind, kHitLane);
  EXPECT_EQ(Hit(0, 300, 25, &kind), -1) << "the last probe (295,20) finds the top border only";
  EXPECT_EQ(kind, kHitTopBorder);
  // The same segments are no lanes under another method, although their labd flags are unchanged.
  Dgr()->meth = kMethIdef0;
  Hit(1, 300, 100, &kind);
  EXPECT_EQ(kind, kHitNone);
}

TEST_F(HitTest, ReconnectionPrefersSegmentsOfTheNamedNets) {
  const int l1 = new_link(Dgr(), -1), l2 = new_link(Dgr(), -1);
  // The two lines cross at the probed point. Each has index 0 in its own array, so only the kind
  // tells which was chosen.
  H(0, 300, 100, 500, l1);
  V(0, 300, 100, 500, l2);
  int kind = 0;
  EXPECT_EQ(Hit(1, 300, 300, &kind), 0);
  EXPECT_EQ(kind, kHitHseg);
  g_onreconn = 1;
  g_bknetid = g_reconnetid = -1;
  g_fwdnetid = Page()->links[l2].net;
  EXPECT_EQ(Hit(1, 300, 300, &kind), 0);
  EXPECT_EQ(kind, kHitVseg);
  g_fwdnetid = -1;
  Hit(1, 300, 300, &kind);
  EXPECT_EQ(kind, kHitHseg) << "no preferred one: the first candidate";
}

TEST_F(HitTest, AttachedEndsAreGrabbedOnlyOffTheEndInTheFirstProbe) {
  const int link = new_link(Dgr(), -1);
  // The source end at x 100 is attached to a box side. With g_invalidends set, that end is refused
  // and x 150 is accepted, but only if the point is on the line at the first probe.
  H(0, 200, 100, 300, link, kConnOutRight, 0);
  g_invalidends = 1;
  int kind = 0;
  Hit(0, 100, 200, &kind);
  EXPECT_EQ(kind, kHitNone);
  Hit(0, 150, 200, &kind);
  EXPECT_EQ(kind, kHitHseg);
  Hit(0, 150, 203, &kind);
  EXPECT_EQ(kind, kHitNone) << "found only by a later probe";
  g_invalidends = 0;
  Hit(0, 150, 203, &kind);
  EXPECT_EQ(kind, kHitHseg);
}

TEST_F(HitTest, HandPlacedLabelIsHitOnlyByItsSquiggleUnlessKeptHittable) {
  const int net = NamedNet(0, "A");
  sNet& n = Page()->nets[net];
  n.lab_rect[0] = 300;
  n.lab_rect[1] = 300;
  n.lab_rect[2] = 400;
  n.lab_rect[3] = 320;
  n.zag_tx = 300;
  n.zag_ty = 320;
  n.zag_ax = 350;
  n.zag_ay = 360;
  n.labflags = 0x01 | 0x04 | 0x08;
  int kind = 0;
  // (310,340) is below the label's rectangle but within the one spanned by the squiggle's ends.
  // (390,310), used further down, is the reverse, so each point tests one part alone.
  EXPECT_EQ(Hit(1, 310, 340, &kind), net);
  EXPECT_EQ(kind, kHitSquiggle);
  n.labflags = 0x01 | 0x08;
  Hit(1, 310, 340, &kind);
  EXPECT_EQ(kind, kHitNone) << "a label without squiggle";
  n.labflags = 0x01 | 0x04 | 0x08;
  Hit(1, 390, 310, &kind);
  EXPECT_EQ(kind, kHitNone);
  // Bit 0x10 makes the label's own rectangle count again, while the squiggle bit stays set.
  n.labflags |= 0x10;
  Hit(1, 390, 310, &kind);
  EXPECT_EQ(kind, kHitLabel);
  n.labflags = 0;
  Hit(1, 390, 310, &kind);
  EXPECT_EQ(kind, kHitNone) << "a net without label flags has no label";
}

// Stands in for the host's tree search: node 4 right of x 100, otherwise -1 for no node.
LONG TreeNodeAt(LONG x, LONG, RECT*) { return x > 100 ? 4 : -1; }

TEST_F(HitTest, NodeTreeReportsOnlyNotesAndNodes) {
  const int link = new_link(Dgr(), -1);
  H(0, 200, 100, 500, link);
  // The box and the segment both lie under (200,200), so getting node 4 shows that they are passed
  // over on a node tree.
  AddBox(0, 0, 150, 150, 250, 250);
  Dgr()->kind = kDiagNodeTree;
  get_ntree_hit = TreeNodeAt;
  int kind = 0;
  EXPECT_EQ(Hit(1, 200, 200, &kind), 4);
  EXPECT_EQ(kind, kHitTreeNode);
  Dgr()->meth = kMethOrgChart;
  Hit(1, 200, 200, &kind);
  EXPECT_EQ(kind, kHitOrgNode);
  EXPECT_EQ(Hit(1, 10, 300, &kind), -1);
  EXPECT_EQ(kind, kHitNone) << "no borders on a node tree";
  const int note = new_txt(Dgr());
  int* r = Page()->notes[note].rect;
  // The rectangle holds (10,300), where the tree search finds no node, so the note alone can
  // answer.
  r[0] = 0;
  r[1] = 280;
  r[2] = 50;
  r[3] = 320;
  EXPECT_EQ(Hit(1, 10, 300, &kind), note);
  EXPECT_EQ(kind, kHitNote);
  Dgr()->kind = kDiagContext;
}

TEST_F(HitTest, BoxFiltersOfTheRouter) {
  // The box belongs to activity 3. It is hidden while g_sourceact names activity 4 and found again
  // once the two agree.
  AddBox(0, 3, 200, 100, 400, 300);
  g_sourceact = 4;
  int kind = 0;
  Hit(1, 300, 200, &kind);
  EXPECT_EQ(kind, kHitNone);
  g_sourceact = 3;
  Hit(1, 300, 200, &kind);
  EXPECT_EQ(kind, kHitBox);
  g_sourceact = -1;
}

}  // namespace
}  // namespace pm::test
