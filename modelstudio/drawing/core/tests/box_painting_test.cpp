// The box layer: draw styles through the model, page and box, custom
// shapes and bitmaps, DFD compartments, the selection highlight, state 12,
// figures with the diagrams' decimals, and records out of range.
#include "modelstudio/drawing/core/box_painting.h"

#include <algorithm>

#include "modelstudio/drawing/core/box_shapes.h"
#include "modelstudio/drawing/core/tests/box_fixture.h"

namespace {

using pm::test::BoxFixture;
using pm::test::CaptureDC;
using pm::test::kCharW;
using pm::test::kLineH;

class BoxPaintingTest : public BoxFixture {
 protected:
  ~BoxPaintingTest() override { pm::procdata::ResetDrawAtState(); }
  // Each call builds a new target but adds to the same captured calls, so a test that paints twice
  // clears cap_.ops in between.
  void Paint() {
    PrintAt& at = Target();
    paint_boxes(cap_.dc, 0, &at);
  }
  // The kinds of the calls draw_box_shape makes for a shape in a rectangle.
  static std::vector<std::string> ShapeOps(long shape, RECT r) {
    // The reference shape goes to a capture of its own, leaving cap_ untouched. Only the kind and
    // number of points of each call are kept, such as "rect0" for a rectangle without points, so
    // position and scale play no part in the comparison.
    CaptureDC other;
    PrintAt at(other.dc);
    at.SetPrintArea(nullptr, 100, 0, 0, 1000, 600, 100);
    draw_box_shape(&at, shape, r, 0);
    std::vector<std::string> kinds;
    for (const auto& op : other.ops) kinds.push_back(op.kind + std::to_string(op.points.size()));
    return kinds;
  }
  // Answers the calls lying wholly inside r, edges included, in the same form as ShapeOps. Texts
  // and lines are left out, and a call that reaches beyond r is dropped without notice, so boxes
  // in one test must not overlap.
  std::vector<std::string> OpsWithin(RECT r) const {
    std::vector<std::string> kinds;
    for (const auto& op : cap_.ops) {
      if (op.kind == "text" || op.kind == "line") continue;
      RECT b = op.box;
      if (!op.points.empty()) {
        // A call with points gets its bounding box from them, starting at the first point and
        // growing. A call without points already carries its box.
        b = RECT{op.points[0].x, op.points[0].y, op.points[0].x, op.points[0].y};
        for (const POINT& p : op.points) {
          b.left = std::min(b.left, p.x);
          b.top = std::min(b.top, p.y);
          b.right = std::max(b.right, p.x);
          b.bottom = std::max(b.bottom, p.y);
        }
      }
      if (b.left >= r.left && b.right <= r.right && b.top >= r.top && b.bottom <= r.bottom)
        kinds.push_back(op.kind + std::to_string(op.points.size()));
    }
    return kinds;
  }
};

TEST_F(BoxPaintingTest, DeferringModelAndPageTakeEachBoxsStyle) {
  // The value 0x04 passes the choice on, from the model to the page and from the page to the box.
  // Only then does a box's own drawstyle count.
  d_.model.pgflags = 0x04;
  d_.page.pgflags = 0x04;
  const int a = Act(0, 1, nullptr);
  const int shaped = BoxOf(a, 100, 100, 200, 160);
  d_.dabs[shaped].drawstyle = 0x02;
  d_.dabs[shaped].shape = 9;
  const int plain = BoxOf(a, 300, 100, 400, 160);
  const int no_shape = BoxOf(a, 500, 100, 600, 160);
  d_.dabs[no_shape].drawstyle = 0x02;
  // A box that asks for a shape but has the number -1 falls back to the plain rectangle.
  d_.dabs[no_shape].shape = -1;
  (void)plain;
  Paint();
  EXPECT_EQ(OpsWithin({100, 100, 200, 160}), ShapeOps(9, {100, 100, 200, 160}));
  EXPECT_EQ(OpsWithin({300, 100, 400, 160}), std::vector<std::string>{"rect0"});
  EXPECT_EQ(OpsWithin({500, 100, 600, 160}), std::vector<std::string>{"rect0"});
}

TEST_F(BoxPaintingTest, ModelShapeStyleUsesTheObjectKindsDefaultShape) {
  d_.model.pgflags = 0x02;
  // The index is the object kind, 1 for the activity below, so 12 is the default shape for its
  // boxes.
  d_.model.dgrcnt_a[1] = 12;
  const int a = Act(0, 1, nullptr);
  const int shaped = BoxOf(a, 100, 100, 200, 160);
  // The model's style wins here, so the box's own shape 9 must be ignored.
  d_.dabs[shaped].shape = 9;
  const int without = BoxOf(a, 300, 100, 400, 160);
  d_.dabs[without].shape = -1;
  Paint();
  EXPECT_EQ(OpsWithin({100, 100, 200, 160}), ShapeOps(12, {100, 100, 200, 160}));
  // This guards the check above it: if shapes 9 and 12 made the same calls, a match with 12 would
  // prove nothing.
  EXPECT_NE(ShapeOps(12, {100, 100, 200, 160}), ShapeOps(9, {100, 100, 200, 160}));
  // The kind's default does not fill in for -1; such a box still gets the plain outline.
  EXPECT_EQ(OpsWithin({300, 100, 400, 160}), std::vector<std::string>{"rect0"});
}

TEST_F(BoxPaintingTest, BitmapAboveTheNameInAStripOfOneScaledLine) {
  // The drawer is a lambda without captures, so it can hand its arguments back only through
  // statics.
  static RECT drawn{};
  static int justified = -1;
  pm::procdata::SetRoleDictDIBDrawer(
      [](CRDRoleDictionary*, LONG, HDC, const RECT& r, int, BYTE align) {
        drawn = r;
        justified = align;
        return 1;
      });
  int dummy = 0;
  // The pointer only has to be non-null, as the drawer above never looks through it. It is cleared
  // after painting because it points at a local.
  d_.model.role_dict = reinterpret_cast<CRDRoleDictionary*>(&dummy);
  d_.model.pgflags = 0x01 | 0x08;
  d_.page.rval = 2.0;
  const int box = BoxOf(Act(0, 1, "Run"), 100, 100, 300, 200);
  d_.dabs[box].bmp = 4;
  d_.dabs[box].bmpjust = 1;
  Paint();
  d_.model.role_dict = nullptr;
  EXPECT_EQ(justified, 1);
  EXPECT_EQ(drawn.top, 100);
  // The strip is (16 + 3) * 2 = 38 units high, so it ends at 138, and the name must not start
  // above that.
  EXPECT_EQ(drawn.bottom, 100 + (kLineH + 3) * 2);
  const pm::test::Op* name = TextOf("Run");
  ASSERT_NE(name, nullptr);
  EXPECT_GE(name->points[0].y, 100 + (kLineH + 3) * 2);
}

TEST_F(BoxPaintingTest, DfdDataStoreCompartmentByTheNumbersOption) {
  d_.model.dgrs[0].meth = kMethDfd;
  const int a = Act(0, 4, "Files", 12);
  const int box = BoxOf(a, 100, 100, 300, 140);
  // With no activity boxes counted, box 0 is not taken for an activity.
  d_.page.ndabs = 0;
  Paint();
  // Without the number the compartment has a fixed width of 10 units.
  EXPECT_TRUE(HasLine(110, 100, 110, 140));
  EXPECT_EQ(TextOf("12"), nullptr);
  cap_.ops.clear();
  d_.model.showactnums = 0x02;
  Paint();
  // With the number it is two characters of 8 units plus 4, which puts the line at 120. The text
  // runs from 102 to 118, leaving 2 units on each side.
  EXPECT_TRUE(HasLine(100 + 2 * kCharW + 4, 100, 100 + 2 * kCharW + 4, 140));
  ASSERT_NE(TextOf("12"), nullptr);
  EXPECT_EQ(TextOf("12")->points[0].x, 102);
  (void)box;
}

struct SelectionCase {
  const char* name;
  int printing;
  BYTE block;
  bool shown;
  int rop;
};

class SelectionTest : public BoxPaintingTest,
                      public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, HighlightTenUnitsInsideOnScreenOnly) {
  // The rectangle looked for is the box drawn in by 10 on every side, and state 8 marks the box as
  // selected. The raster operation is compared only when that rectangle is found, so the printed
  // case's 0 is never used.
  const SelectionCase& c = GetParam();
  g_printing = c.printing;
  d_.model.hiblock = c.block;
  BoxOf(Act(0, 1, nullptr), 100, 100, 200, 160, 8);
  Paint();
  // This global outlives the test, so it goes back to 0 before the checks.
  g_printing = 0;
  int found = 0;
  for (const auto& op : cap_.Of("rect"))
    if (op.box.left == 110 && op.box.top == 110 && op.box.right == 190 && op.box.bottom == 150) {
      ++found;
      EXPECT_EQ(op.rop, c.rop);
    }
  EXPECT_EQ(found, c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, SelectionTest,
                         ::testing::Values(SelectionCase{"Dotted", 0, 0, true, R2_COPYPEN},
                                           SelectionCase{"Inverted", 0, 1, true, R2_NOT},
                                           SelectionCase{"Printed", 1, 1, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxPaintingTest, StateTwelveIsNotPaintedAndBoxesOutsideTheBandAreSkipped) {
  const int a = Act(0, 1, "Run");
  // This box lies inside the visible band, so only its state can keep it from being painted. The
  // next one has an ordinary state but starts at 700, beyond the right limit of 600.
  BoxOf(a, 100, 100, 200, 160, 12);
  BoxOf(a, 700, 100, 800, 160);
  d_.ww.visright = 600;
  Paint();
  EXPECT_TRUE(cap_.ops.empty());
}

TEST_F(BoxPaintingTest, FrequencyWithTheDiagramsDecimals) {
  d_.model.showactcosts = 1;
  d_.model.llcorner = 1;
  d_.model.freqdps = 1;
  const int a = Act(0, 1, "Run");
  d_.acts[a].aval1 = 2.5;
  BoxOf(a, 100, 100, 300, 200);
  Paint();
  EXPECT_NE(TextOf("2.5"), nullptr);
  // TextOf compares whole texts, so "2.5" does not match "2.50" and the number of decimals is
  // really checked.
  EXPECT_EQ(TextOf("2.50"), nullptr);
}

TEST_F(BoxPaintingTest, IndexesOutOfTheirTablesDrawOnlyTheOutline) {
  // Colour drawing is switched on so that the colour numbers are looked up at all, and with npal
  // at 0 the values 0x40 and 0x41 have no entry.
  g_colrflg = 1;
  d_.model.npal = 0;
  d_.model.showactnums = 0x1F;
  d_.model.showactcosts = 1;
  // No activity has been made, so all three indexes miss the table, below it as well as above it.
  for (int actid : {-1, 5, 100000}) BoxOf(actid, 100, 100, 200, 160);
  d_.dabs[0].fnt = 99;
  d_.dabs[1].bkclr = 0x40;
  d_.dabs[1].txtclr = 0x41;
  Paint();
  g_colrflg = 0;
  EXPECT_TRUE(cap_.Of("text").empty());
  // One outline per box is left, three in all at the same place.
  EXPECT_EQ(cap_.Of("rect").size(), 3u);
}

}  // namespace
