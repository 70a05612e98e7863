// Arbitrary bytes as the Data Browser's print profile file: a print job
// must load a usable profile table from it (or make the defaults), read and
// change its settings, lay out and print a report with them, and write a
// table that reads back with the same rows.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/lfile.h"
#include "platform/gdi/printing.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace {

using namespace pm::reportnav::print;
using pm::reportnav::report::CReport;
using pm::reportnav::report::CReportRowSet;

// Puts the input where the browser looks for its profiles, then lets a print job load it while
// creating its device objects. The table the job settled on is found by name, checked, read,
// changed and used for two layouts of a small fixed report. It is then written to a copy and read
// back for comparison. Any broken expectation ends the process through one message and an abort.
// Tables are looked up by name, so each run deletes its own before the next begins.
[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_print_profiles: %s\n", why);
  std::abort();
}

HRTM OutputTable() {
  const HRTM t = rtm_create("Out", 4, 3);
  rtm_col_add(t, RTM_COL_STRING, "Name");
  rtm_col_add(t, RTM_COL_STRING, "+Notes");
  rtm_col_add(t, RTM_COL_LONG, "N");
  for (int i = 0; i < 3; ++i) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Text(i == 1 ? "b" : "a"));
    rtm_row_set(t, row, 1, RtmValue::Text("some words to wrap in a column"));
    rtm_row_set(t, row, 2, RtmValue::Number(i));
  }
  return t;
}

// Gives one entry per row in table order. A missing name column, a null cell or a null text
// becomes an empty string, so comparing two results also compares their row counts.
std::vector<std::string> Names(HRTM table) {
  std::vector<std::string> names;
  const int name = ProfileColumnIndex(table, kProfileName);
  for (HRTMROW row = rtm_row_next(table, 0); row != 0; row = rtm_row_next(table, row)) {
    const char* text = name >= 0 && !rtm_is_null(name, row) ? rtm_row_val(name, row).AsText() : "";
    names.emplace_back(text != nullptr ? text : "");
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  // Runs once per process and must come before the profile path is built, since it sets the data
  // folder.
  static const bool once = [] {
    pm::platform::InstallService(std::make_shared<pm::platform::VirtualPrinter>());
    const auto folder = pm::fuzz::ScratchDir() / "data";
    std::filesystem::create_directories(folder);
    pm::reportnav::BrowserApp().SetDataFolder(folder.string());
    return true;
  }();
  (void)once;
  pm::reportnav::Browser().flags = KWBR_UNATTENDED | KWBR_READ_ONLY_RESULTS;
  std::string path;
  pm::reportnav::BuildDataFilePath(pm::reportnav::kProfilesExtension, path);
  const auto input = pm::fuzz::InputFile("input.xvp", data, size);
  // Overwriting matters: the path is the same in every run, and an earlier profile file would
  // otherwise stay in place.
  std::filesystem::copy_file(input, path, std::filesystem::copy_options::overwrite_existing);

  auto* report = new CReport(nullptr, new CReportRowSet(OutputTable()));
  {
    // The job holds a pointer to the report, so this block ends the job before the report is
    // deleted.
    CPrintJob job(report, nullptr);
    if (!job.CreateDeviceObjects()) Fail("no device objects on the virtual printer");
    const HRTM table = rtm_find(pm::reportnav::kPrintProfilesTable);
    if (table == 0 || table != job.ProfileTable()) Fail("no profile table");
    if (ProfileColumnIndex(table, kProfileName) < 0) Fail("a profile table without names");
    if (job.CurrentProfileRow() == 0 || job.DefaultProfileRow() == 0) Fail("no current row");
    RtmValue value;
    for (const ProfileColumn& column : kProfileColumns) job.GetProfileValue(column.name, value);
    // One number and one text setting are changed before the layouts, so the pages and the written
    // copy both come from a modified table.
    job.SetProfileValue(kProfileBorderPen, RtmValue::Number(2));
    job.SetProfileValue(kProfileExportTarget, RtmValue::Text("PDF"));
    std::string printer;
    job.GetPrinterName(printer);
    job.LayoutPages(kOptTabular);
    job.StartOutput(1);  // every setting the file gives, on the pages
    job.LayoutPages(kOptItemPerLine);
    job.StartOutput(1);

    const std::string copy = (pm::fuzz::ScratchDir() / "copy.xvp").string();
    if (!pm::reportnav::WriteTablesFile(copy, {table}, "print profiles")) Fail("not written");
    if (const char* dump = std::getenv("FUZZ_PROFILES_DUMP"))
      std::filesystem::copy_file(copy, dump, std::filesystem::copy_options::overwrite_existing);
    const HFILE file = _lopen(copy.c_str(), OF_READ);
    HRTM read = 0;
    // The open is tested first, so a failed handle never reaches rtm_read.
    if (file == HFILE_ERROR || !rtm_read(file, &read, 0, nullptr, nullptr) || read == 0)
      Fail("the written table does not read back");
    _lclose(file);
    // Compares names in row order and the column count; other cell values are not compared.
    if (Names(read) != Names(table) || rtm_get_ncols(read) != rtm_get_ncols(table))
      Fail("the table read back differs");
    rtm_delete(read);
    rtm_delete(table);
  }
  // A second table may exist under this name; it is deleted too, so that it does not last into the
  // next run.
  if (const HRTM aside = rtm_find("$$$kwbrowse print profiles$$$ unusable")) rtm_delete(aside);
  delete report;
  return 0;
}
