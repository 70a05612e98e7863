#pragma once
// BuildReportResults as the program answers it: the results of a report
// object's ticked tree, by the object type code at its root.
#include "modelstudio/reports/core/results/result_builders.h"

namespace pm::reports {

// The results of the tree (null for a type without builder); the caller
// owns them. Reads the output type of the designer's run first.
CReportResultSet* build_report_results(CArdelTreeNode* root);

// Makes build_report_results the designer's results callback.
void InstallReportResults();

}  // namespace pm::reports
