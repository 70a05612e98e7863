// The release's finish of drags and clicks with the pointer: selection
// toggles, segment drops, box resizes and moves, and organization chart
// drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/relinking.h"
#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/draw_obj_codes.h"

using namespace pm::procdata::drawobj;

namespace pm::test {
namespace {

using pm::diagramwin::kMouseControl;
using pm::diagramwin::kMouseShift;

// The release, completion and relinking code keep state outside the fixture, so it is reset both
// before and after a test. The text wrap host is cleared as well, because a test may register one
// that lives on its own stack.
class CompletionTest : public MouseTest {
 protected:
  CompletionTest() { Reset(); }
  ~CompletionTest() override {
    Reset();
    pm::shell::SetBoxTextWrapHost(nullptr);
  }
  static void Reset() {
    pm::diagramwin::ResetButtonRelease();
    pm::diagramwin::SetCompletionHost(nullptr);
    pm::diagramwin::ResetRelinking();
  }
  // The release of a gesture in `substate` pressed at (px, py).
  void Finish(int substate, int px, int py, int x, int y, UINT flags = 0) {
    // No press is run. The substate and the press point are set by hand, and a test must set
    // g_editidx, g_edittype and whatever else the press would have left before it calls this. The
    // release then picks its action by the substate.
    g_substate = substate;
    g_lbd_mx = px;
    g_lbd_my = py;
    pm::diagramwin::ReleaseLeftButton(win_, flags, POINT{x, y});
  }
  int NetOf(int link) const { return page()->links[link].net; }
};

// A label in state 1 goes to 8, and one in 8 or 3 goes back to 1. Without a key the box selected
// before drops from 8 to 1 in each case, even when the click turns the label off; with Shift or
// Control it stays at 8, and g_seltyp stays -1 although the label is lit.
TEST_F(CompletionTest, AClickTogglesTheLabelAndOnlyAPlainClickMakesItTheSelection) {
  const struct {
    BYTE state;
    UINT flags;
    BYTE now;
    int seltyp;
    BYTE otherBox;  // a box selected before
  } cases[] = {
      {1, 0, 8, 3, 1},  {1, kMouseShift, 8, -1, 8}, {1, kMouseControl, 8, -1, 8},
      {8, 0, 1, -1, 1}, {3, 0, 1, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " flags " + std::to_string(c.flags));
    Page(kMethIdef0);
    Box(600, 400, 700, 460);
    page()->dabs[0].inuse = 8;
    const int link = AddH(-1, 300, 100, 200, 5000, 5000);
    Sort();
    const int net = NetOf(link);
    page()->nets[net].inuse = c.state;
    g_editidx = net;
    g_edittype = 3;
    // The pointer moves 2 units each way between press and release, and this still counts as a
    // click, not as a drag of the label.
    Finish(3, 150, 300, 152, 298, c.flags);
    EXPECT_EQ(page()->nets[net].inuse, c.now);
    EXPECT_EQ(g_seltyp, c.seltyp);
    if (c.seltyp == 3) {
      EXPECT_EQ(g_selidx, net);
    }
    EXPECT_EQ(page()->dabs[0].inuse, c.otherBox) << "the old selection goes without a key";
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(g_editidx, -1);
    EXPECT_EQ(g_edittype, -1);
  }
}

TEST_F(CompletionTest, ABoxInStateElevenIsDrawnNormalFirstAndSelectedWithItsArrows) {
  for (const UINT flags : {UINT{0}, kMouseShift}) {
    SCOPED_TRACE(flags);
    Page(kMethIdef0);
    Box(100, 100, 200, 160);
    const int link = AddH(-1, 130, 200, 400, 1, 5000, 0, -1);
    Sort();
    // State 11 is the one a box has while it is drawn as being moved. Press and release are at the
    // same point here, so the gesture ends as a click and must not leave the box in that state.
    page()->dabs[0].inuse = 11;
    g_editidx = 0;
    g_edittype = 0;
    Finish(8, 150, 130, 150, 130, flags);
    EXPECT_EQ(page()->dabs[0].inuse, 8);
    // Drawn anew from the release point, not as the drag going on.
    EXPECT_EQ(Drawn(0), (DrawCall{0, 0, 8, 150, 130}));
    EXPECT_EQ(page()->dabs[0].rect[0], 100) << "the box stays where it was dropped";
    // The selection shows: the box is inverted from 10 inside its sides.
    const auto& pixels = window_.Buffer();
    // The box spans 100 to 200 across, so column 105 lies in the 10 units left as they were and
    // column 150 in the inverted middle. Row 105 does the same check below the top side.
    EXPECT_NE(pixels.Row(130)[105], pixels.Row(130)[150]);
    EXPECT_NE(pixels.Row(105)[150], pixels.Row(130)[150]);
    // Selected whatever keys are held; the arrows light up with it.
    EXPECT_EQ(g_selidx, 0);
    // The box's index is in g_selidx while g_seltyp stays at -1, unlike a label or an arrow, which
    // set a type of their own.
    EXPECT_EQ(g_seltyp, -1);
    EXPECT_EQ(HOf(link)->live, 3);
    EXPECT_EQ(g_substate, 0);
  }
}

// The drag moves the box by (30, 20) before the release. With movable set, the arrow's near end
// follows from x 200 to 230 and its line from y 130 to 150, while the far end stays at 400. With
// movable 0 the box still lands at its new place, but the arrow is left alone.
TEST_F(CompletionTest, ABoxDropTakesItsArrowsAlongOnlyWhenBoxesAreMovable) {
  for (const BYTE movable : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(movable);
    Page(kMethIdef0);
    m_->movable = movable;
    Box(100, 100, 200, 160);
    // The box's output runs from its right side to the border.
    const int out = AddH(-1, 130, 200, 400, 5, 5000, 0, -1);
    Sort();
    g_editidx = 0;
    // The drag left the box 30 to the right and 20 down of where it was.
    g_svdab = page()->dabs[0];
    pm::drawing::draw_obj(window_.Handle(), kDrawBox, 0, kDrawMove, 150, 130);
    pm::drawing::draw_obj(window_.Handle(), kDrawBox, kDragContinue, kDrawMove, 180, 150);
    ASSERT_EQ(page()->dabs[0].rect[0], 130);
    ASSERT_EQ(page()->dabs[0].rect[1], 120);
    // Taken after the drag and before the release, so that for movable 0 the check compares the
    // flag with what the release found.
    const BYTE flags = m_->dgrs[0].inuse;
    Finish(8, 150, 130, 180, 150);
    if (movable == 1) {
      EXPECT_EQ(HOf(out)->x1, 230) << "the arrow leaves the moved box's side";
      EXPECT_EQ(HOf(out)->y, 150);
      EXPECT_EQ(HOf(out)->x2, 400);
    } else {
      EXPECT_EQ(HOf(out)->x1, 200) << "nothing reconnected";
      EXPECT_EQ(HOf(out)->y, 130);
    }
    EXPECT_EQ((m_->dgrs[0].inuse & kDiagDrawingChanged) != 0,
              movable == 1 || (flags & kDiagDrawingChanged));
    // The drag ends with the box drawn normal where it was dropped.
    EXPECT_EQ(Drawn(0), (DrawCall{0, 0, 1, 180, 150}));
    EXPECT_EQ(page()->dabs[0].rect[0], 130);
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(g_editidx, 0) << "a box drop keeps the edited box";
  }
}

// With press kind 1 the release lights the arrow, live 3. With kind 3 the press has already taken
// the highlight away, and the release must not put it back. g_editidx holds the segment's index,
// but the selection that results holds the link's.
TEST_F(CompletionTest, ASegmentClickSelectsTheArrowUnlessThePressTookItsHighlight) {
  for (const int press : {1, 3}) {
    SCOPED_TRACE(press);
    Page(kMethIdef0);
    const int link = AddH(-1, 300, 100, 400, 5000, 5000);
    Sort();
    g_editidx = 0;
    g_edittype = 1;
    g_seg_press_kind = press;
    g_dragrange1 = 100, g_dragrange2 = 500;
    Finish(4, 250, 300, 250, 300);
    EXPECT_EQ(HOf(link)->live, press == 1 ? 3 : 1);
    EXPECT_EQ(g_seltyp, press == 1 ? 7 : -1);
    if (press == 1) {
      EXPECT_EQ(g_selidx, link);
    }
    EXPECT_EQ(g_substate, 0);
  }
}

TEST_F(CompletionTest, ASegmentDraggedPastItsRangeLandsOnTheLimitWithWhatIsChainedToIt) {
  Page(kMethIdef0);
  const int link = AddH(-1, 100, 100, 200, 5000, 0);
  AddV(link, 200, 100, 300, 0, 0);
  AddH(link, 300, 200, 400, 0, 5000);
  Sort();
  // Sort may reorder the segments, so the vertical is looked up by its link. It is the only one on
  // the page.
  int v = -1;
  for (int i = 0; i < page()->nvsegs; ++i)
    if (page()->vsegs[i].lnk == link) v = i;
  ASSERT_GE(v, 0);
  g_editidx = v;
  g_edittype = 2;
  g_seg_press_kind = 1;
  g_dragrange1 = 150, g_dragrange2 = 250;
  // Released at x 500 with a range of 150 to 250, so the vertical stops at 250. The upper
  // horizontal's right end and the lower one's left end move from 200 to 250 with it, which keeps
  // the three pieces joined.
  Finish(4, 200, 200, 500, 200);
  EXPECT_EQ(Sorted(Segs(link)),
            Sorted({H(100, 100, 250, 5000, 0), V(250, 100, 300, 0, 0), H(300, 250, 400, 0, 5000)}));
  EXPECT_TRUE(m_->dgrs[0].inuse & kDiagChanged);
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_digcnt, 0);
}

struct ResizeCase {
  const char* name;
  // The code given to cur_resize_handle: 41 to 44 are used for corners, 33 to 36 for single edges,
  // and 0 means that none is set.
  long handle;
  BYTE autoadj;
  int oldRight, oldBottom;  // the box before: (200, 200) to these
  const char* spread;       // the sides whose end moved: l t r b
};

// The box now measures 200 by 100, and only its older size differs from row to row. An old right
// side of 450 means the width shrank from 250 to 200, so the ends on the top and bottom spread; an
// old bottom of 350 does the same for the left and right sides. A dragged edge counts only along
// its own dimension, even with autoadj, and without a handle nothing spreads.
TEST_F(CompletionTest, AResizeSpreadsTheSidesAlongTheDimensionThatShrankOrAllWithAutoadj) {
  const ResizeCase cases[] = {
      {"corner, autoadj", 41, 1, 400, 300, "ltrb"},
      {"corner, narrower", 43, 0, 450, 300, "tb"},
      {"corner, lower", 42, 0, 400, 350, "lr"},
      {"corner, both shrank", 44, 0, 450, 350, "ltrb"},
      {"side edge, narrower", 35, 0, 450, 350, "tb"},
      {"side edge, autoadj", 33, 1, 400, 300, "tb"},
      {"top edge, narrower only", 34, 0, 450, 300, ""},
      {"bottom edge, lower", 36, 0, 400, 350, "lr"},
      {"no handle", 0, 1, 450, 350, ""},
  };
  for (const ResizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethDfd);
    m_->autoadj = c.autoadj;
    Box(200, 200, 400, 300);
    // One arrow end per side, away from the side's middle.
    AddH(-1, 210, 100, 200, 5000, 1, -1, 0);
    AddV(-1, 210, 100, 200, 5000, 1, -1, 0);
    AddH(-1, 210, 400, 500, 1, 5000, 0, -1);
    AddV(-1, 210, 300, 400, 1, 5000, 0, -1);
    Sort();
    // The page already holds the resized box; only the saved copy gets the old right and bottom,
    // because the release compares the two.
    g_svdab = page()->dabs[0];
    g_svdab.rect[2] = c.oldRight;
    g_svdab.rect[3] = c.oldBottom;
    g_editidx = 0;
    g_edittype = 0;
    // -1 clears the code and 0 only asks for it, so the row without a handle must skip the call
    // that sets one.
    pm::drawing::cur_resize_handle(-1);
    if (c.handle) pm::drawing::cur_resize_handle(c.handle);
    Finish(5, 400, 300, 410, 310);
    std::string spread;
    // Each arrow starts out at 210, close to a corner, so another value means that its end was
    // moved along the side. An end at 200 belongs to the left or top side, the others to the right
    // or bottom.
    for (const SegRow& s : Segs()) {
      const bool moved = s.dir == 'H' ? s.fixed != 210 : s.fixed != 210;
      if (!moved) continue;
      if (s.dir == 'H') spread += s.e2 == 200 ? 'l' : 'r';
      if (s.dir == 'V') spread += s.e2 == 200 ? 't' : 'b';
    }
    // Put in a fixed order, so the result does not depend on the order of the segments.
    std::sort(spread.begin(), spread.end(), [](char a, char b) {
      return std::string("ltrb").find(a) < std::string("ltrb").find(b);
    });
    EXPECT_EQ(spread, c.spread);
    EXPECT_EQ(pm::drawing::cur_resize_handle(0), 0) << "the handle code is cleared";
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(g_editidx, 0);
  }
}

// A DFD box whose left edge is dragged 80 to the left, from 555 to 475, where
// an arrow from the bottom of a box above comes down at x 520 and enters
// that side at y 390: its end follows the edge, and the arrow is routed
// anew so that no piece of it runs inside the box.
TEST_F(CompletionTest, AResizeThatMovesAnArrowsEndRoutesTheArrowAnewOutsideTheBox) {
  Page(kMethDfd);
  Box(420, 100, 620, 200);
  Box(555, 325, 800, 455);
  const int link = AddV(-1, 520, 200, 390, 19998, 0, 0, -1);
  AddH(link, 390, 520, 555, 0, 1, -1, 1);
  Sort();
  g_svdab = page()->dabs[1];
  // With the left side at 475, the vertical at x 520 would run inside the box from y 325 to 390.
  // Just moving the arrow's end to the new side is therefore not enough.
  MoveBox(1, 475, 325, 800, 455);
  g_editidx = 1;
  g_edittype = 0;
  pm::drawing::cur_resize_handle(-1);
  Finish(5, 555, 390, 475, 390);
  const std::vector<SegRow> segs = Segs();
  ASSERT_FALSE(segs.empty());
  int from_above = 0, into_box = 0;
  for (const SegRow& s : segs) {
    SCOPED_TRACE(testing::Message() << s);
    for (int b = 0; b < 2; ++b) {
      const int* r = page()->dabs[b].rect;
      const bool h = s.dir == 'H';
      const int lo = std::min(s.e1, s.e2), hi = std::max(s.e1, s.e2);
      // al to ah is the box's extent along the segment, cl to ch the one across it. The
      // comparisons below are strict, so a segment may touch a side or run along it. The old
      // vertical would fail: 475 < 520 < 800, 200 < 455 and 325 < 390.
      const int al = h ? r[0] : r[1], ah = h ? r[2] : r[3], cl = h ? r[1] : r[0],
                ch = h ? r[3] : r[2];
      EXPECT_FALSE(cl < s.fixed && s.fixed < ch && lo < ah && al < hi) << "runs inside box " << b;
    }
    // a1 and a2 hold the box at either end of a segment. Each box must be met exactly once, so the
    // new route has neither lost an end nor gained one.
    from_above += s.a1 == 0;
    into_box += s.a2 == 1;
  }
  EXPECT_EQ(from_above, 1) << "the arrow still leaves the box above";
  EXPECT_EQ(into_box, 1) << "and still ends at the resized box";
  EXPECT_EQ(g_substate, 0);
}

// The exchange's wrapping as a name in brackets.
class Bracketed : public pm::shell::NoBoxTextWrap {
 public:
  // The brackets show both that the wrapping was called and which text it got. The expected "[Make
  // parts]" has no carriage return, so the old line break is taken out before the text is wrapped
  // again.
  char* wrapTextCr(HFONT, const RECT*, const char* text, int* length) override {
    const std::string s = "[" + std::string(text) + "]";
    if (length) *length = static_cast<int>(s.size());
    // Handed over as a copy from DupText, like the names the test stores, since the local string
    // ends with this call.
    return pm::procdata::DupText(s.c_str());
  }
};

// The first row meets all the conditions: substate 5, acttextinbox set and kind 0. Each later row
// breaks one of them, and the name must then keep its old line break.
TEST_F(CompletionTest, OnlyAnOrdinaryActivitysNameIsWrappedAgainAfterASideResize) {
  const struct {
    int substate;
    BYTE acttextinbox, kind;
    const char* name;
  } cases[] = {
      {5, 1, 0, "[Make parts]"},
      {6, 1, 0, "Make\r parts"},
      {5, 0, 0, "Make\r parts"},
      {5, 1, 1, "Make\r parts"},
  };
  Bracketed wrap;
  pm::shell::SetBoxTextWrapHost(&wrap);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.substate));
    Page(kMethIdef0);
    m_->acttextinbox = c.acttextinbox;
    Box(200, 200, 400, 300);
    sActiv& a = m_->acts[page()->dabs[0].actid];
    a.kind = c.kind;
    a.name = pm::procdata::DupText("Make\r parts");
    g_svdab = page()->dabs[0];
    g_editidx = 0;
    pm::drawing::cur_resize_handle(-1);
    Finish(c.substate, 400, 300, 410, 310);
    EXPECT_STREQ(a.name, c.name);
  }
}

// --- organization charts ------------------------------------------------------------

// The chart: root 0 over 1 and 2, node 3 under 1; node i holds item 10 + i
// unless the case says otherwise. Each node is 40 x 40: 0 at (200, 20),
// 1 at (100, 120), 2 at (300, 120), 3 at (100, 220).
struct DropCase {
  const char* name;
  int dragged, target;
  POINT at;  // relative to the target's top left
  UINT flags;
  // Normally 12. With 13 node 2 holds the same item as node 3, which makes a place beside or at
  // node 2 conflict with a drop of node 3.
  int item2;         // item of node 2
  const char* move;  // "source target placement copy", "" none
};

// Placement 1 is the left sibling, 2 the right one, 0 the child of a childless node, 5 the first
// child and 6 the last. When the place under the pointer already has the item, the other kind of
// place is tried. A moved node does not conflict with itself, but a copied one does: node 3
// dropped in the lower half of its parent 1 goes there as a move, while its copy becomes a sibling
// of 1.
TEST_F(CompletionTest, AnOrganizationChartDropPlacesTheNodeBySideAndHalfOrNowhere) {
  const DropCase cases[] = {
      {"upper left half: left sibling", 3, 2, {5, 5}, 0, 12, "3 2 1 0"},
      {"upper right half: right sibling", 3, 2, {35, 5}, 0, 12, "3 2 2 0"},
      {"lower half of a childless node: child", 3, 2, {35, 35}, 0, 12, "3 2 0 0"},
      {"lower left half: first child", 2, 1, {5, 35}, 0, 12, "2 1 5 0"},
      {"lower right half: last child", 2, 1, {35, 35}, 0, 12, "2 1 6 0"},
      {"upper half of the root: child", 3, 0, {35, 5}, 0, 12, "3 0 6 0"},
      {"onto its own subtree", 1, 3, {5, 35}, 0, 12, ""},
      {"the root dragged", 0, 2, {5, 35}, 0, 12, ""},
      {"onto itself", 2, 2, {5, 35}, 0, 12, ""},
      {"beside its own item: child", 3, 1, {5, 35}, 0, 12, "3 1 5 0"},
      {"copying: its own item conflicts", 3, 1, {5, 35}, kMouseControl, 12, "3 1 1 1"},
      {"a sibling holds the item: child", 3, 2, {5, 5}, 0, 13, "3 2 0 0"},
      {"both places hold the item", 3, 1, {5, 5}, kMouseControl, 13, ""},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethOrgChart);
    sNtree* t = Chart(4);
    const int parents[] = {-1, 0, 0, 1};
    const POINT corners[] = {{200, 20}, {100, 120}, {300, 120}, {100, 220}};
    for (int i = 0; i < 4; ++i) {
      sNbox& b = t->boxes[i];
      b.parent = parents[i];
      b.rrgref = 10 + i;
      // Set on 0 and 1, the nodes that have others under them. A drop on the lower half of 2 or 3
      // therefore gives placement 0 and not 5 or 6.
      b.hasparent = i <= 1 ? 1 : 0;
      b.rect[0] = corners[i].x, b.rect[1] = corners[i].y;
      b.rect[2] = corners[i].x + 40, b.rect[3] = corners[i].y + 40;
    }
    t->boxes[2].rrgref = c.item2;
    // Stays empty unless the chart host is asked for a move, which is how a refused drop is
    // recognised.
    std::string moved;
    int layouts = 0;
    struct ChartMove : pm::diagramwin::NoCompletionDialogs {
      std::string& moved;
      explicit ChartMove(std::string& m) : moved(m) {}
      BOOL moveOrgChartNode(_sCww* ww, long s, long tg, BYTE p, BOOL copy) override {
        EXPECT_EQ(ww, g_cww);
        moved = std::to_string(s) + " " + std::to_string(tg) + " " + std::to_string(p) + " " +
                std::to_string(copy);
        return TRUE;
      }
    } chart(moved);
    pm::diagramwin::SetCompletionHost(&chart);
    struct CountedLayout : pm::shell::NodeTreeLayoutHost {
      explicit CountedLayout(int& n) : count(n) {}
      void layoutNodeTree(_sCww*) override { ++count; }
      int& count;
    } layout(layouts);
    pm::shell::SetNodeTreeLayoutHost(&layout);
    g_editidx = c.dragged;
    g_edittype = 0;
    const POINT to{corners[c.target].x + c.at.x, corners[c.target].y + c.at.y};
    // Pressed in the middle of the dragged node and released inside the target. Node 3 dropped on
    // the upper right of node 2 goes from (120, 240) to (335, 125).
    Finish(18, corners[c.dragged].x + 20, corners[c.dragged].y + 20, to.x, to.y, c.flags);
    EXPECT_EQ(moved, c.move);
    // The chart is laid out once after a move that was made, and not at all after a refused drop.
    EXPECT_EQ(layouts, moved.empty() ? 0 : 1);
    // Every drop, refused or not, ends the gesture.
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(g_editidx, -1);
    EXPECT_EQ(g_edittype, 0);
    // Both hosts live inside this pass of the loop, so they are taken out before they are
    // destroyed.
    pm::shell::SetNodeTreeLayoutHost(nullptr);
    pm::diagramwin::SetCompletionHost(nullptr);
  }
}

TEST_F(CompletionTest, ANodeTreeGestureWithoutADropEndsWithTheStandardCursor) {
  Page(kMethOrgChart);
  Chart(2);
  g_editidx = 1;
  // Starts at 3, so the 0 expected below shows that the release sets it.
  g_edittype = 3;
  Finish(17, 10, 10, 10, 10);
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_editidx, -1);
  EXPECT_EQ(g_edittype, 0);
}

}  // namespace
}  // namespace pm::test
