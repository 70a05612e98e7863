#include "procdata/geometry/segstore.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "procdata/core/globals.h"
#include "procdata/core/segrecords.h"
#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/segwalk.h"

namespace pm::procdata {
namespace {

using seg::H;
using seg::V;

// The pass of bget_next_source, kept between calls.
int s_source_pass = 0;

// The nearest cell, halves away from zero; wide, so that coordinates from a
// file at the ends of the int range do not overflow.
long long Cell5(int v) { return (v >= 0 ? v + 2LL : v - 2LL) / 5; }

int Round5(int v) {
  const long long cell = std::clamp(Cell5(v), INT_MIN / 5LL, INT_MAX / 5LL);
  return static_cast<int>(cell * 5);
}

int Snap5(int v, int cells) {
  long long cell = Cell5(v);
  if (cell > cells - 1LL) cell = cells - 1LL;
  if (cell < 0) cell = 0;
  return static_cast<int>(cell * 5);
}

template <typename T>
void SortSegs(sDiagr* d, int& flag) {
  sPage* p = d ? d->page : nullptr;
  if (!p) return;
  const int n = seg::Size<T>(p);
  typename T::Seg* t = T::Table(p);
  // Equal fixed coordinates keep their order, which keeps a row's order by
  // its free coordinate where it had one.
  if (n > 1)
    std::stable_sort(t, t + n, [](const typename T::Seg& a, const typename T::Seg& b) {
      return T::Fixed(a) < T::Fixed(b);
    });
  const int cells = T::Cells(p);
  int* index = T::Index(p);
  if (index) {
    for (int c = 0; c < cells; ++c) index[c] = -1;
    int previous = -32000;
    for (int i = 0; i < n; ++i) {
      const int f = T::Fixed(t[i]);
      if (f == previous) continue;
      previous = f;
      const int c = f / 5;
      if (f >= 0 && c < cells) index[c] = i;
    }
  }
  flag = 0;
}

// Next segment of the row (column) of the point that ends there and does not
// start there.
template <typename T>
int FrontConn(int x, int y, int prev, int group) {
  const sPage* p = CurrentPage();
  const int along = T::Along(x, y);
  return seg::ScanRow<T>(p, T::Across(x, y), prev, true, [&](int, const typename T::Seg& s) {
    return T::Snk(s) == along && T::Src(s) != along && seg::GroupOf(p, s.lnk) == group;
  });
}

template <typename T>
int NextConn(const sPage* p, int x, int y, int prev, int group) {
  const int along = T::Along(x, y);
  return seg::ScanRow<T>(p, T::Across(x, y), prev, true, [&](int, const typename T::Seg& s) {
    if (T::Src(s) != along || seg::GroupOf(p, s.lnk) != group) return false;
    return !(seg::Degenerate<T>(s) && s.snk_conn == kConnBend);
  });
}

template <typename T>
int CountReal(const sPage* p, int group, int x, int y) {
  int n = 0;
  const int along = T::Along(x, y);
  seg::ScanRow<T>(p, T::Across(x, y), -1, false, [&](int, const typename T::Seg& s) {
    if (!seg::Degenerate<T>(s) && (T::Src(s) == along || T::Snk(s) == along) &&
        seg::GroupOf(p, s.lnk) == group)
      ++n;
    return false;
  });
  return n;
}

template <typename T>
void CountConns(const sPage* p, int x, int y, int* ends, int* starts) {
  const int along = T::Along(x, y);
  seg::ScanRow<T>(p, T::Across(x, y), -1, false, [&](int, const typename T::Seg& s) {
    if (seg::Degenerate<T>(s)) return false;
    if (T::Snk(s) == along)
      ++*ends;
    else if (T::Src(s) == along)
      ++*starts;
    return false;
  });
}

template <typename T>
bool SourcePassTakes(int pass, const typename T::Seg& s) {
  switch (pass) {
    case 0:
      return (s.labd & kLabdSrcBorder) != 0;
    case 1:
      return (s.labd & kLabdSnkBorder) != 0 && s.src_actid == -1 && s.src_conn == kConnOpen;
    case 2:
      return s.src_actid >= 0;
    default:
      return s.src_conn == kConnNode;
  }
}

template <typename T>
int FindInPass(const sPage* p, int pass, int from) {
  const int n = seg::Size<T>(p);
  for (int i = from < 0 ? 0 : from; i < n; ++i)
    if (SourcePassTakes<T>(pass, T::Table(p)[i])) return i;
  return -1;
}

// First live segment of a link whose source (sink) code is not 0.
template <typename T, bool kSink>
int EndSeg(const sPage* p, int link) {
  const int n = seg::Size<T>(p);
  for (int i = 0; i < n; ++i) {
    const auto& s = T::Table(p)[i];
    if (s.lnk == link && s.live && (kSink ? s.snk_conn : s.src_conn) != 0) return i;
  }
  return -1;
}

template <bool kSink>
void GetEndSeg(_sCww* ww, int link, int* kind, int* seg, int* code) {
  const sPage* p = ww ? ww->page : nullptr;
  int k = -1, i = EndSeg<H, kSink>(p, link);
  if (i >= 0) {
    k = kSegH;
    if (code) *code = kSink ? p->hsegs[i].snk_conn : p->hsegs[i].src_conn;
  } else if ((i = EndSeg<V, kSink>(p, link)) >= 0) {
    k = kSegV;
    if (code) *code = kSink ? p->vsegs[i].snk_conn : p->vsegs[i].src_conn;
  }
  if (kind) *kind = k;
  if (seg) *seg = i;
}

template <typename T>
bool HasLabelledSeg(const sPage* p, int link) {
  const int n = seg::Size<T>(p);
  for (int i = 0; i < n; ++i)
    if (T::Table(p)[i].lnk == link && (T::Table(p)[i].labd & kLabdLabel)) return true;
  return false;
}

int LinkLabeledOn(const sPage* p, int link) {
  const int net = LinkNet(p, link);
  if (net < 0 || net >= p->netslots || !p->nets || p->nets[net].icom == -1) return 0;
  return HasLabelledSeg<H>(p, link) || HasLabelledSeg<V>(p, link) ? 1 : 0;
}

template <typename T>
std::string CheckTable(const sPage* p, const SegmentCheck& check, const char* name) {
  char buf[200];
  const int n = T::Count(p);
  const int slots = T::kKind == kSegH ? p->hsegslots : p->vsegslots;
  if (n < 0 || n > slots || (n > 0 && !T::Table(p))) {
    std::snprintf(buf, sizeof buf, "%s: count %d outside its %d slots", name, n, slots);
    return buf;
  }
  const typename T::Seg* t = T::Table(p);
  const int cells = T::Cells(p);
  const int* index = T::Index(p);
  for (int i = 0; i < n; ++i) {
    const auto& s = t[i];
    if (i > 0 &&
        (T::Fixed(t[i - 1]) > T::Fixed(s) ||
         (check.key_order && T::Fixed(t[i - 1]) == T::Fixed(s) && T::Src(t[i - 1]) > T::Src(s)))) {
      std::snprintf(buf, sizeof buf, "%s[%d] out of order after [%d]", name, i, i - 1);
      return buf;
    }
    if (check.snapped) {
      const int lim_fixed = cells * 5, lim_free = (T::kKind == kSegH ? p->xcells : p->ycells) * 5;
      const int f = T::Fixed(s), a = T::Src(s), b = T::Snk(s);
      if (f % 5 || a % 5 || b % 5 || f < 0 || f >= lim_fixed || a < 0 || b < 0 || a >= lim_free ||
          b >= lim_free) {
        std::snprintf(buf, sizeof buf, "%s[%d] (%d: %d..%d) off the grid or the page", name, i, f,
                      a, b);
        return buf;
      }
    }
    if (check.links &&
        (s.lnk < 0 || s.lnk >= p->linkslots || !p->links || !p->links[s.lnk].inuse)) {
      std::snprintf(buf, sizeof buf, "%s[%d] names link %d, which is not in use", name, i, s.lnk);
      return buf;
    }
    if (check.unmarked && (s.labd & kLabdVisited)) {
      std::snprintf(buf, sizeof buf, "%s[%d] keeps its visit mark", name, i);
      return buf;
    }
    if (check.live && s.live != 1) {
      std::snprintf(buf, sizeof buf, "%s[%d] is not live", name, i);
      return buf;
    }
  }
  if (!index) return cells > 0 && n > 0 ? std::string(name) + ": no index" : std::string();
  // Walk the cells in step with the sorted table: `first` is the first
  // segment whose cell is not below c.
  int first = 0;
  for (int c = 0; c < cells; ++c) {
    while (first < n && (T::Fixed(t[first]) < 0 || T::Fixed(t[first]) / 5 < c)) ++first;
    const bool has = first < n && T::Fixed(t[first]) >= 0 && T::Fixed(t[first]) / 5 == c;
    const int e = index[c];
    if (has ? e != first : (e != -1 && e != first)) {
      std::snprintf(buf, sizeof buf, "%s index[%d] is %d, expected %s%d", name, c, e,
                    has ? "" : "-1 or ", first);
      return buf;
    }
  }
  return {};
}

}  // namespace

sPage* CurrentPage() { return g_cww ? g_cww->page : nullptr; }

sDiagr* WorkspaceDiagram(const _sCww* ww) {
  if (!ww || !ww->dgrs || !ww->model || ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots)
    return nullptr;
  return &ww->dgrs[ww->dgrid];
}

int LinkNet(const sPage* page, int link) {
  if (!page || !page->links || link < 0 || link >= page->linkslots) return -1;
  return page->links[link].net;
}

int LinkGroup(const sPage* page, int link) {
  const int net = LinkNet(page, link);
  if (net < 0 || net >= page->netslots || !page->nets) return -1;
  return page->nets[net].pnet;
}

std::string CheckSegmentTables(const sPage* page, const SegmentCheck& check) {
  if (!page) return "no page";
  std::string why = CheckTable<H>(page, check, "hsegs");
  if (why.empty()) why = CheckTable<V>(page, check, "vsegs");
  return why;
}

void ResetSegStoreState() {
  s_source_pass = 0;
  SetTunnelOnDel(DefaultTunnelOnDel());
}

}  // namespace pm::procdata

using namespace pm::procdata;
using pm::procdata::seg::H;
using pm::procdata::seg::V;

void snapgridinc(int* x, int* y) {
  if (x) *x = Round5(*x);
  if (y) *y = Round5(*y);
}

void snapgrid(_sCww* ww, int* x, int* y) {
  const sPage* p = ww ? ww->page : nullptr;
  if (!p) {
    snapgridinc(x, y);
    return;
  }
  if (x) *x = Snap5(*x, p->xcells);
  if (y) *y = Snap5(*y, p->ycells);
}

void sort_hsegs(sDiagr* diagram) { SortSegs<H>(diagram, g_sorths); }
void sort_vsegs(sDiagr* diagram) { SortSegs<V>(diagram, g_sortvs); }

int chk_conn(int x, int y) {
  const sPage* p = CurrentPage();
  if (seg::ScanRow<H>(p, y, -1, true,
                      [&](int, const sHseg& s) { return s.x1 == x || s.x2 == x; }) >= 0)
    return 1;
  return seg::ScanRow<V>(p, x, -1, true,
                         [&](int, const sVseg& s) { return s.y1 == y || s.y2 == y; }) >= 0
             ? 1
             : 0;
}

int count_conns(int x, int y, int* ends, int* starts) {
  int e = 0, s = 0;
  const sPage* p = CurrentPage();
  CountConns<H>(p, x, y, &e, &s);
  CountConns<V>(p, x, y, &e, &s);
  if (ends) *ends = e;
  if (starts) *starts = s;
  if (e >= 2 && s >= 2) return 0;
  if (s >= 2) return 1;
  if (e >= 2) return 2;
  return 3;
}

int count_real_conns(int group, int x, int y) {
  const sPage* p = CurrentPage();
  return CountReal<H>(p, group, x, y) + CountReal<V>(p, group, x, y);
}

int get_next_hconn(sPage* page, int x, int y, int prev, int group) {
  return NextConn<H>(page, x, y, prev, group);
}
int get_next_vconn(sPage* page, int x, int y, int prev, int group) {
  return NextConn<V>(page, x, y, prev, group);
}
int get_hfrontconn(int x, int y, int prev, int group) { return FrontConn<H>(x, y, prev, group); }
int get_vfrontconn(int x, int y, int prev, int group) { return FrontConn<V>(x, y, prev, group); }

int bget_next_seg(sPage* page, int kind, int seg, int* outkind) {
  seg::SegView v{};
  if (!seg::View(page, kind, seg, &v)) return -1;
  const int x = kind == kSegH ? v.snk : v.fixed;
  const int y = kind == kSegH ? v.fixed : v.snk;
  const int group = seg::GroupOf(page, v.lnk);
  for (int i = get_next_hconn(page, x, y, -1, group); i >= 0;
       i = get_next_hconn(page, x, y, i, group)) {
    if (page->hsegs[i].lnk == v.lnk) {
      if (outkind) *outkind = kSegH;
      return i;
    }
  }
  for (int i = get_next_vconn(page, x, y, -1, group); i >= 0;
       i = get_next_vconn(page, x, y, i, group)) {
    if (page->vsegs[i].lnk == v.lnk) {
      if (outkind) *outkind = kSegV;
      return i;
    }
  }
  return -1;
}

int bget_next_source(sPage* page, int kind, int prev, int* outkind) {
  int from_h = 0, from_v = 0;
  if (prev == -1) {
    s_source_pass = 0;
  } else if (kind == kSegH) {
    from_h = prev + 1;
  } else {
    from_h = seg::Size<H>(page);  // resume among the vertical segments
    from_v = prev + 1;
  }
  for (; s_source_pass <= 3; ++s_source_pass, from_h = 0, from_v = 0) {
    int i = FindInPass<H>(page, s_source_pass, from_h);
    if (i >= 0) {
      if (outkind) *outkind = kSegH;
      return i;
    }
    i = FindInPass<V>(page, s_source_pass, from_v);
    if (i >= 0) {
      if (outkind) *outkind = kSegV;
      return i;
    }
  }
  return -1;
}

int get_source_link(int x, int y, int group) {
  const sPage* p = CurrentPage();
  int i = get_hfrontconn(x, y, -1, group);
  if (i >= 0) return p->hsegs[i].lnk;
  i = get_vfrontconn(x, y, -1, group);
  return i >= 0 ? p->vsegs[i].lnk : -1;
}

int get_sink_link(int x, int y, int group) {
  sPage* p = CurrentPage();
  int i = get_hconn(p, x, y, -1, group);
  if (i >= 0) return p->hsegs[i].lnk;
  i = get_vconn(p, x, y, -1, group);
  return i >= 0 ? p->vsegs[i].lnk : -1;
}

int get_back_link(int x, int y, int net) {
  sPage* p = CurrentPage();
  if (!p || !p->nets || net < 0 || net >= p->netslots) return -1;
  const int group = p->nets[net].pnet;
  for (int i = get_hfrontconn(x, y, -1, group); i >= 0; i = get_hfrontconn(x, y, i, group))
    if (p->hsegs[i].lnk != -1 && LinkNet(p, p->hsegs[i].lnk) == net) return p->hsegs[i].lnk;
  for (int i = get_vfrontconn(x, y, -1, group); i >= 0; i = get_vfrontconn(x, y, i, group))
    if (p->vsegs[i].lnk != -1 && LinkNet(p, p->vsegs[i].lnk) == net) return p->vsegs[i].lnk;
  return -1;
}

int get_fwd_link(int x, int y, int net) {
  sPage* p = CurrentPage();
  if (!p || !p->nets || net < 0 || net >= p->netslots) return -1;
  const int group = p->nets[net].pnet;
  for (int i = get_hconn(p, x, y, -1, group); i >= 0; i = get_hconn(p, x, y, i, group))
    if (p->hsegs[i].lnk != -1 && LinkNet(p, p->hsegs[i].lnk) == net) return p->hsegs[i].lnk;
  for (int i = get_vconn(p, x, y, -1, group); i >= 0; i = get_vconn(p, x, y, i, group))
    if (p->vsegs[i].lnk != -1 && LinkNet(p, p->vsegs[i].lnk) == net) return p->vsegs[i].lnk;
  return -1;
}

int link_labeled(int link) {
  const sPage* p = CurrentPage();
  return p ? LinkLabeledOn(p, link) : 0;
}

int w_link_labeled(_sCww* ww, int link) {
  return ww && ww->page ? LinkLabeledOn(ww->page, link) : 0;
}

int is_not_a_stub(sDiagr* diagram, int kind, int seg) {
  const sPage* p = diagram ? diagram->page : nullptr;
  seg::SegView v{};
  if (kind != kSegH && kind != kSegV) return 1;
  if (!seg::View(p, kind, seg, &v)) return 1;
  return v.src_conn == kConnOpen && v.snk_conn == kConnOpen && v.src_actid == -1 &&
                 v.snk_actid == -1
             ? 0
             : 1;
}

void w_getsourceseg(_sCww* ww, int link, int* kind, int* seg, int* code) {
  GetEndSeg<false>(ww, link, kind, seg, code);
}

void w_getsinkseg(_sCww* ww, int link, int* kind, int* seg, int* code) {
  GetEndSeg<true>(ww, link, kind, seg, code);
}
