/*
 * Keeps linked diagrams consistent when an arrow segment is about to be deleted, while the segment
 * is still in its table. tunnel_on_del looks at the source end and then the sink end. An end at a
 * box leads to the border arrow on the child page, an end at the border leads to the box end on
 * the parent page, and an off-page reference leads to its mirror in another decomposition. The
 * counterpart is marked as tunnelled or, when nothing else holds it, removed. The work on other
 * pages goes through the globals g_cww, g_pww and gp_pww, which are switched for the time of the
 * call and put back afterwards.
 */
#include "procdata/geometry/tunnels.h"

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/state_internal.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/linkdel.h"
#include "procdata/geometry/seg_view.h"
#include "procdata/geometry/segstore.h"

using namespace pm::procdata::segs;

namespace pm::procdata {
namespace {

// The saved off-page reference of sv_re_lk.
struct SavedReference {
  int dgr = -1;
  int kind = 0;  // 0 nothing saved
  // A position that deletions can shift, so sv_re_lk looks it up again before each use.
  int seg = -1;
  // 0 for the source end, 1 for the sink end.
  int end = 0;
  // The lasting identity of the reference: the segment is found again through this link.
  int link = -1;
  // The activity the reference pointed to, needed because dissolving it overwrites labref with -1.
  int refact = -1;
};
// There is room for one reference; a later save replaces the earlier one.
SavedReference g_saved;

// The answer follows g_cww, so code that switches g_cww also changes which diagram a nested
// deletion works on. Null when there is no window, model or valid slot.
sDiagr* CurrentDiagram() {
  if (!g_cww || !g_cww->model || !g_cww->dgrs) return nullptr;
  const int i = g_cww->dgrid;
  return i >= 0 && i < g_cww->model->dgrslots ? &g_cww->dgrs[i] : nullptr;
}

bool TunnelMethod(int meth) { return meth != kMethIdef3 && meth != kMethSwimLane; }

// The low two bits must be exactly 1; a value of 3 does not count.
bool OffPageReference(const sNlink* l) { return l && (l->lkflags & 3) == 1; }

// One segment end of a page read through either array.
struct End {
  int src;  // free coordinate of the source end
  int snk;
  int lnk;
  int src_conn, snk_conn, src_actid, snk_actid;
  // Points into the page's segment table while the other members are copies. Writing through it
  // changes the page, and it must not be used once segments have been removed.
  BYTE* labd;
};
End EndOf(sHseg& s) {
  return {s.x1, s.x2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, &s.labd};
}
End EndOf(sVseg& s) {
  return {s.y1, s.y2, s.lnk, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, &s.labd};
}

const sDab* ActivityBox(const sPage* p, int actid) {
  // Takes the smaller of the used count and the slot count, so the loop cannot run past the table;
  // a missing page gives 0.
  const int n = p && p->dabs ? (p->ndabs < p->dabslots ? p->ndabs : p->dabslots) : 0;
  for (int i = 0; i < n; ++i)
    if (p->dabs[i].actid == actid) return &p->dabs[i];
  return nullptr;
}

bool Untunnelled(BYTE labd, bool at_sink) {
  return (at_sink ? SnkTunnel(labd) : SrcTunnel(labd)) == 0;
}

// Sets tunnel style 2 on the untunnelled box end of the parent page that
// stands for side `side` of box `box` (ICOM icom); true when one was found.
bool TunnelBoxEnd(sPage* p, const sDab& box, int icom, int side) {
  const SegEnd e = FindBoxCounterpart(p, icom, box, side, &Untunnelled);
  if (e.kind < 0) return false;
  // A reference, so that the style bit lands in the page's own record.
  BYTE& labd = e.kind == kSegH ? p->hsegs[e.seg].labd : p->vsegs[e.seg].labd;
  labd |= e.at_sink ? 0x10 : 0x04;
  return true;
}

// The child page's border arrow of the ICOM for a side that is untunnelled
// at its border end: kind 1 or 2 and its index, kind 0 when none.
struct Found {
  int kind = 0;
  int seg = -1;
};
Found FindBorderEnd(sPage* p, int icom, int side) {
  // Sides 3, 35, 5 and 33 belong to horizontal arrows, the others to vertical ones. Independently
  // of that, 3, 35, 4 and 6 ask for a source end at the border and the rest for a sink end.
  const bool horizontal = side == 3 || side == 35 || side == 5 || side == 33;
  const bool source_end = side == 3 || side == 35 || side == 4 || side == 6;
  auto matches = [&](End e) {
    if (IcomOf(p, e.lnk) != icom) return false;
    if (source_end) {
      // The end must lie at the border and carry no tunnel style yet, so an arrow marked earlier
      // is passed over and the next one can match.
      if (!(*e.labd & kSrcBorder) || (*e.labd & kSrcStyle)) return false;
      // The low side is below 100 and the high side above it. An end at exactly 100 matches
      // neither.
      return (side == 3 || side == 4) ? e.src < 100 : e.src > 100;
    }
    if (!(*e.labd & kSnkBorder) || (*e.labd & kSnkStyle)) return false;
    return (side == 33 || side == 34) ? e.snk < 100 : e.snk > 100;
  };
  if (horizontal) {
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
      if (matches(EndOf(p->hsegs[i]))) return {1, i};
  } else {
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
      if (matches(EndOf(p->vsegs[i]))) return {2, i};
  }
  return {};
}

HWND WindowOf(const _sCww* ww) {
  if (!ww || !ww->model || !ww->dgrs || ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots)
    return nullptr;
  return ww->dgrs[ww->dgrid].hwnd;
}

void Repaint(const _sCww* ww, int kind, int seg) {
  // The repaint hook may be unset, so it is tested before the call.
  if (kind == 1 && invalid_hseg) invalid_hseg(WindowOf(ww), seg);
  if (kind == 2 && invalid_vseg) invalid_vseg(WindowOf(ww), seg);
}

// The side of a box end judged against a box rectangle.
int BoxSide(int kind, bool source, const End& e, const int* rect, bool* defined) {
  *defined = true;
  const int left = rect[0], top = rect[1], right = rect[2], bottom = rect[3];
  // A horizontal end gets a side in every case. For a box from x 200 to 400, a source at 400 gives
  // 5 and any other source 33; a sink at 200 gives 3 and any other sink 35.
  if (kind == 1) return source ? (e.src == right ? 5 : 33) : (e.snk == left ? 3 : 35);
  if (source) return e.src == top ? 34 : 36;
  if (e.snk == top) return 4;
  if (e.snk == bottom) return 6;
  *defined = false;
  return 0;
}

// Deals with one end of the segment. The source pass may change *seg_io, since removing a mirror
// on the same page can shift or remove the segment itself.
template <typename Seg>
void HandleEnds(sDiagr* D, int kind, int* seg_io, bool source) {
  sPage* p = D->page;
  Seg* segs = nullptr;
  int n = 0;
  if constexpr (std::is_same_v<Seg, sHseg>) {
    segs = p->hsegs;
    n = p->nhsegs;
  } else {
    segs = p->vsegs;
    n = p->nvsegs;
  }
  const int seg = *seg_io;
  // Also stops the sink pass when the source pass has set the index to -1.
  if (!segs || seg < 0 || seg >= n) return;
  const End e = EndOf(segs[seg]);
  const BYTE labd = *e.labd;
  const int icom = IcomOf(p, e.lnk);
  const int conn = source ? e.src_conn : e.snk_conn;
  const int style = source ? (labd & kSrcStyle) : (labd & kSnkStyle);
  const int actid = source ? e.src_actid : e.snk_actid;
  sModel* m = g_cww->model;
  const int dindex = g_cww->dgrid;
  // An end without a connection, or one that already has a style, has no box or border counterpart
  // to mark; it matters only as the square end of an off-page reference.
  if (conn < 1 || style != 0) {
    const BYTE square = source ? kSquareSrc : kSquareSnk;
    const sNlink* l = LinkOf(p, e.lnk);
    if ((labd & square) != square || !OffPageReference(l)) return;
    g_svlabd = labd;
    int out = -1;
    // The mirror has the opposite end, so a source here looks for a sink there. If the mirror was
    // segment 0 of this page and this one is 1, its removal slides this one down to 0, and the
    // sink pass must use 0. The kinds must agree because each has its own table.
    const int r = rm_opr(l->labref, D->actid, icom, source ? 1 : 0, dindex, &out);
    // The segment itself going with the mirror's link leaves no sink end.
    if (source && r == kind && out == seg)
      *seg_io = -1;
    else if (source && r == kind && out >= 0 && out < seg)
      *seg_io = seg - 1;
    return;
  }
  // Connected but at no activity: the end can only matter if it lies at the page border, and then
  // its counterpart is on the parent page.
  if (actid == -1) {
    if (!(labd & (source ? kSrcBorder : kSnkBorder))) return;
    int side;
    if (kind == 1)
      side = source ? (e.src < 100 ? 3 : 35) : 5;
    else
      side = source ? (e.src < 100 ? 4 : 6) : (e.snk < 100 ? 34 : 36);
    tunnel_at_box(D->parent, D->actid, icom, side);
    return;
  }
  // Negative when the activity has no box on this page; the choices below allow for that.
  const int b = get_dab_of_actid(D, actid);
  const int* rect = nullptr;
  if (kind == 2 && !source && g_lkstkon) {
    // The saved box stands for a moved box only when the source is not at a box.
    rect = e.src_actid == -1 ? g_svdab.rect : (b >= 0 ? p->dabs[b].rect : g_svdab.rect);
  } else if (g_lkstkon) {
    rect = g_svdab.rect;
  } else if (b >= 0) {
    rect = p->dabs[b].rect;
  }
  int side;
  // Without a rectangle, the side is taken from the direction and the end alone.
  if (rect) {
    bool defined = true;
    side = BoxSide(kind, source, e, rect, &defined);
    // A vertical sink between the top and bottom edges has no side.
    if (!defined) return;
  } else {
    side = kind == 1 ? (source ? 5 : 3) : (source ? 34 : 4);
  }
  (void)m;
  // The activity's decomposition is the page that holds the counterpart of this box end.
  tunnel_at_border(actid, icom, side);
}

}  // namespace

void ResetTunnelState() { g_saved = SavedReference{}; }

}  // namespace pm::procdata

using namespace pm::procdata;

// The index is a local copy here: the source pass corrects it for the sink pass, and the caller's
// own index is not updated.
void tunnel_on_del(int kind, int seg) {
  sDiagr* D = CurrentDiagram();
  if (!D || !D->page || D->sub != 0 || !TunnelMethod(D->meth)) return;
  if (kind == 1) {
    HandleEnds<sHseg>(D, 1, &seg, true);
    HandleEnds<sHseg>(D, 1, &seg, false);
  } else if (kind == 2) {
    HandleEnds<sVseg>(D, 2, &seg, true);
    HandleEnds<sVseg>(D, 2, &seg, false);
  }
}

void tunnel_at_box(int parent, int actid, int icom, int side) {
  sDiagr* D = CurrentDiagram();
  if (!D || D->kind != kDiagDecomposition || D->sub != 0 || !TunnelMethod(D->meth)) return;
  sModel* m = g_cww->model;
  if (parent < 0 || parent >= m->dgrslots || !DiagSlotInUse(m->dgrs[parent])) return;
  sDiagr& P = m->dgrs[parent];
  // A parent that is not open stays as it is.
  if (!P.ww || !P.page) return;
  _sCww* const saved = gp_pww;
  // Set before lock_pwin, which takes no argument, and put back only after the unlock.
  gp_pww = P.ww;
  lock_pwin();
  if (const sDab* box = ActivityBox(P.page, actid)) {
    int sides[4];
    const bool known = SideList(side, P.meth, sides);
    for (int s : sides) {
      if (!known) break;
      // The sides are tried in the order of the list, and the first box end that could be marked
      // ends the search.
      if (TunnelBoxEnd(P.page, *box, icom, s)) break;
      // On an IDEF0 parent the search ends at side 5 even when nothing matched there.
      if (P.meth == kMethIdef0 && s == 5) break;
    }
  }
  unlock_pwin();
  gp_pww = saved;
}

void tunnel_at_border(int actid, int icom, int side) {
  _sCww* const saved = gp_pww;
  gp_pww = get_child_ww(g_cww, actid);
  _sCww* child = gp_pww;
  if (!child || !child->page || !child->model || child->dgrid < 0 ||
      child->dgrid >= child->model->dgrslots) {
    // This early way out must also restore gp_pww, which was switched before the check.
    gp_pww = saved;
    return;
  }
  lock_pwin();
  const sDiagr& Q = child->dgrs[child->dgrid];
  // An IDEF3 child is left alone.
  if (Q.meth != kMethIdef3) {
    sPage* p = child->page;
    int sides[4];
    const bool known = SideList(side, Q.meth, sides);
    for (int s : sides) {
      if (!known) break;
      const Found f = FindBorderEnd(p, icom, s);
      if (!f.kind) continue;
      const bool source_end = s == 3 || s == 35 || s == 4 || s == 6;
      const End e = f.kind == 1 ? EndOf(p->hsegs[f.seg]) : EndOf(p->vsegs[f.seg]);
      *e.labd |= source_end ? 0x04 : 0x10;
      const int other_conn = source_end ? e.snk_conn : e.src_conn;
      const int other_act = source_end ? e.snk_actid : e.src_actid;
      // Connected, but at no activity. An arrow whose other end is at a box keeps its new tunnel
      // and stays.
      if (other_conn >= 1 && other_act == -1) {
        // The border arrow now hangs free on the child page: it goes, with
        // its link and, when it carries the label, its net.
        _sCww* const cww = g_cww;
        // The nested deletion works on the current window, so the child must be current. Should it
        // come back to tunnel_on_del, the style just set keeps HandleEnds from treating this
        // border end as a fresh one and marking the parent.
        g_cww = child;
        sNlink* l = LinkOf(p, e.lnk);
        // Evaluated before the deletion, while the label byte and the link number still belong to
        // this segment. The in-use tests keep the counters from being lowered twice.
        if ((*e.labd & 0x01) && l && p->nets && l->net >= 0 && l->net < p->netslots &&
            p->nets[l->net].inuse) {
          p->nets[l->net].inuse = 0;
          --p->nnets;
        }
        if (l && l->inuse) {
          l->inuse = 0;
          --p->nlinks;
        }
        g_more = 1;
        sDiagr* qd = &child->dgrs[child->dgrid];
        if (f.kind == 1)
          del_hseg(qd, f.seg);
        else
          del_vseg(qd, f.seg);
        g_more = 0;
        g_cww = cww;
      }
      // One call marks at most one border arrow.
      break;
    }
  }
  unlock_pwin();
  gp_pww = saved;
}

// Dissolves the reference on refact's page that points back to ownact with the same ICOM. The
// result is the segment kind, with its index in outseg, only if the mirror was removed from page
// curdgr; otherwise it is 0, as the caller's indexes have not moved.
int rm_opr(int refact, int ownact, int icom, int end, int curdgr, int* outseg) {
  if (outseg) *outseg = -1;
  if (!g_cww || !g_cww->model) return 0;
  sModel* m = g_cww->model;
  const int r = get_dgr_of_actid(refact);
  if (r < 0) return 0;
  sDiagr& R = m->dgrs[r];
  // With the other page closed the reference there stays as it is.
  if (!R.ww || !R.page) return 0;
  _sCww* const saved_pww = g_pww;
  g_pww = R.ww;
  sPage* p = R.page;
  const BYTE square = end == 0 ? kSquareSrc : kSquareSnk;
  auto matches = [&](End e) {
    const sNlink* l = LinkOf(p, e.lnk);
    // All four must hold: the square end, the off-page flag, the link back to the owner and the
    // ICOM. Another reference on that page may share some of them.
    return (*e.labd & square) == square && OffPageReference(l) && l->labref == ownact &&
           IcomOf(p, e.lnk) == icom;
  };
  Found f;
  for (int i = 0; !f.kind && p->hsegs && i < p->nhsegs; ++i)
    if (matches(EndOf(p->hsegs[i]))) f = {1, i};
  for (int i = 0; !f.kind && p->vsegs && i < p->nvsegs; ++i)
    if (matches(EndOf(p->vsegs[i]))) f = {2, i};
  int result = 0;
  if (f.kind) {
    _sCww* const cww = g_cww;
    g_cww = R.ww;
    Repaint(R.ww, f.kind, f.seg);
    // Must come before the flags are cleared, because saving is refused for a link that is no
    // longer an off-page reference.
    sv_re_lk(r, ownact, f.kind, f.seg, end, 1);
    const End e = f.kind == 1 ? EndOf(p->hsegs[f.seg]) : EndOf(p->vsegs[f.seg]);
    sNlink* l = LinkOf(p, e.lnk);
    // The link stops being a reference and the end loses one bit of its square. For a source 0x26
    // becomes 0x24, which leaves tunnel style 2.
    l->lkflags &= static_cast<BYTE>(~3);
    l->labref = -1;
    *e.labd &= static_cast<BYTE>(~(end == 0 ? 0x02 : 0x08));
    // Repainted before a possible removal, while the index still names this segment.
    Repaint(R.ww, f.kind, f.seg);
    // Only a mirror that is a mere stub is removed with its link; a longer arrow stays with its
    // tunnel.
    if (!is_not_a_stub(&R, f.kind, f.seg)) {
      del_link(R.ww, e.lnk, 0);
      dirty_dgr_graphic(m, r);
      if (r == curdgr) {
        if (outseg) *outseg = f.seg;
        result = f.kind;
      }
    }
    g_cww = cww;
  }
  g_pww = saved_pww;
  return result;
}

// Operation 0 forgets the saved reference, 1 saves one, 2 puts it back and 3 dissolves it again.
// Since 2 and 3 keep the record, they can be used in turn.
void sv_re_lk(int dgr, int refact, int kind, int seg, int end, int op) {
  if (op == 0) {
    // Clearing the kind is enough, because restoring and dissolving test it first.
    g_saved.kind = 0;
    return;
  }
  const sModel* m = g_cww ? g_cww->model : nullptr;
  if (op == 1) {
    if (!m || dgr < 0 || dgr >= m->dgrslots || !m->dgrs[dgr].page) return;
    sPage* p = m->dgrs[dgr].page;
    int lnk = -1;
    if (kind == 1 && p->hsegs && seg >= 0 && seg < p->nhsegs) lnk = p->hsegs[seg].lnk;
    if (kind == 2 && p->vsegs && seg >= 0 && seg < p->nvsegs) lnk = p->vsegs[seg].lnk;
    // A refused save leaves the earlier record in place.
    if (!OffPageReference(LinkOf(p, lnk))) return;
    g_saved = {dgr, kind, seg, end, lnk, refact};
    return;
  }
  if ((op != 2 && op != 3) || g_saved.kind == 0 || !m) return;
  if (g_saved.dgr < 0 || g_saved.dgr >= m->dgrslots) return;
  _sCww* ww = m->dgrs[g_saved.dgr].ww;
  sPage* p = ww ? ww->page : nullptr;
  sNlink* l = LinkOf(p, g_saved.link);
  if (!l) return;
  int k = -1, s = -1, code = 0;
  // Finds the end afresh from the link, as the segment may have moved to another index or table
  // since the save.
  if (g_saved.end == 0)
    w_getsourceseg(ww, g_saved.link, &k, &s, &code);
  else
    w_getsinkseg(ww, g_saved.link, &k, &s, &code);
  if (k != 1 && k != 2) return;
  g_saved.kind = k;
  g_saved.seg = s;
  BYTE* labd = k == 1 ? &p->hsegs[s].labd : &p->vsegs[s].labd;
  if (op == 2) {
    l->lkflags |= 1;
    l->labref = g_saved.refact;
    // A g_icomid of -1 leaves the net's ICOM as it is.
    if (g_icomid != -1 && p->nets && l->net >= 0 && l->net < p->netslots)
      p->nets[l->net].icom = g_icomid;
    *labd |= g_saved.end == 0 ? kSquareSrc : kSquareSnk;
  } else {
    *labd &= static_cast<BYTE>(~(g_saved.end == 0 ? 0x02 : 0x08));
    // Same changes as in rm_opr, so dissolving again gives the state that the first deletion left.
    l->lkflags &= static_cast<BYTE>(~3);
    l->labref = -1;
  }
}
