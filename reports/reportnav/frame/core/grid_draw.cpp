/*
 * Paints one grid line on a device context and leaves in the caller's state the links it drew and
 * the repeated cells it blanked in a selected row. DrawGridItem first settles what the line is
 * (new-row line, first or continuation line, last of its row), then walks the columns in display
 * order with a running x that each cell's drawn width advances. Repeat blanking is stepped along
 * with that walk, so rules and texts depend on the columns already passed. GetCellIcon supplies
 * the icon and the offset that the text placement builds on.
 */
#include "reports/reportnav/frame/core/grid_draw.h"

#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/shell/core/trans_bitmap.h"

namespace pm::reportnav::frame {

namespace {
using report::Graphics;
using report::kMarkExpanded;
using report::kMarkRunEnd;

// Without a callback, kColourWindow and kColourHighlightText both fall to the default, white.
COLORREF Colour(const GridDrawState& state, int index) {
  if (state.sysColor) return state.sysColor(index);
  switch (index) {
    case kColourWindowText:
      return RGB(0, 0, 0);
    case kColourHighlight:
      return RGB(0, 0, 128);
    case kColourGrayText:
      return RGB(128, 128, 128);
    case kColourButtonFace:
      return RGB(192, 192, 192);
    default:
      return RGB(255, 255, 255);
  }
}

int Gap() { return Graphics().gap > 0 ? Graphics().gap : 3; }

// A null or unreadable bitmap counts as 0 by 0, so the centring sums of the callers still work.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (bitmap == nullptr || GetObject(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

// FillRect leaves out the right and bottom edges, so left to left + 1 is a bar one pixel wide.
void Bar(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
}

// LineTo leaves out the end point; a caller that wants the last pixel passes one more, as the
// rules with cell.right + 1 do.
void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}
}  // namespace

// The outputs are written only when the answer is true, and even then the bitmap can be null,
// which the caller has to test. The column's info holds the style in its high word and the room
// for the icon in its low word: 0x00010010 with a gap of 3 is style 1 with the text at 16 + 3 =
// 19.
bool GetCellIcon(CReport* report, const CReportRow& row, LONG column, const RECT& cell,
                 HBITMAP* bitmap, int* iconLeft, int* iconWidth, int* iconHeight, int* textOffset) {
  const DWORD info = report->GetColumnIconInfoIfAny(column);
  const int style = static_cast<int>(info >> 16);
  if (style == 0) return false;
  RtmValue value;
  if (!row.GetValue(column, value)) return false;
  *bitmap = report->GetIconForValue(column, value);
  const SIZE size = BitmapSize(*bitmap);
  *iconWidth = size.cx;
  *iconHeight = size.cy;
  switch (style) {
    case 1:
      *iconLeft = 0;
      *textOffset = static_cast<int>(info & 0xFFFF) + Gap();
      break;
    case 2:
      *iconLeft = -1;
      *textOffset = 0;
      break;
    // A 16 pixel icon in a 50 pixel cell starts at 17; one wider than the cell starts at 0 and not
    // left of it. The offset -1 tells the drawing to leave the text out.
    default:
      *iconLeft = std::max(0, static_cast<int>(cell.right - cell.left - size.cx) / 2);
      *textOffset = -1;
      break;
  }
  return true;
}

void DrawGridItem(GridDrawState& state, const DRAWITEMSTRUCT& d) {
  CGridLines* lines = state.lines;
  CReport* report = lines ? lines->Report() : nullptr;
  const CHeadingLayout* bar = lines ? lines->Bar() : nullptr;
  const RECT& item = d.rcItem;
  if (item.right <= item.left || item.bottom <= item.top || report == nullptr || bar == nullptr)
    return;
  const int lineHeight = report->LineHeight() > 0 ? report->LineHeight() : item.bottom - item.top;
  if (lineHeight < 1) return;
  const int index = static_cast<int>(d.itemID);
  const QWORD id = lines->GetLineId(index);
  if (id == kNoLineId) return;
  const bool newRow = id == kNewRowLineId;
  HDC dc = d.hDC;
  const report::CReportRowSet* set = report->RowSet();
  const report::ReportGraphics& g = Graphics();
  const int gap = Gap();

  // The links are collected afresh for each drawn line, while kGridRowHasLinks is only set below
  // and not cleared here.
  state.links.clear();
  CReportRowCursor cursor(report, id);
  const int previousItem = newRow ? -1 : lines->PreviousRowItem(index);
  CReportRowCursor previous(report, lines->GetLineId(previousItem));
  const bool havePrevious = previousItem >= 0 && previous.IsValid();
  int number = 0, count = 1;
  // The new-row line keeps kind 0 and count 1, so it counts as both the first and the last line of
  // its row.
  const int kind = newRow ? 0 : cursor.GetLineKind(number, count);
  const bool continuation = kind == 2 || kind == 3;
  const bool firstLine = count == 1 || kind == 1 || kind == 0;
  // The trailing special lines are left out: with 10 lines of which 2 trail, index 7 is the last
  // real one and gets the closing rule.
  const bool lastReal = index == lines->Count() - 1 - lines->Trailing();
  const bool lastOfRow = count == 1 || !SameRow(lines->GetLineId(index + 1), id) || lastReal;
  const bool findMarks = report->ShowsFindMarks() != 0;

  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HBRUSH window = CreateSolidBrush(Colour(state, kColourWindow));
  HBRUSH highlight = CreateSolidBrush(Colour(state, kColourHighlight));
  HPEN gridPen = CreatePen(PS_SOLID, 0, Colour(state, kColourButtonFace));
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, gridPen);
  HGDIOBJ oldFont = SelectObject(
      dc, g.normal ? static_cast<HGDIOBJ>(g.normal) : GetStockObject(DEFAULT_GUI_FONT));
  const COLORREF oldColour = GetTextColor(dc);

  const bool selected = !newRow && cursor.IsSelected();
  // Reset only for a selected row; after any other row the vector still holds what an earlier call
  // left.
  if (selected) state.blanked.assign(report->GetColumnCount(), 0);
  HBRUSH brush = selected ? highlight : window;
  report::CReportRow focus;
  const bool focusRow = !newRow && set->GetFocusRow(focus) && focus.Position() == cursor.Position();
  // Without a checkered brush the focus edges take the row's own background and do not stand out.
  HBRUSH edgeBrush = focusRow && g.checkeredBrush ? g.checkeredBrush : brush;

  // x is where a cell's content starts, relative to the item. With gap 3 and width 60 the first
  // cell fills pixels 1 to 59, its grid line stands at 60, and x moves from 3 to 63, so the next
  // cell starts at 61.
  int x = gap;
  // The mark column keeps the window colour even in a selected row, and only the first line of a
  // row carries the mark.
  if (findMarks) {
    const int width = report::FindMarkColumnWidth();
    Bar(dc, item.left, item.top, item.left + gap + width, item.bottom, window);
    if (firstLine && !newRow && cursor.MatchesFind() && g.findMark) {
      const int y = item.top + (lineHeight - g.findMarkSize.cy) / 2;
      DrawTransparentBitmap(dc, g.findMark, POINT{item.left + x, y}, g.transparent);
    }
    x += width;
  }

  CRepeatBlanking blanking(cursor, previous, havePrevious && !newRow);
  const std::vector<DWORD>& order = report->ColumnsInOrder();
  int firstShown = -1, lastShown = -1;
  for (size_t p = 0; p < order.size(); ++p)
    if (lines->IsColumnShown(static_cast<LONG>(order[p]))) {
      if (firstShown < 0) firstShown = static_cast<int>(p);
      lastShown = static_cast<int>(p);
    }
  bool chainStart = true, topRule = false;
  bool buttonDrawn = false;
  int lastRight = item.left;
  for (size_t pp = 0; pp < order.size() && item.left + x <= item.right; ++pp) {
    const int p = static_cast<int>(pp);
    const LONG c = static_cast<LONG>(order[pp]);
    // This and the blanking restart come before the test for hidden columns, so a group that
    // begins at a hidden column still takes effect at the next shown one.
    if (set->HasBarFlag(c)) chainStart = true;
    blanking.Restart(c);
    if (!lines->IsColumnShown(c)) continue;
    const int width = bar->DrawnWidth(p);
    const int start = x;
    const bool bold = report->IsColumnBold(c) != 0;
    const bool grayed = report->IsColumnGrayed(c) != 0;
    const bool collapsed = report->IsColumnCollapsed(c) != 0;
    const bool markup = set->IsMarkupColumn(c) != 0;
    const bool leftRule = set->HasColonFlag(c) != 0;
    const bool numberColumn = set->IsRowNumberColumn(c) != 0;
    const bool hasButton =
        collapsed && !continuation && !newRow && cursor.IsCellMarked(c, kMarkRunEnd);
    // The in-place editor covers this cell; x still has to advance or the following columns would
    // move left.
    if (id == state.editLine && c == state.editColumn) {
      x = start + width;
      continue;
    }
    // The row-number column is not compared: the next shown column decides.
    blanking.Step(c, !numberColumn);
    // The first shown column of a group decides for the whole group: a top rule is drawn only
    // where that column's value does not repeat the row above.
    if (chainStart) {
      topRule = firstLine && !blanking.Active();
      chainStart = false;
    }
    RECT cell{item.left + x - gap + 1, item.top, item.left + x - gap + width, item.bottom};
    FillRect(dc, &cell, brush);
    SelectObject(dc, gridPen);
    Line(dc, cell.right, cell.top, cell.right, cell.bottom);
    // The black rule lies on the pixel of the previous cell's grid line, so it has to be drawn
    // after that line.
    if (leftRule) Bar(dc, cell.left - 1, cell.top, cell.left, cell.bottom, black);
    if (focusRow) {
      // The frame goes round the whole row, not each line: top edge on its first line, bottom edge
      // on its last, sides at the outer shown columns.
      if (p == firstShown && state.scroll <= 0)
        Bar(dc, cell.left, cell.top, cell.left + 1, cell.bottom, edgeBrush);
      if (p == lastShown) Bar(dc, cell.right - 1, cell.top, cell.right, cell.bottom, edgeBrush);
      if (firstLine) Bar(dc, cell.left, cell.top, cell.right, cell.top + 1, edgeBrush);
      if (lastOfRow) Bar(dc, cell.left, cell.bottom - 1, cell.right, cell.bottom, edgeBrush);
    } else {
      if (topRule) Line(dc, cell.left, cell.top, cell.right + 1, cell.top);
      if (lastReal) Line(dc, cell.left, cell.bottom - 1, cell.right + 1, cell.bottom - 1);
    }
    if (newRow) {
      // DrawFocusRect inverts pixels, so it relies on the cell having just been filled.
      RECT focusRect{cell.left + 2, cell.top + 1, cell.right - 2, cell.bottom - 1};
      DrawFocusRect(dc, &focusRect);
    }
    // Taken before the button is drawn: the button's own column still shows its text, while the
    // columns after it stay empty.
    const bool buttonBefore = buttonDrawn;
    if (hasButton && !buttonDrawn) {
      HBITMAP b = cursor.IsCellMarked(c, kMarkExpanded) ? g.minusBox : g.plusBox;
      if (b != nullptr) {
        const SIZE s = BitmapSize(b);
        DrawTransparentBitmap(dc, b, POINT{item.left + x, item.top + (lineHeight - s.cy) / 2},
                              g.transparent);
      }
      buttonDrawn = true;
    }
    // Every line of a collapsed column is indented, with or without a button, so that its texts
    // line up.
    if (collapsed) x += kTreeButtonWidth;
    const bool blank = blanking.MinusBlank(c);
    if (blank && selected && static_cast<size_t>(c) < state.blanked.size())
      state.blanked[static_cast<size_t>(c)] = 1;
    // The row-number column is written even while the values around it are blanked as repeats.
    if (!buttonBefore && !newRow && !blank && (!blanking.Active() || numberColumn)) {
      std::string text;
      LONG spanStart = 0, spanLength = 0;
      // Continuation lines show only the wrapped columns' parts.
      const bool haveText = (!continuation || report->GetColumnType(c) == RTM_COL_STRING) &&
                            cursor.GetLineSpan(c, text, spanStart, spanLength, FALSE) != 0 &&
                            spanLength > 0;
      SetTextColor(dc, Colour(state, selected ? kColourHighlightText
                                     : grayed ? kColourGrayText
                                              : kColourWindowText));
      HBITMAP icon = nullptr;
      int iconLeft = 0, iconWidth = 0, iconHeight = 0, textOffset = 0;
      const bool haveIcon = !continuation &&
                            GetCellIcon(report, cursor, c, cell, &icon, &iconLeft, &iconWidth,
                                        &iconHeight, &textOffset) &&
                            icon != nullptr;
      // A column with icons may have none for this value. Resetting the offset lets the text
      // appear at the normal place, even in style 3 where -1 would suppress it.
      if (!haveIcon) textOffset = 0;
      if (haveText || haveIcon) {
        if (bold && g.bold) SelectObject(dc, g.bold);
        const char* line = haveText ? text.c_str() + spanStart : "";
        const int length = haveText ? static_cast<int>(spanLength) : 0;
        int textWidth = 0;
        if (haveText && textOffset >= 0) {
          if (markup) {
            // This call passes no cell and no link list and serves for the width; the second one
            // below draws and collects the links.
            textWidth =
                DrawMarkedUpText(dc, line, text.c_str(), length, nullptr, 0, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, g.normal, g.bold, g.link);
          } else {
            SIZE s{};
            GetTextExtentPoint32(dc, line, length, &s);
            textWidth = s.cx;
          }
          if (bar->GetColumnAlign(p) == 1) {
            // Puts the text one gap before the cell's right edge: width 100, text 40 and gap 3
            // give 54. In a collapsed column x has already moved by 12, so the offset is 42.
            textOffset = width - (textWidth + 2 * gap) - (collapsed ? kTreeButtonWidth : 0);
          }
          const int tx = item.left + x + textOffset;
          if (markup) {
            const size_t before = state.links.size();
            std::vector<pm::reportnav::CHotSpot> found;
            DrawMarkedUpText(dc, line, text.c_str(), length, &cell, tx - cell.left, nullptr,
                             nullptr, nullptr, nullptr, &found, g.normal, g.bold, g.link);
            state.links.insert(state.links.end(), found.begin(), found.end());
            if (state.links.size() > before) state.flags |= kGridRowHasLinks;
          } else {
            ExtTextOut(dc, tx, item.top, ETO_CLIPPED, &cell, line, static_cast<UINT>(length),
                       nullptr);
          }
        }
        if (haveIcon) {
          const int left = iconLeft == -1 ? textOffset + textWidth + gap : iconLeft;
          const int free = lineHeight - iconHeight;
          // An icon alone is centred in the line; beside text it moves down by at most one pixel.
          // With 4 pixels free that is 2 against 1.
          const int top = textOffset < 0 ? free / 2 : std::min(free, 2) / 2;
          // The icons of the library are drawn on magenta, as every bitmap here.
          DrawTransparentBitmap(dc, icon, POINT{item.left + x + left, item.top + top},
                                g.transparent);
        }
        // The bold font may still be selected, and the next cell is measured with whatever font
        // the context holds.
        SelectObject(dc,
                     g.normal ? static_cast<HGDIOBJ>(g.normal) : GetStockObject(DEFAULT_GUI_FONT));
      }
    }
    // Counts from the cell's start, which drops the button indent added to x.
    x = start + width;
    lastRight = item.left + x - gap + 1;
  }
  if (lastRight < item.right)
    Bar(dc, std::max<LONG>(lastRight, item.left), item.top, item.right, item.bottom, window);
  // The old pen must be back in the context before gridPen is deleted, as GDI objects may not be
  // deleted while selected. The stock and shared brushes are not deleted here.
  SetTextColor(dc, oldColour);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SetBkMode(dc, oldMode);
  DeleteObject(window);
  DeleteObject(highlight);
  DeleteObject(gridPen);
}

}  // namespace pm::reportnav::frame
