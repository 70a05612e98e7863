// The result grid on large results: filling the items of results with one
// wrap column (every fourth row wrapped onto three lines), and a full
// repaint of a 1400 x 900 grid over 100,000 rows, drawn as the window does
// it into a raster bitmap.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/frame/core/grid_draw.h"
#include "reports/reportnav/frame/core/grid_lines.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav::frame;
using namespace pm::reportnav::report;

// Two benchmarks time the grid on a made-up table: one fills the list of grid lines for 10,000 to
// 100,000 rows, the other draws a window's worth of lines into a bitmap. Result builds the table,
// the report, the headings and the lines in that order, as the lines attach to the report and the
// headings. Both benchmarks call Setup first, which provides the application, the font and the
// report graphics.
struct Result {
  explicit Result(int rows) {
    const HRTM t = rtm_create("Bench", static_cast<DWORD>(rows), 5);
    const char* names[] = {"No", "Name", "State", "Amount", "+Note"};
    const int types[] = {RTM_COL_LONG, RTM_COL_STRING, RTM_COL_STRING, RTM_COL_LONG,
                         RTM_COL_STRING};
    for (int c = 0; c < 5; ++c) rtm_col_add(t, types[c], names[c]);
    for (int i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 0, RtmValue::Number(i + 1));
      const std::string name = "Order " + std::to_string(100000 + i);
      rtm_row_set(t, row, 1, RtmValue::Text(name.c_str()));
      rtm_row_set(t, row, 2, RtmValue::Text(i % 3 ? "open" : "closed"));
      rtm_row_set(t, row, 3, RtmValue::Number(i * 7 % 1000));
      rtm_row_set(t, row, 4, RtmValue::Text("first part second part third part"));
    }
    report = new CReport(nullptr, new CReportRowSet(t));
    CReportRow row;
    // The starts and lengths cut the note into "first part" (0, 10), "second part" (11, 11) and
    // "third part" (23, 10), skipping the spaces between. Rows 0, 4, 8 and so on are wrapped, so
    // 100,000 rows make 75,000 + 3 * 25,000 = 150,000 lines.
    for (bool ok = report->RowSet()->GetFirstRow(row); ok; ok = row.GetNextRow(row))
      if (row.Position() % 4 == 0) row.SetCellLines(4, {0, 11, 23}, {10, 11, 10});
    report->SetLaidOut(TRUE);
    for (int p = 0; p < 5; ++p) {
      bar.SetColumn(p, names[p], 150);
      bar.SetColumnWidth(p, p == 4 ? 700 : 150);
    }
    bar.Layout(1400);
    bar.SetScrollOffset(0);
    lines.Attach(report, &bar);
  }
  ~Result() { delete report; }
  CReport* report = nullptr;
  pm::reportnav::controls::CHeadingLayout bar{true, true, nullptr, nullptr};
  CGridLines lines;
};

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  // The last argument 0 leaves a platform already set in the environment as it is.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps referring to argc and argv, so they are static and live as long as it does.
  static int argc = 1;
  static char arg0[] = "bench_result_grid";
  static char* argv[] = {arg0, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  LOGFONT& font = pm::reportnav::Browser().font;
  font.lfHeight = -12;
  font.lfWeight = 400;
  std::strcpy(font.lfFaceName, "Arial");
  InitReportGraphics(nullptr);
}

void BM_FillItems(benchmark::State& state) {
  Setup();
  Result result(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(result.lines.Fill());
  state.SetComplexityN(state.range(0));
  state.counters["items"] = result.lines.Count();
}
BENCHMARK(BM_FillItems)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state) {
  Setup();
  Result result(100000);
  result.lines.Fill();
  pm::platform::gdi::Pixmap pixels;
  pixels.width = 1400;
  pixels.height = 900;
  pixels.pixels.assign(1400u * 900u, 0xFFFFFFFFu);
  HBITMAP bitmap = pm::platform::gdi::CreateBitmapFromPixmap(std::move(pixels));
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  GridDrawState draw;
  draw.lines = &result.lines;
  // At least 1, because the drawing loop advances by h and would never end with 0. A line height
  // of 15 gives 900 / 15 = 60 items per repaint.
  const int h = std::max<LONG>(result.report->LineHeight(), 1);
  int top = 50000;
  for (auto _ : state) {
    for (int y = 0, i = top; y < 900; y += h, ++i) {
      DRAWITEMSTRUCT d{};
      d.itemID = static_cast<UINT>(i);
      d.itemAction = 1;
      d.hDC = dc;
      d.rcItem = RECT{0, y, 1400, y + h};
      DrawGridItem(draw, d);
    }
    top += 7;  // another screenful each time
  }
  // The bitmap is taken out of the device context first, since GDI does not delete a bitmap that
  // is still selected into one.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
