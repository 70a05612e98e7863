#pragma once
// The result grid's items without a window: one item per display line of
// the shown rows (a row whose wrapped cells need n lines is n items), the
// new-row line when the report takes new rows, and the trailing blank item.
// Each item's data indexes the array of line ids. The heading bar's model
// gives the display positions, their widths and hidden marks.
#include <vector>

#include "reports/reportnav/controls/core/heading_layout.h"
#include "reports/reportnav/report/core/report.h"

namespace pm::reportnav::frame {

using controls::CHeadingLayout;
using report::CReport;
using report::CReportRow;
using report::CReportRowCursor;
using report::kNewRowLineId;
using report::kNoLineId;

// Whether a line id names a report row (neither special value).
inline bool IsDataLine(QWORD id) { return id != kNoLineId && id != kNewRowLineId; }
// Two line ids of the same report row.
inline bool SameRow(QWORD a, QWORD b) { return static_cast<DWORD>(a) == static_cast<DWORD>(b); }

class CGridLines : public report::CLineList {
 public:
  void Attach(CReport* report, const CHeadingLayout* bar) {
    report_ = report;
    bar_ = bar;
  }
  CReport* Report() const { return report_; }
  const CHeadingLayout* Bar() const { return bar_; }

  // report::CLineList
  std::vector<QWORD>& LineIds() override { return lineIds_; }
  int AddItem(DWORD data) override;
  int InsertItem(int index, DWORD data) override;
  int GetCellShowState(int item, LONG column) override;

  void DeleteItem(int index);
  // Empties the items and line ids; no trailing item.
  void Reset();
  // Rebuilds the items from the report's rows (find tests, collapsed
  // groups, new-row line, trailing item). Answers the item to scroll to
  // (the report's remembered current row, else the first row matching the
  // find settings), -1 when none; the report remembers that row.
  int Fill();

  int Count() const { return static_cast<int>(items_.size()); }
  int Trailing() const { return trailing_; }
  // The line id of an item; no line for a negative or too large index.
  QWORD GetLineId(int item) const;
  int FindLine(QWORD id) const;
  int FindRowLine(const CReportRow& row) const;
  // The run of items of the item's row; false for special lines.
  bool GetRowLines(int item, int* first, int* count) const;
  // The nearest earlier item of another row; -1 when none.
  int PreviousRowItem(int item) const;
  // Whether the item's row carries the selection mark.
  bool IsLineSelected(int item) const;
  // Shown in the grid: the view shows the column and the bar neither hides
  // its position nor gives it width 0.
  bool IsColumnShown(LONG column) const;
  bool IsPositionShown(int position) const;

  // Tree buttons of collapsed columns: lists the further rows of the group
  // headed by the item's row, or takes them away. False when nothing changed.
  bool ExpandGroup(int item, LONG column);
  bool CollapseGroup(int item, LONG column);
  // Lists a row hidden in a collapsed group by expanding its head; the
  // row's item or -1.
  int RevealRow(const CReportRow& row);

 private:
  CReport* report_ = nullptr;
  const CHeadingLayout* bar_ = nullptr;
  std::vector<QWORD> lineIds_;
  std::vector<DWORD> items_;
  int trailing_ = 0;
};

// Repeat blanking along one line, column by column in display order: the
// leading cells that repeat the row above stay empty; the '!' code ends the
// chain, '|' starts a new one, '-' blanks a single column's repeats.
class CRepeatBlanking {
 public:
  CRepeatBlanking(const CReportRow& row, const CReportRow& previous, bool havePrevious)
      : row_(row), previous_(previous), havePrevious_(havePrevious), active_(havePrevious) {}
  // A column with the '|' code starts a new chain.
  void Restart(LONG column);
  // Decides a shown column; without `compare` (the grid's row-number
  // column) the chain goes on undecided.
  void Step(LONG column, bool compare = true);
  bool Active() const { return active_; }
  // Once the chain has ended: a '-' column whose value repeats is blank.
  bool MinusBlank(LONG column);

 private:
  const CReportRow& row_;
  const CReportRow& previous_;
  bool havePrevious_;
  bool active_;
  bool compared_ = false;
  bool same_ = false;
};

// Row geometry on fixed line heights: the item under a client y, the
// rectangle of a row's cell, the part of the client the rows fill.
struct GridGeometry {
  int topIndex = 0;
  int lineHeight = 1;
  int clientWidth = 0;
  int clientHeight = 0;
  int ItemAt(int y) const { return topIndex + (lineHeight > 0 ? y / lineHeight : 0); }
  int VisibleCount() const { return lineHeight > 0 ? clientHeight / lineHeight : 0; }
  bool IsLineVisible(int item) const {
    return item >= 0 && item >= topIndex && (item - topIndex) * lineHeight < clientHeight;
  }
};

// The cell rectangle of a line's row (column -1: the client width); false
// for special lines, rows not listed or not visible, columns the bar has no
// position for.
bool GetCellRect(const CGridLines& lines, const GridGeometry& g, QWORD id, LONG column, RECT* rect);
// From 0,0 to the lesser of the client width and the headings' total width
// less the scroll offset, and of the client height and the listed lines.
RECT GetContentRect(const CGridLines& lines, const GridGeometry& g);
// The item and column at a client point; false past the lines, on special
// lines and where the bar has no column. xInColumn is x within the cell.
bool HitTest(const CGridLines& lines, const GridGeometry& g, int x, int y, int* item,
             int* xInColumn, QWORD* id, LONG* column);

}  // namespace pm::reportnav::frame
