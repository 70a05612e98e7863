/*
 * Exercises the state behind an edit in progress: grid snapping, the stack of digitized points,
 * cancelling, the next box number and the page copy used for undo. Nearly all of it lives in
 * globals, so tests fill them with values that are not idle and the fixtures reset them
 * afterwards. For a cancel, the chosen tool comes from a host and the erasing goes to another host
 * that records it in g_drawn. A page copy has to be saved before it can be exchanged, and it lasts
 * until it is freed or dropped.
 */
#include "modelstudio/diagramwin/core/edit_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/diagramwin/core/tests/editor_fixture.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/draw_obj_codes.h"

using namespace pm::procdata::drawobj;

namespace pm::test {
namespace {

// Goes to the nearest multiple of 5, the same way on both sides of zero: 7 goes to 5 and 8 to 10,
// while -7 goes to -5 and -2 to 0.
TEST(SnapPoint, RoundsToTheFiveUnitGrid) {
  const struct {
    POINT in, out;
  } cases[] = {{{2, -2}, {0, 0}}, {{3, -3}, {5, -5}}, {{7, 8}, {5, 10}}, {{-7, 12}, {-5, 10}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
    POINT p = c.in;
    snap_point(&p);
    EXPECT_EQ(p.x, c.out.x);
    EXPECT_EQ(p.y, c.out.y);
  }
}

// The stack takes 64 points. A refused push must change neither the count nor the last point; the
// count is global, so it is set back at the end.
TEST(DigitizeStack, RefusesTheSixtyFifthPoint) {
  g_digcnt = 0;
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(push_dig_point(i, -i));
  const int last = g_digstkx[63];
  EXPECT_FALSE(push_dig_point(999, 999));
  EXPECT_EQ(g_digcnt, 64);
  EXPECT_EQ(g_digstkx[63], last);
  g_digcnt = 0;
}

// The cleanup calls in the order they came, so a test can check the sequence as well as the calls.
std::vector<std::string> g_drawn;

class CancelEditTest : public EditorPageTest {
 protected:
  CancelEditTest() {
    g_drawn.clear();
    pm::drawing::ResetObjectDrawingState();
    pm::diagramwin::SetEditCleanupHost(&cleanup_);
  }
  ~CancelEditTest() override {
    pm::drawing::ResetObjectDrawingState();
    pm::diagramwin::ResetEditState();
    g_inadialog = 0;
  }
  void Tool(pm::uiresources::CommandId tool) {
    host_.tool = NumberOf(tool);
    pm::diagramwin::SetEditorHost(&host_);
  }
  // Gives each global a value it does not have when idle, so that one forgotten by the cancel is
  // noticed.
  static void Busy() {
    g_digcnt = 3, g_substate = 8;
    g_sourceidx = g_sinkstate = g_sinktype = g_sourcestate = g_sourcetype = 4;
    g_sinkact = g_sourceact = g_relink = g_relink_saved = g_renetid = g_lklabel = 4;
    g_reslabd = g_reklabd = g_svlabd = 1;
    g_editidx = 2, g_edittype = 0;
  }
  // Leaves out g_editidx and g_edittype, because a cancel under an open dialog keeps them; the
  // tests check those two themselves.
  static void ExpectReset() {
    EXPECT_EQ(g_digcnt, 0);
    EXPECT_EQ(g_substate, 0);
    for (int v : {g_sourceidx, g_sinkstate, g_sinktype, g_sourcestate, g_sourcetype, g_sinkact,
                  g_sourceact, g_relink, g_relink_saved, g_renetid, g_lklabel}) {
      EXPECT_EQ(v, -1);
    }
    EXPECT_EQ(g_reslabd + g_reklabd + g_svlabd, 0);
  }
  ToolEditorHost host_;
  // Records the rubber band and drag range erased and the lanes refreshed.
  struct RecordedCleanup : pm::diagramwin::DefaultEditCleanupHost {
    void eraseRubberBand(HWND) override { g_drawn.push_back("rubber"); }
    void eraseDragRange(HWND) override { g_drawn.push_back("range"); }
    void refreshLanes(HWND) override { g_drawn.push_back("lanes"); }
  } cleanup_;
};

TEST_F(CancelEditTest, TunnelToolOnDfdResetsTheStateAndDrawsNothing) {
  NewPage(kMethDfd);
  Box(10, 10, 100, 60);
  const HWND w = OpenWindow();
  Tool(kToolTunnel);
  Busy();
  cancel_edit(w);
  ExpectReset();
  EXPECT_EQ(g_editidx, -1);
  EXPECT_EQ(g_edittype, -1);
  EXPECT_TRUE(g_drawn.empty());
}

TEST_F(CancelEditTest, BoxMoveWithThePointerErasesTheBandAndPutsTheBoxBack) {
  NewPage(kMethIdef0);
  const int box = Box(10, 10, 100, 60);
  pm::platform::gdi::FakeWindow window(400, 300);
  m_->dgrs[0].hwnd = window.Handle();
  // The box is being moved: drawn in its move state, the drag under way.
  pm::drawing::draw_obj(window.Handle(), kDrawBox, box, kDrawMove, 50, 30);
  pm::drawing::draw_obj(window.Handle(), kDrawBox, kDragContinue, kDrawMove, 60, 40);
  ASSERT_EQ(page()->dabs[box].inuse, 11);
  Tool(kToolPointer);
  Busy();
  cancel_edit(window.Handle());
  ExpectReset();
  // The drag range is missing on purpose: a box move erases the rubber band and then refreshes the
  // lanes.
  const std::vector<std::string> want{"rubber", "lanes"};
  EXPECT_EQ(g_drawn, want);
  EXPECT_EQ(page()->dabs[box].inuse, 1) << "the moved box is drawn normal again";
  // The drag is over: a further motion moves nothing.
  const std::vector<int> at(page()->dabs[box].rect, page()->dabs[box].rect + 4);
  pm::drawing::draw_obj(window.Handle(), kDrawBox, kDragContinue, kDrawMove, 90, 90);
  EXPECT_EQ(std::vector<int>(page()->dabs[box].rect, page()->dabs[box].rect + 4), at);
}

TEST_F(CancelEditTest, AnOpenLibraryDialogKeepsItsObject) {
  NewPage(kMethIdef0);
  const HWND w = OpenWindow();
  Tool(kToolArrow);
  Busy();
  g_inadialog = 1;
  cancel_edit(w);
  ExpectReset();
  EXPECT_EQ(g_editidx, 2);
  EXPECT_EQ(g_edittype, 0);
}

using UowTest = EditorPageTest;

// Starting at 5, the walk finds 5 and 6 taken and stops at 7, without regard to the 9. The box
// with 6 comes before the one with 5, so a single pass in box order would stop too early, at 6.
TEST_F(UowTest, NextNumberSkipsTheNumbersOfIdef3BoxesOnly) {
  NewPage(kMethIdef3);
  const int a = Box(10, 10, 50, 40), b = Box(60, 10, 100, 40), c = Box(110, 10, 150, 40);
  page()->dabs[a].boxnum = 6;
  page()->dabs[b].boxnum = 5;
  page()->dabs[c].boxnum = 9;
  m_->nextuow = 5;
  adjust_next_uow_number(m_);
  EXPECT_EQ(m_->nextuow, 7);
  // Below the start nothing counts; a gap stops the walk.
  m_->nextuow = 8;
  adjust_next_uow_number(m_);
  EXPECT_EQ(m_->nextuow, 8);
  // The same boxes on an IDEF0 diagram do not count, so 5 stays although a box has that number.
  m_->dgrs[0].meth = kMethIdef0;
  m_->nextuow = 5;
  adjust_next_uow_number(m_);
  EXPECT_EQ(m_->nextuow, 5);
}

class UndoMoveTest : public EditorPageTest {
 protected:
  ~UndoMoveTest() override { pm::diagramwin::ResetEditState(); }
};

TEST_F(UndoMoveTest, ExchangesBackAndForthAndIsFreed) {
  NewPage(kMethIdef0);
  const int b = Box(10, 10, 100, 60);
  save_page_snapshot(&ww_);
  ASSERT_TRUE(page_snapshot_of(&ww_));
  sPage* live = ww_.page;
  EXPECT_NE(g_undo_page, live);
  // The boxes need an array of their own in the copy; otherwise the move below would change the
  // saved position too.
  EXPECT_NE(g_undo_page->dabs, live->dabs);
  live->dabs[b].rect[0] = 200;  // the move
  ASSERT_TRUE(exchange_page_snapshot());
  EXPECT_EQ(ww_.page->dabs[b].rect[0], 10);
  // The exchange has to change both pointers to the page, the window's and the diagram's.
  EXPECT_EQ(m_->dgrs[0].page, ww_.page);
  ASSERT_TRUE(exchange_page_snapshot());
  EXPECT_EQ(ww_.page->dabs[b].rect[0], 200);
  EXPECT_EQ(ww_.page, live);
  // After two exchanges the original page is live again, so this frees the copy and leaves the
  // window's page alone.
  free_page_snapshot();
  EXPECT_EQ(g_undo_page, nullptr);
  EXPECT_EQ(g_undo_cww, nullptr);
  EXPECT_FALSE(exchange_page_snapshot());
  EXPECT_EQ(ww_.page, live);
}

TEST_F(UndoMoveTest, AnotherEditAfterTheCopyDropsItInsteadOfRestoringFreedObjects) {
  NewPage(kMethIdef0);
  const int b = Box(10, 10, 100, 60);
  const int t = new_txt(&m_->dgrs[0]);
  ww_.page->notes[t].text = pm::procdata::DupText("note");
  save_page_snapshot(&ww_);
  sPage* live = ww_.page;
  // A delete of the text block frees its text: the copy still names it.
  farzfree(live->notes[t].text);
  live->notes[t].text = nullptr;
  live->dabs[b].rect[0] = 200;
  // A changed box position alone can be exchanged, as the test above shows, but a changed text
  // pointer cannot. The call then fails, leaves the live page in place and drops the copy.
  EXPECT_FALSE(exchange_page_snapshot());
  EXPECT_EQ(ww_.page, live);
  EXPECT_EQ(g_undo_page, nullptr);
  EXPECT_FALSE(page_snapshot_of(&ww_));
}

}  // namespace
}  // namespace pm::test
