#pragma once
// The pointer logic of the heading bar's column borders and of the list
// whose cut-off rows pop up in full in a tip: which border the pointer is
// over, the width a drag gives, and when a row's tip shows.
#include <functional>
#include <vector>

#include "platform/core/wintypes.h"
#include "repochanges_export.h"

namespace pm::repochanges {

// Column borders of a heading bar's column row.
class REPOCHANGES_API HeadingColumns {
 public:
  using ResizeProc = std::function<void(int column, int width)>;
  explicit HeadingColumns(ResizeProc resize = nullptr) : m_resize(std::move(resize)) {}
  void SetWidths(std::vector<int> widths) { m_widths = std::move(widths); }
  void SetScrollOffset(int offset) { m_offset = offset; }
  // The column left of the border under x (at most 2 pixels left of it or
  // 1 right of it), -1 when none or when borders cannot be dragged.
  int BorderAt(int x) const;
  // Pointer input: down over a border starts a drag, up ends it and tells
  // the resize callback the new width (never below 0).
  void MouseDown(int x);
  void MouseMove(int x);
  void MouseUp(int x);
  const std::vector<int>& Widths() const { return m_widths; }
  int ScrollOffset() const { return m_offset; }
  // A column's left edge (the sum of the widths before it), unscrolled.
  int LeftEdge(int column) const;
  bool ShowsResizeCursor() const { return m_bOverBorder || m_bDragging; }
  bool IsDragging() const { return m_bDragging; }
  int DragLine() const { return m_nDragX; }

 private:
  ResizeProc m_resize;
  std::vector<int> m_widths;
  int m_offset = 0;
  bool m_bDragging = false;
  bool m_bOverBorder = false;
  int m_nColumn = -1;
  int m_nOrigin = 0;
  int m_nDragX = 0;
};

// When a list row's tip shows: the rows' reported extents, the pointer's
// last position and the tip in view.
class REPOCHANGES_API TipTracker {
 public:
  // What the row drawing reports: its left x, drawn width and height.
  void ReportRow(int row, int left, int width, int height, int defaultHeight);
  void Forget() {
    m_rows.clear();
    Hide();
  }
  // A pointer move in client coordinates; answers the row whose tip is to
  // show, -1 for none (the tip in view then hides when the point left it).
  int MouseMove(POINT p, int topRow, int clientRight, int horizontalOffset);
  void ButtonDown(bool down) { m_bButtonDown = down; }
  void Hide() { m_nTipRow = -1; }
  int TipRow() const { return m_nTipRow; }
  const RECT& TipRect() const { return m_tip; }

 private:
  struct Extent {
    int left = 0, width = 0, height = 0;
  };
  std::vector<Extent> m_rows;
  POINT m_last{-1, -1};
  bool m_bButtonDown = false;
  int m_nTipRow = -1;
  RECT m_tip{};
};

}  // namespace pm::repochanges
