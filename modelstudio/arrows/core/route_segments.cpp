// Router cases from a point on a segment of an existing arrow to a side of
// a box: the new arrow branches off the segment. The branch point may slide
// along the segment's extent (never onto a border end); the arrow is split
// only after every lane is settled.
#include <algorithm>

#include "modelstudio/arrows/core/lane_search.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_internal.h"
#include "modelstudio/arrows/core/route_segments.h"
#include "modelstudio/diagramwin/core/link_split.h"
#include "procdata/core/segrecords.h"

namespace pm::arrows {

// The result holds pointers into the page's own segment record, not copies, so what it reads
// changes with the table; callers take the values they need before they split an arrow. No page, a
// negative index or one past the table's count gives an empty SegRef, which callers test with !S.
SegRef SegAt(bool horizontal, int seg) {
  sPage* p = Page();
  if (!p || seg < 0) return {};
  if (horizontal) {
    if (!p->hsegs || seg >= p->nhsegs) return {};
    sHseg& s = p->hsegs[seg];
    return {true,        &s.y,         &s.x1,        &s.x2,  &s.src_conn,
            &s.snk_conn, &s.src_actid, &s.snk_actid, &s.lnk, &s.labd};
  }
  if (!p->vsegs || seg >= p->nvsegs) return {};
  sVseg& s = p->vsegs[seg];
  return {false,       &s.x,         &s.y1,        &s.y2,  &s.src_conn,
          &s.snk_conn, &s.src_actid, &s.snk_actid, &s.lnk, &s.labd};
}

// c is the coordinate along the segment: an x for a horizontal one, a y for a vertical one.
bool EndAtBox(bool horizontal, int seg, int c) {
  return (horizontal ? hseg_end_at_box(c, seg) : vseg_end_at_box(c, seg)) != 0;
}

// Builds the pieces in travel order, handing the link answered by one call to the next, so they
// form one chain. Pieces whose make is false are dropped, which lets callers list runs that may
// have zero length. If none is made, link comes back unchanged.
int Emit(std::initializer_list<Piece> pieces, int o1, int o2, int link, int net) {
  const Piece* last = nullptr;
  for (const Piece& p : pieces)
    if (p.make) last = &p;
  // o1 belongs to the first piece really built and o2 to the last, so the last one has to be known
  // before the loop starts. Joints in between get 0. With three pieces and the first dropped, the
  // second gets (o1, 0) and the third (0, o2); a single piece gets both.
  bool first = true;
  for (const Piece& p : pieces) {
    if (!p.make) continue;
    const int from = first ? o1 : 0;
    const int to = &p == last ? o2 : 0;
    link = p.h ? mk_hseg(p.fixed, p.a, p.b, from, to, link, net)
               : mk_vseg(p.fixed, p.a, p.b, from, to, link, net);
    first = false;
  }
  return link;
}

}  // namespace pm::arrows

using namespace pm::arrows;

namespace {

// The branch point (x, y) on S: -2 when it is a box-attached end of S (the
// case gives up), else the net of the split arrow. The point goes back into
// the router statics first.
int Branch(bool horizontal, int seg, int x, int y) {
  // This test stands before the statics and the split, so an answer of -2 leaves the arrow and the
  // source point untouched and the caller can simply return its link.
  if (EndAtBox(horizontal, seg, horizontal ? x : y)) return -2;
  s_sourcex = x;
  s_sourcey = y;
  return split_link_at(0, horizontal ? 1 : 2, seg, x, y);
}

// skip is an index into the horizontal table, the one this test reads; VT takes an index into the
// vertical table. Pass the source segment only to the test of its own direction.
bool HT(int y, int a, int b, int c, int d, int skip = -1, int nobox = 0) {
  return hlane_blocked(y, a, b, c, d, skip, nobox) != 0;
}
bool VT(int x, int a, int b, int c, int d, int skip = -1, int nobox = 0) {
  return vlane_blocked(x, a, b, c, d, skip, nobox) != 0;
}

// One-way search with turn-back: steps while blocked until the lane reaches
// a stop value; a lane that stopped blocked restarts at `start` with the
// step reversed and moves once more if still blocked. False past the limit.
template <typename Test>
bool TurnBackSearch(int& lane, int& step, int stop1, int stop2, int start, Test blocked) {
  // The search below ends the same way for a free lane and for one still blocked at a stop value;
  // this flag tells the two apart.
  bool still = false;
  if (!LaneSearch([&] {
        still = blocked(lane);
        if (!still || lane == stop1 || lane == stop2) return false;
        lane += step;
        return true;
      }))
    return false;
  // step is the caller's variable and stays reversed. The lane is not tested again after the one
  // move, so true means that the search ended within its limit, not that the lane is free. With
  // start 100 and step 5, a lane blocked at its stop goes back to 100 and, if blocked there, to
  // 95.
  if (still) {
    lane = start;
    step = -step;
    if (blocked(lane)) lane += step;
  }
  return true;
}

// The lanes of the left-side cases (S's kind in `horizontal`): the vertical
// lane vx left of K and the horizontal lane hy; false when a search gave up.
bool LeftLanes(bool horizontal, int si, const Edges& K, int kb, int& vx, int& hy) {
  // y grows downwards. The row lane starts at the source's own row and steps towards K: up when K
  // lies above, down when K lies below. When the source is level with K but right of its left
  // side, the row starts 15 below K instead, to pass under it.
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  vx = tx - 15;
  hy = sy;
  int h = 5;
  if (K.B < sy) {
    h = -5;
  } else if (sy < K.T) {
    h = 5;
  } else if (tx < sx) {
    hy = K.B + 15;
  }
  // With K wholly left of the source, the row has to pass under K, and this replaces the choice
  // made above. Boxes from slot kb onwards that start at or left of sx push it lower still: with
  // K.B = 200 the row starts at 215, and another such box ending at 260 moves it to 275. The step
  // then points down, away from them.
  if (K.R < sx) {
    hy = K.B + 15;
    const sPage* p = Page();
    for (int b = kb; p && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].rect[0] <= sx) hy = std::max(hy, p->dabs[b].rect[3] + 15);
    h = 5;
  }
  // hy is not settled yet, so the column is searched over K's height only.
  if (!LaneSearch([&] {
        if (!VT(vx, K.T, K.B, K.T, K.T)) return false;
        vx -= 5;
        return true;
      }))
    return false;
  const int skip = horizontal ? si : -1;
  if (!TurnBackSearch(hy, h, K.T, K.B, sy, [&](int y) { return HT(y, vx, sx, vx, vx, skip); }))
    return false;
  // Now that hy is known, the column's real run from hy to ty is tested once. A blocked one moves
  // vx 5 further left without another test.
  if (VT(vx, hy, ty, K.T, K.B)) vx -= 5;
  return true;
}

// The lanes of the bottom-side cases: floor, the zig-zag of hy, the vx
// search with turn-back and the single row test after it.
bool BottomLanes(bool horizontal, int si, const Edges& K, int kb, int& vx, int& hy) {
  const int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const int m = ty + 15;
  // f is the highest row the lane may start from: 15 below the sink point, or lower when boxes
  // from slot kb onwards that end at or left of sx reach further down. A source already below f
  // keeps its own row.
  int f = m;
  if (K.R < sx) {
    const sPage* p = Page();
    for (int b = kb; p && b < p->dabslots; ++b)
      if (p->dabs[b].inuse && p->dabs[b].rect[2] <= sx) f = std::max(f, p->dabs[b].rect[3] + 15);
  }
  hy = std::max(sy, f);
  vx = sx;
  // The column steps towards K from whichever side the source is on. A source within K's columns
  // but above the sink point cannot go straight down, so its column starts 15 right of K.
  int v = 5;
  if (K.R < sx) {
    v = -5;
  } else if (sx < K.L) {
    v = 5;
  } else if (sy < ty) {
    vx = K.R + 15;
  }
  // The zig-zag turns into a one-way +5 search once it would rise above m.
  ZigZag zz;
  // Both this flag and the zig-zag outlive the search, so the single step after the column search
  // carries on the same sequence.
  bool one_way = false;
  auto step_hy = [&] {
    const int before = hy;
    const int s = one_way ? 5 : zz.Next();
    hy += s;
    // The refused step is replaced by 5 above the previous row, and the steps after it go down.
    // With m = 115 and hy = 115, a step of -10 would give 105, so hy becomes 110, then 115, 120
    // and so on.
    if (hy < m) {
      hy = before - 5;
      one_way = true;
    }
  };
  if (!LaneSearch([&] {
        if (!HT(hy, K.L, K.R, K.L, K.R)) return false;
        step_hy();
        return true;
      }))
    return false;
  const int skip = horizontal ? -1 : si;
  if (!TurnBackSearch(vx, v, K.L, K.R, sx, [&](int x) { return VT(x, hy, sy, hy, sy, skip); }))
    return false;
  // The row was searched across K's width only; its real run from vx to tx is known just now and
  // gets one test and at most one step.
  if (HT(hy, vx, tx, K.L, K.R)) step_hy();
  return true;
}

}  // namespace

// Tries the paths from few pieces to many around the column vx: beyond the left end of S, straight
// off S at vx, straight off S at the source point, and last by way of the row hy. Nothing is split
// until a path is chosen, so the early returns leave the arrow whole.
int route_hseg_to_left(_sCww*, int si, int kb, int ko, int link, int) {
  const SegRef S = SegAt(true, si);
  if (!S) return link;
  const Edges K = EdgesOf(kb);
  int xmin, xmax, y1, y2;
  seg_extent_inside_border(1, si, &xmin, &y1, &xmax, &y2);
  int vx, hy;
  if (!LeftLanes(true, si, K, kb, vx, hy)) return link;
  int sx = s_sourcex;
  const int sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  // The last 10 units before the box are left out of the row tests, since the box itself would
  // block them.
  const int e = tx - 10;
  // vx lies left of S, so S is prolonged from its left end. With xmin = 100, sy = 50, vx = 60, tx
  // = 75 and ty = 200 the pieces run 100 to 60 on row 50, 50 to 200 on column 60, then 60 to 75 on
  // row 200.
  if (vx < xmin && !HT(sy, vx, xmin, vx, xmin) && !VT(vx, sy, ty, sy, ty)) {
    const int net = Branch(true, si, xmin, sy);
    if (net == -2) return link;
    return Emit({{true, sy, xmin, vx}, {false, vx, sy, ty}, {true, ty, vx, tx}}, -1, ko, link, net);
  }
  // The column vx cannot start on S, or its way to the box is blocked; the other paths follow.
  if (vx < xmin || vx > xmax || HT(ty, vx, e, vx, e) || VT(vx, sy, ty, sy, ty)) {
    if (!HT(ty, sx, e, sx, e) && !VT(sx, sy, ty, sy, ty)) {
      const int net = Branch(true, si, sx, sy);
      if (net == -2) return link;
      return Emit({{false, sx, sy, ty}, {true, ty, sx, tx}}, -1, ko, link, net);
    }
    // The lane is S's own row, so a vx beyond S moves the branch point to the nearer end and only
    // the stretch outside S is new: with xmax = 300 and vx = 340, the first piece runs from 300 to
    // 340.
    if (hy == sy) {
      if (vx < xmin) sx = xmin;
      if (vx > xmax) sx = xmax;
      const int net = Branch(true, si, sx, sy);
      if (net == -2) return link;
      return Emit({{true, hy, sx, vx, sx != vx}, {false, vx, hy, ty, hy != ty}, {true, ty, vx, tx}},
                  -1, ko, link, net);
    }
    const int net = Branch(true, si, sx, sy);
    if (net == -2) return link;
    return Emit({{false, sx, sy, hy},
                 {true, hy, sx, vx, sx != vx},
                 {false, vx, hy, ty, hy != ty},
                 {true, ty, vx, tx}},
                -1, ko, link, net);
  }
  // vx falls on S and both runs are free: branch right there, with no run along S.
  const int net = Branch(true, si, vx, sy);
  if (net == -2) return link;
  return Emit({{false, vx, sy, ty}, {true, ty, vx, tx}}, -1, ko, link, net);
}

int route_vseg_to_left(_sCww*, int si, int kb, int ko, int link, int) {
  const SegRef S = SegAt(false, si);
  if (!S) return link;
  const Edges K = EdgesOf(kb);
  int ymin, ymax, x1, x2;
  seg_extent_inside_border(2, si, &x1, &ymin, &x2, &ymax);
  int vx, hy;
  if (!LeftLanes(false, si, K, kb, vx, hy)) return link;
  const int sx = s_sourcex, tx = s_sinkx, ty = s_sinky;
  int sy = s_sourcey;
  // When the sink's row crosses S and the box is to the right, one straight piece is enough, with
  // the branch point moved to ty.
  const bool ty_inside = ymin <= ty && ty <= ymax;
  if (ty_inside && sx < tx && !HT(ty, sx, tx - 10, sx, tx - 10)) {
    const int net = Branch(false, si, sx, ty);
    if (net == -2) return link;
    return Emit({{true, ty, sx, tx}}, -1, ko, link, net);
  }
  if (sx < tx && !ty_inside) {
    // S is prolonged from the end nearer to ty. The column tested is S's own, so S is skipped, or
    // it could block its own extension.
    const int y0 = ty < ymin ? ymin : ymax;
    if (!HT(ty, sx, tx - 10, sx, tx - 10) && !VT(sx, y0, ty, y0, ty, si)) {
      const int net = Branch(false, si, sx, y0);
      if (net == -2) return link;
      return Emit({{false, sx, y0, ty}, {true, ty, sx, tx}}, -1, ko, link, net);
    }
  }
  // A row beyond S is reached from the nearer end of S. With ymax = 300 and hy = 340 the branch is
  // at 300 and the first piece runs 300 to 340. A row within S needs no such piece.
  const bool hy_outside = hy < ymin || hy > ymax;
  if (hy_outside)
    sy = Clamp(hy, ymin, ymax);
  else if (tx < sx)
    sy = hy;
  if (hy == sy || HT(ty, sx, tx - 10, sx, tx - 10) || VT(sx, sy, ty, sy, ty, si)) {
    const int net = Branch(false, si, sx, sy);
    if (net == -2) return link;
    // Without a first vertical piece the row has to start at the branch point itself, so hy takes
    // its value. hy_outside was worked out earlier and still describes the lane as found.
    if (!hy_outside) hy = sy;
    return Emit({{false, sx, sy, hy, hy_outside},
                 {true, hy, sx, vx, sx != vx},
                 {false, vx, hy, ty, hy != ty},
                 {true, ty, vx, tx}},
                -1, ko, link, net);
  }
  const int net = Branch(false, si, sx, sy);
  if (net == -2) return link;
  return Emit({{false, sx, sy, ty}, {true, ty, sx, tx}}, -1, ko, link, net);
}

int route_hseg_to_top(_sCww*, int si, int kb, int ko, int link, int) {
  const SegRef S = SegAt(true, si);
  if (!S) return link;
  const Edges K = EdgesOf(kb);
  int xmin, xmax, y1, y2;
  seg_extent_inside_border(1, si, &xmin, &y1, &xmax, &y2);
  int sx = s_sourcex;
  const int sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const int a = K.T - 10;
  // The source is too low to come down onto the top side directly. The arrow goes up the right of
  // K on column vx, over it on row y2l, then down into it.
  if (a < sy) {
    int vx = K.R + 15, y2l = K.T - 15;
    if (!LaneSearch([&] {
          if (!HT(y2l, tx, vx, K.L, K.R)) return false;
          y2l -= 5;
          return true;
        }))
      return link;
    int v = 5;
    // A source further right than the lane uses its own column first and searches left, towards
    // the box.
    if (vx < sx) vx = sx, v = -5;
    int hy = sy, h = -5;
    // From here S's row would run into K on its way right, so the arrow first drops to 15 below
    // it: with sy = 150 and K.B = 200, hy is 215.
    if (sy < K.B + 15 && sx < K.R) hy = K.B + 15, h = 5;
    // The three lanes bound each other's runs, so one move calls for all the tests again; the
    // search ends only on a round in which nothing moved.
    if (!LaneSearch([&] {
          bool any = false;
          Move(VT(vx, hy, y2l, hy, y2l), vx, v, any);
          if (HT(y2l, tx, vx, K.L, K.R)) y2l -= 5, any = true;
          if (sx < K.R) Move(HT(hy, sx, vx, sx, vx, si), hy, h, any);
          // Rising past the row 15 below K turns the row search downwards: from 215 it goes to
          // 210, then back to 215, 220 and on.
          if (any && hy < K.B + 15) h = -h;
          // A column searched leftwards that comes too near K starts over right of the source and
          // moves right. With K.R = 300 and sx = 320 it tries 320 and 315; the next step, to 310,
          // turns into 325, then 330.
          if (any && vx < K.R + 15) vx = sx + 5, v = 5;
          return any;
        }))
      return link;
    // The first run lies on S's own row, so the branch point slides as near to vx as S allows and
    // only the rest is built.
    if (hy == sy) {
      sx = Clamp(vx, xmin, xmax);
      const int net = Branch(true, si, sx, sy);
      if (net == -2) return link;
      return Emit({{true, sy, sx, vx, sx != vx},
                   {false, vx, sy, y2l},
                   {true, y2l, vx, tx},
                   {false, tx, y2l, ty}},
                  -1, ko, link, net);
    }
    const int net = Branch(true, si, sx, sy);
    if (net == -2) return link;
    return Emit({{false, sx, sy, hy},
                 {true, hy, sx, vx},
                 {false, vx, hy, y2l},
                 {true, y2l, vx, tx},
                 {false, tx, y2l, ty}},
                -1, ko, link, net);
  }
  // S may itself lie on the row tested, so it is skipped.
  if (!HT(sy, sx, tx, K.L, K.R, si) && !VT(tx, sy, a, sy, a)) {
    sx = Clamp(tx, xmin, xmax);
    const int net = Branch(true, si, sx, sy);
    if (net == -2) return link;
    return Emit({{true, sy, sx, tx, sx != tx}, {false, tx, sy, ty}}, -1, ko, link, net);
  }
  sx = Clamp(tx, xmin, xmax);
  // A blocked branch column slides away from the sink's column.
  const int v = sx < tx ? -5 : 5;
  int hy = sy + 10, h = 5;
  if (!LaneSearch([&] {
        bool any = false;
        if (HT(hy, sx, tx, K.L, K.R, si) || VT(sx, a, hy, a, hy, -1, 1)) {
          hy += h;
          any = true;
          // Having come down to the box's approach row, the row search starts again at the
          // source's row and goes up. With sy = 100 and a = 150 it tries 110 to 145, then 100, 95
          // and so on.
          if (hy == a) h = -h, sx = Clamp(tx, xmin, xmax), hy = sy;
        }
        Move(VT(sx, sy, hy, sy, hy, -1, 1), sx, v, any);
        return any;
      }))
    return link;
  const int net = Branch(true, si, sx, sy);
  if (net == -2) return link;
  // With the branch already on the sink's column, a jog at hy would only cut one straight run in
  // two. Setting hy back to sy lets the last piece cover it all: for sx = tx = 120, sy = 100 and
  // ty = 200, one piece from 100 to 200.
  const bool down = !(hy == sy || sx == tx);
  if (!down) hy = sy;
  return Emit({{false, sx, sy, hy, down}, {true, hy, sx, tx, sx != tx}, {false, tx, hy, ty}}, -1,
              ko, link, net);
}

int route_vseg_to_top(_sCww*, int si, int kb, int ko, int link, int) {
  const SegRef S = SegAt(false, si);
  if (!S) return link;
  const Edges K = EdgesOf(kb);
  int ymin, ymax, x1, x2;
  seg_extent_inside_border(2, si, &x1, &ymin, &x2, &ymax);
  int sx = s_sourcex, sy = s_sourcey;
  const int tx = s_sinkx, ty = s_sinky;
  const int a = K.T - 10;
  // S is vertical: the row tests have no segment of S's table to skip (an
  // index of the other table would name an unrelated segment).
  if (a < sy) {
    int vx = K.R + 15, y2l = K.T - 15;
    if (!LaneSearch([&] {
          if (!HT(y2l, tx, vx, K.L, K.R)) return false;
          y2l -= 5;
          return true;
        }))
      return link;
    int v = 5;
    if (vx < sx) vx = sx, v = -5;
    int hy = sy;
    if (sy < K.B + 15 && sx < K.R) hy = K.B + 15;
    if (!LaneSearch([&] {
          bool any = false;
          // vx may have started as S's own column, hence the skip.
          Move(VT(vx, hy, y2l, hy, y2l, si), vx, v, any);
          if (HT(y2l, tx, vx, K.L, K.R)) y2l -= 5, any = true;
          if (any && vx < K.R + 15) vx = sx + 5, v = 5;
          return any;
        }))
      return link;
    sy = Clamp(hy, ymin, ymax);
    // When the lane is S's own column, the arrow leaves from the end of S nearer to y2l and the
    // first two pieces fall away. With ymin = 100 and y2l = 60, both sy and hy become 100 and the
    // column piece runs 100 to 60.
    const bool own = sx == vx;
    if (own) sy = y2l < ymin ? ymin : y2l > ymax ? ymax : sy;
    const int net = Branch(false, si, sx, sy);
    if (net == -2) return link;
    // This has to be settled before hy is overwritten on the next line.
    const bool first_v = sy != hy && !own;
    if (own) hy = y2l < ymin ? ymin : y2l > ymax ? ymax : hy;
    return Emit({{false, sx, sy, hy, first_v},
                 {true, hy, sx, vx, !own},
                 {false, vx, hy, y2l},
                 {true, y2l, vx, tx},
                 {false, tx, y2l, ty}},
                -1, ko, link, net);
  }
  if (!HT(sy, sx, tx, K.L, K.R) && !VT(tx, sy, a, sy, a)) {
    // The branch must lie exactly on S, so its column comes from the segment record, read before
    // the split.
    sx = *S.fixed;
    const int net = Branch(false, si, sx, sy);
    if (net == -2) return link;
    return Emit({{true, sy, sx, tx, sx != tx}, {false, tx, sy, ty}}, -1, ko, link, net);
  }
  // The branch column is fixed to S here, so unlike the case from a horizontal segment only the
  // row hy can move.
  sx = *S.fixed;
  int hy = sy + 10, h = 5;
  if (!LaneSearch([&] {
        bool any = false;
        if (HT(hy, sx, tx, K.L, K.R) || VT(sx, a, hy, a, hy, -1, 1)) {
          hy += h;
          any = true;
          if (hy == a) h = -h, hy = sy;
        }
        // A blocked run down from the branch point moves nothing.
        if (VT(sx, sy, hy, sy, hy, -1, 1)) any = true;
        return any;
      }))
    return link;
  const int net = Branch(false, si, sx, sy);
  if (net == -2) return link;
  const bool down = !(hy == sy || sx == tx);
  if (!down) hy = sy;
  return Emit({{false, sx, sy, hy, down}, {true, hy, sx, tx, sx != tx}, {false, tx, hy, ty}}, -1,
              ko, link, net);
}

int route_hseg_to_bottom(_sCww*, int si, int kb, int ko, int link, int) {
  const SegRef S = SegAt(true, si);
  if (!S) return link;
  const Edges K = EdgesOf(kb);
  int xmin, xmax, y1, y2;
  seg_extent_inside_border(1, si, &xmin, &y1, &xmax, &y2);
  int vx, hy;
  if (!BottomLanes(true, si, K, kb, vx, hy)) return link;
  int sx = s_sourcex;
  const int sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
  const bool tx_outside = tx < xmin || tx > xmax;
  // The run stops 10 short of the box, which would otherwise block it.
  auto drop_blocked = [&] { return VT(tx, sy, ty + 10, sy, ty + 10); };
  // S passes below the sink point and the column between them is free: one piece straight up.
  if (!(tx_outside || sy <= ty || drop_blocked())) {
    const int net = Branch(true, si, tx, sy);
    if (net == -2) return link;
    return Emit({{false, tx, sy, ty}}, -1, ko, link, net);
  }
  if (tx_outside && ty < sy) {
    // The sink lies beyond an end of S: prolong S from that end to tx, then go up. S is skipped in
    // the row test because the run continues its own row.
    sx = Clamp(tx, xmin, xmax);
    if (!drop_blocked() && !HT(sy, sx, tx, sx, tx, si)) {
      const int net = Branch(true, si, sx, sy);
      if (net == -2) return link;
      return Emit({{true, sy, sx, tx}, {false, tx, sy, ty}}, -1, ko, link, net);
    }
  }
  const bool vx_outside = vx < xmin || vx > xmax;
  if (vx_outside) sx = Clamp(vx, xmin, xmax);
  if (vx == sx || drop_blocked() || HT(sy, sx, tx, sx, tx, si)) {
    // A vx on S is itself the branch point and the row piece is dropped; otherwise the branch is
    // the end of S nearer to vx. With xmin = 100 and xmax = 300, vx = 250 branches at 250, while
    // vx = 350 branches at 300 and adds a piece from 300 to 350.
    const int bx = vx_outside ? sx : vx;
    const int net = Branch(true, si, bx, sy);
    if (net == -2) return link;
    return Emit({{true, sy, sx, vx, vx_outside},
                 {false, vx, sy, hy, sy != hy},
                 {true, hy, vx, tx, tx != vx},
                 {false, tx, hy, ty}},
                -1, ko, link, net);
  }
  const int net = Branch(true, si, sx, sy);
  if (net == -2) return link;
  return Emit({{true, sy, sx, tx}, {false, tx, sy, ty}}, -1, ko, link, net);
}

int route_vseg_to_bottom(_sCww*, int si, int kb, int ko, int link, int) {
  const SegRef S = SegAt(false, si);
  if (!S) return link;
  const Edges K = EdgesOf(kb);
  int ymin, ymax, x1, x2;
  seg_extent_inside_border(2, si, &x1, &ymin, &x2, &ymax);
  int vx, hy;
  if (!BottomLanes(false, si, K, kb, vx, hy)) return link;
  const int sx = s_sourcex, tx = s_sinkx, ty = s_sinky;
  int sy = s_sourcey;
  // The lane is S's own column, so the branch slides towards hy and a vertical piece is needed
  // only for what lies beyond S: with ymax = 300 and hy = 340 it runs from 300 to 340.
  if (vx == sx) {
    sy = Clamp(hy, ymin, ymax);
    const int net = Branch(false, si, sx, sy);
    if (net == -2) return link;
    return Emit({{false, sx, sy, hy, sy != hy}, {true, hy, sx, tx, tx != sx}, {false, tx, hy, ty}},
                -1, ko, link, net);
  }
  // Next choice is an L: sideways from the source point, then along the sink's column, again
  // tested only to 10 below the box.
  if (!VT(tx, sy, ty + 10, sy, ty + 10) && !HT(sy, sx, tx, sx, tx)) {
    const int net = Branch(false, si, sx, sy);
    if (net == -2) return link;
    return Emit({{true, sy, sx, tx}, {false, tx, sy, ty}}, -1, ko, link, net);
  }
  // Last choice, by both lanes: out to vx, along it to hy, across below the box to tx, and up into
  // it. The vertical piece drops out when hy is the source's row, and the cross piece when vx is
  // already tx.
  const int net = Branch(false, si, sx, sy);
  if (net == -2) return link;
  return Emit({{true, sy, sx, vx},
               {false, vx, sy, hy, sy != hy},
               {true, hy, vx, tx, tx != vx},
               {false, tx, hy, ty}},
              -1, ko, link, net);
}
