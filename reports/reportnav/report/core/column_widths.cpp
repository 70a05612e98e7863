// Column widths: measuring a column by its heading and values, storing a
// measured or user-set width, the longest value text per column, and the
// row height that icons impose.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/marked_text.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav::report {
namespace {

LONG TextWidth(HDC dc, const char* text, int length) {
  // An empty text has no width and needs no call to the device.
  if (length <= 0) return 0;
  SIZE size{0, 0};
  GetTextExtentPoint32(dc, text, length, &size);
  return size.cx;
}

}  // namespace

// Takes the widest of the values, adds room for icon and pick list, and then makes sure that the
// heading fits. The result is in pixels, or 0 for a report without rows and for an invalid or
// hidden column. It also records the column's longest text through SetColumnTextLength, but does
// not store the width; that is left to the caller.
LONG CReport::CalcColumnWidth(LONG column, void* headingBar, HDC dc, BOOL selectedOnly,
                              HFONT normal, HFONT bold, HFONT heading, HFONT link,
                              const LineCallback* lines) {
  if (rowSet_ == nullptr || GetRowCount() == 0 || column < 0 ||
      static_cast<DWORD>(column) >= GetColumnCount() || !IsColumnVisible(column))
    return 0;
  const ReportGraphics& g = Graphics();
  if (normal == nullptr) normal = g.normal;
  if (bold == nullptr) bold = g.bold;
  if (heading == nullptr) heading = g.normal;
  if (link == nullptr) link = g.link;
  // Without a caller's context one is borrowed from the grid, and only that one is released at the
  // end. A caller's own context just gets its previous font back.
  const bool ownContext = dc == nullptr;
  if (ownContext) dc = ResultGrid().measureContext();
  if (dc == nullptr) return 0;
  HFONT font = IsColumnBold(column) ? bold : normal;
  HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;

  const int type = GetColumnType(column);
  const LONG blank = TextWidth(dc, " ", 1);
  LONG allowance = 0;
  DWORD textLength = 0;
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
    // Numbers are measured once, by the largest magnitude, so the room for a minus sign is always
    // included: -1234 and 987 are measured as "1234" plus this allowance.
    allowance = TextWidth(dc, "-   ", 4);
  } else if (type == RTM_COL_STRING) {
    allowance = TextWidth(dc, "    ", 4);
  } else if (type == RTM_COL_TIME) {
    RtmTime sample{0, 0, 0, 23, 8, 98, 3, 265, 0};
    // One sample text stands for all time values, so the loop over the rows measures none of them.
    char text[96];
    textLength = static_cast<DWORD>(FormatLongDateTime(text, sizeof text, sample));
    allowance = TextWidth(dc, "    ", 4) + TextWidth(dc, text, static_cast<int>(textLength));
  }

  // The low 16 bits are the icon width and the high 16 the style: 0x00030010 means style 3, 16
  // pixels wide.
  const DWORD iconInfo = GetColumnIconInfo(column);
  const LONG iconWidth = static_cast<LONG>(iconInfo & 0xFFFF);
  const int iconStyle = static_cast<int>(iconInfo >> 16);
  const HRTM iconMap = GetIconValueMap(column);

  const bool markup = rowSet_->IsMarkupColumn(column) != 0;
  const bool wrapped = rowSet_->IsColumnWrapped(column) != FALSE;
  LONG width = 0;
  LONG widest = 0;
  DWORD halfBound = 0;  // texts up to this length are not measured
  DWORD longest = 0;
  unsigned long largest = 0;
  LONG measured = 0;
  const LONG selected = rowSet_->SelectedCount();
  auto measureText = [&](const char* text, int length) {
    if (length <= 0) return;
    // Noted before the shortcut below, so the longest length is exact even for texts that are not
    // measured.
    longest = std::max(longest, static_cast<DWORD>(length));
    if (static_cast<DWORD>(length) <= halfBound) return;
    const LONG w = markup ? DrawMarkedUpText(dc, text, text, length, nullptr, 0, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, normal, bold, link)
                          : TextWidth(dc, text, length);
    if (w > widest) {
      widest = w;
      // Texts up to half as long as the widest one so far are skipped: after a widest text of 40
      // characters, one of 20 costs no call to the device. This matters with many rows.
      halfBound = static_cast<DWORD>(length) / 2;
    }
  };

  // The find's tests are read once, not once a row.
  std::vector<FindTest> tests;
  const bool hidesRows = Criteria().findTests(this, tests) && !tests.empty();
  CReportRow row;
  bool more = selectedOnly ? rowSet_->GetFirstSelectedRow(row) != FALSE
                           : rowSet_->GetFirstRow(row) != FALSE;
  std::string text;
  for (; more;
       more = selectedOnly ? row.GetNextSelectedRow(row) != FALSE : row.GetNextRow(row) != FALSE) {
    // Rows that the find hides do not take part in the width.
    if (hidesRows && Unmatched(row, tests)) continue;
    if (selectedOnly && !row.IsSelected()) continue;
    if (row.IsNull(column)) {
      // An empty cell asks for one blank and is not counted as measured.
      width = std::max(width, blank);
      continue;
    }
    RtmValue value;
    row.GetValue(column, value);
    // In style 3 the icon stands in place of the value, so a cell that has one needs no room for
    // text.
    if (iconStyle == 3 && iconMap != 0 && HasIconForValue(column, value)) continue;
    ++measured;
    if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
      // A short is held in the low word and must be cast to keep its sign: 0xFFFE is -2, not
      // 65534.
      const long n = type == RTM_COL_SHORT ? static_cast<SHORT>(value.low) : value.AsLong();
      largest = std::max(largest, static_cast<unsigned long>(std::labs(n)));
    } else if (type == RTM_COL_STRING) {
      const char* cell = value.AsText() != nullptr ? value.AsText() : "";
      // A wrapped cell is as wide as its widest line, so the lines are measured singly. The
      // caller's line splitter takes precedence over the row's own lines.
      if (lines != nullptr || wrapped) {
        LONG start = 0;
        LONG length = 0;
        for (int line = 0; lines != nullptr ? (*lines)(cell, line, start, length)
                                            : row.GetCellLine(column, line, start, length) != FALSE;
             ++line)
          measureText(cell + start, static_cast<int>(length));
      } else {
        measureText(cell, static_cast<int>(std::strlen(cell)));
      }
    }
    // Once as many cells are measured as there are selected rows, no further row can matter. Cells
    // that are null or show an icon are not counted, so with those the scan runs on to the end.
    if (selectedOnly && measured >= selected) break;
  }

  if (measured > 0) {
    if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
      char buffer[32];
      const int n = std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(largest));
      width = std::max(width, TextWidth(dc, buffer, n) + allowance);
      textLength = static_cast<DWORD>(n);
    } else if (type == RTM_COL_STRING) {
      width = std::max(width, widest + allowance);
      textLength = longest;
    } else {
      width = std::max(width, allowance);
    }
  } else {
    // All cells were null or icons, or the find hid the rows, so one blank is the starting width.
    width = blank;
  }

  if (iconWidth > 0) {
    // An icon in place of the text needs the larger of the two widths, while one beside the text
    // adds to it. For text of 50, an icon of 16 and a gap of 4 that is 50 or 70.
    if (iconStyle == 3) {
      width = std::max(width, iconWidth);
    } else {
      width += iconWidth + g.gap;
    }
  }
  if (HasPickListItem(column)) width += ResultGrid().scrollBarWidth() + g.gap;

  if (headingBar == nullptr) {
    HGDIOBJ before = heading != nullptr ? SelectObject(dc, heading) : nullptr;
    const char* title = GetColumnTitle(column);
    // The four blanks are margin for the width and are taken off again for the text length.
    std::string shown = std::string(title != nullptr ? title : "") + "    ";
    width = std::max(width, TextWidth(dc, shown.c_str(), static_cast<int>(shown.size())));
    textLength = std::max(textLength, static_cast<DWORD>(shown.size() - 4));
    if (before != nullptr) SelectObject(dc, before);
  } else {
    width = std::max<LONG>(width,
                           ResultGrid().headingWidthNeeded(headingBar, PositionOfColumn(column)));
  }
  // The font is put back before the context is released, so the grid gets it as it was.
  if (previous != nullptr) SelectObject(dc, previous);
  if (ownContext) ResultGrid().releaseContext(dc);
  SetColumnTextLength(column, textLength);
  return width;
}

// Stores the width in the report and in its view first, and then tells the grid if this report is
// the current one. The grid is asked to rebuild when the column wraps its text and wrapping at the
// new width reports a change.
void CReport::SetColumnWidth(LONG column, LONG width) {
  if (column < 0 || static_cast<DWORD>(column) >= GetColumnCount()) return;
  SetColumnPixelWidth(column, width);
  SetStoredColumnWidth(column, width);
  if (!IsCurrentReport()) return;
  const bool rebuild =
      rowSet_ != nullptr && rowSet_->IsWrapColumn(column) && rowSet_->WrapColumn(column) != FALSE;
  ResultGrid().columnResized(this, PositionOfColumn(column), width, rebuild);
}

void CReport::SetLaidOut(BOOL on) {
  if (on) {
    // The icon sizes must be brought up to date first, because the line height uses
    // maxIconHeight_. With a default height of 16, an icon of 32 and a margin of 2 give lines of
    // 34. Turning the state off keeps the last line height.
    RecalcIconSizes();
    lineHeight_ =
        std::max<LONG>(Graphics().defaultLineHeight, maxIconHeight_ + Graphics().iconMargin);
  }
  laidOut_ = on != FALSE;
}

HFONT CReport::GetColumnFont(LONG column) const {
  return IsColumnBold(column) ? Graphics().bold : Graphics().normal;
}

}  // namespace pm::reportnav::report
