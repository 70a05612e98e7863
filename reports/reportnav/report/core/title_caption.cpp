// How a result presents itself: its title and caption (name, parameters,
// date and time, row counts), the texts that go with them, and the small
// queries other parts ask of a result.
#include <cstdio>
#include <ctime>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav::report {
namespace {

// Works out the texts that describe a result, and answers small queries by passing them to the row
// set, the definition, the node or the frame. The texts come from fallback chains: a value set on
// the report wins, then the row set or the view table's first row, then the definition or node.
// Setters for view data write into that same first row, through viewColumn_, where a negative
// index means the view lacks the column. The row set, definition, nodes and view table may each be
// absent, so the methods test for them before use.
std::tm ToTm(const RtmTime& t) {
  std::tm tm{};
  tm.tm_sec = t.tm_sec;
  tm.tm_min = t.tm_min;
  tm.tm_hour = t.tm_hour;
  tm.tm_mday = t.tm_mday;
  tm.tm_mon = t.tm_mon;
  tm.tm_year = t.tm_year;
  tm.tm_wday = t.tm_wday;
  tm.tm_yday = t.tm_yday;
  tm.tm_isdst = t.tm_isdst;
  return tm;
}

// The long date ("Wednesday, September 23, 1998") and the time
// ("14:05:09") of the caption.
std::string LongDate(const RtmTime& t) {
  const std::tm tm = ToTm(t);
  char buffer[64];
  // strftime returns the length written, and the day and year are appended there. "Wednesday,
  // September " gives n = 21, leaving 43 bytes for "23, 1998". The day is printed separately so
  // that it has no leading zero, and tm_year counts from 1900, so 98 becomes 1998.
  const size_t n = std::strftime(buffer, sizeof buffer, "%A, %B ", &tm);
  std::snprintf(buffer + n, sizeof buffer - n, "%d, %d", tm.tm_mday, tm.tm_year + 1900);
  return buffer;
}
std::string TimeText(const RtmTime& t) {
  const std::tm tm = ToTm(t);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%H:%M:%S", &tm);
  return buffer;
}

std::string CountText(UINT one, UINT many, LONG count) {
  // The singular text is used as it stands, without a number put in. A count of 0 takes the
  // plural.
  if (count == 1) return LoadBrowserString(one);
  const std::string format = LoadBrowserString(many);
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(count));
  std::string out = format;
  // The loaded string is searched for "%d" rather than handed to snprintf as a format, so a text
  // without it, or with other percent signs, comes back unharmed.
  const size_t at = out.find("%d");
  if (at != std::string::npos) out.replace(at, 2, buffer);
  return out;
}

}  // namespace

// Unlike GetCaption, this ignores the view's name and ends at the definition's title, so the two
// can show different names for the same report.
std::string CReport::GetTitle() const {
  if (!title_.empty()) return title_;
  if (rowSet_ != nullptr && !rowSet_->TitleText().empty()) return rowSet_->TitleText();
  if (reportDef_ == nullptr) return LoadBrowserString(kStrUnnamed);
  return reportDef_->GetTitle();
}

// Bit 0x01 puts the parent node's name in front. The others add parts in brackets, in this fixed
// order: 0x40 row set caption, 0x04 date, 0x02 time, 0x08 rows, 0x10 matched rows, 0x20 selected
// rows. Thus 0x0A gives the time followed by the row count.
void CReport::GetCaption(std::string& out, WORD flags) const {
  out.clear();
  if ((flags & 0x01) && node_ != nullptr) {
    if (void* parent = ResultNodes().nodeParent(node_))
      out += ResultNodes().nodeName(parent) + " : ";
  }
  if (!title_.empty()) {
    out += title_;
  } else if (rowSet_ != nullptr && !rowSet_->TitleText().empty()) {
    out += rowSet_->TitleText();
  } else if (viewTable_ != 0 && viewColumn_[kViewName] >= 0 &&
             !rtm_is_null(viewColumn_[kViewName], rtm_nth_row(viewTable_, 0))) {
    out += rtm_row_val(viewColumn_[kViewName], rtm_nth_row(viewTable_, 0)).AsText();
  } else if (node_ != nullptr) {
    out += ResultNodes().nodeName(node_);
  }
  // 0x7E is the union of the bracketed parts, 0x02 to 0x40. A new part needs its bit added here,
  // or it won't appear when requested alone.
  if (rowSet_ == nullptr || (flags & 0x7E) == 0) return;
  out += "   (";
  int count = 0;
  if ((flags & 0x40) && !rowSet_->CaptionText().empty()) {
    out += rowSet_->CaptionText();
    ++count;
  }
  // An archived result shows its date even when 0x04 is not set.
  if (outputNode_ != nullptr && ((flags & 0x04) || IsArchived())) {
    if (count > 0) out += ",  ";
    // The trailing space separates the date from the time that may follow, which is why the time
    // adds no comma of its own when 0x04 is set.
    std::string date = LongDate(runTime_) + " ";
    if (date.size() > 63) date.resize(63);
    out += date;
    ++count;
  }
  if (flags & 0x02) {
    if (!(flags & 0x04) && count > 0) out += ",  ";
    out += TimeText(runTime_);
    ++count;
  }
  if (flags & 0x08) {
    if (count > 0) out += ", ";
    out += CountText(kStrOneRow, kStrRows, static_cast<LONG>(GetRowCount()));
    ++count;
  }
  // Left out when nothing is hidden or the match count is 0, even if the flag asks for it.
  if ((flags & 0x10) && HasHiddenRows() && matchCount_ != 0) {
    if (count > 0) out += ", ";
    out += CountText(kStrOneRowMatched, kStrRowsMatched, matchCount_);
    ++count;
  }
  if (flags & 0x20) {
    if (count > 0) out += ", ";
    out += CountText(kStrOneRowSelected, kStrRowsSelected, GetSelectedCount());
  }
  out += ")";
}

void CReport::SetViewName(const std::string& text) {
  // The name is kept in the view table, so setting one on a report with the default view first
  // generates a table. An empty name with no table has nothing to clear and stops here.
  if (viewTable_ == 0 && (text.empty() || !CreateViewTable(nullptr))) return;
  if (viewColumn_[kViewName] >= 0)
    rtm_row_set(viewTable_, rtm_nth_row(viewTable_, 0), viewColumn_[kViewName],
                RtmValue::Text(text.c_str()));
}

// Does not create a view table, unlike SetViewName: the member holds the text, and the view's cell
// is updated only if there is one.
void CReport::SetDescription(const std::string& text) {
  description_ = text;
  if (viewTable_ != 0 && viewColumn_[kViewDescription] >= 0)
    rtm_row_set(viewTable_, rtm_nth_row(viewTable_, 0), viewColumn_[kViewDescription],
                RtmValue::Text(text.c_str()));
}

std::string CReport::GetDescription() const {
  if (!description_.empty()) return description_;
  if (viewTable_ != 0 && viewColumn_[kViewDescription] >= 0) {
    const HRTMROW row = rtm_nth_row(viewTable_, 0);
    // A null cell falls through to the definition's description, while any non-null cell ends the
    // search, even with empty text.
    if (row != 0 && !rtm_is_null(viewColumn_[kViewDescription], row)) {
      const char* text = rtm_row_val(viewColumn_[kViewDescription], row).AsText();
      return text != nullptr ? text : "";
    }
  }
  return reportDef_ != nullptr ? reportDef_->GetDescription() : std::string();
}

std::string CReport::GetQueryText() const {
  if (!queryText_.empty()) return queryText_;
  return reportDef_ != nullptr ? reportDef_->GetText() : std::string();
}

void CReport::SetViewDate(const RtmTime& time) {
  // The caption's date and time are read from runTime_, so this changes them too, with or without
  // a view table.
  runTime_ = time;
  if (viewTable_ != 0 && viewColumn_[kViewDate] >= 0)
    rtm_row_set(viewTable_, rtm_nth_row(viewTable_, 0), viewColumn_[kViewDate],
                RtmValue::Time(&runTime_));
}

BOOL CReport::IsArchived() const {
  return outputNode_ != nullptr && ResultNodes().nodeSortGroup(outputNode_) == 3;
}

HRTMROW CReport::GetDefinitionRow() const { return reportDef_ != nullptr ? reportDef_->Row() : 0; }

DWORD CReport::GetRowCount() const { return rowSet_ != nullptr ? rowSet_->GetRowCount() : 0; }

LONG CReport::GetSelectedCount() const { return rowSet_ != nullptr ? rowSet_->SelectedCount() : 0; }

void CReport::CountVisible(DWORD& rows, DWORD& columns) {
  rows = 0;
  columns = 0;
  if (rowSet_ == nullptr) return;
  const DWORD n = GetColumnCount();
  for (DWORD c = 0; c < n; ++c)
    if (IsColumnVisible(static_cast<LONG>(c))) ++columns;
  std::vector<FindTest> tests;
  // Rows are left out only when the criteria yield at least one test; otherwise each row counts
  // without being tested.
  const bool hidesRows = Criteria().findTests(this, tests) && !tests.empty();
  CReportRow row;
  // GetNextRow writes the next row into the same object it is called on. The walk visits the whole
  // row set, so the cost grows with its size.
  for (bool more = rowSet_->GetFirstRow(row) != FALSE; more; more = row.GetNextRow(row) != FALSE)
    if (!hidesRows || !Unmatched(row, tests)) ++rows;
}

void CReport::SetCurrentRow(QWORD id) {
  CReportRowCursor cursor(this, id);
  QWORD first = id;
  // GetLineId replaces the given id with that of its line. If the cursor is invalid or the call
  // fails, the id is kept as passed.
  if (cursor.IsValid() && cursor.GetLineId(first)) {
    currentRow_ = first;
  } else {
    currentRow_ = id;
  }
}

BOOL CReport::IsCurrentReport() const { return ResultFrame().isCurrentReport(this) ? TRUE : FALSE; }

frame::CQueryOutputList* CReport::GetOutputList() const {
  // Null for a report that is not the current one, so callers must check before use.
  return IsCurrentReport() ? ResultFrame().outputList() : nullptr;
}

int CReport::IndexOfReport(const CReport* report) {
  const std::vector<CReport*>& reports = OpenReports();
  for (size_t i = 0; i < reports.size(); ++i)
    if (reports[i] == report) return static_cast<int>(i);
  return -1;
}

BOOL CReport::HasDisplayLines() const { return rowSet_ != nullptr && rowSet_->HasSegments(); }

BOOL CReport::GetLinkedColumn(LONG column, LONG& linked) const {
  return rowSet_ != nullptr ? rowSet_->GetLinkedColumn(column, linked) : FALSE;
}

// One more than the row set's own count, so a row set with no groups gives 1, and a report without
// a row set gives 0.
LONG CReport::GetGroupCount() const { return rowSet_ != nullptr ? rowSet_->GroupCount() + 1 : 0; }

LONG CReport::GetGroupDepth() const { return rowSet_ != nullptr ? rowSet_->GroupDepth() : 0; }

int CReport::GetColumnGroupIndex(LONG column, int level) const {
  return rowSet_ != nullptr ? rowSet_->GetColumnGroupIndex(column, level) : 0;
}

}  // namespace pm::reportnav::report
