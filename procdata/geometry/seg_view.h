#pragma once
// One view over a horizontal or a vertical segment record, so that the
// arrow edits that treat both alike are written once, and the row and column
// scans of a sorted page. Internal to the library.
#include "procdata/core/diagram.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/segstore.h"

namespace pm::procdata::segs {

inline constexpr BYTE kLabel = kLabdLabel;
inline constexpr BYTE kSrcStyle = kLabdSrcTunnel;
inline constexpr BYTE kSnkStyle = kLabdSnkTunnel;
inline constexpr BYTE kSrcBorder = kLabdSrcBorder;
inline constexpr BYTE kSnkBorder = kLabdSnkBorder;
inline constexpr BYTE kVisit = kLabdVisited;
inline constexpr BYTE kSquareSrc = 0x26;  // square off-page source end at the border
inline constexpr BYTE kSquareSnk = 0x58;
inline constexpr int kOpen = kConnOpen;

struct Seg {
  int* fixed = nullptr;  // y of a horizontal, x of a vertical segment
  int* src = nullptr;    // free coordinate of the source end
  int* snk = nullptr;
  int* lnk = nullptr;
  int* src_conn = nullptr;
  int* snk_conn = nullptr;
  int* src_actid = nullptr;
  int* snk_actid = nullptr;
  BYTE* labd = nullptr;
  BYTE* live = nullptr;
  int kind = 0;  // 1 horizontal, 2 vertical, 0 none

  explicit operator bool() const { return kind != 0; }
  int SrcX() const { return kind == 1 ? *src : *fixed; }
  int SrcY() const { return kind == 1 ? *fixed : *src; }
  int SnkX() const { return kind == 1 ? *snk : *fixed; }
  int SnkY() const { return kind == 1 ? *fixed : *snk; }
};

inline int Count(const sPage* p, int kind) {
  if (!p) return 0;
  return kind == 1 ? (p->hsegs ? p->nhsegs : 0) : kind == 2 ? (p->vsegs ? p->nvsegs : 0) : 0;
}

inline Seg At(sPage* p, int kind, int i) {
  Seg s;
  if (i < 0 || i >= Count(p, kind)) return s;
  if (kind == 1) {
    sHseg& h = p->hsegs[i];
    s = {&h.y,         &h.x1,   &h.x2,   &h.lnk, &h.src_conn, &h.snk_conn, &h.src_actid,
         &h.snk_actid, &h.labd, &h.live, 1};
  } else {
    sVseg& v = p->vsegs[i];
    s = {&v.x,         &v.y1,   &v.y2,   &v.lnk, &v.src_conn, &v.snk_conn, &v.src_actid,
         &v.snk_actid, &v.labd, &v.live, 2};
  }
  return s;
}

inline sNlink* LinkOf(const sPage* p, int lnk) {
  return p && p->links && lnk >= 0 && lnk < p->linkslots ? &p->links[lnk] : nullptr;
}
// The net of a link, -1 when the link is missing or names no net slot.
inline int NetOf(const sPage* p, int lnk) {
  if (!p || !p->links || lnk < 0 || lnk >= p->linkslots) return -1;
  const int net = p->links[lnk].net;
  return p->nets && net >= 0 && net < p->netslots ? net : -1;
}
inline sNet* NetRec(const sPage* p, int net) {
  return p && p->nets && net >= 0 && net < p->netslots ? &p->nets[net] : nullptr;
}
inline int IcomOf(const sPage* p, int lnk) { return SegIcom(p, lnk); }
// LinkGroup, inline: the page heal asks it for most segments it looks at.
inline int GroupOf(const sPage* p, int lnk) {
  const int net = NetOf(p, lnk);
  return net >= 0 ? p->nets[net].pnet : -1;
}

// Calls fn(index) for every segment of the given kind whose fixed
// coordinate is `fixed`, through the row (column) index of a sorted page.
// fn answers false to stop the scan.
template <typename Fn>
void ForLine(sPage* p, int kind, int fixed, Fn fn) {
  const int n = Count(p, kind);
  if (n == 0 || fixed < 0) return;
  const int* index = kind == 1 ? p->hrow : p->vcol;
  const int cells = kind == 1 ? p->ycells : p->xcells;
  const int cell = fixed / 5;
  if (!index || cell >= cells) return;
  int i = index[cell];
  if (i < 0) return;
  for (; i < n; ++i) {
    const int f = kind == 1 ? p->hsegs[i].y : p->vsegs[i].x;
    if (f != fixed) break;
    if (!fn(i)) return;
  }
}

// The segments of the row and then the column of point (x, y).
template <typename Fn>
void ForPoint(sPage* p, int x, int y, Fn fn) {
  bool go = true;
  ForLine(p, 1, y, [&](int i) { return go = fn(1, i); });
  if (go) ForLine(p, 2, x, [&](int i) { return fn(2, i); });
}

}  // namespace pm::procdata::segs
