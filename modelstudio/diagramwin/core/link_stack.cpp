#include "modelstudio/diagramwin/core/link_stack.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "modelstudio/arrows/core/side_spreading.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace {

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

// The boxes of the page other than the activity's, as ranges along a run
// from the border, grown by 10, that lie across the band between the
// border's line `from` and the other end's line `to`.
std::vector<std::pair<int, int>> Blocking(const sPage* p, bool h, int from, int to, int act) {
  std::vector<std::pair<int, int>> out;
  const int lo = std::min(from, to), hi = std::max(from, to);
  for (int k = 0; p->dabs && k < p->dabslots; ++k) {
    const sDab& d = p->dabs[k];
    if (!d.inuse || (act >= 0 && d.actid == act)) continue;
    // A horizontal run (left or right border) goes along x: the box's y
    // range must hold the run's row, its x range meet the band.
    const int across_lo = h ? d.rect[0] : d.rect[1], across_hi = h ? d.rect[2] : d.rect[3];
    if (across_hi + 10 <= lo || hi <= across_lo - 10) continue;
    const int along_lo = h ? d.rect[1] : d.rect[0], along_hi = h ? d.rect[3] : d.rect[2];
    out.emplace_back(along_lo - 10, along_hi + 10);
  }
  return out;
}
bool Clear(const std::vector<std::pair<int, int>>& boxes, int c) {
  for (const auto& [lo, hi] : boxes)
    if (lo < c && c < hi) return false;
  return true;
}

// A border end (x, y) of a link queued to be routed anew whose segment
// from the border (to `far`) is blocked by a box slides along the border
// to the nearest line that is clear up to the other end's line: when that
// line meets the side of the other end's box facing the border, the other
// end slides there too and the arrow stays straight; otherwise the router
// lays a jog from the clear line to the other end. `h`: the end's segment
// is horizontal (left or right border).
void SlideBorderEnd(const sPage* p, bool h, int far, int* x, int* y, int* ox, int* oy, int oact,
                    int okind) {
  int& along = h ? *y : *x;
  int& other = h ? *oy : *ox;
  const int from = h ? *x : *y, to = h ? *ox : *oy;
  if (Clear(Blocking(p, h, from, far, oact), along)) return;
  const std::vector<std::pair<int, int>> boxes = Blocking(p, h, from, to, oact);
  // The side of the other end's box that faces the border, along the run.
  int side_lo = 1, side_hi = 0;
  for (int k = 0; oact >= 0 && okind == (h ? 1 : 2) && p->dabs && k < p->dabslots; ++k) {
    const sDab& d = p->dabs[k];
    if (!d.inuse || d.actid != oact) continue;
    const int edge_lo = h ? d.rect[0] : d.rect[1], edge_hi = h ? d.rect[2] : d.rect[3];
    if (to != edge_lo && to != edge_hi) break;
    side_lo = (h ? d.rect[1] : d.rect[0]) + 10;
    side_hi = (h ? d.rect[3] : d.rect[2]) - 10;
  }
  const int limit = h ? g_yborder : g_xborder;
  int clear = -1;
  for (int step = 5; step < limit; step += 5) {
    for (const int c : {along - step, along + step}) {
      if (c <= 20 || c >= limit - 20 || !Clear(boxes, c)) continue;
      if (side_lo <= c && c <= side_hi) {
        along = c;
        other = c;
        return;
      }
      if (clear < 0) clear = c;
    }
    // A straight line beyond the side of the box is out of reach: the
    // nearest clear line takes the end.
    if (clear >= 0 && (side_lo > side_hi || (along - step < side_lo && along + step > side_hi)))
      break;
  }
  if (clear >= 0) along = clear;
}

// push_link_stack, or with `stubs` the queue of another box's arrow.
int PushOrAdjust(int link, int mode, int kind, bool stubs) {
  if (mode == 0)
    for (int i = 0; g_lkstk && i < g_lkstkcnt; ++i)
      if (g_lkstk[i].lnk == link) return -1;
  const sPage* p = Page();
  if (!p) return 0;
  int sx = -1, sy = -1, ex = -1, ey = -1, sact = -1, eact = -1;
  int nh = 0, nv = 0;
  // The end segments' directions (horizontal 1, vertical 2) and whether
  // their ends lie on the border.
  int skind = 0, ekind = 0, sfar = 0, efar = 0;
  bool sborder = false, eborder = false;
  bool open_h = false, open_v = false, lane = false;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (!s.live || s.lnk != link) continue;
    ++nh;
    lane = lane || (s.labd & kLabdBorders) == kLabdBorders;
    if (s.src_conn != 0)
      sx = s.x1, sy = s.y, sact = s.src_actid, skind = 1, sfar = s.x2,
      sborder = s.labd & kLabdSrcBorder;
    if (s.snk_conn != 0)
      ex = s.x2, ey = s.y, eact = s.snk_actid, ekind = 1, efar = s.x1,
      eborder = s.labd & kLabdSnkBorder;
    if ((s.src_conn != 0 || s.snk_conn != 0) && (s.labd & kLabdBorders)) open_h = true;
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (!s.live || s.lnk != link) continue;
    ++nv;
    lane = lane || (s.labd & kLabdBorders) == kLabdBorders;
    if (s.src_conn != 0)
      sx = s.x, sy = s.y1, sact = s.src_actid, skind = 2, sfar = s.y2,
      sborder = s.labd & kLabdSrcBorder;
    if (s.snk_conn != 0)
      ex = s.x, ey = s.y2, eact = s.snk_actid, ekind = 2, efar = s.y1,
      eborder = s.labd & kLabdSnkBorder;
    if ((s.src_conn != 0 || s.snk_conn != 0) && (s.labd & kLabdBorders)) open_v = true;
  }
  if (!stubs && ((nh == 1 && nv == 0 && open_h) || (nv == 1 && nh == 0 && open_v))) return 0;
  // A line from border to border is a lane separator, never routed.
  if (stubs && (nh + nv == 0 || lane)) return 0;
  if (mode == 0) {
    grow_lkstk();
    if (!g_lkstk) return 0;
    sLkstk& e = g_lkstk[g_lkstkcnt++];
    e.kind = kind;
    e.lnk = link;
    e.att1 = sact;
    e.att2 = eact;
    e.x1 = sx, e.y1 = sy, e.x2 = ex, e.y2 = ey;
    if (stubs) {
      // A border end whose run in from the border is blocked by a box.
      if (sborder) SlideBorderEnd(p, skind == 1, sfar, &e.x1, &e.y1, &e.x2, &e.y2, eact, ekind);
      if (eborder) SlideBorderEnd(p, ekind == 1, efar, &e.x2, &e.y2, &e.x1, &e.y1, sact, skind);
    }
    return 1;
  }
  if (mode != 1 || g_lkstkcnt <= 0 || !g_lkstk) return 0;
  sLkstk& top = g_lkstk[g_lkstkcnt - 1];
  if (kind == 1) {
    if (eact == -1 || (ex == top.x2 && ey == top.y2))
      --g_lkstkcnt;
    else
      top.x1 = sx, top.y1 = sy;
  } else if (kind == 2) {
    if (sact == -1 || (sx == top.x1 && sy == top.y1))
      --g_lkstkcnt;
    else
      top.x2 = ex, top.y2 = ey;
  }
  return 1;
}

}  // namespace

int push_link_stack(int link, int mode, int kind) { return PushOrAdjust(link, mode, kind, false); }

int queue_link_for_reroute(int link) { return PushOrAdjust(link, 0, 0, true); }
