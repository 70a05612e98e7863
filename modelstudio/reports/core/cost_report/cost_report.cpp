/*
 * Turns the commands of the cost report dialog into shared report options, a numbered column
 * sequence and one of three layouts, and picks the table builder when output is asked for.
 * AbcReportInit has to run first: it loads the report definitions, object rows and cost center
 * index that closing the dialog frees again. A column choice is kept twice, in g_rptopts and in
 * its slot of g_abc_seq, and both are changed together. The options and the sequence outlive the
 * dialog, so reopening starts from the last choices until ResetAbcReport drops them.
 */
#include "modelstudio/reports/core/cost_report/cost_report.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/activity_walk/object_table.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/object_report/object_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_output.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"

// Slot k belongs to kAbcReportChoices[k]. A positive value is the number shown beside that choice;
// any other value shows as blank.
LONG g_abc_seq[pm::reports::kCostReportChoices];
int g_abc_seq_last = 0;
// Index into g_rpttab of the standard report picked in the combo box, -1 when the box has no
// selected row.
int g_abc_report_def = 0;

namespace {

using namespace pm::reports;

bool g_ready = false;
// g_atyps as it was before the dialog opened; the dialog runs with 0x01 and puts this value back
// on closing.
BYTE g_savedAtyps = 0x01;
sModel* g_model = nullptr;
// The choices that are disabled while the layout is cost centers alone.
constexpr int kActivityBoxes[6] = {797, 616, 681, 600, 644, 645};

// Linear search for a choice's slot; -1 also tells AbcReportCommand that a command is not a column
// choice.
int Slot(int id) {
  for (int k = 0; k < kCostReportChoices; ++k)
    if (kAbcReportChoices[k] == id) return k;
  return -1;
}

void Buttons(ReportControls& d) {
  rptopt_enable_buttons(g_rptopts, d, kCostPreview, kCostPrint, kCostReport);
}

// For layout 0 each checked activity box is unchecked before its command is sent, because
// AbcReportCommand reads the box's state to decide whether to add or drop the choice. Going back
// to another layout enables the boxes but does not check them again.
void Layout(ReportControls& d, int layout) {
  g_costorder = layout;
  if (layout == 0) {
    for (int id : kActivityBoxes) {
      if (!d.IsChecked(id)) continue;
      d.SetCheck(id, false);
      d.SendCommand(id);
    }
  }
  for (int id : kActivityBoxes) d.Enable(id, layout != 0);
}

}  // namespace

// Does one of three jobs by control: IDOK renews the sequence text in gs_rptseqstr,
// kRefreshSequence redraws all numbers, and a choice id adds or drops that choice. The first two
// ignore `on`; an unknown id changes nothing.
void abc_rpt_seq_toggle(ReportControls& d, bool on, int control) {
  if (control == IDOK) {
    farzfree(gs_rptseqstr);
    gs_rptseqstr = rptdef_sequence_text(d, kUdpList, g_abc_seq, g_abc_seq_last, kCostReportChoices);
    return;
  }
  if (control == kRefreshSequence) {
    // The number fields have consecutive ids in slot order, so slot 3 is shown in
    // kFirstSequenceStatic + 3.
    for (int i = 0; i < kCostReportChoices; ++i)
      d.SetText(kFirstSequenceStatic + i, g_abc_seq[i] > 0 ? std::to_string(g_abc_seq[i]) : "");
    return;
  }
  const int k = Slot(control);
  if (k < 0) return;
  g_abc_seq_last =
      rpt_seq_toggle(d, on, control, g_abc_seq, k, g_abc_seq_last, kCostReportChoices, 0);
}

// Handed to ObjectReportOutput as a plain function pointer, so the model and the layout come from
// globals at the time of the call.
sRptTable* build_abc_report_output() {
  sModel* m = g_model ? g_model : gp_cm;
  return g_costorder == 1 ? build_object_report_table(m) : build_cost_center_table(m);
}

namespace pm::reports {

void AbcReportInit(ReportControls& d) {
  g_ready = false;
  g_dpthlev = 999;
  g_helpid = pm::platform::HelpIdOfNumber(IDD_COST_REPORT);
  g_savedAtyps = g_atyps;
  g_atyps = 0x01;
  d.Enable(kTotalsBox, false);
  d.SetCheck(kHeadingsBox, g_keepcolhdrs != 0);
  g_rptcnt = rptdef_load(d, kCostReportTag);
  g_model = g_cww && g_cww->model ? g_cww->model : gp_cm;
  // The index belongs to one model, so one left from an earlier opening is replaced; without a
  // model it stays null.
  delete g_cost_center_index;
  g_cost_center_index = g_model ? new CsCcentIndex(g_model) : nullptr;
  g_seldgrid = -1;
  rptdef_fill_combo(d, kStandardReportsCombo, g_rptcnt);
  d.ComboReset(kStartActivityCombo);
  for (const pm::dictionaries::ListEntry& e : pm::dictionaries::DiagramListEntries(g_model, 1, 0))
    d.ComboAdd(kStartActivityCombo, e.text, e.data);
  // Runs on the first opening and after ResetAbcReport. The defaults are toggled in list order, so
  // the activity columns enter the sequence before the cost center ones.
  if (!g_abcrptopts) {
    g_abcrptopts = rptopt_new(0);
    std::fill(std::begin(g_abc_seq), std::end(g_abc_seq), 0);
    g_abc_seq_last = 0;
    for (auto [id, group] : {std::pair{681, 0}, {616, 0}, {797, 0}, {708, 7}, {796, 7}}) {
      rptopt_set_choice(g_abcrptopts, id, 1, group, group ? 1 : 0);
      abc_rpt_seq_toggle(d, true, id);
    }
  }
  g_rptopts = g_abcrptopts;
  abc_rpt_seq_toggle(d, false, kRefreshSequence);
  d.SetText(kModelNameStatic, g_model && g_model->name ? g_model->name : "");
  for (int id : {617, 618, 619}) d.SetCheck(id, false);
  // The ids do not follow the values: 0 checks 617, 1 checks 619 and anything else checks 618.
  d.SetCheck(g_act_ordering == 0 ? 617 : g_act_ordering == 1 ? 619 : 618, true);
  g_ready = true;
  prepare_object_rows();
  for (int id : kAbcReportChoices) d.SetCheck(id, false);
  rptopt_check_format_radio(g_rptopts, d, 667, 668, 670, 669, 671, 672);
  rptopt_show_multivalue(g_rptopts, d, 673, 675, 674, 676, 677);
  Buttons(d);
  // The three layout radios have consecutive ids: g_costorder 2 checks 793 + 2 = 795.
  for (int id : {kCentersOnly, kCentersWithinActivity, kActivitiesWithinCenters})
    d.SetCheck(id, id == kCentersOnly + g_costorder);
  for (int id : kActivityBoxes) d.Enable(id, g_costorder != 0);
  d.SetCheck(kLeafCostsBox, g_leafflg != 0);
  d.SetCheck(kTotalsBox, g_totalflg != 0);
  rpt_enable_headings(d, g_rptopts);
}

// Column choices are tried first, then the shared scope commands, then the dialog's own. Cases
// that break out of the switch refresh the headings box and return false, even when they did some
// work.
bool AbcReportCommand(ReportControls& d, int id, int code) {
  sRptOpts* o = g_rptopts;
  if (Slot(id) >= 0) {
    const bool on = d.IsChecked(id);
    const bool center = id == 708 || id == 717 || id == 796;
    rptopt_set_choice(o, id, on ? 1 : 0, center ? kObjectGroupCostCenters : 0, center ? 1 : 0);
    Buttons(d);
    abc_rpt_seq_toggle(d, on, id);
    return true;
  }
  if (ObjectScopeCommand(d, id, code, g_ready)) return true;
  switch (id) {
    case IDOK:
    case IDCANCEL:
      // OK and Cancel clean up alike, and neither undoes the choices: the options stay in
      // g_abcrptopts for the next opening.
      rptdef_free_all(g_rptcnt);
      g_rptcnt = 0;
      free_object_rows(g_object_rows);
      g_object_rows = nullptr;
      g_abcrptopts = o;
      if (g_rptopts == o) g_rptopts = nullptr;
      g_seldgrid = -1;
      g_ready = false;
      d.End(id);
      g_atyps = g_savedAtyps;
      delete g_cost_center_index;
      g_cost_center_index = nullptr;
      return true;
    case 9:
      CurrentReportWindowHost().help(g_helpid);
      return true;
    case kLeafCostsBox:
      g_leafflg = d.IsChecked(id) ? 1 : 0;
      return true;
    case kTotalsBox:
      g_totalflg = d.IsChecked(id) ? 1 : 0;
      return true;
    case kCentersOnly:
      Layout(d, 0);
      return true;
    case kCentersWithinActivity:
      Layout(d, 1);
      return true;
    case kActivitiesWithinCenters:
      Layout(d, 2);
      return true;
    case kStandardReportsCombo: {
      // Code 1 is the selection change; other notifications of the combo box must not apply a
      // definition.
      if (code != 1) break;
      const int row = d.ComboSelection(kStandardReportsCombo);
      g_abc_report_def = row >= 0 ? static_cast<int>(d.ComboData(kStandardReportsCombo, row)) : -1;
      if (g_rpttab && g_abc_report_def >= 0 && g_abc_report_def < g_rptcnt)
        rptdef_apply(d, kUdpList, kAbcReportChoices, kCostReportChoices, kAbcReportOptionControls,
                     kAbcReportSpans, &g_rpttab[g_abc_report_def], 3, 5);
      break;
    }
    case kNewButton:
    case kUpdateButton:
      // The sequence text and the check text are both renewed from the dialog before a definition
      // is created or updated.
      abc_rpt_seq_toggle(d, false, IDOK);
      farzfree(gs_rptcheckstr);
      gs_rptcheckstr = rptdef_format_text_444(d);
      if (id == kNewButton) {
        rptdef_new_from_dialog(d, kCostReportTag);
      } else {
        rptdef_update_selected(d, kCostReportTag);
      }
      return true;
    case kDeleteButton:
      rptdef_delete_selected(d, kCostReportTag);
      return true;
    case kCostPreview:
    case kCostPrint:
    case kCostReport:
      ObjectReportOutput(
          d, id, &build_abc_report_output, pm::uiresources::kStrActivityCostReportPreview,
          pm::uiresources::kStrGenerateActivityCostReport, kCostReportTag, g_abc_report_def);
      return true;
    default:
      rptopt_format_command(d, o, id, kCostPreview, kCostPrint, kCostReport);
      break;
  }
  rpt_enable_headings(d, o);
  return false;
}

// With g_abcrptopts null, the next AbcReportInit builds the default choices again; the layout goes
// back to cost centers within activities.
void ResetAbcReport() {
  rptopt_free(g_abcrptopts);
  g_abcrptopts = nullptr;
  std::fill(std::begin(g_abc_seq), std::end(g_abc_seq), 0);
  g_abc_seq_last = 0;
  g_abc_report_def = 0;
  g_costorder = 1;
  delete g_cost_center_index;
  g_cost_center_index = nullptr;
}

}  // namespace pm::reports
