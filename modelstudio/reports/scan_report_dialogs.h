#pragma once
// The dialogs of the diagram object (431) and activity cost (444) reports,
// the arrow report (432)
// and the model consistency report (434) over their templates, and their
// installation.
#include "platform/qt/qt_dialog.h"

INT_PTR CALLBACK arrow_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK abc_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK object_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK consistency_report_dlgproc(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);

namespace pm::reports {
// The two dialogs by template, the UDP filter dialog of the arrow report.
void InstallScanReports();
// Their lists and kept definitions, freed at the frame's close.
void FreeScanReports();
}  // namespace pm::reports
