#pragma once
// The router's cases with an end on a segment of an existing arrow or on a
// diagram border, and the re-attachment of an edited border arrow's border
// segment. A case that branches off or joins an arrow tests every lane and
// every box-attached junction point first and splits the arrow (with
// split_link_at) only once its path is settled, so a case that gives up
// leaves the page as it was and answers the link it was given.
#include "procdata/core/diagram.h"

// From a segment to a box side (the new arrow branches off the segment).
int route_hseg_to_left(_sCww* ww, int srcseg, int snkbox, int sinkorder, int link, int net);
int route_hseg_to_top(_sCww* ww, int srcseg, int snkbox, int sinkorder, int link, int net);
int route_hseg_to_bottom(_sCww* ww, int srcseg, int snkbox, int sinkorder, int link, int net);
int route_vseg_to_left(_sCww* ww, int srcseg, int snkbox, int sinkorder, int link, int net);
int route_vseg_to_top(_sCww* ww, int srcseg, int snkbox, int sinkorder, int link, int net);
int route_vseg_to_bottom(_sCww* ww, int srcseg, int snkbox, int sinkorder, int link, int net);

// Between two segments: branches off the first, joins the second.
int route_hseg_to_hseg(_sCww* ww, int srcseg, int snkseg, int link, int net);
int route_hseg_to_vseg(_sCww* ww, int srcseg, int snkseg, int link, int net);
int route_vseg_to_hseg(_sCww* ww, int srcseg, int snkseg, int link, int net);
int route_vseg_to_vseg(_sCww* ww, int srcseg, int snkseg, int link, int net);

// From a right side into an existing arrow.
int route_right_to_hseg(_sCww* ww, int srcbox, int snkseg, int srcorder, int link, int net);
int route_right_to_vseg(_sCww* ww, int srcbox, int snkseg, int srcorder, int link, int net);

// Between a segment and a border. With a border link (bl >= 0) the cases
// that serve its editing re-attach its border segment bsi instead.
int route_hseg_to_rborder(_sCww* ww, int srcseg, int bsi, int bl, int sinkorder, int link, int net);
int route_vseg_to_rborder(_sCww* ww, int srcseg, int bsi, int bl, int sinkorder, int link, int net);
int route_hseg_to_bborder(_sCww* ww, int srcseg, int sinkorder, int link, int net);
int route_vseg_to_bborder(_sCww* ww, int srcseg, int sinkorder, int link, int net);
int route_lborder_to_vseg(_sCww* ww, int snkseg, int srcorder, int bl, int bsi, int link, int net);
int route_rborder_to_vseg(_sCww* ww, int snkseg, int srcorder, int bl, int bsi, int link, int net);
int route_tborder_to_hseg(_sCww* ww, int snkseg, int srcorder, int bl, int bsi, int link, int net);
int route_bborder_to_hseg(_sCww* ww, int snkseg, int srcorder, int bl, int bsi, int link, int net);

// Between a box side and the border on that side: a new path (_a).
int route_right_to_rborder_a(_sCww* ww, int srcorder, int sinkorder, int link, int net);
int route_left_to_lborder_a(_sCww* ww, int srcorder, int sinkorder, int link, int net);
int route_top_to_tborder_a(_sCww* ww, int srcorder, int sinkorder, int link, int net);
int route_lborder_to_left_a(_sCww* ww, int srcorder, int sinkorder, int link, int net);
int route_tborder_to_top_a(_sCww* ww, int srcorder, int sinkorder, int link, int net);
int route_rborder_to_right_a(_sCww* ww, int srcorder, int sinkorder, int link, int net);
int route_bborder_to_bottom_a(_sCww* ww, int srcorder, int sinkorder, int link, int net);
// One straight drop from an activity's bottom side; nothing from other boxes.
int route_bottom_to_bborder(_sCww* ww, int srcbox, int srcorder, int sinkorder, int link);

// The edited border arrow's free end dropped on a box side (_b): its border
// segment bsi is re-attached to the box and carried into the box's
// decomposition; no new link.
void route_right_to_rborder_b(_sCww* ww, int bsi, int box, int order);
void route_left_to_lborder_b(_sCww* ww, int bsi, int box, int order);
void route_top_to_tborder_b(_sCww* ww, int bsi, int box, int order);
void route_lborder_to_left_b(_sCww* ww, int bsi, int box, int order);
void route_tborder_to_top_b(_sCww* ww, int bsi, int box, int order);
void route_rborder_to_right_b(_sCww* ww, int bsi, int box, int order);
void route_bborder_to_bottom_b(_sCww* ww, int bsi, int box, int order);

namespace pm::arrows {

// A segment of either table, read through pointers (null fields when the
// index names no segment).
struct SegRef {
  bool horizontal = true;
  int* fixed = nullptr;
  int* e1 = nullptr;
  int* e2 = nullptr;
  int* o1 = nullptr;
  int* o2 = nullptr;
  int* a1 = nullptr;
  int* a2 = nullptr;
  int* lnk = nullptr;
  BYTE* labd = nullptr;
  explicit operator bool() const { return fixed != nullptr; }
  int lo() const { return *e1 < *e2 ? *e1 : *e2; }
  int hi() const { return *e1 < *e2 ? *e2 : *e1; }
};
SegRef SegAt(bool horizontal, int seg);

// 1 when c is a box-attached end of the segment (kind 1 horizontal).
bool EndAtBox(bool horizontal, int seg, int c);

// One piece of a path; a piece with make false is skipped.
struct Piece {
  bool h;
  int fixed, a, b;
  bool make = true;
};
// Makes the pieces in order: the first made carries o1 at its first end and
// the link given, the last o2 at its second end, inner ends 0. Answers the
// link.
int Emit(std::initializer_list<Piece> pieces, int o1, int o2, int link, int net);

// The zig-zag step: -5, +10, -15, ... so that a lane visits start,
// start - 5, start + 5, ...
struct ZigZag {
  int step = -5;
  int Next() {
    const int s = step;
    step = step < 0 ? 5 - step : -5 - step;
    return s;
  }
};

inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace pm::arrows
