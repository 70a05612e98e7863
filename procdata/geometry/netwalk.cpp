/*
 * Follows a branching arrow from segment to segment and keeps the records of its ends in step. A
 * walk goes from the far point of one segment to the segments of the same group that touch that
 * point, and stops at the first different net. It relies on the visit mark in labd, which outlives
 * the call, so a second walk over the same segments needs the marks cleared first. The end repairs
 * match by exact coordinates and group, and reset_dgrs closes an edit by clearing the marks of
 * each visited diagram.
 */
#include "procdata/geometry/netwalk.h"

#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

namespace {

namespace seg = pm::procdata::seg;
using pm::procdata::LinkNet;
using seg::H;
using seg::V;

// Next unmarked segment of orientation T and the group that ends (or starts)
// at P, after prev; `self` (an index of this orientation, or -1) is skipped.
template <typename T>
int NextAt(const sPage* p, int px, int py, bool ends, int prev, int group, int self) {
  const int along = T::Along(px, py);
  return seg::ScanRow<T>(p, T::Across(px, py), prev, false, [&](int i, const typename T::Seg& s) {
    // Passing over marked segments is what ends the walk on an arrow that loops back on itself.
    if (i == self || (s.labd & kLabdVisited)) return false;
    if ((ends ? T::Snk(s) : T::Src(s)) != along) return false;
    return seg::GroupOf(p, s.lnk) == group;
  });
}

int NextAtKind(const sPage* p, int kind, int px, int py, bool ends, int prev, int group, int self) {
  return kind == kSegH ? NextAt<H>(p, px, py, ends, prev, group, self)
                       : NextAt<V>(p, px, py, ends, prev, group, self);
}

// One walk step: the scans from one segment's source (back) or sink point.
struct Frame {
  // True when the point is the segment's source. Branches can run against the starting direction,
  // so this may differ from frame to frame.
  bool back;
  int kind, seg;
  int px, py;
  int scan = 0;
  int prev = -1;
};

// A horizontal segment on row 5 running from 2 to 9 gives the point (2, 5) backwards and (9, 5)
// forwards. False means the segment could not be viewed.
bool MakeFrame(const sPage* p, bool back, int kind, int seg, Frame* f) {
  seg::SegView v{};
  if (!seg::View(p, kind, seg, &v)) return false;
  const int along = back ? v.src : v.snk;
  *f = Frame{back, kind, seg, kind == kSegH ? along : v.fixed, kind == kSegH ? v.fixed : along};
  return true;
}

// The depth-first walk of backnet and fwdnet, on a stack of its own so that
// a long arrow cannot exhaust the call stack. The order of the scans at a
// point: for a walk backwards, segments of the same orientation ending
// there, of the other orientation ending there, then those starting there;
// forwards the starting ones come first.
int Walk(int group, int net, bool back, int kind, int seg) {
  const sPage* p = pm::procdata::CurrentPage();
  if (kind == -1 || seg == -1 || !p) return -1;
  std::vector<Frame> stack(1);
  if (!MakeFrame(p, back, kind, seg, &stack[0])) return -1;
  while (!stack.empty()) {
    // The reference holds only until the push_back below, which may move the frames, so the scan
    // position is stored in f before that.
    Frame& f = stack.back();
    if (f.scan > 3) {
      stack.pop_back();
      continue;
    }
    const bool same = f.scan % 2 == 0;
    const bool ends = (f.scan < 2) == f.back;
    // 3 - kind turns one orientation's number into the other's.
    const int k = same ? f.kind : 3 - f.kind;
    const int i = NextAtKind(p, k, f.px, f.py, ends, f.prev, group, same ? f.seg : -1);
    if (i < 0) {
      ++f.scan;
      f.prev = -1;
      continue;
    }
    f.prev = i;
    // The mark is set before the nets are compared, so the segment that stops the walk is marked
    // too.
    BYTE* labd = k == kSegH ? &p->hsegs[i].labd : &p->vsegs[i].labd;
    *labd |= kLabdVisited;
    const int lnk = k == kSegH ? p->hsegs[i].lnk : p->vsegs[i].lnk;
    const int other = LinkNet(p, lnk);
    if (other != net) return other;
    // A segment that ends here is left through its source, one that starts here through its sink.
    Frame next{};
    if (MakeFrame(p, ends, k, i, &next)) stack.push_back(next);
  }
  return -1;
}

// Adds to the counts without clearing them, so that the horizontal and vertical passes can share
// one pair. The segment asked about and degenerate ones are left out.
template <typename T>
void CountAtt(const sPage* p, int group, int kind, int self, int px, int py, int* ends,
              int* starts) {
  const int along = T::Along(px, py);
  seg::ScanRow<T>(p, T::Across(px, py), -1, false, [&](int i, const typename T::Seg& s) {
    if ((T::kKind == kind && i == self) || seg::Degenerate<T>(s)) return false;
    // The ends first: most segments of the row end elsewhere.
    const bool at_end = T::Snk(s) == along;
    if (!at_end && T::Src(s) != along) return false;
    if (seg::GroupOf(p, s.lnk) != group) return false;
    if (at_end)
      ++*ends;
    else
      ++*starts;
    return false;
  });
}

template <typename T>
void BreakAt(sPage* p, int x, int y, int group) {
  const int along = T::Along(x, y);
  seg::ScanRow<T>(p, T::Across(x, y), -1, false, [&](int, typename T::Seg& s) {
    // Only a bend becomes a node; an end with another kind of connection keeps it.
    if (T::Src(s) == along && s.src_conn == kConnBend) {
      if (seg::GroupOf(p, s.lnk) == group) s.src_conn = kConnNode;
    } else if (T::Snk(s) == along && s.snk_conn == kConnBend) {
      if (seg::GroupOf(p, s.lnk) == group) s.snk_conn = kConnNode;
    }
    return false;
  });
}

}  // namespace

int backnet(int group, int net, int kind, int seg) { return Walk(group, net, true, kind, seg); }

int fwdnet(int group, int net, int kind, int seg) { return Walk(group, net, false, kind, seg); }

// Either counter may be null. Those given receive 0 when the segment cannot be viewed.
void chk_att_segs(int group, int kind, int seg, int at_sink, int* ends, int* starts) {
  int e = 0, s = 0;
  const sPage* p = pm::procdata::CurrentPage();
  seg::SegView v{};
  if (seg::View(p, kind, seg, &v)) {
    const int along = at_sink ? v.snk : v.src;
    const int px = kind == kSegH ? along : v.fixed;
    const int py = kind == kSegH ? v.fixed : along;
    CountAtt<H>(p, group, kind, seg, px, py, &e, &s);
    CountAtt<V>(p, group, kind, seg, px, py, &e, &s);
  }
  if (ends) *ends = e;
  if (starts) *starts = s;
}

void break_links(int x, int y, int group) {
  sPage* p = pm::procdata::CurrentPage();
  BreakAt<H>(p, x, y, group);
  BreakAt<V>(p, x, y, group);
}

// Moves the point from (x, y) to (nx, ny) in the link stack first, then in the page's segments.
// With an empty link stack it returns before reaching the segments.
void adj_stk(int group, int x, int y, int nx, int ny) {
  if (g_lkstkcnt <= 0 || !g_lkstk) return;
  sPage* p = pm::procdata::CurrentPage();
  const int cnt = g_lkstkmax > 0 && g_lkstkcnt > g_lkstkmax ? g_lkstkmax : g_lkstkcnt;
  for (int i = 0; i < cnt; ++i) {
    sLkstk& e = g_lkstk[i];
    if (seg::GroupOf(p, e.lnk) != group) continue;
    // An end whose att is not -1 keeps its coordinates, even when they match.
    if (e.att2 == -1 && e.x2 == x && e.y2 == y) {
      e.x2 = nx;
      e.y2 = ny;
    }
    if (e.att1 == -1 && e.x1 == x && e.y1 == y) {
      e.x1 = nx;
      e.y1 = ny;
    }
  }
  // A horizontal segment stays on its row and takes only nx; a vertical one stays in its column
  // and takes only ny.
  for (int i = 0; i < seg::Size<H>(p); ++i) {
    sHseg& s = p->hsegs[i];
    if (s.y != y) continue;
    if (s.x1 == x) {
      if (seg::GroupOf(p, s.lnk) == group) s.x1 = nx;
    } else if (s.x2 == x && seg::GroupOf(p, s.lnk) == group) {
      s.x2 = nx;
    }
  }
  for (int i = 0; i < seg::Size<V>(p); ++i) {
    sVseg& s = p->vsegs[i];
    if (s.x != x) continue;
    if (s.y1 == y) {
      if (seg::GroupOf(p, s.lnk) == group) s.y1 = ny;
    } else if (s.y2 == y && seg::GroupOf(p, s.lnk) == group) {
      s.y2 = ny;
    }
  }
}

void reset_dgrs() {
  sModel* m = gp_cm;
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (d.inuse == 0 || d.kind == kDiagNodeTree || !(d.inuse & kDiagVisited)) continue;
    dirty_dgr(m, i);
    reset_cycleflags(d.page);
    // The mark shares inuse with other bits, so only its own bit is cleared and the diagram stays
    // in use.
    d.inuse &= static_cast<BYTE>(~kDiagVisited);
  }
}
