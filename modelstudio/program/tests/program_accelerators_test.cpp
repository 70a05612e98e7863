// The frame's keys as a user meets them in the program, typed to the window
// that has the focus: after a double-click in the Diagrams tab the focus
// stays in the Model Explorer tree and Ctrl+S still saves the model to its
// file, while the tree keeps its own keys (arrows, F2) and its label edit
// its editing keys; a dictionary window keeps Delete in its grid and saves
// itself with Ctrl+S.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <string>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/diagramwin/tests/view_mouse.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_views.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/dgr_explorer.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/explorer_tree.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_gridhandleview.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;

// A press and a release of the key to the widget that has the focus, as
// the window system delivers typed keys.
void Type(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QPointer<QWidget> to = QApplication::focusWidget();
  ASSERT_NE(to.data(), nullptr) << "no widget has the focus";
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(to, &press);
  if (to) {
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
  }
  QApplication::processEvents();
}

class ProgramAcceleratorsTest : public ProgramTest {
 protected:
  ProgramAcceleratorsTest() {
    if (frame_ == nullptr) return;
    main_ = qobject_cast<QMainWindow*>(frame_->GetWidget());
    if (main_ == nullptr) return;
    main_->show();
    main_->activateWindow();
    active_ = QTest::qWaitForWindowActive(main_);
  }
  ~ProgramAcceleratorsTest() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 8; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }

  // The sample written and opened as "-m" opens it; its file dated back,
  // so that a save shows in the file's time.
  sModel* OpenSample() {
    path_ = (TempDir() / "sample.xv1").string();
    sModel* m = OpenSampleFile("sample.xv1", false);
    if (m != nullptr) DateBack();
    return m;
  }
  void DateBack() {
    written_ = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(path_, written_);
  }
  bool Written() const { return fs::last_write_time(path_) > written_; }

  CDgrExplorer* DiagramTree() const { return frame_->GetDockExplorer()->GetDiagramExplorer(); }

  // A click on the text of the diagram tree's item.
  void ClickItemText(int item) {
    const TreeSpot s = ItemTextSpot(DiagramTree(), item);
    ASSERT_NE(s.viewport, nullptr);
    QTest::mouseClick(s.viewport, Qt::LeftButton, {}, s.at);
    QApplication::processEvents();
  }

  // A double-click on the item of the diagram in the Diagrams tab.
  void DoubleClickDiagram(sModel* m, int dgrid) {
    frame_->GetDockExplorer()->GetTabWindow().ActivateTab(pm::shell::kDiagramsTab);
    QApplication::processEvents();
    CDgrExplorer* tree = DiagramTree();
    const int item = tree->FindDiagramItem(m, dgrid);
    ASSERT_GE(item, 0);
    const TreeSpot s = ItemTextSpot(tree, item);
    ASSERT_NE(s.viewport, nullptr);
    QTest::mouseClick(s.viewport, Qt::LeftButton, {}, s.at);
    QTest::mouseDClick(s.viewport, Qt::LeftButton, {}, s.at);
    QApplication::processEvents();
    // The offscreen platform leaves no window active after the windows the
    // double-click showed and hid again; a window manager keeps the frame
    // active.
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  }

  QMainWindow* main_ = nullptr;
  bool active_ = false;
  std::string path_;
  fs::file_time_type written_;
};

// The ordinary way: a diagram opened by a double-click in the Diagrams tab
// leaves the focus in the tree. Down moves the tree's selection (the
// diagram does not scroll), Ctrl+S writes the model's file; in the label
// edit of the window's item Home and Delete edit the text, and Ctrl+S
// ends the edit, applied, before it saves: the file holds the typed name.
TEST_F(ProgramAcceleratorsTest, CtrlSSavesFromTheExplorerTreeAndItsLabelEdit) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(active_) << "the frame is not active";
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (m->dgrs[i].kind == kDiagDecomposition && m->dgrs[i].meth == kMethIdef0) a0 = i;
  ASSERT_GE(a0, 0);
  DoubleClickDiagram(m, a0);
  ASSERT_NE(g_cww, nullptr);
  EXPECT_EQ(g_cww->dgrid, a0) << "the double-click opened the diagram";
  ASSERT_TRUE(frame_->GetDockExplorer()->TreeHasFocus()) << "the focus stays in the tree";
  CDgrExplorer* tree = DiagramTree();
  const int opened = tree->FindDiagramItem(m, a0);

  // The tree's own key: Down selects the next item, the diagram stays.
  tree->SetSelection(tree->FindDiagramItem(m, get_context_dgrid(m)));
  const int before = tree->GetSelection();
  const int scrolled[2] = {g_cww->dispoff[0], g_cww->dispoff[1]};
  Type(Qt::Key_Down);
  EXPECT_NE(tree->GetSelection(), before) << "Down moved in the tree";
  EXPECT_EQ(g_cww->dispoff[0], scrolled[0]);
  EXPECT_EQ(g_cww->dispoff[1], scrolled[1]) << "Down did not scroll the diagram";
  ASSERT_TRUE(frame_->GetDockExplorer()->TreeHasFocus());

  // Ctrl+S saves the changed model to its file.
  dirty_mod(m);
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Written()) << "Ctrl+S wrote the file";
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "the model is saved";
  EXPECT_TRUE(frame_->GetDockExplorer()->TreeHasFocus());

  // A click on the selected item of the window's diagram edits its label;
  // the edit keeps its keys.
  tree->SetSelection(opened);
  ClickItemText(opened);
  ASSERT_TRUE(CExplorerTree::LabelEditActive()) << "the click started the label edit";
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(edit, nullptr) << "the edit has the focus";
  const QString text = edit->text();
  ASSERT_FALSE(text.isEmpty());
  Type(Qt::Key_Home);
  Type(Qt::Key_Delete);
  EXPECT_EQ(edit->text(), text.mid(1)) << "Home and Delete edited the label";
  // Ctrl+S ends the edit first, applied as Enter applies it: the file
  // holds the typed name.
  DateBack();
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Written()) << "Ctrl+S in the label edit wrote the file";
  EXPECT_FALSE(CExplorerTree::LabelEditActive()) << "the save ended the edit";
  EXPECT_EQ(m->mflags & kModelChanged, 0u) << "the renamed model is saved";
  const std::string typed = text.mid(1).toStdString();
  // The label names the diagram by its title, or by its activity's name.
  const auto named = [&](const sModel* model) {
    const sDiagr& d = model->dgrs[a0];
    if (d.title && *d.title) return std::string(d.title) == typed;
    return d.actid >= 0 && model->acts[d.actid].name &&
           std::string(model->acts[d.actid].name) == typed;
  };
  EXPECT_TRUE(named(m)) << "the diagram has the typed name";
  sModel* saved = pm::procdata::LoadModelFile(path_.data(), kOpenByProgram);
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(named(saved)) << "the file has the typed name";
  free_model(saved);
  gp_cm = m;
}

// Delete in the Diagrams tab, with the diagram's item highlighted and a box
// selected in the diagram's window: the tree shows diagrams, not boxes, so
// neither Delete nor Ctrl+Delete removes a box or asks anything.
TEST_F(ProgramAcceleratorsTest, DeleteInTheDiagramsTreeLeavesTheDiagramsBoxes) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(active_) << "the frame is not active";
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (m->dgrs[i].kind == kDiagDecomposition && m->dgrs[i].meth == kMethIdef0) a0 = i;
  ASSERT_GE(a0, 0);
  DoubleClickDiagram(m, a0);
  CChildFrame* f = CChildFrame::FromDiagramHwnd(m->dgrs[a0].hwnd);
  ASSERT_NE(f, nullptr);
  const auto boxes = [&] {
    int n = 0;
    const sPage* p = m->dgrs[a0].page;
    for (int i = 0; p->dabs && i < p->dabslots; ++i) n += p->dabs[i].inuse != 0;
    return n;
  };
  const int before = boxes();
  ASSERT_GT(before, 0);
  int index = -1;
  for (int i = 0; index < 0 && i < m->dgrs[a0].page->dabslots; ++i)
    if (m->dgrs[a0].page->dabs[i].inuse) index = i;
  const sDab& box = m->dgrs[a0].page->dabs[index];
  const int act = box.actid;
  // The box selected in the diagram by a click, then back to the tree.
  POINT centre{(box.rect[0] + box.rect[2]) / 2, (box.rect[1] + box.rect[3]) / 2};
  {
    DisplayAt at(f->DiagramHwnd());
    ASSERT_NE(at.GetDC(), nullptr);
    ASSERT_EQ(at.SetCww(f->GetWorkspace()), 0);
    at.LPtoDP(&centre, 1);
  }
  LeftClickAt(f->GetView()->GetWidget(), QPoint(centre.x, centre.y));
  ASSERT_EQ(m->dgrs[a0].page->dabs[index].inuse, 8) << "the click selected the box";
  CDgrExplorer* tree = DiagramTree();
  tree->SetFocus();
  QApplication::processEvents();
  ASSERT_TRUE(frame_->GetDockExplorer()->TreeHasFocus());
  ASSERT_EQ(tree->GetSelection(), tree->FindDiagramItem(m, a0));
  const std::size_t asked = (*boxes_)->Calls().size();
  Type(Qt::Key_Delete);
  Type(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(boxes(), before) << "no box went";
  EXPECT_EQ((*boxes_)->Calls().size(), asked) << "nothing was asked";
  EXPECT_TRUE(m->acts[act].inuse) << "the activity stays";
}

// The name label over a hovered item of the Diagrams tree goes when Ctrl+N
// is typed in the tree: nothing of it stays painted over the explorer.
TEST_F(ProgramAcceleratorsTest, TheNameLabelGoesWithItsTreeAtCtrlN) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(active_) << "the frame is not active";
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  const int context = get_context_dgrid(m);
  // The Diagrams tab shown and its tree given the focus, as a click there does.
  frame_->GetDockExplorer()->GetTabWindow().ActivateTab(pm::shell::kDiagramsTab);
  DiagramTree()->SetFocus();
  QApplication::processEvents();
  ASSERT_TRUE(frame_->GetDockExplorer()->TreeHasFocus());
  CDgrExplorer* tree = DiagramTree();
  const int item = tree->FindDiagramItem(m, context);
  const TreeSpot s = ItemTextSpot(tree, item);
  ASSERT_NE(s.viewport, nullptr);
  QTest::mouseMove(s.viewport, s.at);
  QTest::mouseMove(s.viewport, s.at + QPoint(2, 0));
  for (int i = 0; i < 40 && tree->TipWindow() == nullptr; ++i) QTest::qWait(50);
  ASSERT_NE(tree->TipWindow(), nullptr) << "the hover shows the item's name";
  main_->grab().save(QString::fromStdString(ShotPath("name-tip-before-ctrl-n.png")));
  tree->TipWindow()->GetWidget()->grab().save(QString::fromStdString(ShotPath("name-tip.png")));
  Type(Qt::Key_N, Qt::ControlModifier);
  QTest::qWait(100);
  EXPECT_EQ(tree->TipWindow(), nullptr) << "the label went";
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible() && (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip &&
                 qobject_cast<QLabel*>(w) != nullptr)
        << "a label stays on the screen: " << qobject_cast<QLabel*>(w)->text().toStdString();
  main_->grab().save(QString::fromStdString(ShotPath("name-tip-after-ctrl-n.png")));
}

// A dictionary window over the model: Delete clears the current cell of
// its grid (the frame's Delete stays out of it), Ctrl+S is the window's
// own Save and stores the grid into the model; closed, the explorer tree
// has the frame's Ctrl+S again and it writes the file.
TEST_F(ProgramAcceleratorsTest, ADictionaryWindowKeepsDeleteAndSavesWithCtrlS) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(active_) << "the frame is not active";
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdDictionaryActivity), 0);
  QApplication::processEvents();
  auto* view = dynamic_cast<CDictionaryView*>(
      frame_->MDIGetActive() != nullptr ? frame_->MDIGetActive()->GetActiveView() : nullptr);
  ASSERT_NE(view, nullptr) << "the dictionary window opened";
  CDictionaryCore* core = view->GetCore();
  ASSERT_NE(core, nullptr);
  view->GetGridWidget()->setFocus();
  QApplication::processEvents();
  // The activity name of the first row.
  ASSERT_GE(core->GetRowCount(), 1u);
  core->SetCurrentCell(1, 1);
  const std::string name = core->GetValueRowCol(1, 1);
  ASSERT_FALSE(name.empty());
  int act = -1;
  for (int a = 0; a < m->actslots; ++a)
    if (m->acts[a].inuse && m->acts[a].name && name == m->acts[a].name) act = a;
  ASSERT_GE(act, 0);
  Type(Qt::Key_Delete);
  EXPECT_EQ(core->GetCurrentCellControl()->GetCurrentText(), "") << "Delete cleared the cell";
  for (char c : std::string("Renamed")) Type(0, Qt::NoModifier, QString(QChar(c)));
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_STREQ(m->acts[act].name, "Renamed") << "Ctrl+S saved the dictionary into the model";
  // Closed as the window manager closes it.
  auto* sub = qobject_cast<QMdiSubWindow*>(view->GetParentFrame()->GetWidget());
  ASSERT_NE(sub, nullptr);
  sub->close();
  QApplication::processEvents();
  EXPECT_FALSE(pm::dictionaries::DictionaryViewExists());
  // The frame's Ctrl+S from the explorer tree writes the renamed model.
  ASSERT_NE(g_cww, nullptr);
  CDgrExplorer* tree = DiagramTree();
  frame_->GetDockExplorer()->GetTabWindow().ActivateTab(pm::shell::kDiagramsTab);
  tree->SetFocus();
  QApplication::processEvents();
  ASSERT_TRUE(frame_->GetDockExplorer()->TreeHasFocus());
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Written()) << "Ctrl+S wrote the file";
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
}

// The zoom box of the toolbar is a text field: with a box selected on the
// diagram, Left and Delete typed there edit its text and leave the box where
// it is and on the page (the frame's Left and Delete would move or cut it);
// Ctrl+S there still writes the file.
TEST_F(ProgramAcceleratorsTest, TheZoomBoxKeepsItsEditingKeysAndCtrlSSaves) {
  ASSERT_TRUE(started_);
  ASSERT_TRUE(active_) << "the frame is not active";
  sModel* m = OpenSample();
  ASSERT_NE(m, nullptr);
  int a0 = -1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (m->dgrs[i].kind == kDiagDecomposition && m->dgrs[i].meth == kMethIdef0) a0 = i;
  ASSERT_GE(a0, 0);
  CChildFrame* f = ActivateDiagram(frame_, m, a0);
  ASSERT_NE(f, nullptr);
  sPage* page = f->GetWorkspace()->page;
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->ndabs, 1);
  const int boxes = page->ndabs;
  const int actid = page->dabs[0].actid;
  const int rect[4] = {page->dabs[0].rect[0], page->dabs[0].rect[1], page->dabs[0].rect[2],
                       page->dabs[0].rect[3]};
  LeftClickAt(f->GetView()->GetWidget(),
              ViewPoint(f, (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2));
  ASSERT_TRUE(pm::drawing::any_object_selected()) << "the click selected the box";

  QComboBox* zoom = nullptr;
  for (QComboBox* c : main_->findChildren<QComboBox*>())
    if (c->isEditable() && c->isVisible() && c->currentText().endsWith('%')) zoom = c;
  ASSERT_NE(zoom, nullptr) << "no zoom box";
  zoom->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), zoom) << "the zoom box has the focus";
  const QString text = zoom->lineEdit()->text();
  ASSERT_GE(text.size(), 2);
  Type(Qt::Key_End);
  Type(Qt::Key_Left);
  Type(Qt::Key_Delete);
  EXPECT_EQ(zoom->lineEdit()->text(), text.left(text.size() - 1))
      << "Left and Delete edited the zoom box";
  EXPECT_EQ(page->ndabs, boxes);
  EXPECT_EQ(page->dabs[0].actid, actid) << "the box was not cut";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(page->dabs[0].rect[i], rect[i]) << "the box did not move";
  EXPECT_TRUE(pm::drawing::any_object_selected()) << "the selection stays";

  dirty_mod(m);
  Type(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Written()) << "Ctrl+S in the zoom box wrote the file";
}

}  // namespace
}  // namespace pm::test
