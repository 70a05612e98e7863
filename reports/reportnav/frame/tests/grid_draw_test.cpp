// Drawing grid items: recorded, replayed onto a bitmap and read back by
// pixel; the context's objects come back and nothing made for a line stays.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/frame/core/grid_draw.h"
#include "reports/reportnav/frame/core/tests/find_tests_double.h"
#include "reports/reportnav/frame/tests/host_font.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace report_test {
namespace {

using namespace pm::reportnav::frame;
using pm::reportnav::controls::CHeadingLayout;

constexpr int kWidth = 60;
constexpr int kRowWidth = 6 * kWidth;

class GridDrawTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    UseHostFont();
    InitReportGraphics(nullptr);
    screen_ = CreateCompatibleDC(nullptr);
    pm::platform::gdi::Pixmap pixels;
    pixels.width = kRowWidth;
    pixels.height = 40;
    pixels.pixels.assign(static_cast<size_t>(kRowWidth) * 40, 0xFFFFFFFFu);
    bitmap_ = pm::platform::gdi::CreateBitmapFromPixmap(std::move(pixels));
    old_ = SelectObject(screen_, bitmap_);
  }
  void TearDown() override {
    SelectObject(screen_, old_);
    DeleteObject(bitmap_);
    DeleteDC(screen_);
    FreeReportGraphics();
    ReportTest::TearDown();
  }
  void Bind(CReport* r) {
    r->SetLaidOut(TRUE);
    bar_.RemoveAllColumns();
    for (DWORD p = 0; p < r->ColumnsInOrder().size(); ++p) {
      bar_.SetColumn(static_cast<int>(p), "", kWidth);
      bar_.SetColumnWidth(static_cast<int>(p), kWidth);
    }
    bar_.Layout(kRowWidth);
    bar_.SetScrollOffset(0);
    lines_.Attach(r, &bar_);
    lines_.Fill();
    state_.lines = &lines_;
  }
  DRAWITEMSTRUCT Item(int item, HDC dc) {
    DRAWITEMSTRUCT d{};
    d.itemID = static_cast<UINT>(item);
    d.itemAction = 0x1;  // draw entire
    d.hDC = dc;
    d.rcItem = RECT{0, 0, kRowWidth, lines_.Report()->LineHeight()};
    return d;
  }
  // Draws the item on a recording context (its objects come back, every
  // object made for the line goes) and on the white bitmap, read by pixel.
  void Draw(int item) {
    // Stock objects and the recording's caches come into being at their first use.
    DrawGridItem(state_, Item(item, screen_));
    HDC warm = pm::platform::gdi::CreateRecordingDC(screen_);
    DrawGridItem(state_, Item(item, warm));
    DeleteDC(warm);
    const size_t live = pm::platform::gdi::LiveObjectCount();
    HDC recording = pm::platform::gdi::CreateRecordingDC(screen_);
    const HGDIOBJ font = GetCurrentObject(recording, OBJ_FONT);
    const HGDIOBJ pen = GetCurrentObject(recording, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(recording, OBJ_BRUSH);
    DrawGridItem(state_, Item(item, recording));
    EXPECT_EQ(GetCurrentObject(recording, OBJ_FONT), font);
    EXPECT_EQ(GetCurrentObject(recording, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(recording, OBJ_BRUSH), brush);
    EXPECT_GT(pm::platform::gdi::RecordedOperationCount(recording), 0u);
    DeleteDC(recording);
    EXPECT_EQ(pm::platform::gdi::LiveObjectCount(), live) << "objects made for the line stay";
    RECT all{0, 0, kRowWidth, 40};
    FillRect(screen_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const size_t before = pm::platform::gdi::LiveObjectCount();
    DrawGridItem(state_, Item(item, screen_));
    EXPECT_EQ(pm::platform::gdi::LiveObjectCount(), before) << "on the bitmap";
    if (std::getenv("GRID_DRAW_DUMP")) {
      const auto bytes = pm::platform::gdi::EncodeBmpFile(*pm::platform::gdi::PixmapOf(bitmap_));
      FILE* f = std::fopen(("/tmp/grid_draw_" + std::to_string(item) + ".bmp").c_str(), "wb");
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
  }
  // Dark pixels (text) in [left, right) of the line.
  int Ink(int left, int right) {
    int n = 0;
    const int h = lines_.Report()->LineHeight();
    for (int x = left; x < right; ++x)
      for (int y = 1; y < h - 1; ++y) {
        const COLORREF c = GetPixel(screen_, x, y);
        if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) ++n;
      }
    return n;
  }
  int CellLeft(int position) { return bar_.Positions()[static_cast<size_t>(position)] + 1; }
  bool Cell(int position) {
    return Ink(CellLeft(position) + 1, CellLeft(position) + kWidth - 3) > 0;
  }

  CHeadingLayout bar_{true, true, nullptr, nullptr};
  CGridLines lines_;
  GridDrawState state_;
  HDC screen_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(GridDrawTest, BlankingFollowsTheCodesAndTheColonColumnGetsItsRule) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Area"},
                                 {RTM_COL_STRING, ":Kind"},
                                 {RTM_COL_STRING, "-Owner"},
                                 {RTM_COL_STRING, "|Item"},
                                 {RTM_COL_STRING, "!Stop"},
                                 {RTM_COL_STRING, "Tail"}});
  AddTextRow(t, {"North", "A", "ann", "one", "s", "t"});
  AddTextRow(t, {"North", "A", "ann", "one", "s", "t"});
  AddTextRow(t, {"North", "B", "ann", "two", "s", "t"});
  CReport* r = MakeReport(t);
  Bind(r);
  struct Case {
    int item;
    bool shown[6];
  };
  const Case cases[] = {
      {0, {true, true, true, true, true, true}},      // no previous row
      {1, {false, false, false, false, true, true}},  // "|" restarts, "!" ends blanking
      {2, {false, true, false, true, true, true}},    // Kind differs; "-" Owner repeats
  };
  for (const Case& c : cases) {
    Draw(c.item);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(Cell(p), c.shown[p]) << "item " << c.item << " col " << p;
    // The ":" column: black 1-pixel line just left of its cell.
    const COLORREF rule = GetPixel(screen_, CellLeft(1) - 1, 2);
    EXPECT_EQ(rule, RGB(0, 0, 0)) << c.item;
    EXPECT_NE(GetPixel(screen_, CellLeft(2) - 1, 2), RGB(0, 0, 0));
  }
}

TEST_F(GridDrawTest, CollapsedColumnReservesItsButtonAreaAndFindMarksShow) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Group"}, {RTM_COL_STRING, "Item"}});
  AddTextRow(t, {"a", "one"});
  AddTextRow(t, {"b", "two"});
  AddTextRow(t, {"b", "three"});
  CReport* r = MakeReport(t);
  // Column 0 collapses; column 1 has a plain find test that shows marks.
  UseFindTests(r, {{0, kFindHideUnmatched | kFindCollapse}, {1, 0}});
  CReportRow row;
  for (LONG p : {0, 1}) {
    r->RowSet()->GetRowAt(p, row);
    row.SetCellMark(0, kMarkFound, TRUE);
    row.SetCellMark(1, kMarkFound, TRUE);  // both heads match the find
  }
  r->UpdateValueChangeMarks();
  ASSERT_TRUE(r->ShowsFindMarks());
  bar_.SetFirstColumnOffset(FindMarkColumnWidth());
  Bind(r);
  ASSERT_EQ(lines_.Count(), 3);  // two heads, trailing
  const int margin = FindMarkColumnWidth();
  // Head "a" has no further rows: no button, yet its text starts after the
  // 12-pixel button area.
  Draw(0);
  const int left = CellLeft(0);
  EXPECT_EQ(Ink(left, left + kTreeButtonWidth), 0);
  EXPECT_GT(Ink(left + kTreeButtonWidth, left + kWidth - 2), 0);
  // The find mark in the margin, drawn without its magenta.
  int marked = 0, magenta = 0;
  for (int x = 0; x < margin; ++x)
    for (int y = 0; y < r->LineHeight(); ++y) {
      const COLORREF c = GetPixel(screen_, x, y);
      if (c != RGB(255, 255, 255)) ++marked;
      if (c == RGB(255, 0, 255)) ++magenta;
    }
  EXPECT_GT(marked, 0);
  EXPECT_EQ(magenta, 0);
  // Head "b" has a further row: the plus button and nothing right of it.
  Draw(1);
  EXPECT_GT(Ink(left, left + kTreeButtonWidth), 0);
  EXPECT_FALSE(Cell(1));
  r->ClearFindCriteria();
}

// The last dark pixel of a cell, from its left edge; -1 when none.
int LastInk(HDC dc, int left, int right, int height) {
  for (int x = right - 1; x >= left; --x)
    for (int y = 1; y < height - 1; ++y) {
      const COLORREF c = GetPixel(dc, x, y);
      if (GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100) return x - left;
    }
  return -1;
}

TEST_F(GridDrawTest, RightAlignedTextEndsAlikeAndTheRowNumberOfARepeatPrints) {
  {
    // A collapsed and a plain column, both right-aligned, with the same value.
    const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Group"}, {RTM_COL_STRING, "Plain"}});
    AddTextRow(t, {"x1", "x1"});
    CReport* r = MakeReport(t);
    UseFindTests(r, {{0, kFindHideUnmatched | kFindCollapse}});
    CReportRow row;
    r->RowSet()->GetRowAt(0, row);
    row.SetCellMark(0, kMarkFound, TRUE);
    Bind(r);
    bar_.SetColumnAlign(0, 1);
    bar_.SetColumnAlign(1, 1);
    Draw(0);
    const int h = r->LineHeight();
    const int a = LastInk(screen_, CellLeft(0), CellLeft(0) + kWidth - 2, h);
    const int b = LastInk(screen_, CellLeft(1), CellLeft(1) + kWidth - 2, h);
    ASSERT_GT(a, kTreeButtonWidth);
    EXPECT_EQ(a, b);
    r->ClearFindCriteria();
    ResetReportPartHosts();
  }
  {
    // A repeated row: its number prints, the next column decides the blanking.
    const HRTM t =
        MakeTable("N", {{RTM_COL_LONG, "No"}, {RTM_COL_STRING, "Area"}, {RTM_COL_STRING, "Item"}});
    for (int i = 1; i <= 2; ++i) {
      const HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 0, RtmValue::Number(i));
      rtm_row_set(t, row, 1, RtmValue::Text("North"));
      rtm_row_set(t, row, 2, RtmValue::Text(i == 1 ? "one" : "two"));
    }
    CReport* r = MakeReport(t);
    r->RowSet()->SetColumnKeyword(0, "number");
    ASSERT_TRUE(r->RowSet()->IsRowNumberColumn(0));
    Bind(r);
    Draw(1);
    EXPECT_TRUE(Cell(0));   // the number prints
    EXPECT_FALSE(Cell(1));  // "North" repeats: blank
    EXPECT_TRUE(Cell(2));
  }
}

TEST_F(GridDrawTest, AWrappedRowHasItsRuleAboveTheFirstLineOnly) {
  const HRTM t = MakeTable("T", {{RTM_COL_STRING, "Key"}, {RTM_COL_STRING, "+Notes"}});
  AddTextRow(t, {"k1", "aa bb cc"});
  AddTextRow(t, {"k2", "dd"});
  CReport* r = MakeReport(t);
  CReportRow row;
  r->RowSet()->GetRowAt(0, row);
  row.SetCellLines(1, {0, 3, 6}, {2, 2, 2});
  Bind(r);
  ASSERT_EQ(lines_.Count(), 5);
  const COLORREF rule = RGB(192, 192, 192);
  const int x = CellLeft(0) + 20;
  for (int item : {0, 1, 2, 3}) {
    Draw(item);
    const bool first = item == 0 || item == 3;
    EXPECT_EQ(GetPixel(screen_, x, 0) == rule, first) << item;
    // The last real line (item 3) also closes with a rule below it.
    EXPECT_EQ(GetPixel(screen_, x, r->LineHeight() - 1) == rule, item == 3) << item;
  }
}

}  // namespace
}  // namespace report_test
