// Display lines of wrapped cells: long texts of "+" columns are broken
// into lines that fit the column; rows that need two or more lines get a
// run of rows in the "Segments" table (column 0 the table row index, then
// groups of column, start and length), found through the first-segment
// map. Line ids carry the position and the Segments row.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/marked_text.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::report {
namespace {

// Holds the table row index that a Segments row belongs to, or -1 for the placeholder row 0 and
// for freed rows.
constexpr int kOwner = 0;
// Group g takes three columns after the owner column: group 0 is at 1 to 3, group 1 at 4 to 6.
int GroupColumn(int g) { return 1 + 3 * g; }

// Width of text[from, to) as measured: carriage returns count nothing,
// other control characters as blanks.
int MeasurePiece(HDC dc, const std::string& text, size_t from, size_t to) {
  // Without a device context the width is 0, so WrapText then meets no width limit except at the
  // line feeds.
  if (to <= from || dc == nullptr) return 0;
  std::string piece;
  piece.reserve(to - from);
  for (size_t i = from; i < to; ++i) {
    // The unsigned cast keeps bytes above 127 from comparing as negative and being measured as
    // blanks.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r') continue;
    piece += c < 32 ? ' ' : static_cast<char>(c);
  }
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
  return size.cx;
}

}  // namespace

// Breaks greedily at blanks and line feeds and returns the widest line in pixels. A single word
// wider than the column is not split. The starts and lengths are offsets into the text as passed
// in, markup included, and at least one line comes back, even for an empty text.
int CReportRowSet::WrapText(LONG column, const char* text, std::vector<DWORD>& starts,
                            std::vector<DWORD>& lengths, int width, HDC dc) const {
  starts.clear();
  lengths.clear();
  if (text == nullptr) text = "";
  HFONT normal = ResultGrid().columnFont(report_, -1);
  HGDIOBJ oldFont = normal != nullptr && dc != nullptr ? SelectObject(dc, normal) : nullptr;
  std::string measured;
  std::vector<FONT_CHANGE> fonts;
  std::vector<MAP_CHANGE> maps;
  const bool markup = (HeadingFlags(column) & kHeadMarkup) != 0;
  if (markup) {
    // Called with a null context to obtain the text without its markup, the offset map back to the
    // original and the font changes. Measuring and breaking below work on that stripped text.
    DrawMarkedUpText(nullptr, text, text, static_cast<int>(std::strlen(text)), nullptr, 0,
                     &measured, &maps, &fonts, nullptr, nullptr, nullptr, nullptr, nullptr);
  } else {
    measured = text;
  }
  const size_t len = measured.size();
  // A text that ends in a break gets a last empty line: "a\n" gives the lines (0, 1) and (0, 0).
  const bool endsInBreak = len > 0 && (measured[len - 1] == '\n' || measured[len - 1] == '\r');
  const bool hasLineFeed = measured.find('\n') != std::string::npos;
  int widest = 0;

  // Width of [from, to), piece by piece in the fonts in effect.
  auto measure = [&](size_t from, size_t to) {
    if (fonts.empty()) return MeasurePiece(dc, measured, from, to);
    int total = 0;
    size_t at = from;
    // The last change at or before the start decides the font, which relies on the changes being
    // in order of position.
    HFONT current = nullptr;
    for (const FONT_CHANGE& change : fonts) {
      if (static_cast<size_t>(change.position) <= from) current = change.font;
    }
    while (at < to) {
      size_t next = to;
      HFONT nextFont = current;
      // Finds the nearest font change inside the rest of the span, so that the piece up to it is
      // measured in one font.
      for (const FONT_CHANGE& change : fonts) {
        const size_t p = static_cast<size_t>(change.position);
        if (p > at && p < next) {
          next = p;
          nextFont = change.font;
        }
      }
      if (current != nullptr && dc != nullptr) SelectObject(dc, current);
      total += MeasurePiece(dc, measured, at, next);
      at = next;
      current = nextFont;
    }
    // Puts the normal font back, because a span with no font change before it selects nothing
    // itself and relies on the one in place.
    if (normal != nullptr && dc != nullptr) SelectObject(dc, normal);
    return total;
  };

  size_t pos = 0;
  for (;;) {
    while (pos < len && (measured[pos] == '\n' || measured[pos] == '\r')) ++pos;
    // Line feeds and carriage returns at the start of a line are skipped first, so "a\n\nb" gives
    // two lines, not three. An empty text still gets one empty line here.
    if (pos >= len) {
      if (endsInBreak || starts.empty()) {
        starts.push_back(0);
        lengths.push_back(0);
      }
      break;
    }
    const size_t start = pos;
    bool haveCandidate = false;
    size_t candidateEnd = start;
    size_t next = len;
    // Tries the blanks, line feeds and the end of the text in turn as the end of the line, and
    // keeps the last one that fits.
    for (size_t i = start;; ++i) {
      const bool atEnd = i >= len;
      const char c = atEnd ? '\0' : measured[i];
      if (!atEnd && c != ' ' && c != '\n') continue;
      if (width > 0) {
        const int w = measure(start, i);
        // A piece exactly as wide as the column counts as too wide. At 10 pixels a character and
        // width 50, "aaa bbb" measures 30 at the first blank and 70 at the end, so the line is (0,
        // 3) and the next starts at 4. The first candidate is taken at any width, which guarantees
        // progress.
        if (w >= width && haveCandidate) break;  // the earlier candidate ends the line
        haveCandidate = true;
        candidateEnd = i;
        // The blank or line feed at the break belongs to neither line.
        next = atEnd ? len : i + 1;
        widest = std::max(widest, w);
      } else {
        // With no width given, lines end at line feeds; a text without any is broken at the first
        // blank more than 32 characters after the start of the line.
        haveCandidate = true;
        candidateEnd = i;
        next = atEnd ? len : i + 1;
        widest = std::max(widest, measure(start, i));
        if (!hasLineFeed && i - start > 32) break;
      }
      if (atEnd || c == '\n') break;
    }
    starts.push_back(static_cast<DWORD>(start));
    lengths.push_back(static_cast<DWORD>(candidateEnd - start));
    pos = next;
  }
  // Plain-text offsets back to offsets of the marked-up text.
  if (markup && !maps.empty()) {
    // The skipped value is used as a running total of markup characters. With lines (0, 5) and (6,
    // 4) and a change at position 3 that skips 4, the first becomes (0, 9) and the second (10, 4):
    // markup inside a line lengthens it and shifts the lines after it.
    LONG running = 0;
    DWORD previousEnd = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
      // Taken before the start is shifted, because the change positions refer to the stripped
      // text.
      const DWORD end = starts[k] + lengths[k];
      starts[k] += static_cast<DWORD>(running);
      LONG updated = running;
      for (const MAP_CHANGE& change : maps) {
        const DWORD p = static_cast<DWORD>(change.position);
        if (p >= previousEnd && p <= end) updated = change.skipped;
      }
      lengths[k] += static_cast<DWORD>(updated - running);
      running = updated;
      previousEnd = end;
    }
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  return widest;
}

// Measures the cells of one wrap column and records their lines. Returns TRUE only if some row had
// lines stored, and only then is the column's text length updated.
BOOL CReportRowSet::WrapColumn(LONG column) {
  if (report_ == nullptr || !(HeadingFlags(column) & kHeadWrap)) return FALSE;
  HDC dc = ResultGrid().measureContext();
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int gap = metrics.tmAveCharWidth / 2;
  // Half an average character is kept free on both sides: at an average of 7 the gap is 3, and a
  // column of 100 pixels leaves 94.
  const int limit = report_->GetColumnPixelWidth(column) - 2 * gap;
  HFONT font = ResultGrid().columnFont(report_, column);
  HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
  bool recorded = false;
  DWORD longest = 0;
  const LONG n = static_cast<LONG>(GetRowCount());
  std::vector<DWORD> starts;
  std::vector<DWORD> lengths;
  for (LONG p = 0; p < n; ++p) {
    CReportRow row;
    if (!GetRowAt(p, row)) continue;
    std::string text;
    row.GetText(column, text, FALSE);
    // The limit is raised to 1 because WrapText takes 0 or less as having no width limit.
    WrapText(column, text.c_str(), starts, lengths, limit > 0 ? limit : 1, dc);
    for (DWORD l : lengths) longest = std::max(longest, l);
    if (starts.size() >= 2) {
      row.SetCellLines(column, starts, lengths);
      recorded = true;
    } else {
      // A cell that now fits one line is stored only if the row already has a second line in which
      // this column shows text. RecordLines then clears the lines left from the earlier wrap.
      QWORD id = 0;
      if (row.GetLineId(id) && row.GetNextLineId(id)) {
        CReportRowCursor cursor(report_, id);
        std::string part;
        if (cursor.GetLineText(column, part, FALSE)) {
          row.SetCellLines(column, starts, lengths);
          recorded = true;
        }
      }
    }
  }
  // The earlier font has to be back in the context before the context is released.
  if (old != nullptr) SelectObject(dc, old);
  ResultGrid().releaseContext(dc);
  if (recorded) report_->SetColumnTextLength(column, longest);
  return recorded ? TRUE : FALSE;
}

// Drops the table together with what indexes into it: the first-segment map, the group count and
// the column marks. The next cell with two or more lines builds the table again.
void CReportRowSet::ResetSegments() {
  if (segments_ != 0) rtm_delete(segments_);
  segments_ = 0;
  firstSegment_.clear();
  segmentGroups_ = 0;
  state_ &= ~0x0002;
  std::fill(wrapped_.begin(), wrapped_.end(), 0);
}

// Index 0 is the placeholder row and is refused, since 0 stands for "no segment" throughout.
HRTMROW CReportRowSet::GetSegmentRow(DWORD index) const {
  if (segments_ == 0 || index == 0) return 0;
  return rtm_nth_row(segments_, index);
}

BOOL CReportRowSet::IsColumnWrapped(LONG column) const {
  return column >= 0 && static_cast<size_t>(column) < wrapped_.size() && wrapped_[column] != 0;
}

// Returns 0 when the row has no run, which can't be mistaken for a run because row 0 has no owner.
DWORD CReportRowSet::FirstSegment(DWORD tableRow) const {
  if (segments_ == 0) return 0;
  const auto it = firstSegment_.find(tableRow);
  return it != firstSegment_.end() ? it->second : 0;
}

// Creates the table on first need. Groups are not added until a cell needs one.
void CReportRowSet::MakeSegments() {
  if (segments_ != 0) return;
  segments_ = rtm_create("Segments", std::max<DWORD>(GetRowCount(), 1), 4);
  // 32-bit row indices, so that results beyond 32,767 rows wrap too.
  rtm_col_add(segments_, RTM_COL_LONG, "");
  // Row 0 is taken up by an ownerless placeholder, so that real runs start at 1 and a line id with
  // 0 in its upper half means an unwrapped row.
  const HRTMROW empty = rtm_row_add(segments_);
  rtm_row_set(segments_, empty, kOwner, RtmValue::Number(-1));
  segmentGroups_ = 0;
  state_ |= 0x0002;
}

// Needs the table to exist. The groups start out null, which is how FreeGroup recognises a free
// one.
DWORD CReportRowSet::AppendSegmentRow(LONG owner) {
  const HRTMROW row = rtm_row_add(segments_);
  rtm_row_set(segments_, row, kOwner, RtmValue::Number(owner));
  for (int g = 0; g < segmentGroups_; ++g) {
    for (int k = 0; k < 3; ++k) rtm_set_null(segments_, row, GroupColumn(g) + k);
  }
  return rtm_get_nrow(row);
}

// An index outside the table gives -1 rather than an error, so callers can look one row past the
// end of a run.
LONG CReportRowSet::SegmentOwner(DWORD segment) const {
  if (segments_ == 0 || segment == 0 || segment >= rtm_get_nrows(segments_)) return -1;
  return rtm_row_val(kOwner, rtm_nth_row(segments_, segment)).AsLong();
}

// The search is per row, because one column may sit in different groups in different rows. The
// null test comes first, as a free group names no column.
int CReportRowSet::GroupOf(DWORD segment, LONG column) const {
  const HRTMROW row = rtm_nth_row(segments_, segment);
  for (int g = 0; g < segmentGroups_; ++g) {
    if (!rtm_is_null(GroupColumn(g), row) && rtm_row_val(GroupColumn(g), row).AsLong() == column)
      return g;
  }
  return -1;
}

int CReportRowSet::FreeGroup(DWORD segment) const {
  const HRTMROW row = rtm_nth_row(segments_, segment);
  for (int g = 0; g < segmentGroups_; ++g) {
    if (rtm_is_null(GroupColumn(g), row)) return g;
  }
  return -1;
}

// Adds three columns at the end of the table, where GroupColumn expects them: with one group
// present, columns 0 to 3 exist and the new ones are 4 to 6. The group is nulled in the existing
// rows, so it is free in all of them.
int CReportRowSet::AddGroup() {
  const int g = segmentGroups_;
  for (int k = 0; k < 3; ++k) {
    const int col = rtm_col_add(segments_, RTM_COL_LONG, "");
    rtm_col_init_null(segments_, col);
    const DWORD n = rtm_get_nrows(segments_);
    for (DWORD r = 0; r < n; ++r) rtm_set_null(segments_, rtm_nth_row(segments_, r), col);
  }
  ++segmentGroups_;
  return g;
}

// The column number in the first cell is what marks the group as taken; an earlier entry in the
// group is overwritten.
void CReportRowSet::StoreGroup(DWORD segment, int group, LONG column, LONG start, LONG length) {
  const HRTMROW row = rtm_nth_row(segments_, segment);
  rtm_row_set(segments_, row, GroupColumn(group), RtmValue::Number(column));
  rtm_row_set(segments_, row, GroupColumn(group) + 1, RtmValue::Number(start));
  rtm_row_set(segments_, row, GroupColumn(group) + 2, RtmValue::Number(length));
}

// A run is a block of adjacent rows with the same owner, so counting stops at the first other
// owner or at the end of the table.
DWORD CReportRowSet::RunLength(DWORD first, DWORD owner) const {
  DWORD length = 0;
  const DWORD n = rtm_get_nrows(segments_);
  while (first + length < n && SegmentOwner(first + length) == static_cast<LONG>(owner)) ++length;
  return length;
}

// Stores one column's lines in the run of table row r, sharing the run with the other wrapped
// columns of that row. The run is as long as the longest of them; it is created, grown, moved or
// shortened as needed.
void CReportRowSet::RecordLines(DWORD r, LONG column, const std::vector<DWORD>& starts,
                                const std::vector<DWORD>& lengths) {
  const DWORD n = static_cast<DWORD>(std::min(starts.size(), lengths.size()));
  DWORD first = FirstSegment(r);
  if (first == 0) {
    // A row without a run needs none for a single line; readers fall back to the whole cell text.
    if (n < 2) return;
    MakeSegments();
    first = AppendSegmentRow(static_cast<LONG>(r));
    firstSegment_[r] = first;
  }
  const bool holds = GroupOf(first, column) >= 0;
  if (!holds && n < 2) return;
  // The mark covers the column as a whole, so it stays set when one cell shrinks back to a single
  // line.
  if (n >= 2 && column >= 0 && static_cast<size_t>(column) < wrapped_.size()) wrapped_[column] = 1;
  DWORD runLength = RunLength(first, r);
  if (n > runLength) {
    const DWORD total = rtm_get_nrows(segments_);
    // A run of 2 at rows 5 and 6 that needs 3 lines grows by row 7 if the table has 7 rows. If it
    // has 9, rows 9 to 11 become the new run and rows 5 and 6 lose their owner.
    if (first + runLength == total) {
      // The run ends the table: it grows in place.
      for (DWORD k = runLength; k < n; ++k) AppendSegmentRow(static_cast<LONG>(r));
    } else {
      // Moved to the end of the table; the old rows are freed.
      const DWORD moved = rtm_get_nrows(segments_);
      for (DWORD k = 0; k < n; ++k) {
        const DWORD s = AppendSegmentRow(static_cast<LONG>(r));
        if (k < runLength) {
          const HRTMROW from = rtm_nth_row(segments_, first + k);
          const HRTMROW to = rtm_nth_row(segments_, s);
          // All groups are copied, not just this column's, because the other columns' lines move
          // with the run.
          for (int g = 0; g < segmentGroups_; ++g) {
            for (int c = GroupColumn(g); c < GroupColumn(g) + 3; ++c) {
              if (rtm_is_null(c, from)) {
                rtm_set_null(segments_, to, c);
              } else {
                rtm_row_set(segments_, to, c, rtm_row_val(c, from));
              }
            }
          }
        }
      }
      for (DWORD k = 0; k < runLength; ++k)
        rtm_row_set(segments_, rtm_nth_row(segments_, first + k), kOwner, RtmValue::Number(-1));
      first = moved;
      // The map has to follow the move, since the steps below and later lookups go by the new
      // first row.
      firstSegment_[r] = first;
    }
  }
  // Goes past the new line count to the end of the run, so that lines from a longer earlier wrap
  // are cleared too.
  const DWORD lines = std::max(n, runLength);
  for (DWORD k = 0; k < lines; ++k) {
    const DWORD s = first + k;
    if (k < n) {
      // The column's own group is reused first, then a free one, and only then are columns added;
      // a column thus never holds two groups in one row.
      int g = GroupOf(s, column);
      if (g < 0) g = FreeGroup(s);
      if (g < 0) g = AddGroup();
      StoreGroup(s, g, column, static_cast<LONG>(starts[k]), static_cast<LONG>(lengths[k]));
    } else {
      const int g = GroupOf(s, column);
      const HRTMROW row = rtm_nth_row(segments_, s);
      if (g >= 0) {
        for (int c = GroupColumn(g); c < GroupColumn(g) + 3; ++c) rtm_set_null(segments_, row, c);
      }
      // A row with no group left gives up its owner. Columns fill their lines from the first row
      // on, so the emptied rows lie at the end and the run stays unbroken. For example, if this
      // column drops from 4 lines to 2 while another has 3, only the fourth row is released.
      bool used = false;
      for (int h = 0; h < segmentGroups_ && !used; ++h) used = !rtm_is_null(GroupColumn(h), row);
      if (!used) rtm_row_set(segments_, row, kOwner, RtmValue::Number(-1));
    }
  }
}

void CReportRow::SetCellLines(LONG column, const std::vector<DWORD>& starts,
                              const std::vector<DWORD>& lengths) {
  CReportRowSet* set = RowSet();
  if (IsValid() && set != nullptr) set->RecordLines(TableRowIndex(), column, starts, lengths);
}

BOOL CReportRow::GetCellLine(LONG column, int line, LONG& start, LONG& length) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return FALSE;
  const DWORD first = set->IsColumnWrapped(column) ? set->FirstSegment(TableRowIndex()) : 0;
  if (first != 0) {
    const DWORD owner = TableRowIndex();
    // Walks from the first line and checks owner and group at each step, so asking beyond the
    // column's last line gives FALSE even where the run goes on for another column.
    for (int k = 0; k <= line; ++k) {
      const DWORD s = first + static_cast<DWORD>(k);
      if (set->SegmentOwner(s) != static_cast<LONG>(owner)) return FALSE;
      const int g = set->GroupOf(s, column);
      if (g < 0) return FALSE;
      if (k == line) {
        const HRTMROW row = rtm_nth_row(set->segments_, s);
        start = rtm_row_val(GroupColumn(g) + 1, row).AsLong();
        length = rtm_row_val(GroupColumn(g) + 2, row).AsLong();
        return TRUE;
      }
    }
    return FALSE;
  }
  if (line != 0) return FALSE;
  start = 0;
  length = 0;
  // String cells are measured on the stored text; the others have to be formatted first to know
  // their length.
  if (!rtm_is_null(column, row_) && report_->GetColumnType(column) == RTM_COL_STRING) {
    const char* text = rtm_row_val(column, row_).AsText();
    length = text != nullptr ? static_cast<LONG>(std::strlen(text)) : 0;
  } else {
    std::string text;
    GetText(column, text, FALSE);
    length = static_cast<LONG>(text.size());
  }
  return TRUE;
}

BOOL CReportRow::GetLineId(QWORD& id) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) {
    id = kNoLineId;
    return FALSE;
  }
  // The position goes into the lower 32 bits and the first segment into the upper 32, which are 0
  // for a row without a run.
  id = MakeLineId(static_cast<DWORD>(position_), set->FirstSegment(TableRowIndex()));
  return TRUE;
}

// Moves the id on to the next line of the same row. On FALSE the id is left as it was, so callers
// can use it as a loop condition.
BOOL CReportRow::GetNextLineId(QWORD& id) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr || !set->HasSegments()) return FALSE;
  const DWORD s = static_cast<DWORD>(id >> 32);
  if (s == 0) return FALSE;
  if (set->SegmentOwner(s + 1) != static_cast<LONG>(TableRowIndex())) return FALSE;
  id = MakeLineId(static_cast<DWORD>(id), s + 1);
  return TRUE;
}

// Returns 0 for a line outside a multi-line run, 1 for the first, 2 for a middle and 3 for the
// last line. A run of two gives 1 and 3.
int CReportRowCursor::GetLineKind(int& number, int& count) const {
  number = 0;
  count = 1;
  CReportRowSet* set = RowSet();
  const DWORD s = static_cast<DWORD>(lineId_ >> 32);
  if (!IsValid() || set == nullptr || !set->HasSegments() || s == 0 || lineId_ == kNewRowLineId)
    return 0;
  const int columns = rtm_get_ncols(set->Table());
  for (int c = 0; c < columns; ++c) {
    // A cell marked as a run end but not as expanded makes the row count as a single line, with
    // number 0 and count 1.
    if (rtm_is_flag_set(c, row_, kMarkRunEnd) && !rtm_is_flag_set(c, row_, kMarkExpanded)) return 0;
  }
  const DWORD owner = TableRowIndex();
  const DWORD first = set->FirstSegment(owner);
  // An id may still name a row that the run has since left for the end of the table; the test also
  // keeps the subtraction below from wrapping round.
  if (first == 0 || s < first) return 0;
  count = static_cast<int>(set->RunLength(first, owner));
  number = static_cast<int>(s - first);
  if (count <= 1) return 0;
  if (number == 0) return 1;
  return number >= count - 1 ? 3 : 2;
}

// Gives the whole cell text plus the part that belongs to this line. The text does not end where
// the line ends, so callers must apply start and length.
BOOL CReportRowCursor::GetCellSpan(LONG column, const char*& text, LONG& start,
                                   LONG& length) const {
  text = nullptr;
  start = -1;
  length = 0;
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr) return FALSE;
  const DWORD s = static_cast<DWORD>(lineId_ >> 32);
  // If the segment in the id no longer belongs to this row, the cell is treated as unwrapped and
  // its whole text is given.
  if (s != 0 && set->HasSegments() && set->SegmentOwner(s) == static_cast<LONG>(TableRowIndex())) {
    int number = 0;
    int count = 1;
    const DWORD first = set->FirstSegment(TableRowIndex());
    number = first != 0 && s >= first ? static_cast<int>(s - first) : 0;
    (void)count;
    const bool later = number > 0;
    const bool marked = set->IsColumnWrapped(column) != 0;
    // A column that was not wrapped shows its text on the first line only.
    if (later && !marked) return FALSE;
    if (marked) {
      const HRTMROW row = rtm_nth_row(set->segments_, s);
      int g = -1;
      for (int h = 0; h < set->segmentGroups_; ++h) {
        if (!rtm_is_null(GroupColumn(h), row) &&
            static_cast<WORD>(rtm_row_val(GroupColumn(h), row).low) == static_cast<WORD>(column)) {
          g = h;
          break;
        }
      }
      if (g >= 0) {
        if (rtm_is_null(column, row_)) return FALSE;
        text = rtm_row_val(column, row_).AsText();
        start = rtm_row_val(GroupColumn(g) + 1, row).AsLong();
        length = rtm_row_val(GroupColumn(g) + 2, row).AsLong();
        return text != nullptr;
      }
      // A marked column may have no lines in this particular row; its full text then goes on the
      // first line and the later ones stay empty.
      if (later) return FALSE;
    }
  }
  if (rtm_is_null(column, row_)) return FALSE;
  text = rtm_row_val(column, row_).AsText();
  if (text == nullptr) return FALSE;
  start = 0;
  length = static_cast<LONG>(std::strlen(text));
  return TRUE;
}

BOOL CReportRowCursor::GetLineText(LONG column, std::string& text, BOOL plain) const {
  text.clear();
  if (!IsValid() || report_ == nullptr) return FALSE;
  // Other column types are not split: their full text comes back whichever line the id names.
  if (report_->GetColumnType(column) != RTM_COL_STRING) return GetText(column, text, FALSE);
  const char* source = nullptr;
  LONG start = 0;
  LONG length = 0;
  if (!GetCellSpan(column, source, start, length)) return FALSE;
  const size_t size = std::strlen(source);
  // Stored offsets are checked against the present text. A start beyond its end fails, and the
  // length is cut: start 10 and length 8 in a text of 15 give 5 characters.
  if (static_cast<size_t>(start) > size) return FALSE;
  std::string span(source + start, std::min(static_cast<size_t>(length), size - start));
  // Markup is removed only after the cut, because the offsets count the marked-up text.
  if (plain && RowSet()->IsMarkupColumn(column)) {
    std::string stripped;
    DrawMarkedUpText(nullptr, span.c_str(), span.c_str(), static_cast<int>(span.size()), nullptr, 0,
                     &stripped, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    span = stripped;
  }
  QuoteCsvValue(span, kCsvKeepLineFeeds);
  text = span;
  return TRUE;
}

BOOL CReportRowCursor::GetLineSpan(LONG column, std::string& text, LONG& start, LONG& length,
                                   BOOL plain) const {
  text.clear();
  start = 0;
  length = 0;
  if (!IsValid() || report_ == nullptr) return FALSE;
  if (report_->GetColumnType(column) != RTM_COL_STRING) {
    const BOOL ok = GetText(column, text, FALSE);
    length = static_cast<LONG>(text.size());
    return ok;
  }
  const char* source = nullptr;
  if (!GetCellSpan(column, source, start, length)) return FALSE;
  if (plain && RowSet()->IsMarkupColumn(column)) {
    GetText(column, text, TRUE);
  } else {
    text = source;
  }
  // Control characters are replaced one for one, so no offset into the text shifts.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\r') c = ' ';
  }
  return TRUE;
}

}  // namespace pm::reportnav::report

namespace pm::reportnav::report {

int CReportRow::AppendLines(CLineList& grid, QWORD& id, BOOL further) const {
  GetLineId(id);
  // The grid item carries an index into the id list, not the id itself, so the id has to be in the
  // list first.
  grid.LineIds().push_back(id);
  const int index = grid.AddItem(static_cast<DWORD>(grid.LineIds().size() - 1));
  // Index -1 asks for the further lines to be appended rather than inserted.
  if (further) AddFurtherLines(-1, grid, id);
  return index;
}

int CReportRow::InsertLines(int& index, CLineList& grid, QWORD& id) const {
  GetLineId(id);
  grid.LineIds().push_back(id);
  const int first = grid.InsertItem(index, static_cast<DWORD>(grid.LineIds().size() - 1));
  // Leaves the index behind the last inserted line: a row of three lines inserted at 4 leaves it
  // at 7.
  index += 1 + AddFurtherLines(index + 1, grid, id);
  return first;
}

// Adds the second and later lines of a row and returns how many. An id with no segment in its
// upper half has none.
int CReportRow::AddFurtherLines(int index, CLineList& grid, QWORD id) const {
  CReportRowSet* set = RowSet();
  if (!IsValid() || set == nullptr || (id >> 32) == 0) return 0;
  const LONG columns = static_cast<LONG>(report_->GetColumnCount());
  bool allVisible = true;
  for (LONG c = 0; c < columns && allVisible; ++c) {
    // Lines need testing only if some wrap column is hidden, since a line may then exist for that
    // column alone.
    if (set->IsWrapColumn(c) && !report_->IsColumnVisible(c)) allVisible = false;
  }
  int added = 0;
  QWORD next = id;
  while (GetNextLineId(next)) {
    if (!allVisible) {
      // Only a line with a part the grid shows becomes an item.
      CReportRowCursor cursor(report_, next);
      const int listIndex = index >= 0 ? index : static_cast<int>(grid.LineIds().size());
      bool qualifies = false;
      bool shownMet = false;
      std::string text;
      for (DWORD p = 0; p < report_->ColumnsInOrder().size() && !qualifies; ++p) {
        const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
        const int show = grid.GetCellShowState(listIndex, c);
        // A show state of -1 counts only after a column with state 1 has been met, and only if the
        // column has no minus flag.
        if (show == 1 || (show == -1 && shownMet && !set->HasMinusFlag(c))) {
          qualifies = cursor.GetLineText(c, text, FALSE) != 0;
        }
        if (show == 1) shownMet = true;
      }
      // Ends the loop rather than skipping the line: wrapped columns fill their lines from the
      // top, so later lines of the shown ones would be empty as well.
      if (!qualifies) break;
    }
    grid.LineIds().push_back(next);
    const DWORD data = static_cast<DWORD>(grid.LineIds().size() - 1);
    if (index >= 0) {
      // The index moves on with each insertion, which keeps the lines in reading order.
      grid.InsertItem(index++, data);
    } else {
      grid.AddItem(data);
    }
    ++added;
  }
  return added;
}

}  // namespace pm::reportnav::report
