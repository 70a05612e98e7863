/*
 * Turns a point on the page into the source or sink end of an arrow and leaves the result in the
 * end globals. Locate drives both directions: it asks SourceAt or SinkAt for a Pick, and for a
 * pick on a segment it may run NetWalk, which follows joined segments to the far point of the net
 * and has NetEnd classify what lies there. The source is expected first, because SourceAt clears
 * the border-stub globals, and SinkAt judges its point by them and by g_sourcetype and
 * g_sourcestate. The last functions mark, unmark and query the segments of one link while it is
 * reconnected.
 */
#include "modelstudio/diagramwin/core/end_picks.h"

#include <cstdlib>

#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/diagramwin/core/page_rows.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

namespace {

using pm::diagramwin::ForColumn;
using pm::diagramwin::ForRow;

constexpr int kNear = 10;       // the snap distance to a free end
// The bound belongs to both halves: a horizontal stub with x1 of 400 can start an edit as a source
// (x1 <= 400) and as a sink (x1 >= 400).
constexpr int kLeftPart = 400;  // x that divides left and right border stubs

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

int Kind() {
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  return d ? d->meth : 0;
}

bool Lone(int src_conn, int snk_conn) { return src_conn == kConnOpen && snk_conn == kConnOpen; }

// A box under the point (the box restrictions of get_hit apply).
bool BoxAt(int x, int y) {
  int kind = -1;
  const int i = get_hit(1, x, y, 1, 0, 0, 0, 0, 0, &kind, nullptr);
  return kind == kHitBox && i >= 0;
}

// The 10-unit snap of a point on a segment longer than 10 to a free or
// inner end (order below 1): the first end first.
void SnapToFreeEnd(int* along, int e1, int e2, int o1, int o2) {
  if (std::abs(e2 - e1) <= kNear) return;
  // On a segment from 100 to 200 a point at 107 moves to 100 if that end is free. On one from 100
  // to 115 the same point is near both ends, and the first one wins.
  if (o1 < 1 && std::abs(*along - e1) <= kNear)
    *along = e1;
  else if (o2 < 1 && std::abs(*along - e2) <= kNear)
    *along = e2;
}

void StartStubEdit(int link, int kind, int seg, int end) {
  g_borderlink = link;
  g_bordersegtype = kind;
  g_bordersegidx = seg;
  g_bordersegend = end;
}

// The point's hit for a pick: boxes (unless g_nodab), segments, borders,
// with the attached-end filter on.
int PickHit(int x, int y, int* kind) {
  // The filter is a global, so it goes back to 0 right after the call; left at 3 it would still be
  // set for later hit tests such as those of BoxAt.
  g_invalidends = 3;
  const int i = get_hit(0, x, y, g_nodab ? 0 : 1, 1, 1, 0, 0, 1, kind, nullptr);
  g_invalidends = 0;
  return i;
}

// The hit at the walk's far point and its end state.
void NetEnd(int* net, int* nettype, int* state, bool source) {
  // When no branch below applies, *state keeps its old value; Locate presets it to -1 and so can
  // tell that the far point gave no end.
  int kind = -1;
  *net = get_hit(1, g_trx, g_try, 1, 1, 1, 0, 0, 1, &kind, nullptr);
  *nettype = kind;
  const sPage* p = Page();
  if (kind == kHitBox) {
    *state = dab_side_toward(*net, g_trx, g_try);
  } else if (kind == kHitHseg) {
    *state = source ? 23 : 25;
  } else if (kind == kHitVseg && p && *net >= 0 && *net < p->nvsegs) {
    // y1 is the source end. With y1 100 and y2 300 the arrow runs down, so a source counts as
    // coming from the top (24) and a sink as going to the bottom (26).
    const bool down = p->vsegs[*net].y1 < p->vsegs[*net].y2;
    *state = source ? (down ? 24 : 26) : (down ? 26 : 24);
  } else if (kind >= kHitLeftBorder && kind <= kHitBottomBorder) {
    *state = kind;
  }
}

// What a pick leaves: kind, index, state and the point.
struct Pick {
  int kind = -1;
  int idx = -1;
  int state = -1;
  int x = 0, y = 0;
  bool walk = false;  // the net walk runs from the point
};

// The source pick of one point.
Pick SourceAt(int x, int y) {
  Pick r{};
  r.x = x, r.y = y;
  // A new source pick drops any border-stub edit left by an earlier one. Locate saves g_sinkact
  // before this call and restores it afterwards.
  g_sinkact = -1;
  g_borderlink = -1;
  g_bordersegidx = -1;
  int kind = -1;
  const int i = PickHit(x, y, &kind);
  sPage* p = Page();
  if (kind == kHitBox) {
    const sDab* b = p && p->dabs && i >= 0 && i < p->dabslots ? &p->dabs[i] : nullptr;
    if (!b) return r;
    g_sourceact = b->actid;
    // dab_side_at_point chooses its rules by g_substate. Setting kSubRelinkStart for the call
    // selects the source rules and also keeps it out of its box-resize branch, which would
    // overwrite g_substate and answer 9 or 10 instead of a side.
    const int saved = g_substate;
    g_substate = pm::procdata::kSubRelinkStart;
    const int side = dab_side_at_point(i, &r.x, &r.y);
    g_substate = saved;
    if (side == -1) return r;
    r.kind = kHitBox, r.idx = i, r.state = side;
    return r;
  }
  if (kind == kHitHseg && p && i >= 0 && i < p->nhsegs) {
    const sHseg s = p->hsegs[i];
    r.y = s.y;
    SnapToFreeEnd(&r.x, s.x1, s.x2, s.src_conn, s.snk_conn);
    r.kind = kHitHseg, r.idx = i, r.walk = true;
    // A horizontal stub with both ends open and no box at either of them is treated as a border
    // stub. One from 20 to 150 moves the point to 20 and starts the stub edit at end 0; one
    // starting at 500 stays a plain segment pick without a net walk.
    if (Lone(s.src_conn, s.snk_conn) && !BoxAt(s.x2, s.y) && !BoxAt(s.x1, s.y)) {
      if (s.x1 <= kLeftPart) {
        r.x = s.x1;
        StartStubEdit(s.lnk, kSegH, i, 0);
      } else {
        r.walk = false;
      }
    }
    return r;
  }
  if (kind == kHitVseg && p && i >= 0 && i < p->nvsegs) {
    const sVseg s = p->vsegs[i];
    r.x = s.x;
    SnapToFreeEnd(&r.y, s.y1, s.y2, s.src_conn, s.snk_conn);
    if (Lone(s.src_conn, s.snk_conn)) {
      // A lone call arrow cannot be a source. The kind is assigned only further down, so this
      // return still carries -1 and counts as a failed pick.
      if (is_call_arrow(g_cww->model, p, i)) return r;
      if (!BoxAt(s.x, s.y1) && !BoxAt(s.x, s.y2)) {
        r.y = s.y1;
        StartStubEdit(s.lnk, kSegV, i, 0);
      }
    }
    r.kind = kHitVseg, r.idx = i, r.walk = true;
    return r;
  }
  // A border pick has no index of its own, so kind, index and state all hold the border code. In
  // IDEF0 the right border is refused as a source.
  if (kind == kHitLeftBorder || kind == kHitTopBorder || kind == kHitBottomBorder ||
      (kind == kHitRightBorder && Kind() != kMethIdef0)) {
    r.kind = r.idx = r.state = kind;
  }
  return r;
}

// The sink pick of one point. `stub_misfit` is set when a box side does not
// fit the border stub being edited.
Pick SinkAt(int x, int y, bool* stub_misfit) {
  Pick r{};
  r.x = x, r.y = y;
  g_sourceact = -1;
  int kind = -1;
  const int i = PickHit(x, y, &kind);
  sPage* p = Page();
  if (kind == kHitBox) {
    const sDab* b = p && p->dabs && i >= 0 && i < p->dabslots ? &p->dabs[i] : nullptr;
    if (!b) return r;
    const int saved_act = g_sinkact;
    g_sinkact = b->actid;
    const int saved = g_substate;
    g_substate = pm::procdata::kSubRelinkEnd;
    // The side test works on copies, so the pick keeps the original point if the side is refused
    // or does not fit the stub.
    int px = x, py = y;
    const int side = dab_side_at_point(i, &px, &py);
    g_substate = saved;
    if (side == -1) return r;
    // With a stub edit open, the box side must suit where the stub begins. A horizontal stub with
    // x1 of 30 fits only the left side (3), one with x1 of 200 only the right (5), and exactly 80
    // fits both. Vertical stubs use y1 in the same way for top and bottom, the bottom limit being
    // g_yborder - 15.
    if (g_borderlink >= 0) {
      int first = 0;
      bool fits = false;
      if (g_bordersegtype == kSegH && p->hsegs && g_bordersegidx >= 0 &&
          g_bordersegidx < p->nhsegs) {
        first = p->hsegs[g_bordersegidx].x1;
        fits = (side == 3 && first <= 80) || (side == 5 && first >= 80);
      } else if (g_bordersegtype == kSegV && p->vsegs && g_bordersegidx >= 0 &&
                 g_bordersegidx < p->nvsegs) {
        first = p->vsegs[g_bordersegidx].y1;
        fits = (side == 4 && first <= 80) || (side == 6 && first >= g_yborder - 15);
      }
      if (!fits) {
        g_sinkact = saved_act;
        *stub_misfit = true;
        return r;
      }
    }
    r.x = px, r.y = py;
    r.kind = kHitBox, r.idx = i, r.state = side;
    return r;
  }
  if (kind == kHitHseg && p && i >= 0 && i < p->nhsegs) {
    const sHseg s = p->hsegs[i];
    r.y = s.y;
    SnapToFreeEnd(&r.x, s.x1, s.x2, s.src_conn, s.snk_conn);
    r.kind = kHitHseg, r.idx = i, r.walk = true;
    if (Lone(s.src_conn, s.snk_conn) && !BoxAt(s.x1, s.y) && !BoxAt(s.x2, s.y)) {
      const bool no_stub = g_borderlink < 0 && g_bordersegidx < 0;
      // A box source must leave by its right side (5) for a stub to be taken as the sink; sources
      // that are not boxes pass.
      const bool source_ok = !(g_sourcetype == 0 && g_sourcestate != 5);
      if (no_stub && source_ok && s.x1 >= kLeftPart) {
        r.x = s.x2;
        StartStubEdit(s.lnk, kSegH, i, 1);
      } else {
        r.walk = false;
      }
    }
    return r;
  }
  if (kind == kHitVseg && p && i >= 0 && i < p->nvsegs) {
    const sVseg s = p->vsegs[i];
    r.x = s.x;
    SnapToFreeEnd(&r.y, s.y1, s.y2, s.src_conn, s.snk_conn);
    r.kind = kHitVseg, r.idx = i, r.walk = true;
    if (Lone(s.src_conn, s.snk_conn)) {
      // The kind is already set here, so a fresh Pick with kind -1 is returned to refuse the call
      // arrow.
      if (is_call_arrow(g_cww->model, p, i)) return Pick{-1, -1, -1, x, y, false};
      if (!BoxAt(s.x, s.y2) && !BoxAt(s.x, s.y1)) r.walk = false;
    }
    return r;
  }
  // Border codes start at 23, so this test refuses an arrow that would run from border to border.
  if (kind >= kHitLeftBorder && kind <= kHitBottomBorder && g_sourcetype < 23)
    r.kind = r.idx = r.state = kind;
  return r;
}

int SegGroup(int kind, int seg) {
  const sPage* p = Page();
  if (!p) return -1;
  if (kind == kSegH && p->hsegs && seg >= 0 && seg < p->nhsegs)
    return pm::procdata::LinkGroup(p, p->hsegs[seg].lnk);
  if (kind == kSegV && p->vsegs && seg >= 0 && seg < p->nvsegs)
    return pm::procdata::LinkGroup(p, p->vsegs[seg].lnk);
  return -1;
}

}  // namespace

namespace {

void NetWalk(bool up, int x, int y, int group, int first);

// A source (sink) pick at the point, once more at the fallback point of a
// reconnected end when that end had no box (g_nodab); the other end's
// activity is kept.
void Locate(bool source, int* x, int* y) {
  if (!x || !y) return;
  // These references bind to the globals of the chosen end, so one body serves both directions and
  // every assignment below is visible outside at once.
  int& other_act = source ? g_sinkact : g_sourceact;
  const int kept = other_act;
  int& type = source ? g_sourcetype : g_sinktype;
  int& idx = source ? g_sourceidx : g_sinkidx;
  int& state = source ? g_sourcestate : g_sinkstate;
  int& order = source ? g_sourceorder : g_sinkorder;
  Pick r{};
  for (int round = 0; round < 2; ++round) {
    bool misfit = false;
    r = source ? SourceAt(*x, *y) : SinkAt(*x, *y, &misfit);
    // A misfit leaves the type, index and state of the end as they were, unlike a failed pick,
    // which stores -1 in them.
    if (misfit) {
      other_act = kept;
      return;
    }
    if (r.kind == kHitHseg || r.kind == kHitVseg) {
      // Type and index must be stored before the walk, because the outer NetWalk call reads them
      // to find the segment it starts from.
      type = r.kind;
      idx = r.idx;
      // The walk runs when fewer than two segments end (start) at the point.
      int ins = 0, outs = 0;
      if (r.walk && (count_conns(r.x, r.y, &ins, &outs) & (source ? 1 : 2))) {
        // NetWalk leaves kLabdVisited set on the segments it passes and skips those that carry it,
        // so the flags are reset before another walk can run.
        state = -1;
        NetWalk(source, r.x, r.y, SegGroup(r.kind, r.idx), 1);
        reset_cycleflags(Page());
        if (state == -1) order = -1;
      }
    }
    // The second round happens only after a failed pick with g_nodab set. If the fallback point
    // fails as well, g_nodab is cleared, and later picks test boxes again.
    if (r.kind != -1 || !g_nodab) break;
    *x = g_newrelinkx;
    *y = g_newrelinky;
    if (round == 1) g_nodab = 0;
  }
  type = r.kind;
  idx = r.idx;
  state = r.state;
  if (r.kind != -1) *x = r.x, *y = r.y;
  other_act = kept;
}

}  // namespace

void locate_source_end(int* x, int* y) { Locate(true, x, y); }
void locate_sink_end(int* x, int* y) { Locate(false, x, y); }

namespace {

// The net walk upstream (`up`, toward the source) or downstream from
// (x, y): segments of the group joined at the point are followed through
// inner ends; an end at a box or the border is a candidate for the net's
// end, the one furthest left upstream (right downstream) taken.
void NetWalk(bool up, int x, int y, int group, int first) {
  sPage* p = Page();
  if (!p) return;
  int& order = up ? g_sourceorder : g_sinkorder;
  int& nettype = up ? g_netsourcetype : g_netsinktype;
  if (first == 1) {
    // The outer call replaces the passed point by the picked segment's own end: x1 or y1 upstream,
    // x2 or y2 downstream.
    const int type = up ? g_sourcetype : g_sinktype;
    const int idx = up ? g_sourceidx : g_sinkidx;
    nettype = type;
    if (type == kSegH && p->hsegs && idx >= 0 && idx < p->nhsegs) {
      const sHseg& s = p->hsegs[idx];
      x = up ? s.x1 : s.x2, y = s.y, order = up ? s.src_conn : s.snk_conn;
    } else if (type == kSegV && p->vsegs && idx >= 0 && idx < p->nvsegs) {
      const sVseg& s = p->vsegs[idx];
      x = s.x, y = up ? s.y1 : s.y2, order = up ? s.src_conn : s.snk_conn;
    }
    // With an inner or free end there is no candidate yet, so g_trx starts at an extreme that a
    // real position can beat. Otherwise the segment's own end is the first candidate: upstream
    // from an end at 120, one at 90 replaces it and one at 150 does not.
    const int none = up ? 32766 : 0;
    if (order < 1)
      g_trx = g_try = none;
    else
      g_trx = x, g_try = y;
  }
  auto grouped = [&](int link) { return pm::procdata::LinkGroup(p, link) == group; };
  // The comparison is strict, so of two ends at the same x the one found first stays.
  auto better = [&](int c) { return up ? c < g_trx : c > g_trx; };
  ForRow(p, y, [&](int, sHseg& s) {
    const int near = up ? s.x2 : s.x1, far = up ? s.x1 : s.x2;
    const int o = up ? s.src_conn : s.snk_conn;
    if (near != x || (s.labd & kLabdVisited) || !grouped(s.lnk)) return;
    // Marked before the recursion, so a net that closes into a loop still ends the walk.
    s.labd |= kLabdVisited;
    if (o < 1) {
      NetWalk(up, far, y, group, 0);
    } else if (better(far)) {
      g_trx = far, g_try = y;
      nettype = kSegH;
      order = o;
    }
  });
  ForColumn(p, x, [&](int, sVseg& s) {
    const int near = up ? s.y2 : s.y1, far = up ? s.y1 : s.y2;
    const int o = up ? s.src_conn : s.snk_conn;
    if (near != y || (s.labd & kLabdVisited) || !grouped(s.lnk)) return;
    s.labd |= kLabdVisited;
    if (o < 1) {
      NetWalk(up, x, far, group, 0);
    } else if (better(x)) {
      g_trx = x, g_try = far;
      nettype = kSegV;
      order = o;
    }
  });
  // Only the outer call classifies the result, after all branches have been compared. NetEnd then
  // overwrites the net type with the kind hit at the far point.
  if (first == 1)
    NetEnd(up ? &g_netsource : &g_netsink, &nettype, up ? &g_sourcestate : &g_sinkstate, up);
}

}  // namespace

// Neither wrapper resets kLabdVisited; the caller has to do that before the next walk.
void find_net_source(int x, int y, int group, int first) { NetWalk(true, x, y, group, first); }
void find_net_sink(int x, int y, int group, int first) { NetWalk(false, x, y, group, first); }

int mark_link_for_relink(int link) {
  g_lklabel = -1;
  sPage* p = Page();
  if (!p) return 1;
  auto mark = [&](auto& s) {
    if (s.lnk != link) {
      s.live = 1;
      return;
    }
    s.live = 3;
    // Only orders above 0 give an activity; at other ends the global keeps its value.
    if (s.src_conn > 0) g_sourceact = s.src_actid;
    if (s.snk_conn > 0) g_sinkact = s.snk_actid;
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) mark(p->hsegs[i]);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) mark(p->vsegs[i]);
  return 1;
}

void unmark_link_segs() {
  sPage* p = Page();
  if (!p) return;
  auto normal = [&](auto& s) {
    // A link whose inuse is 0 stays 0; only a nonzero mark returns to 1.
    s.live = 1;
    if (p->links && s.lnk >= 0 && s.lnk < p->linkslots && p->links[s.lnk].inuse)
      p->links[s.lnk].inuse = 1;
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) normal(p->hsegs[i]);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) normal(p->vsegs[i]);
}

void relink_fixed_end(int link, int which, int* x, int* y) {
  const sPage* p = Page();
  if (!p || !x || !y) return;
  // While the sink is being moved the source is the fixed end, and the other way round.
  const bool source = which == pm::procdata::kSubRelinkEnd;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    // An end of order 0 is passed over. The test is for nonzero, so a negative order counts as an
    // end here, unlike in mark_link_for_relink.
    if (s.lnk != link || !s.live || (source ? s.src_conn : s.snk_conn) == 0) continue;
    *x = source ? s.x1 : s.x2, *y = s.y;
    g_svlabd = s.labd;
    break;
  }
  // This loop runs even after a horizontal match, so a matching vertical segment has the last word
  // on the point and g_svlabd.
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.lnk != link || !s.live || (source ? s.src_conn : s.snk_conn) == 0) continue;
    *x = s.x, *y = source ? s.y1 : s.y2;
    g_svlabd = s.labd;
    break;
  }
}
