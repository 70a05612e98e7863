#pragma once
// The Data Browser's main window: menu, tool bar with the results combo,
// the folder pane on the left and the report pane with the output view on
// the right. It routes the browser's commands, runs reports and keeps the
// list of results, the help-context stack and its placement.
#include <QPoint>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_splitter.h"
#include "reports/reportnav/folders/folder_pane.h"
#include "reports/reportnav/frame/query_output_view.h"
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/frame/queryframe/print_view.h"
#include "reports/reportnav/shell/browser_toolbar.h"

class QWidget;

namespace pm::reportnav {
class CExecuteDlg;
class CQueryHistoryDlg;
}  // namespace pm::reportnav

namespace pm::reportnav::queryframe {

using report::CReport;

// The right pane: the output view over its whole client area.
class CReportPane : public CWnd {
 public:
  BOOL Create(CWnd* parent);
  frame::CQueryOutputView* OutputView() { return &view_; }
  void OnSize(UINT type, int cx, int cy) override;

 private:
  frame::CQueryOutputView view_;
};

// The combo of recently shown results, over the browser-wide history.
class CQueryList {
 public:
  void Attach(CComboBox* combo) { combo_ = combo; }
  CComboBox* Combo() const { return combo_; }
  void FillHistory();
  void AddNode(CBrowseNode* node);
  void AddPath(const std::string& path);
  void RemovePath(const std::string& path);
  void SelectNode(CBrowseNode* node);
  bool GetSelectedNode(CBrowseNode*& node) const;
  void SetShownNode(CBrowseNode* node);
  // The combo names the query of the result shown: its history entry is
  // selected, or, when it has none, it is the shown node.
  void FollowNode(CBrowseNode* node);
  CBrowseNode* ShownNode() const { return shown_; }
  bool GetNode(CBrowseNode*& node) const;
  // The text the edit part shows (the shown node's entry, else the selection's).
  std::string EditText() const;
  void Clear();

 private:
  CComboBox* combo_ = nullptr;
  CBrowseNode* shown_ = nullptr;
};

class CQueryFrame : public CFrameWnd {
 public:
  CQueryFrame();
  ~CQueryFrame() override;

  // Creates the window and everything in it; 1.
  int CreateBrowser(HWND parent);
  void CloseBrowser();

  // Commands and their states (menu, tool bar and accelerators).
  // The number becomes a command id here, once; the rest takes the id.
  BOOL OnCmdMsg(UINT number, int code, CCmdUI* ui) override;
  bool IsCommandEnabled(CommandId id);
  bool IsCommandChecked(CommandId id);
  bool RunCommand(CommandId id);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClose() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Help.
  void PushHelpContext(HelpId id) { help_.Push(id); }
  void PopHelpContext(HelpId id) { help_.Pop(id); }
  HelpId GetHelpContext() const { return help_.Top(); }
  void SetHelpContext(HelpId id) { help_.SetTop(id); }
  const HelpContextStack& HelpStack() const { return help_; }
  void ShowHelp();
  // The click of the context-help mode (Shift+F1) at a screen point.
  void OnContextHelpClick(QWidget* target, const QPoint& global);
  void SetHighlightedCommand(CommandId id) { highlighted_ = id; }
  CommandId HighlightedCommand() const { return highlighted_; }

  // Results.
  void SetCurrentReport(CReport* report);
  void ShowReport(CReport* report);
  CReport* CurrentReport() const { return current_; }
  void OnCurrentReportDeleted();
  void UpdateResultTitle();
  bool CanExecute() const;
  bool ExecuteReport(CBrowseNode* node);
  bool ExecuteQueryText(const char* name, const char* sql, const char* description);
  bool IsExecuting() const { return executing_; }
  void RequestCancel() { cancelRequested_ = true; }
  void SetPendingParameters(HRTM table);
  void AppendPendingParameters(HRTM table);
  void ClearPendingParameters();
  HRTM PendingParameters() const { return pending_; }
  // Copies the grid's lines as text (1 tab, 2 comma, 3 fixed columns).
  BOOL CopyRowsAsText(int format, BOOL selectedOnly, BOOL suppressRepeats,
                      int (*progress)(LONG done, LONG total, void* context), void* context);
  void CloseTransientWindows();
  void RefreshHistory();
  CExecuteDlg* ExecuteDialog() const { return executeDialog_; }
  // While a query runs, a cancel asked in its progress window becomes the
  // frame's and the parameter call-back's; nothing otherwise.
  void TakeRunCancel();
  // The last command routed to the frame (none after a reset).
  CommandId LastCommand() const { return lastCommand_; }
  void ResetLastCommand() { lastCommand_ = kNoCommand; }

  // Folders.
  void ToggleFolders();
  bool FolderPaneVisible() const { return paneVisible_; }
  CBrowseNode* SelectedNode() const;
  // The result the export command takes: the selected output node of the
  // folder pane (its context menu selects it), else the shown result's.
  CBrowseNode* ExportNode() const;

  CFolderPane* FolderPane() const { return folderPane_; }
  CReportPane* ReportPane() const { return reportPane_.get(); }
  frame::CQueryOutputView* OutputView() const {
    return reportPane_ != nullptr ? reportPane_->OutputView() : nullptr;
  }
  CQueryList& ResultCombo() { return combo_; }
  CPrintView* PrintView() const { return printView_.get(); }
  CBrowserToolBar& ToolBar() { return toolbar_; }
  CSplitterWnd& Splitter() { return splitter_; }
  FolderPaneMemory& PaneMemory() { return memory_; }
  const RECT& NormalRect() const { return normalRect_; }
  const Placement& OpenedPlacement() const { return opened_; }

 protected:
  QWidget* CreateClient() override;

 private:
  // The run's title is the dialog's own.
  bool RunExecuteDialog(std::unique_ptr<CExecuteDlg> dialog, CBrowseNode* node,
                        CReportDef* definition, const std::string& sql,
                        const std::string& description);
  void RememberRect();
  void HookMenus();
  void ShowHistoryDialog();
  void ReportFormat();

  CReport* current_ = nullptr;
  HRTM pending_ = 0;
  bool executing_ = false;
  bool cancelRequested_ = false;
  bool paneVisible_ = true;
  HWND parent_ = nullptr;
  FolderPaneMemory memory_;
  CFolderPane* folderPane_ = nullptr;
  std::unique_ptr<CFolderPane> ownedPane_;
  std::unique_ptr<CReportPane> reportPane_;
  std::unique_ptr<CPrintView> printView_;
  CSplitterWnd splitter_;
  CBrowserToolBar toolbar_;
  CStatusBar status_;
  CQueryList combo_;
  CExecuteDlg* executeDialog_ = nullptr;
  std::unique_ptr<CQueryHistoryDlg> history_;
  HelpContextStack help_;
  CommandId highlighted_ = kNoCommand;
  RECT normalRect_{};
  Placement opened_;
  bool closing_ = false;
  CommandId lastCommand_ = kNoCommand;
};

// The browser's one frame (null when none).
CQueryFrame* BrowserFrame();
// Fills the shell's, the folder tree's, the results' and the print
// engine's calls into the frame.
void InstallQueryFrame();

}  // namespace pm::reportnav::queryframe
