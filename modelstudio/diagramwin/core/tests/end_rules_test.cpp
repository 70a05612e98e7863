// Arrow end rules: the side a point takes, junction limits, the sides a
// source or sink may use by diagram kind and sub-state, and the end pairs.
#include "modelstudio/diagramwin/core/end_rules.h"

#include "modelstudio/diagramwin/core/tests/end_fixture.h"

namespace pm::test {
namespace {

using EndRulesTest = EndPageTest;

// Sides are numbered 3 left, 4 top, 5 right and 6 bottom. The two diagonals cut the box into four
// triangles, and points on a diagonal need a tie rule: the centre goes to the top, (120, 180) on
// the rising diagonal to the left, and (180, 180) on the falling one to the right.
TEST_F(EndRulesTest, SideTowardFollowsTheDiagonalsOfTheBox) {
  Page(kMethIdef0);
  const int b = Box(100, 100, 200, 200);
  struct Case {
    int x, y, side;
  } cases[] = {
      {150, 150, 4}, {120, 180, 3}, {190, 150, 5},
      {150, 190, 6}, {120, 120, 4},  // falling diagonal: top
      {180, 180, 5},                 // falling diagonal: right
      {180, 120, 4},                 // rising diagonal: top
      {110, 150, 3}, {150, 110, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(dab_side_toward(b, c.x, c.y), c.side);
  }
}

// The last four columns hold the expected answer for each diagram kind, 1 meaning refused. In this
// table IDEF0 and the organisation chart agree on every row. A DFD refuses only the left border to
// a right side and the missing source; IDEF3 refuses these and also the two rows that join a
// segment to a box side.
TEST_F(EndRulesTest, EndPairsFollowTheTableByDiagramKind) {
  struct Case {
    const char* name;
    int stype, sstate, ktype, kstate;
    int idef0, dfd, idef3, orgchart;
  } cases[] = {
      {"right to right", 0, 5, 0, 5, 1, 0, 0, 1},
      {"right to left", 0, 5, 0, 3, 0, 0, 0, 0},
      {"left to right", 0, 3, 0, 5, 1, 0, 0, 1},
      {"top to bottom", 0, 4, 0, 6, 1, 0, 0, 1},
      {"right to top border", 0, 5, 24, 24, 1, 0, 0, 1},
      {"right to right border", 0, 5, 25, 25, 0, 0, 0, 0},
      {"segment to left side", 1, -1, 0, 3, 0, 0, 1, 0},
      {"right side to segment", 0, 5, 2, -1, 0, 0, 1, 0},
      {"left border to left side", 23, 23, 0, 3, 0, 0, 0, 0},
      {"left border to right side", 23, 23, 0, 5, 1, 1, 1, 1},
      {"top border to right side", 24, 24, 0, 5, 1, 0, 0, 1},
      {"right border to top side", 25, 25, 0, 4, 1, 0, 0, 1},
      {"bottom border to bottom side", 26, 26, 0, 6, 0, 0, 0, 0},
      {"bottom border to left side", 26, 26, 0, 3, 1, 0, 0, 1},
      {"no source", -1, -1, 0, 3, 1, 1, 1, 1},
  };
  // The order must match the columns idef0, dfd, idef3, orgchart, because want is indexed with the
  // same k.
  const BYTE kinds[4] = {kMethIdef0, kMethDfd, kMethIdef3, kMethOrgChart};
  for (const Case& c : cases) {
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << c.name << " on kind " << int{kinds[k]});
      Page(kinds[k]);
      Box(100, 100, 200, 200);
      Box(400, 100, 500, 200);
      const int seg = AddH(-1, 300, 600, 700);
      g_sourcetype = c.stype, g_sourcestate = c.sstate;
      // The index follows the type: a box uses its slot, a border repeats its number, and a
      // segment uses g_newidx. The tables are not sorted here, so g_newidx still points at the
      // segment just added.
      g_sourceidx = c.stype == 0 ? 0 : (c.stype >= 23 ? c.stype : g_newidx);
      g_sinktype = c.ktype, g_sinkstate = c.kstate;
      g_sinkidx = c.ktype == 0 ? 1 : (c.ktype >= 23 ? c.ktype : g_newidx);
      const int want[4] = {c.idef0, c.dfd, c.idef3, c.orgchart};
      EXPECT_EQ(arrow_ends_refused(), want[k]);
      (void)seg;
    }
  }
}

// Indices 0, 1 and 2 follow the row from left to right. Segments 0 and 1 share the point x 200, so
// they are refused in either order; segment 2 starts at 500, clear of both, and may be paired with
// segment 0.
TEST_F(EndRulesTest, SameEndAndSegmentsTouchingEndToEndNeverPair) {
  Page(kMethDfd);
  const int a = AddH(-1, 300, 100, 200);
  AddH(-1, 300, 200, 300);
  AddH(-1, 300, 500, 600);
  Sort();
  auto pair = [](int src, int snk) {
    g_sourcetype = g_sinktype = 1;
    g_sourceidx = src, g_sinkidx = snk;
    g_sourcestate = g_sinkstate = -1;
    return arrow_ends_refused();
  };
  EXPECT_EQ(pair(0, 0), 1);
  EXPECT_EQ(pair(0, 1), 1);  // 100-200 then 200-300
  EXPECT_EQ(pair(1, 0), 1);
  EXPECT_EQ(pair(0, 2), 0);  // apart on the row: a branch between them
  // Vertical segments at one x the same way.
  const int v = AddV(-1, 800, 100, 200);
  AddV(-1, 800, 200, 300);
  Sort();
  // Type 2 is a vertical segment. The states are still -1 from the last call of pair.
  g_sourcetype = g_sinktype = 2;
  g_sourceidx = 0, g_sinkidx = 1;
  EXPECT_EQ(arrow_ends_refused(), 1);
  (void)a, (void)v;
}

// One row of the side table. A side of -1 means refused, and then px and py repeat the input; an
// accepted side moves the point onto the box edge, as (191, 152) becomes (200, 150).
struct SideCase {
  const char* name;
  BYTE meth;
  int substate;
  int other_state;  // the sink state for a source step, the source state else
  int x, y;
  int side;
  int px, py;  // the point afterwards
};

// IDEF0 lets an arrow leave only on the right while a source is picked, though the bottom is
// accepted at step 0. A DFD accepts left and top too, unless the sink already lies on the opposite
// border. Step 11 picks a sink for a border source, and there the IDEF0 side must suit that
// border: 23 goes with the left side, 26 with the bottom. A step outside these, such as 3, yields
// no side.
TEST_F(EndRulesTest, SidesAtAPointFollowKindAndStep) {
  const SideCase cases[] = {
      {"IDEF0 source left", kMethIdef0, 1, -1, 110, 150, -1, 110, 150},
      {"IDEF0 source top", kMethIdef0, 1, -1, 150, 110, -1, 150, 110},
      {"IDEF0 source bottom while picking", kMethIdef0, 1, -1, 150, 190, -1, 150, 190},
      {"IDEF0 source bottom at step 0", kMethIdef0, 0, -1, 150, 190, 6, 150, 200},
      {"IDEF0 source right", kMethIdef0, 1, -1, 191, 152, 5, 200, 150},
      {"IDEF0 source right toward left border", kMethIdef0, 1, 23, 190, 150, -1, 190, 150},
      {"DFD source left", kMethDfd, 1, -1, 110, 150, 3, 100, 150},
      {"DFD source top", kMethDfd, 1, -1, 150, 110, 4, 150, 100},
      {"DFD source left toward right border", kMethDfd, 1, 25, 110, 150, -1, 110, 150},
      {"DFD source bottom toward top border", kMethDfd, 1, 24, 150, 190, -1, 150, 190},
      {"IDEF0 sink right", kMethIdef0, 2, -1, 190, 150, -1, 190, 150},
      {"IDEF0 sink left", kMethIdef0, 2, -1, 110, 150, 3, 100, 150},
      {"IDEF0 sink left from bottom border", kMethIdef0, 2, 26, 110, 150, -1, 110, 150},
      {"DFD sink left from bottom border", kMethDfd, 2, 26, 110, 150, 3, 100, 150},
      {"DFD sink right", kMethDfd, 2, -1, 190, 150, 5, 200, 150},
      {"sink bottom from top border", kMethDfd, 2, 24, 150, 190, -1, 150, 190},
      {"IDEF0 border source 23, sink left", kMethIdef0, 11, 23, 110, 150, 3, 100, 150},
      {"IDEF0 border source 23, sink bottom", kMethIdef0, 11, 23, 150, 190, -1, 150, 190},
      {"IDEF0 border source 26, sink bottom", kMethIdef0, 11, 26, 150, 190, 6, 150, 200},
      {"IDEF0 border source 25, sink left", kMethIdef0, 11, 25, 110, 150, -1, 110, 150},
      {"other step", kMethDfd, 3, -1, 110, 150, -1, 110, 150},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.meth);
    const int b = Box(100, 100, 200, 200);
    // Set after Page, which resets the step to 0.
    g_substate = c.substate;
    // Steps 0 and 1 look for a source, so the known other end is the sink; later steps look for a
    // sink, so it is the source.
    if (c.substate <= 1)
      g_sinkstate = c.other_state;
    else
      g_sourcestate = c.other_state;
    int x = c.x, y = c.y;
    EXPECT_EQ(dab_side_at_point(b, &x, &y), c.side);
    EXPECT_EQ(x, c.px);
    EXPECT_EQ(y, c.py);
  }
}

// A box that is the source cannot be the sink of the same arrow, even on a DFD, where the right
// side is otherwise a valid sink.
TEST_F(EndRulesTest, TheSourceBoxAndAMismatchedBorderStubAreRefused) {
  Page(kMethDfd);
  const int b = Box(100, 100, 200, 200);
  int x = 190, y = 150;
  g_substate = 2;
  g_sourcetype = 0, g_sourceidx = b;
  EXPECT_EQ(dab_side_at_point(b, &x, &y), -1);
  // A border link being edited: the side must match the source's border.
  g_sourcetype = 23, g_sourceidx = 23, g_sourcestate = 23;
  // Any value but -1 means a border stub is being edited, which ties the side to the source's
  // border even on a DFD: from the left border (23) the right side is refused and the left one
  // accepted.
  g_borderlink = 0;
  EXPECT_EQ(dab_side_at_point(b, &x, &y), -1);  // right side, left border
  x = 110, y = 150;
  EXPECT_EQ(dab_side_at_point(b, &x, &y), 3);
}

// With the pointer as tool and step 0, the answer is no side number: left and right give 9 and
// step 5, top and bottom give 10 and step 6. The point stays where it was, whereas an arrow end
// would be moved to the edge.
TEST_F(EndRulesTest, WithoutAnArrowEndBeingPickedSidesBecomeBoxSideHandling) {
  Page(kMethIdef0, false);
  const int b = Box(100, 100, 200, 200);
  struct Case {
    int x, y, result, substate;
  } cases[] = {{110, 150, 9, 5}, {191, 152, 9, 5}, {150, 110, 10, 6}, {150, 190, 10, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // The call itself changes the step, so each case has to start from 0 again.
    g_substate = 0;
    int x = c.x, y = c.y;
    EXPECT_EQ(dab_side_at_point(b, &x, &y), c.result);
    EXPECT_EQ(g_substate, c.substate);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // A sink step with another tool still picks a side.
  g_substate = 2;
  int x = 110, y = 150;
  EXPECT_EQ(dab_side_at_point(b, &x, &y), 3);
}

// A junction may fan in or fan out but not both. With 2 in and 1 out, a second output would give 2
// and 2 and is refused, while a third input is fine; 1 in and 2 out is the mirror case. While an
// end is being reconnected (g_onreconn) the limit is lifted.
TEST_F(EndRulesTest, JunctionLimitsHoldUnlessAnEndIsReconnected) {
  struct Case {
    const char* name;
    int ins, outs;
    int onreconn;
    int substate;
    int side;
  } cases[] = {
      {"2 in 1 out refuses another output", 2, 1, 0, 1, 5},
      {"2 in 1 out takes another input", 2, 1, 0, 2, 3},
      {"1 in 2 out refuses another input", 1, 2, 0, 2, 3},
      {"1 in 2 out takes another output", 1, 2, 0, 1, 5},
      {"reconnecting: no output limit", 2, 1, 1, 1, 5},
      {"reconnecting: no input limit", 1, 2, 1, 2, 3},
  };
  // Parallel to cases and read through n, so a new case needs its entry at the same position.
  const int refused[] = {1, 0, 1, 0, 0, 0};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethIdef3);
    const int j = Box(100, 100, 200, 200);
    // Activity kind 5 is what makes the box a junction here.
    m_->acts[page()->dabs[j].actid].kind = 5;
    // Inputs end on the left edge at x 100 with the box as sink activity; outputs start on the
    // right edge at x 200 with it as source activity. The rows are 20 apart, and the open ends
    // carry order 5000.
    for (int i = 0; i < c.ins; ++i) AddH(-1, 120 + 20 * i, 20, 100, 5000, 1, -1, 0);
    for (int i = 0; i < c.outs; ++i) AddH(-1, 120 + 20 * i, 200, 400, 1, 5000, 0, -1);
    Sort();
    g_onreconn = c.onreconn;
    g_substate = c.substate;
    // Side 5 is tried from x 190 and side 3 from x 110, both at mid height, where the side is
    // unambiguous.
    int x = c.side == 5 ? 190 : 110, y = 150;
    const int got = dab_side_at_point(j, &x, &y);
    EXPECT_EQ(got, refused[n] ? -1 : c.side);
    ++n;
  }
}

// With two links in and two out the state is 0. Once in1 is the link being relinked its end is
// left out, so the count is 1 in and 2 out and the state becomes 1. g_relink holds a link number,
// not a segment index, so sorting the tables does not disturb it.
TEST_F(EndRulesTest, FanStateCountsEndsOfOtherLinksThanTheOneRelinked) {
  Page(kMethIdef3);
  const int j = Box(100, 100, 200, 200);
  const int in1 = AddH(-1, 120, 20, 100, 5000, 1, -1, 0);
  AddH(-1, 140, 20, 100, 5000, 1, -1, 0);
  AddH(-1, 120, 200, 400, 1, 5000, 0, -1);
  AddH(-1, 140, 200, 400, 1, 5000, 0, -1);
  Sort();
  EXPECT_EQ(dab_fan_state(j), 0);
  g_relink = in1;
  EXPECT_EQ(dab_fan_state(j), 1);
}

}  // namespace
}  // namespace pm::test
