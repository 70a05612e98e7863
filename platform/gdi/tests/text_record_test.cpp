// Text measuring on the measuring context, DrawText's layout, recording and
// replay.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/tests/gdi_test_util.h"

using namespace pm::platform::gdi;
using pm::test::MemDC;

namespace {

// Owns its measuring context for one scope. The destructor deletes the context, so a test must
// take out and delete its own objects before the scope ends.
struct Measuring {
  HDC dc;
  explicit Measuring(const FixedMetrics& m) : dc(CreateMeasuringDC(m)) {}
  ~Measuring() { DeleteDC(dc); }
};

// In order: average character width 7, height 15, ascent 12, internal leading 2 and external
// leading 3. The descent is not given; it follows as 15 - 12 = 3.
const FixedMetrics kMetrics{7, 15, 12, 2, 3};

}  // namespace

TEST(Measuring, ReportsExactlyTheMetricsItWasGiven) {
  Measuring m(kMetrics);
  // The requested height of 40 must not show in the metrics. Only the weight and the face name
  // come from the font.
  HFONT f = CreateFont(-40, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(m.dc, f);
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetrics(m.dc, &tm));
  EXPECT_EQ(tm.tmAveCharWidth, 7);
  EXPECT_EQ(tm.tmHeight, 15);
  EXPECT_EQ(tm.tmAscent, 12);
  EXPECT_EQ(tm.tmDescent, 3);
  EXPECT_EQ(tm.tmInternalLeading, 2);
  EXPECT_EQ(tm.tmExternalLeading, 3);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
  char face[LF_FACESIZE];
  GetTextFace(m.dc, sizeof face, face);
  EXPECT_STREQ(face, "Arial");
  SelectObject(m.dc, old);
  DeleteObject(f);
}

TEST(Measuring, ExtentIsTheSumOfCharacterWidthsPlusTheCharacterExtra) {
  Measuring m(kMetrics);
  for (int extra : {0, 1, 3}) {
    SCOPED_TRACE(extra);
    SetTextCharacterExtra(m.dc, extra);
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentPoint32(m.dc, "Process", 7, &sz));
    // The extra is added to each of the seven characters, the last one included: with 3 the width
    // is 7 * 10 = 70. The height does not change.
    EXPECT_EQ(sz.cx, 7 * (7 + extra));
    EXPECT_EQ(sz.cy, 15);
    // An empty text is 0 wide even when an extra is set.
    GetTextExtentPoint32(m.dc, "", 0, &sz);
    EXPECT_EQ(sz.cx, 0);
  }
}

TEST(Measuring, ExtentsScaleBackToLogicalUnits) {
  Measuring m(kMetrics);
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExtEx(m.dc, 2, 2, nullptr);
  SetViewportExtEx(m.dc, 1, 1, nullptr);
  SIZE sz{};
  GetTextExtentPoint32(m.dc, "abcd", 4, &sz);
  EXPECT_EQ(sz.cx, 56);  // 28 pixels are 56 logical units
  EXPECT_EQ(sz.cy, 30);
}

TEST(DrawTextLayout, CalcRectMeasuresWrappedAndSingleLines) {
  Measuring m(kMetrics);
  struct Case {
    const char* name;
    const char* text;
    UINT format;
    int width;  // of the rectangle given
    LONG right, bottom;
  };
  const Case cases[] = {
      {"single line", "abc def", DT_SINGLELINE, 100, 49, 15},
      {"wraps at spaces", "abc def ghi", DT_WORDBREAK, 50, 49, 30},
      {"long word stays whole", "abcdefghij xy", DT_WORDBREAK, 30, 70, 30},
      {"long word broken where it meets the edge", "abcdefghij xy", DT_WORDBREAK | DT_EDITCONTROL,
       30, 28, 60},
      {"long word after a short one", "ab abcdefgh", DT_WORDBREAK | DT_EDITCONTROL, 30, 28, 45},
      {"words that fit break at spaces alone", "abc def ghi", DT_WORDBREAK | DT_EDITCONTROL, 50, 49,
       30},
      {"line breaks", "ab\r\ncdef\nx", 0, 100, 28, 45},
      {"prefix removed", "&File", DT_SINGLELINE, 100, 28, 15},
      {"no prefix", "&File", DT_SINGLELINE | DT_NOPREFIX, 100, 35, 15},
      {"double ampersand", "a&&b", DT_SINGLELINE, 100, 21, 15},
      {"tabs expand", "a\tb", DT_SINGLELINE | DT_EXPANDTABS, 200, 63, 15},
      {"external leading", "x\ny", DT_EXTERNALLEADING, 100, 7, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bottom of 5 fits none of the expected heights, so a rectangle that is not updated fails
    // the test.
    RECT r{0, 0, c.width, 5};
    // DT_CALCRECT changes the rectangle and draws nothing. The length -1 means that the text ends
    // at its null character.
    int h = DrawText(m.dc, c.text, -1, &r, c.format | DT_CALCRECT);
    EXPECT_EQ(r.right, c.right);
    EXPECT_EQ(r.bottom, c.bottom);
    EXPECT_EQ(h, c.bottom);
  }
}

TEST(DrawTextLayout, CentredAndVerticallyCentredLinesLandInTheMiddle) {
  HDC rec = CreateRecordingDC(nullptr);
  MemDC m(100, 60);
  // The text is 32 wide and 16 high, so its cell starts at (100 - 32) / 2 = 34 and (60 - 16) / 2 =
  // 22.
  RECT r{0, 0, 100, 60};
  SetBkMode(m.dc, OPAQUE);
  SetBkColor(m.dc, RGB(0, 0, 0));
  // The default raster text engine draws no glyphs but fills opaque cells.
  DrawText(m.dc, "abcd", 4, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  // 4 characters of 8 pixels, 16 high: cells (34..66, 22..38).
  EXPECT_EQ(m.At(34, 22), RGB(0, 0, 0));
  // The far edges are exclusive: (65,37) is the last filled pixel and (66,38) the first one
  // outside.
  EXPECT_EQ(m.At(65, 37), RGB(0, 0, 0));
  EXPECT_EQ(m.At(33, 22), RGB(255, 255, 255));
  EXPECT_EQ(m.At(66, 38), RGB(255, 255, 255));
  DeleteDC(rec);
}

TEST(TextAlignment, ReferencePointFollowsTheAlignmentFlags) {
  struct Case {
    UINT align;
    int left, top;  // top-left of the 16 by 8 cell drawn at (50, 30)
  };
  // The cell is 8 wide and 16 high. Right alignment moves it left by 8, centring by 4, and bottom
  // alignment moves it up by 16. The baseline case moves it up by 13, the ascent of this font.
  const Case cases[] = {{TA_LEFT | TA_TOP, 50, 30},
                        {TA_RIGHT | TA_TOP, 42, 30},
                        {TA_CENTER | TA_TOP, 46, 30},
                        {TA_LEFT | TA_BASELINE, 50, 17},
                        {TA_LEFT | TA_BOTTOM, 50, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    // A new context for each case starts with the default alignment and a white surface.
    MemDC m(100, 60);
    SetBkColor(m.dc, RGB(0, 0, 0));
    SetTextAlign(m.dc, c.align);
    TextOut(m.dc, 50, 30, "x", 1);
    EXPECT_EQ(m.At(c.left, c.top), RGB(0, 0, 0));
    EXPECT_EQ(m.At(c.left + 7, c.top + 15), RGB(0, 0, 0));
    EXPECT_EQ(m.At(c.left - 1, c.top), RGB(255, 255, 255));
    EXPECT_EQ(m.At(c.left + 8, c.top + 16), RGB(255, 255, 255));
  }
}

namespace {

// A scene with most kinds of call, drawn the same way on any context.
void Scene(HDC dc, HDC bitmapSource) {
  // Two logical units are one pixel, so coordinates up to 190 fit on a surface of 100 by 100.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowExtEx(dc, 2, 2, nullptr);
  SetViewportExtEx(dc, 1, 1, nullptr);
  HPEN pen = CreatePen(PS_DOT, 0, RGB(200, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 120, 0));
  const BYTE bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
  HBITMAP patBits = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH pattern = CreatePatternBrush(patBits);
  DeleteObject(patBits);
  HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, brush);
  HGDIOBJ of = SelectObject(dc, font);
  Rectangle(dc, 10, 10, 120, 80);
  Ellipse(dc, 100, 20, 180, 110);
  SelectObject(dc, pattern);
  // The selected brush is a monochrome pattern, so the text colour must be set before RoundRect:
  // it colours the zero bits.
  SetTextColor(dc, RGB(0, 0, 255));
  RoundRect(dc, 20, 90, 150, 150, 20, 20);
  POINT tri[] = {{0, 0}, {60, 10}, {20, 70}};
  Polygon(dc, tri, 3);
  SetROP2(dc, R2_XORPEN);
  MoveToEx(dc, 0, 100, nullptr);
  LineTo(dc, 190, 5);
  // Back to plain painting, otherwise the arc, the region and the text below would be XORed too.
  SetROP2(dc, R2_COPYPEN);
  Arc(dc, 40, 40, 160, 140, 160, 90, 40, 90);
  HRGN rgn = CreateEllipticRgn(60, 60, 90, 90);
  FillRgn(dc, rgn, brush);
  SetBkColor(dc, RGB(240, 240, 0));
  TextOut(dc, 30, 150, "Recorded", 8);
  RECT box{100, 120, 190, 190};
  DrawText(dc, "several words wrap here", -1, &box, DT_WORDBREAK | DT_CENTER);
  StretchBlt(dc, 150, 150, 40, 40, bitmapSource, 0, 0, 4, 4, SRCCOPY);
  // The old objects return to the context first, because the scene's own are deleted below.
  SelectObject(dc, op);
  SelectObject(dc, ob);
  SelectObject(dc, of);
  // On a recording context the handles are gone before the replay, so the recording can't depend
  // on them.
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(pen), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(pattern),
        static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(rgn)}) {
    DeleteObject(o);
  }
}

}  // namespace

TEST(Recording, ReplayGivesTheSamePixelsAsDrawingDirectly) {
  MemDC src(4, 4);
  SetPixel(src.dc, 1, 1, RGB(255, 0, 0));
  SetPixel(src.dc, 2, 3, RGB(0, 0, 255));
  MemDC direct(100, 100, RGB(250, 250, 250));
  Scene(direct.dc, src.dc);
  HDC rec = CreateRecordingDC(direct.dc);
  Scene(rec, src.dc);
  EXPECT_GT(RecordedOperationCount(rec), 20u);
  // Drawing into the source afterwards does not change the recording.
  SetPixel(src.dc, 1, 1, RGB(0, 255, 0));
  // The target starts with the same colour as the direct one, since the XOR line makes the result
  // depend on what was there before.
  MemDC replayed(100, 100, RGB(250, 250, 250));
  ASSERT_TRUE(ReplayRecording(rec, replayed.dc));
  EXPECT_EQ(replayed.Pixels(), direct.Pixels());
  // Replay leaves the target's state as it was and its objects deleted.
  EXPECT_EQ(GetMapMode(replayed.dc), MM_TEXT);
  // Counted after one full replay, so the second replay must delete as many objects as it creates.
  const size_t live = LiveObjectCount();
  ReplayRecording(rec, replayed.dc);
  EXPECT_EQ(LiveObjectCount(), live);
  DeleteDC(rec);
}

TEST(Recording, ReplayTwiceOfXorFeedbackRestoresThePicture) {
  HDC rec = CreateRecordingDC(nullptr);
  // The drawing mode is recorded with the rectangle, so each replay inverts although the target's
  // own mode was never changed.
  SetROP2(rec, R2_NOT);
  Rectangle(rec, 2, 2, 30, 30);
  MemDC m(40, 40);
  // One pixel differs from the white ground, so the inversion is also tested on a colour other
  // than white.
  SetPixel(m.dc, 5, 5, RGB(1, 2, 3));
  const auto before = m.Pixels();
  ReplayRecording(rec, m.dc);
  EXPECT_NE(m.Pixels(), before);
  ReplayRecording(rec, m.dc);
  EXPECT_EQ(m.Pixels(), before);
  ClearRecording(rec);
  EXPECT_EQ(RecordedOperationCount(rec), 0u);
  // The first argument is an ordinary memory context, which holds no recording, so the call
  // reports failure.
  EXPECT_FALSE(ReplayRecording(m.dc, rec));  // only recordings replay
  DeleteDC(rec);
}
