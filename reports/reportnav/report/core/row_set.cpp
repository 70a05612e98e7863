// The row set: the output table with its row order, column groups, linked
// columns, heading flags, selection, hot spots and edited-text parsing.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/marked_text.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav::report {
namespace {

// "<text>" right after position `at` of name, when closed and not empty.
std::string BracketAfter(const char* name, char mark) {
  // Only the first mark counts: with '@', "Orders@<Open>" gives "Open", but "a@b@<Open>" gives
  // nothing because the first '@' has no '<' after it.
  const char* at = std::strchr(name, mark);
  if (at == nullptr || at[1] != '<') return std::string();
  const char* end = std::strchr(at + 2, '>');
  if (end == nullptr || end == at + 2) return std::string();
  return std::string(at + 2, end);
}

bool EqualsNoCase(const char* a, const char* b) {
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  }
  // Equal only when both texts ended together; "ab" against "abc" compares the end of one with 'c'
  // and fails.
  return *a == *b;
}

// Sort key for times. Seconds in the row code converts the same way, and the two must stay alike
// if rows that tie in the order are also to count as the same value.
std::time_t TimeSeconds(const RtmTime* t) {
  if (t == nullptr) return 0;
  std::tm tm{};
  tm.tm_sec = t->tm_sec;
  tm.tm_min = t->tm_min;
  tm.tm_hour = t->tm_hour;
  tm.tm_mday = t->tm_mday;
  tm.tm_mon = t->tm_mon;
  tm.tm_year = t->tm_year;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// The text as displayed, without its markup, so that Sort orders a marked-up column by what the
// user sees. Null gives an empty text.
std::string PlainText(const char* text) {
  std::string plain;
  if (text == nullptr) return plain;
  DrawMarkedUpText(nullptr, text, text, static_cast<int>(std::strlen(text)), nullptr, 0, &plain,
                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  return plain;
}

}  // namespace

CReportRowSet::CReportRowSet(HRTM table) { SetTable(table); }

// Leaves the source hot spot first so that it keeps no pointer to this set. The set's own hot
// spots go next, each releasing the row sets that came from it, and the table goes last because
// the hot spots hold rows of it.
CReportRowSet::~CReportRowSet() {
  if (source_ != nullptr) source_->RemoveRowSet(this);
  source_ = nullptr;
  for (CHotSpot* spot : hotSpots_) delete spot;
  hotSpots_.clear();
  ResetSegments();
  if (table_ != 0) rtm_delete(table_);
}

// Takes over the table, which the destructor deletes, and derives from its name and column names
// the caption, the title, the column groups and the linked columns. Table 0 leaves these empty.
void CReportRowSet::SetTable(HRTM table) {
  table_ = table;
  caption_.clear();
  title_.clear();
  groupCodes_.clear();
  linked_.clear();
  wrapped_.clear();
  if (table == 0) return;
  const char* name = rtm_name(table);
  if (name != nullptr) {
    caption_ = BracketAfter(name, '@');
    title_ = BracketAfter(name, '!');
  }
  const int n = std::max(rtm_get_ncols(table), 0);
  wrapped_.assign(n, 0);
  groupCount_ = 0;
  groupDepth_ = 0;
  // Column groups: a path of ordinals per level, packed 6 bits a level.
  constexpr int kLevels = 5;
  // One slot more than the levels, because opening the deepest level still clears the counter of
  // the level below it.
  LONG counter[kLevels + 1] = {};
  LONG path[kLevels + 1] = {};
  int depth = 0;
  groupCodes_.assign(n, 0);
  for (int c = 0; c < n; ++c) {
    const char* col = rtm_col_name(table, c);
    if (col == nullptr) col = "";
    for (const char* p = col; *p; ++p) {
      if (*p != '{' || depth >= kLevels) continue;
      // counter numbers the groups within their parent and path remembers the open ones. Clearing
      // the next level makes numbering start again at 1 inside each new group.
      counter[depth] += 1;
      path[depth] = counter[depth];
      ++depth;
      counter[depth] = 0;
      path[depth] = 0;
      groupDepth_ = std::max<LONG>(groupDepth_, depth);
    }
    DWORD code = 0;
    // Level 0 sits in the lowest 6 bits. A column in the first top-level group and its first
    // subgroup gets 1 + (1 << 6) = 65; a column outside all groups gets 0.
    for (int k = 0; k < depth; ++k) code += static_cast<DWORD>(path[k] & 63) << (6 * k);
    groupCodes_[c] = code;
    // Closing braces are handled after the code is taken, so a column whose name ends a group
    // still belongs to it. For "{a", "b}", "c" the codes are 1, 1 and 0.
    for (const char* p = col; *p; ++p) {
      if (*p == '}' && depth > 0) --depth;
    }
  }
  // One more than the top-level groups, as code 0 for ungrouped columns counts too.
  groupCount_ = counter[0] + 1;
  // Linked columns: "@" with a signed number points at a column; else a
  // "~Hidden" column of the same group.
  std::vector<LONG> points(n, -1);
  // First pass: notes for each column the column it points at. -1 stays for those without a
  // pointer and matches no column below.
  for (int j = 0; j < n; ++j) {
    const char* col = rtm_col_name(table, j);
    const char* at = col != nullptr ? std::strchr(col, '@') : nullptr;
    if (at == nullptr) continue;
    const char* p = at + 1;
    bool negative = false;
    if (*p == '+' || *p == '-') {
      negative = *p == '-';
      ++p;
    } else if (!std::isdigit(static_cast<unsigned char>(*p))) {
      // An '@' followed by something else, such as a bracketed text, is not a column pointer.
      continue;
    }
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      // Further digits are dropped once the value has reached a million, so a long run of digits
      // cannot overflow.
      if (value < 1000000) value = value * 10 + (*p - '0');
      ++p;
    }
    // The number is relative to the column that carries it: "@-1" in column 3 points at column 2,
    // which makes column 3 the linked column of column 2.
    points[j] = j + static_cast<LONG>(negative ? -value : value);
  }
  linked_.assign(n, -1);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // If several columns point at the same one, the leftmost is taken.
      if (points[j] == i) {
        linked_[i] = j;
        break;
      }
    }
    // An explicit pointer wins over a hidden column of the group.
    if (linked_[i] >= 0) continue;
    for (int j = 0; j < n; ++j) {
      const char* col = rtm_col_name(table, j);
      // The whole name must be ~Hidden, in any case. Ungrouped columns share code 0, so an
      // ungrouped hidden column serves all ungrouped columns that have no pointer of their own.
      if (j != i && col != nullptr && EqualsNoCase(col, "~Hidden") &&
          groupCodes_[j] == groupCodes_[i]) {
        linked_[i] = j;
        break;
      }
    }
  }
}

void CReportRowSet::SetReport(CReport* report) {
  report_ = report;
  UpdateHeadingFlags();
}

// Parses every heading once and keeps the flags, since Sort and the hidden-column test ask for
// them often. They are a snapshot: after a heading changes this must run again. Without a report
// the old flags stay.
void CReportRowSet::UpdateHeadingFlags() {
  if (report_ == nullptr) return;
  const int n = table_ != 0 ? std::max(rtm_get_ncols(table_), 0) : 0;
  headingFlags_.assign(n, 0);
  for (int c = 0; c < n; ++c) {
    WORD flags = 0;
    report_->ParseColumnHeading(report_->GetColumnHeading(c), c, &flags, nullptr, nullptr, FALSE,
                                nullptr);
    headingFlags_[c] = flags;
  }
}

CReportDef* CReportRowSet::GetReportDef() const {
  return report_ != nullptr ? report_->ReportDef() : nullptr;
}

// Maps a display position to a table index. The position is not checked here, so callers compare
// it with the row count first.
DWORD CReportRowSet::RowIndexAt(LONG position) const {
  return IsOrdered() ? static_cast<DWORD>(order_[position]) : static_cast<DWORD>(position);
}

// A position outside the table empties the caller's row and returns FALSE, so no old row is left
// in it.
BOOL CReportRowSet::GetRowAt(LONG position, CReportRow& row) const {
  if (table_ == 0 || position < 0 || static_cast<DWORD>(position) >= rtm_get_nrows(table_)) {
    row = CReportRow();
    return FALSE;
  }
  row = CReportRow(report_, rtm_nth_row(table_, RowIndexAt(position)), position);
  return row.IsValid();
}

// The way back from a table row to its display position. A handle of another table is refused.
BOOL CReportRowSet::FindRow(HRTMROW handle, CReportRow& row) const {
  if (table_ == 0 || handle == 0 || rtm_get_hrtm(handle) != table_) return FALSE;
  const DWORD index = rtm_get_nrow(handle);
  const DWORD n = rtm_get_nrows(table_);
  if (index >= n) return FALSE;
  if (!IsOrdered()) return GetRowAt(static_cast<LONG>(index), row);
  // order_ maps only from position to index, so a sorted set has to be searched, at a cost that
  // grows with the number of rows.
  for (DWORD p = 0; p < n; ++p) {
    if (static_cast<DWORD>(order_[p]) == index) return GetRowAt(static_cast<LONG>(p), row);
  }
  return FALSE;
}

HRTMROW CReportRowSet::GetTableRow(LONG position) const {
  if (table_ == 0 || position < 0 || static_cast<DWORD>(position) >= rtm_get_nrows(table_))
    return 0;
  return rtm_nth_row(table_, RowIndexAt(position));
}

// Appends a row with every cell null and returns its line id.
QWORD CReportRowSet::AddRow() {
  const HRTMROW row = rtm_row_add(table_);
  const int n = rtm_get_ncols(table_);
  for (int c = 0; c < n; ++c) rtm_set_null(table_, row, c);
  const DWORD index = rtm_get_nrow(row);
  // Every table row needs an entry in order_, or GetRowAt would read past its end. The new row
  // goes last and is not sorted in: with 5 rows its index is 5, and 5 is appended.
  if (IsOrdered()) {
    while (order_.size() <= index) order_.push_back(static_cast<LONG>(order_.size()));
  }
  return MakeLineId(index, 0);
}

DWORD CReportRowSet::GetColumnGroupCode(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < groupCodes_.size() ? groupCodes_[column] : 0;
}

int CReportRowSet::GetColumnGroupIndex(LONG column, int level) const {
  // The code holds five levels of 6 bits. Code 65 gives 1 at level 0, 1 at level 1 and 0 further
  // down, where 0 means no group.
  if (level < 0 || level > 4) return 0;
  return static_cast<int>((GetColumnGroupCode(column) >> (6 * level)) & 63);
}

BOOL CReportRowSet::GetLinkedColumn(LONG column, LONG& linked) const {
  if (column < 0 || static_cast<size_t>(column) >= linked_.size()) return FALSE;
  linked = linked_[column];
  return linked >= 0;
}

// The list grows on demand, and columns skipped on the way have an empty keyword. A column has one
// keyword at a time, so "right" replaces "number".
void CReportRowSet::SetColumnKeyword(LONG column, const std::string& keyword) {
  if (column < 0) return;
  if (keywords_.size() <= static_cast<size_t>(column)) keywords_.resize(column + 1);
  keywords_[column] = keyword;
}

BOOL CReportRowSet::GetColumnKeyword(LONG column, std::string& keyword) const {
  keyword = column >= 0 && static_cast<size_t>(column) < keywords_.size() ? keywords_[column]
                                                                          : std::string();
  return !keyword.empty();
}

BOOL CReportRowSet::IsRowNumberColumn(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < keywords_.size() &&
         keywords_[column] == "number";
}

BOOL CReportRowSet::IsRightAligned(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < keywords_.size() &&
         keywords_[column] == "right";
}

WORD CReportRowSet::HeadingFlags(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < headingFlags_.size() ? headingFlags_[column]
                                                                           : 0;
}

// Hidden either by the table itself or by its heading. The answer is kHeadHidden or 0, not 1 or 0.
WORD CReportRowSet::IsColumnHidden(LONG column) const {
  if (table_ != 0 && column >= 0 && column < rtm_get_ncols(table_) && rtm_is_hidden(table_, column))
    return kHeadHidden;
  return HeadingFlags(column) & kHeadHidden;
}

void CReportRowSet::SetColumnMark(LONG column, BYTE marks, BOOL on) {
  if (table_ != 0) rtm_set_flag(table_, 0, column, marks, on);
}

// --- sorting -------------------------------------------------------------------

void CReportRowSet::ResetOrder() {
  // The flag and order_ change together: the flag is set only at the end of Sort, when order_ is
  // complete.
  state_ &= ~0x0001;
  order_.clear();
  keys_.clear();
}

// Orders the rows for display by filling order_; the table itself is not moved. It collects the
// keys by rank, reads their values once, then sorts the row indexes. With no report, fewer than
// two rows or no sort column, the set stays in table order.
void CReportRowSet::Sort() {
  ResetOrder();
  if (table_ == 0 || report_ == nullptr) return;
  const DWORD n = rtm_get_nrows(table_);
  if (n < 2) return;
  const int columns = rtm_get_ncols(table_);
  std::vector<SortKey> ranked;
  std::vector<bool> made;
  for (int c = 0; c < columns; ++c) {
    // The size is the rank and the sign the direction, with 0 for unsorted. Sorts 0, -2, 1 give
    // column 2 ascending as first key and column 1 descending as second.
    const LONG s = report_->GetColumnSort(c);
    if (s == 0) continue;
    const size_t rank = static_cast<size_t>(s < 0 ? -static_cast<long>(s) : s);
    // Also keeps a stray large rank from blowing up the list.
    if (rank > static_cast<size_t>(columns)) continue;  // no rank beyond the columns
    if (ranked.size() < rank) {
      ranked.resize(rank);
      made.resize(rank, false);
    }
    if (made[rank - 1]) continue;  // a repeated rank keeps its first column
    made[rank - 1] = true;
    SortKey& key = ranked[rank - 1];
    key.column = c;
    key.type = rtm_col_type(table_, c);
    key.descending = s < 0;
    // Taken from the stored heading flags, so these must be up to date before sorting.
    key.markup = (HeadingFlags(c) & kHeadMarkup) != 0;
  }
  // Ranks left out are skipped.
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (made[i]) keys_.push_back(ranked[i]);
  }
  if (keys_.empty()) return;
  // Each key's values are read once per row: numbers, times in seconds, or
  // texts upper-cased (marked-up texts as they display); null flags apart.
  struct KeyValues {
    std::vector<BYTE> null;
    std::vector<long long> number;
    std::vector<std::string> text;
    bool isText = false;
    bool descending = false;
  };
  std::vector<KeyValues> values(keys_.size());
  for (size_t k = 0; k < keys_.size(); ++k) {
    const SortKey& key = keys_[k];
    KeyValues& v = values[k];
    v.isText = key.type == RTM_COL_STRING;
    v.descending = key.descending;
    v.null.resize(n);
    if (v.isText) {
      v.text.resize(n);
    } else {
      v.number.resize(n);
    }
    for (DWORD i = 0; i < n; ++i) {
      const HRTMROW row = rtm_nth_row(table_, i);
      v.null[i] = rtm_is_null(key.column, row) ? 1 : 0;
      // A null row keeps 0 or an empty text, which the comparison never reads because it looks at
      // the null flag first.
      if (v.null[i]) continue;
      const RtmValue value = rtm_row_val(key.column, row);
      switch (key.type) {
        case RTM_COL_SHORT:
          v.number[i] = static_cast<SHORT>(value.low);
          break;
        case RTM_COL_LONG:
          v.number[i] = value.AsLong();
          break;
        case RTM_COL_TIME:
          v.number[i] = static_cast<long long>(TimeSeconds(value.AsTime()));
          break;
        case RTM_COL_STRING: {
          std::string& text = v.text[i];
          text = key.markup ? PlainText(value.AsText())
                            : std::string(value.AsText() != nullptr ? value.AsText() : "");
          // Upper-casing here makes the order ignore case without converting again in each
          // comparison.
          for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          break;
        }
        default:
          v.number[i] = static_cast<LONG>(value.low);
          break;
      }
    }
  }
  order_.resize(n);
  for (DWORD i = 0; i < n; ++i) order_[i] = static_cast<LONG>(i);
  // Nulls sort below every value, two nulls are equal and go on to the
  // next key; rows equal on every key keep their table order.
  std::sort(order_.begin(), order_.end(), [&values](LONG a, LONG b) {
    for (const KeyValues& v : values) {
      const bool nullA = v.null[a] != 0;
      const bool nullB = v.null[b] != 0;
      int r = 0;
      if (nullA || nullB) {
        if (nullA == nullB) continue;
        r = nullA ? -1 : 1;
      } else if (v.isText) {
        r = v.text[a].compare(v.text[b]);
      } else {
        r = v.number[a] < v.number[b] ? -1 : v.number[a] > v.number[b] ? 1 : 0;
      }
      // Descending turns the whole result round, nulls included: they come first in an ascending
      // key and last in a descending one.
      if (r != 0) return v.descending ? r > 0 : r < 0;
    }
    // std::sort does not keep equal elements in order by itself; the table index as last key does.
    return a < b;
  });
  // The values have been copied out by now, so the keys are not needed any longer.
  keys_.clear();
  state_ |= 0x0001;
}

// --- selection ---------------------------------------------------------------------

BOOL CReportRowSet::GetSingleSelectedRow(CReportRow& row) const {
  if (selectedCount_ != 1 || !single_.IsValid()) return FALSE;
  row = single_;
  return TRUE;
}

BOOL CReportRowSet::GetFirstSelectedRow(CReportRow& row) const {
  if (selectedCount_ == 0) return FALSE;
  // single_ is the row whose selection took the count from 0 to 1, and it answers as long as it is
  // set. Otherwise the rows are searched from the top in display order.
  if (single_.IsValid()) {
    row = single_;
    return TRUE;
  }
  const LONG n = static_cast<LONG>(GetRowCount());
  for (LONG p = 0; p < n; ++p) {
    CReportRow r;
    if (GetRowAt(p, r) && r.IsSelected()) {
      row = r;
      return TRUE;
    }
  }
  return FALSE;
}

void CReportRowSet::ClearSelection() {
  if (selectedCount_ != 0) {
    if (selectedCount_ == 1 && single_.IsValid()) {
      // Works on a copy because Select empties single_ during the call.
      CReportRow row = single_;
      row.Select(FALSE);
    } else {
      const LONG n = static_cast<LONG>(GetRowCount());
      // Select lowers selectedCount_, so the walk stops as soon as the last selected row is done.
      for (LONG p = 0; p < n && selectedCount_ > 0; ++p) {
        CReportRow r;
        if (GetRowAt(p, r) && r.IsSelected()) r.Select(FALSE);
      }
    }
  }
  single_ = CReportRow();
  anchor_ = CReportRow();
  focus_ = CReportRow();
  selectedCount_ = 0;
}

void CReportRowSet::SetFocusRow(const CReportRow& row) {
  // Must run before the new row is stored, since it repaints the line that loses the focus.
  ClearFocusRow();
  focus_ = row;
}

void CReportRowSet::ClearFocusRow() {
  if (focus_.IsValid()) {
    QWORD id = 0;
    focus_.GetLineId(id);
    ResultGrid().repaintLine(report_, id);
  }
  focus_ = CReportRow();
}

BOOL CReportRowSet::GetFocusRow(CReportRow& row) const {
  row = focus_;
  return row.IsValid();
}

BOOL CReportRowSet::GetAnchorRow(CReportRow& row) const {
  row = anchor_;
  return row.IsValid();
}

// --- views -------------------------------------------------------------------------

BOOL CReportRowSet::ViewTableFits(HRTM viewTable) const {
  // Tells whether a saved view can be laid over this table. Its first row holds a nested table
  // with one row per column, which must agree with this table in column count and types and give a
  // complete column order.
  if (viewTable == 0 || table_ == 0) return FALSE;
  const HRTMROW viewRow = rtm_nth_row(viewTable, 0);
  if (viewRow == 0 || !rtm_col_exists(viewTable, "Column Rtm")) return FALSE;
  const int rtmColumn = rtm_col_index(viewTable, "Column Rtm");
  if (rtm_col_type(viewTable, rtmColumn) != RTM_COL_RTM || rtm_is_null(rtmColumn, viewRow))
    return FALSE;
  // The cell's low part is the handle of the nested table.
  const HRTM columns = rtm_row_val(rtmColumn, viewRow).low;
  const int n = rtm_get_ncols(table_);
  if (columns == 0 || n <= 0 || rtm_get_nrows(columns) != static_cast<DWORD>(n) ||
      !rtm_col_exists(columns, "Type") || !rtm_col_exists(columns, "Order"))
    return FALSE;
  const int typeColumn = rtm_col_index(columns, "Type");
  const int orderColumn = rtm_col_index(columns, "Order");
  std::vector<bool> seen(n, false);
  for (int c = 0; c < n; ++c) {
    const HRTMROW row = rtm_nth_row(columns, static_cast<DWORD>(c));
    if (row == 0 || rtm_is_null(typeColumn, row) || rtm_is_null(orderColumn, row)) return FALSE;
    if (rtm_row_val(typeColumn, row).AsLong() != rtm_col_type(table_, c)) return FALSE;
    const LONG order = rtm_row_val(orderColumn, row).AsLong();
    // With n rows, each order within 0 to n-1 and none repeated, the orders are a full
    // permutation. For three columns 2, 0, 1 passes, while 0, 0, 2 fails at the second 0.
    if (order < 0 || order >= n || seen[order]) return FALSE;
    seen[order] = true;
  }
  return TRUE;
}

// A view node fits by the shape of its table, whichever report it was saved from. Any other node
// fits only when its definition has the same base definition as this report.
BOOL CReportRowSet::CanApplyView(void* node) const {
  if (node == nullptr) return FALSE;
  CReportDef* def = ResultNodes().nodeReportDef(node);
  if (ResultNodes().nodeIsView(node)) {
    return def != nullptr && ViewTableFits(def->GetViewTable());
  }
  if (report_ == nullptr || def == nullptr || report_->ReportDef() == nullptr) return FALSE;
  return def->GetBaseDef() == report_->ReportDef()->GetBaseDef();
}

// Brings up to date the find marks that depend on neighbouring rows, and so on the display order.
// FALSE means the find has no such test and nothing was touched.
BOOL CReportRowSet::UpdateValueChangeMarks() {
  if (report_ == nullptr) return FALSE;
  std::vector<FindTest> tests;
  if (!Criteria().findTests(report_, tests)) return FALSE;
  std::vector<LONG> collapsing;
  for (const FindTest& test : tests) {
    if (test.flags & kFindValueChanges) {
      // Running the whole find again covers the collapsing tests as well, so the loop need not go
      // on.
      Criteria().rerunFind(report_);
      return TRUE;
    }
    if (test.flags & kFindCollapse) collapsing.push_back(test.column);
  }
  if (collapsing.empty()) return FALSE;
  const LONG n = static_cast<LONG>(GetRowCount());
  for (LONG p = 0; p < n; ++p) {
    const HRTMROW row = GetTableRow(p);
    const HRTMROW next = p + 1 < n ? GetTableRow(p + 1) : 0;
    for (LONG c : collapsing) {
      // Marks the last found row before one that is not found. Found states 1, 1, 0, 1 mark only
      // the second row; the last row of the set gets no mark because nothing follows it.
      const bool end =
          rtm_is_flag_set(c, row, kMarkFound) && next != 0 && !rtm_is_flag_set(c, next, kMarkFound);
      // Written for every row, so marks left from an earlier order are cleared too.
      rtm_set_flag(table_, row, c, kMarkRunEnd, end ? 1 : 0);
    }
  }
  return TRUE;
}

// --- hot spots ---------------------------------------------------------------------

void CReportRowSet::SetSourceHotSpot(CHotSpot* spot) {
  // Keeps both sides of the link in step: the old hot spot forgets this set before the new one
  // lists it. Null only detaches, which is how a hot spot's destructor lets go of its sets.
  CHotSpot* old = source_;
  source_ = nullptr;
  if (old != nullptr) old->RemoveRowSet(this);
  source_ = spot;
  if (spot != nullptr) spot->AddRowSet(this);
}

// Returns an index into hotSpots_ or -1. The index holds only until the next hot spot is added or
// removed.
int CReportRowSet::FindHotSpot(HRTMROW row, LONG column) const {
  for (size_t i = 0; i < hotSpots_.size(); ++i) {
    if (hotSpots_[i]->Row().Handle() == row && hotSpots_[i]->Column() == column)
      return static_cast<int>(i);
  }
  return -1;
}

// --- edited texts ------------------------------------------------------------------

BOOL CReportRowSet::ParseCellText(LONG column, std::string& text, RtmValue& value,
                                  std::string& storage) const {
  // Turns edited text into a cell value, or refuses it. Only short, long and text columns can be
  // edited; times, bytes and nested tables end in FALSE.
  if (table_ == 0 || column < 0 || column >= rtm_get_ncols(table_)) return FALSE;
  const int type = rtm_col_type(table_, column);
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
    if (text.empty()) return FALSE;
    long long number = 0;
    for (char c : text) {
      // Digits only, so signs and blanks are refused and a negative number cannot be entered.
      if (c < '0' || c > '9') return FALSE;
      number = number * 10 + (c - '0');
      // Tested after each digit, so number never grows far beyond 32 bits, however long the text
      // is.
      if (number > 0x7FFFFFFF) return FALSE;
    }
    // A value beyond the column's range is refused rather than cut.
    if (type == RTM_COL_SHORT && number > 0x7FFF) return FALSE;
    value = RtmValue::Number(static_cast<LONG>(number));
    return TRUE;
  }
  if (type == RTM_COL_STRING) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // value points into storage, not into text, so the caller must keep storage alive and
    // unchanged while it uses value. An empty text is accepted and stored as empty, not as null.
    storage = text;
    value = RtmValue::Text(storage.c_str());
    return TRUE;
  }
  return FALSE;
}

// Checks by really parsing and throwing the result away, so it cannot disagree with SetText. It
// too strips trailing line breaks from the caller's text.
BOOL CReportRowSet::IsValidCellText(LONG column, std::string& text) const {
  RtmValue value;
  std::string storage;
  return ParseCellText(column, text, value, storage);
}

}  // namespace pm::reportnav::report
