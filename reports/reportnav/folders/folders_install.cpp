// The folder tree's dialogs: Available Reports, Delete Report, the log
// filter and the report pane's drops take their places in the folder core.
#include <QWidget>

#include "platform/core/services.h"
#include "reports/reportnav/folders/available_reports_dialog.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/delete_report_dialog.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/folders/log_filter_dialog.h"
#include "reports/reportnav/folders/report_pane_drops.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav {

void InstallAvailableReportsDialog() {
  FolderFrameCalls calls = FolderFrame();
  calls.availableReportsDialog = [](report::CReport* result, const report::CReportRow& row,
                                    CBrowseNode* root) {
    QWORD id = report::kNoLineId;
    row.GetLineId(id);
    CAvailableReportsDlg dialog;
    dialog.SetResult(result, id, root);
    dialog.DoModal();
  };
  // While the dialog shows, a run from its tree runs the real report for
  // the row instead of the clone.
  calls.executeHook = [before = calls.executeHook](CBrowseNode* node) {
    if (CAvailableReportsDlg* shown = CAvailableReportsDlg::Shown())
      return shown->RunReport(node) != FALSE;
    return before(node);
  };
  SetFolderFrameCalls(calls);
}

void InstallDeleteReportDialog() {
  FolderFrameCalls calls = FolderFrame();
  calls.deleteReportDialog = [](CBrowseNode* node) {
    CDeleteReportDlg dialog;
    dialog.SetNode(node);
    return dialog.DoModal() == IDOK;
  };
  SetFolderFrameCalls(calls);
}

namespace {
// Log reports ask the Log Select dialog for their filter.
class LogSelectFilter final : public LogFilterHost {
 public:
  KWQUERYPARAMPROC logFilterCallback() override { return &LogFilterCallback; }
};
}  // namespace

void InstallLogFilter() {
  static LogSelectFilter filter;
  SetLogFilterHost(&filter);
}

void InstallReportPaneDrops() { frame::SetGridDragHost(&ReportPaneDragHost()); }

void InstallShownFolderTree() {
  FolderFrameCalls calls = FolderFrame();
  // Each call goes to the shown list, else to what was there before.
  calls.endEdit = [before = calls.endEdit](CBrowseNode* node) {
    if (CFolderTree* tree = ShownFolderTree())
      tree->EndEdit();
    else
      before(node);
  };
  calls.selectNode = [before = calls.selectNode](CBrowseNode* node, bool exclusive) {
    if (CFolderTree* tree = ShownFolderTree())
      tree->SyncRows();
    else
      before(node, exclusive);
  };
  calls.startRenameTimer = [before = calls.startRenameTimer] {
    if (CFolderTree* tree = ShownFolderTree())
      tree->StartRenameTimer();
    else
      before();
  };
  calls.stopRenameTimer = [before = calls.stopRenameTimer] {
    if (ShownFolderTree() == nullptr) before();
  };
  calls.showContextMenu = [before = calls.showContextMenu](CBrowseNode* node,
                                                           const std::vector<NodeMenuItem>& menu,
                                                           int x, int y) {
    if (CFolderTree* tree = ShownFolderTree())
      tree->ShowNodeMenu(menu, x, y);
    else
      before(node, menu, x, y);
  };
  calls.rowAdded = [before = calls.rowAdded](CBrowseNode* node) {
    if (CFolderTree* tree = ShownFolderTree())
      tree->SyncRows();
    else
      before(node);
  };
  calls.rowRemoved = [before = calls.rowRemoved](CBrowseNode* node) {
    if (CFolderTree* tree = ShownFolderTree())
      tree->SyncRows();
    else
      before(node);
  };
  calls.rowRedraw = [before = calls.rowRedraw](CBrowseNode* node) {
    CFolderTree* tree = ShownFolderTree();
    if (tree == nullptr)
      before(node);
    else if (tree->GetWidget() != nullptr)
      tree->GetWidget()->update();
  };
  SetFolderFrameCalls(calls);
}

}  // namespace pm::reportnav
