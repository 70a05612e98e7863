/*
 * Re-picks the box sides at which an arrow leaves and arrives when the given side faces away from
 * the other end. The source is settled first and its new point written back, and the sink is then
 * judged against that point. Both share a middle coordinate, mx or my, so that two boxes
 * overlapping along one axis can be joined by a straight line. Sides are 3 left, 4 top, 5 right
 * and 6 bottom.
 */
#include "modelstudio/arrows/core/side_choice.h"

#include <algorithm>

#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "procdata/geometry/segstore.h"

using namespace pm::arrows;

// Ranges that merely touch count as overlapping, and -1 means no overlap. For 100..200 and
// 150..300 the common part is 150..200, giving (150 + 200 + 5) / 2 = 177 before the grid snap.
int overlap_mid(int a1, int a2, int b1, int b2) {
  if (!(a2 >= b1 && b2 >= a1)) return -1;
  int m = (std::max(a1, b1) + std::min(a2, b2) + 5) / 2;
  int other = 0;
  snapgridinc(&m, &other);
  return m;
}

void choose_sides(int* srcx, int* srcy, int* snkx, int* snky, int srckind, int* srcside, int,
                  int srcbox, int snkkind, int* snkside, int, int snkbox) {
  const bool src_box = srckind == 0 && BoxInUse(srcbox);
  // The sink box stands in the source's first rules only where there is one:
  // a box end, or the box where a joined arrow ends.
  const bool snk_is_box = snkkind == 0 && BoxInUse(snkbox);
  const bool have_k = (snkkind == 0 || snkkind == 1 || snkkind == 2) && BoxInUse(snkbox);
  const Edges S = EdgesOf(srcbox);
  const Edges K = EdgesOf(snkbox);
  // The value -1 disables the rules that turn to an adjacent side; turning to the opposite side
  // needs no middle.
  int mx = -1, my = -1;
  if (src_box && snk_is_box) {
    mx = overlap_mid(S.L, S.R, K.L, K.R);
    my = overlap_mid(S.T, S.B, K.T, K.B);
  }
  // With no sink box to overlap, the sink point itself serves as the middle, so an adjacent side
  // is aimed straight at it.
  if (snkkind > 20) {
    mx = *snkx;
    my = *snky;
  }
  if (src_box) {
    const int tx = *snkx, ty = *snky;
    int side = *srcside, x = *srcx, y = *srcy;
    switch (*srcside) {
      case 3:
        // The opposite side is taken only if the sink point and, where there is one, the whole
        // sink box lie beyond it. With the source at 100..200 and a sink box from 150 to 300, the
        // right side is refused although the point at 300 is past 200, and top or bottom at mx is
        // tried.
        if (S.R < tx && (!have_k || S.R < K.L)) {
          side = 5, x = S.R;
        } else if (x < tx && mx != -1) {
          if (S.B < ty)
            side = 6, y = S.B, x = mx;
          else if (ty < S.T)
            side = 4, y = S.T, x = mx;
        }
        break;
      case 4:
        if (S.B < ty && (!have_k || S.B < K.T)) {
          side = 6, y = S.B;
        } else if (y < ty && my != -1) {
          if (S.R < tx)
            side = 5, x = S.R, y = my;
          else if (tx < S.L)
            side = 3, x = S.L, y = my;
        }
        break;
      case 5:
        if (tx < S.L && (!have_k || K.R < S.L)) {
          side = 3, x = S.L;
        } else if (tx < x && mx != -1) {
          if (ty < S.T)
            side = 4, y = S.T, x = mx;
          else if (S.B < ty)
            side = 6, y = S.B, x = mx;
        }
        break;
      case 6:
        if (ty < S.T && (!have_k || K.B < S.T)) {
          side = 4, y = S.T;
        } else if (ty < y && my != -1) {
          if (S.R < tx)
            side = 5, x = S.R, y = my;
          else if (tx < S.L)
            side = 3, x = S.L, y = my;
        }
        break;
      default:
        break;
    }
    if (side != *srcside) {
      *srcside = side;
      // Runs only on a change, so a side that is kept also keeps its exact point.
      attach_point_on_side(srcbox, side, &x, &y);
      *srcx = x;
      *srcy = y;
    }
  }
  if (srckind > 20) {
    mx = *srcx;
    my = *srcy;
  }
  if (snk_is_box) {
    // These must be read after the source is settled, since its point may just have moved to
    // another side.
    const int sx = *srcx, sy = *srcy;
    int side = *snkside, x = *snkx, y = *snky;
    switch (*snkside) {
      case 3:
        // Unlike the source's rule, this one compares with the source point alone and not with the
        // extent of the source box.
        if (K.R < sx) {
          side = 5, x = K.R;
        } else if (x < sx && mx != -1) {
          if (K.B < sy)
            side = 6, y = K.B, x = mx;
          else if (sy < K.T)
            side = 4, y = K.T, x = mx;
        }
        break;
      case 4:
        if (K.B < sy) {
          side = 6, y = K.B;
        } else if (y < sy && my != -1) {
          if (K.R < sx)
            side = 5, x = K.R, y = my;
          else if (sx < K.L)
            side = 3, x = K.L, y = my;
        }
        break;
      case 5:
        if (sx < K.L) {
          side = 3, x = K.L;
        } else if (sx < x && mx != -1) {
          if (K.B < sy)
            side = 6, y = K.B, x = mx;
          else if (sy < K.T)
            side = 4, y = K.T, x = mx;
        }
        break;
      case 6:
        if (sy < K.T) {
          side = 4, y = K.T;
        } else if (sy < y && my != -1) {
          if (K.R < sx)
            side = 5, x = K.R, y = my;
          else if (sx < K.L)
            side = 3, x = K.L, y = my;
        }
        break;
      default:
        break;
    }
    if (side != *snkside) {
      *snkside = side;
      attach_point_on_side(snkbox, side, &x, &y);
      *snkx = x;
      *snky = y;
    }
  }
}
