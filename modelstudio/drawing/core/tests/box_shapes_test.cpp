/*
 * Draws box shapes by number onto a capture device and checks the recorded calls: their kind,
 * position, order and raster operation. Most tests go through draw_box_shape, whose last argument
 * chooses between keeping the shape's proportions and filling the rectangle; one calls
 * fit_shape_points directly to check the scaling alone. The tests that need a shadow install
 * gh_shadowbrush themselves and must delete it and set it back to null, because it is shared
 * beyond the test. The last test ties shape numbers to their names in the procdata library.
 */
#include "modelstudio/drawing/core/box_shapes.h"

#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace {

using namespace pm::platform::gdi;

class BoxShapesTest : public pm::test::DrawingTest {
 protected:
  pm::test::CaptureDC cap_;
  // Built from cap_.dc, so it has to be declared after cap_.
  OwnerDrAt at_{cap_.dc, nullptr};
};

TEST_F(BoxShapesTest, RectangleAndCircleKeepTheirAspectCentredInTheRectangle) {
  draw_box_shape(&at_, 0, RECT{0, 0, 100, 100}, 1);
  draw_box_shape(&at_, 0, RECT{0, 0, 100, 100}, 0);
  draw_box_shape(&at_, 3, RECT{0, 0, 200, 100}, 1);
  const auto rects = cap_.Of("rect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].box.left, 0);
  // The shape is three units wide for two high. In a square of 100 it becomes 100 by 66, and (100
  // - 66) / 2 = 17 centres it from 17 to 83. Without kept proportions the second call fills 0 to
  // 100.
  EXPECT_EQ(rects[0].box.top, 17);
  EXPECT_EQ(rects[0].box.right, 100);
  EXPECT_EQ(rects[0].box.bottom, 83);
  EXPECT_EQ(rects[1].box.top, 0);
  EXPECT_EQ(rects[1].box.bottom, 100);
  const auto ellipses = cap_.Of("ellipse");
  ASSERT_EQ(ellipses.size(), 1u);
  // The circle's diameter is the shorter side, 100, so (200 - 100) / 2 puts it from 50 to 150.
  EXPECT_EQ(ellipses[0].box.left, 50);
  EXPECT_EQ(ellipses[0].box.top, 0);
  EXPECT_EQ(ellipses[0].box.right, 150);
  EXPECT_EQ(ellipses[0].box.bottom, 100);
}

TEST_F(BoxShapesTest, NumbersOutsideTheTableDrawNothing) {
  // The last shape is 44, so 45 is the first number past the table.
  for (long shape : {-1L, 45L, 1000L}) draw_box_shape(&at_, shape, RECT{0, 0, 50, 50}, 0);
  EXPECT_TRUE(cap_.ops.empty());
}

TEST_F(BoxShapesTest, ARectangleOutsideTheTargetsExtentDrawsNothing) {
  PrintAt print(cap_.dc);
  print.SetPrintArea(nullptr, 100, 0, 0, 500, 500, 100);
  for (long shape = 0; shape < kBoxShapeCount; ++shape)
    draw_box_shape(&print, shape, RECT{2000, 2000, 2100, 2100}, 1);
  EXPECT_TRUE(cap_.ops.empty());
  // The same target does draw a rectangle inside its extent, so the silence above comes from the
  // position and not from the target.
  draw_box_shape(&print, 0, RECT{10, 10, 100, 100}, 0);
  EXPECT_EQ(cap_.Of("rect").size(), 1u);
}

TEST_F(BoxShapesTest, YieldPointsDownAndTriangleUp) {
  draw_box_shape(&at_, 40, RECT{0, 0, 100, 100}, 0);
  draw_box_shape(&at_, 11, RECT{0, 0, 100, 100}, 0);
  const auto polys = cap_.Of("polygon");
  ASSERT_EQ(polys.size(), 2u);
  // The polygons come in drawing order, shape 40 first. Its apex is the second point, while the
  // triangle's apex is the first.
  const std::vector<POINT>& yield = polys[0].points;
  ASSERT_EQ(yield.size(), 3u);
  EXPECT_EQ(yield[1].x, 50);
  EXPECT_EQ(yield[1].y, 100) << "the apex is at the bottom";
  EXPECT_EQ(yield[0].y, 0);
  const std::vector<POINT>& up = polys[1].points;
  ASSERT_EQ(up.size(), 3u);
  EXPECT_EQ(up[0].x, 50);
  EXPECT_EQ(up[0].y, 0) << "the apex is at the top";
}

TEST_F(BoxShapesTest, RoundedRectangleScalesItsCornerWithoutTheOffset) {
  draw_box_shape(&at_, 2, RECT{100, 100, 400, 300}, 0);
  const auto r = cap_.Of("roundrect");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].box.left, 100);
  EXPECT_EQ(r[0].box.right, 400);
}

TEST_F(BoxShapesTest, ZeroWidthWithAspectKeptIsDegenerateAtTheLeftEdgeAndMiddle) {
  ShapeFit f;
  const long xs[2] = {0, 3};
  const long ys[2] = {0, 2};
  // A width of 0 makes the common scale 0, so both points fall together: x stays at the left edge
  // 40, and y lands in the middle, 100 / 2 = 50.
  fit_shape_points(2, xs, ys, 3, 2, RECT{40, 0, 40, 100}, 1, 0, nullptr, nullptr, &f);
  EXPECT_EQ(f.x[0], 40);
  EXPECT_EQ(f.x[1], 40);
  EXPECT_EQ(f.y[0], 50);
  EXPECT_EQ(f.y[1], 50);
}

TEST_F(BoxShapesTest, NoShapeLeaksAnObjectOrLeavesAnotherRasterOperation) {
  Pixmap pattern;
  pattern.width = pattern.height = 8;
  pattern.pixels.assign(64, 0xff000000u);
  HBITMAP bits = CreateBitmapFromPixmap(pattern);
  gh_shadowbrush = CreatePatternBrush(bits);
  HBRUSH brush = CreateSolidBrush(RGB(0, 200, 0));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 0, 0));
  SelectObject(cap_.dc, brush);
  SelectObject(cap_.dc, pen);
  // The first use of a brush may make lasting objects of the context's own.
  draw_box_shape(&at_, 20, RECT{10, 10, 130, 90}, 0);
  for (long shape = 0; shape < kBoxShapeCount; ++shape) {
    SCOPED_TRACE(shape);
    // The count is taken anew for each shape, so a leak is reported against the shape that caused
    // it.
    const size_t live = LiveObjectCount();
    cap_.ops.clear();
    // Odd shapes are drawn with their proportions kept and even ones without, so both ways are
    // covered over the loop.
    draw_box_shape(&at_, shape, RECT{10, 10, 130, 90}, shape % 2);
    EXPECT_FALSE(cap_.ops.empty()) << "something is drawn";
    EXPECT_EQ(LiveObjectCount(), live);
    EXPECT_EQ(GetROP2(cap_.dc), R2_COPYPEN);
    EXPECT_EQ(GetCurrentObject(cap_.dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(cap_.dc, OBJ_BRUSH), brush);
  }
  // Stock objects are selected first because a pen or brush must not be deleted while it is still
  // selected into a device context.
  SelectObject(cap_.dc, GetStockObject(BLACK_PEN));
  SelectObject(cap_.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(pen);
  DeleteObject(brush);
  DeleteObject(gh_shadowbrush);
  gh_shadowbrush = nullptr;
  DeleteObject(bits);
}

TEST_F(BoxShapesTest, TheShadowCrescentIsMaskedAndTheCircleDrawnAfterIt) {
  Pixmap pattern;
  pattern.width = pattern.height = 8;
  pattern.pixels.assign(64, 0xff000000u);
  HBITMAP bits = CreateBitmapFromPixmap(pattern);
  gh_shadowbrush = CreatePatternBrush(bits);
  draw_box_shape(&at_, 20, RECT{0, 0, 120, 120}, 0);
  // The order matters: the crescent is masked onto the background first, then the circle is drawn
  // over it with the normal operation. The circle ends at 110 of 120, which leaves 10 units for
  // the shadow.
  ASSERT_EQ(cap_.ops.size(), 2u);
  EXPECT_EQ(cap_.ops[0].kind, "region");
  EXPECT_EQ(cap_.ops[0].rop, R2_MASKPEN);
  EXPECT_EQ(cap_.ops[1].kind, "ellipse");
  EXPECT_EQ(cap_.ops[1].rop, R2_COPYPEN);
  EXPECT_EQ(cap_.ops[1].box.right, 110);
  DeleteObject(gh_shadowbrush);
  gh_shadowbrush = nullptr;
  DeleteObject(bits);
}

TEST_F(BoxShapesTest, ShapeNamesAreTheLibrarysStrings30000On) {
  HINSTANCE library = pm::platform::FindModule("procdata");
  ASSERT_NE(library, nullptr);
  char text[64];
  struct Case {
    UINT id;
    const char* name;
  };
  // A name's string number is 30000 plus the shape number, so 30020 names shape 20, the circle
  // with the crescent. Names are compared letter for letter with what the library holds.
  for (const Case c : {Case{30000, "Rectangle"}, Case{30020, "Circle + Decomp. Edge"},
                       Case{30040, "yeild"}, Case{30044, "Round Bottom"}}) {
    ASSERT_GT(LoadString(library, c.id, text, sizeof text), 0) << c.id;
    EXPECT_STREQ(text, c.name);
  }
  // All 45 numbers must have a name, not just the four spelled out above.
  for (UINT id = 30000; id < 30045; ++id) EXPECT_GT(LoadString(library, id, text, 64), 0) << id;
}

}  // namespace
