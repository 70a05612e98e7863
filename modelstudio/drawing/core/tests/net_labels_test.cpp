// Arrow and lane labels with their squiggles: the arrow-names option, lanes
// whose role or UDP gives no name, the one-time layout of a grown label,
// labels outside the band, and the squiggle and parent miniature painters.
#include "modelstudio/drawing/core/net_labels.h"

#include "modelstudio/drawing/core/squiggles.h"
#include "modelstudio/drawing/core/tests/layer_fixture.h"
#include "procdata/geometry/role_dict.h"

namespace {

using pm::test::Seg;

// Each test starts with one arrow, "Parts", at index 0 and one single-selection text UDP with the
// values "Sales" and "Ops". Tests add nets that refer to these by index, paint, and read back the
// recorded text and lines.
class NetLabelsTest : public pm::test::LayerFixture {
 protected:
  NetLabelsTest() {
    TargetAt(-100, -100);
    d_.model.squiggles = 1;
    d_.model.showarrnames = 1;
    d_.icoms.resize(1);
    d_.icoms[0].name = Text("Parts");
    d_.icoms[0].clr[0] = 0xFF;
    d_.icoms[0].inuse = 1;
    d_.Bind();
    values_[0] = Text("Sales");
    values_[1] = Text("Ops");
    // The list points at the fixture's own array, so member 0 reads "Sales" and member 1 "Ops" for
    // as long as the fixture lives.
    list_.vals = values_;
    list_.nstr = list_.n = 2;
    udf_.type = 8;
    udf_.list = &list_;
    d_.model.udfs = &udf_;
    d_.model.udfslots = d_.model.nudfs = 1;
  }
  ~NetLabelsTest() override {
    // The role lane test points the model at a dictionary on its stack and installs a drawer that
    // captures a local by reference. Both are gone when this destructor runs, so neither may stay
    // registered for the next test.
    d_.model.role_dict = nullptr;
    pm::procdata::SetRoleDictDIBDrawer(nullptr);
  }
  // An arrow label for the arrow "Parts" with a squiggle.
  int ArrowLabel(int l, int t, int r, int b) {
    const int n = Net(0);
    sNet& net = d_.nets[n];
    net.icom = 0;
    net.labflags = 0x01;
    net.netflags = 0x01;
    net.lab_rect[0] = l, net.lab_rect[1] = t, net.lab_rect[2] = r, net.lab_rect[3] = b;
    // The squiggle starts at the label's lower left corner and ends 30 right and 40 below it: a
    // label at 100, 100, 160, 116 gives a line from (100, 116) to (130, 156).
    net.zag_tx = l, net.zag_ty = b, net.zag_ax = l + 30, net.zag_ay = b + 40;
    return n;
  }
  // A lane label of a UDP lane showing value `member` of the lane UDP.
  int UdpLane(short member) {
    // This turns the whole page into a page with UDP lanes, so nets added before the call are
    // painted under that setting too.
    d_.page.lanes_by_udf = 1;
    d_.page.lane_udf = 0;
    const int n = Net(0);
    udi_[n].val.sel.one = member;
    sNet& net = d_.nets[n];
    // The net keeps a pointer into udi_, which has four entries, so a test may use this only while
    // the net index is below 4.
    net.lane_udi = &udi_[n];
    net.labflags = kNetLabelSwimLane | 0x10;
    net.lab_rect[0] = 10, net.lab_rect[1] = 300, net.lab_rect[2] = 90, net.lab_rect[3] = 316;
    return n;
  }
  void Paint() { paint_net_labels(cap_.dc, 0, at_.get()); }
  std::vector<std::string> TextList() const {
    std::vector<std::string> out;
    for (const auto& t : Texts2()) out.push_back(std::get<0>(t));
    return out;
  }
  char* values_[2] = {};
  sUdfList list_{};
  sUdf udf_{};
  sIudf udi_[4] = {};
};

TEST_F(NetLabelsTest, ArrowNamesOptionHidesArrowLabelsNotLanes) {
  ArrowLabel(100, 100, 160, 116);
  UdpLane(1);
  Paint();
  EXPECT_EQ(TextList(), (std::vector<std::string>{"Parts", "Ops"}));
  EXPECT_FALSE(Lines().empty());
  // Painting appends to the recording. Without clearing it, the "Parts" text and squiggle of the
  // first pass would still be found in the second.
  cap_.ops.clear();
  d_.model.showarrnames = 0;
  Paint();
  EXPECT_EQ(TextList(), (std::vector<std::string>{"Ops"}));
  EXPECT_TRUE(Lines().empty()) << "the arrow label's squiggle goes with it";
}

// The label flag 0x08 marks an arrow label placed by hand on a page without
// lanes, painted as the arrow's label with its squiggle; on a page with lanes
// the same flag makes the net a lane, painted with the lane's caption.
TEST_F(NetLabelsTest, TheLaneFlagPaintsALaneOnlyOnAPageWithLanes) {
  struct Case {
    const char* name;
    BYTE lanes;
    BYTE flags;
    std::vector<std::string> texts;
    bool squiggle;
  };
  const Case cases[] = {
      {"no lanes, placed by hand", 0, 0x08 | 0x01, {"Parts"}, true},
      {"no lanes, placed by hand and hittable", 0, 0x08 | 0x10 | 0x01, {"Parts"}, true},
      {"UDP lanes, the lane's caption", 1, 0x08 | 0x10 | 0x01, {"Ops"}, false},
      {"UDP lanes, the caption hidden", 1, 0x08 | 0x01, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the table makes the label of each case net 0 again, which the check after the loop
    // relies on.
    d_.nets.clear();
    cap_.ops.clear();
    d_.page.lanes_by_udf = c.lanes;
    d_.page.lane_udf = 0;
    const int n = ArrowLabel(100, 100, 160, 116);
    udi_[n].val.sel.one = 1;
    d_.nets[n].lane_udi = c.lanes ? &udi_[n] : nullptr;
    // This replaces the flags set by ArrowLabel, so the table alone decides them. With lanes, 0x10
    // is what separates a shown caption from a hidden one; without lanes it makes no difference to
    // the painting.
    d_.nets[n].labflags = c.flags;
    Paint();
    EXPECT_EQ(TextList(), c.texts);
    EXPECT_EQ(!Lines().empty(), c.squiggle);
  }
  // An arrow label placed by hand goes with the arrow-names option.
  d_.page.lanes_by_udf = 0;
  // The net of the last case still carries 0x08 and 0x01. With the lanes off it counts as an arrow
  // label again, so only the option can hide it.
  d_.nets[0].lane_udi = nullptr;
  d_.model.showarrnames = 0;
  cap_.ops.clear();
  Paint();
  EXPECT_TRUE(TextList().empty());
}

// Each case has a single fault: type 3 comes with the valid member 1, while members 5 and -1 come
// with the right type 8 but miss the two-entry list.
TEST_F(NetLabelsTest, LanesWithoutAUsableValueShowNoName) {
  struct Case {
    const char* name;
    BYTE type;
    short member;
  } cases[] = {
      {"not a single-selection text list", 3, 1},
      {"value beyond the list", 8, 5},
      {"negative value", 8, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d_.nets.clear();
    cap_.ops.clear();
    udf_.type = c.type;
    const int n = UdpLane(c.member);
    EXPECT_EQ(get_net_name(&d_.ww, n), nullptr);
    Paint();
    EXPECT_TRUE(TextList().empty());
  }
}

TEST_F(NetLabelsTest, RoleLaneWhoseRoleIsGoneShowsItsPictureWithoutName) {
  CRDRoleDictionary dict;
  d_.model.role_dict = &dict;
  // With the value 2 the lanes stand for roles, and the net's icom is read as a role id instead of
  // an arrow index.
  d_.page.lanes_by_udf = 2;
  int pictures = 0;
  pm::procdata::SetRoleDictDIBDrawer(
      [&](CRDRoleDictionary*, LONG, HDC, const RECT&, int, BYTE) { return ++pictures; });
  const int n = Net(0);
  sNet& net = d_.nets[n];
  net.icom = 3;  // a role id the dictionary does not have
  net.labflags = kNetLabelSwimLane | 0x10 | 0x04;
  net.lab_rect[2] = net.lab_rect[3] = 20;
  net.zag_tx = 0, net.zag_ty = 30, net.zag_ax = 40, net.zag_ay = 70;
  EXPECT_EQ(get_net_name(&d_.ww, n), nullptr);
  Paint();
  EXPECT_TRUE(TextList().empty());
  EXPECT_EQ(pictures, 1);
}

// Flag 0x40 asks for a new layout at the next painting. The growth is split by integer division:
// if the label grows by 16 or 17, its top goes from 100 to 92 and the squiggle's start from 116 to
// 108, so the squiggle keeps to the label.
TEST_F(NetLabelsTest, GrownLabelIsLaidOutOnceHalfUpHalfDown) {
  const int n = ArrowLabel(100, 100, 140, 116);
  d_.icoms[0].name = Text("Parts list");
  d_.nets[n].netflags |= 0x40;
  Paint();
  const sNet& net = d_.nets[n];
  EXPECT_EQ(net.netflags & 0x40, 0);
  const int height = net.lab_rect[3] - net.lab_rect[1];
  const int grown = height - pm::test::kLineH;
  EXPECT_GE(grown, pm::test::kLineH);
  EXPECT_LE(grown, pm::test::kLineH + 1);  // with g_fudge
  EXPECT_EQ(net.lab_rect[1], 100 - grown / 2);
  EXPECT_EQ(net.zag_ty, 116 - grown / 2);
  const int top = net.lab_rect[1];
  // The flag is now clear, so a second painting must leave the rectangle alone. Otherwise the
  // label would creep upwards with every repaint.
  Paint();
  EXPECT_EQ(d_.nets[n].lab_rect[1], top) << "laid out once";
}

TEST_F(NetLabelsTest, LabelOutsideTheBandDrawsOnlyItsSquiggleInItsColour) {
  sPalEntry entries[2] = {{0, 0, 0, 0}, {200, 10, 10, 0}};
  sColr pal{};
  pal.palNumEntries = 2;
  pal.palPalEntry = entries;
  d_.model.pal = &pal;
  d_.model.npal = 2;
  g_colrflg = 1;
  const int n = ArrowLabel(800, 100, 860, 116);
  // Index 1 selects the reddish palette entry. Entry 0 is black, so a painter that ignored the
  // net's colour would be noticed.
  d_.nets[n].clr[0] = 1;
  // The label starts at 800, to the right of the band's end at 700, so its text is left out.
  d_.ww.visright = 700;
  Paint();
  // The flag is global, so it is put back before the checks: a failing ASSERT returns at once and
  // would leave colour on for later tests.
  g_colrflg = 0;
  EXPECT_TRUE(TextList().empty());
  const auto lines = cap_.Of("line");
  ASSERT_FALSE(lines.empty());
  // The mask drops the top byte of the COLORREF, where a palette-relative colour carries its
  // marker, and compares just red, green and blue.
  for (const auto& op : lines) EXPECT_EQ(op.penColor & 0xFFFFFF, RGB(200, 10, 10));
}

// On a line from y 0 to 40 the kinks lie 3 units past and 3 before the middle, at 23 and 17, so
// the middle stroke runs backwards and gives the zigzag.
TEST_F(NetLabelsTest, SquiggleKinksSixUnitsEitherSide) {
  draw_squiggle(cap_.dc, 0, 0, 0, 40, g_drtxtcolor, at_.get());
  EXPECT_EQ(Lines(), (std::vector<Seg>{{0, 0, -6, 23}, {-6, 23, 6, 17}, {6, 17, 0, 40}}));
  cap_.ops.clear();
  // A line of one unit each way is too short for a squiggle. It shares the final check with the
  // switched-off option, so neither call may draw a line.
  draw_squiggle(cap_.dc, 0, 0, 1, 1, g_drtxtcolor, at_.get());
  d_.model.squiggles = 0;
  draw_squiggle(cap_.dc, 0, 0, 0, 40, g_drtxtcolor, at_.get());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(NetLabelsTest, ParentMiniatureWidensNarrowBoxesAndNeedsAnOpenParent) {
  // Diagram 0 decomposes activity 0, whose box stands on parent diagram 1.
  const int a = Act(0, 1, "Decomposed");
  pm::test::HandDiagram parent;
  parent.page.aawdt = 1000;
  parent.page.aahgt = 600;
  parent.Box(0, 0, 20, 100).actid = a;
  parent.Box(500, 300, 900, 500).actid = -1;
  d_.dgrs.resize(2);
  d_.dgrs[1] = sDiagr{};
  d_.dgrs[1].inuse = kDiagInUse;
  d_.dgrs[0].kind = kDiagDecomposition;
  d_.dgrs[0].actid = a;
  d_.dgrs[0].parent = 1;
  d_.Bind();
  // The parent's window pointer alone decides here: the same diagram draws nothing while it is
  // null and two boxes once it is set.
  d_.dgrs[1].ww = nullptr;
  draw_parent_miniature(cap_.dc, at_.get());
  EXPECT_TRUE(cap_.Of("rect").empty()) << "a parent never opened";
  d_.dgrs[1].ww = &parent.ww;
  draw_parent_miniature(cap_.dc, at_.get());
  const auto rects = cap_.Of("rect");
  ASSERT_EQ(rects.size(), 2u);
  const int l = 970 - 136;
  EXPECT_EQ(rects[0].box.left + ox_, l);
  // The parent box is 20 wide on a page of 1000, too narrow to show at miniature scale, so it is
  // widened to 5 units.
  EXPECT_EQ(rects[0].box.right + ox_, l + 5);
  EXPECT_EQ(rects[0].box.top + oy_, -65);
  // The filled box is the one whose activity this diagram decomposes; the other box, with activity
  // -1, is only outlined.
  EXPECT_TRUE(rects[0].brush);
  EXPECT_FALSE(rects[1].brush);
  // Both globals must be null after painting, so that no pointer to the parent's window outlives
  // the call.
  EXPECT_EQ(gp_pww, nullptr);
  EXPECT_EQ(g_pww, nullptr);
}

}  // namespace
