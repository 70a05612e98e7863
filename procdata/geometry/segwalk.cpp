#include "procdata/geometry/segwalk.h"

#include "procdata/geometry/seg_internal.h"
#include "procdata/geometry/segstore.h"

namespace {

using pm::procdata::seg::H;
using pm::procdata::seg::V;
namespace seg = pm::procdata::seg;

template <typename T>
int Conn(const sPage* p, int x, int y, int prev, int group) {
  const int along = T::Along(x, y);
  return seg::ScanRow<T>(p, T::Across(x, y), prev, true, [&](int, const typename T::Seg& s) {
    if (T::Src(s) != along) return false;
    if (seg::Degenerate<T>(s) && s.snk_conn == kConnBend) return false;
    if (s.labd & kLabdVisited) return false;
    return seg::GroupOf(p, s.lnk) == group;
  });
}

bool StartsArrow(const sHseg& s) {
  return (s.labd & kLabdVisited) == 0 &&
         (s.src_actid != -1 || (s.labd & kLabdSrcBorder) || s.src_conn == kConnNode ||
          (s.src_conn == kConnOpen && (s.labd & kLabdSnkBorder)));
}
bool StartsArrow(const sVseg& s) {
  return (s.labd & kLabdVisited) == 0 &&
         (s.src_actid != -1 || (s.labd & kLabdSrcBorder) || s.src_conn == kConnNode ||
          (s.src_conn == kConnOpen && (s.labd & kLabdSnkBorder)));
}

template <typename T>
int NextStart(sPage* p, int from) {
  const int n = seg::Size<T>(p);
  for (int i = from < 0 ? 0 : from; i < n; ++i) {
    if (StartsArrow(T::Table(p)[i])) {
      T::Table(p)[i].labd |= kLabdVisited;
      return i;
    }
  }
  return -1;
}

}  // namespace

int get_hconn(sPage* page, int x, int y, int prev, int group) {
  return Conn<H>(page, x, y, prev, group);
}

int get_vconn(sPage* page, int x, int y, int prev, int group) {
  return Conn<V>(page, x, y, prev, group);
}

int get_next_seg(sPage* page, int kind, int seg, int* outkind) {
  seg::SegView v{};
  if (!seg::View(page, kind, seg, &v)) return -1;
  const int x = kind == kSegH ? v.snk : v.fixed;
  const int y = kind == kSegH ? v.fixed : v.snk;
  const int group = seg::GroupOf(page, v.lnk);
  for (int i = get_hconn(page, x, y, -1, group); i >= 0; i = get_hconn(page, x, y, i, group)) {
    if (page->hsegs[i].lnk == v.lnk) {
      page->hsegs[i].labd |= kLabdVisited;
      if (outkind) *outkind = kSegH;
      return i;
    }
  }
  for (int i = get_vconn(page, x, y, -1, group); i >= 0; i = get_vconn(page, x, y, i, group)) {
    if (page->vsegs[i].lnk == v.lnk) {
      page->vsegs[i].labd |= kLabdVisited;
      if (outkind) *outkind = kSegV;
      return i;
    }
  }
  return -1;
}

int get_next_source(sPage* page, int kind, int prev, int* outkind) {
  if (prev == -1 || kind == kSegH) {
    const int i = NextStart<H>(page, prev == -1 ? 0 : prev + 1);
    if (i >= 0) {
      if (outkind) *outkind = kSegH;
      return i;
    }
    prev = -1;
  }
  const int i = NextStart<V>(page, prev + 1);
  if (outkind) *outkind = kSegV;
  return i;
}

void reset_cycleflags(sPage* page) {
  for (int i = 0; i < seg::Size<H>(page); ++i) page->hsegs[i].labd &= ~kLabdVisited;
  for (int i = 0; i < seg::Size<V>(page); ++i) page->vsegs[i].labd &= ~kLabdVisited;
}

int is_call_arrow(const sModel* model, const sPage* page, int index) {
  const sVseg* s = seg::VAt(page, index);
  if (!s || !model || !model->acts) return 0;
  if (s->src_actid < 0 || s->src_actid >= model->actslots) return 0;
  const sActiv& a = model->acts[s->src_actid];
  if (!a.inuse || a.kind != 0) return 0;
  return s->snk_actid == -1 && (s->labd & 0x78) == kLabdSnkBorder && s->y2 >= 101 &&
         s->src_conn == kConnOpen && s->snk_conn == kConnOpen;
}

int is_box_call_arrow(const sModel* model, const sPage* page, int index) {
  if (!is_call_arrow(model, page, index) || !page->dabs) return 0;
  const sVseg& s = page->vsegs[index];
  for (int b = 0; b < page->dabslots; ++b)
    if (page->dabs[b].inuse && page->dabs[b].actid == s.src_actid)
      return s.y1 == page->dabs[b].rect[3] ? 1 : 0;
  return 0;
}
