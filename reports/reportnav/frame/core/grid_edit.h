#pragma once
// What the grid asks of the result editing it arms and starts, and the
// size of the popup that shows a long cell text whole.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "reports/reportnav/frame/core/grid_lines.h"

namespace pm::reportnav::frame {

// The result editing implements the host and hands it over when its
// library loads; until then NoGridEditing answers. An operation is the
// editing part's own object, opaque to the grid.
class GridEditHost {
 public:
  virtual ~GridEditHost() = default;
  // The edit operation of a cell: of the insert kind on the new-row line,
  // of another kind elsewhere; null when the cell cannot be edited.
  virtual void* findOperation(CReport* report, QWORD lineId, LONG column) = 0;
  // The operation begins editing the cell; false when it cannot.
  virtual bool begin(void* operation, QWORD lineId, LONG column) = 0;
  // The active edit ends.
  virtual void end(void* operation) = 0;
  // Whether the editor holds changes, and its check and run of the
  // operation (the stored procedure); false when it failed.
  virtual bool hasChanges(void* operation) = 0;
  virtual bool commit(void* operation) = 0;
  // The columns the editor changed or flagged, with their edited texts.
  virtual std::vector<std::pair<LONG, std::string>> editedTexts(void* operation) = 0;
  // The editor moves to its next editable cell; opens its edit dialog.
  virtual void nextCell(void* operation) = 0;
  virtual void editDialog(void* operation, LONG column) = 0;
};

// No result editing: no cell can be edited, nothing begins or ends, no
// changes, a commit fails, nothing edited, no next cell, no dialog.
class NoGridEditing : public GridEditHost {
 public:
  void* findOperation(CReport*, QWORD, LONG) override { return nullptr; }
  bool begin(void*, QWORD, LONG) override { return false; }
  void end(void*) override {}
  bool hasChanges(void*) override { return false; }
  bool commit(void*) override { return false; }
  std::vector<std::pair<LONG, std::string>> editedTexts(void*) override { return {}; }
  void nextCell(void*) override {}
  void editDialog(void*, LONG) override {}
};

// The host is not owned; null puts NoGridEditing back. Answers the host it
// replaces.
GridEditHost* SetGridEditHost(GridEditHost* host);
GridEditHost& GridEdit();

// The grid's peers that other parts give: the drag-and-drop broker, which
// takes a pressed row and offers the grid's drop areas (the folders' report
// pane hands it over), ...
class GridDragHost {
 public:
  virtual ~GridDragHost() = default;
  // Hands the pressed row and its row set to the broker and starts a drag
  // over the line's area (client coordinates of the grid's window); false
  // when none started.
  virtual bool startRowDrag(CReport* report, const CReportRow& row, const RECT& area,
                            HWND window) = 0;
  // Drop areas of the grid for a dragged item (of the broker's kinds);
  // false when none were offered.
  virtual bool addDropAreas(void* drag, void* item, const RECT& lines) = 0;
};

// No broker: no drag starts, no drop areas are offered.
class NoGridDrags : public GridDragHost {
 public:
  bool startRowDrag(CReport*, const CReportRow&, const RECT&, HWND) override { return false; }
  bool addDropAreas(void*, void*, const RECT&) override { return false; }
};

// ... and the report servers, which hear of a double-clicked cell of their
// results.
class GridServerHost {
 public:
  virtual ~GridServerHost() = default;
  // Message 17 to the result's report server: the output table, the low
  // 32 bits of the row's handle and the column.
  virtual void serverCellEvent(CReport* report, HRTM table, DWORD row, LONG column) = 0;
};

// No servers: none hears.
class NoGridServers : public GridServerHost {
 public:
  void serverCellEvent(CReport*, HRTM, DWORD, LONG) override {}
};

// The hosts are not owned; null puts the No... host back. Each answers the
// host it replaces.
GridDragHost* SetGridDragHost(GridDragHost* host);
GridDragHost& GridDrags();
GridServerHost* SetGridServerHost(GridServerHost* host);
GridServerHost& GridServers();

// The popup box of a cell text of width w in lines of height h. A wrap
// column wraps the text to a box about five units wide for three high
// (wrap(width) answers the widest line and the line count at that width);
// `room` is the width to the screen's right edge. Borders included.
SIZE CellTextBoxSize(int w, int h, int gap, bool wrapColumn, bool hasLineFeed, int room,
                     const std::function<int(int width, int* lines)>& wrap);

}  // namespace pm::reportnav::frame
