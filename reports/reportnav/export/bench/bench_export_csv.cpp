// Exporting 100,000 rows of 10 columns as CSV through the print engine,
// against writing the same bytes to a file directly in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/binio.h"
#include "platform/core/services.h"
#include "platform/gdi/printing.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav;

// Fills every cell with a different text, "v0-0" up to "v99999-9" for 100,000 rows, so no value
// repeats the one above it. The longest of these takes 9 bytes with its end mark, well within the
// buffer.
HRTM MakeRows(int rows) {
  const HRTM table = rtm_create("Bench", 64, 10);
  for (int c = 0; c < 10; ++c) {
    const std::string name = "Column " + std::to_string(c);
    rtm_col_add(table, RTM_COL_STRING, name.c_str());
  }
  char text[32];
  for (int r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_row_add(table);
    for (int c = 0; c < 10; ++c) {
      std::snprintf(text, sizeof text, "v%d-%d", r, c);
      rtm_row_set(table, row, c, RtmValue::Text(text));
    }
  }
  return table;
}

// The save dialog answers the bench's file.
struct SaveToPath final : NoExportWindows {
  std::string path;
  bool chooseSaveFile(const std::string&, const std::string&, const std::string&,
                      std::string& out) override {
    out = path;
    return true;
  }
};

// Everything the benchmarks share, prepared once: folder, virtual printer, export targets and the
// report itself. Building the rows is therefore not part of any timing.
struct Setup {
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_export_csv";
  report::CReport* report = nullptr;
  std::string path;
  SaveToPath saveTo;
  Setup() {
    std::filesystem::create_directories(folder);
    BrowserApp().SetDataFolder(folder.string());
    Browser().flags = KWBR_UNATTENDED;
    pm::platform::InstallService(std::make_shared<pm::platform::VirtualPrinter>());
    InstallExportTargets();
    path = (folder / "rows.csv").string();
    // The path is filled in before the host is installed. The host is handed over as a pointer to
    // a member, so this object has to stay alive as long as exports run.
    saveTo.path = path;
    SetExportWindowHost(&saveTo);
    report = new report::CReport(nullptr, new report::CReportRowSet(MakeRows(100000)));
  }
};

// Built on the first call, which each benchmark makes before its timed loop, and kept until the
// program ends.
Setup& Bench() {
  static Setup setup;
  return setup;
}

void BM_ExportCsv(benchmark::State& state) {
  Setup& s = Bench();
  CCsvTarget csv;
  csv.SetShowRepeatedValues(true);
  for (auto _ : state) {
    // Every pass sets the file target again and uses a new job, so the time covers the whole
    // export: device objects, layout and output. The target must be set on the job before these
    // steps.
    csv.SetToFile();
    print::CPrintJob job(s.report, nullptr);
    job.SetExportTarget(&csv);
    job.CreateDeviceObjects();
    job.LayoutPages(print::kOptTabular);
    job.StartOutput(1);
  }
  // Throws if the export left no file, so a failed export can't pass as a fast one.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(s.path));
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

// The same bytes written straight to a file.
void BM_WriteSameBytes(benchmark::State& state) {
  // Needs the rows.csv that BM_ExportCsv writes, so that benchmark has to run first; without the
  // file the string is empty and the loop measures writing nothing. The reading itself is not
  // timed.
  Setup& s = Bench();
  std::ifstream in(s.path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string copy = (s.folder / "direct.csv").string();
  for (auto _ : state) {
    // "wb" empties the file on opening, so each pass writes the full size again instead of adding
    // to it.
    std::FILE* f = std::fopen(copy.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteSameBytes)->Unit(benchmark::kMillisecond);

// The same bytes saved as the export saves them: a file beside the target,
// synced, then renamed over it.
void BM_WriteSameBytesSafely(benchmark::State& state) {
  Setup& s = Bench();
  std::ifstream in(s.path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string copy = (s.folder / "direct.csv").string();
  // The target exists from the second pass at the latest, so nearly every pass includes replacing
  // a file. Set against the direct write, this shows the cost of the sync and rename alone.
  for (auto _ : state) pm::platform::AtomicWriteFile(copy, bytes.data(), bytes.size());
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteSameBytesSafely)->Unit(benchmark::kMillisecond);

}  // namespace
