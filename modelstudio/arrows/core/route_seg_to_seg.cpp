// Router cases between two segments of existing arrows: the new connector
// branches off the source segment and joins the sink segment, and the two
// arrows and the connector become one net. Both splits come after every
// test: the source's deferred, then the sink's, which completes it.
#include <algorithm>

#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "modelstudio/arrows/core/route_segments.h"
#include "modelstudio/diagramwin/core/link_split.h"
#include "procdata/geometry/segstore.h"

using namespace pm::arrows;

namespace {

bool HT(int y, int a, int b) { return hlane_blocked(y, a, b, a, b, -1, 0) != 0; }
bool VT(int x, int a, int b) { return vlane_blocked(x, a, b, a, b, -1, 0) != 0; }

// Branch at p on S, join at q on T: -2 when either point is a box-attached
// end (nothing is split), else the net of the source's split.
int BranchJoin(bool sh, int si, int px, int py, bool th, int ki, int qx, int qy) {
  if (EndAtBox(sh, si, sh ? px : py) || EndAtBox(th, ki, th ? qx : qy)) return -2;
  s_sourcex = px, s_sourcey = py, s_sinkx = qx, s_sinky = qy;
  const int net = split_link_at(1, sh ? 1 : 2, si, px, py);
  split_link_at(0, th ? 1 : 2, ki, qx, qy);
  return net;
}

// The parallel cases, written for rows (horizontal) and mirrored for
// columns: `along` is the coordinate along the segments, `line` across.
int Parallel(bool h, int si, int ki, int link) {
  if (si == ki) return link;
  const SegRef S = SegAt(h, si), T = SegAt(h, ki);
  if (!S || !T) return link;
  const int s1 = S.lo(), s2 = S.hi(), t1 = T.lo(), t2 = T.hi();
  const int sl = *S.fixed, tl = *T.fixed;
  const int sa = h ? s_sourcex : s_sourcey;  // branch point along S
  const int ta = h ? s_sinkx : s_sinky;      // join point along T
  // Runs along a line and across between the lines, in row terms.
  auto along_blocked = [&](int line, int a, int b) { return h ? HT(line, a, b) : VT(line, a, b); };
  auto across_blocked = [&](int at) { return h ? VT(at, sl, tl) : HT(at, sl, tl); };
  auto pt = [&](int a, int l, int& x, int& y) {
    x = h ? a : l;
    y = h ? l : a;
  };
  // Builds: a run along `line` from a to b, then across at b (first), or
  // across at a then along (second form).
  auto build = [&](int bp, int jp, bool along_first, int line, int a, int b) {
    int px, py, qx, qy;
    pt(bp, sl, px, py);
    pt(jp, tl, qx, qy);
    const int net = BranchJoin(h, si, px, py, h, ki, qx, qy);
    if (net == -2) return link;
    if (along_first) return Emit({{h, line, a, b}, {!h, b, sl, tl}}, -1, -1, link, net);
    return Emit({{!h, a, sl, tl}, {h, line, a, b}}, -1, -1, link, net);
  };
  if (!EndAtBox(h, ki, ta)) {
    if (s2 < ta && !EndAtBox(h, si, s2) && !along_blocked(sl, s2, ta) && !across_blocked(ta))
      return build(s2, ta, true, sl, s2, ta);
    if (ta < s1 && !EndAtBox(h, si, s1) && !along_blocked(sl, s1, ta) && !across_blocked(ta))
      return build(s1, ta, true, sl, s1, ta);
  }
  if (!EndAtBox(h, si, sa)) {
    if (t2 < sa && !EndAtBox(h, ki, t2) && !along_blocked(tl, sa, t2) && !across_blocked(sa))
      return build(sa, t2, false, tl, sa, t2);
    if (sa < t1 && !EndAtBox(h, ki, t1) && !along_blocked(tl, sa, t1) && !across_blocked(sa))
      return build(sa, t1, false, tl, sa, t1);
  }
  // A lane across between the lines, inside the overlap of the segments or
  // else of their free ranges.
  int lo = 0, hi = 0, lane = -1;
  auto find = [&] {
    return h ? find_free_vlane(sl, tl, lo, hi, sa, ta) : find_free_hlane(sl, tl, lo, hi, sa, ta);
  };
  if (range_overlap(s1, s2, t1, t2, &lo, &hi)) lane = find();
  if (lane == -1) {
    int a1, a2, b1, b2;
    if (h) {
      hseg_free_range(si, &a1, &a2);
      hseg_free_range(ki, &b1, &b2);
    } else {
      vseg_free_range(si, &a1, &a2);
      vseg_free_range(ki, &b1, &b2);
    }
    if (!range_overlap(a1, a2, b1, b2, &lo, &hi)) return link;
    lane = find();
    if (lane == -1) return link;
  }
  const int ba = Clamp(lane, s1, s2), ja = Clamp(lane, t1, t2);
  int px, py, qx, qy;
  pt(ba, sl, px, py);
  pt(ja, tl, qx, qy);
  const int net = BranchJoin(h, si, px, py, h, ki, qx, qy);
  if (net == -2) return link;
  return Emit({{h, sl, ba, lane, lane != ba}, {!h, lane, sl, tl}, {h, tl, lane, ja, lane != ja}},
              -1, -1, link, net);
}

// The perpendicular cases, written for a horizontal source S (row sy) and
// a vertical sink T (column tx), mirrored for a vertical source.
int Perpendicular(bool sh, int si, int ki, int link) {
  const SegRef S = SegAt(sh, si), T = SegAt(!sh, ki);
  if (!S || !T) return link;
  const int s1 = S.lo(), s2 = S.hi(), t1 = T.lo(), t2 = T.hi();
  // In row terms: u is the coordinate along S, w along T.
  int& su = sh ? s_sourcex : s_sourcey;
  int& sw = sh ? s_sourcey : s_sourcex;
  int& tu = sh ? s_sinkx : s_sinky;
  int& tw = sh ? s_sinky : s_sinkx;
  const int far_u = sh ? g_xborder : g_yborder;
  if ((s1 == 20 && tu <= 20) || (s2 == far_u && tu >= far_u)) return link;
  int a1, a2, b1, b2;
  if (sh) {
    hseg_free_range(si, &a1, &a2);
    vseg_free_range(ki, &b1, &b2);
  } else {
    vseg_free_range(si, &a1, &a2);
    hseg_free_range(ki, &b1, &b2);
  }
  // Runs along S's direction (row of S in row terms) and across.
  auto run_u = [&](int w, int a, int b) { return sh ? HT(w, a, b) : VT(w, a, b); };
  auto run_w = [&](int u, int a, int b) { return sh ? VT(u, a, b) : HT(u, a, b); };
  auto branch_join = [&](int bu, int bw, int ju, int jw) {
    return sh ? BranchJoin(true, si, bu, bw, false, ki, ju, jw)
              : BranchJoin(false, si, bw, bu, true, ki, jw, ju);
  };
  if (b1 <= sw && sw <= b2 && a1 <= tu && tu <= a2) {
    const int bu = Clamp(tu, s1, s2), jw = Clamp(sw, t1, t2);
    if (bu == tu && jw == sw) return link;  // the segments already cross
    const int w0 = sw, u0 = tu;
    const int net = branch_join(bu, w0, u0, jw);
    if (net == -2) return link;
    return Emit({{sh, w0, bu, u0, bu != u0}, {!sh, u0, w0, jw, jw != w0}}, -1, -1, link, net);
  }
  // An L from S across to T's level: the branch point slides along S, the
  // join point along T, each restarting at its segment's middle when it
  // runs off.
  Alternating du, dw;
  const bool found = LaneSearch([&] {
    bool moved = false;
    if (run_w(su, sw, tw)) {
      su += du.Next();
      if (su < s1 || su > s2) {
        su = (s1 + s2) / 2;
        if (sh)
          snapgrid(g_cww, &s_sourcex, &s_sinky);
        else
          snapgrid(g_cww, &s_sinkx, &s_sourcey);
      }
      moved = true;
    }
    if (run_u(tw, su, tu)) {
      tw += dw.Next();
      if (tw < t1 || tw > t2) {
        tw = (t1 + t2) / 2;
        if (sh)
          snapgrid(g_cww, &s_sourcex, &s_sinky);
        else
          snapgrid(g_cww, &s_sinkx, &s_sourcey);
      }
      moved = true;
    }
    return moved;
  });
  if (!found) return link;
  const int bu = su, bw = sw, ju = tu, jw = tw;
  const int net = branch_join(bu, bw, ju, jw);
  if (net == -2) return link;
  if (sh) return Emit({{false, bu, bw, jw}, {true, jw, bu, ju}}, -1, -1, link, net);
  return Emit({{true, bu, bw, jw, bw != jw}, {false, jw, bu, ju}}, -1, -1, link, net);
}

}  // namespace

int route_hseg_to_hseg(_sCww*, int si, int ki, int link, int) {
  return Parallel(true, si, ki, link);
}
int route_vseg_to_vseg(_sCww*, int si, int ki, int link, int) {
  return Parallel(false, si, ki, link);
}
int route_hseg_to_vseg(_sCww*, int si, int ki, int link, int) {
  return Perpendicular(true, si, ki, link);
}
int route_vseg_to_hseg(_sCww*, int si, int ki, int link, int) {
  return Perpendicular(false, si, ki, link);
}
