#pragma once
// Tests of the results: a fresh result-table store, browser state and
// message ring per test, messages recorded instead of shown, and helpers
// that make output tables and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"

namespace report_test {

using namespace pm::reportnav::report;

class ReportTest : public ::testing::Test {
 public:
  // Every message text shown, in order.
  static std::vector<std::string>& Messages();

 protected:
  void SetUp() override;
  void TearDown() override;

  // A table with the columns (type, name) and no rows.
  static HRTM MakeTable(const char* name, const std::vector<std::pair<int, const char*>>& columns);
  static HRTMROW AddTextRow(HRTM table, const std::vector<const char*>& cells);
  // A report over the table (owned by the test).
  CReport* MakeReport(HRTM table);

  std::vector<CReport*> reports_;
};

}  // namespace report_test
