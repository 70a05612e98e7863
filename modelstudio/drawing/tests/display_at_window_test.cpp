// Feedback drawn on a real window through its window object.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"

namespace {

// Draws a rectangle through a DisplayAt on a shown 200 by 100 widget, then grabs the widget and
// checks one pixel inside and one outside. At scale 1/2 the visible area doubles to 400 by 200
// model units, while drawn coordinates are halved. The DisplayAt lives in an inner scope so that
// it is gone before the grab reads the window.
TEST(DisplayAtWindow, DrawsOnTheWindowsBackBufferAtItsScale) {
  pm::platform::ui::EnsureOffscreenApplication();
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget));
  wnd.GetWidget()->resize(200, 100);
  wnd.GetWidget()->show();
  sPage page{};
  page.zoom = 50;
  _sCww ww{};
  ww.page = &page;
  ww.sclnum = 1;
  ww.sclden = 2;
  {
    DisplayAt at(&wnd);
    ASSERT_NE(at.GetDC(), nullptr);
    ASSERT_EQ(at.SetCww(&ww), 0);
    EXPECT_EQ(ww.visright, 400) << "the client width at half scale";
    EXPECT_EQ(ww.visbottom, 200);
    HDC dc = at.GetDC();
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    at.Rectangle(100, 40, 200, 120);  // model units: (50, 20)-(100, 60) on the window
  }
  const QImage shown = wnd.GetWidget()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(70, 40), QColor(0, 0, 0));
  EXPECT_EQ(shown.pixelColor(150, 40).value(), 255) << "outside the box";
  wnd.DestroyWindow();
}

}  // namespace
