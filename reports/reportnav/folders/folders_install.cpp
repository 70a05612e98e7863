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

namespace {
// The dialog, and while it shows, a run from its tree runs the real report
// for the row instead of the clone.
class AvailableReportsWindow final : public AvailableReportsHost {
 public:
  void availableReportsDialog(report::CReport* result, const report::CReportRow& row,
                              CBrowseNode* root) override {
    QWORD id = report::kNoLineId;
    row.GetLineId(id);
    CAvailableReportsDlg dialog;
    dialog.SetResult(result, id, root);
    dialog.DoModal();
  }
  bool executeHook(CBrowseNode* node) override {
    if (CAvailableReportsDlg* shown = CAvailableReportsDlg::Shown())
      return shown->RunReport(node) != FALSE;
    return true;
  }
};

class DeleteReportWindow final : public DeleteReportHost {
 public:
  bool deleteReportDialog(CBrowseNode* node) override {
    CDeleteReportDlg dialog;
    dialog.SetNode(node);
    return dialog.DoModal() == IDOK;
  }
};

// Each call goes to the shown list; without one the rows live in the core only.
class ShownList final : public FolderListHost {
 public:
  void rowAdded(CBrowseNode*) override { Sync(); }
  void rowRemoved(CBrowseNode*) override { Sync(); }
  void rowRedraw(CBrowseNode*) override {
    CFolderTree* tree = ShownFolderTree();
    if (tree != nullptr && tree->GetWidget() != nullptr) tree->GetWidget()->update();
  }
  void selectNode(CBrowseNode*, bool) override { Sync(); }
  void endEdit(CBrowseNode*) override {
    if (CFolderTree* tree = ShownFolderTree()) tree->EndEdit();
  }
  void startRenameTimer() override {
    if (CFolderTree* tree = ShownFolderTree()) tree->StartRenameTimer();
  }
  void stopRenameTimer() override {}
  void showContextMenu(CBrowseNode*, const std::vector<NodeMenuItem>& menu, int x, int y) override {
    if (CFolderTree* tree = ShownFolderTree()) tree->ShowNodeMenu(menu, x, y);
  }

 private:
  static void Sync() {
    if (CFolderTree* tree = ShownFolderTree()) tree->SyncRows();
  }
};
}  // namespace

void InstallAvailableReportsDialog() {
  static AvailableReportsWindow dialog;
  SetAvailableReportsHost(&dialog);
}

void InstallDeleteReportDialog() {
  static DeleteReportWindow dialog;
  SetDeleteReportHost(&dialog);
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
  static ShownList list;
  SetFolderListHost(&list);
}

}  // namespace pm::reportnav
