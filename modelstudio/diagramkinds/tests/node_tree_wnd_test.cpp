// The node tree window's activation and the diagram deletion hook, in the
// started program.
#include "modelstudio/diagramkinds/node_tree_wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/diagram_deletion.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_tree.h"
#include "modelstudio/shell/tests/program_fixture.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"

namespace pm::test {
namespace {

// Shared by all tests in the program, so the fixture's constructor empties it.
std::vector<std::string> g_log;

// Works on the started program's real frame, with a model that holds one decomposition and two
// node tree diagrams, `tree` and `other`. Tests give a diagram a workspace, open a window on it
// and then watch the globals that activation, closing and deletion change. Windows have to be gone
// before the workspace globals are cleared, an order the destructor keeps.
class NodeTreeWindowTest : public StartedProgramTest {
 protected:
  NodeTreeWindowTest() {
    g_log.clear();
    new_base_model(1, kMethIdef0, 0);
    m = gp_cm;
    const int top = new_activ(m);
    m->acts[top].name = pm::procdata::DupText("Make Widget");
    m->dgrs[0].actid = top;
    // new_base_diag takes the parent from these globals, so they are set just before the
    // decomposition is made. The parent diagram is set back to -1 afterwards, so the two trees are
    // made without one.
    g_parentid = top;
    g_parentdiagid = 0;
    decomposition = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
    g_parentdiagid = -1;
    tree = new_base_diag(m, kDiagNodeTree, 0, kMethOrgChart);
    other = new_base_diag(m, kDiagNodeTree, 0, kMethIdef0);
  }
  ~NodeTreeWindowTest() override {
    // Closing the program asks whether to save the changed model: no.
    if (boxes_) (*boxes_)->Answer(IDNO);
    // A test may have installed a host that lived on its own stack. The program's host has to be
    // back before the windows are destroyed, or closing them could call into an object that no
    // longer exists.
    pm::shell::SetActiveDiagramHost(programActive_);
    // The loop walks its own copy of the child list, so destroying a window does not disturb it.
    // Without a frame the list is empty.
    for (CMDIChildWnd* child : frame_ ? frame_->ChildrenInZOrder() : std::vector<CMDIChildWnd*>{})
      child->DestroyWindow();
    QApplication::processEvents();
    gp_cww = g_cww = nullptr;
  }
  // Allocates the workspace on the first call and reuses it later, but fills in the fields each
  // time. The window needs one before Open, since activation makes this workspace the current one.
  _sCww* Workspace(int d) {
    sDiagr& dg = m->dgrs[d];
    if (!dg.ww) dg.ww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
    dg.ww->page = dg.page;
    dg.ww->model = m;
    dg.ww->dgrs = m->dgrs;
    dg.ww->dgrid = d;
    dg.ww->sclnum = dg.ww->sclden = dg.ww->fsclnum = dg.ww->fsclden = 1;
    return dg.ww;
  }
  sModel* m = nullptr;
  int decomposition = -1, tree = -1, other = -1;
  // The started program's diagram windows, put back after a test.
  pm::shell::ActiveDiagramHost* programActive_ = &pm::shell::CurrentActiveDiagramHost();
};

TEST_F(NodeTreeWindowTest, ActivationEndsTheRubberBandBeforeTheTreeBecomesCurrentAndLaysOut) {
  ASSERT_TRUE(started_);
  CXVNodeTreeWnd* first = CXVNodeTreeWnd::Open(frame_, Workspace(other));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetIconResource(), 25112u);
  EXPECT_EQ(frame_->GetMenuResource(), 25102u) << "the diagram menu while a tree is active";
  EXPECT_EQ(gp_cww, m->dgrs[other].ww);
  EXPECT_EQ(g_cww, m->dgrs[other].ww) << "activated";

  // A rubber band is being drawn in the first window with the arrow tool.
  frame_->SendMessage(WM_COMMAND, 25902, 0);
  ASSERT_EQ(NumberOf(frame_->GetCurrentTool()), 25902u);
  // Non-zero stands for a drawing in progress; activation has to bring it back to 0.
  g_digcnt = 3;
  // The cancel of the pending drawing is recorded; the active window is
  // still the program's.
  struct Cancels : pm::shell::NoActiveDiagram {
    explicit Cancels(pm::shell::ActiveDiagramHost& program) : program_(program) {}
    HWND activeDiagramWindow() override { return program_.activeDiagramWindow(); }
    // Records the state at the moment of the call. gp_cww and g_cww still being equal counts as
    // "old current"; once one of them has moved on to the new tree, the entry would read
    // "switched".
    void cancelEdit() override {
      g_log.push_back(std::string("cancel digcnt=") + std::to_string(g_digcnt) +
                      (gp_cww == g_cww ? " old current" : " switched"));
    }
    pm::shell::ActiveDiagramHost& program_;
  } cancels(*programActive_);
  pm::shell::SetActiveDiagramHost(&cancels);
  // Arbitrary values, set so that the resets to -1 checked below are really seen to happen.
  g_seltyp = 5;
  g_relink = 7;
  m->dgrs[tree].page->ntree->numlevels = 99;  // as the chart wizard leaves it
  // A width no layout would produce. It can only equal the sheet's value afterwards if the layout
  // has run during Open.
  m->dgrs[tree].page->skwdt = -12345;
  CXVNodeTreeWnd* second = CXVNodeTreeWnd::Open(frame_, Workspace(tree));
  ASSERT_NE(second, nullptr);
  // Comparing the whole log also proves that the cancel came exactly once. The count in the entry
  // is 0 although it was 3 before Open, so it is cleared before the pending edit is cancelled.
  EXPECT_EQ(g_log, std::vector<std::string>{"cancel digcnt=0 old current"})
      << "the band is ended before the new workspace is current";
  EXPECT_EQ(NumberOf(frame_->GetCurrentTool()), 25900u) << "the selection tool";
  EXPECT_EQ(g_digcnt, 0);
  EXPECT_EQ(gp_cww, m->dgrs[tree].ww);
  EXPECT_EQ(g_cww, m->dgrs[tree].ww);
  EXPECT_EQ(g_seltyp, -1);
  EXPECT_EQ(g_relink, -1);
  EXPECT_EQ(m->dgrs[tree].page->skwdt, m->dgrs[tree].page->ntree->sheet[2])
      << "the chart was laid out on its page";
  EXPECT_EQ(m->dgrs[tree].hwnd, second->DiagramHwnd()) << "the view the diagram is painted in";

  const QImage picture = frame_->GetWidget()->grab().toImage();
  EXPECT_FALSE(picture.isNull());
  // The picture goes to this directory if it is set, otherwise to the test framework's temporary
  // directory.
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "node_tree_window.png";
  EXPECT_TRUE(picture.save(QString::fromStdString(path), "PNG")) << path;

  // Closing every tree window leaves no child: the frame's own menu.
  second->DestroyWindow();
  first->DestroyWindow();
  QApplication::processEvents();
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);
  EXPECT_EQ(frame_->GetMenuResource(), 25101u);
  EXPECT_EQ(m->dgrs[tree].hwnd, nullptr) << "the diagram forgets its closed window";
}

TEST_F(NodeTreeWindowTest, ADiagramWithoutWindowOnlyLeavesTheExplorer) {
  ASSERT_TRUE(started_);
  CDockExplorer* explorer = frame_->GetDockExplorer();
  ASSERT_NE(explorer, nullptr);
  // The explorer has to know the model first, or there would be no item for the deletion to
  // remove.
  explorer->AddModel(m, FALSE);
  CXVNodeTreeWnd* shown = CXVNodeTreeWnd::Open(frame_, Workspace(other));
  ASSERT_NE(shown, nullptr);
  // Makes sure the item exists beforehand; otherwise the -1 after the deletion would prove
  // nothing.
  ASSERT_GE(explorer->GetDiagramExplorer()->FindDiagramItem(m, tree), 0);
  // A border lit in the open window stays lit.
  const HWND view = m->dgrs[other].hwnd;
  ASSERT_NE(view, nullptr);
  pm::drawing::light_border(view, 23, nullptr);
  // `tree` was never given a window, so the hook has only the explorer item to deal with and must
  // leave the window of `other` alone.
  pm::diagramkinds::del_diag_update(m, tree);
  EXPECT_EQ(explorer->GetDiagramExplorer()->FindDiagramItem(m, tree), -1);
  RECT lit{};
  // The call with 2 answers 1 while the view's border is lit; the next test gets 0 from the same
  // call once its window is gone.
  EXPECT_EQ(pm::drawing::light_border(view, 2, &lit), 1) << "no window to unlight";
  pm::drawing::light_border(nullptr, -1, nullptr);
  EXPECT_EQ(frame_->MDIGetActive(), shown) << "the open window stays";
}

TEST_F(NodeTreeWindowTest, TheDeletedDiagramsActiveWindowPassesTheActivationOnAndGoes) {
  ASSERT_TRUE(started_);
  CXVNodeTreeWnd* stays = CXVNodeTreeWnd::Open(frame_, Workspace(other));
  CXVNodeTreeWnd* goes = CXVNodeTreeWnd::Open(frame_, Workspace(tree));
  ASSERT_TRUE(stays && goes);
  // The window opened last is the active one, which is the case this test needs: deleting its
  // diagram has to hand the activation over.
  ASSERT_EQ(frame_->MDIGetActive(), goes);
  // The handles are saved now, because the window object and the diagram's hwnd cannot be relied
  // on after the deletion.
  const HWND gone = goes->m_hWnd;
  // A border lit in the window that goes is forgotten with it.
  const HWND goneView = m->dgrs[tree].hwnd;
  pm::drawing::light_border(goneView, 23, nullptr);
  RECT lit{};
  ASSERT_EQ(pm::drawing::light_border(goneView, 2, &lit), 1);
  pm::diagramkinds::del_diag_update(m, tree);
  // Lets pending events run before the result is checked.
  QApplication::processEvents();
  EXPECT_EQ(frame_->MDIGetActive(), stays);
  EXPECT_FALSE(::IsWindow(gone));
  EXPECT_EQ(m->dgrs[tree].hwnd, nullptr);
  EXPECT_EQ(gp_cww, m->dgrs[other].ww) << "the next window became current";
  EXPECT_EQ(pm::drawing::light_border(goneView, 2, &lit), 0) << "the lit border is forgotten";

  // The only window left goes as well: its page is freed right after.
  const HWND last = stays->m_hWnd;
  // Here no other window can take over the activation, so the frame must end up with no active
  // child at all.
  pm::diagramkinds::del_diag_update(m, other);
  QApplication::processEvents();
  EXPECT_FALSE(::IsWindow(last));
  EXPECT_EQ(m->dgrs[other].hwnd, nullptr);
  EXPECT_EQ(frame_->MDIGetActive(), nullptr);
}

}  // namespace
}  // namespace pm::test
