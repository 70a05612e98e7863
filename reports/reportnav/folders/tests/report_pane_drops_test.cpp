// Drags across the windows of a frame: the folder list beside the result
// grid, both clients of the broker, whose window holds the capture from
// the start of a drag to the release. Events go where the toolkit sends
// them (the window the press was in); the broker finds the window under the
// pointer itself.
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include "platform/core/services.h"
#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/controls/drag_broker_window.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"
#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/folders/report_pane_drops.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/frame/tests/host_font.h"
#include "reports/reportnav/report/core/graphics.h"

namespace folders_test {
namespace {

namespace controls = pm::reportnav::controls;

// The tests press, move and release the mouse in the folder tree or the grid, and check what the
// broker makes of it: the zone under the pointer, the cursor, the capture and the drop. The
// fixture sets three windows side by side in one frame: the tree from x 0 to 260, a plain window
// up to 320 and the grid up to 700. Events go to the widget of the press, with points over other
// windows translated by Over. Tree, grid and broker must stand before the two panes register, and
// the nodes must be open before their rows can be pointed at.
class ReportPaneDropTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    // This list gives the tree its shape: Costs under General/Other is what gets dragged, and
    // General/Monthly, which exists through Orders, is the group it is dropped on.
    Repo().queryList = QueryTable({{"Costs", "Other"}, {"Orders", "Monthly"}});
    ASSERT_EQ(Open(), 1);
    report_test::UseHostFont();
    report::InitReportGraphics(nullptr);
    report::LoadIcons();
    ASSERT_TRUE(frame_wnd_.Attach(new QWidget));
    frame_wnd_.GetWidget()->resize(700, 300);
    frame_wnd_.GetWidget()->show();
    ASSERT_TRUE(tree_.Create("", WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_EXTENDEDSEL,
                             RECT{0, 0, 260, 300}, &frame_wnd_, 101));
    tree_.ComputeMetrics();
    SetShownFolderTree(&tree_);
    // Beside the tree: a window no client, then the grid.
    ASSERT_TRUE(other_.Attach(new QWidget(frame_wnd_.GetWidget())));
    other_.GetWidget()->setGeometry(260, 0, 60, 300);
    other_.GetWidget()->show();
    ASSERT_TRUE(view_.Create(&frame_wnd_));
    view_.GetWidget()->setGeometry(320, 0, 380, 300);
    view_.GetWidget()->show();
    // The broker must exist before the two registrations below. The tree registers first, and the
    // release test relies on that when it reads the tree's zones from Clients()[0].
    ASSERT_TRUE(controls::InitializeBroker(&frame_wnd_));
    tree_.RegisterWithBroker("Folder Pane");
    RegisterReportPane(view_.Grid());

    costs_ = At("General/Other/Costs");
    ASSERT_NE(costs_, nullptr);
    // Two saved views of the report; the grid shows the result in the first.
    const auto saveView = [this](const char* name) {
      // The new result is read back as the report's first child, so it must be fetched right after
      // Execute, before another run puts its own result there.
      EXPECT_EQ(costs_->Execute(), 1);
      report::CReport* result = costs_->FirstChild()->GetReport();
      result->SetViewName(name);
      EXPECT_TRUE(result->SaveView(name, "saved"));
      return result;
    };
    // Only the first result is kept for the grid. The second run is there for the view it saves,
    // so that the report has a view which the grid is not showing.
    result_ = saveView("Costs View");
    ASSERT_NE(result_, nullptr);
    saveView("Other View");
    // costsView_ is the node of "Other View", the one that gets dragged, while shownView_ is the
    // node of "Costs View", in which the grid starts out.
    costsView_ = costs_->FindChild("Other View", kGroupView);
    shownView_ = costs_->FindChild("Costs View", kGroupView);
    ASSERT_NE(costsView_, nullptr);
    ASSERT_EQ(result_->Node(), shownView_);
    view_.SetReport(result_);
    view_.ApplyColumnHeadings();
    view_.LayoutColumns();
    Folders().display->ShowChildren(-1, false);
    // The ancestors of the dragged nodes are opened before SyncRows, because RowPoint looks a node
    // up among the rows of the tree.
    Folders().general->Open();
    At("General/Other")->Open();
    costs_->Open();
    tree_.SyncRows();
    // A QListWidget receives its mouse events on its viewport, so presses and moves are sent there
    // and not to the list itself.
    viewport_ = qobject_cast<QListWidget*>(tree_.GetWidget())->viewport();
    viewport_->repaint();
    controls_test::Pump();
    // From here on, a result that the folder code asks the frame to show ends up in shown_.
    SetFolderFrameHost(&showingFrame_);
  }
  void TearDown() override {
    // The view lets go of the result while it still exists; the base class clears its own state
    // last.
    view_.SetReport(nullptr);
    view_.DestroyWindow();
    // The tree was announced through a global pointer, which is cleared before the window goes.
    SetShownFolderTree(nullptr);
    controls::DestroyBroker();
    controls::DestroyBrokerWindow();
    tree_.DestroyWindow();
    frame_wnd_.DestroyWindow();
    report::FreeIcons();
    report::FreeReportGraphics();
    FolderTest::TearDown();
  }
  // Gives a point dx pixels into the node's label, at half the height of its row: with rows 18
  // high, row 3 gives y = 3 * 18 + 9 = 63. No scroll offset is added, so this holds for a list
  // scrolled to its top.
  QPoint RowPoint(CBrowseNode* node, int dx = 6) const {
    const int row = Rows().FindRow(node);
    return QPoint(node->labelX + dx,
                  row * tree_.Metrics().rowHeight + tree_.Metrics().rowHeight / 2);
  }
  // A move the toolkit delivers to the window of the press, at a point
  // given in that window's coordinates (outside it when over another).
  static void MoveIn(QWidget* pressed, QPoint at, Qt::KeyboardModifiers keys) {
    // In Qt a move names no button as its cause and carries the held ones separately. The left
    // button is therefore reported as held in each move sent here, even after a release.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(pressed->mapToGlobal(at)),
                     Qt::NoButton, Qt::LeftButton, keys);
    QApplication::sendEvent(pressed, &move);
    controls_test::Pump();
  }
  static void ReleaseIn(QWidget* pressed, QPoint at, Qt::KeyboardModifiers keys) {
    // The reverse of a move: the left button is the cause, and none is held any more.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(pressed->mapToGlobal(at)),
                   Qt::LeftButton, Qt::NoButton, keys);
    QApplication::sendEvent(pressed, &up);
    controls_test::Pump();
  }
  // The caller passes the modifiers as they stand after the key: Control for a press, none for a
  // release.
  static void Key(QWidget* to, QEvent::Type type, Qt::KeyboardModifiers keys) {
    QKeyEvent key(type, Qt::Key_Control, keys);
    QApplication::sendEvent(to, &key);
  }
  // A point of a window in the coordinates of another.
  static QPoint Over(QWidget* target, QPoint at, QWidget* in) {
    // The way leads over screen coordinates. The plain window starts at x 260, so its point (30,
    // 100) is about (290, 100) for the tree's viewport; a point left of the target widget comes
    // out negative.
    return in->mapFromGlobal(target->mapToGlobal(at));
  }
  HCURSOR Cursor(UINT id) const { return controls::BrokerCursor(id); }
  const std::string& CurrentClient() const {
    // The function returns a reference, so the answer for no zone must outlive the call.
    static const std::string none;
    const controls::CDropTarget* zone = controls::Broker().CurrentTarget();
    return zone != nullptr && zone->client != nullptr ? zone->client->Name() : none;
  }

  controls_test::RecordingParent frame_wnd_;
  CFolderTree tree_;
  CWnd other_;
  frame::CQueryOutputView view_;
  QWidget* viewport_ = nullptr;
  CBrowseNode* costs_ = nullptr;
  CBrowseNode* costsView_ = nullptr;
  CBrowseNode* shownView_ = nullptr;
  report::CReport* result_ = nullptr;
  // Declared before showingFrame_, which keeps a reference to it. Each show adds an entry, so the
  // size also tells how often a result was shown.
  std::vector<report::CReport*> shown_;
  // The recording frame shows a result by noting it.
  class ShowingFrame final : public RecordingFrame {
   public:
    ShowingFrame(FrameRecord& record, std::vector<report::CReport*>& shown)
        : RecordingFrame(record), shown_(shown) {}
    void showReport(report::CReport* r) override { shown_.push_back(r); }

   private:
    std::vector<report::CReport*>& shown_;
  } showingFrame_{frame_, shown_};
};

TEST_F(ReportPaneDropTest, AViewDraggedFromTheTreeOntoTheGridShowsTheResultInThatView) {
  const QPoint start = RowPoint(costsView_);
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, start);
  controls_test::Pump();
  // The click before this has selected the row; this second press is the one that starts the drag,
  // once the pointer has moved 8 pixels.
  QTest::mousePress(viewport_, Qt::LeftButton, {}, start);
  MoveIn(viewport_, start + QPoint(8, 0), {});
  ASSERT_TRUE(controls::Broker().IsDragging());
  ASSERT_NE(controls::BrokerWindow(), nullptr);
  EXPECT_EQ(GetCapture(), controls::BrokerWindow()->m_hWnd);
  // Over the window that is no client: no zone, the no-drop cursor.
  QWidget* grid = view_.Grid().GetWidget();
  MoveIn(viewport_, Over(other_.GetWidget(), QPoint(30, 100), viewport_), {});
  EXPECT_EQ(CurrentClient(), "");
  EXPECT_EQ(GetCursor(), Cursor(controls::kCurNoDrop));
  // Into the grid: the Report Pane's zone and the show cursor; moving inside
  // it stays in it.
  MoveIn(viewport_, Over(grid, QPoint(40, 60), viewport_), {});
  EXPECT_EQ(CurrentClient(), "Report Pane");
  EXPECT_EQ(GetCursor(), Cursor(controls::kCurShow));
  // The zone is kept by address, so the check after the next move shows that it is the same object
  // and not an equal one built anew.
  const controls::CDropTarget* zone = controls::Broker().CurrentTarget();
  MoveIn(viewport_, Over(grid, QPoint(90, 120), viewport_), {});
  EXPECT_EQ(controls::Broker().CurrentTarget(), zone);
  ReleaseIn(viewport_, Over(grid, QPoint(90, 120), viewport_), {});
  // The drag leaves traces in the broker, the tree, the capture, the cursor and the list of
  // dragged items, and the release has to clear them all.
  EXPECT_FALSE(controls::Broker().IsDragging());
  EXPECT_FALSE(tree_.IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetCursor(), Cursor(controls::kCurArrow));
  EXPECT_TRUE(DraggedItems().empty());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0], result_);
  EXPECT_EQ(result_->Node(), costsView_) << "the result is in the dropped view";
  // The view it shows is no other view: the grid offers nothing.
  tree_.SyncRows();
  viewport_->repaint();
  controls_test::Pump();
  // The point is worked out again, since the drop and the SyncRows after it may have changed the
  // rows.
  const QPoint again = RowPoint(costsView_);
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, again);
  controls_test::Pump();
  QTest::mousePress(viewport_, Qt::LeftButton, {}, again);
  MoveIn(viewport_, again + QPoint(8, 0), {});
  ASSERT_TRUE(controls::Broker().IsDragging());
  MoveIn(viewport_, Over(grid, QPoint(40, 60), viewport_), {});
  EXPECT_EQ(CurrentClient(), "");
  ReleaseIn(viewport_, Over(grid, QPoint(40, 60), viewport_), {});
  // Still the one entry from the first drop, so the second release showed nothing.
  EXPECT_EQ(shown_.size(), 1u);
}

TEST_F(ReportPaneDropTest, ReleasingOverNoClientDropsNothingButEndsTheDragInEveryClient) {
  CBrowseNode* target = At("General/Monthly");
  ASSERT_NE(target, nullptr);
  const QPoint start = RowPoint(costs_);
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, start);
  QTest::mousePress(viewport_, Qt::LeftButton, {}, start);
  MoveIn(viewport_, start + QPoint(8, 0), {});
  MoveIn(viewport_, RowPoint(target), {});
  EXPECT_EQ(CurrentClient(), "Folder Pane");
  EXPECT_TRUE(target->Flags() & kNodeDropHighlight);
  // The zones are counted in mid-drag so that the empty lists after the release mean something:
  // they were there and have been removed.
  const size_t zones = controls::Broker().Clients()[0]->Zones().size();
  EXPECT_GT(zones, 0u);
  MoveIn(viewport_, Over(other_.GetWidget(), QPoint(20, 20), viewport_), {});
  // The highlight goes with the move out of the tree, before any release.
  EXPECT_FALSE(target->Flags() & kNodeDropHighlight) << "left";
  ReleaseIn(viewport_, Over(other_.GetWidget(), QPoint(20, 20), viewport_), {});
  EXPECT_EQ(costs_->Parent(), At("General/Other")) << "nothing dropped";
  // This covers the Report Pane too, although the pointer never entered it during this drag.
  for (const auto& client : controls::Broker().Clients()) EXPECT_TRUE(client->Zones().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ReportPaneDropTest, CtrlPressedAndReleasedDuringTheDragSwitchesTheCursorAtOnce) {
  CBrowseNode* target = At("General/Monthly");
  const QPoint start = RowPoint(costs_);
  QTest::mouseClick(viewport_, Qt::LeftButton, {}, start);
  QTest::mousePress(viewport_, Qt::LeftButton, {}, start);
  MoveIn(viewport_, start + QPoint(8, 0), {});
  MoveIn(viewport_, RowPoint(target), {});
  ASSERT_EQ(CurrentClient(), "Folder Pane");
  EXPECT_EQ(GetCursor(), Cursor(controls::kCurReportMove));
  // No mouse move is sent between the key events, so the cursor has to follow the key itself.
  Key(viewport_, QEvent::KeyPress, Qt::ControlModifier);
  EXPECT_EQ(GetCursor(), Cursor(controls::kCurReportCopy));
  Key(viewport_, QEvent::KeyRelease, Qt::NoModifier);
  EXPECT_EQ(GetCursor(), Cursor(controls::kCurReportMove));
  // The drop copies as Ctrl stood at the last move.
  MoveIn(viewport_, RowPoint(target) + QPoint(2, 0), Qt::ControlModifier);
  // The release carries no Ctrl. A drop that went by the release's own modifiers would move the
  // report, and its parent would then be General/Monthly.
  ReleaseIn(viewport_, RowPoint(target) + QPoint(2, 0), Qt::NoModifier);
  EXPECT_EQ(costs_->Parent(), At("General/Other")) << "copied, the original stays";
  CBrowseNode* copy = target->FindChild("Costs");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->FindChild("Costs View", kGroupView), nullptr) << "its views came along";
}

TEST_F(ReportPaneDropTest, ARowDraggedOutOfTheGridIsTheBrokersUntilTheReleaseEndsTheGridsPress) {
  QWidget* grid = view_.Grid().GetWidget();
  frame::CQueryOutputList& g = view_.Grid();
  // Half a line height down is the middle of the grid's first line, hence the row at position 0
  // below.
  const QPoint at(40, g.LineHeight() / 2);
  QTest::mousePress(grid, Qt::LeftButton, {}, at);
  // A shift of 4 and 3 pixels is already enough for the grid to begin a drag.
  MoveIn(grid, at + QPoint(4, 3), {});
  ASSERT_TRUE(controls::Broker().IsDragging());
  ASSERT_EQ(DraggedItems().size(), 1u);
  EXPECT_EQ(DraggedItems()[0].kind, kDragResultRow);
  ASSERT_NE(DraggedItems()[0].row, nullptr);
  EXPECT_EQ(DraggedItems()[0].row->Position(), 0);
  EXPECT_EQ(GetCapture(), controls::BrokerWindow()->m_hWnd);
  // Over the folder list: a report without parameters offers no zone.
  MoveIn(grid, Over(viewport_, RowPoint(costs_), grid), {});
  EXPECT_EQ(CurrentClient(), "");
  EXPECT_EQ(GetCursor(), Cursor(controls::kCurNoDrop));
  // The press was in the grid, so the grid gets the release as well, at a point with a negative x
  // because the tree lies to its left.
  ReleaseIn(grid, Over(viewport_, RowPoint(costs_), grid), {});
  EXPECT_FALSE(controls::Broker().IsDragging());
  EXPECT_TRUE(DraggedItems().empty());
  // The grid's press ended: a later move drags nothing.
  MoveIn(grid, at + QPoint(30, 0), {});
  // That move still reports the left button as held, so it is the grid's own memory of the press
  // that must be gone.
  EXPECT_FALSE(controls::Broker().IsDragging());
  frame_wnd_.GetWidget()->grab().save("/tmp/reportnav_report_pane_drops.png");
}

}  // namespace
}  // namespace folders_test
