#pragma once
// The diagram report (dialog 476 "Diagram Report"): the objects of one
// diagram (activities, links, junctions, referents, data stores and
// externals) with the properties the user ticks, one column per ticked
// option in the order ticked, always in the labeled format.
#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

namespace pm::reports {

inline constexpr UINT IDD_DIAGRAM_REPORT = 476;
inline constexpr int kDiagramReportOptions = 66;
inline constexpr int kDgrPreview = 678;
inline constexpr int kDgrPrint = 679;
inline constexpr int kDgrReport = 680;

enum DiagramReportGroup {
  kGroupActivity = 1,
  kGroupLink,
  kGroupJunction,
  kGroupReferent,
  kGroupDataStore,
  kGroupExternal
};
enum DiagramReportField {
  kFieldName,
  kFieldDefinition,
  kFieldSource,
  kFieldStatus,
  kFieldAuthor,
  kFieldObjectType,
  kFieldObjects,
  kFieldFacts,
  kFieldDescriptions,
  kFieldConstraints,
  kFieldNumber,
  kFieldNote
};

struct DiagramReportOption {
  int control;
  int group;
  int field;
  pm::uiresources::StringId title;
};
extern const DiagramReportOption kDiagramReportOptionTable[kDiagramReportOptions];
// The option's index, -1 for a control that is none of them.
int DiagramReportOptionIndex(int control);
int DiagramReportColumnWidth(int field);

// The report walks' accessors of an object record: kind byte (0-3
// activity, 4 data store, 5 external, 6 referent, 7-11 junctions), subtype
// byte (0 activity, 2 arrow, 3 entity, 4 other, 5-9 junction types), the
// master record (the record itself when it names none) and the scan mark.
inline int RecordKind(const sActiv& a) { return a.boxtype; }
inline int RecordSubtype(const sActiv& a) { return a.kind; }
inline bool RecordInUse(const sActiv& a) { return (a.inuse & 0x3F) != 0; }
int RecordMaster(const sModel* model, int record);
inline bool Marked(BYTE inuse) { return (inuse & 0x80) != 0; }
inline void Mark(BYTE& inuse) { inuse |= 0x80; }
inline void Unmark(BYTE& inuse) { inuse &= 0x7F; }

// Every keyword of the model's two report UDP filters (activity and arrow
// report) and their "UDPs without keywords" switches set, as the report
// dialogs have them at every opening.
void SelectEveryReportUdpKeyword(sModel* model);

// The dialog's logic over its controls (the window's procedure calls it).
void DiagramReportInit(ReportControls& dialog);
// A command of the dialog; true when handled.
bool DiagramReportCommand(ReportControls& dialog, int id);

// The table of a diagram from the options (null: no choice or no row);
// `dialogBuild` leaves out the arrows of page arrows flagged 0x04 or 0x08
// (swim-lane lines).
sRptTable* BuildDiagramReportTable(sModel* model, int diagram, const sRptOpts* options,
                                   bool dialogBuild);

// Back to the start of a program run (tests).
void ResetDiagramReport();

}  // namespace pm::reports

extern sRptOpts* g_dgrrptopts;
extern LONG g_dgrrptseq[pm::reports::kDiagramReportOptions];
extern int g_dgrrptseqlast;

sRptTable* build_diagram_report_table();
void print_diagram_report(sModel* model, int diagram, int toFile, int askForFile);
void add_diagram_report_columns(sRptTable* table);
void add_diagram_report_column(sRptTable* table, int control);
void add_activity_report_row(sRptTable* table, int record, int diagram);
void add_link_report_row(sRptTable* table, int arrow);
void add_junction_report_row(sRptTable* table, int record);
void add_referent_report_row(sRptTable* table, int record);
void add_data_store_report_row(sRptTable* table, int record);
void add_external_report_row(sRptTable* table, int record);
char* get_activity_report_value(int record, int control, int diagram);
char* get_link_report_value(int arrow, int control);
char* get_junction_report_value(int record, int control);
char* get_referent_report_value(int record, int control);
char* get_data_store_report_value(int record, int control);
char* get_external_report_value(int record, int control);
void dgr_rpt_seq_toggle(pm::reports::ReportControls& dialog, bool on, int control);
void free_diagram_report_options();
