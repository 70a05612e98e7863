#include "modelstudio/reports/scan_report_dialogs.h"

#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/udp_filter_dialog.h"
#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/cost_report/cost_report.h"
#include "modelstudio/reports/core/diagram_scans/arrow_report.h"
#include "modelstudio/reports/core/diagram_scans/consistency_report.h"
#include "modelstudio/reports/core/object_report/object_report.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/dialog_controls.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dlgproc.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"

namespace {

void Centre(HWND dialog) {
  if (CWnd* w = CWnd::FromHandle(dialog)) center_window(w);
}

}  // namespace

INT_PTR CALLBACK arrow_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  pm::reports::DialogControls controls(dialog);
  if (message == WM_INITDIALOG) {
    pm::reports::ArrowReportInit(controls);
    Centre(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // The UDP list and the standard reports tell their selection changes;
  // every other control its clicks.
  const bool selection = id == pm::reports::kUdpList || id == pm::reports::kStandardReportsCombo;
  if (selection ? code != LBN_SELCHANGE : code != 0) return FALSE;
  return pm::reports::ArrowReportCommand(controls, id, code) ? TRUE : FALSE;
}

INT_PTR CALLBACK consistency_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  pm::reports::DialogControls controls(dialog);
  if (message == WM_INITDIALOG) {
    pm::reports::ConsistencyReportInit(controls);
    Centre(dialog);
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0)
    return pm::reports::ConsistencyReportCommand(controls, LOWORD(wParam)) ? TRUE : FALSE;
  return FALSE;
}

INT_PTR CALLBACK object_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  pm::reports::DialogControls controls(dialog);
  if (message == WM_INITDIALOG) {
    pm::reports::ObjectReportInit(controls);
    Centre(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Selection changes of the lists, the level edit's focus loss, and the
  // clicks of every other control.
  const bool selection = id == pm::reports::kUdpList || id == pm::reports::kStandardReportsCombo ||
                         id == pm::reports::kStartActivityCombo;
  if (id == pm::reports::kLevelsEdit) {
    if (code != 0x0200) return FALSE;
  } else if (selection ? code != LBN_SELCHANGE : code != 0) {
    return FALSE;
  }
  return pm::reports::ObjectReportCommand(controls, id, code) ? TRUE : FALSE;
}

INT_PTR CALLBACK abc_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  pm::reports::DialogControls controls(dialog);
  if (message == WM_INITDIALOG) {
    pm::reports::AbcReportInit(controls);
    Centre(dialog);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  const bool selection =
      id == pm::reports::kStandardReportsCombo || id == pm::reports::kStartActivityCombo;
  if (id == pm::reports::kLevelsEdit) {
    if (code != 0x0200) return FALSE;
  } else if (selection ? code != CBN_SELCHANGE : code != 0) {
    return FALSE;
  }
  return pm::reports::AbcReportCommand(controls, id, code) ? TRUE : FALSE;
}

namespace pm::reports {

void FreeScanReports() {
  free_arrow_report_lists();
  free_arrow_report_definition();
  free_consistency_list(g_consistency_list);
  g_consistency_list = nullptr;
  free_consistency_report_definition();
  free_object_rows(g_object_rows);
  g_object_rows = nullptr;
}

}  // namespace pm::reports
