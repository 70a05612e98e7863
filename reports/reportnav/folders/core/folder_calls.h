#pragma once
// The calls the folder tree makes into parts of the browser that are not
// here: the browser frame (runs, shown result, run-report list, menus), the
// folder list that shows the nodes' rows, the report deletion dialog, the
// print engine and the display options. One settable call set; members left
// empty take the defaults noted on each.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

class CBrowseNode;
struct NodeMenuItem;
namespace report {
class CReport;
class CReportRow;
}  // namespace report

struct FolderFrameCalls {
  // --- browser frame ---------------------------------------------------------
  // Runs the report node in the execute dialog; its result comes back through
  // AttachRunResult. 1 when it ran (default 0: no frame).
  std::function<int(CBrowseNode* node)> executeReport;
  // The frame's current parameter table (a copy is kept) and its release.
  std::function<void(HRTM table)> setQueryParameters;  // default nothing
  std::function<void()> clearQueryParameters;          // default nothing
  // Wait cursor on and frame disabled (true), or back (false); default nothing.
  std::function<void(bool busy)> setBusy;
  // The frame's parameter call-back for list queries (default: none).
  std::function<KWQUERYPARAMPROC()> queryCallback;
  // Shows the result as the frame's current one (default nothing).
  std::function<void(report::CReport* report)> showReport;
  // The output heading of the current result is updated (default nothing).
  std::function<void()> updateResultTitle;
  // The run-report list: select a path, forget one, put one on top.
  std::function<void(const std::string& path)> selectRunPath;  // default nothing
  std::function<void(const std::string& path)> removeRunPath;  // default nothing
  std::function<void(const std::string& path)> addRecentPath;  // default nothing
  // The description view shows the node (default nothing).
  std::function<void(CBrowseNode* node)> showDescription;
  // The query editor edits the node (default 0: no editor); forgets it.
  std::function<int(CBrowseNode* node)> editQuery;
  std::function<void(CBrowseNode* node)> forgetEditedNode;  // default nothing
  // The folder tree's execute hook: false refuses a run (default true).
  std::function<bool(CBrowseNode* node)> executeHook;
  // The folder pane is refreshed from the folder (default nothing).
  std::function<void(CBrowseNode* folder)> refreshFolderPane;
  // The selected nodes of the folder tree (default none).
  std::function<std::vector<CBrowseNode*>()> selectedNodes;
  std::function<void()> beep;  // default nothing
  // The frame window handed to report servers (default null).
  std::function<HWND()> frameWindow;

  // --- the frame's menu bar, for report servers ------------------------------
  // Whether the File menu has an item of the id (default false), and its
  // insertion at position 0 (default nothing).
  std::function<bool(UINT id)> fileMenuHasItem;
  std::function<void(UINT id, const std::string& text)> insertFileItem;
  // The texts of the menu bar's top-level items (default none).
  std::function<std::vector<std::string>()> menuBarTitles;
  // Inserts a popup before the last top-level item: title, (id, text) items,
  // id 0 a separator; redraws the bar (default nothing).
  std::function<void(const std::string& title,
                     const std::vector<std::pair<UINT, std::string>>& items)>
      insertMenuPopup;

  // --- the folder list's rows ----------------------------------------------------
  // The node gets a row below its parent's (or loses it); its row redraws;
  // it becomes (exclusively) selected. Default nothing.
  std::function<void(CBrowseNode* node)> rowAdded;
  std::function<void(CBrowseNode* node)> rowRemoved;
  std::function<void(CBrowseNode* node)> rowRedraw;
  std::function<void(CBrowseNode* node, bool exclusive)> selectNode;
  // The folder list closes its in-place edit field of the node (default nothing).
  std::function<void(CBrowseNode* node)> endEdit;
  // The folder list's one-shot rename timer of the double-click time, which
  // calls RenameTimerProc (default: none starts).
  std::function<void()> startRenameTimer;
  std::function<void()> stopRenameTimer;
  // The folder list shows a node's context menu at its point (list
  // coordinates); the chosen command goes to the browser frame. Default:
  // no menu.
  std::function<void(CBrowseNode* node, const std::vector<NodeMenuItem>& menu, int x, int y)>
      showContextMenu;

  // --- dialogs and the print engine ------------------------------------------------
  // The "Delete Report" dialog for a node of a definition with more nodes:
  // true when the user confirmed (the dialog removes the nodes it was told
  // to). Default false: nothing is deleted.
  std::function<bool(CBrowseNode* node)> deleteReportDialog;
  // Printing and preview of an output node (default 0).
  std::function<int(CBrowseNode* node)> print;
  std::function<int(CBrowseNode* node)> preview;
  // Deletes a print job an output node gives up (default nothing).
  std::function<void(void* job)> deletePrintJob;
  // The Available Reports dialog over the temporary root (default nothing).
  std::function<void(report::CReport* result, const report::CReportRow& row, CBrowseNode* root)>
      availableReportsDialog;
  // The display-options sheet on the tab: its end code (default 2, cancelled).
  std::function<int(report::CReport* report, int tab)> displayOptions;
  // The frame's current result row, read into `row`; false without one (default).
  std::function<bool(report::CReportRow& row)> currentRow;
};

// Installs the calls and answers the set they replace.
FolderFrameCalls SetFolderFrameCalls(const FolderFrameCalls& calls);
const FolderFrameCalls& FolderFrame();

}  // namespace pm::reportnav
