// Memory metafiles: a closed recording becomes a metafile handle, then an
// enhanced metafile that keeps the picture's extents and plays into a
// rectangle; every handle is released exactly once.
#include "platform/gdi/metafile.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"

namespace {

using namespace pm::platform::gdi;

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

  Pixmap px;
  px.width = 40;
  px.height = 20;
  px.pixels.assign(800, 0xFFFFFFFFu);
  HDC target = CreateDeviceDC(CreateRasterDevice(&px));
  SetMapMode(target, MM_ANISOTROPIC);
  RECT r{0, 0, 40, 20};
  EXPECT_TRUE(PlayEnhMetaFile(target, emf, &r));
  DeleteDC(target);
  EXPECT_EQ(px.pixels[5 * 40 + 10], 0xFF000000u);   // inside the quarter
  EXPECT_EQ(px.pixels[15 * 40 + 30], 0xFFFFFFFFu);  // outside it
  EXPECT_TRUE(DeleteEnhMetaFile(emf));
  EXPECT_FALSE(DeleteEnhMetaFile(emf));
  EXPECT_EQ(LiveMetaFileCount(), before);
}

}  // namespace
