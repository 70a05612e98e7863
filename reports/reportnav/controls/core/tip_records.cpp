/*
 * Keeps three parallel arrays, one entry per list item, and answers two questions from them: what
 * a mouse movement asks for and where a tip goes. Drawing fills the arrays through SetItemTipInfo;
 * OnMouseMove walks their heights from the top item to find the one under the pointer, and
 * PlaceTip turns an item's record into rectangles. The arrays must stay equally long, because the
 * accessors index them without a check.
 */
#include "reports/reportnav/controls/core/tip_records.h"

#include <algorithm>
#include <cstdlib>

namespace pm::reportnav::controls {

namespace {
// The record arrays grow in steps of 20 entries.
void Reserve(std::vector<WORD>& v, size_t n) {
  // Rounds up to a multiple of 20: n = 21 gives (21 + 19) / 20 * 20 = 40.
  if (v.capacity() < n) v.reserve((n + 19) / 20 * 20);
}
}  // namespace

void CTipRecords::SetItemTipInfo(int item, WORD contentLeft, WORD contentWidth, WORD itemHeight,
                                 const MeasureFn& measure) {
  if (item < 0) return;
  const size_t need = static_cast<size_t>(item) + 1;
  Reserve(m_left, need);
  Reserve(m_width, need);
  Reserve(m_heights, need);
  // Fills the gap up to the item, so with 3 records and item 5, indices 3 and 4 are measured and
  // item 5 is then appended.
  while (m_heights.size() < static_cast<size_t>(item)) {
    const int skipped = static_cast<int>(m_heights.size());
    m_left.push_back(0);
    m_width.push_back(0);
    m_heights.push_back(measure ? measure(skipped) : 0);
  }
  if (m_heights.size() == static_cast<size_t>(item)) {
    m_left.push_back(contentLeft);
    m_width.push_back(contentWidth);
    m_heights.push_back(itemHeight);
  } else {
    m_left[need - 1] = contentLeft;
    m_width[need - 1] = contentWidth;
    m_heights[need - 1] = itemHeight;
  }
}

void CTipRecords::Clear() {
  m_left.clear();
  m_width.clear();
  m_heights.clear();
}

CTipRecords::MoveDecision CTipRecords::OnMouseMove(POINT point, bool leftHeld, bool tipShowing,
                                                   const RECT& tipRect, int topIndex, int count) {
  MoveDecision d;
  if (point.x == m_last.x && point.y == m_last.y) return d;
  const int movement = std::abs(point.x - m_last.x) + std::abs(point.y - m_last.y);
  m_last = point;
  // m_last is already updated here, so a jump of 35 pixels is ignored but the next small move
  // counts from its end point.
  if (movement > 10 || leftHeld) return d;
  if (!tipShowing) {
    const int end = std::min(count, Count());
    int top = 0;
    for (int i = std::max(topIndex, 0); i < end; ++i) {
      const int h = Height(i);
      if (point.y >= top && point.y <= top + h) {
        const int left = ContentLeft(i);
        if (point.x < left || point.x > left + ContentWidth(i)) return d;
        d.kind = MoveDecision::TryShow;
        d.item = i;
        d.itemTop = top;
        return d;
      }
      top += h;
    }
    return d;
  }
  const bool inside = point.x >= tipRect.left && point.x < tipRect.right &&
                      point.y >= tipRect.top && point.y < tipRect.bottom;
  if (!inside) d.kind = MoveDecision::Hide;
  return d;
}

bool CTipRecords::PlaceTip(int item, int itemTop, int topIndex, const RECT& client,
                           TipPlace* place) const {
  if (item < 0 || item >= static_cast<int>(m_width.size())) return false;
  const int left = ContentLeft(item);
  const int width = ContentWidth(item);
  // A tip is made only for content running past the right edge once the overhang is taken off.
  if (left + width - m_overhang <= client.right) return false;
  if (itemTop < 0) {
    // A negative itemTop means unknown, so it is summed from the heights between the top item and
    // this one.
    if (item < topIndex || Height(item) == 0) return false;
    itemTop = 0;
    for (int i = std::max(topIndex, 0); i < item; ++i) itemTop += Height(i);
    if (itemTop >= client.bottom) return false;
  }
  // With left 4, width 100, overhang 2, itemTop 32 and height 16 this gives left 1, top 31, right
  // 102 and bottom 49.
  RECT r;
  r.left = left - (m_overhang + 1);
  r.top = itemTop - 1;
  r.right = r.left + 1 + width;
  r.bottom = itemTop + 1 + Height(item);
  place->window = r;
  place->hit = r;
  place->hit.left = std::max(place->hit.left, client.left);
  place->hit.right = std::min(place->hit.right, client.right);
  place->xOffset = -left;
  return true;
}

}  // namespace pm::reportnav::controls
