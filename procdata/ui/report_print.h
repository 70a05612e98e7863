#pragma once
// Report printing: the print buffer (text_output.h) wrapped to the report
// printer's line width and printed page by page with the repeated header,
// tab stops, a footer with the model's name and a page number, extra sheets
// for lines wider than the paper, and a small dialog that cancels the job.
//
// The report printer is the printer-name block gh_rdevnames (driver, device
// and port names at the offsets of its first three 16-bit words) and the
// settings block gh_rdevmode. Here the device is a printer's name (empty:
// the default printer) and a port that names a file ("/..." or "*.pdf")
// prints to that PDF file through the printer backend. SetReportPrinter
// makes both blocks.
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "procdata_ui_export.h"

// The printer-name block.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
  char names[3 * 260];  // the three zero-terminated names
};
// The printer settings block the report printer keeps.
struct PMDEVMODE {
  short dmOrientation;  // 1 portrait, 2 landscape
  short dmPaperWidthMm;
  short dmPaperHeightMm;
  short dmCopies;
};

// A new context for the report printer, prepared, or null when none is
// chosen; the caller deletes it with DeleteDC.
PROCDATA_UI_API HDC GetPrinterContext();
// 1 and the three names (library buffers of 32 characters), or 0 when the
// printer-name block is missing; the diagram printer while g_printing is set.
PROCDATA_UI_API int GetPrintProfile(char** device, char** driver, char** port);
// Characters per printed line; 80 without a report printer.
PROCDATA_UI_API int get_rpt_prn_line_wdt();
// Appends the text to the print buffer, wrapped to the printer's line.
// The caller's text is not changed.
PROCDATA_UI_API void PrintWrapString(const char* text, int indent);
// Prints the buffer. 1 when the user declined or cancelled, else 0 (also
// when there was nothing to print or no printer). The tab stops (in
// characters) are scaled to the printer in place.
PROCDATA_UI_API int PrintString(int tabCount, int* tabStops, HWND parent, int interactive);
// The printer's abort procedure: keeps the messages flowing; non-zero to go on.
PROCDATA_UI_API BOOL AbortProc(HDC dc, int code);

namespace pm::procdata::ui {

// Makes the report printer's blocks (the old ones are freed). An empty
// device is the default printer.
PROCDATA_UI_API void SetReportPrinter(const std::string& driver, const std::string& device,
                                      const std::string& port, const PMDEVMODE* settings = nullptr);
// A new printer context for a printer-name block and settings block of the
// report printer's format (the diagram printer keeps gh_devnames and
// gh_devmode so), not prepared for reports; null when the block is missing
// or names no usable printer. A port naming a file prints to that PDF file.
PROCDATA_UI_API HDC PrinterContextFor(HGLOBAL devnames, HGLOBAL devmode);
// The three names of a printer-name block, checked against its size; false
// for a missing or damaged block.
PROCDATA_UI_API bool ReadPrinterNames(HGLOBAL devnames, std::string& driver, std::string& device,
                                      std::string& port);
// While a job is lent (a diagram job writing a PDF file), PrintString puts
// its pages into that job's open document instead of a job of its own on
// the report printer. Null ends the loan.
PROCDATA_UI_API void LendReportJob(HDC job);
PROCDATA_UI_API HDC LentReportJob();
// No report printer: both blocks freed.
PROCDATA_UI_API void ClearReportPrinter();
// A new printer-name block of the heap (freed with farzfree); null when a
// name does not fit.
PROCDATA_UI_API HGLOBAL MakeDevNames(const std::string& driver, const std::string& device,
                                     const std::string& port);

// The cancel dialog of the running job, for tests (null when none): its
// texts by id (811 document, 812 device, 813 port) and its Cancel button.
PROCDATA_UI_API std::string CancelDialogText(int id);
PROCDATA_UI_API bool PressCancelOfPrintDialog();
// Called once per printed page (after it is ended); tests cancel from here.
PROCDATA_UI_API void SetPageObserver(std::function<void(int page)> observer);

// Tests: report printer and observer gone.
PROCDATA_UI_API void ResetReportPrinting();

}  // namespace pm::procdata::ui
