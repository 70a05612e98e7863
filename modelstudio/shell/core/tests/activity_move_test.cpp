// Activity moves: a reorder on one IDEF0 diagram moves the box beside the
// target; a move to another diagram empties the source box and pastes the
// activity; a decomposition goes with its activity; and a move whose paste
// cannot give a box leaves the model exactly as it was.
#include "modelstudio/shell/core/activity_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/shell/core/tests/model_fixture.h"

namespace {

using pm::shell::ActivityMove;
using pm::shell::CutPasteConfirm;

// Holds the answers the fake hosts give and the record of what they were asked. The defaults let a
// move succeed: confirmed, pasteable and landing in box 0. Confirmations go to confirms, not to
// calls, so calls can stay empty although the user was asked.
struct MoveLog {
  std::vector<std::string> calls;
  bool confirm = true;
  bool canPaste = true;
  int pasteBox = 0;
  std::vector<CutPasteConfirm> confirms;
};
// Points at the living fixture's log. RecordedMove uses it without a null check, so its methods
// may run only between the fixture's constructor and destructor.
MoveLog* g_move = nullptr;

// The other parts of a move, recorded: the confirmation and the paste
// answer what the log says; the window activation and the subtree marks
// stay the defaults.
struct RecordedMove : pm::shell::NoCutPasteConfirm,
                      pm::shell::NoMovePaste,
                      pm::shell::NoMoveCut,
                      pm::shell::NoMoveWindows {
  bool confirm(const CutPasteConfirm& r) override {
    g_move->confirms.push_back(r);
    return g_move->confirm;
  }
  bool canPaste(sModel*, int d, int mode, int code) override {
    g_move->calls.push_back("can " + std::to_string(d) + " " + std::to_string(mode) + " " +
                            std::to_string(code));
    return g_move->canPaste;
  }
  // g_activid is logged beside the arguments because the activity to paste travels in that global,
  // not as a parameter.
  int paste(sModel*, int d, POINT at, int mode, int code, int number) override {
    g_move->calls.push_back("paste " + std::to_string(d) + " " + std::to_string(at.x) + "," +
                            std::to_string(at.y) + " " + std::to_string(mode) + " " +
                            std::to_string(code) + " " + std::to_string(number) + " act " +
                            std::to_string(g_activid));
    return g_move->pasteBox;
  }
  // Logs g_cutpaste as it stands during the cut and leaves the box untouched, so changes a test
  // sees in the box come from the move itself.
  void cutBox(sModel*, int d, int box) override {
    g_move->calls.push_back("cut " + std::to_string(d) + " " + std::to_string(box) + " " +
                            std::to_string(g_cutpaste));
  }
  void undoCut(sModel*, int d) override { g_move->calls.push_back("undo " + std::to_string(d)); }
  void boxMoved(sModel*, int d, int box) override {
    g_move->calls.push_back("moved " + std::to_string(d) + " " + std::to_string(box));
  }
  void tunnelBorderArrows(sModel*, int d) override {
    g_move->calls.push_back("tunnel " + std::to_string(d));
  }
};

// One RecordedMove stands in for all four hosts, so its log keeps the order of calls across them.
class ActivityMoveTest : public pm::test::ShellModelTest {
 protected:
  ActivityMoveTest() {
    g_move = &log_;
    pm::shell::SetCutPasteConfirmHost(&move_);
    pm::shell::SetMovePasteHost(&move_);
    pm::shell::SetMoveCutHost(&move_);
    pm::shell::SetMoveWindowHost(&move_);
  }
  ~ActivityMoveTest() override {
    // The reset puts the default hosts back while move_ still exists; without it the hosts would
    // keep pointing to a destroyed object.
    pm::shell::ResetActivityMove();
    g_move = nullptr;
  }

  // IDEF0: context 0 (Top), d1 = Top's decomposition with A, B, C side by
  // side; d2 = B's decomposition with B1; an arrow from A to B on d1.
  void Build() {
    m = NewModel();
    top = Rec(m, "Top");
    m->dgrs[0].actid = top;
    Box(m, 0, top);
    d1 = NewDiagram(m, top, 0);
    a = Rec(m, "A");
    b = Rec(m, "B");
    c = Rec(m, "C");
    // The order of these calls fixes the slots the tests index in dabs: A is 0, B is 1 and C is 2.
    Box(m, d1, a, true, 100, 100);
    Box(m, d1, b, true, 300, 200);
    Box(m, d1, c, true, 500, 300);
    d2 = NewDiagram(m, b, d1);
    b1 = Rec(m, "B1");
    Box(m, d2, b1, true, 100, 100);
    // The flags start as 0x1E so that a move shows which bits it clears at the source end, and a
    // failed one that it kept them.
    seg = HSeg(m, d1, a, b, -1, 0x1E);
    MakeCurrent(m, d1);
  }
  sModel* m = nullptr;
  int top = -1, d1 = -1, d2 = -1, a = -1, b = -1, c = -1, b1 = -1, seg = -1;
  MoveLog log_;
  RecordedMove move_;
};

TEST_F(ActivityMoveTest, PastePointLiesBetweenTheTargetAndTheBoxBeforeIt) {
  Build();
  // Box 0 spans 100-200 x 100-160: half its left and top.
  POINT p = pm::shell::PastePoint(&m->dgrs[d1], 0);
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 50);
  // Box 1 (300, 200); box 0 ends at (200, 160).
  p = pm::shell::PastePoint(&m->dgrs[d1], 1);
  // Midway from the end of box 0 to the start of box 1: (200 + 300) / 2 = 250 across and (160 +
  // 200) / 2 = 180 down.
  EXPECT_EQ(p.x, 250);
  EXPECT_EQ(p.y, 180);
  EXPECT_EQ(pm::shell::PasteMethodCode(kMethIdef0), 1);
  EXPECT_EQ(pm::shell::PasteMethodCode(kMethIdef3), 3);
  EXPECT_EQ(pm::shell::PasteMethodCode(kMethSwimLane), 3);
}

TEST_F(ActivityMoveTest, AReorderOnAMovableIdef0DiagramMovesTheBoxBesideTheTarget) {
  Build();
  m->movable = 1;
  // The fields are, as the tests use them, source model, activity, whether its decomposition goes
  // along, target model, target activity and whether the source box is kept.
  const auto r = pm::shell::MoveActivity({m, c, false, m, b, false});
  ASSERT_TRUE(r.moved);
  const sDab& box = m->dgrs[d1].page->dabs[2];
  // Between A's bottom-right (200, 160) and B's top-left (300, 200): (250,
  // 180), less half the box (50, 30), on the grid.
  EXPECT_EQ(box.rect[0], 200);
  EXPECT_EQ(box.rect[1], 150);
  EXPECT_EQ(box.rect[2] - box.rect[0], 100);
  EXPECT_EQ(box.actid, c) << "the box keeps its activity";
  // One entry only: a reorder neither asks whether it can paste nor cuts or pastes.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"moved " + std::to_string(d1) + " 2"}));
  ASSERT_EQ(log_.confirms.size(), 1u);
  EXPECT_EQ(log_.confirms[0].flags, 0);
  EXPECT_EQ(log_.confirms[0].prompt, pm::uiresources::kStrContinueMerge);
}

TEST_F(ActivityMoveTest, AMoveWhosePasteCannotSucceedChangesNothing) {
  Build();
  const int slots = m->actslots;
  log_.canPaste = false;
  const auto r = pm::shell::MoveActivity({m, a, false, m, top, false});
  EXPECT_FALSE(r.moved);
  const sPage* p = m->dgrs[d1].page;
  EXPECT_EQ(p->dabs[0].actid, a) << "the source box keeps its activity";
  EXPECT_EQ(p->dabs[0].inuse, 1) << "and is not cut";
  EXPECT_EQ(p->hsegs[seg].src_actid, a);
  EXPECT_EQ(p->hsegs[seg].labd, 0x1E);
  EXPECT_EQ(m->actslots, slots);
  int inuse = 0;
  for (int i = 0; i < m->actslots; ++i) inuse += m->acts[i].inuse ? 1 : 0;
  EXPECT_EQ(inuse, 5) << "no activity was made (Top, A, B, C, B1)";
}

TEST_F(ActivityMoveTest, APasteThatStillFailsPutsTheSourceBack) {
  Build();
  // canPaste stays true, so the failure comes only after the source was cut and has to be rolled
  // back.
  log_.pasteBox = -1;
  const auto r = pm::shell::MoveActivity({m, a, false, m, top, false});
  EXPECT_FALSE(r.moved);
  const sPage* p = m->dgrs[d1].page;
  EXPECT_EQ(p->dabs[0].actid, a);
  EXPECT_EQ(p->dabs[0].inuse, 1);
  EXPECT_EQ(p->hsegs[seg].src_actid, a);
  EXPECT_EQ(p->hsegs[seg].labd, 0x1E);
  EXPECT_EQ(log_.calls.back(), "undo " + std::to_string(d1));
  int inuse = 0;
  for (int i = 0; i < m->actslots; ++i) inuse += m->acts[i].inuse ? 1 : 0;
  EXPECT_EQ(inuse, 5) << "the activity made for the box is gone again";
}

TEST_F(ActivityMoveTest, AMoveToAnotherDiagramEmptiesTheSourceBoxAndPastesTheActivity) {
  Build();
  const auto r = pm::shell::MoveActivity({m, a, false, m, top, false});
  ASSERT_TRUE(r.moved);
  EXPECT_EQ(r.activity, a);
  const sPage* p = m->dgrs[d1].page;
  const int fresh = p->dabs[0].actid;
  EXPECT_NE(fresh, a);
  EXPECT_EQ(m->acts[fresh].boxtype, 1);
  EXPECT_EQ(p->dabs[0].inuse, 8) << "the cut mark";
  EXPECT_EQ(p->hsegs[seg].src_actid, fresh);
  // 0x1E less the bits 0x06 leaves 0x18.
  EXPECT_EQ(p->hsegs[seg].labd, 0x18) << "the source end's flags are cleared";
  // The paste check comes before the cut, so a refusal needs no undo. The point 50,50 is
  // PastePoint's answer for box 0, and -8 is g_cutpaste during the cut.
  const std::vector<std::string> want = {"can 0 200 1", "cut " + std::to_string(d1) + " 0 -8",
                                         "paste 0 50,50 200 1 0 act " + std::to_string(a)};
  EXPECT_EQ(log_.calls, want);
  EXPECT_NE(m->dgrs[0].inuse & kDiagDrawingChanged, 0);
}

TEST_F(ActivityMoveTest, AKeptSourceBoxIsNotCutAndThePasteGetsNoNumber) {
  Build();
  const auto r = pm::shell::MoveActivity({m, a, false, m, top, true});
  ASSERT_TRUE(r.moved);
  EXPECT_EQ(m->dgrs[d1].page->dabs[0].inuse, 1);
  // The number is -1 here, where a move that cuts its source passed 0.
  EXPECT_EQ(log_.calls.back(), "paste 0 50,50 200 1 -1 act " + std::to_string(a));
}

TEST_F(ActivityMoveTest, ADecomposedActivityTakesItsDecompositionToTheTargetDiagram) {
  Build();
  const auto r = pm::shell::MoveActivity({m, b, true, m, top, false});
  ASSERT_TRUE(r.moved);
  EXPECT_EQ(m->dgrs[d2].parent, 0) << "re-parented to the target diagram";
  EXPECT_EQ(log_.calls[1], "tunnel " + std::to_string(d2));
}

TEST_F(ActivityMoveTest, ARefusedConfirmationMovesNothing) {
  Build();
  log_.confirm = false;
  EXPECT_FALSE(pm::shell::MoveActivity({m, a, false, m, top, false}).moved);
  // Empty even of the paste check, so the question to the user comes first.
  EXPECT_TRUE(log_.calls.empty());
  EXPECT_EQ(m->dgrs[d1].page->dabs[0].actid, a);
}

// Without the editor's hosts (their defaults: no paste, no cut) a
// confirmed move to another diagram leaves the model as it was.
TEST_F(ActivityMoveTest, WithoutTheEditorsHostsAConfirmedMoveChangesNothing) {
  Build();
  // The reset must come first: it takes all the recorders off, and only the confirmation is put
  // back. An empty calls log then shows that the default hosts ran.
  pm::shell::ResetActivityMove();
  pm::shell::SetCutPasteConfirmHost(&move_);
  const int slots = m->actslots;
  EXPECT_FALSE(pm::shell::MoveActivity({m, a, false, m, top, false}).moved);
  EXPECT_EQ(log_.confirms.size(), 1u);
  EXPECT_TRUE(log_.calls.empty());
  const sPage* p = m->dgrs[d1].page;
  EXPECT_EQ(p->dabs[0].actid, a);
  EXPECT_EQ(p->dabs[0].inuse, 1);
  EXPECT_EQ(p->hsegs[seg].src_actid, a);
  EXPECT_EQ(m->actslots, slots);
}

TEST_F(ActivityMoveTest, BetweenModelsTheDecompositionIsMarkedAndRestoredWhenThePasteFails) {
  Build();
  sModel* src = m;
  sModel* dst = NewModel();
  const int t = Rec(dst, "Target");
  dst->dgrs[0].actid = t;
  Box(dst, 0, t);
  // The failed attempt runs first on the same models, so the later success also shows that nothing
  // of it was left in the way.
  log_.pasteBox = -1;
  EXPECT_FALSE(pm::shell::MoveActivity({src, b, true, dst, t, false}).moved);
  EXPECT_EQ(src->dgrs[d2].kind, kDiagDecomposition) << "the move mark is taken back";
  EXPECT_EQ(log_.confirms.back().flags, 1);
  EXPECT_EQ(gp_tmp_cm, nullptr);

  log_.pasteBox = 0;
  const auto r = pm::shell::MoveActivity({src, b, true, dst, t, false});
  ASSERT_TRUE(r.moved);
  EXPECT_EQ(src->dgrs[d2].kind, -5);
  // The fake paste makes no box; it answers 0, the box that holds Target, and so the result is t.
  EXPECT_EQ(r.activity, t) << "the activity of the pasted box in the target model";
  // Only the start of the entry is compared, which leaves the number and activity open. The mode
  // is 201 here and 200 in the moves of A.
  EXPECT_EQ(log_.calls.back().rfind("paste 0 50,50 201 1", 0), 0u);
}

}  // namespace
