#pragma once
// The calls the shell makes into the browser's other parts: the frame and
// its result views, the shared drawing resources, the results, the folder
// tree with its nodes, report servers, output archive and folder script,
// the drag-and-drop broker, the log filter, the export targets and the
// printer. One settable call set; members left empty take the defaults
// noted on each.
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

class CReportDef;
class CViewDef;

struct BrowserPartCalls {
  // --- frame -------------------------------------------------------------
  // Creates and opens the frame with the parent; false: none (default).
  std::function<bool(HWND parent)> openFrame;
  std::function<void()> focusFrame;                  // default nothing
  std::function<void(HRTM reports)> addHostReports;  // default nothing
  std::function<void()> destroyFrame;                // default nothing
  std::function<void()> activateFrame;               // default nothing
  std::function<void()> clearResultCombo;            // default nothing
  // Runs the report node (from findReportNode) in the frame.
  std::function<void(void* node)> executeNode;  // default nothing
  // The frame's accelerators and dialog keys; nonzero when handled (default 0).
  std::function<int(void* message)> preTranslate;
  // One idle pass; nonzero asks for another (default 0).
  std::function<int(long count)> idle;
  // The current result's displayed column set to a width (default 0: no result).
  std::function<int(int displayed, int width)> setResultColumnWidth;
  // The visible width and height of the result grid's content (default 0, 0).
  std::function<SIZE()> resultGridExtent;
  // The parameter call-back of report runs (default: gives no value, answers 0).
  KWQUERYPARAMPROC queryParameterCallback = nullptr;

  // --- shared drawing resources --------------------------------------------
  std::function<void(HWND desktop)> initResources;  // default nothing
  std::function<void()> freeResources;              // default nothing
  // 0 normal, 1 bold, 2 underlined link font (default null).
  std::function<HFONT(int which)> font;
  // The height of a row of the browser's lists (default 0: none yet).
  std::function<int()> listItemHeight;

  // --- results -------------------------------------------------------------
  std::function<void()> deleteResults;  // every result, last first; default nothing

  // --- folder tree, report servers, output archive, folder script -----------
  // Places a report definition's nodes (default: no general folder, 1).
  std::function<int(CReportDef* def)> createReportNodes;
  // Places a view's nodes under its base's report nodes (default: none, 0).
  std::function<int(CViewDef* view)> createViewNodes;
  // The definition's first report node under the display folder (default null).
  std::function<void*(const CReportDef* def)> findReportNode;
  std::function<void(const std::string& path)> saveArchive;       // default nothing
  std::function<void(const std::string& path)> saveFolderScript;  // default nothing
  std::function<void()> deleteNodeTree;                           // default nothing
  // Message 2 to the server of a served definition: its table (default 0).
  std::function<HRTM(CReportDef* def)> runServedReport;
  // Message 4: (definition, procedure, argument table) -> the server's answer (default 3).
  std::function<KWBRRC(CReportDef* def, const char* name, HRTM* table)> updateServedReport;
  // Message 11 to every server, then the servers go (default nothing).
  std::function<void()> closeServers;

  // --- drag-and-drop broker ---------------------------------------------------
  std::function<void()> destroyBroker;  // default nothing

  // --- log filter --------------------------------------------------------------
  // The parameter call-back of log reports (default: no selection, every entry passes).
  KWQUERYPARAMPROC logFilterCallback = nullptr;

  // --- export targets -----------------------------------------------------------
  // Creates the built-in targets when none exist (default nothing).
  std::function<void(DWORD flags)> createExportTargets;
  std::function<void()> deleteExportTargets;  // default nothing

  // --- printer ---------------------------------------------------------------------
  // Whether the platform has default printer settings (default: asks the
  // printing service).
  std::function<bool()> hasDefaultPrinter;
};

// Installs the calls and answers the set they replace.
BrowserPartCalls SetBrowserPartCalls(const BrowserPartCalls& calls);
const BrowserPartCalls& Parts();

}  // namespace pm::reportnav
