// Windows on widgets: handles and their lifetime, properties, control ids,
// timers and registered messages through the Qt loop, capture, focus, the
// window under a point, Qt events as messages, and the back buffer drawn
// into outside painting.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/winerror.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"

namespace {

using pm::platform::ui::MessageMap;
using pm::platform::ui::OnMessageEntry;

// Runs the Qt loop until done() holds or ms have passed. The condition is tested before the first
// pass, so one that is already true dispatches nothing. With a condition that stays false this is
// a plain wait that keeps the loop running, as the timer test uses it for 60 ms.
template <class F>
bool SpinUntil(F done, int ms = 1000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asked once more, so a condition met in the very last pass counts even though the time is up.
  return done();
}

// Records the messages of its map and the end of its window.
class Probe : public CWnd {
 public:
  // Filled by OnButton, OnClose and the registered message. Timers go to timerIds and WM_USER + 5
  // leaves no trace, so the counts in the tests are not disturbed by them.
  std::vector<UINT> messages;
  std::vector<LPARAM> params;
  std::vector<WPARAM> timerIds;
  // A counter and not a flag, so a window end reported twice would show as 2.
  int ncDestroyed = 0;
  bool refuseClose = false;
  // Zero means no registered message is awaited. WindowProc checks for that first, so message 0 is
  // not mistaken for it.
  UINT registered = 0;

  // The map is a function static, built on the first call and shared by all probes. It names the
  // map of CWnd as its base, so it lists only what Probe adds.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CWnd::GetMessageMap(),
                                {
                                    OnMessageEntry(WM_TIMER, &Probe::OnTimer),
                                    OnMessageEntry(WM_LBUTTONDOWN, &Probe::OnButton),
                                    OnMessageEntry(WM_USER + 5, &Probe::OnUser),
                                }};
    return &map;
  }
  // The number of a registered message is known only at run time and cannot stand in the static
  // map, so it is compared here before the base class looks at the map.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (registered != 0 && message == registered) {
      messages.push_back(message);
      return 42;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  LRESULT OnTimer(WPARAM id, LPARAM) {
    timerIds.push_back(id);
    return 0;
  }
  LRESULT OnButton(WPARAM, LPARAM l) {
    messages.push_back(WM_LBUTTONDOWN);
    params.push_back(l);
    return 0;
  }
  // The answer depends on the argument: 21 gives 42. A nonzero result therefore proves that the
  // message reached this handler with its wParam intact.
  LRESULT OnUser(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
  // The message is recorded before the decision, so a refused close is counted as well. The window
  // goes only if the call is passed on to CWnd::OnClose.
  void OnClose() override {
    messages.push_back(WM_CLOSE);
    if (!refuseClose) CWnd::OnClose();
  }
  // Only counts and does not delete the object: the probes are locals of the tests, and their
  // counters are read after the window is gone.
  void PostNcDestroy() override { ++ncDestroyed; }
};

class WindowTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without an application.
  void SetUp() override { ASSERT_TRUE(app_.InitApplication()); }
  // Runs after the test body has returned, when its local probes are already destroyed, and keeps
  // window state from reaching the next test.
  void TearDown() override { pm::platform::ui::ResetWindowState(); }
  CWinApp app_{"Window Test"};
};

TEST_F(WindowTest, HandleLivesAsLongAsTheWidget) {
  Probe parent, child;
  ASSERT_TRUE(parent.Attach(new QWidget));
  ASSERT_TRUE(child.Attach(new QWidget(parent.GetWidget())));
  // The refused widget has the parent's widget as its Qt parent, so it is deleted together with
  // it.
  EXPECT_FALSE(parent.Attach(new QWidget(parent.GetWidget())));  // one window per object
  // Both values are copied now because the checks after DestroyWindow need the old handles.
  const HWND p = parent.m_hWnd, c = child.m_hWnd;
  EXPECT_TRUE(IsWindow(p) && IsWindow(c));
  EXPECT_EQ(CWnd::FromHandle(c), &child);
  EXPECT_EQ(GetParent(c), p);
  EXPECT_EQ(parent.SendMessage(WM_USER + 5, 21), 42);

  // Destroying the parent takes the child's window along.
  EXPECT_TRUE(parent.DestroyWindow());
  EXPECT_FALSE(IsWindow(p));
  EXPECT_FALSE(IsWindow(c));
  EXPECT_EQ(parent.ncDestroyed, 1);
  EXPECT_EQ(child.ncDestroyed, 1);
  EXPECT_EQ(child.GetWidget(), nullptr);
  // A delivered message would answer 1 * 2 = 2, so 0 shows that the dead handle reaches no
  // handler. The last error tells this 0 from a handler's own 0.
  EXPECT_EQ(SendMessage(p, WM_USER + 5, 1, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// One property is stored, read and removed under three spellings of its name. Removal hands back
// the stored pointer, and a second property is left in place to show that the end of the window
// drops it.
TEST_F(WindowTest, PropertiesAreKeptByNameUntilTheWindowGoes) {
  Probe w;
  ASSERT_TRUE(w.Attach(new QWidget));
  int value = 0;
  EXPECT_TRUE(SetProp(w.m_hWnd, "_DlgId", &value));
  EXPECT_EQ(GetProp(w.m_hWnd, "_DLGID"), &value);  // names without regard to case
  EXPECT_EQ(GetProp(w.m_hWnd, "other"), nullptr);
  EXPECT_EQ(RemoveProp(w.m_hWnd, "_dlgid"), &value);
  EXPECT_EQ(GetProp(w.m_hWnd, "_DlgId"), nullptr);
  // An empty name is refused even though the window is alive.
  EXPECT_FALSE(SetProp(w.m_hWnd, "", &value));
  SetProp(w.m_hWnd, "kept", &value);
  const HWND dead = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_EQ(GetProp(dead, "kept"), nullptr);
  EXPECT_FALSE(SetProp(dead, "kept", &value));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, ControlsAreFoundByIdAmongDirectChildrenOnly) {
  Probe dialog, edit, group, inner;
  ASSERT_TRUE(dialog.Attach(new QWidget));
  ASSERT_TRUE(edit.Attach(new QWidget(dialog.GetWidget())));
  ASSERT_TRUE(group.Attach(new QWidget(dialog.GetWidget())));
  ASSERT_TRUE(inner.Attach(new QWidget(group.GetWidget())));
  edit.SetDlgCtrlID(1001);
  group.SetDlgCtrlID(1002);
  inner.SetDlgCtrlID(1003);
  EXPECT_EQ(GetDlgItem(dialog.m_hWnd, 1001), edit.m_hWnd);
  EXPECT_EQ(dialog.GetDlgItem(1002), &group);
  // inner is a grandchild of dialog, so the search from dialog misses it, while the same id is
  // found when its direct parent group is asked.
  EXPECT_EQ(GetDlgItem(dialog.m_hWnd, 1003), nullptr);
  EXPECT_EQ(GetDlgItem(group.m_hWnd, 1003), inner.m_hWnd);
  EXPECT_EQ(inner.GetDlgCtrlID(), 1003);
}

TEST_F(WindowTest, TimersFireThroughTheQtLoopUntilKilled) {
  Probe w;
  ASSERT_TRUE(w.Attach(new QWidget));
  EXPECT_EQ(w.SetTimer(7, 10), 7u);
  // Waiting for two entries shows that the timer repeats and does not fire just once.
  ASSERT_TRUE(SpinUntil([&] { return w.timerIds.size() >= 2; }));
  EXPECT_EQ(w.timerIds.front(), 7u);
  EXPECT_TRUE(w.KillTimer(7));
  // The count is taken after KillTimer. The 60 ms wait covers about six periods of 10 ms, so a
  // timer still running would raise it.
  const std::size_t fired = w.timerIds.size();
  SpinUntil([] { return false; }, 60);
  EXPECT_EQ(w.timerIds.size(), fired);
  // The first call removed the timer, so there is nothing left to kill.
  EXPECT_FALSE(w.KillTimer(7));
}

TEST_F(WindowTest, RegisteredMessageIsSentAndPostedByNumber) {
  Probe w;
  ASSERT_TRUE(w.Attach(new QWidget));
  w.registered = RegisterWindowMessage("commdlg_help");
  // Registered messages have numbers from 0xC000 up, which keeps them apart from WM_USER based
  // ones.
  EXPECT_GE(w.registered, 0xC000u);
  EXPECT_EQ(RegisterWindowMessage("COMMDLG_HELP"), w.registered);
  EXPECT_EQ(w.SendMessage(w.registered), 42);
  // Posting only queues the message: the one entry seen next is from SendMessage, and the second
  // appears once the loop has run.
  EXPECT_TRUE(w.PostMessage(w.registered));
  EXPECT_EQ(w.messages.size(), 1u);
  EXPECT_TRUE(SpinUntil([&] { return w.messages.size() == 2; }));
}

TEST_F(WindowTest, CaptureAndFocusFollowTheirWindows) {
  Probe a, b;
  ASSERT_TRUE(a.Attach(new QWidget));
  ASSERT_TRUE(b.Attach(new QWidget(a.GetWidget())));
  a.GetWidget()->show();
  EXPECT_EQ(SetCapture(a.m_hWnd), nullptr);
  // SetCapture answers the previous owner: null on the first call, a on this one.
  EXPECT_EQ(SetCapture(b.m_hWnd), a.m_hWnd);
  EXPECT_EQ(GetCapture(), b.m_hWnd);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);

  b.SetCapture();
  b.SetFocus();
  EXPECT_EQ(GetFocus(), b.m_hWnd);
  // b holds both capture and focus at this moment. Destroying it must clear both, or they would
  // name a dead handle.
  b.DestroyWindow();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, WindowFromPointAnswersTheDeepestWindow) {
  Probe top, child;
  auto* widget = new QWidget;
  ASSERT_TRUE(top.Attach(widget));
  ASSERT_TRUE(child.Attach(new QWidget(widget)));
  widget->setGeometry(100, 100, 200, 120);
  child.MoveWindow(10, 10, 50, 40);
  widget->show();
  QCoreApplication::processEvents();
  // (5, 5) in the child is (15, 15) in the top window, so both contain the point and the child
  // must win. The points go through mapToGlobal because the screen position is the window system's
  // to decide.
  const QPoint inChild = child.GetWidget()->mapToGlobal(QPoint(5, 5));
  // The child covers x 10 to 59 and y 10 to 49 of the top window, so (150, 100) lies outside it
  // but within the 200 by 120 of the top.
  const QPoint inTop = widget->mapToGlobal(QPoint(150, 100));
  EXPECT_EQ(WindowFromPoint(POINT{inChild.x(), inChild.y()}), child.m_hWnd);
  EXPECT_EQ(WindowFromPoint(POINT{inTop.x(), inTop.y()}), top.m_hWnd);
  EXPECT_EQ(WindowFromPoint(POINT{5000, 5000}), nullptr);
}

TEST_F(WindowTest, QtEventsArriveAsMessages) {
  Probe w;
  ASSERT_TRUE(w.Attach(new QWidget));
  w.GetWidget()->resize(100, 80);
  w.GetWidget()->show();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), QPointF(12, 34), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers before it returns, so no loop pass is needed. The position is packed into
  // lParam as 34 * 65536 + 12.
  QApplication::sendEvent(w.GetWidget(), &press);
  ASSERT_EQ(w.params.size(), 1u);
  EXPECT_EQ(LOWORD(w.params[0]), 12);
  EXPECT_EQ(HIWORD(w.params[0]), 34);

  // A window that refuses WM_CLOSE stays.
  w.refuseClose = true;
  w.GetWidget()->close();
  EXPECT_TRUE(IsWindow(w.m_hWnd));
  w.refuseClose = false;
  w.GetWidget()->close();
  EXPECT_FALSE(IsWindow(w.m_hWnd));
  // One refused and one accepted close. Counting by value skips the WM_LBUTTONDOWN that is in the
  // same list.
  EXPECT_EQ(std::count(w.messages.begin(), w.messages.end(), WM_CLOSE), 2);
}

TEST_F(WindowTest, DrawingOutsidePaintingStaysInTheBackBuffer) {
  Probe w;
  ASSERT_TRUE(w.Attach(new QWidget));
  w.GetWidget()->resize(60, 40);
  w.GetWidget()->show();
  HDC dc = w.GetDC();
  ASSERT_NE(dc, nullptr);
  HBRUSH red = CreateSolidBrush(RGB(220, 10, 10));
  RECT rc{5, 5, 25, 25};
  // The right and bottom edges are not filled, so pixels 5 to 24 turn red in both directions and
  // (10, 10) is well inside.
  FillRect(dc, &rc, red);
  DeleteObject(red);
  EXPECT_EQ(w.ReleaseDC(dc), 1);
  EXPECT_EQ(w.ReleaseDC(nullptr), 0);

  // grab() makes the widget paint itself, so the image shows what painting takes from the back
  // buffer.
  QImage shown = w.GetWidget()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(220, 10, 10));
  // A larger window keeps what was drawn.
  w.GetWidget()->resize(120, 80);
  QCoreApplication::processEvents();
  shown = w.GetWidget()->grab().toImage();
  EXPECT_EQ(shown.width(), 120);
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(220, 10, 10));
  // (100, 60) lies outside the old 60 by 40 area, so it shows how the added part is filled: white.
  EXPECT_EQ(shown.pixelColor(100, 60), QColor(255, 255, 255));
}

}  // namespace

namespace {

TEST_F(WindowTest, PlacesOrderAndFontsOfChildWindows) {
  CWnd parent, first, second, third;
  auto* top = new QWidget();
  top->resize(300, 200);
  ASSERT_TRUE(parent.Attach(top));
  // All three have the same Qt parent, and the order of creation gives the sibling order checked
  // below.
  for (CWnd* w : {&first, &second, &third}) ASSERT_TRUE(w->Attach(new QWidget(top)));
  // Children in their order, and the first child of the parent.
  EXPECT_EQ(parent.GetWindow(GW_CHILD), &first);
  EXPECT_EQ(first.GetWindow(GW_HWNDNEXT), &second);
  EXPECT_EQ(third.GetWindow(GW_HWNDPREV), &second);
  EXPECT_EQ(third.GetWindow(GW_HWNDNEXT), nullptr);
  EXPECT_EQ(second.GetWindow(GW_HWNDLAST), &third);
  EXPECT_TRUE(parent.IsChild(&second));
  EXPECT_FALSE(second.IsChild(&parent));

  // Moved without changing the size, then sized without moving.
  ASSERT_TRUE(second.SetWindowPos(nullptr, 10, 20, 50, 30, SWP_NOZORDER));
  // SWP_NOSIZE makes the zero width and height meaningless, so 50 by 30 stays. The next call does
  // the reverse with SWP_NOMOVE.
  ASSERT_TRUE(second.SetWindowPos(nullptr, 99, 99, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(second.GetWidget()->geometry(), QRect(99, 99, 50, 30));
  ASSERT_TRUE(second.SetWindowPos(nullptr, 0, 0, 70, 40, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(second.GetWidget()->geometry(), QRect(99, 99, 70, 40));
  // Z-order: brought to the top it is last of the children.
  first.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(top->children().back(), first.GetWidget());

  // Client and screen coordinates are each other's inverse.
  top->show();
  POINT p{5, 7};
  second.ClientToScreen(&p);
  POINT back = p;
  second.ScreenToClient(&back);
  EXPECT_EQ(back.x, 5);
  EXPECT_EQ(back.y, 7);
  // second stands at (99, 99) in the parent, so its point (5, 7) must come out as (104, 106)
  // there.
  POINT inParent = p;
  parent.ScreenToClient(&inParent);
  EXPECT_EQ(inParent.x, 99 + 5);
  EXPECT_EQ(inParent.y, 99 + 7);

  // A font by message, answered back; the widget shows it.
  LOGFONT lf{};
  // A negative height is the character height without the internal leading, which is why the
  // widget's font has 20 pixels.
  lf.lfHeight = -20;
  lf.lfWeight = 700;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  third.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(third.SendMessage(WM_GETFONT)), font);
  EXPECT_EQ(third.GetWidget()->font().pixelSize(), 20);
  EXPECT_TRUE(third.GetWidget()->font().bold());
  // third still uses the font, so the windows go first and the font is deleted after them.
  parent.DestroyWindow();
  DeleteObject(font);
}

}  // namespace

namespace {

// The window services by handle reach the window's own back buffer, size
// and update calls.
TEST_F(WindowTest, WindowServicesByHandleAnswerForTheWindow) {
  Probe w;
  ASSERT_TRUE(w.Attach(new QWidget));
  w.GetWidget()->resize(70, 30);
  w.GetWidget()->show();
  RECT client{};
  ASSERT_TRUE(GetClientRect(w.m_hWnd, &client));
  EXPECT_EQ(client.right, 70);
  EXPECT_EQ(client.bottom, 30);
  HDC dc = GetDC(w.m_hWnd);
  ASSERT_NE(dc, nullptr);
  // This GetDC is a second one on the same context. The release below pairs with it, and the first
  // stays open for the drawing until ReleaseDC by handle.
  EXPECT_EQ(dc, w.GetDC()) << "the back buffer's context";
  w.ReleaseDC(dc);
  HBRUSH blue = CreateSolidBrush(RGB(10, 10, 220));
  const RECT rc{0, 0, 10, 10};
  FillRect(dc, &rc, blue);
  DeleteObject(blue);
  EXPECT_EQ(ReleaseDC(w.m_hWnd, dc), 1);
  // A null rectangle means the whole client area. Even with erasing asked for, the blue pixels
  // must survive the repaint.
  EXPECT_TRUE(InvalidateRect(w.m_hWnd, nullptr, TRUE));
  EXPECT_TRUE(UpdateWindow(w.m_hWnd));
  EXPECT_EQ(w.GetWidget()->grab().toImage().pixelColor(5, 5), QColor(10, 10, 220));
  const HWND gone = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_EQ(GetDC(gone), nullptr);
  EXPECT_FALSE(GetClientRect(gone, &client));
}

}  // namespace
