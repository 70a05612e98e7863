/*
 * Lays swim lanes on a page from a UDP's values or a role group and checks separators, labels,
 * bands and boxes. A lane is stored as a horizontal segment with its own link and net, and the
 * net's lane_udi record holds the lane's key. Separators() gives pairs of y and key from top to
 * bottom. Creating, deleting a member and applying a list all end in evenly spread separators,
 * while del_swimlane alone leaves the others where they are. Window handles are set only where
 * repainting is checked.
 */
#include "modelstudio/arrows/core/swim_lanes.h"

#include <gtest/gtest.h>

#include "modelstudio/arrows/core/tests/lane_fixture.h"
#include "procdata/core/udp.h"

namespace pm::test {
namespace {

using Lanes = std::vector<std::pair<int, int>>;

// Three separators divide the height into four bands: (650 - 50) / 4 = 150, so the first lies at
// 25 + 150 = 175. The fourth band, 475 to 625, belongs to no lane.
TEST_F(LaneTest, ThreeLanesOnHeight650LieAt175_325_475WithTheirBands) {
  UdpLanes({"Sales", "Kitchen", "Delivery"}, {});
  EXPECT_EQ(Separators(), (Lanes{{175, 0}, {325, 1}, {475, 2}}));
  struct Case {
    int key, top, bottom, result;
  };
  // The key -1 and the unknown key 7 both get the band below the last separator, with result 0.
  // The -99 start values show that the edges are written in that case too.
  for (const Case& c : {Case{0, 20, 175, 1}, Case{1, 175, 325, 1}, Case{2, 325, 475, 1},
                        Case{-1, 475, 625, 0}, Case{7, 475, 625, 0}}) {
    SCOPED_TRACE(c.key);
    int t = -99, b = -99;
    EXPECT_EQ(get_swimlane_band(Dgr(), c.key, &t, &b), c.result);
    EXPECT_EQ(t, c.top);
    EXPECT_EQ(b, c.bottom);
  }
}

TEST_F(LaneTest, SeparatorRecordIsTheLaneArrow) {
  const int u = UdpLanes({"Sales", "Kitchen"}, {{1, 0}});
  sPage* p = Page();
  ASSERT_EQ(p->nhsegs, 1);
  const sHseg& s = p->hsegs[0];
  EXPECT_EQ(s.y, 325);  // (650 - 50) / 2 + 25
  EXPECT_EQ(s.x1, 0);
  EXPECT_EQ(s.x2, 510) << "g_bx[8] * drawing width / 1040";
  EXPECT_EQ(s.src_conn, 5000);
  EXPECT_EQ(s.snk_conn, 5000);
  EXPECT_EQ(s.src_actid, -1);
  EXPECT_EQ(s.snk_actid, -1);
  // 0x01 marks the segment as carrying the label, and 0x60 are the two border bits.
  EXPECT_EQ(s.labd, 0x61);
  const sNlink& l = p->links[s.lnk];
  EXPECT_EQ(l.lkflags & 0xF0, 0xF0);
  EXPECT_EQ(l.width, 1) << "SwimWidth unset";
  const sNet& n = p->nets[l.net];
  EXPECT_EQ(n.labflags & 0x18, 0x18) << "lane label with a key";
  EXPECT_EQ(n.netflags & 0x01, 0);
  // Asserted rather than expected, because the next checks read through the pointer.
  ASSERT_NE(n.lane_udi, nullptr);
  EXPECT_EQ(n.lane_udi->val.sel.one, 1);
  EXPECT_EQ(n.lane_udi->val.sel.count, 1);
  EXPECT_EQ(n.lane_udi->udf, u);
  EXPECT_EQ(n.icom, -1);
  EXPECT_EQ(n.clr[0], 7);
  EXPECT_EQ(n.clr[2], 9);
}

// The label stands 5 above its separator at 325, so it spans 303 to 308 less its own height of 17
// at the top: its edges are 325 - 5 - 17 = 303 and 325 - 5 = 320.
TEST_F(LaneTest, LaneLabelIsMeasuredOnTheFixedMetricContext) {
  UdpLanes({"Sales"}, {{0, 0}});
  const sNet& n = Page()->nets[Page()->links[Page()->hsegs[0].lnk].net];
  // One line of the measuring context: 16 high plus the character extra of 1.
  const int h = 17;
  const int y = 325;
  EXPECT_EQ(n.lab_rect[0], 20);
  EXPECT_EQ(n.lab_rect[1], y - 5 - h);
  EXPECT_EQ(n.lab_rect[2], 200);
  EXPECT_EQ(n.lab_rect[3], y - 5);
  EXPECT_EQ(n.zag_tx, 20);
  EXPECT_EQ(n.zag_ty, y - h - 80);
  EXPECT_EQ(n.zag_ax, 90);
  EXPECT_EQ(n.zag_ay, y - h - 10);
}

// With key -1 the label is not measured but keeps a height of 20: for a separator at 500 it spans
// 475 to 495.
TEST_F(LaneTest, LaneWithoutKeyKeepsTheDefaultLabelAndNoRecord) {
  UdpLanes({"Sales"}, {});
  const int link = add_swimlane(Dgr(), 500, -1, 3, 1);
  ASSERT_GE(link, 0);
  const sNet& n = Page()->nets[Page()->links[link].net];
  EXPECT_EQ(n.lane_udi, nullptr);
  EXPECT_EQ(n.labflags & 0x10, 0);
  EXPECT_EQ(n.lab_rect[1], 475);
  EXPECT_EQ(n.lab_rect[3], 495);
  EXPECT_EQ(n.zag_ty, 500 - 20 - 80);
  EXPECT_EQ(Page()->links[link].labref, 3) << "the link value of a list-UDP lane";
  EXPECT_EQ(n.labflags & 0x04, 0) << "no bitmap on a list-UDP page";
}

TEST_F(LaneTest, RoleLanesComeFromTheRoleGroupWithTheirBitmaps) {
  RoleLanes(2);
  create_swimlanes(Dgr(), {}, 0);
  // (650 - 50) / 3 = 200.
  EXPECT_EQ(Separators(), (Lanes{{225, 0}, {425, 1}}));
  SwimLaneList read;
  read_swimlane_list(Dgr(), read);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].key, 0);
  EXPECT_EQ(read[0].bitmap, 1);
  EXPECT_EQ(read[1].key, 1);
  EXPECT_EQ(pm::arrows::DefaultNetName(Open(m, d), Page()->links[Page()->hsegs[1].lnk].net), "r1");
}

TEST_F(LaneTest, BandSearchEndingAtASeparatorWithoutRecordGivesTheNoLaneBand) {
  UdpLanes({"Sales", "Kitchen", "Delivery"}, {});
  // The middle lane's record is lost: searching for the top lane stops there.
  sNet& n = Page()->nets[pm::arrows::SeparatorNet(Page(), 1)];
  // The qnid is reached only through the record, so it has to go before the record is freed.
  delete n.lane_udi->qnid;
  n.lane_udi = static_cast<sIudf*>(farzfree(n.lane_udi));
  int t = -99, b = -99;
  EXPECT_EQ(get_swimlane_band(Dgr(), 0, &t, &b), 0);
  EXPECT_EQ(t, 475) << "the lowest separator";
  EXPECT_EQ(b, 625);
}

// Only the UDP value is deleted here; the lanes have to follow through the hooks filled first.
// Later members move down by one, so Delivery's lane must change its key from 2 to 1 as well as
// its place.
TEST_F(LaneTest, DeletingALaneMemberDeletesItsLaneAndSpreadsTheRest) {
  pm::arrows::FillLaneHooks();
  const int u = UdpLanes({"Sales", "Kitchen", "Delivery"}, {});
  Dgr()->hwnd = Window();
  const int links = Page()->nlinks, nets = Page()->nnets;
  Paints().clear();
  DelUdpValue(m, u, 1);
  // The Kitchen lane goes, Delivery becomes member 1; two lanes of 200.
  EXPECT_EQ(Separators(), (Lanes{{225, 0}, {425, 1}}));
  EXPECT_EQ(Page()->nlinks, links - 1);
  EXPECT_EQ(Page()->nnets, nets - 1);
  EXPECT_EQ(Paints().back(), (Paint{"update"}));
}

// Deleting a separator directly closes no gap: 175 and 475 stay, and only the band above the
// deleted line, 175 to 325, is repainted. The link and net slots remain in their tables with inuse
// 0.
TEST_F(LaneTest, DeletedLaneRepaintsItsBandAndFreesItsRecords) {
  UdpLanes({"Sales", "Kitchen", "Delivery"}, {});
  Dgr()->hwnd = Window();
  const int net = pm::arrows::SeparatorNet(Page(), 1);
  const int link = Page()->hsegs[1].lnk;
  Paints().clear();
  pm::arrows::del_swimlane(Dgr(), 1);
  EXPECT_EQ(Separators(), (Lanes{{175, 0}, {475, 2}}));
  EXPECT_EQ(Page()->nets[net].inuse, 0);
  EXPECT_EQ(Page()->nets[net].lane_udi, nullptr);
  EXPECT_EQ(Page()->links[link].inuse, 0);
  EXPECT_EQ(Paints(), (std::vector<Paint>{{"lrect", 0, 175, 520, 325}}));
  pm::arrows::del_swimlane(Dgr(), 5);  // no such segment
  EXPECT_EQ(Separators().size(), 2u);
}

TEST_F(LaneTest, SpreadingWithoutAWindowSnapsOnThePagesGrid) {
  UdpLanes({"a", "b"}, {});
  // 100 rows are fewer than the height of 1000 would fill, so the second separator runs into the
  // last row, (100 - 1) * 5 = 495.
  Page()->ycells = 100;  // rows up to y 495
  Page()->aahgt = 1000;
  pm::arrows::update_swimlane_locs(Dgr());
  // (1000 - 50) / 3 = 316: 341 snaps to 340, 656 to the grid's last row.
  EXPECT_EQ(Separators(), (Lanes{{340, 0}, {495, 1}}));
  EXPECT_TRUE(Paints().empty()) << "no window, nothing repainted";
}

TEST_F(LaneTest, LaneLabelsAreFittedIntoTheirLanesTheLowerEdgeWinning) {
  UdpLanes({"a", "b"}, {});  // separators at 225 and 425
  sPage* p = Page();
  sNet& first = p->nets[pm::arrows::SeparatorNet(p, 0)];
  sNet& second = p->nets[pm::arrows::SeparatorNet(p, 1)];
  struct Case {
    const char* what;
    int top, bottom, second_top, second_bottom;  // of lane b's label
  };
  // Lane b spans 225 to 425. The first label moves down by 25 and the second up by 15. The third
  // is 400 high and cannot fit in 200, so its bottom is set to 425 and its top sticks out at 25.
  for (const Case& c : {Case{"pushed above its lane", 200, 220, 225, 245},
                        Case{"reaching below its separator", 420, 440, 405, 425},
                        Case{"taller than its lane", 100, 500, 25, 425}}) {
    SCOPED_TRACE(c.what);
    // Lane a's label is set again for each case, so the return value of 1 can come only from lane
    // b's label.
    first.lab_rect[1] = 100;
    first.lab_rect[3] = 120;
    first.zag_ty = 50;
    first.zag_ay = 60;
    second.lab_rect[1] = c.top;
    second.lab_rect[3] = c.bottom;
    second.zag_ty = 300;
    second.zag_ay = 310;
    EXPECT_EQ(fit_lane_labels(Dgr()), 1);
    EXPECT_EQ(second.lab_rect[1], c.second_top);
    EXPECT_EQ(second.lab_rect[3], c.second_bottom);
    EXPECT_EQ(first.lab_rect[1], 100) << "inside its lane";
  }
  second.lab_rect[1] = 300;
  second.lab_rect[3] = 320;
  EXPECT_EQ(fit_lane_labels(Dgr()), 0) << "all fit";
}

// The list gives both the members and their order: key 1 is missing and loses its lane, key 3 is
// new and gets one, and key 2 goes above key 0.
TEST_F(LaneTest, ApplyingALaneListDeletesMissingLanesAndOrdersTheRest) {
  pm::arrows::FillLaneHooks();
  UdpLanes({"a", "b", "c", "d"}, {{0, 0}, {1, 0}, {2, 0}});
  apply_swimlane_list(Dgr(), {{2, 0}, {0, 0}, {3, 0}});
  EXPECT_EQ(Separators(), (Lanes{{175, 2}, {325, 0}, {475, 3}}));
  SwimLaneList read;
  read_swimlane_list(Dgr(), read);
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].key, 2);
  EXPECT_EQ(read[2].key, 3);
  // SeparatorNet counts by position, not by key: position 2 is the lane with key 3, while key 2
  // lies at position 0.
  EXPECT_EQ(get_lane_hseg(Page(), pm::arrows::SeparatorNet(Page(), 2)), 2);
  EXPECT_EQ(get_lane_hseg(Page(), -1), -1);
}

TEST_F(LaneTest, MultipleSelectionListsAlsoGiveLanesOtherUdpsNone) {
  struct Case {
    BYTE type, fmt;
    size_t lanes;
  };
  // An integer list gives lanes only with the format bit 0x80; a text list gives them without it.
  for (const Case& c :
       {Case{XVUdpDataType::kTextList, 0, 2}, Case{XVUdpDataType::kIntegerList, 0x80, 2},
        Case{XVUdpDataType::kIntegerList, 0, 0}, Case{XVUdpDataType::kText, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Deletes from the last index down, so that removing a segment cannot shift those still to be
    // deleted.
    for (int k = Page()->nhsegs - 1; k >= 0; --k) pm::arrows::del_swimlane(Dgr(), k);
    const int u = TextList({"x", "y"}, c.type, c.fmt);
    Page()->lanes_by_udf = 1;
    Page()->lane_udf = u;
    create_swimlanes(Dgr(), {}, 0);
    EXPECT_EQ(Separators().size(), c.lanes);
  }
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// The box belongs to member 1 but is drawn in lane a. A refresh puts its top 5 below the separator
// at 225, at 230.
TEST_F(LaneTest, RefreshReachesEverySwimLaneDiagramOfTheModelOnly) {
  const int u = UdpLanes({"a", "b"}, {});  // 225, 425
  const int box = LaneBox(100, 100, 200, 140);
  SetMember(ActOf(box), u, 1);
  const int other = NewDecomposition(m, top, 0, 0, kMethIdef0);
  Box(m, other, Activity(m, "Plain"), 100, 100, 200, 140);
  create_swimlanes(Dgr(), {}, 1);  // an empty list with refresh only: no new lanes
  EXPECT_EQ(Separators().size(), 2u);
  EXPECT_EQ(BoxAt(box).rect[1], 230) << "moved into lane b by the refresh";
  // Puts the box back into the wrong lane, so the next check depends on refresh_swimlane_pages and
  // not on the refresh before it.
  BoxAt(box).rect[1] = 100;
  BoxAt(box).rect[3] = 140;
  refresh_swimlane_pages(m);
  EXPECT_EQ(BoxAt(box).rect[1], 230);
  EXPECT_EQ(m->dgrs[other].page->dabs[0].rect[1], 100) << "not a swim-lane diagram";
}

}  // namespace
}  // namespace pm::test
