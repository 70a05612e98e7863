#pragma once
// Standard reports: named report definitions that keep the column order
// and the format settings of a report dialog in the application's settings
// (section "ArdelRPT", one key per slot under the dialog's key prefix), and
// the column order numbers shown beside the dialog's boxes.
#include <string>

#include "modelstudio/reports/core/report_controls.h"
#include "modelstudio/reports/core/report_options.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

namespace pm::reports {

inline constexpr const char* kReportSection = "ArdelRPT";
// Controls every report dialog shares.
inline constexpr int kFirstFormatRadio = 667;  // 667 Labeled .. 672 report writer
inline constexpr int kLastFormatRadio = 672;
inline constexpr int kStandardReportsCombo = 647;
inline constexpr int kNewButton = 646;
inline constexpr int kUpdateButton = 693;
inline constexpr int kDeleteButton = 648;
inline constexpr int kUdpList = 15000;
inline constexpr int kHeadingsBox = 833;
// The pseudo control that refreshes every sequence static.
inline constexpr int kRefreshSequence = 850;
inline constexpr int kFirstSequenceStatic = 851;
// The most columns the column-order text can count.
inline constexpr int kMaxReportColumns = 99;
inline constexpr pm::uiresources::StringId kTooManyColumns =
    pm::uiresources::kStrReportMost99Columns;

// The choice controls of the diagram object report (dialog 431), by index.
inline constexpr int kActReportChoices[22] = {616, 681, 600, 604, 615, 606, 607, 682,
                                              687, 684, 689, 683, 688, 685, 690, 686,
                                              691, 591, 835, 834, 836, 837};
// Its option controls (first button of each radio group, then the check
// boxes) and the spans of the radio groups.
inline constexpr int kActReportOptionControls[11] = {673,   617,   620,   676,   677,  833,
                                                     41900, 41901, 41902, 41903, 41904};
inline constexpr int kActReportSpans[3] = {2, 2, 1};
// The activity cost report (dialog 444).
inline constexpr int kAbcReportChoices[9] = {616, 681, 600, 797, 708, 717, 796, 644, 645};
inline constexpr int kAbcReportOptionControls[8] = {673, 617, 793, 676, 677, 641, 642, 833};
inline constexpr int kAbcReportSpans[3] = {2, 2, 2};

}  // namespace pm::reports

using pm::reports::ReportControls;

// The options shown on a dialog's controls (a control id 0 is none).
void rptopt_check_choices(const sRptOpts* o, ReportControls& dialog);
void rptopt_check_format_radio(const sRptOpts* o, ReportControls& dialog, int defaultControl,
                               int fixedControl, int commaControl, int tabControl, int ddeControl,
                               int writerControl);
void rptopt_show_multivalue(const sRptOpts* o, ReportControls& dialog, int repeatControl,
                            int headerControl, int filledControl, int mergeControl,
                            int stripControl);
void rptopt_enable_buttons(const sRptOpts* o, ReportControls& dialog, int preview, int print,
                           int report);
void rpt_enable_headings(ReportControls& dialog, const sRptOpts* o);

// The report format radios 667 to 672, the multi-valued radios 673 to 675
// (Merge enabled for Header only), Merge 676, Remove Special Char 677 and
// Column Headings 833 of a report dialog into the options; false for any
// other control.
bool rptopt_format_command(ReportControls& dialog, sRptOpts* options, int id, int preview,
                           int print, int report);

// Offset of the first checked button of first .. last from first; 0 none.
int first_checked_radio(ReportControls& dialog, int first, int last);
// Unchecks every checked control of the list, each with its command.
void uncheck_buttons(ReportControls& dialog, const int* controls, int count);

// Splits a stored value into the entry's three new texts; false (entry
// untouched) when it lacks the "Q" or the apostrophe.
bool rptdef_split(const std::string& value, sRpts* entry);
// Slots read under the prefix; fills g_rpttab (the caller sets g_rptcnt).
int rptdef_load(ReportControls& dialog, const char* prefix);
void rptdef_fill_combo(ReportControls& dialog, int combo, int count);
// Takes over the entry's texts.
void rptdef_add(ReportControls& dialog, const char* prefix, sRpts* entry);
void rptdef_save(const char* prefix, int slot);
void rptdef_delete(const char* prefix, int slot);
void rptdef_free_entry(int slot);
void rptdef_free_all(int count);
void rptdef_new_from_dialog(ReportControls& dialog, const char* prefix);
void rptdef_update_selected(ReportControls& dialog, const char* prefix);
void rptdef_delete_selected(ReportControls& dialog, const char* prefix);
void rptdef_apply(ReportControls& dialog, int udpList, const int* choiceControls, int nChoices,
                  const int* optionControls, const int* spans, const sRpts* entry, int nRadio,
                  int nCheck);
char* rptdef_format_text_431(ReportControls& dialog);
char* rptdef_format_text_444(ReportControls& dialog);
// seq: one number per choice control; UDP rows carry theirs in the high
// word of their item data.
char* rptdef_sequence_text(ReportControls& dialog, int udpList, const LONG* seq, int last,
                           int nChoices);

// The sequence number of choice control k (k >= 0), or, for k -1, of the
// UDP list row of UDP index id - 15000. Answers the new last number. A
// 100th column is refused with a message and its box unticked again.
int rpt_seq_toggle(ReportControls& dialog, bool on, int id, LONG* seq, int k, int last,
                   int nChoices, int firstListStatic, int udpList = pm::reports::kUdpList);
int udp_list_find_item(ReportControls& dialog, int list, int udp);
int udp_list_find_by_seq(ReportControls& dialog, int list, int number);
void udp_list_show_seq(ReportControls& dialog, int list, int firstStatic);
// The UDP list of a report dialog after the loaded UDP filter: rows for the
// model's UDPs that pass it; the choice (of g_rptopts) and the order number
// (`order` with the control 15000 + UDP index, false) of a listed UDP that
// no longer passes are taken back and its row goes. Without UDPs the list
// is emptied.
void udp_list_sync(ReportControls& dialog, sModel* model,
                   void (*order)(ReportControls& dialog, bool on, int control), int preview,
                   int print, int report);
// Takes back every UDP row's choice and number; the new last number.
int udp_list_clear_selection(ReportControls& dialog, int list, LONG* seq, int last, int nChoices,
                             int firstListStatic);

// The settings of the report definitions (tests put other texts in).
namespace pm::reports {
std::string ReadDefinitionKey(const char* key);
void WriteDefinitionKey(const char* key, const char* value);
int ReadDefinitionCount(const char* key);
void WriteDefinitionCount(const char* key, int count);
}  // namespace pm::reports
