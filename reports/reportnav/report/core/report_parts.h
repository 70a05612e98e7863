#pragma once
// The calls the results make into parts of the browser that are not here:
// the edit operations that column headings declare, the folder tree's
// nodes, the active find, the result grid and the report fonts. One
// settable call set; members left empty take the defaults noted on each.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav {
class CReportDef;
class CViewDef;
}  // namespace pm::reportnav
namespace pm::reportnav::frame {
class CQueryOutputList;
}

namespace pm::reportnav::report {

class CReport;

// One test of the active find: its column and its find flags.
struct FindTest {
  LONG column = 0;
  WORD flags = 0;
};

struct ReportPartCalls {
  // --- edit operations declared by headings ---------------------------------
  // The report's operation with the number when its kind matches; a missing
  // one is made (and added to the report). Null: none (default).
  std::function<void*(CReport* report, WORD number, WORD kind)> editOperation;
  // The item of the operation at the sequence number, bound to the column
  // (-1: none). Null: none (default).
  std::function<void*(void* operation, int sequence, LONG column)> editItem;
  // Item settings: parameter id, option bits, constant (text, data type),
  // pick-list query text, default text. Default nothing.
  std::function<void(void* item, WORD id)> setItemParameter;
  std::function<void(void* item, WORD options)> addItemOptions;
  std::function<void(void* item, const std::string& text, int type)> setItemConstant;
  std::function<void(void* item, const std::string& query)> setItemQuery;
  std::function<void(void* item, const std::string& text)> setItemDefault;
  // Operation settings: stored-procedure name, title. Default nothing.
  std::function<void(void* operation, const std::string& name)> setProcedure;
  std::function<void(void* operation, const std::string& title)> setTitle;
  // Checks one operation (number, items, procedure, data types) and shows
  // what fails; default true.
  std::function<bool(void* operation)> checkEditOperation;
  std::function<void(void* operation)> deleteEditOperation;  // default nothing
  std::function<WORD(void* operation)> editOperationKind;    // default 0
  // Whether the operation has an item of the column with a pick list (default false).
  std::function<bool(void* operation, LONG column)> hasPickListItem;

  // --- folder-tree nodes ------------------------------------------------------
  std::function<CReportDef*(void* node)> nodeReportDef;  // default null
  std::function<bool(void* node)> nodeIsView;            // sort group 5; default false
  std::function<std::string(void* node)> nodePath;       // default empty
  std::function<void*(void* node)> nodeParent;           // default null
  // Makes the node of a new saved view under the base node and selects it
  // (default: none, null).
  std::function<void*(CReport* report, CViewDef* view, const std::string& name, void* base)>
      makeViewNode;
  // The report's output node moves under the node (default nothing).
  std::function<void(CReport* report, void* node)> moveOutputNode;
  // The report's output node forgets it and removes itself (default nothing).
  std::function<void(CReport* report)> removeOutputNode;
  // A node's name and its sort group (default empty, 0).
  std::function<std::string(void* node)> nodeName;
  std::function<int(void* node)> nodeSortGroup;

  // --- browser frame ---------------------------------------------------------------
  // A report goes: the frame drops it as its current result and the results
  // combo stops showing its node (default nothing).
  std::function<void(CReport* report)> forgetReport;
  // The result-set history dialog is refreshed when open (default nothing).
  std::function<void()> refreshHistory;

  // --- the active find -------------------------------------------------------------
  // The tests of the report's find; false when it has none (default).
  std::function<bool(CReport* report, std::vector<FindTest>& tests)> findTests;
  std::function<void(CReport* report)> rerunFind;  // default nothing

  // --- result grid and report fonts -----------------------------------------------
  // Repaints the grid line of the line id when the report is shown (default nothing).
  std::function<void(CReport* report, QWORD lineId)> repaintLine;
  // A column's font (default: the shared bold font for a bold column, else
  // the shared normal font; null before the drawing resources are made).
  std::function<HFONT(CReport* report, LONG column)> columnFont;
  // A context to measure cell texts with, and its release (default: a
  // measuring context of fixed metrics).
  std::function<HDC()> measureContext;
  std::function<void(HDC dc)> releaseContext;

  // --- find criteria and the find dialogs ----------------------------------------
  // Compiles a criteria from a "Query Filter" table and view-wide flags; null
  // when no test compiles (default: none can be built).
  std::function<void*(CReport* report, HRTM settings, WORD flags)> makeCriteria;
  std::function<void(void* criteria)> deleteCriteria;  // default nothing
  // The criteria's view-wide flags and their change (default 0, nothing).
  std::function<WORD(void* criteria)> criteriaFlags;
  std::function<void(void* criteria, WORD flags)> setCriteriaFlags;
  // The criteria's test of a column: its flags and expression; false without one.
  std::function<bool(void* criteria, LONG column, WORD& flags, std::string& expression)>
      criteriaTest;
  // Back to before the first row, flags and find marks cleared (default nothing).
  std::function<void(void* criteria)> resetCriteria;
  // The next / previous match from the criteria's position; false when none.
  // `wrapped` tells whether the search passed the last row (default false).
  std::function<bool(void* criteria, bool& wrapped)> criteriaFindNext;
  std::function<bool(void* criteria)> criteriaFindPrevious;
  // The line id of the criteria's position, and moving it back there.
  std::function<QWORD(void* criteria)> criteriaPosition;
  std::function<void(void* criteria, QWORD lineId)> setCriteriaPosition;
  // Runs the one-column (global false) or full find dialog modally; 2
  // cancelled, 10 "&Find First", 11 "Find &All", 12 "C&lear All"; the dialog
  // hands its edited criteria out (default 2, cancelled).
  std::function<int(CReport* report, LONG column, bool global, HWND parent, void*& criteria)>
      findDialog;
  // Whether the expression compiles as a test of the column (the test shows
  // its error; default false).
  std::function<bool(CReport* report, LONG column, const char* expression)> compileColumnTest;

  // --- shown result --------------------------------------------------------------
  // Whether the report is the frame's current result (default false).
  std::function<bool(const CReport* report)> isCurrentReport;
  // The browser frame's result grid (default null: no frame).
  std::function<frame::CQueryOutputList*()> outputList;
  // The grid shows the row of the line id (default nothing).
  std::function<void(CReport* report, QWORD lineId)> showRow;
  // The grid's heading bar at the display position takes the width; the
  // grid rebuilds its lines (rebuild) or recomputes its extent (default nothing).
  std::function<void(CReport* report, DWORD position, LONG width, bool rebuild)> columnResized;
  // The width the heading bar needs for the heading at the display position.
  std::function<int(void* headingBar, DWORD position)> headingWidthNeeded;
  // The width of a vertical scroll bar (default 16).
  std::function<int()> scrollBarWidth;
  // Runs the column-heading dialog from the raw heading; false when
  // cancelled (default: cancelled, nothing changes).
  std::function<bool(CReport* report, LONG column, HWND parent, std::string& heading)>
      headingDialog;
};

ReportPartCalls SetReportPartCalls(const ReportPartCalls& calls);
const ReportPartCalls& ReportParts();

}  // namespace pm::reportnav::report
