/*
 * Collects the arrow ends on one side of a box, puts them in order and gives them evenly spaced
 * places. spread_dab_side fills the module's list of segment indexes and keys, may sort it, and
 * hands over to spread_side_segs, which either slides a segment or puts its link on the global
 * link stack for rerouting. The list is shared and is not emptied after use, so reset_side_conns
 * has to come before the first add_side_conn for another side. Its entries are indexes into the
 * page's segment tables and hold only until those tables are reordered.
 */
#include "modelstudio/arrows/core/side_spreading.h"

#include <cmath>
#include <vector>

#include "modelstudio/arrows/core/segment_moves.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

namespace {

struct SideConn {
  int seg;
  int key;
};
SideConn s_conns[kSideConnMax];
int s_nconns = 0;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }
// Top and bottom are met by vertical segments, so ends there spread along x; ends on the left and
// right spread along y.
bool Vertical(int side) { return side == 4 || side == 6; }

// Takes the first live segment of the link whose order at the wanted end is not 0. The callers
// pass one found flag to two calls in a row, so a hit among the horizontal segments keeps the
// vertical ones from being looked at.
template <typename Seg, typename First, typename End>
void FarPoint(const Seg* segs, int count, int link, First order, End point, int* x, int* y,
              bool* found) {
  for (int i = 0; !*found && segs && i < count; ++i) {
    if (!segs[i].live || segs[i].lnk != link || order(segs[i]) == 0) continue;
    point(segs[i], x, y);
    *found = true;
  }
}

// The far points of every link of the page in one pass, as
// link_source_point and link_sink_point find them one link at a time.
struct FarPoints {
  // Indexed by link slot: sx, sy for the source end and ex, ey for the sink end, with -1 for a
  // point not met yet. The values are a snapshot of the page at construction and do not follow
  // later moves.
  std::vector<int> sx, sy, ex, ey;
  explicit FarPoints(const sPage* p) {
    const int n = p->links ? p->linkslots : 0;
    sx.assign(n, -1), sy.assign(n, -1), ex.assign(n, -1), ey.assign(n, -1);
    auto take = [&](int link, bool sink, int x, int y) {
      if (link < 0 || link >= n) return;
      std::vector<int>& tx = sink ? ex : sx;
      std::vector<int>& ty = sink ? ey : sy;
      // The first segment in table order settles a link's point; later ones are ignored.
      if (tx[link] != -1 || ty[link] != -1) return;
      tx[link] = x, ty[link] = y;
    };
    // Horizontal segments win over vertical ones, so they go first.
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
      const sHseg& s = p->hsegs[i];
      if (!s.live) continue;
      if (s.src_conn != 0) take(s.lnk, false, s.x1, s.y);
      if (s.snk_conn != 0) take(s.lnk, true, s.x2, s.y);
    }
    std::vector<bool> hs(n, false), he(n, false);
    for (int l = 0; l < n; ++l)
      hs[l] = sx[l] != -1 || sy[l] != -1, he[l] = ex[l] != -1 || ey[l] != -1;
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      if (!s.live || s.lnk < 0 || s.lnk >= n) continue;
      if (s.src_conn != 0 && !hs[s.lnk]) take(s.lnk, false, s.x, s.y1);
      if (s.snk_conn != 0 && !he[s.lnk]) take(s.lnk, true, s.x, s.y2);
    }
  }
  void Source(int link, int* x, int* y) const { At(sx, sy, link, x, y); }
  void Sink(int link, int* x, int* y) const { At(ex, ey, link, x, y); }
  static void At(const std::vector<int>& tx, const std::vector<int>& ty, int link, int* x, int* y) {
    const bool ok = link >= 0 && link < static_cast<int>(tx.size());
    *x = ok ? tx[link] : -1;
    *y = ok ? ty[link] : -1;
  }
};

}  // namespace

void link_source_point(const sPage* page, int link, int* x, int* y) {
  *x = *y = -1;
  if (!page) return;
  bool found = false;
  FarPoint(
      page->hsegs, page->nhsegs, link, [](const sHseg& s) { return s.src_conn; },
      [](const sHseg& s, int* px, int* py) { *px = s.x1, *py = s.y; }, x, y, &found);
  FarPoint(
      page->vsegs, page->nvsegs, link, [](const sVseg& s) { return s.src_conn; },
      [](const sVseg& s, int* px, int* py) { *px = s.x, *py = s.y1; }, x, y, &found);
}

void link_sink_point(const sPage* page, int link, int* x, int* y) {
  *x = *y = -1;
  if (!page) return;
  bool found = false;
  FarPoint(
      page->hsegs, page->nhsegs, link, [](const sHseg& s) { return s.snk_conn; },
      [](const sHseg& s, int* px, int* py) { *px = s.x2, *py = s.y; }, x, y, &found);
  FarPoint(
      page->vsegs, page->nvsegs, link, [](const sVseg& s) { return s.snk_conn; },
      [](const sVseg& s, int* px, int* py) { *px = s.x, *py = s.y2; }, x, y, &found);
}

// Measures the direction from the side's outward normal, signed so that ascending keys run top to
// bottom on sides 3 and 5 and left to right on sides 4 and 6. From (100, 100) on side 5, a far
// point at (200, 0) gives -pi/4 and the key -8191, and one at the same height gives 0.
int side_angle_key(int side, int x, int y, int fx, int fy) {
  if (fx == -1 || fy == -1) return 0;
  constexpr double kQuarter = 1.570796327;
  double a = std::atan2(static_cast<double>(fy - y), static_cast<double>(fx - x));
  if (side == 3) {
    a -= kQuarter;
    a -= kQuarter;
  } else if (side == 4) {
    a -= kQuarter;
    a -= kQuarter;
    a -= kQuarter;
  } else if (side == 6) {
    a -= kQuarter;
  }
  // One added turn is enough: the lowest angle possible is -5/2 pi, on side 4, and it becomes
  // -pi/2.
  if (a < -3.141592654) a += 6.283185307;
  // The factor takes pi to 32766, so the keys fit a signed 16-bit number.
  a *= 10430.0;
  // With y growing downward, angles grow clockwise, which runs upward on the left side and
  // leftward on the bottom. Turning the sign there restores the common order: on side 3, (100,
  // 100) toward (0, 0) is pi/4 before and -8191 after.
  const bool negate = side == 3 || side == 6;
  return static_cast<int>(std::trunc(negate ? -a : a));
}

void reset_side_conns() { s_nconns = 0; }

void add_side_conn(int segment, int key) {
  if (s_nconns >= kSideConnMax) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrSTACKLIMITEXCEEDEDToo), MB_OK);
    return;
  }
  s_conns[s_nconns++] = {segment, key};
}

int side_conn_seg(int i) { return i >= 0 && i < s_nconns ? s_conns[i].seg : -1; }
int side_conn_count() { return s_nconns; }

// A bubble sort that ends with the first pass without a swap. The comparison has to stay strict:
// with >= two equal keys would be swapped in every pass and the loop would not end.
void sort_side_conns() {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < s_nconns; ++i)
      if (s_conns[i].key > s_conns[i + 1].key) {
        const SideConn t = s_conns[i];
        s_conns[i] = s_conns[i + 1];
        s_conns[i + 1] = t;
        swapped = true;
      }
  }
}

void clear_seg_marks(sPage* page) {
  if (!page) return;
  // The remainder keeps the low five bits, so a live byte of 33 goes back to 1.
  for (int i = 0; page->hsegs && i < page->nhsegs; ++i) page->hsegs[i].live %= 32;
  for (int i = 0; page->vsegs && i < page->nvsegs; ++i) page->vsegs[i].live %= 32;
}

// Returns at once while an entry is spare. A failed first allocation leaves a null table of size
// 0, which spread_side_segs tests for before it writes an entry.
void grow_lkstk() {
  if (g_lkstkmax > g_lkstkcnt && g_lkstk) return;
  if (g_lkstkmax <= 0 || !g_lkstk) {
    farzfree(g_lkstk);
    g_lkstk = static_cast<sLkstk*>(farzcalloc(20, sizeof(sLkstk)));
    g_lkstkmax = g_lkstk ? 20 : 0;
    return;
  }
  if (pm::procdata::GrowTable(g_lkstk, g_lkstkmax, g_lkstkmax + 10)) g_lkstkmax += 10;
}

void spread_dab_side(HWND window, int box, int side, int sort) {
  sPage* p = Page();
  const sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  if (!p || !d || !p->dabs || box < 0 || box >= p->dabslots || side < 3 || side > 6) return;
  const BYTE k = d->meth;
  const sDab& b = p->dabs[box];
  const int a = b.actid;
  // The middle of the side, from which every direction key is measured, so that the keys can be
  // compared with each other.
  int x = (b.rect[0] + b.rect[2]) / 2;
  int y = (b.rect[1] + b.rect[3]) / 2;
  if (side == 3) x = b.rect[0];
  if (side == 5) x = b.rect[2];
  if (side == 4) y = b.rect[1];
  if (side == 6) y = b.rect[3];
  reset_side_conns();
  int fx = -1, fy = -1;
  // Built once before the loops, so that each end found costs a lookup and not another walk over
  // the segments.
  const FarPoints far(p);
  if (!Vertical(side)) {
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
      const sHseg& s = p->hsegs[i];
      // x1 belongs to the source end and x2 to the sink end. The end must lie exactly on the
      // side's line and carry the box's actid, which leaves out ends on the opposite side.
      if (s.x1 == x && s.src_actid == a) {
        far.Sink(s.lnk, &fx, &fy);
        // On IDEF0 the key is the end's order number, and the sort further down is skipped for
        // that kind.
        add_side_conn(i, k != kMethIdef0 ? side_angle_key(side, x, y, fx, fy) : s.src_conn);
      } else if (s.x2 == x && s.snk_actid == a) {
        far.Source(s.lnk, &fx, &fy);
        add_side_conn(i, k != kMethIdef0 ? side_angle_key(side, x, y, fx, fy) : s.snk_conn);
      }
    }
  } else {
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
      const sVseg& s = p->vsegs[i];
      if (s.y2 == y && s.snk_actid == a) {
        far.Source(s.lnk, &fx, &fy);
        add_side_conn(i, k != kMethIdef0 ? side_angle_key(side, x, y, fx, fy) : s.snk_conn);
      } else if (s.y1 == y && s.src_actid == a) {
        far.Sink(s.lnk, &fx, &fy);
        add_side_conn(i, k != kMethIdef0 ? side_angle_key(side, x, y, fx, fy) : s.src_conn);
      }
    }
  }
  if (s_nconns < 1) return;
  const sModel* m = g_cww->model;
  // Without the sort the ends take their places in the order of the segment table.
  if (sort && s_nconns >= 2 && k != kMethIdef0 && m && m->sortarrows == 1 && m->autoadj == 1)
    sort_side_conns();
  spread_side_segs(window, box, side);
}

void spread_side_segs(HWND window, int box, int side) {
  sPage* p = Page();
  if (!p || !p->dabs || box < 0 || box >= p->dabslots || side < 3 || side > 6) return;
  const int n = s_nconns;
  if (n <= 0) return;
  const sDab& b = p->dabs[box];
  const int a = b.actid;
  const int L = b.rect[0], T = b.rect[1], R = b.rect[2], B = b.rect[3];
  sDiagr* d = pm::procdata::WorkspaceDiagram(g_cww);
  clear_seg_marks(p);
  g_spreading = 1;
  g_lkstkon = 1;
  s_noheal = 1;
  const bool vertical = Vertical(side);
  if (!vertical) {
    const int at = side == 3 ? L : R;
    g_ir = RECT{at, T, at, B};
  } else {
    const int at = side == 4 ? T : B;
    g_ir = RECT{L, at, R, at};
  }
  const int lo = vertical ? L : T, hi = vertical ? R : B;
  // For a side from 100 to 200 with 3 ends the step is 95 / 3 = 31.67 and the first place
  // trunc((300 - 63.33) / 2) = 118, so the ends go to 118, 149 and 180 before grid snapping.
  float step = static_cast<float>(hi - lo - 5) / static_cast<float>(n);
  if (step < 5.0f) step = 5.0f;
  int first = static_cast<int>(std::trunc(((lo + hi) - (n - 1) * step) / 2.0));
  int stepi = static_cast<int>(std::trunc(step));
  snapgridinc(&first, &stepi);
  g_lkstkcnt = 0;
  for (int i = 0; i < n; ++i) {
    const int seg = side_conn_seg(i);
    int other = 0;
    // The place depends on i alone, so an entry with an unusable index leaves its place empty and
    // does not shift the others.
    int to = first + stepi * i;
    if (!vertical) {
      if (!p->hsegs || seg < 0 || seg >= p->nhsegs) continue;
      snapgrid(g_cww, &other, &to);
      sHseg& s = p->hsegs[seg];
      const int from = s.y;
      // With no box at one of its ends the whole segment can slide. Between two boxes a slide
      // would also move the end on the other box, so that link is stacked for rerouting.
      if (s.src_actid == -1 || s.snk_actid == -1) {
        move_hseg_to(window, seg, from, to);
        continue;
      }
      grow_lkstk();
      if (!g_lkstk) continue;
      sLkstk& e = g_lkstk[g_lkstkcnt++];
      e = sLkstk{};
      e.lnk = s.lnk, e.att1 = s.src_actid, e.att2 = s.snk_actid;
      e.x1 = s.x1, e.x2 = s.x2;
      // Only the end on this side gets the new place. Moving from 150 to 118 with the source here
      // gives y1 = 118 and y2 = 150; with the sink here the two are exchanged.
      const bool first_here = s.src_actid == a && s.x1 == (side == 3 ? L : R);
      e.y1 = first_here ? to : from;
      e.y2 = first_here ? from : to;
    } else {
      // The same steps with the axes exchanged: the place runs along x and the entry keeps both y
      // values.
      if (!p->vsegs || seg < 0 || seg >= p->nvsegs) continue;
      snapgrid(g_cww, &to, &other);
      sVseg& s = p->vsegs[seg];
      const int from = s.x;
      if (s.src_actid == -1 || s.snk_actid == -1) {
        move_vseg_to(window, seg, from, to);
        continue;
      }
      grow_lkstk();
      if (!g_lkstk) continue;
      sLkstk& e = g_lkstk[g_lkstkcnt++];
      e = sLkstk{};
      e.lnk = s.lnk, e.att1 = s.src_actid, e.att2 = s.snk_actid;
      e.y1 = s.y1, e.y2 = s.y2;
      const bool first_here = s.src_actid == a && s.y1 == (side == 4 ? T : B);
      e.x1 = first_here ? to : from;
      e.x2 = first_here ? from : to;
    }
  }
  // Sorting waits until the loop is done, because the list holds segment indexes that a sort would
  // make stale.
  if (!vertical)
    sort_hsegs(d);
  else
    sort_vsegs(d);
  s_noheal = 0;
  g_spreading = 0;
  // Rerouting is needed only when a box-to-box segment was stacked. The tables are sorted before
  // healing and once more before the loops are cut.
  if (g_lkstkcnt > 0) {
    reroute_link_stack(window, -1, 0);
    g_lkstkon = 0;
    sort_hsegs(d);
    sort_vsegs(d);
    heal_segs(window);
    sort_hsegs(d);
    sort_vsegs(d);
    remove_link_loops(window);
  }
  clear_seg_marks(p);
}
