#pragma once
// What the grid asks of the result editing it arms and starts, and the
// size of the popup that shows a long cell text whole.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "reports/reportnav/frame/core/grid_lines.h"

namespace pm::reportnav::frame {

struct GridEditCalls {
  // The edit operation of a cell: of the insert kind on the new-row line,
  // of another kind elsewhere; null when the cell cannot be edited.
  std::function<void*(CReport* report, QWORD lineId, LONG column)> findOperation;
  // The operation begins editing the cell; false when it cannot.
  std::function<bool(void* operation, QWORD lineId, LONG column)> begin;
  // The active edit ends.
  std::function<void(void* operation)> end;
  // Whether the editor holds changes, and its check and run of the
  // operation (the stored procedure); false when it failed.
  std::function<bool(void* operation)> hasChanges;
  std::function<bool(void* operation)> commit;
  // The columns the editor changed or flagged, with their edited texts.
  std::function<std::vector<std::pair<LONG, std::string>>(void* operation)> editedTexts;
  // The editor moves to its next editable cell; opens its edit dialog.
  std::function<void(void* operation)> nextCell;
  std::function<void(void* operation, LONG column)> editDialog;
};
// Installs the calls (missing ones get the defaults: no cell can be edited,
// nothing begins or ends, no changes, a commit fails, nothing edited, no
// next cell, no dialog) and answers the previous set.
GridEditCalls SetGridEditCalls(const GridEditCalls& calls);
const GridEditCalls& GridEdit();

// The grid's peers that other parts give: the drag-and-drop broker, which
// takes a pressed row and offers the grid's drop areas, and the report
// servers, which hear of a double-clicked cell of their results.
struct GridPeerCalls {
  // Hands the pressed row and its row set to the broker and starts a drag
  // over the line's area (client coordinates of the grid's window); false
  // when none started.
  std::function<bool(CReport* report, const CReportRow& row, const RECT& area, HWND window)>
      startRowDrag;
  // Drop areas of the grid for a dragged item (of the broker's kinds);
  // false when none were offered.
  std::function<bool(void* drag, void* item, const RECT& lines)> addDropAreas;
  // Message 17 to the result's report server: the output table, the low
  // 32 bits of the row's handle and the column.
  std::function<void(CReport* report, HRTM table, DWORD row, LONG column)> serverCellEvent;
};
// Installs them (missing ones: no drag starts, no drop areas are offered,
// no server hears) and answers the previous set.
GridPeerCalls SetGridPeerCalls(const GridPeerCalls& calls);
const GridPeerCalls& GridPeers();

// The popup box of a cell text of width w in lines of height h. A wrap
// column wraps the text to a box about five units wide for three high
// (wrap(width) answers the widest line and the line count at that width);
// `room` is the width to the screen's right edge. Borders included.
SIZE CellTextBoxSize(int w, int h, int gap, bool wrapColumn, bool hasLineFeed, int room,
                     const std::function<int(int width, int* lines)>& wrap);

}  // namespace pm::reportnav::frame
