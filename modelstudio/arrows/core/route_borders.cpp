// Router cases with a border end: a box side and the border on that side
// (straight, or with one jog when a free one exists), and a segment of an
// existing arrow and a border (a branch leaving through the right or bottom
// border, or an arrow entering from a border and joining). While a border
// link is edited, the segment cases re-attach its border segment instead
// of building a new arrow.
#include "modelstudio/arrows/core/border_arrow_edits.h"
#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "modelstudio/arrows/core/route_segments.h"
#include "modelstudio/diagramwin/core/link_split.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/segstore.h"

using namespace pm::arrows;

namespace {

// A horizontal arrow between a side and a border: straight when level,
// else with the jog column the search finds, else straight on `row`.
int HorizontalToBorder(int jx, int so, int ko, int link, int net, int row) {
  // The list alternates x and y. From (100, 50) to (400, 80) with jx = 250 the arrow runs right to
  // 250, down to 80 and on to 400. Without a jog it stays on `row`, which callers set to the
  // height of the box end, so the border end is the one that gives way.
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (sy == ty || jx == -1) return BuildH(sx, row, {tx}, so, ko, link, net);
  return BuildH(sx, sy, {jx, ty, tx}, so, ko, link, net);
}
// The same scheme turned by a quarter: `column` is the x of the box end, and the list alternates y
// and x.
int VerticalToBorder(int jy, int so, int ko, int link, int net, int column) {
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  if (sx == tx || jy == -1) return BuildV(column, sy, {ty}, so, ko, link, net);
  return BuildV(sx, sy, {jy, tx, ty}, so, ko, link, net);
}

// The junction on a segment: -2 at a box-attached end, else the split's
// net.
int Junction(bool horizontal, int seg, int x, int y) {
  // The box test comes before the split, so a refused junction leaves the existing arrow whole.
  // Callers must check for -2 before using the result as a net.
  if (EndAtBox(horizontal, seg, horizontal ? x : y)) return -2;
  return split_link_at(0, horizontal ? 1 : 2, seg, x, y);
}

bool HT(int y, int a, int b, int skip) { return hlane_blocked(y, a, b, a, b, skip, 0) != 0; }
bool VT(int x, int a, int b) { return vlane_blocked(x, a, b, a, b, -1, 0) != 0; }

// An arrow from a border joining sink segment ki at (jx, jy); with a
// border link its border segment's second end goes there instead.
int FromBorderJoin(bool horizontal, int ki, int jx, int jy, int so, int bl, int bsi, int link) {
  // The split comes first because both outcomes need its net: a new segment starts on it, and an
  // edited border segment is tied to it.
  const int net = Junction(horizontal, ki, jx, jy);
  if (net == -2) return link;
  const int sx = s_sourcex, sy = s_sourcey;
  if (bl < 0) {
    s_sinkx = jx, s_sinky = jy;
    // One straight segment is enough, as the entry point slides along the border to the column or
    // row of the junction. For a horizontal sink it runs at jx, whatever s_sourcex was.
    return horizontal ? mk_vseg(jx, sy, jy, so, -1, link, net)
                      : mk_hseg(jy, sx, jx, so, -1, link, net);
  }
  const bool b_horizontal = g_bordersegtype == 1;
  // The coordinate along the edited segment goes first, then the one across it. The direction
  // comes from the edited segment itself, not from the segment being joined.
  ReattachBorderSegToJunction(net, bl, bsi, false, b_horizontal ? jx : jy, b_horizontal ? jy : jx);
  return link;
}

}  // namespace

int route_right_to_rborder_a(_sCww*, int so, int ko, int link, int net) {
  // The search for a jog column starts 5 units outside the box side. Level ends need no jog and
  // skip the search.
  const int jx =
      s_sourcey == s_sinky ? -1 : find_mid_vlane(s_sourcex + 5, s_sourcey, s_sinkx, s_sinky, 0);
  return HorizontalToBorder(jx, so, ko, link, net, s_sourcey);
}
int route_left_to_lborder_a(_sCww*, int so, int ko, int link, int net) {
  const int jx =
      s_sourcey == s_sinky ? -1 : find_mid_vlane(s_sourcex - 5, s_sourcey, s_sinkx, s_sinky, 0);
  return HorizontalToBorder(jx, so, ko, link, net, s_sourcey);
}
int route_lborder_to_left_a(_sCww*, int so, int ko, int link, int net) {
  // Coming from a border the box is the sink, so the 5 units are taken off at that end, and the
  // straight fallback runs at the sink's height.
  const int jx =
      s_sourcey == s_sinky ? -1 : find_mid_vlane(s_sourcex, s_sourcey, s_sinkx - 5, s_sinky, 2);
  return HorizontalToBorder(jx, so, ko, link, net, s_sinky);
}
int route_rborder_to_right_a(_sCww*, int so, int ko, int link, int net) {
  const int jx =
      s_sourcey == s_sinky ? -1 : find_mid_vlane(s_sourcex, s_sourcey, s_sinkx + 5, s_sinky, 2);
  return HorizontalToBorder(jx, so, ko, link, net, s_sinky);
}
int route_top_to_tborder_a(_sCww*, int so, int ko, int link, int net) {
  const int jy =
      s_sourcex == s_sinkx ? -1 : find_mid_hlane(s_sourcex, s_sourcey - 5, s_sinkx, s_sinky, 1);
  return VerticalToBorder(jy, so, ko, link, net, s_sourcex);
}
int route_tborder_to_top_a(_sCww*, int so, int ko, int link, int net) {
  const int jy =
      s_sourcex == s_sinkx ? -1 : find_mid_hlane(s_sourcex, s_sourcey, s_sinkx, s_sinky - 5, 1);
  return VerticalToBorder(jy, so, ko, link, net, s_sinkx);
}
int route_bborder_to_bottom_a(_sCww*, int so, int ko, int link, int net) {
  const int jy =
      s_sourcex == s_sinkx ? -1 : find_mid_hlane(s_sourcex, s_sourcey, s_sinkx, s_sinky + 5, 1);
  return VerticalToBorder(jy, so, ko, link, net, s_sinkx);
}

int route_bottom_to_bborder(_sCww*, int sb, int so, int ko, int link) {
  const sDab* b = BoxSlot(sb);
  const sModel* m = g_cww ? g_cww->model : nullptr;
  if (!b || !m || !m->acts || b->actid < 0 || b->actid >= m->actslots) return link;
  // A box whose activity has another kind gets no segment and the link comes back unchanged. The
  // arrow drops straight down at s_sourcex; the x of the border end is not used.
  if (m->acts[b->actid].kind != 0) return link;
  return mk_vseg(s_sourcex, s_sourcey, s_sinky, so, ko, link, -1);
}

int route_hseg_to_rborder(_sCww*, int si, int bsi, int bl, int ko, int link, int) {
  const SegRef S = SegAt(true, si);
  if (!S) return link;
  int sx = s_sourcex;
  const int sy = s_sourcey, tx = s_sinkx;
  // The way on to the border is tested only if the arrow starts exactly at S's second end. An
  // order of 5000 there, the number route_arrow gives border ends, also rules out going straight
  // on.
  const bool blocked = sx == *S.e2 && HT(sy, sx, tx, si);
  if (!blocked && *S.o2 != 5000) {
    // The arrow continues from S's second end straight to the border.
    if (*S.o1 != -1) sx = *S.e1;
    if (sx < *S.e2) sx = *S.e2;
    // The start must have landed on an end of S. With S from 100 to 300, a click at 180 moves to
    // 300. With S from 300 to 100 and a first order of -1, the click stays at 180 and nothing is
    // built.
    if (sx != *S.e1 && sx != *S.e2) return link;
    const int net = Junction(true, si, sx, sy);
    if (net == -2) return link;
    s_sourcex = sx;
    if (bl < 0) return mk_hseg(sy, sx, tx, -1, ko, link, net);
    ReattachBorderSegToJunction(net, bl, bsi, true, sx, sy);
    return link;
  }
  // An L down or up to a free row.
  const int a1 = S.lo(), a2 = S.hi();
  const int ty0 = s_sinky;
  Alternating dx, dy;
  // Each pass moves the column if it is blocked, then tests the row against the new column. A pass
  // that moves nothing has found both free. A column that leaves S restarts at its middle, a row
  // that leaves the page at the row first asked for.
  if (!LaneSearch([&] {
        bool moved = false;
        if (VT(s_sourcex, sy, s_sinky)) {
          s_sourcex += dx.Next();
          if (s_sourcex < a1 || s_sourcex > a2) {
            s_sourcex = (a1 + a2) / 2;
            snapgrid(g_cww, &s_sourcex, &s_sinky);
          }
          moved = true;
        }
        if (HT(s_sinky, s_sourcex, tx, si)) {
          s_sinky += dy.Next();
          if (s_sinky < 0 || s_sinky > g_yborder) s_sinky = ty0;
          moved = true;
        }
        return moved;
      }))
    return link;
  sx = s_sourcex;
  const int ty = s_sinky;
  // S is split only after the search has succeeded, at the column it settled on.
  const int net = Junction(true, si, sx, sy);
  if (net == -2) return link;
  return Emit({{false, sx, sy, ty}, {true, ty, sx, tx}}, -1, 5000, link, net);
}

int route_vseg_to_rborder(_sCww*, int si, int bsi, int bl, int ko, int link, int) {
  const SegRef S = SegAt(false, si);
  if (!S) return link;
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx;
  // Looks for a free row within the span of S, beginning at the clicked height. The junction is
  // made at the row found: if 200 is taken and 210 free, the arrow leaves at 210.
  const int hy = find_free_hlane(sx, tx, *S.e1, *S.e2, sy, sy);
  if (hy == -1) return link;
  const int net = Junction(false, si, sx, hy);
  if (net == -2) return link;
  s_sourcey = hy;
  if (bl < 0) return mk_hseg(hy, sx, tx, -1, ko, link, net);
  ReattachBorderSegToJunction(net, bl, bsi, true, sx, hy);
  return link;
}

int route_hseg_to_bborder(_sCww*, int si, int ko, int link, int) {
  const SegRef S = SegAt(true, si);
  if (!S) return link;
  const int sx = s_sourcex, sy = s_sourcey, ty = s_sinky;
  // The counterpart for columns: the branch may leave anywhere along S, so the junction slides to
  // a free x before the split.
  const int vx = find_free_vlane(sy, ty, *S.e1, *S.e2, sx, sx);
  if (vx == -1) return link;
  const int net = Junction(true, si, vx, sy);
  if (net == -2) return link;
  s_sourcex = vx;
  return mk_vseg(vx, sy, ty, -1, ko, link, net);
}

int route_vseg_to_bborder(_sCww*, int si, int ko, int link, int) {
  const SegRef S = SegAt(false, si);
  if (!S) return link;
  const int sx = s_sourcex, ty = s_sinky;
  int sy = s_sourcey;
  // The arrow continues from an end of S, not from its middle. An end with order -1, the value
  // these cases pass for a junction, does not attract the start. With S from 100 to 300 and both
  // orders set, a click at 180 moves to 300; with both at -1 it stays and is refused.
  if (*S.o1 != -1) sy = *S.e1;
  if (*S.o2 != -1 && sy < *S.e2) sy = *S.e2;
  if (sy != *S.e1 && sy != *S.e2) return link;
  const int net = Junction(false, si, sx, sy);
  if (net == -2) return link;
  s_sourcey = sy;
  return mk_vseg(sx, sy, ty, -1, ko, link, net);
}

int route_lborder_to_vseg(_sCww*, int ki, int so, int bl, int bsi, int link, int) {
  const SegRef T = SegAt(false, ki);
  if (!T) return link;
  // The row must lie within the span of T, since the arrow joins T there. It starts from the
  // sink's height, and the height of the border end is not considered.
  const int hy = find_free_hlane(s_sourcex, s_sinkx, *T.e1, *T.e2, s_sinky, s_sinky);
  if (hy == -1) return link;
  return FromBorderJoin(false, ki, s_sinkx, hy, so, bl, bsi, link);
}
// The left-border case can serve here because it takes the border's position from s_sourcex and
// assumes no direction.
int route_rborder_to_vseg(_sCww* ww, int ki, int so, int bl, int bsi, int link, int net) {
  return route_lborder_to_vseg(ww, ki, so, bl, bsi, link, net);
}
int route_tborder_to_hseg(_sCww*, int ki, int so, int bl, int bsi, int link, int) {
  const SegRef T = SegAt(true, ki);
  if (!T) return link;
  // The column is searched within the span of T from the sink's x, so the arrow enters the border
  // straight above or below its junction.
  const int vx = find_free_vlane(s_sourcey, s_sinky, *T.e1, *T.e2, s_sinkx, s_sinkx);
  if (vx == -1) return link;
  return FromBorderJoin(true, ki, vx, s_sinky, so, bl, bsi, link);
}
int route_bborder_to_hseg(_sCww* ww, int ki, int so, int bl, int bsi, int link, int net) {
  return route_tborder_to_hseg(ww, ki, so, bl, bsi, link, net);
}
