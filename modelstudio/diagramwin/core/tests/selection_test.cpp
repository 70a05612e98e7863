// Rubber-band selection, highlight spreading, the point list and link stack
// entries.
#include "modelstudio/diagramwin/core/selection.h"
#include "modelstudio/diagramwin/core/link_stack.h"

#include "modelstudio/diagramwin/core/tests/editor_fixture.h"

namespace pm::test {
namespace {

// The tests read the state numbers directly: 1 is normal, 3 a highlighted link, segment or net,
// and 8 a selected box or text block.
class SelectionTest : public EditorPageTest {
 protected:
  SelectionTest() { NewPage(kMethDfd); }
  // A text block over the rectangle.
  void Note(int left, int top, int right, int bottom) {
    // Keeps a single slot, so a second call replaces the first block. The old slot count is an
    // argument of the reallocation, so noteslots changes only after it, and the slot is cleared
    // because it may hold an earlier block.
    sPage* p = page();
    p->notes = static_cast<sTxt*>(farzrecalloc(p->notes, p->noteslots, 1, sizeof(sTxt)));
    p->noteslots = p->notesused = 1;
    p->notes[0] = sTxt{};
    p->notes[0].inuse = 1;
    p->notes[0].rect[0] = left, p->notes[0].rect[1] = top;
    p->notes[0].rect[2] = right, p->notes[0].rect[3] = bottom;
  }
};

TEST_F(SelectionTest, DraggingTheRectangleTwiceReturnsEveryObjectToNormal) {
  HWND w = OpenWindow();
  const int b = Box(200, 200, 300, 260);
  const int link = AddH(-1, 230, 100, 200, 5000, 3, -1, page()->dabs[b].actid);
  AddV(link, 100, 150, 230, 5000, 0);
  Sort();
  const int net = page()->links[link].net;
  sNet& n = page()->nets[net];
  n.icom = 0;
  n.lab_rect[0] = 120, n.lab_rect[1] = 180, n.lab_rect[2] = 180, n.lab_rect[3] = 195;
  Note(400, 100, 450, 150);
  // Encloses everything placed above: the box, both segments of the link, the label rectangle and
  // the text block.
  RECT r{90, 90, 460, 300};
  toggle_select_in_rect(1, 1, 1, 1, 1, &r);
  EXPECT_EQ(page()->dabs[b].inuse, 8);
  EXPECT_EQ(page()->links[link].inuse, 3);
  EXPECT_EQ(page()->hsegs[0].live, 3);
  EXPECT_EQ(page()->vsegs[0].live, 3);
  EXPECT_EQ(page()->nets[net].inuse, 3);
  EXPECT_EQ(page()->notes[0].inuse, 8);
  EXPECT_EQ(g_seltyp, -1);
  // The same rectangle again: the call toggles, so each object selected by the first drag goes
  // back to 1.
  toggle_select_in_rect(1, 1, 1, 1, 1, &r);
  EXPECT_EQ(page()->dabs[b].inuse, 1);
  EXPECT_EQ(page()->links[link].inuse, 1);
  EXPECT_EQ(page()->hsegs[0].live, 1);
  EXPECT_EQ(page()->vsegs[0].live, 1);
  EXPECT_EQ(page()->nets[net].inuse, 1);
  EXPECT_EQ(page()->notes[0].inuse, 1);
  (void)w;
}

TEST_F(SelectionTest, ALinkInsideThroughBothKindsOfSegmentTogglesOnce) {
  OpenWindow();
  const int link = AddH(-1, 100, 100, 200, 5000, 0);
  AddV(link, 200, 100, 200, 0, 5000);
  const int outside = AddH(-1, 400, 100, 200, 5000, 5000);
  Sort();
  RECT r{50, 50, 250, 250};
  // Both segments of the link lie inside. If each one toggled the link, the second would undo the
  // first and leave 1 instead of 3. The other link, at y 400, is below the rectangle.
  toggle_select_in_rect(0, 1, 1, 0, 0, &r);
  EXPECT_EQ(page()->links[link].inuse, 3);
  EXPECT_EQ(page()->links[outside].inuse, 1);
}

// The link lies fully inside the rectangle, so the missing OpenWindow call is what keeps it at 1.
TEST_F(SelectionTest, NothingIsSelectedWithoutAWindow) {
  const int link = AddH(-1, 100, 100, 200, 5000, 5000);
  Sort();
  RECT r{50, 50, 250, 250};
  toggle_select_in_rect(1, 1, 1, 1, 1, &r);
  EXPECT_EQ(page()->links[link].inuse, 1);
}

TEST_F(SelectionTest, AHighlightSpreadsToTheLinksMeetingAtAJunction) {
  HWND w = OpenWindow();
  const int a = AddH(-1, 100, 100, 200, 5000, -1);
  const int b = AddH(-1, 100, 200, 300, -1, 5000);
  const int other = AddH(-1, 100, 300, 400, 5000, 5000);
  // Puts a and b, which meet at (200, 100), on one net. The third link touches b at (300, 100) but
  // keeps its own net, so the highlight does not reach it.
  page()->links[b].net = page()->links[a].net;
  Sort();
  // The starting link is highlighted first; the spreading call then takes care of the links joined
  // to it.
  hilite_link(w, a, 3);
  hilite_joined_links(w, a, 3);
  EXPECT_EQ(page()->links[b].inuse, 3);
  EXPECT_EQ(page()->links[other].inuse, 1);
  reset_hilites(w, -1, -1, 0);
  EXPECT_EQ(page()->links[a].inuse, 1);
  EXPECT_EQ(page()->links[b].inuse, 1);
}

TEST_F(SelectionTest, SegEndsAtPointTellsStartsAndEnds) {
  AddH(-1, 100, 100, 200, 5000, 0);
  AddH(-1, 100, 200, 300, 0, 5000);
  AddV(-1, 200, 100, 300, 0, 5000);
  Sort();
  // Leaving out the first horizontal segment: the second and the vertical
  // one start at (200, 100).
  EXPECT_EQ(seg_ends_at_point(200, 100, kSegH, 0), 1);
  // The result adds 1 for a start and 2 for an end. Leaving out the second horizontal segment, the
  // first ends at the point and the vertical one starts there: 2 + 1 = 3.
  EXPECT_EQ(seg_ends_at_point(200, 100, kSegH, 1), 3);
  // The only segment that ends at (300, 100) is the one left out, so nothing is found.
  EXPECT_EQ(seg_ends_at_point(300, 100, kSegH, 1), 0);
  EXPECT_EQ(hseg_runs_left(0), 0);
  EXPECT_EQ(vseg_runs_up(0), 0);
}

TEST_F(SelectionTest, TheSixtyFifthPointIsNotStored) {
  g_digcnt = 0;
  for (int i = 0; i < 64; ++i) push_digit_point(i, 1000 + i);
  EXPECT_EQ(g_digcnt, 64);
  // With 64 points held, a further one is dropped: the count stays and slot 63 still reads (63,
  // 1063), so the last point is not overwritten either.
  push_digit_point(-5, -5);
  EXPECT_EQ(g_digcnt, 64);
  EXPECT_EQ(g_digstkx[63], 63);
  EXPECT_EQ(g_digstky[63], 1063);
  // The point list is global, so it is emptied again for later tests.
  g_digcnt = 0;
}

TEST_F(SelectionTest, PushLinkStackRefusesStackedLinksAndLeavesOpenStubsAlone) {
  const int link = AddH(-1, 100, 100, 200, 5, 0, 0, -1);
  AddV(link, 200, 100, 300, 0, 3, -1, 1);
  const int stub = AddH(-1, 400, 100, 200, 5, 5000, 0, -1, kLabdSnkBorder);
  Sort();
  struct Step {
    int link, mode, kind, result, depth;
  };
  // The steps share one stack, so their order matters. Mode 0 pushes: 1 when stored, -1 when the
  // link is already there, 0 for the open stub. Mode 1 pops, and gives 0 when the link is not on
  // the stack. The entry is pushed with kind 1 and popped with kind 2, so the kind need not match.
  for (const Step s : {Step{link, 0, 1, 1, 1}, Step{link, 0, 1, -1, 1}, Step{stub, 0, 1, 0, 1},
                       Step{link, 1, 2, 1, 0}, Step{link, 1, 2, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "link " << s.link << " mode " << s.mode);
    EXPECT_EQ(push_link_stack(s.link, s.mode, s.kind), s.result);
    EXPECT_EQ(g_lkstkcnt, s.depth);
  }
}

TEST_F(SelectionTest, TheStackEntryHoldsKindEndsAndPoints) {
  const int link = AddH(-1, 100, 100, 200, 5, 0, 0, -1);
  AddV(link, 200, 100, 300, 0, 3, -1, 1);
  Sort();
  ASSERT_EQ(push_link_stack(link, 0, 2), 1);
  const sLkstk& e = g_lkstk[0];
  EXPECT_EQ(e.kind, 2);
  EXPECT_EQ(e.lnk, link);
  // The source attachment and point come from the horizontal segment, where the link starts, and
  // the sink ones from the end of the vertical one; the corner at (200, 100) is not among them.
  EXPECT_EQ(e.att1, 0);
  EXPECT_EQ(e.att2, 1);
  EXPECT_EQ(e.x1, 100);
  EXPECT_EQ(e.y1, 100);
  EXPECT_EQ(e.x2, 200);
  EXPECT_EQ(e.y2, 300);
  // Mode 1 after the move: with the source point where it was the entry
  // is popped; with it moved, the entry takes the link's sink point.
  page()->vsegs[0].y2 = 350;
  page()->hsegs[0].x1 = 50;
  EXPECT_EQ(push_link_stack(link, 1, 2), 1);
  EXPECT_EQ(g_lkstkcnt, 1);
  EXPECT_EQ(g_lkstk[0].y2, 350);
  // The entry still holds its old source x of 100, so moving the segment back makes the two match
  // and the entry is popped. Both outcomes return 1; only the count tells them apart.
  page()->hsegs[0].x1 = 100;
  EXPECT_EQ(push_link_stack(link, 1, 2), 1);
  EXPECT_EQ(g_lkstkcnt, 0);
}

}  // namespace
}  // namespace pm::test
