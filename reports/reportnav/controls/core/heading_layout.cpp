/*
 * Keeps the columns of a heading bar and turns mouse events into resizes, clicks and moves. Column
 * setters fill parallel arrays, Layout turns the widths into boundary positions, and the hit tests
 * read only those positions, so a changed width counts after the next Layout. Positions are in
 * unscrolled coordinates and mouse points in client ones, with m_scroll as the difference. A
 * gesture runs from OnMouseMove, which notes a hovered boundary, through OnLButtonDown, which
 * starts a resize or a press, to OnLButtonUp, which posts the outcome.
 */
#include "reports/reportnav/controls/core/heading_layout.h"

#include <algorithm>
#include <cstdlib>

namespace pm::reportnav::controls {

// The four arrays always grow together, so one bounds check on a column serves them all. Setting
// column 5 of an empty bar also creates blank columns 0 to 4 of width 0.
void CHeadingLayout::Grow(int column) {
  const size_t n = static_cast<size_t>(column) + 1;
  if (m_headings.size() < n) {
    m_headings.resize(n);
    m_widths.resize(n, 0);
    m_flags.resize(n, 0);
    m_bitmaps.resize(n, 0);
  }
}

void CHeadingLayout::SetColumn(int column, const std::string& heading, int naturalWidth) {
  if (column < 0) return;
  Grow(column);
  m_headings[static_cast<size_t>(column)] = heading;
  // Resets alignment and the hidden state, so both have to be set after this call.
  m_flags[static_cast<size_t>(column)] = 0;
  m_widths[static_cast<size_t>(column)] = naturalWidth;
  m_bitmaps[static_cast<size_t>(column)] = 0;
}

void CHeadingLayout::SetColumnBitmap(int column, UINT bitmap) {
  if (column < 0) return;
  Grow(column);
  m_bitmaps[static_cast<size_t>(column)] = bitmap;
}

UINT CHeadingLayout::ColumnBitmap(int column) const {
  return column >= 0 && static_cast<size_t>(column) < m_bitmaps.size()
             ? m_bitmaps[static_cast<size_t>(column)]
             : 0;
}

void CHeadingLayout::SetColumnWidth(int column, int width) {
  if (column < 0) return;
  Grow(column);
  m_widths[static_cast<size_t>(column)] = width;
  // A width other than 0 shows a hidden column again, so hide a column after setting its width,
  // not before.
  if (width != 0) m_flags[static_cast<size_t>(column)] &= static_cast<WORD>(~HEADING_HIDDEN);
}

int CHeadingLayout::ColumnWidth(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  return m_widths[static_cast<size_t>(column)];
}

// Changes only the flag. Layout goes by the width alone, so a column takes no room only when its
// width is 0.
void CHeadingLayout::SetColumnHidden(int column, bool hidden) {
  if (column < 0) return;
  Grow(column);
  WORD& f = m_flags[static_cast<size_t>(column)];
  f = hidden ? static_cast<WORD>(f | HEADING_HIDDEN) : static_cast<WORD>(f & ~HEADING_HIDDEN);
}

bool CHeadingLayout::IsColumnHidden(int column) const {
  if (column < 0 || column >= static_cast<int>(m_flags.size())) return false;
  return (m_flags[static_cast<size_t>(column)] & HEADING_HIDDEN) != 0;
}

void CHeadingLayout::SetColumnAlign(int column, int align) {
  if (column < 0) return;
  Grow(column);
  WORD& f = m_flags[static_cast<size_t>(column)];
  // Both bits are cleared first, so at most one is set and any other value means left.
  f = static_cast<WORD>(f & ~(HEADING_RIGHT | HEADING_CENTRED));
  if (align == 1) f |= HEADING_RIGHT;
  if (align == 2) f |= HEADING_CENTRED;
}

int CHeadingLayout::GetColumnAlign(int column) const {
  if (column < 0 || column >= ColumnCount()) return 0;
  const WORD f = m_flags[static_cast<size_t>(column)];
  return (f & HEADING_RIGHT) ? 1 : (f & HEADING_CENTRED) ? 2 : 0;
}

void CHeadingLayout::RemoveAllColumns() {
  m_markerVisible = false;
  m_headings.clear();
  m_widths.clear();
  m_flags.clear();
  m_bitmaps.clear();
}

// The answer tells whether the offset changed. The offset starts at -1, so even a first call with
// 0 counts as a change.
bool CHeadingLayout::SetScrollOffset(int x) {
  if (x == m_scroll) return false;
  m_scroll = x;
  return true;
}

// Counts the visible columns before this one: with column 1 hidden, column 3 has index 2. A hidden
// or unknown column gives -1.
int CHeadingLayout::GetVisibleIndex(int column) const {
  if (column < 0 || column >= ColumnCount() || IsColumnHidden(column)) return -1;
  int n = 0;
  for (int i = 0; i < column; ++i)
    if (!IsColumnHidden(i)) ++n;
  return n;
}

// A 16 wide bitmap with 40 wide text and a gap of 4 gives 16 + 40 + 4, plus 8 for the sides, so
// 68. With neither bitmap nor text the width stays 0, without side gaps.
int CHeadingLayout::CalcColumnWidth(int bitmapWidth, int textWidth, bool hasText, int gap) {
  int w = bitmapWidth;
  if (hasText) w += textWidth + (bitmapWidth > 0 ? gap : 0);
  if (w != 0) w += 2 * gap;
  return w;
}

int CHeadingLayout::CalcHeight(const Metrics& m, bool force, bool haveWindow) {
  // A height of 0 means not yet calculated, so after a font or bitmap change the caller has to
  // pass force to get new row heights.
  if (m_height != 0 && !force) return m_height;
  m_height = 0;
  if (!haveWindow) return 0;
  int h = 0;
  // With text 13 high and a title bitmap of 16 the row is max(16, 22) = 22; a heading row without
  // bitmaps then adds max(16, 6) = 16, for 38 in all.
  if (m_titleRow) {
    m_titleHeight = std::max(m.textHeight + 3, m.titleBitmapHeight + 6);
    h += m_titleHeight;
  } else {
    m_titleHeight = 0;
  }
  if (m_headingRow) {
    m_headingHeight = std::max(m.textHeight + 3, m.tallestColumnBitmap + 6);
    h += m_headingHeight;
  } else {
    m_headingHeight = 0;
  }
  m_height = h;
  return h;
}

void CHeadingLayout::Layout(int clientWidth) {
  int fixed = 0, sharing = 0;
  for (int w : m_widths) {
    if (w == -1)
      ++sharing;
    else
      fixed += w;
  }
  // Widths 100, -1 and -1 in a client width of 401 give each sharing column 301 / 2 = 150; the odd
  // pixel stays unused.
  m_share = sharing ? (clientWidth - fixed) / sharing : 0;
  // One entry more than there are columns: entry i is the left edge of column i and entry i + 1
  // its right edge. The example above gives 0, 100, 250, 400 from an offset of 0.
  m_positions.assign(static_cast<size_t>(ColumnCount()) + 1, m_firstOffset);
  for (int i = 0; i < ColumnCount(); ++i)
    m_positions[static_cast<size_t>(i) + 1] = m_positions[static_cast<size_t>(i)] + DrawnWidth(i);
}

int CHeadingLayout::DrawnWidth(int column) const {
  const int w = ColumnWidth(column);
  return w == -1 ? m_share : w;
}

bool CHeadingLayout::HitTest(int x, int* column, int* offset, RECT* cell) const {
  if (x < 0) return false;
  x += m_scroll;
  for (size_t i = 0; i + 1 < m_positions.size(); ++i) {
    // Both ends count, so a point on a shared edge belongs to the left column: with edges 0, 100
    // and 250, x = 100 is column 0 at offset 100.
    if (m_positions[i] <= x && x <= m_positions[i + 1]) {
      if (column) *column = static_cast<int>(i);
      if (offset) *offset = x - m_positions[i];
      if (cell) {
        // The cell is left in unscrolled coordinates; callers that compare it with mouse points
        // subtract m_scroll.
        cell->left = m_positions[i];
        cell->right = m_positions[i + 1];
        cell->top = m_titleHeight;
        cell->bottom = m_titleHeight + m_headingHeight;
      }
      return true;
    }
  }
  return false;
}

bool CHeadingLayout::GetColumnExtent(int column, int* left, int* right) const {
  if (column < 0 || static_cast<size_t>(column) + 1 >= m_positions.size()) return false;
  *left = m_positions[static_cast<size_t>(column)] - m_scroll;
  *right = m_positions[static_cast<size_t>(column) + 1] - m_scroll;
  return true;
}

int CHeadingLayout::FindBoundary(int x) const {
  // Boundary b is the right edge of column b - 1, which leaves 0 free to mean none. Going from the
  // right lets a visible column of width 0 be grabbed and widened again, since its edge coincides
  // with its left neighbour's.
  for (int b = static_cast<int>(m_positions.size()) - 1; b >= 1; --b) {
    if (IsColumnHidden(b - 1)) continue;
    const int bx = m_positions[static_cast<size_t>(b)] - m_scroll;
    if (bx < 0) continue;
    // The grip is four pixels wide: an edge at 100 answers to x from 98 to 101.
    if (x >= bx - 2 && x <= bx + 1) return b;
  }
  return 0;
}

void CHeadingLayout::Post(PostTarget t, UINT msg, WPARAM w, LPARAM l) {
  if (m_post) m_post(PostedMessage{t, msg, w, l});
}

void CHeadingLayout::PostBoth(UINT msg, WPARAM w, LPARAM l) {
  Post(PostTarget::Parent, msg, w, l);
  if (m_listAttached) Post(PostTarget::List, msg, w, l);
}

CHeadingLayout::MouseResult CHeadingLayout::OnMouseMove(int x, int y, int barHeight) {
  MouseResult r;
  if (m_pressed) {
    // A press turns into a move only after more than 3 pixels sideways, so a slightly shaky click
    // remains a click.
    if (m_dragPending && std::abs(x - m_pressX) > 3) {
      m_dragPending = false;
      m_dragging = true;
      // -2 means no drop place yet, because -1 is a real one: before the first column.
      m_dropIndex = -2;
      r.repaintPressed = true;
    }
    if (m_dragging) {
      if (y < m_titleHeight || y >= barHeight) {
        r.cursor = Cursor::NoDrop;
        // OnLButtonUp posts a move only while the marker shows, so hiding it makes a release
        // outside the heading row change nothing.
        m_markerVisible = false;
        return r;
      }
      r.cursor = Cursor::Drag;
      int column = -1;
      RECT cell{};
      if (!HitTest(x, &column, nullptr, &cell)) return r;
      // The drop index names the column to land after. Dragging column 1 over 3 gives 3, marked at
      // the right edge of 3; dragging 3 over 1 gives the nearest visible column before 1, marked
      // at the left edge of 1.
      int drop = column;
      const bool movingLeft = column < m_pressedColumn;
      if (movingLeft) {
        drop = -1;
        for (int i = column - 1; i >= 0; --i)
          if (!IsColumnHidden(i)) {
            drop = i;
            break;
          }
      }
      if (drop == m_pressedColumn) {
        m_markerVisible = false;
      } else if (drop != m_dropIndex || !m_markerVisible) {
        m_markerX = (movingLeft ? cell.left : cell.right) - m_scroll;
        m_markerVisible = true;
      }
      m_dropIndex = drop;
      return r;
    }
    const bool inCell = x >= m_pressedCell.left && x < m_pressedCell.right &&
                        y >= m_pressedCell.top && y < m_pressedCell.bottom;
    // Leaving the cell before a move has begun cancels the press, so the later release posts no
    // click.
    if (!inCell) {
      r.releaseCapture = true;
      r.repaintPressed = true;
      m_pressed = false;
      m_dragPending = false;
      m_pressedColumn = -1;
      m_pressX = -1;
    }
    return r;
  }
  if (m_resizing) {
    // The line cannot pass the column's left edge, which keeps the new width from going negative.
    m_trackX = std::max(x, m_resizeLeft);
    r.trackLine = m_trackX;
    r.cursor = Cursor::Resize;
    return r;
  }
  if (y > m_titleHeight && m_resize) {
    const int b = FindBoundary(x);
    // Leaving every boundary ends the hover, so a later press does not count as a resize.
    m_overBoundary = b != 0;
    if (b != 0) {
      m_boundary = b;
      r.cursor = Cursor::Resize;
      m_dragPending = false;
    }
  }
  return r;
}

CHeadingLayout::MouseResult CHeadingLayout::OnLButtonDown(int x, int y) {
  MouseResult r;
  PostBoth(WM_HEADING_LBUTTONDOWN, 0, 0);
  r.focusList = m_listAttached;
  // Relies on an earlier OnMouseMove having set m_boundary; the press position itself is not
  // tested against the boundaries.
  if (m_overBoundary) {
    r.capture = true;
    m_resizing = true;
    m_overBoundary = false;
    m_resizeLeft = m_positions[static_cast<size_t>(m_boundary) - 1] - m_scroll;
    m_trackX = x;
    r.trackLine = x;
    r.cursor = Cursor::Resize;
    return r;
  }
  int column = -1;
  RECT cell{};
  if (y > m_titleHeight && HitTest(x, &column, nullptr, &cell)) {
    // Converted to client coordinates, since OnMouseMove compares this cell with raw mouse points.
    cell.left -= m_scroll;
    cell.right -= m_scroll;
    m_pressedCell = cell;
    m_pressedColumn = column;
    m_pressX = x;
    m_dragPending = true;
    if (m_pressable) {
      r.capture = true;
      m_pressed = true;
      r.repaintPressed = true;
    }
  }
  return r;
}

CHeadingLayout::MouseResult CHeadingLayout::OnRButtonDown(int x, int y) {
  MouseResult r;
  int column = -1;
  if (!(y > m_titleHeight && HitTest(x, &column, nullptr, nullptr))) column = -1;
  // Packs y into the high word and x into the low word: x = 10, y = 5 gives 0x0005000A. The column
  // is -1 off the headings, so receivers have to read wParam as signed.
  const LPARAM point =
      static_cast<LPARAM>((static_cast<DWORD>(y & 0xFFFF) << 16) | static_cast<DWORD>(x & 0xFFFF));
  PostBoth(WM_HEADING_RBUTTONDOWN, static_cast<WPARAM>(static_cast<LONG_PTR>(column)), point);
  return r;
}

CHeadingLayout::MouseResult CHeadingLayout::OnLButtonUp(int x, int) {
  MouseResult r;
  if (m_resizing) {
    r.releaseCapture = true;
    r.trackLine = -1;
    m_trackX = -1;
    m_resizing = false;
    const int right = std::max(x, m_resizeLeft);
    // The owner's callback gets the new width before the message is posted. With a left edge at
    // 100, a release at 180 gives 80 and one at 60 gives 0.
    if (m_resize) m_resize(m_boundary - 1, right - m_resizeLeft, m_context);
    PostBoth(WM_HEADING_RESIZED, static_cast<WPARAM>(m_boundary - 1), 0);
  }
  if (m_pressed) {
    if (!m_dragging) {
      Post(PostTarget::Parent, WM_HEADING_CLICKED, static_cast<WPARAM>(m_pressedColumn), 0);
    } else {
      if (m_markerVisible)
        Post(PostTarget::Parent, WM_HEADING_MOVED, static_cast<WPARAM>(m_pressedColumn),
             static_cast<LPARAM>(m_dropIndex));
      m_markerVisible = false;
      m_dragging = false;
      m_dropIndex = -2;
    }
    r.releaseCapture = true;
    r.repaintPressed = true;
    m_pressed = false;
  }
  m_pressedColumn = -1;
  m_pressX = -1;
  m_dragPending = false;
  return r;
}

}  // namespace pm::reportnav::controls
