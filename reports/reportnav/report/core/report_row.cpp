// Row references: cell values and their text forms, edited texts,
// repeated values, parameter references, walking, selection, cell marks,
// the find state of a row and the hot spots of its cells.
#include <cstdio>
#include <cstring>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/marked_text.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::report {
namespace {

// Source of the hot spot serials. The constructor raises it before use, so the first hot spot gets
// 1, and deleting a hot spot does not lower it.
LONG& HotSpotCounter() {
  static LONG counter = 0;
  return counter;
}

// Runs the markup drawing routine without a device context, just for the texts it hands out. Only
// plain is cleared here, so callers pass a fresh hidden string; a null text leaves hidden
// untouched.
void ParseMarkup(const char* text, std::string& plain, std::string* hidden) {
  plain.clear();
  if (text == nullptr) return;
  DrawMarkedUpText(nullptr, text, text, static_cast<int>(std::strlen(text)), nullptr, 0, &plain,
                   nullptr, nullptr, hidden, nullptr, nullptr, nullptr, nullptr);
}

// Turns the broken-down time into one number, read as local time, so that two times can be
// compared. A null pointer gives 0.
std::time_t Seconds(const RtmTime* t) {
  if (t == nullptr) return 0;
  std::tm tm{};
  tm.tm_sec = t->tm_sec;
  tm.tm_min = t->tm_min;
  tm.tm_hour = t->tm_hour;
  tm.tm_mday = t->tm_mday;
  tm.tm_mon = t->tm_mon;
  tm.tm_year = t->tm_year;
  // -1 lets mktime work out itself whether daylight saving time applied.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

}  // namespace

// Null while the row has no report; the methods below test this together with IsValid before they
// touch the set.
CReportRowSet* CReportRow::RowSet() const {
  return report_ != nullptr ? report_->RowSet() : nullptr;
}

// The index in the table, which differs from position_ once the set is sorted: the row displayed
// first may have table index 7.
DWORD CReportRow::TableRowIndex() const { return rtm_get_nrow(row_); }

// Does not look at the null flag: a null cell still returns TRUE, so callers that care ask IsNull
// as well.
BOOL CReportRow::GetValue(LONG column, RtmValue& value) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return FALSE;
  if (set->IsRowNumberColumn(column)) {
    // Row numbers are not stored but follow the display position, which counts from 0: position 4
    // gives 5. Sorting therefore renumbers the rows.
    value = RtmValue::Number(position_ + 1);
    return TRUE;
  }
  value = rtm_row_val(column, row_);
  return TRUE;
}

// FALSE stands for a null cell as well as for an invalid row, and text is then empty. With plain
// set, a markup column gives its displayed text instead of the raw one.
BOOL CReportRow::GetText(LONG column, std::string& text, BOOL plain) const {
  text.clear();
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return FALSE;
  char buffer[64];
  if (set->IsRowNumberColumn(column)) {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(position_ + 1));
    text = buffer;
    return TRUE;
  }
  if (rtm_is_null(column, row_)) return FALSE;
  const RtmValue v = rtm_row_val(column, row_);
  switch (report_->GetColumnType(column)) {
    case RTM_COL_SHORT:
      // The cast to SHORT brings the sign back: a low part of 0xFFFF prints as -1.
      std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(static_cast<SHORT>(v.low)));
      text = buffer;
      break;
    case RTM_COL_LONG:
      std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(v.AsLong()));
      text = buffer;
      break;
    case RTM_COL_STRING:
      if (plain && set->IsMarkupColumn(column)) {
        ParseMarkup(v.AsText(), text, nullptr);
      } else {
        text = v.AsText() != nullptr ? v.AsText() : "";
      }
      break;
    case RTM_COL_TIME:
      // Day 0, which no calendar has, is the cleared record the repository
      // layer reads a NULL time as: a null, as the others show.
      if (v.AsTime() == nullptr || v.AsTime()->tm_mday == 0) return FALSE;
      FormatLongDateTime(buffer, sizeof buffer, *v.AsTime());
      text = buffer;
      break;
    case RTM_COL_BYTES: {
      // Binary data as its bytes in hexadecimal after a backslash and x.
      static constexpr char kHex[] = "0123456789abcdef";
      const auto* bytes = static_cast<const unsigned char*>(v.AsBytes());
      text = "\\x";
      // The low part holds the byte count. The bytes 1F A0 give \x1fa0, and a null pointer gives
      // just the prefix.
      for (DWORD i = 0; bytes != nullptr && i < static_cast<DWORD>(v.low); ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0xF];
      }
      break;
    }
    default:
      text = "???";
      break;
  }
  return TRUE;
}

BOOL CReportRow::IsNull(LONG column) const {
  return IsValid() && rtm_is_null(column, row_) ? TRUE : FALSE;
}

// A missing text pointer counts as empty, just like a text of length 0. Columns of other types are
// never empty in this sense.
BOOL CReportRow::IsEmptyText(LONG column) const {
  RtmValue v;
  if (!IsValid() || report_->GetColumnType(column) != RTM_COL_STRING || !GetValue(column, v))
    return FALSE;
  return v.AsText() == nullptr || *v.AsText() == '\0';
}

// Parses the text by the column's type and stores it; refused text leaves the cell as it was. The
// caller's text may come back without its trailing line breaks. relaid tells the caller that the
// cell's line layout was computed again, so the row height may have changed.
BOOL CReportRow::SetText(LONG column, std::string& text, BOOL* relaid) {
  if (relaid != nullptr) *relaid = FALSE;
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return FALSE;
  RtmValue value;
  std::string storage;
  if (!set->ParseCellText(column, text, value, storage)) return FALSE;
  rtm_row_set(set->Table(), row_, column, value);
  if (set->IsWrapColumn(column)) {
    // The stored line starts and lengths belong to the old text, so a wrapping column is measured
    // again at its present pixel width.
    HDC dc = ResultGrid().measureContext();
    std::vector<DWORD> starts;
    std::vector<DWORD> lengths;
    set->WrapText(column, storage.c_str(), starts, lengths, report_->GetColumnPixelWidth(column),
                  dc);
    ResultGrid().releaseContext(dc);
    SetCellLines(column, starts, lengths);
    if (relaid != nullptr) *relaid = TRUE;
  }
  return TRUE;
}

// Decides whether a cell repeats the value of another row. Two nulls are equal, and a null differs
// from every value, even from an empty text.
BOOL CReportRow::HasSameValue(LONG column, const CReportRow& other) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || !other.IsValid() || set == nullptr) return FALSE;
  const bool nullHere = rtm_is_null(column, row_) != 0;
  const bool nullThere = rtm_is_null(column, other.row_) != 0;
  if (nullHere && nullThere) return TRUE;
  if (nullHere != nullThere) return FALSE;
  if (row_ == other.row_) return TRUE;
  // Two different rows have different row numbers, so there is no need to read values.
  if (set->IsRowNumberColumn(column)) return FALSE;
  const RtmValue a = rtm_row_val(column, row_);
  const RtmValue b = rtm_row_val(column, other.row_);
  switch (report_->GetColumnType(column)) {
    case RTM_COL_SHORT:
    case RTM_COL_LONG:
      return a.low == b.low;
    case RTM_COL_STRING: {
      const char* x = a.AsText() != nullptr ? a.AsText() : "";
      const char* y = b.AsText() != nullptr ? b.AsText() : "";
      // This comparison is case-sensitive, while Sort ignores case: "abc" and "ABC" tie in the
      // order but are not the same value here.
      if (!set->IsMarkupColumn(column)) return std::strcmp(x, y) == 0;
      std::string plainX, plainY, hiddenX, hiddenY;
      ParseMarkup(x, plainX, &hiddenX);
      ParseMarkup(y, plainY, &hiddenY);
      // If this row's text has a hidden part, the hidden parts decide and the displayed texts are
      // ignored.
      return !hiddenX.empty() ? hiddenX == hiddenY : plainX == plainY;
    }
    case RTM_COL_TIME:
      return Seconds(a.AsTime()) == Seconds(b.AsTime());
    default:
      return a.low == b.low;
  }
}

// Answers 1 when the linked column has the same value in both rows, 3 when there is no linked
// column and the column's own value is the same, else 2. A linked column decides alone; the
// column's own value is then not read.
int CReportRow::CompareWithRow(LONG column, const CReportRow& other) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || !other.IsValid() || set == nullptr) return 2;
  LONG linked = -1;
  if (set->GetLinkedColumn(column, linked)) return HasSameValue(linked, other) ? 1 : 2;
  return HasSameValue(column, other) ? 3 : 2;
}

// The number in the heading is either the value itself or, with kHeadRelative, a signed offset to
// the column that holds the value.
SHORT CReportRow::GetReferencedValue(LONG column) const {
  if (!IsValid() || report_ == nullptr) return 0;
  WORD flags = 0;
  WORD number = 0;
  report_->ParseColumnHeading(report_->GetColumnHeading(column), column, &flags, &number, nullptr,
                              FALSE, nullptr);
  if (flags & kHeadRelative) {
    // The cast makes the offset signed: number 0xFFFE in column 5 is -2 and leads to column 3. A
    // target outside the report falls through to the number itself.
    const LONG target = column + static_cast<SHORT>(number);
    RtmValue v;
    if (target >= 0 && static_cast<DWORD>(target) < report_->GetColumnCount() &&
        GetValue(target, v))
      return static_cast<SHORT>(v.low);
  }
  return static_cast<SHORT>(number);
}

// At the first row it returns FALSE and leaves the caller's row unchanged, whereas GetRowAt would
// empty it.
BOOL CReportRow::GetPrevRow(CReportRow& row) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr || position_ <= 0) return FALSE;
  return set->GetRowAt(position_ - 1, row);
}

BOOL CReportRow::GetNextRow(CReportRow& row) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return FALSE;
  // Tested here so that the caller's row stays as it is at the end of the set.
  if (static_cast<DWORD>(position_ + 1) >= set->GetRowCount()) return FALSE;
  const LONG next = position_ + 1;
  return set->GetRowAt(next, row);
}

// The search starts after this row in display order and does not wrap. It walks on a copy, so the
// caller may pass this same row to receive the result.
BOOL CReportRow::GetNextSelectedRow(CReportRow& row) const {
  CReportRow walk = *this;
  while (walk.GetNextRow(walk)) {
    if (walk.IsSelected()) {
      row = walk;
      return TRUE;
    }
  }
  row = CReportRow();
  return FALSE;
}

// Keeps selectedCount_ in step with the flags, which is why the count moves only when the state
// really changes. The flag is kept on column 0 on behalf of the whole row.
void CReportRow::Select(BOOL on) {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return;
  QWORD id = 0;
  GetLineId(id);
  ResultGrid().repaintLine(report_, id);
  const bool selected = IsSelected() != 0;
  if (on && !selected) {
    rtm_set_flag(set->Table(), row_, 0, kMarkSelected, 1);
    // The first selected row also becomes the single row and takes the focus. Further rows raise
    // the count but leave both alone.
    if (++set->selectedCount_ == 1) {
      set->single_ = *this;
      set->focus_ = *this;
    }
  } else if (!on && selected) {
    rtm_set_flag(set->Table(), row_, 0, kMarkSelected, 0);
    --set->selectedCount_;
    // Emptied whichever row was deselected; GetFirstSelectedRow then searches the rows instead.
    set->single_ = CReportRow();
  }
}

BOOL CReportRow::IsSelected() const {
  return IsValid() && rtm_is_flag_set(0, row_, kMarkSelected) ? TRUE : FALSE;
}

void CReportRow::SetCellMark(LONG column, BYTE marks, BOOL on) {
  CReportRowSet* set = RowSet();
  if (IsValid() && set != nullptr) rtm_set_flag(set->Table(), row_, column, marks, on);
}

// Mind the argument order: the test takes column then row, while rtm_set_flag takes row then
// column.
BOOL CReportRow::IsCellMarked(LONG column, BYTE marks) const {
  return IsValid() && rtm_is_flag_set(column, row_, marks) ? TRUE : FALSE;
}

BOOL CReportRow::HasUnmatchedTest() const {
  std::vector<FindTest> tests;
  if (!IsValid() || !Criteria().findTests(report_, tests)) return FALSE;
  return Unmatched(*this, tests) ? TRUE : FALSE;
}

// True when some test asks to hide unmatched rows, does not collapse them, and has no found mark
// on its cell in this row. One such test is enough.
bool Unmatched(const CReportRow& row, const std::vector<FindTest>& tests) {
  for (const FindTest& test : tests) {
    if ((test.flags & kFindHideUnmatched) && !(test.flags & kFindCollapse) &&
        !row.IsCellMarked(test.column, kMarkFound))
      return true;
  }
  return false;
}

// Every test must have its found mark on this row, and at least one of them must be a test that
// does not hide unmatched rows. An empty test list gives FALSE.
BOOL CReportRow::MatchesFind() const {
  std::vector<FindTest> tests;
  if (!IsValid() || !Criteria().findTests(report_, tests)) return FALSE;
  bool someShows = false;
  for (const FindTest& test : tests) {
    if (!IsCellMarked(test.column, kMarkFound)) return FALSE;
    if (!(test.flags & kFindHideUnmatched)) someShows = true;
  }
  return someShows ? TRUE : FALSE;
}

// At most one hot spot exists per row and column; a second call changes nothing. The row set owns
// the new object.
void CReportRow::AddHotSpot(LONG column) {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr || set->FindHotSpot(row_, column) >= 0) return;
  set->hotSpots_.push_back(new CHotSpot(*this, column));
}

void CReportRow::RemoveHotSpot(LONG column) {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return;
  const int index = set->FindHotSpot(row_, column);
  if (index < 0) return;
  CHotSpot* spot = set->hotSpots_[index];
  // Taken out of the list before it is deleted, so that row sets detached by its destructor no
  // longer find it there.
  set->hotSpots_.erase(set->hotSpots_.begin() + index);
  delete spot;
}

BOOL CReportRow::HasHotSpot(LONG column) const {
  CReportRowSet* set = RowSet();
  return IsValid() && set != nullptr && set->FindHotSpot(row_, column) >= 0;
}

// The pointer still belongs to the row set and is valid only until RemoveHotSpot or the end of the
// set.
BOOL CReportRow::GetHotSpot(LONG column, CHotSpot*& spot) const {
  spot = nullptr;
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return FALSE;
  const int index = set->FindHotSpot(row_, column);
  if (index < 0) return FALSE;
  spot = set->hotSpots_[index];
  return TRUE;
}

CHotSpot::CHotSpot(const CReportRow& row, LONG column)
    : row_(row), column_(column), serial_(++HotSpotCounter()) {}

// Each SetSourceHotSpot(nullptr) calls back into RemoveRowSet and shortens the list, which is what
// ends the loop. It relies on every listed set having this hot spot as its source, so sets should
// be linked through SetSourceHotSpot and not by calling AddRowSet directly.
CHotSpot::~CHotSpot() {
  while (!rowSets_.empty()) rowSets_.front()->SetSourceHotSpot(nullptr);
}

void CHotSpot::AddRowSet(CReportRowSet* rowSet) {
  if (FindRowSet(rowSet) < 0) rowSets_.push_back(rowSet);
}

void CHotSpot::RemoveRowSet(CReportRowSet* rowSet) {
  const int index = FindRowSet(rowSet);
  if (index >= 0) rowSets_.erase(rowSets_.begin() + index);
}

int CHotSpot::FindRowSet(CReportRowSet* rowSet) const {
  for (size_t i = 0; i < rowSets_.size(); ++i) {
    if (rowSets_[i] == rowSet) return static_cast<int>(i);
  }
  return -1;
}

// Points the cursor at a line id. The id is kept even when there is no row behind it; position_ is
// then -1 and row_ is 0.
void CReportRowCursor::SetLineId(QWORD id) {
  lineId_ = id;
  // The two special ids must be caught first, since cutting them to 32 bits below would turn them
  // into ordinary positions.
  if (id == kNoLineId || id == kNewRowLineId || report_ == nullptr ||
      report_->RowSet() == nullptr) {
    position_ = -1;
    row_ = 0;
    return;
  }
  // The position is the low half of the id: 0x0000000300000007 gives position 7.
  position_ = static_cast<LONG>(static_cast<DWORD>(id));
  row_ = report_->RowSet()->GetTableRow(position_);
}

}  // namespace pm::reportnav::report
