// Paginating and printing a result of n rows and 8 columns into a PDF file
// through the platform's PDF context: the whole print run a user starts.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/services.h"
#include "platform/qt/qt_gdi.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/pdf_printer.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav::print;
using pm::reportnav::report::CReport;
using pm::reportnav::report::CReportRowSet;

// Even columns hold text and odd ones numbers, so both kinds of cell are measured and printed. The
// text repeats every 97 rows: row 100 has "v3-0" in column 0 and 701 in column 1.
HRTM MakeRows(int rows) {
  const HRTM table = rtm_create("Bench", 64, 8);
  for (int c = 0; c < 8; ++c) {
    const std::string name = "Column " + std::to_string(c);
    rtm_col_add(table, c % 2 == 0 ? RTM_COL_STRING : RTM_COL_LONG, name.c_str());
  }
  char text[32];
  for (int r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < 8; ++c) {
      if (c % 2 == 0) {
        std::snprintf(text, sizeof text, "v%d-%d", r % 97, c);
        rtm_row_set(table, row, c, RtmValue::Text(text));
      } else {
        rtm_row_set(table, row, c, RtmValue::Number(r * 7 + c));
      }
    }
  }
  return table;
}

void BM_PaginateAndPrintToPdf(benchmark::State& state) {
  pm::platform::ui::EnsureOffscreenApplication();
  const auto folder = std::filesystem::temp_directory_path() / "bench_print_pdf";
  std::filesystem::create_directories(folder);
  pm::reportnav::BrowserApp().SetDataFolder(folder.string());
  pm::reportnav::Browser().flags = KWBR_UNATTENDED;
  const std::string pdf = (folder / "rows.pdf").string();
  // Installed before the first job is made, so that the jobs find this printer as the platform's
  // service.
  pm::platform::InstallService(std::make_shared<PdfPrinter>(pdf, 300));
  const int rows = static_cast<int>(state.range(0));
  // Built once outside the timed loop: filling the table is not part of the measured time.
  auto* report = new CReport(nullptr, new CReportRowSet(MakeRows(rows)));
  int pages = 0;
  for (auto _ : state) {
    // Each iteration starts from a new job, so no layout or page list carries over. The steps
    // below build on each other: device objects, column widths, page breaks, output.
    CPrintJob job(report, nullptr);
    job.CreateDeviceObjects();
    job.LayoutPages(kOptTabular);
    job.Paginate();
    job.StartOutput(1);
    // Copied out here because the job is destroyed at the end of the iteration.
    pages = job.PageNumber();
  }
  state.counters["pages"] = pages;
  state.SetComplexityN(rows);
  // The jobs that used the report are gone by now, as each one lived inside the loop.
  delete report;
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PaginateAndPrintToPdf)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
