#pragma once
// Walking the rows a print job outputs: rows that pass the report's find
// tests and, under selection only, are selected.
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::print {

inline bool Passes(const report::CReportRow& row, bool selectedOnly) {
  return !row.HasUnmatchedTest() && (!selectedOnly || row.IsSelected());
}

inline bool First(report::CReportRowSet* set, report::CReportRow& row, bool selectedOnly) {
  return selectedOnly ? set->GetFirstSelectedRow(row) != FALSE : set->GetFirstRow(row) != FALSE;
}

inline bool Next(report::CReportRow& row, bool selectedOnly) {
  return selectedOnly ? row.GetNextSelectedRow(row) != FALSE : row.GetNextRow(row) != FALSE;
}

}  // namespace pm::reportnav::print
