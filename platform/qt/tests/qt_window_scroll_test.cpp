// A window's own scroll bars (widgets beside its client): the range and
// position services reach them, the user's steps come to the window as
// WM_HSCROLL / WM_VSCROLL and move the bar only where the window puts it,
// and the mouse over a bar asks the window for its cursor. ScrollWindow
// moves the back buffer's pixels; the class background paints the erase.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/core/window_class.h"
#include "platform/core/window_scroll.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_scroll.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

struct Heard {
  UINT message;
  WORD code;
  short position;
};

// Records its scroll and cursor messages; a line step moves its origin by
// 7, which it puts into the bar.
class Scrolled : public CWnd {
 public:
  std::vector<Heard> heard;
  std::vector<WORD> hits;
  int origin = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
      heard.push_back({message, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
      if (message == WM_VSCROLL && LOWORD(wParam) == SB_LINEDOWN) {
        origin += 7;
        ::SetScrollPos(m_hWnd, SB_VERT, origin, TRUE);
      }
      return 0;
    }
    if (message == WM_SETCURSOR) {
      hits.push_back(LOWORD(lParam));
      return TRUE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class WindowScrollTest : public ::testing::Test {
 protected:
  WindowScrollTest() {
    previous_ =
        InstallService(std::shared_ptr<WindowScrollService>(std::make_shared<QtWindowScroll>()));
  }
  ~WindowScrollTest() override { InstallService(previous_); }
  std::shared_ptr<WindowScrollService> previous_;
};

TEST_F(WindowScrollTest, AttachedBarsTakeTheRangeAndTellTheWindowWhatTheUserDid) {
  Scrolled wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  auto* h = new QScrollBar(Qt::Horizontal, wnd.GetWidget());
  auto* v = new QScrollBar(Qt::Vertical, wnd.GetWidget());
  AttachWindowScrollBars(wnd.m_hWnd, h, v);
  ASSERT_TRUE(::SetScrollRange(wnd.m_hWnd, SB_VERT, -100, 500, FALSE));
  ::SetScrollPos(wnd.m_hWnd, SB_VERT, 20, TRUE);
  wnd.origin = 20;
  EXPECT_EQ(v->minimum(), -100);
  EXPECT_EQ(v->maximum(), 500);
  EXPECT_EQ(v->value(), 20);
  int mn = 0, mx = 0;
  ASSERT_TRUE(::GetScrollRange(wnd.m_hWnd, SB_VERT, &mn, &mx));
  EXPECT_EQ(mn, -100);
  EXPECT_EQ(mx, 500);
  ::SetScrollRange(wnd.m_hWnd, SB_HORZ, 0, 3, FALSE);
  ::SetScrollPos(wnd.m_hWnd, SB_HORZ, 5, TRUE);
  EXPECT_EQ(h->value(), 3) << "a position outside the bar's range is clamped";

  // The user's line step: the window moves it by its own 7, not the bar's 1.
  v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(v->value(), 27);
  // A page step the window ignores leaves the bar where it was.
  v->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(v->value(), 27);
  // Dragging the thumb: tracking, then the end position and the end.
  v->setSliderDown(true);
  v->setSliderPosition(-60);
  v->setSliderDown(false);
  h->triggerAction(QAbstractSlider::SliderSingleStepSub);
  const struct {
    UINT message;
    WORD code;
    short position;
  } expected[] = {{WM_VSCROLL, SB_LINEDOWN, 20},    {WM_VSCROLL, SB_PAGEUP, 27},
                  {WM_VSCROLL, SB_THUMBTRACK, -60}, {WM_VSCROLL, SB_THUMBPOSITION, -60},
                  {WM_VSCROLL, SB_ENDSCROLL, 0},    {WM_HSCROLL, SB_LINEUP, 3}};
  ASSERT_EQ(wnd.heard.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(wnd.heard[i].message, expected[i].message);
    EXPECT_EQ(wnd.heard[i].code, expected[i].code);
    EXPECT_EQ(wnd.heard[i].position, expected[i].position);
  }

  // The mouse over a bar: the window's cursor for that part.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(v, &enter);
  QApplication::sendEvent(h, &enter);
  EXPECT_EQ(wnd.hits, (std::vector<WORD>{HTVSCROLL, HTHSCROLL}));
  wnd.DestroyWindow();
}

// Paints nothing of its own: the erase shows.
class Blank : public CWnd {
 public:
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CWnd::GetMessageMap(),
                                {OnMessageEntry(WM_PAINT, &Blank::OnPaintMessage)}};
    return &map;
  }
  LRESULT OnPaintMessage(WPARAM, LPARAM) {
    CPaintDC dc(this);
    return 0;
  }
};

TEST(WindowPaint, TheClassBackgroundBrushErasesWhatAWindowPaints) {
  WNDCLASS wc;
  wc.lpszClassName = "PaintTestBackground";
  RegisterClass(&wc);
  Blank wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  ASSERT_TRUE(SetWindowClass(wnd.m_hWnd, "PaintTestBackground"));
  const HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  SetClassLongPtr(wnd.m_hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(green));
  QWidget* w = wnd.GetWidget();
  w->resize(60, 40);
  QImage target(60, 40, QImage::Format_RGB32);
  w->render(&target);
  ASSERT_NE(wnd.GetBackBuffer(), nullptr);
  EXPECT_EQ(GetPixel(wnd.GetBackBuffer()->DC(), 30, 20), RGB(0, 200, 0));
  wnd.DestroyWindow();
  UnregisterClass("PaintTestBackground", nullptr);
  DeleteObject(green);
}

TEST(WindowPaint, ScrollWindowMovesTheShownPixelsAndRefusesRectangles) {
  Blank wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  QWidget* w = wnd.GetWidget();
  w->resize(80, 60);
  QImage target(80, 60, QImage::Format_RGB32);
  w->render(&target);
  ASSERT_NE(wnd.GetBackBuffer(), nullptr);
  const HDC dc = wnd.GetBackBuffer()->DC();
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  const RECT spot{4, 4, 8, 8};
  FillRect(dc, &spot, blue);
  DeleteObject(blue);
  const COLORREF background = GetPixel(dc, 40, 40);
  ASSERT_NE(background, RGB(0, 0, 255));
  EXPECT_TRUE(wnd.ScrollWindow(20, 10));
  EXPECT_EQ(GetPixel(dc, 25, 15), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 45, 35), background);
  const RECT some{0, 0, 10, 10};
  EXPECT_FALSE(wnd.ScrollWindow(1, 1, &some, nullptr));
  wnd.DestroyWindow();
}

}  // namespace
