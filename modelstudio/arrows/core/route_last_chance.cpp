/*
 * Connects two ends with a simple path of one to three segments, whether or not its lanes are
 * free. The ends are placed on their box side, border or segment, then the start direction and the
 * sink's kind and side select a shape. Lane searches look at segments only, not boxes, and fall
 * back to the original lane. Segments under the ends are split only after a shape is found, and
 * the path is built last with the resulting net.
 */
#include "modelstudio/arrows/core/route_last_chance.h"

#include <algorithm>

#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "modelstudio/arrows/core/side_choice.h"
#include "modelstudio/diagramwin/core/link_split.h"
#include "procdata/geometry/segstore.h"

using namespace pm::arrows;

namespace {

enum class Path { kNone, kAcrossDown, kDownAcross, kZAcross, kZDown, kStraightDown };

bool IsSegment(int kind) { return kind == 1 || kind == 2; }
// 23 is the left border, 24 the top, 25 the right and 26 the bottom, as the placing functions
// below show.
bool IsBorder(int kind) { return kind >= 23 && kind <= 26; }

// Moves `lane` from `start` by `step` while `in_range` holds until `free`
// answers true; back to `fallback` when no lane is free.
template <typename Free, typename InRange>
void SearchRun(int& lane, int start, int step, int fallback, Free free, InRange in_range) {
  // A start of 90 with step -5 and a limit of 30 tries 90, 85 and so on down to 30. Callers may
  // pass the same variable as lane and fallback, since fallback is a copy taken before the lane is
  // overwritten.
  for (lane = start; in_range(lane); lane += step)
    if (free(lane)) return;
  lane = fallback;
}

// An end point for the side or border it lies on; false when the end is
// neither a segment, a border nor a box with a side.
bool PlaceSource(int kind, int side, int box, int* x, int* y) {
  // Snapping comes first so that a border coordinate or attach point set afterwards is not shifted
  // by it. An end on a segment needs nothing more, whatever its side.
  snapgrid(g_cww, x, y);
  if (IsSegment(kind)) return true;
  switch (side) {
    case 23:
      *x = 20;
      return true;
    case 24:
      *y = 20;
      return true;
    case 25:
      *x = g_xborder;
      return true;
    case 26:
      *y = g_yborder;
      return true;
    default:
      if (kind != 0 || box < 0) return false;
      attach_point_on_side(box, side, x, y);
      return true;
  }
}

bool PlaceSink(int kind, int side, int box, int* x, int* y) {
  snapgrid(g_cww, x, y);
  if (IsSegment(kind)) return true;
  if (side == 25) {
    *x = g_xborder;
  } else if (side == 26) {
    *y = g_yborder;
  } else if (kind == 0 && box >= 0) {
    // A box sink gets here before sides 23 and 24 are looked at, but after 25 and 26.
    attach_point_on_side(box, side, x, y);
  } else if (side == 23) {
    *x = 20;
  } else if (side == 24) {
    *y = 20;
  } else {
    return false;
  }
  return true;
}

// The jog of a Z path moved off lanes that other segments hold: from the
// middle `mid` the lanes alternate outwards strictly between lo and hi, and
// the first one free of segments along from..to is taken; the middle stays
// when none is.
int SpreadJog(bool vertical, int mid, int lo, int hi, int from, int to) {
  // The path may run in either direction, so the bounds are put in order first.
  if (lo > hi) std::swap(lo, hi);
  auto held = [&](int c) {
    return vertical ? vlane_blocked(c, from, to, from, to, -1, 1) != 0
                    : hlane_blocked(c, from, to, from, to, -1, 1) != 0;
  };
  // With bounds 80 and 120 and middle 100, the lanes tried are 100, 105, 95, 110, 90, 115 and 85.
  // The bounds themselves are excluded because the path's outer legs end there. With equal bounds
  // no lane is tested.
  for (int d = 0; mid + d < hi || mid - d > lo; d += 5) {
    if (mid + d < hi && mid + d > lo && !held(mid + d)) return mid + d;
    if (d > 0 && mid - d > lo && mid - d < hi && !held(mid - d)) return mid - d;
  }
  return mid;
}

bool PlainActivityBox(int box) {
  const sDab* b = BoxSlot(box);
  const sModel* m = g_cww ? g_cww->model : nullptr;
  // A missing box, model or activity answers false, which makes the caller use the Z shape instead
  // of the straight one.
  if (!b || !m || !m->acts || b->actid < 0 || b->actid >= m->actslots) return false;
  return m->acts[b->actid].kind == 0;
}

}  // namespace

// Returns 1 when an end cannot be placed and 0 otherwise, so 0 does not prove that an arrow was
// built: without a suitable shape *link stays as it was. The shared source and sink points are
// overwritten in every case.
int route_last_chance(int* link, int kind, int srcx, int srcy, int snkx, int snky, int skind,
                      int sside, int so, int sbox, int kkind, int kside, int ko, int kbox,
                      int sidechoice) {
  s_sourcex = srcx;
  s_sourcey = srcy;
  s_sinkx = snkx;
  s_sinky = snky;
  const bool idef0 = kind == 0;
  if (!idef0 && sidechoice)
    choose_sides(&s_sourcex, &s_sourcey, &s_sinkx, &s_sinky, skind, &sside, so, sbox, kkind, &kside,
                 ko, kbox);
  // Read back only now because choose_sides receives the addresses of these points and of both
  // sides.
  int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (!PlaceSource(skind, sside, sbox, &sx, &sy)) return 1;
  if (!PlaceSink(kkind, kside, kbox, &tx, &ty)) return 1;

  // Ends on segments move off a box-attached end and join with order -1.
  if (skind == 1) sx = inset_hseg_box_end(sx, g_sourceidx);
  if (skind == 2) sy = inset_vseg_box_end(sy, g_sourceidx);
  if (IsSegment(skind)) so = -1;
  if (kkind == 1) tx = inset_hseg_box_end(tx, g_sinkidx);
  if (kkind == 2) ty = inset_vseg_box_end(ty, g_sinkidx);
  if (IsSegment(kkind)) ko = -1;

  // An end that is not on a box may yield edges of zero; S and K are therefore used only under
  // src_box and snk_box or src_border with a box sink.
  const Edges S = EdgesOf(sbox), K = EdgesOf(kbox);
  const bool src_border = IsBorder(skind);
  const bool src_box = skind == 0;
  const bool snk_box = kkind == 0;
  int horizontal = -1;  // -1 nothing is built
  if (src_box) {
    // In IDEF0 a box source starts only from its right or bottom side; the left and top sides
    // serve the other kinds. Segments and borders are left at a right angle.
    if (sside == 5 || (sside == 3 && !idef0))
      horizontal = 1;
    else if (sside == 6 || (sside == 4 && !idef0))
      horizontal = 0;
  } else if (skind == 1 || skind == 24 || skind == 26) {
    horizontal = 0;
  } else if (skind == 2 || skind == 23 || skind == 25) {
    horizontal = 1;
  }

  // The lambdas capture by reference, so they test the span between the end points as they stand
  // when called.
  auto hfree = [&](int row) { return hlane_blocked(row, sx, tx, sx, tx, -1, 1) == 0; };
  auto vfree = [&](int col) { return vlane_blocked(col, sy, ty, sy, ty, -1, 1) == 0; };
  auto up = [](int c) { return c >= 30; };
  auto down_to_bottom = [](int c) { return c < g_yborder; };
  auto right_to_border = [](int c) { return c < g_xborder; };
  Path path = Path::kNone;
  if (horizontal == 1) {
    if (snk_box && kside == 3) {
      path = Path::kZAcross;
    } else if (snk_box && kside == 4) {
      // Coming from below, the path would reach the top side through the box. The border point
      // therefore moves above it: with the top at 100, rows 90, 85 and so on up to 30 are tried.
      // The cases for the other sides mirror this.
      if (src_border && sy > ty) SearchRun(sy, K.T - 10, -5, sy, hfree, up);
      path = Path::kAcrossDown;
    } else if (snk_box && kside == 5) {
      // An IDEF0 sink on the right side gets no shape, so nothing is built.
      if (!idef0) path = Path::kZAcross;
    } else if (snk_box && kside == 6) {
      if (src_border && sy < ty) SearchRun(sy, K.B + 10, 5, sy, hfree, down_to_bottom);
      path = Path::kAcrossDown;
    } else if (kkind == 1 || kkind == 24 || kkind == 26) {
      if (src_box && kkind != 1) {
        // Here the sink column moves instead, because the source is fixed to its box. A left-side
        // start with the border point to its right would otherwise run back across its own box.
        if (sside == 3 && tx > sx) SearchRun(tx, S.L - 10, -5, tx, vfree, up);
        if (sside == 5 && tx < sx) SearchRun(tx, S.R + 10, 5, tx, vfree, right_to_border);
      }
      path = Path::kAcrossDown;
    } else if (kkind == 2 || kkind == 23 || kkind == 25) {
      path = Path::kZAcross;
    }
  } else if (horizontal == 0) {
    if (snk_box && kside == 3) {
      if (src_border && sx > tx) SearchRun(sx, K.L - 10, -5, sx, vfree, up);
      path = Path::kDownAcross;
    } else if (snk_box && (kside == 4 || kside == 6)) {
      path = Path::kZDown;
    } else if (snk_box && kside == 5) {
      if (!idef0) {
        if (src_border && sx < tx) SearchRun(sx, K.R + 10, 5, sx, vfree, right_to_border);
        path = Path::kDownAcross;
      }
    } else if (kkind == 1) {
      path = Path::kZDown;
    } else if (kkind == 2) {
      path = Path::kDownAcross;
    } else if (kkind == 23 || kkind == 25) {
      if (src_box && sside == 4 && ty > sy) SearchRun(ty, S.T - 10, -5, ty, hfree, up);
      if (src_box && sside == 6 && ty < sy) SearchRun(ty, S.B + 10, 5, ty, hfree, down_to_bottom);
      path = Path::kDownAcross;
    } else if (kkind == 26) {
      // A box whose activity has kind 0 drops straight to the border at its own column, and tx
      // plays no part in the path.
      if (src_box && sside == 6) path = PlainActivityBox(sbox) ? Path::kStraightDown : Path::kZDown;
    }
  }
  // The final points are published even when no shape was found.
  s_sourcex = sx;
  s_sourcey = sy;
  s_sinkx = tx;
  s_sinky = ty;
  // Nothing will be built: the arrows under segment ends stay whole.
  if (path == Path::kNone) return 0;

  // Stays -1 when neither end lies on a segment. With two segments the net comes from the source's
  // split, and the sink's result is not used.
  int net = -1;
  if (IsSegment(skind) && IsSegment(kkind)) {
    net = split_link_at(1, skind, g_sourceidx, sx, sy);
    split_link_at(0, kkind, g_sinkidx, tx, ty);
  } else if (IsSegment(skind)) {
    net = split_link_at(0, skind, g_sourceidx, sx, sy);
  } else if (IsSegment(kkind)) {
    net = split_link_at(0, kkind, g_sinkidx, tx, ty);
  }

  switch (path) {
    case Path::kAcrossDown:
      *link = BuildH(sx, sy, {tx, ty}, so, ko, *link, net);
      break;
    case Path::kDownAcross:
      *link = BuildV(sx, sy, {ty, tx}, so, ko, *link, net);
      break;
    case Path::kZAcross: {
      // On one row a jog would have no height, so a single run carries both orders.
      if (sy == ty) {
        *link = BuildH(sx, sy, {tx}, so, ko, *link, net);
        break;
      }
      int xm = (sx + tx) / 2;
      SnapOne(xm);
      // The jog's column is checked over the rows it will cover, from sy to ty: ends at 100 and
      // 200 give a middle of 150, which moves outwards if another segment holds it.
      xm = SpreadJog(true, xm, sx, tx, sy, ty);
      *link = BuildH(sx, sy, {xm, ty, tx}, so, ko, *link, net);
      break;
    }
    case Path::kZDown: {
      int ym = (sy + ty) / 2, other = 0;
      // SnapOne would treat the value as an x, so the row is passed in the y place with a dummy x.
      snapgrid(g_cww, &other, &ym);
      ym = SpreadJog(false, ym, sy, ty, sx, tx);
      *link = BuildV(sx, sy, {ym, tx, ty}, so, ko, *link, net);
      break;
    }
    case Path::kStraightDown:
      *link = BuildV(sx, sy, {ty}, so, ko, *link, net);
      break;
    case Path::kNone:
      break;
  }
  return 0;
}
