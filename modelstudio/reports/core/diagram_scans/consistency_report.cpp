/*
 * Runs the consistency check over the diagrams of the current model and turns the findings into a
 * one-column report for preview, print or file. The checker hands its texts to
 * add_consistency_message, which stores them in g_consistency_list with the diagram, page number
 * and sequence they are sorted by. generate_consistency_report copies the four switches into
 * g_consistency_options before it builds that list, because the checker reads them there, and then
 * fills a table that borrows the list's texts. So the list must outlive the table; the dialog
 * frees it on closing.
 */
#include "modelstudio/reports/core/diagram_scans/consistency_report.h"

#include <cstring>
#include <string>

#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/reports/core/diagram_scans/diagram_scans.h"
#include "modelstudio/reports/core/diagram_scans/report_walkers.h"
#include "modelstudio/reports/core/model_report.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/report_output.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

sRptTable* g_consistency_list = nullptr;
sRptOpts* g_consistency_report_definition = nullptr;

namespace {

using namespace pm::reports;

// Same order as g_consistency_options and kConsistencyKeys: one index serves the check box, the
// option and the setting.
constexpr int kSwitches[4] = {kConsControls, kConsOutputs, kConsJunctionNames,
                              kConsIdef3ArrowNames};

char* Copy(const char* text) { return pm::procdata::DupText(text ? text : ""); }

char* CellCopy(sRptTable*, sRptCell value, int, LONG) { return Copy(value.text); }

// Passes rebuild as 1, so a list kept from an earlier run with other switches is dropped first. It
// takes no arguments because the file command hands it over as a callback.
sRptTable* RebuiltReport() {
  return generate_consistency_report(g_consistency_options[0], g_consistency_options[1],
                                     g_consistency_options[2], g_consistency_options[3], 1);
}

void ReadSwitches(ReportControls& d) {
  for (int i = 0; i < 4; ++i) g_consistency_options[i] = d.IsChecked(kSwitches[i]) ? 1 : 0;
}

}  // namespace

// Takes over the text: it ends up in the owned column 0, or is freed here when there is no list or
// no row could be added.
void add_consistency_message(void* context, char* text) {
  auto* c = static_cast<sConsistencyContext*>(context);
  sRptRow* row = c && c->list ? rpt_add_row(c->list) : nullptr;
  if (!row) {
    farzfree(text);
    return;
  }
  sModel* m = gp_cm;
  char* page = m && m->dgrs && c->dgrid >= 0 && c->dgrid < m->dgrslots
                   ? mk_page_no(&m->dgrs[c->dgrid])
                   : nullptr;
  rpt_set_cell(row, 0, RptText(text));
  rpt_set_cell(row, 1, RptNumber(c->dgrid));
  // Column 2 owns its text, so even a missing page number is stored as a heap copy of an empty
  // string.
  rpt_set_cell(row, 2, RptText(page ? page : Copy("")));
  rpt_set_cell(row, 3, RptNumber(c->sequence++));
}

void check_diagram_consistency(void* context, sDiagr* diagram, int index) {
  auto* c = static_cast<sConsistencyContext*>(context);
  c->dgrid = index;
  // Numbering restarts with each diagram; the sort puts the diagram before the sequence, so equal
  // numbers in two diagrams do not clash.
  c->sequence = 0;
  cons_check_diagram(diagram, c, &add_consistency_message);
}

sRptTable* build_consistency_list() {
  sRptTable* list = rpt_new_table();
  if (!list) return nullptr;
  rpt_add_column(list, kRptOwnedText, nullptr, 78, nullptr, 0, 9);
  rpt_add_column(list, kRptNumber, nullptr, 8, nullptr, 0, 9);
  rpt_add_column(list, kRptOwnedText, nullptr, 16, nullptr, 0, 9);
  rpt_add_column(list, kRptNumber, nullptr, 8, nullptr, 0, 9);
  set_decurse();
  sConsistencyContext context{list, -1, 0};
  WalkEveryDiagram(&context, &check_diagram_consistency);
  end_decurse();
  // By page number, then by diagram, so that two diagrams with one page
  // number text do not mix their lines, then in the checker's order.
  const int order[] = {2, 1, 3, -1};
  rpt_sort_rows(list, order);
  return list;
}

void free_consistency_list(sRptTable* list) { rpt_free_table(list); }

// With rebuild 0 a list that is still kept is used as it stands, so changed switches show up only
// after a rebuild. Returns null when the table can't be made and also when there are no findings.
sRptTable* generate_consistency_report(int controls, int outputs, int junctionNames,
                                       int idef3ArrowNames, int rebuild) {
  g_consistency_options[0] = static_cast<BYTE>(controls != 0);
  g_consistency_options[1] = static_cast<BYTE>(outputs != 0);
  g_consistency_options[2] = static_cast<BYTE>(junctionNames != 0);
  g_consistency_options[3] = static_cast<BYTE>(idef3ArrowNames != 0);
  if (g_consistency_list && rebuild) {
    free_consistency_list(g_consistency_list);
    g_consistency_list = nullptr;
  }
  sRptOpts* o = g_consistency_report_definition;
  sRptTable* table = rpt_begin_table(o);
  if (!table) return nullptr;
  toggle_cursor(1);
  const char* special = rptopt_special_chars(o);
  rpt_add_column(table, kRptBorrowedText, Copy(LoadMsgStr(kStrModelInconsistencies)), 78,
                 special ? Copy(special) : nullptr, 0, 9);
  rpt_set_text_fn(table, 0, &CellCopy);
  if (!g_consistency_list) g_consistency_list = build_consistency_list();
  for (LONG i = 0; g_consistency_list && i < g_consistency_list->nrows; ++i) {
    const sRptRow* finding = g_consistency_list->rows[i];
    if (!finding) continue;
    // The cell points at the text owned by g_consistency_list; CellCopy makes a fresh copy
    // whenever the cell's text is asked for.
    if (sRptRow* row = rpt_add_row(table)) rpt_set_cell(row, 0, RptText(finding[0].text));
    rpt_new_group();
  }
  toggle_cursor(0);
  if (rpt_row_count(table) == 0) {
    rpt_free_table(table);
    return nullptr;
  }
  return table;
}

// Clearing the pointer makes the next ConsistencyReportInit build a new definition.
void free_consistency_report_definition() {
  rptopt_free(g_consistency_report_definition);
  g_consistency_report_definition = nullptr;
}

namespace pm::reports {

void ConsistencyReportInit(ReportControls& d) {
  for (int i = 0; i < 4; ++i) {
    // A missing setting counts as on, and any nonzero stored value is brought down to 1.
    g_consistency_options[i] =
        static_cast<BYTE>(GetDefaultSectProfileInt(kConsistencyKeys[i], 1) != 0);
    d.SetCheck(kSwitches[i], g_consistency_options[i] != 0);
  }
  g_in_dgr_rpt = 1;
  g_helpid = pm::platform::HelpIdOfNumber(IDD_CONSISTENCY_REPORT);
  // Made once and kept when the dialog closes, so options changed in it are still there at the
  // next opening.
  if (!g_consistency_report_definition) {
    sRptOpts* o = rptopt_new(0);
    rptopt_set_choice(o, kConsOption, 1, 0, 0);
    rptopt_set_format(o, kRptComma);
    rptopt_set_multivalue(o, kRptRepeatingGroup);
    rptopt_set_strip(o, 0);
    g_consistency_report_definition = o;
  }
  g_rptopts = g_consistency_report_definition;
  const sModel* m = g_cww && g_cww->model ? g_cww->model : gp_cm;
  d.SetText(kModelNameStatic, m && m->name ? m->name : "");
}

bool ConsistencyReportCommand(ReportControls& d, int id) {
  sRptOpts* o = g_consistency_report_definition;
  switch (id) {
    case kConsControls:
    case kConsOutputs:
    case kConsJunctionNames:
    case kConsIdef3ArrowNames:
      // Nothing to do on a click: the boxes are read when a report is run or the dialog closes.
      return true;
    case kConsPreview: {
      ReadSwitches(d);
      d.Focus(id);
      g_bFileCR = 0;
      sRptTable* table = RebuiltReport();
      // A null table is answered here with a message, before the preview is reached.
      if (!table) {
        AfxMessageBox(LoadMsgStr(kStrNoInconsistenciesFound), MB_OK | MB_ICONEXCLAMATION);
        return true;
      }
      rpt_preview_table(d.Window(), o, table, kStrConsistencyReportPreview, kStrXVC,
                        kStrTextFilesTxtTxtConsistency, kStrGenerateConsistencyReport);
      return true;
    }
    case kConsPrint:
      ReadSwitches(d);
      d.Focus(id);
      g_bFileCR = 0;
      rpt_print(o, RebuiltReport(), 0, d.Window(), 1);
      return true;
    case kConsReport: {
      ReadSwitches(d);
      d.Focus(id);
      g_bFileCR = 1;
      rpt_report_to_chosen_file(d.Window(), o, &RebuiltReport, kStrXVC,
                                kStrTextFilesTxtTxtConsistency, kStrGenerateConsistencyReport);
      return true;
    }
    case 9:
      CurrentReportWindowHost().help(g_helpid);
      return true;
    // Both ways of closing store the switches, so Cancel does not discard a changed check box.
    case IDOK:
    case IDCANCEL:
      ReadSwitches(d);
      for (int i = 0; i < 4; ++i)
        WriteDefaultSectProfileInt(kConsistencyKeys[i], g_consistency_options[i]);
      free_consistency_list(g_consistency_list);
      g_consistency_list = nullptr;
      g_consistency_report_definition = o;
      // Cleared only while it still points at this report's definition, so that another report's
      // choice is left alone.
      if (g_rptopts == o) g_rptopts = nullptr;
      g_in_dgr_rpt = 0;
      d.End(id);
      return true;
    default:
      return false;
  }
}

void ResetConsistencyReport() {
  free_consistency_list(g_consistency_list);
  g_consistency_list = nullptr;
  free_consistency_report_definition();
  for (BYTE& b : g_consistency_options) b = 1;
}

}  // namespace pm::reports
