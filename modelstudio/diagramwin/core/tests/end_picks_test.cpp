// Source and sink picks: snapping to free ends, border stubs, call arrows,
// borders, the fallback point of a reconnected end, the net walks, and the
// link marks of a relink.
#include "modelstudio/diagramwin/core/end_picks.h"

#include "modelstudio/diagramwin/core/tests/end_fixture.h"

namespace pm::test {
namespace {

// The tests here aim a source or sink pick at a point and then read the outcome from the global
// pick state. Each test builds a fresh page through Page, which clears that state and starts at
// the source step (g_substate 1); sink tests switch to 2 by hand. Arrow supplies a three-segment
// link between two boxes, and because Sort reorders the tables, HIndex finds a segment again by
// its row. The pick calls may move the x and y passed to them, so the tests reload the coordinates
// before reusing them.
class EndPicksTest : public EndPageTest {
 protected:
  void Page(BYTE meth) {
    EndPageTest::Page(meth);
    g_substate = 1;
  }
  // Box A (100..200 x 250..350) and box B (600..700 x 350..450), and an
  // arrow from A's right side at y 300 down to B's left side at y 400.
  int Arrow() {
    Box(100, 250, 200, 350);
    Box(600, 350, 700, 450);
    // The end activities are written as the literals 0 and 1, so Arrow needs a page on which no
    // box has been laid yet. The end at a box carries order 1, and the joints between segments
    // carry order 0 and activity -1.
    const int link = AddH(-1, 300, 200, 400, 1, 0, 0, -1);
    AddV(link, 400, 300, 400, 0, 0);
    AddH(link, 400, 400, 600, 0, 1, -1, 1);
    Sort();
    return link;
  }
  // Answers the first row match, so it identifies a segment only while no two horizontal segments
  // share a y.
  int HIndex(int y) const {
    for (int i = 0; i < page()->nhsegs; ++i)
      if (page()->hsegs[i].y == y) return i;
    return -1;
  }
  bool Unvisited() const { return NoVisitMarks(page()); }
};

// Both x 393 and x 207 lie 7 units from a segment end, yet only the first moves, to 400: its end
// is an inner joint, while the end at 200 sits on box A. A segment pick leaves the source state at
// -1, since only boxes and borders have a side to record.
TEST_F(EndPicksTest, APointNearAFreeOrInnerEndSnapsToItButNotToABoxEnd) {
  struct Case {
    const char* name;
    int x, y;
    int kind;
    int px;
  } cases[] = {
      {"near the inner end", 393, 300, 1, 400},
      {"near the box end", 207, 300, 1, 207},
      {"mid segment", 300, 300, 1, 300},
      {"inner end of the last segment", 408, 400, 1, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethDfd);
    Arrow();
    int x = c.x, y = c.y;
    locate_source_end(&x, &y);
    EXPECT_EQ(g_sourcetype, c.kind);
    EXPECT_EQ(x, c.px);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(g_sourcestate, -1);
  }
}

// The pick hits the last segment, while the net's start lies two segments back: from y 400 over
// the vertical at x 400 to the row at y 300. The source index stays on the segment hit; the net
// source, the order and the point (200, 300) come from the far end at box A.
TEST_F(EndPicksTest, ASegmentSourceWalksBackToTheBoxWhereItsNetStarts) {
  Page(kMethDfd);
  Arrow();
  int x = 500, y = 400;
  locate_source_end(&x, &y);
  EXPECT_EQ(g_sourcetype, 1);
  EXPECT_EQ(g_sourceidx, HIndex(400));
  EXPECT_EQ(g_netsource, 0);  // box A
  EXPECT_EQ(g_netsourcetype, 0);
  EXPECT_EQ(g_sourceorder, 1);
  EXPECT_EQ(g_trx, 200);
  EXPECT_EQ(g_try, 300);
  // The walk marks segments with the 0x80 bit of labd, and a leftover mark would show up here.
  EXPECT_TRUE(Unvisited());
}

// The mirror of the source walk: the hit is on the first segment and the net sink is box B,
// reached through the vertical and the last row.
TEST_F(EndPicksTest, ASegmentSinkWalksOnToTheBoxWhereItsNetEnds) {
  Page(kMethDfd);
  Arrow();
  g_substate = 2;
  int x = 300, y = 300;
  locate_sink_end(&x, &y);
  EXPECT_EQ(g_sinktype, 1);
  EXPECT_EQ(g_sinkidx, HIndex(300));
  EXPECT_EQ(g_netsink, 1);  // box B
  EXPECT_EQ(g_netsinktype, 0);
  EXPECT_EQ(g_sinkorder, 1);
  EXPECT_EQ(g_sinkstate, -1);
  EXPECT_TRUE(Unvisited());
}

// Each pick is at the middle of its stub, 100 units from either end, so a move to x1 comes from
// the stub edit and not from snapping to a near end. A stub starting at 400 still starts the edit;
// one starting at 500 leaves the point at 600 and g_borderlink at -1.
TEST_F(EndPicksTest, ALoneStubOnTheLeftStartsABorderStubEditOfItsFirstEnd) {
  struct Case {
    int x1, x2, pick;
    bool edit;
    int px;
  } cases[] = {{100, 300, 200, true, 100}, {400, 600, 500, true, 400}, {500, 700, 600, false, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    Page(kMethDfd);
    const int link = AddH(-1, 200, c.x1, c.x2, 5000, 5000);
    Sort();
    int x = c.pick, y = 200;
    locate_source_end(&x, &y);
    EXPECT_EQ(g_sourcetype, 1);
    EXPECT_EQ(x, c.px);
    EXPECT_EQ(g_borderlink, c.edit ? link : -1);
    if (c.edit) {
      EXPECT_EQ(g_bordersegtype, 1);
      EXPECT_EQ(g_bordersegidx, 0);
      EXPECT_EQ(g_bordersegend, 0);
    }
  }
}

TEST_F(EndPicksTest, ACallArrowIsNeitherSourceNorSink) {
  Page(kMethIdef0);
  Box(100, 100, 200, 200);
  // Flag 0x40 marks the segment as a call arrow; it runs down from the bottom side of the box.
  AddV(-1, 150, 200, 615, 5000, 5000, 0, -1, 0x40);
  Sort();
  int x = 150, y = 400;
  locate_source_end(&x, &y);
  EXPECT_EQ(g_sourcetype, -1);
  g_substate = 2;
  // The sink step gets a valid source, the right side of box 0, so that the missing sink is due to
  // the arrow hit and not to a missing source.
  g_sourcetype = 0, g_sourceidx = 0, g_sourcestate = 5;
  x = 150, y = 400;
  locate_sink_end(&x, &y);
  EXPECT_EQ(g_sinktype, -1);
}

// Borders are numbered 23 left, 24 top and 25 right, and a border hit stores the same number as
// type and state. IDEF0 takes no source from the right border, while a DFD does. A sink on the
// right border is accepted after a box source but not after a border source.
TEST_F(EndPicksTest, BordersAsSourceAndSink) {
  struct Case {
    const char* name;
    BYTE meth;
    bool sink;
    int source_type;
    int x, y;
    int kind;
  } cases[] = {
      {"IDEF0 right border source", kMethIdef0, false, -1, 1020, 300, -1},
      {"DFD right border source", kMethDfd, false, -1, 1020, 300, 25},
      {"IDEF0 left border source", kMethIdef0, false, -1, 10, 300, 23},
      {"IDEF0 top border source", kMethIdef0, false, -1, 300, 10, 24},
      {"sink on a border after a border source", kMethIdef0, true, 23, 1020, 300, -1},
      {"sink on a border after a box source", kMethIdef0, true, 0, 1020, 300, 25},
      {"nothing", kMethIdef0, false, -1, 500, 300, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.meth);
    Box(100, 100, 200, 200);
    int x = c.x, y = c.y;
    if (c.sink) {
      g_substate = 2;
      // A border source repeats its number as index and state; a box source is box 0 with state 5,
      // its right side.
      g_sourcetype = c.source_type, g_sourceidx = c.source_type == 0 ? 0 : c.source_type;
      g_sourcestate = c.source_type == 0 ? 5 : c.source_type;
      locate_sink_end(&x, &y);
      EXPECT_EQ(g_sinktype, c.kind);
      if (c.kind > 0) {
        EXPECT_EQ(g_sinkstate, c.kind);
      }
    } else {
      locate_source_end(&x, &y);
      EXPECT_EQ(g_sourcetype, c.kind);
      if (c.kind > 0) {
        EXPECT_EQ(g_sourcestate, c.kind);
      }
    }
  }
}

TEST_F(EndPicksTest, BoxPicksTakeASideAndKeepTheOtherEndsActivity) {
  Page(kMethIdef0);
  Box(100, 100, 200, 200);
  Box(400, 100, 500, 200);
  // An arbitrary activity for the other end, which the source pick must leave alone.
  g_sinkact = 7;
  int x = 195, y = 150;
  locate_source_end(&x, &y);
  EXPECT_EQ(g_sourcetype, 0);
  EXPECT_EQ(g_sourceidx, 0);
  EXPECT_EQ(g_sourcestate, 5);
  EXPECT_EQ(g_sourceact, 0);
  EXPECT_EQ(g_sinkact, 7);
  EXPECT_EQ(x, 200);
  g_sinkact = -1;
  // The source picked above stays in the globals and is the one this sink is paired with.
  g_substate = 2;
  x = 405, y = 150;
  locate_sink_end(&x, &y);
  EXPECT_EQ(g_sinktype, 0);
  EXPECT_EQ(g_sinkidx, 1);
  EXPECT_EQ(g_sinkstate, 3);
  EXPECT_EQ(g_sinkact, 1);
  EXPECT_EQ(g_sourceact, 0);  // kept through the sink pick
  EXPECT_EQ(x, 400);
  // An IDEF0 left side does not count as a source.
  g_substate = 1;
  g_sinkact = -1;
  g_sourceact = -1;
  x = 405, y = 150;
  locate_source_end(&x, &y);
  EXPECT_EQ(g_sourcetype, -1);
}

// With g_borderlink set, a box side is accepted only if the stub's position suits it. The border
// globals are filled in by hand, as a source pick on a lone stub would leave them.
TEST_F(EndPicksTest, ABoxSinkMustFitTheBorderStubBeingEdited) {
  Page(kMethDfd);
  Box(400, 100, 500, 200);
  const int stub = AddH(-1, 300, 20, 100, 5000, 5000, -1, -1, 0x20);
  Sort();
  g_borderlink = stub;
  g_bordersegtype = 1;
  g_bordersegidx = 0;
  g_sourcetype = 23, g_sourceidx = 23, g_sourcestate = 23;
  g_substate = 2;
  int x = 405, y = 150;  // left side: a stub starting at x 20 fits
  locate_sink_end(&x, &y);
  EXPECT_EQ(g_sinktype, 0);
  EXPECT_EQ(g_sinkstate, 3);
  // The stub on the right part does not fit a left side: the pick ends
  // with the sink as it was.
  page()->hsegs[0].x1 = 900;
  g_sourcetype = 25, g_sourceidx = 25, g_sourcestate = 23;
  // Three different values that no pick produces, so an untouched sink can be told from one reset
  // to -1.
  g_sinktype = 99, g_sinkidx = 98, g_sinkstate = 97;
  x = 405, y = 150;
  locate_sink_end(&x, &y);
  EXPECT_EQ(g_sinktype, 99);
  EXPECT_EQ(g_sinkidx, 98);
  EXPECT_EQ(g_sinkstate, 97);
  EXPECT_EQ(x, 405);
}

// With g_nodab set, a miss at the given point leads to one more try at (g_newrelinkx,
// g_newrelinky). If that try hits, x and y take the fallback point. The failed pick clears the
// flag, so it has to be set again before the next case.
TEST_F(EndPicksTest, WithoutABoxEndThePickTriesTheFallbackPointOnce) {
  Page(kMethDfd);
  Box(100, 100, 200, 200);
  AddH(-1, 400, 300, 600);
  Sort();
  // Nothing at the point; the fallback lies on the segment.
  g_nodab = 1;
  g_newrelinkx = 450, g_newrelinky = 400;
  int x = 800, y = 200;
  locate_source_end(&x, &y);
  EXPECT_EQ(g_sourcetype, 1);
  EXPECT_EQ(x, 450);
  EXPECT_EQ(y, 400);
  // Nothing at either point: the pick fails and g_nodab is cleared.
  g_nodab = 1;
  g_newrelinkx = 800, g_newrelinky = 300;
  x = 800, y = 200;
  locate_source_end(&x, &y);
  EXPECT_EQ(g_sourcetype, -1);
  EXPECT_EQ(g_nodab, 0);
  // With g_nodab boxes are not hit: the point in a box finds nothing.
  g_nodab = 1;
  g_newrelinkx = 800, g_newrelinky = 300;
  x = 150, y = 150;
  locate_source_end(&x, &y);
  EXPECT_EQ(g_sourcetype, -1);
}

TEST_F(EndPicksTest, RelinkMarksAndFixedEnds) {
  Page(kMethDfd);
  const int link = Arrow();
  // A segment of another link, which must keep live at 1 while the three segments of the marked
  // link go to 3.
  const int other = AddH(-1, 500, 300, 400);
  Sort();
  EXPECT_EQ(mark_link_for_relink(link), 1);
  for (int i = 0; i < page()->nhsegs; ++i)
    EXPECT_EQ(page()->hsegs[i].live, page()->hsegs[i].lnk == link ? 3 : 1);
  EXPECT_EQ(page()->vsegs[0].live, 3);
  EXPECT_EQ(g_sourceact, 0);
  EXPECT_EQ(g_sinkact, 1);
  EXPECT_EQ(g_lklabel, -1);
  // A recognisable flag value on the first segment, to show that g_svlabd is taken from the
  // segment at the end asked for.
  page()->hsegs[HIndex(300)].labd = 0x21;
  int x = 0, y = 0;
  // Argument 2 answers the source end at box A (200, 300), and argument 1 the sink end at box B
  // (600, 400).
  relink_fixed_end(link, 2, &x, &y);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(g_svlabd, 0x21);
  relink_fixed_end(link, 1, &x, &y);
  EXPECT_EQ(x, 600);
  EXPECT_EQ(y, 400);
  // Unmarking must bring the link's own inuse back from 3 to 1 as well as the live marks of its
  // segments.
  page()->links[link].inuse = 3;
  unmark_link_segs();
  for (int i = 0; i < page()->nhsegs; ++i) EXPECT_EQ(page()->hsegs[i].live, 1);
  EXPECT_EQ(page()->vsegs[0].live, 1);
  EXPECT_EQ(page()->links[link].inuse, 1);
  (void)other;
}

}  // namespace
}  // namespace pm::test
