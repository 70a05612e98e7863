// Pictures drawn without their transparent colour.
#include <gtest/gtest.h>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"

namespace {

using namespace pm::reportnav;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A 4 x 3 red picture whose first column is green.
HBITMAP Picture(HDC screen) {
  // Without initial bits the pixels are undefined, so the loop sets all twelve.
  const HBITMAP bitmap = CreateBitmap(4, 3, 1, 32, nullptr);
  const HDC dc = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) SetPixel(dc, x, y, x == 0 ? kGreen : kRed);
  // The bitmap must leave this context before the caller can select it into another. The caller
  // also owns it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

TEST(TransBitmap, TheTransparentColourLeavesTheDestination) {
  const HDC screen = CreateCompatibleDC(nullptr);
  const HBITMAP target = CreateBitmap(10, 10, 1, 32, nullptr);
  const HGDIOBJ old = SelectObject(screen, target);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) SetPixel(screen, x, y, kBlue);
  const HBITMAP picture = Picture(screen);
  // Pixel (0, 0) of the picture is green, so both values must give the same result.
  for (COLORREF colour : {kGreen, kTopLeftColour}) {
    SCOPED_TRACE(colour);
    // Repainted for each pass, or pixels from the first could satisfy the second.
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) SetPixel(screen, x, y, kBlue);
    DrawTransparentBitmap(screen, picture, POINT{2, 3}, colour);
    // Drawn at (2, 3), the picture covers x 2 to 5 and y 3 to 5, so (5, 5) is its last pixel.
    EXPECT_EQ(GetPixel(screen, 2, 3) & 0xFFFFFF, kBlue);  // green left out
    EXPECT_EQ(GetPixel(screen, 3, 3) & 0xFFFFFF, kRed);
    EXPECT_EQ(GetPixel(screen, 5, 5) & 0xFFFFFF, kRed);
    EXPECT_EQ(GetPixel(screen, 6, 5) & 0xFFFFFF, kBlue);  // beyond the picture
  }
  CTransBmp owned;
  owned.Attach(Picture(screen));
  EXPECT_EQ(owned.GetWidth(), 4);
  EXPECT_EQ(owned.GetHeight(), 3);
  // No colour is given here, and the green column is painted as well. The loop left (0, 0) blue,
  // so the green comes from this call.
  owned.Draw(screen, 0, 0);
  EXPECT_EQ(GetPixel(screen, 0, 0) & 0xFFFFFF, kGreen);
  // The lent picture is still there after its borrower went.
  BITMAP info{};
  EXPECT_GT(GetObject(picture, sizeof info, &info), 0);
  // GDI does not delete a bitmap that is still selected into a context.
  SelectObject(screen, old);
  DeleteObject(picture);
  DeleteObject(target);
  DeleteDC(screen);
}

}  // namespace
