/*
 * Removes a link's segments and first settles which net the parts on either side belong to
 * afterwards. Walks from both ends show whether net N goes on there and on which side a label
 * lies; when both sides go on and just one is labelled, that side keeps N and the other is renamed
 * through netchange. Then the segments go, the links are counted afresh, and a label the link
 * carried is passed to a remaining link of the net. Findings travel in globals such as g_lklabel,
 * g_bknetid and g_fwdnetid, so the order of the walks matters.
 */
#include "procdata/geometry/linkdel.h"

#include "procdata/core/arrow_repair.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/netchange.h"
#include "procdata/geometry/netwalk.h"
#include "procdata/geometry/seg_view.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

using namespace pm::procdata::segs;

namespace {

// One end of a link as the lookups report it. Kinds 1 and 2 are horizontal and vertical segments;
// any other kind means that no segment was found.
struct End {
  int kind = -1;
  int seg = -1;
  int code = 0;
  bool found() const { return kind == 1 || kind == 2; }
};

// True when the end of a segment lies at the border or at a box whose
// activity has a decomposition: the net beyond it continues elsewhere.
bool LeadsAway(const Seg& s, bool source) {
  const BYTE border = source ? kSrcBorder : kSnkBorder;
  if (*s.labd & border) return true;
  const int a = source ? *s.src_actid : *s.snk_actid;
  return a >= 0 && get_dgr_of_actid(a) >= 0;
}

// Stops at the first match, so at most one link is relabelled.
void Relabel(HWND hwnd, sPage* p, int net, int except) {
  for (int i = 0; p->links && i < p->linkslots; ++i) {
    if (i != except && p->links[i].inuse && p->links[i].net == net) {
      relabel_link(hwnd, i);
      return;
    }
  }
}

int DelLink(_sCww* ww, int link, int mode) {
  sPage* p = ww->page;
  sModel* m = ww->model;
  const int dindex = ww->dgrid;
  sDiagr* D = &ww->dgrs[dindex];
  const HWND hwnd = D->hwnd;
  sNlink* L = LinkOf(p, link);
  if (!L) return 1;
  // Held in a local because take can move the link to another net while the renaming still has to
  // look for N.
  const int N = L->net;
  g_renetid = N;
  g_lklabel = g_fwdnetid = g_bknetid = -1;
  if (sNet* n = NetRec(p, N)) chgpnet(ww, n->pnet, N);

  End S, K;
  w_getsourceseg(ww, link, &S.kind, &S.seg, &S.code);
  w_getsinkseg(ww, link, &K.kind, &K.seg, &K.code);
  const bool both = S.found() && K.found();
  int more_than_stub = 1;
  int label_state = -1;
  if (both) {
    if (S.kind == K.kind && S.seg == K.seg) more_than_stub = is_not_a_stub(D, S.kind, S.seg);
    Seg s = At(p, S.kind, S.seg), k = At(p, K.kind, K.seg);
    const int cS = S.code, cK = K.code;
    // Where a re-attached end was.
    g_recontun = 0;
    g_flip = 0;
    if (mode == 1) {
      g_flipx = k.SnkX();
      g_flipy = k.SnkY();
      if (*k.labd & 0x08) g_recontun = 2;
      int ends = 0, starts = 0;
      count_conns(g_flipx, g_flipy, &ends, &starts);
      if (cK == -1 && ends < 2) g_flip = 1;
    } else if (mode == 2) {
      g_flipx = s.SrcX();
      g_flipy = s.SrcY();
      if (*s.labd & 0x02) g_recontun = 1;
      int ends = 0, starts = 0;
      count_conns(g_flipx, g_flipy, &ends, &starts);
      if (cS == -1 && starts < 2) g_flip = 2;
    }
    // How far N reaches on both sides of the link.
    *s.labd |= kVisit;
    *k.labd |= kVisit;
    // The visit marks on the link's two end segments keep the walks from stepping back into it.
    // The forward walk runs with the backward marks still set, so it sees only what the backward
    // one did not reach.
    const int B = chkbacknet(S.kind, S.seg, N);
    const int LB = g_lklabel;
    g_lklabel = -1;
    int F = chkfwdnet(K.kind, K.seg, N);
    reset_cycleflags(p);
    int BOTH = 0;
    // A second forward walk, with the backward marks cleared, can find segments on a loop that
    // were hidden from the first. BOTH then says that a label can be reached from either end.
    if (B != 0) {
      const int saved = g_lklabel;
      g_lklabel = -1;
      *k.labd |= kVisit;
      if (chkfwdnet(K.kind, K.seg, N)) F = 1;
      if (g_lklabel == 2 && LB == 1) BOTH = 1;
      g_lklabel = saved;
      reset_cycleflags(p);
    }
    // Labels on both sides cancel out, otherwise the one found stays: back 1 and forward 2 give
    // -1, back 1 and forward -1 give 1, back -1 and forward 2 give 2.
    if (g_lklabel == 2 && LB == 1)
      g_lklabel = -1;
    else if (g_lklabel == -1)
      g_lklabel = LB;
    // The other nets at the two ends.
    int BS = 0, FS = 0;
    if (cS == -1 && mode != 2) {
      g_bknetid = backnet(N, N, S.kind, S.seg);
      BS = 1;
    } else if (cS == -1 && mode == 2 && F != 0) {
      g_bknetid = backnet(N, N, S.kind, S.seg);
    } else if (cS >= 1 && B == 0) {
      BS = LeadsAway(s, true) ? 1 : 0;
    }
    reset_cycleflags(p);
    if (cK == -1 && mode != 1) {
      g_fwdnetid = fwdnet(N, N, K.kind, K.seg);
      FS = 1;
    } else if (cK == -1 && mode == 1 && B != 0) {
      g_fwdnetid = fwdnet(N, N, K.kind, K.seg);
    } else if (cK >= 1 && F == 0) {
      FS = LeadsAway(k, false) ? 1 : 0;
    }
    reset_cycleflags(p);
    // A label on the link itself overrides what the walks found, so neither side then counts as
    // the labelled one.
    if (!link_labeled(link))
      g_relink = -1;
    else
      g_lklabel = 0;
    const int L0 = g_lklabel;
    const sNet* nrec = NetRec(p, N);
    // Read before the split, since back and fwd pass it on as the old name to look for in other
    // diagrams.
    const int NI = nrec ? nrec->icom : -1;
    *s.labd |= kVisit;
    *k.labd |= kVisit;
    g_reconnetid = N;

    // The split of N between the two sides.
    const int BK = g_bknetid, FW = g_fwdnetid, LS = g_lklabel;
    // Makes x its own pnet, except when a label was reached from both ends or the same net was
    // found at both, where the two sides may still be joined.
    auto own = [&](int x) {
      if (BOTH == 0 && g_bknetid != g_fwdnetid)
        if (sNet* n = NetRec(p, x)) n->pnet = x;
    };
    auto back = [&](int x) { w_chg_backnet(ww, S.kind, S.seg, N, x, NI, N, 0); };
    auto fwd = [&](int x) { w_chg_fwdnet(ww, K.kind, K.seg, N, x, NI, N, 0); };
    auto fresh = [&] { return new_net(D); };
    auto take = [&](int x) {
      if (sNlink* l = LinkOf(p, link)) l->net = x;
      g_renetid = x;
    };
    // The walk can overwrite g_lklabel, which is put back; the visit marks it sets stay.
    auto nothing_beyond = [&](bool backwards) {
      const int saved = g_lklabel;
      const int r = backwards ? chkbacknet(S.kind, S.seg, N) : chkfwdnet(K.kind, K.seg, N);
      g_lklabel = saved;
      return r == 0;
    };
    // N does not go on past either end, so no fresh net is needed; at most a neighbouring net
    // takes over.
    if (B == 0 && F == 0) {
      if (mode == 1 && BK != -1) {
        own(BK);
        back(BK);
      } else if (mode == 2 && FW != -1) {
        own(FW);
        fwd(FW);
      } else if (mode == 0 && BS && FS && BK != -1) {
        own(BK);
        back(BK);
      }
    } else if (B == 0) {
      if (mode == 2 && LS == 2) {
        const int X = BK != -1 ? BK : fresh();
        if (BK != -1 && BS) own(BK);
        take(X);
        if (BS) back(X);
      } else if (mode == 2) {
        const int X = FW != -1 ? FW : fresh();
        if (FW != -1) own(X);
        fwd(X);
      } else if (mode == 1 && BS && BK != -1) {
        own(BK);
        w_chg_backnet(ww, K.kind, K.seg, N, BK, NI, N, 0);
      } else if (mode == 0 && BS && BK != -1) {
        own(BK);
        back(BK);
      }
    } else if (F == 0) {
      if (mode == 1 && LS == 1) {
        const int X = FW != -1 ? FW : fresh();
        if (FW != -1 && FS) own(FW);
        take(X);
        if (FS) fwd(X);
      } else if (mode == 1) {
        const int X = BK != -1 ? BK : fresh();
        if (BK != -1) own(X);
        back(X);
      } else if (FS && FW != -1) {
        own(FW);
        fwd(FW);
      }
    } else if (LS == 1) {
      // Both sides go on and the label lies behind the link, so the part ahead gets X. With N = 7,
      // mode 0 and no net found at the sink, X is a fresh net, say 12: links ahead change from 7
      // to 12 and those behind keep 7. With BOTH set, X can be N itself, as a loop still joins the
      // parts.
      const int X = FW != -1 ? FW : (BK == -1 && mode != 0 && BOTH) ? N : fresh();
      if (FW != -1) own(FW);
      fwd(X);
      if (mode == 1 || (mode == 2 && nothing_beyond(true))) take(X);
    } else if (LS == 2) {
      // The mirror case: the label lies ahead, so N stays there and the part behind gets X.
      const int X = BK != -1 ? BK : (FW == -1 && mode != 0 && BOTH) ? N : fresh();
      if (BK != -1) own(BK);
      back(X);
      if (mode == 2 || (mode == 1 && nothing_beyond(false))) take(X);
    } else if (mode == 1) {
      back(BK != -1 ? BK : fresh());
    } else {
      fwd(FW != -1 ? FW : fresh());
    }
    // The calls above can change g_lklabel; the value settled before the split is the one to leave
    // behind.
    g_lklabel = L0;
    label_state = L0;
    reset_dgrs();
    reset_cycleflags(p);
    (void)m;
  } else {
    label_state = link_labeled(link) ? 0 : -1;
  }

  // The link's segments go; the links still drawn are counted again.
  for (int i = 0; p->links && i < p->linkslots; ++i) p->links[i].inuse = 0;
  // All links were just marked unused. Segments that survive this pass mark theirs again, so the
  // recount below rests on what is still drawn, plus the g_relink link.
  for (int kind = 1; kind <= 2; ++kind) {
    // Runs downwards, so a deletion does not move a segment still to be examined to an index
    // already passed.
    for (int i = Count(p, kind) - 1; i >= 0; --i) {
      if (i >= Count(p, kind)) continue;  // a tunnel removal on this page shortened it
      Seg s = At(p, kind, i);
      if (*s.lnk == link) {
        // Called before the deletion, while i still names this segment.
        if (kind == 1 && invalid_hseg) invalid_hseg(hwnd, i);
        if (kind == 2 && invalid_vseg) invalid_vseg(hwnd, i);
        if (kind == 1)
          del_hseg(D, i);
        else
          del_vseg(D, i);
      } else if (sNlink* l = LinkOf(p, *s.lnk)) {
        l->inuse = 1;
      }
    }
  }
  if (sNlink* l = LinkOf(p, g_relink)) l->inuse = 1;
  p->nlinks = 0;
  for (int i = 0; p->links && i < p->linkslots; ++i) p->nlinks += p->links[i].inuse ? 1 : 0;

  L = LinkOf(p, link);
  if (both) {
    if (g_relink != -1) return 1;
    // Read again because take may have changed it: what matters now is the net the link ended on.
    const int net = L->net;
    if (L->inuse) {
      L->inuse = 0;
      --p->nlinks;
      if (more_than_stub) dirty_dgr_graphic(m, dindex);
    }
    // Another link in use means the net lives on. If the deleted link had carried the label itself
    // (label_state 0), the first such link is relabelled.
    for (int i = 0; p->links && i < p->linkslots; ++i) {
      if (i != link && p->links[i].inuse && p->links[i].net == net) {
        if (label_state == 0) relabel_link(hwnd, i);
        return 1;
      }
    }
    // No link is left on the net, so it is released; the inuse test keeps nnets from being lowered
    // twice for it.
    if (sNet* n = NetRec(p, net); n && n->inuse) {
      n->inuse = 0;
      --p->nnets;
    }
    return 1;
  }
  if (L->inuse) {
    L->inuse = 0;
    --p->nlinks;
  }
  if (label_state == 0) Relabel(hwnd, p, L->net, link);
  cleanup_cnts();
  dirty_dgr_graphic(m, dindex);
  return 1;
}

}  // namespace

// Answers 1 for refused arguments too, so the result does not tell whether anything was deleted.
int del_link(_sCww* ww, int link, int mode) {
  if (!ww || !ww->page || !ww->model || !ww->dgrs || ww->dgrid < 0 ||
      ww->dgrid >= ww->model->dgrslots)
    return 1;
  // The walks and the segment deletions work on g_cww.
  _sCww* const saved = g_cww;
  // This also lets NameNewNet act, since it names a net only when its window is g_cww.
  g_cww = ww;
  const int r = DelLink(ww, link, mode);
  g_cww = saved;
  return r;
}
