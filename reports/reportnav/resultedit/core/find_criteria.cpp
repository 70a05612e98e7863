/*
 * Turns find settings into one test per column and walks the report's rows to those where all
 * tests pass. Load or LoadFromReport builds the tests first; each test compiles its expression
 * into a filter through BuildFindFilterText. FindNext evaluates the tests row by row and records
 * the results as cell marks in the row set. Once it has run past the last row it sets
 * FIND_ALL_EVALUATED, and from then on the marks are read instead of testing again. FindPrevious
 * relies on those marks alone, so it needs a position set by FindNext.
 */
#include "reports/reportnav/resultedit/core/find_criteria.h"

#include <cstring>
#include <ctime>

#include "reportdata/filterexpr/filterexpr.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::resultedit {
namespace {

constexpr int kErrorSize = 256;

void ShowError(const char* text) {
  // Callers pass their error buffer without looking at it, so an empty text has to mean that there
  // is nothing to report.
  if (text == nullptr || *text == '\0') return;
  auto* message = new CMessage(std::string(text), kMessageWarning, kStyleOk);
  message->Log();
  message->Display();
}

std::time_t CalendarSeconds(const RtmTime* time) {
  if (time == nullptr) return 0;
  std::tm tm{};
  tm.tm_sec = time->tm_sec;
  tm.tm_min = time->tm_min;
  tm.tm_hour = time->tm_hour;
  tm.tm_mday = time->tm_mday;
  tm.tm_mon = time->tm_mon;
  tm.tm_year = time->tm_year;
  // A negative value lets mktime work out whether daylight saving time applies to this date; a
  // fixed 0 or 1 could shift the result by an hour.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

bool IsNullCell(const CReportRow& row, LONG column) { return row.IsNull(column) != 0; }

}  // namespace

// Decides whether the text is already a filter expression or a plain search word to be wrapped in
// wildcards. The operators are matched in upper case with their blanks, so "bread AND butter"
// stays as typed while "bread and butter" is searched as one phrase.
bool IsTextExpressionAsTyped(const std::string& e) {
  if (e.size() >= 3 && (e.front() == '\'' || e.front() == '"') && e.back() == e.front())
    return true;
  if (e.find_first_of("\"()%?") != std::string::npos) return true;
  return e.find(" AND ") != std::string::npos || e.find(" OR ") != std::string::npos ||
         e.find("NOT ") != std::string::npos;
}

std::string BuildFindFilterText(int columnType, const std::string& expression) {
  switch (columnType) {
    case RTM_COL_SHORT:
    case RTM_COL_LONG:
      return "$$$number\n" + expression;
    case RTM_COL_TIME:
      return "$$$time\n" + expression;
    case RTM_COL_STRING:
      if (IsTextExpressionAsTyped(expression)) return "$$$string\n" + expression;
      // The word abc becomes "%abc%" in double quotes, which finds it anywhere in the cell. The
      // expression holds no double quote of its own here, because IsTextExpressionAsTyped would
      // have sent it down the other path.
      return "$$$string\n\"%" + expression + "%\"";
    default:
      return expression;
  }
}

void BuildFindFilterText(const CReport* report, LONG column, const std::string& expression,
                         std::string& text) {
  text = BuildFindFilterText(report != nullptr ? report->GetColumnType(column) : -1, expression);
}

// Compiles the same text that CColumnTest::Init would build, then throws the filter away, so an
// expression can be checked without creating a test. A failure is shown to the user as well as
// returned in error.
bool CompileColumnExpression(const CReport* report, LONG column, const std::string& expression,
                             std::string* error) {
  std::string source;
  BuildFindFilterText(report, column, expression, source);
  char buffer[kErrorSize] = {};
  KwFilter* filter = KwFilterCreate(source.c_str(), buffer, kErrorSize);
  if (error != nullptr) *error = buffer;
  if (filter == nullptr) {
    ShowError(buffer);
    return false;
  }
  KwFilterDestroy(filter);
  return true;
}

// --- column tests ------------------------------------------------------------

CColumnTest::~CColumnTest() { KwFilterDestroy(filter_); }

BOOL CColumnTest::Init(CReport* report, LONG column, const char* expression, DWORD flags) {
  column_ = column;
  // A null expression differs from an empty one: null builds no filter and still succeeds, leaving
  // the test to work from its flags, while an empty text is passed on to be compiled.
  hasExpression_ = expression != nullptr;
  expression_ = expression != nullptr ? expression : "";
  flags_ = flags;
  if (!hasExpression_) return TRUE;
  std::string source;
  BuildFindFilterText(report, column, expression_, source);
  char error[kErrorSize] = {};
  filter_ = KwFilterCreate(source.c_str(), error, kErrorSize);
  if (filter_ == nullptr) {
    ShowError(error);
    return FALSE;
  }
  return TRUE;
}

BOOL CColumnTest::ApplyFilter(const RtmValue* value) {
  if (filter_ == nullptr) return FALSE;
  char error[kErrorSize] = {};
  const int passed = KwFilterApply(filter_, value, error, kErrorSize);
  // A result of 0 covers both a value that does not match and a failed evaluation. The buffer
  // starts out zeroed, so a message appears only if the filter wrote one.
  if (passed == 0) ShowError(error);
  return passed != 0 ? TRUE : FALSE;
}

// Answers -1 when the test is not about value changes, otherwise 1 or 0. The callers return any
// answer from 0 up at once, so with kFindValueChanges set the expression is not applied to the
// row. The first row has no predecessor and counts as changed.
int CColumnTest::ValueChangeTest(const CReportRow& row) {
  if (!(flags_ & report::kFindValueChanges)) return -1;  // the subclass applies its filter
  CReportRow previous;
  if (!row.GetPrevRow(previous)) return 1;
  return ValueChanged(row, previous) ? 1 : 0;
}

BOOL CNumberColumnTest::Init(CReport* report, LONG column, const char* expression, DWORD flags) {
  type_ = report != nullptr ? report->GetColumnType(column) : 0;
  return CColumnTest::Init(report, column, expression, flags);
}

BOOL CNumberColumnTest::Test(const CReportRow& row) {
  if (const int changed = ValueChangeTest(row); changed >= 0) return changed;
  // A null cell reaches the filter as a null pointer, so the expression itself can tell it from
  // the number 0.
  if (IsNullCell(row, column_)) return ApplyFilter(nullptr);
  RtmValue value;
  row.GetValue(column_, value);
  // A short column holds its number sign-extended from 16 bits.
  if (type_ == RTM_COL_SHORT)
    value.low = static_cast<DWORD>(static_cast<LONG>(static_cast<SHORT>(value.low)));
  // A short cell holding 0xFFFE has been widened to 0xFFFFFFFE by now and is compared as -2, not
  // as 65534.
  const RtmValue number = RtmValue::Number(static_cast<LONG>(value.low));
  return ApplyFilter(&number);
}

BOOL CNumberColumnTest::ValueChanged(const CReportRow& row, const CReportRow& previous) {
  const bool nullHere = IsNullCell(row, column_);
  const bool nullThere = IsNullCell(previous, column_);
  if (nullHere && nullThere) return TRUE;
  RtmValue a, b;
  row.GetValue(column_, a);
  previous.GetValue(column_, b);
  if (nullHere) a.low = 0;
  if (nullThere) b.low = 0;
  return a.low != b.low ? TRUE : FALSE;
}

BOOL CStringColumnTest::Test(const CReportRow& row) {
  if (const int changed = ValueChangeTest(row); changed >= 0) return changed;
  if (IsNullCell(row, column_)) return ApplyFilter(nullptr);
  RtmValue value;
  row.GetValue(column_, value);
  const RtmValue text = RtmValue::Text(value.AsText() != nullptr ? value.AsText() : "");
  return ApplyFilter(&text);
}

BOOL CStringColumnTest::ValueChanged(const CReportRow& row, const CReportRow& previous) {
  return row.HasSameValue(column_, previous) ? FALSE : TRUE;
}

BOOL CDateColumnTest::Test(const CReportRow& row) {
  if (const int changed = ValueChangeTest(row); changed >= 0) return changed;
  if (IsNullCell(row, column_)) return ApplyFilter(nullptr);
  RtmValue value;
  row.GetValue(column_, value);
  // The filter receives a time as a number of seconds, the same conversion that ValueChanged uses
  // to compare two rows.
  const RtmValue seconds = RtmValue::Number(static_cast<LONG>(CalendarSeconds(value.AsTime())));
  return ApplyFilter(&seconds);
}

BOOL CDateColumnTest::ValueChanged(const CReportRow& row, const CReportRow& previous) {
  const bool nullHere = IsNullCell(row, column_);
  const bool nullThere = IsNullCell(previous, column_);
  // One null against a date is a change, two nulls are not. Settling both cases here means that
  // the conversion below sees no null cells.
  if (nullHere != nullThere) return TRUE;
  if (nullHere) return FALSE;
  RtmValue a, b;
  row.GetValue(column_, a);
  previous.GetValue(column_, b);
  return CalendarSeconds(a.AsTime()) != CalendarSeconds(b.AsTime()) ? TRUE : FALSE;
}

// --- criteria ------------------------------------------------------------------

CFindCriteria::~CFindCriteria() { Clear(); }

// Deletes the tests, which this object owns, and returns to the unloaded state. Marks already set
// in the row table stay there; ResetMarks needs the tests and the report to remove them, so it has
// to run before this.
void CFindCriteria::Clear() {
  for (CColumnTest* test : tests_) delete test;
  tests_.clear();
  report_ = nullptr;
  position_ = CReportRow();
  flags_ = 0;
  hideCount_ = 0;
  collapseCount_ = 0;
}

// The caller owns the returned test. Null stands for a column out of range, a column type without
// a test, or an expression that does not compile.
CColumnTest* CFindCriteria::CreateColumnTest(CReport* report, LONG column, const char* expression,
                                             DWORD flags) {
  if (report == nullptr || column < 0 || static_cast<DWORD>(column) >= report->GetColumnCount())
    return nullptr;
  CColumnTest* test = nullptr;
  switch (report->GetColumnType(column)) {
    case RTM_COL_SHORT:
    case RTM_COL_LONG:
      test = new CNumberColumnTest;
      break;
    case RTM_COL_STRING:
      test = new CStringColumnTest;
      break;
    case RTM_COL_TIME:
      test = new CDateColumnTest;
      break;
    default:
      return nullptr;
  }
  if (!test->Init(report, column, expression, flags)) {
    delete test;
    return nullptr;
  }
  return test;
}

// Row n of the find table describes column n of the report. On failure all tests are gone again,
// and failingColumn tells the reasons apart: a column number means that its test could not be
// made, -1 that there was nothing to search for.
BOOL CFindCriteria::Load(CReport* report, WORD flags, HRTM findTable, LONG* failingColumn) {
  Clear();
  if (failingColumn != nullptr) *failingColumn = -1;
  report_ = report;
  const DWORD columns = report != nullptr ? report->GetColumnCount() : 0;
  if (columns == 0 || findTable == 0) return FALSE;
  const int flagsCol = rtm_col_index(findTable, "Find Flags");
  const int exprCol = rtm_col_index(findTable, "Find Expression");
  const DWORD rows = rtm_get_nrows(findTable);
  for (DWORD c = 0; c < columns && c < rows; ++c) {
    const HRTMROW row = rtm_nth_row(findTable, c);
    const bool noFlags = flagsCol < 0 || rtm_is_null(flagsCol, row);
    const bool noExpression = exprCol < 0 || rtm_is_null(exprCol, row);
    // A column with neither flags nor an expression gets no test and so does not restrict the
    // search.
    if (noFlags && noExpression) continue;
    DWORD columnFlags = noFlags ? 0 : (rtm_row_val(flagsCol, row).low & 0xFFFF);
    const char* expression = noExpression ? nullptr : rtm_row_val(exprCol, row).AsText();
    const LONG column = static_cast<LONG>(c);
    // A hidden column loses its collapse flag before the test is created, so neither the run-end
    // marks nor collapseCount_ take it into account.
    if (!report->IsColumnVisible(column)) columnFlags &= ~static_cast<DWORD>(report::kFindCollapse);
    CColumnTest* test = CreateColumnTest(report, column, expression, columnFlags);
    if (test == nullptr) {
      if (failingColumn != nullptr) *failingColumn = column;
      Clear();
      return FALSE;
    }
    test->SetOwner(this);
    tests_.push_back(test);
    if (columnFlags & report::kFindHideUnmatched) ++hideCount_;
    if (columnFlags & report::kFindCollapse) ++collapseCount_;
  }
  if (tests_.empty()) {
    Clear();
    return FALSE;
  }
  report_ = report;
  flags_ = flags;
  return TRUE;
}

BOOL CFindCriteria::LoadFromReport(CReport* report, LONG* failingColumn) {
  if (report == nullptr) return FALSE;
  const HRTM table = report->BuildFindSettingsTable();
  const BOOL loaded = Load(report, report->GetViewFindFlags(), table, failingColumn);
  // The table can go at once, as each test keeps its own copy of the expression.
  rtm_delete(table);
  return loaded;
}

// Makes the next FindNext start at the first row and evaluate the tests afresh. Marks are cleared
// only in the tested columns; the find-all mode and the tests stay.
void CFindCriteria::ResetMarks() {
  if (report_ == nullptr) return;
  position_ = CReportRow();
  flags_ &= static_cast<WORD>(~(FIND_ALL_EVALUATED | FIND_NOT_FOUND));
  report::CReportRowSet* set = report_->RowSet();
  if (set == nullptr || set->Table() == 0) return;
  const HRTM table = set->Table();
  const BYTE marks = report::kMarkFound | report::kMarkExpanded | report::kMarkRunEnd;
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row))
    for (const CColumnTest* test : tests_) rtm_set_flag(table, row, test->Column(), marks, 0);
}

BOOL CFindCriteria::FindNext(CReportRow& out) {
  lastWrapped_ = false;
  if (report_ == nullptr || report_->RowSet() == nullptr) return FALSE;
  report::CReportRowSet* set = report_->RowSet();
  // The search moves a copy, so position_ still holds the last match when nothing is found.
  CReportRow position = position_;
  bool wrapped = false;
  bool found = false;
  while (!found) {
    if (position.IsValid()) {
      CReportRow next;
      if (position.GetNextRow(next)) {
        position = next;
      } else {
        position = CReportRow();
        // Searching starts at the first row, so running off the end means that all rows have been
        // tested and marked. After the wrap the marks are enough.
        flags_ |= FIND_ALL_EVALUATED;
      }
    }
    if (!position.IsValid()) {
      // The end was reached a second time, or the search had started at the top, so no row
      // matches. Without this stop the loop would go round forever.
      if (wrapped) return FALSE;
      wrapped = true;
      if (!set->GetFirstRow(position)) return FALSE;
      // A first search also begins at the top, but only one that continues from an earlier match
      // is reported as wrapped.
      if (position_.IsValid()) lastWrapped_ = true;
    }
    found = true;
    const bool evaluated = (flags_ & FIND_ALL_EVALUATED) != 0;
    // The loop goes on after a miss, so each tested column gets its mark even in a row that does
    // not match as a whole.
    for (CColumnTest* test : tests_) {
      const LONG column = test->Column();
      if (evaluated) {
        if (!position.IsCellMarked(column, report::kMarkFound)) found = false;
        continue;
      }
      if (test->Test(position)) {
        position.SetCellMark(column, report::kMarkFound, TRUE);
        CReportRow next;
        // Marks the last row of a run of matches: if rows 1 and 2 match and row 3 does not, row 2
        // gets the mark. A run that reaches the last row of the report gets none, as no row
        // follows it.
        if ((test->Flags() & report::kFindCollapse) && position.GetNextRow(next) &&
            !test->Test(next))
          position.SetCellMark(column, report::kMarkRunEnd, TRUE);
      } else {
        found = false;
      }
    }
  }
  position_ = position;
  out = position;
  return TRUE;
}

BOOL CFindCriteria::FindPrevious(CReportRow& out) {
  if (report_ == nullptr || !position_.IsValid()) return FALSE;
  report::CReportRowSet* set = report_->RowSet();
  CReportRow position = position_;
  bool wrapped = false;
  for (;;) {
    CReportRow previous;
    if (position.GetPrevRow(previous)) {
      position = previous;
    } else {
      // Wrapping to the last row is allowed only after a complete forward pass. Before that, rows
      // further down may have no marks yet and would look like misses.
      if (!(flags_ & FIND_ALL_EVALUATED) || wrapped || set == nullptr || set->GetRowCount() == 0)
        return FALSE;
      wrapped = true;
      if (!set->GetRowAt(static_cast<LONG>(set->GetRowCount() - 1), position)) return FALSE;
    }
    bool found = true;
    for (const CColumnTest* test : tests_)
      if (!position.IsCellMarked(test->Column(), report::kMarkFound)) found = false;
    if (found) break;
    // Back at the starting row after a wrap, so the whole report has been looked through.
    if (wrapped && position.Handle() == position_.Handle()) return FALSE;
  }
  position_ = position;
  out = position;
  return TRUE;
}

bool CFindCriteria::ShowsMatchMarks() const {
  if (report_ == nullptr || (flags_ & FIND_NOT_FOUND)) return false;
  // One test without kFindHideUnmatched is enough for true; if all tests hide their unmatched
  // rows, or there are none, the answer is false.
  for (const CColumnTest* test : tests_)
    if (!(test->Flags() & report::kFindHideUnmatched)) return true;
  return false;
}

void CFindCriteria::SetFindAll(bool on) {
  flags_ =
      on ? static_cast<WORD>(flags_ | FIND_ALL_MODE) : static_cast<WORD>(flags_ & ~FIND_ALL_MODE);
}

int CFindCriteria::FindTest(LONG column) const {
  for (size_t i = 0; i < tests_.size(); ++i)
    if (tests_[i]->Column() == column) return static_cast<int>(i);
  return -1;
}

CColumnTest* CFindCriteria::GetTest(int index) const {
  // Accepts the -1 that FindTest answers for an untested column, so the lookups below can chain
  // the two calls and check just for null.
  return index >= 0 && index < TestCount() ? tests_[index] : nullptr;
}

LONG CFindCriteria::GetTestColumn(int index) const {
  const CColumnTest* test = GetTest(index);
  return test != nullptr ? test->Column() : -1;
}

BOOL CFindCriteria::IsHideUnmatchedColumn(LONG column) const {
  return (GetColumnFindFlags(column) & report::kFindHideUnmatched) ? TRUE : FALSE;
}

BOOL CFindCriteria::IsCollapseColumn(LONG column) const {
  return (GetColumnFindFlags(column) & report::kFindCollapse) ? TRUE : FALSE;
}

DWORD CFindCriteria::GetColumnFindFlags(LONG column) const {
  const CColumnTest* test = GetTest(FindTest(column));
  return test != nullptr ? test->Flags() : 0;
}

// The text belongs to the test, so the pointer must not be kept across Clear or another Load. Null
// means an untested column or a test that works from its flags alone.
const char* CFindCriteria::GetColumnExpression(LONG column) const {
  const CColumnTest* test = GetTest(FindTest(column));
  return test != nullptr && test->HasExpression() ? test->Expression().c_str() : nullptr;
}

}  // namespace pm::reportnav::resultedit
