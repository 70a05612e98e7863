/*
 * Keeps arrows at a diagram's border in step with their counterparts one level up or down in the
 * decomposition. mk_border_seg takes a segment end: at a box it turns to the child diagram, at the
 * border to the parent's box. It first looks for a tunnelled counterpart of the same icom and
 * clears its mark, and otherwise has mk_border_icom or mk_parent_icom draw a new arrow. The other
 * diagram is handed over through gp_pww and g_pww, set by lock_pwin and dropped by unlock_pwin,
 * while g_cww is switched to it only during drawing.
 */
#include "procdata/geometry/border_arrows.h"

#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::procdata::drawobj;

namespace pm::procdata {
namespace {

using seg::H;
using seg::V;

// The box of a page with an activity id, among its first ndabs slots; -1.
int FindBox(const sPage* p, int actid) {
  if (!p || !p->dabs) return -1;
  // Both limits apply, so a count larger than the table cannot lead past its end.
  const int n = p->ndabs < p->dabslots ? p->ndabs : p->dabslots;
  for (int i = 0; i < n; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid == actid) return i;
  return -1;
}

void ClearTunnel(BYTE* labd, bool at_sink) {
  *labd &= static_cast<BYTE>(~(at_sink ? kLabdSnkTunnel : kLabdSrcTunnel));
}

// Needs a found end: any kind other than kSegH indexes vsegs, so callers test kind >= 0 first.
BYTE* LabdOf(const sPage* p, const SegEnd& e) {
  if (e.kind == kSegH) return &p->hsegs[e.seg].labd;
  return &p->vsegs[e.seg].labd;
}

int Tunnel(BYTE labd, bool at_sink) { return at_sink ? SnkTunnel(labd) : SrcTunnel(labd); }

// This and the next tests serve as accept filters for the counterpart searches; at_sink tells
// which end's tunnel code to read.
bool UntunnelledEnd(BYTE labd, bool at_sink) { return Tunnel(labd, at_sink) == 0; }
// Narrower than AnyTunnel, which takes every non-zero code.
bool MarkedEnd(BYTE labd, bool at_sink) {
  const int t = Tunnel(labd, at_sink);
  return t == 1 || t == 2;
}
bool AnyTunnel(BYTE labd, bool at_sink) { return Tunnel(labd, at_sink) != 0; }
// The counterpart of sides 34 and 36 counts when its sink end is marked.
bool MarkedSink(BYTE labd, bool) { return MarkedEnd(labd, true); }

int IcomOfSeg(const sPage* p, int link) { return SegIcom(p, link); }

// Fraction of an offset along a span; negative offsets count 0, a span of
// 0 gives 1.
float Fraction(int offset, int span) {
  if (span <= 0) return 1.0f;
  // There is no upper cut here: 30 of 120 gives 0.25, but 150 of 120 gives 1.25.
  if (offset < 0) offset = 0;
  return static_cast<float>(offset) / static_cast<float>(span);
}

// Restores g_cww when it goes.
class CwwScope {
 public:
  // CurrentPage and the label layout work on g_cww, so drawing in another diagram has to switch
  // it; the destructor brings it back on each early return. A copy would restore it twice, hence
  // the deleted copying.
  CwwScope() : saved_(g_cww) {}
  ~CwwScope() { g_cww = saved_; }
  CwwScope(const CwwScope&) = delete;
  CwwScope& operator=(const CwwScope&) = delete;

 private:
  _sCww* saved_;
};

// The first free lane for a border arrow: the start coordinate, then +5,
// -5, +10, -10 ... until no segment end lies at the border point.
int FreeLane(int start, bool vary_y, int fixed, int limit) {
  // k = 1 and 2 give a step of 5, k = 3 and 4 a step of 10. The limit is a cell count and a cell
  // is 5 units, so the search reaches one page length each way before it falls back on start.
  for (int k = 0; k <= 2 * limit; ++k) {
    const int step = (k + 1) / 2 * 5;
    const int v = k == 0 ? start : (k % 2 ? start + step : start - step);
    if (vary_y ? chk_conn(fixed, v) == 0 : chk_conn(v, fixed) == 0) return v;
  }
  return start;
}

void PlaceLabel(int net, int lx, int ly, int edittype, HWND hwnd) {
  sPage* p = CurrentPage();
  if (!p || !p->nets || net < 0 || net >= p->netslots) return;
  // g_editidx is not set here; set_icom_txtorg takes it as it stands.
  p->nets[net].labflags = static_cast<BYTE>(edittype);
  g_lbd_mx = lx;
  g_lbd_my = ly;
  snapgrid(g_cww, &g_lbd_mx, &g_lbd_my);
  g_edittype = edittype;
  set_icom_txtorg(hwnd, net);
}

// Whether a segment of the page matches a row of the border counterpart
// table, and which of its ends is the border end.
template <typename T>
bool BorderRow(const typename T::Seg& s, int side, bool* at_sink) {
  // The flag at_sink may be written even when the row does not match, so it counts only after a
  // true result.
  const bool src_b = (s.labd & kLabdSrcBorder) != 0, snk_b = (s.labd & kLabdSnkBorder) != 0;
  if constexpr (T::kKind == kSegH) {
    if (side == 3 || side == 35) return *at_sink = false, src_b;
    if (side == 5 || side == 33) return *at_sink = true, snk_b;
    return false;
  } else {
    // For a vertical segment the direction tells top from bottom: an arrow entering at the top
    // border runs down, one entering at the bottom runs up. A segment of zero length counts as
    // down.
    const bool down = s.y1 <= s.y2;
    switch (side) {
      case 4:
        return *at_sink = false, src_b && down;
      case 6:
        return *at_sink = false, src_b && !down;
      case 34:
        return *at_sink = true, snk_b && !down;
      case 36:
        return *at_sink = true, snk_b && down;
      default:
        return false;
    }
  }
}

// The mirror of BorderRow: an arrow that starts at the border of the child ends at the box of the
// parent, so the ends are swapped. Vertical rows also compare the end with the box's top or bottom
// edge; horizontal ones do not look at the edge, so sides 3 and 35 match alike.
template <typename T>
bool BoxRow(const typename T::Seg& s, const sDab& b, int side, bool* at_sink) {
  if constexpr (T::kKind == kSegH) {
    if (side == 3 || side == 35) return *at_sink = true, s.snk_actid == b.actid;
    if (side == 5 || side == 33) return *at_sink = false, s.src_actid == b.actid;
    return false;
  } else {
    switch (side) {
      case 4:
        return *at_sink = true, s.snk_actid == b.actid && s.y2 == b.rect[1];
      case 6:
        return *at_sink = true, s.snk_actid == b.actid && s.y2 == b.rect[3];
      case 34:
        return *at_sink = false, s.src_actid == b.actid && s.y1 == b.rect[1];
      case 36:
        return *at_sink = false, s.src_actid == b.actid && s.y1 == b.rect[3];
      default:
        return false;
    }
  }
}

template <typename T, typename Row>
SegEnd FindIn(const sPage* p, int icom, bool (*accept)(BYTE, bool), Row row) {
  // The first match in slot order wins. Without one the default SegEnd is returned, which callers
  // recognise by its negative kind.
  for (int i = 0; i < seg::Size<T>(p); ++i) {
    const auto& s = T::Table(p)[i];
    bool at_sink = false;
    if (!row(s, &at_sink) || IcomOfSeg(p, s.lnk) != icom) continue;
    if (accept && !accept(s.labd, at_sink)) continue;
    return SegEnd{T::kKind, i, at_sink};
  }
  return {};
}

// The side of a box that a segment end at the box uses.
int BoxEndSide(int kind, bool at_sink, const seg::SegView& v, const sDab& b) {
  // Edges are compared exactly and anything else falls to the usual side. With a box from 100 to
  // 220, a horizontal sink at 220 is kConnInRight, while 100 or any other value is kConnInLeft.
  if (kind == kSegH) {
    if (!at_sink) return v.src == b.rect[0] ? kConnOutLeft : kConnOutRight;
    return v.snk == b.rect[2] ? kConnInRight : kConnInLeft;
  }
  if (!at_sink) return v.src == b.rect[1] ? kConnOutTop : kConnOutBottom;
  return v.snk == b.rect[1] ? kConnInTop : kConnInBottom;
}

}  // namespace

// Fills out with the sides on which a counterpart may lie, the side itself first and then the
// alternatives. An unknown side returns false and leaves out untouched.
bool SideList(int side, BYTE meth, int out[4]) {
  // IDEF0 folds the extra sides into the two basic ones before the lookup: 35 becomes 3, while 33,
  // 34 and 36 become 5.
  if (meth == kMethIdef0) {
    if (side == 35)
      side = 3;
    else if (side > 30)
      side = 5;
  }
  // Input rows here repeat a side: 3 yields 3, 3, 4, 6 and 4 yields 4, 3, 4, 6. Callers skip,
  // replace or simply search the repeat again.
  static constexpr int kIdef0[][5] = {
      {3, 3, 3, 4, 6}, {4, 4, 3, 4, 6}, {6, 6, 3, 4, 6}, {5, 5, 33, 34, 36}};
  static constexpr int kOther[][5] = {{3, 3, 4, 6, 35},    {4, 4, 3, 6, 35},   {6, 6, 3, 4, 35},
                                      {35, 35, 3, 4, 6},   {5, 5, 33, 34, 36}, {33, 33, 34, 36, 5},
                                      {34, 34, 33, 36, 5}, {36, 36, 33, 34, 5}};
  const auto find = [&](const auto& table) {
    for (const auto& row : table) {
      if (row[0] != side) continue;
      for (int k = 0; k < 4; ++k) out[k] = row[k + 1];
      return true;
    }
    return false;
  };
  return meth == kMethIdef0 ? find(kIdef0) : find(kOther);
}

// Gives -1 both for a link without a valid net and for a net that has no icom yet.
int SegIcom(const sPage* page, int link) {
  const int net = LinkNet(page, link);
  if (!page || !page->nets || net < 0 || net >= page->netslots) return -1;
  return page->nets[net].icom;
}

// Vertical segments are searched only when no horizontal one fits. A null accept takes an end
// whatever its tunnel code.
SegEnd FindBorderCounterpart(const sPage* page, int icom, int side,
                             bool (*accept)(BYTE labd, bool at_sink)) {
  SegEnd e = FindIn<H>(page, icom, accept, [&](const sHseg& s, bool* at_sink) {
    return BorderRow<H>(s, side, at_sink);
  });
  if (e.kind < 0)
    e = FindIn<V>(page, icom, accept,
                  [&](const sVseg& s, bool* at_sink) { return BorderRow<V>(s, side, at_sink); });
  return e;
}

SegEnd FindBoxCounterpart(const sPage* page, int icom, const sDab& box, int side,
                          bool (*accept)(BYTE labd, bool at_sink)) {
  SegEnd e = FindIn<H>(page, icom, accept, [&](const sHseg& s, bool* at_sink) {
    return BoxRow<H>(s, box, side, at_sink);
  });
  if (e.kind < 0)
    e = FindIn<V>(page, icom, accept,
                  [&](const sVseg& s, bool* at_sink) { return BoxRow<V>(s, box, side, at_sink); });
  return e;
}

// Sets the border globals to those of the given page for the lifetime of the object: 160 cells
// give 160 * 5 - 30 = 770. A null page leaves them as they are.
BorderScope::BorderScope(const sPage* page) : x_(g_xborder), y_(g_yborder) {
  if (page) {
    g_xborder = page->xcells * 5 - 30;
    g_yborder = page->ycells * 5 - 30;
  }
}

BorderScope::~BorderScope() {
  g_xborder = x_;
  g_yborder = y_;
}

}  // namespace pm::procdata

using namespace pm::procdata;

void lock_pwin() {
  // With gp_pww null the earlier g_pww stays in place, so callers test gp_pww before locking.
  if (gp_pww) g_pww = gp_pww;
}

// Only g_pww is dropped; gp_pww keeps its last value.
void unlock_pwin() { g_pww = nullptr; }

// Finds the box of the parent diagram that this diagram decomposes. A result of 0 or more leaves
// the parent locked and the caller must unlock it; with -1 nothing stays locked by this call.
int lockparentdiagww(_sCww* ww) {
  const sDiagr* d = WorkspaceDiagram(ww);
  if (!d || d->sub != 0 || d->kind != kDiagDecomposition || d->parent < 0 ||
      d->parent >= ww->model->dgrslots)
    return -1;
  const sDiagr& parent = ww->dgrs[d->parent];
  gp_pww = parent.ww;
  if (!gp_pww) return -1;
  lock_pwin();
  const int box = FindBox(g_pww->page, d->actid);
  if (box < 0) unlock_pwin();
  return box;
}

// Null means either that the activity has no decomposition or that its diagram has no workspace;
// callers treat both as no child.
_sCww* get_child_ww(_sCww* ww, int actid) {
  const sModel* m = ww ? ww->model : nullptr;
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kDiagDecomposition && d.sub == 0 && d.actid == actid)
      return d.ww;
  }
  return nullptr;
}

// Tells whether the child diagram of an activity already shows the icom on a fitting side. It also
// gives 1 when there is no child, since nothing is lacking then; 0 means an icom of -1 or a child
// without a match.
int chk_child_icom(int icom, int actid, int side) {
  if (icom == -1) return 0;
  gp_pww = get_child_ww(g_cww, actid);
  if (!gp_pww) return 1;
  lock_pwin();
  const sDiagr* child = WorkspaceDiagram(g_pww);
  int sides[4];
  int result = 0;
  if (child && SideList(side, child->meth, sides)) {
    for (int s : sides) {
      // Top and bottom outputs must carry a tunnel mark at the sink, the others must have none.
      // For side 5 outside IDEF0 that means 5 and 33 unmarked, then 34 and 36 marked.
      const bool sink_marked = s == kConnOutTop || s == kConnOutBottom;
      if (FindBorderCounterpart(g_pww->page, icom, s, sink_marked ? MarkedSink : UntunnelledEnd)
              .kind >= 0) {
        result = 1;
        break;
      }
    }
  }
  unlock_pwin();
  return result;
}

// Direction 0 looks at the border of the activity's child, any other value at the parent's box. At
// most one tunnel is cleared, and 1 tells the caller that the counterpart exists and need not be
// drawn.
int clr_counterpart_tunnel(_sCww* ww, int icom, int actid, int direction, int side) {
  if (icom == -1) return 0;
  int sides[4];
  int result = 0;
  if (direction == 0) {
    gp_pww = get_child_ww(ww, actid);
    if (!gp_pww) return 0;
    lock_pwin();
    const sDiagr* child = WorkspaceDiagram(g_pww);
    if (child && SideList(side, child->meth, sides)) {
      // Repeats of the first side make room for the opposite one: 3, 3, 4, 6 becomes 3, 35, 4, 6,
      // so a right-hand input is also found in an IDEF0 child.
      for (int k = 1; k < 4; ++k)
        if (sides[k] == sides[0]) sides[k] = sides[0] < 30 ? kConnInRight : kConnOutRight;
      for (int s : sides) {
        const SegEnd e = FindBorderCounterpart(g_pww->page, icom, s, MarkedEnd);
        if (e.kind >= 0) {
          ClearTunnel(LabdOf(g_pww->page, e), e.at_sink);
          result = 1;
          break;
        }
      }
    }
  } else {
    const int box = lockparentdiagww(ww);
    // No unlock is needed here, because lockparentdiagww releases the parent itself when it fails.
    if (box < 0) return 0;
    const sDiagr* parent = WorkspaceDiagram(g_pww);
    if (parent && SideList(side, parent->meth, sides)) {
      for (int s : sides) {
        const SegEnd e =
            FindBoxCounterpart(g_pww->page, icom, g_pww->page->dabs[box], s, AnyTunnel);
        if (e.kind >= 0) {
          ClearTunnel(LabdOf(g_pww->page, e), e.at_sink);
          result = 1;
          break;
        }
      }
    }
  }
  unlock_pwin();
  return result;
}

// Looks in the parent diagram for a tunnelled arrow of the icom at the activity's box and clears
// that tunnel. 1 means one was found; 0 leaves the caller to draw the arrow.
int chk_parent_conn(int parent, int actid, int icom, int side) {
  const sDiagr* d = WorkspaceDiagram(g_cww);
  if (!d || d->kind != kDiagDecomposition) return 0;
  const sModel* m = g_cww->model;
  if (parent < 0 || parent >= m->dgrslots || !m->dgrs[parent].ww) return 0;
  // gp_pww is borrowed for the lookup and put back at the end, so a caller's own value survives.
  _sCww* const saved = gp_pww;
  gp_pww = m->dgrs[parent].ww;
  lock_pwin();
  int result = 0;
  const sPage* p = g_pww->page;
  const int box = FindBox(p, actid);
  int sides[4];
  const BYTE meth = m->dgrs[parent].meth;
  if (box >= 0 && icom != -1 && SideList(side, meth, sides)) {
    for (int k = 0; k < 4; ++k) {
      if (k > 0 && sides[k] == sides[0]) continue;
      const SegEnd e = FindBoxCounterpart(p, icom, p->dabs[box], sides[k], AnyTunnel);
      if (e.kind >= 0) {
        ClearTunnel(LabdOf(p, e), e.at_sink);
        result = 1;
        break;
      }
      // In IDEF0 an output is looked for on the right only, so the search ends before 33, 34 and
      // 36.
      if (meth == kMethIdef0 && sides[k] == kConnOutRight) break;
    }
  }
  gp_pww = saved;
  return result;
}

// Draws a short arrow at the border of the child diagram for an arrow that meets its box in the
// parent. The caller must have locked the child in g_pww; each way out releases it.
void mk_border_icom(int side, float frac, int icom) {
  const sDiagr* child = WorkspaceDiagram(g_pww);
  if (!child || !g_pww->page) {
    unlock_pwin();
    return;
  }
  // IDEF3 and swim lane diagrams get no border arrows.
  if (child->meth == kMethIdef3 || child->meth == kMethSwimLane) {
    unlock_pwin();
    return;
  }
  if (side == kConnOutBottom && child->meth == kMethIdef0) side = kConnOutRight;
  CwwScope cww;
  g_cww = g_pww;
  sPage* p = g_cww->page;
  // Must follow the switch of g_cww, as it takes the borders from the child's page. It is undone
  // first, before g_cww returns.
  BorderScope borders(p);
  sDiagr* d = &g_cww->dgrs[g_cww->dgrid];
  const HWND hwnd = d->hwnd;

  if (frac < 0.0f) frac = 0.0f;
  if (frac > 1.0f) frac = 1.0f;
  int first = -1, last = -1;
  // The fraction is spread from the top left of the first box in use to the bottom right of the
  // last one, by slot order. With left 100 and right 500, a fraction of 0.25 gives x = 200.
  for (int i = 0; p->dabs && i < p->dabslots; ++i) {
    if (!p->dabs[i].inuse) continue;
    if (first < 0) first = i;
    last = i;
  }
  int x, y;
  if (first < 0) {
    // Without boxes a fixed area serves instead: 0.5 gives x = 520 and y = 300.
    x = 70 + static_cast<int>(900 * frac);
    y = 50 + static_cast<int>(500 * frac);
  } else {
    const int l = p->dabs[first].rect[0], t = p->dabs[first].rect[1];
    const int r = p->dabs[last].rect[2], b = p->dabs[last].rect[3];
    x = l + static_cast<int>((r - l) * frac);
    y = t + static_cast<int>((b - t) * frac);
  }
  snapgrid(g_cww, &x, &y);

  const int net = new_net(d);
  if (net < 0) {
    unlock_pwin();
    return;
  }
  p->nets[net].icom = icom;
  p->nets[net].netflags = 0;
  g_editidx = -1;
  // g_more and g_bordericom stay set while the segment is made. g_bordericom is cleared before
  // draw_obj, g_more only after it.
  g_more = side;
  g_bordericom = 1;

  const int xb = g_xborder, yb = g_yborder;
  const int rows = p->ycells, cols = p->xcells;
  // Looks for a free lane and then snaps it to the grid. The border coordinate goes through a
  // dummy, so the snap cannot move the arrow off the border.
  auto lane_y = [&](int border_x) {
    int v = FreeLane(y, true, border_x, rows);
    int dummy = border_x;
    snapgrid(g_cww, &dummy, &v);
    return v;
  };
  auto lane_x = [&](int border_y) {
    int v = FreeLane(x, false, border_y, cols);
    int dummy = border_y;
    snapgrid(g_cww, &v, &dummy);
    return v;
  };
  // An input runs from the border inwards and an output towards the border, which is the direction
  // BorderRow later relies on. The stubs are 60 units long horizontally and 50 vertically, with
  // the label point at their middle.
  switch (side) {
    case kConnInLeft:
    case kConnOutLeft: {
      const int ly = lane_y(20);
      // The left, top and bottom outputs all pass on the code of a right output, and a right input
      // that of a left one.
      if (side == kConnOutLeft) g_more = kConnOutRight;
      if (side == kConnInLeft)
        mk_hseg(ly, 20, 80, kConnOpen, kConnOpen, -1, net);
      else
        mk_hseg(ly, 80, 20, kConnOpen, kConnOpen, -1, net);
      PlaceLabel(net, 50, ly, kSegH, hwnd);
      break;
    }
    case kConnInTop:
    case kConnOutTop: {
      const int lx = lane_x(20);
      if (side == kConnOutTop) g_more = kConnOutRight;
      if (side == kConnInTop)
        mk_vseg(lx, 20, 70, kConnOpen, kConnOpen, -1, net);
      else
        mk_vseg(lx, 70, 20, kConnOpen, kConnOpen, -1, net);
      PlaceLabel(net, lx, 45, kSegV, hwnd);
      break;
    }
    case kConnOutRight:
    case kConnInRight: {
      const int ly = lane_y(xb);
      if (side == kConnInRight) g_more = kConnInLeft;
      if (side == kConnOutRight)
        mk_hseg(ly, xb - 60, xb, kConnOpen, kConnOpen, -1, net);
      else
        mk_hseg(ly, xb, xb - 60, kConnOpen, kConnOpen, -1, net);
      PlaceLabel(net, xb - 30, ly, kSegH, hwnd);
      break;
    }
    case kConnInBottom:
    case kConnOutBottom: {
      const int lx = lane_x(yb);
      if (side == kConnOutBottom) g_more = kConnOutRight;
      if (side == kConnInBottom)
        mk_vseg(lx, yb, yb - 50, kConnOpen, kConnOpen, -1, net);
      else
        mk_vseg(lx, yb - 50, yb, kConnOpen, kConnOpen, -1, net);
      PlaceLabel(net, lx, yb - 25, kSegV, hwnd);
      break;
    }
    default:
      break;
  }
  g_bordericom = 0;
  draw_obj(hwnd, kDrawLink, g_newidx, kDrawPlain, 0, 0);
  g_more = 0;
  unlock_pwin();
}

// Draws the counterpart in the parent diagram, from the border right up to the activity's box.
// g_pww must hold the locked parent, and it is released on each way out.
void mk_parent_icom(int side, float frac, int icom, int actid) {
  if (!g_pww || !WorkspaceDiagram(g_pww) || !g_pww->page) {
    unlock_pwin();
    return;
  }
  CwwScope cww;
  g_cww = g_pww;
  sPage* p = g_cww->page;
  const int box = FindBox(p, actid);
  if (box < 0) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrCannotFindParent), MB_OK | MB_ICONEXCLAMATION,
                  pm::uiresources::HelpIdOfString(pm::uiresources::kStrCannotFindParent));
    unlock_pwin();
    return;
  }
  const int dgrid = g_cww->dgrid;
  sDiagr* d = &g_cww->dgrs[dgrid];
  const HWND hwnd = d->hwnd;
  const int l = p->dabs[box].rect[0], t = p->dabs[box].rect[1];
  const int r = p->dabs[box].rect[2], b = p->dabs[box].rect[3];
  // Both coordinates are worked out and the side picks one: on a box from 100 to 220, a fraction
  // of 0.25 gives x = 130 for a vertical arrow.
  int x = l + static_cast<int>((r - l) * frac);
  int y = t + static_cast<int>((b - t) * frac);
  snapgrid(g_cww, &x, &y);
  const int net = new_net(d);
  if (net < 0) {
    unlock_pwin();
    return;
  }
  p->nets[net].icom = icom;
  p->nets[net].netflags = 0;
  g_editidx = -1;
  // The parent case uses the side code plus 16, so side 3 gives 19 and side 5 gives 21. The cases
  // below put 21 for the other outputs and 19 for a right input.
  g_more = side + 16;
  g_tun2 = 1;
  {
    BorderScope borders(p);
    const int xb = g_xborder, yb = g_yborder;
    // The box slot has to be in place before the segment is made, since the mk_ calls get only
    // coordinates and no box. All four values go back to -1 at the end so that no later arrow
    // picks them up.
    auto sink_box = [&] {
      s_sinkbox = box;
      s_sinktype = 0;
    };
    auto source_box = [&] {
      s_sourcebox = box;
      s_sourcetype = 0;
    };
    switch (side) {
      case kConnInLeft:
        sink_box();
        mk_hseg(y, 20, l, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, (l + 20) / 2, y, kSegH, hwnd);
        break;
      case kConnOutLeft:
        source_box();
        g_more = 21;
        mk_hseg(y, l, 20, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, (l + 20) / 2, y, kSegH, hwnd);
        break;
      case kConnInTop:
        sink_box();
        mk_vseg(x, 20, t, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, x, (t + 20) / 2, kSegV, hwnd);
        break;
      case kConnOutTop:
        source_box();
        g_more = 21;
        mk_vseg(x, t, 20, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, x, (t + 20) / 2, kSegV, hwnd);
        break;
      case kConnOutRight:
        source_box();
        mk_hseg(y, r, xb, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, (r + xb) / 2, y, kSegH, hwnd);
        break;
      case kConnInRight:
        sink_box();
        g_more = 19;
        mk_hseg(y, xb, r, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, (r + xb) / 2, y, kSegH, hwnd);
        break;
      case kConnInBottom:
        sink_box();
        mk_vseg(x, yb, b, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, x, (yb + b) / 2, kSegV, hwnd);
        break;
      case kConnOutBottom:
        source_box();
        g_more = 21;
        mk_vseg(x, b, yb, kConnOpen, kConnOpen, -1, net);
        PlaceLabel(net, x, (yb + b) / 2, kSegV, hwnd);
        break;
      default:
        break;
    }
    dirty_dgr_graphic(g_cww->model, dgrid);
  }
  g_tun2 = 0;
  g_more = 0;
  s_sourcetype = s_sourcebox = s_sinktype = s_sinkbox = -1;
  unlock_pwin();
}

// Brings the other level in line with one end of a segment. The end counts as lying at a box when
// a box is found for it, and otherwise as lying at the border of a decomposition.
void mk_border_seg(int kind, int seg, int at_sink) {
  sPage* p = CurrentPage();
  sDiagr* d = WorkspaceDiagram(g_cww);
  seg::SegView v{};
  if (!p || !d || !seg::View(p, kind, seg, &v)) return;
  BorderScope borders(p);
  sModel* m = g_cww->model;
  // A call arrow has no counterpart: its border and tunnel bits are replaced by the sink border
  // mark alone, and nothing else happens.
  if (kind == kSegV && is_call_arrow(m, p, seg)) {
    p->vsegs[seg].labd = static_cast<BYTE>((p->vsegs[seg].labd & ~0x3E) | kLabdSnkBorder);
    return;
  }
  const int net = LinkNet(p, v.lnk);
  if (net < 0 || net >= p->netslots || !p->nets) return;
  // Counterparts are matched by icom, so an unnamed net is given a generated name and a label
  // first.
  if (p->nets[net].icom == -1) {
    const int icom = gen_lab();
    if (icom >= 0) {
      p->nets[net].icom = icom;
      *v.labd |= kLabdLabel;
      g_lbd_mx = kind == kSegH ? (v.src + v.snk) / 2 : v.fixed;
      g_lbd_my = kind == kSegH ? v.fixed : (v.src + v.snk) / 2;
      snapgrid(g_cww, &g_lbd_mx, &g_lbd_my);
      g_edittype = kind;
      g_editidx = seg;
      set_icom_txtorg(d->hwnd, net);
    }
  }
  const int icom = p->nets[net].icom;
  const bool sink = at_sink != 0;
  // The fixed coordinate is y for a horizontal segment and x for a vertical one; src and snk run
  // along the segment.
  const int ex = kind == kSegH ? (sink ? v.snk : v.src) : v.fixed;
  const int ey = kind == kSegH ? v.fixed : (sink ? v.snk : v.src);
  const int end_actid = sink ? v.snk_actid : v.src_actid;
  int box = end_actid >= 0 ? FindBox(p, end_actid) : -1;
  if (box < 0 && end_actid >= 0) {
    // The activity id names no box of the first ndabs slots: any slot.
    for (int i = 0; p->dabs && i < p->dabslots && box < 0; ++i)
      if (p->dabs[i].inuse && p->dabs[i].actid == end_actid) box = i;
  }
  // Only an end without an activity id is tested by position, in case it touches a box.
  if (box < 0 && end_actid < 0) {
    int hit = -1;
    const int i = get_hit(1, ex, ey, 1, 0, 0, 0, 0, 0, &hit, nullptr);
    if (hit == kHitBox) box = i;
  }

  if (box >= 0) {
    const sDab b = p->dabs[box];
    // The relative place along the box edge carries over to the other diagram: y = 150 on a box
    // from 100 to 200 gives 0.5.
    const float frac = kind == kSegH ? Fraction(v.fixed - b.rect[1], b.rect[3] - b.rect[1])
                                     : Fraction(v.fixed - b.rect[0], b.rect[2] - b.rect[0]);
    const int side = BoxEndSide(kind, sink, v, b);
    _sCww* child = get_child_ww(g_cww, b.actid);
    if (child) {
      bool make = true;
      // With g_borderlink set, an existing tunnelled arrow in the child is opened up instead of
      // drawing a second one. Otherwise a new arrow is made without looking.
      if (g_borderlink >= 0) make = clr_counterpart_tunnel(g_cww, icom, b.actid, 0, side) == 0;
      if (make) {
        // mk_border_icom expects the child locked and unlocks it itself, so no unlock follows.
        gp_pww = child;
        lock_pwin();
        mk_border_icom(side, frac, icom);
      }
    }
  } else if (d->kind == kDiagDecomposition && d->parent >= 0 && d->parent < m->dgrslots &&
             d->parent != g_cww->dgrid) {
    // The end lies at the border of a child diagram: the counterpart goes
    // to the box of the parent.
    int lo = 0, hi = 0;
    // The range covers all boxes in use across the segment's direction, so the fraction tells
    // where the arrow lies relative to the boxes.
    bool any = false;
    for (int i = 0; p->dabs && i < p->dabslots; ++i) {
      if (!p->dabs[i].inuse) continue;
      const int a = kind == kSegH ? p->dabs[i].rect[1] : p->dabs[i].rect[0];
      const int z = kind == kSegH ? p->dabs[i].rect[3] : p->dabs[i].rect[2];
      if (!any || a < lo) lo = a;
      if (!any || z > hi) hi = z;
      any = true;
    }
    float frac;
    if (any) {
      frac = Fraction(v.fixed - lo, hi - lo);
    } else {
      // Without boxes the range leaves 60 units free at both ends: a border of 720 gives a span of
      // 600, and y = 210 becomes 0.25.
      const int span = (kind == kSegH ? g_yborder : g_xborder) - 120;
      frac = Fraction(v.fixed - 60, span < 0 ? 0 : span);
    }
    const sDiagr& parent = g_cww->dgrs[d->parent];
    // An IDEF0 parent under a child of another method takes inputs on the left and outputs on the
    // right only, so the sides below are folded accordingly.
    const bool demote = d->meth != kMethIdef0 && parent.meth == kMethIdef0;
    int side;
    bool make = true;
    if (kind == kSegH) {
      if (!sink) {
        // An end within the first 100 units belongs to the left or top border, any other to the
        // right or bottom one.
        side = v.src < 100 ? kConnInLeft : kConnInRight;
        if (side == kConnInRight && demote) side = kConnInLeft;
      } else {
        side = v.snk < 100 ? kConnOutLeft : kConnOutRight;
        if (side == kConnOutLeft && demote) side = kConnOutRight;
      }
    } else if (!sink) {
      side = v.src < 100 ? kConnInTop : kConnInBottom;
      if (demote) side = kConnInLeft;
    } else {
      side = v.snk < 100 ? kConnOutTop : kConnOutBottom;
      if (parent.meth == kMethIdef0) side = kConnOutRight;
      // A vertical output of an IDEF0 child gets no arrow in the parent.
      if (d->meth == kMethIdef0) make = false;
    }
    // Clearing a tunnel already present at the parent's box comes first; an arrow is drawn only
    // when that finds none.
    if (make && parent.ww && chk_parent_conn(d->parent, d->actid, icom, side) == 0) {
      gp_pww = parent.ww;
      lock_pwin();
      mk_parent_icom(side, frac, icom, d->actid);
    }
  }
  // Runs whether or not a counterpart was made, so this end loses its tunnel mark either way. Only
  // the early returns above skip it.
  ClearTunnel(kind == kSegH ? &p->hsegs[seg].labd : &p->vsegs[seg].labd, sink);
}
