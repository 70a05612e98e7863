/*
 * Cuts a link in two at a point on one of its segments and gives the part after the cut a link of
 * its own. A cut at a segment's end only relinks the neighbouring chain, while a cut inside it
 * also makes a remainder segment. With defer 1 an inside cut only shortens the segment and records
 * the remainder in s_pending. The next undeferred split completes that record before making its
 * own remainder. Control also runs through globals: g_flip and its point ask for a reversed piece,
 * and g_labd, g_copylabd and g_newsinkact are set before the segment makers run, which answer
 * through g_newidx.
 */
#include "modelstudio/diagramwin/core/link_split.h"

#include <utility>

#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/segstore.h"

namespace pm::diagramwin {
namespace {

// There is one record for the whole program, so a second deferred split overwrites the first,
// whose remainder is then not made. Kind 0 means nothing is waiting.
PendingSplit s_pending;

// The bits that travel with the second end, those that stay with the first
// end, and an off-page reference end at the second end.
constexpr BYTE kSecondEndBits = 0xd9;
// The two masks overlap in 0x81, so those bits land on both pieces: a byte of 0xff leaves 0xa7 on
// the first piece and 0xd9 on the second.
constexpr BYTE kFirstEndBits = 0xa7;
// These are exactly the bits of kSecondEndBits that kFirstEndBits lacks. All three must be set for
// the test to hold.
constexpr BYTE kOffPageEnd = 0x58;

sPage* Page() { return g_cww ? g_cww->page : nullptr; }
sDiagr* Diagram() { return pm::procdata::WorkspaceDiagram(g_cww); }

// One segment of either table by pointers to its fields.
struct Seg {
  // The row of a horizontal segment or the column of a vertical one; e1 and e2 are its first and
  // second end along that line. The pointers aim into the page's tables, so a write changes the
  // page at once, and they hold only while the table stays where it is.
  int* fixed = nullptr;
  int* e1 = nullptr;
  int* e2 = nullptr;
  int* aux = nullptr;
  int* lnk = nullptr;
  int* o1 = nullptr;
  int* o2 = nullptr;
  int* a1 = nullptr;
  int* a2 = nullptr;
  BYTE* labd = nullptr;
  explicit operator bool() const { return fixed != nullptr; }
};

// A missing page or table or an index out of range gives an empty Seg, which tests false and must
// not be dereferenced. The initializer lists follow the field order of Seg.
Seg At(bool horizontal, int i) {
  sPage* p = Page();
  if (!p || i < 0) return {};
  if (horizontal) {
    if (!p->hsegs || i >= p->nhsegs) return {};
    sHseg& s = p->hsegs[i];
    return {&s.y,        &s.x1,       &s.x2,        &s.aux,       &s.lnk,
            &s.src_conn, &s.snk_conn, &s.src_actid, &s.snk_actid, &s.labd};
  }
  if (!p->vsegs || i >= p->nvsegs) return {};
  sVseg& s = p->vsegs[i];
  return {&s.x,        &s.y1,       &s.y2,        &s.aux,       &s.lnk,
          &s.src_conn, &s.snk_conn, &s.src_actid, &s.snk_actid, &s.labd};
}

int Count(bool horizontal) {
  const sPage* p = Page();
  if (!p) return 0;
  return horizontal ? (p->hsegs ? p->nhsegs : 0) : (p->vsegs ? p->nvsegs : 0);
}

// The first segment on line `fixed` of the table whose end (first or second)
// is at `along` and whose link is `link`; -1 when none.
int FindEnd(bool horizontal, int fixed, bool second, int along, int link) {
  // Count keeps the index in range, so At cannot come back empty here.
  for (int i = 0; i < Count(horizontal); ++i) {
    const Seg s = At(horizontal, i);
    if (*s.fixed == fixed && *(second ? s.e2 : s.e1) == along && *s.lnk == link) return i;
  }
  return -1;
}

sNlink* LinkRec(int link) {
  sPage* p = Page();
  return p && p->links && link >= 0 && link < p->linkslots ? &p->links[link] : nullptr;
}
sNet* NetRec(int net) {
  sPage* p = Page();
  return p && p->nets && net >= 0 && net < p->netslots ? &p->nets[net] : nullptr;
}
int NetOfLink(int link) {
  const sNlink* l = LinkRec(link);
  return l ? l->net : -1;
}
int ParentNet(int net) {
  const sNet* n = NetRec(net);
  return n ? n->pnet : -1;
}

// L2 takes L's width and arrow type and keeps only the low flags both have;
// an off-page reference end at the tested segment takes L's end reference.
void CopyLinkAttributes(int from, int to, BYTE tested_labd) {
  // With flags 0xA3 on the old link and 0x01 on the new one, the new link gets 0xA1. If the tested
  // segment has the off-page end, the two lowest bits are added to make 0xA3, and the old link
  // drops to 0xA0 with no label reference, so the reference has one owner.
  sNlink* l = LinkRec(from);
  sNlink* l2 = LinkRec(to);
  if (!l || !l2) return;
  l2->width = l->width;
  l2->lkflags = static_cast<BYTE>((l2->lkflags & l->lkflags & 0x0F) | (l->lkflags & 0xF0));
  if ((tested_labd & kOffPageEnd) == kOffPageEnd) {
    l2->lkflags = static_cast<BYTE>(l2->lkflags | (l->lkflags & 0x03));
    l2->labref = l->labref;
    l->lkflags = static_cast<BYTE>(l->lkflags & ~0x03);
    l->labref = -1;
  }
}

void Repaint(bool horizontal, int i) {
  const sDiagr* d = Diagram();
  HWND w = d ? d->hwnd : nullptr;
  if (horizontal)
    pm::drawing::invalid_hseg(w, i);
  else
    pm::drawing::invalid_vseg(w, i);
}

// The bounds may come in either order, because reversed segments have e1 beyond e2. With equal
// bounds this is false for every value, while Within accepts the bound itself.
bool StrictlyBetween(int v, int a, int b) { return a < b ? (a < v && v < b) : (b < v && v < a); }
bool Within(int v, int a, int b) { return a < b ? (a <= v && v <= b) : (b <= v && v <= a); }

// Makes a remainder segment from `from` to `to` on line `fixed` with a new
// link in `net`; answers the link and leaves the segment index in g_newidx.
int MakeRemainder(bool horizontal, int fixed, int from, int to, int o1, int o2, int net) {
  return horizontal ? mk_hseg(fixed, from, to, o1, o2, -1, net)
                    : mk_vseg(fixed, from, to, o1, o2, -1, net);
}

// Restores g_substate on every way out of split_link_at.
struct SubstateGuard {
  // Member initializers run before the constructor body, so this holds the caller's value and not
  // the idle one.
  int saved = g_substate;
  SubstateGuard() { g_substate = pm::procdata::kSubIdle; }
  ~SubstateGuard() { g_substate = saved; }
};

int Split(int defer, bool horizontal, int seg, int x, int y) {
  SubstateGuard guard;
  int q = -1;
  // The cut in the segment's own terms: for a horizontal segment on row 40 cut at x 70, along is
  // 70 and across is 40. The rest of the function then serves both directions.
  const int along = horizontal ? x : y;
  const int across = horizontal ? y : x;
  const int flip_along = horizontal ? g_flipx : g_flipy;
  // An undeferred cut exactly at the flip point needs no reversal, so the request is dropped
  // before the cases below test it.
  if (g_flip == 1 && defer == 0 && x == g_flipx && y == g_flipy) g_flip = 0;
  Seg s = At(horizontal, seg);
  if (!s) return -1;
  const int link = *s.lnk;
  int net = NetOfLink(link);
  int parent = ParentNet(net);
  {
    // The link may change its net here, but parent still holds the old net's parent. The chgpnet
    // call below needs both, so parent is read again only after it.
    const sNet* n = NetRec(net);
    sNlink* l = LinkRec(link);
    if (n && l && n->icom == -1 && g_renetid >= 0 && g_relink >= 0) {
      l->net = g_renetid;
      net = g_renetid;
    }
  }
  // Taken before the cases below clear the segment's sink activity.
  g_newsinkact = *s.a2;
  if (net != parent) chgpnet(g_cww, parent, net);
  parent = ParentNet(net);
  // Kind 3 is the starting assumption, that the cut falls on an end and only the net must be
  // remembered. A cut inside the segment changes it to kind 1 or 2 further down.
  if (defer == 1) {
    s_pending = PendingSplit{};
    s_pending.kind = 3;
    s_pending.net = horizontal ? net : parent;
    s_pending.labd = *s.labd;
    s_pending.snk_actid = *s.a2;
  }
  // The way out when no new link is needed. An undeferred call still has to complete an earlier
  // deferred split here, and the net is read last because the merge may concern it.
  auto finish = [&]() {
    q = finish_pending_split(g_cww, defer);
    if (q != -1) chgpnet(g_cww, parent, q);
    return NetOfLink(link);
  };
  // Relies on q already holding the answer of finish_pending_split.
  auto new_net_of = [&](int l2) {
    if (q != -1) chgpnet(g_cww, parent, q);
    return NetOfLink(l2);
  };

  // Cut at the first end: the predecessor keeps the old link, and this segment with all that
  // follows it goes to the new one.
  if (along == *s.e1) {
    int search = along;
    if (g_flip == 2 && flip_along == *s.e2) {
      // The freed source end of a relinked arrow: reverse the segment.
      *s.e2 = along;
      *s.e1 = flip_along;
      *s.a1 = *s.a2;
      *s.a2 = g_newsinkact;
      // Together with the clearing of o2 below, this moves the far connection to the first end and
      // leaves the end at the cut open. A segment from 10 to 50 cut at 10 now runs from 50 to 10.
      std::swap(*s.o1, *s.o2);
      if (defer == 1) s_pending.snk_actid = *s.a2;
      g_flip = 0;
      *s.o2 = -1;
      *s.a2 = -1;
      Repaint(horizontal, seg);
    } else {
      // -1 is what a cut leaves at an end, so there is no connection here to undo.
      if (*s.o1 == -1) return finish();
      // With both ends open the whole segment stays on its link, and just the end at the cut is
      // cleared.
      if (*s.o1 == kConnOpen && *s.o2 == kConnOpen) {
        *s.o1 = -1;
        *s.a1 = -1;
        return finish();
      }
      search = *s.e1;
      *s.o1 = -1;
      *s.a1 = -1;
    }
    // The predecessor: the other table first, then this one.
    int pred = FindEnd(!horizontal, search, true, across, link);
    bool pred_h = !horizontal;
    // For a cut at (70, 40) on a horizontal segment, the first search wants a vertical one in
    // column 70 ending at y 40. Failing that, this one wants a horizontal one on row 40 ending at
    // x 70.
    if (pred < 0) {
      pred = FindEnd(horizontal, across, true, search, link);
      pred_h = horizontal;
    }
    if (pred < 0) return finish();
    {
      const Seg p = At(pred_h, pred);
      *p.o2 = -1;
      *p.a2 = -1;
    }
    const int l2 = new_link(Diagram(), net);
    // Fetched again by index because new_link has run since the pointers were taken.
    s = At(horizontal, seg);
    *s.lnk = l2;
    CopyLinkAttributes(link, l2, *s.labd);
    // Read before finish_pending_split, which can add a segment to the same table. The walk starts
    // from this far end since the segment itself has already changed link.
    const int end = *s.e2;
    q = finish_pending_split(g_cww, defer);
    if (horizontal)
      move_chain_to_link(end, across, link, l2);
    else
      move_chain_to_link(across, end, link, l2);
    return new_net_of(l2);
  }

  // Cut at the second end: here this segment keeps the old link, and the successor and what
  // follows it take the new one.
  if (along == *s.e2) {
    int search = along;
    // The reversed segment starts at the cut and ends at its old first end, so its old source
    // connection becomes the second one.
    if (g_flip == 1 && defer == 0 && flip_along == *s.e1) {
      *s.e1 = along;
      *s.e2 = flip_along;
      *s.a1 = *s.a2;
      *s.a2 = g_newsinkact;
      std::swap(*s.o1, *s.o2);
      *s.o1 = -1;
      *s.a1 = -1;
      g_flip = 0;
      Repaint(horizontal, seg);
    } else {
      if (*s.o2 == -1) return finish();
      if (*s.o1 == kConnOpen && *s.o2 == kConnOpen) {
        *s.o2 = -1;
        *s.a2 = -1;
        return finish();
      }
      search = *s.e2;
      *s.o2 = -1;
      *s.a2 = -1;
    }
    int succ = FindEnd(!horizontal, search, false, across, link);
    bool succ_h = !horizontal;
    if (succ < 0) {
      succ = FindEnd(horizontal, across, false, search, link);
      succ_h = horizontal;
    }
    if (succ < 0) return finish();
    const int l2 = new_link(Diagram(), net);
    // The successor is relinked by hand, so a search for the old link can no longer find it and
    // the walk has to begin beyond it.
    const Seg n = At(succ_h, succ);
    *n.o1 = -1;
    *n.a1 = -1;
    *n.lnk = l2;
    CopyLinkAttributes(link, l2, *n.labd);
    // The walk starts at the successor's far end.
    const int wx = succ_h ? *n.e2 : *n.fixed;
    const int wy = succ_h ? *n.fixed : *n.e2;
    q = finish_pending_split(g_cww, defer);
    move_chain_to_link(wx, wy, link, l2);
    return new_net_of(l2);
  }

  // Inside the segment: the piece before the cut stays, the rest becomes a
  // remainder with a new link.
  if (horizontal)
    g_sorths = 1;
  else
    g_sortvs = 1;
  // The far end, its connection and the mark are saved first, since shortening the segment
  // overwrites them and the remainder needs them.
  const int end = *s.e2;
  const int o2 = *s.o2;
  const int mark = *s.aux;
  // The piece before the cut is turned round: a segment from 10 to 90 cut at 40 leaves a piece
  // running from 40 to 10.
  if (g_flip == 1 && defer == 0 && *s.o1 == -1 && !(x == g_flipx && y == g_flipy)) {
    *s.o2 = *s.o1;
    *s.o1 = -1;
    *s.a2 = *s.a1;
    *s.a1 = -1;
    *s.e2 = *s.e1;
    *s.e1 = along;
    Repaint(horizontal, seg);
    g_flip = 0;
  } else {
    *s.o2 = -1;
    *s.a2 = -1;
    *s.e2 = along;
  }
  // The mark stays with the piece it lies strictly inside. With a segment from 10 to 90, a cut at
  // 40 and a mark at 60, the piece gets 0 and the remainder later gets 60; a mark at 40 is lost to
  // both.
  if (!StrictlyBetween(*s.aux, *s.e1, *s.e2)) *s.aux = 0;
  const sNet* n = NetRec(net);
  const int anchor = n ? (horizontal ? n->zag_ax : n->zag_ay) : 0;
  // From here until finish_pending_split runs, the page has no segment between cut and end, and
  // the chain beyond still carries the old link. Everything needed to close that gap goes into the
  // record.
  if (defer == 1) {
    s_pending.kind = horizontal ? 1 : 2;
    s_pending.fixed = across;
    s_pending.cut = along;
    s_pending.end = end;
    s_pending.snk_conn = o2;
    s_pending.net = net;
    s_pending.link = link;
    // Taken from the full byte, so it must come before the piece's own byte is masked.
    s_pending.labd = static_cast<BYTE>(*s.labd & kSecondEndBits);
    s_pending.aux = mark;
    *s.labd = static_cast<BYTE>(*s.labd & kFirstEndBits);
    // The label goes with the piece that holds the net's label anchor; the
    // remainder wins on the cut and on the old second end.
    if (*s.labd & kLabdLabel) {
      // With a cut at 40 and an end at 90, an anchor at 40 or 90 gives the label to the remainder,
      // and one at 20 leaves it on the piece.
      if (Within(anchor, along, end))
        *s.labd = static_cast<BYTE>(*s.labd & ~kLabdLabel);
      else
        s_pending.labd = static_cast<BYTE>(s_pending.labd & ~kLabdLabel);
    }
    return net;
  }
  g_copylabd = 1;
  g_labd = static_cast<BYTE>(*s.labd & kSecondEndBits);
  *s.labd = static_cast<BYTE>(*s.labd & kFirstEndBits);
  if (*s.labd & kLabdLabel) {
    if (!Within(anchor, along, end))
      g_labd = static_cast<BYTE>(g_labd & ~kLabdLabel);
    else
      *s.labd = static_cast<BYTE>(*s.labd & ~kLabdLabel);
  }
  // Completing a pending split sets g_labd for its own remainder and clears g_copylabd, so both
  // are set up again afterwards.
  const BYTE labd = g_labd;
  // The earlier remainder must be made first, so that g_newidx below names the segment of this
  // split. Passing 0 lets an end split complete as well.
  q = finish_pending_split(g_cww, 0);
  g_copylabd = 1;
  g_labd = labd;
  int l2 = -1;
  if (g_flip == 2 && !(x == g_flipx && y == g_flipy)) {
    // The remainder is made from the old far end back to the cut, so the saved connection moves to
    // its first end.
    l2 = MakeRemainder(horizontal, across, end, along, o2, -1, net);
    g_flip = 0;
  } else {
    l2 = MakeRemainder(horizontal, across, along, end, -1, o2, net);
  }
  // Picked up at once, as the next segment made would replace it.
  const int made = g_newidx;
  {
    const Seg r = At(horizontal, made);
    CopyLinkAttributes(link, l2, r ? *r.labd : 0);
  }
  g_flip = 0;
  g_copylabd = 0;
  if (horizontal)
    move_chain_to_link(end, across, link, l2);
  else
    move_chain_to_link(across, end, link, l2);
  if (const Seg r = At(horizontal, made)) *r.aux = StrictlyBetween(mark, along, end) ? mark : 0;
  return new_net_of(l2);
}

// Points a link stack entry of a moved end at the chain's far end.
void FixStackEntry(sLkstk& e, int from, int to, int x, int y) {
  // Kind 1 entries describe a source end and kind 2 a sink end; other kinds are left alone.
  const bool sink = e.kind == 2;
  if (e.kind != 1 && !sink) return;
  // Finds where the link's source or sink end now lies; false when the link has no such segment in
  // either table.
  auto end_point = [&](int link, int* px, int* py) {
    int kind = -1, seg = -1, order = 0;
    if (sink)
      w_getsinkseg(g_cww, link, &kind, &seg, &order);
    else
      w_getsourceseg(g_cww, link, &kind, &seg, &order);
    if (kind != 1 && kind != 2) return false;
    const Seg s = At(kind == 1, seg);
    if (!s) return false;
    const int along = sink ? *s.e2 : *s.e1;
    *px = kind == 1 ? along : *s.fixed;
    *py = kind == 1 ? *s.fixed : along;
    return true;
  };
  int& ex = sink ? e.x2 : e.x1;
  int& ey = sink ? e.y2 : e.y1;
  int px = 0, py = 0;
  if (!end_point(from, &px, &py)) return;
  // The entry is changed only if it still stands on an actual end of one of the two links. On the
  // old link's end it takes both the new point and the new link.
  if (px == ex && py == ey) {
    ex = x;
    ey = y;
    e.lnk = to;
    return;
  }
  if (end_point(to, &px, &py) && px == ex && py == ey) {
    ex = x;
    ey = y;
  }
}

}  // namespace

const PendingSplit& CurrentPendingSplit() { return s_pending; }
void ResetPendingSplit() { s_pending = PendingSplit{}; }

}  // namespace pm::diagramwin

using namespace pm::diagramwin;

int split_link_at(int defer, int kind, int seg, int x, int y) {
  return Split(defer, kind == 1, seg, x, y);
}

int finish_pending_split(_sCww* ww, int keep) {
  // The remainder is made with the sink activity recorded at the first cut. The calling split's
  // own value is put back at the end, because its remainder comes later.
  const int saved_sinkact = g_newsinkact;
  int r = -1;
  PendingSplit& ps = s_pending;
  if (ps.kind == 1 || ps.kind == 2) {
    const bool horizontal = ps.kind == 1;
    g_copylabd = 1;
    g_newsinkact = ps.snk_actid;
    g_labd = ps.labd;
    const int cx = horizontal ? ps.cut : ps.fixed, cy = horizontal ? ps.fixed : ps.cut;
    int l2 = -1;
    // The flip applies to this remainder unless the recorded cut is itself the flip point.
    // Clearing it keeps the calling split from reversing a second piece.
    if (g_flip == 2 && !(g_flipx == cx && g_flipy == cy)) {
      l2 = MakeRemainder(horizontal, ps.fixed, ps.end, ps.cut, ps.snk_conn, -1, ps.net);
      g_flip = 0;
    } else {
      l2 = MakeRemainder(horizontal, ps.fixed, ps.cut, ps.end, -1, ps.snk_conn, ps.net);
    }
    const int made = g_newidx;
    g_copylabd = 0;
    {
      const Seg s = At(horizontal, made);
      CopyLinkAttributes(ps.link, l2, s ? *s.labd : 0);
    }
    if (horizontal)
      move_chain_to_link(ps.end, ps.fixed, ps.link, l2);
    else
      move_chain_to_link(ps.fixed, ps.end, ps.link, l2);
    if (const Seg s = At(horizontal, made))
      *s.aux = StrictlyBetween(ps.aux, ps.cut, ps.end) ? ps.aux : 0;
    chgpnet(ww, ParentNet(ps.net), ps.net);
    r = ps.net;
    // Clearing the kind makes a repeated call answer -1 and not make the remainder twice.
    ps.kind = 0;
  } else if (ps.kind == 3 && keep == 0) {
    r = ps.net;
    ps.kind = 0;
    if (g_flip == 2) g_flip = 0;
  }
  g_newsinkact = saved_sinkact;
  return r;
}

void move_chain_to_link(int x, int y, int from_link, int to_link) {
  sNlink* from = LinkRec(from_link);
  sNlink* to = LinkRec(to_link);
  if (!from || !to) return;
  // Copied before the walk, because moving the off-page end strips these values from the old link.
  const int labref = from->labref;
  const BYTE lkflags = from->lkflags;
  const BYTE width = from->width;
  auto moved = [&](const Seg& s) {
    *s.lnk = to_link;
    if ((*s.labd & kOffPageEnd) == kOffPageEnd) {
      to->lkflags = lkflags;
      to->labref = labref;
      to->width = width;
      from->lkflags = static_cast<BYTE>(from->lkflags & ~0x03);
      from->labref = -1;
    }
  };
  // A chain is finite and every moved segment leaves from_link, so the walk
  // ends after at most one round per segment.
  for (bool found = true; found;) {
    found = false;
    // A round takes a horizontal step and then a vertical one from the point just reached: from
    // (40, 20) a segment to x 90 and then one down to y 60 lead to (90, 60). If neither is found,
    // the walk ends there.
    const int h = FindEnd(true, y, false, x, from_link);
    if (h >= 0) {
      const Seg s = At(true, h);
      moved(s);
      x = *s.e2;
      found = true;
    }
    const int v = FindEnd(false, x, false, y, from_link);
    if (v >= 0) {
      const Seg s = At(false, v);
      moved(s);
      y = *s.e2;
      found = true;
    }
  }
  // By now x and y are the last point reached, or the starting point if nothing followed it.
  for (int i = 0; g_lkstk && i < g_lkstkcnt; ++i)
    if (g_lkstk[i].lnk == from_link) FixStackEntry(g_lkstk[i], from_link, to_link, x, y);
}

void mk_decomp_border_seg(int side, int seg, int box) {
  _sCww* ww = g_cww;
  sPage* p = Page();
  sModel* m = ww ? ww->model : nullptr;
  if (!p || !m || !p->dabs || box < 0 || box >= p->dabslots) return;
  const int actid = p->dabs[box].actid;
  const bool vertical = side == 4 || side == 6 || side == 34 || side == 36;
  bool found = false;
  // One diagram in use that decomposes the box's activity is enough; IDEF3 and swim lane diagrams
  // and those with a nonzero sub do not count.
  for (int i = 0; m->dgrs && i < m->dgrslots && !found; ++i) {
    const sDiagr& d = m->dgrs[i];
    found = DiagSlotInUse(d) && d.kind == kDiagDecomposition && d.meth != kMethIdef3 &&
            d.meth != kMethSwimLane && d.sub == 0 && d.actid == actid;
  }
  if (!found) return;
  const Seg s = At(!vertical, seg);
  if (!s) return;
  // The border arrow is made with the link's own arrow type, set through the global and put back
  // so that the caller's choice survives.
  const BYTE saved = g_arrtyp;
  set_arrtyp_from_link(LinkRec(*s.lnk));
  // Sides 3, 4, 6 and 35 use the segment's second end and 5, 33, 34 and 36 its first. Adding 30 to
  // a side therefore swaps the end.
  const bool first_end = side == 5 || side == 33 || side == 34 || side == 36;
  mk_border_seg(vertical ? 2 : 1, seg, first_end ? 0 : 1);
  g_arrtyp = saved;
}
