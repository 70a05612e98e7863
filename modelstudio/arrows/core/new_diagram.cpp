/*
 * Fills a newly created diagram with its first boxes and, for a decomposition, with the arrows
 * that meet the parent box. init_new_diagram computes a staircase of boxes, enlarging the page if
 * they would be too small, and creates the boxes with their activities. Then, with the parent
 * window locked, it carries arrows over: CopyDfdContext takes whole links for a one-box DFD, and
 * BorderArrows draws a short border segment for each remaining arrow at the parent box. The two
 * share the kMark bit on the parent's segments, so the copy must run first and the marks may be
 * cleared only after both.
 */
#include "modelstudio/arrows/core/new_diagram.h"

#include <algorithm>
#include <cmath>

#include "base/basicutil/string_functions.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/route_arrow.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/diagramwin/core/new_boxes.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

namespace {

// A temporary bit borrowed in the live and inuse bytes of the parent page's records. It must be
// off again in whatever is copied or left behind, since those bytes also hold the record's state.
constexpr BYTE kMark = 0x80;

// The staircase of the boxes: steps, box size and the area they cover.
struct Layout {
  // All in model units; bw and bh also serve as the margin left of and above the first box.
  int dx = 0, dy = 0, bw = 0, bh = 0;
  int right = 0, bottom = 0;  // of the last box
};

// W and H are grid cells of 5 units; n sets the proportions and count the number of steps. For W =
// 200, n = 3, count = 3: d is 17, dx = 47 * 5 = 235, bw = (11 * 15 / 10) * 10 = 160 and right =
// 160 + 470 + 160 = 790 of the page's 1000 units.
Layout StairLayout(int W, int H, int n, int count) {
  Layout l;
  const int d = 4 * n + 5;
  // With more than five boxes the height is computed from one more cell, because the steps get
  // low.
  const int e = count > 5 ? 1 : 0;
  l.dx = (4 * W / d) * 5;
  l.dy = (4 * H / d) * 5;
  l.bw = ((W / d) * 15 / 10) * 10;
  l.bh = (((H / d) + e) * 15 / 10) * 10;
  l.right = l.bw + (count - 1) * l.dx + l.bw;
  l.bottom = l.bh + (count - 1) * l.dy + l.bh;
  return l;
}

// The smallest box the box tool draws, and the size a staircase box gets
// when the page's own staircase would be smaller: room for a name on two
// lines beside the box's number and cost.
constexpr int kToolMinWidth = 60;
constexpr int kToolMinHeight = 40;
constexpr int kReadableWidth = 100;
constexpr int kReadableHeight = 60;

// The staircase on the page; when its boxes would come out smaller than
// the smallest box (many boxes on the page), the staircase of a grid just
// large enough for readable boxes, and the page grows to hold it with the
// staircase's own margins (the box size) inside the border.
Layout FitStairLayout(sDiagr* diagram, sPage* p, int n, int count) {
  Layout l = StairLayout(p->xcells, p->ycells, n, count);
  // A page with a ruler is never enlarged, even when its boxes come out below the tool's minimum.
  if ((l.bw >= kToolMinWidth && l.bh >= kToolMinHeight) || p->ruler != nullptr) return l;
  const int d = 4 * n + 5;
  // Each round moves to the next multiple of d, so W / d rises by one until the box is wide
  // enough. That ends at 7 for the width (7 * 15 / 10 = 10, so 100 units). For 8 boxes d is 37,
  // and W = 140 goes through 148, 185 and 222 to 259.
  int W = p->xcells, H = p->ycells;
  while (StairLayout(W, H, n, count).bw < kReadableWidth) W = (W / d + 1) * d;
  while (StairLayout(W, H, n, count).bh < kReadableHeight) H = (H / d + 1) * d;
  l = StairLayout(W, H, n, count);
  // The border lies 30 inside the last grid line (set_border_extents).
  const int xcells = std::max(p->xcells, (l.right + l.bw + 30 + 4) / 5);
  // Adding 4 before the division rounds up to whole cells. The maximum with the present size means
  // the page can grow but never shrink.
  const int ycells = std::max(p->ycells, (l.bottom + l.bh + 30 + 4) / 5);
  // Area and sheet grow alike, so the sheet's margins stay.
  const int aawdt = std::max(p->aawdt, 5 * xcells - 9), aahgt = std::max(p->aahgt, 5 * ycells - 9);
  // The sheet gets the difference between new and old area, so this must precede the assignment of
  // the new area.
  p->skwdt += aawdt - p->aawdt;
  p->skhgt += aahgt - p->aahgt;
  p->aawdt = aawdt;
  p->aahgt = aahgt;
  // The inverse of 5 * cells - 9 above: 262 columns give an area of 1301, and 1310 / 5 is 262
  // again. An area that was already larger decides the count itself.
  const int columns = (aawdt + 9) / 5, rows = (aahgt + 9) / 5;
  // Both tables are resized from the old cell counts, so xcells and ycells may change only
  // afterwards.
  p->vcol = static_cast<int*>(farzrecalloc(p->vcol, static_cast<DWORD>(p->xcells),
                                           static_cast<DWORD>(columns), sizeof(int)));
  p->hrow = static_cast<int*>(
      farzrecalloc(p->hrow, static_cast<DWORD>(p->ycells), static_cast<DWORD>(rows), sizeof(int)));
  p->xcells = columns;
  p->ycells = rows;
  set_border_extents(diagram);
  return l;
}

// The boxes and their activities.
void MakeBoxes(_sCww* ww, sDiagr* d, int count, const Layout& l) {
  // Takes slots 0 to count - 1 and sets ndabs to count. Data stores and external references go
  // into slots from ndabs on, so this has to run before CopyDfdContext.
  sPage* p = ww->page;
  sModel* m = ww->model;
  if (p->dabslots < count) {
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, count, sizeof(sDab)));
    // Fresh slots need the page's defaults for an unused box, not just zeros.
    for (int i = p->dabslots; i < count; ++i) p->dabs[i] = pm::diagramwin::UnusedDabSlot(p);
    p->dabslots = count;
  }
  const bool flow = d->meth == kMethIdef3 || d->meth == kMethSwimLane;
  int previous = -1;
  for (int i = 0; i < count; ++i) {
    sDab& b = p->dabs[i];
    b.inuse = 1;
    // Plain boxes, as a box drawn with the tool: a slot the array just grew
    // by carries the page's defaults for unused slots in these two bytes.
    b.drawstyle = 0;
    b.bmpjust = 0;
    b.fnt = p->box_fnt;
    b.txtclr = b.bkclr = b.titleclr = 255;
    // IDEF3 and swim lane boxes draw their number from the model, other methods from the page's
    // own counter.
    b.boxnum = flow ? pm::diagramwin::TakeUowNumber(m) : p->pgword++;
    b.rect[0] = l.bw + i * l.dx;
    b.rect[1] = l.bh + i * l.dy;
    b.rect[2] = b.rect[0] + l.bw;
    b.rect[3] = b.rect[1] + l.bh;
    const int a = new_activ(m);
    b.actid = a;
    // When no activity could be made, the box stays with a negative actid and the chain of
    // activities skips it.
    if (a < 0) continue;
    sActiv& act = m->acts[a];
    SetBoxType(d, &act, 0);
    if (d->kind == kDiagContext && !flow) {
      // The top activity has no decomposed parent: a parent index here would
      // make a chain the model file reader refuses when it runs in a circle.
      act.orig = -1;
      d->actid = a;
    } else {
      act.orig = g_parentid;
    }
    // Links each activity to the one before it: the first gets -1, the next the first one's index,
    // and so on.
    act.num = previous;
    previous = a;
  }
  p->ndabs = count;
}

void AddToExplorer(const sDiagr* d, sModel* m, int index) {
  // Only a main diagram (sub 0) that is a context or a decomposition is listed.
  if (d->sub == 0 && (d->kind == kDiagContext || d->kind == kDiagDecomposition))
    pm::arrows::AddExplorerDiagram(m, index);
}

template <typename Seg>
void ClearSegMarks(Seg* segs, int count) {
  for (int i = 0; segs && i < count; ++i) segs[i].live &= static_cast<BYTE>(~kMark);
}

// The one box of a DFD decomposition shows the parent box's data
// stores and external references with the arrows between them and it.
void CopyDfdContext(_sCww* ww, sDiagr* d, _sCww* pww, const sDab& parent_box) {
  sPage* p = ww->page;
  sPage* pp = pww->page;
  sModel* m = ww->model;
  const int P = g_parentid;
  // The box takes the parent box's exact place, not its staircase place, so that the copied
  // segments still meet its sides.
  for (int i = 0; i < 4; ++i) p->dabs[0].rect[i] = parent_box.rect[i];
  ClearSegMarks(pp->hsegs, pp->nhsegs);
  ClearSegMarks(pp->vsegs, pp->nvsegs);
  for (int i = 0; pp->links && i < pp->linkslots; ++i) pp->links[i].inuse &= ~kMark;
  for (int i = 0; pp->nets && i < pp->netslots; ++i) pp->nets[i].inuse &= ~kMark;
  for (int i = 0; pp->dabs && i < pp->dabslots; ++i) pp->dabs[i].inuse &= ~kMark;

  // Returns the activity at the other end of a link, found through the link's first or last
  // segment, or -1 when there is no such segment.
  auto far_activity = [&](int link, bool sink_end) {
    int kind = -1, seg = -1, order = 0;
    if (sink_end)
      w_getsinkseg(pww, link, &kind, &seg, &order);
    else
      w_getsourceseg(pww, link, &kind, &seg, &order);
    if (kind == kSegH && seg >= 0 && seg < pp->nhsegs)
      return sink_end ? pp->hsegs[seg].snk_actid : pp->hsegs[seg].src_actid;
    if (kind == kSegV && seg >= 0 && seg < pp->nvsegs)
      return sink_end ? pp->vsegs[seg].snk_actid : pp->vsegs[seg].src_actid;
    return -1;
  };
  // Marks the whole link: the far box, the link, its net and every segment on it, not just the
  // segment that touches the parent box.
  auto mark_link = [&](int link, int act) {
    const int box = get_dabid_of_actid(pww, act);
    if (box >= 0 && box < pp->dabslots) pp->dabs[box].inuse |= kMark;
    if (!pp->links || link < 0 || link >= pp->linkslots) return;
    pp->links[link].inuse |= kMark;
    const int net = pp->links[link].net;
    if (pp->nets && net >= 0 && net < pp->netslots) pp->nets[net].inuse |= kMark;
    for (int i = 0; i < pp->nhsegs; ++i)
      if (pp->hsegs[i].lnk == link) pp->hsegs[i].live |= kMark;
    for (int i = 0; i < pp->nvsegs; ++i)
      if (pp->vsegs[i].lnk == link) pp->vsegs[i].live |= kMark;
  };
  auto context_end = [&](auto& s) {
    // The segment arrives at or leaves the parent box; the link is then followed to its opposite
    // end.
    const bool at_sink = s.snk_actid == P;
    if (!at_sink && s.src_actid != P) return;
    const int a = far_activity(s.lnk, !at_sink);
    // Only links whose far end is an activity of kind 1 to 4 are taken over; the others are left
    // for BorderArrows.
    if (a < 0 || a >= m->actslots || m->acts[a].kind < 1 || m->acts[a].kind > 4) return;
    mark_link(s.lnk, a);
    // Marks the end at the parent box, 0x10 for a sink and 0x04 for a source. The parent keeps the
    // mark, while the copy on the new page loses it when init_new_diagram cleans the labd bytes.
    s.labd |= at_sink ? 0x10 : 0x04;
  };
  for (int i = 0; pp->hsegs && i < pp->nhsegs; ++i) context_end(pp->hsegs[i]);
  for (int i = 0; pp->vsegs && i < pp->nvsegs; ++i) context_end(pp->vsegs[i]);

  // Links and nets keep their indexes, so the copied segments' links and the
  // links' nets stay valid.
  farzfree(p->links);
  farzfree(p->nets);
  p->links =
      static_cast<sNlink*>(farzmalloc(sizeof(sNlink) * (pp->linkslots > 0 ? pp->linkslots : 1)));
  p->nets = static_cast<sNet*>(farzmalloc(sizeof(sNet) * (pp->netslots > 0 ? pp->netslots : 1)));
  p->linkslots = pp->linkslots;
  p->netslots = pp->netslots;
  p->nlinks = p->nnets = 0;
  for (int i = 0; pp->links && i < pp->linkslots; ++i) {
    if (!(pp->links[i].inuse & kMark)) continue;
    pp->links[i].inuse &= ~kMark;
    p->links[i] = pp->links[i];
    // The ids stay with the parent's link; sharing the pointers would give them two owners.
    p->links[i].qnids[0] = p->links[i].qnids[1] = p->links[i].qnids[2] = nullptr;
    ++p->nlinks;
  }
  for (int i = 0; pp->nets && i < pp->netslots; ++i) {
    if (!(pp->nets[i].inuse & kMark)) continue;
    pp->nets[i].inuse &= ~kMark;
    p->nets[i] = pp->nets[i];
    p->nets[i].qnid = nullptr;
    p->nets[i].lane_udi = nullptr;  // owned by the parent's net
    ++p->nnets;
  }
  for (int i = 0; pp->hsegs && i < pp->nhsegs; ++i) {
    if (!(pp->hsegs[i].live & kMark)) continue;
    sHseg copy = pp->hsegs[i];
    // The copy goes in without the mark, while the parent's segment keeps its own.
    copy.live &= ~kMark;
    add_hseg(d, &copy);
  }
  for (int i = 0; pp->vsegs && i < pp->nvsegs; ++i) {
    if (!(pp->vsegs[i].live & kMark)) continue;
    sVseg copy = pp->vsegs[i];
    copy.live &= ~kMark;
    add_vseg(d, &copy);
  }

  const int one = p->dabs[0].actid;
  for (int i = pp->ndabs; pp->dabs && i < pp->dabslots; ++i) {
    if (!(pp->dabs[i].inuse & kMark)) continue;
    pp->dabs[i].inuse &= ~kMark;
    const sDab source = pp->dabs[i];
    const int S = source.actid;
    if (S < 0 || S >= m->actslots) continue;
    const BYTE kind = m->acts[S].kind, shape = m->acts[S].boxtype;
    // A copy always refers to the first original, never to another copy: an activity whose orig is
    // 5 passes on 5, one with orig -1 passes on its own index.
    const int master = m->acts[S].orig == -1 ? S : m->acts[S].orig;
    sDab* boxes = alloc_other_dab(d, kind);
    int slot = -1;
    // Searches behind the page's ordinary boxes, whose slots end at ndabs.
    for (int b = p->ndabs; boxes && b < p->dabslots && slot < 0; ++b)
      if (!boxes[b].inuse) slot = b;
    if (slot < 0) continue;
    const int a = new_activ(m);
    if (a < 0) continue;
    m->acts[a].kind = kind;
    m->acts[a].boxtype = shape;
    m->acts[a].orig = master;
    p->dabs[slot] = source;
    p->dabs[slot].qnid = nullptr;
    p->dabs[slot].actid = a;
    // Replaces S by the new activity and the parent's activity by that of the one box. Both ends
    // are tested on their own, since one segment can join the two directly.
    auto move_ends = [&](auto& s) {
      if (!s.live) return;
      const BYTE before = s.live;
      bool changed = false;
      if (s.src_actid == S) s.src_actid = a, changed = true;
      if (s.snk_actid == S) s.snk_actid = a, changed = true;
      if (s.src_actid == P) s.src_actid = one, changed = true;
      if (s.snk_actid == P) s.snk_actid = one, changed = true;
      if (changed) s.live = static_cast<BYTE>(before & ~kMark);
    };
    for (int k = 0; k < p->nhsegs; ++k) move_ends(p->hsegs[k]);
    for (int k = 0; k < p->nvsegs; ++k) move_ends(p->vsegs[k]);
  }
  // Clears what the loops above did not reach, for instance a marked box in a slot below
  // pp->ndabs.
  for (int i = 0; pp->links && i < pp->linkslots; ++i) pp->links[i].inuse &= ~kMark;
  for (int i = 0; pp->nets && i < pp->netslots; ++i) pp->nets[i].inuse &= ~kMark;
  for (int i = 0; pp->dabs && i < pp->dabslots; ++i) pp->dabs[i].inuse &= ~kMark;
}

// The border arrows of a decomposition, from the arrows at the parent box.
class BorderArrows {
 public:
  BorderArrows(_sCww* ww, sDiagr* d, _sCww* pww, int parent_index, const sDab& box, const Layout& l)
      : ww_(ww), d_(d), pww_(pww), pp_(pww->page), parent_index_(parent_index), box_(box), l_(l) {
    // Half the box size rounded to the 5-unit grid, used as the length of a border segment: 160
    // gives 80 and 110 gives 55.
    hw_ = ((l.bw + 5) / 10) * 5;
    hh_ = ((l.bh + 5) / 10) * 5;
    const int P = box.actid;
    min_x_ = max_x_ = static_cast<float>(box.rect[0]);
    max_x_ = static_cast<float>(box.rect[2]);
    min_y_ = static_cast<float>(box.rect[1]);
    max_y_ = static_cast<float>(box.rect[3]);
    // The range starts as the parent box and is widened by each segment attached to it, so no
    // position falls outside the scaled range.
    for (int i = 0; i < pp_->nvsegs; ++i) {
      const sVseg& s = pp_->vsegs[i];
      if (s.src_actid != P && s.snk_actid != P) continue;
      min_x_ = std::fmin(min_x_, static_cast<float>(s.x));
      max_x_ = std::fmax(max_x_, static_cast<float>(s.x));
    }
    for (int i = 0; i < pp_->nhsegs; ++i) {
      const sHseg& s = pp_->hsegs[i];
      if (s.src_actid != P && s.snk_actid != P) continue;
      min_y_ = std::fmin(min_y_, static_cast<float>(s.y));
      max_y_ = std::fmax(max_y_, static_cast<float>(s.y));
    }
    // The parent box has an extent, so these only guard a damaged record.
    sx_ = max_x_ > min_x_ ? static_cast<float>(l.right - l.bw) / (max_x_ - min_x_) : 0.0f;
    sy_ = max_y_ > min_y_ ? static_cast<float>(l.bottom - l.bh) / (max_y_ - min_y_) : 0.0f;
  }

  // Spreads the arrows over the whole staircase: a parent range of 100 to 200 maps to 160 to 790
  // in the example layout, so an arrow at 150 lands at 475. The end coordinate tells which side of
  // the box is met, and the direction of the arrow is kept.
  void Run() {
    const int P = box_.actid;
    const int L = box_.rect[0], T = box_.rect[1], R = box_.rect[2], B = box_.rect[3];
    for (int i = 0; i < pp_->nvsegs; ++i) {
      const sVseg s = pp_->vsegs[i];
      // CopyDfdContext has already brought this arrow over with its full route.
      if (s.live & kMark) continue;
      const bool in_top = s.snk_actid == P && s.y2 == T;
      const bool in_bottom = s.snk_actid == P && s.y2 == B;
      const int x = static_cast<int>(
          std::trunc(static_cast<float>(l_.bw) + (static_cast<float>(s.x) - min_x_) * sx_));
      if (in_top || (s.src_actid == P && s.y1 == T)) {
        // Arrows that leave get 5 on whichever side; those that arrive get 4 at the top, 6 at the
        // bottom and 3 at the left or right.
        g_more = in_top ? 4 : 5;
        Vertical(i, x, in_top ? 20 : hh_ + 20, in_top ? hh_ + 20 : 20);
      } else if (in_bottom ||
                 (s.src_actid == P && s.y1 == B && !is_call_arrow(pww_->model, pp_, i))) {
        g_more = in_bottom ? 6 : 5;
        Vertical(i, x, in_bottom ? g_yborder : g_yborder - hh_,
                 in_bottom ? g_yborder - hh_ : g_yborder);
      }
    }
    for (int i = 0; i < pp_->nhsegs; ++i) {
      const sHseg s = pp_->hsegs[i];
      if (s.live & kMark) continue;
      const int y = static_cast<int>(
          std::trunc(static_cast<float>(l_.bh) + (static_cast<float>(s.y) - min_y_) * sy_));
      const bool in_left = s.snk_actid == P && s.x2 == L;
      const bool out_right = s.src_actid == P && s.x1 == R;
      if (in_left || (s.src_actid == P && s.x1 == L)) {
        g_more = in_left ? 3 : 5;
        // Runs between 20 and hw_ + 20 with the label in the middle: hw_ = 80 gives 20 to 100 and
        // a label at 60.
        Horizontal(i, y, in_left ? 20 : hw_ + 20, in_left ? hw_ + 20 : 20, (hw_ + 40) / 2);
      } else if (out_right || (s.snk_actid == P && s.x2 == R)) {
        g_more = out_right ? 5 : 3;
        const int from = out_right ? g_xborder - hw_ : g_xborder;
        const int to = out_right ? g_xborder : g_xborder - hw_;
        Horizontal(i, y, from, to, (from + to) / 2);
      }
    }
  }

 private:
  void Vertical(int seg, int x, int from, int to) {
    int x1 = x, y1 = from, x2 = x, y2 = to;
    snapgrid(ww_, &x1, &y1);
    snapgrid(ww_, &x2, &y2);
    Make(kSegV, seg, pp_->vsegs[seg].lnk, x1, y1, y2, x1, (y1 + y2) / 2);
  }
  void Horizontal(int seg, int y, int from, int to, int label_x) {
    Make(kSegH, seg, pp_->hsegs[seg].lnk, y, from, to, label_x, y);
  }

  // The one segment of a border arrow in a new net copied from the parent
  // segment's net, and its label (and the parent's, for a new ICOM).
  void Make(int kind, int pseg, int plink, int fixed, int from, int to, int lx, int ly) {
    sPage* p = ww_->page;
    sModel* m = ww_->model;
    if (!pp_->links || plink < 0 || plink >= pp_->linkslots) return;
    // The segment makers use the current arrow type, so it is taken from the parent's link first;
    // init_new_diagram restores the former type at the end.
    set_arrtyp_from_link(&pp_->links[plink]);
    const int pnet = pp_->links[plink].net;
    if (!pp_->nets || pnet < 0 || pnet >= pp_->netslots) return;
    const int net = new_net(d_);
    if (net < 0) return;
    sNet& n = p->nets[net];
    // The whole record is overwritten by the parent's net, so the state byte that new_net set is
    // saved and put back, and the net's own index is written again.
    const BYTE inuse = n.inuse;
    n = pp_->nets[pnet];
    n.qnid = nullptr;
    n.lane_udi = nullptr;  // owned by the parent's net
    n.pnet = net;
    n.netflags = 0;
    n.labflags = static_cast<BYTE>(kind == kSegV ? 2 : 1);
    n.inuse = inuse;
    if (kind == kSegV)
      mk_vseg(fixed, from, to, kConnOpen, kConnOpen, -1, net);
    else
      mk_hseg(fixed, from, to, kConnOpen, kConnOpen, -1, net);
    g_lbd_mx = lx, g_lbd_my = ly;
    snapgrid(ww_, &g_lbd_mx, &g_lbd_my);
    g_edittype = kind;
    // g_newidx is the segment just made; label placement works on the segment named by g_edittype
    // and g_editidx.
    g_editidx = g_newidx;
    if (pp_->nets[pnet].icom != -1) {
      set_icom_txtorg(d_->hwnd, net);
      return;
    }
    const int icom = new_icom(m);
    // Without a new ICOM the segment stays, but unlabelled.
    if (icom < 0) return;
    m->icoms[icom].name = CopyStr(LoadMsgStr1d(pm::uiresources::kStrUnnamedArrow, icom));
    p->nets[net].icom = icom;
    // Giving the parent's net the same ICOM keeps both pages in step. A further segment of that
    // net then finds it set and takes the short path above.
    pp_->nets[pnet].icom = icom;
    dirty_dgr_graphic(m, parent_index_);
    BYTE* plabd = kind == kSegV ? &pp_->vsegs[pseg].labd : &pp_->hsegs[pseg].labd;
    *plabd |= kLabdLabel;
    set_icom_txtorg(d_->hwnd, net);

    if (kind == kSegV) {
      const sVseg& s = pp_->vsegs[pseg];
      g_lbd_mx = s.x, g_lbd_my = (s.y1 + s.y2) / 2;
    } else {
      const sHseg& s = pp_->hsegs[pseg];
      g_lbd_mx = (s.x1 + s.x2) / 2, g_lbd_my = s.y;
    }
    snapgrid(pww_, &g_lbd_mx, &g_lbd_my);
    // The net index passed below belongs to the parent's page, so g_cww has to be the parent
    // during the call and the child again before the next arrow is made.
    _sCww* const child = g_cww;
    g_cww = pww_;
    g_edittype = kind;
    g_editidx = pseg;
    g_supupdateflg = 0;
    const sDiagr* pd = pm::procdata::WorkspaceDiagram(pww_);
    set_icom_txtorg(pd ? pd->hwnd : nullptr, pnet);
    g_supupdateflg = 1;
    g_cww = child;
  }

  _sCww* ww_;
  sDiagr* d_;
  _sCww* pww_;
  sPage* pp_;
  int parent_index_;
  sDab box_;
  Layout l_;
  int hw_ = 0, hh_ = 0;
  float min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0, sx_ = 0, sy_ = 0;
};

}  // namespace

// Expects g_cww to be the new diagram's workspace and, for a decomposition, gp_pww, g_parentbox
// and g_parentid to describe the box being decomposed. Does nothing for a count of zero or less.
void init_new_diagram(int count) {
  _sCww* ww = g_cww;
  sDiagr* d = pm::procdata::WorkspaceDiagram(ww);
  if (!d || !ww->page || !ww->model || count <= 0) return;
  sPage* p = ww->page;
  sModel* m = ww->model;
  const int index = ww->dgrid;
  const BYTE saved_arrtyp = g_arrtyp;
  const bool one_box_dfd = d->kind == kDiagDecomposition && count == 1 && g_extype == 1;
  // A single DFD box is laid out with the proportions for four, so the border arrows come out
  // shorter: with W = 200 the width is 130 instead of 330.
  const Layout l = FitStairLayout(d, p, one_box_dfd ? 4 : count, count);
  MakeBoxes(ww, d, count, l);
  // IDEF3 diagrams get boxes only; no arrows are taken from the parent.
  if (d->meth == kMethIdef3) {
    AddToExplorer(d, m, index);
    return;
  }

  if (gp_pww && gp_pww->page) {
    lock_pwin();
    // Segment makers may lock and release the parent on their own, so the
    // parent is held here rather than read from g_pww.
    _sCww* const pww = g_pww;
    sPage* const pp = pww->page;
    const int parent_index = pww->dgrid;
    if (d->kind == kDiagDecomposition) {
      p->zoom = pp->zoom;
      ww->zoom = pww->zoom;
      set_scl(ww, p->zoom);
      ww->zoom = p->zoom;
    }
    if (pp->dabs && g_parentbox >= 0 && g_parentbox < pp->dabslots) {
      // Copied by value, so the later steps do not depend on the parent's box table staying in
      // place.
      const sDab box = pp->dabs[g_parentbox];
      if (one_box_dfd) CopyDfdContext(ww, d, pww, box);
      g_supupdateflg = 1;
      s_sourcebox = -1;
      s_sourcetype = -1;
      BorderArrows(ww, d, pww, parent_index, box, l).Run();
      if (one_box_dfd) {
        // The marks have served BorderArrows and must not stay in the parent's records.
        ClearSegMarks(pp->hsegs, pp->nhsegs);
        ClearSegMarks(pp->vsegs, pp->nvsegs);
      }
    }
    // Reset even when there was no valid parent box, so that later edits start from the normal
    // state.
    g_supupdateflg = 0;
    g_more = 0;
    unlock_pwin();
  }

  g_arrtyp = saved_arrtyp;
  // No tunnel style survives the copy; every segment carries its label bit.
  for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
    if (p->hsegs[i].live) p->hsegs[i].labd = static_cast<BYTE>((p->hsegs[i].labd & 0xE1) | 1);
  // The mask 0xE1 clears bits 0x02 to 0x10: 0x94 becomes 0x80, and with the label bit 0x81.
  for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
    if (p->vsegs[i].live) p->vsegs[i].labd = static_cast<BYTE>((p->vsegs[i].labd & 0xE1) | 1);
  // Comes last, when boxes and arrows are complete.
  AddToExplorer(d, m, index);
}
