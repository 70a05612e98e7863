/*
 * Spreads a net number and a name along an arrow, within a page and on into the diagrams it leads
 * to. w_chg_backnet and w_chg_fwdnet handle one link end: where the arrow leaves the page they
 * look for its continuation in the parent, child or referenced diagram, otherwise Walk visits the
 * segments meeting at that point and calls them again for the far end of each link. The kVisit
 * marks stop a walk from going round and stay set afterwards, so the caller clears them.
 * chkbacknet and chkfwdnet rename nothing, but they set the same marks and report a label through
 * g_lklabel.
 */
#include "procdata/geometry/netchange.h"

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/state_internal.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/seg_view.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"

using namespace pm::procdata::segs;

namespace pm::procdata {
namespace {

// Changes carried from diagram to diagram nest; in a damaged model whose
// arrows lead round in a circle with an unchanged name they would never end.
constexpr int kMaxCrossings = 4096;
// The depth of nested crossings, not a running total: CarryInto lowers it on the way out, so
// crossings made one after another do not use it up.
int g_crossings = 0;

sDiagr* DiagramOf(_sCww* ww) {
  if (!ww || !ww->model || !ww->dgrs || ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots)
    return nullptr;
  return &ww->dgrs[ww->dgrid];
}

// Check (1): an unnamed new net on the current window gets a generated name
// laid out on this segment.
void NameNewNet(_sCww* ww, int kind, int seg, int newnet) {
  sPage* p = ww->page;
  sNet* n = NetRec(p, newnet);
  if (!n || n->icom != -1 || ww != g_cww) return;
  const Seg s = At(p, kind, seg);
  if (!s) return;
  // gen_lab takes no arguments, so the segment and the position are lent to it through these
  // globals and the user's values are put back at the end.
  const int saved_type = g_edittype, saved_idx = g_editidx;
  const int saved_mx = g_lbd_mx, saved_my = g_lbd_my;
  g_edittype = kind;
  g_editidx = seg;
  // The middle of the segment: from (100, 40) to (300, 40) this is (200, 40) before snapping.
  int x = (s.SrcX() + s.SnkX()) / 2, y = (s.SrcY() + s.SnkY()) / 2;
  snapgrid(ww, &x, &y);
  g_lbd_mx = x;
  g_lbd_my = y;
  const HWND hwnd = ww->dgrs[ww->dgrid].hwnd;
  const int icom = gen_lab();
  if (invalid_zag) invalid_zag(hwnd, newnet);
  n->icom = icom;
  set_icom_txtorg(hwnd, newnet);
  g_edittype = saved_type;
  g_editidx = saved_idx;
  g_lbd_mx = saved_mx;
  g_lbd_my = saved_my;
}

// Checks (2) and (3); false when nothing more happens.
bool MayWalk(_sCww* ww, const sDiagr* D, int lnk, int oldnet, int newnet, int lab) {
  // With two different nets, a link already on newnet passes, while one still on oldnet passes
  // only as long as no label was met (lab 0). A link on a third net ends the branch here, though
  // Walk may already have changed that net's pnet.
  const int net = NetOf(ww->page, lnk);
  if (net != newnet && net != oldnet) return false;
  if (net == oldnet && lab) return false;
  return D->sub == 0;
}

// The walk from point (x, y) of segment (kind, seg): every segment of the
// arrow there is passed on, backwards when it ends at the point and forwards
// when it starts there (from a sink point the leaving ones come first).
void Walk(_sCww* ww, int kind, int seg, int x, int y, bool forward_first, int oldnet, int newnet,
          int oldicom, int oldpnet, int lab) {
  sPage* p = ww->page;
  const sNet* nn = NetRec(p, newnet);
  const int np = nn ? nn->pnet : -1;
  auto visit = [&](int k, int i, bool backwards) {
    Seg s = At(p, k, i);
    if ((k == kind && i == seg) || (*s.labd & kVisit)) return;
    const int net = NetOf(p, *s.lnk);
    const sNet* n = NetRec(p, net);
    // A segment belongs to the arrow when its net has the old pnet or is newnet already. With
    // oldpnet 7, a net 9 whose pnet is 7 is followed; if its pnet is 4 it is left alone, unless 9
    // is newnet.
    if (!n || (n->pnet != oldpnet && net != newnet)) return;
    const bool ends = s.SnkX() == x && s.SnkY() == y;
    const bool starts = s.SrcX() == x && s.SrcY() == y;
    if (backwards ? !ends : !starts) return;
    *s.labd |= kVisit;
    // Once a label is met, f stays set for the rest of the branch. The link then keeps its net
    // number, though that net still gets the new pnet, and MayWalk stops at it if it is on oldnet.
    const int f = lab ? lab : w_link_labeled(ww, *s.lnk);
    sNlink* l = LinkOf(p, *s.lnk);
    if (!f && l->net == oldnet) l->net = newnet;
    if (sNet* ln = NetRec(p, l->net)) ln->pnet = np;
    int nk = -1, ns = -1, code = 0;
    if (backwards) {
      w_getsourceseg(ww, *s.lnk, &nk, &ns, &code);
      if (nk == 1 || nk == 2) w_chg_backnet(ww, nk, ns, oldnet, newnet, oldicom, oldpnet, f);
    } else {
      w_getsinkseg(ww, *s.lnk, &nk, &ns, &code);
      if (nk == 1 || nk == 2) w_chg_fwdnet(ww, nk, ns, oldnet, newnet, oldicom, oldpnet, f);
    }
  };
  if (forward_first) {
    // From a sink point: the segments leaving it first, then those arriving.
    for (const bool backwards : {false, true}) {
      ForPoint(p, x, y, [&](int k, int i) {
        visit(k, i, backwards);
        return true;
      });
    }
    return;
  }
  // From a source point: one scan, each segment by how it touches the point.
  ForPoint(p, x, y, [&](int k, int i) {
    // A segment arriving at the point is followed back and any other forward; visit then drops one
    // that merely passes through without starting there.
    const Seg s = At(p, k, i);
    visit(k, i, s.SnkX() == x && s.SnkY() == y);
    return true;
  });
}

// Shared ending of the three cross-diagram carriers.
void CarryInto(sModel* m, int d, int kind, int seg, int oldicom, int newicom, bool stub_test,
               bool forward) {
  sDiagr& D = m->dgrs[d];
  _sCww* ww = D.ww;
  sPage* p = D.page;
  Seg s = At(p, kind, seg);
  if (!s) return;
  const int net = NetOf(p, *s.lnk);
  sNet* n = NetRec(p, net);
  if (!n) return;
  // Compared before the new name is stored, so an unchanged name does not mark the diagram as
  // changed. With stub_test a stub does not mark it either.
  if (n->icom != newicom && (!stub_test || is_not_a_stub(&D, kind, seg))) dirty_dgr_graphic(m, d);
  *s.labd &= static_cast<BYTE>(~kVisit);
  // Has to come before the walk, which reads the new name from this record. It also keeps
  // find_icom from matching this net by the old name again, which is what ends a trip round a
  // circle when the names differ.
  n->icom = newicom;
  // At the limit the name is still stored here but is carried no further.
  if (g_crossings >= kMaxCrossings) return;
  ++g_crossings;
  // Old and new net are the same, so the numbers in this diagram stay as they are and the walk
  // just carries the name on.
  if (forward)
    w_chg_fwdnet(ww, kind, seg, net, net, oldicom, n->pnet, 0);
  else
    w_chg_backnet(ww, kind, seg, net, net, oldicom, n->pnet, 0);
  --g_crossings;
}

bool Enterable(sModel* m, int d) {
  // A negative d is refused, so a caller may pass on a missing child without testing it.
  if (!m || !m->dgrs || d < 0 || d >= m->dgrslots || !DiagSlotInUse(m->dgrs[d])) return false;
  sDiagr& D = m->dgrs[d];
  if (D.sub != 0 || D.meth == kMethIdef3 || !D.ww || !D.page) return false;
  // The walks reach the page through the window, so the window is pointed at this diagram's page
  // before anything is searched.
  D.ww->page = D.page;
  D.inuse |= kDiagVisited;
  return true;
}

int ChildOfBox(const sModel* m, int actid) { return DgrOfActid(m, actid); }

}  // namespace

void ResetNetChangeState() { g_crossings = 0; }

}  // namespace pm::procdata

using namespace pm::procdata;

void w_chg_backnet(_sCww* ww, int kind, int seg, int oldnet, int newnet, int oldicom, int oldpnet,
                   int lab) {
  sDiagr* D = DiagramOf(ww);
  if (!D || !ww->page) return;
  sPage* p = ww->page;
  Seg s = At(p, kind, seg);
  if (!s) return;
  NameNewNet(ww, kind, seg, newnet);
  if (!MayWalk(ww, D, *s.lnk, oldnet, newnet, lab)) return;
  const sNet* nn = NetRec(p, newnet);
  const int ni = nn ? nn->icom : -1;
  const sNlink* l = LinkOf(p, *s.lnk);
  const BYTE labd = *s.labd;
  sModel* m = ww->model;
  // The square must match in all its bits, unlike the border test below. Going back from a source
  // here continues at a sink on the referenced page, hence end 1.
  if ((labd & kSquareSrc) == kSquareSrc && l && (l->lkflags & 3) == 1 &&
      (D->kind == kDiagContext || D->kind == kDiagDecomposition)) {
    w_chg_icom_inrefpage(m, ChildOfBox(m, l->labref), oldicom, ni, 1);
    return;
  }
  if ((labd & kSrcBorder) && !(labd & kSrcStyle) && D->kind == kDiagDecomposition) {
    // The side of the parent's box to look at. A vertical segment running from 300 to 200 gives 6,
    // which find_icom compares with rect[3]; one from 200 to 300 gives 4, compared with rect[1].
    const int side = kind == 1 ? 3 : (*s.snk < *s.src ? 6 : 4);
    w_chg_icom_inparent(m, D->parent, D->actid, oldicom, ni, side);
    return;
  }
  if (kind == 1 && *s.src_actid >= 0 && !(labd & kSrcStyle) &&
      (D->kind == kDiagContext || D->kind == kDiagDecomposition)) {
    const int child = ChildOfBox(m, *s.src_actid);
    // A box without a child diagram does not end the matter: control falls through to Walk from
    // the same point. w_chg_fwdnet differs, as it returns at a box either way.
    if (child >= 0) {
      w_chg_icom_intobox(m, child, oldicom, ni, 5);
      return;
    }
  }
  Walk(ww, kind, seg, s.SrcX(), s.SrcY(), false, oldnet, newnet, oldicom, oldpnet, lab);
}

void w_chg_fwdnet(_sCww* ww, int kind, int seg, int oldnet, int newnet, int oldicom, int oldpnet,
                  int lab) {
  sDiagr* D = DiagramOf(ww);
  if (!D || !ww->page) return;
  sPage* p = ww->page;
  Seg s = At(p, kind, seg);
  if (!s) return;
  NameNewNet(ww, kind, seg, newnet);
  if (!MayWalk(ww, D, *s.lnk, oldnet, newnet, lab)) return;
  const sNet* nn = NetRec(p, newnet);
  const int ni = nn ? nn->icom : -1;
  const sNlink* l = LinkOf(p, *s.lnk);
  const BYTE labd = *s.labd;
  sModel* m = ww->model;
  const bool kind01 = D->kind == kDiagContext || D->kind == kDiagDecomposition;
  if (kind == 1 && (labd & kSquareSnk) == kSquareSnk && l && (l->lkflags & 3) == 1 && kind01) {
    w_chg_icom_inrefpage(m, ChildOfBox(m, l->labref), oldicom, ni, 0);
    return;
  }
  if (kind == 1 && (labd & kSnkBorder) && !(labd & kSnkStyle) && D->kind == kDiagDecomposition) {
    w_chg_icom_inparent(m, D->parent, D->actid, oldicom, ni, 5);
    return;
  }
  if (*s.snk_actid >= 0 && !(labd & kSnkStyle) && kind01) {
    // Stays 3 for a horizontal segment or when the box is not found. With rect[1] = 100 and
    // rect[3] = 160, a vertical segment ending at 100 gives 4 and one ending at 160 gives 6.
    int side = 3;
    if (kind == 2) {
      const int b = get_dab_of_actid(D, *s.snk_actid);
      if (b >= 0) {
        const sDab& box = p->dabs[b];
        side = *s.snk <= box.rect[1] ? 4 : *s.snk >= box.rect[3] ? 6 : 3;
      }
    }
    w_chg_icom_intobox(m, ChildOfBox(m, *s.snk_actid), oldicom, ni, side);
    return;
  }
  Walk(ww, kind, seg, s.SnkX(), s.SnkY(), true, oldnet, newnet, oldicom, oldpnet, lab);
}

void w_chg_icom_intobox(sModel* m, int d, int oldicom, int newicom, int side) {
  if (!Enterable(m, d)) return;
  int kind = 0, seg = -1;
  if (!find_icom(&m->dgrs[d], oldicom, -1, &kind, &seg, 0, side)) return;
  // At side 5 the arrow leaves the child diagram, so it is followed back from there; at the other
  // sides it enters and is followed forward.
  CarryInto(m, d, kind, seg, oldicom, newicom, true, side != 5 ? true : false);
}

void w_chg_icom_inparent(sModel* m, int d, int actid, int oldicom, int newicom, int side) {
  if (!Enterable(m, d)) return;
  int kind = 0, seg = -1;
  if (!find_icom(&m->dgrs[d], oldicom, actid, &kind, &seg, 1, side)) return;
  // The reverse of w_chg_icom_intobox: seen from the parent, side 5 leaves the box and runs
  // forward, while arrows entering the box are followed back.
  CarryInto(m, d, kind, seg, oldicom, newicom, false, side == 5);
}

void w_chg_icom_inrefpage(sModel* m, int d, int oldicom, int newicom, int end) {
  if (!Enterable(m, d)) return;
  int kind = 0;
  const int seg = find_opr(m->dgrs[d].page, oldicom, end, &kind);
  if (seg < 0) return;
  // End 0 finds a source square, where the arrow starts on that page and runs forward; end 1 finds
  // a sink square, followed back.
  CarryInto(m, d, kind, seg, oldicom, newicom, true, end == 0);
}

int find_icom(sDiagr* dgr, int icom, int actid, int* kind, int* seg, int mode, int side) {
  if (kind) *kind = 0;
  if (seg) *seg = -1;
  sPage* p = dgr ? dgr->page : nullptr;
  if (!p) return 0;
  const sDab* box = nullptr;
  if (mode == 1) {
    // The smaller of count and slots, so a count that is too large does not read past the array.
    const int n = p->dabs ? (p->ndabs < p->dabslots ? p->ndabs : p->dabslots) : 0;
    for (int i = 0; i < n && !box; ++i)
      if (p->dabs[i].actid == actid) box = &p->dabs[i];
    if (!box) return 0;
  }
  // The requested side comes first, then 3, 4 and 6 without repeating it: side 4 gives 4, 3, 6. In
  // mode 1, side 5 has no fallbacks, because the loop breaks after it.
  const int order[4] = {side, 3, 4, 6};
  for (int k = 0; k < 4; ++k) {
    const int sd = order[k];
    if (k > 0 && sd == side) continue;
    // Sides 3 and 5 are searched among horizontal segments, 4 and 6 among vertical ones.
    const int want = sd == 3 || sd == 5 ? 1 : 2;
    for (int i = 0; i < Count(p, want); ++i) {
      Seg s = At(p, want, i);
      if ((*s.labd & kVisit) || IcomOf(p, *s.lnk) != icom) continue;
      const BYTE labd = *s.labd;
      bool hit = false;
      if (mode == 0) {
        const bool src_border = (labd & kSrcBorder) && !(labd & kSrcStyle);
        if (sd == 3) hit = src_border;
        // Equal ends count for side 4, so such a segment cannot match side 6 as well.
        if (sd == 4) hit = src_border && *s.src <= *s.snk;
        if (sd == 6) hit = src_border && *s.snk < *s.src;
        if (sd == 5) hit = (labd & kSnkBorder) && !(labd & kSnkStyle);
      } else {
        const bool snk_box = *s.snk_actid == box->actid && !(labd & kSnkStyle);
        if (sd == 3) hit = snk_box;
        if (sd == 4) hit = snk_box && *s.snk == box->rect[1];
        if (sd == 6) hit = snk_box && *s.snk == box->rect[3];
        if (sd == 5) hit = *s.src_actid == box->actid && !(labd & kSrcStyle);
      }
      if (hit) {
        if (kind) *kind = want;
        if (seg) *seg = i;
        return 1;
      }
    }
    if (mode == 1 && sd == 5) break;
  }
  return 0;
}

// Searches horizontal segments before vertical ones and takes the first match. On failure it
// returns -1 with kind 0.
int find_opr(sPage* p, int icom, int end, int* kind) {
  if (kind) *kind = 0;
  const BYTE square = end == 0 ? kSquareSrc : kSquareSnk;
  for (int k = 1; k <= 2; ++k) {
    for (int i = 0; i < Count(p, k); ++i) {
      Seg s = At(p, k, i);
      const sNlink* l = LinkOf(p, *s.lnk);
      if ((*s.labd & square) == square && l && (l->lkflags & 3) == 1 && IcomOf(p, *s.lnk) == icom) {
        if (kind) *kind = k;
        return i;
      }
    }
  }
  return -1;
}

namespace {

// The result tells only whether an unvisited segment of the net touches this point; what the
// deeper calls return is dropped, and they count through g_lklabel and the marks. It expects
// g_lklabel to be -1 on entry, since any other value ends the scan after the first segment.
int ChkNet(int kind, int seg, int net, bool back) {
  sPage* p = g_cww ? g_cww->page : nullptr;
  Seg start = At(p, kind, seg);
  if (!start) return 0;
  const int x = back ? start.SrcX() : start.SnkX();
  const int y = back ? start.SrcY() : start.SnkY();
  const int mine = back ? 1 : 2, theirs = back ? 2 : 1;
  int result = 0;
  bool done = false;
  ForPoint(p, x, y, [&](int k, int i) {
    if (k == kind && i == seg) return true;
    Seg s = At(p, k, i);
    if ((*s.labd & kVisit) || NetOf(p, *s.lnk) != net) return true;
    const bool ends = s.SnkX() == x && s.SnkY() == y;
    const bool starts = s.SrcX() == x && s.SrcY() == y;
    if (!ends && !starts) return true;
    *s.labd |= kVisit;
    result = 1;
    const int before = g_lklabel;
    // A segment ending here is followed back from its source, one starting
    // here forward from its sink.
    const int code = ends ? *s.src_conn : *s.snk_conn;
    // Code 0 goes on without a label test. Any other code tests the link's label, and after that
    // only -1 leads further.
    if (code == 0) {
      ChkNet(k, i, net, ends);
    } else if (g_lklabel == -1) {
      if (link_labeled(*s.lnk)) {
        g_lklabel = mine;
        done = true;
        return false;
      }
      if (code == -1) ChkNet(k, i, net, ends);
    }
    // A deeper call that turned round reports its own direction. In a backward walk (mine 1), a
    // segment starting at the point is walked forward and may set 2; this makes it 1, so the
    // outermost caller sees the side it asked about.
    if (before == -1 && g_lklabel == theirs) g_lklabel = mine;
    if (g_lklabel != -1) {
      done = true;
      return false;
    }
    return true;
  });
  (void)done;
  return result;
}

}  // namespace

int chkbacknet(int kind, int seg, int net) { return ChkNet(kind, seg, net, true); }
int chkfwdnet(int kind, int seg, int net) { return ChkNet(kind, seg, net, false); }
