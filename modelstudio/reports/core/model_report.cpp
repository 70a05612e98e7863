/*
 * Runs the model report dialog: the ticked options become the columns of a table with a single row
 * of the current model's values, which goes to the preview, the printer or a file. The options
 * live on in g_mdlrptopts between openings, while g_rptopts points to the set that the report
 * functions read, so ModelReportInit has to come before any command. The sequence numbers in
 * g_mdlrptseq run parallel to the option table.
 */
#include "modelstudio/reports/core/model_report.h"

#include <cstring>
#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/core/report_output.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

sRptOpts* g_mdlrptopts = nullptr;
LONG g_mdlrptseq[pm::reports::kModelReportOptions];
int g_mdlrptseqlast = 0;

namespace pm::reports {

// A row's position is also its index in g_mdlrptseq and its offset from kFirstSequenceStatic, so
// moving a row moves its number. Control 631 stands between 608 and 609, which is why ids are
// looked up and not computed. Borrowed columns point straight at the model's own texts; marking
// one as owned would let the table free a text the model still uses.
const ModelReportOption kModelReportOptionTable[kModelReportOptions] = {
    {599, kStrModelName, kRptBorrowedText, 9},
    {600, kStrDefinition2, kRptBorrowedText, 9},
    {601, kStrScope, kRptBorrowedText, 9},
    {602, kStrViewpoint, kRptBorrowedText, 9},
    {603, kStrTimeFrame, kRptOwnedText, 9},
    {604, kStrStatus, kRptBorrowedText, 9},
    {605, kStrPurpose, kRptBorrowedText, 9},
    {606, kStrSource3, kRptBorrowedText, 9},
    {607, kStrAuthorName, kRptBorrowedText, 9},
    {608, kStrCreationDate, kRptOwnedText, 6},
    {631, kStrSystemLastRevisionDate, kRptOwnedText, 6},
    {609, kStrUserLastRevisionDate, kRptOwnedText, 6},
};

int ModelReportOptionIndex(int control) {
  for (int i = 0; i < kModelReportOptions; ++i)
    if (kModelReportOptionTable[i].control == control) return i;
  return -1;
}

}  // namespace pm::reports

namespace {

using namespace pm::reports;

char* Copy(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text);
  char* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// The current window's model comes first; gp_cm serves when there is no window or it has no model.
sModel* CurrentModel() { return g_cww && g_cww->model ? g_cww->model : gp_cm; }

void Ticked(ReportControls& d, int control, bool on) {
  // The choice is stored before the buttons are updated, so that they are set from the new state.
  rptopt_set_choice(g_rptopts, control, on ? 1 : 0, 0, 1);
  rptopt_enable_buttons(g_rptopts, d, kMdlPreview, kMdlPrint, kMdlReport);
  mdl_rpt_seq_toggle(d, on, control);
}

}  // namespace

namespace pm::reports {

void ModelReportInit(ReportControls& d) {
  g_rptopts = g_mdlrptopts;
  mdl_rpt_seq_toggle(d, false, kRefreshSequence);
  // Only the first opening creates options; later ones find the kept set, and the ticks and
  // numbers of the last time show again.
  if (!g_rptopts) {
    g_rptopts = rptopt_new(0);
    rptopt_set_multivalue(g_rptopts, kRptRepeatingGroup);
    rptopt_set_strip(g_rptopts, 0);
    g_mdlrptopts = g_rptopts;
  }
  for (const ModelReportOption& o : kModelReportOptionTable)
    d.SetCheck(o.control, rptopt_find_choice(g_rptopts, o.control) >= 0);
  rptopt_enable_buttons(g_rptopts, d, kMdlPreview, kMdlPrint, kMdlReport);
  const sModel* m = CurrentModel();
  d.SetText(kModelNameStatic, m && m->name ? m->name : "");
}

bool ModelReportCommand(ReportControls& d, int id) {
  // Check boxes of the option table are handled before the buttons. A false result tells the
  // caller that the id was not handled here.
  if (ModelReportOptionIndex(id) >= 0) {
    Ticked(d, id, d.IsChecked(id));
    return true;
  }
  switch (id) {
    case kMdlPreview: {
      d.Focus(id);
      // Cleared for preview and print and set to 1 only when a file is written, because the flag
      // is global and would keep the value of the previous command.
      g_bFileCR = 0;
      sRptTable* table = build_model_report_table();
      // There is no table when nothing is ticked or when every ticked value is empty, and the user
      // then gets a message in place of an empty preview.
      if (!table) {
        AfxMessageBox(LoadMsgStr(kStrNothingReport), MB_OK | MB_ICONEXCLAMATION);
        return true;
      }
      sRptPreview request{};
      request.title = Copy(LoadMsgStr(kStrModelReportPreview));
      request.caption = rptopt_format_caption(g_rptopts);
      request.options = g_rptopts;
      request.table = table;
      request.sort = model_report_sort_flag();
      request.extension = Copy(LoadMsgStr(kStrXVM));
      request.filter = Copy(LoadMsgStr(kStrTextFilesTxtTxtModel));
      request.saveTitle = Copy(LoadMsgStr(kStrGenerateModelReport));
      run_report_preview(d.Window(), &request);
      rpt_free_preview_texts(&request);
      return true;
    }
    case kMdlPrint:
      d.Focus(id);
      g_bFileCR = 0;
      rpt_print(g_rptopts, build_model_report_table(), model_report_sort_flag(), d.Window(), 1);
      return true;
    case kMdlReport: {
      d.Focus(id);
      // Held as strings of their own, so all three stay valid together while the file is chosen.
      const std::string ext = LoadMsgStr(kStrXVM);
      const std::string filter = LoadMsgStr(kStrTextFilesTxtTxtModel);
      const std::string title = LoadMsgStr(kStrGenerateModelReport);
      if (rpt_choose_file(ext.c_str(), filter.c_str(), title.c_str(), d.Window())) {
        g_bFileCR = 1;
        rpt_write_file(d.Window(), g_rptopts, build_model_report_table(), rpt_file_path(),
                       model_report_sort_flag(), 0);
      }
      return true;
    }
    case IDOK:
    // Cancel does the same as OK here: ticks made in the dialog are kept, not undone.
    case IDCANCEL:
      g_mdlrptopts = g_rptopts;
      d.End(id);
      return true;
    case 9:
      CurrentReportWindowHost().help(g_helpid);
      return true;
    default:
      return false;
  }
}

void ResetModelReport() {
  // Options and numbers are reset together; otherwise the next opening would show old sequence
  // numbers beside unticked options.
  free_model_report_options();
  std::memset(g_mdlrptseq, 0, sizeof g_mdlrptseq);
  g_mdlrptseqlast = 0;
}

}  // namespace pm::reports

char* date_text_or_empty(const uDate& date) {
  char* text = sht_date_str(static_cast<short>(date.year), date.month, date.day, 0);
  return text ? text : EmptyString();
}

char* get_model_report_value(sModel* m, int control) {
  if (!m) return nullptr;
  switch (control) {
    case 599:
      return m->name;
    case 600:
      return m->defnote;
    case 601:
      return m->scope;
    case 602:
      return m->viewpoint;
    case 603:
      // Copied because the column is declared as owned text, unlike the model fields returned
      // directly by the cases around it.
      return Copy(LoadMsgStr(m->timeframe == 0 ? kStrAS : kStrTOBE));
    case 604:
      return m->status;
    case 605:
      return m->purpose;
    case 606:
      return m->source;
    case 607:
      return m->author;
    case 608:
      // Year 0 stands for a date that is not set; it gives an empty text, which the row then
      // leaves out.
      return m->created.year ? date_text_or_empty(m->created) : EmptyString();
    case 631:
      return m->revised.year ? date_text_or_empty(m->revised) : EmptyString();
    case 609: {
      // Without a user revision date the system's one is used: userrevised.year 0 and revised.year
      // 2003 report the 2003 date.
      const uDate& d = m->userrevised.year ? m->userrevised : m->revised;
      return d.year ? date_text_or_empty(d) : EmptyString();
    }
    default:
      return nullptr;
  }
}

void add_model_report_column(sRptTable* table, int control) {
  const int i = ModelReportOptionIndex(control);
  // An id outside the option table adds no column. The row numbers its cells by position in the
  // choices, so cells and columns agree only while every choice is an id of that table.
  if (!table || i < 0) return;
  const ModelReportOption& o = kModelReportOptionTable[i];
  const char* special = rptopt_special_chars(g_rptopts);
  rpt_add_column(table, o.columnType, Copy(LoadMsgStr(o.title)), 78,
                 special ? Copy(special) : nullptr, ' ', o.writerType);
}

void add_model_report_columns(sRptTable* table) {
  if (!g_rptopts) return;
  for (LONG i = 0; i < g_rptopts->nchoices; ++i)
    add_model_report_column(table, static_cast<int>(g_rptopts->choices[i].id));
}

void add_model_report_row(sRptTable* table, sModel* m) {
  if (!table || !g_rptopts) return;
  // The row is created at the first value that is not empty, so a model with nothing to report
  // leaves the table without rows. With choices 599, 601 and 604, a name, no scope and a status,
  // cells 0 and 2 are set and cell 1 stays unset.
  sRptRow* row = nullptr;
  for (LONG p = 0; p < g_rptopts->nchoices; ++p) {
    char* value = get_model_report_value(m, static_cast<int>(g_rptopts->choices[p].id));
    if (!value) continue;
    if (tvrstr_is_empty(value)) {
      // An empty value never reaches the row, so it is released here, as nothing would free it
      // later.
      rpt_free_cell(table, static_cast<int>(p), RptText(value), row);
      continue;
    }
    if (!row) row = rpt_add_row(table);
    if (!row) {
      rpt_free_cell(table, static_cast<int>(p), RptText(value), nullptr);
      continue;
    }
    rpt_set_cell(row, static_cast<int>(p), RptText(value));
  }
}

// Returns null when there is no model, when the table cannot be begun or when no row came out; in
// the last case the table is freed here. No return may be placed between set_decurse and
// end_decurse, which have to stay paired.
sRptTable* build_model_report_table() {
  sModel* m = CurrentModel();
  if (!m) return nullptr;
  sRptTable* table = rpt_begin_table(g_rptopts);
  if (!table) return nullptr;
  set_decurse();
  add_model_report_columns(table);
  add_model_report_row(table, m);
  end_decurse();
  if (table->nrows == 0) {
    rpt_free_table(table);
    return nullptr;
  }
  return table;
}

int model_report_sort_flag() {
  return g_rptopts && rptopt_get_multivalue(g_rptopts) == kRptRepeatingGroup ? 1 : 0;
}

void mdl_rpt_seq_toggle(ReportControls& d, bool on, int control) {
  // This id stands for no option: it redraws all numbers from g_mdlrptseq and changes none, with 0
  // shown as an empty text.
  if (control == kRefreshSequence) {
    for (int i = 0; i < kModelReportOptions; ++i)
      d.SetText(kFirstSequenceStatic + i, g_mdlrptseq[i] > 0 ? std::to_string(g_mdlrptseq[i]) : "");
    return;
  }
  const int k = ModelReportOptionIndex(control);
  if (k < 0) return;
  // The call gets the whole number array, since unticking one option can affect the others, and
  // its result is kept as the last number given.
  g_mdlrptseqlast =
      rpt_seq_toggle(d, on, control, g_mdlrptseq, k, g_mdlrptseqlast, kModelReportOptions, 0);
}

void free_model_report_options() {
  // When both pointers name the same options, g_rptopts is cleared first, or it would point to
  // freed memory.
  if (g_rptopts == g_mdlrptopts) g_rptopts = nullptr;
  rptopt_free(g_mdlrptopts);
  g_mdlrptopts = nullptr;
}
