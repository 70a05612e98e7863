#pragma once
// The Activity Based Costing Report (dialog 444): the activities of the
// current model with their rolled-up costs, durations and frequencies and
// the model's cost centers with their costs, as cost centers within each
// activity, activities within each cost center, or the cost centers alone;
// standard reports under "XVACC".
#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"

namespace pm::reports {

inline constexpr UINT IDD_COST_REPORT = 444;
inline constexpr int kCostPreview = 678;
inline constexpr int kCostPrint = 679;
inline constexpr int kCostReport = 680;
inline constexpr int kLeafCostsBox = 641;
inline constexpr int kTotalsBox = 642;
inline constexpr int kCentersOnly = 793;
inline constexpr int kCentersWithinActivity = 794;
inline constexpr int kActivitiesWithinCenters = 795;
inline constexpr const char* kCostReportTag = "XVACC";
inline constexpr int kCostReportChoices = 9;

void AbcReportInit(ReportControls& dialog);
// A command with its notification code; true when answered.
bool AbcReportCommand(ReportControls& dialog, int id, int code = 0);
// Back to the start of a program run (tests).
void ResetAbcReport();

}  // namespace pm::reports

extern LONG g_abc_seq[pm::reports::kCostReportChoices];
extern int g_abc_seq_last;
extern int g_abc_report_def;

void abc_rpt_seq_toggle(pm::reports::ReportControls& dialog, bool on, int control);
// The table of the layout: cost centers within activities from the object
// rows, the other two one cost center after another.
sRptTable* build_abc_report_output();
