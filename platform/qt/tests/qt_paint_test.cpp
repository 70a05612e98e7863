// WM_PAINT for every window: paint contexts on the back buffer clipped to
// the update rectangle, dialogs of dialog procedures that paint, and the
// frame controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

// Fills what it is asked to paint with its current colour.
class Painter : public CWnd {
 public:
  // Tests change this between paints, so the colour of a pixel tells which paint last reached it.
  COLORREF colour = RGB(255, 0, 0);
  RECT lastPaint{};
  RECT lastUpdate{};
  int paints = 0;
  bool erases = false;
  // Chains to the map of `CWnd`, so messages not listed here still find their base handlers. The
  // map is static because callers get a pointer to it.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CWnd::GetMessageMap(),
                                {OnMessageEntry(WM_PAINT, &Painter::OnPaintMessage),
                                 OnMessageEntry(WM_ERASEBKGND, &Painter::OnErase)}};
    return &map;
  }
  LRESULT OnPaintMessage(WPARAM, LPARAM) {
    ++paints;
    // Read before the paint context exists, since beginning a paint validates the window and
    // leaves no update rectangle to ask for.
    GetUpdateRect(&lastUpdate);
    CPaintDC dc(this);
    lastPaint = dc.m_ps.rcPaint;
    const HBRUSH brush = CreateSolidBrush(colour);
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, brush);  // the clip keeps it inside the update rectangle
    DeleteObject(brush);
    return 0;
  }
  // TRUE claims the background is done although nothing is drawn, so the old pixels stay; FALSE
  // leaves the erasing to the window layer.
  LRESULT OnErase(WPARAM, LPARAM) { return erases ? TRUE : FALSE; }
};

// Reads the back buffer, not the widget, so the window must already have one; a window that has
// never painted through a context may answer null.
COLORREF PixelAt(const CWnd& wnd, int x, int y) {
  return GetPixel(wnd.GetBackBuffer()->DC(), x, y);
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(Paint, PaintContextDrawsOnTheBackBufferOnlyInsideTheUpdateRectangle) {
  Painter wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  QWidget* w = wnd.GetWidget();
  w->resize(100, 80);
  QImage target(100, 80, QImage::Format_RGB32);
  w->render(&target);
  // Only a lower bound, as the number of paints Qt asks for is not part of the rule; `lastPaint`
  // holds the latest.
  ASSERT_GE(wnd.paints, 1);
  ASSERT_NE(wnd.GetBackBuffer(), nullptr);
  EXPECT_TRUE(Same(wnd.lastPaint, RECT{0, 0, 100, 80}));
  EXPECT_TRUE(Same(wnd.lastUpdate, wnd.lastPaint));
  EXPECT_EQ(PixelAt(wnd, 50, 50), RGB(255, 0, 0));

  wnd.colour = RGB(0, 0, 255);
  // The region is given as position and size, the RECT as edges: 10 + 20 = 30. Right and bottom
  // are exclusive, so pixel 29 is repainted and pixel 30 is not.
  w->render(&target, QPoint(10, 10), QRegion(10, 10, 20, 20));
  EXPECT_TRUE(Same(wnd.lastPaint, RECT{10, 10, 30, 30}));
  EXPECT_EQ(PixelAt(wnd, 15, 15), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(wnd, 29, 29), RGB(0, 0, 255));
  EXPECT_EQ(PixelAt(wnd, 30, 30), RGB(255, 0, 0));  // outside: the earlier paint stays
  EXPECT_EQ(PixelAt(wnd, 5, 5), RGB(255, 0, 0));
  // The widget shows the buffer (a grab paints all of it again).
  wnd.colour = RGB(0, 128, 0);
  const QImage shown = w->grab().toImage();
  EXPECT_EQ(shown.pixelColor(15, 15), QColor(0, 128, 0));
  EXPECT_EQ(shown.pixelColor(60, 60), QColor(0, 128, 0));

  // Outside a paint there is no update rectangle; a paint context then
  // covers the client area.
  RECT none{1, 1, 1, 1};
  EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, &none, FALSE));
  EXPECT_TRUE(Same(none, RECT{}));
  wnd.colour = RGB(0, 255, 0);
  // Sent directly, not through a Qt paint event, so no update rectangle is set while the handler
  // runs.
  wnd.SendMessage(WM_PAINT);
  EXPECT_TRUE(Same(wnd.lastPaint, RECT{0, 0, 100, 80}));
  EXPECT_EQ(PixelAt(wnd, 70, 5), RGB(0, 255, 0));
  wnd.DestroyWindow();
}

TEST(Paint, BackgroundIsErasedUnlessTheWindowErasesItItself) {
  for (const bool erases : {false, true}) {
    SCOPED_TRACE(erases ? "window erases" : "layer erases");
    Painter wnd;
    wnd.erases = erases;
    ASSERT_TRUE(wnd.Attach(new QWidget));
    wnd.GetWidget()->resize(40, 40);
    // Blackens the buffer before the paint begins, so that an erased background can be told from
    // one left alone.
    HDC dc = wnd.GetDC();
    const HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, black);
    DeleteObject(black);
    wnd.ReleaseDC(dc);
    PAINTSTRUCT ps;
    // The paint context is the back buffer's own DC, which lets the pixel be read straight from
    // `ps.hdc`.
    ASSERT_EQ(BeginPaint(wnd.m_hWnd, &ps), wnd.GetBackBuffer()->DC());
    // The expected colour is taken from the widget's palette, because it depends on the style and
    // theme in use.
    const QColor back = wnd.GetWidget()->palette().color(wnd.GetWidget()->backgroundRole());
    const COLORREF erased = RGB(back.red(), back.green(), back.blue());
    EXPECT_EQ(GetPixel(ps.hdc, 20, 20), erases ? RGB(0, 0, 0) : erased);
    EXPECT_TRUE(EndPaint(wnd.m_hWnd, &ps));
    wnd.DestroyWindow();
  }
}

namespace {
// A dialog procedure is a plain function with no object of its own, so it reports through these
// globals; the test resets the count before creating the dialogs.
int g_procPaints = 0;
RECT g_procPaint{};
INT_PTR CALLBACK PaintingProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg != WM_PAINT) return FALSE;
  ++g_procPaints;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  g_procPaint = ps.rcPaint;
  // A 16 x 16 square in the corner of the painted area: for 0, 0, 200, 100 it is 184, 84, 200,
  // 100. It matches the corner of the dialog only when the whole client area is painted, which the
  // test checks.
  RECT grip{ps.rcPaint.right - 16, ps.rcPaint.bottom - 16, ps.rcPaint.right, ps.rcPaint.bottom};
  DrawFrameControl(dc, &grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  EndPaint(dlg, &ps);
  return TRUE;
}
INT_PTR CALLBACK QuietProc(HWND, UINT msg, WPARAM, LPARAM) {
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}
}  // namespace

TEST(Paint, DialogOfADialogProcedurePaintsThroughItAndOthersPaintThemselves) {
  ScopedResourceHandle resources{FindModule("qtdialog_test")};
  g_procPaints = 0;
  const HWND painting = CreateDialog(nullptr, "CANCELBOX", nullptr, &PaintingProc);
  const HWND quiet = CreateDialog(nullptr, "CANCELBOX", nullptr, &QuietProc);
  ASSERT_NE(painting, nullptr);
  ASSERT_NE(quiet, nullptr);
  CWnd* p = CWnd::FromHandle(painting);
  CWnd* q = CWnd::FromHandle(quiet);
  const QImage shown = p->GetWidget()->grab().toImage();
  // The quiet dialog is painted too, so its missing back buffer below is not merely due to never
  // having been drawn.
  q->GetWidget()->grab();
  EXPECT_GE(g_procPaints, 1);
  RECT client{};
  p->GetClientRect(&client);
  EXPECT_TRUE(Same(g_procPaint, client));
  ASSERT_NE(p->GetBackBuffer(), nullptr);
  // The grip's lines are in the bottom-right corner of what the dialog shows.
  bool gripShown = false;
  // Walks up the last pixel column from the bottom, 15 pixels at most, and stops at the first one
  // unlike the reference. The reference lies 20 in from the corner, outside the 16-pixel grip.
  for (int d = 1; d < 16 && !gripShown; ++d) {
    const QColor c = shown.pixelColor(client.right - 1, client.bottom - d);
    gripShown = c != shown.pixelColor(client.right - 20, client.bottom - 20);
  }
  EXPECT_TRUE(gripShown);
  EXPECT_EQ(q->GetBackBuffer(), nullptr);  // painted by the toolkit as usual
  ResetProcDialogs();
}

TEST(Paint, FrameControlsDrawTheirKindsAndRefuseOthers) {
  BackBuffer buffer(64, 64);
  const HDC dc = buffer.DC();
  // All kinds share one buffer, so it is whitened before each drawing; otherwise remains of the
  // last control would enter the comparisons.
  const auto clear = [&] {
    const HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, 64, 64};
    FillRect(dc, &all, white);
    DeleteObject(white);
  };
  // Draws one control into a 16 x 16 square and returns its pixels, or a null image when the call
  // refuses the kind. `copy` makes a deep copy, so a picture stays as it was when the buffer is
  // cleared for the next.
  const auto drawn = [&](UINT type, UINT state) {
    clear();
    RECT r{8, 8, 24, 24};
    const BOOL ok = DrawFrameControl(dc, &r, type, state);
    QImage image = buffer.Image().copy(8, 8, 16, 16);
    // Nothing outside the rectangle.
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(255, 255, 255));
    // The right and bottom edges are exclusive, so (24, 24) is the first pixel beyond the corner,
    // as (7, 7) is the last before it.
    EXPECT_EQ(GetPixel(dc, 24, 24), RGB(255, 255, 255));
    return ok ? image : QImage();
  };
  const QImage grip = drawn(DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  ASSERT_FALSE(grip.isNull());
  int lines = 0;  // pixels near the corner unlike the face
  // Looks at the bottom-right quarter only, 64 pixels, and compares each with (1, 1) near the
  // opposite corner, where the grip is expected to show plain face.
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 16; ++x) lines += grip.pixelColor(x, y) != grip.pixelColor(1, 1);
  }
  EXPECT_GT(lines, 8);
  const QImage unchecked = drawn(DFC_BUTTON, DFCS_BUTTONCHECK);
  const QImage checked = drawn(DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
  ASSERT_FALSE(checked.isNull());
  EXPECT_NE(unchecked, checked);
  const QImage radio = drawn(DFC_BUTTON, DFCS_BUTTONRADIO);
  const QImage radioOn = drawn(DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
  EXPECT_NE(radio, radioOn);
  const QImage up = drawn(DFC_BUTTON, DFCS_BUTTONPUSH);
  const QImage down = drawn(DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
  EXPECT_NE(up, down);
  EXPECT_NE(drawn(DFC_SCROLL, DFCS_SCROLLUP), drawn(DFC_SCROLL, DFCS_SCROLLDOWN));

  RECT r{8, 8, 24, 24};
  EXPECT_FALSE(DrawFrameControl(dc, &r, DFC_CAPTION, 0));
  // Left equals right, so the width is 0 though the height is 12; one empty side is enough for a
  // refusal.
  RECT empty{8, 8, 8, 20};
  EXPECT_FALSE(DrawFrameControl(dc, &empty, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_FALSE(DrawFrameControl(nullptr, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
}

namespace {
// Draws in WM_PAINT through GetDC and ReleaseDC instead of a paint context.
class DcPainter : public CWnd {
 public:
  int paints = 0;
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CWnd::GetMessageMap(),
                                {OnMessageEntry(WM_PAINT, &DcPainter::OnPaintMessage)}};
    return &map;
  }
  // Never begins or ends a paint, so the drawing reaches the screen only through what `ReleaseDC`
  // does with the buffer.
  LRESULT OnPaintMessage(WPARAM, LPARAM) {
    ++paints;
    HDC dc = GetDC();
    const HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
    RECT all{0, 0, 50, 50};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(dc);
    return 0;
  }
};
}  // namespace

// Guards against a loop: if releasing the context inside WM_PAINT asked for another update, each
// paint would cause the next and the window would never come to rest.
TEST(Paint, ReleasingAContextInsidePaintShowsItWithoutAskingForMorePaints) {
  DcPainter wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  wnd.GetWidget()->resize(50, 50);
  wnd.GetWidget()->show();
  const QImage shown = wnd.GetWidget()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(25, 25), QColor(0, 0, 200));
  // Counted after the grab, so only paints that arrive while events are processed matter. One is
  // tolerated, since the freshly shown window may still have its own paint waiting; a loop would
  // add more over the five rounds.
  const int after = wnd.paints;
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_LE(wnd.paints - after, 1);
  wnd.DestroyWindow();
}
