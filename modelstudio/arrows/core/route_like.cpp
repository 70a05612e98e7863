// Router cases between like box sides: a U of three segments outside both
// boxes when they do not overlap along the sides, else a five-segment step
// from one box's side around to the other's.
#include <algorithm>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_cases.h"
#include "modelstudio/arrows/core/route_internal.h"

using namespace pm::arrows;

int route_left_to_left(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (K.B < S.T || S.B < K.T) {
    int x = S.L < K.L ? S.L - 10 : K.L - 15;
    SnapOne(x);
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(VBlocked(x, sy, ty, K.T, K.B), x, -5, moved);
      return moved;
    });
    if (!found) return link;
    return BuildH(sx, sy, {x, ty, tx}, so, ko, link, net);
  }
  int x1 = S.L - 10, x2 = K.L - 15, y = 0, step = 0;
  if (S.T < K.T) {
    y = sx < tx ? S.B + 10 : K.T - 10;
    step = sx < tx ? 5 : -5;
  } else {
    y = sx < tx ? S.T - 10 : K.B + 10;
    step = sx < tx ? -5 : 5;
  }
  Snap(x1, y);
  SnapOne(x2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(VBlocked(x1, sy, y, S.T, S.B), x1, -5, moved);
    Move(HBlocked(y, x1, x2, x1, x2), y, step, moved);
    Move(VBlocked(x2, y, ty, K.T, K.B), x2, -5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildH(sx, sy, {x1, y, x2, ty, tx}, so, ko, link, net);
}

namespace {

// route_top_to_top and route_bottom_to_bottom: `down` is +5 for the bottom
// sides (rows move down, away from the boxes) and -5 for the top sides.
int TopOrBottom(bool bottom, int so, int ko, int srcbox, int snkbox, int link, int net) {
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const int away = bottom ? 5 : -5;
  if (K.R < S.L || S.R < K.L) {
    // The bottom U's row starts from the top edge of the lower box: both
    // boxes push it below themselves.
    int y = bottom ? (S.T < K.T ? K.T + 15 : S.T + 10) : (S.T < K.T ? S.T - 10 : K.T - 15);
    SnapOne(y);
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(HBlocked(y, sx, tx, K.L, K.R), y, away, moved);
      return moved;
    });
    if (!found) return link;
    return BuildV(sx, sy, {y, tx, ty}, so, ko, link, net);
  }
  int y1 = bottom ? S.B + 10 : S.T - 10, y2 = bottom ? K.B + 15 : K.T - 15, x = 0, step = 0;
  if (S.L < K.L) {
    if (bottom) {
      x = sy < ty ? K.L - 10 : S.R + 10;
      step = sy < ty ? -5 : 5;
    } else {
      x = sy < ty ? S.R + 10 : K.L - 10;
      step = sy < ty ? 5 : -5;
    }
  } else if (bottom) {
    x = sy < ty ? K.R + 10 : S.L - 10;
    step = sy < ty ? 5 : -5;
  } else {
    x = sy < ty ? S.L - 10 : K.R + 10;
    step = sy < ty ? -5 : 5;
  }
  Snap(x, y1);
  SnapOne(y2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(HBlocked(y1, sx, x, S.L, S.R), y1, away, moved);
    Move(VBlocked(x, y1, y2, y1, y2), x, step, moved);
    Move(HBlocked(y2, x, tx, K.L, K.R), y2, away, moved);
    return moved;
  });
  if (!found) return link;
  return BuildV(sx, sy, {y1, x, y2, tx, ty}, so, ko, link, net);
}

}  // namespace

int route_top_to_top(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  return TopOrBottom(false, so, ko, srcbox, snkbox, link, net);
}

int route_bottom_to_bottom(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  return TopOrBottom(true, so, ko, srcbox, snkbox, link, net);
}
