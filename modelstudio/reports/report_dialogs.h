#pragma once
// The report dialogs of the main frame over their templates (430 Model
// Report, 476 Diagram Report), the preview window, and the installer that
// hands them, the report printer and the report font to the program.
#include <memory>
#include <string>

#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/reports/core/report_calls.h"
#include "modelstudio/reports/core/report_output.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/ui/text_editor.h"

INT_PTR CALLBACK diagram_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK model_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The preview (the text field editor with a text box that scrolls
// sideways): Save and Print take the text as the user sees and may have
// edited it; Close frees the print text.
class CPreviewDlg : public XVTextFieldEditorDlg {
 public:
  CPreviewDlg(CWnd* parent, sRptPreview* request);
  ~CPreviewDlg() override;
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnSaveButton() override;
  void OnPrintButton() override;
  void OnErrorInEditCtrl() override;

 private:
  std::string BoxText() const;
  sRptPreview* request_;
};

class CCmdUI;

namespace pm::reports {

// The report windows the report core asks for: the report printer and its
// print text, the save-file dialogs, the preview dialog and the
// application's help.
class ReportDialogWindows : public ReportWindowHost {
 public:
  HDC printerContext() override;
  int printString(int tabCount, int* tabStops, HWND parent, int ask) override;
  void wrapString(const char* text, int indent) override;
  bool chooseSaveFile(const char* extension, const char* filter, const char* title,
                      const std::string& folder, HWND parent, std::string* path) override;
  bool chooseNamedSaveFile(const char* extension, const char* filter, const char* name,
                           const std::string& folder, HWND parent, std::string* path) override;
  int runPreview(HWND parent, sRptPreview* request) override;
  void help(pm::platform::HelpId context) override;
};

// Fills the program's calls into the reports: the report dialogs by
// template, the diagram report of diagram printing, the preview of the
// data usage merge report, the report printer, its set-up command and
// default and the model font dialog.
void InstallReports();

// The data usage merge's report: its preview, the deletion of an
// association with the usage rows kept in step, and attribute display names.
class MergeReportWindows final : public pm::modelfiles::DataUsageReportHost {
 public:
  void delArrowAssoc(sModel* model, int row) override;
  void showReportPreview(const char* text, const char* title, const char* extra,
                         const char* extension, const char* filter, const char* prompt) override;
  void appendAttributeDisplayName(sModel* model, int attribute) override;
};

// The report printer's half of the default printers and their
// orientations, which InstallReports hands over.
pm::shell::PrinterOrientations QueryDefaultPrinters();
// The PDF file reports print to on a machine without a printer, until
// Report Printer Setup chooses another printer.
std::string DefaultReportPdfFile();
pm::shell::PrinterOrientationHost& ReportPrinterOrientations();
// Keeps the query and the orientations the report printer replaced, which
// it then asks first (none when they were its own).
void ChainReportPrinter(pm::shell::DefaultPrinterQuery previousQuery,
                        pm::shell::PrinterOrientationHost& previousHost);
// Frees the built-in reports' kept lists (the main frame's close).
void FreeReportLists();

// The update of the Report Builder item (25780): the recent report
// templates follow it as the commands from firstId (25781) on.
void add_recent_reports_menu(::CCmdUI* ui, UINT firstId);

// The report printer set-up (25367).
void ReportPrinterSetup(HWND owner);

}  // namespace pm::reports
