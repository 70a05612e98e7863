// The left button's release: its guards, the creation tools, the two
// clicks of the arrow tool and the child diagram of a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/button_release.h"
#include "modelstudio/diagramwin/core/drag_completion.h"
#include "modelstudio/diagramwin/core/tests/mouse_fixture.h"
#include "modelstudio/diagramwin/core/tests/window_log.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "platform/core/messages.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// Drives ReleaseLeftButton with points on prepared pages and checks the page, the global gesture
// state and the calls that leave the module. Scripted hosts replace the dialogs and the sub-state
// finish, so a test can choose a dialog's answer and see whether a release fell through to
// finishSubState. An arrow takes two releases: the first leaves its source in globals such as
// g_substate and g_sourceidx, the second reads them and routes. The later tests call decompose_dab
// directly for child diagrams. Since hosts and gesture state are global, the fixture resets the
// release state before and after each test.
class ReleaseTest : public MouseTest {
 protected:
  // finished_ is static and would carry its count from one test into the next, so it is cleared
  // here before the hosts are installed.
  ReleaseTest() {
    pm::diagramwin::ResetButtonRelease();
    finished_ = 0;
    Script();
  }
  // Tests install diagram-open hosts that are local objects; dropping the pointer here keeps the
  // global from outliving them, even when an ASSERT leaves the test early.
  ~ReleaseTest() override {
    pm::diagramwin::ResetButtonRelease();
    pm::shell::SetDiagramOpenHost(nullptr);
    _hWndFrame = nullptr;
  }
  // The calls the release makes elsewhere, recorded: the finish of the
  // sub-state counted, the junction dialog answering junction_, the label
  // merge handed to `merge` when a test sets it.
  struct ScriptedRelease : pm::diagramwin::DefaultReleaseHost {
    ReleaseTest* test = nullptr;
    void (*merge)(HWND, int) = nullptr;
    // Does no finishing, it only counts. A test reads 1 as "the release reached the sub-states"
    // and 0 as "a tool or a guard ended it before".
    bool finishSubState(pm::diagramwin::MouseWindow&, UINT, POINT, POINT, int) override {
      ++finished_;
      return true;
    }
    bool junctionTypeDialog(int* type) override {
      // The help id is sampled while the dialog would be open, because the release changes it
      // again afterwards.
      test->helpDuringDialog_ = g_helpid;
      *type = test->junction_;
      // Type 0 acts as Cancel: the dialog returns false, and any other value of junction_ counts
      // as a confirmed choice.
      return test->junction_ != 0;
    }
    void mergeNetLabels(HWND window, int link) override {
      if (merge) merge(window, link);
    }
  };
  // The dialogs of the property pages: the box count of a decomposition
  // handed to `boxCount` when a test sets it.
  struct ScriptedCompletion : pm::diagramwin::NoCompletionDialogs {
    // A plain function pointer takes only lambdas without captures, which is why the tests pass
    // their results out through static pointers.
    void (*boxCount)() = nullptr;
    void boxDecompositionDialog() override {
      if (boxCount) boxCount();
    }
  };
  void Script() {
    release_.test = this;
    pm::diagramwin::SetReleaseHost(&release_);
    pm::diagramwin::SetCompletionHost(&completion_);
  }
  void Release(int x, int y, UINT flags = 0) {
    pm::diagramwin::ReleaseLeftButton(win_, flags, POINT{x, y});
  }
  // Two boxes side by side on an IDEF0 page, the arrow tool selected.
  void TwoBoxes(BYTE meth = kMethIdef0) {
    Page(meth);
    Box(100, 100, 200, 160);
    Box(300, 100, 400, 160);
    SetTool(25902);
  }
  // Writes each segment as direction, fixed coordinate and extent: a horizontal segment at y 120
  // from x 200 to 250 becomes "H120:200-250". Whole paths can then be compared as lists of
  // strings.
  std::vector<std::string> Dirs(int link) const {
    std::vector<std::string> out;
    for (const SegRow& s : Segs(link))
      out.push_back(std::string(1, s.dir) + std::to_string(s.fixed) + ":" + std::to_string(s.e1) +
                    "-" + std::to_string(s.e2));
    return out;
  }
  // The erasing invalidations that cover the whole height (100 to 160) of
  // the box side at x.
  int SideRepaints(int x) const {
    int n = 0;
    // Both ends of the side must lie in the same invalidation; two rectangles that each cover half
    // of it do not count.
    for (const Invalidation& i : Invalidations(window_))
      if (i.erase && i.Covers(x, 100) && i.Covers(x, 160)) ++n;
    return n;
  }

  static inline int finished_ = 0;
  int junction_ = 0;
  pm::platform::HelpId helpDuringDialog_{};
  ScriptedRelease release_;
  ScriptedCompletion completion_;
};

// Each case breaks one condition on an otherwise valid box-tool release at an empty point. The box
// count, the model flags, the diagram's inuse and the finish count must all stay as they were.
TEST_F(ReleaseTest, NothingHappensOutsideAnEditableActiveWindow) {
  const char* cases[] = {"no model", "not the active child", "no workspace", "negative type"};
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    TwoBoxes();
    SetTool(25901);
    const std::string what = name;
    if (what == "no model") gp_modelhead = nullptr;
    if (what == "not the active child") win_.active = false;
    if (what == "no workspace") g_cww = nullptr;
    // This needs no undoing, since TwoBoxes sets up a page anew for the next case; the globals and
    // win_.active are put back by hand.
    if (what == "negative type") m_->dgrs[0].kind = -5;
    const DWORD flags = m_->mflags;
    const BYTE inuse = m_->dgrs[0].inuse;
    Release(500, 400);
    if (what == "no model") gp_modelhead = m_;
    g_cww = &ww_;
    EXPECT_EQ(page()->ndabs, 2);
    EXPECT_EQ(m_->mflags, flags);
    EXPECT_EQ(m_->dgrs[0].inuse, inuse);
    EXPECT_EQ(finished_, 0);
    win_.active = true;
  }
}

// The source lies on the right side of box 0 at (200, 120), the sink on the left side of box 1 at
// (300, 140). The path turns halfway, at x 250, which gives two horizontal segments joined by a
// vertical one from 120 to 140.
TEST_F(ReleaseTest, TwoArrowToolClicksRouteAHealedSortedArrowBetweenFacingSides) {
  TwoBoxes();
  Release(200, 120);
  // Sub-state 9 is a new arrow whose source is a box side; a source on an existing segment gives
  // 10, as the refusal cases show.
  EXPECT_EQ(g_substate, 9);
  EXPECT_EQ(g_sourcetype, 0);
  EXPECT_EQ(g_sourcestate, 5);
  EXPECT_EQ(g_digcnt, 2);
  Release(300, 140);
  // A finished arrow must clear the gesture, or the next release would be taken as another sink
  // for the same source.
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(g_digcnt, 0);
  EXPECT_EQ(g_sourceidx, -1);
  ASSERT_EQ(page()->nlinks, 1);
  const int link = page()->hsegs[0].lnk;
  EXPECT_EQ(Dirs(link), (std::vector<std::string>{"H120:200-250", "H140:250-300", "V250:120-140"}));
  EXPECT_EQ(g_borderlink, -1);
  EXPECT_EQ(g_icomid, -1);
}

TEST_F(ReleaseTest, AutoAdjustSpreadsBothEndSidesAndRepaintsTheGrownArea) {
  for (BYTE autoadj : {BYTE{0}, BYTE{1}}) {
    SCOPED_TRACE(autoadj);
    TwoBoxes();
    m_->autoadj = autoadj;
    Release(200, 120);
    // Drops what the first click logged, so that the counts below belong to the second release
    // alone.
    window_.ClearLog();
    Release(300, 140);
    ASSERT_EQ(page()->nlinks, 1);
    if (autoadj == 0) {
      EXPECT_EQ(SideRepaints(200), 0);
      EXPECT_EQ(SideRepaints(300), 0);
      continue;
    }
    // One repaint per spread side (the moved segments are repainted as
    // well), the last one g_ir grown by 3 (100 %).
    EXPECT_EQ(SideRepaints(200), 1);
    EXPECT_EQ(SideRepaints(300), 1);
    const std::string grown = "InvalidateRect " + std::to_string(g_ir.left - 3) + "," +
                              std::to_string(g_ir.top - 3) + "," + std::to_string(g_ir.right + 3) +
                              "," + std::to_string(g_ir.bottom + 3) + " erase";
    bool found = false;
    for (const std::string& line : window_.Log()) found = found || line == grown;
    EXPECT_TRUE(found) << grown;
  }
}

// The state is the sub-state the source click leads to; a refused sink must leave exactly that
// value behind.
struct RefusalCase {
  const char* name;
  POINT source, sink;
  int state;
};

// After a refusal the user can still click another sink: the sub-state and the two digitised
// points stay, and no link is added.
TEST_F(ReleaseTest, RefusedSinksKeepTheSubStateAndTheRubberBand) {
  const RefusalCase cases[] = {
      {"bottom side onto a box in IDEF0", {150, 160}, {350, 130}, 9},
      {"back to the source box", {200, 120}, {150, 130}, 9},
      {"a segment onto itself", {150, 300}, {180, 300}, 10},
      {"a collinear segment touching its end", {150, 300}, {300, 300}, 10},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TwoBoxes();
    // Two arrows end to end on one line.
    AddH(-1, 300, 100, 250, 1, 1, 0, 1);
    // The two arrows meet at x 250 on y 300. Points 150 and 180 both lie on the first, while 300
    // lies on the second, which continues the first in the same line.
    AddH(-1, 300, 250, 400, 1, 1, 0, 1);
    Sort();
    const int links = page()->nlinks;
    Release(c.source.x, c.source.y);
    ASSERT_EQ(g_substate, c.state);
    Release(c.sink.x, c.sink.y);
    EXPECT_EQ(g_substate, c.state);
    EXPECT_EQ(g_digcnt, 2);
    EXPECT_EQ(page()->nlinks, links);
  }
}

// The same two kinds of click are compared by diagram kind: from the bottom side of box 0, a DFD
// page accepts the inside of box 1, while an IDEF0 page accepts the bottom border at y 615.
TEST_F(ReleaseTest, IdefZeroBottomSideEndsOnTheBottomBorderNotOnABox) {
  TwoBoxes(kMethDfd);
  Release(150, 160);
  ASSERT_EQ(g_substate, 9);
  Release(350, 130);
  EXPECT_EQ(g_substate, 0) << "other kinds take a box";
  TwoBoxes();
  Release(150, 160);
  Release(150, 615);
  EXPECT_EQ(g_substate, 0);
  EXPECT_EQ(page()->nlinks, 1);
}

struct BorderEndCase {
  const char* name;
  POINT source;
  int end;  // x of the border arrow's free second end
  bool taken;
};

// The limit depends on the side the source leaves. From the right side an end at 100 is taken and
// one at 90 refused; from the left side 90 and 100 are taken and 110 is refused. The value 100
// therefore belongs to both ranges.
TEST_F(ReleaseTest, TheFreeEndOfABorderArrowAtExactlyOneHundredFitsEverySource) {
  const BorderEndCase cases[] = {
      {"right side, end at 100", {200, 120}, 100, true},
      {"left side, end at 100", {300, 120}, 100, true},
      {"top side, end at 100", {150, 100}, 100, true},
      {"right side, end at 90", {200, 120}, 90, false},
      {"left side, end at 90", {300, 120}, 90, true},
      {"left side, end at 110", {300, 120}, 110, false},
  };
  for (const BorderEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    TwoBoxes(kMethDfd);
    // The sink state of the last arrow outlives it (a left-side source
    // after a right-border sink is refused): start clean.
    g_sinkstate = g_sinkidx = -1;
    AddH(-1, 400, 20, c.end, 5000, 5000, -1, -1, 0x40);
    Sort();
    Release(c.source.x, c.source.y);
    ASSERT_EQ(g_substate, 9);
    // Static, so that the captureless lambda below can reach it; it keeps its contents between
    // cases and has to be cleared each time.
    static std::vector<int> merged;
    merged.clear();
    release_.merge = [](HWND, int link) { merged.push_back(link); };
    // Beside the end: a press on an attached end itself grabs nothing.
    Release(c.end - 5, 400);
    EXPECT_EQ(g_substate, c.taken ? 0 : 9);
    // A border-link edit may answer no link: nothing reads link -1.
    for (int link : merged) EXPECT_GE(link, 0);
    // Checked for refused cases too: a border link tried as a sink must not stay selected.
    EXPECT_EQ(g_borderlink, -1);
  }
}

// Here the border arrow is the source, so its link is held in g_borderlink from the first click.
// The refused drop on the top of box 1 must keep both the sub-state and that link for another try.
TEST_F(ReleaseTest, ABorderLinkDroppedOnASideNotFacingItsBorderEndsTheRelease) {
  TwoBoxes(kMethDfd);
  AddH(-1, 400, 20, 150, 5000, 5000, -1, -1, 0x20);
  Sort();
  Release(100, 400);
  ASSERT_EQ(g_substate, 10);
  ASSERT_GE(g_borderlink, 0);
  const int link = g_borderlink;
  // The top side needs a vertical border segment.
  Release(350, 100);
  EXPECT_EQ(g_substate, 10);
  EXPECT_EQ(g_borderlink, link);
}

// The click at x 503 gives a box centred on 505, so the box is placed from the snapped point and
// not from the raw one.
TEST_F(ReleaseTest, ABoxToolMakesABoxAtTheSnappedPoint) {
  Page(kMethIdef0);
  SetTool(25901);
  Release(503, 402);
  ASSERT_EQ(page()->ndabs, 1);
  const int* r = page()->dabs[0].rect;
  EXPECT_EQ((r[0] + r[2]) / 2, 505);
  // A creation tool uses up the release; the sub-state finish must not run as well.
  EXPECT_EQ(finished_, 0);
}

// A box drawn with the box tool (or a junction with the junction tool)
// onto an arrow's path: that arrow is routed anew round it, from and to the
// same box sides, clear of every box; an arrow the box does not touch keeps
// its path.
TEST_F(ReleaseTest, ABoxDrawnOntoAnArrowReroutesOnlyTheArrowsItLandsOn) {
  const struct {
    const char* name;
    BYTE meth;
    // The junction value is the answer of the type dialog and matters only for the junction tool;
    // the activity box case leaves it at 0.
    UINT tool;
    int junction;
  } cases[] = {{"activity box", kMethDfd, 25901, 0}, {"junction", kMethIdef3, 25917, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.meth);
    m_->dgrs[0].kind = kDiagDecomposition;  // room for more than one activity
    Box(100, 100, 200, 160);                // 0
    Box(600, 100, 700, 160);                // 1
    Box(100, 400, 200, 460);                // 2
    Box(600, 400, 700, 460);                // 3
    SetTool(25902);
    // Two releases at the same height on facing sides give one straight horizontal segment. The
    // link is read from the last row of the table, and the ASSERT_NE below confirms that the two
    // calls found different arrows.
    auto draw_arrow = [&](int y) {
      Release(200, y);
      Release(600, y);
      return page()->hsegs[page()->nhsegs - 1].lnk;
    };
    const int on_path = draw_arrow(130);
    const int apart = draw_arrow(430);
    ASSERT_NE(on_path, apart);
    ASSERT_EQ(Dirs(on_path), (std::vector<std::string>{"H130:200-600"}));
    const std::vector<std::string> apart_before = Dirs(apart);

    SetTool(c.tool);
    junction_ = c.junction;
    Release(400, 130);
    int boxes = 0, made = -1;
    // Goes over all slots and skips the unused ones. The four first boxes end at x 200 or begin at
    // x 600, so only the new box can lie strictly between them.
    for (int i = 0; i < page()->dabslots; ++i) {
      if (!page()->dabs[i].inuse) continue;
      ++boxes;
      if (page()->dabs[i].rect[0] > 200 && page()->dabs[i].rect[2] < 600) made = i;
    }
    ASSERT_EQ(boxes, 5);
    ASSERT_GE(made, 0);
    const int* nr = page()->dabs[made].rect;
    // The rest proves something only if the new box really lies across the old path, so the point
    // (400, 130) must be strictly inside it.
    ASSERT_TRUE(nr[0] < 400 && 400 < nr[2] && nr[1] < 130 && 130 < nr[3]);

    // The new path keeps its ends and passes no box.
    const std::vector<SegRow> path = Segs(on_path);
    // A single segment would still be the straight line from 200 to 600 through the new box; a
    // detour needs more.
    ASSERT_GT(path.size(), 1u) << testing::PrintToString(Dirs(on_path));
    int left_end = 0, right_end = 0;
    for (const SegRow& s : path) {
      const bool h = s.dir == 'H';
      // The ends of a segment may be stored in either order, so they are sorted before the extents
      // are compared.
      const int lo = std::min(s.e1, s.e2), hi = std::max(s.e1, s.e2);
      if (h && s.fixed == 130 && lo == 200) ++left_end;
      if (h && s.fixed == 130 && hi == 600) ++right_end;
      for (int b = 0; b < page()->dabslots; ++b) {
        if (!page()->dabs[b].inuse) continue;
        const int* q = page()->dabs[b].rect;
        // The comparisons are strict, so touching a side is allowed. A first segment at y 130
        // starting from x 200 only touches box 0, because 200 < 200 is false, while the old path
        // to 600 would count as inside the new box.
        const bool inside = h ? q[1] < s.fixed && s.fixed < q[3] && lo < q[2] && q[0] < hi
                              : q[0] < s.fixed && s.fixed < q[2] && lo < q[3] && q[1] < hi;
        EXPECT_FALSE(inside) << s << " inside box " << b;
      }
    }
    EXPECT_EQ(left_end, 1);
    EXPECT_EQ(right_end, 1);
    EXPECT_EQ(Dirs(apart), apart_before);
    EXPECT_EQ(g_lkstkcnt, 0);
    EXPECT_EQ(pm::procdata::CheckSegmentTables(page()), "");
  }
}

// The page starts with nine boxes, and the tenth switches dianumconv from 0 to 1. That release
// gives ten repaints for the renumbering and ten for the mark, 20 in all; the eleventh box leaves
// the mark alone and gives only 11.
TEST_F(ReleaseTest, SwitchingTheLargeDiagramMarkRepaintsEveryActivityBox) {
  // The boxes repainted, in order.
  struct Repaints : pm::arrows::DefaultUpkeep {
    void invalidDab(sModel*, HWND, LONG box) override { boxes.push_back(box); }
    std::vector<int> boxes;
  } repaints;
  std::vector<int>& repainted = repaints.boxes;
  pm::arrows::SetUpkeepHost(&repaints);
  Page(kMethIdef0);
  m_->dgrs[0].kind = kDiagDecomposition;
  // The boxes stand in one row between y 30 and 80, so the releases at y 400 and 500 land on empty
  // space.
  for (int i = 0; i < 9; ++i) Box(30 + 100 * i, 30, 100 + 100 * i, 80);
  SetTool(25901);
  ASSERT_EQ(m_->dianumconv, 0);
  Release(500, 400);
  ASSERT_EQ(page()->ndabs, 10);
  EXPECT_EQ(m_->dianumconv, 1);
  // new_dab_at repaints the boxes it renumbers (all ten); the switched
  // mark repaints every activity box once more.
  const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  ASSERT_EQ(repainted.size(), 20u);
  EXPECT_EQ(std::vector<int>(repainted.begin() + 10, repainted.end()), all);
  repainted.clear();
  Release(500, 500);
  EXPECT_EQ(repainted.size(), 11u) << "the mark did not change: the renumbering only";
  // The host is a local object, so the global pointer has to be cleared before the test returns.
  pm::arrows::SetUpkeepHost(nullptr);
}

struct FallCase {
  const char* name;
  BYTE meth;
  UINT tool;
  int substate;
};

// The one existing box stays alone and the finish runs exactly once, whether the tool does not
// suit the diagram kind, a gesture is under way (sub-state 8) or the text tool is released over a
// box.
TEST_F(ReleaseTest, CreationToolsOfTheWrongKindOrMidGestureFallThroughToTheSubStates) {
  const FallCase cases[] = {
      {"data store outside DFD", kMethIdef0, 25916, 0},
      {"junction in IDEF0", kMethIdef0, 25917, 0},
      {"junction in DFD", kMethDfd, 25917, 0},
      {"external reference in IDEF0", kMethIdef0, 25918, 0},
      {"referent in IDEF0", kMethIdef0, 25920, 0},
      {"box tool while a box moves", kMethIdef0, 25901, 8},
      {"text tool over a box", kMethIdef0, 25910, 0},
      {"pointer", kMethIdef0, 25900, 0},
  };
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.meth);
    Box(100, 100, 200, 160);
    SetTool(c.tool);
    g_substate = c.substate;
    // The count is shared by all cases of the loop, so it starts again from 0 for each.
    finished_ = 0;
    Release(150, 130);
    EXPECT_EQ(finished_, 1);
    EXPECT_EQ(page()->ndabs, 1);
  }
}

// Unlike the tools that fall through, these releases end without any effect: no box is made and
// the finish is not called either.
TEST_F(ReleaseTest, ANodeTreeGetsNoBoxAndNoSubStateFinish) {
  Page(kMethIdef0);
  m_->dgrs[0].kind = kDiagNodeTree;
  for (UINT tool : {25901u, 25915u, 25921u}) {
    SetTool(tool);
    Release(500, 400);
  }
  EXPECT_EQ(page()->ndabs, 0);
  EXPECT_EQ(finished_, 0);
  // A node tree's page is freed by other rules.
  m_->dgrs[0].kind = kDiagContext;
}

TEST_F(ReleaseTest, JunctionDialogTypesMakeJunctionsAndCancelMakesNothing) {
  for (int type : {0, 5, 6, 7, 8, 9}) {
    SCOPED_TRACE(type);
    Page(kMethIdef3);
    SetTool(25917);
    junction_ = type;
    // An arbitrary id that differs from both expected ones, so the test sees the release set the
    // dialog's id and then kHelpNone instead of putting 77 back.
    g_helpid = pm::platform::HelpIdOfNumber(77);
    Release(500, 400);
    EXPECT_EQ(helpDuringDialog_, pm::uiresources::kHelpSelectJunctionType);
    EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
    // The choice is handed over in globals, which must be back at 0 and -1 after a cancel as well
    // as after a created junction.
    EXPECT_EQ(g_atyp, 0);
    EXPECT_EQ(g_activid, -1);
    if (type == 0) {
      for (int i = 0; i < page()->dabslots; ++i) EXPECT_EQ(page()->dabs[i].inuse, 0);
      continue;
    }
    int made = -1;
    for (int i = 0; i < page()->dabslots; ++i)
      if (page()->dabs[i].inuse) made = i;
    ASSERT_GE(made, 0);
    // The dialog's type from 5 to 9 is stored unchanged as the kind of the new box's activity.
    EXPECT_EQ(m_->acts[page()->dabs[made].actid].kind, type);
  }
}

// The same point that the box tool snaps to 505 must stay 503 here. The host only creates the
// block and names it in g_editidx; the rectangle is checked after the release.
TEST_F(ReleaseTest, TheTextToolPlacesANewBlockAtTheUnsnappedPoint) {
  Page(kMethIdef0);
  SetTool(25910);
  struct NewNote : pm::diagramwin::NoTextBlocks {
    sDiagr* diagram = nullptr;
    void newTextBlock(HWND) override {
      g_editidx = new_txt(diagram);
      diagram->page->notes[g_editidx].text = pm::procdata::DupText("Note");
    }
  } notes;
  notes.diagram = &m_->dgrs[0];
  pm::diagramwin::SetTextBlockHost(&notes);
  Release(503, 402);
  pm::diagramwin::SetTextBlockHost(nullptr);
  ASSERT_EQ(g_editidx, 0);
  const int* r = page()->notes[0].rect;
  EXPECT_EQ(r[0], 503);
  EXPECT_EQ(r[1], 402);
  EXPECT_GT(r[2], r[0]);
  EXPECT_EQ(finished_, 0);
}

// The first release misses the box and the second hits it; both must send the pointer command
// 25900 to the frame.
TEST_F(ReleaseTest, TheChildToolAlwaysSelectsThePointerAgain) {
  std::vector<WPARAM> commands;
  static std::vector<WPARAM>* sink = nullptr;
  sink = &commands;
  const HWND frame = pm::platform::RegisterWindow([](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
    if (msg == WM_COMMAND) sink->push_back(w);
    return 0;
  });
  _hWndFrame = frame;
  std::vector<int> asked;
  static std::vector<int>* boxes = nullptr;
  boxes = &asked;
  struct Opens : pm::shell::NoDiagramOpen {
    void openDiagramWindow(sModel*, int d) override { boxes->push_back(d); }
  } opens;
  pm::shell::SetDiagramOpenHost(&opens);
  Page(kMethIdef0);
  Box(100, 100, 200, 160);
  SetTool(25914);
  Release(600, 400);
  Release(150, 130);
  // The commands are posted, not sent, so they reach the frame's procedure only when the queue is
  // dispatched.
  pm::platform::DispatchPostedMessages();
  EXPECT_EQ(commands, (std::vector<WPARAM>{25900, 25900}));
  pm::platform::UnregisterWindow(frame);
  _hWndFrame = nullptr;
}

struct SquiggleCase {
  const char* name;
  POINT release;
  bool flag;  // label flag 0x08 (with 0x10, hittable)
  bool started;
  BYTE lanes = 0;  // the page's lane kind
};

// On the left edge the distance from the press does not matter: (300, 225) starts a squiggle
// although the press was 50 to the right. On the top edge it does: x 350 starts one, x 320 does
// not.
TEST_F(ReleaseTest, TheSquiggleStartsAtTheLabelsLeftEdgeAfterAnyDrag) {
  // Label (300, 200)-(400, 230); the press at (350, 205).
  const SquiggleCase cases[] = {
      {"left edge far from the press", {300, 225}, false, true},
      {"right edge far from the press", {400, 225}, false, false},
      {"top edge near the press", {350, 200}, false, true},
      {"top edge away from the press", {320, 200}, false, false},
      {"inside away from the edges", {340, 215}, false, false},
      {"left edge of a lane's label", {300, 225}, true, false, 1},
      {"left edge of a role lane's label", {300, 225}, true, false, 2},
      {"left edge of a label placed by hand", {300, 225}, true, true, 0},
  };
  for (const SquiggleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.lanes ? kMethSwimLane : kMethIdef0);
    page()->lanes_by_udf = c.lanes;
    const int link = AddH(-1, 300, 100, 600);
    Sort();
    const int net = page()->links[link].net;
    sNet& n = page()->nets[net];
    n.lab_rect[0] = 300, n.lab_rect[1] = 200, n.lab_rect[2] = 400, n.lab_rect[3] = 230;
    // 0x19 is 0x01 with 0x08 and 0x10 added. The last case has the same flags but lane kind 0 and
    // does start, so the flags alone do not refuse a squiggle.
    n.labflags = c.flag ? 0x19 : 0x01;
    // The value -1 marks "no squiggle"; the check below reads any other zag_tx as started.
    n.zag_tx = n.zag_ty = -1;
    SetTool(25909);
    // Sets by hand the state that a press on the label would leave: the sub-state, the net and the
    // press point.
    g_substate = 3;
    g_editidx = net;
    g_lbd_mx = 350, g_lbd_my = 205;
    Release(c.release.x, c.release.y);
    // The gesture ends in every case, also when no squiggle was started.
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(g_editidx, -1);
    EXPECT_EQ(n.zag_tx != -1, c.started);
    if (c.started) {
      const bool inside = 300 < n.zag_tx && n.zag_tx < 400 && 200 < n.zag_ty && n.zag_ty < 230;
      EXPECT_FALSE(inside) << "just outside the label";
    }
  }
}

struct ChildCase {
  const char* name;
  BYTE meth;
  int type;
  bool numbering;
  int box;
  const char* parentNumber;
  const char* number;
};

// The number is the parent's plus a dot and a position: box 1 under A1 gives A1.2. With flag 0x002
// the box number 7 counts instead and gives A1.8. A context diagram's box 0 gives A0.0, and IDEF3
// drops the parent's number, giving 7.1.
TEST_F(ReleaseTest, ANewChildDiagramGetsItsNodeNumberAndName) {
  const ChildCase cases[] = {
      {"IDEF0 context, box 0", kMethIdef0, kDiagContext, false, 0, "A0", "A0.0"},
      {"IDEF0 decomposition, box 0", kMethIdef0, kDiagDecomposition, false, 0, "A1", "A1.1"},
      {"IDEF0 decomposition, box 1", kMethIdef0, kDiagDecomposition, false, 1, "A1", "A1.2"},
      {"IDEF0 numbered by box number", kMethIdef0, kDiagDecomposition, true, 1, "A1", "A1.8"},
      {"IDEF3 by the box number alone", kMethIdef3, kDiagDecomposition, false, 1, "A1", "7.1"},
  };
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.name);
    Page(c.meth);
    Box(100, 100, 200, 160);
    Box(300, 100, 400, 160);
    page()->dabs[1].boxnum = 7;
    m_->acts[page()->dabs[1].actid].name = pm::procdata::DupText("Ship");
    m_->dgrs[0].kind = c.type;
    // The old number is heap memory of the diagram and is freed before the pointer is replaced.
    farzfree(m_->dgrs[0].dgrno);
    m_->dgrs[0].dgrno = pm::procdata::DupText(c.parentNumber);
    if (c.numbering) m_->mflags |= 0x002;
    gp_cww = &ww_;
    pm::platform::HelpId during{};
    static pm::platform::HelpId* seen = nullptr;
    seen = &during;
    // Reads the help id while the dialog is open: it must be 435 then and back at 12 after
    // decompose_dab returns.
    completion_.boxCount = [] { *seen = g_helpid; };
    g_helpid = pm::platform::HelpIdOfNumber(12);
    decompose_dab(&ww_, c.box);
    EXPECT_STREQ(gs_newdiagno, c.number);
    EXPECT_STREQ(gs_newdiagname, c.box == 1 ? "Ship" : "");
    EXPECT_EQ(g_parentid, page()->dabs[c.box].actid);
    EXPECT_EQ(g_parentbox, c.box);
    EXPECT_EQ(g_newdiagtype, 1);
    EXPECT_EQ(during, pm::platform::HelpIdOfNumber(435));
    EXPECT_EQ(g_helpid, pm::platform::HelpIdOfNumber(12));
    gp_cww = nullptr;
  }
}

// A box that already has a decomposition opens it at once, whatever sub is. Without one, an
// ordinary diagram asks for the box count, while a FEO diagram neither asks nor opens.
TEST_F(ReleaseTest, AnExistingDecompositionOpensWithoutAskingAlsoOnFeo) {
  std::vector<int> opened;
  static std::vector<int>* sink = nullptr;
  sink = &opened;
  struct Opens : pm::shell::NoDiagramOpen {
    void openDiagramWindow(sModel*, int d) override { sink->push_back(d); }
  } opens;
  pm::shell::SetDiagramOpenHost(&opens);
  for (int feo : {0, 1}) {
    SCOPED_TRACE(feo);
    Page(kMethIdef0);
    Box(100, 100, 200, 160);
    m_->dgrs[0].sub = feo;
    g_parentid = page()->dabs[0].actid;
    g_parentdiagid = 0;
    const int child = new_base_diag(m_, kDiagDecomposition, 0, kMethIdef0);
    ASSERT_GT(child, 0);
    m_->dgrs[child].actid = page()->dabs[0].actid;
    // The child has no window yet, so it can only be shown through the open host, which records
    // its index.
    m_->dgrs[child].hwnd = nullptr;
    bool asked = false;
    static bool* ask = nullptr;
    ask = &asked;
    completion_.boxCount = [] { *ask = true; };
    opened.clear();
    decompose_dab(&ww_, 0);
    EXPECT_EQ(opened, std::vector<int>{child});
    EXPECT_FALSE(asked);
    // FEO without a decomposition: nothing at all.
    m_->dgrs[child].actid = page()->dabs[0].actid + 1;
    opened.clear();
    decompose_dab(&ww_, 0);
    EXPECT_TRUE(opened.empty());
    // The flag was still false after the first call, so it tells here about the second call alone.
    EXPECT_EQ(asked, feo == 0);
  }
}

}  // namespace
}  // namespace pm::test
