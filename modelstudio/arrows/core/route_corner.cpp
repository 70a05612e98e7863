// Router cases between perpendicular box sides from a bottom, top or left
// side: an elbow first, then a between, around or beside route whose lanes
// start at fixed distances from the box edges and move in steps of 5.
#include <algorithm>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/route_cases.h"
#include "modelstudio/arrows/core/route_internal.h"

using namespace pm::arrows;

namespace {

// The member initialisers copy the router statics each time a Points is made, so the statics must
// hold the end points before a route function runs, and a later change to them does not reach a
// path already being searched.
struct Points {
  int sx = s_sourcex, sy = s_sourcey, tx = s_sinkx, ty = s_sinky;
};

// The between route: its pass is built (when it moved nothing) before it is
// counted, and it is left for the around route once `leave` holds.
enum class Between { kBuilt, kLeft, kGaveUp };

// Each pass moves blocked lanes through the references its lambda captured. The leave test comes
// before the free test, so lanes that are free but already past the bound still give kLeft. The
// search gives up after kSearchLimit + 1 passes that all moved something.
template <typename Pass, typename Leave>
Between BetweenSearch(Pass pass, Leave leave) {
  for (int n = 1;; ++n) {
    const bool moved = pass();
    if (leave()) return Between::kLeft;
    if (!moved) return Between::kBuilt;
    if (n > kSearchLimit) return Between::kGaveUp;
  }
}

// V sx: sy→y1, H y1: sx→x, V x: y1→y2, H y2: x→x2, V x2: y2→ty, H ty: x2→tx.
int BuildAround(const Points& p, int y1, int x, int y2, int x2, int so, int ko, int link, int net) {
  return BuildV(p.sx, p.sy, {y1, x, y2, x2, p.ty, p.tx}, so, ko, link, net);
}

// V sx: sy→y, H y: sx→x, V x: y→ty, H ty: x→tx.
int BuildBetween(const Points& p, int x, int y, int so, int ko, int link, int net) {
  return BuildV(p.sx, p.sy, {y, x, p.ty, p.tx}, so, ko, link, net);
}

}  // namespace

// When the elbow is not free, the horizontal gap between the boxes picks the shape. Over 30 units,
// a column between them is tried first and the way around the sink second; otherwise the path
// turns below the source and runs along a column left of the sink. A search that runs out answers
// the incoming link with nothing built.
int route_bottom_to_left(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  if (try_vh_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const Points p;
  if (S.R + 30 < K.L) {
    int x = S.R + 10, y = S.B + 10;
    Snap(x, y);
    const Between r = BetweenSearch(
        [&] {
          bool moved = false;
          // The row is tested against the column as just moved. If the row then moves in turn, the
          // next pass tests the column again, so lanes are accepted only when both were free in
          // one and the same pass.
          Move(VBlocked(x, y, p.ty, y, K.T), x, 5, moved);
          Move(HBlocked(y, p.sx, x, K.L, S.R), y, 5, moved);
          return moved;
        },
        [&] { return x > K.L - 10; });
    // kBuilt only says that the lanes settled; the path is made here. kLeft matches neither test
    // and falls through to the around route.
    if (r == Between::kBuilt) return BuildBetween(p, x, y, so, ko, link, net);
    if (r == Between::kGaveUp) return link;
    // Around the sink box: y1 starts on the source's rows and is pushed below it.
    int y1 = S.T + 10, xa = K.R + 10, y2 = K.T - 10, x2 = K.L - 15;
    Snap(xa, y1);
    Snap(x2, y2);
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(HBlocked(y1, p.sx, xa, S.L, S.R), y1, 5, moved);
      Move(VBlocked(xa, y1, y2, y1, y2), xa, 5, moved);
      Move(HBlocked(y2, xa, x2, xa, x2), y2, -5, moved);
      Move(VBlocked(x2, y2, p.ty, K.T, K.B), x2, -5, moved);
      return moved;
    });
    if (!found) return link;
    return BuildAround(p, y1, xa, y2, x2, so, ko, link, net);
  }
  // Here K.L is at most S.R + 30. The column moves only left, away from the sink's left side, and
  // the row only down, away from the source's bottom, so neither search step leads back towards
  // the box it starts beside.
  int x = K.L - 15, y = S.B + 10;
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(VBlocked(x, y, p.ty, K.T, K.B), x, -5, moved);
    Move(HBlocked(y, p.sx, x, S.L, S.R), y, 5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildBetween(p, x, y, so, ko, link, net);
}

int route_bottom_to_right(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  if (try_vh_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const Points p;
  if (K.R >= S.L) {
    int x = K.R + 15, y = S.B + 10;
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(VBlocked(x, y, p.ty, K.T, K.B), x, 5, moved);
      Move(HBlocked(y, p.sx, x, S.L, S.R), y, 5, moved);
      return moved;
    });
    if (!found) return link;
    return BuildBetween(p, x, y, so, ko, link, net);
  }
  // With S.L = 200, a sink ending at K.R = 160 gets a column between the boxes first, one ending
  // at 185 goes straight to the around route because the gap is too narrow, and one ending at 200
  // or beyond was handled above.
  if (K.R < S.L - 30) {
    int x = S.L - 10, y = S.T + 10;
    Snap(x, y);
    const Between r = BetweenSearch(
        [&] {
          bool moved = false;
          Move(VBlocked(x, y, p.ty, y, K.T), x, -5, moved);
          Move(HBlocked(y, p.sx, x, K.L, S.R), y, 5, moved);
          return moved;
        },
        [&] { return x < K.R + 10; });
    if (r == Between::kBuilt) return BuildBetween(p, x, y, so, ko, link, net);
    if (r == Between::kGaveUp) return link;
  }
  int y1 = S.T + 10, x = K.L - 10, y2 = K.T - 10, x2 = K.R + 15;
  Snap(x, y1);
  Snap(x2, y2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(HBlocked(y1, p.sx, x, K.L, S.R), y1, 5, moved);
    Move(VBlocked(x, y1, y2, y1, y2), x, -5, moved);
    Move(HBlocked(y2, x, x2, x, x2), y2, -5, moved);
    Move(VBlocked(x2, y2, p.ty, y2, K.B), x2, 5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildAround(p, y1, x, y2, x2, so, ko, link, net);
}

int route_top_to_left(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  if (try_vh_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const Points p;
  // A gap of 1 to 30 units meets neither this test nor the next and goes around the sink.
  // route_bottom_to_left treats it otherwise: with S.R = 100 and K.L = 120 it starts a column at
  // 105, beside the sink.
  if (K.L <= S.R) {
    int x = K.L - 15, y = S.T - 10;
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(VBlocked(x, y, p.ty, K.T, K.B), x, -5, moved);
      Move(HBlocked(y, p.sx, x, S.L, S.R), y, -5, moved);
      return moved;
    });
    if (!found) return link;
    return BuildBetween(p, x, y, so, ko, link, net);
  }
  if (S.R + 30 < K.L) {
    int x = S.R + 10, y = S.T - 10;
    Snap(x, y);
    const Between r = BetweenSearch(
        [&] {
          bool moved = false;
          Move(VBlocked(x, y, p.ty, K.T, K.B), x, 5, moved);
          Move(HBlocked(y, p.sx, x, S.L, S.R), y, -5, moved);
          return moved;
        },
        [&] { return x > K.L - 15; });
    if (r == Between::kBuilt) return BuildBetween(p, x, y, so, ko, link, net);
    if (r == Between::kGaveUp) return link;
  }
  // Up from the source, right past the sink, down under it, left beside it.
  int y1 = S.T - 10, x = K.R + 10, y2 = K.B + 10, x2 = K.L - 15;
  Snap(x, y1);
  Snap(x2, y2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(HBlocked(y1, p.sx, x, S.L, S.R), y1, -5, moved);
    Move(VBlocked(x, y1, y2, y1, y2), x, 5, moved);
    Move(HBlocked(y2, x, x2, x, x2), y2, 5, moved);
    Move(VBlocked(x2, y2, p.ty, K.T, K.B), x2, -5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildAround(p, y1, x, y2, x2, so, ko, link, net);
}

int route_top_to_right(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  if (try_vh_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const Points p;
  if (K.R >= S.L) {
    int y = S.T - 10, x = K.R + 15;
    Snap(x, y);
    const bool found = LaneSearch([&] {
      bool moved = false;
      Move(HBlocked(y, p.sx, x, K.L, K.R), y, -5, moved);
      Move(VBlocked(x, y, p.ty, K.T, K.B), x, 5, moved);
      // Above the page: built on the first row above the source regardless.
      if (y < 0) {
        // Returning false tells the search that the lanes have settled, which ends it even though
        // this row may be blocked; x keeps the column it had reached.
        y = S.T - 10;
        return false;
      }
      return moved;
    });
    if (!found) return link;
    return BuildBetween(p, x, y, so, ko, link, net);
  }
  if (K.R < S.L - 30) {
    int x = S.L - 10, y = S.T - 10;
    Snap(x, y);
    const Between r = BetweenSearch(
        [&] {
          bool moved = false;
          Move(VBlocked(x, y, p.ty, y, S.T), x, -5, moved);
          Move(HBlocked(y, p.sx, x, K.L, S.R), y, -5, moved);
          return moved;
        },
        [&] { return x < K.R + 10; });
    if (r == Between::kBuilt) return BuildBetween(p, x, y, so, ko, link, net);
    if (r == Between::kGaveUp) return link;
  }
  // Up from the source, left past the sink, down under it and back along its right side. Before
  // snapping, S.T = 100, K.L = 20, K.R = 80 and K.B = 150 give y1 = 90, x = 10, y2 = 160 and x2 =
  // 95.
  int y1 = S.T - 10, x = K.L - 10, y2 = K.B + 10, x2 = K.R + 15;
  Snap(x, y1);
  Snap(x2, y2);
  const bool found = LaneSearch([&] {
    bool moved = false;
    Move(HBlocked(y1, p.sx, x, K.L, S.R), y1, -5, moved);
    Move(VBlocked(x, y1, y2, y1, y2), x, -5, moved);
    Move(HBlocked(y2, x, x2, x, x2), y2, 5, moved);
    Move(VBlocked(x2, y2, p.ty, y2, K.T), x2, 5, moved);
    return moved;
  });
  if (!found) return link;
  return BuildAround(p, y1, x, y2, x2, so, ko, link, net);
}

namespace {

// The near and far routes from a left side: H sy: sx→x, V x: sy→y,
// H y: x→tx, V tx: y→ty.
template <typename Pass>
int LeftRoute(const Points& p, int& x, int& y, Pass pass, int so, int ko, int link, int net) {
  // x and y refer to the very variables that the pass moves; taken by value, the path would be
  // built on the starting lanes instead of the settled ones.
  if (!LaneSearch(pass)) return link;
  return BuildH(p.sx, p.sy, {x, y, p.tx, p.ty}, so, ko, link, net);
}

}  // namespace

int route_left_to_top(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  if (try_hv_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const Points p;
  // True when the sink reaches right of the source's left edge, so the column has to start left of
  // both boxes: S.L = 100 and K.L = 60 give x = 50. Otherwise the sink lies no further right than
  // that edge, and the row starts above the higher of the two tops instead.
  const bool near = S.L < K.R;
  int x = 0, y = 0;
  if (near) {
    x = std::min(S.L, K.L) - 10;
    y = K.T - 15;
    Snap(x, y);
  } else {
    x = S.L - 10;
    y = std::min(K.T, S.T) - 15;
  }
  return LeftRoute(
      p, x, y,
      [&] {
        bool moved = false;
        if (near) {
          Move(VBlocked(x, p.sy, y, S.B, K.T), x, -5, moved);
          Move(HBlocked(y, x, p.tx, S.L, S.R), y, -5, moved);
        } else {
          Move(VBlocked(x, p.sy, y, S.T, S.B), x, -5, moved);
          Move(HBlocked(y, x, p.tx, K.L, K.R), y, -5, moved);
        }
        return moved;
      },
      so, ko, link, net);
}

int route_left_to_bottom(_sCww*, int so, int ko, int srcbox, int snkbox, int link, int net) {
  if (try_hv_path(so, ko, &link, net)) return link;
  const Edges S = EdgesOf(srcbox), K = EdgesOf(snkbox);
  const Points p;
  int x = S.L - 10, y = 0;
  if (S.L < K.R) {
    y = K.B + 15;
    Snap(x, y);
  } else {
    // Starts on the sink's rows; the sink box pushes it below.
    y = K.B - 15;
  }
  return LeftRoute(
      p, x, y,
      [&] {
        bool moved = false;
        Move(VBlocked(x, p.sy, y, S.T, S.B), x, -5, moved);
        // The row only moves down: with K.B = 200 and the sink left of the source it starts at 185
        // and goes on to 190, 195 and so on for as long as it is blocked.
        Move(HBlocked(y, x, p.tx, K.L, K.R), y, 5, moved);
        return moved;
      },
      so, ko, link, net);
}
