#include "modelstudio/arrows/core/lane_search.h"

#include <algorithm>

#include "modelstudio/arrows/core/route_internal.h"
#include "procdata/geometry/segstore.h"

namespace pm::arrows {
namespace {

// One view of a horizontal or vertical segment: fixed coordinate, the two
// free ends and the activities at them.
struct SegEnds {
  int fixed, e1, e2, act1, act2;
  BYTE labd;
};

bool ReadSeg(bool horizontal, int seg, SegEnds* out) {
  const sPage* p = Page();
  if (!p || seg < 0) return false;
  if (horizontal) {
    if (!p->hsegs || seg >= p->nhsegs) return false;
    const sHseg& s = p->hsegs[seg];
    *out = {s.y, s.x1, s.x2, s.src_actid, s.snk_actid, s.labd};
  } else {
    if (!p->vsegs || seg >= p->nvsegs) return false;
    const sVseg& s = p->vsegs[seg];
    *out = {s.x, s.y1, s.y2, s.src_actid, s.snk_actid, s.labd};
  }
  return true;
}

// Calls fn(index, ends) for the segments of a row (column) through the
// page's index; a line outside the grid has none.
template <typename Fn>
void ForLine(bool horizontal, int fixed, Fn fn) {
  const sPage* p = Page();
  if (!p) return;
  const int n = horizontal ? (p->hsegs ? p->nhsegs : 0) : (p->vsegs ? p->nvsegs : 0);
  const int* index = horizontal ? p->hrow : p->vcol;
  const int cells = horizontal ? p->ycells : p->xcells;
  if (n <= 0 || !index || fixed < 0) return;
  const int cell = fixed / 5;
  if (cell >= cells) return;
  int i = index[cell];
  if (i < 0) return;
  if (horizontal) {
    for (const sHseg* t = p->hsegs; i < n && t[i].y == fixed; ++i)
      fn(i, SegEnds{t[i].y, t[i].x1, t[i].x2, t[i].src_actid, t[i].snk_actid, t[i].labd});
  } else {
    for (const sVseg* t = p->vsegs; i < n && t[i].x == fixed; ++i)
      fn(i, SegEnds{t[i].x, t[i].y1, t[i].y2, t[i].src_actid, t[i].snk_actid, t[i].labd});
  }
}

int EndAtBox(bool horizontal, int c, int seg) {
  SegEnds e{};
  if (!ReadSeg(horizontal, seg, &e)) return 0;
  return (c == e.e1 && e.act1 != -1) || (c == e.e2 && e.act2 != -1) ? 1 : 0;
}

int InsetBoxEnd(bool horizontal, int c, int seg) {
  SegEnds e{};
  if (!ReadSeg(horizontal, seg, &e)) return c;
  const int t = g_dragrecon ? 5 : 10;
  const int d = std::clamp(e.e2 - e.e1, -t, t);
  if (e.act1 != -1 && c == e.e1) c = e.e1 + d;
  if (e.act2 != -1 && c == e.e2) c = e.e2 - d;
  return c;
}

// The run lo..hi on line `fixed` against the segments of that line and,
// unless no_box, the boxes grown by 5.
int LaneBlocked(bool horizontal, int fixed, int a1, int a2, int a3, int a4, int skip, int no_box) {
  int lo = std::min(a1, a2), hi = std::max(a1, a2);
  if (DiagramKind() == kMethIdef0) {
    lo = std::min({lo, a3, a4});
    hi = std::max({hi, a3, a4});
  }
  bool blocked = false;
  ForLine(horizontal, fixed, [&](int i, const SegEnds& e) {
    if (blocked || i == skip) return;
    const bool before = e.e1 <= lo && e.e2 <= lo;
    const bool after = e.e1 >= hi && e.e2 >= hi;
    if (!before && !after) blocked = true;
  });
  if (blocked) return 1;
  if (no_box) return 0;
  const sPage* p = Page();
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i) {
    const sDab& b = p->dabs[i];
    if (!b.inuse) continue;
    const int along_lo = horizontal ? b.rect[0] : b.rect[1];
    const int along_hi = horizontal ? b.rect[2] : b.rect[3];
    const int across_lo = horizontal ? b.rect[1] : b.rect[0];
    const int across_hi = horizontal ? b.rect[3] : b.rect[2];
    if (along_lo - 5 <= hi && along_hi + 5 >= lo && across_lo - 5 <= fixed &&
        across_hi + 5 >= fixed)
      return 1;
  }
  return 0;
}

// The page's last grid coordinate along a row (columns) or a column (rows).
int GridEnd(bool horizontal) {
  const sPage* p = Page();
  if (!p) return 0;
  return ((horizontal ? p->xcells : p->ycells) - 1) * 5;
}

// Boxes near the line narrow the range [lo, hi] around [a, b] with margins
// of 15.
void BoxesNarrow(bool horizontal, int fixed, int a, int b, int* lo, int* hi) {
  const sPage* p = Page();
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i) {
    const sDab& box = p->dabs[i];
    if (!box.inuse) continue;
    const int across_lo = horizontal ? box.rect[1] : box.rect[0];
    const int across_hi = horizontal ? box.rect[3] : box.rect[2];
    if (across_lo - 15 > fixed || across_hi + 15 < fixed) continue;
    const int near = horizontal ? box.rect[0] : box.rect[1];
    const int far = horizontal ? box.rect[2] : box.rect[3];
    if (far <= a && far + 15 > *lo) *lo = far + 15;
    if (near >= b && near - 15 < *hi) *hi = near - 15;
  }
}

void SegFreeRange(bool horizontal, int seg, int* lo, int* hi) {
  SegEnds s{};
  if (!ReadSeg(horizontal, seg, &s)) return;
  const int a = std::min(s.e1, s.e2), b = std::max(s.e1, s.e2);
  *lo = 0;
  *hi = GridEnd(horizontal);
  ForLine(horizontal, s.fixed, [&](int i, const SegEnds& e) {
    if (i == seg) return;
    for (int c : {e.e1, e.e2}) {
      if (c <= a && c > *lo) *lo = c;
      if (c >= b && c < *hi) *hi = c;
    }
  });
  BoxesNarrow(horizontal, s.fixed, a, b, lo, hi);
}

void LineFreeRange(bool horizontal, int c1, int fixed, int c2, int* lo, int* hi) {
  const int a = std::min(c1, c2), b = std::max(c1, c2);
  *lo = 0;
  *hi = GridEnd(horizontal);
  // ForLine tests the line against the grid: a line outside it has no
  // segments (the index is never read out of range).
  ForLine(horizontal, fixed, [&](int, const SegEnds& e) {
    const int e1 = std::min(e.e1, e.e2) - 5, e2 = std::max(e.e1, e.e2) + 5;
    if (e1 >= b && e1 < *hi) *hi = e1;
    if (e2 <= a && e2 > *lo) *lo = e2;
  });
  BoxesNarrow(horizontal, fixed, a, b, lo, hi);
  if (*lo > *hi) std::swap(*lo, *hi);
  if (*lo > a) *lo = a;
  if (*hi < b) *hi = b;
}

int FindFreeLane(bool horizontal, int c1, int c2, int lo, int hi, int p, int f) {
  const int small = std::min(lo, hi), large = std::max(lo, hi);
  if (p < small || p > large) {
    if (lo <= f && f <= hi)
      p = f;
    else
      p = p < small ? small : large;
  }
  int s = 5;
  auto turn = [&s] { s = s < 1 ? 5 - s : -5 - s; };
  do {
    if (LaneBlocked(horizontal, p, c1, c2, c1, c2, -1, 0) == 0) return p;
    p += s;
    turn();
    if (p > hi || p < lo) {
      p += s;
      turn();
    }
  } while (lo < p && p < hi);
  return -1;
}

// The leg on the row (`horizontal`) or column `fixed` that leaves `from`
// toward `to`: the lane range [lo, hi] is cut 10 short of the first box
// the leg would meet on its way (a box the line runs through, grown by 5).
void LegClear(bool horizontal, int fixed, int from, int to, int* lo, int* hi) {
  const sPage* p = Page();
  if (from == to) return;
  const bool up = to > from;  // the leg runs toward larger coordinates
  for (int i = 0; p && p->dabs && i < p->dabslots; ++i) {
    const sDab& box = p->dabs[i];
    if (!box.inuse) continue;
    const int across_lo = horizontal ? box.rect[1] : box.rect[0];
    const int across_hi = horizontal ? box.rect[3] : box.rect[2];
    if (fixed <= across_lo - 5 || fixed >= across_hi + 5) continue;
    const int near = horizontal ? box.rect[0] : box.rect[1];
    const int far = horizontal ? box.rect[2] : box.rect[3];
    if (up && near > from && near - 10 < *hi) *hi = near - 10;
    if (!up && far < from && far + 10 > *lo) *lo = far + 10;
  }
}

int FindMidLane(bool vertical_lane, int x1, int y1, int x2, int y2, int mode) {
  // A vertical lane joins horizontal runs: rows y1, y2 give free x ranges.
  int l1 = 0, h1 = 0, l2 = 0, h2 = 0, lo = 0, hi = 0;
  int s = 0;
  if (vertical_lane) {
    s = x2 > x1 ? 10 : -10;
    hrow_free_range(x1, y1, x2, &l1, &h1);
    hrow_free_range(x2, y2, x1, &l2, &h2);
  } else {
    s = y2 > y1 ? 15 : -15;
    vcol_free_range(y1, x1, y2, &l1, &h1);
    vcol_free_range(y2, x2, y1, &l2, &h2);
  }
  if (!range_overlap(l1, h1, l2, h2, &lo, &hi)) return -1;
  // The legs from each end to the lane stop short of the first box on
  // their line between the ends: a lane beyond it would take a leg
  // through the box.
  if (vertical_lane) {
    LegClear(true, y1, x1, x2, &lo, &hi);
    LegClear(true, y2, x2, x1, &lo, &hi);
  } else {
    LegClear(false, x1, y1, y2, &lo, &hi);
    LegClear(false, x2, y2, y1, &lo, &hi);
  }
  if (lo > hi) return -1;
  int c = 0;
  if (mode == 1)
    c = (lo + hi) / 2;
  else if (mode == 0)
    c = s > 0 ? lo + s : hi - s;
  else
    c = s > 0 ? hi - s : lo + s;
  int dummy = 0;
  snapgridinc(&c, &dummy);
  const int r = vertical_lane ? find_free_vlane(y1, y2, lo, hi, c, x2)
                              : find_free_hlane(x1, x2, lo, hi, c, y2);
  if (r < 0) return -1;
  const int limit = vertical_lane ? g_xborder : g_yborder;
  return r > 20 && r < limit ? r : -1;
}

}  // namespace
}  // namespace pm::arrows

using namespace pm::arrows;

int hseg_end_at_box(int c, int seg) { return EndAtBox(true, c, seg); }
int vseg_end_at_box(int c, int seg) { return EndAtBox(false, c, seg); }
int inset_hseg_box_end(int c, int seg) { return InsetBoxEnd(true, c, seg); }
int inset_vseg_box_end(int c, int seg) { return InsetBoxEnd(false, c, seg); }

int hlane_blocked(int y, int a1, int a2, int a3, int a4, int skip, int no_box) {
  return LaneBlocked(true, y, a1, a2, a3, a4, skip, no_box);
}
int vlane_blocked(int x, int b1, int b2, int b3, int b4, int skip, int no_box) {
  return LaneBlocked(false, x, b1, b2, b3, b4, skip, no_box);
}

void seg_extent_inside_border(int kind, int seg, int* x1, int* y1, int* x2, int* y2) {
  SegEnds s{};
  const bool horizontal = kind == 1;
  if (!ReadSeg(horizontal, seg, &s)) return;
  if (horizontal) {
    *x1 = s.e1;
    *x2 = s.e2;
    *y1 = *y2 = s.fixed;
    if (s.labd & kLabdSnkBorder)
      *x2 += *x2 > 100 ? -5 : 5;
    else if (s.labd & kLabdSrcBorder)
      *x1 += *x1 > 100 ? -5 : 5;
    if (*x1 > *x2) std::swap(*x1, *x2);
  } else {
    *y1 = s.e1;
    *y2 = s.e2;
    *x1 = *x2 = s.fixed;
    auto toward = [](int from, int to) {
      return from < to ? from + 5 : from > to ? from - 5 : from;
    };
    if (s.labd & kLabdSrcBorder)
      *y1 = toward(*y1, *y2);
    else if (s.labd & kLabdSnkBorder)
      *y2 = toward(*y2, *y1);
    if (*y1 > *y2) std::swap(*y1, *y2);
  }
}

void hseg_free_range(int seg, int* lo, int* hi) { SegFreeRange(true, seg, lo, hi); }
void vseg_free_range(int seg, int* lo, int* hi) { SegFreeRange(false, seg, lo, hi); }
void hrow_free_range(int c1, int y, int c2, int* lo, int* hi) {
  LineFreeRange(true, c1, y, c2, lo, hi);
}
void vcol_free_range(int c1, int x, int c2, int* lo, int* hi) {
  LineFreeRange(false, c1, x, c2, lo, hi);
}

int range_overlap(int a1, int a2, int b1, int b2, int* lo, int* hi) {
  if (b2 < a1 || a2 < b1) return 0;
  *lo = std::max(a1, b1);
  *hi = std::min(a2, b2);
  if (*lo > *hi) std::swap(*lo, *hi);
  return 1;
}

int find_free_hlane(int x1, int x2, int lo, int hi, int p, int f) {
  return FindFreeLane(true, x1, x2, lo, hi, p, f);
}
int find_free_vlane(int y1, int y2, int lo, int hi, int p, int f) {
  return FindFreeLane(false, y1, y2, lo, hi, p, f);
}
int find_mid_vlane(int x1, int y1, int x2, int y2, int mode) {
  return FindMidLane(true, x1, y1, x2, y2, mode);
}
int find_mid_hlane(int x1, int y1, int x2, int y2, int mode) {
  return FindMidLane(false, x1, y1, x2, y2, mode);
}

void attach_point_on_side(int box, int side, int* x, int* y) {
  snapgrid(g_cww, x, y);
  const sDab* b = BoxSlot(box);
  if (!b || side < 3 || side > 6) return;
  const bool upright = side == 3 || side == 5;
  if (upright)
    *x = b->rect[side == 3 ? 0 : 2];
  else
    *y = b->rect[side == 4 ? 1 : 3];
  snapgrid(g_cww, x, y);
  int& c = upright ? *y : *x;
  // The points alternate around the start; a page holds finitely many
  // segment ends, so a free point is always found.
  Alternating alt;
  while (chk_conn(*x, *y)) c += alt.Next();
}
