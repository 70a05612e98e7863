#pragma once
// The model consistency report (dialog 434 "Model Consistency Report"):
// the findings of the consistency check of every diagram of the current
// model, grouped by diagram in page number order, one line each; its four
// switches are kept in the application's settings.
#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"
#include "procdata/core/diagram.h"

namespace pm::reports {

inline constexpr UINT IDD_CONSISTENCY_REPORT = 434;
inline constexpr int kConsControls = 43400;
inline constexpr int kConsOutputs = 43401;
inline constexpr int kConsJunctionNames = 43402;
inline constexpr int kConsIdef3ArrowNames = 43403;
inline constexpr int kConsPreview = 553;
inline constexpr int kConsPrint = 554;
inline constexpr int kConsReport = 555;
inline constexpr int kConsOption = 16141;
inline constexpr const char* kConsistencyKeys[4] = {"ConRptControls", "ConRptOutputs",
                                                    "ConRptJctNameErrs", "ConsRptI3ArrNameErrs"};

void ConsistencyReportInit(ReportControls& dialog);
// A command of the dialog; true when handled.
bool ConsistencyReportCommand(ReportControls& dialog, int id);
// Back to the start of a program run (tests): no kept definition or list,
// the switches on.
void ResetConsistencyReport();

// The context of the row adder handed to the checker.
struct sConsistencyContext {
  sRptTable* list;
  int dgrid;
  int sequence;
};

}  // namespace pm::reports

extern sRptTable* g_consistency_list;
extern sRptOpts* g_consistency_report_definition;

sRptTable* generate_consistency_report(int controls, int outputs, int junctionNames,
                                       int idef3ArrowNames, int rebuild);
// Columns: 0 the finding (owned), 1 diagram index, 2 page number text
// (owned), 3 sequence number within the diagram.
sRptTable* build_consistency_list();
void free_consistency_list(sRptTable* list);
void add_consistency_message(void* context, char* text);
void check_diagram_consistency(void* context, sDiagr* diagram, int index);
void free_consistency_report_definition();
