// Border arrow marks: the ICOM code beside a border arrow's end and where
// it is left out, tunnel marks under the "&Tunnels" option, the off-page
// reference mark and its label.
#include "modelstudio/drawing/core/border_marks.h"

#include "modelstudio/drawing/core/segment_drawing.h"
#include "modelstudio/drawing/core/tests/layer_fixture.h"
#include "procdata/core/heap.h"

namespace {

// Nothing is drawn until a test has built its segments by hand, called Sort and passed a segment's
// index to draw_hseg or draw_vseg. The checks then read the captured texts and arcs, which pile up
// in cap_.ops until a test clears them.
class BorderMarksTest : public pm::test::LayerFixture {
 protected:
  // These settings together let an ICOM code appear: an IDEF0 decomposition with icomflg on. A
  // test about a missing code has to break one of them, or the open start connection that Input
  // gives.
  BorderMarksTest() {
    TargetAt(-100, -100);
    d_.dgrs[0].kind = kDiagDecomposition;
    d_.dgrs[0].meth = kMethIdef0;
    d_.model.icomflg = 1;
  }
  // An input border arrow: horizontal from the left border to a box.
  sHseg& Input(BYTE number, int x = 20) {
    // Side code 3 with the number gives the text, so Input(2) yields "I2". The segment is returned
    // by reference so that a test can still change it before Sort and drawing.
    sHseg& s = H(100, x, 150, Arrow(1, 0x40), kConnOpen, 3);
    s.labd = kLabdSrcBorder;
    s.auxb[0] = 3;
    s.auxb[1] = number;
    return s;
  }
  std::vector<std::string> TextList() const {
    std::vector<std::string> out;
    for (const auto& t : Texts2()) out.push_back(std::get<0>(t));
    return out;
  }
};

TEST_F(BorderMarksTest, InputCodeEndsOneFudgeBeforeTheBorderCentredOnTheArrow) {
  Input(2);
  Sort();
  draw_hseg(cap_.dc, 0, at_.get());
  const POINT p = TextAt("I2");
  // Two characters of 8 units end g_fudge (1) before x 20.
  EXPECT_EQ(p.x + 2 * pm::test::kCharW, 20 - 1);
  // Half of the line height of 16 is 8, so the text's top is expected at 92, give or take one
  // unit.
  EXPECT_NEAR(p.y, 100 - pm::test::kLineH / 2, 1);
}

// The letter comes from the side code: 4 gives C, 6 gives M, and a code outside 3 to 6 gives a
// question mark. The number follows it unchanged.
struct SideCase {
  const char* name;
  int y1, y2;
  BYTE code, number;
  const char* text;
  bool above;  // the text ends above the start, else starts below it
};

TEST_F(BorderMarksTest, VerticalCodesStandAboveOrBelowTheirStart) {
  const SideCase cases[] = {
      {"control from the top", 10, 100, 4, 1, "C1", true},
      {"mechanism from the bottom", 590, 500, 6, 3, "M3", false},
      {"side code outside 3 to 6", 10, 100, 7, 5, "?5", true},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying both lists makes this case's segment index 0 again and keeps the previous case's
    // text from being found.
    d_.vsegs.clear();
    cap_.ops.clear();
    sVseg& s = V(300, c.y1, c.y2, Arrow(1, 0x40), kConnOpen, 4);
    s.labd = kLabdSrcBorder;
    s.auxb[0] = c.code;
    s.auxb[1] = c.number;
    Sort();
    draw_vseg(cap_.dc, 0, at_.get());
    const POINT p = TextAt(c.text);
    ASSERT_NE(p.x, -9999);
    EXPECT_EQ(p.x, 300 - pm::test::kCharW);  // centred: half of two characters
    // For C1 the start is at y 10, so the text's top may be at -6 at the lowest. For M3 the start
    // is at 590 and the text begins at 593.
    if (c.above)
      EXPECT_LE(p.y + pm::test::kLineH, c.y1);
    else
      EXPECT_EQ(p.y, c.y1 + 3);
  }
}

// Each row differs from the drawable setup in exactly one value, so an empty text list can be put
// down to that value alone.
TEST_F(BorderMarksTest, NoCodeOffIdef0DecompositionsOrForAttachedStarts) {
  struct Case {
    const char* name;
    int kind, sub;
    BYTE meth, option;
    int src;
  } cases[] = {
      {"start connection not 5000", kDiagDecomposition, 0, kMethIdef0, 1, 3},
      {"context diagram", kDiagContext, 0, kMethIdef0, 1, kConnOpen},
      {"FEO diagram", kDiagDecomposition, 1, kMethIdef0, 1, kConnOpen},
      {"node tree", kDiagNodeTree, 0, kMethIdef0, 1, kConnOpen},
      {"DFD diagram", kDiagDecomposition, 0, kMethDfd, 1, kConnOpen},
      {"option off", kDiagDecomposition, 0, kMethIdef0, 0, kConnOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d_.hsegs.clear();
    cap_.ops.clear();
    d_.dgrs[0].kind = c.kind;
    d_.dgrs[0].sub = c.sub;
    d_.dgrs[0].meth = c.meth;
    d_.model.icomflg = c.option;
    // Input sets the start to kConnOpen, so the case's own connection has to be written after it
    // and before drawing.
    Input(2).src_conn = c.src;
    Sort();
    draw_hseg(cap_.dc, 0, at_.get());
    EXPECT_TRUE(TextList().empty());
  }
}

TEST_F(BorderMarksTest, TunnelOptionHidesTunnelMarksButNotOffPageMarks) {
  for (const BYTE tunnels : {1, 0}) {
    SCOPED_TRACE(static_cast<int>(tunnels));
    d_.hsegs.clear();
    cap_.ops.clear();
    d_.model.showtunnel = tunnels;
    // A rounded tunnel at the start of one arrow, an off-page reference at
    // the right border end of another.
    H(100, 200, 300, Arrow(1, 0x40), 5, 3).labd = 0x02;
    // The tests draw this arrow as index 1 and the one at y 100 as index 0, after Sort.
    sHseg& off = H(200, 800, 1000, Arrow(1, 0x41), 5, kConnOpen);
    off.labd = 0x18 | kLabdSnkBorder;
    Sort();
    draw_hseg(cap_.dc, 0, at_.get());
    // The captured calls are not cleared between the two draws, so the off-page arrow's arcs are
    // the total less this count.
    const size_t tunnel_arcs = cap_.Of("arc").size();
    draw_hseg(cap_.dc, 1, at_.get());
    EXPECT_EQ(tunnel_arcs, tunnels ? 2u : 0u);
    EXPECT_EQ(cap_.Of("arc").size() - tunnel_arcs, 1u);
  }
}

TEST_F(BorderMarksTest, OffPageReferenceAtExactly100DrawsNoMark) {
  // The segment runs from right to left, which puts its open end at x 100, with y 100 as well.
  sHseg& s = H(100, 300, 100, Arrow(1, 0x41), 5, kConnOpen);
  s.labd = 0x18;
  Sort();
  draw_hseg(cap_.dc, 0, at_.get());
  EXPECT_TRUE(cap_.Of("arc").empty());
}

TEST_F(BorderMarksTest, CNumberChoiceWithoutCNumberLabelsWithTheNodeNumber) {
  const int a = Act(0, 1, "Make\r\nparts");
  // The new activity's index may be 0, so -1 keeps diagram 0 from matching as its decomposition.
  d_.dgrs[0].actid = -1;
  // The resize can move the vector's storage, so the reference g is taken after it and Bind is
  // called again once the record is filled.
  d_.dgrs.resize(2);
  sDiagr& g = d_.dgrs[1];
  g = sDiagr{};
  g.inuse = kDiagInUse;
  g.kind = kDiagDecomposition;
  g.actid = a;
  g.parent = 0;
  g.dgrno = Text("3");
  d_.Bind();
  d_.model.actprefix = Text("A");
  d_.model.diaprefixflg = 1;
  d_.model.oprref = 0;
  // The expected text comes from mk_actno itself, so the test checks which label is chosen and not
  // how a node number is formatted.
  char* expected = mk_actno(0, 1, 1, d_.model.dianumconv + 1, 1, "A", "3");
  char* label = mk_offpage_label(a);
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label, expected);
  // The caller owns each label and frees it with farzfree before asking for the next.
  farzfree(label);
  g.cnumber = Text("C-12");
  label = mk_offpage_label(a);
  EXPECT_STREQ(label, "C-12");
  farzfree(label);
  // Choice 2 labels with the activity's name, and the line break inside it comes out as a single
  // space.
  d_.model.oprref = 2;
  label = mk_offpage_label(a);
  EXPECT_STREQ(label, "Make parts");
  farzfree(label);
  farzfree(expected);
  EXPECT_EQ(mk_offpage_label(-1), nullptr);
}

}  // namespace
