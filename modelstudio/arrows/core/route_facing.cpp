// Router cases between facing box sides: a three-segment path with its
// middle run halfway between the boxes, searched outward from the middle,
// or a five-segment path around the boxes.
#include <algorithm>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_cases.h"
#include "modelstudio/arrows/core/route_internal.h"

using namespace pm::arrows;

namespace {

// The middle lane's search around its start; false past 5,000 passes.
template <typename Blocked>
bool MiddleSearch(int& lane, Blocked blocked) {
  // Kept outside the lambda so that its steps continue from pass to pass; each one is added to the
  // last lane tried, not to the start.
  Alternating alt;
  return LaneSearch([&] {
    if (!blocked(lane)) return false;
    lane += alt.Next();
    return true;
  });
}

// The column of an around route moves by its step and never settles on the
// source point's own x.
void MoveColumn(bool blocked, int& x, int step, int sx, bool& moved) {
  if (!blocked) return;
  x += step;
  // With sx = 100, x = 105 and step = -5 the column lands on 95, not 100. On sx itself the run
  // from the source to the column would have no length, and the column would lie on the line of
  // the source's own end run.
  if (x == sx) x += step;
  moved = true;
}

}  // namespace

int route_bottom_to_top(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (sy + 10 < ty) {
    // Halfway between the boxes, but at least 15 above the sink: before snapping, S.B = 100 and
    // K.T = 200 give 149, while K.T = 120 gives 105 instead of 109. If no free row is found, the
    // incoming link is answered at once, without trying the way around.
    int y = std::min((S.B - 1 + K.T) / 2, K.T - 15);
    SnapOne(y);
    const int lo = std::min(S.L, K.L), hi = std::max(S.R, K.R);
    if (!MiddleSearch(y, [&](int row) { return HBlocked(row, sx, tx, lo, hi); })) return link;
    // A free row outside sy..ty would make the path double back at one end, so it is dropped for
    // the route around.
    if (sy <= y && y <= ty) return BuildV(sx, sy, {y, tx, ty}, so, ko, link, net);
  }
  int y1 = S.B + 10, y2 = K.T - 15, x = 0, step = 0;
  // The right edges alone decide on which side the column runs. The step keeps one sign for the
  // whole search, so the column never swings back to the other side.
  if (K.R < S.R) {
    step = -5;
    if (ty < sy) {
      x = S.L - 10;
    } else {
      x = K.L - 10;
      y1 = K.B - 10;
    }
  } else {
    step = 5;
    if (ty < sy) {
      x = S.R + 10;
    } else {
      x = K.R + 10;
      y1 = K.B - 10;
    }
  }
  SnapOne(y1);
  Snap(x, y2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(HBlocked(y1, sx, x, S.L, S.R), y1, 5, moved);
    MoveColumn(VBlocked(x, y1, y2, y1, y2), x, step, sx, moved);
    Move(HBlocked(y2, x, tx, K.L, K.R), y2, -5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildV(sx, sy, {y1, x, y2, tx, ty}, so, ko, link, net);
}

int route_top_to_bottom(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (ty + 10 < sy) {
    int y = std::max((S.T - 1 + K.B) / 2, K.B + 15);
    SnapOne(y);
    const int lo = std::min(S.L, K.L), hi = std::min(S.R, K.R);
    if (!MiddleSearch(y, [&](int row) { return HBlocked(row, sx, tx, lo, hi); })) return link;
    if (ty <= y && y <= sy) return BuildV(sx, sy, {y, tx, ty}, so, ko, link, net);
  }
  int y1 = S.T - 10, y2 = K.B + 15;
  int x = K.R < S.R ? S.L - 10 : S.R + 10;
  const int step = K.R < S.R ? -5 : 5;
  SnapOne(y1);
  Snap(x, y2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(HBlocked(y1, sx, x, S.L, S.R), y1, -5, moved);
    MoveColumn(VBlocked(x, y1, y2, y1, y2), x, step, sx, moved);
    Move(HBlocked(y2, x, tx, K.L, K.R), y2, 5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildV(sx, sy, {y1, x, y2, tx, ty}, so, ko, link, net);
}

int route_left_to_right(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (K.R < S.L - 15) {
    // Before snapping, K.R = 100 and S.L = 200 start the column at 149; with S.L = 120 the halfway
    // 109 is too close to the sink, so 115 is taken.
    int x = std::max((S.L - 1 + K.R) / 2, K.R + 15);
    SnapOne(x);
    const int lo = std::min(S.T, K.T), hi = std::min(S.B, K.B);
    if (!MiddleSearch(x, [&](int col) { return VBlocked(col, sy, ty, lo, hi); })) return link;
    if (tx <= x && x <= sx) return BuildH(sx, sy, {x, ty, tx}, so, ko, link, net);
  }
  int x1 = S.L - 10, x2 = K.R + 15;
  int y = K.T < S.T ? S.T - 10 : S.B + 10;
  const int step = K.T < S.T ? -5 : 5;
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(VBlocked(x1, sy, y, S.T, S.B), x1, -5, moved);
    Move(VBlocked(x2, y, ty, K.T, K.B), x2, 5, moved);
    // The row moves last, after both columns were tested against its old place; moved then forces
    // another pass, which tests them against the new one.
    Move(HBlocked(y, x1, x2, x1, x2), y, step, moved);
    return moved;
  });
  if (!found) return link;
  return BuildH(sx, sy, {x1, y, x2, ty, tx}, so, ko, link, net);
}
