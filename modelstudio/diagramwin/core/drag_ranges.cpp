/*
 * Works out how far a dragged segment may move and where presses on a label box land. A mode 0
 * call opens g_dragrange1 and g_dragrange2 to the whole page, walks both ways along the segment's
 * line, then clears the visited bits and pulls the limits in. The walks return nothing: they only
 * narrow the two globals, so the opening values must be set first.
 */
#include "modelstudio/diagramwin/core/drag_ranges.h"

#include <algorithm>

#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/diagramwin/core/page_rows.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

namespace {

using pm::diagramwin::ForColumn;
using pm::diagramwin::ForRow;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

int Group(const sPage* p, int link) { return pm::procdata::LinkGroup(p, link); }

void Raise(int v) { g_dragrange1 = std::max(g_dragrange1, v); }
void Lower(int v) { g_dragrange2 = std::min(g_dragrange2, v); }

// Boxes whose side (left or right edge when `vertical_sides`, else top or
// bottom edge) carries an end of activity `act` at `edge` narrow the range to
// the box's extent across.
void LimitByBoxes(const sPage* p, int act, int edge, bool vertical_sides) {
  // A box with rect {100, 50, 180, 90} and an arrow end at x 180 raises the lower limit to 50 and
  // lowers the upper one to 90. An end that lies on neither tested side changes nothing.
  for (int i = 0; p->dabs && i < p->dabslots; ++i) {
    const sDab& b = p->dabs[i];
    if (!b.inuse || b.actid != act) continue;
    if (vertical_sides && (edge == b.rect[0] || edge == b.rect[2])) {
      Raise(b.rect[1]);
      Lower(b.rect[3]);
    } else if (!vertical_sides && (edge == b.rect[1] || edge == b.rect[3])) {
      Raise(b.rect[0]);
      Lower(b.rect[2]);
    }
  }
}

// A far end of an attached segment on the side it lies.
void LimitByFarEnd(int at, int far) {
  // A far end level with the line sets no limit.
  if (far > at)
    Lower(far);
  else if (far < at)
    Raise(far);
}

// Mode 1 looks for segments ending at px and goes on from their x1, mode 2 for those starting at
// px and goes on from their x2. After the recursion, each stop applies the limits of the row's box
// ends and of the vertical segments that touch the row at px.
void HWalk(sPage* p, int px, int y, int group, int mode) {
  ForRow(p, y, [&](int, sHseg& h) {
    const bool joined = mode == 1 ? h.x2 == px : h.x1 == px;
    if (!joined || (h.labd & kLabdVisited)) return;
    // Marked before the group test and the recursion, so that a segment is entered once and a
    // zero-length one cannot call itself forever.
    h.labd |= kLabdVisited;
    if (Group(p, h.lnk) == group) HWalk(p, mode == 1 ? h.x1 : h.x2, y, group, mode);
  });
  ForRow(p, y, [&](int, sHseg& h) {
    if (h.src_conn > 0) LimitByBoxes(p, h.src_actid, h.x1, true);
    if (h.snk_conn > 0) LimitByBoxes(p, h.snk_actid, h.x2, true);
  });
  ForColumn(p, px, [&](int, sVseg& v) {
    // Only vertical segments with an end attached to something limit the drag.
    if (v.src_conn == 0 && v.snk_conn == 0) return;
    if (v.y1 == y) LimitByFarEnd(y, v.y2);
    if (v.y2 == y) LimitByFarEnd(y, v.y1);
  });
}

void VWalk(sPage* p, int x, int py, int group, int mode) {
  ForColumn(p, x, [&](int, sVseg& v) {
    const bool joined = mode == 1 ? v.y2 == py : v.y1 == py;
    if (!joined || (v.labd & kLabdVisited)) return;
    v.labd |= kLabdVisited;
    if (Group(p, v.lnk) == group) VWalk(p, x, mode == 1 ? v.y1 : v.y2, group, mode);
  });
  ForColumn(p, x, [&](int, sVseg& v) {
    if (v.src_conn > 0) LimitByBoxes(p, v.src_actid, v.y1, false);
    if (v.snk_conn > 0) LimitByBoxes(p, v.snk_actid, v.y2, false);
  });
  ForRow(p, py, [&](int, sHseg& h) {
    if (h.src_conn == 0 && h.snk_conn == 0) return;
    if (h.x1 == x) LimitByFarEnd(x, h.x2);
    if (h.x2 == x) LimitByFarEnd(x, h.x1);
  });
}

// Limits 100 and 200 become 105 and 195. Limits 100 and 108 would cross as 105 and 103, so both
// become 105 and one position is left.
void Shrink() {
  g_dragrange1 += 5;
  g_dragrange2 -= 5;
  if (g_dragrange2 < g_dragrange1) g_dragrange2 = g_dragrange1;
}

const sNet* Net(int net) {
  const sPage* p = Page();
  return p && p->nets && net >= 0 && net < p->netslots ? &p->nets[net] : nullptr;
}

}  // namespace

void hseg_drag_range(int segment, int x, int y, int group, int mode) {
  sPage* p = Page();
  if (!p) return;
  // A walk call neither opens the range nor clears the visited bits nor shrinks; that is left to
  // its caller.
  if (mode != 0) {
    HWalk(p, x, y, group, mode);
    return;
  }
  if (!p->hsegs || segment < 0 || segment >= p->nhsegs) return;
  const sHseg s = p->hsegs[segment];
  g_dragrange1 = 0;
  g_dragrange2 = (p->ycells - 1) * 5;
  const int g = Group(p, s.lnk);
  HWalk(p, s.x1, s.y, g, 1);
  HWalk(p, s.x2, s.y, g, 2);
  reset_cycleflags(p);
  Shrink();
}

void vseg_drag_range(int segment, int x, int y, int group, int mode) {
  sPage* p = Page();
  if (!p) return;
  if (mode != 0) {
    VWalk(p, x, y, group, mode);
    return;
  }
  if (!p->vsegs || segment < 0 || segment >= p->nvsegs) return;
  const sVseg s = p->vsegs[segment];
  g_dragrange1 = 0;
  g_dragrange2 = (p->xcells - 1) * 5;
  const int g = Group(p, s.lnk);
  VWalk(p, s.x, s.y1, g, 1);
  VWalk(p, s.x, s.y2, g, 2);
  reset_cycleflags(p);
  Shrink();
}

int label_box_hit(int net, int* x) {
  const sNet* n = Net(net);
  if (!n || !x || net == g_sourceidx) return -1;
  const int left = n->lab_rect[0], right = n->lab_rect[2];
  // With sides at 100 and 140, x 104 takes the left handle and becomes 100, x 136 takes the right
  // one and becomes 140, and x 120 moves the label. Boxes narrower than 20 can only be moved.
  if (right - left < 20 || (*x - left > 5 && right - *x > 5)) {
    g_substate = pm::procdata::kSubNetLabel;
    return 11;
  }
  *x = *x - left < 6 ? left : right;
  g_substate = pm::procdata::kSubLabelWidth;
  return 9;
}

void clamp_squiggle_start(int net, int* x, int* y) {
  const sNet* n = Net(net);
  if (!n || !x || !y || net == g_sourceidx) return;
  const int* r = n->lab_rect;
  if (r[2] - r[0] == 0 || r[3] - r[1] == 0) return;
  // Only the coordinate across the chosen side changes: for a box starting at x 100, side 3 gives
  // x 97 and leaves y alone.
  switch (pm::diagramwin::SideToward(r, *x, *y)) {
    case 3:
      *x = r[0] - 3;
      break;
    case 4:
      *y = r[1] - 2;
      break;
    case 6:
      *y = r[3] + 2;
      break;
    default:
      *x = r[2] + 2;
      break;
  }
}
