// All 45 box shapes drawn as the shape pickers draw them (owner-drawn, on
// real fonts) into one picture for review.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

#include "modelstudio/drawing/core/box_shapes.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"

namespace {

using namespace pm::platform::gdi;

// Draws the shapes in a grid 9 wide and 5 high, then looks for the outline colour in each cell and
// saves the picture. Shape 20 falls in column 2 of row 2, so its cell starts at x = 320, y = 220.
TEST(BoxShapesPicture, AllShapesWithTheirNames) {
  pm::platform::ui::EnsureOffscreenApplication();
  constexpr int kCols = 9, kCellW = 160, kCellH = 110;
  Pixmap pixels;
  pixels.width = kCols * kCellW;
  pixels.height = 5 * kCellH;
  pixels.pixels.assign(static_cast<size_t>(pixels.width) * pixels.height, 0xffffffffu);
  HDC dc = CreateDeviceDC(CreateRasterDevice(&pixels));
  HBRUSH fill = CreateSolidBrush(RGB(255, 235, 160));
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 128));
  SelectObject(dc, fill);
  SelectObject(dc, pen);
  SetBkMode(dc, TRANSPARENT);
  HINSTANCE library = pm::platform::FindModule("procdata");
  // A grey checker as the box shadow brush (shape 20's crescent).
  Pixmap checker;
  checker.width = checker.height = 8;
  // Row plus column decides the colour: pixel 0 is black, pixels 1 and 8 are white.
  for (int i = 0; i < 64; ++i)
    checker.pixels.push_back(((i / 8 + i % 8) % 2) ? 0xffffffffu : 0xff000000u);
  HBITMAP checker_bits = CreateBitmapFromPixmap(checker);
  gh_shadowbrush = CreatePatternBrush(checker_bits);
  {
    // The inner block ends the drawing target's life before the brushes and the context are
    // deleted.
    OwnerDrAt at(dc, nullptr);
    for (long shape = 0; shape < kBoxShapeCount; ++shape) {
      const int x = static_cast<int>(shape % kCols) * kCellW;
      const int y = static_cast<int>(shape / kCols) * kCellH;
      // In a cell 110 high the shape takes rows 8 to 80, and the label starts at 86.
      draw_box_shape(&at, shape, RECT{x + 15, y + 8, x + kCellW - 15, y + kCellH - 30}, 1);
      char name[64] = {};
      LoadString(library, 30000 + static_cast<UINT>(shape), name, sizeof name);
      const std::string label = std::to_string(shape) + " " + name;
      TextOut(dc, x + 4, y + kCellH - 24, label.c_str(), static_cast<int>(label.size()));
    }
  }
  // Stock objects replace the pen and brush, which must not be selected when deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(fill);
  DeleteObject(gh_shadowbrush);
  // Reset so that later drawing in the process does not use a deleted brush.
  gh_shadowbrush = nullptr;
  DeleteObject(checker_bits);
  DeleteDC(dc);
  // Every cell has something of the shape's colour in it.
  for (int shape = 0; shape < kBoxShapeCount; ++shape) {
    const int x0 = (shape % kCols) * kCellW, y0 = (shape / kCols) * kCellH;
    bool outline = false;
    // One pixel of exactly the pen's colour is enough. The label's rows are left out of the scan.
    for (int y = y0; y < y0 + kCellH - 30 && !outline; ++y)
      for (int x = x0; x < x0 + kCellW && !outline; ++x)
        outline = pixels.Row(y)[x] == PixelFromColor(RGB(0, 0, 128));
    EXPECT_TRUE(outline) << "shape " << shape;
  }
  // QImage uses the pixel buffer without copying it, so pixels must live until the save is done.
  const QImage image(reinterpret_cast<const uchar*>(pixels.pixels.data()), pixels.width,
                     pixels.height, pixels.width * 4, QImage::Format_RGB32);
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  // TempDir already ends in a separator, so only the other directory gets a slash.
  const std::string path =
      (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + "box_shapes.png";
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
  RecordProperty("screenshot", path);
}

}  // namespace
