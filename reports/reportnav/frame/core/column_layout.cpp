/*
 * Works out the widths, order and sort state of a report's columns and puts them on a heading bar.
 * LayoutColumns does the full job: it measures the rows, shares the free width among columns that
 * need several lines, wraps their cells and keeps the widths in the report. RefreshColumns
 * rebuilds the bar from those kept widths without reading rows. The report and the local arrays go
 * by column number, the bar by display position, so each step converts between the two.
 */
#include "reports/reportnav/frame/core/column_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/frame/core/grid_edit.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/marked_text.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::frame {

namespace {
DWORD g_lineLimit = 0x7FFFFFFEu;

// Answers 0 for a null device context, for empty text and, because the size starts at zero, for a
// failed measurement. The text needs no terminating null, so slices of a wrapped cell can be
// measured in place.
int Width(HDC dc, const char* text, size_t length) {
  if (dc == nullptr || length == 0) return 0;
  SIZE s{};
  GetTextExtentPoint32(dc, text, static_cast<int>(length), &s);
  return s.cx;
}
int Width(HDC dc, const std::string& text) { return Width(dc, text.data(), text.size()); }

int MarkedWidth(HDC dc, const std::string& text) {
  return DrawMarkedUpText(dc, text.c_str(), text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool IsRightColumn(const CReport* report, LONG column) {
  const int type = report->GetColumnType(column);
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG) return true;
  std::string keyword;
  return report->RowSet()->GetColumnKeyword(column, keyword) && keyword == "right";
}

// Whether the report has an edit operation for the column (on any row).
bool IsEditColumn(CReport* report, LONG c) {
  return GridEdit().findOperation(report, 0, c) != nullptr;
}

// Text, picture, alignment and natural width of the heading at display
// position p: an editable column shows the editable-column picture.
int PlaceHeading(CReport* report, CHeadingLayout& bar, HDC dc, int gap, int p, LONG c) {
  const std::string title = report->GetColumnTitle(c);
  const bool editable = IsEditColumn(report, c);
  const int natural = CHeadingLayout::CalcColumnWidth(editable ? kEditColumnBitmapWidth : 0,
                                                      Width(dc, title), !title.empty(), gap);
  bar.SetColumn(p, title, natural);
  if (editable) bar.SetColumnBitmap(p, kEditColumnBitmap);
  bar.SetColumnAlign(p, IsRightColumn(report, c) ? 1 : 0);
  return natural;
}

// A report without a segments table has not overflowed. The limit itself is still allowed: with a
// limit of 100, 100 rows pass and 101 overflow.
bool Overflowed(const CReport* report) {
  const HRTM segments = report->RowSet()->SegmentsTable();
  return segments != 0 && rtm_get_nrows(segments) > g_lineLimit;
}

}  // namespace

DWORD SetDisplayLineLimit(DWORD limit) {
  const DWORD old = g_lineLimit;
  g_lineLimit = limit;
  return old;
}
DWORD DisplayLineLimit() { return g_lineLimit; }

// Settings are only switched on here: a heading without brackets or keyword leaves the column's
// collapse, popup and keyword settings as they were.
void ApplyColumnHeadings(CReport* report) {
  if (report == nullptr || report->RowSet() == nullptr) return;
  for (DWORD c : report->ColumnsInOrder()) {
    const LONG column = static_cast<LONG>(c);
    const char* raw = report->GetColumnHeading(column);
    if (raw == nullptr) continue;
    WORD flags = 0;
    std::string keyword;
    report->ParseColumnHeading(raw, column, &flags, nullptr, nullptr, FALSE, &keyword);
    if (flags & report::kHeadCloseBracket) report->CollapseColumn(column);
    if (flags & report::kHeadOpenBracket) report->SetColumnPopup(column, TRUE);
    if (!keyword.empty()) report->RowSet()->SetColumnKeyword(column, keyword);
  }
}

void SetHeadings(CReport* report, CHeadingLayout& bar, HDC dc, int gap) {
  if (report == nullptr) return;
  const std::vector<DWORD>& order = report->ColumnsInOrder();
  for (size_t p = 0; p < order.size(); ++p) {
    const LONG c = static_cast<LONG>(order[p]);
    const int natural = PlaceHeading(report, bar, dc, gap, static_cast<int>(p), c);
    if (!report->IsColumnVisible(c)) {
      bar.SetColumnWidth(static_cast<int>(p), 0);
      bar.SetColumnHidden(static_cast<int>(p), true);
      continue;
    }
    bar.SetColumnHidden(static_cast<int>(p), false);
    const LONG kept = report->GetColumnPixelWidth(c);
    // A kept width of 0 means that none is known: kept 0 and natural 85 give 85, kept 120 gives
    // 120.
    bar.SetColumnWidth(static_cast<int>(p), kept > 0 ? kept : natural);
  }
}

LayoutMetrics MeasureLayout(HDC normal) {
  LayoutMetrics m;
  m.minus = Width(normal, std::string("-   "));
  m.blanks = Width(normal, std::string("    "));
  m.blank = Width(normal, std::string(" "));
  m.sample = Width(normal, std::string("this is a typical short line"));
  // One and a half sample lines in whole pixels: a sample of 141 gives 423 / 2 = 211.
  m.threshold = 3 * m.sample / 2;
  return m;
}

// Headings give the minimum widths, a first pass over the rows measures cells, and type and icon
// rules turn that into widths. The wrapping pass has to come after this, because the room for
// wrapped columns depends on the sum of the others.
bool LayoutColumns(CReport* report, CHeadingLayout& bar, HDC normal, HDC bold, int clientWidth,
                   int gap) {
  if (report == nullptr || report->RowSet() == nullptr) return false;
  if (bold == nullptr) bold = normal;
  report::CReportRowSet* set = report->RowSet();
  const LONG n = static_cast<LONG>(report->GetColumnCount());
  const size_t count = static_cast<size_t>(std::max<LONG>(n, 0));
  const LayoutMetrics m = MeasureLayout(normal);
  const int dateNormal = LongDateTimeWidth(normal);
  const int dateBold = LongDateTimeWidth(bold);

  // These arrays go by column number, not display position. minimum holds the stored or heading
  // width, measured the widest cell in pixels, longest the longest text in characters, largest the
  // greatest absolute number; wraps marks columns that need more than one line.
  std::vector<int> minimum(count, 0), measured(count, 0);
  std::vector<bool> wraps(count, false);
  std::vector<DWORD> longest(count, 0);
  std::vector<LONG> largest(count, 0);
  bar.RemoveAllColumns();
  const std::vector<DWORD>& order = report->ColumnsInOrder();
  for (size_t p = 0; p < order.size(); ++p) {
    const LONG c = static_cast<LONG>(order[p]);
    const int natural = PlaceHeading(report, bar, normal, gap, static_cast<int>(p), c);
    if (!report->IsColumnVisible(c)) {
      bar.SetColumnWidth(static_cast<int>(p), 0);
      bar.SetColumnHidden(static_cast<int>(p), true);
    } else if (report->HasStoredColumnWidth(c)) {
      // A stored width is final: later steps do not enlarge it, they only find out whether cells
      // wrap at that width.
      minimum[static_cast<size_t>(c)] = report->GetColumnPixelWidth(c);
      bar.SetColumnWidth(static_cast<int>(p), minimum[static_cast<size_t>(c)]);
    } else {
      minimum[static_cast<size_t>(c)] = natural;
    }
  }

  // First pass: every visible column.
  DWORD rows = 0;
  CReportRow row;
  std::vector<DWORD> starts, lengths;
  for (bool ok = set->GetFirstRow(row); ok; ok = row.GetNextRow(row)) {
    // Rows skipped here are skipped by the wrapping pass too. They do not count in rows, so a
    // result with only such rows gets the default widths of an empty one.
    if (row.HasUnmatchedTest()) continue;
    ++rows;
    for (LONG c = 0; c < n; ++c) {
      const size_t i = static_cast<size_t>(c);
      if (!report->IsColumnVisible(c)) continue;
      if (row.IsNull(c)) {
        measured[i] = std::max(measured[i], m.blank);
        continue;
      }
      RtmValue value;
      row.GetValue(c, value);
      // The high word of the icon info is the kind, the low word the icon's width. A kind 3 value
      // shown as an icon has no text to measure; its room is reserved further down.
      if ((report->GetColumnIconInfo(c) >> 16) == 3 && report->HasIconForValue(c, value)) continue;
      const bool boldColumn = report->IsColumnBold(c) != 0;
      HDC dc = boldColumn ? bold : normal;
      if (report->HasStoredColumnWidth(c)) {
        if (set->IsWrapColumn(c) && !wraps[i]) {
          std::string text;
          row.GetText(c, text, FALSE);
          if (set->WrapText(c, text.c_str(), starts, lengths, report->GetColumnPixelWidth(c), dc) >
              1)
            wraps[i] = true;
        }
        continue;
      }
      switch (report->GetColumnType(c)) {
        case RTM_COL_SHORT:
        case RTM_COL_LONG:
          // Only the largest magnitude is kept, and its digits are measured once after the loop,
          // with room for a minus sign added there. Values -1234 and 56 leave 1234.
          largest[i] = std::max<LONG>(largest[i], std::abs(value.AsLong()));
          break;
        case RTM_COL_STRING: {
          std::string text;
          row.GetText(c, text, FALSE);
          const bool markup = set->IsMarkupColumn(c) != 0;
          longest[i] = std::max<DWORD>(longest[i], static_cast<DWORD>(text.size()));
          int w = markup ? MarkedWidth(dc, text) : Width(dc, text);
          if (set->IsWrapColumn(c) && (w > m.threshold || text.find('\n') != std::string::npos)) {
            // Width 0: broken at line feeds, long lines at a blank after
            // about 32 characters.
            set->WrapText(c, text.c_str(), starts, lengths, 0, dc);
            // The unbroken width no longer counts; the widest of the broken lines replaces it.
            // Text that stays on one line does not mark the column as wrapping.
            w = 0;
            for (size_t k = 0; k < starts.size(); ++k)
              w = std::max(w, Width(dc, text.data() + starts[k], lengths[k]));
            if (starts.size() > 1) wraps[i] = true;
          }
          measured[i] = std::max(measured[i], w);
          break;
        }
        case RTM_COL_TIME:
          measured[i] = std::max(measured[i], boldColumn ? dateBold : dateNormal);
          break;
        case RTM_COL_BYTES: {
          // Binary data is shown as its hex text.
          std::string text;
          row.GetText(c, text, FALSE);
          longest[i] = std::max<DWORD>(longest[i], static_cast<DWORD>(text.size()));
          measured[i] = std::max(measured[i], Width(dc, text));
          break;
        }
        default:
          break;
      }
    }
  }

  // Widths by type, icons, tree buttons, pick lists.
  int fixed = 0, wrapping = 0;
  for (LONG c = 0; c < n; ++c) {
    const size_t i = static_cast<size_t>(c);
    report->SetColumnTextLength(c, 0);
    if (!report->IsColumnVisible(c)) continue;
    const int p = static_cast<int>(report->PositionOfColumn(c));
    int width = bar.ColumnWidth(p);
    if (!report->HasStoredColumnWidth(c)) {
      const int type = report->GetColumnType(c);
      if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
        char number[32];
        std::snprintf(number, sizeof number, "%ld",
                      static_cast<long>(rows == 0 ? 10000 : largest[i]));
        width = Width(normal, std::string(number)) + m.minus;
        longest[i] = static_cast<DWORD>(std::strlen(number));
      } else {
        if (type == RTM_COL_TIME) {
          char date[96];
          longest[i] = static_cast<DWORD>(FormatLongDateTime(date, sizeof date, RtmTime{}));
        }
        width = rows == 0 ? m.sample : measured[i] + m.blanks;
      }
      const DWORD icon = report->GetColumnIconInfo(c);
      const int iconWidth = static_cast<int>(icon & 0xFFFF);
      // Kinds 1 and 2 need room beside the text, kind 3 only room for the icon. Icon info
      // 0x00010010 is kind 1 with 16 pixels and, at a gap of 6, adds 22; as kind 3 it would raise
      // a width of 10 to 22 and leave 50 alone.
      if ((icon >> 16) == 1 || (icon >> 16) == 2) width += iconWidth + gap;
      if ((icon >> 16) == 3) width = std::max(width, iconWidth + gap);
      if (report->IsColumnCollapsed(c)) width += 12;
      if (report->HasPickListItem(c)) width += report::ResultGrid().scrollBarWidth() + gap;
      // The bar still holds the heading's natural width from PlaceHeading, so the column does not
      // get narrower than its heading.
      width = std::max(width, bar.ColumnWidth(p));
      bar.SetColumnWidth(p, width);
    }
    if (wraps[i]) {
      ++wrapping;
    } else {
      fixed +=
          report->HasStoredColumnWidth(c) ? report->GetColumnPixelWidth(c) : bar.ColumnWidth(p);
    }
  }

  if (wrapping > 0) {
    // The free width is split evenly, but a share does not drop below the sample line. With 800
    // client pixels, gap 6 and 394 fixed, two columns get 200 each. With 700 fixed the split gives
    // 47, so a sample of 140 is used and the columns run past the client width.
    const int share = std::max((clientWidth - gap - fixed) / wrapping, m.sample);
    for (LONG c = 0; c < n; ++c) {
      const size_t i = static_cast<size_t>(c);
      if (!wraps[i]) continue;
      const int p = static_cast<int>(report->PositionOfColumn(c));
      if (report->HasStoredColumnWidth(c)) {
        measured[i] = report->GetColumnPixelWidth(c);
      } else {
        bar.SetColumnWidth(p, std::max(minimum[i], share));
        measured[i] = 0;
      }
      longest[i] = 0;
    }
    for (bool ok = set->GetFirstRow(row); ok; ok = row.GetNextRow(row)) {
      if (row.HasUnmatchedTest()) continue;
      for (LONG c = 0; c < n; ++c) {
        const size_t i = static_cast<size_t>(c);
        if (!wraps[i] || row.IsNull(c)) continue;
        const int p = static_cast<int>(report->PositionOfColumn(c));
        HDC dc = report->IsColumnBold(c) ? bold : normal;
        std::string text;
        row.GetText(c, text, FALSE);
        // The text gets the column's width less the gap; the gap is added back when the lines are
        // measured below.
        set->WrapText(c, text.c_str(), starts, lengths, bar.ColumnWidth(p) - gap, dc);
        row.SetCellLines(c, starts, lengths);
        // Checked after each cell, so wrapping stops as soon as the limit is passed. At this point
        // neither the pixel widths nor the laid-out mark have been set by this call.
        if (Overflowed(report)) {
          CMessage overflow(kMsgRowLimit, 2, 1);
          overflow.Display();
          return false;
        }
        for (size_t k = 0; k < lengths.size(); ++k) {
          longest[i] = std::max(longest[i], lengths[k]);
          if (!report->HasStoredColumnWidth(c))
            measured[i] =
                std::max(measured[i], Width(dc, text.data() + starts[k], lengths[k]) + gap);
        }
      }
    }
    for (LONG c = 0; c < n; ++c) {
      const size_t i = static_cast<size_t>(c);
      if (!wraps[i]) continue;
      const int p = static_cast<int>(report->PositionOfColumn(c));
      bar.SetColumnWidth(p, std::max(measured[i], minimum[i]));
    }
  }

  for (LONG c = 0; c < n; ++c) {
    const size_t i = static_cast<size_t>(c);
    const int p = static_cast<int>(report->PositionOfColumn(c));
    // A hidden column stores 0 here, which SetHeadings reads as no kept width if the column is
    // shown later.
    report->SetColumnPixelWidth(c, bar.ColumnWidth(p));
    const DWORD title = static_cast<DWORD>(std::strlen(report->GetColumnTitle(c)));
    report->SetColumnTextLength(c, std::max(longest[i], title));
  }
  report->SetLaidOut(TRUE);
  return true;
}

// bold and clientWidth matter only when the full layout runs; a report already laid out keeps its
// widths when the window size changes.
bool RefreshColumns(CReport* report, CHeadingLayout& bar, HDC normal, HDC bold, int clientWidth,
                    int gap) {
  if (report == nullptr) return false;
  if (!report->IsLaidOut()) return LayoutColumns(report, bar, normal, bold, clientWidth, gap);
  bar.RemoveAllColumns();
  SetHeadings(report, bar, normal, gap);
  report->SetLaidOut(TRUE);
  return true;
}

// Boundary b lies to the right of position b, and -1 to the left of the first column. Taking the
// column out shifts those behind it down by one, so a move right lands on b and a move left on b +
// 1: from 1 to boundary 3 gives 3, from 3 to boundary 0 gives 1.
int MoveTarget(int from, int boundary, int count) {
  if (from < 0 || from >= count || boundary < -1 || boundary >= count) return -1;
  return from < boundary + 1 ? boundary : boundary + 1;
}

bool MoveColumn(CReport* report, int from, int boundary) {
  if (report == nullptr) return false;
  const int count = static_cast<int>(report->GetColumnCount());
  const int t = MoveTarget(from, boundary, count);
  if (t < 0 || t == from) return false;
  std::vector<DWORD> positions = report->Positions();
  // Closes the gap the column leaves, then opens one at the target. For columns A B C D with from
  // 0 and t 2, positions 0 1 2 3 become 0 0 1 2, then 0 0 1 3; setting A to 2 gives the order B C
  // A D. The moved column's own entry may shift on the way, so it has to be written last.
  for (DWORD& p : positions) {
    if (static_cast<int>(p) > from) --p;
  }
  const DWORD moved = report->ColumnAtPosition(static_cast<DWORD>(from));
  for (DWORD& p : positions) {
    if (static_cast<int>(p) >= t) ++p;
  }
  positions[moved] = static_cast<DWORD>(t);
  report->SetColumnOrder(positions);
  return true;
}

bool ToggleSortAt(CReport* report, int position) {
  if (report == nullptr || position < 0 ||
      static_cast<DWORD>(position) >= report->ColumnsInOrder().size())
    return false;
  const LONG c = static_cast<LONG>(report->ColumnAtPosition(static_cast<DWORD>(position)));
  // An unsorted or descending column turns ascending, so a click does not ask for the sort to be
  // removed; SortCommand does that with direction 0.
  return report->SortByColumn(c, report->IsSortedBy(c, 1) ? 2 : 1) != 0;
}

bool SortCommand(CReport* report, LONG column, int direction) {
  if (report == nullptr || column < 0 || static_cast<DWORD>(column) >= report->GetColumnCount())
    return false;
  return report->SortByColumn(column, report->IsSortedBy(column, direction) ? 0 : direction) != 0;
}

bool SortNeedsRelayout(const CReport* report) {
  return report->HasDisplayLines() || report->FindCriteria() != nullptr;
}

// Collapse and find exclude each other: an expanded column with a find cannot be collapsed, and a
// collapsed one offers no find. valid is tested before each column query, which keeps null reports
// and bad column numbers away from the report.
ColumnCommandState GetColumnCommandState(const CReport* report, LONG column, CommandId command) {
  ColumnCommandState s;
  const bool valid =
      report != nullptr && column >= 0 && static_cast<DWORD>(column) < report->GetColumnCount();
  switch (command) {
    case ID_COLUMN_COLLAPSE:
      s.enabled = valid && !(report->HasColumnFind(column) && !report->IsColumnCollapsed(column));
      s.checked = valid && report->IsColumnCollapsed(column);
      break;
    case ID_COLUMN_FIND:
      s.enabled = valid && !report->IsColumnCollapsed(column);
      s.checked = valid && !report->IsColumnCollapsed(column) && report->HasColumnFind(column);
      break;
    case ID_COLUMN_SORT_UP:
    case ID_COLUMN_SORT_DOWN:
      s.enabled = report != nullptr;
      s.checked = valid && report->IsSortedBy(column, command == ID_COLUMN_SORT_UP ? 1 : 2);
      break;
    default:
      s.enabled = valid;
      break;
  }
  return s;
}

}  // namespace pm::reportnav::frame
