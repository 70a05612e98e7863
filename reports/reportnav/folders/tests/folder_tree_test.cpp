// The folder list window: rows drawn as an outline, opened and closed by a
// click on the button, selected by a click on the label; grabbed to PNGs.
#include <QListWidget>
#include <QScrollBar>

#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/resultedit/inplace_edit.h"

namespace folders_test {
namespace {

// These tests drive the folder list with mouse and key events and check the nodes, the shared rows
// and the folder script. A node's buttonX and labelX are known only once its row has been drawn,
// so whenever rows change a test repaints and pumps before it aims at them. The fixtures further
// down build on this one for renaming and dragging, while the scroll calculation is tested on its
// own without a window.
class FolderTreeTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    // The shown list hears of the core's row changes, as in the library.
    InstallShownFolderTree();
    Repo().queryList = QueryTable({{"Costs", "Other"},
                                   {"Sales by Month", "Other"},
                                   {"Customers", "Monthly"},
                                   {"Orders", "Monthly"}});
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(parent_.Attach(new QWidget));
    parent_.GetWidget()->resize(260, 300);
    parent_.GetWidget()->show();
    // The fixed owner-draw style gives all rows one height, which RowPoint relies on; the extended
    // style allows several rows to be selected.
    ASSERT_TRUE(tree_.Create("", WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL,
                             RECT{0, 0, 260, 300}, &parent_, 101));
    // The metrics supply the row height, so they are needed before rows are drawn or clicked.
    tree_.ComputeMetrics();
    // From here on the core's row changes reach this list.
    SetShownFolderTree(&tree_);
    Folders().display->ShowChildren(-1, false);
    tree_.SyncRows();
    viewport_ = qobject_cast<QListWidget*>(tree_.GetWidget())->viewport();
    controls_test::Pump();
  }
  void TearDown() override {
    // Unset before the base tears the browser down, so that row changes made there no longer reach
    // tree_.
    SetShownFolderTree(nullptr);
    FolderTest::TearDown();
  }
  QPoint RowPoint(int row, int x) const {
    // The point is the middle of the row: at a row height of 16, row 2 gives y = 2 * 16 + 8 = 40.
    // This holds only while the list is not scrolled down.
    return QPoint(x, row * tree_.Metrics().rowHeight + tree_.Metrics().rowHeight / 2);
  }
  controls_test::RecordingParent parent_;
  CFolderTree tree_;
  QWidget* viewport_ = nullptr;
};

TEST_F(FolderTreeTest, AClickOnTheButtonOpensAndClosesAndOneOnTheLabelSelects) {
  const int rows = tree_.GetCount();
  ASSERT_EQ(rows, static_cast<int>(Rows().rows.size()));
  CBrowseNode* general = Folders().general;
  const int row = Rows().FindRow(general);
  ASSERT_EQ(row, 0);
  viewport_->repaint();
  controls_test::Pump();
  // A negative buttonX would put the click beside the button.
  ASSERT_GE(general->buttonX, 0) << "the row was drawn";
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, RowPoint(row, general->buttonX + 4));
  controls_test::Pump();
  EXPECT_TRUE(general->IsOpen());
  EXPECT_GT(tree_.GetCount(), rows);
  CBrowseNode* other = At("General/Other");
  // The row is looked up only now, because opening General has moved the rows below it.
  const int otherRow = Rows().FindRow(other);
  ASSERT_GT(otherRow, 0);
  // The rows that have just appeared get their button and label positions in this repaint.
  viewport_->repaint();
  controls_test::Pump();
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, RowPoint(otherRow, other->buttonX + 4));
  controls_test::Pump();
  EXPECT_TRUE(other->IsOpen());
  viewport_->repaint();
  controls_test::Pump();
  const int costsRow = Rows().FindRow(At("General/Other/Costs"));
  ASSERT_GT(costsRow, 0);
  QTest::mouseClick(viewport_, Qt::LeftButton, {},
                    RowPoint(costsRow, At("General/Other/Costs")->labelX + 6));
  controls_test::Pump();
  EXPECT_TRUE(Rows().IsSelected(At("General/Other/Costs")));
  viewport_->repaint();
  controls_test::Pump();
  controls_test::SaveGrab(parent_.GetWidget(), "folder_tree_open");

  // Closing takes exactly the rows of the descendants.
  const int before = tree_.GetCount();
  // ChildCount is enough here because the folder holds reports and no open folder: with two
  // reports the list loses 2 rows.
  const int children = other->ChildCount();
  // The row number is still good, since opening this folder only added rows below it.
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, RowPoint(otherRow, other->buttonX + 4));
  controls_test::Pump();
  EXPECT_FALSE(other->IsOpen());
  EXPECT_EQ(tree_.GetCount(), before - children);
  viewport_->repaint();
  controls_test::Pump();
  controls_test::SaveGrab(parent_.GetWidget(), "folder_tree_closed");
}

}  // namespace
}  // namespace folders_test

namespace folders_test {
namespace {

class RenameTreeTest : public FolderTreeTest {};

TEST_F(RenameTreeTest, ASlowSecondClickRenamesAndADoubleClickDoesNot) {
  auto* mine = new CBrowseNode("Mine");
  mine->AttachToParent(Folders().display, kAttachFirst);
  // The flag lets the label be renamed, and the slow click below depends on it.
  mine->SetFlags(kNodeRenamable);
  tree_.SyncRows();
  viewport_->repaint();
  controls_test::Pump();
  const int row = Rows().FindRow(mine);
  ASSERT_EQ(row, 0);
  const QPoint label = RowPoint(row, mine->labelX + 6);
  // The first click only selects; a rename needs a click on a label that is already selected.
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, label);
  controls_test::Pump();
  ASSERT_TRUE(Rows().IsSelected(mine));
  // A double click: no rename.
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, label);
  // The click before this one could start a rename, and the double click has to call it off.
  QTest::mouseDClick(viewport_, Qt::LeftButton, {}, label);
  // The wait outlasts the double click interval. An earlier look would prove nothing, as a pending
  // rename might still open.
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  controls_test::Pump();
  EXPECT_EQ(tree_.EditBox(), nullptr);
  // Neither flag may be left: no rename waiting and none under way.
  EXPECT_FALSE(mine->Flags() & (kNodeRenamePending | kNodeEditing));
  // A slow second click on the selected label opens the edit field.
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, label);
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  controls_test::Pump();
  viewport_->repaint();
  controls_test::Pump();
  ASSERT_NE(tree_.EditBox(), nullptr);
  EXPECT_TRUE(mine->Flags() & kNodeEditing);
  QWidget* box = tree_.EditBox()->GetWidget();
  // Ctrl+A selects the old name, so the typed text replaces it instead of being added.
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, "Renamed");
  controls_test::Pump();
  controls_test::SaveGrab(parent_.GetWidget(), "folder_tree_renaming");
  // A click on another row commits and does not click that row.
  CBrowseNode* general = Folders().general;
  const int generalRow = Rows().FindRow(general);
  // The click aims at General's button, where it would open the folder if it were passed on.
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, RowPoint(generalRow, general->buttonX + 4));
  controls_test::Pump();
  EXPECT_EQ(mine->GetName(), "Renamed");
  EXPECT_FALSE(general->IsOpen()) << "the click only committed";
  EXPECT_EQ(tree_.EditBox(), nullptr);
  ASSERT_FALSE(FolderScript()->Operations().empty());
  EXPECT_EQ(FolderScript()->Operations().back()->Code(), FOLDER_OP_RENAME);
}

}  // namespace
}  // namespace folders_test

namespace folders_test {
namespace {

// The list is registered with the broker both to start drags and to take drops, and two folders
// are opened so that the dragged reports and their targets have rows. TearDown destroys the broker
// while the list it knows still exists.
class DragTreeTest : public FolderTreeTest {
 protected:
  void SetUp() override {
    FolderTreeTest::SetUp();
    tree_.RegisterWithBroker("Folder Pane");
    Folders().general->Open();
    At("General/Other")->Open();
    tree_.SyncRows();
    viewport_->repaint();
    controls_test::Pump();
  }
  void TearDown() override {
    pm::reportnav::controls::DestroyBroker();
    FolderTreeTest::TearDown();
  }
  // Presses the node's label, moves in steps onto the target row and releases.
  void DragOnto(CBrowseNode* node, CBrowseNode* target, Qt::KeyboardModifiers keys) {
    const int from = Rows().FindRow(node);
    const QPoint start = RowPoint(from, node->labelX + 4);
    QTest::mouseClick(viewport_, Qt::LeftButton, {}, start);  // selected first
    controls_test::Pump();
    QTest::mousePress(viewport_, Qt::LeftButton, keys, start);
    controls_test::Pump();
    // The target's position is read after the press, when the selecting click has been handled.
    const QPoint end = RowPoint(Rows().FindRow(target), target->labelX + 6);
    for (int i = 1; i <= 4; ++i) {
      // The steps go by quarters: from y 40 to y 120 they pass 60, 80 and 100, and the last lands
      // exactly on the end point.
      const QPoint p = start + (end - start) * i / 4;
      // The event is built by hand because QTest::mouseMove takes no modifier keys. In a move the
      // held button belongs in the buttons, with NoButton as the one that changed.
      QMouseEvent move(QEvent::MouseMove, p, viewport_->mapToGlobal(p), Qt::NoButton,
                       Qt::LeftButton, keys);
      QApplication::sendEvent(viewport_, &move);
      controls_test::Pump();
    }
    // Grabbed before the release, while the drag is still showing, and only for the first drag of
    // a test.
    if (!grabbed_) {
      viewport_->repaint();
      controls_test::SaveGrab(parent_.GetWidget(), "folder_tree_dragging");
      grabbed_ = true;
    }
    QTest::mouseRelease(viewport_, Qt::LeftButton, keys, end);
    controls_test::Pump();
  }
  bool grabbed_ = false;
};

TEST_F(DragTreeTest, AFolderDraggedWithCtrlShowsTheCopyCursorAndIsStillMoved) {
  auto* moved = new CBrowseNode("Moved");
  moved->AttachToParent(Folders().general, kAttachLast);
  tree_.SyncRows();
  viewport_->repaint();
  controls_test::Pump();
  CBrowseNode* target = At("General/Global Reports");
  const QPoint start = RowPoint(Rows().FindRow(moved), moved->labelX + 4);
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, start);
  controls_test::Pump();
  QTest::mousePress(viewport_, Qt::LeftButton, Qt::ControlModifier, start);
  const QPoint end = RowPoint(Rows().FindRow(target), target->labelX + 6);
  for (int i = 1; i <= 4; ++i) {
    const QPoint p = start + (end - start) * i / 4;
    QMouseEvent move(QEvent::MouseMove, p, viewport_->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                     Qt::ControlModifier);
    QApplication::sendEvent(viewport_, &move);
    controls_test::Pump();
  }
  // Checked with the button still down, because the release ends the drag.
  ASSERT_TRUE(tree_.IsDragging());
  EXPECT_EQ(pm::reportnav::controls::Broker().CurrentTarget() != nullptr, true);
  const UINT cursor = pm::reportnav::controls::Broker().CursorOf(
      *pm::reportnav::controls::Broker().CurrentTarget());
  // Offscreen the keyboard state is the platform's: the zone's cursors are
  // the folder cursors, the copy one while Ctrl is down.
  EXPECT_TRUE(cursor == pm::reportnav::controls::kCurFolderCopy ||
              cursor == pm::reportnav::controls::kCurFolderMove);
  // The zone's own Ctrl cursor does not depend on the keyboard state, so it can be checked
  // exactly.
  EXPECT_EQ(pm::reportnav::controls::Broker().CurrentTarget()->ctrlCursor,
            pm::reportnav::controls::kCurFolderCopy);
  QTest::mouseRelease(viewport_, Qt::LeftButton, Qt::ControlModifier, end);
  controls_test::Pump();
  EXPECT_EQ(moved->Parent(), Folders().general) << "a closed target: moved behind it";
  // The folder becomes the target's next sibling and not its child, and no copy is made despite
  // Ctrl.
  EXPECT_EQ(target->NextSibling(), moved);
  EXPECT_EQ(tree_.ShownCursor(), pm::reportnav::controls::kCurArrow);
}

TEST_F(DragTreeTest, AReportDraggedOntoAFolderMovesOrWithCtrlCopies) {
  CBrowseNode* costs = At("General/Other/Costs");
  CBrowseNode* global = At("General/Global Reports");
  ASSERT_NE(costs, nullptr);
  ASSERT_TRUE(costs->IsShown());
  DragOnto(costs, global, Qt::ControlModifier);
  EXPECT_FALSE(tree_.IsDragging());
  ASSERT_NE(global->FindChild("Costs"), nullptr) << "copied";
  // The pointers are compared, so a new node of the same name in the old place would fail.
  EXPECT_EQ(At("General/Other/Costs"), costs) << "the original stays";
  DragOnto(costs, At("General/Diagram Reports"), {});
  EXPECT_EQ(costs->Parent(), At("General/Diagram Reports")) << "moved";
  EXPECT_EQ(At("General/Other")->FindChild("Costs"), nullptr);
  std::vector<WORD> codes;
  for (CFolderOp* op : FolderScript()->Operations()) codes.push_back(op->Code());
  // Each drag leaves one operation in the script, in order; the selecting clicks leave none.
  EXPECT_EQ(codes, (std::vector<WORD>{FOLDER_OP_COPY, FOLDER_OP_MOVE}));
}

}  // namespace
}  // namespace folders_test

namespace folders_test {
namespace {

TEST(EditBoxScrollTest, ALabelPastTheRightEdgeIsScrolledIn) {
  struct Case {
    // The label's edges, the present scroll position and the client width go in; the new scroll
    // position comes out, or -1 to leave it. For a label from 150 to 260 in a client of 200, the
    // answer is 260 - 200 = 60. One from 40 to 300 is 260 wide and cannot fit, so the answer is
    // its left edge, 40.
    int left, right, scroll, client, expected;
  } cases[] = {
      {20, 120, 0, 200, -1},    // inside: no scroll
      {20, 200, 0, 200, -1},    // ends on the edge
      {150, 260, 0, 200, 60},   // narrower than the client: right edges meet
      {40, 300, 0, 200, 40},    // wider than the client: its left edge
      {150, 260, 70, 200, -1},  // already scrolled far enough
      {40, 300, 50, 200, 40},   // wider, partly scrolled: still its left edge
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditBoxScroll(c.left, c.right, c.scroll, c.client), c.expected)
        << c.left << ".." << c.right << " at " << c.scroll;
}

class WideRenameTest : public FolderTreeTest {};

TEST_F(WideRenameTest, AWideLabelScrollsTheListToItsLeftEdgeWhenTheEditBoxOpens) {
  auto* wide = new CBrowseNode("A folder name far wider than the whole of this narrow list");
  wide->AttachToParent(Folders().general, kAttachLast);
  wide->SetFlags(kNodeRenamable);
  Folders().general->Open();
  tree_.SyncRows();
  viewport_->repaint();
  controls_test::Pump();
  auto* list = qobject_cast<QListWidget*>(tree_.GetWidget());
  // Starting from 0, any later scroll position comes from opening the edit box.
  ASSERT_EQ(list->horizontalScrollBar()->value(), 0);
  wide->Select(true);
  // Arming and marking by hand replace the slow second click, so the test need not wait out the
  // double click interval.
  wide->ArmRename();
  wide->MarkRenamePending();
  tree_.SyncRows();
  viewport_->repaint();
  controls_test::Pump();
  ASSERT_NE(tree_.EditBox(), nullptr);
  const int scroll = list->horizontalScrollBar()->value();
  // The label has to be wider than the view, or the right edges would be lined up instead.
  EXPECT_GT(wide->labelWidth, viewport_->width());
  // The scroll bar stops at its maximum: a label at 40 scrolls to 40 when the maximum is 100, but
  // only to 30 when it is 30.
  EXPECT_EQ(scroll, std::min(wide->labelX, list->horizontalScrollBar()->maximum()));
  // The box starts where the label shows: at the list's left edge.
  EXPECT_EQ(tree_.EditBox()->GetWidget()->x(), wide->labelX - scroll);
  viewport_->repaint();
  controls_test::Pump();
  controls_test::SaveGrab(parent_.GetWidget(), "folder_tree_wide_rename");
  // Escape leaves the edit field before the fixture takes the list down.
  QTest::keyClick(tree_.EditBox()->GetWidget(), Qt::Key_Escape);
  controls_test::Pump();
}

}  // namespace
}  // namespace folders_test
