// Sorting a result on a text and a number key through its row set, next to
// the result table's own sort of the same keys on the same table.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

using namespace pm::reportnav::report;

HRTM MakeTable(DWORD rows) {
  // The fixed seed gives both benchmarks the same table for a given row count, and the same one
  // from run to run.
  std::mt19937 random(5);
  const HRTM t = rtm_create("T", rows, 2);
  rtm_col_add(t, RTM_COL_STRING, "Name");
  rtm_col_add(t, RTM_COL_LONG, "Number");
  std::vector<std::string> words;
  // With 2000 words for 100000 rows a text occurs about 50 times, so the number key often has to
  // decide the order.
  for (int i = 0; i < 2000; ++i) words.push_back("Word" + std::to_string(random() % 100000));
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Text(words[random() % words.size()].c_str()));
    rtm_row_set(t, row, 1, RtmValue::Number(static_cast<LONG>(random() % 1000)));
  }
  return t;
}

void BM_RowSetSort(benchmark::State& state) {
  pm::reportnav::Browser().flags = KWBR_UNATTENDED | KWBR_READ_ONLY_RESULTS;
  auto* report =
      new CReport(nullptr, new CReportRowSet(MakeTable(static_cast<DWORD>(state.range(0)))));
  // The sort keys live in the tables made here, and ApplySort does nothing while there is no view
  // table.
  report->CreateViewTable(nullptr);
  const HRTM columns = report->ColumnTable();
  const int sort = report->ColumnColumnIndex(kColSort);
  // Row 0 of the column table describes the name and row 1 the number: key 1 is the first sort
  // key, key 2 the second, and both are positive for ascending. Writing them directly avoids
  // SortByColumn, which would already sort during the setup.
  rtm_row_set(columns, rtm_nth_row(columns, 0), sort, RtmValue::Number(1));
  rtm_row_set(columns, rtm_nth_row(columns, 1), sort, RtmValue::Number(2));
  for (auto _ : state) report->ApplySort();
  state.SetComplexityN(state.range(0));
  delete report;
}
BENCHMARK(BM_RowSetSort)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

void BM_TableSort(benchmark::State& state) {
  const HRTM table = MakeTable(static_cast<DWORD>(state.range(0)));
  // Columns 0 and 1 are the same text and number keys, in the same order, as in the row set
  // benchmark.
  for (auto _ : state) rtm_sort(table, 0, 1, -1);
  state.SetComplexityN(state.range(0));
  rtm_delete(table);
}
BENCHMARK(BM_TableSort)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

}  // namespace
