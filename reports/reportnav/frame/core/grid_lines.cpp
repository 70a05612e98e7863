/*
 * Keeps the list of display lines behind the result grid and answers questions of place and
 * geometry on it. Items hold indexes into the array of line ids, so a lookup goes from item to
 * index to id, and row cursors are then built from the id. Fill builds the list from the rows that
 * pass the find tests; ExpandGroup and CollapseGroup change it in place afterwards, and RevealRow
 * relies on them both being consistent with Fill's marks. Attach has to come first, since without
 * a report nothing is listed or shown.
 */
#include "reports/reportnav/frame/core/grid_lines.h"

#include <algorithm>

namespace pm::reportnav::frame {

using report::kMarkExpanded;
using report::kMarkFound;
using report::kMarkRunEnd;

int CGridLines::AddItem(DWORD data) {
  items_.push_back(data);
  return static_cast<int>(items_.size()) - 1;
}

int CGridLines::InsertItem(int index, DWORD data) {
  if (index < 0 || index > Count()) index = Count();
  items_.insert(items_.begin() + index, data);
  return index;
}

void CGridLines::DeleteItem(int index) {
  // Only the item goes; its id stays in lineIds_, because the other items hold indexes into that
  // array and would point at wrong ids if it were closed up.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

void CGridLines::Reset() {
  lineIds_.clear();
  items_.clear();
  trailing_ = 0;
}

QWORD CGridLines::GetLineId(int item) const {
  if (item < 0 || item >= Count()) return kNoLineId;
  const DWORD data = items_[static_cast<size_t>(item)];
  return data < lineIds_.size() ? lineIds_[data] : kNoLineId;
}

int CGridLines::FindLine(QWORD id) const {
  for (int i = 0; i < Count(); ++i)
    if (GetLineId(i) == id) return i;
  return -1;
}

int CGridLines::FindRowLine(const CReportRow& row) const {
  QWORD id = kNoLineId;
  if (!row.GetLineId(id)) return -1;
  return FindLine(id);
}

bool CGridLines::GetRowLines(int item, int* first, int* count) const {
  const QWORD id = GetLineId(item);
  if (!IsDataLine(id)) return false;
  // Special ids are tested apart from SameRow, which compares only the low DWORD. With items 4 to
  // 6 on one row, item 5 gives first 4 and count 3.
  int a = item, b = item;
  while (a > 0 && SameRow(GetLineId(a - 1), id) && IsDataLine(GetLineId(a - 1))) --a;
  while (b + 1 < Count() && SameRow(GetLineId(b + 1), id) && IsDataLine(GetLineId(b + 1))) ++b;
  *first = a;
  *count = b - a + 1;
  return true;
}

int CGridLines::PreviousRowItem(int item) const {
  const QWORD id = GetLineId(item);
  for (int i = std::min(item, Count()) - 1; i >= 0; --i) {
    const QWORD other = GetLineId(i);
    if (IsDataLine(other) && !SameRow(other, id)) return i;
  }
  return -1;
}

bool CGridLines::IsLineSelected(int item) const {
  if (report_ == nullptr || item >= Count()) return false;
  const QWORD id = GetLineId(item);
  if (!IsDataLine(id)) return false;
  CReportRowCursor cursor(report_, id);
  return cursor.IsValid() && cursor.IsSelected();
}

bool CGridLines::IsPositionShown(int position) const {
  if (bar_ == nullptr || position < 0 || position >= bar_->ColumnCount()) return false;
  return !bar_->IsColumnHidden(position) && bar_->ColumnWidth(position) != 0;
}

bool CGridLines::IsColumnShown(LONG column) const {
  if (report_ == nullptr || column < 0 || static_cast<DWORD>(column) >= report_->GetColumnCount())
    return false;
  if (!report_->IsColumnVisible(column)) return false;
  return IsPositionShown(static_cast<int>(report_->PositionOfColumn(column)));
}

// Answers 0 for a column not shown or a special line, 1 for a value to show and -1 for one that
// repeats the row above. A negative item means the last one; on an empty list that is still -1,
// which has no line and gives 0.
int CGridLines::GetCellShowState(int item, LONG column) {
  if (!IsColumnShown(column)) return 0;
  if (item < 0) item = Count() - 1;
  const QWORD id = GetLineId(item);
  if (!IsDataLine(id)) return 0;
  if (item == 0) return 1;
  const int earlier = PreviousRowItem(item);
  if (earlier < 0) return 1;
  CReportRowCursor here(report_, id);
  CReportRowCursor before(report_, GetLineId(earlier));
  // 2 is "different"; 1 and 3 are equal values (through a linked column or itself).
  return here.CompareWithRow(column, before) != 2 ? -1 : 1;
}

int CGridLines::Fill() {
  Reset();
  if (report_ == nullptr || report_->RowSet() == nullptr) return -1;
  const LONG n = static_cast<LONG>(report_->GetColumnCount());
  // Columns whose find test hides unmatched rows decide the groups.
  std::vector<WORD> marks(static_cast<size_t>(std::max<LONG>(n, 0)), 0);
  std::vector<LONG> tested;
  for (LONG c = 0; c < n; ++c)
    if (report_->IsColumnHidingUnmatched(c)) {
      marks[static_cast<size_t>(c)] |= 1;
      tested.push_back(c);
    }
  // Read once before the loop: SetCurrentRow below changes the report's value, and the choice must
  // rest on the one from before.
  const QWORD current = report_->CurrentRow();
  const bool haveFind = report_->FindCriteria() != nullptr;
  int noted = -1;
  CReportRow row;
  for (bool ok = report_->RowSet()->GetFirstRow(row); ok; ok = row.GetNextRow(row)) {
    if (row.HasUnmatchedTest()) continue;
    bool visible = true;
    bool further = true;
    for (LONG c : tested) {
      // Bit 0x40 keeps, for each tested column, whether the last found cell was expanded. A found
      // cell that is not expanded is itself listed and clears the bit, so the unmarked rows after
      // it stay out until the next found cell.
      WORD& m = marks[static_cast<size_t>(c)];
      if (row.IsCellMarked(c, kMarkFound)) {
        if (row.IsCellMarked(c, kMarkExpanded)) {
          m |= 0x40;
        } else {
          m &= static_cast<WORD>(~0x40);
          if (row.IsCellMarked(c, kMarkRunEnd)) further = false;
        }
      } else if (!(m & 0x40)) {
        visible = false;
        break;
      }
    }
    if (!visible) continue;
    QWORD id = kNoLineId;
    const int item = row.AppendLines(*this, id, further ? TRUE : FALSE);
    if (noted < 0) {
      if (SameRow(id, current) && current != kNoLineId && IsDataLine(current)) {
        noted = item;
      } else if (current == kNoLineId && haveFind && row.MatchesFind()) {
        // The first matching row is taken only if no row was current; a current row that is no
        // longer listed leaves noted at -1.
        noted = item;
        report_->SetCurrentRow(id);
      }
    }
  }
  if (report_->HasInsertOperation()) {
    lineIds_.push_back(kNewRowLineId);
    AddItem(static_cast<DWORD>(lineIds_.size() - 1));
  }
  lineIds_.push_back(kNoLineId);
  AddItem(static_cast<DWORD>(lineIds_.size() - 1));
  // Lets CollapseGroup, RevealRow and GetContentRect leave the blank item out.
  trailing_ = 1;
  if (noted < 0) report_->SetCurrentRow(kNoLineId);
  return noted;
}

bool CGridLines::ExpandGroup(int item, LONG column) {
  const QWORD id = GetLineId(item);
  if (report_ == nullptr || !IsDataLine(id)) return false;
  CReportRowCursor head(report_, id);
  if (!head.IsValid() || head.IsCellMarked(column, kMarkExpanded)) return false;
  head.SetCellMark(column, kMarkExpanded, TRUE);
  int at = item + 1;
  at += head.AddFurtherLines(at, *this, id);
  // Collapsed columns right of this one, with their open state.
  struct Collapsed {
    LONG column;
    bool open;
  };
  std::vector<Collapsed> right;
  const std::vector<DWORD>& order = report_->ColumnsInOrder();
  const DWORD here = report_->PositionOfColumn(column);
  for (DWORD p = here + 1; p < order.size(); ++p) {
    const LONG c = static_cast<LONG>(order[p]);
    if (!report_->IsColumnCollapsed(c)) continue;
    // A column without a found mark on the head counts as closed, so its unmarked rows stay hidden
    // until a found cell with the expanded mark opens it.
    right.push_back({c, head.IsCellMarked(c, kMarkFound) && head.IsCellMarked(c, kMarkExpanded)});
  }
  CReportRow row = head;
  while (row.GetNextRow(row)) {
    if (row.HasUnmatchedTest()) continue;
    if (row.IsCellMarked(column, kMarkFound)) break;  // the next group
    bool insert = true;
    // If a column to the right has found cells at rows 2 and 5 and only 5 is expanded, rows 2, 5
    // and 6 go in while 3 and 4 are left out.
    for (Collapsed& r : right) {
      if (row.IsCellMarked(r.column, kMarkFound)) {
        r.open = row.IsCellMarked(r.column, kMarkExpanded) != 0;
      } else if (!r.open) {
        insert = false;
        break;
      }
    }
    if (!insert) continue;
    QWORD rowId = kNoLineId;
    row.InsertLines(at, *this, rowId);
  }
  return true;
}

bool CGridLines::CollapseGroup(int item, LONG column) {
  const QWORD id = GetLineId(item);
  if (report_ == nullptr || !IsDataLine(id)) return false;
  CReportRowCursor head(report_, id);
  if (!head.IsValid() || !head.IsCellMarked(column, kMarkExpanded)) return false;
  head.SetCellMark(column, kMarkExpanded, FALSE);
  int end = item + 1;
  const int last = Count() - trailing_;
  while (end < last) {
    const QWORD other = GetLineId(end);
    if (!IsDataLine(other)) break;
    // The head's own further lines skip the mark test, since a found mark on the head would end
    // the search at once; they go away with the group.
    if (!SameRow(other, id)) {
      CReportRowCursor r(report_, other);
      if (r.IsCellMarked(column, kMarkFound)) break;
    }
    ++end;
  }
  // From the back, so that the indexes still to be removed do not move. With the head at 3 and the
  // next group at 7, end is 7 and items 6, 5 and 4 go.
  for (int i = end - 1; i > item; --i) DeleteItem(i);
  return end - 1 > item;
}

int CGridLines::RevealRow(const CReportRow& row) {
  if (report_ == nullptr || report_->FindCriteria() == nullptr) return -1;
  LONG collapsed = -1;
  for (DWORD c : report_->ColumnsInOrder())
    if (report_->IsColumnCollapsed(static_cast<LONG>(c))) {
      collapsed = static_cast<LONG>(c);
      break;
    }
  if (collapsed < 0) {
    Fill();
    return FindRowLine(row);
  }
  // The listed row just above the sought one heads its group.
  int head = -1;
  for (int i = 0; i < Count() - trailing_; ++i) {
    const QWORD id = GetLineId(i);
    if (!IsDataLine(id)) continue;
    // The low half of a line id is compared with the row position, and the scan stops at the first
    // listed row that is not above the sought one. For position 7 with listed rows at 0, 5 and 9
    // the head is 5.
    if (static_cast<LONG>(static_cast<DWORD>(id)) >= row.Position()) break;
    head = i;
  }
  if (head < 0) return -1;
  int first = head, count = 1;
  GetRowLines(head, &first, &count);
  ExpandGroup(first, collapsed);
  return FindRowLine(row);
}

bool GetCellRect(const CGridLines& lines, const GridGeometry& g, QWORD id, LONG column,
                 RECT* rect) {
  if (!IsDataLine(id) && id != kNewRowLineId) return false;
  const int item = lines.FindLine(id);
  if (item < 0 || !g.IsLineVisible(item)) return false;
  int number = 0, count = 1;
  if (id != kNewRowLineId && lines.Report() != nullptr) {
    CReportRowCursor cursor(lines.Report(), id);
    cursor.GetLineKind(number, count);
  }
  // The rectangle covers the whole row, so a row that begins above the view has a negative top.
  // Item 7 as the third line of three (number 2), topIndex 6 and height 16 give top -16 and bottom
  // 32.
  RECT r{0, (item - number - g.topIndex) * g.lineHeight, g.clientWidth, 0};
  r.bottom = std::min(r.top + count * g.lineHeight, g.clientHeight);
  if (column >= 0) {
    if (lines.Bar() == nullptr || lines.Report() == nullptr) return false;
    int left = 0, right = 0;
    const int position = static_cast<int>(lines.Report()->PositionOfColumn(column));
    if (!lines.Bar()->GetColumnExtent(position, &left, &right)) return false;
    r.left = left;
    r.right = right;
  }
  *rect = r;
  return true;
}

RECT GetContentRect(const CGridLines& lines, const GridGeometry& g) {
  int total = 0;
  if (const CHeadingLayout* bar = lines.Bar())
    for (int p = 0; p < bar->ColumnCount(); ++p) total += std::max(0, bar->DrawnWidth(p));
  const int scroll = lines.Bar() ? std::max(0, lines.Bar()->ScrollOffset()) : 0;
  // With 10 items, one of them trailing, and topIndex 4, five lines count; a height of 16 makes
  // 80, cut at the client height.
  const int below = std::max(0, lines.Count() - lines.Trailing() - g.topIndex);
  return RECT{0, 0, std::min(g.clientWidth, total - scroll),
              std::min(g.clientHeight, below * g.lineHeight)};
}

bool HitTest(const CGridLines& lines, const GridGeometry& g, int x, int y, int* item,
             int* xInColumn, QWORD* id, LONG* column) {
  const int i = g.ItemAt(y);
  const QWORD line = i < lines.Count() ? lines.GetLineId(i) : kNoLineId;
  if (line == kNoLineId || line == 0xFFFFFFFFFFFFFFFFull) return false;
  if (lines.Bar() == nullptr || lines.Report() == nullptr) return false;
  int position = -1, offset = 0;
  if (!lines.Bar()->HitTest(x, &position, &offset, nullptr)) return false;
  const std::vector<DWORD>& order = lines.Report()->ColumnsInOrder();
  if (position < 0 || static_cast<size_t>(position) >= order.size()) return false;
  // The outputs are written only after every test has passed, and a null pointer leaves that one
  // out.
  if (item) *item = i;
  if (xInColumn) *xInColumn = offset;
  if (id) *id = line;
  if (column) *column = static_cast<LONG>(order[static_cast<size_t>(position)]);
  return true;
}

}  // namespace pm::reportnav::frame
