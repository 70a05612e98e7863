// The diagram windows as the user meets them: File New of an IDEF0 model
// opens the context window (title, icon, maximised, scroll bars), keys
// scroll it, MDI switches end edits, a window manager's close closes one
// window or the model, the detach message keeps the workspace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidgetAction>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/diagram_windows.h"
#include "modelstudio/diagramwin/tests/recording_methodologies.h"
#include "modelstudio/diagramwin/tests/window_test_teardown.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/new_model.h"
#include "modelstudio/shell/core/zoom_rules.h"
#include "modelstudio/shell/dgr_explorer_interaction.h"
#include "modelstudio/shell/doc_templates.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "modelstudio/shell/zoom_dialog.h"
#include "platform/core/window_class.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "uiresources/help_ids.h"

namespace pm::test {
namespace {

// Test fixture that runs the diagram windows inside a started program. Its constructor clears
// class-wide and edit state and installs the window and drawing hooks. The helpers then open
// windows through the main frame or through globals, and the tests act by messages, commands or Qt
// events. Results are read back from the frame, its workspace (_sCww), the model's entry for the
// diagram and globals such as gp_cww and gp_cm, which have to agree with one another. Helpers that
// open, close or press keys run the event loop before they return, so the checks see the settled
// state.
class DiagramWindowTest : public StartedProgramTest {
 protected:
  DiagramWindowTest() {
    CChildFrame::ResetClassState();
    pm::diagramwin::ResetEditState();
    pm::diagramwin::InstallDiagramWindow();
    pm::drawing::InstallDrawingHooks();  // the paint's layers, as the program's start-up
  }
  ~DiagramWindowTest() override {
    // The windows go with the main frame before the models they show.
    CloseDiagramWindowsAndModels(frame_, boxes_);
    // The base fixture's destructor runs after this body, so frame_ and boxes_ were still there
    // for the closing above. The factory and host are taken out last, which leaves nothing of this
    // test installed for the next one.
    pm::shell::SetDiagramViewFactory(nullptr);
    pm::diagramwin::SetDiagramWindowHost(nullptr);
  }
  // File New of a model of the methodology, as the start-up dialog's answer.
  sModel* NewModel(const char* name, int meth = 0) {
    // CreateNewModel gets only the name; the methodology travels in g_extype and so has to be set
    // first. It is cut to a byte, so meth must lie in 0 to 255. The result is whatever model is
    // current afterwards, not a return value of the creation.
    g_extype = static_cast<BYTE>(meth);
    frame_->CreateNewModel(name);
    QApplication::processEvents();
    return gp_cm;
  }
  // Null when no MDI child is active, and also when the active one is not a CChildFrame.
  CChildFrame* Active() const { return dynamic_cast<CChildFrame*>(frame_->MDIGetActive()); }
  // A second (decomposition-kind) window on a new diagram of the current model.
  CXVDecompWnd* SecondWindow() {
    // Open takes no arguments and reads its orders from these globals. Load flag 0 with copy index
    // -1 asks for a new diagram, while an index of 0 or more would ask for a copy of that diagram.
    // All of them must be set before the call, since an earlier test step may have left other
    // values.
    g_loadflg = 0;
    g_copyidx = -1;
    g_newdiagtype = kDiagDecomposition;
    g_newdiagboxes = 0;
    CXVDecompWnd* w = CXVDecompWnd::Open();
    QApplication::processEvents();
    return w;
  }
  // Sends the events straight to the widget, so they arrive before sendEvent returns. That is also
  // why they may live on the stack: sendEvent, unlike postEvent, does not take ownership.
  static void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
  }
  // Pixels of the view's right and bottom margins that nothing painted: the
  // fresh white of its buffer where the diagram's background is another
  // colour (the diagram itself may draw white).
  static int UnpaintedPixels(CChildFrame* f) {
    // The grab renders the widget, so the paint code under test runs here. RGB32 pixels read back
    // with full alpha, which makes them comparable with the value of qRgb.
    const QImage view =
        f->GetView()->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb white = qRgb(255, 255, 255);
    // On a white background an unpainted pixel looks like a painted one. The answer -1 makes a
    // check for 0 fail instead of passing without having measured anything.
    if (qRgb(GetRValue(g_drbkcolor), GetGValue(g_drbkcolor), GetBValue(g_drbkcolor)) == white)
      return -1;
    int count = 0;
    // Counts only the 40 rightmost columns and the 30 bottom rows, the strips that a grown view
    // gains. In a view of 1000 by 600 these are x from 960 and y from 570, or 40*600 + 960*30 =
    // 52800 pixels.
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x)
        if (x >= view.width() - 40 || y >= view.height() - 30) count += view.pixel(x, y) == white;
    return count;
  }
  // Closes as the window manager does: the close button's event.
  static void WindowManagerClose(CChildFrame* f) {
    // The callers do not touch f after this, because the close may destroy the frame. What they
    // still need, such as the workspace or the diagram index, they fetch beforehand.
    f->GetWidget()->close();
    QApplication::processEvents();
  }
};

TEST_F(DiagramWindowTest, FileNewOpensTheMaximisedContextWindowWithTitleIconAndBars) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Quality");
  ASSERT_NE(m, nullptr);
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<CXVContextWnd*>(f), nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(f->GetWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->isMaximized());
  EXPECT_FALSE(sub->windowIcon().isNull());
  // dgrid is the index of the shown diagram in the model's dgrs. The entry there points back with
  // the window handle and the workspace, and the three checks that follow hold both directions
  // together.
  const int context = f->GetWorkspace()->dgrid;
  EXPECT_EQ(m->dgrs[context].kind, kDiagContext);
  EXPECT_EQ(m->dgrs[context].hwnd, f->DiagramHwnd());
  EXPECT_EQ(m->dgrs[context].ww, f->GetWorkspace());
  EXPECT_EQ(f->GetWindowText(), pm::procdata::DiagramWindowTitle(m, context));
  EXPECT_EQ(frame_->GetMenuResource(), 25102u);
  EXPECT_EQ(frame_->FindMenuItem(25225), nullptr);  // web publishing went
  // One activity box on a new IDEF0 context diagram.
  int boxes = 0;
  // Walks the slots, not a count of boxes, because a slot may be free; inuse tells which ones hold
  // a box.
  for (int i = 0; i < f->GetPage()->dabslots; ++i) boxes += f->GetPage()->dabs[i].inuse ? 1 : 0;
  EXPECT_EQ(boxes, 1);
  // Fitted, below the header, on the scroll step.
  const _sCww* ww = f->GetWorkspace();
  EXPECT_GE(ww->zoom, 1);
  EXPECT_EQ(ww->dispoff[0], 0);
  // The offset is negative here, and the remainder of a negative multiple is still 0: with a step
  // of 20, -60 % 20 gives 0 while -50 % 20 gives -10.
  EXPECT_EQ(ww->dispoff[1] % ww->fsclden, 0);
  // A negative vertical offset puts the view's top above the page's origin. With a header of 45,
  // say, the offset has to be -45 or less for the header to be in view.
  EXPECT_LE(ww->dispoff[1], -pm::shell::HeaderHeight(f->GetPage()->idefkit));
  EXPECT_EQ(CChildFrame::OpenWindowCount(), 1);
  // The default diagram background: the class background of context windows.
  EXPECT_TRUE(CChildFrame::BackgroundBrushSet(0));
  // Index 1 stands for the decomposition kind, of which no window has been opened yet in this
  // test.
  EXPECT_FALSE(CChildFrame::BackgroundBrushSet(1));

  QWidget* w = frame_->GetWidget();
  // Growing the frame after its first paint gives the view an area it has not painted before,
  // which is what the count of unpainted pixels further down looks at.
  w->resize(1024, 720);
  QApplication::processEvents();
  const QImage image = w->grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The variable names the folder for the pictures, without a trailing slash since one is added.
  // Without the variable they go to the test's temporary folder.
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "context_window.png";
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  RecordProperty("screenshot", path);
  EXPECT_EQ(UnpaintedPixels(f), 0) << "the grown view painted only the part it had";
  // Restored, the child shows its own caption with the diagram's title.
  sub->showNormal();
  sub->setGeometry(20, 20, 640, 420);
  QApplication::processEvents();
  EXPECT_EQ(sub->windowTitle().toStdString(), f->GetWindowText());
  const std::string restored = (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) +
                               "context_window_restored.png";
  EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(restored), "PNG")) << restored;
}

// Every zoom paints the whole client area: a window zoomed down to 20 %
// and back up to 97 %, or to 8 %, then made larger, shows the diagram's
// background (or the diagram) in every pixel of its view.
TEST_F(DiagramWindowTest, EveryZoomAndSizePaintsTheWholeView) {
  ASSERT_TRUE(started_);
  NewModel("Patches");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  QWidget* main = frame_->GetWidget();
  // The pairs cover zooming up, setting the same zoom twice and zooming down. Each round starts
  // again from the small frame. No events run between the second zoom and the resize, so the next
  // paint has to cope with both changes at once.
  for (const auto& [first, second] : {std::pair{20, 97}, std::pair{8, 8}, std::pair{200, 20}}) {
    SCOPED_TRACE(testing::Message() << first << " % then " << second << " %");
    main->resize(900, 640);
    QApplication::processEvents();
    f->SetZoom(first);
    QApplication::processEvents();
    f->SetZoom(second);
    main->resize(1200, 860);
    QApplication::processEvents();
    EXPECT_EQ(UnpaintedPixels(f), 0);
  }
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "zoomed_window.png";
  EXPECT_TRUE(main->grab().toImage().save(QString::fromStdString(path), "PNG")) << path;
}

TEST_F(DiagramWindowTest, KeysScrollTheViewAndHomeKeysSetTheOrigin) {
  ASSERT_TRUE(started_);
  NewModel("Keys");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  _sCww* ww = f->GetWorkspace();
  QWidget* view = f->GetView()->GetWidget();
  // Qt gives keyboard focus only within the active window, so the frame is activated before the
  // view asks for focus.
  QApplication::setActiveWindow(frame_->GetWidget());
  view->setFocus();
  QApplication::processEvents();
  Key(view, Qt::Key_Home);
  EXPECT_EQ(ww->dispoff[0], 0);
  EXPECT_EQ(ww->dispoff[1], 0);
  Key(view, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(ww->dispoff[0], 0);
  EXPECT_EQ(ww->dispoff[1], -90);  // even above the range's minimum
  // Back to 0 first: a step down from the -90 left by Shift+Home would end at fsclden - 90 and not
  // at one step.
  Key(view, Qt::Key_Home);
  Key(view, Qt::Key_Down);
  EXPECT_EQ(ww->dispoff[1], ww->fsclden);
  Key(view, Qt::Key_Right);
  EXPECT_EQ(ww->dispoff[0], ww->fsclden);
  int mn = 0, mx = 0, pos = 0;
  f->GetScrollBar(SB_VERT_BAR, &mn, &mx, &pos);
  // The bar's position is the offset itself, unscaled, and its minimum is the global g_vscrollmin.
  EXPECT_EQ(pos, ww->dispoff[1]);
  EXPECT_EQ(mn, g_vscrollmin);
}

TEST_F(DiagramWindowTest, SwitchingWithTheArrowToolSelectsThePointerAndEndsTheEdit) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Switch");
  CChildFrame* first = Active();
  CXVDecompWnd* second = SecondWindow();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Active(), second);
  EXPECT_EQ(gp_cww, second->GetWorkspace());
  EXPECT_EQ(CChildFrame::CountModelWindows(m), 2);
  // The arrow tool falls back to the pointer on a switch and the text tool stays. The edit
  // counters are cleared in both cases.
  const struct {
    UINT tool, after;
  } cases[] = {{NumberOf(kToolArrow), NumberOf(kToolPointer)},
               {NumberOf(kToolText), NumberOf(kToolText)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    frame_->SendMessage(WM_COMMAND, c.tool, 0);
    ASSERT_EQ(NumberOf(frame_->GetCurrentTool()), c.tool);
    // Nonzero values play an edit in progress. They are set after the tool command, so that only
    // the activation that follows can be what clears them.
    g_digcnt = 2, g_substate = 9;
    // Picks the window that is not active, so each round is a real switch: second is active at the
    // start and gives way to first, then first gives way to second.
    CChildFrame* other = Active() == first ? static_cast<CChildFrame*>(second) : first;
    other->MDIActivate();
    QApplication::processEvents();
    EXPECT_EQ(Active(), other);
    EXPECT_EQ(gp_cww, other->GetWorkspace());
    EXPECT_EQ(g_cww, other->GetWorkspace());
    EXPECT_EQ(g_digcnt, 0);
    EXPECT_EQ(g_substate, 0);
    EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), c.after);
  }
}

TEST_F(DiagramWindowTest, ClosingOneOfTwoClosesItAloneAndTheLastClosesTheModel) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Close");
  CXVDecompWnd* second = SecondWindow();
  ASSERT_NE(second, nullptr);
  // Taken before the close, because the workspace outlives its window: the diagram's entry goes on
  // holding it.
  _sCww* kept = second->GetWorkspace();
  const int index = kept->dgrid;
  // Without a snapshot g_undo_page could be null from the start, and the check after the close
  // would prove nothing.
  save_page_snapshot(kept);  // an Undo Move copy goes with the window
  WindowManagerClose(second);
  EXPECT_EQ(g_undo_page, nullptr);
  EXPECT_EQ(CChildFrame::CountModelWindows(m), 1);
  EXPECT_EQ(m->dgrs[index].hwnd, nullptr);
  EXPECT_EQ(m->dgrs[index].ww, kept);  // the entry keeps the workspace
  EXPECT_EQ(CChildFrame::OpenWindowCount(), 1);
  // The model's last window: File Close of the model instead (it asks
  // nothing of a model without changes... the boxes answer for it).
  CChildFrame* last = Active();
  ASSERT_NE(last, nullptr);
  // The models are counted along the global list before and after. The pointer m is of no use for
  // this, since closing the model takes it off that list.
  int before = 0;
  for (sModel* p = gp_modelhead; p; p = p->next) ++before;
  (*boxes_)->Answer(IDNO);  // "Save model: ..." - no
  // The answer is queued before this call because the question comes up while the close is
  // running.
  WindowManagerClose(last);
  int after = 0;
  for (sModel* p = gp_modelhead; p; p = p->next) ++after;
  EXPECT_EQ(after, before - 1);
}

TEST_F(DiagramWindowTest, DetachClearsTheWindowHandleAndKeepsTheWorkspace) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Detach");
  CChildFrame* f = Active();
  _sCww* ww = f->GetWorkspace();
  // Read before the message, as the frame has no workspace to ask once it is detached.
  const int index = ww->dgrid;
  ::SendMessage(m->dgrs[index].hwnd, WM_DIAGRAM_DETACH, 0, 0);
  EXPECT_EQ(f->GetWorkspace(), nullptr);
  EXPECT_EQ(m->dgrs[index].hwnd, nullptr);
  EXPECT_EQ(m->dgrs[index].ww, ww);
  EXPECT_EQ(gp_cww, nullptr);
  // A second detach has nothing to do.
  EXPECT_EQ(f->SendMessage(WM_DIAGRAM_DETACH), 0);
}

// A model freed while its window stays (its workspace going with it): the
// detach the closing frame sends, and the window's close, read nothing of
// the freed workspace; the frame lets it go.
TEST_F(DiagramWindowTest, AWindowWhoseModelWasFreedDetachesWithoutReadingIt) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Freed");
  CChildFrame* f = Active();
  ASSERT_NE(f->GetWorkspace(), nullptr);
  // The handle is kept as a plain value, because the frame object must not be used after the close
  // and IsWindow needs only the handle.
  const HWND window = f->m_hWnd;
  // The globals are let go before the model is freed: the tests read the model through the
  // workspace, which is freed memory afterwards.
  if (g_cww != nullptr && g_cww->model == m) g_cww = nullptr;
  if (gp_cww != nullptr && gp_cww->model == m) gp_cww = nullptr;
  // Walks the links rather than the models, so the head needs no special case. free_model returns
  // the next model, which takes the place of the freed one: in A, m, C the link in A ends up at C.
  // The loop must stop there because m can no longer be compared or followed.
  for (sModel** link = &gp_modelhead; *link != nullptr; link = &(*link)->next)
    if (*link == m) {
      *link = free_model(m);
      break;
    }
  if (gp_cm == m) gp_cm = nullptr;
  // The frame still holds the address of the freed workspace at this point, so the handler may
  // drop the pointer but not follow it.
  EXPECT_EQ(f->SendMessage(WM_DIAGRAM_DETACH), 0);
  EXPECT_EQ(f->GetWorkspace(), nullptr);
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_EQ(gp_cww, nullptr);
  // The flag is global, so it is raised for this one close and lowered right after, before other
  // events run.
  g_closemodel = 1;
  ::SendMessage(window, WM_CLOSE, 0, 0);
  g_closemodel = 0;
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(window));
}

TEST_F(DiagramWindowTest, ReopeningUnderLoadFlagTwoTakesTheKeptWorkspace) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Reopen");
  CXVDecompWnd* second = SecondWindow();
  _sCww* kept = second->GetWorkspace();
  // These values are unlike those of a newly fitted window. Finding them again after the reopening
  // shows that the workspace was taken over and not set up anew. The zoom is written to both the
  // page and the workspace, which are meant to agree.
  kept->page->zoom = 150;
  kept->zoom = 150;
  kept->dispoff[0] = 33, kept->dispoff[1] = -44;
  WindowManagerClose(second);
  // Load flag 2 makes Open take the workspace in gp_oldww instead of creating a diagram. The flag
  // goes back to 0 straight after the call, so a later open is not taken for a reopening.
  g_loadflg = 2;
  gp_oldww = kept;
  CXVDecompWnd* again = CXVDecompWnd::Open();
  g_loadflg = 0;
  QApplication::processEvents();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetWorkspace(), kept);
  EXPECT_EQ(kept->zoom, 150);
  EXPECT_EQ(kept->dispoff[0], 33);
  EXPECT_EQ(kept->dispoff[1], -44);
  EXPECT_EQ(m->dgrs[kept->dgrid].hwnd, again->DiagramHwnd());
  // A window for an entry that keeps none paints and edits nothing.
  g_loadflg = 2;
  gp_oldww = nullptr;
  // Cleared too, so that the empty window cannot pick up the workspace that was current before it.
  gp_cww = nullptr;
  CXVDecompWnd* empty = CXVDecompWnd::Open();
  g_loadflg = 0;
  QApplication::processEvents();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetPage(), nullptr);
  EXPECT_EQ(empty->GetDiagram(), nullptr);
  // repaint runs the paint handler before it returns, so an access to the absent page would happen
  // inside this test.
  empty->GetView()->GetWidget()->repaint();
}

TEST_F(DiagramWindowTest, ZoomCommandsFitAndClearTheZoomRectangleAsTheySay) {
  ASSERT_TRUE(started_);
  NewModel("Zoom");
  CChildFrame* f = Active();
  const struct {
    UINT command;
    bool keepsRect;
  } cases[] = {{771, true}, {772, false}, {773, false}, {25751, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Command 25752 is sent only when the mode is off, because the first case leaves it on for the
    // second one.
    if (!f->IsZoomRectMode()) f->SendMessage(WM_COMMAND, 25752, 0);
    ASSERT_TRUE(f->IsZoomRectMode());
    f->SendMessage(WM_COMMAND, c.command, 0);
    // The mode comes back as a BOOL, where any nonzero value means true; comparing it with FALSE
    // first gives a proper bool.
    EXPECT_EQ(f->IsZoomRectMode() != FALSE, c.keepsRect);
    EXPECT_GE(f->GetPage()->zoom, 1);
    EXPECT_EQ(f->GetWorkspace()->zoom, f->GetPage()->zoom);
  }
  f->SendMessage(WM_COMMAND, 775, 0);
  EXPECT_EQ(f->GetPage()->zoom, 200);
  // The zoom cursor shows in zoom-rectangle mode whatever the tool.
  auto* app = dynamic_cast<CArdel2App*>(AfxGetApp());
  ASSERT_NE(app, nullptr);
  // A tool other than zoom is selected so that the mode, and not the tool, has to decide the
  // cursor.
  frame_->SendMessage(WM_COMMAND, NumberOf(kToolText), 0);
  if (!f->IsZoomRectMode()) f->SendMessage(WM_COMMAND, 25752, 0);
  f->OnSetCursor(true);
  EXPECT_EQ(::GetCursor(), app->m_hcurTool[4]);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// Counts the entries of the first menu, or gives -1 when there is no bar, no action or no menu on
// the first action. The order of the tests matters, since first() must not be called on an empty
// list.
int FirstMenuItems(CMainFrame* frame) {
  QMenuBar* bar = frame->MenuBar();
  if (bar == nullptr || bar->actions().isEmpty() || bar->actions().first()->menu() == nullptr) {
    return -1;
  }
  return static_cast<int>(bar->actions().first()->menu()->actions().size());
}

TEST_F(DiagramWindowTest, ASecondContextWindowRemovesNoFurtherMenuItem) {
  ASSERT_TRUE(started_);
  NewModel("First");
  // Counted after the first context window has already had its item removed, so a second removal
  // would show as a smaller number.
  const int items = FirstMenuItems(frame_);
  ASSERT_GT(items, 0);
  NewModel("Second");
  EXPECT_EQ(FirstMenuItems(frame_), items);
  EXPECT_EQ(frame_->FindMenuItem(25225), nullptr);
  EXPECT_EQ(CChildFrame::OpenWindowCount(), 2);
}

TEST_F(DiagramWindowTest, AFailedCopyLeavesAWindowThatShowsNothing) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Copy");
  // Remembered because a failed copy must not leave a new diagram behind in the model.
  const int diagrams = m->ndgrs;
  g_loadflg = 0;
  g_copyidx = 0;  // the copy of diagram 0; without model files it fails
  gs_newdiagname = pm::procdata::DupText("Copy of context");
  CXVDecompWnd* w = CXVDecompWnd::Open();
  // Put back at once, so that the next open is not taken for another copy. The name needs no such
  // step: Open itself leaves gs_newdiagname null, which is checked below.
  g_copyidx = -1;
  QApplication::processEvents();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(gs_newdiagname, nullptr);
  EXPECT_EQ(m->ndgrs, diagrams);
  EXPECT_EQ(w->GetPage(), nullptr);
  EXPECT_EQ(w->GetDiagram(), nullptr);
  w->GetView()->GetWidget()->repaint();  // paints nothing, reads no page
  w->SendMessage(WM_COMMAND, 25730, 0);  // End: nothing to scroll
  w->SendMessage(WM_COMMAND, 773, 0);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

TEST_F(DiagramWindowTest, ToolWindowCommandsSelectTheMainFramesTools) {
  ASSERT_TRUE(started_);
  NewModel("Tools");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  const struct {
    UINT command, tool;
  } cases[] = {{25482, 25902}, {25485, 25910}, {25483, 25908}, {25287, 25901}, {25480, 25900}};
  // The commands go to the child frame while the tool is read from the main frame. Since the five
  // tools differ, a command without effect would leave the previous tool in place and fail its
  // round.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    f->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), c.tool);
  }
}

TEST_F(DiagramWindowTest, TheZoomCommandRunsTheDialogWithItsHelpAndKeepsACancelledZoom) {
  ASSERT_TRUE(started_);
  NewModel("ZoomDialog");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  const int before = f->GetPage()->zoom;
  pm::platform::HelpId helpDuring{};
  // The driver is called with the dialog while the command is still running, which is the only
  // moment to see the help number in force. It captures a local by reference; the driver that
  // replaces it below captures nothing.
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    helpDuring = g_helpid;
    q.reject();
  });
  f->SendMessage(WM_COMMAND, 25470, 0);
  EXPECT_EQ(helpDuring, pm::uiresources::kHelpZoom);
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(f->GetPage()->zoom, before);
  pm::platform::ui::SetDialogDriver([](QDialog& q) {
    auto* d = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&q));
    ASSERT_NE(d, nullptr);
    // The choice alone is not enough: the zoom is taken over when OK closes the dialog, as the
    // cancelled run above shows the other way round.
    dynamic_cast<CButton*>(d->GetDlgItem(IDC_ZOOM_200))->Click();
    dynamic_cast<CButton*>(d->GetDlgItem(IDOK))->Click();
  });
  f->SendMessage(WM_COMMAND, 25470, 0);
  EXPECT_EQ(f->GetPage()->zoom, 200);
  EXPECT_EQ(f->GetWorkspace()->zoom, 200);
}

// What the methodology dispatch was asked for.
TEST_F(DiagramWindowTest, TheFrameIsTheDiagramWindowOfHitHandlersAndTheExplorer) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Handlers");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  RecordingMethodologies methodologies;
  // A reference, so hits recorded later in the test are seen here without fetching the list again.
  const std::vector<RecordedHit>& dispatched = methodologies.hits;
  pm::propframework::DiagramWindow& window = *f;
  EXPECT_EQ(window.GetModel(), m);
  EXPECT_EQ(window.GetPage(), f->GetWorkspace()->page);
  const int box = f->FindDabOfActivity(f->GetDab(0)->actid);
  ASSERT_EQ(box, 0);
  sDab* dab = window.GetDab(0);
  ASSERT_NE(dab, nullptr);
  // The edges are chosen so that the centre needs rounding: (100 + 301) / 2 is 200 and (40 + 141)
  // / 2 is 90 in whole numbers. These are the points expected of the hits below.
  dab->rect[0] = 100, dab->rect[1] = 40, dab->rect[2] = 301, dab->rect[3] = 141;
  // At 200 % from the origin (0, 0) the device rectangle doubles.
  f->SendMessage(WM_COMMAND, 775, 0);
  f->SendMessage(WM_COMMAND, 25720, 0);
  RECT r{};
  window.GetDabRect(r, 0);
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right, 602);
  EXPECT_EQ(r.bottom, 282);
  // r still holds the previous box, so a width of 0 shows that the call writes the rectangle even
  // for a missing box.
  window.GetDabRect(r, 999);
  EXPECT_EQ(r.right - r.left, 0) << "no such box";

  // The activity's sheet at a start page, from the box centre.
  EXPECT_EQ(f->OpenActivitySheet(dab->actid, 503), 1);
  EXPECT_EQ(f->OpenActivitySheet(-1, 503), 0) << "no box: nothing dispatched";
  f->OpenDiagramProperties();
  // The explorers' activations: the model, an activity, the diagram.
  pm::diagramwin::ActivateObject(f->DiagramHwnd(), 19, 0);
  pm::diagramwin::ActivateObject(f->DiagramHwnd(), 1, dab->actid);
  pm::diagramwin::ActivateObject(f->DiagramHwnd(), 0, -1);
  // Two hits come from the direct calls and three from the activations; the sheet for activity -1
  // adds none. This has to stop the test on failure because the loop below reads five elements.
  ASSERT_EQ(dispatched.size(), 5u);
  // The points are box centres in page units, (200, 90), and do not follow the 200 % zoom. Without
  // a box the index is -1 and the point (0, 0).
  const struct {
    int objectKind, page, index, x, y;
  } expected[] = {{1, 503, 0, 200, 90},
                  {0, 0, -1, 0, 0},
                  {19, 0, -1, 0, 0},
                  {1, 0, 0, 200, 90},
                  {0, 0, -1, 0, 0}};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dispatched[i].diagramKind, kMethIdef0);
    EXPECT_EQ(dispatched[i].objectKind, expected[i].objectKind);
    EXPECT_EQ(dispatched[i].page, expected[i].page);
    EXPECT_EQ(dispatched[i].index, expected[i].index);
    EXPECT_EQ(dispatched[i].point.x, expected[i].x);
    EXPECT_EQ(dispatched[i].point.y, expected[i].y);
    EXPECT_EQ(dispatched[i].window, f) << "the frame itself";
  }
  // Property sheets report through the frame: OK only, texts inserted (a
  // null text as empty).
  (*boxes_)->Answer(IDOK);
  f->ReportMessage(pm::uiresources::kStrReferencedDiagramDoesExist, nullptr,
                   pm::platform::HelpIdOfNumber(77));
  ASSERT_GE((*boxes_)->Calls().size(), 1u);
  const auto& last = (*boxes_)->Calls().back();
  EXPECT_EQ(last.text, "Referenced diagram does not exist.");
  // The low four bits of a message box type hold the set of buttons; the icon and other options
  // lie above them and are masked off.
  EXPECT_EQ(last.requestedType & 0x0F, static_cast<UINT>(MB_OK));
  EXPECT_EQ(last.helpId, 77u);
}

TEST_F(DiagramWindowTest, AContextWindowLeavesTheDefaultArrowTypesToTheFramesDrawing) {
  ASSERT_TRUE(started_);
  NewModel("Arrows");
  for (UINT id : {25933u, 25935u, 25934u}) {
    SCOPED_TRACE(id);
    QAction* item = frame_->FindMenuItem(id);
    ASSERT_NE(item, nullptr);
    // The cast succeeds only for an action that carries its own widget, so an ordinary text item
    // fails here.
    EXPECT_NE(qobject_cast<QWidgetAction*>(item), nullptr) << "owner-drawn";
  }
}

TEST_F(DiagramWindowTest, PaintingDrawsTheSegmentDragAgainInEditStateFourElseTheBand) {
  ASSERT_TRUE(started_);
  NewModel("Feedback");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  // Static because the member functions of a local class cannot use the automatic variables of the
  // function around it. It survives a repeated run of the test and is therefore cleared first.
  static std::vector<std::string> log;
  log.clear();
  struct DragLog : pm::diagramwin::DefaultEditCleanupHost {
    void eraseDragRange(HWND) override { log.push_back("drag"); }
    void eraseRubberBand(HWND) override { log.push_back("band"); }
  } cleanup;
  // The host is a local object, so it has to be taken out again before the test returns; a later
  // paint would otherwise call into a dead object.
  pm::diagramwin::SetEditCleanupHost(&cleanup);
  frame_->SendMessage(WM_COMMAND, NumberOf(kToolArrow), 0);
  const struct {
    // g_digcnt decides first: at 0 nothing is drawn, even in substate 4. With points taken,
    // substate 4 repeats the drag and substate 0 the band.
    int digcnt, substate;
    std::vector<std::string> expected;
  } cases[] = {{2, 4, {"drag"}}, {2, 0, {"band"}}, {0, 4, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.substate);
    // Emptied right before the repaint, so paints caused by earlier steps do not count. The
    // repaint is finished when it returns, and the log with it.
    log.clear();
    g_digcnt = c.digcnt, g_substate = c.substate;
    f->GetView()->GetWidget()->repaint();
    EXPECT_EQ(log, c.expected);
  }
  g_digcnt = 0, g_substate = 0;
  pm::diagramwin::SetEditCleanupHost(nullptr);
}

// Counts the paint events each kind of widget gets.
class PaintCounter : public QObject {
 public:
  // Returns false so that the event still reaches its widget; true would swallow the paint. The
  // key is the class name in the object's own meta object, which is why the test asks the view for
  // its name.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++counts[o->metaObject()->className()];
    return false;
  }
  std::map<std::string, int> counts;
};

TEST_F(DiagramWindowTest, RepaintingTheDiagramLeavesTheFramesBarsAlone) {
  ASSERT_TRUE(started_);
  NewModel("Bars");  // the context diagram's header measures its texts while it paints
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  QWidget* view = f->GetView()->GetWidget();
  frame_->GetWidget()->resize(1280, 800);
  QApplication::processEvents();
  view->repaint();  // the frame settles its new size
  QApplication::processEvents();
  PaintCounter counter;
  // A filter on the application sees the events of all widgets. It goes in only after the resize
  // has settled, since that repaints the bars for good reason, and comes out before the counter is
  // destroyed.
  qApp->installEventFilter(&counter);
  for (int i = 0; i < 3; ++i) {
    view->repaint();
    QApplication::processEvents();
  }
  qApp->removeEventFilter(&counter);
  EXPECT_GE(counter.counts[view->metaObject()->className()], 3);
  for (const char* bar : {"QToolBar", "QToolButton", "QMenuBar", "QStatusBar", "QDockWidget"}) {
    // Looking up a class that was never counted creates an entry of 0, so a bar without paints
    // passes.
    EXPECT_EQ(counter.counts[bar], 0) << bar;
  }
}

TEST_F(DiagramWindowTest, WithoutDiagramWindowsTheMenuIsTheFramesOwn) {
  ASSERT_TRUE(started_);
  NewModel("Menus");
  EXPECT_EQ(frame_->GetMenuResource(), 25102u);
  (*boxes_)->Answer(IDNO);
  WindowManagerClose(Active());
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);
  // The resource goes from 25102 back to 25101 once the last diagram window is gone.
  EXPECT_EQ(frame_->GetMenuResource(), 25101u);
}

TEST_F(DiagramWindowTest, TheClassBackgroundIsSetOnlyForTheDefaultColourAndOncePerKind) {
  ASSERT_TRUE(started_);
  NewModel("Background");
  EXPECT_TRUE(CChildFrame::BackgroundBrushSet(0));
  // Another diagram colour: a new decomposition window sets no background.
  const COLORREF saved = g_drbkcolor;
  // Flipping all 24 colour bits gives a colour that differs from the default whatever that is:
  // 0x00C0C0C0 becomes 0x003F3F3F.
  g_drbkcolor = g_xvbkgrnd ^ 0x00FFFFFF;
  SecondWindow();
  EXPECT_FALSE(CChildFrame::BackgroundBrushSet(1));
  g_drbkcolor = saved;
  // The kind's background is still unset, so this first window under the default colour is the one
  // that sets it.
  CXVDecompWnd* first = SecondWindow();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(CChildFrame::BackgroundBrushSet(1));
  const ULONG_PTR brush = GetClassLongPtr(first->DiagramHwnd(), GCLP_HBRBACKGROUND);
  EXPECT_EQ(brush, reinterpret_cast<ULONG_PTR>(gh_bkbrush));
  // Once per kind: a later window of the kind leaves the class brush alone.
  const HBRUSH original = gh_bkbrush;
  // With a different brush in the global, setting the class background again would change the
  // value compared below.
  gh_bkbrush = CreateSolidBrush(RGB(1, 2, 3));
  CXVDecompWnd* later = SecondWindow();
  EXPECT_EQ(GetClassLongPtr(later->DiagramHwnd(), GCLP_HBRBACKGROUND), brush);
  DeleteObject(gh_bkbrush);
  gh_bkbrush = original;
}

TEST_F(DiagramWindowTest, The129thWindowClosesTheOldestWindowOfAModelWithAnotherOpen) {
  ASSERT_TRUE(started_);
  // The lone model's window is opened first and so is older than all the others. If age alone
  // decided, it would be the one to go.
  sModel* lone = NewModel("Lone");
  CChildFrame* loneWindow = Active();
  sModel* many = NewModel("Many");
  CChildFrame* oldest = Active();
  const int oldestIndex = oldest->GetWorkspace()->dgrid;
  while (CChildFrame::OpenWindowCount() < 128) ASSERT_NE(SecondWindow(), nullptr);
  // One window of the lone model and 127 of the other make up the 128.
  EXPECT_EQ(CChildFrame::CountModelWindows(many), 127);
  CXVDecompWnd* newest = SecondWindow();
  ASSERT_NE(newest, nullptr);
  QApplication::processEvents();
  // The new window adds one and the closing takes one, so the total stays at 128 and the larger
  // model at 127 - 1 + 1 = 127.
  EXPECT_EQ(CChildFrame::OpenWindowCount(), 128);
  EXPECT_EQ(CChildFrame::CountModelWindows(lone), 1) << "a model's last window never goes";
  EXPECT_EQ(lone->dgrs[loneWindow->GetWorkspace()->dgrid].hwnd, loneWindow->DiagramHwnd());
  EXPECT_EQ(CChildFrame::CountModelWindows(many), 127);
  EXPECT_EQ(many->dgrs[oldestIndex].hwnd, nullptr) << "the bottom-most window of the model";
  EXPECT_EQ(newest->GetWorkspace()->model, many);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

TEST_F(DiagramWindowTest, TheBarsAnswerTheUserThroughTheFramesOwnScrolling) {
  ASSERT_TRUE(started_);
  NewModel("Bars");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  _sCww* ww = f->GetWorkspace();
  QScrollBar* vertical = nullptr;
  for (QScrollBar* b : f->GetWidget()->findChildren<QScrollBar*>()) {
    if (b->orientation() == Qt::Vertical) vertical = b;
  }
  ASSERT_NE(vertical, nullptr);
  f->SendMessage(WM_COMMAND, 25720, 0);  // Home
  ASSERT_EQ(ww->dispoff[1], 0);
  // One click on the arrow: one scroll step of the frame, and the bar shows it.
  vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  QApplication::processEvents();
  EXPECT_EQ(ww->dispoff[1], ww->fsclden);
  int position = 0;
  f->GetScrollBar(SB_VERT_BAR, nullptr, nullptr, &position);
  EXPECT_EQ(position, ww->dispoff[1]);
  EXPECT_EQ(vertical->value(), ww->dispoff[1]);
  // The frame's icon, given by WM_SETICON.
  EXPECT_EQ(reinterpret_cast<HICON>(f->SendMessage(WM_GETICON, ICON_BIG, 0)),
            ::LoadIcon(nullptr, MAKEINTRESOURCE(25110)));
  // Needed beside the check above, which would also hold if both icons were null.
  EXPECT_NE(::LoadIcon(nullptr, MAKEINTRESOURCE(25110)), nullptr);
  EXPECT_EQ(::LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr) << "no such icon";
}

TEST_F(DiagramWindowTest, TheMouseOverTheViewShowsTheZoomCursorAndOverABarTheArrow) {
  ASSERT_TRUE(started_);
  NewModel("Cursor");
  CChildFrame* f = Active();
  ASSERT_NE(f, nullptr);
  auto* app = dynamic_cast<CArdel2App*>(AfxGetApp());
  ASSERT_NE(app, nullptr);
  f->SendMessage(WM_COMMAND, 25752, 0);  // zoom-rectangle mode
  ASSERT_TRUE(f->IsZoomRectMode());
  QWidget* view = f->GetView()->GetWidget();
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 30), view->mapToGlobal(QPointF(30, 30)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  EXPECT_EQ(::GetCursor(), app->m_hcurTool[4]);
  // value(0) gives null for an empty list, where first() would not be allowed, so the check below
  // can report a missing bar.
  QScrollBar* bar = f->GetWidget()->findChildren<QScrollBar*>().value(0);
  ASSERT_NE(bar, nullptr);
  QEvent enter(QEvent::Enter);
  // The cursor was the zoom cursor just before, so finding the arrow shows that entering the bar
  // changed it.
  QApplication::sendEvent(bar, &enter);
  EXPECT_EQ(::GetCursor(), app->m_hcurArrow);
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

TEST_F(DiagramWindowTest, TheMdiClientActivatesAndDestroysAWindowByTheHandleItsDiagramNames) {
  ASSERT_TRUE(started_);
  sModel* m = NewModel("Handles");
  CChildFrame* first = Active();
  CXVDecompWnd* second = SecondWindow();
  ASSERT_NE(second, nullptr);
  // The first window must not be active yet, or the activation below would change nothing.
  ASSERT_EQ(Active(), second);
  const HWND client = frame_->GetMDIClient();
  const int index = first->GetWorkspace()->dgrid;
  // The explorer activates a diagram's window through the entry's handle.
  ::SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m->dgrs[index].hwnd), 0);
  QApplication::processEvents();
  EXPECT_EQ(Active(), first);
  EXPECT_EQ(gp_cww, first->GetWorkspace());
  // The message names the window by the handle in the diagram's entry, but the check is on the
  // frame's own handle. It is saved here, as is the index, because second must not be read once it
  // is destroyed.
  const HWND frameHandle = second->m_hWnd;
  const int other = second->GetWorkspace()->dgrid;
  ::SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m->dgrs[other].hwnd), 0);
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(frameHandle));
}

}  // namespace
}  // namespace pm::test
