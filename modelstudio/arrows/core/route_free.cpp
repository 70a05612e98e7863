// The search for a free path between two box sides when the lane searches
// found no path of their shapes, or only one through a box.
//
// The search runs on the page's channel graph: its lines are the rows and
// columns just outside every box near the two ends (10 units beyond each
// side) and the lines of the two ends; its points are their crossings
// outside the boxes grown by 5, joined along a line when no grown box lies
// between them. A best-first search (length plus a price per bend, with the
// distance still to go and the bends still needed as its estimate) finds
// the cheapest path through it, leaving the source side outwards and
// entering the sink side inwards.
// It looks first in a window around the two ends and then on the whole page,
// so that the graph stays small on large pages.
//
// Then every inner leg is moved across its channel, the free strip of page
// beside it up to the next boxes, onto the lanes there: the lane nearest the
// channel's middle that no other segment holds along the leg; where every
// lane is held somewhere, from lane to lane with a short step across the
// channel, sharing a lane with another segment only where no lane is free,
// and never for long. Arrows that run through the same channel thus lie
// side by side instead of on top of each other. Where a leg still shares a
// lane, the search runs again with that channel dearer, and the path that
// shares the least is kept.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "modelstudio/arrows/core/route_internal.h"

namespace pm::arrows {
namespace {

constexpr int kBendCost = 200;  // a bend costs as much as 200 units of length
constexpr int kWindowMargin = 400;
constexpr int kRetries = 4;       // searches again round crowded channels
constexpr int kCrowdedPrice = 4;  // extra price per unit in a crowded channel, each time found

// A box grown by 5, closed: a path may touch none of its points.
struct Grown {
  int l, t, r, b;
};

int Down5(int v) { return v >= 0 ? v - v % 5 : -((-v + 4) / 5) * 5; }
int Up5(int v) { return -Down5(-v); }

// Directions: east, west, south (y grows), north.
constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

// The search's tables, kept from call to call so that a page of many
// arrows does not allocate per arrow.
struct Tables {
  std::vector<Grown> boxes;
  std::vector<int> xs, ys;
  std::vector<std::uint8_t> node_blocked, east_blocked, south_blocked;
  // How often a step was found in a channel with no free lane left: each
  // time its length costs once more.
  std::vector<std::uint8_t> east_crowded, south_crowded;
  int nx = 0, ny = 0;
  std::vector<int> cost, parent;
  std::vector<std::uint32_t> mark;
  std::uint32_t current = 0;
  void Begin(std::size_t states) {
    if (mark.size() < states) {
      mark.assign(states, 0);
      cost.resize(states);
      parent.resize(states);
      current = 0;
    }
    if (++current == 0) {
      std::fill(mark.begin(), mark.end(), 0);
      current = 1;
    }
  }
};
Tables& Shared() {
  static Tables t;
  return t;
}

void Unique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

int IndexOf(const std::vector<int>& v, int c) {
  const auto it = std::lower_bound(v.begin(), v.end(), c);
  return it != v.end() && *it == c ? static_cast<int>(it - v.begin()) : -1;
}

// The channel graph inside the window, with lines through both ends.
void BuildGraph(const sPage* p, int wx0, int wy0, int wx1, int wy1, int ax, int ay, int bx,
                int by) {
  Tables& t = Shared();
  t.boxes.clear();
  t.xs.assign({ax, bx, wx0, wx1});
  t.ys.assign({ay, by, wy0, wy1});
  for (int i = 0; p->dabs && i < p->dabslots; ++i) {
    const sDab& d = p->dabs[i];
    if (!d.inuse) continue;
    const Grown g{d.rect[0] - 5, d.rect[1] - 5, d.rect[2] + 5, d.rect[3] + 5};
    if (g.r < wx0 || g.l > wx1 || g.b < wy0 || g.t > wy1) continue;
    t.boxes.push_back(g);
    const int l = Down5(g.l - 5), r = Up5(g.r + 5), top = Down5(g.t - 5), bot = Up5(g.b + 5);
    if (l >= wx0) t.xs.push_back(l);
    if (r <= wx1) t.xs.push_back(r);
    if (top >= wy0) t.ys.push_back(top);
    if (bot <= wy1) t.ys.push_back(bot);
  }
  Unique(t.xs);
  Unique(t.ys);
  const int nx = static_cast<int>(t.xs.size()), ny = static_cast<int>(t.ys.size());
  const std::size_t nodes = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  t.node_blocked.assign(nodes, 0);
  t.east_blocked.assign(nodes, 0);
  t.south_blocked.assign(nodes, 0);
  t.east_crowded.assign(nodes, 0);
  t.south_crowded.assign(nodes, 0);
  t.nx = nx, t.ny = ny;
  auto at = [nx](int i, int j) { return static_cast<std::size_t>(j) * nx + i; };
  for (const Grown& g : t.boxes) {
    // The lines through the box: [i0, i1) and [j0, j1).
    const int i0 = static_cast<int>(std::lower_bound(t.xs.begin(), t.xs.end(), g.l) - t.xs.begin());
    const int i1 = static_cast<int>(std::upper_bound(t.xs.begin(), t.xs.end(), g.r) - t.xs.begin());
    const int j0 = static_cast<int>(std::lower_bound(t.ys.begin(), t.ys.end(), g.t) - t.ys.begin());
    const int j1 = static_cast<int>(std::upper_bound(t.ys.begin(), t.ys.end(), g.b) - t.ys.begin());
    // A step between neighbouring points is blocked when the box reaches
    // into it, even when both points lie outside the box.
    for (int j = j0; j < j1; ++j) {
      for (int i = std::max(0, i0 - 1); i <= std::min(nx - 2, i1 - 1); ++i)
        t.east_blocked[at(i, j)] = 1;
      for (int i = i0; i < i1; ++i) t.node_blocked[at(i, j)] = 1;
    }
    for (int i = i0; i < i1; ++i)
      for (int j = std::max(0, j0 - 1); j <= std::min(ny - 2, j1 - 1); ++j)
        t.south_blocked[at(i, j)] = 1;
  }
}

// The cheapest path on the graph from (ax, ay), leaving in direction `out`,
// to (bx, by), arriving in direction `in`: its corners from the first point
// to the last. False when there is none.
bool Search(int ax, int ay, int out, int bx, int by, int in, std::vector<int>* corner_x,
            std::vector<int>* corner_y) {
  Tables& t = Shared();
  const int nx = t.nx, ny = t.ny;
  const std::size_t nodes = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  auto at = [nx](int i, int j) { return static_cast<std::size_t>(j) * nx + i; };
  const int ai = IndexOf(t.xs, ax), aj = IndexOf(t.ys, ay);
  const int bi = IndexOf(t.xs, bx), bj = IndexOf(t.ys, by);
  if (ai < 0 || aj < 0 || bi < 0 || bj < 0) return false;
  if (t.node_blocked[at(ai, aj)] || t.node_blocked[at(bi, bj)]) return false;

  // States: 4 * point + direction of travel.
  t.Begin(4 * nodes);
  // Ordered by estimate, then state; the cost it was reached at tells a
  // stale entry (a cheaper one for its state came later) without working
  // out the estimate again.
  struct Entry {
    long long f;
    int s, c;
    bool operator>(const Entry& o) const { return f != o.f ? f > o.f : s > o.s; }
  };
  // A binary heap on a table kept from call to call.
  static std::vector<Entry> open;
  open.clear();
  auto push = [](const Entry& e) {
    open.push_back(e);
    std::push_heap(open.begin(), open.end(), std::greater<>{});
  };
  // The distance still to go plus the bends that are still needed at the
  // least: never more than the cheapest rest of the path.
  auto estimate = [&](int i, int j, int dir) {
    const int x = t.xs[i], y = t.ys[j];
    long long h = static_cast<long long>(std::abs(x - bx)) + std::abs(y - by);
    // The picture turned so that the path arrives eastwards: the offset
    // from the end point and the direction of travel.
    int dx = x - bx, dy = y - by, d = dir;
    if (in == 1) {
      dx = -dx;
      d = dir < 2 ? 1 - dir : dir;
    } else if (in == 2) {
      constexpr int kTurn[4] = {3, 2, 0, 1};
      const int t = dx;
      dx = dy, dy = -t, d = kTurn[dir];
    } else if (in == 3) {
      constexpr int kTurn[4] = {2, 3, 1, 0};
      const int t = dx;
      dx = -dy, dy = t, d = kTurn[dir];
    }
    const bool along_row = d < 2;
    int bends = 0;
    if (dy != 0)
      bends = along_row ? 2 : 1;
    else if (along_row)
      bends = d == 0 && dx <= 0 ? 0 : 2;
    else
      bends = 1;
    h += static_cast<long long>(kBendCost) * bends;
    return h;
  };
  auto reach = [&](int s, int c, int from) {
    if (t.mark[s] == t.current && t.cost[s] <= c) return;
    t.mark[s] = t.current;
    t.cost[s] = c;
    t.parent[s] = from;
    const int n = s / 4;
    push({c + estimate(n % nx, n / nx, s % 4), s, c});
  };
  const int start = static_cast<int>(4 * at(ai, aj)) + out;
  const int goal = static_cast<int>(4 * at(bi, bj)) + in;
  reach(start, 0, -1);
  bool found = false;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<>{});
    const Entry top = open.back();
    open.pop_back();
    const int s = top.s;
    if (top.c != t.cost[s]) continue;  // a cheaper entry came later
    const int n = s / 4, dir = s % 4, i = n % nx, j = n / nx;
    if (s == goal) {
      found = true;
      break;
    }
    const int c = t.cost[s];
    // Straight on.
    const int ni = i + kDx[dir], nj = j + kDy[dir];
    if (ni >= 0 && ni < nx && nj >= 0 && nj < ny && !t.node_blocked[at(ni, nj)]) {
      const std::size_t e = dir == 0 || dir == 2 ? at(i, j) : at(ni, nj);
      const bool horizontal = dir < 2;
      if (!(horizontal ? t.east_blocked : t.south_blocked)[e]) {
        const int len = std::abs(t.xs[ni] - t.xs[i]) + std::abs(t.ys[nj] - t.ys[j]);
        const int crowded = (horizontal ? t.east_crowded : t.south_crowded)[e];
        reach(static_cast<int>(4 * at(ni, nj)) + dir, c + len * (1 + kCrowdedPrice * crowded), s);
      }
    }
    // A bend, but never two at one point (that would turn back).
    if (t.parent[s] < 0 || t.parent[s] / 4 != n) {
      const int across = dir < 2 ? 2 : 0;
      reach(4 * n + across, c + kBendCost, s);
      reach(4 * n + across + 1, c + kBendCost, s);
    }
  }
  if (!found) return false;
  // The corners, from the sink back: the points where the direction changes.
  corner_x->clear();
  corner_y->clear();
  for (int s = goal; s >= 0; s = t.parent[s]) {
    const int from = t.parent[s];
    if (from >= 0 && from / 4 == s / 4) {
      const int n = s / 4;
      corner_x->push_back(t.xs[n % nx]);
      corner_y->push_back(t.ys[n / nx]);
    }
  }
  std::reverse(corner_x->begin(), corner_x->end());
  std::reverse(corner_y->begin(), corner_y->end());
  return true;
}

// The longest stretch along which a segment of line `fixed` (a row when
// horizontal) overlaps the run lo..hi; 0 when none does.
int LongestHeld(bool horizontal, int fixed, int lo, int hi) {
  const sPage* p = Page();
  const int n = horizontal ? (p->hsegs ? p->nhsegs : 0) : (p->vsegs ? p->nvsegs : 0);
  const int* index = horizontal ? p->hrow : p->vcol;
  const int cells = horizontal ? p->ycells : p->xcells;
  if (n <= 0 || !index || fixed < 0 || fixed / 5 >= cells) return 0;
  int longest = 0;
  for (int i = index[fixed / 5]; i >= 0 && i < n; ++i) {
    int f = 0, a = 0, b = 0;
    if (horizontal) {
      const sHseg& s = p->hsegs[i];
      f = s.y, a = s.x1, b = s.x2;
    } else {
      const sVseg& s = p->vsegs[i];
      f = s.x, a = s.y1, b = s.y2;
    }
    if (f != fixed) break;
    const int over = std::min(hi, std::max(a, b)) - std::max(lo, std::min(a, b));
    longest = std::max(longest, over);
  }
  return longest;
}

// Marks the steps of the graph inside a channel, lines lo_fixed .. hi_fixed
// across and lo .. hi along, as crowded.
void MarkCrowded(bool vertical, int lo_fixed, int hi_fixed, int lo, int hi) {
  Tables& t = Shared();
  const std::vector<int>& across = vertical ? t.xs : t.ys;
  const std::vector<int>& along = vertical ? t.ys : t.xs;
  const int a0 =
      static_cast<int>(std::lower_bound(across.begin(), across.end(), lo_fixed) - across.begin());
  const int a1 =
      static_cast<int>(std::upper_bound(across.begin(), across.end(), hi_fixed) - across.begin());
  const int b0 = static_cast<int>(std::lower_bound(along.begin(), along.end(), lo) - along.begin());
  const int b1 = static_cast<int>(std::upper_bound(along.begin(), along.end(), hi) - along.begin());
  for (int a = a0; a < a1; ++a)
    for (int b = b0; b + 1 < b1; ++b) {
      const std::size_t e = vertical ? static_cast<std::size_t>(b) * t.nx + a
                                     : static_cast<std::size_t>(a) * t.nx + b;
      std::uint8_t& c = (vertical ? t.south_crowded : t.east_crowded)[e];
      if (c < 8) ++c;
    }
}

// Prices of the lane walk of a leg, in units of length.
constexpr long long kSharePrice = 1;     // per unit shared with another segment
constexpr long long kAcrossPrice = 400;  // a move across to another lane
constexpr long long kShareEntry = 500;   // each stretch shared at all
constexpr long long kStayShared = 4000;  // staying shared past a split point
constexpr int kShareSplit = 300;
// The price of a stretch of `held` units shared with another segment.
long long SharePrice(int held) { return held > 0 ? kShareEntry + kSharePrice * held : 0; }

// The lanes of one leg from `from` to `to` (columns for a vertical leg,
// rows for a horizontal one; `lanes` from the channel's middle outwards):
// the cheapest walk over the stretches between the ends of the segments on
// those lanes, where a stretch shared with another segment costs by its
// length and once more for being shared at all, a step across to another
// lane costs like its two bends, and staying shared on one lane past a
// point every kShareSplit units costs far more than stepping across, so
// that two arrows never lie on top of each other for long. `ends_held`
// prices the first and the last lane for the legs before and after. Fills
// the pieces (lane, where the piece ends) and answers the longest stretch
// shared on one lane.
template <typename EndsHeld>
int AssignLanes(bool vertical, int from, int to, const std::vector<int>& lanes, EndsHeld ends_held,
                std::vector<std::pair<int, int>>* pieces) {
  const sPage* p = Page();
  const bool horizontal_lines = !vertical;
  const int lo = std::min(from, to), hi = std::max(from, to);
  const int nl = static_cast<int>(lanes.size());
  struct Held {
    int lane, a, b;
  };
  static std::vector<Held> held;
  static std::vector<int> ev;
  held.clear();
  ev.assign({lo, hi});
  for (int v = lo + kShareSplit; v < hi; v += kShareSplit) ev.push_back(v);
  const int n = horizontal_lines ? (p->hsegs ? p->nhsegs : 0) : (p->vsegs ? p->nvsegs : 0);
  const int* index = horizontal_lines ? p->hrow : p->vcol;
  const int cells = horizontal_lines ? p->ycells : p->xcells;
  for (int l = 0; l < nl && n > 0 && index; ++l) {
    const int fixed = lanes[l];
    if (fixed < 0 || fixed / 5 >= cells) continue;
    for (int i = index[fixed / 5]; i >= 0 && i < n; ++i) {
      int f = 0, a = 0, b = 0;
      if (horizontal_lines) {
        const sHseg& s = p->hsegs[i];
        f = s.y, a = std::min(s.x1, s.x2), b = std::max(s.x1, s.x2);
      } else {
        const sVseg& s = p->vsegs[i];
        f = s.x, a = std::min(s.y1, s.y2), b = std::max(s.y1, s.y2);
      }
      if (f != fixed) break;
      a = std::max(a, lo), b = std::min(b, hi);
      if (b <= a) continue;
      held.push_back({l, a, b});
      ev.push_back(a);
      ev.push_back(b);
    }
  }
  std::sort(ev.begin(), ev.end());
  ev.erase(std::unique(ev.begin(), ev.end()), ev.end());
  if (from > to) std::reverse(ev.begin(), ev.end());
  const int ne = static_cast<int>(ev.size());
  const int ni = ne - 1;  // stretches: ev[i] .. ev[i + 1]
  auto at = [&](int c) {
    // The event index of coordinate c in travel order.
    const auto it = from < to ? std::lower_bound(ev.begin(), ev.end(), c)
                              : std::lower_bound(ev.begin(), ev.end(), c, std::greater<>());
    return static_cast<int>(it - ev.begin());
  };
  static std::vector<int> cover;
  cover.assign(static_cast<std::size_t>(nl) * (ne + 1), 0);
  for (const Held& h : held) {
    int i0 = at(from < to ? h.a : h.b), i1 = at(from < to ? h.b : h.a);
    ++cover[static_cast<std::size_t>(h.lane) * (ne + 1) + i0];
    --cover[static_cast<std::size_t>(h.lane) * (ne + 1) + i1];
  }
  for (int l = 0; l < nl; ++l)
    for (int i = 1; i <= ne; ++i)
      cover[static_cast<std::size_t>(l) * (ne + 1) + i] +=
          cover[static_cast<std::size_t>(l) * (ne + 1) + i - 1];
  auto is_held = [&](int l, int i) {
    return cover[static_cast<std::size_t>(l) * (ne + 1) + i] > 0;
  };
  auto is_split = [&](int i) {
    return (std::abs(ev[i] - lo)) % kShareSplit == 0 && ev[i] != lo && ev[i] != hi;
  };
  // States per event: lane and whether the stretch before was shared.
  constexpr long long kInf = LLONG_MAX / 4;
  const std::size_t states = static_cast<std::size_t>(nl) * 2;
  static std::vector<long long> cost;
  static std::vector<int> back;  // previous state, + states when a move across came first
  cost.assign(states * ne, kInf);
  back.assign(states * ne, -1);
  const int lane_lo = *std::min_element(lanes.begin(), lanes.end());
  const int lane_hi = *std::max_element(lanes.begin(), lanes.end());
  auto S = [&](int i, int l, int h) { return static_cast<std::size_t>(i) * states + 2 * l + h; };
  for (int l = 0; l < nl; ++l)
    cost[S(0, l, 0)] = static_cast<long long>(l) + SharePrice(ends_held(lanes[l], true, false));
  // The cheapest state at the event reached last (the first of equals),
  // noted as the stretch before it was walked.
  long long reached_min = kInf;
  int reached_at = -1;
  for (int i = 0; i < ni; ++i) {
    // A step across at this event, from the cheapest lane; dearer where
    // another segment runs along the step's line.
    long long across = i > 0 ? reached_min : kInf;
    const int across_from = i > 0 ? reached_at : -1;
    if (across_from >= 0) across += SharePrice(LongestHeld(vertical, ev[i], lane_lo, lane_hi));
    reached_min = kInf, reached_at = -1;
    const long long len = std::abs(ev[i + 1] - ev[i]);
    const bool split = is_split(i);
    for (int l = 0; l < nl; ++l) {
      const int nh = is_held(l, i) ? 1 : 0;
      const long long step = nh ? kSharePrice * len : 0;
      const long long entry = nh ? kShareEntry : 0;  // a stretch shared from here
      auto relax = [&](long long c, int from_state) {
        if (c >= cost[S(i + 1, l, nh)]) return;
        cost[S(i + 1, l, nh)] = c, back[S(i + 1, l, nh)] = from_state;
        const int st = 2 * l + nh;
        if (c < reached_min || (c == reached_min && st < reached_at))
          reached_min = c, reached_at = st;
      };
      for (int h = 0; h < 2; ++h) {
        const long long c = cost[S(i, l, h)];
        if (c >= kInf) continue;
        relax(c + step + (h ? (nh && split ? kStayShared : 0) : entry), 2 * l + h);
      }
      if (across_from >= 0 && across_from / 2 != l)
        relax(across + kAcrossPrice + step + entry, static_cast<int>(states) + across_from);
    }
  }
  long long best = kInf;
  int end = -1;
  for (int l = 0; l < nl; ++l)
    for (int h = 0; h < 2; ++h) {
      const long long c = cost[S(ni, l, h)];
      if (c >= kInf) continue;
      const long long total = c + SharePrice(ends_held(lanes[l], false, true));
      if (total < best) best = total, end = 2 * l + h;
    }
  // Back from the sink end: the lane of each stretch.
  std::vector<int> lane_of(ni, 0);
  for (int i = ni, st = end; i > 0; --i) {
    lane_of[i - 1] = st / 2;
    const int b = back[S(i, 0, 0) + st];
    st = b >= static_cast<int>(states) ? b - static_cast<int>(states) : b;
  }
  pieces->clear();
  int longest = 0, run = 0;
  for (int i = 0; i < ni; ++i) {
    const int l = lane_of[i];
    if (!pieces->empty() && pieces->back().first == lanes[l])
      pieces->back().second = ev[i + 1];
    else
      pieces->push_back({lanes[l], ev[i + 1]}), run = 0;
    run = is_held(l, i) ? run + std::abs(ev[i + 1] - ev[i]) : 0;
    longest = std::max(longest, run);
  }
  longest = std::max(longest, std::max(ends_held(pieces->front().first, true, false),
                                       ends_held(pieces->back().first, false, true)));
  return longest;
}

// Moves the inner legs of the path (points px, py from the source end to
// the sink end; the first and last leg keep their lines) to the free lane
// nearest the middle of their channels. A leg for which no lane of its
// channel is free all along moves from lane to lane, each time to the one
// that stays free the longest, with a short step across the channel
// between them. Answers the longest stretch that a leg still shares with
// another segment; a channel without a free lane is marked crowded in the
// graph.
int SpreadInnerLegs(const sPage* p, std::vector<int>& px, std::vector<int>& py) {
  const int maxx = (p->xcells - 1) * 5, maxy = (p->ycells - 1) * 5;
  int worst = 0;
  std::vector<int> lanes;
  std::vector<std::pair<int, int>> pieces;  // lane, where the piece ends
  // Leg k runs from point k to point k + 1; all but the first and the last
  // are inner.
  for (std::size_t k = 1; k + 2 < px.size(); ++k) {
    const std::size_t last = px.size() - 1;
    const bool vertical = px[k] == px[k + 1];
    std::vector<int>& fixed = vertical ? px : py;
    std::vector<int>& along = vertical ? py : px;
    const int from = along[k], to = along[k + 1];
    const int lo = std::min(from, to), hi = std::max(from, to);
    const int at = fixed[k];
    // The channel: as far as the grown boxes beside the leg allow.
    int clo = 0, chi = vertical ? maxx : maxy;
    for (int i = 0; p->dabs && i < p->dabslots; ++i) {
      const sDab& d = p->dabs[i];
      if (!d.inuse) continue;
      const int alo = (vertical ? d.rect[1] : d.rect[0]) - 5;
      const int ahi = (vertical ? d.rect[3] : d.rect[2]) + 5;
      if (ahi < lo || alo > hi) continue;
      const int xlo = (vertical ? d.rect[0] : d.rect[1]) - 5;
      const int xhi = (vertical ? d.rect[2] : d.rect[3]) + 5;
      if (xhi < at)
        clo = std::max(clo, xhi + 5);
      else if (xlo > at)
        chi = std::min(chi, xlo - 5);
    }
    // The legs before and after keep their direction.
    for (const int other : {fixed[k - 1], fixed[k + 2]}) {
      if (other < at) clo = std::max(clo, other + 5);
      if (other > at) chi = std::min(chi, other - 5);
    }
    clo = Up5(clo), chi = Down5(chi);
    if (clo > at || at > chi) continue;
    // The lanes from the middle outwards.
    lanes.clear();
    const int mid = Down5((clo + chi) / 2);
    Alternating alt;
    for (int c = mid, tries = 0; tries <= 2 * (chi - clo) / 5 + 2; ++tries, c += alt.Next())
      if (c >= clo && c <= chi) lanes.push_back(c);
    // The leg before runs on to the lane of the leg's first piece (the
    // legs before it already have their lanes, and the move of this one
    // stretches or shortens the last piece of that one), and the last leg
    // from the lane of the leg's last piece.
    auto ends_held = [&](int c, bool first_piece, bool last_piece) {
      int held = 0;
      if (first_piece)
        held = LongestHeld(vertical, from, std::min(fixed[k - 1], c), std::max(fixed[k - 1], c));
      if (last_piece && k + 2 == last)
        held = std::max(
            held, LongestHeld(vertical, to, std::min(fixed[last], c), std::max(fixed[last], c)));
      return held;
    };
    const int leg_held = AssignLanes(vertical, from, to, lanes, ends_held, &pieces);
    fixed[k] = pieces.front().first;
    std::vector<int> add_fixed, add_along;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      add_fixed.push_back(pieces[i].first);
      add_along.push_back(pieces[i].second);
      add_fixed.push_back(pieces[i + 1].first);
      add_along.push_back(pieces[i].second);
    }
    fixed.insert(fixed.begin() + static_cast<std::ptrdiff_t>(k + 1), add_fixed.begin(),
                 add_fixed.end());
    along.insert(along.begin() + static_cast<std::ptrdiff_t>(k + 1), add_along.begin(),
                 add_along.end());
    k += add_fixed.size();
    fixed[k + 1] = pieces.back().first;
    if (leg_held > 0) MarkCrowded(vertical, clo, chi, lo, hi);
    worst = std::max(worst, leg_held);
  }
  return worst;
}

}  // namespace

bool FreePath(int sx, int sy, int sside, int tx, int ty, int kside, std::vector<int>* moves,
              bool* horizontal) {
  const sPage* p = Page();
  if (!p || p->xcells < 2 || p->ycells < 2 || !moves || !horizontal) return false;
  if (sx % 5 || sy % 5 || tx % 5 || ty % 5) return false;
  if (sside < 3 || sside > 6 || kside < 3 || kside > 6) return false;
  const int maxx = (p->xcells - 1) * 5, maxy = (p->ycells - 1) * 5;
  // The path leaves the source side outwards and enters the sink side
  // inwards; the 10 units next to each side are its own: the box would
  // block them.
  constexpr int kOut[7] = {0, 0, 0, 1, 3, 0, 2};  // by side: left west, top north, ...
  constexpr int kIn[7] = {0, 0, 0, 0, 2, 1, 3};   // into a left side eastwards, ...
  const int out = kOut[sside], in = kIn[kside];
  const int ax = sx + 10 * kDx[out], ay = sy + 10 * kDy[out];
  const int bx = tx - 10 * kDx[in], by = ty - 10 * kDy[in];
  if (ax < 0 || ax > maxx || bx < 0 || bx > maxx || ay < 0 || ay > maxy || by < 0 || by > maxy)
    return false;
  std::vector<int> cx, cy;
  const int span = std::max(std::abs(ax - bx), std::abs(ay - by));
  for (int margin = std::max(kWindowMargin, span / 2);; margin *= 4) {
    const int wx0 = std::max(0, Down5(std::min(ax, bx) - margin));
    const int wy0 = std::max(0, Down5(std::min(ay, by) - margin));
    const int wx1 = std::min(maxx, Up5(std::max(ax, bx) + margin));
    const int wy1 = std::min(maxy, Up5(std::max(ay, by) + margin));
    BuildGraph(p, wx0, wy0, wx1, wy1, ax, ay, bx, by);
    if (Search(ax, ay, out, bx, by, in, &cx, &cy)) break;
    if (wx0 == 0 && wy0 == 0 && wx1 == maxx && wy1 == maxy) return false;
  }
  // The path's points: the two ends and the corners.
  auto points = [&](std::vector<int>& x, std::vector<int>& y) {
    x.insert(x.begin(), sx), y.insert(y.begin(), sy);
    x.push_back(tx), y.push_back(ty);
  };
  points(cx, cy);
  // Where a leg found no free lane, the search runs again with the crowded
  // channels dearer; the path that shares the shortest stretch is kept.
  int worst = SpreadInnerLegs(p, cx, cy);
  std::vector<int> next_x, next_y;
  for (int round = 0; round < kRetries && worst > 0; ++round) {
    if (!Search(ax, ay, out, bx, by, in, &next_x, &next_y)) break;
    points(next_x, next_y);
    const int w = SpreadInnerLegs(p, next_x, next_y);
    if (w < worst) worst = w, cx.swap(next_x), cy.swap(next_y);
  }
  // The moves alternate: a corner reached along a row gives its x, one
  // reached along a column its y; the path starts along the source side's
  // normal.
  *horizontal = out < 2;
  moves->clear();
  for (std::size_t i = 1; i < cx.size(); ++i)
    moves->push_back((i % 2 == 1) == *horizontal ? cx[i] : cy[i]);
  return true;
}

bool FreePath(int sx, int sy, int tx, int ty, std::vector<int>* moves) {
  bool horizontal = true;
  return FreePath(sx, sy, 5, tx, ty, 3, moves, &horizontal);
}

}  // namespace pm::arrows
