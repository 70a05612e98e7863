// Arrow style propagation along an arrow's continuations.
#include "modelstudio/drawing/core/arrow_styles.h"

#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model.h"
#include "procdata/core/number_texts.h"

namespace pm::drawing {
namespace {

// In ChildLink a border arrow counts as a continuation only if its attachment at the border end
// holds this value.
constexpr int kBorderEnd = 5000;
constexpr BYTE kSrcBorder = 0x20;
constexpr BYTE kSnkBorder = 0x40;
constexpr int kOffPage = 3;

// Both marks share the labd byte with the border bits: the start mark sits in bits 1-2, the end
// mark in bits 3-4. For labd 0x58 the sink border bit 0x40 is set, EndMark gives 3 (off-page) and
// StartMark gives 0.
int StartMark(BYTE labd) { return (labd >> 1) & 3; }
int EndMark(BYTE labd) { return (labd >> 3) & 3; }

// One segment of either table, with the fields the searches read.
struct Seg {
  // The coordinates run along the segment, x when h is true and y otherwise. An attachment o1 or
  // o2 of 0 means that end is not an end of the arrow, and an activity a1 or a2 of -1 means no box
  // there.
  bool h = true;
  int start = 0, end = 0;
  int o1 = 0, o2 = 0, a1 = -1, a2 = -1;
  BYTE labd = 0;
  int link = -1;
};
Seg Get(const sPage* p, bool h, int i) {
  if (h) {
    const sHseg& s = p->hsegs[i];
    return {true, s.x1, s.x2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd, s.lnk};
  }
  const sVseg& s = p->vsegs[i];
  return {false, s.y1, s.y2, s.src_conn, s.snk_conn, s.src_actid, s.snk_actid, s.labd, s.lnk};
}

// The link's source (sink) segment: the first, horizontal before
// vertical, with a non-zero start (end) attachment.
bool EndSeg(const sPage* p, int link, bool sink, Seg* out) {
  // Returns false and leaves out untouched when the link has no such segment.
  for (int h = 1; h >= 0; --h) {
    const int n = h ? p->nhsegs : p->nvsegs;
    for (int i = 0; i < n; ++i) {
      const Seg s = Get(p, h != 0, i);
      if (s.link == link && (sink ? s.o2 : s.o1) != 0) {
        *out = s;
        return true;
      }
    }
  }
  return false;
}

// A workspace for a diagram: its window's, or one made for the call.
struct Workspace {
  // ww may point at own, so a copy of this object would point into the one it was copied from.
  // Continue keeps it alive for the whole nested call.
  _sCww own{};
  _sCww* ww = nullptr;
  Workspace(sModel* m, int d) {
    if (m->dgrs[d].ww) {
      ww = m->dgrs[d].ww;
    } else {
      // These are the fields AdjustEnd reads from a workspace; a further field used there has to
      // be set here too, or diagrams without a window would see zero.
      own.page = m->dgrs[d].page, own.model = m, own.dgrs = m->dgrs, own.dgrid = d;
      ww = &own;
    }
  }
};

bool Matches(const sPage* p, int link, int icom, const StyleChange& c) {
  const sNlink& l = p->links[link];
  if (!l.inuse || l.net < 0 || l.net >= p->netslots || p->nets[l.net].icom != icom) return false;
  // With mask 3 one matching value is enough, and Apply then sets both. A continuation that has
  // neither old value ends the spread.
  return ((c.mask & 1) && (l.lkflags & 0xF0) == c.oldType) ||
         ((c.mask & 2) && l.width == c.oldWidth);
}

void Continue(sModel* m, int d, int link, bool sink, const StyleChange& c);

// Applies the change to the link of diagram d and goes on from its same end.
void Apply(sModel* m, int d, int link, bool sink, const StyleChange& c) {
  sNlink& l = m->dgrs[d].page->links[link];
  // The low four bits must survive, since their lowest two tell the reference kind that
  // OffpageLink tests: flags 0x21 with new type 0x40 become 0x41.
  if (c.mask & 1) l.lkflags = static_cast<BYTE>((l.lkflags & 0x0F) | (c.newType & 0xF0));
  if (c.mask & 2) l.width = c.newWidth;
  Continue(m, d, link, sink, c);
  invalid_link(m->dgrs[d].hwnd, link);
}

// Closes the recursion: adj_sink_end or adj_source_end runs AdjustEnd on diagram d, whose search
// calls Apply on the next diagram, which comes back here.
void Continue(sModel* m, int d, int link, bool sink, const StyleChange& c) {
  Workspace w(m, d);
  if (sink)
    adj_sink_end(w.ww, link, c.oldType, c.newType, c.oldWidth, c.newWidth, c.mask);
  else
    adj_source_end(w.ww, link, c.oldType, c.newType, c.oldWidth, c.newWidth, c.mask);
}

// Callers pass a diagram's parent or a looked-up index unchecked, so the range test has to come
// before dgrs is indexed.
bool Usable(const sModel* m, int d) {
  return m && d >= 0 && d < m->dgrslots && DiagSlotInUse(m->dgrs[d]) && m->dgrs[d].page;
}

// Walks the sides in order; `take` answers whether segment s of the side
// is the one, which then gets the change.
template <typename Take>
void Search(sModel* m, int d, int side, bool sink, const StyleChange& c, Take take) {
  if (!Usable(m, d)) return;
  const sPage* p = m->dgrs[d].page;
  int order[4];
  SideOrder(side, order);
  for (int k : order) {
    const bool h = k == 3 || k == 5;
    const int n = h ? p->nhsegs : p->nvsegs;
    for (int i = 0; i < n; ++i) {
      const Seg s = Get(p, h, i);
      // The link index is checked before take runs, because the predicates index p->links with it.
      if (s.link < 0 || s.link >= p->linkslots || !take(p, s, k)) continue;
      Apply(m, d, s.link, sink, c);
      // At most one link per search is changed; the remaining segments and sides are not looked
      // at.
      return;
    }
  }
}

// An arrow that leaves a box by its source continues inside the box's decomposition as an arrow
// whose sink lies on the border, so the opposite end is tested. The side just decides whether
// horizontal or vertical segments are tried first.
void ChildLink(sModel* m, int d, int icom, int side, bool sink, const StyleChange& c) {
  Search(m, d, side, sink, c, [&](const sPage* p, const Seg& s, int) {
    if (!sink)
      return s.a2 == -1 && s.o2 == kBorderEnd && (s.labd & kSnkBorder) && EndMark(s.labd) == 0 &&
             Matches(p, s.link, icom, c);
    return s.a1 == -1 && s.o1 == kBorderEnd && (s.labd & kSrcBorder) && StartMark(s.labd) == 0 &&
           Matches(p, s.link, icom, c);
  });
}

// An arrow whose source is on the border comes from a parent arrow that ends at box act, so the
// sink end is compared, and the walk then goes on from that arrow's source.
void ParentLink(sModel* m, int d, int icom, int act, int side, bool sink, const StyleChange& c) {
  if (!Usable(m, d) || m->dgrs[d].kind == kDiagContext) return;
  const int b = get_dab_of_actid(&m->dgrs[d], act);
  if (b < 0) return;
  const int* r = m->dgrs[d].page->dabs[b].rect;
  Search(m, d, side, sink, c, [&](const sPage* p, const Seg& s, int k) {
    const bool h = k == 3 || k == 5;
    // The rect holds left, top, right, bottom. Side 3 compares with r[0], 4 with r[1], 5 with r[2]
    // and 6 with r[3].
    const int edge = k < 5 ? (h ? r[0] : r[1]) : (h ? r[2] : r[3]);
    if (!sink)
      return s.a2 == act && s.end == edge && EndMark(s.labd) == 0 && Matches(p, s.link, icom, c);
    return s.a1 == act && s.start == edge && StartMark(s.labd) == 0 && Matches(p, s.link, icom, c);
  });
}

void OffpageLink(sModel* m, int d, int icom, int act, int side, bool sink, const StyleChange& c) {
  Search(m, d, side, sink, c, [&](const sPage* p, const Seg& s, int) {
    const sNlink& l = p->links[s.link];
    // The reference has to point back: the found link must name the activity of the diagram the
    // walk came from.
    const bool ref = l.labref == act && (l.lkflags & 0x03) == 1;
    if (!sink)
      return (s.labd & kSnkBorder) && EndMark(s.labd) == kOffPage && ref &&
             Matches(p, s.link, icom, c);
    return (s.labd & kSrcBorder) && StartMark(s.labd) == kOffPage && ref &&
           Matches(p, s.link, icom, c);
  });
}

// Finds where one end of the link leads and hands over to the search for that case: a box, the
// diagram border or an off-page reference. The link itself is not changed here, just its
// continuations.
void AdjustEnd(_sCww* ww, int link, bool sink, const StyleChange& c) {
  if (!ww || !ww->page || !ww->model || !ww->model->dgrs || link < 0 || link >= ww->page->linkslots)
    return;
  sModel* m = ww->model;
  const sPage* p = ww->page;
  const sDiagr& cur = m->dgrs[ww->dgrid];
  Seg s;
  if (!EndSeg(p, link, sink, &s)) return;
  const int order = sink ? s.o2 : s.o1;
  if (order == -1) return;
  const int net = p->links[link].net;
  if (net < 0 || net >= p->netslots) return;
  const int icom = p->nets[net].icom;
  const int act = sink ? s.a2 : s.a1;
  const int mark = sink ? EndMark(s.labd) : StartMark(s.labd);
  const int at = sink ? s.end : s.start;
  if (act != -1) {
    if (mark != 0) return;
    const int d = pm::procdata::DgrOfActid(m, act);
    const int b = get_dab_of_actid(&cur, act);
    // A box without a decomposition diagram ends the walk.
    if (d < 0 || b < 0) return;
    const int* r = p->dabs[b].rect;
    int side;
    if (!sink)
      side = s.h ? (r[2] == at ? 5 : 3) : (r[3] == at ? 6 : 4);
    else
      side = s.h ? (r[0] == at ? 3 : 5) : (r[1] == at ? 4 : 6);
    ChildLink(m, d, icom, side, sink, c);
    return;
  }
  // Without a box the position alone tells the border: below 100 is left or top, anything else
  // right or bottom.
  const int side = s.h ? (at < 100 ? 3 : 5) : (at < 100 ? 4 : 6);
  if (mark == 0) {
    if (!(s.labd & (sink ? kSnkBorder : kSrcBorder))) return;
    ParentLink(m, cur.parent, icom, cur.actid, side, sink, c);
  } else if (mark == kOffPage) {
    const sNlink& l = p->links[link];
    if ((l.lkflags & 0x03) != 1 || l.labref < 0) return;
    const int d = pm::procdata::DgrOfActid(m, l.labref);
    if (d >= 0) OffpageLink(m, d, icom, cur.actid, side, sink, c);
  }
}

}  // namespace

void SideOrder(int side, int out[4]) {
  // The given side first, then 4, 6, 5 with the given side's place taken
  // by 3.
  const int rest[3] = {4, 6, 5};
  out[0] = side;
  // Side 5 gives 5, 4, 6, 3 and side 4 gives 4, 3, 6, 5, so each of the four sides appears once.
  for (int k = 0; k < 3; ++k) out[k + 1] = rest[k] == side ? 3 : rest[k];
}

}  // namespace pm::drawing

// The caller changes the link itself; this carries the change on from its source end.
void adj_source_end(_sCww* ww, int link, BYTE oldType, BYTE newType, BYTE oldWidth, BYTE newWidth,
                    int mask) {
  pm::drawing::AdjustEnd(ww, link, false, {oldType, newType, oldWidth, newWidth, mask});
}
void adj_sink_end(_sCww* ww, int link, BYTE oldType, BYTE newType, BYTE oldWidth, BYTE newWidth,
                  int mask) {
  pm::drawing::AdjustEnd(ww, link, true, {oldType, newType, oldWidth, newWidth, mask});
}
