#pragma once
// The hosts the results reach parts of the browser that are not here
// through, one per part: the edit operations that column headings declare,
// the folder tree's nodes, the browser frame, the find criteria with the
// find dialogs, the column-heading dialog and the result grid. Each part
// implements its host and hands it over at the library's install; until
// then the part's default answers (the No... classes below).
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
class CQueryOutputView;
}  // namespace pm::reportnav::frame

namespace pm::reportnav::report {

class CReport;

// One test of the active find: its column and its find flags.
struct FindTest {
  LONG column = 0;
  WORD flags = 0;
};

// The edit operations declared by headings.
class EditOperationHost {
 public:
  virtual ~EditOperationHost() = default;
  // The report's operation with the number when its kind matches; a missing
  // one is made (and added to the report). Null: none.
  virtual void* editOperation(CReport* report, WORD number, WORD kind) = 0;
  // The item of the operation at the sequence number, bound to the column
  // (-1: none). Null: none.
  virtual void* editItem(void* operation, int sequence, LONG column) = 0;
  // Item settings: parameter id, option bits, constant (text, data type),
  // pick-list query text, default text.
  virtual void setItemParameter(void* item, WORD id) = 0;
  virtual void addItemOptions(void* item, WORD options) = 0;
  virtual void setItemConstant(void* item, const std::string& text, int type) = 0;
  virtual void setItemQuery(void* item, const std::string& query) = 0;
  virtual void setItemDefault(void* item, const std::string& text) = 0;
  // Operation settings: stored-procedure name, title.
  virtual void setProcedure(void* operation, const std::string& name) = 0;
  virtual void setTitle(void* operation, const std::string& title) = 0;
  // Checks one operation (number, items, procedure, data types) and shows
  // what fails.
  virtual bool checkEditOperation(void* operation) = 0;
  virtual void deleteEditOperation(void* operation) = 0;
  virtual WORD editOperationKind(void* operation) = 0;
  // Whether the operation has an item of the column with a pick list.
  virtual bool hasPickListItem(void* operation, LONG column) = 0;
};

// No edit operations: none made, every check passes.
class NoEditOperations : public EditOperationHost {
 public:
  void* editOperation(CReport*, WORD, WORD) override { return nullptr; }
  void* editItem(void*, int, LONG) override { return nullptr; }
  void setItemParameter(void*, WORD) override {}
  void addItemOptions(void*, WORD) override {}
  void setItemConstant(void*, const std::string&, int) override {}
  void setItemQuery(void*, const std::string&) override {}
  void setItemDefault(void*, const std::string&) override {}
  void setProcedure(void*, const std::string&) override {}
  void setTitle(void*, const std::string&) override {}
  bool checkEditOperation(void*) override { return true; }
  void deleteEditOperation(void*) override {}
  WORD editOperationKind(void*) override { return 0; }
  bool hasPickListItem(void*, LONG) override { return false; }
};

// The folder tree's nodes.
class ResultNodeHost {
 public:
  virtual ~ResultNodeHost() = default;
  virtual CReportDef* nodeReportDef(void* node) = 0;
  // Sort group 5.
  virtual bool nodeIsView(void* node) = 0;
  virtual std::string nodePath(void* node) = 0;
  virtual void* nodeParent(void* node) = 0;
  // Makes the node of a new saved view under the base node and selects it
  // (null: none).
  virtual void* makeViewNode(CReport* report, CViewDef* view, const std::string& name,
                             void* base) = 0;
  // The report's output node moves under the node.
  virtual void moveOutputNode(CReport* report, void* node) = 0;
  // The report's output node forgets it and removes itself.
  virtual void removeOutputNode(CReport* report) = 0;
  // A node's name and its sort group.
  virtual std::string nodeName(void* node) = 0;
  virtual int nodeSortGroup(void* node) = 0;
};

// No folder tree: no node knows anything, none is made or moved.
class NoResultNodes : public ResultNodeHost {
 public:
  CReportDef* nodeReportDef(void*) override { return nullptr; }
  bool nodeIsView(void*) override { return false; }
  std::string nodePath(void*) override { return std::string(); }
  void* nodeParent(void*) override { return nullptr; }
  void* makeViewNode(CReport*, CViewDef*, const std::string&, void*) override { return nullptr; }
  void moveOutputNode(CReport*, void*) override {}
  void removeOutputNode(CReport*) override {}
  std::string nodeName(void*) override { return std::string(); }
  int nodeSortGroup(void*) override { return 0; }
};

// The browser frame.
class ResultFrameHost {
 public:
  virtual ~ResultFrameHost() = default;
  // A report goes: the frame drops it as its current result and the results
  // combo stops showing its node.
  virtual void forgetReport(CReport* report) = 0;
  // The result-set history dialog is refreshed when open.
  virtual void refreshHistory() = 0;
  // Whether the report is the frame's current result.
  virtual bool isCurrentReport(const CReport* report) = 0;
  // The browser frame's result grid (null: no frame).
  virtual frame::CQueryOutputList* outputList() = 0;
  // The browser frame's output view, the grid with its heading bar (null:
  // no frame).
  virtual frame::CQueryOutputView* outputView() = 0;
};

// No frame: nothing is current, nothing to refresh.
class NoResultFrame : public ResultFrameHost {
 public:
  void forgetReport(CReport*) override {}
  void refreshHistory() override {}
  bool isCurrentReport(const CReport*) override { return false; }
  frame::CQueryOutputList* outputList() override { return nullptr; }
  frame::CQueryOutputView* outputView() override { return nullptr; }
};

// The find criteria of the active find.
class FindCriteriaHost {
 public:
  virtual ~FindCriteriaHost() = default;
  // Compiles a criteria from a "Query Filter" table and view-wide flags; null
  // when no test compiles.
  virtual void* makeCriteria(CReport* report, HRTM settings, WORD flags) = 0;
  virtual void deleteCriteria(void* criteria) = 0;
  // The criteria's view-wide flags and their change.
  virtual WORD criteriaFlags(void* criteria) = 0;
  virtual void setCriteriaFlags(void* criteria, WORD flags) = 0;
  // The criteria's test of a column: its flags and expression; false without one.
  virtual bool criteriaTest(void* criteria, LONG column, WORD& flags, std::string& expression) = 0;
  // Back to before the first row, flags and find marks cleared.
  virtual void resetCriteria(void* criteria) = 0;
  // The next / previous match from the criteria's position; false when none.
  // `wrapped` tells whether the search passed the last row.
  virtual bool criteriaFindNext(void* criteria, bool& wrapped) = 0;
  virtual bool criteriaFindPrevious(void* criteria) = 0;
  // The line id of the criteria's position, and moving it back there.
  virtual QWORD criteriaPosition(void* criteria) = 0;
  virtual void setCriteriaPosition(void* criteria, QWORD lineId) = 0;
  // Whether the expression compiles as a test of the column (the test shows
  // its error).
  virtual bool compileColumnTest(CReport* report, LONG column, const char* expression) = 0;
  // The tests of the report's find, read through criteriaTest; false when
  // it has none.
  virtual bool findTests(CReport* report, std::vector<FindTest>& tests);
  // The report's find runs again from its first row.
  virtual void rerunFind(CReport* report);
};

// No criteria: none can be built, none has a test or a match.
class NoFindCriteria : public FindCriteriaHost {
 public:
  void* makeCriteria(CReport*, HRTM, WORD) override { return nullptr; }
  void deleteCriteria(void*) override {}
  WORD criteriaFlags(void*) override { return 0; }
  void setCriteriaFlags(void*, WORD) override {}
  bool criteriaTest(void*, LONG, WORD&, std::string&) override { return false; }
  void resetCriteria(void*) override {}
  bool criteriaFindNext(void*, bool& wrapped) override {
    wrapped = false;
    return false;
  }
  bool criteriaFindPrevious(void*) override { return false; }
  QWORD criteriaPosition(void*) override;
  void setCriteriaPosition(void*, QWORD) override {}
  bool compileColumnTest(CReport*, LONG, const char*) override { return false; }
};

// The find dialogs.
class FindDialogHost {
 public:
  virtual ~FindDialogHost() = default;
  // Runs the one-column (global false) or full find dialog modally; 2
  // cancelled, 10 "&Find First", 11 "Find &All", 12 "C&lear All"; the dialog
  // hands its edited criteria out.
  virtual int findDialog(CReport* report, LONG column, bool global, HWND parent,
                         void*& criteria) = 0;
};

// No find dialogs: cancelled (2), no criteria.
class NoFindDialogs : public FindDialogHost {
 public:
  int findDialog(CReport*, LONG, bool, HWND, void*& criteria) override {
    criteria = nullptr;
    return 2;
  }
};

// The column-heading dialog.
class HeadingDialogHost {
 public:
  virtual ~HeadingDialogHost() = default;
  // Runs the dialog from the raw heading; false when cancelled.
  virtual bool headingDialog(CReport* report, LONG column, HWND parent, std::string& heading) = 0;
};

// No heading dialog: cancelled, nothing changes.
class NoHeadingDialog : public HeadingDialogHost {
 public:
  bool headingDialog(CReport*, LONG, HWND, std::string&) override { return false; }
};

// The result grid and the report fonts.
class ResultGridHost {
 public:
  virtual ~ResultGridHost() = default;
  // Repaints the grid line of the line id when the report is shown.
  virtual void repaintLine(CReport* report, QWORD lineId) = 0;
  // A context to measure cell texts with, and its release.
  virtual HDC measureContext() = 0;
  virtual void releaseContext(HDC dc) = 0;
  // The grid shows the row of the line id.
  virtual void showRow(CReport* report, QWORD lineId) = 0;
  // The grid's heading bar at the display position takes the width; the
  // grid rebuilds its lines (rebuild) or recomputes its extent.
  virtual void columnResized(CReport* report, DWORD position, LONG width, bool rebuild) = 0;
  // The width the heading bar needs for the heading at the display position.
  virtual int headingWidthNeeded(void* headingBar, DWORD position) = 0;
  // The width of a vertical scroll bar.
  virtual int scrollBarWidth() = 0;
  // A column's font: the report's (the shared bold font for a bold column,
  // else the shared normal font; null before the drawing resources are made).
  virtual HFONT columnFont(CReport* report, LONG column);
};

// No grid: nothing repainted, shown or resized; a measuring context of
// fixed metrics; no heading width; a 16-pixel scroll bar.
class NoResultGrid : public ResultGridHost {
 public:
  void repaintLine(CReport*, QWORD) override {}
  HDC measureContext() override;
  void releaseContext(HDC dc) override;
  void showRow(CReport*, QWORD) override {}
  void columnResized(CReport*, DWORD, LONG, bool) override {}
  int headingWidthNeeded(void*, DWORD) override { return 0; }
  int scrollBarWidth() override { return 16; }
};

// The hosts are not owned; each setter answers the host it replaces, and
// null puts the default back.
EditOperationHost* SetEditOperationHost(EditOperationHost* host);
EditOperationHost& EditOperations();
ResultNodeHost* SetResultNodeHost(ResultNodeHost* host);
ResultNodeHost& ResultNodes();
ResultFrameHost* SetResultFrameHost(ResultFrameHost* host);
ResultFrameHost& ResultFrame();
FindCriteriaHost* SetFindCriteriaHost(FindCriteriaHost* host);
FindCriteriaHost& Criteria();
FindDialogHost* SetFindDialogHost(FindDialogHost* host);
FindDialogHost& FindDialogs();
HeadingDialogHost* SetHeadingDialogHost(HeadingDialogHost* host);
HeadingDialogHost& HeadingDialogs();
ResultGridHost* SetResultGridHost(ResultGridHost* host);
ResultGridHost& ResultGrid();
// Every host above back to its default.
void ResetReportPartHosts();

}  // namespace pm::reportnav::report
