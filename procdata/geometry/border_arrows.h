#pragma once
// Border arrows of a child diagram and box-end arrows of its parent: the
// other window (gp_pww, g_pww), the side codes and their search orders, the
// tests for an existing counterpart, and making the counterpart of a new
// segment end on the diagram above or below.
#include "procdata/core/diagram.h"
#include "procdata_export.h"

PROCDATA_API void lock_pwin();
PROCDATA_API void unlock_pwin();
PROCDATA_API int lockparentdiagww(_sCww* ww);
PROCDATA_API _sCww* get_child_ww(_sCww* ww, int actid);
PROCDATA_API int chk_child_icom(int icom, int actid, int side);
PROCDATA_API int clr_counterpart_tunnel(_sCww* ww, int icom, int actid, int direction, int side);
PROCDATA_API int chk_parent_conn(int parent, int actid, int icom, int side);
PROCDATA_API void mk_border_icom(int side, float frac, int icom);
PROCDATA_API void mk_parent_icom(int side, float frac, int icom, int actid);
PROCDATA_API void mk_border_seg(int kind, int seg, int at_sink);

namespace pm::procdata {

// The four sides searched for side code `side` on a diagram of methodology
// `meth` (the other diagram's): an IDEF0 diagram maps 35 to 3 and other codes
// above 30 to 5 first. Answers false for a code that is no side.
PROCDATA_API bool SideList(int side, BYTE meth, int out[4]);

// Tunnel style of a segment end (0 none, 1 and 2 tunnel marks, 3 square).
inline int SrcTunnel(BYTE labd) { return (labd >> 1) & 3; }
inline int SnkTunnel(BYTE labd) { return (labd >> 3) & 3; }

// A segment found by the counterpart searches: kind 1 or 2 and its index,
// and whether the end that matters is its sink end.
struct SegEnd {
  int kind = -1;
  int seg = -1;
  bool at_sink = false;
};

// The first border segment of ICOM `icom` on a child page that corresponds
// to box side `side` and whose border end passes `accept` (given the
// segment's labd and which end is the border end); kind -1 when none.
PROCDATA_API SegEnd FindBorderCounterpart(const sPage* page, int icom, int side,
                                          bool (*accept)(BYTE labd, bool at_sink));
// The first segment of ICOM `icom` on a parent page that ends at side `side`
// of box `box`, whose box end passes `accept`; kind -1 when none.
PROCDATA_API SegEnd FindBoxCounterpart(const sPage* page, int icom, const sDab& box, int side,
                                       bool (*accept)(BYTE labd, bool at_sink));
// The ICOM of a segment's net, -1 when unnamed or missing.
PROCDATA_API int SegIcom(const sPage* page, int link);

// Sets g_xborder and g_yborder for a page (xcells * 5 - 30, ycells * 5 - 30)
// and puts the previous values back when it goes.
class PROCDATA_API BorderScope {
 public:
  explicit BorderScope(const sPage* page);
  ~BorderScope();
  BorderScope(const BorderScope&) = delete;
  BorderScope& operator=(const BorderScope&) = delete;

 private:
  int x_, y_;
};

}  // namespace pm::procdata
