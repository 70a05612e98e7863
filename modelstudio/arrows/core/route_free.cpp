// The search for a free path on the page's grid, for a right side to a left
// side when the lane searches found no path of their shapes: the fewest
// bends (lines swept from every point reached with one bend less), through
// no box and along no stretch of a lane that another segment holds.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "modelstudio/arrows/core/route_internal.h"

namespace pm::arrows {
namespace {

constexpr int kMargin = 200;
constexpr std::uint8_t kInBox = 1;      // the point lies in a box grown by 5
constexpr std::uint8_t kRightHeld = 2;  // a horizontal segment covers the step to the right
constexpr std::uint8_t kDownHeld = 4;   // a vertical segment covers the step down

// Marks the steps of a segment's run lo..hi along its line that it covers.
template <typename Mark>
void MarkRun(int lo, int hi, int cells, Mark mark) {
  if (lo > hi) std::swap(lo, hi);
  for (int i = std::max(0, lo / 5 - 1); i < cells - 1 && 5 * i < hi; ++i)
    if (5 * i + 5 > lo) mark(i);
}

// The search's tables, kept from call to call: a state counts as reached
// only when its mark is the current call's, so nothing is cleared per call.
struct Tables {
  std::vector<std::uint8_t> cell;
  std::vector<std::uint32_t> mark;
  std::vector<int> from;
  std::vector<int> queue;
  std::uint32_t current = 0;
  void Begin(std::size_t cells) {
    cell.assign(cells, 0);
    if (mark.size() < 2 * cells) {
      mark.assign(2 * cells, 0);
      from.resize(2 * cells);
      current = 0;
    }
    Next();
  }
  // Forgets every state reached.
  void Next() {
    if (++current == 0) {
      std::fill(mark.begin(), mark.end(), 0);
      current = 1;
    }
  }
  bool Reached(std::size_t s) const { return mark[s] == current; }
  void Reach(std::size_t s, int parent) {
    mark[s] = current;
    from[s] = parent;
    queue.push_back(static_cast<int>(s));
  }
};
Tables& Shared() {
  static Tables t;
  return t;
}

// Whether a walk from point `at` reaches point `other` or `limit` points: an
// end shut in by boxes and held lanes is found out before the sweeps cover
// the page.
template <typename Step>
bool ReachesMany(Tables& t, std::size_t at, std::size_t other, std::size_t limit, int w, int h,
                 Step step) {
  t.Next();
  t.queue.clear();
  t.Reach(2 * at, -1);
  for (std::size_t k = 0; k < t.queue.size(); ++k) {
    if (t.queue.size() >= limit) return true;
    const std::size_t c = static_cast<std::size_t>(t.queue[k]) / 2;
    if (c == other) return true;
    const int x = static_cast<int>(c % w), y = static_cast<int>(c / w);
    auto go = [&](bool ok, std::size_t to) {
      if (ok && !t.Reached(2 * to) && step(c, to)) t.Reach(2 * to, -1);
    };
    go(x + 1 < w, c + 1);
    go(x > 0, c - 1);
    go(y + 1 < h, c + w);
    go(y > 0, c - w);
  }
  return false;
}

}  // namespace

bool FreeGridPath(int sx, int sy, int tx, int ty, std::vector<int>* moves) {
  const sPage* p = Page();
  if (!p || p->xcells < 2 || p->ycells < 2 || !moves) return false;
  if (sx % 5 || sy % 5 || tx % 5 || ty % 5) return false;
  const int pw = p->xcells, ph = p->ycells;
  // The 10 units next to each box side are the path's own: the box would
  // block them.
  int ax = (sx + 10) / 5, ay = sy / 5, bx = (tx - 10) / 5, by = ty / 5;
  if (ax < 0 || ax >= pw || bx < 0 || bx >= pw || ay < 0 || ay >= ph || by < 0 || by >= ph)
    return false;
  // The search keeps to the rectangle of the two ends grown by half its
  // larger side, at least kMargin units: a path that needs more room counts
  // as none. Its points are numbered from its top left corner.
  const int grow = std::max(kMargin / 5, std::max(std::abs(ax - bx), std::abs(ay - by)) / 3);
  const int ox = std::max(0, std::min(ax, bx) - grow), oy = std::max(0, std::min(ay, by) - grow);
  const int w = std::min(pw - 1, std::max(ax, bx) + grow) - ox + 1;
  const int h = std::min(ph - 1, std::max(ay, by) + grow) - oy + 1;
  ax -= ox, bx -= ox, ay -= oy, by -= oy;
  const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  Tables& t = Shared();
  t.Begin(n);
  std::vector<std::uint8_t>& cell = t.cell;
  for (int i = 0; p->dabs && i < p->dabslots; ++i) {
    const sDab& b = p->dabs[i];
    if (!b.inuse) continue;
    const int x0 = std::max(0, (b.rect[0] - 5 + 4) / 5 - ox);
    const int x1 = std::min(w - 1, (b.rect[2] + 5) / 5 - ox);
    const int y0 = std::max(0, (b.rect[1] - 5 + 4) / 5 - oy);
    const int y1 = std::min(h - 1, (b.rect[3] + 5) / 5 - oy);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cell[static_cast<std::size_t>(y) * w + x] |= kInBox;
  }
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    const int y = s.y / 5 - oy;
    if (!s.live || s.y < 0 || s.y % 5 || y < 0 || y >= h) continue;
    const std::size_t row = static_cast<std::size_t>(y) * w;
    MarkRun(s.x1 - 5 * ox, s.x2 - 5 * ox, w, [&](int x) { cell[row + x] |= kRightHeld; });
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    const int x = s.x / 5 - ox;
    if (!s.live || s.x < 0 || s.x % 5 || x < 0 || x >= w) continue;
    MarkRun(s.y1 - 5 * oy, s.y2 - 5 * oy, h,
            [&](int y) { cell[static_cast<std::size_t>(y) * w + x] |= kDownHeld; });
  }
  const std::size_t a = static_cast<std::size_t>(ay) * w + ax, goal = static_cast<std::size_t>(by) * w + bx;
  if ((cell[a] & kInBox) || (cell[goal] & kInBox)) return false;
  // A free step between neighbouring points.
  auto step = [&](std::size_t c, std::size_t to) {
    if (cell[to] & kInBox) return false;
    if (to == c + 1) return !(cell[c] & kRightHeld);
    if (to + 1 == c) return !(cell[to] & kRightHeld);
    if (to > c) return !(cell[c] & kDownHeld);
    return !(cell[to] & kDownHeld);
  };
  // States: a point and the way it was reached (0 along a row, 1 along a
  // column), 2 * point + way. Each state reached sweeps the lines across
  // its way from its point; the states on them have one bend more and
  // remember the point the line started from. The path starts along the
  // source's row and ends along the sink's row.
  constexpr std::size_t kShutIn = 4096;
  if (!ReachesMany(t, a, goal, kShutIn, w, h, step) ||
      !ReachesMany(t, goal, a, kShutIn, w, h, step))
    return false;
  t.Next();
  t.queue.clear();
  const int target = static_cast<int>(2 * goal);
  // A line from a point one way until a box or a held step stops it, or it
  // meets a point reached the same way at no more bends: that one's line
  // went on from there.
  auto sweep = [&](std::size_t from_point, int way, int parent) {
    const std::uint8_t* cells = cell.data();
    const int x0 = static_cast<int>(from_point % w), y0 = static_cast<int>(from_point / w);
    auto visit = [&](std::size_t c) {
      const std::size_t s = 2 * c + way;
      if (t.Reached(s)) return false;
      t.Reach(s, parent);
      return true;
    };
    if (way == 0) {
      const std::size_t row = static_cast<std::size_t>(y0) * w;
      for (int x = x0; x + 1 < w; ++x) {
        if ((cells[row + x] & kRightHeld) || (cells[row + x + 1] & kInBox)) break;
        if (!visit(row + x + 1)) break;
      }
      for (int x = x0; x > 0; --x) {
        if ((cells[row + x - 1] & (kRightHeld | kInBox))) break;
        if (!visit(row + x - 1)) break;
      }
    } else {
      const std::size_t uw = static_cast<std::size_t>(w);
      for (int y = y0; y + 1 < h; ++y) {
        const std::size_t c = static_cast<std::size_t>(y) * uw + x0;
        if ((cells[c] & kDownHeld) || (cells[c + uw] & kInBox)) break;
        if (!visit(c + uw)) break;
      }
      for (int y = y0; y > 0; --y) {
        const std::size_t c = static_cast<std::size_t>(y - 1) * uw + x0;
        if (cells[c] & (kDownHeld | kInBox)) break;
        if (!visit(c)) break;
      }
    }
  };
  t.Reach(2 * a, -1);
  sweep(a, 0, -1);
  bool found = t.Reached(target);
  for (std::size_t k = 0; k < t.queue.size() && !found; ++k) {
    const int s = t.queue[k];
    sweep(static_cast<std::size_t>(s) / 2, 1 - s % 2, s);
    found = t.Reached(target);
  }
  if (!found) return false;

  // The corners from the sink back to the source: each state's parent is
  // the point where its line began.
  std::vector<int> corners;
  for (int s = t.from[target]; s != -1; s = t.from[s]) corners.push_back(s);
  std::reverse(corners.begin(), corners.end());
  moves->clear();
  for (const int s : corners) {
    const int at = s / 2;
    // A corner reached along a row ends a horizontal run: its x.
    moves->push_back(s % 2 == 0 ? (ox + at % w) * 5 : (oy + at / w) * 5);
  }
  moves->push_back(tx);
  return true;
}

}  // namespace pm::arrows
