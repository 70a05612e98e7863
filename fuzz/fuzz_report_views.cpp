// Arbitrary bytes as saved view tables loaded into a report over a fixed
// output table: a view that loads must leave the display order a
// permutation of the columns with its inverse, and every column readable.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace {

using namespace pm::reportnav::report;

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "fuzz_report_views: %s\n", why);
  std::abort();
}

// Rows come out as (a, 2), (b, 1), (a, 0) with N null throughout: the text has a tie, the numbers
// run downward, and one column has nothing to show, so a view that orders by a column has ties and
// a reversal to work on.
HRTM OutputTable() {
  const HRTM t = rtm_create("Out", 4, 3);
  rtm_col_add(t, RTM_COL_STRING, "+Text");
  rtm_col_add(t, RTM_COL_LONG, "#+1@-1Id");
  rtm_col_add(t, RTM_COL_SHORT, "N");
  for (int i = 0; i < 3; ++i) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Text(i == 1 ? "b" : "a"));
    rtm_row_set(t, row, 1, RtmValue::Number(2 - i));
    rtm_set_null(t, row, 2);
  }
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  pm::reportnav::Browser().flags = KWBR_UNATTENDED | KWBR_READ_ONLY_RESULTS;
  const auto path = pm::fuzz::InputFile("views.eqo", data, size);
  const std::vector<HRTM> tables = pm::reportnav::ReadViewsFile(path.string());
  // One report takes all the views in turn, so each view loads over the state the one before it
  // left.
  auto* report = new CReport(nullptr, new CReportRowSet(OutputTable()));
  for (HRTM table : tables) {
    report->LoadView(table);
    const DWORD n = report->GetColumnCount();
    // LoadView's result is not looked at: these checks must hold after a refused view as well as
    // after a loaded one.
    if (report->ColumnsInOrder().size() != n) Fail("the order lost columns");
    for (DWORD c = 0; c < n; ++c) {
      // The range check comes first because the position is then used as an index into the inverse
      // map. If all n columns have a position below n and map back to themselves, no two share
      // one, which makes the order a permutation.
      if (report->PositionOfColumn(c) >= n) Fail("a position out of range");
      if (report->ColumnAtPosition(report->PositionOfColumn(c)) != c) Fail("the maps differ");
      (void)report->GetColumnTitle(static_cast<LONG>(c));
      (void)report->IsColumnVisible(static_cast<LONG>(c));
    }
    for (LONG p = 0; p < static_cast<LONG>(report->RowSet()->GetRowCount()); ++p) {
      CReportRow row;
      if (!report->RowSet()->GetRowAt(p, row)) Fail("a position without a row");
      std::string text;
      for (DWORD c = 0; c < n; ++c) row.GetText(static_cast<LONG>(c), text, TRUE);
    }
    // The table goes only after its view has been checked, and the next view loads with it already
    // gone.
    rtm_delete(table);
  }
  delete report;
  return 0;
}
