#pragma once
// What the grid asks of the result editing it arms and starts, and the
// size of the popup that shows a long cell text whole.
#include <functional>
#include <string>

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
};
// Installs the calls (missing ones get the defaults: no cell can be edited,
// nothing begins, nothing to end) and answers the previous set.
GridEditCalls SetGridEditCalls(const GridEditCalls& calls);
const GridEditCalls& GridEdit();

// The popup box of a cell text of width w in lines of height h. A wrap
// column wraps the text to a box about five units wide for three high
// (wrap(width) answers the widest line and the line count at that width);
// `room` is the width to the screen's right edge. Borders included.
SIZE CellTextBoxSize(int w, int h, int gap, bool wrapColumn, bool hasLineFeed, int room,
                     const std::function<int(int width, int* lines)>& wrap);

}  // namespace pm::reportnav::frame
