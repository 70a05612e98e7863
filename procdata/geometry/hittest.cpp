/*
 * Finds what lies under a point of the current page and answers its index, with its kind in *kind.
 * The point is tried first, then points 5 units around it, and at each one objects are tested in a
 * fixed order, so an earlier kind wins where two overlap. Segments go through a filter on their
 * attached ends and a preference by net. Borders and lanes are only noted while probing, so an
 * object found by a later probe still replaces them.
 */
#include "procdata/geometry/hittest.h"

#include "procdata/core/globals.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/segstore.h"

namespace {

namespace seg = pm::procdata::seg;
using seg::H;
using seg::V;

bool Inside(const int r[4], int x, int y) {
  return r[0] <= x && x <= r[2] && r[1] <= y && y <= r[3];
}

// Takes the bounds in either order, because a segment's source may lie on either side of its sink.
bool Between(int v, int a, int b) { return a <= b ? a <= v && v <= b : b <= v && v <= a; }

struct Probe {
  const sPage* page;
  int x, y;
  bool first;
  bool live_only;
};

// The end filters of g_invalidends: an attached end may only be grabbed in
// the first probe and off the end itself.
template <typename T>
bool EndsAllow(const Probe& pr, const typename T::Seg& s) {
  const int along = T::Along(pr.x, pr.y);
  // Past the first probe this drops the whole segment, its middle included, not just the part near
  // the attached end.
  if ((g_invalidends & 1) && s.src_conn >= 1 && (!pr.first || along == T::Src(s))) return false;
  if ((g_invalidends & 2) && s.snk_conn >= 1 && (!pr.first || along == T::Snk(s))) return false;
  return true;
}

bool Preferred(const sPage* p, int link) {
  // Outside a reconnect every segment is preferred, so the first match ends the scan and nothing
  // is remembered.
  if (g_onreconn == 0) return true;
  const int net = pm::procdata::LinkNet(p, link);
  return net == g_fwdnetid || net == g_bknetid || net == g_reconnetid;
}

// Searches the segments of orientation T at the probe: a preferred one is
// answered at once, the first other one is remembered in *kept.
template <typename T>
int Segments(const Probe& pr, int* kept, int* kept_kind) {
  const int along = T::Along(pr.x, pr.y);
  return seg::ScanRow<T>(pr.page, T::Across(pr.x, pr.y), -1, true,
                         [&](int i, const typename T::Seg& s) {
                           if (pr.live_only && s.live != 1) return false;
                           if (!EndsAllow<T>(pr, s) || !Between(along, T::Src(s), T::Snk(s)))
                             return false;
                           if (Preferred(pr.page, s.lnk)) return true;
                           if (*kept < 0) {
                             *kept = i;
                             *kept_kind = T::kKind;
                           }
                           return false;
                         });
}

}  // namespace

int get_hit(int mode, int x, int y, int boxes, int hsegs, int vsegs, int labels, int notes,
            int borders, int* kind, RECT* rect) {
  int found_kind = kHitNone;
  auto answer = [&](int k, int index) {
    if (kind) *kind = k;
    return index;
  };
  if (kind) *kind = kHitNone;
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  const sPage* p = g_cww ? g_cww->page : nullptr;
  if (!d || !p) return -1;
  const bool tree = d->kind == kDiagNodeTree;
  int x0 = x, y0 = y;
  snapgridinc(&x0, &y0);
  const bool live_only = mode == 2;
  // Mode 2 differs from 0 only in skipping segments that are not live; it still tries the
  // neighbouring points, which other nonzero modes do not.
  if (mode == 2) mode = 0;
  int lane = -1;
  // The steps add up: from x0 = 100 the probes are at 100, 105 and 95, and each x tries its three
  // y values before the next.
  static constexpr int kStep[3] = {0, 5, -10};
  int px = x0;
  bool first = true;
  for (int outer = 0; outer < 3; ++outer) {
    px += kStep[outer];
    int py = y0;
    for (int inner = 0; inner < 3; ++inner) {
      py += kStep[inner];
      const Probe pr{p, px, py, first, live_only};
      if (!tree) {
        for (int i = 0; boxes && p->dabs && i < p->dabslots; ++i) {
          const sDab& b = p->dabs[i];
          if (!b.inuse || !Inside(b.rect, px, py)) continue;
          // A negative id switches its filter off; with both set, a box must match both.
          if (g_sourceact >= 0 && b.actid != g_sourceact) continue;
          if (g_sinkact >= 0 && b.actid != g_sinkact) continue;
          return answer(kHitBox, i);
        }
        // Shared by both scans, so a preferred vertical segment beats a remembered horizontal one,
        // but only within the same probe.
        int kept = -1, kept_kind = -1;
        if (hsegs && x0 > 20 && x0 < g_xborder) {
          const int i = Segments<H>(pr, &kept, &kept_kind);
          if (i >= 0) return answer(kHitHseg, i);
        }
        if (vsegs && y0 > 20 && y0 < g_yborder) {
          const int i = Segments<V>(pr, &kept, &kept_kind);
          if (i >= 0) return answer(kHitVseg, i);
        }
        if (kept >= 0) return answer(kept_kind, kept);
        for (int i = 0; labels && p->nets && i < p->netslots; ++i) {
          const sNet& n = p->nets[i];
          if (!n.inuse || !n.labflags) continue;
          // Flag 0x08 without 0x10 keeps the label's rectangle from being hit.
          if (Inside(n.lab_rect, px, py) && (!(n.labflags & 0x08) || (n.labflags & 0x10)))
            return answer(kHitLabel, i);
          if ((n.labflags & 0x0C) == 0x0C && n.zag_tx <= px && px <= n.zag_ax && n.zag_ty <= py &&
              py <= n.zag_ay)
            return answer(kHitSquiggle, i);
        }
      }
      for (int i = 0; notes && p->notes && i < p->noteslots; ++i)
        if (p->notes[i].inuse && Inside(p->notes[i].rect, px, py)) return answer(kHitNote, i);
      if (tree) {
        const LONG r = get_ntree_hit(px, py, rect);
        if (r >= 0) return answer(d->meth == kMethOrgChart ? kHitOrgNode : kHitTreeNode, r);
      } else {
        if (borders) {
          // The comparisons leave gaps: with g_xborder = 1000, x = 994 still counts as across, 995
          // is no border and 996 is the right one.
          const bool across = 30 < px && px < g_xborder - 5;
          if (1 <= py && py <= 29 && across)
            found_kind = kHitTopBorder;
          else if (g_yborder - 7 < py && py < g_yborder + 23 && across)
            found_kind = kHitBottomBorder;
          else if (30 < py && py < g_yborder - 7) {
            if (1 <= px && px <= 29)
              found_kind = kHitLeftBorder;
            else if (g_xborder - 5 < px && px < g_xborder + 25)
              found_kind = kHitRightBorder;
          }
        }
        if (labels && d->meth == kMethSwimLane) {
          // Each lane reaches from below the previous border line down to its own, so hsegs must
          // run by ascending y. With lines at 200 and 350, y = 200 is in the first lane and 201 in
          // the second.
          int previous = 24;
          for (int i = 0; i < seg::Size<H>(p); ++i) {
            const sHseg& s = p->hsegs[i];
            if ((s.labd & kLabdBorders) != kLabdBorders) continue;
            if (previous < py && py <= s.y) {
              found_kind = kHitLane;
              lane = i;
            }
            previous = s.y;
          }
        }
      }
      if (kind) *kind = found_kind;
      first = false;
      if (mode != 0) break;
    }
    if (mode != 0) break;
  }
  // A border also answers -1, so callers must read *kind to tell it from a miss.
  return found_kind == kHitLane ? lane : -1;
}
