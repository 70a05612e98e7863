/*
 * Checks the sorted segment tables of a page: inserting, deleting, growing and sorting them, and
 * the queries that look up segments at a point or along a link. Tests fill the page through H (y,
 * x1, x2) and V (x, y1, y2), which return the new segment's index or -1, and then read the tables
 * or call a query. The row index hrow maps a grid cell, the coordinate divided by five, to a
 * position in hsegs, so each edit has to keep both in step. Check returns an empty text when they
 * agree, and otherwise a text that names the trouble.
 */
#include "procdata/geometry/segstore.h"

#include <algorithm>
#include <climits>
#include <random>
#include <utility>
#include <vector>

#include "procdata/geometry/segwalk.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

using SegStoreTest = ArrowTest;

TEST(SnapGrid, RoundsToNearestFiveWithHalvesAwayFromZero) {
  // Values from a file reach the ends of the int range without overflowing
  // (the sanitizer build stops on an overflow): they stay the nearest
  // multiple of five inside it.
  const std::pair<int, int> cases[] = {{7, 5},
                                       {8, 10},
                                       {-3, -5},
                                       {-2, 0},
                                       {2, 0},
                                       {12, 10},
                                       {13, 15},
                                       {-12, -10},
                                       {-13, -15},
                                       {0, 0},
                                       {INT_MAX, 2147483645},
                                       {INT_MAX - 1, 2147483645},
                                       {INT_MIN, -2147483645},
                                       {INT_MIN + 1, -2147483645}};
  for (auto [in, out] : cases) {
    SCOPED_TRACE(in);
    int x = in, y = in;
    snapgridinc(&x, &y);
    EXPECT_EQ(x, out);
    EXPECT_EQ(y, out);
  }
}

// The largest y on the page is (ycells - 1) * 5, the start of the last cell, and the smallest
// coordinate is 0. A point inside the page, such as (13, 8), is only rounded, here to (15, 10).
TEST_F(SegStoreTest, SnapGridClampsToThePage) {
  const sPage* p = Page();
  int x = -3, y = 100000;
  snapgrid(g_cww, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, (p->ycells - 1) * 5);
  x = 13;
  y = 8;
  snapgrid(g_cww, &x, &y);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 10);
  x = INT_MIN;
  y = INT_MAX;
  snapgrid(g_cww, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, (p->ycells - 1) * 5);
}

// Segments are ordered by y and then by x1, whatever the order of insertion. Row y = 20 belongs to
// cell 20 / 5 = 4, and its entry is 2 because the two segments of y = 10 come before it.
TEST_F(SegStoreTest, InsertKeepsRowOrderAndIndexes) {
  const int link = new_link(Dgr(), -1);
  H(0, 20, 5, 50, link);
  H(0, 10, 5, 50, link);
  H(0, 10, 3, 50, link);
  const sPage* p = Page();
  ASSERT_EQ(p->nhsegs, 3);
  EXPECT_EQ(std::make_pair(p->hsegs[0].y, p->hsegs[0].x1), std::make_pair(10, 3));
  EXPECT_EQ(std::make_pair(p->hsegs[1].y, p->hsegs[1].x1), std::make_pair(10, 5));
  EXPECT_EQ(p->hsegs[2].y, 20);
  EXPECT_EQ(p->hrow[2], 0);
  EXPECT_EQ(p->hrow[4], 2);
  // An x1 of 3 lies off the five-unit grid, so the check for snapped coordinates is switched off
  // here.
  EXPECT_EQ(Check(0, {.snapped = false, .key_order = true}), "");
}

// The key is the fixed coordinate and the start only. The ends 50 and 60 differ but do not count,
// so the second segment is a duplicate and gets index 1.
TEST_F(SegStoreTest, EqualKeysGoAfterTheExistingOnes) {
  const int a = new_link(Dgr(), -1), b = new_link(Dgr(), -1);
  H(0, 10, 5, 50, a);
  EXPECT_EQ(H(0, 10, 5, 60, b), 1);
  EXPECT_EQ(V(0, 10, 5, 50, a), 0);
  EXPECT_EQ(V(0, 10, 5, 60, b), 1);
  EXPECT_EQ(Page()->hsegs[1].lnk, b);
  EXPECT_EQ(Check(), "");
}

// An entry of hrow may outlive its row, so a reader has to compare the y of the segment it points
// at before using it. Row 6 starts at index 2, moves to 1 when the segment before it goes, and
// returns to 2 when that segment is put back.
TEST_F(SegStoreTest, DeletingARowsOnlySegmentKeepsItsEntryAndShiftsLaterRows) {
  const int link = new_link(Dgr(), -1);
  H(0, 10, 5, 50, link);
  H(0, 20, 5, 50, link);  // the only segment of row 4, index 1
  H(0, 30, 5, 50, link);
  H(0, 30, 60, 90, link);
  sPage* p = Page();
  ASSERT_EQ(p->hrow[6], 2);
  del_hseg(Dgr(), 1);
  EXPECT_EQ(p->nhsegs, 3);
  EXPECT_EQ(p->hrow[4], 1) << "the emptied row keeps the index it had";
  EXPECT_EQ(p->hsegs[1].y, 30) << "which now names a segment of a later row";
  EXPECT_EQ(p->hrow[6], 1);
  EXPECT_EQ(p->hsegs[3].live, 0) << "the vacated slot is no longer live";
  EXPECT_EQ(Check(), "");
  // A segment put back into the emptied row lands where the entry points.
  EXPECT_EQ(H(0, 20, 5, 50, link), 1);
  EXPECT_EQ(p->hrow[4], 1);
  EXPECT_EQ(p->hrow[6], 2);
  EXPECT_EQ(Check(), "");
  EXPECT_TRUE(Dgr()->inuse & kDiagChanged);
}

TEST_F(SegStoreTest, FailedGrowthInsertsNothingAndKeepsTheTable) {
  const int link = new_link(Dgr(), -1);
  // Fills every slot without causing growth, so that the next insertion has to allocate.
  for (int i = 0; i < Page()->hsegslots; ++i) H(0, 10 * i, 5, 50, link);
  const int n = Page()->nhsegs;
  ASSERT_EQ(n, Page()->hsegslots);
  {
    DirtyHeap heap;
    DirtyHeap::FailNext(1);
    // The failed allocation reports itself in a message box, which needs an answer ready
    // beforehand.
    boxes_->Answer(IDOK);
    EXPECT_EQ(H(0, 15, 5, 50, link), -1);
  }
  EXPECT_EQ(Page()->nhsegs, n);
  EXPECT_EQ(Page()->hsegslots, n);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "0. Out of Memory");
  EXPECT_EQ(Check(), "");
  // y = 15 sorts after the rows 0 and 10, hence index 2. The table grows by ten slots at a time.
  EXPECT_EQ(H(0, 15, 5, 50, link), 2) << "the next growth works";
  EXPECT_EQ(Page()->hsegslots, n + 10);
  EXPECT_EQ(Check(), "");
}

// With one horizontal segment only index 0 is valid. Index 1 equals the count, -1 lies below the
// range, and the vertical table is empty, so even its index 0 is refused.
TEST_F(SegStoreTest, OutOfRangeDeleteChangesNothing) {
  const int link = new_link(Dgr(), -1);
  H(0, 10, 5, 50, link);
  del_hseg(Dgr(), 1);
  del_hseg(Dgr(), -1);
  del_vseg(Dgr(), 0);
  EXPECT_EQ(Page()->nhsegs, 1);
  EXPECT_EQ(Check(), "");
}

// Random inserts and deletes on both tables against a plain sorted copy; the
// tables must hold together after every single edit.
TEST_F(SegStoreTest, RandomEditsKeepTablesConsistentAfterEveryEdit) {
  // The fixed seed makes the same edits come back on every run, so a failing step can be repeated.
  std::mt19937 rng(11);
  const int link = new_link(Dgr(), -1);
  const sPage* p = Page();
  std::vector<std::pair<int, int>> hkeys, vkeys;
  for (int step = 0; step < 1500; ++step) {
    const bool vertical = rng() % 2;
    auto& keys = vertical ? vkeys : hkeys;
    // Inserts outnumber deletes by about two to one, so the tables grow over the run. An empty
    // table gets an insert, since there is nothing to delete.
    if (keys.empty() || rng() % 3) {
      // Both coordinates take only the 40 multiples of five from 0 to 195, which keeps them on the
      // grid and lets equal keys occur.
      const int fixed = static_cast<int>(rng() % 40) * 5, free = static_cast<int>(rng() % 40) * 5;
      const int i =
          vertical ? V(0, fixed, free, free + 5, link) : H(0, fixed, free, free + 5, link);
      // upper_bound gives the place behind equal keys, the same rule the tables follow. With
      // lower_bound the expected index would be wrong as soon as a key repeats.
      const auto at = std::upper_bound(keys.begin(), keys.end(), std::make_pair(fixed, free));
      ASSERT_EQ(i, at - keys.begin());
      keys.insert(at, {fixed, free});
    } else {
      const int i = static_cast<int>(rng() % keys.size());
      vertical ? del_vseg(Dgr(), i) : del_hseg(Dgr(), i);
      keys.erase(keys.begin() + i);
    }
    ASSERT_EQ(Check(0, {.key_order = true}), "") << "after step " << step;
  }
  ASSERT_EQ(p->nhsegs, static_cast<int>(hkeys.size()));
  for (int i = 0; i < p->nhsegs; ++i)
    EXPECT_EQ(std::make_pair(p->hsegs[i].y, p->hsegs[i].x1), hkeys[i]);
}

// Each break is undone before the next one is made, so the message looked for belongs to the break
// just made. The right entry for cell 4 is 1, and a y of 25 in slot 0 is out of order because slot
// 1 holds 20.
TEST_F(SegStoreTest, CheckerNamesBrokenIndexAndOrder) {
  const int link = new_link(Dgr(), -1);
  H(0, 10, 5, 50, link);
  H(0, 20, 5, 50, link);
  sPage* p = Page();
  p->hrow[4] = 0;
  EXPECT_NE(Check().find("index[4]"), std::string::npos);
  p->hrow[4] = 1;
  p->hsegs[0].y = 25;
  EXPECT_NE(Check().find("out of order"), std::string::npos);
  p->hsegs[0].y = 10;
  p->hsegs[0].labd |= kLabdVisited;
  EXPECT_NE(Check().find("visit mark"), std::string::npos);
  p->hsegs[0].labd = 0;
  p->hsegs[1].lnk = 99;
  EXPECT_NE(Check().find("link 99"), std::string::npos);
}

TEST_F(SegStoreTest, SortRebuildsTheIndexAndClearsTheFlag) {
  const int link = new_link(Dgr(), -1);
  for (int y : {30, 10, 20}) H(0, y, 5, 50, link);
  sPage* p = Page();
  // The order is reversed and every index entry is overwritten with 7, so a correct result can
  // only come from the sort itself.
  std::reverse(p->hsegs, p->hsegs + p->nhsegs);
  std::fill(p->hrow, p->hrow + p->ycells, 7);
  g_sorths = 1;
  sort_hsegs(Dgr());
  EXPECT_EQ(g_sorths, 0);
  EXPECT_EQ(Check(), "");
  // Cells ahead of the first row hold -1. After sorting, y = 20 is the second segment, so cell 4
  // holds 1.
  EXPECT_EQ(p->hrow[0], -1);
  EXPECT_EQ(p->hrow[4], 1);
  for (int x : {40, 10}) V(0, x, 5, 50, link);
  std::swap(p->vsegs[0], p->vsegs[1]);
  g_sortvs = 1;
  sort_vsegs(Dgr());
  EXPECT_EQ(g_sortvs, 0);
  EXPECT_EQ(p->vsegs[0].x, 10);
  EXPECT_EQ(Check(), "");
}

// 12 / 5 and 13 / 5 are both 2, so the two rows compete for one entry. It ends as 1, the index of
// y = 13, and a lookup that starts there never sees index 0. The index therefore relies on
// coordinates being snapped to the grid.
TEST_F(SegStoreTest, SortWithTwoRowsInOneCellGivesTheCellToTheLaterRow) {
  const int link = new_link(Dgr(), -1);
  H(0, 12, 5, 50, link);
  H(0, 13, 5, 50, link);
  sort_hsegs(Dgr());
  EXPECT_EQ(Page()->hrow[2], 1);
  EXPECT_EQ(chk_conn(5, 12), 0) << "unsnapped data: the earlier row is lost";
  EXPECT_EQ(chk_conn(5, 13), 1);
}

// The query takes no link or net, so ends of either arrow count. (200, 0) is the right end of the
// horizontal segment and (300, 150) the lower end of the vertical one.
TEST_F(SegStoreTest, ChkConnFindsEndsOfAnyArrowAndClampsTheCell) {
  const int a = new_link(Dgr(), -1), b = new_link(Dgr(), -1);
  H(0, 0, 100, 200, a);
  V(0, 300, 50, 150, b);
  EXPECT_EQ(chk_conn(200, 0), 1);
  EXPECT_EQ(chk_conn(150, 0), 0) << "the middle of a segment is no end";
  EXPECT_EQ(chk_conn(300, 150), 1);
  EXPECT_EQ(chk_conn(100, -3), 0) << "off the page: clamped to row 0 but y differs";
  EXPECT_EQ(chk_conn(100, -1000), 0);
}

// Result 3 stands for one end and one start at the point, 1 for one end and two starts, and 0 for
// two of each. A point off the page gives 3 as well, so a caller has to look at the two counters
// to tell it from a bend.
TEST_F(SegStoreTest, CountConnsClassifiesPointsAndIgnoresDegenerateSegments) {
  const int link = new_link(Dgr(), -1);
  H(0, 50, 10, 100, link);   // ends at (100, 50)
  V(0, 100, 50, 200, link);  // starts there: a plain bend
  H(0, 50, 100, 100, link);  // degenerate, ignored
  int ends = -1, starts = -1;
  EXPECT_EQ(count_conns(100, 50, &ends, &starts), 3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(starts, 1);
  H(0, 50, 100, 150, link);
  EXPECT_EQ(count_conns(100, 50, &ends, &starts), 1) << "two start there";
  V(0, 100, 10, 50, link);
  EXPECT_EQ(count_conns(100, 50, &ends, &starts), 0);
  EXPECT_EQ(count_conns(100, -50, &ends, &starts), 3) << "off the page: nothing read";
  EXPECT_EQ(ends + starts, 0);
}

TEST_F(SegStoreTest, NextHconnSkipsOnlyDegenerateBends) {
  const int a = NamedNet(0, "A");
  const int link = new_link(Dgr(), a);
  const int group = Page()->nets[a].pnet;
  // Zero length with both connection codes 0 makes this a degenerate bend, which the lookup passes
  // over. A sink code of -1 is enough to make the same segment count.
  const int bend = H(0, 50, 100, 100, link, 0, 0);
  EXPECT_EQ(get_next_hconn(Page(), 100, 50, -1, group), -1);
  Page()->hsegs[bend].snk_conn = -1;
  EXPECT_EQ(get_next_hconn(Page(), 100, 50, -1, group), bend);
  EXPECT_EQ(get_next_hconn(Page(), 100, 50, -1, group + 1), -1) << "another group";
  V(0, 100, 50, 70, link);
  EXPECT_EQ(get_next_vconn(Page(), 100, 50, -1, group), 0);
  // The search resumes behind the index passed in, so after segment 0 nothing is left.
  EXPECT_EQ(get_next_vconn(Page(), 100, 50, 0, group), -1);
}

TEST_F(SegStoreTest, FrontConnAndBackAndForwardLinks) {
  const int n1 = NamedNet(0, "A");
  const int n2 = new_net(Dgr());
  // n2 joins the group of n1 but stays a net of its own, which lets the lookups by group and by
  // net give different answers.
  Page()->nets[n2].pnet = n1;
  const int l1 = new_link(Dgr(), n1), l2 = new_link(Dgr(), n2);
  H(0, 50, 10, 100, l1, 0, -1);
  H(0, 50, 100, 200, l2, -1, 0);
  V(0, 100, 50, 150, l1, -1, 0);
  // The front lookups return a segment that ends at the point. The first horizontal one does,
  // while the vertical one starts there and is not returned.
  EXPECT_EQ(get_hfrontconn(100, 50, -1, n1), 0);
  EXPECT_EQ(get_vfrontconn(100, 50, -1, n1), -1);
  EXPECT_EQ(get_source_link(100, 50, n1), l1);
  // Asked for n1, this gives l2, a link of net n2, so it goes by the group. The forward and
  // backward lookups below compare the net itself: for n2 nothing ends here, hence -1.
  EXPECT_EQ(get_sink_link(100, 50, n1), l2);
  EXPECT_EQ(get_fwd_link(100, 50, n1), l1) << "the vertical segment of net n1";
  EXPECT_EQ(get_fwd_link(100, 50, n2), l2);
  EXPECT_EQ(get_back_link(100, 50, n2), -1);
  EXPECT_EQ(get_back_link(100, 50, n1), l1);
  EXPECT_EQ(get_back_link(100, 50, 99), -1);
}

TEST_F(SegStoreTest, NextSegFollowsTheLinkWithoutMarking) {
  // l2 is put on the net of l1, so two segments of the same net start at (100, 50). Only the link
  // tells them apart, and the walk has to choose the vertical one.
  const int l1 = new_link(Dgr(), -1), l2 = new_link(Dgr(), Page()->links[l1].net);
  const int first = H(0, 50, 10, 100, l1);
  H(0, 50, 100, 200, l2);
  V(0, 100, 50, 150, l1);
  int kind = 0;
  EXPECT_EQ(bget_next_seg(Page(), kSegH, first, &kind), 0);
  EXPECT_EQ(kind, kSegV);
  EXPECT_EQ(Page()->vsegs[0].labd, 0);
  EXPECT_EQ(bget_next_seg(Page(), kSegV, 0, &kind), -1);
  EXPECT_EQ(bget_next_seg(Page(), 3, 0, &kind), -1);
}

TEST_F(SegStoreTest, NextSourceRunsFourPassesAndRestartsOnMinusOne) {
  const int link = new_link(Dgr(), -1);
  sPage* p = Page();
  const int node = H(0, 10, 10, 50, link, -1, 0);
  const int box = V(0, 100, 10, 50, link, 3, 0);
  p->vsegs[box].src_actid = 4;
  const int border = H(0, 20, 20, 50, link, 5000, 0);
  p->hsegs[border].labd = kLabdSrcBorder;
  std::vector<std::pair<int, int>> seen;
  int kind = 0;
  // The kind and index of the last hit are passed back in, so each call resumes where the previous
  // one stopped.
  for (int i = bget_next_source(p, 0, -1, &kind); i >= 0; i = bget_next_source(p, kind, i, &kind))
    seen.push_back({kind, i});
  // Sources come by class and not by table position: first the one at the border, then the one at
  // a box, then the one with code -1. The last has index 0 yet follows the border segment at index
  // 1.
  const std::vector<std::pair<int, int>> expected = {{kSegH, 1}, {kSegV, box}, {kSegH, node}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(border, 1);
  EXPECT_EQ(bget_next_source(p, kSegH, -1, &kind), 1) << "prev -1 starts again at pass 0";
}

// Without a matching segment, kind and index become -1 and the code keeps its old value, so the
// index must be tested before the code is used.
TEST_F(SegStoreTest, SourceAndSinkSegmentsOfALink) {
  const int link = new_link(Dgr(), -1);
  sPage* p = Page();
  int kind = 9, seg = 9, code = 77;
  w_getsourceseg(g_cww, link, &kind, &seg, &code);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(seg, -1);
  EXPECT_EQ(code, 77) << "the code is left alone";
  V(0, 100, 10, 50, link, 3, 0);
  const int dead = H(0, 10, 10, 100, link, 4, 0);
  // The dead segment also carries a source code, 4, but it is passed over and the vertical segment
  // with code 3 is reported.
  p->hsegs[dead].live = 0;
  w_getsourceseg(g_cww, link, &kind, &seg, &code);
  EXPECT_EQ(kind, kSegV);
  EXPECT_EQ(code, 3);
  H(0, 50, 100, 200, link, 0, 6);
  w_getsinkseg(g_cww, link, &kind, &seg, &code);
  EXPECT_EQ(kind, kSegH);
  EXPECT_EQ(code, 6);
}

// A link counts as labelled only if one of its segments has the label bit and its net has a name.
// The stub query returns 0 for the segment open at both ends and 1 for an ordinary one or an
// unknown kind.
TEST_F(SegStoreTest, LabelledLinksAndStubs) {
  const int named = NamedNet(0, "Named");
  const int l1 = new_link(Dgr(), named), l2 = new_link(Dgr(), -1);
  const int s1 = H(0, 10, 10, 100, l1, kConnOpen, kConnOpen);
  const int s2 = H(0, 20, 10, 100, l2);
  EXPECT_EQ(link_labeled(l1), 0);
  Page()->hsegs[s1].labd |= kLabdLabel;
  EXPECT_EQ(link_labeled(l1), 1);
  EXPECT_EQ(w_link_labeled(g_cww, l1), 1);
  Page()->hsegs[s2].labd |= kLabdLabel;
  EXPECT_EQ(link_labeled(l2), 0) << "an unnamed net has no label";
  EXPECT_EQ(is_not_a_stub(Dgr(), kSegH, s1), 0);
  EXPECT_EQ(is_not_a_stub(Dgr(), kSegH, s2), 1);
  EXPECT_EQ(is_not_a_stub(Dgr(), 5, s1), 1);
}

// Links made with net -1 get separate groups, so arrows that meet at a point are counted apart. At
// (100, 50) arrow a has one end and one start, while its zero-length segment adds nothing.
TEST_F(SegStoreTest, CountRealConnsCountsTheGroupOnly) {
  const int a = new_link(Dgr(), -1), b = new_link(Dgr(), -1);
  const int ga = LinkGroupOf(a);
  H(0, 50, 10, 100, a);
  V(0, 100, 50, 150, a);
  V(0, 100, 50, 50, a);  // degenerate
  H(0, 50, 100, 200, b);
  EXPECT_EQ(count_real_conns(ga, 100, 50), 2);
  EXPECT_EQ(count_real_conns(LinkGroupOf(b), 100, 50), 1);
}

}  // namespace
}  // namespace pm::test
