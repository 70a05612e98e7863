#pragma once
// The Diagram Object Report (dialog 431): the objects of the current model
// (activities and, as ticked, data stores, externals, referents and
// junctions) one per row with the ticked columns, from the context diagram
// or from a start activity down to a number of levels, in alphabetical,
// breadth-first or hierarchical order; standard reports under "XVACT".
#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"
#include "uiresources/string_ids.h"

namespace pm::reports {

inline constexpr UINT IDD_OBJECT_REPORT = 431;
inline constexpr int kObjectPreview = 678;
inline constexpr int kObjectPrint = 679;
inline constexpr int kObjectReport = 680;
inline constexpr int kStartActivityCombo = 483;
inline constexpr int kLevelsEdit = 630;
inline constexpr int kObjectUdpListStatic = 873;
inline constexpr const char* kObjectReportTag = "XVACT";
inline constexpr int kObjectReportChoices = 22;

void ObjectReportInit(ReportControls& dialog);
// A command with its notification code (1 selection change, 0x200 focus
// lost); true when the command was answered.
bool ObjectReportCommand(ReportControls& dialog, int id, int code = 0);
// Back to the start of a program run (tests).
void ResetObjectReport();

}  // namespace pm::reports

extern LONG g_actrptseq[pm::reports::kObjectReportChoices];
extern int g_actrptseqlast;
// The slot of the standard report last chosen (0 at start, -1 when a choice
// gave none).
extern int g_object_report_def;

namespace pm::reports {
// What the object and cost reports share: the scope commands (start
// activity 483, level limit 630, orderings 617 to 619), rebuilding the
// object rows once the dialog is ready; true when the command was one.
bool ObjectScopeCommand(ReportControls& dialog, int id, int code, bool ready);
// Preview, Print or Report of the table `build` makes, with the preview
// title and save title of the report and its report-writer file name.
void ObjectReportOutput(ReportControls& dialog, int id, sRptTable* (*build)(),
                        pm::uiresources::StringId title, pm::uiresources::StringId saveTitle,
                        const char* tag, int slot);
}  // namespace pm::reports

void act_rpt_seq_toggle(pm::reports::ReportControls& dialog, bool on, int control);
// The table of the current options from the object rows; null for none.
sRptTable* build_object_report_output();
