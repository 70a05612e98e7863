// The link stack's re-routing and the stack upkeep of the box moves.
#include "modelstudio/diagramwin/core/link_reroute.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/side_spreading.h"
#include "modelstudio/diagramwin/core/deletion.h"
#include "modelstudio/diagramwin/core/editing_utilities.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/end_picks.h"
#include "modelstudio/diagramwin/core/end_rules.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/core/window_services.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/tunnels.h"

using namespace pm::procdata::drawobj;

namespace pm::diagramwin {
namespace {

constexpr BYTE kSrcBorder = 0x20;
constexpr BYTE kSnkBorder = 0x40;
constexpr int kFreeEnd = 5000;

LinkRouter g_arrowRouter;
LinkRouter* g_router = &g_arrowRouter;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }
sDiagr* Entry() { return pm::procdata::WorkspaceDiagram(g_cww); }

int Route(HWND window, int si, int st, int ss, int ki, int kt, int ks, int sx, int sy, int tx,
          int ty, BYTE width, int choice) {
  return g_router->route(window, si, st, ss, ki, kt, ks, sx, sy, tx, ty, width, choice);
}

// A segment end as the re-routing reads it.
struct End {
  int kind = -1;  // 1 horizontal, 2 vertical
  int seg = -1;
  int x = 0, y = 0;
  int act = -1;
  BYTE labd = 0;
};
End EndOf(_sCww* ww, int link, bool sink) {
  End e;
  int code = 0;
  if (sink)
    w_getsinkseg(ww, link, &e.kind, &e.seg, &code);
  else
    w_getsourceseg(ww, link, &e.kind, &e.seg, &code);
  const sPage* p = ww->page;
  if (e.kind == 1 && e.seg >= 0 && e.seg < p->nhsegs) {
    const sHseg& s = p->hsegs[e.seg];
    e.x = sink ? s.x2 : s.x1, e.y = s.y, e.act = sink ? s.snk_actid : s.src_actid, e.labd = s.labd;
  } else if (e.kind == 2 && e.seg >= 0 && e.seg < p->nvsegs) {
    const sVseg& s = p->vsegs[e.seg];
    e.x = s.x, e.y = sink ? s.y2 : s.y1, e.act = sink ? s.snk_actid : s.src_actid, e.labd = s.labd;
  } else {
    e.kind = -1;
  }
  return e;
}
BYTE* LabdOf(sPage* p, int kind, int seg) {
  if (kind == 1 && seg >= 0 && seg < p->nhsegs) return &p->hsegs[seg].labd;
  if (kind == 2 && seg >= 0 && seg < p->nvsegs) return &p->vsegs[seg].labd;
  return nullptr;
}

// The arrow tables as they were before a link's old path went, put back
// when the router finds no new one. The router reuses the link's own slot
// and the link's net, so no object is made that the copy would lose.
struct PathCopy {
  std::vector<sHseg> h;
  std::vector<sVseg> v;
  std::vector<sNlink> links;
  std::vector<sNet> nets;
  int nlinks = 0, nnets = 0;
  void Take(const sPage* p) {
    h.assign(p->hsegs, p->hsegs + p->nhsegs);
    v.assign(p->vsegs, p->vsegs + p->nvsegs);
    links.assign(p->links, p->links + p->linkslots);
    nets.assign(p->nets, p->nets + p->netslots);
    nlinks = p->nlinks, nnets = p->nnets;
  }
  void Restore(sDiagr* d) const {
    sPage* p = d->page;
    // The tables only grow while a route is laid out.
    std::copy(h.begin(), h.end(), p->hsegs);
    for (int i = static_cast<int>(h.size()); i < p->nhsegs; ++i) p->hsegs[i].live = 0;
    p->nhsegs = static_cast<int>(h.size());
    std::copy(v.begin(), v.end(), p->vsegs);
    for (int i = static_cast<int>(v.size()); i < p->nvsegs; ++i) p->vsegs[i].live = 0;
    p->nvsegs = static_cast<int>(v.size());
    std::copy(links.begin(), links.end(), p->links);
    for (int i = static_cast<int>(links.size()); i < p->linkslots; ++i) p->links[i].inuse = 0;
    std::copy(nets.begin(), nets.end(), p->nets);
    for (int i = static_cast<int>(nets.size()); i < p->netslots; ++i) p->nets[i].inuse = 0;
    p->nlinks = nlinks, p->nnets = nnets;
    sort_hsegs(d);
    sort_vsegs(d);
  }
};

// The link and label globals of one entry back to rest.
void ResetLinkGlobals(int* savedBorderLink) {
  g_relink = -1;
  g_reslabd = g_reklabd = 0;
  *savedBorderLink = -1;
  g_renetid = -1;
  g_svlabd = 0;
  g_lklabel = -1;
  g_substate = pm::procdata::kSubIdle;
  g_digcnt = 0;
  g_sinkact = g_sourceact = -1;
}

// A box side that does not suit the direction of the segment at the end is
// turned to the side of the box the point lies on.
void FitSide(int kind, int box, int x, int y, int* state) {
  const sPage* p = Page();
  if (!p || box < 0 || box >= p->dabslots) return;
  const int* r = p->dabs[box].rect;
  if (kind == 2 && (*state == 3 || *state == 5)) {
    if (y == r[1]) *state = 4;
    if (y == r[3]) *state = 6;
  } else if (kind == 1 && (*state == 4 || *state == 6)) {
    if (x == r[0]) *state = 3;
    if (x == r[2]) *state = 5;
  }
}

// The border code of an end kept on the border: left or right (top or
// bottom) by which half of the page the point lies in.
int BorderCode(int kind, int x, int y, bool) {
  if (kind == 1) return x < 300 ? 23 : 25;
  return y < 300 ? 24 : 26;
}

int NetOf(const sPage* p, int link) {
  return p->links && link >= 0 && link < p->linkslots ? p->links[link].net : -1;
}

// One stack entry. `next` is the index of the entry after it.
void RerouteEntry(HWND window, int index) {
  _sCww* ww = g_cww;
  sPage* p = ww->page;
  sDiagr* d = Entry();
  const sLkstk entry = g_lkstk[index];
  const int link = entry.lnk;
  if (!p->links || link < 0 || link >= p->linkslots || !p->links[link].inuse) return;
  g_substate = pm::procdata::kSubRerouting;
  g_relink = link;
  const BYTE type = p->links[link].lkflags;
  const BYTE companion = p->links[link].width;
  set_arrtyp_from_link(&p->links[link]);
  g_reslabd = g_reklabd = 0;
  // Both ends are found anew; nothing of the last entry's ends counts.
  g_sourceidx = g_sourcetype = g_sourcestate = -1;
  g_sinkidx = g_sinktype = g_sinkstate = -1;
  int savedBorderLink = -1;
  int savedRef = -1;
  bool srcAtBox = true, snkAtBox = true;
  int sx = entry.x1, sy = entry.y1, tx = entry.x2, ty = entry.y2;
  g_sourceact = entry.att1;
  g_sinkact = entry.att2;

  const End src = EndOf(ww, link, false);
  if (src.kind == -1 || src.act != entry.att1) {
    ResetLinkGlobals(&savedBorderLink);
    return;
  }
  g_reslabd = src.labd & 0xA7;
  if (src.labd & kSrcBorder) {
    savedBorderLink = link;
    savedRef = p->links[link].labref;
    const int code = BorderCode(src.kind, sx, sy, false);
    g_sourcestate = g_sourcetype = g_sourceidx = code;
    g_sourceorder = kFreeEnd;
    srcAtBox = false;
  }
  const End snk = EndOf(ww, link, true);
  if (snk.kind == -1 || snk.act != entry.att2) {
    ResetLinkGlobals(&savedBorderLink);
    return;
  }
  g_reklabd = snk.labd & 0xD9;
  if (snk.labd & kSnkBorder) {
    savedBorderLink = link;
    savedRef = p->links[link].labref;
    const int code = BorderCode(snk.kind, tx, ty, true);
    g_sinkstate = g_sinktype = g_sinkidx = code;
    g_sinkorder = kFreeEnd;
    snkAtBox = false;
  }
  const bool oneSegment = src.kind == snk.kind && src.seg == snk.seg;

  mark_link_for_relink(link);
  // The marking takes the end activities from the link's segments; the
  // entry's hold.
  g_sourceact = entry.att1;
  g_sinkact = entry.att2;
  auto classify = [&](bool source) {
    int& x = source ? sx : tx;
    int& y = source ? sy : ty;
    g_nodab = (source ? entry.att1 : entry.att2) == -1 ? 1 : 0;
    g_newrelinkx = x, g_newrelinky = y;
    if (source)
      locate_source_end(&x, &y);
    else
      locate_sink_end(&x, &y);
    g_nodab = 0;
  };
  if (srcAtBox) classify(true);
  if (snkAtBox) classify(false);
  if (!oneSegment || !srcAtBox || !snkAtBox || sx == tx || sy == ty) {
    if (arrow_ends_refused()) g_sourcestate = g_sourcetype = -1;
  }
  if (g_sourcetype == -1 || g_sinktype == -1) {
    unmark_link_segs();
    ResetLinkGlobals(&savedBorderLink);
    return;
  }

  // The old path goes; the copy brings it back when no new one is found.
  PathCopy old;
  old.Take(p);
  g_more = 1;
  delete_selected_objects(window, 0, 1);
  g_more = 0;
  sort_hsegs(d);
  sort_vsegs(d);

  g_sourceidx = srcAtBox ? -1 : g_sourceidx;
  g_sinkidx = snkAtBox ? -1 : g_sinkidx;
  if (srcAtBox) {
    g_sourcetype = g_sourcestate;
    classify(true);
    if (g_sourcetype == 0) FitSide(src.kind, g_sourceidx, sx, sy, &g_sourcestate);
  }
  if (snkAtBox) {
    g_sinktype = g_sinkstate = -1;
    classify(false);
    if (g_sinktype == 0) FitSide(snk.kind, g_sinkidx, tx, ty, &g_sinkstate);
  }
  g_relink = link;
  int made = -1;
  if (g_sourcetype != -1 && g_sinktype != -1)
    made = Route(window, g_sourceidx, g_sourcetype, g_sourcestate, g_sinkidx, g_sinktype,
                 g_sinkstate, sx, sy, tx, ty, companion, 1);
  g_sinkact = g_sourceact = -1;
  g_flip = 0;
  if (made == -1) {
    // No new route: the arrow keeps the path it had.
    old.Restore(d);
    unmark_link_segs();
    ResetLinkGlobals(&savedBorderLink);
    return;
  }
  // The deletion gave the link's slot up; the new path lives in it.
  if (made < p->linkslots && !p->links[made].inuse) {
    p->links[made].inuse = 1;
    ++p->nlinks;
  }
  // The deletion of an unlabelled link's last path gave its net up too
  // (id and fields stay); the new path is on that net, which is in use again.
  if (const int net = NetOf(p, made); net >= 0 && net < p->netslots && !p->nets[net].inuse) {
    p->nets[net].inuse = 1;
    ++p->nnets;
  }
  sort_hsegs(d);
  sort_vsegs(d);
  heal_segs(window);
  if ((g_made || g_borderlink != -1) && g_relink != -1 && g_lklabel == 0) {
    relabel_link(window, g_relink);
    made = g_relink;
  }

  if (made >= 0 && made < p->linkslots) {
    const End first = EndOf(ww, made, false);
    const End last = EndOf(ww, made, true);
    const bool same = first.kind == last.kind && first.seg == last.seg;
    if (BYTE* f = LabdOf(p, first.kind, first.seg))
      *f = static_cast<BYTE>((*f & 0x81) | (g_reslabd & 0x26));
    if (BYTE* l = LabdOf(p, last.kind, last.seg))
      *l = static_cast<BYTE>((*l & (same ? 0xA7 : 0x81)) | (g_reklabd & 0x58));
    p->links[made].lkflags = type;
    if (type & 0x03) {
      const int net = NetOf(p, made);
      if (net >= 0 && net < p->netslots) g_icomid = p->nets[net].icom;
      const int dgr = ww->dgrid;
      if (!srcAtBox) {
        sv_re_lk(dgr, savedRef, first.kind, first.seg, 0, 1);
        sv_re_lk(dgr, savedRef, first.kind, first.seg, 0, 2);
        p->links[made].labref = savedRef;
      }
      if (!snkAtBox) {
        sv_re_lk(dgr, savedRef, last.kind, last.seg, 1, 1);
        sv_re_lk(dgr, savedRef, last.kind, last.seg, 1, 2);
        p->links[made].labref = savedRef;
      }
      if (srcAtBox && snkAtBox) {
        sv_re_lk(dgr, p->links[made].labref, first.kind, first.seg, 0, 1);
        sv_re_lk(dgr, p->links[made].labref, first.kind, first.seg, 0, 3);
      }
      g_icomid = -1;
    }
  }
  ResetLinkGlobals(&savedBorderLink);

  if (made < 0 || !(g_made || g_borderlink != -1)) return;
  if (g_sorths) sort_hsegs(d);
  if (g_sortvs) sort_vsegs(d);
  pm::drawing::draw_obj(window, kDrawLink, made, kDrawRepaint, 0, 0);
  g_sourceidx = -1;
  // The default names dropped here go as part of the re-route (the old
  // path's deletion left the state idle): a box move keeps its Undo Move
  // copy, which gives the move back when the arrows cannot be laid round.
  const int state = g_substate;
  g_substate = pm::procdata::kSubRerouting;
  remove_unnamed_branch_labels(window, made);
  if (g_substate == pm::procdata::kSubRerouting) g_substate = state;
  heal_segs(window);
  // Links that met this one at a branch or join point follow its new end.
  const End first = EndOf(ww, made, false);
  const End last = EndOf(ww, made, true);
  const int net = NetOf(p, made);
  for (int k = index + 1; k < g_lkstkcnt; ++k) {
    sLkstk& e = g_lkstk[k];
    if (NetOf(p, e.lnk) != net) continue;
    if (entry.att1 == -1 && first.kind != -1 && (first.x != entry.x1 || first.y != entry.y1) &&
        e.x1 == entry.x1 && e.y1 == entry.y1)
      e.x1 = first.x, e.y1 = first.y;
    if (entry.att2 == -1 && last.kind != -1 && (last.x != entry.x2 || last.y != entry.y2) &&
        e.x2 == entry.x2 && e.y2 == entry.y2)
      e.x2 = last.x, e.y2 = last.y;
  }
}

}  // namespace

int LinkRouter::route(HWND window, int si, int st, int ss, int ki, int kt, int ks, int sx, int sy,
                      int tx, int ty, BYTE width, int choice) {
  return route_arrow(window, si, st, ss, ki, kt, ks, sx, sy, tx, ty, width, choice);
}
void SetLinkRouter(LinkRouter* router) { g_router = router ? router : &g_arrowRouter; }
void ResetLinkRouter() { SetLinkRouter(nullptr); }

void InvalidateGrownIr(HWND window, _sCww* ww) {
  if (window == nullptr) return;
  DisplayAt at(window);
  if (at.GetDC() == nullptr || at.SetChildFrame(ww) != 0) return;
  POINT pts[2] = {{g_ir.left - 3, g_ir.top - 3}, {g_ir.right + 3, g_ir.bottom + 3}};
  at.LPtoDP(pts, 2);
  const RECT r{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y),
               std::max(pts[0].x, pts[1].x), std::max(pts[0].y, pts[1].y)};
  ::InvalidateRect(window, &r, TRUE);
}

void OrderLinkStack(const sPage* page) {
  if (!g_lkstk || g_lkstkcnt <= 1 || !page) return;
  _sCww own{};
  own.page = const_cast<sPage*>(page);
  auto many = [&](const sLkstk& e) {
    int k1 = -1, s1 = -1, k2 = -1, s2 = -1, code = 0;
    w_getsourceseg(&own, e.lnk, &k1, &s1, &code);
    w_getsinkseg(&own, e.lnk, &k2, &s2, &code);
    return k1 != k2 || s1 != s2;
  };
  std::stable_partition(g_lkstk, g_lkstk + g_lkstkcnt, many);
}

namespace {

// The squiggle of a net whose path was laid anew: when its arrow end no
// longer lies on one of the net's segments it moves to the point of them
// nearest the label's end, so that the line ties the label to the arrow
// where it now runs (and not across the boxes it was routed round); the
// label's end then follows as a new layout places it.
void ReanchorSquiggle(sPage* p, int net) {
  if (!p->nets || net < 0 || net >= p->netslots || !p->nets[net].inuse) return;
  sNet& n = p->nets[net];
  bool on = false, found = false;
  long best = 0;
  int bx = n.zag_ax, by = n.zag_ay;
  const auto consider = [&](int x1, int y1, int x2, int y2) {
    const int lox = std::min(x1, x2), hix = std::max(x1, x2);
    const int loy = std::min(y1, y2), hiy = std::max(y1, y2);
    if (n.zag_ax >= lox && n.zag_ax <= hix && n.zag_ay >= loy && n.zag_ay <= hiy) on = true;
    const int px = std::clamp(n.zag_tx, lox, hix), py = std::clamp(n.zag_ty, loy, hiy);
    const long dist = static_cast<long>(px - n.zag_tx) * (px - n.zag_tx) +
                      static_cast<long>(py - n.zag_ty) * (py - n.zag_ty);
    if (!found || dist < best) found = true, best = dist, bx = px, by = py;
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    if (NetOf(p, p->hsegs[i].lnk) == net)
      consider(p->hsegs[i].x1, p->hsegs[i].y, p->hsegs[i].x2, p->hsegs[i].y);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
    if (NetOf(p, p->vsegs[i].lnk) == net)
      consider(p->vsegs[i].x, p->vsegs[i].y1, p->vsegs[i].x, p->vsegs[i].y2);
  if (on || !found) return;
  n.zag_ax = bx;
  n.zag_ay = by;
  adj_zag_text_end(&n);
}

// Whether the line from (x0,y0) to (x1,y1) keeps out of the inside of
// every box of the page, the outline grown by `margin`.
bool LineClearOfBoxes(const sPage* p, int x0, int y0, int x1, int y1, int margin) {
  const double dx = x1 - x0, dy = y1 - y0;
  for (int k = 0; p->dabs && k < p->dabslots; ++k) {
    if (!p->dabs[k].inuse) continue;
    const int* r = p->dabs[k].rect;
    double lo = 0, hi = 1;
    const auto clip = [&](double q, double d) {
      if (d == 0) return q > 0;
      const double t = q / d;
      if (d < 0)
        lo = std::max(lo, t);
      else
        hi = std::min(hi, t);
      return lo < hi;
    };
    if (clip(x0 - (r[0] + 1 - margin), -dx) && clip((r[2] - 1 + margin) - x0, dx) &&
        clip(y0 - (r[1] + 1 - margin), -dy) && clip((r[3] - 1 + margin) - y0, dy) && lo < hi)
      return false;
  }
  return true;
}

bool RectClearOfBoxes(const sPage* p, const int rc[4], int margin) {
  for (int k = 0; p->dabs && k < p->dabslots; ++k) {
    if (!p->dabs[k].inuse) continue;
    const int* r = p->dabs[k].rect;
    if (r[0] - margin < rc[2] && rc[0] < r[2] + margin && r[1] - margin < rc[3] &&
        rc[1] < r[3] + margin)
      return false;
  }
  return true;
}

// Whether the rectangle keeps `margin` off every segment of the page.
bool RectClearOfSegments(const sPage* p, const int rc[4], int margin) {
  const auto meets = [&](int l, int t, int r, int b) {
    return l - margin < rc[2] && rc[0] < r + margin && t - margin < rc[3] && rc[1] < b + margin;
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& s = p->hsegs[i];
    if (s.live && meets(std::min(s.x1, s.x2), s.y, std::max(s.x1, s.x2), s.y)) return false;
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& s = p->vsegs[i];
    if (s.live && meets(s.x, std::min(s.y1, s.y2), s.x, std::max(s.y1, s.y2))) return false;
  }
  return true;
}

}  // namespace

bool ClearSquiggleOfBoxes(sPage* p, int net) {
  if (!p || !p->nets || net < 0 || net >= p->netslots) return false;
  sNet& n = p->nets[net];
  if (!n.inuse || !(n.netflags & 0x01) || IsSwimLaneLabel(*p, n)) return false;
  constexpr int kMargin = 2;
  if (LineClearOfBoxes(p, n.zag_tx, n.zag_ty, n.zag_ax, n.zag_ay, kMargin)) return false;
  // The points of the net's path, every 5 along each segment.
  std::vector<POINT> path;
  const auto walk = [&](int x1, int y1, int x2, int y2) {
    const int len = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int t = 0; t <= len; t += 5)
      path.push_back(
          POINT{x1 + (x2 - x1) * t / std::max(len, 1), y1 + (y2 - y1) * t / std::max(len, 1)});
    path.push_back(POINT{x2, y2});
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    if (p->hsegs[i].live && NetOf(p, p->hsegs[i].lnk) == net)
      walk(p->hsegs[i].x1, p->hsegs[i].y, p->hsegs[i].x2, p->hsegs[i].y);
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
    if (p->vsegs[i].live && NetOf(p, p->vsegs[i].lnk) == net)
      walk(p->vsegs[i].x, p->vsegs[i].y1, p->vsegs[i].x, p->vsegs[i].y2);
  if (path.empty()) return false;
  const auto dist = [](int x0, int y0, int x1, int y1) {
    return static_cast<long>(x1 - x0) * (x1 - x0) + static_cast<long>(y1 - y0) * (y1 - y0);
  };
  // The label's point nearest (x,y): where the line leaves the label.
  const auto labelEnd = [](const int rc[4], int x, int y) {
    return POINT{std::clamp(x, rc[0], rc[2]), std::clamp(y, rc[1], rc[3])};
  };
  // First the label where it stands, the line to another point of the path.
  const bool labelFree = RectClearOfBoxes(p, n.lab_rect, 0);
  long best = -1;
  POINT at{}, from{};
  for (const POINT& q : path) {
    if (!labelFree) break;
    const POINT e = labelEnd(n.lab_rect, q.x, q.y);
    if (!LineClearOfBoxes(p, e.x, e.y, q.x, q.y, kMargin)) continue;
    const long d = dist(e.x, e.y, q.x, q.y);
    if (best < 0 || d < best) best = d, at = q, from = e;
  }
  if (best >= 0) {
    n.zag_ax = at.x, n.zag_ay = at.y;
    n.zag_tx = from.x, n.zag_ty = from.y;
    return true;
  }
  // Then the label moved beside a point of the path, above or below it on
  // either side, as near as it can stand to where it was.
  const int w = n.lab_rect[2] - n.lab_rect[0], h = n.lab_rect[3] - n.lab_rect[1];
  const int width = p->xcells * 5, height = p->ycells * 5;
  int place[4] = {0, 0, 0, 0};
  for (const POINT& q : path)
    for (const auto& [ox, oy] : {std::pair{15, -15 - h}, std::pair{-15 - w, -15 - h},
                                 std::pair{15, 15}, std::pair{-15 - w, 15}}) {
      const int rc[4] = {q.x + ox, q.y + oy, q.x + ox + w, q.y + oy + h};
      if (rc[0] < 10 || rc[1] < 10 || (width > 0 && rc[2] > width - 10) ||
          (height > 0 && rc[3] > height - 10) || !RectClearOfBoxes(p, rc, kMargin) ||
          !RectClearOfSegments(p, rc, kMargin))
        continue;
      const POINT e = labelEnd(rc, q.x, q.y);
      if (!LineClearOfBoxes(p, e.x, e.y, q.x, q.y, kMargin)) continue;
      const long d = dist(rc[0], rc[1], n.lab_rect[0], n.lab_rect[1]);
      if (best >= 0 && d >= best) continue;
      best = d, at = q, from = e;
      std::copy(rc, rc + 4, place);
    }
  if (best < 0) return false;
  std::copy(place, place + 4, n.lab_rect);
  n.zag_ax = at.x, n.zag_ay = at.y;
  n.zag_tx = from.x, n.zag_ty = from.y;
  return true;
}

void RerouteLinkStack(HWND window, int box, int spread) {
  _sCww* ww = g_cww;
  sDiagr* d = Entry();
  if (!ww || !ww->page || !d) {
    g_lkstkcnt = 0;
    return;
  }
  sPage* p = ww->page;
  // The nets whose paths are laid anew: their squiggles follow afterwards.
  std::vector<int> nets;
  for (int i = 0; g_lkstk && i < g_lkstkcnt; ++i) {
    const int net = NetOf(p, g_lkstk[i].lnk);
    if (net >= 0 && std::find(nets.begin(), nets.end(), net) == nets.end()) nets.push_back(net);
  }
  pm::drawing::unhilite_selection(window);
  // The old paths go through the deletion of the selection: nothing else
  // may be selected meanwhile.
  unhilite_dabs(window, -1, 0);
  unhilite_nets(window, -1, 0);
  unhilite_txts(window, -1, 0);
  if (g_lkstkcnt >= g_lkstkmax) grow_lkstk();
  OrderLinkStack(p);
  const BYTE arrtyp = g_arrtyp;
  g_onreconn = g_nokcas = g_noscas = 1;
  for (int i = 0; g_lkstk && i < g_lkstkcnt; ++i) RerouteEntry(window, i);
  g_nokcas = g_noscas = g_onreconn = 0;
  g_arrtyp = arrtyp;
  sort_hsegs(d);
  sort_vsegs(d);
  g_sinkact = g_sourceact = -1;
  // The stack is done before the spreading, which may fill and re-route it
  // again for links of its own.
  g_lkstkcnt = 0;
  if (spread == 1 && box >= 0 && box < p->dabslots) {
    for (int side = 3; side <= 6; ++side) {
      spread_dab_side(window, box, side, 1);
      InvalidateGrownIr(window, ww);
      unhilite_dabs(window, -1, 0);
    }
  }
  g_lkstkcnt = 0;
  g_sourceidx = -1;
  g_borderlink = -1;
  g_substate = pm::procdata::kSubIdle;
  for (int net : nets) ReanchorSquiggle(p, net);
  // A squiggle the new paths (or the box they went round) left across a box
  // is laid clear of it.
  bool moved = false;
  for (int net = 0; p->nets && net < p->netslots; ++net)
    moved = ClearSquiggleOfBoxes(p, net) || moved;
  if ((moved || !nets.empty()) && window != nullptr) InvalidateRect(window, nullptr, TRUE);
}

}  // namespace pm::diagramwin

namespace pm::diagramwin {
namespace {

int Fixed(const sHseg& s) { return s.y; }
int Fixed(const sVseg& s) { return s.x; }

// Over the segments of the table on the line of segment `segment` that
// belong to its network: 0 none at a box, 1 all at one activity, 2 more.
template <typename Seg>
int LineBoxState(const sPage* p, const Seg* segs, int n, int segment) {
  if (!p || !segs || segment < 0 || segment >= n) return 0;
  const int net = NetOf(p, segs[segment].lnk);
  const int line = Fixed(segs[segment]);
  int act = -1;
  for (int i = 0; i < n; ++i) {
    const Seg& s = segs[i];
    if (Fixed(s) != line || NetOf(p, s.lnk) != net) continue;
    for (const int a : {s.src_conn > 0 && s.src_conn != kFreeEnd ? s.src_actid : -1,
                        s.snk_conn > 0 && s.snk_conn != kFreeEnd ? s.snk_actid : -1}) {
      if (a < 0) continue;
      if (act >= 0 && a != act) return 2;
      act = a;
    }
  }
  return act >= 0 ? 1 : 0;
}

// The stack entries of the segment's network whose start or end lay on the
// old line take the segment's line; `first` and `second` pick the entry's
// coordinates across the line (y for rows, x for columns).
template <typename Seg>
void UpdateStackLine(const sPage* p, const Seg* segs, int n, int segment, int old,
                     int sLkstk::*first, int sLkstk::*second) {
  if (!p || !segs || segment < 0 || segment >= n || !g_lkstk) return;
  const int net = NetOf(p, segs[segment].lnk);
  const int line = Fixed(segs[segment]);
  for (int i = 0; i < g_lkstkcnt; ++i) {
    sLkstk& e = g_lkstk[i];
    if (NetOf(p, e.lnk) != net) continue;
    if (e.*first == old) e.*first = line;
    if (e.*second == old) e.*second = line;
  }
}

}  // namespace
}  // namespace pm::diagramwin

int hseg_row_box_state(int segment) {
  const sPage* p = pm::diagramwin::Page();
  return p ? pm::diagramwin::LineBoxState(p, p->hsegs, p->nhsegs, segment) : 0;
}

int vseg_column_box_state(int segment) {
  const sPage* p = pm::diagramwin::Page();
  return p ? pm::diagramwin::LineBoxState(p, p->vsegs, p->nvsegs, segment) : 0;
}

void update_lkstk_row(const sPage* page, int segment, int old_y) {
  if (page)
    pm::diagramwin::UpdateStackLine(page, page->hsegs, page->nhsegs, segment, old_y, &sLkstk::y1,
                                    &sLkstk::y2);
}

void update_lkstk_column(const sPage* page, int segment, int old_x) {
  if (page)
    pm::diagramwin::UpdateStackLine(page, page->vsegs, page->nvsegs, segment, old_x, &sLkstk::x1,
                                    &sLkstk::x2);
}

int link_segment_count(const sPage* page, int link) {
  if (!page) return 0;
  int n = 0;
  for (int i = 0; page->hsegs && i < page->nhsegs; ++i) n += page->hsegs[i].lnk == link;
  for (int i = 0; page->vsegs && i < page->nvsegs; ++i) n += page->vsegs[i].lnk == link;
  return n;
}
