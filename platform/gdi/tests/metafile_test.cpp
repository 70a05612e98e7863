// Memory metafiles: a closed recording becomes a metafile handle, then an
// enhanced metafile that keeps the picture's extents and plays into a
// rectangle; every handle is released exactly once.
#include "platform/gdi/metafile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_device.h"
#include "platform/gdi/tests/emf_reader.h"
#include "platform/gdi/wingdi.h"

namespace {

using namespace pm::platform::gdi;

// The metafile played into a white raster of 40 x 20 pixels.
Pixmap PlayedOnWhite(HENHMETAFILE emf) {
  Pixmap px;
  px.width = 40;
  px.height = 20;
  px.pixels.assign(800, 0xFFFFFFFFu);
  HDC target = CreateDeviceDC(CreateRasterDevice(&px));
  SetMapMode(target, MM_ANISOTROPIC);
  RECT r{0, 0, 40, 20};
  EXPECT_TRUE(PlayEnhMetaFile(target, emf, &r));
  DeleteDC(target);
  return px;
}

TEST(MetaFile, RecordingBecomesAnEnhancedMetafileThatPlaysIntoARectangle) {
  const size_t before = LiveMetaFileCount();
  EXPECT_EQ(CreateMetaFile("picture.wmf"), nullptr);
  HDC dc = CreateMetaFile(nullptr);
  ASSERT_NE(dc, nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 200, 100, nullptr);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 0, 0, 100, 50);  // the left half of the top half
  METAFILEPICT pict;
  pict.mm = MM_ANISOTROPIC;
  pict.xExt = 5080;
  pict.yExt = 2540;
  pict.hMF = CloseMetaFile(dc);
  ASSERT_NE(pict.hMF, nullptr);
  EXPECT_EQ(CloseMetaFile(dc), nullptr);
  HENHMETAFILE emf = EnhMetaFileFromPicture(&pict);
  ASSERT_NE(emf, nullptr);
  EXPECT_FALSE(DeleteMetaFile(pict.hMF));  // taken over
  METAFILEPICT info;
  size_t ops = 0;
  ASSERT_TRUE(EnhMetaFileInfo(emf, &info, &ops));
  EXPECT_EQ(info.xExt, 5080);
  EXPECT_EQ(info.yExt, 2540);
  EXPECT_GT(ops, 0u);

  const Pixmap px = PlayedOnWhite(emf);
  EXPECT_EQ(px.pixels[5 * 40 + 10], 0xFF000000u);   // inside the quarter
  EXPECT_EQ(px.pixels[15 * 40 + 30], 0xFFFFFFFFu);  // outside it
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
  EXPECT_FALSE(DeleteEnhMetaFile(emf));
  EXPECT_EQ(LiveMetaFileCount(), before);
}

// A page's picture records its number as text before its shapes: the
// points of a polygon after a text of three bytes play back where they were
// drawn (the recording keeps them at any offset; played in place they were a
// misaligned read).
TEST(MetaFile, APolygonAfterAnOddTextPlaysWhereItWasDrawn) {
  HDC dc = CreateMetaFile(nullptr);
  ASSERT_NE(dc, nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 40, 20, nullptr);
  TextOut(dc, 0, 0, "A1.", 3);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  SelectObject(dc, GetStockObject(NULL_PEN));
  const POINT square[] = {{20, 0}, {40, 0}, {40, 20}, {20, 20}};
  Polygon(dc, square, 4);
  const POINT line[] = {{0, 19}, {10, 19}};
  TextOut(dc, 0, 0, "A", 1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Polyline(dc, line, 2);
  METAFILEPICT pict{MM_ANISOTROPIC, 40, 20, CloseMetaFile(dc)};
  HENHMETAFILE emf = EnhMetaFileFromPicture(&pict);
  ASSERT_NE(emf, nullptr);
  const Pixmap px = PlayedOnWhite(emf);
  EXPECT_EQ(px.pixels[10 * 40 + 30], 0xFF000000u);  // inside the square
  EXPECT_EQ(px.pixels[10 * 40 + 10], 0xFFFFFFFFu);  // left of it
  EXPECT_EQ(px.pixels[19 * 40 + 5], 0xFF000000u);   // on the line
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
}

// The file bytes of an enhanced metafile: the header with its signature
// at byte 40, frame and bounds, the records of pens, brushes, fonts, lines,
// polylines, rectangles, ellipses, polygons and wide text in drawing
// order, then the end record.
TEST(MetaFile, EnhancedMetafileBitsHoldTheRecordsOfTheDrawing) {
  HDC dc = CreateMetaFile(nullptr);
  ASSERT_NE(dc, nullptr);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 300, 200, nullptr);
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  LOGFONT lf{};
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SelectObject(dc, font);
  MoveToEx(dc, 10, 10, nullptr);
  LineTo(dc, 110, 10);
  const POINT line[3] = {{10, 20}, {60, 40}, {110, 20}};
  Polyline(dc, line, 3);
  Rectangle(dc, 20, 50, 80, 90);
  Ellipse(dc, 90, 50, 150, 90);
  const POINT tri[3] = {{160, 50}, {200, 90}, {160, 90}};
  Polygon(dc, tri, 3);
  TextOut(dc, 30, 100, "Caf\xe9 A1", 7);
  METAFILEPICT pict;
  pict.mm = MM_ANISOTROPIC;
  pict.xExt = 5292;
  pict.yExt = 3175;
  pict.hMF = CloseMetaFile(dc);
  HENHMETAFILE emf = EnhMetaFileFromPicture(&pict);
  ASSERT_NE(emf, nullptr);

  const UINT size = GetEnhMetaFileBits(emf, 0, nullptr);
  ASSERT_GT(size, 108u);
  std::vector<unsigned char> bytes(size);
  EXPECT_EQ(GetEnhMetaFileBits(emf, size - 1, bytes.data()), 0u);  // too small
  ASSERT_EQ(GetEnhMetaFileBits(emf, size, bytes.data()), size);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 40, 4), " EMF");
  const pm::test::EmfFile f = pm::test::ReadEmf(bytes.data(), bytes.size());
  ASSERT_TRUE(f.valid);
  EXPECT_EQ(f.bytes, size);
  EXPECT_EQ(std::vector<int>(f.frame, f.frame + 4), (std::vector<int>{0, 0, 5292, 3175}));
  EXPECT_EQ(std::vector<int>(f.bounds, f.bounds + 4), (std::vector<int>{10, 10, 200, 100}));
  // The drawing records in order, without the state records around them.
  std::vector<std::uint32_t> drawing;
  for (const pm::test::EmfRecord& r : f.list)
    if (r.type == 38 || r.type == 39 || r.type == 82 || r.type == 27 || r.type == 54 ||
        r.type == 4 || r.type == 43 || r.type == 42 || r.type == 3 || r.type == 84)
      drawing.push_back(r.type);
  EXPECT_EQ(drawing, (std::vector<std::uint32_t>{38, 39, 82, 27, 54, 4, 43, 42, 3, 84}));
  for (const pm::test::EmfRecord& r : f.list) {
    if (r.type == 38) {
      EXPECT_EQ(r.values, (std::vector<int>{1, PS_SOLID, 2, 0, int(RGB(0, 0, 255))}));
    }
    if (r.type == 43) {
      EXPECT_EQ(r.values, (std::vector<int>{20, 50, 80, 90}));
    }
    if (r.type == 4) {
      EXPECT_EQ(r.values, (std::vector<int>{10, 20, 110, 40, 3, 10, 20, 60, 40, 110, 20}));
    }
    if (r.type == 84) {
      EXPECT_EQ(r.text, u"Caf\u00e9 A1");
    }
    if (r.type == 82) {
      EXPECT_EQ(r.size, 104u);
    }
  }
  EXPECT_EQ(f.list.back().type, 14u);
  // Only a window extent recorded: the file maps a logical unit to a
  // device unit, so that a player does not shrink the picture to nothing.
  std::vector<std::uint32_t> mapping;
  for (const pm::test::EmfRecord& r : f.list)
    if (r.type == 17 || r.type == 9 || r.type == 11) mapping.push_back(r.type);
  EXPECT_EQ(mapping, (std::vector<std::uint32_t>{17, 9, 11}));
  EXPECT_EQ(GetEnhMetaFileBits(nullptr, 0, nullptr), 0u);
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(font);
}

}  // namespace
