// The group move of a selection and the whole-link and label moves.
#include "modelstudio/diagramwin/core/group_moves.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "modelstudio/arrows/core/box_order.h"
#include "modelstudio/arrows/core/lane_membership.h"
#include "modelstudio/arrows/core/segment_moves.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/diagramwin/core/editor_calls.h"
#include "modelstudio/diagramwin/core/link_reroute.h"
#include "modelstudio/diagramwin/core/link_stack.h"
#include "modelstudio/diagramwin/core/loop_removal.h"
#include "modelstudio/drawing/core/edit_feedback.h"
#include "modelstudio/drawing/core/invalidation.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/segstore.h"

namespace {

constexpr BYTE kMarked = 3;
constexpr BYTE kSelected = 8;
constexpr BYTE kCarriesLabel = 0x01;
constexpr BYTE kSrcBorder = 0x20;
constexpr BYTE kSnkBorder = 0x40;
constexpr int kFreeEnd = 5000;

// A segment in either table, seen the same way: `fixed` across, a and b
// along (source and sink).
struct SegRef {
  bool h;
  int i;
};
struct SegView {
  int* fixed;
  int* a;
  int* b;
  int* o1;
  int* o2;
  int* act1;
  int* act2;
  BYTE* labd;
  int lnk;
};
SegView View(sPage* p, SegRef r) {
  if (r.h) {
    sHseg& s = p->hsegs[r.i];
    return {&s.y,         &s.x1,        &s.x2,   &s.src_conn, &s.snk_conn,
            &s.src_actid, &s.snk_actid, &s.labd, s.lnk};
  }
  sVseg& s = p->vsegs[r.i];
  return {&s.x, &s.y1, &s.y2, &s.src_conn, &s.snk_conn, &s.src_actid, &s.snk_actid, &s.labd, s.lnk};
}
POINT Start(sPage* p, SegRef r) {
  const SegView v = View(p, r);
  return r.h ? POINT{*v.a, *v.fixed} : POINT{*v.fixed, *v.a};
}
POINT End(sPage* p, SegRef r) {
  const SegView v = View(p, r);
  return r.h ? POINT{*v.b, *v.fixed} : POINT{*v.fixed, *v.b};
}

// While a group move runs, the segments of every link, gathered once: the
// move changes coordinates but adds and removes no segment until it sorts
// and re-routes.
const std::vector<std::vector<SegRef>>* s_linkSegs = nullptr;

std::vector<SegRef> SegsOf(sPage* p, int link) {
  if (s_linkSegs) {
    if (link < 0 || link >= static_cast<int>(s_linkSegs->size())) return {};
    return (*s_linkSegs)[link];
  }
  std::vector<SegRef> out;
  for (int i = 0; i < p->nhsegs; ++i)
    if (p->hsegs[i].lnk == link) out.push_back({true, i});
  for (int i = 0; i < p->nvsegs; ++i)
    if (p->vsegs[i].lnk == link) out.push_back({false, i});
  return out;
}
// The link's source (sink) segment: the first with a non-zero source
// (sink) order, horizontal before vertical.
bool EndSeg(sPage* p, int link, bool sink, SegRef* r) {
  for (const SegRef& s : SegsOf(p, link))
    if ((sink ? *View(p, s).o2 : *View(p, s).o1) != 0) {
      *r = s;
      return true;
    }
  return false;
}

int BoxOfAct(const sPage* p, int actid) {
  for (int b = 0; actid >= 0 && b < p->dabslots; ++b)
    if (p->dabs[b].inuse && p->dabs[b].actid == actid) return b;
  return -1;
}

void Snap(_sCww* ww, int* x, int* y) { snapgrid(ww, x, y); }

// The end class bits of one end of a link. The router gives an arrow's
// box end the order 5000 too (an arrow from the border, boxes of one rank):
// an end with a box's activity is attached to that box whatever its order;
// only one without a box is free.
int EndBits(const sPage* p, int order, int actid, int selectedBit, int freeBit, int otherBit) {
  if (order > 0 && actid >= 0) {
    const int b = BoxOfAct(p, actid);
    if (b >= 0) return p->dabs[b].inuse == kSelected ? selectedBit : otherBit;
  }
  if (order == kFreeEnd) return freeBit;
  return 0;
}

void Unmark(sPage* p, std::vector<int>& classes, int link) {
  p->links[link].inuse = 1;
  for (const SegRef& s : SegsOf(p, link)) {
    if (s.h)
      p->hsegs[s.i].live = 1;
    else
      p->vsegs[s.i].live = 1;
  }
  classes[link] = 0;
}

bool In(int c, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), c) != set.end();
}

void InvalidateSeg(HWND window, SegRef r) {
  if (r.h) pm::drawing::invalid_hseg(window, r.i);
  if (!r.h) pm::drawing::invalid_vseg(window, r.i);
}

void SnapEnds(_sCww* ww, sPage* p, SegRef r) {
  SegView v = View(p, r);
  for (int* end : {v.a, v.b}) {
    int x = r.h ? *end : *v.fixed, y = r.h ? *v.fixed : *end;
    snapgrid(ww, &x, &y);
    *end = r.h ? x : y;
    *v.fixed = r.h ? y : x;
  }
}

// 1 when a horizontal (vertical) segment on `fixed` from a to b runs
// through the inside of a box.
int SegmentCrossesBox(const sPage* p, bool h, int fixed, int a, int b) {
  const int lo = std::min(a, b), hi = std::max(a, b);
  for (int k = 0; k < p->dabslots; ++k) {
    const sDab& d = p->dabs[k];
    if (!d.inuse) continue;
    const int* rc = d.rect;
    const int f0 = h ? rc[1] : rc[0], f1 = h ? rc[3] : rc[2];
    const int a0 = h ? rc[0] : rc[1], a1 = h ? rc[2] : rc[3];
    if (fixed > f0 && fixed < f1 && lo < a1 && hi > a0) return 1;
  }
  return 0;
}

// The end of both kinds of move: joining allowed again, the tables sorted,
// joined, sorted and compacted, and every label that now lies over a box
// placed anew.
void FinishMove(HWND window, sDiagr* d) {
  g_lkstkon = s_noheal = 0;
  sort_hsegs(d);
  sort_vsegs(d);
  heal_segs(window);
  sort_hsegs(d);
  sort_vsegs(d);
  compact_segments(window);
  const sPage* p = d->page;
  for (int n = 0; p && p->nets && n < p->netslots; ++n) {
    if (!p->nets[n].inuse || !label_over_box(&p->nets[n], p)) continue;
    pm::drawing::invalid_zag(window, n);
    adj_lab_txt_org(n);
    pm::drawing::invalid_zag(window, n);
  }
  // No squiggle is left across a box the move brought over it.
  for (int n = 0; p && p->nets && n < p->netslots; ++n) {
    const sNet was = p->nets[n];
    if (!pm::diagramwin::ClearSquiggleOfBoxes(d->page, n)) continue;
    // The old squiggle's place and the new one's drawn again.
    const sNet now = d->page->nets[n];
    d->page->nets[n] = was;
    pm::drawing::invalid_zag(window, n);
    d->page->nets[n] = now;
    pm::drawing::invalid_zag(window, n);
  }
  g_dragrecon = 0;
}

}  // namespace

void translate_link(_sCww* ww, int link, int dx, int dy) {
  if (!ww || !ww->page) return;
  sPage* p = ww->page;
  _sCww* saved = g_cww;
  g_cww = ww;
  for (const SegRef& r : SegsOf(p, link)) {
    SegView v = View(p, r);
    if (r.h) pm::drawing::invalid_hseg(nullptr, r.i);
    if (!r.h) pm::drawing::invalid_vseg(nullptr, r.i);
    *v.fixed += r.h ? dy : dx;
    *v.a += r.h ? dx : dy;
    *v.b += r.h ? dx : dy;
    int x = r.h ? *v.a : *v.fixed, y = r.h ? *v.fixed : *v.a;
    Snap(ww, &x, &y);
    *(r.h ? v.a : v.fixed) = x, *(r.h ? v.fixed : v.a) = y;
    x = r.h ? *v.b : *v.fixed, y = r.h ? *v.fixed : *v.b;
    Snap(ww, &x, &y);
    *(r.h ? v.b : v.fixed) = x, *(r.h ? v.fixed : v.b) = y;
    if (r.h) pm::drawing::invalid_hseg(nullptr, r.i);
    if (!r.h) pm::drawing::invalid_vseg(nullptr, r.i);
    const int net = p->links[link].net;
    if ((*v.labd & kCarriesLabel) && net >= 0 && net < p->netslots) {
      sNet& n = p->nets[net];
      pm::drawing::invalid_zag(nullptr, net);
      n.lab_rect[0] += dx, n.lab_rect[2] += dx, n.lab_rect[1] += dy, n.lab_rect[3] += dy;
      n.zag_tx += dx, n.zag_ty += dy;
      n.zag_ax += dx, n.zag_ay += dy;
      Snap(ww, &n.zag_ax, &n.zag_ay);
      adj_lab_txt_org(net);
      pm::drawing::invalid_zag(nullptr, net);
    }
  }
  g_cww = saved;
}

void move_segment_label(HWND window, int kind, int seg, int dx, int dy, int end) {
  sPage* p = pm::procdata::CurrentPage();
  if (!p) return;
  const SegRef r{kind == 1, seg};
  if (seg < 0 || seg >= (r.h ? p->nhsegs : p->nvsegs)) return;
  SegView v = View(p, r);
  const int net = p->links[v.lnk].net;
  if (!(*v.labd & kCarriesLabel) || net < 0 || net >= p->netslots) return;
  sNet& n = p->nets[net];
  const int ax = n.zag_ax, ay = n.zag_ay;
  n.zag_ax += dx;
  const int lo = std::min(*v.a, *v.b), hi = std::max(*v.a, *v.b);
  if (r.h) {
    n.zag_ay += dy;
    n.zag_ax = std::clamp(n.zag_ax, lo, hi);
  } else {
    const int s1 = *v.a, e1 = *v.b;
    const int s0 = end == 1 ? s1 - dy : s1, e0 = end == 2 ? e1 - dy : e1;
    if (e0 != s0) {
      n.zag_ay = s1 + static_cast<int>(std::trunc(static_cast<double>(ay - s0) * (e1 - s1) /
                                                  static_cast<double>(e0 - s0)));
      int x = n.zag_ax;
      snapgrid(g_cww, &x, &n.zag_ay);
      n.zag_ay = std::clamp(n.zag_ay, lo, hi);
    }
  }
  if (!(n.netflags & 0x01)) {
    int tx = r.h ? dx : n.zag_ax - ax;
    const int ty = r.h ? dy : n.zag_ay - ay;
    if (r.h) {
      if (*v.o1 > 0 && *v.act1 >= 0 && n.lab_rect[0] + tx < lo)
        tx = lo - n.lab_rect[0];
      else if (*v.o2 > 0 && *v.act2 >= 0 && n.lab_rect[2] + tx > hi)
        tx = hi - n.lab_rect[2];
    }
    n.lab_rect[0] += tx, n.lab_rect[2] += tx, n.lab_rect[1] += ty, n.lab_rect[3] += ty;
    if (!(n.labflags & 0x80)) n.zag_tx += tx, n.zag_ty += ty;
  }
  adj_lab_txt_org(net);
  (void)window;
}

int count_marked_links_at(const sPage* page, int, int x, int y) {
  sPage* p = const_cast<sPage*>(page);
  std::vector<int> seen;
  auto at = [&](SegRef r) {
    const POINT s = Start(p, r), e = End(p, r);
    if (s.x == e.x && s.y == e.y) return;
    if ((s.x == x && s.y == y) || (e.x == x && e.y == y)) {
      const int l = View(p, r).lnk;
      if (l >= 0 && p->links[l].inuse == kMarked &&
          std::find(seen.begin(), seen.end(), l) == seen.end())
        seen.push_back(l);
    }
  };
  for (int i = 0; i < p->nhsegs; ++i) at({true, i});
  for (int i = 0; i < p->nvsegs; ++i) at({false, i});
  return static_cast<int>(seen.size());
}

int link_crosses_box(const sPage* page, int link) {
  sPage* p = const_cast<sPage*>(page);
  for (const SegRef& r : SegsOf(p, link)) {
    const SegView v = View(p, r);
    if (SegmentCrossesBox(p, r.h, *v.fixed, *v.a, *v.b)) return 1;
  }
  return 0;
}

int trial_move_crosses_box(const sPage* page, int dx, int dy, int link, int kind, int seg,
                           int end) {
  sPage* p = const_cast<sPage*>(page);
  const SegRef r{kind == 1, seg};
  if (!p || seg < 0 || seg >= (r.h ? p->nhsegs : p->nvsegs)) return 0;
  const SegView v = View(p, r);
  const int along = r.h ? dx : dy, across = r.h ? dy : dx;
  const int a = end ? *v.a : *v.a + along, b = end ? *v.b + along : *v.b;
  if (SegmentCrossesBox(p, r.h, *v.fixed + across, a, b)) return 1;
  // The segments of the link meeting the end that stays are stretched by
  // the move across.
  const POINT kept = end ? Start(p, r) : End(p, r);
  for (const SegRef& o : SegsOf(p, link)) {
    if (o.h == r.h) continue;
    const SegView w = View(p, o);
    const POINT s = Start(p, o), e = End(p, o);
    if (s.x == kept.x && s.y == kept.y) {
      if (SegmentCrossesBox(p, o.h, *w.fixed, *w.a + across, *w.b)) return 1;
    } else if (e.x == kept.x && e.y == kept.y) {
      if (SegmentCrossesBox(p, o.h, *w.fixed, *w.a, *w.b + across)) return 1;
    }
  }
  return 0;
}

namespace {

// The links with a segment of non-zero length starting or ending at each
// point, gathered once for the decisions of a group move; a count takes
// only the links still marked.
class PointLinks {
 public:
  explicit PointLinks(sPage* p) {
    auto add = [&](POINT a, int link) { at_[Key(a.x, a.y)].push_back(link); };
    for (int h = 1; h >= 0; --h)
      for (int i = 0, n = h ? p->nhsegs : p->nvsegs; i < n; ++i) {
        const SegRef r{h != 0, i};
        const POINT a = Start(p, r), b = End(p, r);
        if (a.x == b.x && a.y == b.y) continue;
        const int l = View(p, r).lnk;
        add(a, l);
        add(b, l);
      }
    for (auto& [key, links] : at_) {
      std::sort(links.begin(), links.end());
      links.erase(std::unique(links.begin(), links.end()), links.end());
    }
  }
  int Marked(const sPage* p, int x, int y) const {
    const auto it = at_.find(Key(x, y));
    if (it == at_.end()) return 0;
    int n = 0;
    for (int l : it->second) n += l >= 0 && l < p->linkslots && p->links[l].inuse == kMarked;
    return n;
  }

 private:
  static long long Key(int x, int y) {
    return (static_cast<long long>(x) << 32) ^ static_cast<unsigned int>(y);
  }
  std::unordered_map<long long, std::vector<int>> at_;
};

// The boxes a group move moved, grown by the 5 units the router keeps a
// path off a box, filed by cells of the page: the look-up of the segments
// they now cover costs one pass over the segment tables whatever the size
// of the selection.
class MovedBoxes {
 public:
  explicit MovedBoxes(const sPage* p) {
    for (int b = 0; p->dabs && b < p->dabslots; ++b) {
      const sDab& d = p->dabs[b];
      if (d.inuse != kSelected) continue;
      const Rect r{d.rect[0] - 5, d.rect[1] - 5, d.rect[2] + 5, d.rect[3] + 5};
      if (rects_.empty()) {
        all_ = r;
      } else {
        all_ = {std::min(all_.l, r.l), std::min(all_.t, r.t), std::max(all_.r, r.r),
                std::max(all_.b, r.b)};
      }
      for (int cx = Cell(r.l); cx <= Cell(r.r); ++cx)
        for (int cy = Cell(r.t); cy <= Cell(r.b); ++cy)
          cells_[Key(cx, cy)].push_back(static_cast<int>(rects_.size()));
      rects_.push_back(r);
      if (d.actid >= 0) {
        if (d.actid >= static_cast<int>(acts_.size())) acts_.resize(d.actid + 1, 0);
        acts_[d.actid] = 1;
      }
    }
  }
  bool Empty() const { return rects_.empty(); }
  // An end attached to a moved box (an arrow from the border keeps the
  // order 5000 at its box end: the activity tells).
  bool At(int conn, int act) const {
    return conn > 0 && act >= 0 && act < static_cast<int>(acts_.size()) && acts_[act] != 0;
  }
  // Whether a horizontal (vertical) segment on `fixed` from a to b touches
  // a moved box.
  bool Covers(bool h, int fixed, int a, int b) const {
    const Rect s = h ? Rect{std::min(a, b), fixed, std::max(a, b), fixed}
                     : Rect{fixed, std::min(a, b), fixed, std::max(a, b)};
    if (!Meets(all_, s)) return false;
    for (int cx = Cell(std::max(s.l, all_.l)); cx <= Cell(std::min(s.r, all_.r)); ++cx)
      for (int cy = Cell(std::max(s.t, all_.t)); cy <= Cell(std::min(s.b, all_.b)); ++cy) {
        const auto it = cells_.find(Key(cx, cy));
        if (it == cells_.end()) continue;
        for (const int k : it->second)
          if (Meets(rects_[static_cast<size_t>(k)], s)) return true;
      }
    return false;
  }

 private:
  struct Rect {
    int l, t, r, b;
  };
  static bool Meets(const Rect& x, const Rect& y) {
    return x.l <= y.r && y.l <= x.r && x.t <= y.b && y.t <= x.b;
  }
  static int Cell(int v) { return v >= 0 ? v / 256 : -1 - (-1 - v) / 256; }
  static long long Key(int x, int y) {
    return (static_cast<long long>(x) << 32) ^ static_cast<unsigned int>(y);
  }
  std::vector<Rect> rects_;
  Rect all_{0, 0, -1, -1};
  std::vector<unsigned char> acts_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

// After a group move: the arrows that took no part in it (`moved` 0) and
// that a moved box now covers are queued to be routed anew round it,
// border arrows among them; an arrow with an end at a moved box is left to
// the move.
void QueueArrowsUnderMovedBoxes(const sPage* p, const std::vector<bool>& moved) {
  const MovedBoxes boxes(p);
  if (boxes.Empty()) return;
  const int slots = std::max(p->linkslots, 0);
  // 1 covered, 2 attached to a moved box.
  std::vector<unsigned char> state(static_cast<size_t>(slots), 0);
  std::vector<int> covered;
  auto note = [&](int link, bool h, int fixed, int a, int b, int o1, int a1, int o2, int a2) {
    if (link < 0 || link >= slots || moved[static_cast<size_t>(link)]) return;
    unsigned char& s = state[static_cast<size_t>(link)];
    if (s == 2) return;
    if (boxes.At(o1, a1) || boxes.At(o2, a2)) {
      s = 2;
      return;
    }
    if (s == 0 && boxes.Covers(h, fixed, a, b)) {
      s = 1;
      covered.push_back(link);
    }
  };
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i) {
    const sHseg& g = p->hsegs[i];
    if (g.live)
      note(g.lnk, true, g.y, g.x1, g.x2, g.src_conn, g.src_actid, g.snk_conn, g.snk_actid);
  }
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i) {
    const sVseg& g = p->vsegs[i];
    if (g.live)
      note(g.lnk, false, g.x, g.y1, g.y2, g.src_conn, g.src_actid, g.snk_conn, g.snk_actid);
  }
  for (const int link : covered)
    if (state[static_cast<size_t>(link)] == 1) queue_link_for_reroute(link);
}

struct ScopedLinkSegs {
  explicit ScopedLinkSegs(const sPage* p) : segs(static_cast<size_t>(std::max(p->linkslots, 0))) {
    for (int i = 0; i < p->nhsegs; ++i)
      if (p->hsegs[i].lnk >= 0 && p->hsegs[i].lnk < p->linkslots)
        segs[p->hsegs[i].lnk].push_back({true, i});
    for (int i = 0; i < p->nvsegs; ++i)
      if (p->vsegs[i].lnk >= 0 && p->vsegs[i].lnk < p->linkslots)
        segs[p->vsegs[i].lnk].push_back({false, i});
    s_linkSegs = &segs;
  }
  ~ScopedLinkSegs() { End(); }
  void End() { s_linkSegs = nullptr; }
  std::vector<std::vector<SegRef>> segs;
};

}  // namespace

void move_selected_objects(_sCww* ww, int dx, int dy) {
  if (!ww || !ww->page || (dx == 0 && dy == 0)) return;
  _sCww* saved = g_cww;
  g_cww = ww;
  sPage* p = ww->page;
  std::vector<int> classes(static_cast<size_t>(std::max(p->linkslots, 0)), 0);
  g_dragrecon = g_lkstkon = s_noheal = 1;
  ScopedLinkSegs linkSegs(p);
  const PointLinks points(p);
  // Border arrows whose inner end would come too near the edge stay.
  for (int l = 0; l < p->linkslots; ++l) {
    if (p->links[l].inuse != kMarked) continue;
    for (const SegRef& r : SegsOf(p, l)) {
      const SegView v = View(p, r);
      const int d = r.h ? dx : dy, border = r.h ? g_xborder : g_yborder;
      int tested = 0;
      POINT at{};
      if ((*v.labd & kSrcBorder) && *v.o2 == -1)
        tested = *v.b + d, at = End(p, r);
      else if ((*v.labd & kSnkBorder) && *v.o1 == -1)
        tested = *v.a + d, at = Start(p, r);
      else
        continue;
      if (tested <= 20 || tested >= border) {
        Unmark(p, classes, l);
        for (int k = 0; k < p->linkslots; ++k) {
          if (k == l || p->links[k].inuse != kMarked || p->links[k].net != p->links[l].net)
            continue;
          for (const SegRef& o : SegsOf(p, k)) {
            const POINT s = Start(p, o), e = End(p, o);
            if (s.x == e.x && s.y == e.y) continue;
            if (e.x == at.x && e.y == at.y) classes[k] |= pm::diagramwin::kMoveHeldEnd;
            if (s.x == at.x && s.y == at.y) classes[k] |= pm::diagramwin::kMoveHeldStart;
          }
        }
        break;
      }
    }
  }
  // End bits, then the decisions.
  std::vector<SegRef> src(classes.size()), snk(classes.size());
  std::vector<bool> ends(classes.size(), false);
  for (int l = 0; l < p->linkslots; ++l) {
    if (p->links[l].inuse != kMarked) continue;
    if (!EndSeg(p, l, false, &src[l]) || !EndSeg(p, l, true, &snk[l])) continue;
    ends[l] = true;
    const SegView s = View(p, src[l]), k = View(p, snk[l]);
    classes[l] |= EndBits(p, *s.o1, *s.act1, 0x01, 0x04, 0x10);
    classes[l] |= EndBits(p, *k.o2, *k.act2, 0x02, 0x08, 0x20);
  }
  for (int l = 0; l < p->linkslots; ++l) {
    if (!ends[l] || p->links[l].inuse != kMarked) continue;
    const POINT s = Start(p, src[l]), e = End(p, snk[l]);
    const int a = points.Marked(p, s.x, s.y), b = points.Marked(p, e.x, e.y);
    int& c = classes[l];
    if (In(c, {0, 0x100, 0x200})) {
      if (c == 0 && a >= 2 && b >= 2)
        c = 3;
      else if (a >= 2 && c != 0x100)
        c = 0x80;
      else if (b >= 2 && c != 0x200)
        c = 0x40;
    } else if (c == 1) {
      if (b >= 2) c = 3;
    } else if (c == 2) {
      if (a >= 2) c = 3;
    } else if (In(c, {4, 0x10, 0x204, 0x210})) {
      if (b < 2) Unmark(p, classes, l);
    } else if (In(c, {8, 0x20, 0x108, 0x120})) {
      if (a < 2) Unmark(p, classes, l);
    } else if (In(c, {0x0C, 0x18, 0x24, 0x30})) {
      Unmark(p, classes, l);
    }
  }
  sDiagr* dg = &ww->dgrs[ww->dgrid];
  for (int b = 0; b < p->dabslots; ++b)
    if (p->dabs[b].inuse == kSelected) {
      int* r = p->dabs[b].rect;
      r[0] += dx, r[2] += dx, r[1] += dy, r[3] += dy;
      assign_dab_lane(dg, b, 0);
    }
  for (int t = 0; t < p->noteslots; ++t)
    if (p->notes[t].inuse == kSelected) {
      int* r = p->notes[t].rect;
      r[0] += dx, r[2] += dx, r[1] += dy, r[3] += dy;
    }
  for (int l = 0; l < p->linkslots; ++l) {
    if (!ends[l] || p->links[l].inuse != kMarked) continue;
    const int c = classes[l];
    if (c == 0) continue;
    if (c == 3) {
      translate_link(ww, l, dx, dy);
      continue;
    }
    const bool srcMoves = In(c, {1, 0x20, 0x21, 0x80, 0x201});
    const bool snkMoves = In(c, {2, 0x10, 0x12, 0x40, 0x102});
    const bool freeSrc = c == 4 || c == 6;
    const bool freeSnk = c == 8 || c == 9;
    if (!srcMoves && !snkMoves && !freeSrc && !freeSnk) continue;
    const bool atSink = snkMoves || freeSrc;
    SegRef r = atSink ? snk[l] : src[l];
    SegView v = View(p, r);
    const int along = r.h ? dx : dy, across = r.h ? dy : dx;
    const bool single = SegsOf(p, l).size() == 1;
    const bool bends = single && across != 0 && !freeSrc && !freeSnk;
    // The label stays on the segment that carries it (a re-routed arrow
    // takes its label with it).
    if (!bends) move_segment_label(nullptr, r.h ? 1 : 2, r.i, dx, dy, atSink ? 2 : 1);
    if ((freeSrc || freeSnk) && single) {
      *v.fixed += across;
      *(atSink ? v.b : v.a) += along;
      continue;
    }
    if (bends) {
      // A straight arrow whose one end follows the move must bend: it is
      // queued with that end where the box took it, and routed anew.
      const int queued = push_link_stack(l, 0, atSink ? 2 : 1);
      if (queued == 1) {
        sLkstk& e = g_lkstk[g_lkstkcnt - 1];
        int& x = atSink ? e.x2 : e.x1;
        int& y = atSink ? e.y2 : e.y1;
        x += dx, y += dy;
        snapgrid(ww, &x, &y);
      } else if (queued == 0) {
        // A one-segment border arrow: its border end slides along the
        // border, so the arrow shifts across and stretches at the box.
        *v.fixed += across;
        *(atSink ? v.b : v.a) += along;
      }
      continue;
    }
    int* moved = atSink ? v.b : v.a;
    *moved += along;
    int x = r.h ? *moved : *v.fixed, y = r.h ? *v.fixed : *moved;
    snapgrid(ww, &x, &y);
    *moved = r.h ? x : y;
    if (across != 0) {
      // A moved lane separator sorts the tables: the gathered segment
      // lists no longer hold.
      if ((*v.labd & 0x60) == 0x60) linkSegs.End();
      const int old = *v.fixed;
      if (r.h)
        move_hseg_to(nullptr, r.i, old, old + across);
      else
        move_vseg_to(nullptr, r.i, old, old + across);
    }
  }
  // Arrows that now run through a box are routed anew (an entry queued
  // above stays as it is): those stretched at one end, a lone border stub
  // among them, and those moved whole, which may now cross a box left
  // behind.
  std::vector<bool> moved(classes.size(), false);
  for (int l = 0; l < p->linkslots; ++l) {
    if (!ends[l] || p->links[l].inuse != kMarked) continue;
    const int c = classes[l];
    const bool source = In(c, {1, 8, 9, 0x20, 0x21, 0x80, 0x201});
    const bool whole = c == 3;
    if (!whole && !source && !In(c, {2, 4, 6, 0x10, 0x12, 0x40, 0x102})) continue;
    moved[l] = true;
    if (!link_crosses_box(p, l)) continue;
    if (whole || push_link_stack(l, 0, source ? 1 : 2) == 0) queue_link_for_reroute(l);
  }
  linkSegs.End();
  // Then the arrows left where they were that a moved box now covers.
  QueueArrowsUnderMovedBoxes(p, moved);
  dirty_dgr_graphic(ww->model, ww->dgrid);
  sDiagr* d = &ww->dgrs[ww->dgrid];
  sort_hsegs(d);
  sort_vsegs(d);
  if (g_lkstkcnt > 0) reroute_link_stack(d->hwnd, -1, 0);
  g_lkstkcnt = 0;
  renum_model_dgrs(ww);
  FinishMove(d->hwnd, d);
  pm::arrows::InvalidateWindow(d->hwnd, TRUE);
  pm::arrows::UpdateDiagramWindow(d->hwnd);
  g_cww = saved;
}

namespace {

struct Seg {
  int start = 0, end = 0;
  int o1 = 0, o2 = 0, a1 = -1, a2 = -1;
  BYTE labd = 0;
  int link = -1;
};
Seg Get(sPage* p, bool h, int i) {
  const SegView v = View(p, {h, i});
  return {*v.a, *v.b, *v.o1, *v.o2, *v.act1, *v.act2, *v.labd, v.lnk};
}

// Whether any segment attached to the activity would become a point when
// its box moves by d along the segments' direction.
bool MakesPoint(const sPage* p, int act, int d, bool h) {
  const int n = h ? p->nhsegs : p->nvsegs;
  for (int i = 0; i < n; ++i) {
    const Seg s = Get(const_cast<sPage*>(p), h, i);
    if (s.o1 > 0 && s.a1 == act && s.start + d == s.end) return true;
    if (s.o2 > 0 && s.a2 == act && s.end + d == s.start) return true;
  }
  return false;
}

// The first move, changed by a growing zig-zag around it (-5, +5, -10,
// +10, ... for a positive one, mirrored for a negative one) until no
// attached segment becomes a point.
int Zigzag(const sPage* p, int act, int first, bool h) {
  int d = first;
  for (int k = 1; d != 0 && MakesPoint(p, act, d, h) && k < 400; ++k) {
    const int step = (k + 1) / 2 * 5;
    const bool back = (k % 2 == 1) == (first > 0);
    d = back ? first - step : first + step;
  }
  return d;
}

// 2 when the segment's row (column) holds segments of its network at two
// different boxes: a straight arrow there cannot follow the box across.
int RowBoxState(SegRef r) { return r.h ? hseg_row_box_state(r.i) : vseg_column_box_state(r.i); }

}  // namespace

void move_dab_with_arrows(HWND window) {
  _sCww* ww = g_cww;
  if (!ww || !ww->page || g_editidx < 0 || g_editidx >= ww->page->dabslots) return;
  sPage* p = ww->page;
  sDiagr* dg = &ww->dgrs[ww->dgrid];
  const int act = p->dabs[g_editidx].actid;
  g_dragrecon = 1;
  int dx = p->dabs[g_editidx].rect[0] - g_svdab.rect[0];
  int dy = p->dabs[g_editidx].rect[1] - g_svdab.rect[1];
  for (int guard = 0; guard < 20; ++guard) {
    const int ndx = Zigzag(p, act, dx, true), ndy = Zigzag(p, act, dy, false);
    if (ndx == dx && ndy == dy) break;
    dx = ndx, dy = ndy;
  }
  pm::arrows::invalid_dab(ww->model, window, g_editidx);
  int* rect = p->dabs[g_editidx].rect;
  const int* old = g_svdab.rect;
  rect[0] = old[0] + dx, rect[2] = old[2] + dx;
  rect[1] = old[1] + dy, rect[3] = old[3] + dy;
  if (dx == 0 && dy == 0) {
    g_dragrecon = 0;
    return;
  }
  g_lkstkon = s_noheal = 1;
  pm::arrows::invalid_lrect(window, old[0], old[1], old[2], old[3]);
  bool attached = false;
  std::vector<int> translated;

  // The end of segment r at the box (its sink end when `sink`) follows the
  // move, or the link is left queued for the router.
  auto follow = [&](SegRef r, bool sink) {
    const bool h = r.h;
    const int along = h ? dx : dy, across = h ? dy : dx;
    const int link = View(p, r).lnk;
    InvalidateSeg(window, r);
    const int queued = push_link_stack(link, 0, sink ? 2 : 1);
    if (queued == -1) return;
    bool reroute = trial_move_crosses_box(p, dx, dy, link, h ? 1 : 2, r.i, sink ? 1 : 0) != 0;
    if (dg->meth != kMethIdef0 && link_segment_count(p, link) >= 4) reroute = true;
    const int state = RowBoxState(r);
    const int entry = g_lkstkcnt - 1;
    // The stack entry's point of the moved end.
    struct EndRef {
      int* x;
      int* y;
    };
    auto entryEnd = [&]() -> EndRef {
      sLkstk& e = g_lkstk[entry];
      return sink ? EndRef{&e.x2, &e.y2} : EndRef{&e.x1, &e.y1};
    };
    SegView v = View(p, r);
    const int oldAcross = *v.fixed;
    const int otherKind = sink ? *v.o1 : *v.o2;
    auto label = [&](int ldx, int ldy) {
      move_segment_label(window, h ? 1 : 2, r.i, ldx, ldy, sink ? 2 : 1);
    };
    auto moveRow = [&] {
      if (across == 0) return;
      if (h)
        move_hseg_to(window, r.i, oldAcross, oldAcross + across);
      else
        move_vseg_to(window, r.i, oldAcross, oldAcross + across);
    };
    auto carryRow = [&] {
      if (h)
        update_lkstk_row(p, r.i, oldAcross);
      else
        update_lkstk_column(p, r.i, oldAcross);
    };
    const int lo = h ? old[0] : old[1], hi = h ? old[2] : old[3];
    if (state < 2) {
      int* moved = sink ? v.b : v.a;
      const int other = *(sink ? v.a : v.b);
      const int to = *moved + along;
      const bool passes = (*moved == lo && to < other) || (*moved == hi && other < to);
      *moved = to;
      label(h ? along : 0, h ? 0 : along);
      if (queued == 0) {
        moveRow();
      } else if (passes || reroute) {
        *(h ? entryEnd().x : entryEnd().y) = to;
        moveRow();
        if (otherKind == -1)
          carryRow();
        else
          *(h ? entryEnd().y : entryEnd().x) = *View(p, r).fixed;
      } else {
        moveRow();
        push_link_stack(link, 1, sink ? 2 : 1);
        if (g_lkstkcnt > 0 && otherKind == -1) carryRow();
      }
    } else if (queued == 1) {
      // Several boxes share the row: the queued link is routed anew from
      // where the box took its end.
      int* moved = sink ? v.b : v.a;
      *moved += along;
      *v.fixed += across;
      const EndRef e = entryEnd();
      *e.x = h ? *moved : *v.fixed;
      *e.y = h ? *v.fixed : *moved;
      label(dx, dy);
    }
    SnapEnds(ww, p, r);
    InvalidateSeg(window, r);
  };

  // Horizontal segments, then vertical ones; last to first when the box
  // moves down (right), so that rows moved ahead do not meet the next.
  auto visit = [&](bool h) {
    const int across = h ? dy : dx;
    const int n = h ? p->nhsegs : p->nvsegs;
    for (int k = 0; k < n; ++k) {
      const SegRef r{h, across > 0 ? n - 1 - k : k};
      const Seg s = Get(p, r.h, r.i);
      // An end at the box by its activity, whatever its order (a routed
      // arrow from the border has 5000 there).
      const bool atSnk = act >= 0 && s.o2 > 0 && s.a2 == act;
      const bool atSrc = act >= 0 && s.o1 > 0 && s.a1 == act;
      if (!atSnk && !atSrc) continue;
      attached = true;
      SegRef first{}, last{};
      const bool startsHere = EndSeg(p, s.link, false, &first) && [&] {
        const Seg f = Get(p, first.h, first.i);
        return f.o1 > 0 && f.a1 == act;
      }();
      if (atSnk && !startsHere) {
        follow(r, true);
        continue;
      }
      if (!atSrc) continue;  // left to the start side
      const bool endsHere = EndSeg(p, s.link, true, &last) && [&] {
        const Seg l = Get(p, last.h, last.i);
        return l.o2 > 0 && l.a2 == act;
      }();
      if (endsHere) {
        if (std::find(translated.begin(), translated.end(), s.link) == translated.end()) {
          translated.push_back(s.link);
          translate_link(ww, s.link, dx, dy);
        }
        continue;
      }
      follow(r, false);
    }
  };
  visit(true);
  sort_hsegs(dg);
  sort_vsegs(dg);
  visit(false);
  if (attached) dirty_dgr_graphic(ww->model, ww->dgrid);
  sort_hsegs(dg);
  sort_vsegs(dg);
  pm::arrows::invalid_dab(ww->model, window, g_editidx);
  if (g_lkstkcnt > 0) reroute_link_stack(window, g_editidx, ww->model && ww->model->autoadj == 1);
  g_lkstkcnt = 0;
  if (renum_model_dgrs(ww))
    for (int b = 0; b < p->dabslots; ++b)
      if (p->dabs[b].inuse) pm::arrows::invalid_dab(ww->model, window, b);
  FinishMove(window, dg);
}
