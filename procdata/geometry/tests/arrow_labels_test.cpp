/*
 * Exercises the layout of a net's label and of the squiggle that joins it to its arrow. The
 * fixture puts a counting hook in invalid_zag, so a test can tell how many repaints a layout asked
 * for. Place passes the point and the segment through globals and runs set_icom_txtorg; other
 * tests call the relabelling and adjusting functions directly on a page or on a bare sNet. Results
 * are read from two places: label rectangle, squiggle ends and flags on the net, and the label
 * mark in labd of the segment that carries it.
 */
#include "procdata/geometry/arrow_labels.h"

#include <cstring>

#include "procdata/geometry/hooks.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

// The count is a static because the hook is a plain function without access to the fixture. It
// outlives a single test, so the fixture's constructor has to zero it.
int& Repaints() {
  static int n = 0;
  return n;
}
void CountRepaint(HWND, LONG) { ++Repaints(); }

class ArrowLabelTest : public ArrowTest {
 protected:
  ArrowLabelTest() {
    Repaints() = 0;
    invalid_zag = CountRepaint;
    // A made-up non-null handle; CountRepaint ignores its arguments, so it only has to be passed
    // along.
    window_ = reinterpret_cast<HWND>(std::uintptr_t{0x10});
  }
  // Lays out the label of `net` at a point of horizontal segment `seg`.
  void Place(int net, int x, int y, int kind, int seg) {
    // set_icom_txtorg takes just the window and the net as arguments. The point, the segment kind
    // and the segment index reach it through these globals, so they must be set before the call;
    // an index of -1 stands for no segment.
    g_lbd_mx = x;
    g_lbd_my = y;
    g_edittype = kind;
    g_editidx = seg;
    set_icom_txtorg(window_, net);
  }
  HWND window_;
};

TEST_F(ArrowLabelTest, GeneratedNamesCarryTheIcomIndex) {
  const int first = gen_lab();
  const int second = gen_lab();
  ASSERT_GE(first, 0);
  EXPECT_STREQ(m_->icoms[first].name, ("Unnamed Arrow / " + std::to_string(first)).c_str());
  EXPECT_STREQ(m_->icoms[second].name, ("Unnamed Arrow / " + std::to_string(second)).c_str());
  // Without a current model there is nowhere to put a name, and gen_lab answers -1. The pointer is
  // global, so it is put back before the test ends.
  gp_cm = nullptr;
  EXPECT_EQ(gen_lab(), -1);
  gp_cm = m_;
}

TEST_F(ArrowLabelTest, UnnamedNetGetsNoLabel) {
  // With -1 no named net is given; the link's own net is read back on the next line.
  const int link = new_link(Dgr(), -1);
  const int net = Page()->links[link].net;
  H(0, 300, 100, 400, link, 3, 5);
  Place(net, 200, 300, kSegH, 0);
  relabel_link(window_, link);
  EXPECT_EQ(Repaints(), 0);
  EXPECT_EQ(Page()->nets[net].labflags, 0);
  EXPECT_EQ(Page()->hsegs[0].labd, 0);
}

TEST_F(ArrowLabelTest, LabelStandsOnAHorizontalArrowAndMarksItsSegment) {
  const int net = NamedNet(0, "Orders");
  const int link = new_link(Dgr(), net);
  H(0, 300, 100, 500, link, 3, 5);
  // The x of 201 is deliberately uneven: the arrow end of the squiggle is expected at 200.
  Place(net, 201, 300, kSegH, 0);
  const sNet& n = Page()->nets[net];
  EXPECT_EQ(n.labflags & 3, kSegH);
  EXPECT_EQ(n.zag_ax, 200);
  EXPECT_EQ(n.zag_ay, 300);
  EXPECT_EQ(n.lab_rect[3], 300) << "the label stands on the arrow";
  EXPECT_EQ(n.lab_rect[0], 200);
  // "Orders" is 6 characters of 8 units, so 48 wide; with a sixth more the label must reach beyond
  // 200 + 48 = 248.
  EXPECT_GT(n.lab_rect[2], n.lab_rect[0] + 6 * 8) << "the text's width and a sixth";
  EXPECT_EQ(n.zag_tx, (n.lab_rect[0] + n.lab_rect[2]) / 2);
  EXPECT_EQ(n.zag_ty, n.lab_rect[3]);
  EXPECT_TRUE(Page()->hsegs[0].labd & kLabdLabel);
  EXPECT_EQ(n.fnt, Page()->lab_fnt);
  EXPECT_EQ(Repaints(), 1);
  // The layout is repeated unchanged, so the repaint count is the one thing that can differ.
  g_supupdateflg = 1;
  Place(net, 201, 300, kSegH, 0);
  EXPECT_EQ(Repaints(), 1) << "repaints suppressed";
  g_supupdateflg = 0;
}

TEST_F(ArrowLabelTest, LabelStopsAtTheRightBorderAndAtTheTop) {
  const int net = NamedNet(0, "A rather long arrow name");
  Place(net, g_xborder, 10, kSegH, -1);
  const sNet& n = Page()->nets[net];
  EXPECT_EQ(n.lab_rect[2], g_xborder + 10);
  EXPECT_EQ(n.lab_rect[1], 10);
  struct Case {
    const char* name;
    int rect[4];
    int expected[4];
  };
  // The cases give a label the range 10 to xb + 10 = 510 across and 10 to yb + 20 = 420 down. A
  // right edge at 530 is 20 too far, so 480 becomes 460. A label 620 wide can't fit, and then the
  // left limit wins: it starts at 10 and runs on to 630.
  const int xb = 500, yb = 400;
  const Case cases[] = {
      {"beyond the right border", {480, 100, 530, 120}, {460, 100, 510, 120}},
      {"left of the page", {-20, 100, 30, 120}, {10, 100, 60, 120}},
      {"wider than the page goes to the left edge", {-20, 100, 600, 120}, {10, 100, 630, 120}},
      {"below the bottom", {100, 400, 150, 430}, {100, 390, 150, 420}},
      {"above the page", {100, 2, 150, 22}, {100, 10, 150, 30}},
      {"inside", {100, 100, 150, 120}, {100, 100, 150, 120}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sNet m{};
    std::memcpy(m.lab_rect, c.rect, sizeof m.lab_rect);
    // The text origin starts in the label's top left corner, so the expected corner also serves to
    // check that it moved by the same amount.
    m.zag_tx = c.rect[0];
    m.zag_ty = c.rect[1];
    adj_lab_onto_dgr(&m, xb, yb);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.lab_rect[k], c.expected[k]) << k;
    EXPECT_EQ(m.zag_tx, c.expected[0]) << "the text origin moves along";
    EXPECT_EQ(m.zag_ty, c.expected[1]);
  }
}

TEST_F(ArrowLabelTest, LabelOverlappingTwoBoxesIsMovedForEachInTurn) {
  AddBox(0, 0, 100, 100, 200, 200);
  AddBox(0, 1, 100, 200, 300, 240);
  sNet n{};
  const int rect[4] = {150, 180, 210, 195};
  std::memcpy(n.lab_rect, rect, sizeof rect);
  n.zag_tx = 150;
  n.zag_ty = 180;
  adj_lab_avoid_boxes(&n, Page());
  // First box: DX = min(100-210, 200-150) = 50 (right), DY = min(100-195,
  // 200-180) = 20 (down); |DX| > |DY| so the label moves down by 20 and now
  // overlaps the second box: DX = min(100-210, 300-150) = -110, DY =
  // min(200-215, 240-200) = -15: up by 15.
  EXPECT_EQ(n.lab_rect[1], 185);
  // The label now spans 185 to 200 and lies over the first box again: each box is handled once, in
  // order, without going back.
  EXPECT_EQ(n.lab_rect[3], 200);
  EXPECT_EQ(n.zag_ty, 185);
  EXPECT_EQ(n.lab_rect[0], 150);
  n.labflags = 0x08;
  adj_lab_avoid_boxes(&n, Page());
  EXPECT_EQ(n.lab_rect[1], 185) << "hand-placed labels stay";
}

TEST_F(ArrowLabelTest, SquiggleLabelEndTurnsToTheArrow) {
  sNet n{};
  const int rect[4] = {100, 100, 200, 120};
  std::memcpy(n.lab_rect, rect, sizeof rect);
  n.zag_tx = 150;
  n.zag_ty = 120;
  n.zag_ax = 150;
  n.zag_ay = 50;  // the arrow is above the label
  // The text end sits on the bottom edge, 120, while the arrow is at 50, so it must change to the
  // top edge, 100. In the second call the arrow at 300 is right of the label, and the end goes
  // from the left edge to the right one, 200.
  adj_zag_text_end(&n);
  EXPECT_EQ(n.zag_ty, 100);
  n.zag_ax = 300;
  n.zag_tx = 100;
  adj_zag_text_end(&n);
  EXPECT_EQ(n.zag_tx, 200);
}

TEST_F(ArrowLabelTest, RelabelFromAVerticalSourceUsesTheHorizontalThatFollows) {
  const int net = NamedNet(0, "Flow");
  const int link = new_link(Dgr(), net);
  V(0, 100, 100, 300, link, 4, 0);
  H(0, 300, 100, 500, link, 0, 3);
  relabel_link(window_, link);
  // A reference, so the checks after relabel_sinklink see the net's new values.
  const sNet& n = Page()->nets[net];
  EXPECT_EQ(n.labflags & 3, kSegH);
  // The middle of the horizontal segment: (100 + 500) / 2.
  EXPECT_EQ(n.zag_ax, 300);
  EXPECT_TRUE(Page()->hsegs[0].labd & kLabdLabel);
  EXPECT_FALSE(Page()->vsegs[0].labd & kLabdLabel);
  EXPECT_EQ(Repaints(), 3) << "old place, layout, new place";
  Page()->nets[net].netflags |= 0x01;
  // The mark is wiped so that finding it again proves the second call set it.
  Page()->hsegs[0].labd = 0;
  relabel_sinklink(window_, link);
  EXPECT_EQ(n.zag_ax, 300) << "a fixed label only moves its squiggle's arrow end";
  EXPECT_TRUE(Page()->hsegs[0].labd & kLabdLabel);
}

TEST_F(ArrowLabelTest, HandPlacedLabelLosesItsFlagsWhenLaidOutAgain) {
  const int net = NamedNet(0, "Hand");
  const int link = new_link(Dgr(), net);
  H(0, 300, 100, 500, link, 3, 5);
  sNet& n = Page()->nets[net];
  n.labflags = 0x08 | 0x10 | 0x04 | kSegH;
  // 123 differs from the x of 200 given to Place, so an overwritten arrow end would show.
  n.zag_ax = 123;
  Place(net, 200, 300, kSegV, -1);
  EXPECT_EQ(n.labflags, kSegV);
  EXPECT_EQ(n.zag_ax, 123) << "the arrow end of a hand-placed label stays";
}

TEST_F(ArrowLabelTest, VerticalLabelStandsBesideTheArrow) {
  const int net = NamedNet(0, "Down");
  const int link = new_link(Dgr(), net);
  V(0, 300, 100, 400, link, 4, 6);
  Place(net, 300, 250, kSegV, 0);
  const sNet& n = Page()->nets[net];
  EXPECT_EQ(n.zag_ax, 300);
  EXPECT_EQ(n.zag_ay, 250);
  EXPECT_GT(n.lab_rect[0], 300);
  // Beside a vertical arrow the text end is the label's left edge, not its middle as on a
  // horizontal one.
  EXPECT_EQ(n.zag_tx, n.lab_rect[0]);
  EXPECT_TRUE(Page()->vsegs[0].labd & kLabdLabel);
}

}  // namespace
}  // namespace pm::test
