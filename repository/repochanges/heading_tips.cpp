// The pointer logic of row tips.
#include "repository/repochanges/heading_tips.h"

#include <algorithm>
#include <cstdlib>

namespace pm::repochanges {

// Growing fills the skipped rows with the default height, so the running top in MouseMove still
// adds up for rows not drawn yet. Reporting row 5 first creates rows 0 to 4 as fillers.
void TipTracker::ReportRow(int row, int left, int width, int height, int defaultHeight) {
  if (row < 0) return;
  if (row >= static_cast<int>(m_rows.size()))
    m_rows.resize(static_cast<size_t>(row) + 1, Extent{0, 0, defaultHeight});
  m_rows[static_cast<size_t>(row)] = Extent{left, width, height};
}

int TipTracker::MouseMove(POINT p, int topRow, int clientRight, int horizontalOffset) {
  if (p.x == m_last.x && p.y == m_last.y) return m_nTipRow;
  const int distance = m_last.x < 0 ? 0 : std::abs(p.x - m_last.x) + std::abs(p.y - m_last.y);
  m_last = p;
  // Tips show only while the pointer rests or creeps.
  if (distance > 10 || m_bButtonDown) return m_nTipRow;
  if (m_nTipRow >= 0) {
    // After Hide this returns -1; another row's tip can come up with a later move at the earliest.
    if (p.x < m_tip.left || p.x >= m_tip.right || p.y < m_tip.top || p.y >= m_tip.bottom) Hide();
    return m_nTipRow;
  }
  int top = 0;
  for (int row = std::max(topRow, 0); row < static_cast<int>(m_rows.size()); ++row) {
    const Extent& e = m_rows[static_cast<size_t>(row)];
    if (p.y >= top && p.y < top + e.height) {
      if (p.x < e.left || p.x > e.left + e.width) return -1;
      // A row at left 0 and 300 wide with clientRight 200 gets a tip; scrolled by 120 its right
      // edge is at 180 and it gets none.
      if (e.left + e.width - horizontalOffset <= clientRight) return -1;  // it fits
      m_nTipRow = row;
      m_tip = RECT{e.left - horizontalOffset - 1, top - 1, e.left + e.width - horizontalOffset,
                   top + e.height + 1};
      return row;
    }
    top += e.height;
  }
  return -1;
}

}  // namespace pm::repochanges
