#include "modelstudio/diagramwin/core/link_stack.h"

#include "modelstudio/arrows/core/side_spreading.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"

namespace {

sPage* Page() { return g_cww ? g_cww->page : nullptr; }

// push_link_stack, or with `stubs` the queue of another box's arrow.
int PushOrAdjust(int link, int mode, int kind, bool stubs) {
  if (mode == 0)
    for (int i = 0; g_lkstk && i < g_lkstkcnt; ++i)
      if (g_lkstk[i].lnk == link) return -1;
  const sPage* p = Page();
  if (!p) return 0;
  int sx = -1, sy = -1, ex = -1, ey = -1, sact = -1, eact = -1;
  int nh = 0, nv = 0;
  bool open_h = false, open_v = false, lane = false;
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (!s.live || s.lnk != link) continue;
    ++nh;
    lane = lane || (s.labd & kLabdBorders) == kLabdBorders;
    if (s.src_conn != 0) sx = s.x1, sy = s.y, sact = s.src_actid;
    if (s.snk_conn != 0) ex = s.x2, ey = s.y, eact = s.snk_actid;
    if ((s.src_conn != 0 || s.snk_conn != 0) && (s.labd & kLabdBorders)) open_h = true;
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (!s.live || s.lnk != link) continue;
    ++nv;
    lane = lane || (s.labd & kLabdBorders) == kLabdBorders;
    if (s.src_conn != 0) sx = s.x, sy = s.y1, sact = s.src_actid;
    if (s.snk_conn != 0) ex = s.x, ey = s.y2, eact = s.snk_actid;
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
