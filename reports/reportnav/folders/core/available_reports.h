#pragma once
// "Find reports for selected row": the reports of the general folder that
// take an object a column of the row refers to, gathered under a temporary
// "Available Reports" folder with one folder per referring column.
#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

inline constexpr UINT kStrAvailableReports = 6105;
inline constexpr UINT kStrNoReportsForRow = 6071;

// The temporary root (the caller releases it) with its class folders and the
// reports placed in them; null when no column refers to a class. `placed`
// counts the reports and views placed.
CBrowseNode* BuildAvailableReports(const report::CReportRow& row, int& placed);
// The command: builds the folders, shows 6071 when nothing was placed, else
// hands the root to the Available Reports dialog; the root goes afterwards.
void FindReportsForRow(const report::CReportRow& row);

}  // namespace pm::reportnav
