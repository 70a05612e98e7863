/*
 * Sends a finished report table to the printer, a file, the print text buffer behind a preview, a
 * DDE partner or the report writer. The usual path is to refuse an empty table, make the column
 * list from the options, sort if asked, lay the text out with rpt_output_delimited or
 * rpt_output_columns, then free list and table; the options stay with the caller.
 * rpt_build_preview_text leaves its text in the print buffer, where rpt_output_text can find it.
 * The path chosen in rpt_choose_file is shared through g_reportPath. Preview windows and the
 * report writer are reached through replaceable hosts.
 */
#include "modelstudio/reports/core/report_output.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_engine.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/startup.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::reports::CurrentReportWindowHost;

char g_reportPath[260];
bool g_firstChoice = true;

void Message(pm::uiresources::StringId id, UINT icon = MB_ICONEXCLAMATION) {
  AfxMessageBox(LoadMsgStr(id), MB_OK | icon);
}

// Counts slots, not rows: a slot may be null.
bool HasRowSlots(const sRptTable* t) { return t && t->nrows > 0; }

// The report printer's context, null when none.
HDC PrinterContext() { return CurrentReportWindowHost().printerContext(); }

int PrintBuffer(int tabs, int* stops, HWND parent, int ask) {
  return CurrentReportWindowHost().printString(tabs, stops, parent, ask);
}

// Tab stops at the end of every listed column but the last, in characters.
std::vector<int> TabStops(const sRptTable* t, const int* list) {
  // The buffer must have room for the last column's position too, which is cut off afterwards:
  // three columns leave two stops, one column none.
  const int n = rpt_column_list_length(list);
  std::vector<int> stops(static_cast<size_t>(std::max(n, 1)), 0);
  if (n > 0) rpt_column_positions(t, list, stops.data());
  if (n > 0) stops.resize(static_cast<size_t>(n - 1));
  return stops;
}

// A failure to create the folder is swallowed by ec, so the path is answered whether or not it
// exists; without HOME it is relative to the current directory.
std::string UserDocuments() {
  const char* home = std::getenv("HOME");
  std::filesystem::path docs = std::filesystem::path(home ? home : ".") / "Documents";
  std::error_code ec;
  std::filesystem::create_directories(docs, ec);
  return docs.string();
}

}  // namespace

namespace pm::reports {
void ResetReportFileChoice() {
  g_firstChoice = true;
  g_reportPath[0] = 0;
}
std::string UserDocumentsFolder() { return UserDocuments(); }
}  // namespace pm::reports

void rpt_free_preview_texts(sRptPreview* r) {
  if (!r) return;
  for (char** text : {&r->title, &r->caption, &r->text, &r->extension, &r->filter, &r->saveTitle})
    *text = static_cast<char*>(farzfree(*text));
}

void rpt_print(sRptOpts* o, sRptTable* t, int sort, HWND parent, int show) {
  if (!o || !t) {
    rpt_free_table(t);
    if (show) Message(kStrNothingPrint);
    return;
  }
  if (!HasRowSlots(t)) {
    rpt_free_table(t);
    Message(kStrNothingPrint);
    return;
  }
  // The context is not handed on; it shows that a printer can be had before any text is laid out.
  HDC dc = PrinterContext();
  if (!dc) {
    rpt_free_table(t);
    if (show) Message(kStrNoPrinterFound);
    return;
  }
  // Cleared first so that, once set, it speaks for this report's text alone.
  g_catmaxflg = 0;
  int* list = nullptr;
  rptopt_column_list(o, &list, nullptr);
  if (sort) rpt_sort_rows(t, list);
  g_bFileCR = 0;
  bool text = false;
  std::vector<int> stops;
  if (pr_init() == 0) {
    const int format = rptopt_get_format(o);
    // Comma, tab and labeled have the same numbers as the output modes, so the format passes as
    // the mode. The DDE and writer formats match neither branch and leave nothing to print.
    if (format >= kRptComma && format <= kRptLabeled) {
      rpt_output_delimited(t, list, nullptr, nullptr, 1, format, parent, 0);
      text = true;
    } else if (format == kRptFixedColumn) {
      rpt_output_columns(t, list, nullptr, 1);
      stops = TabStops(t, list);
      text = true;
    }
    if (text && g_catmaxflg) {
      g_catmaxflg = 0;
      if (show &&
          AfxMessageBox(LoadMsgStr(kStrReportTooLongBuffer), MB_YESNO | MB_ICONQUESTION) != IDYES)
        text = false;
    }
    if (text) {
      PrintBuffer(static_cast<int>(stops.size()), stops.empty() ? nullptr : stops.data(), parent,
                  show);
    }
    pr_free();
  }
  if (!text && show) Message(kStrNothingPrint);
  DeleteDC(dc);
  farzfree(list);
  rpt_free_table(t);
}

void rpt_write_file(HWND parent, sRptOpts* o, sRptTable* t, const char* path, int sort,
                    int append) {
  if (!o || !HasRowSlots(t)) {
    rpt_free_table(t);
    Message(kStrNothingReport);
    return;
  }
  int* list = nullptr;
  rptopt_column_list(o, &list, nullptr);
  if (sort) rpt_sort_rows(t, list);
  const int format = rptopt_get_format(o);
  if (format >= kRptComma && format <= kRptLabeled) {
    rpt_output_delimited(t, list, path, nullptr, 0, format, parent, append);
  } else if (format == kRptFixedColumn) {
    // Fixed columns are written only when a printer context can be had, although the text goes to
    // a file.
    HDC dc = PrinterContext();
    if (!dc) {
      Message(kStrUnableGetPrinterDC);
    } else {
      rpt_output_columns(t, list, path, 0);
      DeleteDC(dc);
    }
  }
  farzfree(list);
  rpt_free_table(t);
}

// Leaves the print buffer filled for the caller, so there is no pr_free here. set_decurse must be
// matched by end_decurse, which is why the empty cases return before it.
int rpt_build_preview_text(sRptOpts* o, sRptTable* t, int sort, HWND dialog,
                           std::vector<int>* tabStops) {
  if (!o || !t) return 0;
  if (!HasRowSlots(t)) {
    rpt_free_table(t);
    return 0;
  }
  set_decurse();
  g_bFileCR = 0;
  int* list = nullptr;
  rptopt_column_list(o, &list, nullptr);
  if (sort) rpt_sort_rows(t, list);
  int built = 0;
  const int format = rptopt_get_format(o);
  if (format >= kRptComma && format <= kRptLabeled) {
    if (pr_init() == 0)
      built = rpt_output_delimited(t, list, nullptr, nullptr, 1, format, dialog, 0);
  } else if (format == kRptFixedColumn) {
    if (pr_init() == 0) built = rpt_output_columns(t, list, nullptr, 1);
    if (tabStops) {
      tabStops->clear();
      // Stops are scaled from characters by 4: 10 and 25 become 40 and 100. A single column needs
      // none.
      if (rpt_column_list_length(list) > 1)
        for (int s : TabStops(t, list)) tabStops->push_back(s * 4);
    }
  }
  farzfree(list);
  rpt_free_table(t);
  end_decurse();
  return built;
}

char* rpt_file_path() { return g_reportPath; }

int rpt_choose_file(const char* extension, const char* filter, const char* title, HWND parent) {
  std::string folder;
  if (g_firstChoice) {
    g_firstChoice = false;
    folder = GetDefaultSectProfileString("reportpath", "");
    if (folder.empty()) folder = UserDocuments();
    std::snprintf(g_reportPath, sizeof g_reportPath, "%s", folder.c_str());
  } else {
    // After /data/out/r.txt the next choice opens in /data/out.
    folder = std::filesystem::path(g_reportPath).parent_path().string();
  }
  std::string path;
  if (!CurrentReportWindowHost().chooseSaveFile(extension, filter, title, folder, parent, &path))
    return 0;
  std::snprintf(g_reportPath, sizeof g_reportPath, "%s", path.c_str());
  const std::string chosen = std::filesystem::path(path).parent_path().string();
  WriteDefaultSectProfileString("reportpath", chosen.c_str());
  return 1;
}

int rpt_output_text(int toFile, const std::string& boxText, HWND parent) {
  ReportFile file;
  if (toFile && !file.Open(g_reportPath, false)) {
    report_file_open_error(g_reportPath);
    return 0;
  }
  // With g_catmaxflg set and a buffer present, the buffer itself is output and boxText is ignored;
  // otherwise the box text replaces the buffer, and an empty box answers 0.
  if (!g_catmaxflg || !gfp_printbase) {
    pr_free();
    if (boxText.empty()) return 0;
    if (pr_init() != 0) return 0;
    pr_append(boxText.c_str());
  }
  if (!toFile) return PrintBuffer(0, nullptr, parent, 1) == 0 ? 1 : 0;
  file.Write(gfp_printbase);
  // A failed Write also shows here, so success can be answered only after the close.
  if (!file.Close()) {
    report_file_open_error(g_reportPath);
    return 0;
  }
  return 1;
}

int run_report_preview(HWND parent, sRptPreview* request) {
  if (!request) return 0;
  const pm::platform::HelpId help = g_helpid;
  g_helpid = kHelpReportPreview;
  CurrentReportWindowHost().runPreview(parent, request);
  g_helpid = help;
  return 1;
}

// The format in the options is ignored; the mode is fixed to DDE.
void rpt_send_dde(sRptOpts* o, sRptTable* t, int sort, HWND parent) {
  if (!o || !HasRowSlots(t)) {
    rpt_free_table(t);
    Message(kStrNothingReport);
    return;
  }
  set_decurse();
  int* list = nullptr;
  rptopt_column_list(o, &list, nullptr);
  if (sort) rpt_sort_rows(t, list);
  g_bFileCR = 0;
  rpt_output_delimited(t, list, nullptr, nullptr, 0, kRptModeDde, parent, 0);
  farzfree(list);
  rpt_free_table(t);
  end_decurse();
}

// The table goes to the preview host through the request and is not freed here; the texts in the
// request are freed after the run.
void rpt_preview_table(HWND parent, sRptOpts* o, sRptTable* t, pm::uiresources::StringId title,
                       pm::uiresources::StringId extension, pm::uiresources::StringId filter,
                       pm::uiresources::StringId saveTitle) {
  if (!t) return;
  const auto copy = [](pm::uiresources::StringId id) {
    return pm::procdata::DupText(LoadMsgStr(id));
  };
  sRptPreview request{};
  request.title = copy(title);
  request.caption = rptopt_format_caption(o);
  request.options = o;
  request.table = t;
  request.sort = 0;
  request.extension = copy(extension);
  request.filter = copy(filter);
  request.saveTitle = copy(saveTitle);
  run_report_preview(parent, &request);
  rpt_free_preview_texts(&request);
}

// The table is built after a file was chosen, so a cancel builds nothing; a null table ends in the
// message of rpt_write_file.
void rpt_report_to_chosen_file(HWND parent, sRptOpts* o, sRptTable* (*build)(),
                               pm::uiresources::StringId extension,
                               pm::uiresources::StringId filter, pm::uiresources::StringId title) {
  const std::string ext = LoadMsgStr(extension);
  const std::string files = LoadMsgStr(filter);
  const std::string caption = LoadMsgStr(title);
  if (build && rpt_choose_file(ext.c_str(), files.c_str(), caption.c_str(), parent))
    rpt_write_file(parent, o, build(), rpt_file_path(), 0, 0);
}

namespace pm::reports {
namespace {
NoReportWriter g_noWriter;
// Not null at any time: setting a null host puts g_noWriter back. The host is not owned and must
// outlive its use.
ReportWriterHost* g_writer = &g_noWriter;
}  // namespace
void NoReportWindows::wrapString(const char* text, int) { pr_append(text); }
// The host has to dispose of the table; the pointer in the request is nulled so that it is not
// used again.
int NoReportWindows::runPreview(HWND, sRptPreview* request) {
  rpt_free_table(request->table);
  request->table = nullptr;
  return 1;
}
// Answers 0, which keeps rpt_report_writer_output from starting the writer.
int NoReportWriter::writeKwdReport(sRptOpts*, sRptTable* table, int, HWND, char*) {
  rpt_free_table(table);
  return 0;
}
void SetReportWriterHost(ReportWriterHost* host) { g_writer = host ? host : &g_noWriter; }
ReportWriterHost& CurrentReportWriterHost() { return *g_writer; }
}  // namespace pm::reports

// g_fextelflg is 1 just while build runs, and g_bFileCR is cleared before it because
// rptopt_value_joiner and rptopt_special_chars read it.
void rpt_report_writer_output(HWND parent, sRptOpts* o, sRptTable* (*build)(), const char* name) {
  if (!build) return;
  pm::reports::ReportWriterHost& w = pm::reports::CurrentReportWriterHost();
  g_fextelflg = 1;
  g_bFileCR = 0;
  sRptTable* table = build();
  g_fextelflg = 0;
  // The writer puts the full path of the file it wrote into the buffer.
  char path[MAX_PATH];
  std::snprintf(path, sizeof path, "%s", name ? name : "");
  if (w.writeKwdReport(o, table, 0, parent, path) == 1) w.startReportWriter(parent, path);
}

// Prefix KW with slot 7 gives KW007; the slot is padded to three digits, not cut, so 1234 gives
// KW1234.
std::string rpt_report_writer_name(const char* prefix, int slot) {
  if (slot < 0) return LoadMsgStr(kStrUntitled2);
  char name[64];
  std::snprintf(name, sizeof name, "%s%03d", prefix ? prefix : "", slot);
  return name;
}
