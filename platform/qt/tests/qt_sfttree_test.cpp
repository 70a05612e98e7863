// The kit's levelled tree window: its model before and without a window,
// the notifications and hover moves of its window, the edit that sees keys
// first, and the pop-up label.
#include "platform/qt/qt_sfttree.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/qt/qt_frame.h"

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeNotify;

namespace {

// Records what the tree tells its owner. Each event stores its code and the mouse's place side by
// side, so index i in one list belongs to index i in the other.
class RecordingTree : public CSftTree {
 public:
  BOOL OnTreeEvent(const TreeEvent& e) override {
    events.push_back(e.code);
    POINT pt{-1, -1};
    // A failed GetMousePos is stored as (-1, -1), which no click in these tests uses, so "outside"
    // shows up as a wrong point.
    mouseAtEvent.push_back(GetMousePos(&pt) ? pt : POINT{-1, -1});
    // The answer decides whether the tree goes on with its own work: TRUE keeps a click from
    // selecting, FALSE lets it select. Tests flip handle between clicks.
    return handle ? TRUE : FALSE;
  }
  void OnMouseHover(POINT pt) override { hovers.push_back(pt); }
  void OnMouseLeave() override { ++leaves; }
  std::vector<TreeNotify> events;
  std::vector<POINT> mouseAtEvent;  // the mouse's place as each event was handled
  std::vector<POINT> hovers;
  int leaves = 0;
  bool handle = true;
};

class SftTreeTest : public ::testing::Test {
 protected:
  // The host is a fixture member, so it outlives the trees that are locals of a test body; only
  // the test that destroys it by hand turns that order round.
  SftTreeTest() {
    host.Attach(new QWidget);
    host.GetWidget()->resize(240, 300);
    host.GetWidget()->show();
  }
  // Position -1 appends, so the indices are 0 to 3 at levels 0, 1, 1, 2, and each item's data is
  // its index plus one. Item 3 is thus a child of item 2 and a grandchild of item 0.
  void Fill(CSftTree& t) {
    t.InsertItem(-1, 0, "Model", 1);
    t.InsertItem(-1, 1, "First", 2);
    t.InsertItem(-1, 1, "Second", 3);
    t.InsertItem(-1, 2, "Below second", 4);
  }
  // A scroll area gets its mouse events on its viewport, not on itself. Call this only after
  // Create has succeeded, as the cast of a missing widget gives null.
  QWidget* Viewport(CSftTree& t) {
    return qobject_cast<QAbstractScrollArea*>(t.GetWidget())->viewport();
  }
  // Takes a point in viewport coordinates, the same ones GetTextRect and HitTest use. sendEvent
  // delivers at once, so a test can check the result on the next line.
  void Mouse(CSftTree& t, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
    QWidget* vp = Viewport(t);
    QMouseEvent e(type, QPointF(at), vp->mapToGlobal(QPointF(at)), button,
                  type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
  }
  CWnd host;
};

TEST_F(SftTreeTest, ItemsLiveWithoutAWindowAndGeometryAnswersNothing) {
  CSftTree tree;
  Fill(tree);
  EXPECT_EQ(tree.GetCount(), 4);
  EXPECT_EQ(tree.GetItemLevel(3), 2);
  EXPECT_EQ(tree.GetItemData(2), 3);
  // Level 3 would skip a level: item 0 is at level 0 and item 1 at level 1. The insert is refused
  // with -1 in place of an index.
  EXPECT_EQ(tree.InsertItem(1, 3, "Too deep"), -1);
  EXPECT_EQ(tree.Layout(), nullptr);
  EXPECT_EQ(tree.HitTest(POINT{5, 5}), -1);
  RECT r{};
  EXPECT_FALSE(tree.GetTextRect(0, 0, &r));
  EXPECT_FALSE(tree.GetMousePos(nullptr));
  tree.EnsureVisible(3);
  EXPECT_TRUE(tree.IsExpanded(2)) << "its ancestors are expanded";
  // The whole subtree goes, not just the direct children: items 1 and 2 and the grandchild 3, so
  // one of four is left.
  tree.DeleteChildren(0);
  EXPECT_EQ(tree.GetCount(), 1);
}

TEST_F(SftTreeTest, ClicksReachTheHandlerAndHandledOnesDoNotSelect) {
  RecordingTree tree;
  Fill(tree);
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 300}, &host, 200));
  // Item 1 has a text rectangle only once its parent is open; the event loop then runs what
  // creating and expanding left queued before geometry is read.
  tree.Expand(0, true, true);
  QApplication::processEvents();
  RECT r{};
  ASSERT_TRUE(tree.GetTextRect(1, 0, &r));
  // Three pixels in from the text's left edge at mid height, so the click counts as one on the
  // text.
  const QPoint at(r.left + 3, (r.top + r.bottom) / 2);
  EXPECT_EQ(tree.HitTest(POINT{at.x(), at.y()}), 1);
  Mouse(tree, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(tree, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  ASSERT_FALSE(tree.events.empty());
  EXPECT_EQ(tree.events[0], TreeNotify::kTextClick);
  EXPECT_EQ(tree.GetSelection(), -1) << "the handler took the click";
  // The same click again, now declined by the handler: the tree selects the item and reports the
  // change last, after the click's own event.
  tree.handle = false;
  Mouse(tree, QEvent::MouseButtonPress, at, Qt::LeftButton);
  Mouse(tree, QEvent::MouseButtonRelease, at, Qt::LeftButton);
  EXPECT_EQ(tree.GetSelection(), 1);
  EXPECT_EQ(tree.events.back(), TreeNotify::kSelChange);
}

TEST_F(SftTreeTest, EveryMouseMoveIsAHoverAndLeavingIsTold) {
  RecordingTree tree;
  Fill(tree);
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 300}, &host, 200));
  Mouse(tree, QEvent::MouseMove, QPoint(30, 7));
  ASSERT_EQ(tree.hovers.size(), 1u);
  EXPECT_EQ(tree.hovers[0].x, 30);
  POINT pt{};
  ASSERT_TRUE(tree.GetMousePos(&pt));
  EXPECT_EQ(pt.y, 7);
  // Leaving ends the known position too: the point (30, 7) from the move must not be given out
  // afterwards.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(Viewport(tree), &leave);
  EXPECT_EQ(tree.leaves, 1);
  EXPECT_FALSE(tree.GetMousePos(&pt));
}

// A click's handler asks where the mouse is (the diagram tree ignores a
// click it finds outside). The window system sends no move for a pointer
// resting where a new tree appeared, or where a dialog over the tree went:
// the press alone puts the mouse inside at its point.
TEST_F(SftTreeTest, AClickIsWhereItIsAlsoWithNoMoveBeforeIt) {
  RecordingTree tree;
  Fill(tree);
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 300}, &host, 200));
  tree.Expand(0, true, true);
  QApplication::processEvents();
  RECT first{};
  RECT second{};
  ASSERT_TRUE(tree.GetTextRect(1, 0, &first));
  ASSERT_TRUE(tree.GetTextRect(2, 0, &second));
  const QPoint atFirst(first.left + 3, (first.top + first.bottom) / 2);
  const QPoint atSecond(second.left + 5, (second.top + second.bottom) / 2);
  struct Step {
    const char* what;
    bool leaveFirst;  // a move and a leave before the press
    QEvent::Type press;
    QPoint at;
  };
  // The order counts: the first row needs a tree that has had no mouse event at all. Neighbouring
  // rows click different points, so a position kept from the row before would fail the check.
  const Step steps[] = {
      {"a press on a tree the mouse never moved over", false, QEvent::MouseButtonPress, atFirst},
      {"a press after the mouse left", true, QEvent::MouseButtonPress, atSecond},
      {"a double click after the mouse left", true, QEvent::MouseButtonDblClick, atFirst},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.leaveFirst) {
      // Far from both texts, so a position remembered from this move can't pass for that of the
      // press.
      Mouse(tree, QEvent::MouseMove, QPoint(200, 280));
      QEvent leave(QEvent::Leave);
      QApplication::sendEvent(Viewport(tree), &leave);
      POINT gone{};
      ASSERT_FALSE(tree.GetMousePos(&gone));
    }
    // Emptied for each step, so that entry 0 is the first event of this step's press.
    tree.events.clear();
    tree.mouseAtEvent.clear();
    Mouse(tree, s.press, s.at, Qt::LeftButton);
    Mouse(tree, QEvent::MouseButtonRelease, s.at, Qt::LeftButton);
    ASSERT_FALSE(tree.mouseAtEvent.empty()) << "the click reached the handler";
    EXPECT_EQ(tree.mouseAtEvent[0].x, s.at.x()) << "inside, at the click's point";
    EXPECT_EQ(tree.mouseAtEvent[0].y, s.at.y());
  }
}

TEST_F(SftTreeTest, HorizontalOffsetMovesByIndentSteps) {
  CSftTree tree;
  // Six items, each one level below the last, in a window 120 wide: the content is wider than the
  // view and leaves room to scroll.
  for (int i = 0; i < 6; ++i) tree.InsertItem(-1, i, "A rather long item text at this level");
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 120, 200}, &host, 200));
  tree.Expand(0, true, true);
  tree.RecalcLayout();
  // The argument counts steps of one indent, not pixels. From step 2, a move of -5 would reach -3
  // and stops at 0.
  tree.ScrollHorz(2);
  EXPECT_EQ(tree.GetXOffset(), 2 * tree.Layout()->Metrics().indent);
  tree.ScrollHorz(-5);
  EXPECT_EQ(tree.GetXOffset(), 0) << "never left of the start";
}

TEST_F(SftTreeTest, TheWindowMayGoBeforeTheTreeObject) {
  // Held by pointer so that the test picks the moment the object ends, which is after its widget
  // has gone.
  auto tree = std::make_unique<RecordingTree>();
  Fill(*tree);
  ASSERT_TRUE(tree->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 240, 300}, &host, 200));
  host.DestroyWindow();  // takes the tree's widget with it
  // Without its widget the tree answers as it did before Create: no layout, and no item under any
  // point asked for.
  EXPECT_EQ(tree->Layout(), nullptr);
  EXPECT_EQ(tree->HitTest(POINT{5, 5}), -1);
  tree.reset();
}

class TakingEdit : public CKeyEdit {
 public:
  // Hears each key before the edit does. TRUE, here for Enter (0x0D) and Tab (0x09), keeps the key
  // from the edit; FALSE lets the edit type it.
  BOOL OnEditKey(UINT key) override {
    keys.push_back(key);
    return key == 0x0D || key == 0x09;
  }
  std::vector<UINT> keys;
};

TEST_F(SftTreeTest, KeyEditSeesEnterAndTabBeforeTheEditAndTypesTheRest) {
  TakingEdit edit;
  ASSERT_TRUE(edit.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 20}, &host, 816));
  auto* line = qobject_cast<QLineEdit*>(edit.GetWidget());
  ASSERT_NE(line, nullptr);
  for (auto [key, text] :
       {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_Tab, "\t"}, std::pair{Qt::Key_Return, "\r"}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(line, &press);
  }
  // The keys arrive as virtual-key codes, not as Qt's values or as text: typing "a" is heard as
  // 'A', Qt::Key_Tab as 0x09 and Qt::Key_Return as 0x0D.
  EXPECT_EQ(edit.keys, (std::vector<UINT>{'A', 0x09, 0x0D}));
  EXPECT_EQ(edit.GetText(), "a") << "the taken keys did not reach the edit";
}

TEST_F(SftTreeTest, PopupLabelShowsItsTextOverTheOwnerWithoutTakingTheActivation) {
  CPopupLabel label;
  ASSERT_TRUE(label.Create(&host, RECT{10, 20, 110, 38}, "A1 Cut & Trim", nullptr));
  // A label is created once; the refused second call must leave the first text in place.
  EXPECT_FALSE(label.Create(&host, RECT{10, 20, 110, 38}, "again", nullptr));
  EXPECT_EQ(label.GetText(), "A1 Cut & Trim");
  QWidget* w = label.GetWidget();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isWindow());
  EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
  // Create leaves the label hidden, so that its owner decides when it appears.
  EXPECT_FALSE(w->isVisible());
  label.ShowNoActivate();
  EXPECT_TRUE(w->isVisible());
  // The RECT holds edges, while QRect holds a size: 110 - 10 gives the width 100 and 38 - 20 the
  // height 18.
  EXPECT_EQ(w->geometry(), QRect(10, 20, 100, 18));
  auto* text = qobject_cast<QLabel*>(w);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QString("A1 Cut & Trim")) << "no prefix processing";
}

}  // namespace
