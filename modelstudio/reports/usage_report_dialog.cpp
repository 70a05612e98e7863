#include "modelstudio/reports/usage_report_dialog.h"

#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/modelfiles/core/data_usage_merge.h"
#include "modelstudio/modelfiles/core/restored_model.h"
#include "modelstudio/reports/core/data_usage/usage_check.h"
#include "modelstudio/reports/core/data_usage/usage_report.h"
#include "modelstudio/reports/core/data_usage/usage_rows.h"
#include "modelstudio/reports/core/report_definitions.h"
#include "modelstudio/reports/dialog_controls.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dlgproc.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/dialogs.h"

INT_PTR CALLBACK usage_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  pm::reports::DialogControls controls(dialog);
  if (message == WM_INITDIALOG) {
    pm::reports::UsageReportInit(controls);
    if (CWnd* w = CWnd::FromHandle(dialog)) center_window(w);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == pm::reports::kStandardReportsCombo && HIWORD(wParam) == CBN_SELCHANGE) {
    const auto row = static_cast<int>(
        SendDlgItemMessage(dialog, pm::reports::kStandardReportsCombo, CB_GETCURSEL, 0, 0));
    pm::reports::UsageReportStandardChosen(
        controls,
        row >= 0 ? static_cast<int>(controls.ComboData(pm::reports::kStandardReportsCombo, row))
                 : -1);
    return TRUE;
  }
  if (HIWORD(wParam) == 0)
    return pm::reports::UsageReportCommand(controls, LOWORD(wParam)) ? TRUE : FALSE;
  return FALSE;
}

namespace pm::reports {

bool ArrowUsageCheck::refreshDataUsage(sModel* model) {
  validate_usage_against_arrows(model);
  return true;
}

}  // namespace pm::reports
