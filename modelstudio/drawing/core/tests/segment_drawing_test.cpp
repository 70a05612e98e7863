// Arrow segments: the span left for heads, the length below which no line
// is drawn, dashes, crossing breaks, corners, heads by diagram kind, the
// extra arrowhead's mark, lane dividers and the painting range.
#include "modelstudio/drawing/core/segment_drawing.h"

#include "modelstudio/drawing/core/tests/layer_fixture.h"

namespace {

using pm::test::Seg;

// Draws chosen segments into a capturing context with the target set at 0, 0, so expected lines
// and polygons are written in the model's own coordinates. The two helpers take an index into
// hsegs or vsegs.
class SegmentTest : public pm::test::LayerFixture {
 protected:
  SegmentTest() { TargetAt(0, 0); }
  void DrawH(int i) { draw_hseg(cap_.dc, i, at_.get()); }
  void DrawV(int i) { draw_vseg(cap_.dc, i, at_.get()); }
};

TEST_F(SegmentTest, RightwardSegmentAtABoxEndsItsLineWhereTheHeadBegins) {
  const int l = Arrow(1);
  sHseg& s = H(100, 100, 200, l, 5, 3);
  s.snk_actid = 0;
  Sort();
  DrawH(0);
  // The head is 11 long and reaches 4 to each side, with its tip first in the polygon. The line
  // stops at the head's base, 200 - 11 = 189, instead of running on to the tip.
  EXPECT_TRUE(Has({100, 100, 189, 100}));
  ASSERT_EQ(Polygons().size(), 1u);
  const std::vector<POINT> head = Polygons()[0];
  ASSERT_EQ(head.size(), 3u);
  EXPECT_EQ(head[0].x, 200);
  EXPECT_EQ(head[0].y, 100);
  EXPECT_EQ(head[1].x, 189);
  EXPECT_EQ(head[1].y, 96);
  EXPECT_EQ(head[2].x, 189);
  EXPECT_EQ(head[2].y, 104);
}

// The ends may be given in either order, x1 above x2 meaning a leftward segment; end_box is the
// box at the sink, or -1 for none.
struct LengthCase {
  const char* name;
  int x1, x2, src, snk, end_box;
  bool line;
};

TEST_F(SegmentTest, ShortSegmentsDrawNoLine) {
  // The cases stand on either side of each limit: at a box a line needs more than 20, joined at
  // both ends at least 15, and with one connection at least 10. The leftward case shows that
  // length is measured without regard to direction.
  const LengthCase cases[] = {
      {"leftward 20 at a box", 220, 200, 5, 3, 0, false},
      {"rightward 20 at a box", 200, 220, 5, 3, 0, false},
      {"rightward 21 at a box", 200, 221, 5, 3, 0, true},
      {"both joined, 14", 100, 114, 0, 0, -1, false},
      {"both joined, 15", 100, 115, 0, 0, -1, true},
      {"one connection, 10", 100, 110, 1, 0, -1, true},
      {"one connection, 9", 100, 109, 1, 0, -1, false},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything from the previous case goes, so index 0 is this case's segment and the captured
    // lines are its own.
    d_.hsegs.clear();
    d_.links.clear();
    d_.nets.clear();
    cap_.ops.clear();
    const int l = Arrow(1);
    H(100, c.x1, c.x2, l, c.src, c.snk).snk_actid = c.end_box;
    Sort();
    DrawH(0);
    EXPECT_EQ(!Lines().empty(), c.line);
  }
}

TEST_F(SegmentTest, DashedLineHasDashesOfThePeriodWithGaps) {
  const int l = Arrow(1, 0x10);
  H(100, 0, 30, l, 1, 0);
  Sort();
  DrawH(0);
  // Gaps of 4 are centred on each multiple of 10, from 8 to 12 and from 18 to 22. The inner dash
  // is therefore 6 long and the two outer ones 8.
  EXPECT_EQ(Lines(), (std::vector<Seg>{{0, 100, 8, 100}, {12, 100, 18, 100}, {22, 100, 30, 100}}));
}

struct BreakCase {
  const char* name;
  BYTE option;
  bool same_arrow;
  bool vertical;  // the drawn segment is the vertical one
  std::vector<Seg> lines;
};

TEST_F(SegmentTest, CrossingBreaksLeaveAGapOnlyAtOtherArrows) {
  // Option 1 breaks horizontal lines and 2 vertical ones. The gap reaches 3 to each side of the
  // crossing: 147 to 153 around x 150, and 97 to 103 around y 100.
  const BreakCase cases[] = {
      {"horizontal breaks", 1, false, false, {{100, 100, 147, 100}, {153, 100, 200, 100}}},
      {"own branch", 1, true, false, {{100, 100, 200, 100}}},
      {"no breaks", 0, false, false, {{100, 100, 200, 100}}},
      {"vertical breaks", 2, false, true, {{150, 50, 150, 97}, {150, 103, 150, 150}}},
      {"vertical option, horizontal line", 2, false, false, {{100, 100, 200, 100}}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    d_.hsegs.clear();
    d_.vsegs.clear();
    d_.links.clear();
    d_.nets.clear();
    cap_.ops.clear();
    d_.model.icombreak = c.option;
    const int a = Arrow(1, 0x40);
    // A link on the first one's net counts as a branch of the same arrow, and crossing it must
    // leave no gap.
    const int b = c.same_arrow ? Link(d_.links[a].net, 1, 0x40) : Arrow(1, 0x40);
    H(100, 100, 200, a, 1, 1);
    V(150, 50, 150, b, 1, 1);
    Sort();
    if (c.vertical)
      DrawV(0);
    else
      DrawH(0);
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(SegmentTest, TwoHeadedArrowBetweenBoxesHasBothHeadsOnDfdOnly) {
  for (const BYTE meth : {kMethDfd, kMethIdef0}) {
    SCOPED_TRACE(static_cast<int>(meth));
    d_.hsegs.clear();
    d_.links.clear();
    d_.nets.clear();
    cap_.ops.clear();
    d_.dgrs[0].meth = meth;
    const int l = Arrow(1, 0x30);
    // With a box at both ends, only the diagram's method decides whether the start head is drawn.
    // The line runs from 100 + 11 = 111 to 200 - 11 = 189 either way.
    sHseg& s = H(100, 100, 200, l, 5, 3);
    s.src_actid = 0;
    s.snk_actid = 1;
    Sort();
    DrawH(0);
    EXPECT_EQ(Polygons().size(), meth == kMethDfd ? 2u : 1u);
    // The line keeps the room of a start head on both kinds.
    EXPECT_TRUE(Has({111, 100, 189, 100}));
  }
}

TEST_F(SegmentTest, ExtraArrowheadMarkOutsideTheSegmentIsCleared) {
  const int l = Arrow(1);
  // The mark is an x position on the segment: 250 lies beyond 100 to 200, while 150 lies within.
  // Drawing writes to the model here, resetting the first mark to 0 and leaving the second alone.
  H(100, 100, 200, l, 1, 0).aux = 250;
  H(200, 100, 200, l, 1, 0).aux = 150;
  Sort();
  DrawH(0);
  DrawH(1);
  EXPECT_EQ(d_.hsegs[0].aux, 0);
  EXPECT_EQ(d_.hsegs[1].aux, 150);
  ASSERT_EQ(Polygons().size(), 1u);  // the head at the mark of the second
  EXPECT_EQ(Polygons()[0][0].x, 150);
}

// The off-page kind 1 in the style byte's low bits must not turn the end
// head of a plain arrow into a diamond.
TEST_F(SegmentTest, OffPageKindDoesNotMakeTheEndHeadADiamond) {
  const int l = Arrow(1, 0x01);
  sHseg& s = H(100, 900, 1000, l, 5, kConnOpen);
  s.labd = kLabdSnkBorder;
  Sort();
  DrawH(0);
  ASSERT_EQ(Polygons().size(), 1u);
  // Three points make the plain triangular head; a diamond would need four.
  EXPECT_EQ(Polygons()[0].size(), 3u);
}

TEST_F(SegmentTest, TurnDownFromARightwardLineDrawsItsCornerArc) {
  d_.page.pgstate = 6;
  const int l = Arrow(1, 0x40);
  H(100, 100, 200, l, 1, 0);
  V(200, 100, 200, l, 0, 1);
  Sort();
  DrawH(0);
  const auto arcs = cap_.Of("arc");
  ASSERT_EQ(arcs.size(), 1u);
  // With 6 set above, the arc's box is 12 on each side, its top right at the corner 200, 100. The
  // line stops at 200 - 6 = 194, the middle of the box's top edge, where the arc takes over.
  EXPECT_EQ(arcs[0].box.left, 188);
  EXPECT_EQ(arcs[0].box.top, 100);
  EXPECT_EQ(arcs[0].box.right, 200);
  EXPECT_EQ(arcs[0].box.bottom, 112);
  EXPECT_TRUE(Has({100, 100, 194, 100}));
}

TEST_F(SegmentTest, LaneDividerRunsAcrossThePage) {
  const int l = Arrow(1);
  // Both stored ends are 0, so the drawn span of 0 to 1000 has to come from the page and not from
  // the segment.
  H(300, 0, 0, l, kConnOpen, kConnOpen).labd = kLabdBorders;
  Sort();
  DrawH(0);
  EXPECT_EQ(Lines(), (std::vector<Seg>{{0, 300, 1000, 300}}));
  EXPECT_TRUE(Polygons().empty());
}

TEST_F(SegmentTest, BandDrawsTheSegmentsOfThePaintingRangeOnly) {
  const int l = Arrow(1, 0x40);
  for (const int y : {50, 300, 320, 500}) H(y, 100, 200, l, 1, 1);
  Sort();
  // Rows are 5 units high, so the range is rows 58 to 80. The segments at 300 and 320 fall in rows
  // 60 and 64 and are drawn; those at 50 and 500 fall in rows 10 and 100 and are left out.
  d_.ww.firstrow = 290 / 5;
  d_.ww.lastrow = 400 / 5;
  d_.ww.visbottom = 400;
  draw_hsegs_in_band(cap_.dc, at_.get());
  EXPECT_EQ(Lines(), (std::vector<Seg>{{100, 300, 200, 300}, {100, 320, 200, 320}}));
}

}  // namespace
