// Arbitrary bytes as an existing result-set file: the export reads it, and
// when it takes the table it appends a result's record and writes it back;
// the file written reads back with one row more.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/safe_file.h"

namespace {

using namespace pm::reportnav;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_result_set_file: %s\n", why);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  Browser().flags = KWBR_UNATTENDED;
  const auto path = pm::fuzz::InputFile("saved.brs", data, size);
  HRTM table = 0;
  if (!ReadResultSetFile(path.string(), table)) {
    if (table != 0) Fail("a refused file left a table");
    return 0;
  }
  // An accepted file may still give no table; the handle is then 0 and the count starts at 0.
  const DWORD before = table != 0 ? rtm_get_nrows(table) : 0;
  const HRTM output = rtm_create("Result", 4, 1);
  rtm_col_add(output, RTM_COL_STRING, "N");
  rtm_row_set(output, rtm_row_add(output), 0, RtmValue::Text("1"));
  auto* result = new report::CReport(nullptr, new report::CReportRowSet(output));
  {
    // The node is built on the report, so this block ends the node's life before the report is
    // deleted.
    COutputBrowseNode node(result);
    // The handle is tested after the call: one that went in as 0 must have become a real table by
    // then.
    if (!node.WriteArchiveRecord(table) || table == 0) Fail("no record appended");
  }
  delete result;
  const auto copy = pm::fuzz::ScratchDir() / "copy.brs";
  if (WriteFileSafely(copy.string(), [&](HFILE file) {
        return rtm_write(file, table, 0, -1, -1, nullptr, nullptr) != 0;
      }) != SafeWriteResult::kWritten)
    Fail("the file was not written");
  // The table in memory is dropped before the copy is read, so the row count below rests on what
  // the file holds.
  rtm_delete(table);
  HRTM again = 0;
  if (!ReadResultSetFile(copy.string(), again) || again == 0) Fail("the file does not read back");
  // A file of 3 rows must read back with 4, and one accepted without a table with 1.
  if (rtm_get_nrows(again) != before + 1) Fail("the file lost rows");
  rtm_delete(again);
  return 0;
}
