#pragma once
// "Available Reports": the reports that take an object of the current result
// row, in a folder list of its own under one folder per referring column.
// Running one of them runs the real report for that row.
#include <memory>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav {

inline constexpr UINT IDD_AVAILABLE_REPORTS = 6074;
inline constexpr int IDC_AVAILABLE_TREE = 1029;
inline constexpr int IDC_AVAILABLE_TEXT = 1031;

class CAvailableReportsDlg : public CDialog {
 public:
  explicit CAvailableReportsDlg(CWnd* parent = nullptr);
  ~CAvailableReportsDlg() override;
  void SetResult(report::CReport* result, QWORD lineId, CBrowseNode* root);
  BOOL OnInitDialog() override;
  void OnSelChange();
  void OnClose() override;
  // The tree's execute hook: runs the real report of a clone for the row;
  // FALSE always, so that the clone itself never runs.
  BOOL RunReport(CBrowseNode* node);
  CFolderTree& Tree() { return tree_; }
  CBrowseNode* CurrentReportNode() const { return current_; }
  // The dialog whose rows the folder tree shows, or null: the tree's
  // execute hook asks it while it shows.
  static CAvailableReportsDlg* Shown();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 private:
  // The folder rows and the execute hook are the dialog's while it shows;
  // the browser's come back when it goes.
  void TakeRows();
  void GiveRowsBack();
  report::CReport* result_ = nullptr;
  QWORD lineId_ = report::kNoLineId;
  CBrowseNode* root_ = nullptr;
  CBrowseNode* current_ = nullptr;
  CFolderTree tree_;
  bool rowsTaken_ = false;
  FolderRows savedRows_;
  CFolderTree* savedTree_ = nullptr;
  CAvailableReportsDlg* savedShown_ = nullptr;
};

// "Find reports for selected row" shows this dialog over its folders; the
// folder tree's execute hook goes to the dialog while one shows.
void InstallAvailableReportsDialog();

}  // namespace pm::reportnav
