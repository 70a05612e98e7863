#pragma once
// Spreading the arrow ends that meet one side of a box evenly along it, on
// the page of g_cww. An end whose segment bends away, or ends at a junction
// or the border, slides with its segment; a segment that runs straight to
// another box puts its link on the link stack for the router to lay out
// again. Afterwards the segments are sorted and healed and loops are cut.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

// The side connection list holds at most this many ends.
inline constexpr int kSideConnMax = 119;

// Spreads side `side` (3 left, 4 top, 5 right, 6 bottom) of box `box`; with
// `sort` set (and on a diagram that is not IDEF0 whose model sorts arrows
// and spreads automatically) the ends are ordered by direction first.
void spread_dab_side(HWND window, int box, int side, int sort);
// Moves the ends listed in the side connection list.
void spread_side_segs(HWND window, int box, int side);
// The far end points of a link (a box, junction or border end); (-1, -1)
// when there is none.
void link_source_point(const sPage* page, int link, int* x, int* y);
void link_sink_point(const sPage* page, int link, int* x, int* y);
// The direction key of an end at (x, y) on the side toward (fx, fy); 0 when
// the far point is missing.
int side_angle_key(int side, int x, int y, int fx, int fy);
// The side connection list.
void reset_side_conns();
// Appends an end; the 120th and later show 10478 and are dropped.
void add_side_conn(int segment, int key);
int side_conn_seg(int i);
int side_conn_count();
// Ascending by key; equal keys keep their order.
void sort_side_conns();
// Clears the temporary marks (32 and up) of every segment's in-use byte.
void clear_seg_marks(sPage* page);
// Room for one more link stack entry: 20 at first, then 10 more at a time.
void grow_lkstk();
