// A box dragged with the mouse on a real diagram window so far that the
// straight arrow into it has to bend, and a box drawn with the box tool
// onto a straight arrow: the arrow is routed anew, still from the one box's
// side into the other's, grabbed to a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <cstdlib>
#include <filesystem>

#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/group_moves.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/new_boxes.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/tests/tool_editor_host.h"
#include "modelstudio/diagramwin/tests/view_mouse.h"
#include "modelstudio/diagramwin/tests/window_test_teardown.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/shell/core/activity_move.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/segstore.h"

namespace pm::test {
namespace {

UINT g_tool = 25900;

class BoxMoveWindowTest : public StartedProgramTest {
 protected:
  BoxMoveWindowTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::ResetEditState();
    pm::diagramwin::ResetMouseEditing();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();
    pm::diagramwin::InstallDeletion();
    // The program's editor host (drawing's highlight routines) with the
    // test's tool.
    pm::diagramwin::SetEditorHost(&editor_);
  }
  ~BoxMoveWindowTest() override {
    pm::diagramwin::ResetEditor();
    CloseDiagramWindowsAndModels(frame_, boxes_);
    pm::diagramwin::ResetMouseEditing();
    pm::diagramwin::ResetEditState();
    pm::arrows::ResetArrowsState();
    pm::drawing::SetFeedbackHost(nullptr);
    pm::shell::ResetActivityMove();
    g_tool = 25900;
  }
  // A second box made `made` right of the first (a context diagram takes
  // one box from the tool, so the box is made as on a decomposition), both
  // then placed on one row, the second from x `left`; the view scrolled
  // `up` above them; the arrow tool joins box 0's right side to box 1's
  // left side, straight, on row *y: *link is its link.
  static void TwoBoxesJoinedStraight(CChildFrame* f, int made, int left, int up, int* y,
                                     int* link) {
    _sCww* ww = f->GetWorkspace();
    sPage* page = ww->page;
    ww->dgrs[ww->dgrid].kind = kDiagDecomposition;
    const int second = new_dab_at(f->GetSafeHwnd(), page->dabs[0].rect[2] + made,
                                  page->dabs[0].rect[1] + 20, 0, 1, -1);
    ww->dgrs[ww->dgrid].kind = kDiagContext;
    ASSERT_EQ(second, 1);
    // The box table may have moved.
    int* r0 = page->dabs[0].rect;
    int* r1 = page->dabs[1].rect;
    r0[0] = 100, r0[1] = 150, r0[2] = 240, r0[3] = 250;
    r1[0] = left, r1[1] = 150, r1[2] = left + 140, r1[3] = 250;
    ::InvalidateRect(f->GetSafeHwnd(), nullptr, TRUE);
    f->ScrollHTo(ww, r0[0] - 50);
    f->ScrollVTo(ww, r0[1] - up);
    QApplication::processEvents();
    QWidget* view = f->GetView()->GetWidget();
    g_tool = 25902;
    *y = (r0[1] + r0[3]) / 2 / 5 * 5;
    pm::test::LeftClickAt(view, pm::test::ViewPoint(f, r0[2], *y));
    pm::test::LeftClickAt(view, pm::test::ViewPoint(f, r1[0], *y));
    ASSERT_EQ(page->nlinks, 1);
    ASSERT_EQ(page->nhsegs, 1);
    ASSERT_EQ(page->nvsegs, 0);
    *link = page->hsegs[0].lnk;
  }
  ToolEditorHost editor_{&g_tool};
};

// Whether (x, y) lies on a side of the rectangle.
bool OnSide(const int* r, int x, int y) {
  return ((x == r[0] || x == r[2]) && y >= r[1] && y <= r[3]) ||
         ((y == r[1] || y == r[3]) && x >= r[0] && x <= r[2]);
}

// The link runs as one chain from box `from`'s side into box `to`'s side,
// bends, crosses no box and leaves the segment tables sound.
void ExpectOneChain(sPage* page, int link, int from, int to) {
  const int* r0 = page->dabs[from].rect;
  const int* r1 = page->dabs[to].rect;
  int sources = 0, sinks = 0;
  auto end = [&](int order, int act, int x, int yy, bool sink) {
    if (order <= 0 || order == 5000) return;
    const int* r = sink ? r1 : r0;
    EXPECT_EQ(act, page->dabs[sink ? to : from].actid);
    EXPECT_TRUE(OnSide(r, x, yy)) << x << "," << yy;
    ++(sink ? sinks : sources);
  };
  for (int i = 0; i < page->nhsegs; ++i) {
    const sHseg& s = page->hsegs[i];
    if (s.lnk != link) continue;
    end(s.src_conn, s.src_actid, s.x1, s.y, false);
    end(s.snk_conn, s.snk_actid, s.x2, s.y, true);
  }
  for (int i = 0; i < page->nvsegs; ++i) {
    const sVseg& s = page->vsegs[i];
    if (s.lnk != link) continue;
    end(s.src_conn, s.src_actid, s.x, s.y1, false);
    end(s.snk_conn, s.snk_actid, s.x, s.y2, true);
  }
  EXPECT_EQ(sources, 1);
  EXPECT_EQ(sinks, 1);
  EXPECT_GE(page->nvsegs, 1) << "the arrow bends";
  EXPECT_EQ(link_crosses_box(page, link), 0);
  EXPECT_EQ(g_lkstkcnt, 0);
  EXPECT_EQ(pm::procdata::CheckSegmentTables(page), "");
}

// Saves the window's picture where PM_GRAB_DIR names a folder.
void Grab(QWidget* view, const char* name) {
  QApplication::processEvents();
  const QImage picture = view->grab().toImage();
  if (const char* dir = std::getenv("PM_GRAB_DIR"))
    picture.save(QString::fromStdString((std::filesystem::path(dir) / name).string()));
}

TEST_F(BoxMoveWindowTest, BoxDraggedBelowItsStraightArrowGetsTheArrowRoutedAnew) {
  ASSERT_TRUE(started_);
  g_extype = 0;
  frame_->CreateNewModel("Move");
  QApplication::processEvents();
  auto* f = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
  ASSERT_NE(f, nullptr);
  f->SetZoom(100);
  QApplication::processEvents();
  _sCww* ww = f->GetWorkspace();
  sPage* page = ww->page;
  ww->model->movable = 1;
  int y = 0, link = -1;
  ASSERT_NO_FATAL_FAILURE(TwoBoxesJoinedStraight(f, 250, 400, 50, &y, &link));
  int* r1 = page->dabs[1].rect;
  QWidget* view = f->GetView()->GetWidget();

  // The pointer: box 1 dragged down by 200.
  g_tool = 25900;
  const QPoint from = pm::test::ViewPoint(f, (r1[0] + r1[2]) / 2, (r1[1] + r1[3]) / 2);
  const QPoint to = from + QPoint(0, 200 * ww->sclnum / ww->sclden);
  pm::test::MouseAt(view, QEvent::MouseButtonPress, from);
  ASSERT_EQ(g_substate, 8);
  for (int step = 1; step <= 5; ++step)
    pm::test::MouseAt(view, QEvent::MouseMove, from + (to - from) * step / 5);
  pm::test::MouseAt(view, QEvent::MouseButtonRelease, to);
  EXPECT_EQ(g_substate, 0);
  // The box lies below the arrow's old row now.
  EXPECT_GT(r1[1], y);

  // One chain from box 0's right side into box 1's left side.
  ExpectOneChain(page, link, 0, 1);
  Grab(view, "box_move_reroute.png");
}

// A box drawn with the box tool onto the straight arrow between two boxes:
// the arrow is routed anew round the new box, still from the one box's side
// into the other's.
TEST_F(BoxMoveWindowTest, BoxDrawnOntoAStraightArrowGetsTheArrowRoutedRoundIt) {
  ASSERT_TRUE(started_);
  g_extype = 0;
  frame_->CreateNewModel("Draw");
  QApplication::processEvents();
  auto* f = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
  ASSERT_NE(f, nullptr);
  f->SetZoom(100);
  QApplication::processEvents();
  _sCww* ww = f->GetWorkspace();
  sPage* page = ww->page;
  int y = 0, link = -1;
  ASSERT_NO_FATAL_FAILURE(TwoBoxesJoinedStraight(f, 400, 700, 100, &y, &link));
  QWidget* view = f->GetView()->GetWidget();

  // The box tool: a click halfway between the boxes, 30 below the arrow
  // (a click on the arrow picks the arrow), for a box as large as the two
  // that reaches over the arrow's row.
  g_tool = 25901;
  ww->dgrs[ww->dgrid].kind = kDiagDecomposition;
  pm::test::LeftClickAt(view, pm::test::ViewPoint(f, 470, y + 30));
  ww->dgrs[ww->dgrid].kind = kDiagContext;
  EXPECT_EQ(g_substate, 0);
  // The boxes are kept in the order of their centres: the new one comes
  // between the two.
  int boxes = 0;
  for (int i = 0; i < page->dabslots; ++i) boxes += page->dabs[i].inuse != 0;
  ASSERT_EQ(boxes, 3);
  const int* nr = page->dabs[1].rect;
  ASSERT_TRUE(nr[0] > 240 && nr[2] < 700) << nr[0] << "-" << nr[2];
  ASSERT_TRUE(nr[1] < y && y < nr[3]) << "the new box lies on the arrow's row";

  // One chain from box 0's right side into the left side of the box that
  // was box 1 and is now box 2, round the new box.
  ExpectOneChain(page, link, 0, 2);
  Grab(view, "box_drawn_on_arrow.png");
}

// The box showing the activity, -1 when none does.
int BoxOf(const sPage* page, int act) {
  for (int i = 0; i < page->dabslots; ++i)
    if (page->dabs[i].inuse && page->dabs[i].actid == act) return i;
  return -1;
}

// A third box, below the straight arrow between two others, dragged onto
// it by its middle or stretched onto it by its top edge: the arrow is routed
// anew round it, from the one box's side into the other's, clear of every
// box; the model saved with File > Save As and read back from the file
// shows the same.
TEST_F(BoxMoveWindowTest, ABoxMovedOrResizedOntoAnotherArrowGetsItRoutedRoundIt) {
  ASSERT_TRUE(started_);
  struct Case {
    const char* name;
    int top, bottom;  // the third box's rows before
    int pressY;       // the press, at x 470
    int releaseY;     // the release
  };
  const Case cases[] = {
      {"moved", 400, 500, 450, 210},
      {"resized", 265, 365, 267, 150},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_extype = 0;
    frame_->CreateNewModel(run++ == 0 ? "Moved" : "Resized");
    QApplication::processEvents();
    auto* f = dynamic_cast<CChildFrame*>(frame_->MDIGetActive());
    ASSERT_NE(f, nullptr);
    f->SetZoom(100);
    QApplication::processEvents();
    _sCww* ww = f->GetWorkspace();
    sPage* page = ww->page;
    ww->model->movable = 1;
    ww->model->growable = 1;
    int y = 0, link = -1;
    ASSERT_NO_FATAL_FAILURE(TwoBoxesJoinedStraight(f, 400, 700, 50, &y, &link));
    ASSERT_EQ(y, 200);
    // The third box, made right of the others and put between them below
    // the arrow.
    ww->dgrs[ww->dgrid].kind = kDiagDecomposition;
    const int third = new_dab_at(f->GetSafeHwnd(), 1000, 200, 0, 1, -1);
    ww->dgrs[ww->dgrid].kind = kDiagContext;
    ASSERT_EQ(third, 2);
    const int from = page->dabs[0].actid, to = page->dabs[1].actid, act = page->dabs[2].actid;
    int* r = page->dabs[2].rect;
    r[0] = 400, r[1] = c.top, r[2] = 540, r[3] = c.bottom;
    ::InvalidateRect(f->GetSafeHwnd(), nullptr, TRUE);
    QApplication::processEvents();
    ASSERT_EQ(link_crosses_box(page, link), 0);
    const int hsegs = page->nhsegs;
    // The boxes made on the context page as on a decomposition leave the
    // top activity its own parent, a ring the model file reader refuses:
    // the three are top activities of the one page here.
    for (const int a : {from, to, act}) ww->model->acts[a].orig = -1;

    QWidget* view = f->GetView()->GetWidget();
    g_tool = 25900;
    const QPoint press = pm::test::ViewPoint(f, 470, c.pressY),
                 release = pm::test::ViewPoint(f, 470, c.releaseY);
    pm::test::MouseAt(view, QEvent::MouseButtonPress, press);
    ASSERT_EQ(g_substate, c.pressY == 450 ? 8 : 6);
    for (int step = 1; step <= 5; ++step)
      pm::test::MouseAt(view, QEvent::MouseMove, press + (release - press) * step / 5);
    pm::test::MouseAt(view, QEvent::MouseButtonRelease, release);
    EXPECT_EQ(g_substate, 0);
    const int moved = BoxOf(page, act);
    ASSERT_GE(moved, 0);
    r = page->dabs[moved].rect;
    ASSERT_TRUE(r[1] < y && y < r[3]) << "the box lies on the arrow's row: " << r[1] << "-" << r[3];
    EXPECT_GT(page->nhsegs + page->nvsegs, hsegs) << "the arrow bends";
    ExpectOneChain(page, link, BoxOf(page, from), BoxOf(page, to));
    Grab(view, c.pressY == 450 ? "box_moved_onto_arrow.png" : "box_resized_onto_arrow.png");

    // File > Save As, then the file read back with the model library.
    sModel* model = ww->model;
    const int dgrid = ww->dgrid;
    const std::string path = (TempDir() / (std::string(c.name) + ".xv1")).string();
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* files = dynamic_cast<QFileDialog*>(&q);
      if (!files) return q.reject();
      files->selectFile(QString::fromStdString(path));
      q.accept();
    });
    frame_->SendMessage(WM_COMMAND, 25204, 0);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    ASSERT_STREQ(model->filename, path.c_str());
    _sCww* const cww = g_cww;
    _sCww* const pww = gp_cww;
    sModel* const cm = gp_cm;
    std::string name = path;
    sModel* read = pm::procdata::LoadModelFile(name.data(), 0);
    g_cww = cww, gp_cww = pww, gp_cm = cm;
    ASSERT_NE(read, nullptr);
    pm::procdata::UnlinkModel(read);
    ASSERT_LT(dgrid, read->dgrslots);
    const sPage* back = read->dgrs[dgrid].page;
    ASSERT_NE(back, nullptr);
    int segs = 0;
    for (int i = 0; i < back->nhsegs; ++i) segs += back->hsegs[i].lnk == link;
    for (int i = 0; i < back->nvsegs; ++i) segs += back->vsegs[i].lnk == link;
    EXPECT_GT(segs, 1) << "the file holds the routed arrow";
    EXPECT_EQ(link_crosses_box(back, link), 0) << "the file's arrow runs clear of every box";
    const int backBox = BoxOf(back, act);
    ASSERT_GE(backBox, 0);
    EXPECT_EQ(std::vector<int>(back->dabs[backBox].rect, back->dabs[backBox].rect + 4),
              std::vector<int>(r, r + 4));
    free_model(read);
  }
}

}  // namespace
}  // namespace pm::test
