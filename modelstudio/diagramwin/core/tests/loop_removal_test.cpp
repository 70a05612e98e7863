// Cutting loops out of links that cross themselves.
#include "modelstudio/diagramwin/core/loop_removal.h"

#include "modelstudio/diagramwin/core/tests/editor_fixture.h"

namespace pm::test {
namespace {

class LoopTest : public EditorPageTest {
 protected:
  LoopTest() { NewPage(kMethDfd); }
};

TEST_F(LoopTest, ABendIsNoCrossing) {
  // H ends where V starts, and a V that only touches H's row at its end.
  const int link = AddH(-1, 100, 100, 300, 5000, 0);
  AddV(link, 300, 100, 200, 0, 0);
  AddH(link, 200, 300, 200, 0, 0);
  AddV(link, 200, 200, 100, 0, 5000);
  Sort();
  const std::vector<SegRow> before = Segs(link);
  remove_link_loops(nullptr);
  EXPECT_EQ(Segs(link), before);
}

TEST_F(LoopTest, ALoopBetweenTheFirstAndLastSegmentLeavesTwoMeetingAtTheCrossing) {
  const int link = AddH(-1, 100, 100, 300, 5000, 0);
  AddV(link, 300, 100, 200, 0, 0, -1, -1, kLabdLabel);
  AddH(link, 200, 300, 200, 0, 0);
  AddV(link, 200, 200, 50, 0, 5000);
  const int other = AddH(-1, 300, 100, 300, 5000, 5000);
  Sort();
  const int net = page()->links[link].net;
  sNet& n = page()->nets[net];
  n.lab_rect[0] = 310, n.lab_rect[1] = 120, n.lab_rect[2] = 370, n.lab_rect[3] = 135;
  n.zag_tx = 312, n.zag_ty = 122;
  remove_link_loops(nullptr);
  EXPECT_EQ(Path(link), (std::vector<SegRow>{H(100, 100, 200, 5000, 0), V(200, 100, 50, 0, 5000)}));
  EXPECT_EQ(Path(other).size(), 1u);
  // The label was on a removed segment: it is on the first crossing
  // segment now, anchored at its start point, its rectangle beside it.
  EXPECT_TRUE(page()->hsegs[0].labd & kLabdLabel);
  EXPECT_EQ(page()->nets[net].zag_ax, 100);
  EXPECT_EQ(page()->nets[net].zag_ay, 100);
  EXPECT_EQ(page()->nets[net].labflags & 0x03, kSegH);
  EXPECT_EQ(page()->nets[net].lab_rect[0], 105);
  EXPECT_EQ(page()->nets[net].lab_rect[3], 95);
  EXPECT_EQ(page()->nets[net].lab_rect[2], 165);
  EXPECT_EQ(page()->nets[net].zag_tx, 107);
  EXPECT_TRUE(page()->nets[net].netflags & 0x40);
  EXPECT_TRUE(pm::procdata::CheckSegmentTables(page()).empty());
}

TEST_F(LoopTest, AVerticalFirstLoopKeepsTheVerticalSegment) {
  // V runs down through row 200, which H crosses later on the path.
  const int link = AddV(-1, 200, 50, 300, 5000, 0);
  AddH(link, 300, 200, 300, 0, 0);
  AddV(link, 300, 300, 200, 0, 0);
  AddH(link, 200, 300, 100, 0, 5000);
  Sort();
  remove_link_loops(nullptr);
  EXPECT_EQ(Path(link), (std::vector<SegRow>{H(200, 200, 100, 0, 5000), V(200, 50, 200, 5000, 0)}));
}

TEST_F(LoopTest, HiliteDabLinksHighlightsEveryArrowOfTheBox) {
  HWND w = OpenWindow();
  const int b = Box(200, 200, 300, 300);
  const int a = page()->dabs[b].actid;
  const int in = AddH(-1, 250, 100, 200, 5000, 3, -1, a);
  const int out = AddV(-1, 250, 300, 400, 6, 5000, a, -1);
  const int away = AddH(-1, 500, 100, 200, 5000, 5000);
  Sort();
  g_editidx = b;
  select_dab_arrows(w);
  EXPECT_EQ(page()->links[in].inuse, 3);
  EXPECT_EQ(page()->links[out].inuse, 3);
  EXPECT_EQ(page()->links[away].inuse, 1);
  EXPECT_EQ(g_seltyp, -1);
}

}  // namespace
}  // namespace pm::test
