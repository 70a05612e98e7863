#pragma once
// The Data Usage Report dialog over template 445, and the installation of
// the data usage check where the model files and the exchange file ask
// for it.
#include "modelstudio/modelfiles/core/data_usage_check.h"
#include "platform/qt/qt_dialog.h"

INT_PTR CALLBACK usage_report_dlgproc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace pm::reports {
// The check against arrows (validate_usage_against_arrows).
class ArrowUsageCheck final : public pm::modelfiles::DataUsageCheck {
 public:
  bool refreshDataUsage(sModel* model) override;
};

// Fills the template factory of 445, the status pane of the usage rows,
// the data usage refresh of the exchange file writer and of the repository
// save, and the association removal of the merge report.
void InstallUsageReport();
}  // namespace pm::reports
