// The software rasteriser: pixel rules of the shapes, exact raster
// operations, pattern brushes, regions and clipping, blits and their colour
// conversions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gdi/tests/gdi_test_util.h"

using namespace pm::platform::gdi;
using pm::test::MemDC;

namespace {

// A background that is not uniform, so that inverting and XOR show.
void Stripes(MemDC& m, int w, int h) {
  // Red grows with x, green with y and blue with both, so neighbouring pixels differ.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(m.dc, x, y, RGB(x * 7, y * 5, (x + y) * 3));
}

// One drawing for the parameterised test. The name becomes part of the test's name, so it must be
// unique and made of letters and digits. The function runs twice on one context and must touch the
// same pixels both times, so it has to put back any object it selects.
struct ShapeCase {
  std::string name;
  std::function<void(HDC)> draw;
};

std::vector<ShapeCase> Shapes() {
  return {
      {"Rectangle", [](HDC dc) { Rectangle(dc, 3, 4, 30, 25); }},
      {"Ellipse", [](HDC dc) { Ellipse(dc, 2, 2, 33, 21); }},
      {"RoundRect", [](HDC dc) { RoundRect(dc, 1, 1, 35, 30, 12, 8); }},
      {"Polygon",
       [](HDC dc) {
         // The closing edge from (35,35) to (2,2) crosses the edge from (30,5) to (10,30), so the
         // fill has to deal with a self-crossing outline.
         POINT p[] = {{2, 2}, {30, 5}, {10, 30}, {35, 35}};
         Polygon(dc, p, 4);
       }},
      {"Polyline",
       [](HDC dc) {
         // Polyline does not close its figure, so the first point is given again at the end.
         POINT p[] = {{0, 0}, {30, 5}, {10, 30}, {35, 35}, {0, 0}};
         Polyline(dc, p, 5);
       }},
      {"LinesThroughTheCurrentPosition",
       [](HDC dc) {
         // LineTo starts from the position the previous call left. Without this move the second
         // drawing would begin at (35,35) and cover other pixels than the first.
         MoveToEx(dc, 1, 30, nullptr);
         LineTo(dc, 30, 1);
         LineTo(dc, 35, 35);
       }},
      {"Arc", [](HDC dc) { Arc(dc, 2, 2, 38, 30, 38, 16, 2, 16); }},
      {"WidePenLine",
       [](HDC dc) {
         // The colour must not be black: under R2_XORPEN a black pen leaves the pixels as they
         // are.
         HPEN p = CreatePen(PS_SOLID, 5, RGB(200, 10, 60));
         HGDIOBJ o = SelectObject(dc, p);
         POINT pts[] = {{2, 2}, {30, 10}, {20, 35}};
         Polyline(dc, pts, 3);
         Rectangle(dc, 5, 5, 25, 25);
         // The pen leaves the context before it is deleted, since an object must not be deleted
         // while it is selected. The other cases with their own pen keep the same order.
         SelectObject(dc, o);
         DeleteObject(p);
       }},
      {"DashedPen",
       [](HDC dc) {
         HPEN p = CreatePen(PS_DASH, 1, RGB(0, 90, 200));
         HGDIOBJ o = SelectObject(dc, p);
         Rectangle(dc, 1, 1, 38, 38);
         Ellipse(dc, 4, 4, 30, 30);
         SelectObject(dc, o);
         DeleteObject(p);
       }},
      {"FillRegion",
       [](HDC dc) {
         HRGN a = CreateEllipticRgn(0, 0, 30, 30);
         HRGN b = CreateRectRgn(10, 10, 40, 40);
         // The region a is both a source and the result. XOR leaves the ellipse and the rectangle
         // without their common part, a shape made of many scan-line pieces.
         CombineRgn(a, a, b, RGN_XOR);
         PaintRgn(dc, a);
         DeleteObject(a);
         DeleteObject(b);
       }},
  };
}

class RopTwice : public ::testing::TestWithParam<std::tuple<ShapeCase, int>> {};

}  // namespace

TEST_P(RopTwice, InvertingRopsDrawnTwiceLeaveTheImageUnchanged) {
  // The rop is the second half of the tuple. R2_NOT ignores the pen and brush colours, R2_XORPEN
  // combines them with the image; both are their own inverse.
  const auto& [shape, rop] = GetParam();
  MemDC m(40, 40);
  Stripes(m, 40, 40);
  HBRUSH brush = CreateSolidBrush(RGB(90, 200, 17));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
  SelectObject(m.dc, brush);
  HGDIOBJ oldPen = SelectObject(m.dc, pen);
  SetROP2(m.dc, rop);
  // This is a copy of the pixels, so the drawing below cannot change it.
  const auto before = m.Pixels();
  shape.draw(m.dc);
  // Without this check a shape that draws nothing would pass the comparison after the second
  // drawing.
  EXPECT_NE(m.Pixels(), before) << "the first drawing changes nothing";
  // A pixel that one drawing touches n times, as where outline and fill or two segments overlap,
  // is touched 2n times in all. The result is therefore the old image even where a single drawing
  // cancels itself.
  shape.draw(m.dc);
  EXPECT_EQ(m.Pixels(), before);
  // The first brush was not kept, so a stock brush takes the place of the test's own before that
  // one is deleted.
  SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(m.dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// Ten shapes with two operations each give twenty tests.
INSTANTIATE_TEST_SUITE_P(Shapes, RopTwice,
                         ::testing::Combine(::testing::ValuesIn(Shapes()),
                                            ::testing::Values(R2_NOT, R2_XORPEN)),
                         [](const auto& info) {
                           // Builds names such as Polygon_Xor, which show the failing pair
                           // directly.
                           return std::get<0>(info.param).name +
                                  (std::get<1>(info.param) == R2_NOT ? "_Not" : "_Xor");
                         });

TEST(InvertingCalls, InvertRectAndFocusRectUndoThemselves) {
  MemDC m(20, 20);
  Stripes(m, 20, 20);
  const auto before = m.Pixels();
  // InvertRect flips the filled rectangle and DrawFocusRect only XORs a dotted border, so both are
  // checked for a visible change before the undo.
  RECT r{2, 3, 15, 17};
  InvertRect(m.dc, &r);
  EXPECT_NE(m.Pixels(), before);
  InvertRect(m.dc, &r);
  EXPECT_EQ(m.Pixels(), before);
  DrawFocusRect(m.dc, &r);
  EXPECT_NE(m.Pixels(), before);
  DrawFocusRect(m.dc, &r);
  EXPECT_EQ(m.Pixels(), before);
}

TEST(ShapePixels, RectangleOutlineExcludesRightAndBottomEdges) {
  MemDC m(12, 12);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old = SelectObject(m.dc, brush);
  // Right and bottom are exclusive: the outline covers columns 1 to 9 and rows 1 to 7, so (9,7) is
  // its last corner and (10,8) is untouched.
  Rectangle(m.dc, 1, 1, 10, 8);
  EXPECT_EQ(m.At(1, 1), RGB(0, 0, 0));  // pen corner
  EXPECT_EQ(m.At(9, 7), RGB(0, 0, 0));  // last outline pixel
  EXPECT_EQ(m.At(10, 8), RGB(255, 255, 255));
  EXPECT_EQ(m.At(5, 4), RGB(0, 0, 255));  // interior
  // With the null pen the filled area is one pixel smaller at right and bottom.
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  // The first rectangle is wiped, otherwise its pixels would still answer the checks below.
  // FillRect takes its brush as an argument and leaves the selected blue one alone.
  RECT clear{0, 0, 12, 12};
  FillRect(m.dc, &clear, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The fill now covers columns 1 to 8 and rows 1 to 6, so (9,7), black before, stays white.
  Rectangle(m.dc, 1, 1, 10, 8);
  EXPECT_EQ(m.At(1, 1), RGB(0, 0, 255));
  EXPECT_EQ(m.At(8, 6), RGB(0, 0, 255));
  EXPECT_EQ(m.At(9, 7), RGB(255, 255, 255));
  SelectObject(m.dc, old);
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  DeleteObject(brush);
}

TEST(ShapePixels, LineToLeavesOutItsEndPoint) {
  MemDC m(10, 10);
  MoveToEx(m.dc, 1, 5, nullptr);
  // Pixels 1 to 7 are drawn. The current position still moves to 8, so a following LineTo draws
  // that pixel as its first and joined lines don't touch it twice.
  LineTo(m.dc, 8, 5);
  EXPECT_EQ(m.At(1, 5), RGB(0, 0, 0));
  EXPECT_EQ(m.At(7, 5), RGB(0, 0, 0));
  EXPECT_EQ(m.At(8, 5), RGB(255, 255, 255));
  POINT cp{};
  GetCurrentPositionEx(m.dc, &cp);
  EXPECT_EQ(cp.x, 8);
}

TEST(ShapePixels, PenWidthIsInLogicalUnitsAndZeroMeansOnePixel) {
  MemDC m(40, 40);
  // The mapping mode must be set first, because the extents can be changed only in a mode that
  // allows it. One logical unit is then 4 pixels.
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExtEx(m.dc, 1, 1, nullptr);
  SetViewportExtEx(m.dc, 4, 4, nullptr);
  HPEN wide = CreatePen(PS_SOLID, 2, 0);  // 8 pixels
  HGDIOBJ old = SelectObject(m.dc, wide);
  // Logical y 5 is device row 20. A pen of 2 units is 8 pixels wide and covers rows 16 to 23, so
  // row 24 is the first white one.
  MoveToEx(m.dc, 1, 5, nullptr);
  LineTo(m.dc, 9, 5);
  HPEN thin = CreatePen(PS_SOLID, 0, 0);
  // Selecting the thin pen releases the wide one, which can then be deleted. The pen first found
  // in the context stays in old until the end.
  SelectObject(m.dc, thin);
  DeleteObject(wide);
  MoveToEx(m.dc, 1, 1, nullptr);
  // Logical y 1 is device row 4. Width 0 is not scaled, so the line fills row 4 alone and row 5
  // stays white.
  LineTo(m.dc, 9, 1);
  SetMapMode(m.dc, MM_TEXT);  // read the pixels in device units
  EXPECT_EQ(m.At(20, 16), RGB(0, 0, 0));
  EXPECT_EQ(m.At(20, 23), RGB(0, 0, 0));
  EXPECT_EQ(m.At(20, 24), RGB(255, 255, 255));
  EXPECT_EQ(m.At(20, 4), RGB(0, 0, 0));
  EXPECT_EQ(m.At(20, 5), RGB(255, 255, 255));
  SelectObject(m.dc, old);
  DeleteObject(thin);
}

TEST(PatternBrush, ZeroBitsTakeTheTextColourAndOneBitsTheBackground) {
  // Rows of 16 bits: a checkerboard of 0xAA / 0x55 bytes.
  const BYTE bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  // Rows of a bitmap are padded to 16 bits, so each 8-pixel row takes two bytes and the second is
  // not used.
  HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(pat);
  DeleteObject(pat);  // the brush keeps its own copy
  MemDC m(16, 16);
  // A monochrome pattern has no colours of its own: they come from the context that it is drawn
  // on.
  SetTextColor(m.dc, RGB(200, 0, 0));
  SetBkColor(m.dc, RGB(0, 0, 200));
  RECT r{0, 0, 16, 16};
  FillRect(m.dc, &r, brush);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The highest bit is the leftmost pixel. Row 0 is 0xAA, binary 10101010, so x 0 has a one
      // bit and shows the background colour, and x 1 a zero bit and shows the text colour. The 16
      // by 16 area also proves that the 8 by 8 pattern repeats.
      bool one = ((y % 2 == 0) ? 0xAA : 0x55) >> (7 - x % 8) & 1;
      ASSERT_EQ(m.At(x, y), one ? RGB(0, 0, 200) : RGB(200, 0, 0)) << x << "," << y;
    }
  }
  DeleteObject(brush);
}

TEST(PatternBrush, MaskPenDrawsThePatternOnlyWhereItsZeroBitsFallOnInk) {
  const BYTE bits[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0};
  // 0xF0 sets the left four pixels of each row and clears the right four.
  HBITMAP pat = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(pat);
  MemDC m(8, 8, RGB(255, 255, 255));
  SetTextColor(m.dc, RGB(0, 0, 0));
  SetBkColor(m.dc, RGB(255, 255, 255));
  SelectObject(m.dc, brush);
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  // R2_MASKPEN is pen AND destination. With white as the background colour the one bits keep the
  // destination, and with black as the text colour the zero bits blacken it.
  SetROP2(m.dc, R2_MASKPEN);
  // The null pen makes the filled area one pixel smaller at right and bottom, so 9 is needed to
  // cover 8 pixels.
  Rectangle(m.dc, 0, 0, 9, 9);
  EXPECT_EQ(m.At(1, 1), RGB(255, 255, 255));  // 1 bits: white AND white
  EXPECT_EQ(m.At(6, 1), RGB(0, 0, 0));        // 0 bits: text colour
  SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
  SelectObject(m.dc, GetStockObject(BLACK_PEN));
  DeleteObject(brush);
  DeleteObject(pat);
}

TEST(Regions, CombineModesGiveTheExpectedPoints) {
  struct Case {
    int mode;
    bool inA, inBoth, inB, outside;
  };
  // The probes are (2,2) in the square only, (17,17) in both, (30,30) in the circle only and
  // (38,2) in neither. The circle has its centre at (25,25) and radius 15; (17,17) is about 11.3
  // away from it.
  const Case cases[] = {{RGN_OR, true, true, true, false},
                        {RGN_AND, false, true, false, false},
                        {RGN_DIFF, true, false, false, false},
                        {RGN_XOR, true, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    HRGN a = CreateRectRgn(0, 0, 20, 20);
    HRGN b = CreateEllipticRgn(10, 10, 40, 40);
    // CombineRgn writes into a region that already exists, so an empty one is made to receive the
    // result.
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_NE(CombineRgn(d, a, b, c.mode), ERROR);
    EXPECT_EQ(PtInRegion(d, 2, 2) != 0, c.inA);
    EXPECT_EQ(PtInRegion(d, 17, 17) != 0, c.inBoth);
    EXPECT_EQ(PtInRegion(d, 30, 30) != 0, c.inB);
    EXPECT_EQ(PtInRegion(d, 38, 2) != 0, c.outside);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
  }
}

TEST(Regions, RectangleRegionsAreSimpleAndTheirBoxesExact) {
  HRGN a = CreateRectRgn(5, 6, 15, 16);
  RECT box{};
  EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.bottom, 16);
  EXPECT_FALSE(PtInRegion(a, 15, 10));  // right edge excluded
  // This rectangle starts at x 15, the edge the first one excludes, and has the same rows. The
  // union has no gap and is one rectangle from 5 to 25.
  HRGN b = CreateRectRgn(15, 6, 25, 16);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);  // touching rectangles merge
  HRGN e = CreateRectRgn(0, 0, 0, 0);
  // A region minus itself is empty, which is reported as NULLREGION and not as ERROR.
  EXPECT_EQ(CombineRgn(e, a, a, RGN_DIFF), NULLREGION);
  // The long side runs along x + y = 20: (2,2) lies below it, (15,15) with a sum of 30 beyond it.
  POINT tri[] = {{0, 0}, {20, 0}, {0, 20}};
  HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
  EXPECT_TRUE(PtInRegion(t, 2, 2));
  EXPECT_FALSE(PtInRegion(t, 15, 15));
  for (HRGN r : {a, b, e, t}) DeleteObject(r);
}

TEST(Regions, ClippingKeepsDrawingInsideTheRegion) {
  MemDC m(20, 20);
  HRGN clip = CreateRectRgn(5, 5, 10, 10);
  SelectClipRgn(m.dc, clip);
  DeleteObject(clip);  // the context keeps a copy
  RECT all{0, 0, 20, 20};
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  FillRect(m.dc, &all, black);
  EXPECT_EQ(m.At(0, 0), CLR_INVALID);  // GetPixel also answers only inside the clip
  // The clip must go before the remaining checks, since points outside it would answer CLR_INVALID
  // whatever their colour is.
  SelectClipRgn(m.dc, nullptr);
  EXPECT_EQ(m.At(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(m.At(9, 9), RGB(0, 0, 0));
  EXPECT_EQ(m.At(10, 10), RGB(255, 255, 255));
  EXPECT_EQ(m.At(4, 7), RGB(255, 255, 255));
  RECT box{};
  // With no clip region set, the intersection starts from the whole surface, so the box is exactly
  // the given rectangle.
  IntersectClipRect(m.dc, 2, 3, 8, 9);
  EXPECT_EQ(GetClipBox(m.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.bottom, 9);
}

TEST(Regions, FrameRgnDrawsOnlyTheBorder) {
  MemDC m(20, 20);
  HRGN r = CreateRectRgn(2, 2, 12, 12);
  // A frame 2 wide and 2 high covers columns 2 and 3 at the left and 10 and 11 at the right.
  // Column 4 is already inside, and 12 is outside the region.
  FrameRgn(m.dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 2, 2);
  EXPECT_EQ(m.At(2, 2), RGB(0, 0, 0));
  EXPECT_EQ(m.At(3, 6), RGB(0, 0, 0));
  EXPECT_EQ(m.At(4, 6), RGB(255, 255, 255));
  EXPECT_EQ(m.At(11, 11), RGB(0, 0, 0));
  EXPECT_EQ(m.At(12, 12), RGB(255, 255, 255));
  DeleteObject(r);
}

TEST(Blits, MonochromeSourcesTakeTheDestinationsTextAndBackgroundColours) {
  const BYTE bits[2] = {0x80, 0};  // 1 pixel white then black
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, mono);
  MemDC m(4, 4);
  // The colours that count are those of the destination at the time of the blit: one bits take its
  // background colour and zero bits its text colour.
  SetTextColor(m.dc, RGB(10, 20, 30));
  SetBkColor(m.dc, RGB(200, 100, 50));
  BitBlt(m.dc, 0, 0, 2, 1, src, 0, 0, SRCCOPY);
  EXPECT_EQ(m.At(0, 0), RGB(200, 100, 50));
  EXPECT_EQ(m.At(1, 0), RGB(10, 20, 30));
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(mono);
}

TEST(Blits, ColourToMonochromeMakesTheSourceBackgroundWhite) {
  MemDC colour(3, 1);
  SetPixel(colour.dc, 0, 0, RGB(0, 0, 255));
  SetPixel(colour.dc, 1, 0, RGB(1, 2, 3));
  // In this direction the source's background colour decides. A pixel exactly equal to it becomes
  // a one bit, read back as white, and other colours become black.
  SetBkColor(colour.dc, RGB(0, 0, 255));
  HDC maskDC = CreateCompatibleDC(nullptr);
  // Null bits leave the contents of the bitmap undefined. The blit overwrites all three pixels
  // before they are read.
  HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(maskDC, mask);
  BitBlt(maskDC, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(maskDC, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(maskDC, 1, 0), RGB(0, 0, 0));
  SelectObject(maskDC, old);
  DeleteDC(maskDC);
  DeleteObject(mask);
}

TEST(Blits, TransparentDrawingThroughAMaskKeepsTheBackgroundUnderTheKeyColour) {
  // The recipe of the transparent bitmap controls: mask from the key colour,
  // then image XOR, mask AND, image XOR.
  MemDC image(2, 1);
  SetPixel(image.dc, 0, 0, RGB(0, 0, 255));  // key colour
  SetPixel(image.dc, 1, 0, RGB(255, 0, 0));
  HDC maskDC = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(maskDC, mask);
  // The key colour as the background makes the mask white over the key pixel and black over the
  // red one.
  SetBkColor(image.dc, RGB(0, 0, 255));
  BitBlt(maskDC, 0, 0, 2, 1, image.dc, 0, 0, SRCCOPY);
  MemDC target(2, 1, RGB(0, 200, 0));
  // Black text and white background make the monochrome mask arrive as pure zeros and ones. Other
  // colours would tint the picture in the AND step.
  SetTextColor(target.dc, RGB(0, 0, 0));
  SetBkColor(target.dc, RGB(255, 255, 255));
  // Key pixel: (0,200,0) XOR (0,0,255) is (0,200,255), AND white leaves it, and the last XOR
  // restores (0,200,0). Red pixel: the first XOR gives (255,200,0), AND black clears it, and the
  // last XOR puts (255,0,0) there. The order of the three blits matters.
  BitBlt(target.dc, 0, 0, 2, 1, image.dc, 0, 0, SRCINVERT);
  BitBlt(target.dc, 0, 0, 2, 1, maskDC, 0, 0, SRCAND);
  BitBlt(target.dc, 0, 0, 2, 1, image.dc, 0, 0, SRCINVERT);
  EXPECT_EQ(target.At(0, 0), RGB(0, 200, 0));
  EXPECT_EQ(target.At(1, 0), RGB(255, 0, 0));
  SelectObject(maskDC, old);
  DeleteDC(maskDC);
  DeleteObject(mask);
}

TEST(Blits, StretchAndTernaryOperations) {
  MemDC src(2, 2);
  SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(src.dc, 1, 1, RGB(0, 0, 255));
  MemDC dst(4, 4, RGB(0, 255, 0));
  // Each source pixel covers 2 by 2 pixels and is ORed with green: red gives yellow at (1,1), blue
  // gives cyan at (3,3), and the white source pixel stays white at (3,0).
  StretchBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCPAINT);
  EXPECT_EQ(dst.At(1, 1), RGB(255, 255, 0));
  EXPECT_EQ(dst.At(3, 3), RGB(0, 255, 255));
  EXPECT_EQ(dst.At(3, 0), RGB(255, 255, 255));
  // 0xE20746-style codes: the brush where the destination is 1, the source elsewhere.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(dst.dc, red);
  PatBlt(dst.dc, 0, 0, 4, 4, PATCOPY);
  EXPECT_EQ(dst.At(2, 2), RGB(255, 0, 0));
  PatBlt(dst.dc, 0, 0, 4, 4, DSTINVERT);
  EXPECT_EQ(dst.At(2, 2), RGB(0, 255, 255));
  // The operation works bit by bit. The destination is (0,255,255): its red bits are 0 and take
  // the source's 255, its green and blue bits are 1 and take the brush's 0. The result is
  // (255,0,0).
  BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00E40748);  // (P AND D) OR (S AND NOT D)
  EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
  // A mirrored blit.
  MemDC mir(2, 2);
  // A start at 1 with width -2 runs to the left, so source column 0 lands in column 1 and source
  // column 1 in column 0. The rows keep their order.
  StretchBlt(mir.dc, 1, 0, -2, 2, src.dc, 0, 0, 2, 2, SRCCOPY);
  EXPECT_EQ(mir.At(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(mir.At(0, 1), RGB(0, 0, 255));
}

TEST(Blits, AHalftoneShrinkAveragesWhatEachPixelCoversAndOtherModesPick) {
  // A one-pixel black line in an 8 x 8 white picture, shrunk to 2 x 2.
  MemDC src(8, 8);
  // Row 5 falls in the lower half, which is source rows 4 to 7 for the lower pixel row of the 2 by
  // 2 result.
  for (int x = 0; x < 8; ++x) SetPixel(src.dc, x, 5, RGB(0, 0, 0));
  MemDC half(2, 2);
  // Each result pixel averages 4 by 4 source pixels. In the lower row 12 of 16 are white: 12 * 255
  // / 16 is 191.25, cut to 191.
  SetStretchBltMode(half.dc, HALFTONE);
  StretchBlt(half.dc, 0, 0, 2, 2, src.dc, 0, 0, 8, 8, SRCCOPY);
  // The lower half covers 16 pixels, 4 of them black: the line shows as grey.
  EXPECT_EQ(half.At(0, 1), RGB(191, 191, 191));
  EXPECT_EQ(half.At(1, 1), RGB(191, 191, 191));
  EXPECT_EQ(half.At(0, 0), RGB(255, 255, 255));
  MemDC pick(2, 2);
  SetStretchBltMode(pick.dc, COLORONCOLOR);
  StretchBlt(pick.dc, 0, 0, 2, 2, src.dc, 0, 0, 8, 8, SRCCOPY);
  EXPECT_EQ(pick.At(0, 1), RGB(255, 255, 255)) << "picking one pixel of four rows loses the line";
  // Enlarging in HALFTONE mode copies as before.
  MemDC big(16, 16);
  SetStretchBltMode(big.dc, HALFTONE);
  // Each source row becomes two: row 5 fills rows 10 and 11, and row 12 already shows the white
  // row 6.
  StretchBlt(big.dc, 0, 0, 16, 16, src.dc, 0, 0, 8, 8, SRCCOPY);
  EXPECT_EQ(big.At(3, 10), RGB(0, 0, 0));
  EXPECT_EQ(big.At(3, 12), RGB(255, 255, 255));
}

TEST(ShapePixels, HugeShapesCostOnlyTheirVisiblePart) {
  // Coordinates far outside any surface: drawn quickly, visible parts exact.
  MemDC m(20, 20);
  SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
  // The box is 4,000,000,000 wide, more than a 32-bit signed integer holds, so sizes and products
  // need wider arithmetic. The work must also be limited to the 20 visible rows and columns.
  Ellipse(m.dc, -2000000000, -2000000000, 2000000000, 2000000000);
  EXPECT_EQ(m.At(10, 10), RGB(0, 0, 0));
  SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
  RECT all{0, 0, 20, 20};
  // Wipes the black of the ellipse so that the next line shows. The pen is still the black one.
  FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  MoveToEx(m.dc, -2000000000, 5, nullptr);
  LineTo(m.dc, 2000000000, 5);
  EXPECT_EQ(m.At(0, 5), RGB(0, 0, 0));
  EXPECT_EQ(m.At(19, 5), RGB(0, 0, 0));
  EXPECT_EQ(m.At(10, 6), RGB(255, 255, 255));
  POINT far[] = {{-1000000000, -1000000000}, {1000000000, 10}, {10, 1000000000}};
  // No pixel is checked for this polygon: it has to return in reasonable time despite its extent.
  Polygon(m.dc, far, 3);
  HPEN wide = CreatePen(PS_SOLID, 9, 0);
  HGDIOBJ old = SelectObject(m.dc, wide);
  // The pen is 9 wide and centred on column 10, and both ends lie far outside the surface, so the
  // top row must be painted.
  MoveToEx(m.dc, 10, -2000000000, nullptr);
  LineTo(m.dc, 10, 2000000000);
  EXPECT_EQ(m.At(10, 0), RGB(0, 0, 0));
  SelectObject(m.dc, old);
  DeleteObject(wide);
}

namespace {

// The colour of a MemDC made without one, so counting it counts the pixels not drawn on.
const COLORREF kWhite = RGB(255, 255, 255);

// Pixels of colour c inside [x0, x1) x [y0, y1).
int Count(const MemDC& m, int x0, int y0, int x1, int y1, COLORREF c) {
  // The range is half open, so a full match gives (x1 - x0) * (y1 - y0).
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += m.At(x, y) == c ? 1 : 0;
  return n;
}

// ETO_OPAQUE fills the rectangle with the background colour, also when
// there is no text (the usual way to fill a rectangle fast); the right and
// bottom edges are outside. With ETO_CLIPPED too, text beyond it is cut.
TEST(ShapePixels, OpaqueTextOutputFillsItsRectangleWithTheBackgroundColour) {
  const COLORREF red = RGB(200, 0, 0);
  // Covers columns 5 to 19 and rows 4 to 14: 15 * 11 = 165 pixels.
  const RECT rc{5, 4, 20, 15};
  {
    MemDC m(30, 20);
    SetBkColor(m.dc, red);
    ASSERT_TRUE(ExtTextOut(m.dc, 5, 4, ETO_OPAQUE, &rc, "", 0, nullptr));
    EXPECT_EQ(m.At(5, 4), red);
    EXPECT_EQ(m.At(19, 14), red);
    EXPECT_EQ(m.At(20, 10), kWhite);
    EXPECT_EQ(m.At(10, 15), kWhite);
    EXPECT_EQ(m.At(4, 10), kWhite);
    EXPECT_EQ(Count(m, 0, 0, 30, 20, red), 15 * 11) << "exactly the rectangle";
  }
  {
    MemDC m(30, 20);
    SetBkColor(m.dc, red);
    SetTextColor(m.dc, RGB(0, 0, 200));
    ASSERT_TRUE(ExtTextOut(m.dc, 5, 4, ETO_OPAQUE | ETO_CLIPPED, &rc, "WWWWWWWW", 8, nullptr));
    // Neither the text nor the background colour is white, so the white pixels are the untouched
    // ones: 600 - 165 = 435.
    EXPECT_EQ(Count(m, 0, 0, 30, 20, kWhite), 30 * 20 - 15 * 11) << "nothing outside";
    // The corner may be ink or background, depending on the glyph drawn there.
    EXPECT_TRUE(m.At(5, 4) == red || m.At(5, 4) == RGB(0, 0, 200));
  }
  // Without the option an empty text draws nothing.
  MemDC m(30, 20);
  SetBkColor(m.dc, red);
  ExtTextOut(m.dc, 5, 4, 0, &rc, "", 0, nullptr);
  EXPECT_EQ(Count(m, 0, 0, 30, 20, kWhite), 30 * 20);
}

// FrameRect: a one-pixel frame in the brush just inside the rectangle (right
// and bottom edges excluded), the inside untouched.
TEST(ShapePixels, FrameRectDrawsAOnePixelFrameInsideTheRectangle) {
  MemDC m(20, 20);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT rc{2, 3, 10, 8};
  EXPECT_NE(FrameRect(m.dc, &rc, red), 0);
  // FrameRect gets the brush as an argument and does not leave it selected, so it can be deleted
  // at once.
  DeleteObject(red);
  const COLORREF r = RGB(255, 0, 0);
  for (int x = 2; x < 10; ++x) {
    EXPECT_EQ(m.At(x, 3), r) << x;
    EXPECT_EQ(m.At(x, 7), r) << x;
  }
  for (int y = 3; y < 8; ++y) {
    EXPECT_EQ(m.At(2, y), r) << y;
    EXPECT_EQ(m.At(9, y), r) << y;
  }
  EXPECT_EQ(Count(m, 3, 4, 9, 7, kWhite), 6 * 3) << "inside";
  // Two rows of 8 pixels and, between them, two columns of 3 make 22. The corners are counted
  // once, with the rows.
  EXPECT_EQ(Count(m, 0, 0, 20, 20, r), 2 * 8 + 2 * 3) << "nothing outside";
}

// A rounded-rectangle region leaves out its corners and, as rectangle
// regions do, its right and bottom edges.
TEST(RegionPixels, RoundRectRegionCutsItsCornersAndExcludesRightAndBottom) {
  // The corner ellipse is 10 by 10, a radius of 5. The corner pixels and those next to them are
  // cut, while (5,5) is inside and the middles of the sides reach the edge.
  HRGN rgn = CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
  ASSERT_NE(rgn, nullptr);
  struct P {
    int x, y;
    bool in;
  };
  for (P p : {P{0, 0, false}, P{0, 1, false}, P{1, 0, false}, P{19, 0, false}, P{0, 19, false},
              P{19, 19, false}, P{10, 10, true}, P{10, 0, true}, P{0, 10, true}, P{19, 10, true},
              P{10, 19, true}, P{20, 10, false}, P{10, 20, false}, P{5, 5, true}}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(PtInRegion(rgn, p.x, p.y) != FALSE, p.in);
  }
  DeleteObject(rgn);
}

// An arc runs counter-clockwise from the radial of its start point to that
// of its end point: right to left goes over the top, left to right under the
// bottom.
TEST(ShapePixels, ArcRunsCounterClockwiseFromStartToEnd) {
  const COLORREF black = RGB(0, 0, 0);
  {
    MemDC m(41, 41);
    // The last two points only give directions from the centre: start at the right, end at the
    // left.
    Arc(m.dc, 0, 0, 41, 41, 41, 20, 0, 20);
    // The bands cover rows 0 to 14 and 26 to 40. The rows around the ends at y 20 are left out, so
    // their exact pixels don't matter.
    EXPECT_GT(Count(m, 0, 0, 41, 15, black), 0) << "over the top";
    EXPECT_EQ(Count(m, 0, 26, 41, 41, black), 0) << "not under the bottom";
  }
  {
    MemDC m(41, 41);
    Arc(m.dc, 0, 0, 41, 41, 0, 20, 41, 20);
    EXPECT_EQ(Count(m, 0, 0, 41, 15, black), 0);
    EXPECT_GT(Count(m, 0, 26, 41, 41, black), 0);
  }
  {
    // From the top to the right: three quarters, all but the upper right.
    MemDC m(41, 41);
    // Counter-clockwise from the top the arc passes the left and the bottom before it reaches the
    // right.
    Arc(m.dc, 0, 0, 41, 41, 20, 0, 41, 20);
    EXPECT_EQ(Count(m, 26, 0, 41, 15, black), 0) << "upper right left out";
    EXPECT_GT(Count(m, 0, 0, 15, 15, black), 0);
    EXPECT_GT(Count(m, 0, 26, 15, 41, black), 0);
    EXPECT_GT(Count(m, 26, 26, 41, 41, black), 0);
  }
}

}  // namespace
