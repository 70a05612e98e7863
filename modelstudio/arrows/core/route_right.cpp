// Router cases from the right side of a box to a side of another box, and
// the two elbow paths that several cases try first.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_cases.h"
#include "modelstudio/arrows/core/route_internal.h"

using namespace pm::arrows;

namespace {

// The alternating step that turns into a fixed +5 for good once the lane
// has fallen below the source point.
struct AlternatingAbove {
  Alternating alt;
  bool fixed = false;
  void Apply(int& lane, int sx) {
    lane += fixed ? 5 : alt.Next();
    if (lane < sx) fixed = true;
  }
};

}  // namespace

int try_hv_path(int srcorder, int sinkorder, int* link, int net) {
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const int x0 = sx < tx ? sx + 10 : sx - 10;
  const int y0 = sy < ty ? ty - 10 : ty + 10;
  // The 10 units next to each box are left out: the box would block them.
  if (HBlocked(sy, x0, tx, tx, tx) || VBlocked(tx, sy, y0, y0, y0)) return 0;
  *link = BuildH(sx, sy, {tx, ty}, srcorder, sinkorder, *link, net);
  return 1;
}

int try_vh_path(int srcorder, int sinkorder, int* link, int net) {
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const int y0 = sy < ty ? sy + 10 : sy - 10;
  const int x0 = sx < tx ? tx - 10 : tx + 10;
  if (VBlocked(sx, y0, ty, ty, ty) || HBlocked(ty, sx, x0, x0, x0)) return 0;
  *link = BuildV(sx, sy, {ty, tx}, srcorder, sinkorder, *link, net);
  return 1;
}

int route_right_to_left(_sCww*, int srcbox, int snkbox, int so, int ko, int kind, int link,
                        int net) {
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const bool idef0 = kind == 0;
  // The run out of the source side and the run into the sink side may not
  // cross a box: the first jog lies left of out_stop, the last right of
  // in_stop.
  const int out_stop = BoxStopRight(sy, sx + 10);
  const int in_stop = BoxStopLeft(ty, tx - 10);
  // Nor may they run along a stretch of another segment.
  auto out_held = [&](int x) { return hlane_blocked(sy, sx, x, sx, x, -1, 1) != 0; };
  auto in_held = [&](int x) { return hlane_blocked(ty, x, tx, x, tx, -1, 1) != 0; };
  if (K.L > S.R + 15) {
    int xm = std::min((S.R - 1 + K.L) / 2, K.L - 15);
    SnapOne(xm);
    Alternating alt;
    const int top = std::min(S.T, K.T), bottom = std::max(S.B, K.B);
    const int start = xm;
    const int lo = std::max(sx + 10, in_stop + 1), hi = std::min(tx - 10, out_stop - 1);
    const bool found = BoundedLaneSearch([&] {
      // The alternating jog has passed both bounds: no later one fits.
      const int d = std::abs(xm - start);
      if (start + d > hi && start - d < lo) return Try::kHopeless;
      if (lo <= xm && xm <= hi && !VBlocked(xm, sy, ty, top, bottom) && !out_held(xm) &&
          !in_held(xm))
        return Try::kFree;
      xm += alt.Next();
      return Try::kMoved;
    });
    if (found) return BuildH(sx, sy, {xm, ty, tx}, so, ko, link, net);
    // No free jog between the points: the detour.
  }
  // The detour's passes; after them the same search with the middle run
  // below both boxes and then above both, the jogs next to their sides.
  for (int pass = idef0 ? 2 : 1; pass <= 4; ++pass) {
    int x1 = S.R + 10, ym = std::max(S.B, K.B) + 15, x2 = K.L - 15, ystep = 5;
    if (pass == 2) {
      if (x1 < K.R && S.B < K.T) x1 = K.R + 10;
      if (S.L < x2 && K.T < S.B) x2 = S.L - 15;
    } else if (pass == 4) {
      ym = std::min(S.T, K.T) - 15;
      ystep = -5;
    } else if (pass == 3) {
    } else if (S.T - K.B > 25) {
      ym = K.B + 10;  // the sink box lies well above: pass between the boxes
    } else if (K.T - S.B > 20) {
      ym = S.B + 10;  // well below
    } else {
      continue;
    }
    // x1 and ym only grow, x2 only falls: once a leg meets a box or a lane
    // leaves the page, no later try is free.
    const bool found = BoundedLaneSearch([&] {
      if (x1 >= out_stop || x2 <= in_stop || OffPage(false, x1) || OffPage(false, x2) ||
          OffPage(true, ym) || out_held(x1) || in_held(x2))
        return Try::kHopeless;
      bool moved = false;
      Move(VBlocked(x1, sy, ym, S.T, S.B), x1, 5, moved);
      Move(VBlocked(x2, ym, ty, K.T, K.B), x2, -5, moved);
      Move(HBlocked(ym, x1, x2, x1, x2), ym, ystep, moved);
      return moved ? Try::kMoved : Try::kFree;
    });
    if (found) return BuildH(sx, sy, {x1, ym, x2, ty, tx}, so, ko, link, net);
  }
  // Still no path: any free one through the channels between the boxes
  // before the last chance.
  std::vector<int> moves;
  if (FreePath(sx, sy, tx, ty, &moves))
    return BuildPath(true, sx, sy, moves.data(), static_cast<int>(moves.size()), so, ko, link, net);
  return link;
}

int route_right_to_top(_sCww*, int srcbox, int snkbox, int so, int ko, int kind, int link,
                       int net) {
  if (try_hv_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const bool idef0 = kind == 0;
  // Right, then down into the top, whatever lies in the way.
  if (sy < ty && sx < tx) return BuildH(sx, sy, {tx, ty}, so, ko, link, net);
  if (K.L > S.R + 30) {
    if (sy <= ty) return BuildH(sx, sy, {tx, ty}, so, ko, link, net);
    int xm = (S.R - 1 + K.L) / 2, ym = K.T - 15;
    Snap(xm, ym);
    AlternatingAbove step;
    const bool found = LaneSearch([&] {
      bool moved = false;
      if (VBlocked(xm, sy, ym, S.B, K.T)) {
        step.Apply(xm, sx);
        moved = true;
      }
      Move(HBlocked(ym, xm, tx, K.L, K.R), ym, -5, moved);
      return moved;
    });
    if (!found) return link;
    return BuildH(sx, sy, {xm, ym, tx, ty}, so, ko, link, net);
  }
  for (int pass = idef0 ? 2 : 1; pass <= 2; ++pass) {
    const bool wide = pass == 2;
    int x = S.R + 10;
    if (wide) x = std::max(x, K.R + 10);
    int y = K.T - 15;
    if (S.T < K.T && K.R + 25 <= S.L && (wide || K.T - S.B < 30)) y = S.T - 15;
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(VBlocked(x, sy, y, S.T, S.B), x, 5, moved);
      Move(HBlocked(y, x, tx, K.L, K.R), y, -5, moved);
      return moved;
    });
    if (found) return BuildH(sx, sy, {x, y, tx, ty}, so, ko, link, net);
  }
  return link;
}

int route_right_to_bottom(_sCww*, int srcbox, int snkbox, int so, int ko, int kind, int link,
                          int net) {
  if (try_hv_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const bool idef0 = kind == 0;
  if (S.R < K.L + 30) {
    int xm = (S.R - 1 + K.L) / 2, y = K.B + 15;
    if (y < S.T) return BuildH(sx, sy, {tx, ty}, so, ko, link, net);
    AlternatingAbove step;
    const bool found = LaneSearch([&] {
      bool moved = false;
      if (VBlocked(xm, sy, y, S.T, S.B)) {
        step.Apply(xm, sx);
        moved = true;
      }
      Move(HBlocked(y, xm, tx, K.L, K.R), y, 5, moved);
      return moved;
    });
    if (!found) return link;
    return BuildH(sx, sy, {xm, y, tx, ty}, so, ko, link, net);
  }
  for (int pass = idef0 ? 2 : 1; pass <= 2; ++pass) {
    const bool first = pass == 1;
    int x = std::max(S.R, K.R) + 10;
    const bool below_sink =
        (first && S.T - K.B >= 30) || K.B > S.B || (K.R > S.L && S.T > K.B + 15);
    int y = below_sink ? K.B + 15 : S.B + 15;
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(VBlocked(x, sy, y, S.T, S.B), x, 5, moved);
      Move(HBlocked(y, x, tx, K.L, K.R), y, 5, moved);
      return moved;
    });
    if (found) return BuildH(sx, sy, {x, y, tx, ty}, so, ko, link, net);
  }
  return link;
}

int route_right_to_right(_sCww*, int srcbox, int snkbox, int so, int ko, int, int link, int net) {
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (K.B < S.T || S.B < K.T) {
    int x = S.R < K.R ? K.R + 15 : S.R + 10;
    SnapOne(x);
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(VBlocked(x, sy, ty, K.T, K.B), x, 5, moved);
      return moved;
    });
    if (!found) return link;
    return BuildH(sx, sy, {x, ty, tx}, so, ko, link, net);
  }
  int x1 = S.R + 10, x2 = K.R + 15, y = 0, step = 0;
  if (S.T < K.T) {
    y = sx < tx ? K.T - 10 : S.B + 10;
    step = sx < tx ? -5 : 5;
  } else {
    y = sx < tx ? K.B + 10 : S.T - 10;
    step = sx < tx ? 5 : -5;
  }
  Snap(x1, y);
  SnapOne(x2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(VBlocked(x1, sy, y, S.T, S.B), x1, 5, moved);
    Move(HBlocked(y, x1, x2, x1, x2), y, step, moved);
    Move(VBlocked(x2, y, ty, K.T, K.B), x2, 5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildH(sx, sy, {x1, y, x2, ty, tx}, so, ko, link, net);
}
