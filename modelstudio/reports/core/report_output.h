#pragma once
// Report output: a report table printed on the report printer, written to
// a report file or laid out for the preview, in the layout of the report
// format; the choice of the report file with its remembered folder; and
// the preview request. Every output takes over the table and frees it.
#include <string>
#include <vector>

#include "modelstudio/reports/core/report_options.h"
#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

// What the preview shows: title, editor caption, a prepared text (or none:
// built from the options, table and sort flag), and the three texts of
// its Save (default extension, filter, save title). All texts owned.
struct sRptPreview {
  char* title;
  char* caption;
  char* text;
  sRptOpts* options;
  sRptTable* table;
  int sort;
  char* extension;
  char* filter;
  char* saveTitle;
};
// Frees the texts of a request (not the table).
void rpt_free_preview_texts(sRptPreview* request);

void rpt_print(sRptOpts* options, sRptTable* table, int sort, HWND parent, int showMessages);
void rpt_write_file(HWND parent, sRptOpts* options, sRptTable* table, const char* path, int sort,
                    int append);
// The preview text into the print text buffer; for fixed columns the tab
// stops (dialog units) that the text box gets. Non-zero when a text was built.
int rpt_build_preview_text(sRptOpts* options, sRptTable* table, int sort, HWND dialog,
                           std::vector<int>* tabStops);
int rpt_choose_file(const char* extension, const char* filter, const char* title, HWND parent);
char* rpt_file_path();
// Print (toFile 0) or save to rpt_file_path (toFile 1) the text that the
// preview's text box holds (unless the preview text was truncated: then
// the print text buffer as it stands). 1 on success.
int rpt_output_text(int toFile, const std::string& boxText, HWND parent);
// Runs the preview with help kHelpReportPreview; 0 without a request.
int run_report_preview(HWND parent, sRptPreview* request);
void rpt_send_dde(sRptOpts* options, sRptTable* table, int sort, HWND parent);

// The preview of a built table (null: nothing to show; the caller says
// so) with the texts of the given message numbers: title, Save's default
// extension, filter and save title; the caption is the format's.
void rpt_preview_table(HWND parent, sRptOpts* options, sRptTable* table,
                       pm::uiresources::StringId title, pm::uiresources::StringId extension,
                       pm::uiresources::StringId filter, pm::uiresources::StringId saveTitle);
// Asks for the report file (extension, filter, title by message number)
// and, when the user confirms, builds the table and writes it.
void rpt_report_to_chosen_file(HWND parent, sRptOpts* options, sRptTable* (*build)(),
                               pm::uiresources::StringId extension,
                               pm::uiresources::StringId filter, pm::uiresources::StringId title);

// The report writer's file name of a standard report slot: "%s%03d" of the
// key prefix and the slot, "untitled" (10296) for a negative slot.
std::string rpt_report_writer_name(const char* prefix, int slot);
// Format 7: builds the table with g_fextelflg set and writes it as the
// report-writer data file `name`, then starts the report writer on it.
void rpt_report_writer_output(HWND parent, sRptOpts* options, sRptTable* (*build)(),
                              const char* name);

namespace pm::reports {
// Back to the state of a program start: no report file chosen yet.
void ResetReportFileChoice();
// The user's documents folder (made when missing), where report files go
// unless another folder was chosen.
std::string UserDocumentsFolder();
}  // namespace pm::reports
