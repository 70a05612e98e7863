// Spreading the arrow ends along a box side.
#include "modelstudio/arrows/core/side_spreading.h"

#include "modelstudio/diagramwin/core/tests/editor_fixture.h"

namespace pm::test {
namespace {

class SpreadTest : public EditorPageTest {
 protected:
  // The y of the horizontal segment of `link` that ends at x.
  int YAt(int link, int x) const {
    for (int i = 0; i < page()->nhsegs; ++i) {
      const sHseg& s = page()->hsegs[i];
      if (s.lnk == link && (s.x1 == x || s.x2 == x)) return s.y;
    }
    return -1;
  }
};

TEST_F(SpreadTest, EndsOnALeftSideGoToEqualDistances) {
  struct Case {
    std::vector<int> from, to;
  };
  for (const Case& c :
       {Case{{110, 140, 190}, {120, 150, 180}}, Case{{190}, {150}}, Case{{105, 195}, {125, 170}}}) {
    SCOPED_TRACE(c.from.size());
    NewPage(kMethDfd);
    const int b = Box(100, 100, 200, 200);
    const int a = page()->dabs[b].actid;
    std::vector<int> links;
    for (int y : c.from) links.push_back(AddH(-1, y, 20, 100, 5000, 3, -1, a, kLabdSrcBorder));
    Sort();
    spread_dab_side(nullptr, b, 3, 0);
    for (std::size_t i = 0; i < links.size(); ++i) EXPECT_EQ(YAt(links[i], 100), c.to[i]);
    EXPECT_EQ(g_spreading, 0);
    EXPECT_EQ(s_noheal, 0);
    EXPECT_TRUE(pm::procdata::CheckSegmentTables(page()).empty());
    Renew();
  }
}

TEST_F(SpreadTest, SideAngleKeysFollowTheFarEnds) {
  struct Case {
    int side, x, y, fx, fy, key;
  };
  for (const Case c : {Case{5, 200, 150, 400, 50, -4835}, Case{5, 200, 150, 400, 250, 4835},
                       Case{3, 100, 150, -100, 50, -4835}, Case{3, 100, 150, -100, 250, 4835},
                       Case{5, 200, 150, -1, 50, 0}, Case{4, 150, 100, 150, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.side << " to " << c.fx << "," << c.fy);
    EXPECT_EQ(side_angle_key(c.side, c.x, c.y, c.fx, c.fy), c.key);
  }
}

TEST_F(SpreadTest, FarPointsSkipInnerBends) {
  NewPage(kMethDfd);
  const int link = AddV(-1, 40, 190, 110, 5000, 0);
  AddH(link, 110, 40, 100, 0, 3);
  const int lone = AddH(-1, 300, 100, 200, 0, 0);
  Sort();
  int x = 0, y = 0;
  link_source_point(page(), link, &x, &y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 190);
  link_sink_point(page(), link, &x, &y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 110);
  link_source_point(page(), lone, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
}

// Two ends on the left side whose far ends lie in the opposite order:
// sorting by direction turns them round, but only when asked, on a diagram
// that is not IDEF0, with both model settings on.
TEST_F(SpreadTest, OnlySortedSpreadsOffIdef0ReorderTheEnds) {
  struct Case {
    BYTE meth;
    int sort;
    BYTE settings;
    bool swapped;
  };
  for (const Case c : {Case{kMethIdef0, 1, 1, false}, Case{kMethDfd, 0, 1, false},
                       Case{kMethDfd, 1, 0, false}, Case{kMethDfd, 1, 1, true}}) {
    SCOPED_TRACE(testing::Message() << int(c.meth) << " sort " << c.sort << " " << int(c.settings));
    NewPage(c.meth);
    m_->sortarrows = m_->autoadj = c.settings;
    const int b = Box(100, 100, 200, 200);
    const int a = page()->dabs[b].actid;
    // Upper end coming from below, lower end from above.
    const int up = AddV(-1, 40, 190, 110, 5000, 0, -1, -1, kLabdSrcBorder);
    AddH(up, 110, 40, 100, 0, 2, -1, a);
    const int low = AddV(-1, 60, 30, 190, 5000, 0, -1, -1, kLabdSrcBorder);
    AddH(low, 190, 60, 100, 0, 1, -1, a);
    Sort();
    spread_dab_side(nullptr, b, 3, c.sort);
    EXPECT_EQ(YAt(up, 100), c.swapped ? 170 : 125);
    EXPECT_EQ(YAt(low, 100), c.swapped ? 125 : 170);
    Renew();
  }
}

TEST_F(SpreadTest, TheHundredTwentiethEndShowsTheStackLimitAndStays) {
  NewPage(kMethDfd);
  const int b = Box(100, 300, 200, 400);
  const int a = page()->dabs[b].actid;
  std::vector<int> links;
  for (int i = 0; i < 120; ++i)
    links.push_back(AddH(-1, 20 + 5 * i, 20, 100, 5000, 3, -1, a, kLabdSrcBorder));
  Sort();
  box_->Answer(IDOK);
  spread_dab_side(nullptr, b, 3, 0);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text,
            "STACK LIMIT EXCEEDED.\nToo many connections on one side.\nPlease Notify Halvane.");
  EXPECT_EQ(box_->Calls()[0].requestedType, UINT(MB_OK));
  EXPECT_EQ(YAt(links[119], 100), 615);
  // The others run past the box at the least step, 5 units apart.
  EXPECT_EQ(YAt(links[1], 100) - YAt(links[0], 100), 5);
}

TEST_F(SpreadTest, ASideWithoutEndsChangesNothing) {
  NewPage(kMethDfd);
  const int b = Box(100, 100, 200, 200);
  const int link = AddH(-1, 150, 200, 300, 5, 5000, page()->dabs[b].actid, -1);
  Sort();
  const std::vector<SegRow> before = Segs();
  spread_dab_side(nullptr, b, 3, 1);
  EXPECT_EQ(Segs(), before);
  EXPECT_EQ(HOf(link)->y, 150);
}

TEST_F(SpreadTest, ABoxToBoxEndIsStackedForTheRouter) {
  NewPage(kMethDfd);
  const int b = Box(100, 100, 200, 200);
  const int other = Box(400, 100, 500, 200);
  const int link = AddH(-1, 110, 200, 400, 5, 3, page()->dabs[b].actid, page()->dabs[other].actid);
  Sort();
  // Counts the re-routing of the stack instead of routing it.
  struct CountingReroute : pm::diagramwin::DefaultEditorHost {
    int reroutes = 0;
    void rerouteLinkStack(HWND, int box, int spread) override {
      EXPECT_EQ(box, -1);
      EXPECT_EQ(spread, 0);
      ++reroutes;
    }
  } host;
  pm::diagramwin::SetEditorHost(&host);
  spread_dab_side(nullptr, b, 5, 0);
  pm::diagramwin::SetEditorHost(nullptr);
  EXPECT_EQ(host.reroutes, 1);
  ASSERT_EQ(g_lkstkcnt, 1);
  EXPECT_EQ(g_lkstk[0].lnk, link);
  EXPECT_EQ(g_lkstk[0].y1, 150);  // the end at the spread box
  EXPECT_EQ(g_lkstk[0].y2, 110);  // the far end where it was
  EXPECT_EQ(g_lkstk[0].x1, 200);
  EXPECT_EQ(g_lkstk[0].x2, 400);
  EXPECT_EQ(g_lkstkon, 0);
  // The stacked link keeps its path until the router lays it out.
  EXPECT_EQ(HOf(link)->y, 110);
}

TEST_F(SpreadTest, TheLinkStackGrowsByTwentyThenTen) {
  for (const int pushes : {1, 20, 21, 31}) {
    SCOPED_TRACE(pushes);
    g_lkstkcnt = 0;
    for (int i = 0; i < pushes; ++i) {
      grow_lkstk();
      g_lkstk[g_lkstkcnt++].lnk = i;
    }
    EXPECT_EQ(g_lkstkmax, pushes <= 20 ? 20 : (pushes <= 30 ? 30 : 40));
    EXPECT_EQ(g_lkstk[pushes - 1].lnk, pushes - 1);
    farzfree(g_lkstk);
    g_lkstk = nullptr;
    g_lkstkmax = g_lkstkcnt = 0;
  }
}

}  // namespace
}  // namespace pm::test
