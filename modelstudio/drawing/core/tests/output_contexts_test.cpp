/*
 * Checks how output targets turn a paint rectangle, a print area or a visible rectangle into a
 * mapping mode, extents, offsets and a pre-scaling shift. Probe opens up the values a set-up
 * leaves behind and follows model points through to the device. Other tests cover refused set-ups,
 * who releases a window's context, and an owner-drawn target that leaves coordinates unchanged.
 * Set-up calls return 0 on success and 1 on refusal, so tests assert 0 before they read any
 * extent.
 */
#include "modelstudio/drawing/core/output_contexts.h"

#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/gdi/fake_window.h"

namespace {

using pm::platform::gdi::FakeWindow;
using pm::test::HandDiagram;
using namespace pm::platform::gdi;

// The state a set-up leaves in the target and its context.
template <class Base>
class Probe : public Base {
 public:
  using Base::Base;
  // Base is a template parameter, so inherited members are found only through this->; without it
  // these accessors would not compile.
  LONG ExtX() { return this->GetLogExtX(); }
  LONG ExtY() { return this->GetLogExtY(); }
  LONG XOff() const { return this->m_xOff; }
  LONG YOff() const { return this->m_yOff; }
  LONG Shift() const { return this->m_preScl; }
  SIZE WindowExt() {
    SIZE s{};
    GetWindowExtEx(this->m_hdc, &s);
    return s;
  }
  SIZE ViewportExt() {
    SIZE s{};
    GetViewportExtEx(this->m_hdc, &s);
    return s;
  }
  // Where a model point ends up on the device.
  POINT Device(LONG x, LONG y) {
    POINT p{x, y};
    // Takes unshifted model units and relies on the target's own conversion, so any shift is part
    // of what is tested: at half scale 80000 must come out as 40000.
    this->LPtoDP(&p, 1);
    return p;
  }
};

class OutputContextsTest : public pm::test::DrawingTest {
 protected:
  OutputContextsTest() : dc_(pm::platform::gdi::CreateMeasuringDC()) {}
  ~OutputContextsTest() override { DeleteDC(dc_); }
  HDC dc_;
  HandDiagram d_;
};

// At 1/2 each device pixel covers 2 model units, and the display offset is added: left 10 x 2 - 40
// = -20, right 210 x 2 - 40 = 380, top 20 x 2 - 20 = 20, bottom 120 x 2 - 20 = 220. The logical
// extents leave the offset out and add 2: 210 x 2 + 2 = 422 and 120 x 2 + 2 = 242. The target's
// own offsets are the display offsets negated.
TEST_F(OutputContextsTest, PaintAtHalfScaleSetsExtentsOffsetsAndTheVisibleRectangle) {
  d_.ww.sclnum = 1;
  d_.ww.sclden = 2;
  d_.ww.dispoff[0] = -40;
  d_.ww.dispoff[1] = -20;
  Probe<PaintAt> at(dc_);
  const RECT paint{10, 20, 210, 120};
  ASSERT_EQ(at.SetChildFrame(&d_.ww, &paint), 0);
  EXPECT_EQ(d_.ww.visleft, -20);
  EXPECT_EQ(d_.ww.visright, 380);
  EXPECT_EQ(d_.ww.vistop, 20);
  EXPECT_EQ(d_.ww.visbottom, 220);
  EXPECT_EQ(GetMapMode(dc_), MM_ANISOTROPIC);
  EXPECT_EQ(at.WindowExt().cx, 2);
  EXPECT_EQ(at.WindowExt().cy, 2);
  EXPECT_EQ(at.ViewportExt().cx, 1);
  EXPECT_EQ(at.ViewportExt().cy, 1);
  EXPECT_EQ(at.ExtX(), 422);
  EXPECT_EQ(at.ExtY(), 242);
  EXPECT_EQ(at.XOff(), 40);
  EXPECT_EQ(at.YOff(), 20);
  EXPECT_EQ(at.Shift(), 0);
  EXPECT_EQ(at.GetMetaFileA(), 0);
  EXPECT_EQ(at.GetModel(), &d_.model);
}

TEST_F(OutputContextsTest, SetUpsRefuseWithoutScaleZoomOrWorkspace) {
  const RECT paint{0, 0, 10, 10};
  Probe<PaintAt> at(dc_);
  EXPECT_EQ(at.SetChildFrame(nullptr, &paint), 1);
  d_.page.zoom = 0;
  EXPECT_EQ(at.SetChildFrame(&d_.ww, &paint), 1);
  // The zoom is restored before the scale is broken, so each refusal has a single cause. The zero
  // denominator then stays in place for the metafile target below.
  d_.page.zoom = 100;
  d_.ww.sclden = 0;
  EXPECT_EQ(at.SetChildFrame(&d_.ww, &paint), 1);
  MetaFileAt meta(dc_);
  EXPECT_EQ(meta.SetCww(&d_.ww), 1);
  EXPECT_EQ(meta.SetCww(nullptr), 1);
}

TEST_F(OutputContextsTest, PreScalingHalvesUntilBothSizesAreWithin32000) {
  struct Case {
    LONG width, shift, scaled;
  };
  // Halving drops the remainder, which sets the limit: 64001 becomes 32000 and stops after one
  // step, while 64002 becomes 32001 and needs a second, giving 16000. 70000 goes through 35000 to
  // 17500.
  for (const Case c : {Case{32000, 0, 32000}, Case{64001, 1, 32000}, Case{64002, 2, 16000},
                       Case{70000, 2, 17500}}) {
    SCOPED_TRACE(c.width);
    const auto s = pm::drawing::PreScaleArea(c.width, 10, 100);
    EXPECT_EQ(s.shift, c.shift);
    EXPECT_EQ(s.width, c.scaled);
  }
}

TEST_F(OutputContextsTest, PrintAtCarriesTheShiftInTheWindowExtent) {
  Probe<PrintAt> at(dc_);
  // 70000 needs two halvings, and 17500 plus 10 gives the extent 17510. The window extent shrinks
  // likewise from 100 to 25 while the viewport stays at 600, so shifted coordinates still print at
  // the full size.
  ASSERT_EQ(at.SetPrintArea(&d_.model, 600, 0, 0, 70000, 100, 100), 0);
  EXPECT_EQ(GetMapMode(dc_), MM_ISOTROPIC);
  EXPECT_EQ(at.Shift(), 2);
  EXPECT_EQ(at.WindowExt().cx, 25);
  EXPECT_EQ(at.ViewportExt().cx, 600);
  EXPECT_EQ(at.ExtX(), 17510);
}

TEST_F(OutputContextsTest, MetaFileAtRecordsTheVisibleRectangleWithoutAViewport) {
  d_.ww.visleft = 100;
  d_.ww.visright = 1100;
  d_.ww.vistop = 50;
  d_.ww.visbottom = 550;
  d_.ww.dispoff[0] = 7;
  d_.ww.dispoff[1] = 9;
  // Read before the target exists, so a viewport change made by either its constructor or its
  // set-up would show.
  const SIZE before = [&] {
    SIZE s{};
    GetViewportExtEx(dc_, &s);
    return s;
  }();
  Probe<MetaFileAt> at(dc_);
  // The extents come from the visible rectangle, 1100 - 100 = 1000 and 550 - 50 = 500, and the
  // logical ones add 10 to each.
  ASSERT_EQ(at.SetCww(&d_.ww), 0);
  EXPECT_EQ(at.GetMetaFileA(), 1);
  EXPECT_EQ(at.WindowExt().cx, 1000);
  EXPECT_EQ(at.WindowExt().cy, 500);
  EXPECT_EQ(at.ViewportExt().cx, before.cx);
  EXPECT_EQ(at.ViewportExt().cy, before.cy);
  EXPECT_EQ(at.ExtX(), 1010);
  EXPECT_EQ(at.ExtY(), 510);
  EXPECT_EQ(at.XOff(), -7) << "the origin, not the visible rectangle's corner";
  EXPECT_EQ(at.YOff(), -9);
}

TEST_F(OutputContextsTest, DisplayAtRefusesOnlyTheWorkspaceBeingPrinted) {
  FakeWindow window(200, 100);
  HandDiagram other;
  // Refusal needs both conditions: printing is on and the workspace is the current one. The other
  // workspace is accepted meanwhile, and this one is accepted once printing is off.
  g_cww = &d_.ww;
  g_printing = 1;
  {
    Probe<DisplayAt> at(window.Handle());
    EXPECT_EQ(at.SetCww(&d_.ww), 1);
    EXPECT_EQ(at.SetCww(&other.ww), 0);
    EXPECT_EQ(other.ww.visright, 200);
    EXPECT_EQ(other.ww.visbottom, 100);
    EXPECT_EQ(at.ExtX(), 210) << "a margin of 10";
  }
  g_printing = 0;
  Probe<DisplayAt> at(window.Handle());
  EXPECT_EQ(at.SetCww(&d_.ww), 0);
}

TEST_F(OutputContextsTest, DisplayAtReleasesOnlyTheContextItTook) {
  FakeWindow window(50, 50);
  {
    DisplayAt at(window.Handle());
    EXPECT_EQ(window.OpenContexts(), 1);
    EXPECT_NE(at.GetDC(), nullptr);
  }
  EXPECT_EQ(window.OpenContexts(), 0);
  // Here the test owns the context and passes it in, so the count must still be 1 after the target
  // is gone, and the test has to release it.
  HDC dc = GetDC(window.Handle());
  { DisplayAt at(window.Handle(), dc); }
  EXPECT_EQ(window.OpenContexts(), 1) << "the caller's context stays taken";
  ReleaseDC(window.Handle(), dc);
}

// A covered area beyond 32000 at a scale whose logical step q is not above
// 2^shift: the window extent cannot take the shift, so the viewport does;
// coordinates stay in range and the whole area keeps its size.
TEST_F(OutputContextsTest, PaintAtKeepsAWideAreaInRangeWhenTheStepCannotCarryTheShift) {
  d_.ww.sclnum = 1;
  d_.ww.sclden = 2;
  Probe<PaintAt> at(dc_);
  const RECT paint{0, 0, 40000, 100};  // 80000 model units
  ASSERT_EQ(at.SetChildFrame(&d_.ww, &paint), 0);
  EXPECT_EQ(at.Shift(), 2);
  // The extent is held in shifted units, so it is shifted back before the comparison: 80000 >> 2 =
  // 20000 is the least that covers the area.
  EXPECT_GE(at.ExtX() << at.Shift(), 80000) << "the extent covers the area";
  LONG x = 80000, y = 200;
  at.xform(&x, &y, 0);
  EXPECT_LE(x, 32000);
  EXPECT_EQ(at.Device(80000, 0).x, 40000) << "the far edge lands at the paint rectangle's";
  EXPECT_EQ(at.Device(40000, 0).x, 20000);
}

TEST_F(OutputContextsTest, PrintAtAtOnePercentOnALowResolutionKeepsTheAreaWhole) {
  // 1 % on 300 dpi: 3 device units per 100 model units.
  Probe<PrintAt> at(dc_);
  // The width needs two halvings; the height alone would need one, but both axes share the shift.
  // The far corner lands at 70000 x 3 / 100 = 2100 and 50000 x 3 / 100 = 1500.
  ASSERT_EQ(at.SetPrintArea(&d_.model, 3, 0, 0, 70000, 50000, 1), 0);
  EXPECT_EQ(at.Shift(), 2);
  EXPECT_GE(at.ExtX() << at.Shift(), 70000);
  EXPECT_GE(at.ExtY() << at.Shift(), 50000);
  EXPECT_EQ(at.Device(70000, 50000).x, 2100);
  EXPECT_EQ(at.Device(70000, 50000).y, 1500);
}

TEST_F(OutputContextsTest, OwnerDrawnTargetPassesCoordinatesStraightThrough) {
  pm::test::CaptureDC cap;
  OwnerDrAt at(cap.dc, &d_.model);
  // A box far outside any drawing area must still count as inside, since this target does no
  // clipping test of its own.
  const RECT far{-100000, -100000, -90000, -90000};
  EXPECT_EQ(at.IsBBoxInWindow(&far), 1);
  LONG x = 12345, y = -6789;
  EXPECT_EQ(at.xform(&x, &y, 1), 1);
  EXPECT_EQ(x, 12345);
  at.Rectangle(3, 4, 30, 40);
  at.MoveToEx(1, 2, nullptr);
  at.LineTo(50, 2);
  const auto rects = cap.Of("rect");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].box.left, 3);
  EXPECT_EQ(rects[0].box.bottom, 40);
  const auto lines = cap.Of("line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points.back().x, 50);
}

TEST_F(OutputContextsTest, OwnerDrawnBitmapOnGreyLeavesGreyBehindBlackPixels) {
  Pixmap target_pixels;
  target_pixels.width = 8;
  target_pixels.height = 8;
  target_pixels.pixels.assign(64, 0xffffffffu);
  HDC target = CreateDeviceDC(CreateRasterDevice(&target_pixels));
  Pixmap source;
  source.width = 2;
  source.height = 2;
  // Both rows are alike, black on the left and white on the right, so the result does not depend
  // on row order. Stretched to 8 x 8, each source pixel covers 4 x 4, which puts column 1 in black
  // and column 6 in white.
  source.pixels = {0xff000000u, 0xffffffffu, 0xff000000u, 0xffffffffu};
  HBITMAP bitmap = CreateBitmapFromPixmap(source);
  {
    OwnerDrAt at(target, nullptr);
    const RECT r{0, 0, 8, 8};
    EXPECT_NE(at.DrawBitmap(bitmap, &r, 1), 0);
  }
  EXPECT_EQ(target_pixels.Row(2)[1], 0xffc0c0c0u) << "black OR grey";
  EXPECT_EQ(target_pixels.Row(2)[6], 0xffffffffu) << "white OR grey";
  DeleteObject(bitmap);
  DeleteDC(target);
}

}  // namespace
