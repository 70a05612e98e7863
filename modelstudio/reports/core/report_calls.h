#pragma once
// What the report core asks of the window part and of later parts of the
// reports: the report printer, the wrapped print text, the save-file
// dialogs, the preview window and help, which the window part implements
// and InstallReports hands over; the DDE client and the report writer,
// which the core's own parts implement.
#include <string>

#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"

struct sRptPreview;
struct sRptOpts;
struct sRptTable;

namespace pm::reports {

class ReportWindowHost {
 public:
  virtual ~ReportWindowHost() = default;
  // GetPrinterContext: a context of the report printer, null when none.
  virtual HDC printerContext() = 0;
  // PrintString (tab stops, parent, ask): 1 when declined or cancelled.
  virtual int printString(int tabCount, int* tabStops, HWND parent, int ask) = 0;
  // PrintWrapString (text, indent).
  virtual void wrapString(const char* text, int indent) = 0;
  // The library's save-file dialog: true and the path on OK.
  virtual bool chooseSaveFile(const char* extension, const char* filter, const char* title,
                              const std::string& folder, HWND parent, std::string* path) = 0;
  // The same with a proposed file name (the report writer's data file).
  virtual bool chooseNamedSaveFile(const char* extension, const char* filter, const char* name,
                                   const std::string& folder, HWND parent, std::string* path) = 0;
  // run_report_preview's window: runs the preview of the request, which
  // it takes over the table of.
  virtual int runPreview(HWND parent, sRptPreview* request) = 0;
  // The application's help operation for a context (command 1).
  virtual void help(pm::platform::HelpId context) = 0;
};
// No windows: no printer, printing declined, a wrapped text appended as
// it is, every save dialog cancelled, the preview's table freed unseen, no
// help.
class NoReportWindows : public ReportWindowHost {
 public:
  HDC printerContext() override { return nullptr; }
  int printString(int, int*, HWND, int) override { return 1; }
  void wrapString(const char* text, int indent) override;
  bool chooseSaveFile(const char*, const char*, const char*, const std::string&, HWND,
                      std::string*) override {
    return false;
  }
  bool chooseNamedSaveFile(const char*, const char*, const char*, const std::string&, HWND,
                           std::string*) override {
    return false;
  }
  int runPreview(HWND parent, sRptPreview* request) override;
  void help(pm::platform::HelpId) override {}
};
// The host is not owned; null puts NoReportWindows back.
void SetReportWindowHost(ReportWindowHost* host);
ReportWindowHost& CurrentReportWindowHost();

// The DDE client of the report table output (mode 6): open a
// conversation, connect it to a server the user chooses, start a table,
// send cells, end the table, close. The DDE output (core/dde/) implements
// it and InstallReports hands it over; until then NoReportDde answers.
class ReportDdeHost {
 public:
  virtual ~ReportDdeHost() = default;
  virtual void* open() = 0;
  virtual int connect(void* conversation, HWND parent) = 0;
  virtual int beginTable(void* conversation, int columns, int rows) = 0;
  virtual int sendCell(void* conversation, const char* text, int header) = 0;
  virtual void endTable(void* conversation) = 0;
  virtual void close(void* conversation) = 0;
};
// No DDE client: no conversation opens and every call fails.
class NoReportDde : public ReportDdeHost {
 public:
  void* open() override { return nullptr; }
  int connect(void*, HWND) override { return 0; }
  int beginTable(void*, int, int) override { return 0; }
  int sendCell(void*, const char*, int) override { return 0; }
  void endTable(void*) override {}
  void close(void*) override {}
};
// The host is not owned; null puts NoReportDde back.
void SetReportDdeHost(ReportDdeHost* host);
ReportDdeHost& CurrentReportDdeHost();

// The report writer (format 7) of the reports and of the Data Usage
// Report: the report-writer data file of a table (rpt_write_kwd_report:
// 1 when written; it takes over the table) and the start of the outside
// report writer on it (1 when started). The name is a buffer of MAX_PATH
// bytes that holds the full path of the file once written. The report
// writer part (core/report_writer/) implements it and InstallReports hands
// it over; until then NoReportWriter answers.
class ReportWriterHost {
 public:
  virtual ~ReportWriterHost() = default;
  virtual int writeKwdReport(sRptOpts* options, sRptTable* table, int sort, HWND parent,
                             char* name) = 0;
  virtual int startReportWriter(HWND parent, const char* name) = 0;
};
// No report writer: the table is freed, no file is written and nothing
// starts.
class NoReportWriter : public ReportWriterHost {
 public:
  int writeKwdReport(sRptOpts* options, sRptTable* table, int sort, HWND parent,
                     char* name) override;
  int startReportWriter(HWND, const char*) override { return 0; }
};
// The host is not owned; null puts NoReportWriter back.
void SetReportWriterHost(ReportWriterHost* host);
ReportWriterHost& CurrentReportWriterHost();

}  // namespace pm::reports
