#pragma once
// The Data Usage Report (dialog 445 "Data Usage Report"): which activities
// create, retrieve, update or delete which entities and insert, retrieve,
// update or nullify which attributes, through which arrows and on which
// side; or, in dictionary mode, the entities and attributes. The order in
// which the user ticks the fifteen option boxes is both the column order
// and the sort order. The dialog's logic works over ReportControls; the
// window part's dialog procedure hands it the messages.
#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"
#include "uiresources/string_ids.h"

namespace pm::reports {

inline constexpr UINT IDD_USAGE_REPORT = 445;
inline constexpr int kUsageOptions = 15;
inline constexpr const char* kUsageReportTag = "XVDUS";
inline constexpr int kUsagePreview = 678;
inline constexpr int kUsagePrint = 679;
inline constexpr int kUsageReport = 680;
inline constexpr int kUsageModelName = 821;
inline constexpr int kUsageDictionary = 717;
inline constexpr int kUsageRepeating = 673;
inline constexpr int kUsageFilled = 674;
inline constexpr int kUsageHeader = 675;
inline constexpr int kUsageMerge = 676;
inline constexpr int kUsageStrip = 677;

struct UsageOption {
  int control;
  int group;
  pm::uiresources::StringId header;
  int width;
  DWORD type;
};
// Slot order: Activity Name, Arrow Name, Arrow Type, Entity Name, Created,
// Retrieved, Updated, Deleted, Attribute Name, Inserted, Retrieved,
// Updated, Nullified, entity definition, attribute definition.
extern const UsageOption kUsageOptionTable[kUsageOptions];
int UsageOptionSlot(int control);

// The dialog's logic.
void UsageReportInit(ReportControls& dialog);
// A command (notification code 0) of a control; true when handled.
bool UsageReportCommand(ReportControls& dialog, int id);
// The user chose row `index` of the standard report list (-1 none).
void UsageReportStandardChosen(ReportControls& dialog, int index);

// Back to the start of a program run (tests); frees the kept definition.
void ResetUsageReport();

}  // namespace pm::reports

// Dialog state kept from one run to the next.
extern LONG g_usage_option_order[pm::reports::kUsageOptions];
extern LONG g_usage_order_counter;
extern int g_dictionary_mode;
extern LONG g_usage_sort_keys[5];
extern LONG g_usage_sort_key_count;
extern sRptOpts* g_usage_report_definition;
extern int g_selected_standard_report;

void usage_option_order(pm::reports::ReportControls& dialog, bool checked, int control);
void usage_option_clicked(pm::reports::ReportControls& dialog, int control, int group);
char* usage_report_definition_string(pm::reports::ReportControls& dialog);
sRptTable* generate_usage_report(pm::reports::ReportControls& dialog);
void build_usage_sort_keys();
void add_usage_columns(sRptTable* table);
void emit_usage_row(sRptTable* table, LONG position);
LONG usage_cell_number(LONG position, int control);
// A new text for 743 (the entity display name), else a text of the model.
char* usage_cell_text(LONG position, int control);
void free_usage_report_definition();
