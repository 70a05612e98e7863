// Tabular and item-per-line output: rows under column headings with
// repeated values blanked and long values continued on further lines, or
// one labelled value per line; on the device or as export-target events.
#include <algorithm>
#include <cstring>

#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/print/core/print_rows.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/marked_text.h"

namespace pm::reportnav::print {

using report::CReportRow;
using report::CReportRowSet;

namespace {

constexpr int kRuleRow = 1;
constexpr int kRuleColumn = 2;
constexpr int kRuleBorder = 3;

}  // namespace

// A page-width part asks its parent, so both work on the same text, offset and done mark. Null,
// for an index out of range or an empty slot, tells callers to draw the value on a single line.
LONG_STRING* CPrintJob::ColumnLongString(LONG column) const {
  if ((state_ & kStatePagePart) && parent_ != nullptr) return parent_->ColumnLongString(column);
  if (column < 0 || static_cast<size_t>(column) >= longStrings_.size()) return nullptr;
  return longStrings_[column].get();
}

bool CPrintJob::IsColumnHidden(LONG column) const {
  return report_ == nullptr || !report_->IsColumnVisible(column);
}

WORD CPrintJob::ColumnAlignment(LONG column) const {
  const int type = report_ != nullptr ? report_->GetColumnType(column) : RTM_COL_STRING;
  return type == RTM_COL_SHORT || type == RTM_COL_LONG ? kPosRight : 0;
}

// Cuts the next output line off the text at its offset and leaves it in the chunk; false means
// that nothing was left. With maxWidth 9 and no device context, "red green blue" gives "red green"
// and offset 10, then "blue" with done set in the same call, so the caller knows at once that no
// line follows.
bool CPrintJob::NextChunk(LONG_STRING& text, bool markedUp) {
  text.chunk.clear();
  if (text.done) return false;
  const LONG size = static_cast<LONG>(text.text.size());
  if (text.offset >= size) {
    text.done = 1;
    return false;
  }
  const char* s = text.text.c_str();
  while (text.offset < size && (s[text.offset] == '\r' || s[text.offset] == '\n')) ++text.offset;
  const LONG start = text.offset;
  // Measures from start in device units, or in characters when there is no device context.
  // Marked-up text goes through DrawMarkedUpText with both fonts, since marks and bold runs change
  // the width.
  auto width = [&](LONG count) -> LONG {
    if (dc_ == nullptr) return count;
    if (markedUp)
      return DrawMarkedUpText(dc_, s + start, s + start, static_cast<int>(count), nullptr, 0,
                              nullptr, nullptr, nullptr, nullptr, nullptr, normalFont_, boldFont_,
                              normalFont_);
    SIZE extent{};
    GetTextExtentPoint32(dc_, s + start, static_cast<int>(count), &extent);
    return extent.cx;
  };
  LONG fit = 0;
  for (LONG i = start; i <= size; ++i) {
    const char c = i < size ? s[i] : '\0';
    if (c != ' ' && c != '\r' && c != '\n' && c != '\0') continue;
    if (i - start >= 2) {
      if (width(i - start) > text.maxWidth) break;
      fit = i - start;
    }
    // A line break or the end of the text ends the search even when there is room left; only a
    // space lets it go on to a longer piece.
    if (c != ' ') break;
  }
  LONG taken = fit;
  // For a word wider than the column: "abcdefgh" with maxWidth 5 and no device context is cut to
  // "abcde". At least one character is taken even at width 0, so the offset moves on and a caller
  // that loops until done comes to an end.
  if (taken == 0) {
    // Nothing fits whole: cut where the width is reached.
    while (start + taken < size) {
      ++taken;
      if (width(taken) >= text.maxWidth) break;
    }
  }
  // Still 0 only if nothing but line breaks was left, which counts as the end of the text.
  if (taken == 0) {
    text.done = 1;
    return false;
  }
  text.chunk.assign(s + start, static_cast<size_t>(taken));
  text.offset = start + taken;
  if (text.offset < size && s[text.offset] == ' ') ++text.offset;
  if (text.offset >= size) text.done = 1;
  return true;
}

bool CPrintJob::IsRowEmpty(const CReportRow& row) const {
  std::string text;
  for (LONG c = 0; c < static_cast<LONG>(report_->GetColumnCount()); ++c) {
    if (!IsColumnPrinted(c) || IsColumnHidden(c)) continue;
    row.GetText(c, text, FALSE);
    if (!text.empty()) return false;
  }
  return true;
}

bool CPrintJob::SendPens() {
  if (GetExportTarget() == nullptr) return false;
  RtmValue border, horizontal, vertical;
  GetProfileValue(kProfileBorderPen, border);
  GetProfileValue(kProfileHorizontalPen, horizontal);
  GetProfileValue(kProfileVerticalPen, vertical);
  return SendEvent(11, border.AsLong(), horizontal.AsLong(), vertical.AsLong()) == 0;
}

bool CPrintJob::SendTableBegin(LONG rows, LONG columns) {
  if (GetExportTarget() == nullptr) return false;
  SendPens();
  return SendEvent(9, rows, columns) == 0;
}

// False means that no headings were output: the report is not tabular, or no line could be had.
// Outside tabular output a border rule is all that is asked for.
bool CPrintJob::PrintColumnHeadings() {
  if (!(options_ & kOptTabular)) {
    if (IsOptionSet(kOptBorder)) RequestRuleAbove(kRuleBorder, -1);
    state_ &= ~kStateLinePending;
    return false;
  }
  const LONG count = static_cast<LONG>(report_->GetColumnCount());
  CReportRowSet* set = report_->RowSet();
  if (GetExportTarget() != nullptr) {
    // The titles go out between 12 and 13 only if the target answers 0 to the first. A target that
    // declines gets neither, and the headings still count as done.
    if (SendEvent(12) == 0) {
      for (LONG p = 0; p < count; ++p) {
        const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
        if (!IsColumnPrinted(c) || IsColumnHidden(c)) continue;
        const LONG flags = (ColumnAlignment(c) == kPosRight ? 0x1 : 0) |
                           (set != nullptr && set->IsWrapColumn(c) ? 0x2 : 0);
        SendEvent(18, reinterpret_cast<LONG_PTR>(report_->GetColumnTitle(c)), c, flags);
      }
      SendEvent(13);
    }
    return true;
  }
  SelectFont(headingFont_);
  if (!EnsureLine()) return false;
  if (IsOptionSet(kOptBorder)) {
    RequestRuleAbove(kRuleBorder, -1);
    RequestRuleBelow(kRuleBorder);
    RequestLeftBorder(kRuleBorder);
    RequestRightBorder(kRuleBorder);
  }
  if (IsOptionSet(kOptVerticalRules)) RequestColumnDividers(kRuleColumn);
  LONG x = 0;
  for (LONG p = 0; p < count; ++p) {
    const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
    if (IsColumnHidden(c)) continue;
    const LONG width = ColumnWidth(c);
    if (IsColumnPrinted(c)) {
      const char* title = report_->GetColumnTitle(c);
      DrawCell(title != nullptr ? title : "", ColumnAlignment(c), x, width, -1, false);
    }
    // x moves on for a visible column that is not printed too, as it does in OutputTableRow; if
    // the two differed, titles would no longer stand above their values.
    x += width;
  }
  EndLine();
  return true;
}

// Works out per column what ExportTableRow would otherwise have to ask for at each cell.
// exportColumns_ follows the display order and holds only columns that are output;
// exportTableColumns_ and exportTableCells_ run parallel to it.
void CPrintJob::PrepareExportColumns() {
  exportColumns_.clear();
  exportTableColumns_.clear();
  CReportRowSet* set = report_->RowSet();
  const LONG count = static_cast<LONG>(report_->GetColumnCount());
  for (LONG p = 0; p < count; ++p) {
    const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
    if (!IsColumnPrinted(c) || IsColumnHidden(c)) continue;
    ExportColumn column;
    column.column = c;
    column.type = report_->GetColumnType(c);
    column.rightAligned = ColumnAlignment(c) == kPosRight;
    const bool rowNumber = set->IsRowNumberColumn(c) != FALSE;
    column.comparesRepeats = !set->HasExclamationFlag(c) && !rowNumber;
    // Plain text can be taken straight from the table's cell; row numbers and marked-up columns
    // have to go through the row's own GetValue and GetText.
    column.plainText = column.type == RTM_COL_STRING && !rowNumber && !set->IsMarkupColumn(c);
    column.reference = report_->GetColumnRefInfo(c, column.number, column.parameterColumn,
                                                 column.referring) != FALSE;
    exportColumns_.push_back(column);
    exportTableColumns_.push_back(static_cast<int>(c));
  }
  exportTableCells_.assign(exportColumns_.size(), RtmCell{});
  // The kept values are found by column number, not by place among the output columns, so hidden
  // columns need a slot too: of five columns with two hidden, exportColumns_ has 3 entries and
  // these have 5.
  const size_t width = static_cast<size_t>(std::max<LONG>(count, 0));
  lastExportedValues_.assign(width, RtmValue{});
  lastExportedNulls_.assign(width, 0);
  lastExportedRow_ = 0;
  exportMarksRepeats_ = PrintTargets().targetMarksRepeats(GetExportTarget());
  exportHidesUnmatched_ = HidesUnmatched(report_);
  exportColumnsReady_ = true;
}

// One row as export events: 14, per printed column 24 (a reference), 20
// with its flags, 22 with the value, 23 with the text unless it is empty,
// 21 and 25; then 15. The columns are worked out once a run; a repeat is
// found against the values kept from the row sent before, so a cell costs
// one look at the table, and the row's cells are read from the table in one
// call. The row goes to the target in one call, which a built-in target
// takes without a call per event.
bool CPrintJob::ExportTableRow(const CReportRow& row, const CReportRow* previous) {
  if (!exportColumnsReady_) PrepareExportColumns();
  // OutputTabular has already left such rows out. One that comes another way is passed over and
  // reported as done, without an event and without being noted.
  if (exportHidesUnmatched_ && row.HasUnmatchedTest()) return true;
  if (!NewLine(0)) return false;
  NoteRow(row);
  const HRTMROW handle = row.Handle();
  const bool valid = row.IsValid() != FALSE;
  const LONG index = static_cast<LONG>(rtm_get_nrow(handle));
  // The kept values are the previous row's only when it was the row sent last.
  const bool kept = previous != nullptr && previous->IsValid() && lastExportedRow_ != 0 &&
                    previous->Handle() == lastExportedRow_;
  const bool repeats = previous != nullptr && exportMarksRepeats_;
  const size_t count = exportColumns_.size();
  // exportTexts_ only grows, and not inside the loop below: the cells hold pointers into its
  // strings until the row is sent, and a resize there could leave them dangling.
  exportCells_.resize(count);
  if (exportTexts_.size() < count) exportTexts_.resize(count);
  // A row the table does not hold (none of a valid row) is read cell by cell.
  const bool whole = valid && count > 0 &&
                     rtm_row_cells(handle, exportTableColumns_.data(), static_cast<int>(count),
                                   exportTableCells_.data()) == static_cast<int>(count);
  const ExportColumn* const columns = exportColumns_.data();
  ExportCell* const cells = exportCells_.data();
  const RtmCell* const reads = exportTableCells_.data();
  const bool marks = exportMarksRepeats_;
  for (size_t i = 0; i < count; ++i) {
    const ExportColumn& column = columns[i];
    ExportCell& cell = cells[i];
    const RtmCell& read = reads[i];
    const LONG c = column.column;
    // A plain text column does not count as a row-number column: its value is the table's.
    const bool isNull =
        whole ? (read.flags & RTM_FLAG_NULL) != 0 : valid && rtm_is_null(c, handle) != 0;
    RtmValue& value = cell.value;
    if (column.plainText && whole) {
      value = read.value;
    } else {
      // exportCells_ is reused from row to row, so the value is cleared first; a read that yields
      // nothing could otherwise leave the earlier row's value in the cell.
      value = RtmValue{};
      if (column.plainText && valid)
        value = rtm_row_val(c, handle);
      else
        row.GetValue(c, value);
    }
    // 0x1 is right-aligned, 0x2 a repeat of the row before, 0x4 null. A null cell carries 0x4
    // alone, a repeated number 0x3.
    LONG flags = 0;
    if (isNull) {
      flags = 0x4;
    } else {
      if (column.rightAligned) flags |= 0x1;
      if (repeats && column.comparesRepeats) {
        bool same;
        if (kept &&
            (column.plainText || column.type == RTM_COL_SHORT || column.type == RTM_COL_LONG)) {
          const RtmValue& before = lastExportedValues_[c];
          if (lastExportedNulls_[c]) {
            same = false;
          } else if (column.plainText) {
            // A missing text counts as empty. After the loop both pointers stand at the first
            // difference or at the end: "pen" against "pens" stops at the end mark and 's', so
            // they differ. Equal pointers need no walk.
            const char* x = value.AsText() != nullptr ? value.AsText() : "";
            const char* y = before.AsText() != nullptr ? before.AsText() : "";
            // Cells are short: a loop here beats a library call per cell.
            if (x != y) {
              while (*x != '\0' && *x == *y) ++x, ++y;
            }
            same = *x == *y;
          } else {
            same = value.low == before.low;
          }
        } else {
          same = row.HasSameValue(c, *previous) != FALSE;
        }
        if (same) flags |= 0x2;
      }
    }
    // Without repeats to find this run, no row is compared with this one.
    if (marks) {
      lastExportedValues_[c] = value;
      lastExportedNulls_[c] = isNull ? 1 : 0;
    }
    cell.flags = flags;
    cell.row = index;
    cell.column = c;
    cell.linked = column.reference;
    cell.linkObject = 0;
    cell.linkNumber = column.number;
    // The linked object comes from another cell of the same row. A parameter column, present if
    // its index is 0 or above, replaces the column's fixed number by the low 16 bits of its value,
    // so 0x10005 becomes 5.
    if (column.reference) {
      RtmValue linked;
      if (row.GetValue(column.referring, linked)) cell.linkObject = static_cast<LONG>(linked.low);
      if (column.parameterColumn >= 0 && row.GetValue(column.parameterColumn, linked))
        cell.linkNumber = linked.low & 0xFFFF;
    }
    if (column.plainText) {
      cell.text = isNull ? nullptr : value.AsText();
      cell.length = cell.text == nullptr ? 0 : whole ? read.length : std::strlen(cell.text);
    } else {
      std::string& text = exportTexts_[i];
      row.GetText(c, text, TRUE);
      cell.text = text.c_str();
      cell.length = std::strlen(cell.text);  // as far as a reader of the text sees
    }
  }
  if (SendTargetRow(exportCells_.data(), count) != 0) return false;
  lastExportedRow_ = handle;
  return true;
}

// Prints a row on the device, one line per pass. The first pass decides which values are blanked,
// draws the single-line ones and starts the long ones; later passes draw only what long values
// have left. A note "red green blue" that breaks after "green" takes two passes, with single-line
// columns empty in the second.
bool CPrintJob::OutputTableRow(const CReportRow& row, const CReportRow* previous) {
  if (GetExportTarget() != nullptr) return ExportTableRow(row, previous);
  CReportRowSet* set = report_->RowSet();
  const LONG count = static_cast<LONG>(report_->GetColumnCount());

  // The row is numbered once its first line is placed, so that it counts on
  // the page it starts on, not on the page its line broke.
  bool noted = false;
  std::vector<char> printed(count, 0);
  std::vector<char> divider(count, 0);
  std::vector<std::string> texts(count);
  const bool laterPart = (state_ & kStatePagePart) && partNumber_ > 1;
  for (int pass = 1;; ++pass) {
    if (!EnsureLine()) return false;
    if (!noted) {
      NoteRow(row);
      noted = true;
    }
    SelectFont(normalFont_);
    LONG x = 0;
    bool seenWidth = false;
    bool printedInGroup = false;
    bool groupDivider = false;
    bool more = false;
    for (LONG p = 0; p < count; ++p) {
      const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
      // Tested before hidden columns are skipped, so the bar flag of a hidden column still starts
      // a new group. A column of width 0 leaves seenWidth unset, and the one after it counts as
      // leading too.
      const bool restart = (!seenWidth && !laterPart) || set->HasBarFlag(c);
      if (restart) printedInGroup = false;
      if (IsColumnHidden(c)) continue;
      const LONG cellX = x;
      const LONG width = ColumnWidth(c);
      x += width;
      if (width != 0) seenWidth = true;
      const bool markup = set->IsMarkupColumn(c) != 0;
      LONG_STRING* text = ColumnLongString(c);
      if (pass == 1) {
        // Blanked only if the value equals the one above, nothing to its left in the group was
        // printed, and the page already has a row line. After Ann, 1, ink a row Ann, 2, ink blanks
        // Ann, prints 2 and prints ink again, because it now belongs to 2. The first row on a page
        // is printed in full.
        const bool blank = !printedInGroup && previous != nullptr && !set->HasExclamationFlag(c) &&
                           rowLinesOnPage_ > 0 && row.HasSameValue(c, *previous);
        printed[c] = blank ? 0 : 1;
        row.GetText(c, texts[c], FALSE);
        if (restart) {
          groupDivider = rowLinesOnPage_ > 0 && (printed[c] || texts[c].empty());
        }
        if (!printed[c]) texts[c].clear();
        divider[c] = groupDivider ? 1 : 0;
        if (text != nullptr) {
          // Marked done first: the long string serves row after row, and a value that is blanked
          // or empty here must not go on with an earlier row's text.
          text->done = 1;
          if (printed[c] && !texts[c].empty()) {
            text->text = texts[c];
            text->offset = 0;
            text->done = 0;
          }
        }
      }
      bool drew = false;
      if (text != nullptr) {
        if (!text->done) {
          if (pass == 1) AddKeepTogether(keepWrapped_);
          NextChunk(*text, markup);
          if (printed[c]) DrawCell(text->chunk, ColumnAlignment(c), cellX, width, -1, markup);
          printedInGroup = true;
          drew = true;
          if (!text->done) more = true;
        }
      } else if (pass == 1) {
        // An empty single-line value counts as printed as well, so equal values to its right in
        // the group are not blanked.
        if (printed[c]) {
          if (!texts[c].empty()) DrawCell(texts[c], ColumnAlignment(c), cellX, width, -1, markup);
          printedInGroup = true;
        }
      }
      if (divider[c] && (pass == 1 || drew)) RequestRuleAbove(kRuleRow, c);
    }
    EndLine();
    ++rowLinesOnPage_;
    if (!more) return true;
  }
}

// Outputs the rows as a table, from the start or from a checkpoint. A fresh run begins with the
// headings; a resumed one takes its state from Restore and does not call for them here. False
// means no row set, a failed restore or a page that could not be ended.
bool CPrintJob::OutputTabular(CPrintCheckpoint* resume) {
  CReportRowSet* set = report_ != nullptr ? report_->RowSet() : nullptr;
  if (set == nullptr) return false;
  const bool selectedOnly = (options_ & kOptSelectedOnly) != 0;
  const bool target = GetExportTarget() != nullptr;
  // The find tests stay as they are through a run.
  const bool hides = HidesUnmatched(report_);
  CReportRow row;
  CReportRow previous;
  bool more = false;
  if (resume == nullptr) {
    linesOnPage_ = rowLinesOnPage_ = 0;
    more = First(set, row, selectedOnly);
    if (target) {
      // What the columns send, the target's wishes and the find tests are
      // taken afresh each run.
      exportColumnsReady_ = false;
      SendEvent(34);
      LONG rows = 0;
      CReportRow r;
      for (bool m = First(set, r, selectedOnly); m; m = Next(r, selectedOnly))
        if (Passes(r, selectedOnly, hides)) ++rows;
      LONG columns = 0;
      for (LONG c = 0; c < static_cast<LONG>(report_->GetColumnCount()); ++c)
        if (IsColumnPrinted(c) && !IsColumnHidden(c)) ++columns;
      SendTableBegin(rows, columns);
      Root()->ordinals_.Reserve(static_cast<size_t>(rows));
    }
    progressInterval_ = 10;
    if (Root()->rootLinesOnPage_ > 0) AddKeepTogether(keepTable_);
    PrintColumnHeadings();
  } else {
    if (!resume->Restore()) return false;
    // A negative position stands for no row: without a current one the loop does not start, and
    // without a previous one the first row has nothing to be compared with.
    more = resume->currentPosition >= 0 && set->GetRowAt(resume->currentPosition, row) != FALSE;
    if (resume->previousPosition >= 0) set->GetRowAt(resume->previousPosition, previous);
  }
  int lastPage = PageNumber();
  bool early = false;
  for (; more; more = Next(row, selectedOnly)) {
    // The page changed while the row before was output, so the row now due is where a later run
    // can resume. The previous row is recorded with it, because blanking compares against it.
    if ((state_ & kStateCheckpoints) && PageNumber() != lastPage && !(state_ & kStateStop)) {
      if (CPrintCheckpoint* checkpoint = AddCheckpoint(true)) {
        checkpoint->currentPosition = row.Position();
        checkpoint->previousPosition = previous.IsValid() ? previous.Position() : -1;
      }
    }
    lastPage = PageNumber();
    if (!Passes(row, selectedOnly, hides)) continue;
    if (!OutputTableRow(row, previous.IsValid() ? &previous : nullptr) || !ContinueAfterRow()) {
      early = true;
      break;
    }
    // Rows that Passes leaves out do not get this far, so repeats are judged against the last row
    // that was really output.
    previous = row;
  }
  // The last row under selection only ends the rows as the table's end
  // does: the page is ended (with its templates), not left open.
  const bool lastSelected = early && (options_ & kOptSelectedOnly) &&
                            !(state_ & (kStateCancelled | kStateStop)) &&
                            RowsOutput() >= set->SelectedCount();
  if (!early || lastSelected) {
    if (!EndPage(false)) return false;
    SetState(kStateComplete, true);
  }
  Root()->keepMarks_.clear();
  if (!(state_ & kStateStop)) SetState(kStateComplete, true);
  if (target) {
    SendEvent(10);
    SendEvent(35);
  }
  return true;
}

// Gives each row as one title and value per column, without blanking repeats. On the device,
// layout columns 0 and 1 supply the widths of the label and the value, whichever report column is
// being printed.
bool CPrintJob::OutputItemPerLine() {
  CReportRowSet* set = report_ != nullptr ? report_->RowSet() : nullptr;
  if (set == nullptr) return false;
  const bool selectedOnly = (options_ & kOptSelectedOnly) != 0;
  const bool target = GetExportTarget() != nullptr;
  const LONG count = static_cast<LONG>(report_->GetColumnCount());
  linesOnPage_ = 0;
  progressInterval_ = 2;
  CReportRow row;
  bool more = First(set, row, selectedOnly);
  if (target) {
    LONG rows = 0;
    CReportRow r;
    for (bool m = First(set, r, selectedOnly); m; m = Next(r, selectedOnly))
      if (Passes(r, selectedOnly)) ++rows;
    SendPens();
    SendEvent(38, rows);
  }
  const LONG label = ColumnWidth(0);
  const LONG value = ColumnWidth(1);
  bool stopped = false;
  for (; more && !stopped; more = Next(row, selectedOnly)) {
    if (!Passes(row, selectedOnly)) continue;
    bool noted = false;
    const LONG index = static_cast<LONG>(rtm_get_nrow(row.Handle()));
    for (LONG p = 0; p < count && !stopped; ++p) {
      const LONG c = static_cast<LONG>(report_->ColumnAtPosition(p));
      if (IsColumnHidden(c)) continue;
      const char* title = report_->GetColumnTitle(c);
      if (target) {
        if (!NewLine(0)) {
          stopped = true;
          break;
        }
        if (!noted) {
          NoteRow(row);
          noted = true;
        }
        // A target that declines the title or the cell ends this row's columns only: stopped stays
        // false, so the rows go on if ContinueAfterRow agrees.
        if (SendEvent(18, reinterpret_cast<LONG_PTR>(title), c, 0) != 0) break;
        if (SendEvent(20, 0, index, c) != 0) break;
        RtmValue cell;
        row.GetValue(c, cell);
        SendEvent(22, reinterpret_cast<LONG_PTR>(&cell));
        std::string text;
        row.GetText(c, text, TRUE);
        if (!text.empty()) SendEvent(23, reinterpret_cast<LONG_PTR>(text.c_str()));
        SendEvent(21);
        continue;
      }
      std::string text;
      row.GetText(c, text, FALSE);
      // An empty value takes no line on the device. The row is noted with its first value that
      // does, so a row without any text is not noted.
      if (text.empty()) continue;
      if (!EnsureLine()) {
        stopped = true;
        break;
      }
      if (!noted) {
        NoteRow(row);
        noted = true;
      }
      if (IsOptionSet(kOptBorder)) RequestRuleAbove(kRuleBorder, -1);
      SelectFont(headingFont_);
      DrawCell(title != nullptr ? title : "", kPosLeft, 0, label, -1, false);
      SelectFont(normalFont_);
      const bool markup = set->IsMarkupColumn(c) != 0;
      LONG_STRING* longText = ColumnLongString(c);
      if (longText == nullptr) {
        DrawCell(text, 0, label, value, -1, markup);
        EndLine();
        continue;
      }
      longText->text = text;
      longText->offset = 0;
      longText->done = 0;
      bool first = true;
      while (NextChunk(*longText, markup)) {
        // The first chunk goes on the line that already holds the label; only continued chunks
        // need a new one.
        if (!first && !EnsureLine()) {
          stopped = true;
          break;
        }
        first = false;
        DrawCell(longText->chunk, 0, label, value, -1, markup);
        EndLine();
      }
    }
    if (!stopped && !ContinueAfterRow()) stopped = true;
  }
  if (!stopped) SetState(kStateComplete, true);
  if (!(state_ & kStateStop)) SetState(kStateComplete, true);
  // The page is ended after a stop too, and whether that worked is the result, even if rows were
  // left out.
  const bool ended = EndPage(false);
  if (target) SendEvent(39);
  return ended;
}

}  // namespace pm::reportnav::print
