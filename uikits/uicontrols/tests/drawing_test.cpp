// The drawing helpers on the raster backend: system-colour bitmaps,
// transparent and masked bitmaps, text highlighting and bitmap buttons.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "uikits/uicontrols/kw_extdc.h"
#include "uikits/uicontrols/kw_syscolors.h"
#include "uikits/uicontrols/uicontrols_state.h"

namespace {

using pm::platform::gdi::ColorFromPixel;
using pm::platform::gdi::PixelFromColor;
using pm::platform::gdi::Pixmap;

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

HBITMAP MakeBitmap(int w, int h, std::initializer_list<COLORREF> colours) {
  Pixmap px;
  px.width = w;
  px.height = h;
  for (COLORREF c : colours) px.pixels.push_back(PixelFromColor(c));
  px.pixels.resize(static_cast<size_t>(w * h), PixelFromColor(kBlack));
  return pm::platform::gdi::CreateBitmapFromPixmap(std::move(px));
}

// A memory context over a colour bitmap filled with one colour.
class Surface {
 public:
  Surface(int w, int h, COLORREF fill) : w_(w), h_(h) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateBitmap(w, h, 1, 32, nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
  }
  ~Surface() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    const RECT r{0, 0, w_, h_};
    FillRect(dc_, &r, b);
    DeleteObject(b);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

COLORREF BitmapPixel(HBITMAP b, int x, int y) {
  const Pixmap* px = pm::platform::gdi::PixmapOf(b);
  return ColorFromPixel(px->Row(y)[x]);
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::uicontrols::ResetKWSysColors();
    pm::uicontrols::ResetSharedDrawingState();
  }
  void TearDown() override { pm::uicontrols::ResetUiControlsState(); }
};

TEST_F(DrawingTest, MarkerColoursOfABitmapBecomeTheCurrentSystemColours) {
  pm::uicontrols::SetKWSysColor(COLOR_WINDOW, RGB(10, 20, 30));
  pm::uicontrols::SetKWSysColor(COLOR_HIGHLIGHT, RGB(40, 50, 60));
  pm::uicontrols::SetKWSysColor(COLOR_BTNSHADOW, RGB(70, 80, 90));
  pm::uicontrols::SetKWSysColor(COLOR_BTNFACE, RGB(100, 110, 120));
  pm::platform::ScopedResourceHandle scope(pm::platform::GetOrCreateModule("uicontrols_test"));
  struct Case {
    const char* name;
    CKWColorTranslationMap* map;
    int count;
    // The icon's pixels: yellow, red, grey, silver.
    std::vector<COLORREF> expected;
  };
  const Case cases[] = {
      {"list icon",
       CKWExtBitmap::listIconMap,
       CKWExtBitmap::numListIconMaps,
       {RGB(10, 20, 30), kRed, RGB(128, 128, 128), RGB(192, 192, 192)}},
      {"selected list icon",
       CKWExtBitmap::listSelIconMap,
       CKWExtBitmap::numListSelIconMaps,
       {RGB(40, 50, 60), kRed, RGB(128, 128, 128), RGB(192, 192, 192)}},
      {"tool button",
       CKWExtBitmap::toolButtonMap,
       CKWExtBitmap::numToolButtonMaps,
       {RGB(255, 255, 0), kRed, RGB(70, 80, 90), RGB(100, 110, 120)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKWExtBitmap bitmap(c.map, c.count);
    ASSERT_TRUE(bitmap.LoadBitmap("YELLOWICON"));
    EXPECT_EQ(bitmap.GetDimensions().cx, 4);
    EXPECT_EQ(bitmap.GetDimensions().cy, 2);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(BitmapPixel(bitmap, x, 1), c.expected[size_t(x)]) << x;
  }
  // A colour change followed by OnSysColorChange loads the new colour.
  CKWExtBitmap icon(CKWExtBitmap::listIconMap, 1);
  ASSERT_TRUE(icon.LoadBitmap("YELLOWICON"));
  pm::uicontrols::SetKWSysColor(COLOR_WINDOW, RGB(1, 2, 3));
  icon.OnSysColorChange();
  EXPECT_EQ(BitmapPixel(icon, 0, 0), RGB(1, 2, 3));
  EXPECT_FALSE(icon.LoadBitmap("NOSUCHBITMAP"));
}

TEST_F(DrawingTest, TransparentBitmapKeepsTheMaskOfItsFirstColour) {
  HBITMAP b = MakeBitmap(2, 1, {kRed, kGreen});
  CKWTransBmp trans(b);
  Surface s(4, 2, kBlue);
  trans.DrawTrans(s.dc(), 1, 1, kRed);
  EXPECT_EQ(s.At(1, 1), kBlue);  // red shows the target
  EXPECT_EQ(s.At(2, 1), kGreen);
  s.Fill(kBlue);
  trans.DrawTrans(s.dc(), 1, 1, kGreen);  // the mask of red stays
  EXPECT_EQ(s.At(1, 1), kBlue);
  EXPECT_EQ(s.At(2, 1), kGreen);
  // -1 takes the top-left pixel's colour; stretching doubles each pixel.
  CKWTransBmp other(b);
  s.Fill(kWhite);
  other.DrawTrans(s.dc(), 0, 0, 0xFFFFFFFF, 4, 2);
  EXPECT_EQ(s.At(0, 0), kWhite);
  EXPECT_EQ(s.At(1, 1), kWhite);
  EXPECT_EQ(s.At(2, 0), kGreen);
  EXPECT_EQ(s.At(3, 1), kGreen);
  DeleteObject(b);  // borrowed bitmaps stay the caller's
}

TEST_F(DrawingTest, MaskRasterOperationsGiveTheExpectedPixels) {
  // KWPaintMaskedBitmap: white is transparent.
  HBITMAP masked = MakeBitmap(3, 1, {kWhite, kRed, kWhite});
  Surface s(3, 1, kBlue);
  POINT at{0, 0};
  KWPaintMaskedBitmap(s.dc(), masked, &at);
  EXPECT_EQ(s.At(0, 0), kBlue);
  EXPECT_EQ(s.At(1, 0), kRed);
  EXPECT_EQ(s.At(2, 0), kBlue);

  // ExtOverlayBitmap: the brush where the second bitmap has 1 bits, the
  // first bitmap where it has 0 bits.
  HBITMAP first = MakeBitmap(3, 1, {kRed, kGreen, RGB(0, 0, 128)});
  HBITMAP second = MakeBitmap(3, 1, {kWhite, kBlack, kWhite});
  Surface o(3, 1, kBlack);
  HBRUSH brush = CreateSolidBrush(kBlue);
  HGDIOBJ oldBrush = SelectObject(o.dc(), brush);
  CKWExtDC(o.dc()).ExtOverlayBitmap(first, second, 0, 0);
  SelectObject(o.dc(), oldBrush);
  EXPECT_EQ(o.At(0, 0), kBlue);
  EXPECT_EQ(o.At(1, 0), kGreen);
  EXPECT_EQ(o.At(2, 0), kBlue);

  // ExtDrawGrayedBitmap: pixels other than face and highlight are embossed:
  // the highlight brush one pixel down and right, the shadow brush on top.
  pm::platform::ScopedResourceHandle scope(pm::platform::GetOrCreateModule("uicontrols_test"));
  CKWExtBitmap icon;  // yellow, red, grey (shadow), silver (face)
  ASSERT_TRUE(icon.LoadBitmap("YELLOWICON"));
  Surface g(12, 8, kGreen);
  CKWExtDC(g.dc()).ExtDrawGrayedBitmap(icon, 0, 0, 4, 2);
  const COLORREF shadow = pm::uicontrols::KWSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = pm::uicontrols::KWSysColor(COLOR_BTNHIGHLIGHT);
  // The bitmap sits at (2, 2) of the mask.
  EXPECT_EQ(g.At(2, 2), shadow);     // yellow
  EXPECT_EQ(g.At(3, 2), shadow);     // red
  EXPECT_EQ(g.At(4, 2), shadow);     // grey
  EXPECT_EQ(g.At(5, 2), kGreen);     // silver (face): untouched
  EXPECT_EQ(g.At(5, 3), highlight);  // the grey's highlight, one down and right
  EXPECT_EQ(g.At(5, 4), highlight);
  EXPECT_EQ(g.At(6, 4), kGreen);  // under the silver: nothing
  EXPECT_EQ(g.At(0, 0), kGreen);  // the mask's border paints nothing
  DeleteObject(brush);
  DeleteObject(masked);
  DeleteObject(first);
  DeleteObject(second);
}

TEST_F(DrawingTest, HighlightedTextFillsItsRectangleUnlessAskedNotTo) {
  struct Case {
    UINT flags;
    COLORREF background;
  };
  const Case cases[] = {{KWDT_HIGHLIGHT, pm::uicontrols::KWSysColor(COLOR_HIGHLIGHT)},
                        {KWDT_HIGHLIGHT | KWDT_NOFILL, kGreen},
                        {0, pm::uicontrols::KWSysColor(COLOR_WINDOW)},
                        {KWDT_FACE | KWDT_NOFILL, kGreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Surface s(200, 20, kGreen);
    const RECT r{0, 0, 200, 20};
    CKWExtDC dc(s.dc());
    const int height = dc.ExtDrawText("Ab", -1, &r, DT_SINGLELINE, c.flags);
    EXPECT_GT(height, 0);
    EXPECT_EQ(s.At(190, 10), c.background);  // well right of the text
  }
}

TEST_F(DrawingTest, PressedBitmapButtonMovesTheBitmapOnePixelAndHasNoGreyedImage) {
  pm::platform::ScopedResourceHandle scope(pm::platform::GetOrCreateModule("uicontrols_test"));
  CKWExtBitmap icon(CKWExtBitmap::listIconMap, 1);
  ASSERT_TRUE(icon.LoadBitmap("YELLOWICON"));
  auto redAt = [](const Surface& s) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (s.At(x, y) == kRed) return POINT{x, y};
      }
    }
    return POINT{-1, -1};
  };
  Surface raised(16, 16, kGreen), pressed(16, 16, kGreen), disabled(16, 16, kGreen);
  CKWExtDC(raised.dc()).ExtDrawBitmapButton(icon, 0, 0, 16, 16, 0);
  CKWExtDC(pressed.dc()).ExtDrawBitmapButton(icon, 0, 0, 16, 16, TBBS_PRESSED | TBBS_DISABLED);
  CKWExtDC(disabled.dc()).ExtDrawBitmapButton(icon, 0, 0, 16, 16, TBBS_DISABLED);
  const POINT r = redAt(raised), p = redAt(pressed);
  ASSERT_GE(r.x, 0);
  EXPECT_EQ(p.x, r.x + 1);
  EXPECT_EQ(p.y, r.y + 1);
  // The bitmap is 4 wide: centred at ((16 - 2 - 4 - 1) >> 1) + 1 = 5.
  EXPECT_EQ(r.x, 6);
  // Disabled and not pressed: no bitmap, only its greyed image.
  EXPECT_EQ(redAt(disabled).x, -1);
  // Its yellow became the window colour (white, like the highlight): not
  // embossed; its red is, at the mask's (3, 2) from the button's (1, 1).
  EXPECT_EQ(disabled.At(4, 3), pm::uicontrols::KWSysColor(COLOR_BTNSHADOW));
}

TEST_F(DrawingTest, StandardPensAndBrushesFollowColoursOnlyThroughReload) {
  pm::uicontrols::SetKWSysColor(COLOR_WINDOW, RGB(9, 9, 9));
  LOGBRUSH lb{};
  GetObject(CKWStdBrush::Brush.m_pWindow, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, kWhite);
  CKWStdBrush::Reload();
  GetObject(CKWStdBrush::Brush.m_pWindow, sizeof lb, &lb);
  EXPECT_EQ(lb.lbColor, RGB(9, 9, 9));
  LOGPEN lp{};
  GetObject(CKWStdPen::Pen.m_pShadow2, sizeof lp, &lp);
  EXPECT_EQ(lp.lopnWidth.x, 2);
  EXPECT_EQ(lp.lopnColor, pm::uicontrols::KWSysColor(COLOR_BTNSHADOW));
}

}  // namespace
