#pragma once
// The hosts the folder tree reaches parts of the browser that are not here
// through, one per part: the browser frame (runs, shown result, run-report
// list, menus), the query editor, the Available Reports dialog, the report
// deletion dialog, the folder list that shows the nodes' rows, the print
// engine, the display options and the report servers. Each part implements its host and hands
// it over at the library's install; until then the part's default answers
// (the No... classes below).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

class CBrowseNode;
class CReportDef;
struct NodeMenuItem;
namespace report {
class CReport;
class CReportRow;
}  // namespace report

// The browser frame.
class FolderFrameHost {
 public:
  virtual ~FolderFrameHost() = default;
  // Runs the report node in the execute dialog; its result comes back through
  // AttachRunResult. 1 when it ran.
  virtual int executeReport(CBrowseNode* node) = 0;
  // The frame's current parameter table (a copy is kept) and its release.
  virtual void setQueryParameters(HRTM table) = 0;
  virtual void clearQueryParameters() = 0;
  // Wait cursor on and frame disabled (true), or back (false).
  virtual void setBusy(bool busy) = 0;
  // The frame's parameter call-back for list queries.
  virtual KWQUERYPARAMPROC queryCallback() = 0;
  // Shows the result as the frame's current one.
  virtual void showReport(report::CReport* report) = 0;
  // The output heading of the current result is updated.
  virtual void updateResultTitle() = 0;
  // The run-report list: select a path, forget one, put one on top.
  virtual void selectRunPath(const std::string& path) = 0;
  virtual void removeRunPath(const std::string& path) = 0;
  virtual void addRecentPath(const std::string& path) = 0;
  // The description view shows the node.
  virtual void showDescription(CBrowseNode* node) = 0;
  // The folder pane is refreshed from the folder.
  virtual void refreshFolderPane(CBrowseNode* folder) = 0;
  // The selected nodes of the folder tree.
  virtual std::vector<CBrowseNode*> selectedNodes() = 0;
  virtual void beep() = 0;
  // The frame window handed to report servers.
  virtual HWND frameWindow() = 0;
  // The frame's menu bar, for report servers: whether the File menu has an
  // item of the id, and its insertion at position 0.
  virtual bool fileMenuHasItem(CommandId id) = 0;
  virtual void insertFileItem(CommandId id, const std::string& text) = 0;
  // The texts of the menu bar's top-level items.
  virtual std::vector<std::string> menuBarTitles() = 0;
  // Inserts a popup before the last top-level item: title, (id, text) items,
  // kNoCommand a separator; redraws the bar.
  virtual void insertMenuPopup(const std::string& title,
                               const std::vector<std::pair<CommandId, std::string>>& items) = 0;
  // The frame's current result row, read into `row`; false without one.
  virtual bool currentRow(report::CReportRow& row) = 0;
};

// No frame: nothing runs (0) or shows, no parameter call-back, no window,
// no menu and no selection.
class NoFolderFrame : public FolderFrameHost {
 public:
  int executeReport(CBrowseNode*) override { return 0; }
  void setQueryParameters(HRTM) override {}
  void clearQueryParameters() override {}
  void setBusy(bool) override {}
  KWQUERYPARAMPROC queryCallback() override { return nullptr; }
  void showReport(report::CReport*) override {}
  void updateResultTitle() override {}
  void selectRunPath(const std::string&) override {}
  void removeRunPath(const std::string&) override {}
  void addRecentPath(const std::string&) override {}
  void showDescription(CBrowseNode*) override {}
  void refreshFolderPane(CBrowseNode*) override {}
  std::vector<CBrowseNode*> selectedNodes() override { return {}; }
  void beep() override {}
  HWND frameWindow() override { return nullptr; }
  bool fileMenuHasItem(CommandId) override { return false; }
  void insertFileItem(CommandId, const std::string&) override {}
  std::vector<std::string> menuBarTitles() override { return {}; }
  void insertMenuPopup(const std::string&,
                       const std::vector<std::pair<CommandId, std::string>>&) override {}
  bool currentRow(report::CReportRow&) override { return false; }
};

// The query editor.
class QueryEditHost {
 public:
  virtual ~QueryEditHost() = default;
  // The editor edits the node (0: no editor).
  virtual int editQuery(CBrowseNode* node) = 0;
  // The editor forgets the node.
  virtual void forgetEditedNode(CBrowseNode* node) = 0;
};

// No editor.
class NoQueryEditor : public QueryEditHost {
 public:
  int editQuery(CBrowseNode*) override { return 0; }
  void forgetEditedNode(CBrowseNode*) override {}
};

// The Available Reports dialog, and the execute hook of the folder tree
// while it shows.
class AvailableReportsHost {
 public:
  virtual ~AvailableReportsHost() = default;
  // The dialog over the temporary root.
  virtual void availableReportsDialog(report::CReport* result, const report::CReportRow& row,
                                      CBrowseNode* root) = 0;
  // The folder tree's execute hook: false refuses a run.
  virtual bool executeHook(CBrowseNode* node) = 0;
};

// No dialog; every run goes ahead.
class NoAvailableReports : public AvailableReportsHost {
 public:
  void availableReportsDialog(report::CReport*, const report::CReportRow&, CBrowseNode*) override {}
  bool executeHook(CBrowseNode*) override { return true; }
};

// The "Delete Report" dialog.
class DeleteReportHost {
 public:
  virtual ~DeleteReportHost() = default;
  // For a node of a definition with more nodes: true when the user confirmed
  // (the dialog removes the nodes it was told to).
  virtual bool deleteReportDialog(CBrowseNode* node) = 0;
};

// No dialog: nothing is deleted.
class NoDeleteReportDialog : public DeleteReportHost {
 public:
  bool deleteReportDialog(CBrowseNode*) override { return false; }
};

// The folder list that shows the nodes' rows.
class FolderListHost {
 public:
  virtual ~FolderListHost() = default;
  // The node gets a row below its parent's (or loses it); its row redraws;
  // it becomes (exclusively) selected.
  virtual void rowAdded(CBrowseNode* node) = 0;
  virtual void rowRemoved(CBrowseNode* node) = 0;
  virtual void rowRedraw(CBrowseNode* node) = 0;
  virtual void selectNode(CBrowseNode* node, bool exclusive) = 0;
  // The list closes its in-place edit field of the node.
  virtual void endEdit(CBrowseNode* node) = 0;
  // The list's one-shot rename timer of the double-click time, which calls
  // RenameTimerProc.
  virtual void startRenameTimer() = 0;
  virtual void stopRenameTimer() = 0;
  // The list shows a node's context menu at its point (list coordinates);
  // the chosen command goes to the browser frame.
  virtual void showContextMenu(CBrowseNode* node, const std::vector<NodeMenuItem>& menu, int x,
                               int y) = 0;
};

// No shown list: the rows live in the core only; no edit field, no timer
// and no menu.
class NoFolderList : public FolderListHost {
 public:
  void rowAdded(CBrowseNode*) override {}
  void rowRemoved(CBrowseNode*) override {}
  void rowRedraw(CBrowseNode*) override {}
  void selectNode(CBrowseNode*, bool) override {}
  void endEdit(CBrowseNode*) override {}
  void startRenameTimer() override {}
  void stopRenameTimer() override {}
  void showContextMenu(CBrowseNode*, const std::vector<NodeMenuItem>&, int, int) override {}
};

// The print engine, for output nodes.
class NodePrintHost {
 public:
  virtual ~NodePrintHost() = default;
  // Printing and preview of an output node.
  virtual int print(CBrowseNode* node) = 0;
  virtual int preview(CBrowseNode* node) = 0;
  // Deletes a print job an output node gives up.
  virtual void deletePrintJob(void* job) = 0;
};

// No print engine: nothing prints (0).
class NoNodePrinting : public NodePrintHost {
 public:
  int print(CBrowseNode*) override { return 0; }
  int preview(CBrowseNode*) override { return 0; }
  void deletePrintJob(void*) override {}
};

// The display-options sheet.
class DisplayOptionsHost {
 public:
  virtual ~DisplayOptionsHost() = default;
  // The sheet on the tab: its end code.
  virtual int displayOptions(report::CReport* report, int tab) = 0;
};

// No sheet: cancelled (2).
class NoDisplayOptions : public DisplayOptionsHost {
 public:
  int displayOptions(report::CReport*, int) override { return 2; }
};

// The registered report servers.
class FolderServersHost {
 public:
  virtual ~FolderServersHost() = default;
  // The servers place their nodes in the tree being built.
  virtual void createServerNodes() = 0;
  // A served result's output node went: its server is told (message 18).
  virtual void resultClosed(CReportDef* definition, HRTM table) = 0;
};

// No servers: no nodes of theirs, nobody to tell.
class NoFolderServers : public FolderServersHost {
 public:
  void createServerNodes() override {}
  void resultClosed(CReportDef*, HRTM) override {}
};

// The hosts are not owned; each setter answers the host it replaces, and
// null puts the default back.
FolderFrameHost* SetFolderFrameHost(FolderFrameHost* host);
FolderFrameHost& FolderFrame();
QueryEditHost* SetQueryEditHost(QueryEditHost* host);
QueryEditHost& QueryEditing();
AvailableReportsHost* SetAvailableReportsHost(AvailableReportsHost* host);
AvailableReportsHost& AvailableReports();
DeleteReportHost* SetDeleteReportHost(DeleteReportHost* host);
DeleteReportHost& DeleteReportDialogs();
FolderListHost* SetFolderListHost(FolderListHost* host);
FolderListHost& FolderList();
NodePrintHost* SetNodePrintHost(NodePrintHost* host);
NodePrintHost& NodePrinting();
DisplayOptionsHost* SetDisplayOptionsHost(DisplayOptionsHost* host);
DisplayOptionsHost& DisplayOptions();
// Kept by the resets below, as the servers stay registered.
FolderServersHost* SetFolderServersHost(FolderServersHost* host);
FolderServersHost& FolderServers();
// Every host above but the servers' back to its default.
void ResetFolderHosts();

}  // namespace pm::reportnav
