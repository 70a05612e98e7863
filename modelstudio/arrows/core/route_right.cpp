// Router cases from the right side of a box to a side of another box, and
// the two elbow paths that several cases try first.
#include <algorithm>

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
  if (K.L > S.R + 15) {
    int xm = std::min((S.R - 1 + K.L) / 2, K.L - 15);
    SnapOne(xm);
    Alternating alt;
    const int top = std::min(S.T, K.T), bottom = std::max(S.B, K.B);
    const bool found = LaneSearch([&] {
      if (!VBlocked(xm, sy, ty, top, bottom)) return false;
      xm += alt.Next();
      return true;
    });
    if (!found) return link;
    if (idef0 || (sx <= xm && xm <= tx)) return BuildH(sx, sy, {xm, ty, tx}, so, ko, link, net);
    // A free jog outside the span between the points: the detour's first pass.
  }
  for (int pass = idef0 ? 2 : 1; pass <= 2; ++pass) {
    int x1 = S.R + 10, ym = std::max(S.B, K.B) + 15, x2 = K.L - 15;
    if (pass == 2) {
      if (x1 < K.R && S.B < K.T) x1 = K.R + 10;
      if (S.L < x2 && K.T < S.B) x2 = S.L - 15;
    } else if (S.T - K.B > 25) {
      ym = K.B + 10;  // the sink box lies well above: pass between the boxes
    } else if (K.T - S.B > 20) {
      ym = S.B + 10;  // well below
    } else {
      continue;
    }
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(VBlocked(x1, sy, ym, S.T, S.B), x1, 5, moved);
      Move(VBlocked(x2, ym, ty, K.T, K.B), x2, -5, moved);
      Move(HBlocked(ym, x1, x2, x1, x2), ym, 5, moved);
      return moved;
    });
    if (found) return BuildH(sx, sy, {x1, ym, x2, ty, tx}, so, ko, link, net);
  }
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
