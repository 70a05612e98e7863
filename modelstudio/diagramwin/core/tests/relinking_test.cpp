// Clicks on arrow ends with the pointer, tunnel and off-page tools, and the
// relink that the next release finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "modelstudio/diagramwin/core/relinking.h"
#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"
#include "modelstudio/shell/core/diagram_navigation.h"

namespace pm::test {
namespace {

// Drives clicks on arrow ends through ReleaseLeftButton and checks the relink that results. A
// first release in an end zone records the link in g_relink, sets g_substate to 1 for the first
// end or 2 for the last, and starts the rubber band at the end that stays. A second release
// reroutes the arrow, gives up, or leaves the relink open when it hits nothing. All of this is
// global state, so the fixture resets it before and after a test, and some loops also clear
// g_relink themselves. Scripted hosts record which dialog or window was asked for.
class RelinkTest : public MouseTest {
 protected:
  RelinkTest() { Reset(); }
  ~RelinkTest() override {
    Reset();
    // Tests install hosts that are locals of the test body, so the pointers are taken back here,
    // after those objects are gone.
    pm::shell::SetDiagramOpenHost(nullptr);
    pm::diagramwin::SetPageWindowHost(nullptr);
  }
  static void Reset() {
    pm::diagramwin::ResetButtonRelease();
    pm::diagramwin::SetCompletionHost(nullptr);
    pm::diagramwin::ResetRelinking();
  }
  void Release(int x, int y, UINT flags = 0) {
    pm::diagramwin::ReleaseLeftButton(win_, flags, POINT{x, y});
  }
  // Boxes A (100..200) and B (300..400) side by side and C below B on an
  // IDEF0 page, with an arrow from A's right side to B's left side drawn
  // by two arrow tool clicks; the pointer selected. Answers the link.
  int BoxArrow() {
    Page(kMethIdef0);
    Box(100, 100, 200, 160);
    Box(300, 100, 400, 160);
    Box(300, 300, 400, 360);
    // Both releases are at half the boxes' height, on A's right side at x 200 and B's left side at
    // x 300. The pointer must be selected again afterwards, or the next release on an end would be
    // handled as an arrow tool click.
    SetTool(25902);
    Release(200, 130);
    Release(300, 130);
    SetTool(25900);
    EXPECT_EQ(page()->nlinks, 1);
    // The arrow is straight, so its one horizontal segment names the link. The -1 lets callers
    // stop with an assertion before they index the link table.
    return page()->nhsegs > 0 ? page()->hsegs[0].lnk : -1;
  }
  int NetOfLink(int link) const { return page()->links[link].net; }
  // The end activities of the link's path: the first end's and the last.
  std::pair<int, int> Ends(int link) const {
    int first = -1, last = -1;
    // A positive o1 or o2 marks a segment end as an end of the whole path, so the joints between
    // segments are skipped. An end that is not found, or is not on an activity, gives -1.
    for (const SegRow& s : Segs(link)) {
      if (s.o1 > 0) first = s.a1;
      if (s.o2 > 0) last = s.a2;
    }
    return {first, last};
  }
};

TEST(ReleaseEndZoneTest, AThirdOfTheLengthAtMostFifteenOnTheGridOrTheEndItself) {
  const struct {
    int x1, x2, p;
    bool first, second;
    int zone;
  } cases[] = {
      {100, 200, 115, true, true, 0},   {100, 200, 116, true, true, -1},
      {100, 200, 185, true, true, 1},   {100, 200, 184, true, true, -1},
      {100, 200, 100, false, true, -1}, {100, 130, 110, true, true, 0},
      {100, 130, 111, true, true, -1},  {200, 100, 185, true, true, 0},
      {200, 100, 115, true, true, 1},   {100, 105, 100, true, true, 0},
      {100, 105, 105, true, true, 1},   {100, 105, 95, true, true, -1},
      {100, 105, 110, true, true, -1},  {100, 105, 102, true, true, -1},
  };
  // The zone is a third of the length, at most 15, cut down to the grid of 5. For 100..200 a third
  // is 33, so 15 applies: 115 is in and 116 is out. For 100..130 it is 10. For 100..105 it falls
  // to 0, and just the exact end points count. With the ends swapped, zone 0 follows the first end
  // to 200. An end whose flag is false gives -1 even on the spot.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + ".." + std::to_string(c.x2) + " at " + std::to_string(c.p));
    EXPECT_EQ(pm::diagramwin::ReleaseEndZone(c.x1, c.x2, c.p, c.first, c.second), c.zone);
  }
}

TEST_F(RelinkTest, AClickInAnEndZoneStartsTheRelinkOfThatEndFromTheOtherEnd) {
  const struct {
    int x;
    int substate;
  } cases[] = {{115, 1}, {120, 0}, {180, 0}, {185, 2}};
  // The arrow runs from 100 to 200, so its zones reach 15 inwards: 115 and 185 are their last
  // points, while 120 and 180 already lie outside and must leave g_relink at -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    Page(kMethIdef0);
    g_relink = g_relink_saved = -1;
    const int link = AddH(-1, 300, 100, 200, 5000, 5000);
    // Distinct values, so that the checks below show the link's type and reference being saved
    // when the relink starts.
    page()->links[link].lkflags = 0x31;
    page()->links[link].labref = 7;
    Sort();
    Release(c.x, 300);
    EXPECT_EQ(g_substate, c.substate);
    if (c.substate == 0) {
      EXPECT_EQ(g_relink, -1);
      continue;
    }
    EXPECT_EQ(g_relink, link);
    EXPECT_EQ(g_relink_saved, link);
    EXPECT_EQ(s_relinkref, 7);
    EXPECT_EQ(s_relinktype, 0x31);
    // The band starts at the end that stays.
    EXPECT_EQ(g_digcnt, 2);
    EXPECT_EQ(g_digstkx[0], c.substate == 1 ? 200 : 100);
    EXPECT_EQ(g_digstky[0], 300);
    // The page has no box, so the staying end has no box side to report.
    EXPECT_EQ(g_relink_fixed_side, -1);
  }
}

TEST_F(RelinkTest, BranchAndJoinPointsAndAFixedBoxOffTheDiagramStartNoRelink) {
  const char* cases[] = {"alone", "a branch starts there", "a join ends there", "box gone"};
  // Copying into std::string makes the comparisons below compare text and not pointers.
  for (const std::string c : cases) {
    SCOPED_TRACE(c);
    Page(kMethIdef0);
    g_relink = g_relink_saved = -1;
    // In the last case the first end names activity 7 while no box is on the page. The click at
    // 195 would move the second end, so the first is the one that has to stay and cannot be found.
    AddH(-1, 300, 100, 200, 5000, 5000, c == "box gone" ? 7 : -1, -1);
    // Both vertical segments touch the arrow's second end at (200, 300), one leaving it and one
    // arriving, so that end is a junction and cannot be picked up.
    if (c == "a branch starts there") AddV(-1, 200, 300, 400, 0, 5000);
    if (c == "a join ends there") AddV(-1, 200, 200, 300, 5000, 0);
    Sort();
    Release(195, 300);
    EXPECT_EQ(g_substate, c == "alone" ? 2 : 0);
    if (c != "alone") {
      EXPECT_EQ(g_relink, -1) << "no relink state is left for the next arrow";
      EXPECT_EQ(g_relink_saved, -1);
    }
  }
}

TEST_F(RelinkTest, TheFixedBoxSideGuidesTheFeedback) {
  const int link = BoxArrow();
  ASSERT_GE(link, 0);
  Release(300, 130);  // the sink end at B
  ASSERT_EQ(g_substate, 2);
  EXPECT_EQ(g_relink_fixed_side, 5) << "the source stays on A's right side";
  EXPECT_EQ(g_digstkx[0], 200);
}

TEST_F(RelinkTest, TheSinkMovedToAnotherBoxIsRoutedWithTheArrowsWidthAndType) {
  const int link = BoxArrow();
  ASSERT_GE(link, 0);
  page()->links[link].width = 3;
  page()->links[link].lkflags = 0x20;
  // The current type differs from the link's 0x20, so the result shows that the link's own type is
  // used for the new route and that g_arrtyp is then restored.
  g_arrtyp = 0x50;
  Release(300, 130);
  ASSERT_EQ(g_substate, 2);
  // C's left side.
  Release(300, 330);
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_relink, -1);
  EXPECT_EQ(g_relink_saved, -1);
  ASSERT_EQ(page()->nlinks, 1);
  // The link is looked up again because rerouting may give the arrow another index.
  const int now = page()->hsegs[0].lnk;
  EXPECT_EQ(Ends(now), std::make_pair(0, 2));
  EXPECT_EQ(page()->links[now].width, 3);
  EXPECT_EQ(page()->links[now].lkflags & 0xF0, 0x20);
  EXPECT_EQ(g_arrtyp, 0x50) << "the current arrow type comes back";
  // No vertical segment lies left of A's right side at x 200 and no horizontal one starts left of
  // it, so the new route does not run back through A.
  for (const SegRow& s : Segs(now)) EXPECT_TRUE(s.dir == 'V' ? s.fixed >= 200 : s.e1 >= 200);
}

TEST_F(RelinkTest, ARefusedPairRestoresTheMarksAndClearsTheRelinkSilently) {
  const int link = BoxArrow();
  ASSERT_GE(link, 0);
  const std::vector<SegRow> before = Segs(link);
  Release(300, 130);
  ASSERT_EQ(g_substate, 2);
  // The sink taken back to A, the source's own box.
  Release(150, 100);
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_relink, -1);
  EXPECT_EQ(g_digcnt, 0);
  EXPECT_EQ(g_sourceact, -1);
  EXPECT_EQ(g_sinkact, -1);
  EXPECT_EQ(Segs(link), before);
  // A live value of 1 is the plain state, so no segment keeps a mark from the abandoned relink.
  for (int i = 0; i < page()->nhsegs; ++i) EXPECT_EQ(page()->hsegs[i].live, 1);
  for (int i = 0; i < page()->nvsegs; ++i) EXPECT_EQ(page()->vsegs[i].live, 1);
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(RelinkTest, AReleaseOnNothingKeepsTheRelinkOpen) {
  BoxArrow();
  Release(300, 130);
  ASSERT_EQ(g_substate, 2);
  // The point is clear of all three boxes and the arrow. The band keeps its two points, so the
  // user can go on to another target.
  Release(600, 450);
  EXPECT_EQ(g_substate, 2);
  EXPECT_EQ(g_digcnt, 2);
}

TEST_F(RelinkTest, ANewSourceOnTheBorderTakesBackTheSavedTypeAndReference) {
  Page(kMethIdef0);
  m_->dgrs[0].kind = kDiagDecomposition;
  Box(300, 100, 400, 160);
  // An off-page reference arrow from the left border into the box.
  const int link = AddH(-1, 130, 20, 300, 5000, 1, -1, 0, 0x26);
  page()->links[link].lkflags = 0x21;
  page()->links[link].labref = 4;
  Sort();
  // x 25 is 5 inside the arrow's first end on the left border at x 20, so this picks up the source
  // end, hence substate 1.
  Release(25, 130);
  ASSERT_EQ(g_substate, 1);
  // The first end moved along the border.
  Release(20, 200);
  ASSERT_EQ(g_substate, 0);
  ASSERT_EQ(page()->nlinks, 1);
  int kind = -1, seg = -1, code = 0;
  const int now = page()->hsegs[0].lnk;
  // The rerouted arrow may begin with a horizontal or a vertical segment, so its source segment is
  // looked up; kind 1 selects the horizontal table. The mask then requires the bits of 0x26 and
  // lets others be set.
  w_getsourceseg(g_cww, now, &kind, &seg, &code);
  ASSERT_GE(seg, 0);
  const BYTE flags = kind == 1 ? page()->hsegs[seg].labd : page()->vsegs[seg].labd;
  EXPECT_EQ(flags & 0x26, 0x26);
  EXPECT_EQ(page()->links[now].lkflags, 0x21);
  EXPECT_EQ(page()->links[now].labref, 4);
}

TEST_F(RelinkTest, WhenTheRouterMakesNothingTheOldPathStays) {
  // A bent arrow from A's right side to C's left side.
  Page(kMethIdef0);
  Box(100, 100, 200, 160);
  Box(300, 300, 400, 360);
  SetTool(25902);
  Release(200, 130);
  Release(300, 330);
  SetTool(25900);
  ASSERT_EQ(page()->nlinks, 1);
  const int link = page()->hsegs[0].lnk;
  // Sorted, since a path that was taken out and put back may list its segments in another order.
  // The name is compared through the net for the same reason: link and net indexes may change.
  const std::vector<SegRow> before = Sorted(Segs(link));
  ASSERT_EQ(before.size(), 3u);
  const int name = page()->nets[NetOfLink(link)].icom;
  Release(300, 330);
  ASSERT_EQ(g_substate, 2);
  // The end dropped on the arrow's own middle segment, which the relink
  // deletes before it routes.
  box_->Answer(IDOK);
  // The vertical middle segment is halfway between the boxes, (200 + 300) / 2 = 250, and the click
  // is at its middle, (130 + 330) / 2 = 230.
  Release(250, 230);
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_relink, -1);
  ASSERT_EQ(page()->nlinks, 1) << "the arrow is not lost";
  const int now = page()->hsegs[0].lnk;
  EXPECT_EQ(Sorted(Segs(now)), before);
  EXPECT_EQ(page()->nets[NetOfLink(now)].icom, name);
  EXPECT_EQ(page()->nnets, 1);
}

// --- the tunnel and off-page tools -------------------------------------------------

struct ToolEndCase {
  const char* name;
  UINT tool;
  bool vertical;
  BYTE flags;     // of the segment
  BYTE linkKind;  // low two bits of the type byte
  // The dialog that opened followed by the value it was given, "relink" if an end was picked up,
  // or "nothing".
  const char* expected;
};

TEST_F(RelinkTest, TunnelAndOffPageToolsEditMarkedEndsAndRelinkTheOthers) {
  const ToolEndCase cases[] = {
      {"tunnel, horizontal tunnel end", 25908, false, 0x10, 0, "border 1"},
      {"tunnel, vertical tunnel end", 25908, true, 0x04, 0, "border 0"},
      {"tunnel, external reference end", 25908, false, 0x58, 2, "external 5"},
      {"tunnel, off-page reference end", 25908, false, 0x58, 1, "nothing"},
      {"tunnel, unmarked end", 25908, false, 0x40, 0, "relink"},
      {"off-page, tunnel end", 25919, false, 0x10, 0, "offpage 1"},
      {"off-page, vertical tunnel end", 25919, true, 0x04, 0, "offpage 0"},
      {"off-page, external reference end", 25919, false, 0x58, 2, "relink"},
      {"off-page, unmarked end", 25919, false, 0x40, 0, "relink"},
      {"pointer, tunnel end", 25900, false, 0x10, 0, "relink"},
  };
  for (const ToolEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page(kMethIdef0);
    m_->dgrs[0].kind = kDiagDecomposition;
    Box(100, 100, 200, 160);
    // A vertical arrow from the top border into the box (its first end
    // edited) or a horizontal one from the box to the right border.
    const int link = c.vertical ? AddV(-1, 150, 20, 100, 5000, 1, -1, 0, c.flags)
                                : AddH(-1, 130, 200, 1015, 1, 5000, 0, -1, c.flags);
    page()->links[link].lkflags = c.linkKind;
    Sort();
    std::string got = "nothing";
    // A local class cannot use the function's automatic variables, so the result string, the
    // diagram and the expected end come in through the constructor. The edited end is 0 for the
    // vertical arrow and 1 for the horizontal one.
    struct Dialogs : pm::diagramwin::NoCompletionDialogs {
      std::string& got;
      sDiagr* diagram;
      int editEnd;
      Dialogs(std::string& g, sDiagr* d, int e) : got(g), diagram(d), editEnd(e) {}
      void borderArrowDialog(sDiagr* d, int, int horizontal) override {
        EXPECT_EQ(d, diagram);
        EXPECT_EQ(g_editend, editEnd);
        got = "border " + std::to_string(horizontal);
      }
      void offPageRefDialog(_sCww* ww, int, int horizontal, HWND) override {
        EXPECT_EQ(ww, g_cww);
        got = "offpage " + std::to_string(horizontal);
        // Stands for a choice made in the dialog; the check for -1 further down shows that the
        // release clears it afterwards.
        g_icomid = 3;
      }
    } dialogs(got, &m_->dgrs[0], c.vertical ? 0 : 1);
    pm::diagramwin::SetCompletionHost(&dialogs);
    struct ExternalReference : pm::diagramwin::DefaultReleaseHost {
      std::string& got;
      explicit ExternalReference(std::string& g) : got(g) {}
      // Reads g_atyp while the dialog is open, where it must be 5; after the release it has to be
      // 0 again.
      void externalReferenceDialog(HWND) override { got = "external " + std::to_string(g_atyp); }
    } release(got);
    pm::diagramwin::SetReleaseHost(&release);
    SetTool(c.tool);
    if (c.vertical)
      Release(150, 25);
    else
      Release(1010, 130);
    // The vertical arrow is clicked at its first end, which gives substate 1, and the horizontal
    // one at its last, which gives 2.
    if (g_substate == (c.vertical ? 1 : 2)) got = "relink";
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(g_atyp, 0);
    if (got != "relink") {
      EXPECT_EQ(g_substate, 0);
      EXPECT_EQ(g_icomid, -1);
    }
    // Both hosts are locals of this round and must be taken out before they go out of scope.
    pm::diagramwin::SetCompletionHost(nullptr);
    pm::diagramwin::SetReleaseHost(nullptr);
  }
}

TEST_F(RelinkTest, OffPageToolOnAReferenceEndGoesToTheReferencedDiagram) {
  // Static so that the local classes below can write to it. It therefore outlives a round and is
  // cleared at the start of the next.
  static std::vector<std::string> done;
  // Records the activations of diagram windows.
  struct Activations : pm::diagramwin::NoPageWindows {
    void activateWindow(HWND w) override {
      done.push_back("activate " + std::to_string(reinterpret_cast<std::uintptr_t>(w)));
    }
  } windows;
  pm::diagramwin::SetPageWindowHost(&windows);
  const char* cases[] = {"no diagram", "no reference", "open window", "closed window"};
  for (const std::string c : cases) {
    SCOPED_TRACE(c);
    done.clear();
    Page(kMethIdef0);
    m_->dgrs[0].kind = kDiagDecomposition;
    Box(100, 100, 200, 160);
    const int link = AddH(-1, 130, 200, 1015, 1, 5000, 0, -1, 0x58);
    page()->links[link].lkflags = 1;
    // The reference names activity 0, not a diagram. In "no diagram" it is valid but nothing
    // decomposes that activity, and both failures must end in the same message.
    page()->links[link].labref = c == "no reference" ? -1 : 0;
    Sort();
    if (c == "open window" || c == "closed window") {
      // Diagram 1 decomposes activity 0.
      g_parentid = 0;
      g_parentdiagid = 0;
      new_base_diag(m_, kDiagDecomposition, 0, kMethIdef0);
      // Making diagram 1 may have moved the diagram array, so the workspace is pointed at it again
      // before the click.
      ww_.dgrs = m_->dgrs;
      ww_.page = m_->dgrs[0].page;
      g_cww = &ww_;
      ASSERT_EQ(m_->dgrs[1].actid, 0);
      // A made-up handle, used as a number: 0x99 is 153, which is the "activate 153" expected
      // below. Without a handle the diagram has to be opened instead.
      if (c == "open window") m_->dgrs[1].hwnd = reinterpret_cast<HWND>(std::uintptr_t{0x99});
    }
    struct Opens : pm::shell::NoDiagramOpen {
      void openDiagramWindow(sModel*, int d) override {
        done.push_back("open " + std::to_string(d));
      }
    } opens;
    pm::shell::SetDiagramOpenHost(&opens);
    SetTool(25919);
    const std::size_t boxes = box_->Calls().size();
    // An answer is queued just for the two cases that show a message; the other two must show
    // none.
    if (c == "no diagram" || c == "no reference") box_->Answer(IDOK);
    Release(1010, 130);
    EXPECT_EQ(g_substate, 0);
    if (c == "no diagram" || c == "no reference") {
      ASSERT_EQ(box_->Calls().size(), boxes + 1);
      EXPECT_EQ(box_->Calls().back().text, "Referenced diagram does not exist.");
      EXPECT_EQ(box_->Calls().back().type & MB_ICONMASK, UINT{MB_ICONINFORMATION});
      EXPECT_TRUE(done.empty());
    } else {
      EXPECT_EQ(box_->Calls().size(), boxes);
      EXPECT_EQ(done, std::vector<std::string>{c == "open window" ? "activate 153" : "open 1"});
    }
  }
}

TEST_F(RelinkTest, AnFeoDiagramTakesNoTunnelEditsButRelinks) {
  Page(kMethIdef0);
  m_->dgrs[0].kind = kDiagDecomposition;
  m_->dgrs[0].sub = 1;
  Box(100, 100, 200, 160);
  // The same tunnel end that opens a dialog with both tools on an ordinary decomposition; with sub
  // set to 1 it has to start a relink instead.
  AddH(-1, 130, 200, 1015, 1, 5000, 0, -1, 0x10);
  Sort();
  bool opened = false;
  struct Dialogs : pm::diagramwin::NoCompletionDialogs {
    bool& opened;
    explicit Dialogs(bool& o) : opened(o) {}
    void borderArrowDialog(sDiagr*, int, int) override { opened = true; }
    void offPageRefDialog(_sCww*, int, int, HWND) override { opened = true; }
  } dialogs(opened);
  pm::diagramwin::SetCompletionHost(&dialogs);
  for (UINT tool : {25908u, 25919u}) {
    SCOPED_TRACE(tool);
    // The first tool leaves the relink open with substate 2, so without this the second release
    // would be taken as its finishing click.
    g_substate = 0;
    SetTool(tool);
    Release(1010, 130);
    EXPECT_FALSE(opened);
    EXPECT_EQ(g_substate, 2);
  }
}

}  // namespace
}  // namespace pm::test
