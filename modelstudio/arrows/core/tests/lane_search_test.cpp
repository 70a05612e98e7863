// Lane and range searches on a 209 x 129 page.
#include "modelstudio/arrows/core/lane_search.h"

#include "modelstudio/arrows/core/side_choice.h"
#include "modelstudio/arrows/core/tests/router_fixture.h"

namespace pm::test {
namespace {

class LaneSearchTest : public RouterPageTest {};

TEST_F(LaneSearchTest, RunIsBlockedOnlyByOverlappingSegmentsOfItsRow) {
  struct Case {
    const char* name;
    int x1, x2, y;
    int blocked;
  };
  const Case cases[] = {
      {"TouchingAtTheEnd", 200, 300, 50, 0},
      {"Inside", 150, 160, 50, 1},
      {"AnotherRow", 150, 160, 55, 0},
      {"CoveringTheRun", 50, 250, 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    Blocker(true, c.y, c.x1, c.x2);
    EXPECT_EQ(hlane_blocked(50, 100, 200, 100, 200, -1, 0), c.blocked);
    // The same on a column.
    Blocker(false, c.y, c.x1, c.x2);
    EXPECT_EQ(vlane_blocked(50, 100, 200, 100, 200, -1, 0), c.blocked);
  }
}

TEST_F(LaneSearchTest, SkippedSegmentDoesNotBlock) {
  NewPage(kMethDfd);
  Blocker(true, 50, 150, 160);
  // The sixth argument is the index of a segment to leave out. The blocker is segment 0 of the new
  // page and would block with -1.
  EXPECT_EQ(hlane_blocked(50, 100, 200, 100, 200, 0, 0), 0);
}

TEST_F(LaneSearchTest, BoxesBlockWithinFiveUnits) {
  struct Case {
    int bottom;  // of a box above the run at y 50
    int blocked;
  };
  // The gaps to the run are 4, 5 and 6 units, so a box exactly 5 away still blocks.
  for (const Case c : {Case{46, 1}, Case{45, 1}, Case{44, 0}}) {
    SCOPED_TRACE(c.bottom);
    NewPage(kMethDfd);
    next_box_ = 0;
    Box(120, 0, 180, c.bottom);
    EXPECT_EQ(hlane_blocked(50, 100, 200, 100, 200, -1, 0), c.blocked);
    // With the last argument 1 boxes are not looked at, so even the nearest one leaves the run
    // free.
    EXPECT_EQ(hlane_blocked(50, 100, 200, 100, 200, -1, 1), 0);
  }
}

TEST_F(LaneSearchTest, ExtrasWidenTheRunOnlyOnIdef0) {
  for (const BYTE meth : {kMethIdef0, kMethDfd, kMethIdef3}) {
    SCOPED_TRACE(static_cast<int>(meth));
    NewPage(meth);
    Blocker(true, 50, 300, 350);
    // The blocker at 300..350 misses the run 100..200 and lies only in the wider 0..400 given by
    // the extras, so it shows whether the method counts them.
    EXPECT_EQ(hlane_blocked(50, 100, 200, 0, 400, -1, 0), meth == kMethIdef0 ? 1 : 0);
  }
}

TEST_F(LaneSearchTest, FreeLaneAlternatesAroundTheStart) {
  struct Case {
    std::vector<int> blocked;
    int found;
  };
  // The search tries 100, 105, 95, 110, 90: steps of 5, the higher side first. Each case blocks
  // one more lane of that sequence.
  const Case cases[] = {
      {{}, 100}, {{100}, 105}, {{100, 105}, 95}, {{100, 105, 95}, 110}, {{100, 105, 95, 110}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found);
    NewPage(kMethDfd);
    for (int row : c.blocked) Blocker(true, row, 0, 300);
    EXPECT_EQ(find_free_hlane(100, 200, 50, 150, 100, 100), c.found);
  }
}

TEST_F(LaneSearchTest, FreeLaneStartsAtTheFallbackOutsideTheRange) {
  NewPage(kMethDfd);
  // The start 10 is outside 50..150, so the search begins at the fallback 120. With the fallback
  // outside as well, as in the next call, it begins at the low bound 50.
  EXPECT_EQ(find_free_vlane(100, 200, 50, 150, 10, 120), 120);
  EXPECT_EQ(find_free_vlane(100, 200, 50, 150, 10, 300), 50);
  // Every lane of the range blocked.
  for (int x = 50; x <= 150; x += 5) Blocker(false, x, 0, 300);
  EXPECT_EQ(find_free_vlane(100, 200, 50, 150, 100, 100), -1);
}

TEST_F(LaneSearchTest, FreeRangeOfALineOutsideTheGridHasNoSegments) {
  NewPage(kMethDfd);
  Blocker(true, 640, 0, 100);  // clamped onto the last row
  int lo = 1, hi = 1;
  // Row 5000 must not be clamped onto the last row, where it would meet the blocker; it gets the
  // full width 0..1040 instead.
  hrow_free_range(100, 5000, 200, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1040);
  vcol_free_range(100, -400, 200, &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 640);
}

TEST_F(LaneSearchTest, FreeRangeStopsAtNeighboursAndBoxes) {
  NewPage(kMethDfd);
  Blocker(true, 100, 20, 60);
  Blocker(true, 100, 400, 450);
  Box(600, 80, 700, 140);
  int lo = 0, hi = 0;
  hrow_free_range(150, 100, 200, &lo, &hi);
  // The bounds keep 5 units off the neighbours that end at 60 and start at 400. The box at 600
  // lies beyond the second one and does not count here.
  EXPECT_EQ(lo, 65);
  EXPECT_EQ(hi, 395);
  const int seg = Blocker(true, 100, 150, 200);
  (void)seg;
  hseg_free_range(1, &lo, &hi);  // the run 150..200, between the other two
  // For an existing segment the bounds are the neighbours' own ends, 60 and 400, without the 5
  // units kept above.
  EXPECT_EQ(lo, 60);
  EXPECT_EQ(hi, 400);
}

TEST_F(LaneSearchTest, MidLaneJoinsTwoRunsInsideTheBorders) {
  NewPage(kMethDfd);
  // Rows 100 and 200 free from 0 to 1040: mode 1 takes the middle.
  EXPECT_EQ(find_mid_vlane(100, 100, 300, 200, 1), 520);
  // Mode 0 starts 10 inside the near bound: x 10 lies left of x 20.
  EXPECT_EQ(find_mid_vlane(100, 100, 300, 200, 0), -1);
}

TEST_F(LaneSearchTest, RangeOverlap) {
  int lo = 0, hi = 0;
  EXPECT_EQ(range_overlap(0, 100, 50, 150, &lo, &hi), 1);
  EXPECT_EQ(lo, 50);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(range_overlap(0, 100, 101, 150, &lo, &hi), 0);
}

TEST_F(LaneSearchTest, BoxEndsAndTheirInset) {
  NewPage(kMethDfd);
  Box(100, 100, 200, 160);
  const int link = Blocker(true, 130, 200, 400);
  // Ties the segment's start at x 200 to the box, whose right side is there; the end at 400 meets
  // no box.
  page()->hsegs[0].src_actid = 0;
  (void)link;
  EXPECT_EQ(hseg_end_at_box(200, 0), 1);
  EXPECT_EQ(hseg_end_at_box(400, 0), 0);
  // A box end is moved 10 units along the segment away from the box, but only 5 while g_dragrecon
  // is set; a free end stays put.
  EXPECT_EQ(inset_hseg_box_end(200, 0), 210);
  g_dragrecon = 1;
  EXPECT_EQ(inset_hseg_box_end(200, 0), 205);
  // A global, so it is set back before the next check and the next test.
  g_dragrecon = 0;
  EXPECT_EQ(inset_hseg_box_end(400, 0), 400);
}

TEST_F(LaneSearchTest, AttachPointSkipsUsedPointsPastTheSide) {
  NewPage(kMethDfd);
  Box(100, 100, 200, 110);
  // Every point of the left side and the first beyond it in use.
  for (int y = 95; y <= 115; y += 5) Blocker(true, y, 50, 100);
  int x = 90, y = 103;
  // Side 3 is the left one, so x goes from 90 to 100. Points 95 to 115 are taken, which leaves
  // 120, below the box's bottom at 110.
  attach_point_on_side(0, 3, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 120);
  x = 150, y = 500;
  attach_point_on_side(7, 4, &x, &y);  // no such box: only snapped
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 500);
}

// Side choice, DFD: S (100,100,200,160).
TEST_F(LaneSearchTest, SidesFaceTheOtherEnd) {
  struct Case {
    const char* name;
    int kkind, kbox;
    int k[4];
    int sside, sx, sy, kside, tx, ty;
    int want_sside, want_sx, want_sy, want_kside;
  };
  // Sides are 3 left, 4 top, 5 right and 6 bottom. In RightToBoxBelow the boxes share x 150..200,
  // so the source changes to its bottom side at the middle of that overlap, (150 + 200 + 5) / 2 =
  // 177, cut to 175.
  const Case cases[] = {
      {"LeftToBoxWhollyRight",
       0,
       1,
       {400, 100, 500, 160},
       3,
       100,
       130,
       3,
       400,
       130,
       5,
       200,
       130,
       3},
      {"RightToBoxBelow", 0, 1, {150, 300, 250, 360}, 5, 200, 130, 4, 180, 300, 6, 175, 160, 4},
      {"ApartBothWaysKeepsTheSide",
       0,
       1,
       {400, 300, 500, 360},
       6,
       150,
       160,
       3,
       400,
       330,
       6,
       150,
       160,
       3},
      // The sink is the left border: the source's first rule compares with
      // the border point alone.
      {"RightToLeftBorder", 23, 23, {0, 0, 0, 0}, 5, 200, 130, 23, 20, 130, 3, 100, 130, 23},
      // A join into an arrow that ends at no box (g_netsink -1): likewise.
      {"RightToArrowEndingAtNoBox", 1, -1, {0, 0, 0, 0}, 5, 200, 130, -1, 50, 300, 3, 100, 130, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage(kMethDfd);
    // choose_sides is given the boxes as 0 and 1, so the count has to start again on each new
    // page.
    next_box_ = 0;
    Box(100, 100, 200, 160);
    if (c.kkind == 0) Box(c.k[0], c.k[1], c.k[2], c.k[3]);
    // The call changes points and sides in place, so it works on copies of the case's values.
    int sx = c.sx, sy = c.sy, tx = c.tx, ty = c.ty, sside = c.sside, kside = c.kside;
    choose_sides(&sx, &sy, &tx, &ty, 0, &sside, 0, 0, c.kkind, &kside, 0, c.kbox);
    EXPECT_EQ(sside, c.want_sside);
    EXPECT_EQ(sx, c.want_sx);
    EXPECT_EQ(sy, c.want_sy);
    EXPECT_EQ(kside, c.want_kside);
  }
}

TEST_F(LaneSearchTest, OverlapMiddleRoundsToFive) {
  // The 177 is then cut down to the grid of 5. Ranges that do not meet, 200 and 201 below, give
  // -1.
  EXPECT_EQ(overlap_mid(100, 200, 150, 250), 175);  // (150 + 200 + 5) / 2 = 177
  EXPECT_EQ(overlap_mid(100, 200, 201, 250), -1);
}

}  // namespace
}  // namespace pm::test
