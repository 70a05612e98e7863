#pragma once
// What the router's functions share inside the subsystem: the page and
// kind of the current diagram, box edges, the lane tests as the cases use
// them, the bounded lane search and the path builder.
#include <initializer_list>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"

namespace pm::arrows {

inline constexpr int kSearchLimit = 5000;

// The page of g_cww, null without one.
sPage* Page();
// The kind byte of the current diagram (0 IDEF0); 0 without one.
int DiagramKind();
// The box slot, null when the index names no slot of the page.
const sDab* BoxSlot(int box);
// A box slot that exists and is in use.
bool BoxInUse(int box);

// A box's edges.
struct Edges {
  int L = 0, T = 0, R = 0, B = 0;
};
Edges EdgesOf(int box);

// The lane tests of the box-to-box cases: no segment skipped, boxes tested.
// A lane off the page (before its first or beyond its last grid line) is
// blocked: no path may leave the page.
bool HBlocked(int y, int a, int b, int c, int d);
bool VBlocked(int x, int a, int b, int c, int d);
// A row (horizontal lane) or column (vertical lane) off the page.
bool OffPage(bool horizontal, int fixed);

// Where a run along row y meets the first box (grown by 5 like the lane
// tests): from x0 rightwards the run is free of boxes up to, not including,
// BoxStopRight; from x0 leftwards down to, not including, BoxStopLeft.
// Without such a box: INT_MAX and INT_MIN.
int BoxStopRight(int y, int x0);
int BoxStopLeft(int y, int x0);

// Runs passes until one moves no lane; false when more than 5,000 passes
// were needed (the 5,001st never succeeds). pass() answers whether it moved
// a lane.
template <typename Pass>
bool LaneSearch(Pass pass) {
  for (int n = 1;; ++n) {
    const bool moved = pass();
    if (n > kSearchLimit) return false;
    if (!moved) return true;
  }
}

// The same for searches that can tell early that no later pass will
// succeed: pass() answers kMoved, kFree or kHopeless.
enum class Try { kFree, kMoved, kHopeless };
template <typename Fn>
bool BoundedLaneSearch(Fn pass) {
  for (int n = 1;; ++n) {
    const Try r = pass();
    if (r == Try::kHopeless || n > kSearchLimit) return false;
    if (r == Try::kFree) return true;
  }
}

// Moves a lane by its step when its test is blocked and notes the move.
inline void Move(bool blocked, int& lane, int step, bool& moved) {
  if (!blocked) return;
  lane += step;
  moved = true;
}

// The alternating step: +5, -10, +15, ... so that the lane visits its start,
// start + 5, start - 5, start + 10, start - 10, ...
struct Alternating {
  int step = 5;
  int Next() {
    const int s = step;
    step = step > 0 ? -5 - step : 5 - step;
    return s;
  }
};

// Snaps a pair of coordinates to the page's grid.
void Snap(int& x, int& y);
// Snaps one coordinate (with a throw-away partner).
void SnapOne(int& c);

// Builds an orthogonal path from (x, y): `moves` alternate between a new x
// (a horizontal segment) and a new y (a vertical one), starting horizontal
// when `horizontal`. The first segment carries `srcorder` at its source end
// and `link` (the later ones the link it answers), the last `sinkorder` at
// its sink end, every inner end 0. Answers the link.
int BuildPath(bool horizontal, int x, int y, std::initializer_list<int> moves, int srcorder,
              int sinkorder, int link, int net);
int BuildPath(bool horizontal, int x, int y, const int* moves, int count, int srcorder,
              int sinkorder, int link, int net);
inline int BuildH(int x, int y, std::initializer_list<int> moves, int so, int ko, int link,
                  int net) {
  return BuildPath(true, x, y, moves, so, ko, link, net);
}
inline int BuildV(int x, int y, std::initializer_list<int> moves, int so, int ko, int link,
                  int net) {
  return BuildPath(false, x, y, moves, so, ko, link, net);
}

// A path from the point (sx, sy) on a right side to the point (tx, ty) on a
// left side that touches no box grown by 5: the cheapest by length and
// bends through the channels between the boxes, its inner legs spread over
// the lanes of their channels so that it shares a lane with another segment
// only where every lane is taken, and never for long. The moves for
// BuildPath, starting horizontal; false when the page has no such path.
bool FreePath(int sx, int sy, int tx, int ty, std::vector<int>* moves);
// The same between any two box sides (3 left, 4 top, 5 right, 6 bottom):
// `horizontal` tells whether the moves start along a row.
bool FreePath(int sx, int sy, int sside, int tx, int ty, int kside, std::vector<int>* moves,
              bool* horizontal);

}  // namespace pm::arrows
