// A grid's cells drawn onto a context, and the grid printed over pages.
#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "platform/qt/gridmodel.h"
#include "platform/qt/printinfo.h"

namespace {

// The grid's sizes are screen pixels.
constexpr int kScreenDpi = 96;

// Splits the items first..last (sizes by `size`, 0 for hidden ones) into
// bands no larger than `room`; a band holds at least one shown item, so an
// item larger than the room gets a band of its own and is cut off. Without
// items there is one empty band, so that an empty grid prints one page.
template <class Size>
std::vector<std::pair<ROWCOL, ROWCOL>> Bands(ROWCOL first, ROWCOL last, int room, Size size) {
  std::vector<std::pair<ROWCOL, ROWCOL>> bands;
  ROWCOL start = first;
  int used = 0;
  bool shown = false;
  for (ROWCOL i = first; i <= last; ++i) {
    const int s = size(i);
    if (shown && s > 0 && used + s > room) {
      bands.emplace_back(start, i - 1);
      start = i;
      used = 0;
      shown = false;
    }
    used += s;
    shown = shown || s > 0;
  }
  if (bands.empty() || shown) {
    bands.emplace_back(start, last);
  } else {
    bands.back().second = last;  // hidden items at the end join the last band
  }
  return bands;
}

}  // namespace

void CGXGridCore::DrawCell(HDC dc, const RECT& rc, ROWCOL r, ROWCOL c, HPEN gridLine) const {
  CGXStyle style;
  ComposeStyleRowCol(r, c, &style);
  if (CGXControl* control = GetRegisteredControl(style.GetControl()))
    control->Draw(dc, rc, r, c, style);
  for (int side = 0; side < 4; ++side) {
    if (!style.GetIncludeBorders(side)) continue;
    const CGXStyle::Pen pen = style.GetBorders(side);
    HPEN border = CreatePen(pen.style, pen.width, pen.color);
    HGDIOBJ old = SelectObject(dc, border);
    const POINT ends[4][2] = {{{rc.left, rc.top}, {rc.right, rc.top}},
                              {{rc.left, rc.top}, {rc.left, rc.bottom}},
                              {{rc.left, rc.bottom - 1}, {rc.right, rc.bottom - 1}},
                              {{rc.right - 1, rc.top}, {rc.right - 1, rc.bottom}}};
    MoveToEx(dc, ends[side][0].x, ends[side][0].y, nullptr);
    LineTo(dc, ends[side][1].x, ends[side][1].y);
    SelectObject(dc, old);
    DeleteObject(border);
  }
  if (r != 0 && c != 0 && gridLine) {
    HGDIOBJ old = SelectObject(dc, gridLine);
    MoveToEx(dc, rc.left, rc.bottom - 1, nullptr);
    LineTo(dc, rc.right - 1, rc.bottom - 1);
    LineTo(dc, rc.right - 1, rc.top - 1);
    SelectObject(dc, old);
  }
}

int CGXGridCore::WrappedRowHeight(HDC dc, ROWCOL row) const {
  int needed = 0;
  for (ROWCOL c = 1; c <= GetColCount(); ++c) {
    const int w = GetColWidth(c);
    if (w <= 0) continue;
    CGXStyle style;
    ComposeStyleRowCol(row, c, &style);
    CGXControl* control = GetRegisteredControl(style.GetControl());
    if (!control || !style.GetWrapText()) continue;
    const std::string text = control->TextForStyle(row, c, style);
    if (text.empty()) continue;
    // The text rectangle and margins that the control's drawing uses.
    const RECT cell{0, 0, w, GetRowHeight(row)};
    const RECT inner = control->GetTextRect(cell, row, c, &style);
    const int textWidth = (inner.right - inner.left) - 4;
    if (textWidth <= 0) continue;
    CGXStyleFont font(dc, style);
    RECT box{0, 0, textWidth, 0};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box,
             DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    font.Release();
    // Insets above and below: the text rectangle's and the 1-unit margins.
    const int insets = (cell.bottom - cell.top) - (inner.bottom - inner.top) + 2;
    needed = std::max(needed, static_cast<int>(box.bottom - box.top) + insets);
  }
  return needed;
}

int CGXGridCore::GetPrintRowHeight(ROWCOL row) const {
  if (row < printRowHeights_.size() && printRowHeights_[row] >= 0) return printRowHeights_[row];
  return GetRowHeight(row);
}

void CGXGridCore::OnGridBeginPrinting(HDC dc, CPrintInfo* info) {
  printPages_.clear();
  printRowHeights_.clear();
  const ROWCOL cols = GetColCount();
  // Rows that were never painted load now, as the window would load them.
  OnTestGridDimension(GetRowCount(), cols);
  const ROWCOL rows = std::min(GetPrintRowCount(), GetRowCount());
  if (rows >= 1) OnDrawTopLeftBottomRight(1, 0, rows, cols);
  const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
  const int dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
  const int width = GetDeviceCaps(dc, HORZRES) * kScreenDpi / dpiX;
  const int height = GetDeviceCaps(dc, VERTRES) * kScreenDpi / dpiY;
  {
    // Measured in the units the page is drawn in.
    const int saved = SaveDC(dc);
    if (dpiX != kScreenDpi || dpiY != kScreenDpi) {
      SetMapMode(dc, MM_ANISOTROPIC);
      SetWindowExtEx(dc, kScreenDpi, kScreenDpi, nullptr);
      SetViewportExtEx(dc, dpiX, dpiY, nullptr);
    }
    printRowHeights_.assign(rows + 1, -1);
    for (ROWCOL r = 1; r <= rows; ++r) {
      const int h = GetRowHeight(r);
      printRowHeights_[r] = h <= 0 ? h : std::max(h, WrappedRowHeight(dc, r));
    }
    RestoreDC(dc, saved);
  }
  const auto colBands =
      Bands(1, GetColCount(), width - GetColWidth(0), [this](ROWCOL c) { return GetColWidth(c); });
  const auto rowBands =
      Bands(1, rows, height - GetRowHeight(0), [this](ROWCOL r) { return GetPrintRowHeight(r); });
  for (const auto& across : colBands) {
    for (const auto& down : rowBands)
      printPages_.push_back(PrintPage{down.first, down.second, across.first, across.second});
  }
  if (info) {
    info->SetMaxPage(static_cast<UINT>(printPages_.size()));
    info->m_rectDraw = RECT{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  }
}

void CGXGridCore::OnGridPrint(HDC dc, CPrintInfo* info) {
  const UINT page = info ? info->m_nCurPage : 1;
  if (page < 1 || page > printPages_.size()) {
    if (info) info->m_bContinuePrinting = FALSE;
    return;
  }
  const PrintPage& p = printPages_[page - 1];
  const int saved = SaveDC(dc);
  const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
  const int dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
  if (dpiX != kScreenDpi || dpiY != kScreenDpi) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, kScreenDpi, kScreenDpi, nullptr);
    SetViewportExtEx(dc, dpiX, dpiY, nullptr);
  }
  HPEN line = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
  // The header row and column, then the page's band of cells.
  auto each = [](ROWCOL first, ROWCOL last, auto&& visit) {
    visit(ROWCOL{0});
    for (ROWCOL i = first; i <= last; ++i) visit(i);
  };
  int y = 0;
  each(p.top, p.bottom, [&](ROWCOL r) {
    const int h = GetPrintRowHeight(r);
    if (h <= 0) return;
    int x = 0;
    each(p.left, p.right, [&](ROWCOL c) {
      const int w = GetColWidth(c);
      if (w <= 0) return;
      DrawCell(dc, RECT{x, y, x + w, y + h}, r, c, line);
      x += w;
    });
    y += h;
  });
  DeleteObject(line);
  RestoreDC(dc, saved);
}

void CGXGridCore::OnGridEndPrinting(HDC, CPrintInfo*) {
  printPages_.clear();
  printRowHeights_.clear();
}
