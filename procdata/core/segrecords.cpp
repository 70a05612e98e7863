/*
 * Keeps the horizontal and vertical segment tables of a page in order while segments come and go,
 * and builds new segments from two end points. The templates are written once and instantiated
 * with seg::H and seg::V, whose members give the fixed coordinate, the table and the row or column
 * index. MakeSeg snaps the points, settles the link, works out the border and tunnel bits and
 * hands the finished record to AddSeg; border segments on other diagrams follow only after that.
 * The steps share globals such as g_chgborder, g_newidx and g_more, so their order matters.
 */
#include "procdata/core/segrecords.h"

#include <algorithm>
#include <cstring>

#include "procdata/core/edit_substates.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/hittest.h"
#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/tunnels.h"

namespace pm::procdata {
namespace {

using seg::H;
using seg::V;

// Slots added at each growth: a full table of 20 segments is reallocated for 30.
constexpr int kGrowStep = 10;

// The hook DelSeg calls without a null check; SetTunnelOnDel keeps it from ever becoming null.
TunnelOnDelFn s_tunnel_on_del = tunnel_on_del;

// The unnamed H or V argument selects the page field at compile time. The references let AddSeg
// write the new count, capacity and table straight into the page.
int& Slots(sPage* p, H) { return p->hsegslots; }
int& Slots(sPage* p, V) { return p->vsegslots; }
int& Count(sPage* p, H) { return p->nhsegs; }
int& Count(sPage* p, V) { return p->nvsegs; }
sHseg*& Array(sPage* p, H) { return p->hsegs; }
sVseg*& Array(sPage* p, V) { return p->vsegs; }

// Index where a segment with this key goes: after every segment with a
// smaller fixed coordinate and after the equal keys of its row.
template <typename T>
int InsertPlace(const sPage* p, const typename T::Seg& s, bool sorted) {
  const int n = seg::Size<T>(p);
  const typename T::Seg* t = T::Table(p);
  // Unsorted, the scan starts at 0 and stops at the first greater key, because halving needs an
  // ordered table.
  int i = 0;
  if (sorted) {
    // The table is in ascending fixed order: find the row by halving.
    i = static_cast<int>(
        std::lower_bound(t, t + n, T::Fixed(s),
                         [](const typename T::Seg& a, int f) { return T::Fixed(a) < f; }) -
        t);
  }
  // With keys (10, 5), (10, 8), (20, 0) and a new (10, 5), halving gives 0; the equal key is
  // passed and 8 > 5 stops the scan, so the answer is 1.
  for (; i < n; ++i) {
    const int f = T::Fixed(t[i]);
    if (f > T::Fixed(s) || (f == T::Fixed(s) && T::Src(t[i]) > T::Src(s))) break;
  }
  return i;
}

// The count, capacity and table below are references into the page, so each assignment changes the
// page at once. The record must lie outside the page's own table, since growing or shifting the
// table happens before the record is copied.
template <typename T>
int AddSeg(sDiagr* d, const typename T::Seg* rec, bool sorted) {
  sPage* p = d ? d->page : nullptr;
  if (!p || !rec) return -1;
  int& n = Count(p, T{});
  int& slots = Slots(p, T{});
  auto& table = Array(p, T{});
  // Counts that disagree with the table never reach outside it.
  if (!table || slots < 0) slots = 0;
  if (n > slots) n = slots;
  if (n < 0) n = 0;
  if (n >= slots || !table) {
    // Grown in place where the heap can; a failed growth leaves the table
    // as it was and inserts nothing.
    const int old = slots;
    const int grown = old + kGrowStep;
    const std::size_t size = sizeof(typename T::Seg) * static_cast<std::size_t>(grown);
    void* block =
        table ? CurrentHeapHost().reallocate(table, size) : farzmalloc(static_cast<DWORD>(size));
    if (!block) {
      // This warning belongs to a table that could not grow; a failed first allocation only
      // answers -1 here.
      if (table) memout_warn();
      return -1;
    }
    table = static_cast<typename T::Seg*>(block);
    // Clears just the added slots; those below the old capacity hold the existing segments.
    std::memset(table + old, 0, sizeof(typename T::Seg) * static_cast<std::size_t>(grown - old));
    slots = grown;
  }
  if (rec->labd & kLabdBorders) g_chgborder = 1;
  const int i = InsertPlace<T>(p, *rec, sorted);
  if (i < n) std::memmove(table + i + 1, table + i, sizeof(typename T::Seg) * (n - i));
  table[i] = *rec;
  ++n;
  int* index = T::Index(p);
  const int cells = T::Cells(p);
  if (index && cells > 0) {
    // Each index cell covers 5 units of the fixed coordinate. A segment at 37 inserted at position
    // 4 belongs to cell 7: an empty cell (-1) takes 4, while a filled one keeps its number,
    // because in an ordered table the new segment lands at that position or after it. Filled cells
    // from 8 on go up by one with their shifted segments. A negative coordinate shifts all filled
    // cells.
    const int f = T::Fixed(*rec);
    const int r = f < 0 ? -1 : f / 5;
    if (r >= 0 && r < cells && index[r] == -1) index[r] = i;
    for (int c = r + 1 < 0 ? 0 : r + 1; c < cells; ++c)
      if (index[c] != -1) ++index[c];
  }
  return i;
}

template <typename T>
void DelSeg(sDiagr* d, int index) {
  sPage* p = d ? d->page : nullptr;
  if (!p || index < 0 || index >= seg::Size<T>(p)) return;
  const BYTE labd = T::Table(p)[index].labd;
  if (labd & kLabdBorders) g_chgborder = 1;
  if ((labd & kLabdBorders) != kLabdBorders && g_more == 0) {
    // Copied before the hook runs, because the hook may shift the table and FindAgain needs the
    // old contents to recognise the segment.
    const typename T::Seg rec = T::Table(p)[index];
    s_tunnel_on_del(T::kKind, index);
    // Dissolving an off-page reference whose mirror is on this page removes
    // segments here too: the segment is looked up again, and when it went
    // with its link nothing more is removed.
    index = seg::FindAgain<T>(p, rec, index);
    if (index < 0) return;
  }
  // Count and table are read only now, since the hook may have changed both.
  int& n = Count(p, T{});
  auto* table = T::Table(p);
  if (index < n - 1)
    std::memmove(table + index, table + index + 1, sizeof(typename T::Seg) * (n - 1 - index));
  --n;
  dirty_cdgr();
  // The slot behind the new end still holds the bytes of the former last segment, so it is marked
  // as not live.
  table[n].live = 0;
  int* idx = T::Index(p);
  // Segments behind the removed one moved down a place, and the cells that name them follow: after
  // deleting position 4, a cell holding 6 holds 5.
  for (int c = 0; idx && c < T::Cells(p); ++c)
    if (idx[c] > index) --idx[c];
}

// What a segment end touches: a box (its slot), nothing (a border end) or
// something else (a segment), which changes nothing.
enum class Touch { kNothing, kBox, kOther };

// Decided in a fixed order: g_bordericom means nothing is touched, type 0 takes the given box
// without a hit test, and otherwise get_hit probes the point. box_slot is written only when the
// answer is kBox.
Touch EndTouches(int type, int box, int x, int y, int* box_slot) {
  if (g_bordericom) return Touch::kNothing;
  if (type == 0) {
    *box_slot = box;
    return Touch::kBox;
  }
  int kind = -1;
  get_hit(1, x, y, 0, 1, 1, 0, 0, 0, &kind, nullptr);
  return kind == -1 ? Touch::kNothing : Touch::kOther;
}

// Null for a slot outside the table, so callers test the pointer and not the range.
const sDab* BoxAt(const sPage* p, int slot) {
  return p && p->dabs && slot >= 0 && slot < p->dabslots ? &p->dabs[slot] : nullptr;
}

// The -1 for an index without a record differs from the kind 0 that MakeSeg looks for, so such a
// box never asks for a counterpart.
int ActivityKind(const sModel* m, int actid) {
  if (!m || !m->acts || actid < 0 || actid >= m->actslots) return -1;
  return m->acts[actid].kind;
}

bool HasChildDiagram(const sModel* m, int actid) {
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagDecomposition &&
        m->dgrs[i].actid == actid)
      return true;
  return false;
}

// The orientation-specific choices of segment making.
struct MakeRules {
  int kind;
  // The counterpart side asked of the parent for a border end.
  int src_border_side, snk_border_side;
  // The child side of a box end.
  int src_box_side, snk_box_side;
  // mk_vseg: a source box with an open sink below row 99 asks nothing.
  bool src_box_skips;
};

// The fixed coordinate is y for a horizontal segment and x for a vertical one; a is the source end
// and b the sink end. A failed insertion shows as -1 in g_newidx and not in the answer, which is
// still the link.
template <typename T>
int MakeSeg(int fixed, int a, int b, int src_conn, int snk_conn, int link, int net) {
  _sCww* ww = g_cww;
  sDiagr* d = WorkspaceDiagram(ww);
  sPage* p = ww ? ww->page : nullptr;
  if (!d || !p) return -1;
  // Work on counterparts can touch other diagrams; g_pww and gp_pww are both set from this copy at
  // the end.
  _sCww* const saved_pww = gp_pww;
  const BYTE meth = d->meth;
  const bool horizontal = T::kKind == kSegH;

  typename T::Seg rec{};
  {
    // Each end is snapped as a point of its own, but the fixed coordinate is taken from the first
    // one, so the segment stays straight.
    int x = horizontal ? a : fixed, y = horizontal ? fixed : a;
    snapgrid(ww, &x, &y);
    int x2 = horizontal ? b : fixed, y2 = horizontal ? fixed : b;
    snapgrid(ww, &x2, &y2);
    // The branch has to be chosen at compile time, because each record type has only the
    // coordinate names of its own direction.
    if constexpr (T::kKind == kSegH) {
      rec.y = y;
      rec.x1 = x;
      rec.x2 = x2;
    } else {
      rec.x = x;
      rec.y1 = y;
      rec.y2 = y2;
    }
  }
  rec.src_conn = src_conn;
  rec.snk_conn = snk_conn;
  // Stays -1 unless the end is found on a box or g_copylabd supplies the sink.
  rec.src_actid = rec.snk_actid = -1;
  rec.live = 1;

  if (link == -1) {
    link = new_link(d, net);
  } else if (link == g_relink && net != -1 && g_renetid != -1 && g_renetid != net) {
    // Relinking to another net: a net without an icom is simply left by pointing the link at the
    // new net. A net that has one keeps the link and only takes over the other net's pnet.
    const int own = LinkNet(p, link);
    if (own >= 0 && own < p->netslots && net >= 0 && net < p->netslots) {
      if (p->nets[own].icom == -1)
        p->links[link].net = net;
      else
        p->nets[own].pnet = p->nets[net].pnet;
    }
  }
  rec.lnk = link;
  const int icom = SegIcom(p, link);

  const int src_x = horizontal ? T::Src(rec) : T::Fixed(rec);
  const int src_y = horizontal ? T::Fixed(rec) : T::Src(rec);
  const int snk_x = horizontal ? T::Snk(rec) : T::Fixed(rec);
  const int snk_y = horizontal ? T::Fixed(rec) : T::Snk(rec);
  const int s1 = T::Src(rec), s2 = T::Snk(rec);
  // IDEF3 and swim lane diagrams get border bits but no tunnel bits, and ask for no counterparts.
  const bool lanes_or_flow = meth == kMethIdef3 || meth == kMethSwimLane;
  const bool decomposition = d->kind == kDiagDecomposition && d->actid >= 0;
  bool border_src = false, border_snk = false;
  bool src_box_case = false;

  // A border end asks the parent for its counterpart; without one it is a
  // tunnel (style bit `tunnel`).
  auto border_end = [&](BYTE border_bit, BYTE tunnel, int side, bool ask) {
    rec.labd |= border_bit;
    if (lanes_or_flow || !decomposition) return;
    // The tunnel bit is set at once when nothing is to be asked or the link has no icom; otherwise
    // only an answer of 0 sets it.
    if (ask && icom != -1) {
      if (clr_counterpart_tunnel(ww, icom, d->actid, 1, side) == 0) rec.labd |= tunnel;
    } else {
      rec.labd |= tunnel;
    }
  };

  // Source end.
  if (src_conn >= 1) {
    int slot = -1;
    const Touch t = EndTouches(s_sourcetype, s_sourcebox, src_x, src_y, &slot);
    if (t == Touch::kNothing && src_conn == kConnOpen) {
      if (horizontal) {
        // The side follows from the position: a source at x = 20 counts as left, one at x = 150 as
        // right. A horizontal end asks only in the two relink substates with g_tun2 off, whereas a
        // vertical end asks whenever g_tun2 is off.
        border_end(kLabdSrcBorder, 0x04, s1 < 100 ? kConnInLeft : kConnInRight,
                   (g_substate == kSubRelinkStart || g_substate == kSubRelinkEnd) && g_tun2 == 0);
      } else if (g_tun2 == 0) {
        // For a vertical end the direction decides: a source at 80 with its sink at 40 runs
        // upwards, so it entered at the bottom.
        border_end(kLabdSrcBorder, 0x04, s2 < s1 ? kConnInBottom : kConnInTop, true);
      } else {
        rec.labd |= kLabdSrcBorder;
        if (!lanes_or_flow && decomposition) rec.labd |= 0x04;
      }
    } else if (t == Touch::kBox) {
      const sDab* box = BoxAt(p, slot);
      if (box) {
        rec.src_actid = box->actid;
        // A vertical arrow that leaves a box downwards to an open end below
        // row 99 (a call arrow) asks nothing for either end.
        src_box_case = !horizontal && snk_conn == kConnOpen && s2 > 99;
        if (!lanes_or_flow) {
          if (g_tun2) {
            rec.labd |= 0x10;
          } else if (d->sub == 0 && (d->kind == 0 || d->kind == 1) && g_noscas == 0 &&
                     ActivityKind(ww->model, box->actid) == 0) {
            int side = kConnOutRight;
            // A box whose rect[1] is 40 is left at the top by a source at y = 40, and at the
            // bottom by any other.
            if (!horizontal) side = box->rect[1] == s1 ? kConnOutTop : kConnOutBottom;
            // Tested from left to right, so a box without a child diagram is never asked about. An
            // answer of 0 is only noted here, because the border segment needs the index that
            // insertion gives.
            if (!src_box_case && HasChildDiagram(ww->model, box->actid) &&
                clr_counterpart_tunnel(ww, icom, box->actid, 0, side) == 0)
              border_src = true;
          }
        }
      }
    }
  }

  // Sink end.
  if (g_copylabd == 0 && snk_conn >= 1) {
    int slot = -1;
    const Touch t = EndTouches(s_sinktype, s_sinkbox, snk_x, snk_y, &slot);
    // False only for a vertical segment whose source has the open code but lies on a box and whose
    // open sink is at row 100 or beyond; that sink gets no border or tunnel bit.
    const bool v_checked = horizontal || src_conn != kConnOpen || s2 < 100 || !src_box_case;
    if (t == Touch::kNothing && snk_conn == kConnOpen) {
      if (horizontal) {
        border_end(kLabdSnkBorder, 0x10, s2 < 100 ? kConnOutLeft : kConnOutRight,
                   (g_substate == kSubRelinkStart || g_substate == kSubRelinkEnd) && g_tun2 == 0);
      } else if (v_checked) {
        if (g_tun2 == 0) {
          border_end(kLabdSnkBorder, 0x10, s2 < s1 ? kConnOutTop : kConnOutBottom, true);
        } else {
          rec.labd |= kLabdSnkBorder;
          if (!lanes_or_flow && decomposition) rec.labd |= 0x10;
        }
      }
    } else if (t == Touch::kBox) {
      const sDab* box = BoxAt(p, slot);
      if (box) {
        rec.snk_actid = box->actid;
        if (!lanes_or_flow) {
          // The same gate as at the source end, with g_nokcas in place of g_noscas.
          const bool plain = d->sub == 0 && (d->kind == 0 || d->kind == 1) && g_nokcas == 0 &&
                             ActivityKind(ww->model, box->actid) == 0;
          if (horizontal) {
            if (g_tun2) {
              rec.labd |= 0x04;
            } else if (plain && HasChildDiagram(ww->model, box->actid) &&
                       clr_counterpart_tunnel(ww, icom, box->actid, 0, kConnInLeft) == 0) {
              border_snk = true;
            }
          } else if (plain) {
            if (g_tun2) {
              rec.labd |= 0x04;
            } else {
              const int side = box->rect[1] == s2 ? kConnInTop : kConnInBottom;
              if (HasChildDiagram(ww->model, box->actid) &&
                  clr_counterpart_tunnel(ww, icom, box->actid, 0, side) == 0)
                border_snk = true;
            }
          }
        }
      }
    }
  }

  // The router's state for the ends of this segment.
  const int more = g_more & 15;
  if (more != 0) {
    if (horizontal ? more == 3 : (more == 3 || more == 4 || more == 6)) rec.labd &= ~kLabdSnkBorder;
    if (more == 5) rec.labd &= ~kLabdSrcBorder;
    // Drops bits 0x02, 0x04, 0x08 and 0x10, so tunnel marks set above do not survive on a routed
    // piece unless the lines below set them again.
    rec.labd = static_cast<BYTE>((rec.labd & ~0x1E) | kLabdLabel);
    if (g_tun2 && d->kind == kDiagDecomposition) {
      if (horizontal ? g_more == 0x13 : (g_more == 0x14 || g_more == 0x16)) rec.labd |= 0x05;
      if (horizontal ? g_more == 0x15 : more == 5) rec.labd |= 0x11;
    }
  }
  if (g_copylabd) {
    rec.labd = g_labd;
    rec.snk_actid = g_newsinkact;
  }
  // A request that is used up once: it trades 0x04 for 0x02 at the source, or 0x10 for 0x08 at the
  // sink, and cancels the border segment noted for that end. With g_recontun 1, 0x14 becomes 0x12.
  // If the end does not qualify, the request stays for a later segment.
  if (g_recontun == 1 && ((rec.labd & 0x04) || rec.src_actid >= 0)) {
    rec.labd = static_cast<BYTE>((rec.labd & ~0x04) | 0x02);
    border_src = false;
    g_recontun = 0;
  } else if (g_recontun == 2 && ((rec.labd & 0x10) || rec.snk_actid >= 0)) {
    rec.labd = static_cast<BYTE>((rec.labd & ~0x10) | 0x08);
    border_snk = false;
    g_recontun = 0;
  }
  if (g_onreconn == 0) {
    // Replaces just the masked bits: with mask 0x06, 0x05 and a saved 0x02 give 0x03.
    auto take = [&](BYTE mask, BYTE from) {
      rec.labd = static_cast<BYTE>((rec.labd & ~mask) | (from & mask));
    };
    if (g_noscas && rec.src_actid == g_oldconnection) take(kLabdSrcTunnel, g_reslabd);
    if (g_nokcas && rec.snk_actid == g_oldconnection) take(kLabdSnkTunnel, g_reklabd);
    if (g_noscas && (rec.labd & kLabdSrcBorder)) take(kLabdSrcTunnel, g_reslabd);
    if (g_nokcas && (rec.labd & kLabdSnkBorder)) take(kLabdSnkTunnel, g_reklabd);
  }

  // A nonzero g_sorths or g_sortvs tells InsertPlace that the table is not in order.
  const int idx = AddSeg<T>(d, &rec, (horizontal ? g_sorths : g_sortvs) == 0);
  g_newidx = idx;
  // Read after the insertion, so that border segments made on other pages cannot alter what this
  // segment left in the flag.
  const int chgborder = g_chgborder;
  if (idx >= 0) {
    if (border_src) mk_border_seg(T::kKind, idx, 0);
    if (border_snk) mk_border_seg(T::kKind, idx, 1);
  }
  g_chgborder = chgborder;
  // Counterparts made on other pages set g_newidx for their own segments.
  g_newidx = idx;
  g_made = 1;
  dirty_cdgr();
  g_pww = gp_pww = saved_pww;
  return link;
}

}  // namespace

// Null brings back the default. The previous hook is answered so that a caller can restore it.
TunnelOnDelFn SetTunnelOnDel(TunnelOnDelFn fn) {
  const TunnelOnDelFn old = s_tunnel_on_del;
  s_tunnel_on_del = fn ? fn : tunnel_on_del;
  return old;
}

TunnelOnDelFn DefaultTunnelOnDel() { return tunnel_on_del; }

}  // namespace pm::procdata

using namespace pm::procdata;

int add_hseg(sDiagr* diagram, const sHseg* segment) {
  return AddSeg<seg::H>(diagram, segment, g_sorths == 0);
}
int add_vseg(sDiagr* diagram, const sVseg* segment) {
  return AddSeg<seg::V>(diagram, segment, g_sortvs == 0);
}
void del_hseg(sDiagr* diagram, int index) { DelSeg<seg::H>(diagram, index); }
void del_vseg(sDiagr* diagram, int index) { DelSeg<seg::V>(diagram, index); }

int mk_hseg(int y, int x1, int x2, int src_conn, int snk_conn, int link, int net) {
  return MakeSeg<seg::H>(y, x1, x2, src_conn, snk_conn, link, net);
}
int mk_vseg(int x, int y1, int y2, int src_conn, int snk_conn, int link, int net) {
  return MakeSeg<seg::V>(x, y1, y2, src_conn, snk_conn, link, net);
}
