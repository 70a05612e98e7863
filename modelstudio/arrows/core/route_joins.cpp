// Router cases from the right side of a box into an existing arrow: the
// new arrow joins a vertical or horizontal segment. The join point and the
// path are settled first; the arrow is split there last.
#include <algorithm>

#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "modelstudio/arrows/core/route_segments.h"
#include "modelstudio/diagramwin/core/link_split.h"

using namespace pm::arrows;

namespace {

bool HT(int y, int a, int b, int c, int d, int skip = -1, int nobox = 0) {
  return hlane_blocked(y, a, b, c, d, skip, nobox) != 0;
}
bool VT(int x, int a, int b, int c, int d, int skip = -1) {
  return vlane_blocked(x, a, b, c, d, skip, 0) != 0;
}

// The join at (x, y) on the sink segment: -2 at a box-attached end.
int Join(bool horizontal, int seg, int x, int y) {
  // Tested before the sink point is stored or the segment split, so on -2 a caller can return its
  // old link with nothing changed.
  if (EndAtBox(horizontal, seg, horizontal ? x : y)) return -2;
  s_sinkx = x;
  s_sinky = y;
  return split_link_at(0, horizontal ? 1 : 2, seg, x, y);
}

}  // namespace

// First tries the source's own row, with a leg along the segment's column if that row misses the
// segment. Failing that, it searches for a column x right of the box and a join row jy together.
// The old link comes back when no path is found.
int route_right_to_vseg(_sCww*, int sb, int ki, int so, int link, int) {
  const SegRef T = SegAt(false, ki);
  if (!T) return link;
  const Edges S = EdgesOf(sb);
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const int ya = T.lo(), yb = T.hi();
  int x = S.R + 10;
  // With the segment spanning 100 to 200, a source row of 60 gives jy 100 and a leg from 60 to
  // 100; a row of 150 joins directly.
  int jy = Clamp(sy, ya, yb);
  if (!HT(sy, x, tx, x, tx) && (jy == sy || !VT(tx, sy, jy, sy, jy, ki))) {
    const int net = Join(false, ki, tx, jy);
    if (net == -2) return link;
    s_sourcey = sy;
    return Emit({{true, sy, sx, tx}, {false, tx, sy, jy, jy != sy}}, so, -1, link, net);
  }
  jy = ty;
  // The join row first moves from ty towards the source row. Past an end of the segment it starts
  // again at ty in the other direction, so it never leaves the segment.
  int step = ty < sy ? 5 : -5;
  if (!LaneSearch([&] {
        bool moved = false;
        // The column depends on jy and the row on x, so a pass that moves either one forces
        // another pass; the search ends only when both are free together.
        Move(VT(x, sy, jy, ya, yb, ki), x, 5, moved);
        if (HT(jy, x, tx, x, tx)) {
          jy += step;
          if (jy < ya || jy > yb) jy = ty, step = -step;
          moved = true;
        }
        return moved;
      }))
    return link;
  const int net = Join(false, ki, tx, jy);
  if (net == -2) return link;
  if (jy == sy) return Emit({{true, jy, sx, tx}}, so, -1, link, net);
  return Emit({{true, sy, sx, x}, {false, x, sy, jy}, {true, jy, x, tx}}, so, -1, link, net);
}

// Three layouts, chosen by where the segment lies: wholly left of the first column beside the box,
// level with the box and to its right, or otherwise reached by one column from the source row to
// the segment's row.
int route_right_to_hseg(_sCww*, int sb, int ki, int so, int link, int) {
  const SegRef T = SegAt(true, ki);
  if (!T) return link;
  const Edges S = EdgesOf(sb);
  const int sx = s_sourcex, ty = s_sinky;
  int sy = s_sourcey, tx = s_sinkx;
  int xa, xb, y1, y2;
  seg_extent_inside_border(1, ki, &xa, &y1, &xb, &y2);
  int x = S.R + 10;

  if (xb < x) {
    // The segment lies behind the source: drop below the source box and
    // the earlier boxes reaching past the segment's end.
    int yd = S.B + 15;
    const sPage* p = Page();
    for (int b = 0; p && b < sb && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].rect[2] >= xb) yd = std::max(yd, p->dabs[b].rect[3] + 15);
    // Box-attached ends are pulled in by 5 so that the clamped join point does not land on them.
    if (EndAtBox(true, ki, xa)) xa += 5;
    if (EndAtBox(true, ki, xb)) xb -= 5;
    tx = Clamp(tx, xa, xb);
    int jx = xb;
    // The short way comes first: down or up the column and back along the segment's own row to its
    // right end. The segment itself is skipped because the run lies in its row.
    if (!VT(x, sy, ty, S.T, S.B) && !HT(ty, x, jx, x, jx, ki)) {
      const int net = Join(true, ki, jx, ty);
      if (net == -2) return link;
      return Emit({{true, sy, sx, x}, {false, x, sy, ty}, {true, ty, x, jx}}, so, -1, link, net);
    }
    jx = tx;
    int step = 5;
    if (!LaneSearch([&] {
          // One lane moves per pass, and the tests then start over because the three legs share
          // their corners. The join column goes right from tx to xb, then left from tx to xa, and
          // so on in turn.
          if (VT(x, sy, yd, S.T, S.B)) {
            x += 5;
          } else if (VT(jx, ty, yd, ty, yd)) {
            jx += step;
            if (jx > xb) jx = tx, step = -5;
            if (jx < xa) jx = tx, step = 5;
          } else if (HT(yd, jx, x, jx, x)) {
            yd += 5;
          } else {
            return false;
          }
          return true;
        }))
      return link;
    const int net = Join(true, ki, jx, ty);
    if (net == -2) return link;
    return Emit(
        {{true, sy, sx, x}, {false, x, sy, yd}, {true, yd, x, jx}, {false, jx, yd, ty, yd != ty}},
        so, -1, link, net);
  }

  if (x < xa && S.T < ty && ty < S.B && !HT(ty, x, xa, x, xa)) {
    // Level with the box: one run at the segment's height.
    const int net = Join(true, ki, xa, ty);
    if (net == -2) return link;
    // The source point slides along the box side to the segment's row, but only once the join has
    // succeeded.
    s_sourcey = ty;
    return Emit({{true, ty, sx, xa}}, so, -1, link, net);
  }

  int jx = tx;
  if (!LaneSearch([&] {
        if (!VT(x, sy, ty, S.T, S.B)) return false;
        x += 5;
        return true;
      }))
    return link;
  if (tx < x) {
    // If the column still lies left of one end of the segment, the arrow joins right there: with
    // tx 120, x 150 and an end at 200, jx becomes 150 and no run back is needed. Both ends are
    // compared because e1 may be either one.
    if (x < *T.e1 || x < *T.e2) jx = x;
  } else {
    x = tx;
    ZigZag zz;
    bool fixed = false;
    if (!LaneSearch([&] {
          if (VT(x, sy, ty, S.T, S.B)) {
            x += fixed ? 5 : zz.Next();
            // Once the column has come back to the box's margin it only moves right, so it does
            // not drift further into the box.
            if (x <= S.R + 10) fixed = true;
          } else if (HT(sy, sx + 10, x, sx + 10, x)) {
            sy -= 5;
            // The source row climbs in steps of 5 and wraps to just above the bottom edge, which
            // keeps it on the box side: between 100 and 160, a row of 110 goes to 105, then 155.
            if (sy <= S.T) sy = S.B - 5;
          } else {
            return false;
          }
          return true;
        }))
      return link;
  }
  if (EndAtBox(true, ki, jx)) return link;
  if (jx != x) {
    // The test starts 5 from the join, towards the column, so that the join point itself does not
    // count as blocked.
    const int from = jx < x ? jx + 5 : jx - 5;
    if (HT(ty, from, x, from, x, -1, 1)) return link;
  }
  const int net = Join(true, ki, jx, ty);
  if (net == -2) return link;
  s_sourcey = sy;
  return Emit({{true, sy, sx, x}, {false, x, sy, ty}, {true, ty, x, jx, jx != x}}, so, -1, link,
              net);
}
