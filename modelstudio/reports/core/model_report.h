#pragma once
// The model report (dialog 430 "Model Report"): the header fields of the
// current window's model that the user ticks, one column per field in the
// order ticked, a single row, always in the labeled format.
#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

namespace pm::reports {

inline constexpr UINT IDD_MODEL_REPORT = 430;
inline constexpr int kModelReportOptions = 12;
inline constexpr int kMdlPreview = 664;
inline constexpr int kMdlPrint = 665;
inline constexpr int kMdlReport = 666;
inline constexpr int kModelNameStatic = 821;

struct ModelReportOption {
  int control;
  pm::uiresources::StringId title;
  DWORD columnType;
  BYTE writerType;
};
extern const ModelReportOption kModelReportOptionTable[kModelReportOptions];
int ModelReportOptionIndex(int control);

void ModelReportInit(ReportControls& dialog);
bool ModelReportCommand(ReportControls& dialog, int id);
void ResetModelReport();

}  // namespace pm::reports

extern sRptOpts* g_mdlrptopts;
extern LONG g_mdlrptseq[pm::reports::kModelReportOptions];
extern int g_mdlrptseqlast;

sRptTable* build_model_report_table();
void add_model_report_columns(sRptTable* table);
void add_model_report_column(sRptTable* table, int control);
void add_model_report_row(sRptTable* table, sModel* model);
// A text borrowed from the model (column type 3), a new text (type 1) or null.
char* get_model_report_value(sModel* model, int control);
char* date_text_or_empty(const uDate& date);
int model_report_sort_flag();
void mdl_rpt_seq_toggle(pm::reports::ReportControls& dialog, bool on, int control);
void free_model_report_options();
