#pragma once
// Walking the rows a print job outputs: rows that pass the report's find
// tests and, under selection only, are selected.
#include <vector>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"

namespace pm::reportnav::print {

inline bool Passes(const report::CReportRow& row, bool selectedOnly) {
  return !row.HasUnmatchedTest() && (!selectedOnly || row.IsSelected());
}

// Whether the report has a find test that leaves unmatched rows out;
// without one no row needs asking (as a walk over many rows would).
inline bool HidesUnmatched(report::CReport* report) {
  std::vector<report::FindTest> tests;
  if (!report::Criteria().findTests(report, tests)) return false;
  for (const report::FindTest& test : tests)
    if ((test.flags & report::kFindHideUnmatched) && !(test.flags & report::kFindCollapse))
      return true;
  return false;
}

// Passes, the find tests known to leave no row out unless `hides`.
inline bool Passes(const report::CReportRow& row, bool selectedOnly, bool hides) {
  return !(hides && row.HasUnmatchedTest()) && (!selectedOnly || row.IsSelected());
}

inline bool First(report::CReportRowSet* set, report::CReportRow& row, bool selectedOnly) {
  return selectedOnly ? set->GetFirstSelectedRow(row) != FALSE : set->GetFirstRow(row) != FALSE;
}

inline bool Next(report::CReportRow& row, bool selectedOnly) {
  return selectedOnly ? row.GetNextSelectedRow(row) != FALSE : row.GetNextRow(row) != FALSE;
}

}  // namespace pm::reportnav::print
