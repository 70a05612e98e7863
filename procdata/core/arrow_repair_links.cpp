// The arrow repairs that walk the segment chains: fix_dangling_links and
// label_repair.
#include <algorithm>
#include <vector>

#include "procdata/core/arrow_repair.h"
#include "procdata/core/globals.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/linkdel.h"
#include "procdata/geometry/seg_view.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

using namespace pm::procdata::segs;

namespace {

// The activity of the box under a point (the hit test, boxes only), -1.
int BoxAt(int x, int y) {
  // The hit test reads the current workspace, so g_cww must already be the workspace of the
  // diagram under repair. A hit of another kind, or a box index outside the page's table, gives
  // -1, which PrepareSeg takes as "no box here".
  int kind = kHitNone;
  const int i = get_hit(1, x, y, 1, 0, 0, 0, 0, 0, &kind, nullptr);
  const sPage* p = g_cww ? g_cww->page : nullptr;
  if (kind != kHitBox || !p || !p->dabs || i < 0 || i >= p->dabslots) return -1;
  return p->dabs[i].actid;
}

// A page without a box table answers false, so PrepareSeg then clears the box references of the
// segments.
bool BoxInUse(const sPage* p, int actid) {
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid == actid) return true;
  return false;
}

void SetLabelBit(const Seg& s, bool named) {
  if (named)
    *s.labd |= kLabel;
  else
    *s.labd &= static_cast<BYTE>(~kLabel);
}

// The low two bits of labflags hold the kind of the segment that carries the label: 1 for
// horizontal, 2 for vertical. The other bits survive, among them 0x08, which label_repair tests:
// 0x09 with on = 2 becomes 0x0A.
void SetAnchor(sNet& n, int x, int y, int on) {
  n.zag_ax = x;
  n.zag_ay = y;
  n.labflags = static_cast<BYTE>((n.labflags & ~3) | on);
}

// The label at the source end of a segment (five units in from x1 or y1).
void AnchorAtSource(sNet& n, const Seg& s) {
  if (s.kind == 1)
    SetAnchor(n, *s.src + 5, *s.fixed, 1);
  else
    SetAnchor(n, *s.fixed, *s.snk < *s.src ? *s.snk - 5 : *s.src + 5, 2);
}

// The source and sink segments of every link (as w_getsourceseg and
// w_getsinkseg find them) and the links in use of every net, gathered once
// for a page so that anchoring all nets stays linear.
struct LinkEnds {
  // A kind of -1 means that no such end was found; AnchorNet passes it on to At and tests the
  // segment it gets before use. The code is the connection code at that end.
  struct End {
    int kind = -1, seg = -1, code = 0;
  };
  // src must stay declared before snk: members are initialised in declaration order, and snk takes
  // its size from src.
  std::vector<End> src, snk;
  std::vector<std::vector<int>> links_of_net;

  explicit LinkEnds(const sPage* p)
      : src(static_cast<std::size_t>(p->links ? p->linkslots : 0)),
        snk(src.size()),
        links_of_net(static_cast<std::size_t>(p->nets ? p->netslots : 0)) {
    for (int k = 1; k <= 2; ++k) {
      for (int i = 0; i < Count(p, k); ++i) {
        const Seg s = At(const_cast<sPage*>(p), k, i);
        const int l = *s.lnk;
        if (!*s.live || l < 0 || l >= static_cast<int>(src.size())) continue;
        End& a = src[static_cast<std::size_t>(l)];
        // A connection code of 0 marks a bend to a further segment of the chain, so a non-zero
        // code marks a true end. The first one found wins, with horizontal segments looked at
        // before vertical ones.
        if (*s.src_conn != 0 && a.kind < 0) a = {k, i, *s.src_conn};
        End& b = snk[static_cast<std::size_t>(l)];
        if (*s.snk_conn != 0 && b.kind < 0) b = {k, i, *s.snk_conn};
      }
    }
    for (int l = 0; l < static_cast<int>(src.size()); ++l) {
      const int net = p->links[l].net;
      if (p->links[l].inuse && net >= 0 && net < static_cast<int>(links_of_net.size()))
        links_of_net[static_cast<std::size_t>(net)].push_back(l);
    }
  }
};

// Places the label in up to three steps: a segment through the stored anchor that is already
// marked, another segment of the net on the anchor's lines, and last the ends of the net's links.
// An ICOM index that names no live record becomes -1 first, because the label bits set below
// depend on whether the net is named.
void AnchorNet(_sCww* ww, sPage* p, sModel* m, int net, const LinkEnds& ends) {
  sNet& n = p->nets[net];
  if (n.icom >= 0 && (!m->icoms || n.icom >= m->icomslots || !m->icoms[n.icom].inuse)) n.icom = -1;
  if (n.icom < -1) n.icom = -1;
  const bool named = n.icom != -1;
  int X = n.zag_ax, Y = n.zag_ay;
  snapgrid(ww, &X, &Y);
  auto of_net = [&](const Seg& s) { return NetOf(p, *s.lnk) == net; };
  int cand_kind = 0, cand = -1;
  bool done = false;
  // Horizontal segments are sought on the line y = Y and tested against X, vertical ones on x = X
  // and tested against Y.
  for (int k = 1; k <= 2 && !done; ++k) {
    const int value = k == 1 ? X : Y;
    ForLine(p, k, k == 1 ? Y : X, [&](int i) {
      Seg s = At(p, k, i);
      if (!of_net(s)) return true;
      const int a = std::min(*s.src, *s.snk), b = std::max(*s.src, *s.snk);
      const bool contains = a <= value && value <= b;
      // A marked segment that holds the anchor settles the search, and the stored coordinates stay
      // as they are. One that does not hold it loses its mark but can still become the candidate
      // below.
      if (*s.labd & kLabel) {
        if (contains) {
          SetLabelBit(s, named);
          n.labflags = static_cast<BYTE>((n.labflags & ~3) | k);
          done = true;
          return false;
        }
        *s.labd &= static_cast<BYTE>(~kLabel);
      }
      // The first segment of the net, replaced by a later one that holds the anchor.
      if (cand < 0 || contains) {
        cand_kind = k;
        cand = i;
      }
      return true;
    });
  }
  if (done) return;
  // An anchor beyond the segment's ends moves to the middle: ends 10 and 41 give (10 + 41) >> 1 =
  // 25, which is then snapped to the grid.
  if (cand >= 0) {
    Seg s = At(p, cand_kind, cand);
    const int a = std::min(*s.src, *s.snk), b = std::max(*s.src, *s.snk);
    int x, y;
    if (cand_kind == 1) {
      x = a <= X && X <= b ? X : (a + b) >> 1;
      y = *s.fixed;
    } else {
      x = *s.fixed;
      y = a <= Y && Y <= b ? Y : (a + b) >> 1;
    }
    SetLabelBit(s, named);
    snapgrid(ww, &x, &y);
    SetAnchor(n, x, y, cand_kind);
    // Bit 0 only for a named net, as everywhere else here: an unnamed net
    // found on its segment must come out as one placed from its links.
    n.netflags = named ? 1 : 0;
    return;
  }
  // Reached when no segment of the net lies on either line through the anchor, so the position is
  // rebuilt from the links. An open end at the border is taken at once; other sources are
  // remembered as a fallback.
  if (named) n.netflags |= 1;
  int any = 0, rem_kind = -1, rem_seg = -1, rem_code = 0;
  for (const int l : ends.links_of_net[static_cast<std::size_t>(net)]) {
    ++any;
    const LinkEnds::End& se = ends.src[static_cast<std::size_t>(l)];
    const LinkEnds::End& ke = ends.snk[static_cast<std::size_t>(l)];
    const int sk = se.kind, ss = se.seg, sc = se.code, kk = ke.kind, ks = ke.seg, kc = ke.code;
    const Seg src = At(p, sk, ss), snk = At(p, kk, ks);
    if (src && sc == kOpen && (*src.labd & kSrcBorder)) {
      AnchorAtSource(n, src);
      SetLabelBit(src, named);
      return;
    }
    if (snk && kc == kOpen && (*snk.labd & kSnkBorder)) {
      if (snk.kind == 1) {
        SetAnchor(n, *snk.snk - 5, *snk.fixed, 1);
      } else {
        int x = *snk.fixed, y = (*snk.src + *snk.snk) >> 1;
        snapgrid(ww, &x, &y);
        SetAnchor(n, x, y, 2);
      }
      SetLabelBit(snk, named);
      return;
    }
    // Keeps the first source found, but lets a positive code replace one that is not positive.
    // With codes -1, 900 and 2000 in turn, the second link is kept: 900 replaces -1, and 2000 no
    // longer replaces 900.
    if (rem_seg < 0 || (sc > 0 && rem_code <= 0)) {
      if (src) {
        rem_kind = sk;
        rem_seg = ss;
        rem_code = sc;
      }
    }
  }
  // No link in use belongs to the net, so the net is freed and the page's net count follows.
  if (!any) {
    if (n.inuse) {
      n.inuse = 0;
      --p->nnets;
    }
    return;
  }
  if (const Seg s = At(p, rem_kind, rem_seg)) {
    AnchorAtSource(n, s);
    SetLabelBit(s, named);
  }
}

}  // namespace

void label_repair() {
  _sCww* ww = g_cww;
  sPage* p = ww ? ww->page : nullptr;
  sModel* m = ww ? ww->model : nullptr;
  if (!p || !m || !p->nets) return;
  // Unnamed nets carry no label. A swim-lane net has no ICOM either (its
  // name is a UDP value or a role), but it is no unnamed arrow.
  auto unnamed = [p](const sNet& n) { return n.inuse && n.icom == -1 && !IsSwimLaneLabel(*p, n); };
  for (int net = 0; net < p->netslots; ++net) {
    sNet& n = p->nets[net];
    if (unnamed(n)) n.netflags &= static_cast<BYTE>(~1);
  }
  for (int k = 1; k <= 2; ++k)
    for (int i = 0; i < Count(p, k); ++i) {
      Seg s = At(p, k, i);
      const sNet* n = NetRec(p, NetOf(p, *s.lnk));
      if (n && unnamed(*n)) *s.labd &= static_cast<BYTE>(~kLabel);
    }
  // Built once for all nets. This stays valid because AnchorNet changes label marks and net
  // records, not links or connection codes.
  const LinkEnds ends(p);
  for (int net = 0; net < p->netslots; ++net) {
    // Nets with bit 0x08 in labflags keep their anchor untouched.
    if (p->nets[net].inuse && !(p->nets[net].labflags & 0x08)) AnchorNet(ww, p, m, net, ends);
  }
}

namespace {

// kRestart means that links or segments were changed, so indices held by the walk may no longer
// fit and it must begin again.
enum class Walked { kDone, kRestart };

// Prepare must run before Run: it normalises the codes and finds the boxes that the walk relies
// on. The page is the diagram's own, while the hit test and grid snapping use g_cww, so the caller
// has to make both agree.
class DanglingRepair {
 public:
  DanglingRepair(sDiagr* d, int del) : d_(d), del_(del), p_(d->page) {}

  void Prepare() {
    // Clears bits 1 to 4 of labd, so 0x1F becomes 0x01. This comes before the test of the diagram
    // kind and so applies to node trees too.
    if (d_->meth > kMethDfd)
      for (int k = 1; k <= 2; ++k)
        for (int i = 0; i < Count(p_, k); ++i) *At(p_, k, i).labd &= static_cast<BYTE>(~0x1E);
    if (d_->kind >= kDiagNodeTree) return;
    for (int k = 1; k <= 2; ++k)
      for (int i = 0; i < Count(p_, k); ++i) PrepareSeg(At(p_, k, i));
  }

  // The bound is worked out anew before each walk and falls as segments go; five segments allow 36
  // walks.
  void Run() {
    // Every deletion or merge starts the walk again; each removes a link or
    // a segment, so the walks end.
    for (long guard = 0; guard < 4L * (Count(p_, 1) + Count(p_, 2)) + 16; ++guard)
      if (Walk() == Walked::kDone) break;
    reset_cycleflags(p_);
  }

 private:
  void PrepareSeg(Seg s) {
    // Codes below -1 become 2000, for example -7. The walk treats exactly -1 as a loose end, so
    // these ends no longer count as one.
    if (*s.src_conn < -1) *s.src_conn = 2000;
    if (*s.snk_conn < -1) *s.snk_conn = 2000;
    sNlink* l = LinkOf(p_, *s.lnk);
    const BYTE labd = *s.labd;
    if (((labd & kSquareSnk) == kSquareSnk || (labd & kSquareSrc) == kSquareSrc) && l &&
        (l->lkflags & 3) == 2 && l->labref == -1) {
      *s.labd &= static_cast<BYTE>((labd & kSquareSnk) == kSquareSnk ? ~0x08 : ~0x02);
      l->lkflags &= static_cast<BYTE>(~3);
    }
    // Both ends share the fixed coordinate, which is written once, with the snapped source.
    int x = s.SrcX(), y = s.SrcY();
    snapgrid(g_cww, &x, &y);
    *s.src = s.kind == 1 ? x : y;
    *s.fixed = s.kind == 1 ? y : x;
    x = s.SnkX();
    y = s.SnkY();
    snapgrid(g_cww, &x, &y);
    *s.snk = s.kind == 1 ? x : y;
    // Stale box references are cleared before the searches below, which look for a box just where
    // the reference is -1.
    if (*s.src_actid >= 0 && !BoxInUse(p_, *s.src_actid)) *s.src_actid = -1;
    if (*s.snk_actid >= 0 && !BoxInUse(p_, *s.snk_actid)) *s.snk_actid = -1;
    const bool both_open = *s.src_conn == kOpen && *s.snk_conn == kOpen;
    const int group = GroupOf(p_, *s.lnk);
    // Bends, ends that already have a box, and border ends of a segment open at both ends are
    // passed over. For the rest, a link at the point takes precedence over a box. A loose end (-1)
    // found on a box gets code 900, so that the walk does not report it as damaged.
    if (*s.src_conn != 0 && *s.src_actid == -1 && !((*s.labd & kSrcBorder) && both_open)) {
      if (get_source_link(s.SrcX(), s.SrcY(), group) == -1) {
        const int a = BoxAt(s.SrcX(), s.SrcY());
        if (a >= 0) {
          *s.src_actid = a;
          if (*s.src_conn == -1) *s.src_conn = 900;
        }
      }
    }
    if (*s.snk_conn != 0 && *s.snk_actid == -1 && !((*s.labd & kSnkBorder) && both_open)) {
      if (get_sink_link(s.SnkX(), s.SnkY(), group) == -1) {
        const int a = BoxAt(s.SnkX(), s.SnkY());
        if (a >= 0) {
          *s.snk_actid = a;
          if (*s.snk_conn == -1) *s.snk_conn = 900;
        }
      }
    }
  }

  // A damaged link (or, kind given, an unvisited segment): true when it was
  // deleted.
  bool Damaged(int link, int kind = 0, int seg = -1) {
    // A zero answer leaves the page unchanged, and the walk goes on past the damage. After a
    // deletion the affected segment tables are sorted and the counts renewed, and the caller must
    // restart because its indices are stale.
    if (!rpt_damaged_arrow(d_, link, del_)) return false;
    if (kind == 0) {
      del_link(g_cww, link, 0);
      sort_hsegs(d_);
      sort_vsegs(d_);
    } else if (kind == 1) {
      del_hseg(d_, seg);
      sort_hsegs(d_);
    } else {
      del_vseg(d_, seg);
      sort_vsegs(d_);
    }
    cleanup_cnts();
    return true;
  }

  // Whether a segment of the group starts at the point, walked or not: the
  // arrow a join feeds may have been walked from its own start before the
  // link that joins it, as the order of the sources has it.
  bool GoesOnAt(int x, int y, int group) const {
    return get_next_hconn(p_, x, y, -1, group) >= 0 || get_next_vconn(p_, x, y, -1, group) >= 0;
  }

  // Follows each chain from its source through the bends to its last segment, marking what it
  // passes. The first change to the page ends the walk with kRestart; kDone means a full pass
  // without one.
  Walked Walk() {
    reset_cycleflags(p_);
    int kind = 1, prev = -1;
    for (;;) {
      int outkind = 0;
      const int start = bget_next_source(p_, kind, prev, &outkind);
      if (start < 0) break;
      kind = outkind;
      prev = start;
      Seg s = At(p_, kind, start);
      if (!s || (*s.labd & kVisit)) continue;
      *s.labd |= kVisit;
      if (*s.src_conn == -1 && get_source_link(s.SrcX(), s.SrcY(), GroupOf(p_, *s.lnk)) == -1 &&
          Damaged(*s.lnk))
        return Walked::kRestart;
      int lk = kind, li = start;
      Seg last = s;
      while (*last.snk_conn == 0) {
        int nk = 0;
        const int next = bget_next_seg(p_, lk, li, &nk);
        if (next < 0) break;
        Seg n = At(p_, nk, next);
        if (*n.labd & kVisit) break;  // a closed ring of bends
        *n.labd |= kVisit;
        lk = nk;
        li = next;
        last = n;
      }
      // The chain stops although its last code promises a further segment. Segments of the same
      // group and net that touch the end point decide what follows.
      if (*last.snk_conn == 0) {
        const int group = GroupOf(p_, *last.lnk);
        const int net = NetOf(p_, *last.lnk);
        const int x = last.SnkX(), y = last.SnkY();
        int count = 0, ok = 0, oi = -1;
        for (int k = 1; k <= 2; ++k) {
          for (int i = -1;;) {
            i = k == 1 ? get_hconn(p_, x, y, i, group) : get_vconn(p_, x, y, i, group);
            if (i < 0) break;
            if (NetOf(p_, *At(p_, k, i).lnk) != net) continue;
            ++count;
            ok = k;
            oi = i;
          }
        }
        // Exactly one match is the lost continuation: its source becomes a bend and the two links
        // are merged. The labelled link survives: if link 4 ends here without a label and link 7
        // goes on, 7 is kept and 4 is replaced.
        if (count == 1) {
          Seg o = At(p_, ok, oi);
          *o.src_conn = 0;
          const int keep = link_labeled(*last.lnk) ? *last.lnk : *o.lnk;
          const int gone = keep == *last.lnk ? *o.lnk : *last.lnk;
          subslink(gone, keep);
          cleanup_cnts();
          return Walked::kRestart;
        }
        // With no match the arrow ends in mid-air. With several, the end is a branching point and
        // gets code -1, which the next test accepts if a segment goes on from there.
        if (count == 0) {
          if (Damaged(*last.lnk)) return Walked::kRestart;
        } else {
          *last.snk_conn = -1;
        }
      }
      if (*last.snk_conn == -1 && !GoesOnAt(last.SnkX(), last.SnkY(), GroupOf(p_, *last.lnk)) &&
          Damaged(*last.lnk))
        return Walked::kRestart;
    }
    // Segments that no chain from a source reached are handled one by one, so a deletion here
    // removes the segment and not its whole link.
    for (int k = 1; k <= 2; ++k)
      for (int i = 0; i < Count(p_, k); ++i) {
        Seg s = At(p_, k, i);
        if (!(*s.labd & kVisit) && Damaged(*s.lnk, k, i)) return Walked::kRestart;
      }
    return Walked::kDone;
  }

  sDiagr* d_;
  int del_;
  sPage* p_;
};

}  // namespace

// The globals are switched because the geometry helpers work on the current workspace, and both
// are put back at the end. The workspace's page is set as well and stays set.
void fix_dangling_links(sDiagr* d, int delete_flag) {
  if (!d || !d->page || !d->ww) return;
  _sCww* const saved = g_cww;
  _sCww* const saved_p = gp_cww;
  g_cww = gp_cww = d->ww;
  g_cww->page = d->page;
  DanglingRepair repair(d, delete_flag);
  repair.Prepare();
  repair.Run();
  g_cww = saved;
  gp_cww = saved_p;
}

// The order matters: label_repair skips nets that are not marked in use, so the counts are renewed
// before it. Healing can change segments, hence the second sort.
void pm::procdata::RepairDiagramSegments(sDiagr* d) {
  if (!d || !d->page || !d->ww || d->kind == kDiagNodeTree) return;
  g_cww = gp_cww = d->ww;
  sort_hsegs(d);
  sort_vsegs(d);
  fix_priors();
  g_relink = -1;
  cleanup_cnts();
  label_repair();
  heal_segs(d->hwnd);
  sort_hsegs(d);
  sort_vsegs(d);
}
