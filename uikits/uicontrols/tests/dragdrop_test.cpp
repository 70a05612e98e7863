// The drag state machine between two trees, on windows placed side by side
// by a scripted window system.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_window.h"
#include "uikits/uicontrols/kw_dragdrop.h"

namespace {

using pm::uicontrols::DragDropEnvironment;

// Screen x 0..999 is the source window, 1000..1999 the target, 2000..2999 a
// window without container; negative x is the desktop.
class ScriptedWindows : public DragDropEnvironment {
 public:
  // SetUp fills these once the windows exist; Offset and WindowFromPoint compare against them or
  // hand them out.
  HWND source = nullptr, target = nullptr, plain = nullptr;
  HWND captured = nullptr;
  int captures = 0, releases = 0;
  std::vector<HCURSOR> cursors;

  // The source and a null handle get offset 0, so client x 50 in the target is screen x 1050, and
  // in the plain window 2050.
  int Offset(HWND w) const { return w == target ? 1000 : w == plain ? 2000 : 0; }
  POINT ClientToScreen(HWND w, POINT pt) override { return POINT{pt.x + Offset(w), pt.y}; }
  POINT ScreenToClient(HWND w, POINT pt) override { return POINT{pt.x - Offset(w), pt.y}; }
  // Only x decides: 1050 finds the target, and ScreenToClient then turns it into client x 50. The
  // y value is the same in all three windows.
  HWND WindowFromPoint(POINT s) override {
    if (s.x < 0) return nullptr;
    return s.x < 1000 ? source : s.x < 2000 ? target : plain;
  }
  void SetCapture(HWND w) override {
    captured = w;
    ++captures;
  }
  void ReleaseCapture() override {
    captured = nullptr;
    ++releases;
  }
  // Logs each call, even one that repeats the last cursor, so that a test can count calls as well
  // as compare cursors.
  HCURSOR SetCursor(HCURSOR c) override {
    cursors.push_back(c);
    return nullptr;
  }
  // Goes to the real message function, so that messages reach the tree windows. Without the :: the
  // name would find this member and call itself forever.
  LRESULT SendMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) override {
    return ::SendMessage(w, m, wp, lp);
  }
};

class SourceNode : public CKWDragDropNode {
 public:
  using CKWDragDropNode::CKWDragDropNode;
  BOOL Drag() override { return draggable; }
  // Keeps the target's address, not a copy, so a test can compare it with the fixture's own node.
  void DragComplete(CKWDragDropObject& t, BOOL dropped) override {
    completions.push_back({&t, dropped});
  }
  struct Completion {
    CKWDragDropObject* target;
    BOOL dropped;
  };
  BOOL draggable = TRUE;
  std::vector<Completion> completions;
};

class TargetNode : public CKWDragDropNode {
 public:
  using CKWDragDropNode::CKWDragDropNode;
  // Splits probing calls from real drops by the test flag. The recorded values are zero-based
  // lines, as the expected 0, 1, 0 below shows, not the ids 1 to 3 given to Add.
  BOOL Drop(CKWDragDropObject&, BOOL test) override {
    (test ? tests : drops).push_back(GetItemId());
    if (!test && windows != nullptr) capturedAtDrop.push_back(windows->captured != nullptr);
    return accept;
  }
  BOOL accept = TRUE;
  std::vector<int> tests, drops;
  // Whether the mouse was still captured when each drop ran.
  std::vector<bool> capturedAtDrop;
  // Null unless a test sets it; capturedAtDrop stays empty until then.
  ScriptedWindows* windows = nullptr;
};

class SourceTree : public CKWDragDropTree {
 public:
  // One node stands for the whole tree, whichever line is pressed. It is built from *this after
  // the tree base is complete.
  SourceNode node{*this, 1};
  CKWDragDropNode* GetDragNode() override { return &node; }
};

class TargetTree : public CKWDragDropTree {
 public:
  TargetNode node{*this, 2};
  CKWDragDropNode* GetDropNode() override { return &node; }
};

class DragDropTest : public ::testing::Test {
 protected:
  // The parent needs its widget before the trees are created in it, and the handles can be read
  // only after that. Only the source is started; the target is left for the drag to start.
  void SetUp() override {
    ASSERT_TRUE(parent.Attach(new QWidget));
    ASSERT_TRUE(source.Create(RECT{0, 0, 200, 200}, &parent, 1));
    ASSERT_TRUE(target.Create(RECT{200, 0, 400, 200}, &parent, 2));
    ASSERT_TRUE(plain.Attach(new QWidget));
    for (CKWDragDropTree* t :
         {static_cast<CKWDragDropTree*>(&source), static_cast<CKWDragDropTree*>(&target)}) {
      t->Add(1, "One", 1);
      t->Add(1, "Two", 2);
      t->Add(1, "Three", 3);
      t->Update();
    }
    windows.source = source.GetSafeHwnd();
    windows.target = target.GetSafeHwnd();
    windows.plain = plain.GetSafeHwnd();
    old = pm::uicontrols::SetDragDropEnvironment(&windows);
    source.Start();
  }
  // Runs before the fixture's members are destroyed, so the environment no longer points at
  // windows when that object goes.
  void TearDown() override { pm::uicontrols::SetDragDropEnvironment(old); }

  // Press on the source's first line and drag far enough to start.
  void StartDrag() {
    source.ProcessLButtonDown(MK_LBUTTON, POINT{50, 5});
    ASSERT_TRUE(source.ProcessMouseMove(MK_LBUTTON, POINT{60, 5}));
    ASSERT_TRUE(source.IsDragging());
  }
  // Lines are 18 pixels high: line n's middle is at 18 n + 9.
  BOOL MoveTo(int screenX, int line) {
    return source.ProcessMouseMove(MK_LBUTTON, POINT{screenX, 18 * line + 9});
  }

  CWnd parent;
  CWnd plain;
  SourceTree source;
  TargetTree target;
  ScriptedWindows windows;
  DragDropEnvironment* old = nullptr;
};

TEST_F(DragDropTest, DragStartsAtFivePixelsOfMovementNotFour) {
  struct Case {
    int dx, dy;
    bool starts;
  };
  // The distance is the straight line: (3, 3) is about 4.2 and does not start, (3, 4) is exactly 5
  // and does. The sum of both parts or the larger one alone would not fit these cases.
  const Case cases[] = {{4, 0, false}, {0, -4, false}, {3, 3, false},
                        {5, 0, true},  {3, 4, true},   {-5, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    // The fixture is shared by all cases, so the count starts over for each.
    windows.captures = 0;
    source.ProcessLButtonDown(MK_LBUTTON, POINT{50, 5});
    const BOOL consumed = source.ProcessMouseMove(MK_LBUTTON, POINT{50 + c.dx, 5 + c.dy});
    EXPECT_EQ(source.IsDragging() != FALSE, c.starts);
    EXPECT_EQ(consumed != FALSE, c.starts);
    EXPECT_EQ(windows.captures, c.starts ? 1 : 0);
    // Ends the press, and any drag, before the next case begins.
    source.ProcessLButtonUp(0, POINT{50, 5});
  }
}

TEST_F(DragDropTest, ObjectThatRefusesToBeDraggedNeverCapturesAndMovesPassOn) {
  source.node.draggable = FALSE;
  source.ProcessLButtonDown(MK_LBUTTON, POINT{50, 5});
  EXPECT_FALSE(source.ProcessMouseMove(MK_LBUTTON, POINT{80, 5}));
  // Even a move into the target's range must not start the drag later.
  EXPECT_FALSE(source.ProcessMouseMove(MK_LBUTTON, POINT{1080, 5}));
  EXPECT_FALSE(source.IsDragging());
  EXPECT_EQ(windows.captures, 0);
}

TEST_F(DragDropTest, FirstContactStartsTheTargetsContainerThroughTheInitMessage) {
  // Nothing has started the target yet; the move below is its first contact.
  EXPECT_EQ(CKWDragDropContainer::GetWindowDragDropContainer(&target), nullptr);
  StartDrag();
  MoveTo(1050, 0);
  EXPECT_EQ(CKWDragDropContainer::GetWindowDragDropContainer(&target),
            static_cast<CKWDragDropContainer*>(&target));
  MoveTo(1050, 1);
  EXPECT_FALSE(target.node.tests.empty());
}

TEST_F(DragDropTest, EachTargetLineIsTestedOnceWhileTheCursorStaysOnIt) {
  StartDrag();
  MoveTo(1050, 0);
  MoveTo(1060, 0);
  MoveTo(1070, 0);
  MoveTo(1050, 1);
  MoveTo(1052, 1);
  MoveTo(1050, 0);
  EXPECT_EQ(target.node.tests, (std::vector<int>{0, 1, 0}));
  // An accepted line is highlighted: the target's selection follows.
  EXPECT_EQ(target.GetCurSel(), 0);
}

TEST_F(DragDropTest, CursorIsBlockedWhereNothingIsTakenAndSetOnlyWhenItChanges) {
  target.node.accept = FALSE;
  StartDrag();
  const HCURSOR drag = source.m_hDragCursor;
  // The two cursors must exist and differ, or the comparisons below would prove nothing.
  ASSERT_NE(drag, nullptr);
  ASSERT_NE(CKWDragDropContainer::BlockedCursor, nullptr);
  ASSERT_NE(CKWDragDropContainer::BlockedCursor, drag);
  // Drops whatever was logged while the drag started, leaving only the cursors of the four moves.
  windows.cursors.clear();
  MoveTo(1050, 0);  // refused
  MoveTo(1050, 0);
  MoveTo(2050, 0);  // no container
  MoveTo(-10, 0);   // the desktop
  // Four moves make two calls: blocked on the refused line, then the drag cursor. The repeated
  // move adds none.
  ASSERT_EQ(windows.cursors.size(), 2u);
  EXPECT_EQ(windows.cursors[0], CKWDragDropContainer::BlockedCursor);
  EXPECT_EQ(windows.cursors[1], drag);
}

TEST_F(DragDropTest, ReleaseReportsTheOutcomeAsTheTargetDecides) {
  // Over a window without container: reported as not dropped.
  StartDrag();
  // Passing over the target first shows that the window under the release counts, not the last one
  // that accepted.
  MoveTo(1050, 1);
  MoveTo(2050, 1);
  source.ProcessLButtonUp(0, POINT{2050, 10});
  ASSERT_EQ(source.node.completions.size(), 1u);
  EXPECT_FALSE(source.node.completions[0].dropped);
  EXPECT_EQ(windows.releases, 1);

  // Over a target that refuses: nothing is reported.
  target.node.accept = FALSE;
  StartDrag();
  MoveTo(1050, 1);
  source.ProcessLButtonUp(0, POINT{1050, 27});
  EXPECT_EQ(source.node.completions.size(), 1u);
  EXPECT_EQ(target.node.drops, (std::vector<int>{1}));

  // Over a target that takes it: dropped on that line.
  target.node.accept = TRUE;
  StartDrag();
  MoveTo(1050, 2);
  source.ProcessLButtonUp(0, POINT{1050, 45});
  ASSERT_EQ(source.node.completions.size(), 2u);
  EXPECT_TRUE(source.node.completions[1].dropped);
  EXPECT_EQ(source.node.completions[1].target, &target.node);
  EXPECT_EQ(target.node.drops.back(), 2);
  EXPECT_FALSE(source.IsDragging());
  EXPECT_EQ(windows.captured, nullptr);
}

// A drop that asks the user (a message box) runs with the mouse released,
// so that the box gets the user's clicks.
TEST_F(DragDropTest, TheDropRunsWithTheMouseReleased) {
  target.node.windows = &windows;
  StartDrag();
  MoveTo(1050, 1);
  source.ProcessLButtonUp(0, POINT{1050, 27});
  // A single false entry proves two things: the drop ran exactly once, and the capture was already
  // gone by then.
  EXPECT_EQ(target.node.capturedAtDrop, (std::vector<bool>{false}));
  EXPECT_EQ(windows.releases, 1);
}

TEST_F(DragDropTest, DisabledContainerPassesEveryMessageOn) {
  // The source was started in SetUp, so this covers disabling a running container; the 40 pixel
  // move would otherwise start a drag.
  source.DisableDragDrop(TRUE);
  EXPECT_FALSE(source.ProcessLButtonDown(MK_LBUTTON, POINT{50, 5}));
  EXPECT_FALSE(source.ProcessMouseMove(MK_LBUTTON, POINT{90, 5}));
  EXPECT_FALSE(source.ProcessLButtonUp(0, POINT{90, 5}));
  EXPECT_FALSE(source.IsDragging());
  EXPECT_EQ(windows.captures, 0);
  // Nor does a disabled container start on the init message.
  target.DisableDragDrop(TRUE);
  ::SendMessage(target.GetSafeHwnd(), CKWDragDropContainer::InitMsgId, 0, 0);
  // SendMessage returns only after the message was handled, so the result can be checked at once.
  EXPECT_EQ(CKWDragDropContainer::GetWindowDragDropContainer(&target), nullptr);
}

}  // namespace
