#pragma once
// Internal helpers of the arrow engine: one traits type per segment
// orientation, so that the row scans and table edits are written once.
#include "procdata/core/diagram.h"
#include "procdata/geometry/segstore.h"

namespace pm::procdata::seg {

struct H {
  using Seg = sHseg;
  static constexpr int kKind = kSegH;
  static Seg* Table(const sPage* p) { return p->hsegs; }
  static int Count(const sPage* p) { return p->nhsegs; }
  static int Cells(const sPage* p) { return p->ycells; }
  static int* Index(const sPage* p) { return p->hrow; }
  static int Fixed(const Seg& s) { return s.y; }
  static int Src(const Seg& s) { return s.x1; }
  static int Snk(const Seg& s) { return s.x2; }
  static int& Src(Seg& s) { return s.x1; }
  static int& Snk(Seg& s) { return s.x2; }
  // The point's coordinate along and across a horizontal segment.
  static int Along(int x, int) { return x; }
  static int Across(int, int y) { return y; }
};

struct V {
  using Seg = sVseg;
  static constexpr int kKind = kSegV;
  static Seg* Table(const sPage* p) { return p->vsegs; }
  static int Count(const sPage* p) { return p->nvsegs; }
  static int Cells(const sPage* p) { return p->xcells; }
  static int* Index(const sPage* p) { return p->vcol; }
  static int Fixed(const Seg& s) { return s.x; }
  static int Src(const Seg& s) { return s.y1; }
  static int Snk(const Seg& s) { return s.y2; }
  static int& Src(Seg& s) { return s.y1; }
  static int& Snk(Seg& s) { return s.y2; }
  static int Along(int, int y) { return y; }
  static int Across(int x, int) { return x; }
};

// Segment count of a page that has a table; 0 otherwise.
template <typename T>
int Size(const sPage* p) {
  return p && T::Table(p) && T::Count(p) > 0 ? T::Count(p) : 0;
}

// First index of the row (column) whose fixed coordinate is `fixed`, -1 when
// there is nothing: the cell is clamped to the page or, unclamped, a cell
// outside it finds nothing. The entry must still be checked against `fixed`.
template <typename T>
int RowStart(const sPage* p, int fixed, bool clamp) {
  const int n = Size<T>(p);
  const int cells = p ? T::Cells(p) : 0;
  if (n == 0 || !T::Index(p) || cells <= 0) return -1;
  int cell = fixed / 5;
  if (clamp) {
    if (cell < 0) cell = 0;
    if (cell > cells - 1) cell = cells - 1;
  } else if (cell < 0 || cell >= cells) {
    return -1;
  }
  const int e = T::Index(p)[cell];
  return e >= 0 && e < n ? e : -1;
}

// Calls f(index, segment) for each segment of the row (column) `fixed`,
// starting after `prev` when it is 0 or more, until f answers true; answers
// that index or -1.
template <typename T, typename F>
int ScanRow(const sPage* p, int fixed, int prev, bool clamp, F&& f) {
  const int n = Size<T>(p);
  int i = prev >= 0 ? prev + 1 : RowStart<T>(p, fixed, clamp);
  if (i < 0) return -1;
  typename T::Seg* t = T::Table(p);
  for (; i < n && T::Fixed(t[i]) == fixed; ++i)
    if (f(i, t[i])) return i;
  return -1;
}

// The index of the segment that was `rec` at index `hint` before a call that
// may have removed or moved segments of the page, -1 when it is gone. The
// mark byte is not compared: the calls may have changed it.
template <typename T>
int FindAgain(const sPage* p, const typename T::Seg& rec, int hint) {
  const int n = Size<T>(p);
  const typename T::Seg* t = T::Table(p);
  auto same = [&](const typename T::Seg& s) {
    return T::Fixed(s) == T::Fixed(rec) && T::Src(s) == T::Src(rec) && T::Snk(s) == T::Snk(rec) &&
           s.lnk == rec.lnk && s.aux == rec.aux && s.src_conn == rec.src_conn &&
           s.snk_conn == rec.snk_conn && s.src_actid == rec.src_actid &&
           s.snk_actid == rec.snk_actid;
  };
  if (hint >= 0 && hint < n && same(t[hint])) return hint;
  // Removals only move segments to lower indexes.
  for (int i = hint < n ? hint : n - 1; i >= 0; --i)
    if (same(t[i])) return i;
  for (int i = hint + 1; i < n; ++i)
    if (same(t[i])) return i;
  return -1;
}

template <typename T>
bool Degenerate(const typename T::Seg& s) {
  return T::Src(s) == T::Snk(s);
}

// The group of a segment, -1 without one: LinkGroup, inline because the
// page heal asks it for most segments it looks at.
inline int GroupOf(const sPage* p, int link) {
  if (!p || !p->links || link < 0 || link >= p->linkslots) return -1;
  const int net = p->links[link].net;
  return p->nets && net >= 0 && net < p->netslots ? p->nets[net].pnet : -1;
}

// The segment of kind k at index i of the page, null when out of range.
inline sHseg* HAt(const sPage* p, int i) {
  return i >= 0 && i < Size<H>(p) ? &p->hsegs[i] : nullptr;
}
inline sVseg* VAt(const sPage* p, int i) {
  return i >= 0 && i < Size<V>(p) ? &p->vsegs[i] : nullptr;
}

// Fields shared by both orientations.
struct SegView {
  int fixed, src, snk;
  int lnk, src_conn, snk_conn, src_actid, snk_actid;
  BYTE* labd;
  BYTE live;
};
inline bool View(const sPage* p, int kind, int i, SegView* v) {
  if (kind == kSegH) {
    sHseg* s = HAt(p, i);
    if (!s) return false;
    *v = {s->y,        s->x1,        s->x2,        s->lnk,   s->src_conn,
          s->snk_conn, s->src_actid, s->snk_actid, &s->labd, s->live};
    return true;
  }
  if (kind == kSegV) {
    sVseg* s = VAt(p, i);
    if (!s) return false;
    *v = {s->x,        s->y1,        s->y2,        s->lnk,   s->src_conn,
          s->snk_conn, s->src_actid, s->snk_actid, &s->labd, s->live};
    return true;
  }
  return false;
}

}  // namespace pm::procdata::seg
