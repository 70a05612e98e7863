/*
 * Checks the clipping, scaling and text handling of DrawAt by looking at what finally reaches a
 * device. Each test draws through a DrawAt into a recording context; Replay then plays the
 * recording onto a CaptureDevice, which stores lines, shapes and polygons in a Captured for
 * comparison. Calls that must draw nothing are checked by their return value and by the number of
 * recorded operations. Local subclasses set up contexts with other reductions and offsets, because
 * the setters are not open to callers.
 */
#include "procdata/geometry/drawat.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

using namespace pm::platform::gdi;

// A device that keeps the finished shapes it is handed, in device pixels.
struct Captured {
  // One entry for each stroke handed over, so the number of entries shows where a run of lines was
  // dropped or begun anew.
  std::vector<std::vector<POINT>> lines;
  std::vector<ShapeDesc> shapes;
  std::vector<std::vector<POINT>> polygons;
  int texts = 0;
};

class CaptureDevice : public Device {
 public:
  CaptureDevice(Captured* out, std::shared_ptr<TextEngine> text)
      : out_(out), text_(std::move(text)) {}
  // Just these three capabilities have a value; every other index answers 0.
  int Caps(int index) const override {
    return index == HORZRES ? 1024 : index == VERTRES ? 768 : index == LOGPIXELSX ? 96 : 0;
  }
  TextEngine& Text() override { return *text_; }
  bool IsVector() const override { return true; }
  void Polyline(const POINT* pts, int count, const PenInfo&, const DrawState&) override {
    out_->lines.emplace_back(pts, pts + count);
  }
  void Shape(const ShapeDesc& shape, const PenInfo*, const BrushInfo*, const DrawState&) override {
    out_->shapes.push_back(shape);
    // The descriptor holds only a pointer to its points, so they are copied here, during the call,
    // instead of being read later from the kept descriptor.
    if (shape.kind == ShapeKind::Polygon) {
      out_->polygons.emplace_back(shape.points, shape.points + shape.count);
    }
  }
  // Arcs, filled regions and blits leave no trace in Captured, so a test can't look for them
  // there.
  void ArcStroke(const RECT&, double, double, const PenInfo&, const DrawState&) override {}
  void FillRegion(const Region&, const BrushInfo&, const DrawState&) override {}
  void DrawText(const TextRun&, const DrawState&) override { out_->texts++; }
  bool Blit(int, int, int, int, const Pixmap*, int, int, int, int, DWORD, const BrushInfo*,
            COLORREF, const DrawState&) override {
    return true;
  }

 private:
  // Not owned; it must outlive the device.
  Captured* out_;
  std::shared_ptr<TextEngine> text_;
};

// A drawing context as a host sets one up: offsets 0, no reduction and a
// large extent, drawing into a recording.
class TestDrawAt : public DrawAt {
 public:
  explicit TestDrawAt(HDC hdc) {
    SetHdc(hdc);
    // A new context starts with a reduction of one bit, so it is set to 0 here for coordinates to
    // reach the device unchanged.
    SetPreScl(0);
    SetLogExtX(20000);
    SetLogExtY(20000);
  }
  using DrawAt::ClipPnt;
  using DrawAt::SetLogExtX;
  using DrawAt::SetPenWidths;
  using DrawAt::SetPreScl;
  using DrawAt::xformR;
};

class DrawAtTest : public pm::test::ProcdataTest {
 protected:
  DrawAtTest() : rec_(CreateRecordingDC(nullptr)), at_(rec_) {}
  ~DrawAtTest() override { DeleteDC(rec_); }

  // Plays what was recorded onto a capturing device.
  Captured Replay() {
    // The device writes into this local through a pointer, so the target is deleted before the
    // function returns. The recording itself is kept and still holds its contents afterwards.
    Captured out;
    HDC target = CreateDeviceDC(
        std::make_unique<CaptureDevice>(&out, std::make_shared<FixedTextEngine>(FixedMetrics{})));
    EXPECT_TRUE(ReplayRecording(rec_, target));
    DeleteDC(target);
    return out;
  }

  // Must stay declared before at_, whose constructor is given this handle.
  HDC rec_;
  TestDrawAt at_;
};

TEST_F(DrawAtTest, NewContextHoldsTheDocumentedState) {
  DrawAt fresh;
  EXPECT_EQ(fresh.GetModel(), nullptr);
  EXPECT_EQ(fresh.GetDC(), nullptr);
  EXPECT_EQ(fresh.GetMetaFileA(), 0);
  EXPECT_EQ(fresh.Is16GDI(), 1);
  // The reduction of a new context is one bit.
  LONG x = 101, y = -7;
  // 101 >> 1 is 50. For -7 the shift rounds down to -4, where a division by 2 would give -3.
  fresh.xform(&x, &y, 0);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, -4);  // arithmetic shift
}

TEST_F(DrawAtTest, PenWidthsFollowTheScaleWithTheirFloors) {
  struct Case {
    LONG scale;
    int nor, wide, box;
  };
  // The widths are 200, 300 and 500 divided by the scale, but at least 2, 3 and 5. A scale of 60
  // gives 3, 5 and 8 with the fractions dropped; 1000 would give 0 and is held at the floors. Zero
  // and negative scales count as 1.
  for (const Case c : {Case{0, 200, 300, 500}, Case{1, 200, 300, 500}, Case{100, 2, 3, 5},
                       Case{1000, 2, 3, 5}, Case{-5, 200, 300, 500}, Case{60, 3, 5, 8}}) {
    SCOPED_TRACE(c.scale);
    at_.SetPenWidths(c.scale);
    EXPECT_EQ(g_pnorwdt, c.nor);
    EXPECT_EQ(g_pwidewdt, c.wide);
    EXPECT_EQ(g_pwideboxwdt, c.box);
  }
}

TEST_F(DrawAtTest, RectangleCornersNearTheEdgeMoveOutAndFarOnesAreClamped) {
  ASSERT_TRUE(at_.Rectangle(-50, 10, 200, 300));
  ASSERT_TRUE(at_.Rectangle(-40000, 10, 200, 300));
  ASSERT_TRUE(at_.Ellipse(-50, 10, 200, 300));
  const Captured out = Replay();
  ASSERT_EQ(out.shapes.size(), 3u);
  // A corner a little outside is put at a fixed 100 beyond the edge, so -50 becomes -100; one
  // beyond the safe range is held at -32000 instead.
  EXPECT_EQ(out.shapes[0].box.left, -100);
  EXPECT_EQ(out.shapes[1].box.left, -32000);
  EXPECT_EQ(out.shapes[2].box.left, -50);  // ellipses are not extended
  EXPECT_EQ(out.shapes[0].box.top, 10);
}

TEST_F(DrawAtTest, ShapesOutsideTheExtentDrawNothing) {
  // The extent is 20000, so 20001 is the first start that lies outside. On the other side a shape
  // is dropped when its right or bottom edge is below 0.
  EXPECT_EQ(at_.Rectangle(20001, 10, 20050, 50), 0);  // starts right of the extent
  EXPECT_EQ(at_.Rectangle(10, 20001, 50, 20050), 0);  // starts below it
  EXPECT_EQ(at_.Rectangle(-300, 10, -200, 50), 0);    // ends left of 0
  EXPECT_EQ(at_.RoundRect(10, -300, 50, -200, 4, 4), 0);
  EXPECT_EQ(at_.CreateRectRgn(-300, 10, -200, 50), nullptr);
  EXPECT_EQ(at_.CreateEllipticRgn(20001, 10, 20050, 50), nullptr);
  EXPECT_EQ(RecordedOperationCount(rec_), 0u);
}

TEST_F(DrawAtTest, CornersJustOutsideTheExtentMoveAHundredOut) {
  // Both coordinates end at 20100, the extent plus 100, although one is 50 and the other 99
  // outside: they are set to that place, not shifted by 100.
  LONG x = 20050, y = 20099;
  const int flags = at_.xformR(&x, &y, 1);
  EXPECT_EQ(flags, 2 | 8);
  EXPECT_EQ(x, 20100);
  EXPECT_EQ(y, 20100);
  x = 40000, y = -40000;
  // Here 2 and 4 tell that the point is right of and above the area, while 32 and 64 report that x
  // and y were held at the limit of 32000.
  EXPECT_EQ(at_.xformR(&x, &y, 0), 2 | 32 | 4 | 64);
  EXPECT_EQ(x, 32000);
  EXPECT_EQ(y, -32000);
}

TEST_F(DrawAtTest, LineBeyondTheSafeRangeIsCutAtIt) {
  at_.MoveToEx(10, 10, nullptr);
  // The start is inside the range, so only the far end is changed.
  ASSERT_TRUE(at_.LineTo(50000, 10));
  const Captured out = Replay();
  ASSERT_EQ(out.lines.size(), 1u);
  ASSERT_EQ(out.lines[0].size(), 2u);
  EXPECT_EQ(out.lines[0][0].x, 10);
  EXPECT_EQ(out.lines[0][0].y, 10);
  EXPECT_EQ(out.lines[0][1].x, 32000);
  EXPECT_EQ(out.lines[0][1].y, 10);
}

TEST_F(DrawAtTest, LineWhollyBeyondTheRangeDrawsNothingAndTheNextStartsAnew) {
  at_.MoveToEx(40000, 10, nullptr);
  // The line is dropped but the position still moves on, and it is kept unclipped: the next line
  // is worked out from (50000, 10), not from a cut point.
  EXPECT_EQ(at_.LineTo(50000, 10), 1);  // the answer of the restarting MoveToEx
  EXPECT_EQ(RecordedOperationCount(rec_), 0u);
  ASSERT_TRUE(at_.LineTo(100, 10));  // starts again at (50000, 10), cut to 32000
  const Captured out = Replay();
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.lines[0][0].x, 32000);
  EXPECT_EQ(out.lines[0][1].x, 100);
}

TEST_F(DrawAtTest, PolylineThatLeavesAndReentersRestartsAtTheReentry) {
  at_.MoveToEx(10, 100, nullptr);
  at_.LineTo(100, 100);
  at_.LineTo(100, 50000);  // leaves below: cut at 32000
  at_.LineTo(200, 50000);  // wholly outside: nothing
  at_.LineTo(200, 100);    // comes back: from (200, 32000), no chord from (100, 32000)
  at_.LineTo(300, 100);    // and goes on from there
  const Captured out = Replay();
  // Five LineTo calls give four strokes, as the one along y 50000 is wholly outside.
  ASSERT_EQ(out.lines.size(), 4u);
  EXPECT_EQ(out.lines[1].back().x, 100);
  EXPECT_EQ(out.lines[1].back().y, 32000);
  EXPECT_EQ(out.lines[2].front().x, 200);
  EXPECT_EQ(out.lines[2].front().y, 32000);
  EXPECT_EQ(out.lines[2].back().y, 100);
  EXPECT_EQ(out.lines[3].front().x, 200);
  EXPECT_EQ(out.lines[3].back().x, 300);
}

TEST_F(DrawAtTest, SlantedLineOutOfRangeKeepsItsDirectionWhenItComesBack) {
  at_.MoveToEx(1000, 1000, nullptr);
  // The slope is 32000 / 64000 = 0.5, so at x 32000 the line is at 1000 + 31000 * 0.5 = 16500.
  // Limiting each coordinate on its own would give (32000, 32000) and bend the line.
  at_.LineTo(65000, 33000);  // cut where it leaves: (32000, 16500)
  at_.LineTo(1000, 1000);    // back along the same line
  const Captured out = Replay();
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_EQ(out.lines[0].back().x, 32000);
  EXPECT_EQ(out.lines[0].back().y, 16500);
  EXPECT_EQ(out.lines[1].front().x, 32000);
  EXPECT_EQ(out.lines[1].front().y, 16500);
}

TEST_F(DrawAtTest, ClipOfADiagonalFindsTheCrossingPoint) {
  struct Case {
    const char* name;
    LONG x, y, ox, oy;
    int result;
    LONG cx, cy;
  };
  // ClipPnt moves (x, y) along the line from (ox, oy). In the right then bottom case the cut at x
  // 32000 still leaves y near 60121, so a second cut at y 32000 follows: x = 1000 + 32000 * 33000
  // / 64000 = 17500. A point far left is cut near 0 rather than at -32000. In the huge cases the
  // distance can be 4000000000, more than a 32-bit LONG holds, so the arithmetic has to be wider.
  // Where the answer is 0 the point comes back as given.
  const Case cases[] = {
      {"inside", 10, 20, 0, 0, 1, 10, 20},
      {"left edge", -1000, 1000, 1000, 1000, 1, -1000, 1000},
      {"far left", -40000, 1000, 1000, 1000, 1, 0, 1000},
      {"left diagonal", -39000, 40000, 1000, 0, 1, -1, 1001},
      {"right diagonal", 65000, 33000, 1000, 1000, 1, 32000, 16500},
      {"right then bottom", 34000, 64000, 1000, 0, 1, 17500, 32000},
      {"below", 1000, 64000, 1000, 0, 1, 1000, 32000},
      {"both right", 40000, 100, 33000, 200, 0, 40000, 100},
      {"huge", 2000000000, 2000000000, 0, 0, 1, 32000, 32000},
      {"huge from far left", 2000000000, 1000, -2000000000, 2000000000, 0, 2000000000, 1000},
      {"huge through the corner", -2000000000, -2000000000, 2000000000, 2000000000, 0, -2000000000,
       -2000000000},
      {"huge slanted", -2000000000, 0, 2000000000, 20000, 1, -1, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LONG x = c.x, y = c.y;
    EXPECT_EQ(at_.ClipPnt(&x, &y, c.ox, c.oy), c.result);
    EXPECT_EQ(x, c.cx);
    EXPECT_EQ(y, c.cy);
  }
}

TEST_F(DrawAtTest, PolygonOfManyPointsLeavesTheCallersArrayUnchanged) {
  for (int n : {3, 20, 21, 40}) {
    SCOPED_TRACE(n);
    // The recording lives through the whole loop, so it is emptied for each size; otherwise the
    // replay would bring back earlier polygons too.
    ClearRecording(rec_);
    std::vector<POINT> pts;
    // Every second point lies at y 50000, beyond the range, so clipping has work to do at each
    // size.
    for (int i = 0; i < n; ++i) pts.push_back({i * 3000 - 5000, (i % 2) * 50000});
    const std::vector<POINT> before = pts;
    ASSERT_TRUE(at_.Polygon(pts.data(), n));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(pts[i].x, before[i].x);
      EXPECT_EQ(pts[i].y, before[i].y);
    }
    const Captured out = Replay();
    ASSERT_EQ(out.polygons.size(), 1u);
    ASSERT_EQ(out.polygons[0].size(), static_cast<size_t>(n));
    for (const POINT& p : out.polygons[0]) {
      EXPECT_LE(p.y, 32000);
      EXPECT_GE(p.x, -32000);
    }
  }
}

TEST_F(DrawAtTest, PolygonNCClipsTheCallersPointsInPlace) {
  POINT pts[3] = {{10, 10}, {50000, 10}, {10, 100}};
  ASSERT_TRUE(at_.PolygonNC(pts, 3));
  // Unlike Polygon, this variant writes the clipped values into the array it is given, so the
  // original points are lost to the caller.
  EXPECT_EQ(pts[1].x, 32000);
}

TEST_F(DrawAtTest, ReducedTextIsDrawnAsABoxOfHalfItsSize) {
  DrawAt reduced;  // the reduction of a new context: one bit
  // Leaves the reduction alone, so the one bit of a new context applies.
  struct Host : DrawAt {
    explicit Host(HDC hdc) {
      SetHdc(hdc);
      SetLogExtX(20000);
      SetLogExtY(20000);
    }
  } host(rec_);
  ASSERT_TRUE(host.TextOutA(100, 200, "abcd", 4));  // 4 x 8 wide, 16 high on the recording
  ASSERT_TRUE(at_.TextOutA(100, 200, "abcd", 4));   // no reduction: the text itself
  const Captured out = Replay();
  // The single box comes from host: 32 by 16 halved to 16 by 8, with its corner at (50, 100). The
  // text drawn through at_ is counted in texts instead.
  ASSERT_EQ(out.shapes.size(), 1u);
  EXPECT_EQ(out.shapes[0].box.left, 50);
  EXPECT_EQ(out.shapes[0].box.top, 100);
  EXPECT_EQ(out.shapes[0].box.right - out.shapes[0].box.left, 16);
  EXPECT_EQ(out.shapes[0].box.bottom - out.shapes[0].box.top, 8);
  EXPECT_EQ(out.texts, 1);
}

TEST_F(DrawAtTest, TextBelowTheExtentOrWhollyLeftIsNotDrawn) {
  EXPECT_EQ(at_.TextOutA(100, 20001, "ab", 2), 0);
  // The text would end at -100 + 16 = -84.
  EXPECT_EQ(at_.TextOutA(-100, 10, "ab", 2), 0);  // 16 wide: ends left of 0
  EXPECT_EQ(RecordedOperationCount(rec_), 0u);
}

TEST_F(DrawAtTest, MetafileTextIsMeasuredUnreducedOnTheFrameContext) {
  // A frame whose characters measure 4 by 10 (the default's are 8 by 16).
  struct NarrowFrame : pm::procdata::MeasuringFrameDC {
    HDC get() override { return CreateMeasuringDC({4, 10, 8, 2, 0}); }
  } frame;
  pm::procdata::SetFrameDCHost(&frame);
  struct Meta : DrawAt {
    explicit Meta(HDC hdc) {
      SetHdc(hdc);
      // The metafile setting is the difference under test; the reduction stays at one bit, yet the
      // text box must not be halved.
      SetMetaFile(1);
      SetLogExtX(20000);
      SetLogExtY(20000);
    }
  } meta(rec_);
  ASSERT_TRUE(meta.TextOutA(100, 200, "abcd", 4));
  const Captured out = Replay();
  ASSERT_EQ(out.shapes.size(), 1u);
  EXPECT_EQ(out.shapes[0].box.right - out.shapes[0].box.left, 16);
  // The height is what tells the two ways of measuring apart: text of 8 by 16 per character,
  // halved, would also be 16 wide but only 8 high.
  EXPECT_EQ(out.shapes[0].box.bottom - out.shapes[0].box.top, 10);
}

TEST_F(DrawAtTest, BoundingBoxTestAndArcRejectWhatLiesOutside) {
  struct Case {
    const char* name;
    RECT r;
    int inside;
  };
  // An overlap is enough: the rectangle that sticks out on all four sides counts as inside.
  for (const Case& c :
       {Case{"inside", {10, 10, 50, 50}, 1}, Case{"left", {-90, 10, -1, 50}, 0},
        Case{"right", {20001, 10, 20050, 50}, 0}, Case{"above", {10, -90, 50, -1}, 0},
        Case{"below", {10, 20001, 50, 20050}, 0}, Case{"straddles", {-90, -90, 30000, 30000}, 1}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(at_.IsBBoxInWindow(&c.r), c.inside);
  }
  EXPECT_EQ(at_.Arc(40000, 10, 40100, 100, 0, 0, 0, 0), 0);
  EXPECT_EQ(at_.Arc(-40100, -40100, -40000, -40000, 0, 0, 0, 0), 0);
  // Counted before the last arc, which is drawn and would add to the recording.
  EXPECT_EQ(RecordedOperationCount(rec_), 0u);
  EXPECT_TRUE(at_.Arc(10, 10, 100, 100, 100, 50, 10, 50));
}

TEST_F(DrawAtTest, BitmapIdsOfNoneAndMissingDrawNothing) {
  RECT r{0, 0, 10, 10};
  // An id of -1 stands for no bitmap.
  EXPECT_EQ(at_.DrawBitmap(nullptr, static_cast<UINT>(-1), &r, 0), 0);
  EXPECT_EQ(at_.DrawRoleDictDIB(-1, &r, 1, 0), 0);
  EXPECT_EQ(at_.DrawRoleDictDIB(3, &r, 1, 0), 0);  // no model
}

TEST_F(DrawAtTest, RoleDictionaryBitmapsGoThroughTheInstalledDrawerInDeviceCoordinates) {
  sModel model{};
  // Any non-null value will do: the drawer below leaves this parameter unnamed and so does not
  // read it.
  model.role_dict = reinterpret_cast<CRDRoleDictionary*>(&model);
  at_.SetModel(&model);
  RECT seen{};
  LONG seen_id = 0;
  pm::procdata::SetRoleDictDIBDrawer(
      [&](CRDRoleDictionary*, LONG id, HDC, const RECT& r, int, BYTE) {
        seen = r;
        seen_id = id;
        return 1;
      });
  // With one bit of reduction the rectangle (100, 200, 300, 400) must reach the drawer with left
  // 50 and bottom 200, already in device coordinates.
  at_.SetPreScl(1);
  RECT r{100, 200, 300, 400};
  EXPECT_EQ(at_.DrawRoleDictDIB(7, &r, 1, 0), 1);
  EXPECT_EQ(seen_id, 7);
  EXPECT_EQ(seen.left, 50);
  EXPECT_EQ(seen.bottom, 200);
  // Its right edge is at -200, so the call must answer 0.
  RECT outside{-400, 0, -200, 10};
  EXPECT_EQ(at_.DrawRoleDictDIB(7, &outside, 1, 0), 0);
}

TEST_F(DrawAtTest, BitmapIsStretchedIntoTheTransformedRectangle) {
  HBITMAP bmp = CreateBitmap(4, 4, 1, 32, nullptr);
  RECT r{10, 10, 50, 90};
  EXPECT_TRUE(at_.DrawBitmap(bmp, &r, 1));
  RECT outside{-100, 0, -50, 10};
  EXPECT_EQ(at_.DrawBitmap(bmp, &outside, 0), 0);
  DeleteObject(bmp);
  const Captured out = Replay();
  // CaptureDevice keeps nothing from Blit, so the pixels of the bitmap are not among the shapes.
  ASSERT_EQ(out.shapes.size(), 1u);  // the grey background
}

TEST_F(DrawAtTest, OffsetsAndReductionRoundTripThroughLogicalPoints) {
  struct Host : DrawAt {
    explicit Host(HDC hdc) {
      SetHdc(hdc);
      SetXOff(100);
      SetYOff(-40);
      SetPreScl(2);
    }
  } host(rec_);
  POINT p[1] = {{300, 200}};
  // The offset is added before the reduction: (300 + 100) >> 2 = 100 and (200 - 40) >> 2 = 40. The
  // way back shifts first and then takes the offset off. It is exact here because 400 and 160 are
  // multiples of 4; an x of 301 would also give 100 and come back as 300.
  ASSERT_TRUE(host.LPtoDP(p, 1));
  EXPECT_EQ(p[0].x, 100);
  EXPECT_EQ(p[0].y, 40);
  ASSERT_TRUE(host.DPtoLP(p, 1));
  EXPECT_EQ(p[0].x, 300);
  EXPECT_EQ(p[0].y, 200);
}

}  // namespace
