#pragma once
// The output view's column work without a window: headings from the
// report's column settings, the measured layout of all widths (wrap columns
// share the free width), the move of a dragged heading and the sort
// commands of the heading bar.
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/frame/core/grid_lines.h"

namespace pm::reportnav::frame {

// The number of display lines (Segments rows) a result may have; wrapping
// past it is an overflow (message 6438). Answers the previous limit.
DWORD SetDisplayLineLimit(DWORD limit);
DWORD DisplayLineLimit();
inline constexpr UINT kMsgRowLimit = 6438;

// The '[', ']' and keyword codes of the raw headings: popup columns,
// collapsed columns and column keywords.
void ApplyColumnHeadings(CReport* report);
// The picture of an editable column's heading (bitmap 2029, 12 pixels
// wide): a column the report has an edit operation for shows it.
inline constexpr UINT kEditColumnBitmap = 2029;
inline constexpr int kEditColumnBitmapWidth = 12;
// Heading texts, pictures, alignment and hidden marks at every display
// position.
void SetHeadings(CReport* report, CHeadingLayout& bar, HDC dc, int gap);

struct LayoutMetrics {
  int sample = 0;     // S: "this is a typical short line"
  int threshold = 0;  // T: 3 S / 2
  int minus = 0;      // "-   "
  int blanks = 0;     // "    "
  int blank = 0;      // " "
};
LayoutMetrics MeasureLayout(HDC normal);

// Measures the rows and sets every heading width, the report's pixel widths
// and text lengths, and the wrapped cells' lines. False on an overflow of
// the display-line limit: message 6438 (kind 2) was shown and the caller
// resets the view.
bool LayoutColumns(CReport* report, CHeadingLayout& bar, HDC normal, HDC bold, int clientWidth,
                   int gap);
// The kept widths back on the headings (a report never laid out is laid
// out first).
bool RefreshColumns(CReport* report, CHeadingLayout& bar, HDC normal, HDC bold, int clientWidth,
                    int gap);

// The display position a heading dragged from `from` to boundary `boundary`
// lands on; `from` itself when nothing moves, -1 for bad arguments.
int MoveTarget(int from, int boundary, int count);
// Moves the column and answers whether the order changed.
bool MoveColumn(CReport* report, int from, int boundary);

// A heading click: descending when sorted ascending, else ascending.
// Answers whether the sort changed.
bool ToggleSortAt(CReport* report, int position);
// The menu's sort commands (direction 1 ascending, 2 descending): sorting
// again by the same direction removes the sort.
bool SortCommand(CReport* report, LONG column, int direction);
// Whether a changed sort needs new items (display lines or find settings);
// else a repaint does.
bool SortNeedsRelayout(const CReport* report);

// Command states of the menu column.
struct ColumnCommandState {
  bool enabled = false;
  bool checked = false;
};
// The column menu's commands are ID_COLUMN_* of the browser's command ids.
ColumnCommandState GetColumnCommandState(const CReport* report, LONG column, CommandId command);

}  // namespace pm::reportnav::frame
