// Per-column display settings kept in the view's column table (shown,
// popup, bold, gray, width, heading, order, sort key), the rule by which a
// sort command rearranges the sort keys, and the column heading menu.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::report {
namespace {

// Bits of a column's byte in columnFlags_, a copy of the stored settings that is read in their
// place while columnFlagsValid_ is set. The find settings use 0x20 and 0x40 of the same byte, so a
// new flag must avoid those.
constexpr BYTE kFlagVisible = 0x01;
constexpr BYTE kFlagPopup = 0x02;
constexpr BYTE kFlagBold = 0x04;
constexpr BYTE kFlagGrayed = 0x08;
constexpr BYTE kFlagWidth = 0x10;

// Turns a signed sort key into a direction: 1 for ascending, 2 for descending, 0 for not sorted.
// Key -3 gives 2, as its size is the rank and plays no part here.
int DirectionOf(LONG key) { return key > 0 ? 1 : key < 0 ? 2 : 0; }

}  // namespace

void CReport::EnsureColumnFlags() {
  // Grows the bytes but does not shrink them, and new entries start with no bit set.
  const DWORD n = GetColumnCount();
  if (columnFlags_.size() < n) columnFlags_.resize(n, 0);
}

// Finds the column of the column table that holds one kind of setting and adds it on first use.
// The result is -1 when there is no column table, so callers check it before they write.
LONG CReport::EnsureColumnColumn(int which, int type) {
  if (columnTable_ == 0) return -1;
  if (columnColumn_[which] < 0) {
    columnColumn_[which] = rtm_col_add(columnTable_, type, kColumnColumnNames[which]);
    // Null means "never set" and makes SettingFlag use its fallback. Both the default for later
    // rows and the rows already there are set to null, or a new column would look like a stored
    // value for columns nobody touched.
    rtm_col_init_null(columnTable_, columnColumn_[which]);
    for (HRTMROW r = rtm_nth_row(columnTable_, 0); r != 0; r = rtm_row_next(columnTable_, r))
      rtm_set_null(columnTable_, r, columnColumn_[which]);
  }
  return columnColumn_[which];
}

// Looks in three places in turn: the cached bits, the stored cell, the caller's fallback. A column
// out of range gives false whatever the fallback says.
bool CReport::SettingFlag(LONG column, int which, BYTE bit, BOOL fallback) const {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return false;
  if (columnFlagsValid_ && static_cast<size_t>(column) < columnFlags_.size())
    return (columnFlags_[column] & bit) != 0;
  if (columnTable_ != 0 && columnColumn_[which] >= 0) {
    const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
    // A width counts as stored once its cell is not null, even if it is 0. The other settings need
    // a value other than 0.
    if (row != 0 && !rtm_is_null(columnColumn_[which], row))
      return which == kColWidth || rtm_row_val(columnColumn_[which], row).AsLong() != 0;
  }
  return fallback != FALSE;
}

// Keeps the cached bit and the stored cell in step. Without a view table, create decides whether
// one is made to hold the setting; if not, just the cached bit changes, and that only while the
// cache is valid.
void CReport::WriteSettingFlag(LONG column, int which, BYTE bit, BOOL on, bool create) {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return;
  if (columnFlagsValid_) {
    EnsureColumnFlags();
    if (on) {
      columnFlags_[column] |= bit;
    } else {
      columnFlags_[column] &= static_cast<BYTE>(~bit);
    }
  }
  if (viewTable_ == 0 && (!create || !CreateViewTable(nullptr))) return;
  const LONG col = EnsureColumnColumn(which, 0);
  const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
  if (col >= 0 && row != 0) rtm_row_set(columnTable_, row, col, RtmValue::Number(on ? 1 : 0));
}

BOOL CReport::IsColumnVisible(LONG column) const {
  // With nothing stored, a column is shown unless the row set itself hides it.
  const bool fallback = rowSet_ == nullptr || !rowSet_->IsColumnHidden(column);
  return SettingFlag(column, kColVisible, kFlagVisible, fallback);
}
void CReport::SetColumnVisible(LONG column, BOOL on) {
  // Visible has no fixed default, so both on and off must be stored, and either may create the
  // view.
  WriteSettingFlag(column, kColVisible, kFlagVisible, on, true);
}
BOOL CReport::IsColumnPopup(LONG column) const {
  return SettingFlag(column, kColPopup, kFlagPopup, FALSE);
}
void CReport::SetColumnPopup(LONG column, BOOL on) {
  // Off is the default for this setting, so turning it off is no reason to create a view. Bold and
  // grayed follow the same rule.
  WriteSettingFlag(column, kColPopup, kFlagPopup, on, on != FALSE);
}
BOOL CReport::IsColumnBold(LONG column) const {
  return SettingFlag(column, kColBold, kFlagBold, FALSE);
}
void CReport::SetColumnBold(LONG column, BOOL on) {
  WriteSettingFlag(column, kColBold, kFlagBold, on, on != FALSE);
}
BOOL CReport::IsColumnGrayed(LONG column) const {
  return SettingFlag(column, kColGrayed, kFlagGrayed, FALSE);
}
void CReport::SetColumnGrayed(LONG column, BOOL on) {
  WriteSettingFlag(column, kColGrayed, kFlagGrayed, on, on != FALSE);
}
BOOL CReport::HasStoredColumnWidth(LONG column) const {
  return SettingFlag(column, kColWidth, kFlagWidth, FALSE);
}

// Stores the width itself in the cell, while the cached bit records just that there is one.
void CReport::SetStoredColumnWidth(LONG column, LONG pixels) {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return;
  if (viewTable_ == 0 && !CreateViewTable(nullptr)) return;
  if (columnFlagsValid_) {
    EnsureColumnFlags();
    columnFlags_[column] |= kFlagWidth;
  }
  const LONG col = EnsureColumnColumn(kColWidth, RTM_COL_LONG);
  const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
  if (col >= 0 && row != 0) rtm_row_set(columnTable_, row, col, RtmValue::Number(pixels));
}

// The key's size is the column's rank among the sort keys and its sign the direction: 1 is the
// first key ascending, -2 the second descending. Missing tables, rows or cells read as 0, not
// sorted.
LONG CReport::GetColumnSort(LONG column) const {
  if (columnTable_ == 0 || columnColumn_[kColSort] < 0 || column < 0) return 0;
  const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
  if (row == 0 || rtm_is_null(columnColumn_[kColSort], row)) return 0;
  return rtm_row_val(columnColumn_[kColSort], row).AsLong();
}

void CReport::SetColumnSort(LONG column, LONG key) {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return;
  // A missing view already reads as key 0, so clearing a key does not create one.
  if (viewTable_ == 0 && (key == 0 || !CreateViewTable(nullptr))) return;
  const LONG col = EnsureColumnColumn(kColSort, RTM_COL_LONG);
  const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
  if (col >= 0 && row != 0) rtm_row_set(columnTable_, row, col, RtmValue::Number(key));
}

void CReport::SetColumnHeading(LONG column, const char* text) {
  // A null text is ignored, whereas an empty one is stored as the heading.
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount() || text == nullptr) return;
  if (viewTable_ == 0 && !CreateViewTable(nullptr)) return;
  const LONG col = EnsureColumnColumn(kColHeading, RTM_COL_STRING);
  const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
  if (col >= 0 && row != 0) rtm_row_set(columnTable_, row, col, RtmValue::Text(text));
}

// positions[c] is the place at which column c is shown. With {2, 0, 1} column 0 comes last, and
// columnAtPosition_ becomes {1, 2, 0}.
void CReport::SetColumnOrder(const std::vector<DWORD>& positions) {
  const DWORD n = GetColumnCount();
  // Anything but a permutation of 0..n-1 would break the inverse maps.
  if (positions.size() != n || positionOfColumn_.size() != n) return;
  // The whole list is checked before anything is written, so a refused list leaves both maps and
  // the stored order as they were.
  std::vector<bool> seen(n, false);
  for (DWORD p : positions) {
    if (p >= n || seen[p]) return;
    seen[p] = true;
  }
  if (viewTable_ == 0 && !CreateViewTable(nullptr)) return;
  const LONG col = EnsureColumnColumn(kColOrder, RTM_COL_LONG);
  for (DWORD c = 0; c < n; ++c) {
    positionOfColumn_[c] = positions[c];
    columnAtPosition_[positions[c]] = c;
    if (HRTMROW row = rtm_nth_row(columnTable_, c))
      rtm_row_set(columnTable_, row, col, RtmValue::Number(static_cast<LONG>(positions[c])));
  }
}

BOOL CReport::IsSortedBy(LONG column, int direction) const {
  return DirectionOf(GetColumnSort(column)) == direction;
}

// Direction 1 or 2 makes the column the first sort key and 0 takes it out, with the other ranks
// kept free of gaps. From {1, -2, 0}, sorting column 2 ascending gives {2, -3, 1}; sorting column
// 1 ascending instead gives {2, 1, 0}; and removing column 0 gives {0, -1, 0}.
BOOL CReport::SortByColumn(LONG column, int direction) {
  const DWORD n = GetColumnCount();
  if (column < 0 || static_cast<DWORD>(column) >= n) return FALSE;
  std::vector<LONG> keys(n);
  for (DWORD c = 0; c < n; ++c) keys[c] = GetColumnSort(static_cast<LONG>(c));
  const LONG k = std::labs(keys[column]);
  const int e = DirectionOf(keys[column]);
  if (direction == 0 && e == 0) return TRUE;
  // Neither helper may see a 0: it would turn an unsorted column into a sorted one, hence the
  // tests for 0 in the loops.
  auto towardsZero = [](LONG& key) { key += key > 0 ? -1 : 1; };
  auto awayFromZero = [](LONG& key) { key += key > 0 ? 1 : -1; };
  if (k == 1) {
    // Already the first key in the wanted direction, so the rows are not sorted again.
    if (direction == e) return TRUE;
    if (direction == 0) {
      keys[column] = 0;
      for (LONG& key : keys)
        if (key != 0) towardsZero(key);
    } else {
      // Turning the direction of the first key leaves the ranks of the others alone.
      keys[column] = -keys[column];
    }
  } else {
    // Cleared before the loops so that they pass over this column. On removal the keys ranked
    // behind it move up one; on promotion the keys ranked before it, or all keys if it had no
    // rank, move down one to free rank 1.
    keys[column] = 0;
    if (direction == 0) {
      for (LONG& key : keys)
        if (key != 0 && std::labs(key) > k) towardsZero(key);
    } else {
      for (LONG& key : keys)
        if (key != 0 && (k == 0 || std::labs(key) < k)) awayFromZero(key);
      keys[column] = direction == 1 ? 1 : -1;
    }
  }
  // Writes back just the keys that changed, and sorts once after the last of them so that no
  // half-changed set of keys is used.
  for (DWORD c = 0; c < n; ++c) {
    if (keys[c] != GetColumnSort(static_cast<LONG>(c)))
      SetColumnSort(static_cast<LONG>(c), keys[c]);
  }
  ApplySort();
  return TRUE;
}

void CReport::ApplySort() {
  if (rowSet_ != nullptr && viewTable_ != 0) rowSet_->Sort();
}

BOOL CReport::BuildColumnMenu(LONG column, std::vector<MenuItem>& menu) const {
  // A collapse is itself kept as a find, so HasColumnFind alone can't tell the two apart. The
  // commands exclude each other: Collapse is disabled on a column with an ordinary find, and Find
  // on a collapsed one.
  const bool collapsed = IsColumnCollapsed(column) != FALSE;
  const bool hasFind = HasColumnFind(column) != FALSE;
  // The command strings of the first four hold the status-bar texts; their
  // item texts are the menu's own.
  auto add = [&menu](const std::string& text, CommandId id, bool checked, bool disabled) {
    menu.push_back(MenuItem{text, id, checked, disabled});
  };
  add("&Hide", frame::ID_COLUMN_HIDE, false, false);
  add("&Collapse", frame::ID_COLUMN_COLLAPSE, collapsed, !collapsed && hasFind);
  add("&Find...", frame::ID_COLUMN_FIND, !collapsed && hasFind, collapsed);
  add("&Rename...", frame::ID_COLUMN_RENAME, false, false);
  add(LoadBrowserString(kStrSortAscending), frame::ID_COLUMN_SORT_UP,
      IsSortedBy(column, 1) != FALSE, false);
  add(LoadBrowserString(kStrSortDescending), frame::ID_COLUMN_SORT_DOWN,
      IsSortedBy(column, 2) != FALSE, false);
  return TRUE;
}

// Returns TRUE only if the heading really changed; a cancelled dialog or the same text leaves the
// column as it was.
BOOL CReport::EditColumnHeading(LONG column, HWND parent) {
  const char* old = GetColumnHeading(column);
  if (old == nullptr) return FALSE;
  const std::string before = old;
  std::string heading = before;
  if (!HeadingDialogs().headingDialog(this, column, parent, heading)) return FALSE;
  if (heading == before) return FALSE;
  SetColumnHeading(column, heading.c_str());
  WORD flags = 0;
  ParseColumnHeading(heading.c_str(), column, &flags, nullptr, nullptr, FALSE, nullptr);
  // The heading text can carry a mark that hides the column. Visibility is set both ways from the
  // new text, so taking the mark out shows the column again.
  SetColumnVisible(column, (flags & kHeadHidden) == 0);
  return TRUE;
}

}  // namespace pm::reportnav::report
