// The grid's selection and clipboard commands over range lists, and the
// mouse test of a cell. The clipboard carries the values as text (code page
// 1252): a tab between the cells of a row, a line feed after each row.
#include <algorithm>

#include "platform/core/services.h"
#include "platform/qt/gridmodel.h"

namespace {

bool PutOnClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  const bool ok = EmptyClipboard() && pm::platform::SetClipboardText(text);
  CloseClipboard();
  return ok;
}

bool TakeFromClipboard(std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  const bool ok = pm::platform::GetClipboardText(text) != FALSE;
  CloseClipboard();
  return ok;
}

// The range clipped to the data cells of the grid; false when nothing is left.
bool ClipToData(const CGXGridCore& grid, CGXRange& range) {
  range.top = std::max<ROWCOL>(range.top, 1);
  range.left = std::max<ROWCOL>(range.left, 1);
  range.bottom = std::min(range.bottom, grid.GetRowCount());
  range.right = std::min(range.right, grid.GetColCount());
  return range.top <= range.bottom && range.left <= range.right;
}

}  // namespace

std::string CGXGridCore::RangeText(const CGXRange& range) const {
  std::string text;
  for (ROWCOL r = range.top; r <= range.bottom && r <= GetRowCount(); ++r) {
    for (ROWCOL c = range.left; c <= range.right && c <= colCount_; ++c) {
      if (c != range.left) text += '\t';
      text += GetValueRowCol(r, c);
    }
    text += '\n';
  }
  return text;
}

std::vector<std::vector<std::string>> CGXGridCore::SplitClipboardText(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find('\t', from);
      cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
      if (tab == std::string::npos) break;
      from = tab + 1;
    }
    rows.push_back(std::move(cells));
    start = end + 1;
  }
  return rows;
}

BOOL CGXGridCore::CanClipboardCurrentCell() { return hasCurrent_ ? TRUE : FALSE; }

BOOL CGXGridCore::OnLButtonHitRowCol(ROWCOL, ROWCOL, UINT, POINT) { return TRUE; }

BOOL CGXGridCore::Cut() {
  if (!selection_.empty()) return CutRangeList(selection_, FALSE);
  if (!hasCurrent_ || !CanClipboardCurrentCell()) return FALSE;
  return CutRangeList(CGXRangeList{CGXRange{curRow_, curCol_, curRow_, curCol_}}, TRUE);
}

BOOL CGXGridCore::Copy() {
  if (!selection_.empty()) return CopyRangeList(selection_);
  if (!hasCurrent_ || !CanClipboardCurrentCell()) return FALSE;
  return CopyRangeList(CGXRangeList{CGXRange{curRow_, curCol_, curRow_, curCol_}});
}

BOOL CGXGridCore::Paste() {
  if (!selection_.empty()) return PasteToRange(selection_.front());
  if (!hasCurrent_ || !CanClipboardCurrentCell()) return FALSE;
  return PasteToRange(CGXRange{curRow_, curCol_, curRow_, curCol_});
}

BOOL CGXGridCore::CopyRangeList(const CGXRangeList& list) {
  if (list.empty()) return FALSE;
  // The ranges side by side, row by row from each range's top.
  ROWCOL height = 0;
  for (const CGXRange& r : list) height = std::max(height, r.GetHeight());
  std::string text;
  for (ROWCOL i = 0; i < height; ++i) {
    bool first = true;
    for (const CGXRange& r : list) {
      for (ROWCOL c = r.left; c <= r.right; ++c) {
        if (!first) text += '\t';
        first = false;
        if (i < r.GetHeight() && r.top + i <= GetRowCount() && c <= colCount_)
          text += GetValueRowCol(r.top + i, c);
      }
    }
    text += '\n';
  }
  return PutOnClipboard(text) ? TRUE : FALSE;
}

BOOL CGXGridCore::ClearRangeList(const CGXRangeList& list, BOOL valuesOnly) {
  BOOL ok = TRUE;
  for (CGXRange r : list) {
    if (!ClipToData(*this, r)) continue;
    CGXStyle empty;
    empty.SetValue(std::string());
    if (valuesOnly) {
      if (!SetStyleRange(r.top, r.left, r.bottom, r.right, empty, gxOverride)) ok = FALSE;
      continue;
    }
    if (!SetStyleRange(r.top, r.left, r.bottom, r.right, CGXStyle(), gxCopy)) ok = FALSE;
  }
  // The current cell's editor shows what its cell holds now.
  if (CGXControl* control = GetCurrentCellControl(); control && !control->GetModify())
    control->Init(curRow_, curCol_);
  Redraw();
  return ok;
}

BOOL CGXGridCore::CutRangeList(const CGXRangeList& list, BOOL valuesOnly) {
  if (!CopyRangeList(list)) return FALSE;
  return ClearRangeList(list, valuesOnly);
}

BOOL CGXGridCore::Clear(BOOL valuesOnly) {
  if (selection_.empty()) {
    if (!hasCurrent_) return FALSE;
    return ClearRangeList(CGXRangeList{CGXRange{curRow_, curCol_, curRow_, curCol_}}, valuesOnly);
  }
  return ClearRangeList(selection_, valuesOnly);
}

BOOL CGXGridCore::PasteToRange(const CGXRange& target) {
  std::string text;
  if (!TakeFromClipboard(text) || text.empty()) return FALSE;
  const auto rows = SplitClipboardText(text);
  BOOL stored = FALSE;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ROWCOL r = target.top + static_cast<ROWCOL>(i);
    if (r < 1 || r > GetRowCount()) break;
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      const ROWCOL c = target.left + static_cast<ROWCOL>(j);
      if (c < 1 || c > colCount_) break;
      CGXStyle value;
      value.SetValue(rows[i][j]);
      if (SetStyleRange(r, c, r, c, value, gxOverride, 0)) stored = TRUE;
    }
  }
  if (CGXControl* control = GetCurrentCellControl(); control && !control->GetModify())
    control->Init(curRow_, curCol_);
  Redraw();
  return stored;
}

BOOL CGXGridCore::CopyCells(const CGXRange& source, ROWCOL toRow, ROWCOL toCol, UINT flags) {
  CGXRange from = source;
  if (!ClipToData(*this, from) || toRow < 1 || toCol < 1) return FALSE;
  // The values first, so that an overlapping target reads the old ones.
  std::vector<std::vector<std::string>> values;
  for (ROWCOL r = from.top; r <= from.bottom; ++r) {
    values.emplace_back();
    for (ROWCOL c = from.left; c <= from.right; ++c) values.back().push_back(GetValueRowCol(r, c));
  }
  BOOL stored = FALSE;
  for (std::size_t i = 0; i < values.size(); ++i)
    for (std::size_t j = 0; j < values[i].size(); ++j) {
      const ROWCOL r = toRow + static_cast<ROWCOL>(i), c = toCol + static_cast<ROWCOL>(j);
      if (r > GetRowCount() || c > colCount_) continue;
      CGXStyle value;
      value.SetValue(values[i][j]);
      if (SetStyleRange(r, c, r, c, value, gxOverride, flags)) stored = TRUE;
    }
  if (CGXControl* control = GetCurrentCellControl(); control && !control->GetModify())
    control->Init(curRow_, curCol_);
  Redraw();
  return stored;
}
