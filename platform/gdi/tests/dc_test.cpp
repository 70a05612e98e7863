// Device-context state: mapping, saved states, objects and their selection.
#include <gtest/gtest.h>

#include "platform/core/winerror.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/tests/gdi_test_util.h"

using namespace pm::platform::gdi;
using pm::test::MemDC;

TEST(Mapping, AnisotropicHalfScaleConvertsBothWaysOnWholeMultiples) {
  MemDC m(10, 10);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  ASSERT_TRUE(SetWindowExtEx(m.dc, 2, 2, nullptr));
  ASSERT_TRUE(SetViewportExtEx(m.dc, 1, 1, nullptr));
  // A window extent of 2 over a viewport extent of 1 halves each coordinate. Only even values are
  // used, since an odd one would lose its half in LPtoDP and not come back: 422 gives 211 and then
  // 422 again.
  for (int x : {-400, -2, 0, 2, 10, 422, 32000}) {
    SCOPED_TRACE(x);
    POINT p{x, x + 20};
    LPtoDP(m.dc, &p, 1);
    EXPECT_EQ(p.x, x / 2);
    EXPECT_EQ(p.y, (x + 20) / 2);
    DPtoLP(m.dc, &p, 1);
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, x + 20);
  }
  // Odd values round to the nearest whole number, halves upwards.
  POINT odd[3] = {{3, -3}, {1, -1}, {5, -5}};
  LPtoDP(m.dc, odd, 3);
  EXPECT_EQ(odd[0].x, 2);
  // Upwards means towards plus infinity, not away from zero: -1.5 becomes -1, -0.5 becomes 0 and
  // -2.5 becomes -2, while 1.5 becomes 2.
  EXPECT_EQ(odd[0].y, -1);
  EXPECT_EQ(odd[1].x, 1);
  EXPECT_EQ(odd[1].y, 0);
  EXPECT_EQ(odd[2].y, -2);
  SetWindowExtEx(m.dc, 3, 3, nullptr);
  POINT third{-4, 4};  // -1.33 and 1.33
  LPtoDP(m.dc, &third, 1);
  EXPECT_EQ(third.x, -1);
  EXPECT_EQ(third.y, 1);
}

TEST(Mapping, OriginsAndExtentsApplyInGdiOrder) {
  MemDC m(10, 10);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExtEx(m.dc, 100, 100, nullptr);
  SetViewportExtEx(m.dc, 300, -300, nullptr);
  SetWindowOrgEx(m.dc, 10, 20, nullptr);
  SetViewportOrgEx(m.dc, 5, 7, nullptr);
  POINT p{20, 30};
  LPtoDP(m.dc, &p, 1);
  // The window origin is taken off before scaling and the viewport origin is added after it, in
  // device pixels: 10 * 3 + 5 = 35. The negative vertical extent flips y, giving -30 + 7 = -23.
  EXPECT_EQ(p.x, (20 - 10) * 3 + 5);
  EXPECT_EQ(p.y, -(30 - 20) * 3 + 7);
}

// Both axes must end with the same scale, so the viewport extent that is too large is cut down to
// the other. The window extents are set first because the fit is worked out against them: with 100
// by 100, a viewport of 600 by 300 becomes 300 by 300.
TEST(Mapping, IsotropicShrinksTheLargerViewportExtent) {
  MemDC m(10, 10);
  SetMapMode(m.dc, MM_ISOTROPIC);
  SetWindowExtEx(m.dc, 100, 100, nullptr);
  SetViewportExtEx(m.dc, 600, 300, nullptr);
  SIZE v{};
  GetViewportExtEx(m.dc, &v);
  EXPECT_EQ(v.cx, 300);
  EXPECT_EQ(v.cy, 300);
  SetViewportExtEx(m.dc, 200, -800, nullptr);
  GetViewportExtEx(m.dc, &v);
  EXPECT_EQ(v.cx, 200);
  EXPECT_EQ(v.cy, -200);  // the sign stays
}

TEST(Mapping, TextModeIgnoresExtentsAndZeroExtentsFail) {
  MemDC m(10, 10);
  // In MM_TEXT the call reports success but stores nothing, so the extent read back is still 1.
  EXPECT_TRUE(SetWindowExtEx(m.dc, 5, 5, nullptr));
  SIZE w{};
  GetWindowExtEx(m.dc, &w);
  EXPECT_EQ(w.cx, 1);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  // The window extent is the divisor of the mapping, so zero is refused once the mode takes
  // extents.
  EXPECT_FALSE(SetWindowExtEx(m.dc, 0, 5, nullptr));
}

TEST(SavedStates, RestoreBringsBackMappingColoursAndObjects) {
  MemDC m(10, 10);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  int level = SaveDC(m.dc);
  ASSERT_EQ(level, 1);
  HGDIOBJ before = SelectObject(m.dc, red);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetTextColor(m.dc, RGB(1, 2, 3));
  SetROP2(m.dc, R2_XORPEN);
  // The second level is saved after the pen, the mode, the colour and the ROP have changed, so
  // going back to it keeps those changes.
  SaveDC(m.dc);
  SetBkMode(m.dc, TRANSPARENT);
  // A negative level counts back from the newest save: -1 undoes only the background mode.
  ASSERT_TRUE(RestoreDC(m.dc, -1));
  EXPECT_EQ(GetBkMode(m.dc), OPAQUE);
  EXPECT_EQ(GetROP2(m.dc), R2_XORPEN);
  // A positive level names a save by its number. Restoring it uses up that level and any above it,
  // which is why asking for level 1 again fails below.
  ASSERT_TRUE(RestoreDC(m.dc, level));
  EXPECT_EQ(GetMapMode(m.dc), MM_TEXT);
  EXPECT_EQ(GetTextColor(m.dc), 0u);
  EXPECT_EQ(GetROP2(m.dc), R2_COPYPEN);
  EXPECT_EQ(GetCurrentObject(m.dc, OBJ_PEN), before);
  EXPECT_FALSE(RestoreDC(m.dc, 1));  // nothing saved any more
  EXPECT_TRUE(DeleteObject(red));
}

TEST(Objects, SelectAndRestoreDisciplineLeavesNoObjectBehind) {
  { MemDC warm(1, 1); }  // stock objects are made on first use
  // The count is taken before the context exists and compared after its scope has closed, so the
  // context and its bitmap have to be released as well.
  const size_t live = LiveObjectCount();
  {
    MemDC m(8, 8);
    for (int i = 0; i < 100; ++i) {
      HPEN pen = CreatePen(PS_DASH, 2, RGB(i, 0, 0));
      HBRUSH brush = CreateSolidBrush(RGB(0, i, 0));
      HGDIOBJ op = SelectObject(m.dc, pen);
      HGDIOBJ ob = SelectObject(m.dc, brush);
      Rectangle(m.dc, 0, 0, 5, 5);
      // The old objects go back before the new ones are deleted; a pen or brush still selected
      // would live on until it is deselected.
      SelectObject(m.dc, ob);
      SelectObject(m.dc, op);
      DeleteObject(pen);
      DeleteObject(brush);
    }
  }
  EXPECT_EQ(LiveObjectCount(), live);
}

TEST(Objects, DeletingASelectedObjectWaitsUntilItIsDeselected) {
  MemDC m(8, 8);
  const size_t live = LiveObjectCount();
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(m.dc, brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(GetObjectType(brush), 0u);  // the handle is gone for new uses
  // Deletion only retires the handle. The brush itself still counts as live because the context
  // goes on using it, and selecting another brush is what finally releases it.
  EXPECT_EQ(LiveObjectCount(), live + 1);
  Rectangle(m.dc, 0, 0, 8, 8);  // still draws with it
  EXPECT_EQ(m.At(4, 4), RGB(0, 0, 255));
  SelectObject(m.dc, old);
  EXPECT_EQ(LiveObjectCount(), live);
  EXPECT_EQ(SelectObject(m.dc, brush), nullptr);
}

TEST(Objects, StaleAndForeignHandlesAreRefused) {
  MemDC m(8, 8);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  DeleteObject(pen);
  HPEN again = CreatePen(PS_SOLID, 1, 0);  // may take the same slot
  // Even when the slot is reused the handle value must differ, otherwise the old handle would
  // quietly reach the new pen.
  EXPECT_NE(again, pen);
  // Cleared first so that the error read below can only come from the failed selection.
  SetLastError(0);
  EXPECT_EQ(SelectObject(m.dc, pen), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(0x1234)), 0u);
  // Deleting a stock object reports success without doing anything, as the type query on the next
  // line shows.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);
  DeleteObject(again);
}

TEST(Objects, GetObjectDescribesPensFontsAndBitmaps) {
  HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
  LOGPEN lp{};
  ASSERT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
  HBITMAP bm = CreateBitmap(17, 5, 1, 1, nullptr);
  BITMAP b{};
  GetObject(bm, sizeof b, &b);
  EXPECT_EQ(b.bmWidth, 17);
  EXPECT_EQ(b.bmBitsPixel, 1);
  // Seventeen one-bit pixels need three bytes, and rows of a BITMAP are rounded up to 16-bit
  // words, which gives four.
  EXPECT_EQ(b.bmWidthBytes, 4);
  DeleteObject(pen);
  DeleteObject(bm);
}

TEST(Bitmaps, CompatibleBitmapsStartBlackAndFollowTheContextsFormat) {
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateCompatibleBitmap(mem, 4, 4);  // the default bitmap is monochrome
  BITMAP b{};
  GetObject(mono, sizeof b, &b);
  EXPECT_EQ(b.bmBitsPixel, 1);
  MemDC colour(4, 4);
  HBITMAP c = CreateCompatibleBitmap(colour.dc, 3, 3);
  GetObject(c, sizeof b, &b);
  EXPECT_EQ(b.bmBitsPixel, 32);
  HGDIOBJ old = SelectObject(mem, c);
  EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0, 0, 0));
  // A bitmap goes into one memory context at a time.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, c), nullptr);
  // Selecting the default bitmap back frees the colour bitmap, so that the second context can take
  // it.
  SelectObject(mem, old);
  EXPECT_NE(SelectObject(other, c), nullptr);
  // The contexts go before the bitmaps, since one of them still has the bitmap selected.
  DeleteDC(other);
  DeleteDC(mem);
  DeleteObject(mono);
  DeleteObject(c);
  EXPECT_EQ(CreateCompatibleBitmap(colour.dc, -1, 4), nullptr);
  // The sides would fit an int, but their product is 2^40 pixels, so the size has to be refused
  // before any storage is made.
  EXPECT_EQ(CreateCompatibleBitmap(colour.dc, 1 << 20, 1 << 20), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(Palettes, PaletteIndexesResolveThroughTheSelectedPalette) {
  MemDC m(4, 4);
  LOGPALETTE lp{};
  lp.palVersion = 0x300;
  lp.palNumEntries = 3;
  lp.palPalEntry[0] = {0, 0, 0, 0};
  lp.palPalEntry[1] = {255, 128, 128, 0};
  lp.palPalEntry[2] = {32, 255, 32, 0};
  HPALETTE pal = CreatePalette(&lp);
  ASSERT_NE(pal, nullptr);
  HPALETTE old = SelectPalette(m.dc, pal, FALSE);
  EXPECT_EQ(RealizePalette(m.dc), 3u);
  SetPixel(m.dc, 1, 1, PALETTEINDEX(2));
  EXPECT_EQ(m.At(1, 1), RGB(32, 255, 32));
  SetPixel(m.dc, 2, 2, PALETTERGB(255, 128, 128));
  EXPECT_EQ(m.At(2, 2), RGB(255, 128, 128));
  // Entry 1 is only 5, 8 and 2 away from the colour asked for, far closer than the other two.
  EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(250, 120, 130)), 1u);
  SelectPalette(m.dc, old, FALSE);
  DeleteObject(pal);
  lp.palVersion = 0x200;
  EXPECT_EQ(CreatePalette(&lp), nullptr);
}

TEST(Palettes, EntriesAreStoredWithinThePaletteAndResizingAddsBlack) {
  LOGPALETTE lp{};
  lp.palVersion = 0x300;
  lp.palNumEntries = 2;
  lp.palPalEntry[0] = {10, 20, 30, 0};
  lp.palPalEntry[1] = {40, 50, 60, 0};
  HPALETTE pal = CreatePalette(&lp);
  ASSERT_NE(pal, nullptr);
  const PALETTEENTRY in[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  // A run that passes the end is cut short, not refused: in[0] goes to entry 1, and the other two
  // have no place.
  EXPECT_EQ(SetPaletteEntries(pal, 1, 3, in), 1u) << "only entry 1 exists from 1 on";
  EXPECT_EQ(SetPaletteEntries(pal, 2, 1, in), 0u) << "a start past the end stores nothing";
  PALETTEENTRY out[4]{};
  ASSERT_EQ(GetPaletteEntries(pal, 0, 2, out), 2u);
  EXPECT_EQ(out[0].peRed, 10);
  EXPECT_EQ(out[1].peRed, 1);
  EXPECT_EQ(out[1].peBlue, 3);

  ASSERT_TRUE(ResizePalette(pal, 4));
  // Asking for no entries with no buffer returns the size of the palette.
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 4u);
  ASSERT_EQ(GetPaletteEntries(pal, 0, 4, out), 4u);
  EXPECT_EQ(out[1].peGreen, 2) << "entries before the new size are kept";
  EXPECT_EQ(out[3].peRed + out[3].peGreen + out[3].peBlue, 0) << "new entries are black";
  // Entry 2 takes {4, 5, 6} and entry 3 takes {7, 8, 9}. Shrinking to three then drops only the
  // last, so entry 2 still has red 4.
  EXPECT_EQ(SetPaletteEntries(pal, 2, 2, in + 1), 2u);
  ASSERT_TRUE(ResizePalette(pal, 3));
  ASSERT_EQ(GetPaletteEntries(pal, 0, 4, out), 3u);
  EXPECT_EQ(out[2].peRed, 4);
  EXPECT_FALSE(ResizePalette(pal, 0));
  EXPECT_FALSE(ResizePalette(pal, 257));
  EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 3u) << "a refused size changes nothing";
  DeleteObject(pal);
  EXPECT_FALSE(ResizePalette(pal, 4)) << "a deleted palette";
  EXPECT_FALSE(ResizePalette(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 30));
}

TEST(DeviceCaps, MemoryContextsAnswerTheirBitmapsSizeAndDepth) {
  MemDC m(123, 45);
  EXPECT_EQ(GetDeviceCaps(m.dc, HORZRES), 123);
  EXPECT_EQ(GetDeviceCaps(m.dc, VERTRES), 45);
  EXPECT_EQ(GetDeviceCaps(m.dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(m.dc, BITSPIXEL), 32);
  PageInfo page{2480, 3508, 300};
  HDC meas = CreateMeasuringDC(FixedMetrics{}, page);
  EXPECT_EQ(GetDeviceCaps(meas, HORZRES), 2480);
  EXPECT_EQ(GetDeviceCaps(meas, LOGPIXELSY), 300);
  // 2480 pixels at 300 per inch are 209.97 mm, and the fraction is dropped.
  EXPECT_EQ(GetDeviceCaps(meas, HORZSIZE), 209);
  DeleteDC(meas);
}

// Most calls carry no expectation: the test passes by finishing. The arguments reach the ends of
// the int range, where a plain width such as right - left would overflow and a loop over every row
// or pixel would take far too long.
TEST(Robustness, ExtremeArgumentsNeitherOverflowNorHang) {
  MemDC m(16, 16);
  MemDC src(4, 4);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus is applied.
  const int big = 2147483647, small = -2147483647 - 1;
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExtEx(m.dc, small, 1, nullptr);
  SetViewportExtEx(m.dc, big, big, nullptr);
  SetWindowOrgEx(m.dc, big, small, nullptr);
  // For the first point, y minus the window origin is 4294967295; times the viewport extent that
  // comes close to 2^63, far beyond 32-bit arithmetic.
  POINT p[2] = {{small, big}, {big, small}};
  EXPECT_TRUE(LPtoDP(m.dc, p, 2));
  EXPECT_TRUE(DPtoLP(m.dc, p, 2));
  HPEN pen = CreatePen(PS_SOLID, small, 0);
  HGDIOBJ old = SelectObject(m.dc, pen);
  Rectangle(m.dc, small, small, big, big);
  RoundRect(m.dc, small, small, big, big, small, small);
  Ellipse(m.dc, small, small, big, big);
  LineTo(m.dc, big, big);
  Arc(m.dc, small, small, big, big, big, 0, small, 0);
  StretchBlt(m.dc, small, small, big, big, src.dc, small, small, big, big, SRCCOPY);
  PatBlt(m.dc, small, small, big, big, PATCOPY);
  HFONT f = CreateFont(small, small, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  SelectObject(m.dc, f);
  TextOut(m.dc, 0, 0, "x", 1);
  SIZE sz{};
  GetTextExtentPoint32(m.dc, "xy", 2, &sz);
  HDC rec = pm::platform::gdi::CreateRecordingDC(nullptr);
  StretchBlt(rec, 0, 0, 10, 10, src.dc, small, small, big, big, SRCCOPY);
  // The extreme source rectangle has to survive being recorded as well as being drawn on replay.
  ReplayRecording(rec, m.dc);
  DeleteDC(rec);
  SelectObject(m.dc, old);
  SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(pen);
  DeleteObject(f);
}
