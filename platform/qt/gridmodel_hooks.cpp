// The grid kit's hooks for derived grids: style lookup, column-width drags,
// the dimension test and the band of rows about to be painted, keys,
// current-cell moves, undo and redo, and the system colours.
#include "platform/qt/gridmodel.h"

CGXStyle& CGXStyle::SetInterior(COLORREF color) {
  interior_ = color;
  return *this;
}

CGXStyle& CGXStyle::SetBorders(int side, const Pen& pen) {
  if (side >= 0 && side < 4) borders_[side] = pen;
  return *this;
}

bool CGXStyle::GetIncludeBorders(int side) const {
  return side >= 0 && side < 4 && borders_[side].has_value();
}

CGXStyle::Pen CGXStyle::GetBorders(int side) const {
  return GetIncludeBorders(side) ? *borders_[side] : Pen{};
}

BOOL CGXGridCore::OnTrackColWidth(ROWCOL col) { return col <= colCount_ ? TRUE : FALSE; }

BOOL CGXGridCore::OnTrackColWidthEnd(ROWCOL col, int width) { return SetColWidth(col, col, width); }

void CGXGridCore::OnTestGridDimension(ROWCOL, ROWCOL) {}

void CGXGridCore::OnDrawTopLeftBottomRight(ROWCOL, ROWCOL, ROWCOL, ROWCOL) {}

BOOL CGXGridCore::ProcessKeys(CWnd*, UINT, WPARAM, UINT, UINT) { return FALSE; }

BOOL CGXGridCore::MoveCurrentCell(int direction, UINT count, BOOL) {
  if (!hasCurrent_) return FALSE;
  ROWCOL row = curRow_, col = curCol_;
  for (UINT step = 0; step < count; ++step) {
    for (;;) {
      if (direction == GX_UP) {
        if (row <= 1) return FALSE;
        --row;
        if (!IsRowHidden(row)) break;
      } else if (direction == GX_DOWN) {
        if (row >= GetRowCount()) return FALSE;
        ++row;
        if (!IsRowHidden(row)) break;
      } else if (direction == GX_LEFT) {
        if (col <= 1) return FALSE;
        --col;
        if (!IsColHidden(col)) break;
      } else if (direction == GX_RIGHT) {
        if (col >= colCount_) return FALSE;
        ++col;
        if (!IsColHidden(col)) break;
      } else {
        return FALSE;
      }
    }
  }
  return SetCurrentCell(row, col, GX_SMART);
}

CGXGridCore::UndoStep CGXGridCore::Snapshot(ROWCOL top, ROWCOL left, ROWCOL bottom,
                                            ROWCOL right) const {
  UndoStep step;
  step.top = top, step.left = left, step.bottom = bottom, step.right = right;
  step.cells.reserve(static_cast<std::size_t>(bottom - top + 1) * (right - left + 1));
  for (ROWCOL r = top; r <= bottom; ++r)
    for (ROWCOL c = left; c <= right; ++c) {
      const CGXStyle* own = GetStoredStyle(r, c);
      step.cells.push_back(own ? std::make_unique<CGXStyle>(*own) : nullptr);
    }
  return step;
}

void CGXGridCore::Restore(UndoStep& step) {
  if (step.bottom > GetRowCount() || step.right > colCount_) return;
  std::size_t i = 0;
  for (ROWCOL r = step.top; r <= step.bottom; ++r)
    for (ROWCOL c = step.left; c <= step.right; ++c, ++i) {
      CGXStyle* cell = CellStyle(r, c, true);
      if (!cell) continue;
      if (step.cells[i]) {
        *cell = *step.cells[i];
      } else {
        cell->Free();
      }
    }
  Redraw();
}

BOOL CGXGridCore::ReplayMove(const UndoStep& step, bool backwards) {
  // The moved block sits at dest.. after the move; back is the same move
  // the other way. The derived grid's move runs, so that what it keeps per
  // column follows; the replay records nothing itself.
  const ROWCOL n = step.to - step.from;
  replaying_ = true;
  const BOOL moved = backwards ? MoveCols(step.dest, step.dest + n, step.from, GX_UPDATENOW, gxUndo)
                               : MoveCols(step.from, step.to, step.dest, GX_UPDATENOW, gxRedo);
  replaying_ = false;
  return moved;
}

BOOL CGXGridCore::ReplayRowOrder(const UndoStep& step, bool backwards) {
  // An edit the current cell cannot store stops the replay, as it stops a sort.
  if (!TransferCurrentCell()) return FALSE;
  if (backwards) {
    std::vector<ROWCOL> inverse(step.order.size());
    for (std::size_t i = 0; i < step.order.size(); ++i)
      inverse[step.order[i]] = static_cast<ROWCOL>(i);
    PermuteRows(step.from, inverse);
  } else {
    PermuteRows(step.from, step.order);
  }
  Redraw();
  return TRUE;
}

BOOL CGXGridCore::Undo() {
  if (undoList_.empty()) return FALSE;
  UndoStep step = std::move(undoList_.back());
  undoList_.pop_back();
  if (step.moveCols) {
    // A move the grid refuses now is dropped rather than kept out of step.
    if (!ReplayMove(step, true)) return FALSE;
    redoList_.push_back(std::move(step));
    return TRUE;
  }
  if (step.rowOrder) {
    if (!ReplayRowOrder(step, true)) return FALSE;
    redoList_.push_back(std::move(step));
    return TRUE;
  }
  redoList_.push_back(Snapshot(step.top, step.left, step.bottom, step.right));
  Restore(step);
  return TRUE;
}

BOOL CGXGridCore::Redo() {
  if (redoList_.empty()) return FALSE;
  UndoStep step = std::move(redoList_.back());
  redoList_.pop_back();
  if (step.moveCols) {
    if (!ReplayMove(step, false)) return FALSE;
    undoList_.push_back(std::move(step));
    return TRUE;
  }
  if (step.rowOrder) {
    if (!ReplayRowOrder(step, false)) return FALSE;
    undoList_.push_back(std::move(step));
    return TRUE;
  }
  undoList_.push_back(Snapshot(step.top, step.left, step.bottom, step.right));
  Restore(step);
  return TRUE;
}

COLORREF GXGetSysColor(int index) {
  switch (index) {
    case GX_COLOR_WINDOW:
      return RGB(255, 255, 255);
    case GX_COLOR_3DFACE:
      return RGB(212, 208, 200);
    case GX_COLOR_BTNSHADOW:
      return RGB(128, 128, 128);
    default:
      return RGB(0, 0, 0);
  }
}

BOOL CGXGridDriver::KeyDown(WPARAM key, bool shift) {
  // Tab and Shift+Tab ask the core first, then move the current cell.
  if (key == GX_VK_TAB) return shift ? BackTab() : Tab();
  return grid_.ProcessKeys(grid_.GridWnd(), GX_WM_KEYDOWN, key, 1, shift ? GX_KEY_SHIFT : 0);
}

BOOL CGXGridDriver::DragColWidth(ROWCOL col, int width) {
  if (!grid_.OnTrackColWidth(col)) return FALSE;
  return grid_.OnTrackColWidthEnd(col, width);
}

void CGXGridDriver::ShowRows(ROWCOL top, ROWCOL bottom) {
  grid_.OnTestGridDimension(bottom, grid_.GetColCount());
  if (bottom > grid_.GetRowCount()) bottom = grid_.GetRowCount();
  if (top < 1) top = 1;
  if (top <= bottom) grid_.OnDrawTopLeftBottomRight(top, 0, bottom, grid_.GetColCount());
}
