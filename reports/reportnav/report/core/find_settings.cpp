// What a report keeps of its find: the active criteria, the per-column find
// settings stored in the view (so a saved view brings the find back), the
// start, continuation and count of a find, the collapse command, and the
// report's own query filter.
#include <string>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::report {
namespace {

// These share the columnFlags_ byte with the display settings, which use 0x01 to 0x10.
constexpr BYTE kFlagHides = 0x20;
constexpr BYTE kFlagCollapses = 0x40;
// The first two say how the find was started and may be stored with the view. The last two
// describe the state of a running search, and StoreFindCriteria strips them.
constexpr WORD kViewFindFirst = 0x0001;
constexpr WORD kViewFindAll = 0x0002;
constexpr WORD kViewWrapped = 0x0004;
constexpr WORD kViewNotFound = 0x0008;

// One row per result column, with flags in column 0 and the expression in column 1. Both start as
// null, which means that the column has no test. The find settings and the query filter share this
// layout, and makeCriteria reads it for both.
HRTM MakeQueryFilterTable(DWORD rows) {
  const HRTM table = rtm_create("Query Filter", rows > 0 ? rows : 1, 2);
  rtm_col_add(table, RTM_COL_LONG, "Find Flags");
  rtm_col_add(table, RTM_COL_STRING, "Find Expression");
  rtm_col_init_null(table, 0);
  rtm_col_init_null(table, 1);
  for (DWORD i = 0; i < rows; ++i) rtm_row_add(table);
  return table;
}

}  // namespace

// The report owns its criteria from here on and deletes the ones it held before. Setting the same
// object again must not delete it, hence the comparison.
void CReport::SetFindCriteria(void* criteria) {
  if (findCriteria_ != nullptr && findCriteria_ != criteria)
    Criteria().deleteCriteria(findCriteria_);
  findCriteria_ = criteria;
}

// Passes ownership to the caller, who must delete the criteria or set them again.
void* CReport::DetachFindCriteria() {
  void* criteria = findCriteria_;
  findCriteria_ = nullptr;
  return criteria;
}

// Drops the active find together with the settings stored for it in the columns. If no find is
// active it returns early, and settings stored in the view stay.
void CReport::ClearFindCriteria() {
  void* criteria = DetachFindCriteria();
  if (criteria == nullptr) return;
  Criteria().deleteCriteria(criteria);
  const DWORD n = GetColumnCount();
  for (DWORD c = 0; c < n; ++c) ClearColumnFind(static_cast<LONG>(c));
}

// Stores a find setting for one column in the view without touching the active criteria;
// CriteriaFromView turns the stored settings into criteria afterwards. Flags of 0 and an empty
// expression are not written, so their cells keep the null that ClearColumnFind left.
BOOL CReport::SetColumnFind(LONG column, const char* expression, WORD flags) {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return FALSE;
  if (viewTable_ == 0) {
    if (!CreateViewTable(nullptr)) return FALSE;
  } else {
    ClearColumnFind(column);
  }
  const HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column));
  if (row == 0) return FALSE;
  if (flags != 0) {
    const LONG col = EnsureColumnColumn(kColFindFlags, RTM_COL_LONG);
    rtm_row_set(columnTable_, row, col, RtmValue::Number(flags));
  }
  if (expression != nullptr && *expression != '\0') {
    const LONG col = EnsureColumnColumn(kColFindExpression, RTM_COL_STRING);
    rtm_row_set(columnTable_, row, col, RtmValue::Text(expression));
  }
  EnsureColumnFlags();
  // Mirrors the two flags that IsColumnCollapsed and IsColumnHidingUnmatched answer from the
  // cache.
  if (flags & kFindCollapse) columnFlags_[column] |= kFlagCollapses;
  if (flags & kFindHideUnmatched) columnFlags_[column] |= kFlagHides;
  return TRUE;
}

BOOL CReport::ClearColumnFind(LONG column) {
  if (column < 0) return TRUE;
  if (columnTable_ != 0) {
    if (HRTMROW row = rtm_nth_row(columnTable_, static_cast<DWORD>(column))) {
      // A setting whose column was never added has nothing to clear, and clearing does not add it.
      if (columnColumn_[kColFindFlags] >= 0)
        rtm_set_null(columnTable_, row, columnColumn_[kColFindFlags]);
      if (columnColumn_[kColFindExpression] >= 0)
        rtm_set_null(columnTable_, row, columnColumn_[kColFindExpression]);
    }
  }
  if (static_cast<size_t>(column) < columnFlags_.size())
    columnFlags_[column] &= static_cast<BYTE>(~(kFlagHides | kFlagCollapses));
  return TRUE;
}

// Copies a whole find into the view so that it can be built again from there; null criteria blank
// the stored find. Null criteria without a view leave nothing to do, so no view is created for
// them.
void CReport::StoreFindCriteria(void* criteria) {
  if (viewTable_ == 0 && (criteria == nullptr || !CreateViewTable(nullptr))) return;
  // Flags 0x000A, find all plus not found, are stored as 0x0002, because whether a search ran out
  // says nothing about the next one.
  const WORD viewFlags =
      criteria != nullptr
          ? static_cast<WORD>(Criteria().criteriaFlags(criteria) & ~(kViewWrapped | kViewNotFound))
          : 0;
  if (viewColumn_[kViewFindFlags] >= 0)
    rtm_row_set(viewTable_, rtm_nth_row(viewTable_, 0), viewColumn_[kViewFindFlags],
                RtmValue::Number(viewFlags));
  if (columnTable_ == 0) return;
  const LONG flagsCol = EnsureColumnColumn(kColFindFlags, RTM_COL_LONG);
  const LONG exprCol = EnsureColumnColumn(kColFindExpression, RTM_COL_STRING);
  const DWORD n = GetColumnCount();
  FindCriteriaHost& finder = Criteria();
  for (DWORD c = 0; c < n; ++c) {
    WORD flags = 0;
    std::string expression;
    // A column without a test gets 0 and an empty text, not null. BuildFindSettingsTable leaves
    // both out, so they come back as "no test".
    if (criteria == nullptr ||
        !finder.criteriaTest(criteria, static_cast<LONG>(c), flags, expression)) {
      flags = 0;
      expression.clear();
    }
    if (HRTMROW row = rtm_nth_row(columnTable_, c)) {
      rtm_row_set(columnTable_, row, flagsCol, RtmValue::Number(flags));
      rtm_row_set(columnTable_, row, exprCol, RtmValue::Text(expression.c_str()));
    }
    if (c < columnFlags_.size()) {
      columnFlags_[c] &= static_cast<BYTE>(~(kFlagHides | kFlagCollapses));
      if (flags & kFindCollapse) columnFlags_[c] |= kFlagCollapses;
      if (flags & kFindHideUnmatched) columnFlags_[c] |= kFlagHides;
    }
  }
}

// Copies the stored find settings into a new table of the shared layout, which the caller must
// delete. Cells that are null, 0 or empty stay null in the copy. Without a column table the result
// has its rows but no settings.
HRTM CReport::BuildFindSettingsTable() const {
  const DWORD n = GetColumnCount();
  const HRTM table = MakeQueryFilterTable(n);
  if (columnTable_ == 0) return table;
  const LONG flagsCol = columnColumn_[kColFindFlags];
  const LONG exprCol = columnColumn_[kColFindExpression];
  // Bounded by both counts, as the column table may have fewer rows than the result has columns.
  for (DWORD c = 0; c < n && c < rtm_get_nrows(columnTable_); ++c) {
    const HRTMROW from = rtm_nth_row(columnTable_, c);
    const HRTMROW to = rtm_nth_row(table, c);
    if (flagsCol >= 0 && !rtm_is_null(flagsCol, from) && rtm_row_val(flagsCol, from).AsLong() != 0)
      rtm_row_set(table, to, 0, RtmValue::Number(rtm_row_val(flagsCol, from).AsLong()));
    if (exprCol >= 0 && !rtm_is_null(exprCol, from)) {
      const char* text = rtm_row_val(exprCol, from).AsText();
      if (text != nullptr && *text != '\0') rtm_row_set(table, to, 1, RtmValue::Text(text));
    }
  }
  return table;
}

WORD CReport::GetViewFindFlags() const {
  if (viewTable_ == 0 || viewColumn_[kViewFindFlags] < 0) return 0;
  const HRTMROW row = rtm_nth_row(viewTable_, 0);
  if (row == 0 || rtm_is_null(viewColumn_[kViewFindFlags], row)) return 0;
  return static_cast<WORD>(rtm_row_val(viewColumn_[kViewFindFlags], row).low);
}

// Switches between counting all matches and stopping at the first, in the active criteria and in
// the view. The criteria keep their other flags, while the stored cell receives this one bit, 2,
// or 0.
void CReport::SetFindAll(BOOL on) {
  if (findCriteria_ == nullptr) return;
  WORD flags = Criteria().criteriaFlags(findCriteria_);
  flags = on ? static_cast<WORD>(flags | kViewFindAll) : static_cast<WORD>(flags & ~kViewFindAll);
  Criteria().setCriteriaFlags(findCriteria_, flags);
  if (viewTable_ != 0 && viewColumn_[kViewFindFlags] >= 0)
    rtm_row_set(viewTable_, rtm_nth_row(viewTable_, 0), viewColumn_[kViewFindFlags],
                RtmValue::Number(on ? 2 : 0));
}

BOOL CReport::HasColumnFind(LONG column) const {
  if (findCriteria_ == nullptr) return FALSE;
  WORD flags = 0;
  std::string expression;
  return Criteria().criteriaTest(findCriteria_, column, flags, expression) ? TRUE : FALSE;
}

// The cached bit answers while the cache is valid; otherwise the active criteria are asked.
// IsColumnCollapsed works the same way with its own bit.
BOOL CReport::IsColumnHidingUnmatched(LONG column) const {
  if (column < 0) return FALSE;
  if (columnFlagsValid_ && static_cast<size_t>(column) < columnFlags_.size())
    return (columnFlags_[column] & kFlagHides) != 0;
  WORD flags = 0;
  std::string expression;
  return findCriteria_ != nullptr &&
         Criteria().criteriaTest(findCriteria_, column, flags, expression) &&
         (flags & kFindHideUnmatched) != 0;
}

BOOL CReport::IsColumnCollapsed(LONG column) const {
  if (column < 0) return FALSE;
  if (columnFlagsValid_ && static_cast<size_t>(column) < columnFlags_.size())
    return (columnFlags_[column] & kFlagCollapses) != 0;
  WORD flags = 0;
  std::string expression;
  return findCriteria_ != nullptr &&
         Criteria().criteriaTest(findCriteria_, column, flags, expression) &&
         (flags & kFindCollapse) != 0;
}

BOOL CReport::HasHiddenRows() const {
  const DWORD n = GetColumnCount();
  for (DWORD c = 0; c < n; ++c)
    if (IsColumnHidingUnmatched(static_cast<LONG>(c))) return TRUE;
  return FALSE;
}

// Marks are of use only if unmatched rows stay on show next to matched ones, so one test that does
// not hide rows is enough. A find that matched nothing has no rows to mark.
BOOL CReport::ShowsFindMarks() const {
  if (findCriteria_ == nullptr) return FALSE;
  FindCriteriaHost& finder = Criteria();
  if (finder.criteriaFlags(findCriteria_) & kViewNotFound) return FALSE;
  const DWORD n = GetColumnCount();
  for (DWORD c = 0; c < n; ++c) {
    WORD flags = 0;
    std::string expression;
    if (finder.criteriaTest(findCriteria_, static_cast<LONG>(c), flags, expression) &&
        (flags & kFindHideUnmatched) == 0)
      return TRUE;
  }
  return FALSE;
}

// Starts the search from the beginning, counts the matches and shows the first. matchCount_ ends
// as 0 for no match, as 1 if just the first was wanted, and as the full count with kViewFindAll.
void CReport::FindFirst() {
  if (findCriteria_ == nullptr) return;
  FindCriteriaHost& finder = Criteria();
  finder.resetCriteria(findCriteria_);
  matchCount_ = 0;
  bool wrapped = false;
  if (!finder.criteriaFindNext(findCriteria_, wrapped)) {
    // The flag is remembered in the criteria so that ShowsFindMarks stops offering marks for a
    // search without a match.
    finder.setCriteriaFlags(findCriteria_,
                            static_cast<WORD>(finder.criteriaFlags(findCriteria_) | kViewNotFound));
    auto* message = new CMessage(kStrNoRowsFound, kMessageNotice, kStyleOk);
    message->Log();
    message->Display();
    return;
  }
  matchCount_ = 1;
  // Counting moves the search position, so the first match is kept and put back. With matches in
  // rows 3, 7 and 9 the count reaches 3, the search wraps round to row 3, and that repeat is not
  // counted.
  const QWORD first = finder.criteriaPosition(findCriteria_);
  if (finder.criteriaFlags(findCriteria_) & kViewFindAll) {
    // Count every further match until the search passes the last row.
    while (finder.criteriaFindNext(findCriteria_, wrapped) && !wrapped) ++matchCount_;
    finder.setCriteriaPosition(findCriteria_, first);
  }
  if (IsCurrentReport()) ResultGrid().showRow(this, first);
}

void CReport::FindNext() {
  if (findCriteria_ == nullptr) return;
  // The search may pass the last row and go on from the top; the row it lands on is shown either
  // way, and the match count stays.
  bool wrapped = false;
  if (Criteria().criteriaFindNext(findCriteria_, wrapped) && IsCurrentReport())
    ResultGrid().showRow(this, Criteria().criteriaPosition(findCriteria_));
}

void CReport::FindPrevious() {
  if (findCriteria_ == nullptr) return;
  if (Criteria().criteriaFindPrevious(findCriteria_) && IsCurrentReport())
    ResultGrid().showRow(this, Criteria().criteriaPosition(findCriteria_));
}

// Builds criteria from the settings stored in the view. The report does not adopt them here: the
// caller owns the result, which may be null.
void* CReport::CriteriaFromView() {
  const HRTM settings = BuildFindSettingsTable();
  // A column that is not shown does not collapse.
  const DWORD n = std::min<DWORD>(GetColumnCount(), rtm_get_nrows(settings));
  for (DWORD c = 0; c < n; ++c) {
    const HRTMROW row = rtm_nth_row(settings, c);
    if (!rtm_is_null(0, row) && !IsColumnVisible(static_cast<LONG>(c))) {
      // Takes out the collapse flag alone and keeps the column's other flags. If none is left the
      // cell goes back to null, so that it reads as not set.
      const LONG flags = rtm_row_val(0, row).AsLong() & ~kFindCollapse;
      if (flags != 0) {
        rtm_row_set(settings, row, 0, RtmValue::Number(flags));
      } else {
        rtm_set_null(settings, row, 0);
      }
    }
  }
  void* criteria = Criteria().makeCriteria(this, settings, GetViewFindFlags());
  // The settings table is a working copy for this call, so the criteria must not depend on it
  // afterwards.
  rtm_delete(settings);
  return criteria;
}

// Collapsing is a find without an expression: rows whose value in this column does not change are
// unmatched and hidden. The setting goes into the view first and the criteria are then built from
// the view, so finds stored for other columns stay in force.
BOOL CReport::CollapseColumn(LONG column) {
  SetColumnFind(column, nullptr, kFindHideUnmatched | kFindCollapse | kFindValueChanges);
  if (void* old = DetachFindCriteria()) Criteria().deleteCriteria(old);
  if (void* criteria = CriteriaFromView()) {
    SetFindCriteria(criteria);
    // Must come before FindFirst, which reads this flag to decide whether to count all matches.
    SetFindAll(TRUE);
    FindFirst();
  }
  return TRUE;
}

// A find on another column would be out of sight in a dialog for this column alone, so in that
// case the global one is opened.
int CReport::FindInColumn(LONG column, HWND parent) {
  if (findCriteria_ != nullptr) {
    const DWORD n = GetColumnCount();
    for (DWORD c = 0; c < n; ++c) {
      if (static_cast<LONG>(c) != column && HasColumnFind(static_cast<LONG>(c)))
        return RunGlobalFind(column, parent);
    }
  }
  return RunFindDialog(column, false, parent);
}

int CReport::RunGlobalFind(LONG column, HWND parent) { return RunFindDialog(column, true, parent); }

// Runs the dialog and puts the edited find in place of the old one. Ending 2 changes nothing and
// returns 0; ending 12 drops the find; ending 10 starts a find for the first match, and other
// endings one for all. The result is 1 if the old or the new find hides rows, so that the set of
// shown rows may change, and otherwise 2.
int CReport::RunFindDialog(LONG column, bool global, HWND parent) {
  void* edited = nullptr;
  const int ending = FindDialogs().findDialog(this, column, global, parent, edited);
  if (ending == 2) {
    // The dialog may hand back the active criteria themselves, which the report still owns after
    // this ending.
    if (edited != nullptr && edited != findCriteria_) Criteria().deleteCriteria(edited);
    return 0;
  }
  // Detached but not yet deleted, because edited may be the same object and the old find is still
  // needed for the result.
  void* old = DetachFindCriteria();
  auto hides = [this](void* criteria) {
    if (criteria == nullptr) return false;
    FindCriteriaHost& finder = Criteria();
    const DWORD n = GetColumnCount();
    for (DWORD c = 0; c < n; ++c) {
      WORD flags = 0;
      std::string expression;
      if (finder.criteriaTest(criteria, static_cast<LONG>(c), flags, expression) &&
          (flags & kFindHideUnmatched))
        return true;
    }
    return false;
  };
  // Worked out before either object is deleted. The old find counts too, since dropping it brings
  // its hidden rows back.
  const int result = hides(old) || hides(edited) ? 1 : 2;
  if (old != nullptr && old != edited) Criteria().deleteCriteria(old);
  if (ending == 12) {
    if (edited != nullptr) Criteria().deleteCriteria(edited);
    return result;
  }
  if (edited != nullptr) {
    const WORD flags = Criteria().criteriaFlags(edited);
    Criteria().setCriteriaFlags(
        edited, static_cast<WORD>(flags | (ending == 10 ? kViewFindFirst : kViewFindAll)));
    // The report holds no criteria at this point, so this just takes over edited.
    SetFindCriteria(edited);
    FindFirst();
  }
  return result;
}

BOOL CReport::UpdateValueChangeMarks() {
  return rowSet_ != nullptr ? rowSet_->UpdateValueChangeMarks() : FALSE;
}

// The query filter is kept apart from the find, in a table of its own that is made when the first
// filter is set.
BOOL CReport::SetQueryFilter(LONG column, const char* expression) {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return FALSE;
  // An expression that does not compile is refused before anything is written, so the earlier
  // filter stays.
  if (!Criteria().compileColumnTest(this, column, expression)) return FALSE;
  if (queryFilterTable_ == 0) queryFilterTable_ = MakeQueryFilterTable(GetColumnCount());
  const HRTMROW row = rtm_nth_row(queryFilterTable_, static_cast<DWORD>(column));
  if (row == 0) return FALSE;
  rtm_row_set(queryFilterTable_, row, 0, RtmValue::Number(0));
  // A null expression is stored as empty text, so GetQueryFilter then returns an empty string and
  // not null.
  rtm_row_set(queryFilterTable_, row, 1, RtmValue::Text(expression != nullptr ? expression : ""));
  return TRUE;
}

// Returns null if the column has no filter. The text belongs to the filter table, so the pointer
// must not be used after the filter is changed or cleared.
const char* CReport::GetQueryFilter(LONG column) const {
  if (queryFilterTable_ == 0 || column < 0) return nullptr;
  const HRTMROW row = rtm_nth_row(queryFilterTable_, static_cast<DWORD>(column));
  if (row == 0 || rtm_is_null(1, row)) return nullptr;
  return rtm_row_val(1, row).AsText();
}

// Makes new criteria from the filter on each call and does not keep them, so they are the caller's
// to delete. Null means that no filter was set.
void* CReport::CreateQueryFilterCriteria() const {
  if (queryFilterTable_ == 0) return nullptr;
  return Criteria().makeCriteria(const_cast<CReport*>(this), queryFilterTable_, 0);
}

void CReport::ClearQueryFilter() {
  if (queryFilterTable_ != 0) rtm_delete(queryFilterTable_);
  // Zero marks the filter as absent, so a second call deletes nothing and the next SetQueryFilter
  // makes a new table.
  queryFilterTable_ = 0;
}

}  // namespace pm::reportnav::report
