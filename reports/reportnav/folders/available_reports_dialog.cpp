/*
 * Shows a temporary tree of report clones in a modal dialog and runs the matching real report for
 * the current result row. The folder code works on one shared set of rows, so the dialog swaps in
 * its own set on opening and puts the browser's set back on closing. SetResult has to come before
 * DoModal, because OnInitDialog gives up without a root. RunReport goes from clone to real node,
 * closes the dialog and only then starts the report.
 */
#include "reports/reportnav/folders/available_reports_dialog.h"

#include <string>
#include <vector>

#include "platform/core/services.h"
#include "reports/reportnav/folders/core/drops.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace pm::reportnav {
namespace {

constexpr char kPositionKey[] = "available reports position";

// A null node counts as group 0 and so is neither a report nor a view.
bool IsReportOrView(CBrowseNode* node) {
  const WORD group = node != nullptr ? node->GetSortGroup() : 0;
  return group == 4 || group == 5;
}

// Returned by reference so that TakeRows and GiveRowsBack can assign the one shared pointer.
CAvailableReportsDlg*& ShownDialog() {
  static CAvailableReportsDlg* shown = nullptr;
  return shown;
}

}  // namespace

CAvailableReportsDlg::CAvailableReportsDlg(CWnd* parent) : CDialog(IDD_AVAILABLE_REPORTS, parent) {}

// Covers a dialog that goes without OnClose; after OnClose the call does nothing.
CAvailableReportsDlg::~CAvailableReportsDlg() { GiveRowsBack(); }

// Keeps bare pointers and takes no reference on the root, so the caller has to hold both objects
// until the dialog has ended.
void CAvailableReportsDlg::SetResult(report::CReport* result, QWORD lineId, CBrowseNode* root) {
  result_ = result;
  lineId_ = lineId;
  root_ = root;
}

const pm::platform::ui::MessageMap* CAvailableReportsDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_AVAILABLE_TREE, LBN_SELCHANGE, &CAvailableReportsDlg::OnSelChange)}};
  return &map;
}

CAvailableReportsDlg* CAvailableReportsDlg::Shown() { return ShownDialog(); }

// Saves the rows, the shown tree and the shown dialog before replacing them. A second call returns
// at once, as it would otherwise save the dialog's own state over the browser's.
void CAvailableReportsDlg::TakeRows() {
  if (rowsTaken_) return;
  rowsTaken_ = true;
  savedRows_ = Rows();
  savedTree_ = ShownFolderTree();
  Rows() = FolderRows();
  savedShown_ = ShownDialog();
  ShownDialog() = this;
  SetShownFolderTree(&tree_);
}

void CAvailableReportsDlg::GiveRowsBack() {
  if (!rowsTaken_) return;
  rowsTaken_ = false;
  SetShownFolderTree(savedTree_);
  ShownDialog() = savedShown_;
  Rows() = savedRows_;
  // The browser's tree control is refilled from the restored rows.
  if (savedTree_ != nullptr) savedTree_->SyncRows();
}

BOOL CAvailableReportsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (root_ == nullptr || !tree_.SubclassDlgItem(IDC_AVAILABLE_TREE, this)) return FALSE;
  tree_.ComputeMetrics();
  // The dialog shows descriptions itself: the hook gives no window.
  tree_.SetDescriptionHook([](CBrowseNode*, const char*) -> HWND { return nullptr; });
  if (CWnd* text = GetDlgItem(IDC_AVAILABLE_TEXT); text != nullptr && report::Graphics().normal)
    text->SetFont(report::Graphics().normal);
  std::vector<DWORD> place;
  KWIntArrayFromString(place, BrowserApp().GetProfileString(kPositionKey, "").c_str());
  // Four numbers are stored but only left and top are used: the dialog keeps its present size.
  // With fewer than two numbers it stays where it is.
  if (place.size() >= 2) {
    RECT r{};
    GetWindowRect(&r);
    MoveWindow(static_cast<int>(place[0]), static_cast<int>(place[1]), r.right - r.left,
               r.bottom - r.top, TRUE);
  }
  TakeRows();
  // The temporary root is the list's top row at depth 0.
  Rows().root = root_;
  root_->InsertIntoList(0);
  // Opened after it has its row, since Open adds child rows at once only below a node that is
  // shown.
  root_->Open();
  tree_.SyncRows();
  return TRUE;
}

void CAvailableReportsDlg::OnSelChange() {
  // Cleared first, so that selecting a folder or nothing leaves no current report and no text.
  current_ = nullptr;
  SetDlgItemText(IDC_AVAILABLE_TEXT, "");
  const int row = tree_.GetCurSel();
  CBrowseNode* node = row >= 0 ? tree_.NodeAt(row) : nullptr;
  if (node == nullptr && Rows().selected.size() == 1) node = Rows().selected.front();
  if (!IsReportOrView(node)) return;
  CReportDef* definition = node->GetReportDef();
  SetDlgItemText(IDC_AVAILABLE_TEXT,
                 definition != nullptr ? definition->GetDescription().c_str() : "");
  current_ = node;
}

BOOL CAvailableReportsDlg::RunReport(CBrowseNode* node) {
  CBrowseNode* top = Folders().root;
  CBrowseNode* real = top != nullptr && node != nullptr ? top->FindInSubtree(node) : nullptr;
  if (real == nullptr || !real->IsReportNode()) return FALSE;
  // The cursor is built from the dialog's members before OnClose, and the run then uses local
  // values alone.
  const report::CReportRowCursor row(result_, lineId_);
  auto* report = static_cast<CReportBrowseNode*>(real);
  OnClose();
  RunReportForRow(report, row);
  return FALSE;
}

void CAvailableReportsDlg::OnClose() {
  RECT r{};
  GetWindowRect(&r);
  std::string text;
  KWIntArrayToString({static_cast<DWORD>(r.left), static_cast<DWORD>(r.top),
                      static_cast<DWORD>(r.right), static_cast<DWORD>(r.bottom)},
                     text);
  BrowserApp().WriteProfileString(kPositionKey, text.c_str());
  // The list is emptied before the browser's rows return, so this tree keeps no rows of clones
  // that the caller is about to release.
  Rows() = FolderRows();
  tree_.SyncRows();
  GiveRowsBack();
  EndDialog(IDOK);
}

}  // namespace pm::reportnav
