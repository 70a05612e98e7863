#pragma once
// What the report core asks of the window part and of later parts of the
// reports: the report printer, the wrapped print text, the save-file
// dialog, the preview window and the DDE client. The window part fills
// the first four at start-up (InstallReports), the DDE output (core/dde/)
// the DDE client.
#include <string>

#include "platform/core/wintypes.h"

struct sRptPreview;
struct sRptOpts;
struct sRptTable;

namespace pm::reports {

struct ReportCalls {
  // GetPrinterContext: a context of the report printer, null when none.
  HDC (*printerContext)() = nullptr;
  // PrintString (tab stops, parent, ask): 1 when declined or cancelled.
  int (*printString)(int tabCount, int* tabStops, HWND parent, int ask) = nullptr;
  // PrintWrapString (text, indent); null: the text is appended as it is.
  void (*wrapString)(const char* text, int indent) = nullptr;
  // The library's save-file dialog: true and the path on OK.
  bool (*chooseSaveFile)(const char* extension, const char* filter, const char* title,
                         const std::string& folder, HWND parent, std::string* path) = nullptr;
  // The same with a proposed file name (the report writer's data file).
  bool (*chooseNamedSaveFile)(const char* extension, const char* filter, const char* name,
                              const std::string& folder, HWND parent, std::string* path) = nullptr;
  // run_report_preview's window: runs the preview of the request.
  int (*runPreview)(HWND parent, sRptPreview* request) = nullptr;
  // The application's help operation for a context (command 1).
  void (*help)(DWORD context) = nullptr;
};
void SetReportCalls(const ReportCalls& calls);
const ReportCalls& CurrentReportCalls();

// The DDE client of the report table output (mode 6): open a
// conversation, connect it to a server the user chooses, start a table,
// send cells, end the table, close. Null members fail.
struct ReportDdeCalls {
  void* (*open)() = nullptr;
  int (*connect)(void* conversation, HWND parent) = nullptr;
  int (*beginTable)(void* conversation, int columns, int rows) = nullptr;
  int (*sendCell)(void* conversation, const char* text, int header) = nullptr;
  void (*endTable)(void* conversation) = nullptr;
  void (*close)(void* conversation) = nullptr;
};
void SetReportDdeCalls(const ReportDdeCalls& calls);
const ReportDdeCalls& CurrentReportDdeCalls();

// The report writer (format 7): the report-writer data file of a table
// (rpt_write_kwd_report: 1 when written; it takes over the table) and the
// start of the outside report writer on it. The name is a buffer of
// MAX_PATH bytes that holds the full path of the file once written.
struct ReportWriterCalls {
  int (*writeKwdReport)(sRptOpts* options, sRptTable* table, int sort, HWND parent,
                        char* name) = nullptr;
  void (*startReportWriter)(HWND parent, const char* name) = nullptr;
};
void SetReportWriterCalls(const ReportWriterCalls& calls);
const ReportWriterCalls& CurrentReportWriterCalls();

}  // namespace pm::reports
