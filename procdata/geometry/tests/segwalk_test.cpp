/*
 * Checks the walk along arrows that marks segments as it goes. get_next_source finds the start of
 * an arrow and get_next_seg follows it from segment to segment, both relying on the visited bit in
 * labd to avoid repeats. The marks outlast the walk, so reset_cycleflags has to run before the
 * page is walked again and before Check, which reports them as trouble.
 */
#include "procdata/geometry/segwalk.h"

#include <set>
#include <utility>

#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

using SegWalkTest = ArrowTest;

TEST_F(SegWalkTest, HconnOnAPageWithoutHorizontalSegmentsFindsNothing) {
  EXPECT_EQ(get_hconn(Page(), 100, 100, -1, 0), -1);
  EXPECT_EQ(get_vconn(Page(), 100, 100, -1, 0), -1);
}

// Both segments have the same y and start, so they keep their order of insertion as indexes 0 and
// 1. Marking the first by hand makes the same call return the second.
TEST_F(SegWalkTest, ConnSkipsMarkedSegments) {
  const int link = new_link(Dgr(), -1);
  const int group = LinkGroupOf(link);
  H(0, 50, 100, 150, link);
  H(0, 50, 100, 200, link);
  EXPECT_EQ(get_hconn(Page(), 100, 50, -1, group), 0);
  Page()->hsegs[0].labd |= kLabdVisited;
  EXPECT_EQ(get_hconn(Page(), 100, 50, -1, group), 1);
  EXPECT_EQ(get_hconn(Page(), 100, 50, 1, group), -1);
}

// The arguments are identical in each call, so only the marks can make the answers differ. Once
// both sources are marked the result is -1, until the reset makes the first one available again.
TEST_F(SegWalkTest, NextSourceTwiceWithoutResetGivesDifferentSegments) {
  const int link = new_link(Dgr(), -1);
  H(0, 50, 10, 100, link, -1, 0);
  H(0, 60, 10, 100, link, -1, 0);
  int kind = 0;
  const int a = get_next_source(Page(), 0, -1, &kind);
  const int b = get_next_source(Page(), 0, -1, &kind);
  EXPECT_NE(a, b);
  EXPECT_EQ(get_next_source(Page(), 0, -1, &kind), -1);
  reset_cycleflags(Page());
  EXPECT_EQ(get_next_source(Page(), 0, -1, &kind), a);
}

// Walking every arrow from its start segment with get_next_source and
// get_next_seg visits each segment once.
TEST_F(SegWalkTest, ArrowWalkVisitsEachSegmentOnce) {
  // The first arrow has three segments, through (100, 50) and (100, 200), and the second has two,
  // through (400, 100), which makes the five expected below.
  const int l1 = new_link(Dgr(), -1), l2 = new_link(Dgr(), -1);
  sPage* p = Page();
  const int h1 = H(0, 50, 10, 100, l1, 3, 0);
  p->hsegs[h1].src_actid = 0;
  V(0, 100, 50, 200, l1, 0, 0);
  H(0, 200, 100, 300, l1, 0, 5);
  const int v2 = V(0, 400, 20, 100, l2, kConnOpen, 0);
  p->vsegs[v2].labd = kLabdSrcBorder;
  H(0, 100, 400, 500, l2, 0, kConnOpen);
  // A multiset keeps repeats, so a segment visited twice would raise its size above that of the
  // set built from it.
  std::multiset<std::pair<int, int>> seen;
  int kind = 0;
  for (int s = get_next_source(p, 0, -1, &kind); s >= 0;) {
    // The inner loop moves its own copies, leaving kind and s at the source, from which the search
    // for the next arrow resumes.
    int k = kind, i = s;
    seen.insert({k, i});
    int nk = 0;
    for (int n = get_next_seg(p, k, i, &nk); n >= 0; n = get_next_seg(p, k, i, &nk)) {
      k = nk;
      i = n;
      seen.insert({k, i});
    }
    s = get_next_source(p, kind, s, &kind);
  }
  EXPECT_EQ(seen.size(), 5u);
  const std::set<std::pair<int, int>> distinct(seen.begin(), seen.end());
  EXPECT_EQ(distinct.size(), 5u);
  EXPECT_NE(Check(), "") << "the walk leaves its marks";
  reset_cycleflags(p);
  EXPECT_EQ(Check(), "");
}

// Both segments share a link, but one ends at (100, 50) and the other starts at (300, 50). A
// common link is not enough: the ends have to meet.
TEST_F(SegWalkTest, NextSegOnTheLastSegmentMarksNothing) {
  const int link = new_link(Dgr(), -1);
  H(0, 50, 10, 100, link);
  V(0, 300, 50, 100, link);
  int kind = 0;
  EXPECT_EQ(get_next_seg(Page(), kSegH, 0, &kind), -1);
  EXPECT_EQ(Check(), "");
  EXPECT_EQ(get_next_seg(Page(), 7, 0, &kind), -1);
}

TEST_F(SegWalkTest, CallArrowNeedsASinkBelowRow100) {
  const int act = new_activ(m_);
  const int link = new_link(Dgr(), -1);
  const int v = V(0, 300, 50, 105, link, kConnOpen, kConnOpen);
  // The cases edit this segment in place, so nothing may be inserted while the reference is in
  // use. Changing y2 leaves the order intact, as the table is sorted by x and y1.
  sVseg& s = Page()->vsegs[v];
  s.src_actid = act;
  s.labd = kLabdSnkBorder;
  struct Case {
    const char* name;
    int y2;
    BYTE labd;
    int kind;
    int snk_actid;
    int expected;
  };
  const Case cases[] = {
      {"sink at 101", 101, kLabdSnkBorder, 0, -1, 1},
      {"sink at 100", 100, kLabdSnkBorder, 0, -1, 0},
      {"sink tunnelled", 200, kLabdSnkBorder | 0x08, 0, -1, 0},
      {"source at border too", 200, kLabdBorders, 0, -1, 0},
      {"label bit is no matter", 200, kLabdSnkBorder | kLabdLabel, 0, -1, 1},
      {"not a plain activity", 200, kLabdSnkBorder, 1, -1, 0},
      {"sink at a box", 200, kLabdSnkBorder, 0, act, 0},
  };
  // Each case sets every field that varies, so nothing carries over from the one before. The limit
  // is strict: a sink at 101 counts and one at 100 does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.y2 = c.y2;
    s.labd = c.labd;
    s.snk_actid = c.snk_actid;
    m_->acts[act].kind = static_cast<BYTE>(c.kind);
    EXPECT_EQ(is_call_arrow(m_, Page(), v), c.expected);
  }
  EXPECT_EQ(is_call_arrow(m_, Page(), 5), 0);
  EXPECT_EQ(is_call_arrow(nullptr, Page(), v), 0);
}

}  // namespace
}  // namespace pm::test
